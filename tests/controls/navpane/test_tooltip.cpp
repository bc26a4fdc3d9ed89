// The tool tip: what reaches the tip window when, its timing over the window
// it covers, and how it looks.

#include "controls/navpane/DEZI_ToolTip.h"

#include "controls/button/Surface.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace palvo::controls;
using namespace palvo::controls::navpane;

namespace {

class ToolTip : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(200, 100);
        host.setMouseTracking(true);
        host.show();
        QApplication::processEvents();
    }

    void moveOver(QPoint at = QPoint(40, 30)) { QTest::mouseMove(&host, at); }

    QWidget host;
    DEZI_ToolTip tip;
};

TEST_F(ToolTip, StartsWithoutAWindowAndItsDefaults)
{
    EXPECT_EQ(tip.TipWindow(), nullptr);
    EXPECT_EQ(tip.DelayTime(), 500);
    EXPECT_EQ(tip.VisibleTime(), 5000);
    EXPECT_EQ(tip.Style(), 0);
    EXPECT_FALSE(tip.Centered());
    EXPECT_EQ(tip.Icon(), 0);
    EXPECT_EQ(tip.ForeColor(), 0);
    EXPECT_EQ(tip.BackColor(), 0);
    // Destroy before any Create, and twice, does nothing.
    tip.Destroy();
    tip.Destroy();
    EXPECT_EQ(tip.TipWindow(), nullptr);

    tip.Create(&host);
    ASSERT_NE(tip.TipWindow(), nullptr);
    EXPECT_EQ(tip.TipWindow()->initial(), 500);
    EXPECT_EQ(tip.TipWindow()->autoPop(), 5000);
    EXPECT_EQ(tip.ToolRecord().flags, 0x11u);
    EXPECT_EQ(tip.ToolRecord().window, &host);
    // Black is not sent at creation: the tip's own colours stay.
    EXPECT_FALSE(tip.TipWindow()->textColor());
    EXPECT_FALSE(tip.TipWindow()->backColor());
}

// The pane's settings: shown 300 ms after the pointer rests, for 2000 ms.
TEST_F(ToolTip, ShowsAfterTheDelayAndGoesAfterTheVisibleTime)
{
    tip.setStyle(0);
    tip.setTipText(QStringLiteral("Day Book"));
    tip.setVisibleTime(2000);
    tip.setDelayTime(300);
    tip.Create(&host);
    DEZI_TipWindow* w = tip.TipWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(), QStringLiteral("Day Book"));

    moveOver();
    ASSERT_TRUE(w->showTimer()->isActive());
    EXPECT_EQ(w->showTimer()->interval(), 300);
    EXPECT_FALSE(w->showing());
    moveOver(QPoint(42, 31));   // each move waits afresh
    EXPECT_EQ(w->showTimer()->remainingTime() > 250, true);

    w->delayElapsed();
    EXPECT_TRUE(w->showing());
    ASSERT_TRUE(w->hideTimer()->isActive());
    EXPECT_EQ(w->hideTimer()->interval(), 2000);
    // Below the pointer, not over it.
    EXPECT_GT(w->geometry().top(), host.mapToGlobal(QPoint(42, 31)).y());

    w->visibleElapsed();
    EXPECT_FALSE(w->showing());
    moveOver(QPoint(50, 30));   // not again while the pointer stays
    EXPECT_FALSE(w->showTimer()->isActive());

    // Leaving and coming back shows it again; a click ends it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&host, &leave);
    moveOver();
    EXPECT_TRUE(w->showTimer()->isActive());
    w->delayElapsed();
    ASSERT_TRUE(w->showing());
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_FALSE(w->showing());
    EXPECT_FALSE(w->hideTimer()->isActive());
}

// The pane makes its tip while the pointer is already on it.
TEST_F(ToolTip, MadeUnderThePointerStartsWaitingAtOnce)
{
    moveOver();
    tip.setTipText(QStringLiteral("Options"));
    tip.setDelayTime(300);
    tip.Create(&host);
    ASSERT_TRUE(tip.TipWindow()->showTimer()->isActive());
    EXPECT_EQ(tip.TipWindow()->showTimer()->interval(), 300);

    QWidget away;
    away.show();
    tip.Create(&away);   // the pointer is not on this one
    EXPECT_FALSE(tip.TipWindow()->showTimer()->isActive());
}

TEST_F(ToolTip, TimesOutOnItsOwnTimers)
{
    tip.setTipText(QStringLiteral("Cash Book"));
    tip.setDelayTime(1);
    tip.setVisibleTime(30);
    tip.Create(&host);
    DEZI_TipWindow* w = tip.TipWindow();
    moveOver();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->showing(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->showing(); }, 2000));
}

TEST_F(ToolTip, TextAndTitleReachTheWindowByTheirRules)
{
    tip.setTipText(QStringLiteral("before"));
    tip.setTitle(QStringLiteral("Items"));   // no icon: sent only at Create
    tip.Create(&host);
    DEZI_TipWindow* w = tip.TipWindow();
    EXPECT_EQ(w->text(), QStringLiteral("before"));
    EXPECT_EQ(w->title(), QStringLiteral("Items"));
    EXPECT_EQ(tip.ToolRecord().text, QStringLiteral("before"));

    tip.setTipText(QStringLiteral("after"));
    EXPECT_EQ(w->text(), QStringLiteral("after"));

    // A title while the icon is 0 sends nothing; with an icon it is sent.
    tip.setTitle(QStringLiteral("Other"));
    EXPECT_EQ(w->title(), QStringLiteral("Items"));
    tip.setIcon(2);
    EXPECT_EQ(w->title(), QStringLiteral("Other"));
    EXPECT_EQ(w->icon(), 2);
    tip.setIcon(0);   // icon 0 is not sent
    EXPECT_EQ(w->icon(), 2);
    QPointer<DEZI_TipWindow> first = w;
    tip.Create(&host);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(tip.TipWindow()->icon(), 0);
    EXPECT_EQ(tip.TipWindow()->title(), QStringLiteral("Other"));

    // Colours go at once once a window exists, black too.
    tip.setForeColor(0x0000FF);
    tip.setBackColor(0);
    EXPECT_EQ(tip.TipWindow()->textColor(), 0x0000FF);
    EXPECT_EQ(tip.TipWindow()->backColor(), 0);
}

TEST_F(ToolTip, StyleCentredAndTimesWaitForTheNextCreate)
{
    struct Case {
        long style;
        bool centred;
        bool balloon;
        unsigned flags;
    };
    for (const Case& c : {Case{0, false, false, 0x11}, Case{1, false, true, 0x11}, Case{2, false, false, 0x11},
                          Case{1, true, true, 0x13}}) {
        tip.setStyle(c.style);
        tip.setCentered(c.centred);
        tip.setDelayTime(700);
        EXPECT_EQ(tip.TipWindow() ? tip.TipWindow()->initial() : 0, tip.TipWindow() ? 300 : 0);
        tip.Create(&host);
        EXPECT_EQ(tip.TipWindow()->balloon(), c.balloon) << c.style;
        EXPECT_EQ(tip.TipWindow()->centered(), c.centred) << c.style;
        EXPECT_EQ(tip.ToolRecord().flags, c.flags) << c.style;
        EXPECT_EQ(tip.TipWindow()->initial(), 700);
        tip.setDelayTime(300);
        EXPECT_EQ(tip.TipWindow()->initial(), 700);
        tip.Create(&host);
    }
}

TEST_F(ToolTip, PaintsItsColoursAndTitle)
{
    tip.setTipText(QStringLiteral("Receipt Book"));
    tip.setBackColor(0x00FFFF);   // yellow
    tip.setForeColor(0x800000);   // navy
    tip.Create(&host);
    DEZI_TipWindow* w = tip.TipWindow();
    moveOver();
    w->delayElapsed();
    const QSize plain = w->size();
    const QImage face = w->grab().toImage();
    EXPECT_EQ(vbOf(face.pixel(0, 0)), 0x800000);                      // the frame
    EXPECT_EQ(vbOf(face.pixel(1, face.height() - 2)), 0x00FFFF);      // inside
    bool text = false;
    for (int y = 0; y < face.height() && !text; ++y)
        for (int x = 0; x < face.width() && !text; ++x)
            text = vbOf(face.pixel(x, y)) != 0x00FFFF && x > 2 && y > 2 && x < face.width() - 3;
    EXPECT_TRUE(text);

    // A title line with its icon makes the tip higher.
    tip.setTitle(QStringLiteral("Navigation"));
    tip.setIcon(1);
    EXPECT_GT(w->size().height(), plain.height());

    // With the pane gone the tip goes too.
    auto* owner = new QWidget;
    owner->show();
    tip.Create(owner);
    QTest::mouseMove(owner, QPoint(5, 5));
    tip.TipWindow()->delayElapsed();
    delete owner;
    EXPECT_FALSE(tip.TipWindow()->showing());
}

} // namespace
