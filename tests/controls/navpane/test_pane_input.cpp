// The navigation pane under the pointer: hover, press and select, the
// splitter drag, the pointer leaving and the small buttons' tool tip.

#include "PaneFixture.h"

#include "controls/navpane/ZodEdadoruContainer.h"

namespace palvo::test::navpane {
namespace {

// Six items, two big buttons at rows 590-630 and 630-670, the grip band at
// 576-590, the small buttons from x 138 in the toolbar row.
class PaneInput : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        show();
        for (const char* key : {"a", "b", "c", "d", "e", "f"})
            add(QString::fromLatin1(key), true);
        pane->setVisibleItems(2);
    }
    EDItem* item(const char* key) { return pane->ZodEdadoruItems().Item(QString::fromLatin1(key)); }
    QWidget* panel(const char* key) { return pane->findChild<QWidget*>(QString::fromLatin1(key)); }
    QString keyOf(const QSignalSpy& spy, int i) { return spy[i][0].value<EDItem*>()->Key(); }

    const QPoint onA{100, 600}, onB{100, 640}, grip{100, 585};
};

TEST_F(PaneInput, HoverRaisesOncePerItemAndAClickSelectsAndPlacesThePanel)
{
    QSignalSpy hovered(pane, &ZodEdadoru::HoverItem);
    QSignalSpy selected(pane, &ZodEdadoru::ItemSelected);
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("a"));

    move(onB);
    move(onB + QPoint(5, 5));
    ASSERT_EQ(hovered.size(), 1);
    EXPECT_EQ(keyOf(hovered, 0), QStringLiteral("b"));
    EXPECT_EQ(pane->cursor().shape(), Qt::PointingHandCursor); // from the second move on

    press(onB);
    release(onB);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(keyOf(selected, 0), QStringLiteral("b"));
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("b"));
    EXPECT_TRUE(panel("b")->isVisible());
    const PaneRect& r = pane->layout().panel;
    EXPECT_EQ(panel("b")->geometry(), QRect(1, 1, 248, r.bottom / 15));
    EXPECT_EQ(pane->childAt(100, 100), panel("b")); // in front of a's

    // The selected item again: raised again. A disabled item selects too.
    click(onB);
    EXPECT_EQ(selected.size(), 2);
    item("a")->setEnabled(false);
    click(onA);
    ASSERT_EQ(selected.size(), 3);
    EXPECT_EQ(keyOf(selected, 2), QStringLiteral("a"));

    // Off every item: no hover key, the arrow.
    move(QPoint(100, 300));
    move(QPoint(100, 310));
    EXPECT_EQ(pane->HoverKey(), QString());
    EXPECT_FALSE(pane->OverItem());
}

TEST_F(PaneInput, PressOnOneItemAndReleaseOnAnotherSelectsNothing)
{
    QSignalSpy selected(pane, &ZodEdadoru::ItemSelected);
    move(onB);
    press(onB);
    move(onA, Qt::LeftButton);
    release(onA);
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("a"));
    EXPECT_EQ(pane->PressedKey(), QString());

    // Back over the pressed item before the release: selected.
    press(onB);
    move(onA, Qt::LeftButton);
    move(onB, Qt::LeftButton);
    release(onB);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(keyOf(selected, 0), QStringLiteral("b"));
}

TEST_F(PaneInput, TheRightButtonIsReportedAndSelectsNothing)
{
    QSignalSpy right(pane, &ZodEdadoru::MouseRightClick);
    QSignalSpy selected(pane, &ZodEdadoru::ItemSelected);
    move(onB);
    press(onB, Qt::RightButton);
    release(onB, Qt::RightButton);
    EXPECT_EQ(right.size(), 1);
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_FALSE(pane->MouseButtonDown());
}

TEST_F(PaneInput, DraggingTheGripTradesBigButtonsForPanelSpace)
{
    move(grip);
    EXPECT_EQ(pane->cursor().shape(), Qt::SizeVerCursor);
    press(grip);
    ASSERT_TRUE(pane->SplitterDragging());
    EXPECT_EQ(pane->HoverKey(), QString());

    // More than ItemHeight - 5 above the line: one button more per move.
    move(QPoint(100, 554), Qt::LeftButton);
    EXPECT_EQ(pane->VisibleItems(), 3);
    EXPECT_EQ(pane->SplitterTop(), 550);
    move(QPoint(100, 530), Qt::LeftButton);
    EXPECT_EQ(pane->VisibleItems(), 3);
    move(QPoint(100, 514), Qt::LeftButton);
    EXPECT_EQ(pane->VisibleItems(), 4);
    // Down again by a button, then into the toolbar row: all collapse.
    move(QPoint(100, 560), Qt::LeftButton);
    EXPECT_EQ(pane->VisibleItems(), 3);
    move(QPoint(100, 690), Qt::LeftButton);
    EXPECT_EQ(pane->VisibleItems(), 0);

    QSignalSpy selected(pane, &ZodEdadoru::ItemSelected);
    release(QPoint(100, 690));
    EXPECT_FALSE(pane->SplitterDragging());
    EXPECT_TRUE(selected.isEmpty());
}

TEST_F(PaneInput, ThePointerLeavingClearsTheHoverOnceInitialised)
{
    QEvent leave(QEvent::Leave);
    move(onB);
    QApplication::sendEvent(pane, &leave);
    EXPECT_EQ(pane->HoverKey(), QStringLiteral("b")); // nothing watches yet

    pane->Initialise();
    move(onB);
    EXPECT_TRUE(pane->MouseTracking());
    QApplication::sendEvent(pane, &leave);
    EXPECT_FALSE(pane->MouseTracking());
    EXPECT_EQ(pane->HoverKey(), QString());
    EXPECT_FALSE(pane->OverMenuButton());
    // Nothing is drawn hot once the pointer has gone.
    EXPECT_EQ(pixel(100, 631), rgb(pane->themeColours().ButtonColorFrom));
}

TEST_F(PaneInput, ASmallButtonShowsItsCaptionAsATip)
{
    const EDItem* c = item("c");
    ASSERT_TRUE(c->ItemState());
    move(QPoint(c->ItemRectLeft() + 5, 680));
    const DEZI_ToolTip& tip = pane->ToolTip();
    ASSERT_NE(tip.TipWindow(), nullptr);
    EXPECT_EQ(tip.TipText(), QStringLiteral("c caption"));
    EXPECT_EQ(tip.VisibleTime(), 2000);
    EXPECT_EQ(tip.DelayTime(), 300);
    EXPECT_EQ(tip.Style(), 0);
    EXPECT_EQ(tip.ParentWindow(), pane);

    move(onA); // a big button has none
    EXPECT_EQ(tip.TipWindow(), nullptr);
}

TEST(PaneInContainer, TheContainerSizesThePaneBelowItsHeaderAndThePaneWorksThere)
{
    clearThemeForTesting();
    ZodEdadoruContainer box;
    box.resize(250, 500);
    box.setFont(QFont(QStringLiteral("Sans"), 10));
    auto* pane = new ZodEdadoru(&box);
    box.show();
    QApplication::processEvents();
    const int h = box.HeaderHeight();
    ASSERT_EQ(pane->geometry(), QRect(0, h, 250, 500 - h));
    for (const char* key : {"a", "b", "c"}) {
        auto* panel = new QLabel(QString::fromLatin1(key), &box);
        panel->setObjectName(QString::fromLatin1(key));
        pane->ZodEdadoruItems().Add(QString::fromLatin1(key), QString::fromLatin1(key), solidIcon(0xFF0000FF), panel);
    }
    pane->setVisibleItems(2);
    pane->Initialise();

    // The second big button, and its panel shown in the pane.
    const QPoint onB(100, pane->height() - 30 - 20);
    QSignalSpy selected(pane, &ZodEdadoru::ItemSelected);
    for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(onB), QPointF(pane->mapToGlobal(onB)), b,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &e);
    }
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("b"));
    QWidget* panel = pane->findChild<QWidget*>(QStringLiteral("b"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(pane->childAt(100, 50), panel);
}

} // namespace
} // namespace palvo::test::navpane
