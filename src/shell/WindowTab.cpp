#include "shell/WindowTab.h"

#include "platform/forms/Colours.h"
#include "platform/forms/Units.h"

namespace palvo {

WindowTab::WindowTab(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("Trebuchet MS"));
    f.setPointSizeF(9.75);
    setFont(f);
    restyle();
}

void WindowTab::setCaption(const QString& caption)
{
    setText(caption);
    setToolTip(caption);
}

void WindowTab::setButtonStyle(int style)
{
    if (style < 0 || style >= 8)
        return;
    buttonStyle_ = style;
    restyle();
}

void WindowTab::setPicture(const QIcon& picture) { setIcon(picture); }

void WindowTab::setBackColor(long vbColour)
{
    backColor_ = vbColour;
    restyle();
}

void WindowTab::setCaptionAlign(int align)
{
    if (align < 0 || align >= 3)
        return;
    captionAlign_ = align;
    restyle();
}

void WindowTab::setFontStyle(int style)
{
    fontStyle_ = style;
    QFont f = font();
    f.setBold(style & 2);
    f.setItalic(style & 4);
    f.setUnderline(style & 8);
    setFont(f);
}

void WindowTab::place(double leftTwips, double widthTwips)
{
    leftTwips_ = leftTwips;
    widthTwips_ = widthTwips;
    // Neighbours meet exactly: each edge is rounded, not each width.
    const int left = forms::twipsToPixels(leftTwips);
    const int right = forms::twipsToPixels(leftTwips + widthTwips);
    setGeometry(left, y(), qMax(1, right - left), height());
}

void WindowTab::copyLooks(const WindowTab& from)
{
    setCaption(from.Caption());
    setPicture(from.Picture());
    buttonStyle_ = from.buttonStyle_;
    backColor_ = from.backColor_;
    captionAlign_ = from.captionAlign_;
    setFontStyle(from.fontStyle_);
    setGeometry(from.geometry());
    leftTwips_ = from.leftTwips_;
    widthTwips_ = from.widthTwips_;
    restyle();
}

void WindowTab::restyle()
{
    // Style 4 draws the tab flat against the strip, 5 as a raised button.
    const QColor back = forms::toQColor(backColor_);
    const char* align = captionAlign_ == 0 ? "left" : captionAlign_ == 1 ? "right" : "center";
    const QString border = buttonStyle_ == 4 ? QStringLiteral("1px solid #8a8a8a")
                                             : QStringLiteral("1px outset #b8b8b8");
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: %2; text-align: %3;"
                                 " padding: 0px 6px; color: black; }"
                                 "QPushButton:hover { border: 1px solid #5a7fb0; }")
                      .arg(back.name(), border, QLatin1String(align)));
}

} // namespace palvo
