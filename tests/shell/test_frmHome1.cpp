// The home screen: the hovered icon blinks, the background stops it, and
// the icons start nothing.

#include "LoginFixture.h"

#include "shell/frmHome1.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace palvo::test::login {

// Moves a made-up pointer over the home screen's icons and checks the blinking that follows. A
// move over an icon starts Timer1 and records the icon's code; the tests then call Timer1_Timer
// themselves, so they need not wait for its interval. Each tick flips a phase and shows the
// hovered icon's highlight at 1 or its normal picture at 0. The phase outlives a change of icon
// and a reset, so what a tick shows depends on the ticks before it.
class HomeScreenTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        home = open<frmHome1>(QStringLiteral("frmHome1"));
        ASSERT_TRUE(home);
    }

    // A mouse move over `w` without a button held, as the pointer passes.
    void moveOver(QWidget* w, QPoint at = QPoint(5, 5))
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        e.setTimestamp(++stamp);
        // sendEvent delivers before it returns, so the effect of the move can be checked on the
        // next line.
        QApplication::sendEvent(w, &e);
    }
    void moveOverBackground()
    {
        // Looks in steps of 4 pixels for a point that no child widget covers; a move sent there is
        // one over the form itself.
        for (int y = 0; y < home->height(); y += 4)
            for (int x = 0; x < home->width(); x += 4)
                if (!home->childAt(x, y)) {
                    moveOver(home, QPoint(x, y));
                    return;
                }
        ADD_FAILURE() << "No bare background";
    }
    bool lit(int code) const
    {
        const auto& icon = home->icon(code);
        // Equal cache keys mean that both labels share the same pixmap, without comparing pixels.
        // A separately made picture that looks the same would not count.
        return icon.image->pixmap().cacheKey() == icon.highlight->pixmap().cacheKey();
    }
    bool plain(int code) const
    {
        const auto& icon = home->icon(code);
        return icon.image->pixmap().cacheKey() == icon.normal->pixmap().cacheKey();
    }

    frmHome1* home = nullptr;
    quint64 stamp = 1000;
};

TEST_F(HomeScreenTest, LoadsWithTheProgramNameAsItsTab)
{
    EXPECT_EQ(home->headerText(), executableName());
    EXPECT_TRUE(home->Caption().isEmpty());
    EXPECT_FALSE(home->Frame1->isVisible());
    EXPECT_FALSE(home->Timer1->isActive());
    EXPECT_EQ(home->Timer1->interval(), 500);
    EXPECT_TRUE(home->Image1->hasScaledContents());
    EXPECT_TRUE(main.registered.contains("frmHome1"));
    const QStringList captions = {"Admission", "Examination", "Fee Receipt", "Transport", "Library",
                                  "Summary", "Dues List", "Fees Day Book", "Demand Register", "Fees Card"};
    for (int code = 1; code <= 10; ++code) {
        // Codes start at 1 and the list at 0: code 3 is captions[2], "Fee Receipt".
        EXPECT_EQ(home->icon(code).caption->text(), captions[code - 1]);
        EXPECT_TRUE(plain(code));
    }
}

TEST_F(HomeScreenTest, HoveredIconBlinksFromItsHighlight)
{
    moveOver(home->icon(3).image);
    EXPECT_TRUE(home->Timer1->isActive());
    // The phase starts at 0, so the first tick makes it 1 and shows the highlight; three ticks
    // leave it at 1.
    home->Timer1_Timer();
    EXPECT_TRUE(lit(3));
    home->Timer1_Timer();
    EXPECT_TRUE(plain(3));
    home->Timer1_Timer();
    EXPECT_TRUE(lit(3));

    // Straight onto another icon: the first keeps the picture it had.
    moveOver(home->icon(7).image);
    home->Timer1_Timer();
    // Ticks now paint icon 7 alone, so icon 3 stays lit until a reset.
    EXPECT_TRUE(lit(3));
    EXPECT_TRUE(plain(7));   // the phase was 1: the second starts from its normal picture
    home->Timer1_Timer();
    EXPECT_TRUE(lit(7));
    EXPECT_TRUE(lit(3));

    // A click on an icon changes nothing.
    click(home->icon(7).image);
    EXPECT_TRUE(home->Timer1->isActive());
    EXPECT_EQ(home->hoverCode(), 7);
}

TEST_F(HomeScreenTest, BackgroundAndLogoResetButKeepThePhase)
{
    moveOver(home->icon(1).image);
    home->Timer1_Timer();
    ASSERT_EQ(home->blinkPhase(), 1);
    moveOverBackground();
    EXPECT_FALSE(home->Timer1->isActive());
    EXPECT_EQ(home->hoverCode(), 0);
    // All ten are checked, since a reset has to restore icons left lit earlier as well as the
    // hovered one.
    for (int code = 1; code <= 10; ++code)
        EXPECT_TRUE(plain(code));
    EXPECT_EQ(home->blinkPhase(), 1);

    moveOver(home->icon(2).image);
    home->Timer1_Timer();
    // The kept phase of 1 turns to 0 on this tick, so icon 2 lights up on the second tick, not the
    // first.
    EXPECT_TRUE(plain(2));
    home->Timer1_Timer();
    EXPECT_TRUE(lit(2));

    // A click on the logo resets as the background does: the timer stops and the lit icon 2 goes
    // back to its normal picture.
    click(home->Image1);
    EXPECT_FALSE(home->Timer1->isActive());
    EXPECT_TRUE(plain(2));
}

} // namespace palvo::test::login
