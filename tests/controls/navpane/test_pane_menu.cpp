// The navigation pane's item menu, opened from the menu button and chosen
// from without a modal loop.

#include "PaneFixture.h"

namespace palvo::test::navpane {
namespace {

// Opens the pane's item menu with a real press on the menu button and checks its entries and what
// choosing one does. A driver installed in DEZI_MenuHandler stands in for the modal popup: the
// pane calls it with the finished menu, it copies the entries and the pane's state into the
// fixture, and the action it returns is the one chosen. The tests call choose() and then compare
// the copies, or the pane's selection and big button count. An entry that selects an item has the
// item's key followed by kBar.
const QChar kBar(0x00A6);
// Ends the keys of the fixed entries and separators; doubled, it ends the keys of the sub-list
// entries that show or hide an item.
const QChar kNot(0x00AC);

// One entry of a shown menu.
struct Entry {
    QString key;
    QString caption;
    bool checked = false;
    bool enabled = true;
    QString accel;
};

// a (with a panel, selected), b and c; one big button.
class PaneMenu : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        show();
        add("a", true);
        add("b", true);
        add("c");
        pane->setVisibleItems(1);
        // Until this call the pane ignores the pointer leaving, and the Leave event sent in
        // choose() would prove nothing.
        pane->Initialise();
    }

    // Opens the menu and chooses the entry with the key ("" for none);
    // gives the entries of the menu shown and of its item sub-list.
    void choose(const QString& key)
    {
        // Emptied first, so that a menu that never opens cannot pass with the entries of the call
        // before.
        shown.clear();
        subList.clear();
        DEZI_MenuHandler::setPopUpDriverForTesting([&](QMenu* menu, QPoint) -> QAction* {
            DEZI_MenuHandler* h = DEZI_MenuHandler::handlerOf(menu);
            if (!h)
                return nullptr;
            // Read here because the flag holds only while the menu is open; the test checks that
            // it is false again afterwards.
            wasShowing = pane->MenuShowing();
            // The pointer leaving while the button is held keeps the button lit.
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(pane, &leave);
            keptLit = pane->OverMenuButton();
            drawStyle = h->DrawStyle();
            rightToLeft = h->RightToleft();
            auto entries = [h](QMenu* m) {
                QList<Entry> out;
                for (QAction* a : m->actions()) {
                    // An action carries its entry's ID, while the handler's getters take an index,
                    // so the ID is translated first.
                    const QVariant i(int(h->IndexForID(long(a->data().toLongLong()))));
                    out << Entry{h->ItemKey(i), h->ItemCaption(i), h->ItemChecked(i), h->ItemEnabled(i),
                                 h->ItemKeyAccel(i)};
                }
                return out;
            };
            shown = entries(menu);
            // The sub-list is not among the menu's own entries; it hangs as a QMenu on the record
            // of the add or remove entry.
            const long all = h->IndexForKey(QStringLiteral("EDADDREM") + kNot);
            if (DEZI_StoreMenu* r = h->record(all); r && r->hSubMenu)
                subList = entries(qobject_cast<QMenu*>(r->hSubMenu.data()));
            // An empty key asks for index 0. Where no record is found the driver returns a null
            // action, which means nothing was chosen.
            const long wanted = key.isEmpty() ? 0 : h->IndexForKey(key);
            DEZI_StoreMenu* r = h->record(wanted);
            return r ? r->action.data() : nullptr;
        });
        const QPoint menuButton(240, 690);
        // The move comes first because hovering is what lights the button, and keptLit checks that
        // it stays lit.
        move(menuButton);
        press(menuButton);
        release(menuButton);
    }
    QStringList keys(const QList<Entry>& entries) const
    {
        QStringList out;
        for (const Entry& e : entries)
            out << e.key;
        return out;
    }

    QList<Entry> shown;
    QList<Entry> subList;
    bool wasShowing = false;
    bool keptLit = false;
    // Neither 0 (classic) nor 1 (themed), so a driver that never ran fails both checks.
    long drawStyle = -1;
    bool rightToLeft = false;
};

TEST_F(PaneMenu, TheEntriesOfferTheVisibleItemsEveryItemAndLessAndMore)
{
    // With c hidden, the menu itself has to leave it out while the sub-list still offers it,
    // unchecked.
    pane->ZodEdadoruItems().Item(QStringLiteral("c"))->setVisible(false);
    choose(QString());
    EXPECT_TRUE(wasShowing);
    EXPECT_TRUE(keptLit);
    EXPECT_FALSE(pane->MenuShowing());
    EXPECT_EQ(drawStyle, 0);

    EXPECT_EQ(keys(shown), (QStringList{QStringLiteral("a") + kBar, QStringLiteral("b") + kBar,
                                        QStringLiteral("--") + kNot, QStringLiteral("EDADDREM") + kNot,
                                        QStringLiteral("-") + kNot, QStringLiteral("EDLess") + kNot,
                                        QStringLiteral("EDMore") + kNot}));
    // Stops the test here on a wrong count, as the lines below index into the list.
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown[0].caption, QStringLiteral("a caption"));
    EXPECT_TRUE(shown[0].checked); // the selected item
    EXPECT_FALSE(shown[1].checked);
    EXPECT_EQ(shown[3].caption, QStringLiteral("Add Or Remove Items "));
    EXPECT_EQ(shown[5].caption, QStringLiteral("Less Items"));
    EXPECT_EQ(shown[5].accel, QStringLiteral("Ctrl+L"));
    EXPECT_EQ(shown[6].caption, QStringLiteral("More Items"));
    EXPECT_EQ(shown[6].accel, QStringLiteral("Ctrl+M"));

    // Every item, the visible ones marked.
    ASSERT_EQ(subList.size(), 3);
    EXPECT_EQ(subList[2].key, QStringLiteral("c") + kNot + kNot);
    EXPECT_TRUE(subList[0].checked);
    EXPECT_TRUE(subList[1].checked);
    EXPECT_FALSE(subList[2].checked);

    // All big: no More; themed and right to left, the handler follows.
    setThemeForTesting(true, QStringLiteral("NormalColor"));
    pane->setRighToLeft(true);
    // Only a and b are visible, so two big buttons leave nothing for More to add, while Less can
    // still take one away.
    pane->setVisibleItems(2);
    choose(QString());
    EXPECT_FALSE(keys(shown).contains(QStringLiteral("EDMore") + kNot));
    EXPECT_TRUE(keys(shown).contains(QStringLiteral("EDLess") + kNot));
    EXPECT_EQ(drawStyle, 1);
    EXPECT_TRUE(rightToLeft);
}

TEST_F(PaneMenu, WithNoItemVisibleOnlyTheSubListAndLessRemain)
{
    for (int i = 1; i <= 3; ++i)
        pane->ZodEdadoruItems().Item(i)->setVisible(false);
    choose(QString());
    // The sub-list is the single entry left: with no visible items the separators, Less and More
    // are gone as well.
    EXPECT_EQ(keys(shown), QStringList{QStringLiteral("EDADDREM") + kNot});
    for (const Entry& e : subList)
        EXPECT_FALSE(e.checked) << e.key.toStdString();
}

TEST_F(PaneMenu, ChoosingSelectsShowsHidesAndChangesTheBigButtons)
{
    QSignalSpy selected(pane, &ZodEdadoru::ItemSelected);
    choose(QStringLiteral("b") + kBar);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].value<EDItem*>()->Key(), QStringLiteral("b"));
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("b"));
    EXPECT_TRUE(pane->findChild<QWidget*>(QStringLiteral("b"))->isVisible());
    choose(QStringLiteral("b") + kBar); // the selected one again: raised again
    EXPECT_EQ(selected.size(), 2);

    choose(QStringLiteral("EDMore") + kNot);
    EXPECT_EQ(pane->VisibleItems(), 2);
    choose(QStringLiteral("EDLess") + kNot);
    // Each choice changes the count by one: More took it from 1 to 2, and two times Less brings it
    // to 0.
    choose(QStringLiteral("EDLess") + kNot);
    EXPECT_EQ(pane->VisibleItems(), 0);

    // Hiding the selected item moves the selection on without an event.
    choose(QStringLiteral("b") + kNot + kNot);
    EXPECT_FALSE(pane->ZodEdadoruItems().Item(QStringLiteral("b"))->Visible());
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("a"));
    EXPECT_EQ(selected.size(), 2);
    // The same entry works as a toggle: it hid b above and now shows it again, and the selection
    // stays on a.
    choose(QStringLiteral("b") + kNot + kNot);
    EXPECT_TRUE(pane->ZodEdadoruItems().Item(QStringLiteral("b"))->Visible());

    // Nothing chosen: nothing changes.
    choose(QString());
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("a"));
    EXPECT_EQ(pane->VisibleItems(), 0);
}

TEST_F(PaneMenu, ShowingAHiddenItemWithNothingSelectedSelectsIt)
{
    pane->Clear();
    // Both items start hidden, and x has a panel so that the last check can see it appear.
    add("x", true, false);
    add("y", false, false);
    // Clears the selected key, so that showing x meets a pane with nothing selected.
    pane->SetPaneValue(QString());
    QSignalSpy selected(pane, &ZodEdadoru::ItemSelected);
    choose(QStringLiteral("x") + kNot + kNot);
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("x"));
    // The selection made by showing an item raises no ItemSelected, just as when hiding one moves
    // the selection on.
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_TRUE(pane->findChild<QWidget*>(QStringLiteral("x"))->isVisible());
}

} // namespace
} // namespace palvo::test::navpane
