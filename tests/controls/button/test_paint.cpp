// The faces the painters draw, text left out.

#include "ButtonFixture.h"

#include "controls/button/ButtonColours.h"
#include "controls/button/Surface.h"

#include "support/WindowTest.h"

#include <QMouseEvent>

using palvo::controls::Box;
using palvo::controls::DrawnButton;

namespace palvo::test {
namespace {

class ButtonPaint : public ButtonTest {};

long px(const DrawnButton* b, int x, int y) { return controls::vbOf(b->face().pixel(x, y)); }

// Every pixel of the outer ring of the face.
QList<long> ring(const DrawnButton* b, int inset)
{
    QList<long> out;
    const int W = b->width(), H = b->height();
    for (int x = inset; x < W - inset; ++x)
        out << px(b, x, inset) << px(b, x, H - 1 - inset);
    for (int y = inset; y < H - inset; ++y)
        out << px(b, inset, y) << px(b, W - 1 - inset, y);
    return out;
}

TEST_F(ButtonPaint, StyleFiveAtRestHasNoFrameHoveredRaisedPressedSunken)
{
    DrawnButton* b = make(QString());
    b->setButtonStyle(5);
    b->setBackColor(0xF3F3ED);
    showActive(host.get());
    for (long c : ring(b, 0))
        ASSERT_EQ(c, 0xF3F3ED);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(b, &enter);
    ASSERT_TRUE(b->isHovering());
    EXPECT_EQ(px(b, 0, 0), 0xFFFFFF);
    EXPECT_EQ(px(b, 60, 0), 0xFFFFFF);
    EXPECT_EQ(px(b, 0, 15), 0xFFFFFF);
    EXPECT_EQ(px(b, 60, 29), 0x808080);
    EXPECT_EQ(px(b, 119, 15), 0x808080);
    EXPECT_EQ(px(b, 60, 1), 0xF3F3ED);   // one pixel only

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    EXPECT_EQ(px(b, 60, 0), 0x808080);
    EXPECT_EQ(px(b, 0, 15), 0x808080);
    EXPECT_EQ(px(b, 60, 29), 0xFFFFFF);
    EXPECT_EQ(px(b, 119, 15), 0xFFFFFF);
}

} // namespace
} // namespace palvo::test
