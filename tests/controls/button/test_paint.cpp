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

void press(DrawnButton* b)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &e);
}

TEST_F(ButtonPaint, StyleRingsAndCorners)
{
    struct Case {
        const char* name;
        int style;
        QList<QPair<QPoint, long>> pixels;
    };
    // A 120 x 30 button with the classic face colour, at rest.
    const long face = 0xC8D0D4;
    const Case cases[] = {
        {"classic", 0, {{{0, 0}, 0xFFFFFF}, {{119, 29}, 0x000000}, {{1, 1}, 0xE9E9E9}, {{118, 28}, 0x808080}, {{2, 2}, face}}},
        {"framed", 1, {{{0, 5}, 0x000000}, {{1, 5}, 0xFFFFFF}, {{2, 5}, 0xFFFFFF}, {{117, 5}, 0x808080}, {{118, 5}, 0x808080}}},
        {"thin", 4, {{{0, 5}, 0xFFFFFF}, {{60, 29}, 0x808080}, {{1, 5}, face}}},
        {"soft grey", 3, {{{0, 5}, 0x666666}, {{1, 5}, 0xFFFFFF}, {{119, 5}, 0xFFFFFF}, {{118, 5}, 0x666666}, {{2, 5}, face}}},
        {"flat bevel", 6, {{{0, 5}, 0xE7E7E7}, {{1, 5}, 0xE7E7E7}, {{119, 5}, 0x808080}, {{2, 5}, face}}},
        {"themed", 2, {{{0, 5}, 0x733C00}, {{1, 1}, 0x733C00}, {{118, 28}, 0x733C00}, {{60, 0}, 0x733C00}}},
        {"rounded black", 7, {{{0, 5}, 0x000000}, {{1, 1}, 0x000000}, {{118, 1}, 0x000000}, {{2, 5}, 0xFFFFFF}}},
    };
    for (const Case& c : cases) {
        DrawnButton* b = make(QString());
        b->setButtonStyle(c.style);
        b->setBackColor(face);
        b->Refresh();
        for (const auto& [p, colour] : c.pixels)
            EXPECT_EQ(px(b, p.x(), p.y()), colour) << c.name << " at " << p.x() << "," << p.y() << std::hex << " got " << px(b, p.x(), p.y());
        delete b;
    }
}

TEST_F(ButtonPaint, StyleSevenPressedIsGreyAndSunken)
{
    DrawnButton* b = make(QString());
    b->setButtonStyle(7);
    b->setBackColor(0x808080);
    showActive(host.get());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(b, &enter);
    press(b);
    EXPECT_EQ(px(b, 60, 15), 0x707070);
    EXPECT_EQ(px(b, 60, 2), controls::ShadeColour(0x808080, -32));   // inner top from grey
}

TEST_F(ButtonPaint, CheckedOptionInStyleFiveIsSunkenAtRest)
{
    DrawnButton* b = make(QString());
    b->setButtonStyle(5);
    b->setMode(2);
    b->setValue(true);
    EXPECT_EQ(px(b, 60, 0), 0x808080);
    EXPECT_EQ(px(b, 60, 29), 0xFFFFFF);
    EXPECT_EQ(px(b, 60, 15), 0xDFDFDF);   // the checked face
}

TEST_F(ButtonPaint, FocusRectangleDottedOrSolid)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    b->setButtonStyle(5);
    b->setBackColor(0xFFFFFF);
    showActive(host.get());
    b->setFocus();
    settle();
    ASSERT_TRUE(b->hasDefaultLook());
    // Dotted: every other pixel of the rectangle (4, 4)-(116, 26) inverted.
    EXPECT_EQ(px(b, 4, 4), 0x000000);
    EXPECT_EQ(px(b, 5, 4), 0xFFFFFF);
    EXPECT_EQ(px(b, 6, 4), 0x000000);
    b->setMode(2);
    b->setValue(true);
    // A checked option: the same rectangle solid black.
    EXPECT_EQ(px(b, 5, 4), 0x000000);
    EXPECT_EQ(px(b, 6, 4), 0x000000);
    EXPECT_EQ(px(b, 4, 15), 0x000000);
}

TEST_F(ButtonPaint, DisabledPictureIsGreyed)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));   // the corner colour: transparent
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            picture.setPixel(x, y, x < 8 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    DrawnButton* b = make(QString());
    b->setButtonStyle(5);
    b->setBackColor(0x00FF00);
    b->setPicture(QPixmap::fromImage(picture));
    const controls::Box r = b->pictureRect();
    EXPECT_EQ(px(b, r.left + 5, r.top + 5), 0x000000);
    EXPECT_EQ(px(b, r.left + 9, r.top + 5), 0xFFFFFF);
    EXPECT_EQ(px(b, r.left + 1, r.top + 1), 0x00FF00);
    b->setEnabled(false);
    EXPECT_EQ(px(b, r.left + 5, r.top + 5), 0x808080);   // black parts grey
    EXPECT_EQ(px(b, r.left + 9, r.top + 5), 0x00FF00);   // white parts the face
    EXPECT_EQ(px(b, r.left + 1, r.top + 1), 0x00FF00);
}

TEST_F(ButtonPaint, ZeroSizeButtonPaintsNothing)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    b->setButtonStyle(2);
    b->setGradientMode(3);
    b->resize(0, 0);
    b->Refresh();
    EXPECT_TRUE(b->face().isNull() || b->face().size().isEmpty());
}

} // namespace
} // namespace palvo::test
