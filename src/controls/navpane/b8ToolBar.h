#pragma once

// A flat toolbar background: the control's colour with a light line along
// its top edge and three darkening lines along its bottom edge. The lines
// are moved at every resize and painted over the background.

#include "controls/navpane/DEZI_MemDC.h"

#include <QWidget>

#include <array>

namespace palvo::controls {
class ButtonPropertyBag;
}

namespace palvo::controls::navpane {

class b8ToolBar : public QWidget {
    Q_OBJECT
public:
    // One horizontal line element: x from, x to (not drawn), y, colour.
    struct Line {
        int x1 = 0;
        int x2 = 0;
        int y = 0;
        long colour = 0;
    };

    // A newly placed strip, RGB 236, 233, 216.
    explicit b8ToolBar(QWidget* parent = nullptr);

    long BackColor() const { return backColor_; }
    void setBackColor(long colour);

    const std::array<Line, 4>& lines() const { return lines_; }

    // The one stored property, "BackColor", default the button face.
    void WriteProperties(ButtonPropertyBag& bag) const;
    void ReadProperties(const ButtonPropertyBag& bag);

    // What the last paint drew, as the screen got it.
    const QImage& face();

signals:
    // At the start of every resize, before the lines move.
    void Resize();
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void draw();

    long backColor_;
    std::array<Line, 4> lines_;
    DEZI_MemDC memDC_;
};

} // namespace palvo::controls::navpane
