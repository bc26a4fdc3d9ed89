#pragma once

// One tab of the main window's strip of open windows: a drawn button whose
// looks the strip sets (style 4 active, 5 the others, bold, picture, back
// colour, caption alignment), placed in twips.

#include "controls/button/DrawnButton.h"

namespace palvo {

class WindowTab : public controls::DrawnButton {
    Q_OBJECT
public:
    explicit WindowTab(QWidget* parent = nullptr);

    // Shows `caption` as written ("&" doubled for the button).
    void setCaption(const QString& caption);

    double LeftTwips() const { return leftTwips_; }
    double WidthTwips() const { return widthTwips_; }
    // Places the tab at `left` with `width`, in twips; its top and height stay.
    void place(double leftTwips, double widthTwips);

    // A new element of the array starts from another's settings.
    void copyLooks(const WindowTab& from);

private:
    double leftTwips_ = 0;
    double widthTwips_ = 2895;
};

} // namespace palvo
