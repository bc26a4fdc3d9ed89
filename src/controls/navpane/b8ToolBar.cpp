/*
 * Draws a toolbar strip from one colour and four stored lines. A resize places the lines, and
 * draw() rebuilds the whole image from the current size, colour and lines for both paintEvent and
 * face(), so the two give the same picture.
 */
#include "controls/navpane/b8ToolBar.h"

#include "controls/button/DrawnButton.h"
#include "platform/forms/Colours.h"

#include <QPainter>

namespace palvo::controls::navpane {

namespace {

// Red is the low byte: rgb(236, 233, 216) gives 0xD8E9EC.
constexpr long rgb(int r, int g, int b) { return long(r) | (long(g) << 8) | (long(b) << 16); }

} // namespace

b8ToolBar::b8ToolBar(QWidget* parent)
    : QWidget(parent),
      backColor_(rgb(236, 233, 216)),
      lines_{Line{0, 0, 0, rgb(236, 233, 216)}, Line{0, 0, 0, rgb(230, 226, 204)}, Line{0, 0, 0, rgb(222, 218, 195)},
             Line{0, 0, 0, rgb(205, 202, 187)}}
{
    // Qt then skips erasing the background, which holds because draw() fills the full size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void b8ToolBar::setBackColor(long colour)
{
    backColor_ = colour;
    emit PropertyChanged(QStringLiteral("BackColor"));
    update();
}

void b8ToolBar::WriteProperties(ButtonPropertyBag& bag) const
{
    bag.write(QStringLiteral("BackColor"), qlonglong(backColor_), qlonglong(forms::vbButtonFace));
}

void b8ToolBar::ReadProperties(const ButtonPropertyBag& bag)
{
    backColor_ = long(bag.read(QStringLiteral("BackColor"), qlonglong(forms::vbButtonFace)).toLongLong());
    update();
}

void b8ToolBar::resizeEvent(QResizeEvent* event)
{
    emit Resize();
    const int w = width();
    const int h = height();
    // At a height of 30 the lines fall on rows 0, 27, 28 and 29; their colours stay as the
    // constructor set them.
    const int ys[4] = {0, h - 3, h - 2, h - 1};
    for (int i = 0; i < 4; ++i) {
        lines_[i].x1 = 0;
        lines_[i].x2 = w;
        lines_[i].y = ys[i];
    }
    QWidget::resizeEvent(event);
}

void b8ToolBar::draw()
{
    memDC_.Init(width(), height());
    memDC_.FillRect(0, 0, width(), height(), backColor_);
    for (const Line& l : lines_)
        memDC_.DrawLine(l.x1, l.y, l.x2, l.y, l.colour);
}

const QImage& b8ToolBar::face()
{
    draw();
    return memDC_.image();
}

void b8ToolBar::paintEvent(QPaintEvent*)
{
    draw();
    QPainter p(this);
    p.drawImage(0, 0, memDC_.image());
}

} // namespace palvo::controls::navpane
