// The navigation pane's properties, their saving, the number of big
// buttons, the selection and the keys.

#include "PaneFixture.h"

#include "controls/button/DrawnButton.h"
#include "platform/vb/Error.h"

#include <QCoreApplication>
#include <QTest>

namespace palvo::test::navpane {
namespace {

using palvo::controls::ButtonPropertyBag;

// Measures the text height of a font apart from the pane. The tests add 5 to it to get the item or
// header height they expect.
int measured(const QFont& font)
{
    DEZI_MemDC dc;
    dc.Init(10, 10);
    dc.setFont(font);
    return dc.TextHeight(QStringLiteral("`,Q"));
}

// Sets the size in pixels, so the heights in the tests do not depend on the screen's
// points-to-pixels ratio.
QFont sized(int pixels)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    return f;
}

TEST_F(PaneTest, ANewPaneSavesNothingAndItsChangesComeBackInTheirOrder)
{
    EXPECT_EQ(pane->ItemHeight(), 40);
    EXPECT_EQ(pane->HeaderHeight(), 0);
    EXPECT_EQ(pane->VisibleItems(), 0); // 6 stored, but no items
    ButtonPropertyBag fresh;
    pane->WriteProperties(fresh);
    EXPECT_TRUE(fresh.keys().isEmpty());

    QSignalSpy reported(pane, &ZodEdadoru::PropertyChanged);
    pane->setUseCustomColor(true);
    pane->setHoverForeColor(0x123456);
    pane->setDisplayHeader(false);
    pane->setBackColor(0x00FF00);
    pane->setSelectedFont(sized(30));
    // Stops the test on a wrong count, since the next line reads the third report by index.
    ASSERT_EQ(reported.size(), 5);
    EXPECT_EQ(reported[2][0].toString(), QStringLiteral("DisplayHeader"));

    ButtonPropertyBag bag;
    pane->WriteProperties(bag);
    // Only changed properties are written, in the fixed order of WriteProperties and not in the
    // order they were set: UseCustomColor was set first and comes last.
    EXPECT_EQ(bag.keys(), (QStringList{"BackColor", "SelectedFont", "HoverForeColor", "DisplayHeader",
                                       "UseCustomColor"}));

    // A second pane reads the bag, so the values checked below can only have come from what was
    // saved.
    ZodEdadoru other(host.get());
    other.ReadProperties(bag);
    EXPECT_EQ(other.BackColor(), 0x00FF00);
    EXPECT_EQ(other.HoverForeColor(), 0x123456);
    EXPECT_FALSE(other.DisplayHeader());
    EXPECT_TRUE(other.UseCustomColor());
    EXPECT_EQ(other.SelectedFont(), sized(30));
    // Before the first resize nothing can be measured.
    EXPECT_EQ(other.ItemHeight(), 36);
    EXPECT_EQ(other.HeaderHeight(), 24);
    EXPECT_EQ(other.themeColours(), pane->themeColours());
}

TEST_F(PaneTest, TheVersionComesFromTheApplicationWhateverIsSet)
{
    // The application version is global to the process, so it is put back at the end for the tests
    // that follow.
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.5"));
    pane->setVersion(QStringLiteral("anything"));
    EXPECT_EQ(pane->Version(), QStringLiteral("v1.05"));
    QCoreApplication::setApplicationVersion(saved);
}

TEST_F(PaneTest, HeightsFollowTheFontsOnlyUpwardsAndTheHeaderKeepsItsMinimum)
{
    show();
    pane->setHeaderFont(sized(8));
    // The small font needs less than 24 even with the 5 added, so the minimum applies.
    EXPECT_EQ(pane->HeaderHeight(), 24);
    pane->setHeaderFont(sized(40));
    EXPECT_EQ(pane->HeaderHeight(), measured(sized(40)) + 5);

    // Checks the test's own premise: a font no taller than the present 40 would not show any
    // growth.
    ASSERT_GT(measured(sized(60)), 40);
    pane->setFont(sized(60));
    EXPECT_EQ(pane->ItemHeight(), measured(sized(60)) + 5);
    pane->setFont(sized(10));
    // The smaller font leaves the height reached before; item heights grow with a font but do not
    // shrink again.
    EXPECT_EQ(pane->ItemHeight(), measured(sized(60)) + 5);
}

TEST_F(PaneTest, BigButtonsAreClampedToTheVisibleItemsAndToWhatFits)
{
    pane->setGeometry(0, 0, 250, 200);
    show();
    pane->setHeaderFont(sized(8)); // header 24, items 40: (200 - 64) \ 40 = 3 fit
    for (const char* key : {"a", "b", "c", "d", "e"})
        add(key);
    // The smaller of two limits wins. 9 asked with five visible items gives 3, because no more
    // fit; 3 asked with three items hidden gives 2, because no more are visible. A negative number
    // becomes 0.
    struct Case {
        int asked;
        int hidden;
        int stored;
    } cases[] = {{-2, 0, 0}, {2, 0, 2}, {4, 0, 3}, {9, 0, 3}, {3, 3, 2}};
    for (const Case& c : cases) {
        // Sets all five items anew, so nothing hidden by one case is carried into the next.
        for (int i = 1; i <= 5; ++i)
            pane->ZodEdadoruItems().Item(i)->setVisible(i > c.hidden);
        pane->setVisibleItems(c.asked);
        EXPECT_EQ(pane->VisibleItems(), c.stored) << c.asked << " with " << c.hidden << " hidden";
        EXPECT_EQ(pane->layout().bigButtons, c.stored);
    }

    // Kept: a pane too low for the header and one button stores -1, and a
    // later resize undoes it.
    pane->setGeometry(0, 0, 250, 24);
    pane->setVisibleItems(1);
    EXPECT_EQ(pane->VisibleItems(), -1);
    EXPECT_EQ(pane->layout().bigButtons, 0);
    pane->setGeometry(0, 0, 250, 200);
    pane->setVisibleItems(2);
    EXPECT_EQ(pane->VisibleItems(), 2);
}

TEST_F(PaneTest, CtrlLAndCtrlMOrEnterTakeAwayAndAddBigButtons)
{
    show();
    for (const char* key : {"a", "b", "c"})
        add(key);
    pane->setVisibleItems(0);
    QTest::keyClick(pane, Qt::Key_L, Qt::ControlModifier);
    // At 0 there is nothing left to take away, so the number stays.
    EXPECT_EQ(pane->VisibleItems(), 0);
    QTest::keyClick(pane, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_Return);
    EXPECT_EQ(pane->VisibleItems(), 2);
    QTest::keyClick(pane, Qt::Key_M); // no Ctrl: nothing
    QTest::keyClick(pane, Qt::Key_Return, Qt::ControlModifier); // a line feed, not 13
    EXPECT_EQ(pane->VisibleItems(), 2);
    QTest::keyClick(pane, Qt::Key_Enter);
    QTest::keyClick(pane, Qt::Key_M, Qt::ControlModifier);
    // Enter brings the number from 2 to 3. Ctrl+M would make it 4, but there are only three items.
    EXPECT_EQ(pane->VisibleItems(), 3);
    QTest::keyClick(pane, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(pane->VisibleItems(), 2);
}

TEST_F(PaneTest, TheSelectionFollowsPanelsRemovalsAndClear)
{
    show();
    // Holds back the layout while items are added. The selected key is already known then, but
    // SelectedItem stays null until a layout has been made.
    pane->setRedraw(false);
    add("a");
    add("b", true);
    add("c", true);
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("b")); // the first with a panel
    EXPECT_EQ(pane->SelectedItem(), nullptr);           // nothing laid out yet
    pane->setRedraw(true);
    pane->setVisibleItems(3);
    ASSERT_NE(pane->SelectedItem(), nullptr);
    EXPECT_EQ(pane->SelectedItem()->Key(), QStringLiteral("b"));

    // The selected item's panel fills the panel area above the grip.
    QWidget* panelB = pane->findChild<QWidget*>(QStringLiteral("b"));
    ASSERT_NE(panelB, nullptr);
    EXPECT_EQ(panelB->parentWidget(), pane);
    EXPECT_TRUE(panelB->isVisible());
    const PaneRect& r = pane->layout().panel;
    // The layout counts 15 units to a pixel, hence the divisions. The fourth value of a QRect is a
    // height, so bottom serves as the panel's height here and not as its lower edge.
    EXPECT_EQ(panelB->geometry(), QRect(1, qRound(r.top / 15.0), 248, r.bottom / 15));

    // Caught by hand because the error's number and source are checked too, which EXPECT_THROW
    // alone does not do.
    try {
        pane->setSelectedItem(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), ZodEdadoru::kPaneError);
        EXPECT_EQ(e.Source(), QStringLiteral("ZodEdadoru.SelectedItem"));
    }
    // The refused assignment leaves the selection as it was.
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("b"));

    // Hiding the selected item moves the selection without an event.
    QSignalSpy selected(pane, &ZodEdadoru::ItemSelected);
    pane->ZodEdadoruItems().Item(QStringLiteral("b"))->setVisible(false);
    // The selection goes to the first visible item even though it has no panel; the panel of b is
    // hidden with its item.
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("a"));
    EXPECT_FALSE(panelB->isVisible());
    EXPECT_TRUE(selected.isEmpty());

    // Removing the selection selects the first item left, here hidden, so
    // the next visible one.
    pane->ZodEdadoruItems().Remove(QStringLiteral("a"));
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("c"));
    // By position this is c, as b and c are left. Only the hidden b remains after it, and it is
    // selected all the same, since there is no visible item to move to.
    pane->ZodEdadoruItems().Remove(2);
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("b"));
    pane->ZodEdadoruItems().Remove(1);
    EXPECT_EQ(pane->SelectedKey(), QString());

    add("d");
    add("e", true);
    pane->setVisibleItems(2);
    pane->Clear();
    EXPECT_EQ(pane->VisibleItems(), 0);
    EXPECT_EQ(pane->SelectedKey(), QString());
    EXPECT_EQ(pane->ZodEdadoruItems().Count(), 0);
    // Clear leaves a new collection behind. That the first item with a panel is selected again
    // shows that the pane still follows what is added to it.
    add("f", true);
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("f")); // the new collection is owned
}

TEST_F(PaneTest, DisablingThePaneDisablesThePanels)
{
    show();
    add("a", true);
    // The panel is found by its object name, which is the item's key.
    QWidget* panel = pane->findChild<QWidget*>(QStringLiteral("a"));
    pane->setEnabled(false);
    EXPECT_FALSE(panel->isEnabled());
    pane->setEnabled(true);
    EXPECT_TRUE(panel->isEnabled());
}

} // namespace
} // namespace palvo::test::navpane
