// The button's members, stored settings, shapes, option groups and hover.

#include "ButtonFixture.h"

#include "controls/button/Surface.h"

#include "support/WindowTest.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

using palvo::controls::ButtonPropertyBag;
using palvo::controls::DrawnButton;

namespace palvo::test {
namespace {

class Button : public ButtonTest {};

QPixmap bitmap(int w, int h, QColor colour = Qt::blue)
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

TEST_F(Button, OutOfRangeValuesChangeNothing)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    b->setButtonStyle(5);
    b->setButtonStyle(8);
    b->setMode(3);
    b->setPictureSize(5);
    b->setCaptionAlign(3);
    b->setGradientMode(5);
    b->setButtonShape(9);
    EXPECT_EQ(b->ButtonStyle(), 5);
    EXPECT_EQ(b->Mode(), 0);
    EXPECT_EQ(b->PictureSize(), 0);
    EXPECT_EQ(b->CaptionAlign(), 2);
    EXPECT_EQ(b->GradientMode(), 0);
    EXPECT_EQ(b->ButtonShape(), 0);
}

TEST_F(Button, HoverColoursFollowUntilSetApart)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    b->setBackColor(0x112233);
    EXPECT_EQ(b->HoverBackColor(), 0x112233);
    b->setHoverBackColor(0x445566);
    EXPECT_EQ(b->HoverColorLocks(), 1);
    b->setBackColor(0x778899);
    EXPECT_EQ(b->HoverBackColor(), 0x445566);
    b->setForeColor(0x0000FF);
    EXPECT_EQ(b->HoverForeColor(), 0x0000FF);   // lock 1: the caption colour follows
}

TEST_F(Button, CustomShapeNeedsABitmap)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    b->setCaptionAlign(0);
    b->setButtonShape(7);
    EXPECT_EQ(b->ButtonShape(), 0);
    b->setPicture(QIcon(bitmap(16, 16)));
    b->setButtonShape(7);
    EXPECT_EQ(b->ButtonShape(), 0);   // not an icon
    b->resize(100, 100);
    b->setPicture(bitmap(200, 100));
    b->setButtonShape(7);
    EXPECT_EQ(b->ButtonShape(), 7);
    EXPECT_EQ(b->PictureSize(), 4);
    EXPECT_EQ(b->CaptionAlign(), 2);
    EXPECT_EQ(b->size(), QSize(100, 50));   // fitted to the picture
}

TEST_F(Button, StoredSettingsComeBack)
{
    DrawnButton* b = make(QStringLiteral("&Left"));
    b->setCaptionAlign(0);
    b->setButtonStyle(7);
    b->setBackColor(0x00FFFF);
    b->setFontStyle(2);
    ButtonPropertyBag bag;
    b->WriteProperties(bag);
    EXPECT_FALSE(bag.contains(QStringLiteral("Shape")));   // at its default: not stored
    EXPECT_TRUE(bag.contains(QStringLiteral("MODE")));     // always stored; keys ignore case
    EXPECT_FALSE(bag.contains(QStringLiteral("cbhover")));   // it follows the back colour

    DrawnButton* c = make(QString());
    c->ReadProperties(bag);
    EXPECT_EQ(c->Caption(), QStringLiteral("&Left"));
    EXPECT_EQ(c->CaptionAlign(), 0);
    EXPECT_EQ(c->ButtonStyle(), 7);
    EXPECT_EQ(c->BackColor(), 0x00FFFF);
    EXPECT_EQ(c->FontStyle(), 2);
    EXPECT_EQ(c->shortcut(), QKeySequence(Qt::ALT | Qt::Key_L));
}

TEST_F(Button, ShapesCutTheirRegion)
{
    struct Pixels {
        int style;
        bool enabled;
        QList<QPoint> gone;
    };
    const QList<QPoint> corners = {{0, 0}, {0, 23}, {79, 23}, {79, 0}};
    const Pixels cases[] = {
        {1, true, corners},
        {3, true, {{0, 23}, {79, 0}}},
        {3, false, {}},
        {0, true, {}},
    };
    for (const Pixels& c : cases) {
        DrawnButton* b = make(QStringLiteral("x"));
        b->resize(80, 24);
        b->setEnabled(c.enabled);
        b->setButtonStyle(c.style);
        const QRegion r = b->shapeRegion();
        for (const QPoint& p : corners)
            EXPECT_EQ(r.contains(p), !c.gone.contains(p)) << "style " << c.style << " at " << p.x() << "," << p.y();
        delete b;
    }
    // Style 2 rounds with triangles: two pixels at the top, three at the bottom.
    DrawnButton* b = make(QStringLiteral("x"));
    b->resize(80, 24);
    b->setButtonStyle(2);
    const QRegion r = b->shapeRegion();
    for (QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(0, 23), QPoint(2, 23), QPoint(0, 21), QPoint(79, 0), QPoint(79, 23)})
        EXPECT_FALSE(r.contains(p)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(2, 0), QPoint(1, 1), QPoint(3, 23), QPoint(0, 20), QPoint(1, 21)})
        EXPECT_TRUE(r.contains(p)) << p.x() << "," << p.y();
}

TEST_F(Button, SlantedShapesWidenAndMoveTheFace)
{
    DrawnButton* b = make(QStringLiteral("x"));
    b->resize(20, 24);
    b->setButtonShape(1);
    EXPECT_EQ(b->width(), 30);
    EXPECT_EQ(b->faceLeft(), 25);
    EXPECT_FALSE(b->shapeRegion().contains(QPoint(0, 20)));
    EXPECT_TRUE(b->shapeRegion().contains(QPoint(0, 0)));

    DrawnButton* c = make(QStringLiteral("x"));
    c->resize(100, 24);
    c->setButtonShape(2);
    EXPECT_EQ(c->width(), 100);
    EXPECT_EQ(c->faceRight(), 75);
    EXPECT_FALSE(c->shapeRegion().contains(QPoint(99, 0)));
    EXPECT_TRUE(c->shapeRegion().contains(QPoint(99, 23)));
}

TEST_F(Button, OvalCornerIsOutside)
{
    DrawnButton* b = make(QStringLiteral("Oval"));
    b->setButtonShape(4);
    showActive(host.get());
    int clicks = 0;
    QObject::connect(b, &DrawnButton::Click, [&] { ++clicks; });
    click(b, QPoint(1, 1));
    EXPECT_EQ(clicks, 0);
    click(b);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Button, PictureShapeKeepsTheOpaquePixels)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 30; ++x)
            picture.setPixel(x, y, x == 12 ? qRgb(254, 2, 253) : qRgb(0, 0, 200));   // within 3: transparent
    DrawnButton* b = make(QString());
    b->resize(40, 20);
    b->setPicture(QPixmap::fromImage(picture));
    b->setButtonShape(8);
    ASSERT_EQ(b->ButtonShape(), 8);
    const QRegion r = b->shapeRegion();
    EXPECT_FALSE(r.contains(QPoint(2, 2)));
    EXPECT_TRUE(r.contains(QPoint(20, 10)));
    EXPECT_FALSE(r.contains(QPoint(12, 10)));
}

TEST_F(Button, CustomClickMovesTheWindowWhilePressed)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 200));
    DrawnButton* b = make(QString());
    b->resize(40, 20);
    b->setPicture(QPixmap::fromImage(picture));
    b->setButtonShape(7);
    b->setCustomClick(4);
    showActive(host.get());
    const QPoint at = b->pos();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    EXPECT_EQ(b->pos(), at + QPoint(1, 1));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), b->mapToGlobal(QPointF(4, 4)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &release);
    EXPECT_EQ(b->pos(), at);
}

TEST_F(Button, OptionGroupsAreTheContainers)
{
    auto* left = new QFrame(host.get());
    left->setGeometry(0, 0, 150, 200);
    auto* right = new QFrame(host.get());
    right->setGeometry(200, 0, 150, 200);
    QList<DrawnButton*> a, b;
    for (int i = 0; i < 3; ++i) {
        a << make(QStringLiteral("A%1").arg(i), left, 0, 40 * i);
        a.back()->setMode(2);
    }
    for (int i = 0; i < 2; ++i) {
        b << make(QStringLiteral("B%1").arg(i), right, 0, 40 * i);
        b.back()->setMode(2);
    }
    showActive(host.get());
    b[0]->setValue(true);
    take();
    click(a[1]);
    EXPECT_EQ(take().filter(QStringLiteral("Click")), QStringList({"Click A1"}));   // on the chosen one only
    EXPECT_FALSE(a[0]->Value());
    EXPECT_TRUE(a[1]->Value());
    EXPECT_FALSE(a[2]->Value());
    EXPECT_TRUE(b[0]->Value());   // the other frame keeps its choice

    click(a[1]);
    EXPECT_TRUE(take().filter(QStringLiteral("Click")).isEmpty());   // the chosen one does nothing

    // The middle member leaves: the first and the third remain a group.
    a[1]->setMode(1);
    a[0]->setValue(true);
    a[2]->setValue(true);
    EXPECT_FALSE(a[0]->Value());
    a[0]->setValue(true);
    EXPECT_FALSE(a[2]->Value());
    a[1]->setValue(true);
    EXPECT_TRUE(a[0]->Value());
}

TEST_F(Button, FocusSelectsAnOptionOnlyInAnEmptyGroup)
{
    DrawnButton* x = make(QStringLiteral("X"));
    DrawnButton* y = make(QStringLiteral("Y"), nullptr, 10, 50);
    x->setMode(2);
    y->setMode(2);
    showActive(host.get());
    x->setFocus();
    settle();
    EXPECT_TRUE(x->Value());
    EXPECT_EQ(take().filter(QStringLiteral("Click")), QStringList({"Click X"}));
    y->setFocus();
    settle();
    EXPECT_FALSE(y->Value());
    EXPECT_TRUE(take().filter(QStringLiteral("Click")).isEmpty());
}

TEST_F(Button, ArrowOntoAnOptionSelectsIt)
{
    DrawnButton* x = make(QStringLiteral("X"));
    DrawnButton* y = make(QStringLiteral("Y"), nullptr, 10, 50);
    x->setMode(2);
    y->setMode(2);
    showActive(host.get());
    x->setFocus();
    settle();
    take();
    QTest::keyPress(x, Qt::Key_Down);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(y->Value());
    EXPECT_FALSE(x->Value());
    EXPECT_EQ(take().filter(QStringLiteral("Click")), QStringList({"Click Y"}));
}

TEST_F(Button, LoadedLastSelectedWins)
{
    DrawnButton* x = make(QStringLiteral("X"));
    DrawnButton* y = make(QStringLiteral("Y"));
    ButtonPropertyBag bag;
    bag.writeAlways(QStringLiteral("Mode"), 2);
    bag.writeAlways(QStringLiteral("Value"), true);
    x->ReadProperties(bag);
    y->ReadProperties(bag);
    EXPECT_FALSE(x->Value());
    EXPECT_TRUE(y->Value());
}

TEST_F(Button, MouseOnButtonOnceEachWay)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    showActive(host.get());
    take();
    for (int x : {5, 6, 7, 30}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 5), b->mapToGlobal(QPointF(x, 5)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &move);
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    QApplication::sendEvent(b, &leave);
    EXPECT_EQ(take(), QStringList({"MouseOnButton 1", "MouseOnButton 0"}));
}

TEST_F(Button, NewArrayElementStartsFromTheFirst)
{
    DrawnButton* first = make(QStringLiteral("Home"));
    first->setButtonStyle(4);
    first->setBackColor(0xC0FFFF);
    first->setCaptionAlign(0);
    first->setFontStyle(2);
    DrawnButton* next = make(QString());
    next->copySettingsFrom(*first);
    EXPECT_EQ(next->ButtonStyle(), 4);
    EXPECT_EQ(next->BackColor(), 0xC0FFFF);
    EXPECT_EQ(next->CaptionAlign(), 0);
    EXPECT_EQ(next->FontStyle(), 2);
}

} // namespace
} // namespace palvo::test
