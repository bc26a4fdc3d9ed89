#include "shell/WindowTab.h"

#include "platform/forms/Units.h"

namespace palvo {

WindowTab::WindowTab(QWidget* parent)
    : controls::DrawnButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("Trebuchet MS"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    setFont(f);
    setButtonStyle(HoverFlat);
    setBackColor(0xF3F3ED);
}

void WindowTab::setCaption(const QString& caption)
{
    // A window's header text is shown as written: its "&" is no access key.
    DrawnButton::setCaption(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    setToolTip(caption);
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
    copySettingsFrom(from);
    setToolTip(from.toolTip());
    setGeometry(from.geometry());
    leftTwips_ = from.leftTwips_;
    widthTwips_ = from.widthTwips_;
}

} // namespace palvo
