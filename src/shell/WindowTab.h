#pragma once

// One tab of the main window's strip of open windows: a push button with the
// looks the strip sets (style, picture, back colour, caption alignment, bold),
// placed in twips.

#include <QIcon>
#include <QPushButton>

namespace palvo {

class WindowTab : public QPushButton {
    Q_OBJECT
public:
    explicit WindowTab(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);

    int ButtonStyle() const { return buttonStyle_; }
    void setButtonStyle(int style);   // 0 to 7; 8 or more is ignored
    QIcon Picture() const { return icon(); }
    void setPicture(const QIcon& picture);
    long BackColor() const { return backColor_; }
    void setBackColor(long vbColour);
    int CaptionAlign() const { return captionAlign_; }
    void setCaptionAlign(int align);  // 0 left, 1 right, 2 centre; 3 or more is ignored
    int FontStyle() const { return fontStyle_; }
    void setFontStyle(int style);     // bits: 2 bold, 4 italic, 8 underline

    double LeftTwips() const { return leftTwips_; }
    double WidthTwips() const { return widthTwips_; }
    // Places the tab at `left` with `width`, in twips; its top and height stay.
    void place(double leftTwips, double widthTwips);

    // The settings of another tab, as a new element of the array starts.
    void copyLooks(const WindowTab& from);

private:
    void restyle();

    int buttonStyle_ = 5;
    long backColor_ = 0xF3F3ED;
    int captionAlign_ = 2;
    int fontStyle_ = 2;
    double leftTwips_ = 0;
    double widthTwips_ = 2895;
};

} // namespace palvo
