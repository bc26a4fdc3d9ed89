// The menu handler's programming interface: adding items, the lookups by
// position, key and accelerator, the used-shortcut list, item properties,
// accelerators through the key hook and pop-up menus.

#include "controls/navpane/DEZI_MenuHandler.h"

#include "platform/vb/Error.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace palvo::controls::navpane;

namespace {

// Wraps text as a string QVariant, so v("12") reaches the handler as text and not as a number. The
// lookups treat the two kinds separately, and the tests need both.
QVariant v(const char* s) { return QVariant(QString::fromUtf8(s)); }

// Gives each test its own handler with an empty root menu. Every MenuItemClick is collected in
// clicks, so a test can check which positions were clicked and also that none was.
class Handler : public ::testing::Test {
protected:
    void SetUp() override
    {
        h = std::make_unique<DEZI_MenuHandler>();
        // Creates the root menu. Before this call AddItem(0, ...) has nothing to add to and
        // returns 0, as FreshHandlerState shows.
        h->CreateFromNothing(&owner);
        QObject::connect(h.get(), &DEZI_MenuHandler::MenuItemClick, [this](long i) { clicks << int(i); });
    }
    // The driver is static and shared by all handlers. The empty function takes it away again;
    // otherwise a lambda holding references to a finished test's locals would be called by the
    // next test.
    void TearDown() override { DEZI_MenuHandler::setPopUpDriverForTesting({}); }
    // Declared before h, so it is destroyed after it: the handler goes while its owner widget
    // still exists.
    QWidget owner;
    std::unique_ptr<DEZI_MenuHandler> h;
    QList<int> clicks;
};

} // namespace

TEST_F(Handler, FreshHandlerState)
{
    DEZI_MenuHandler fresh;
    EXPECT_EQ(fresh.HighlightForeColor(), 0xFFFFFF);
    EXPECT_EQ(fresh.BackColor(), long(0x80000004));
    EXPECT_EQ(fresh.ForeColor(), long(0x80000007));
    EXPECT_EQ(fresh.HighlightColor(), long(0x8000000D));
    EXPECT_TRUE(fresh.ConsumeKeys());
    // The height is derived from the measured font, not fixed. With a font height of 14 it is 20
    // at first and 23 once draw style 1 is set.
    EXPECT_EQ(fresh.ItemHeight(), fresh.MeasureDC().FontHeight() + 6);
    EXPECT_EQ(fresh.AddItem(0, "x"), 0); // no root menu yet
    fresh.setDrawStyle(1);
    EXPECT_EQ(fresh.ItemHeight(), fresh.MeasureDC().FontHeight() + 9);
    fresh.setDrawStyle(7); // another style keeps the height
    EXPECT_EQ(fresh.ItemHeight(), fresh.MeasureDC().FontHeight() + 9);
}

TEST_F(Handler, AddItemNumbersPlacesAndNests)
{
    // AddItem returns the one-based position over the whole handler, and command ids start at 100,
    // so position n has id 99 + n: 1 gives 100 and 10 gives 109.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(h->AddItem(0, QStringLiteral("Item %1").arg(i)), i);
    EXPECT_EQ(h->Itemid(1), 100);
    EXPECT_EQ(h->Itemid(10), 109);
    EXPECT_EQ(h->handle()->actions().size(), 10);
    // The action carries the command id in its data, not the position.
    EXPECT_EQ(h->handle()->actions()[0]->data().toInt(), 100);

    // A separator keeps its caption with its blanks.
    const long sep = h->AddItem(0, " - ");
    // QVariant has no constructor for long, so a position kept in a long is cast to qlonglong
    // wherever it is passed as a key.
    EXPECT_TRUE(h->ItemSeparator(qlonglong(sep)));
    EXPECT_EQ(h->ItemCaption(qlonglong(sep)), QStringLiteral(" - "));

    // The first child makes the submenu; the second reuses it.
    const long c1 = h->AddItem(2, "Child 1", {}, {}, v("c1"));
    QWidget* sub = h->record(2)->hSubMenu;
    // An assertion that stops the test, because sub is dereferenced below.
    ASSERT_TRUE(sub);
    const long c2 = h->AddItem(2, "Child 2");
    EXPECT_EQ(h->record(2)->hSubMenu, sub);
    EXPECT_EQ(sub->actions().size(), 2);
    // The parent is reported by its command id: position 2 has id 101. ItemParentIndex is non-zero
    // for a child and 0 for an item of the root menu.
    EXPECT_EQ(h->ItemParentID(qlonglong(c2)), 101);
    EXPECT_TRUE(h->ItemParentIndex(qlonglong(c1)));
    EXPECT_FALSE(h->ItemParentIndex(1));
    EXPECT_EQ(h->AddItem(99, "nowhere"), 0);

    // Before an item of the same menu: placed there, later places move down;
    // before an item of another menu: at the end.
    const long front = h->AddItem(2, "Front", {}, v("c1"));
    EXPECT_EQ(sub->actions()[0], h->record(front)->action);
    // Index is the zero-based place within the item's own menu, unlike the position AddItem
    // returns. "Front" is the 14th item added, yet its Index is 0, and the two older children move
    // from 0 and 1 to 1 and 2.
    EXPECT_EQ(h->record(front)->Index, 0);
    EXPECT_EQ(h->record(c1)->Index, 1);
    EXPECT_EQ(h->record(c2)->Index, 2);
    // "c1" lies in the submenu of item 2, not in the root, so it cannot give a place here. The
    // root holds ten items and the separator at 0 to 10, which makes the new Index 11.
    const long end = h->AddItem(0, "End", {}, v("c1"));
    EXPECT_EQ(h->handle()->actions().last(), h->record(end)->action);
    EXPECT_EQ(h->record(end)->Index, 11);
}

TEST_F(Handler, HelpTextAndDescription)
{
    // The tenth argument is the help text and the fifteenth the description. Where only the help
    // text is given, ItemDescription falls back to it; where both are given, the description wins.
    const long a = h->AddItem(0, "a", {}, {}, {}, true, false, 0, {}, v("help"));
    const long b = h->AddItem(0, "b", {}, {}, {}, true, false, 0, {}, v("help"), false, {}, {}, false, v("desc"));
    const long c = h->AddItem(0, "c");
    EXPECT_EQ(h->ItemDescription(qlonglong(a)), QStringLiteral("help"));
    EXPECT_EQ(h->ItemDescription(qlonglong(b)), QStringLiteral("desc"));
    EXPECT_EQ(h->ItemDescription(qlonglong(c)), QString());
    EXPECT_EQ(h->ItemHelpText(qlonglong(c)), QString());
    // HelpText finds records by position or by "#" and the command id.
    EXPECT_EQ(h->HelpText(1), QStringLiteral("help"));
    // Id 101 belongs to position 2. Without the "#" the same digits are not taken as a command id
    // and find nothing.
    EXPECT_EQ(h->HelpText(v("#101")), QStringLiteral("help"));
    EXPECT_EQ(h->HelpText(v("101")), QString());
    h->setHelpText(v("#102"), "new");
    EXPECT_EQ(h->ItemHelpText(3), QStringLiteral("new"));
}

TEST_F(Handler, IndexForKeyCases)
{
    // Positions 3 and 7 share one key, 12 has its own and the others have none, so the table below
    // can test duplicates, letter case and the empty key.
    for (int i = 1; i <= 14; ++i)
        h->AddItem(0, QStringLiteral("i%1").arg(i), {}, {}, i == 3 || i == 7 ? v("Dup") : i == 12 ? v("Twelve") : QVariant());
    // Set beyond the 14 items on purpose: only a value out of range can show that an absent key
    // returns CurrentMenuIndex as it stands.
    h->setCurrentMenuIndex(40);
    struct Case {
        QVariant key;
        long position;
    } cases[] = {
        {QVariant(), 40},            // absent: CurrentMenuIndex, never range-tested
        {v("12"), 12},               // digits are a position
        {v("15"), 0},
        {QVariant(0), 0},
        {QVariant(14), 14},
        {v("dup"), 7},               // the later of two, case ignored
        {v("TWELVE"), 12},
        {v("none"), 0},
        {v(""), 14},                 // the last item without a key
    };
    for (const Case& c : cases)
        EXPECT_EQ(h->IndexForKey(c.key), c.position) << c.key.toString().toStdString();
    // 105 is the sixth id counted from 100. The 5 is a valid position but no command id, so it is
    // not found.
    EXPECT_EQ(h->IndexForID(105), 6);
    EXPECT_EQ(h->IndexForID(5), 0);
    EXPECT_EQ(h->ItemKey(v("twelve")), QStringLiteral("Twelve"));
    EXPECT_EQ(h->ItemKey(v("none")), QString());
    EXPECT_EQ(h->ItemCaption(), QString()); // CurrentMenuIndex 40 names nothing
}

TEST_F(Handler, AcceleratorTextsAndTheUsedList)
{
    const long l = h->AddItem(0, "Less", v("Ctrl+L"));
    const long m = h->AddItem(0, "More", v("Ctrl+M"));
    // A new text goes in at the front and "|" stands around each one, so the item added last is
    // listed first.
    EXPECT_EQ(h->UsedShortcuts(), QStringLiteral("|Ctrl+M|Ctrl+L|"));
    const long both = h->AddItem(0, "Both", v("Ctrl+K|F5"));
    EXPECT_EQ(h->IndexForKeyAccel("Ctrl+K"), both);
    // One accelerator text may hold several shortcuts separated by "|", and each of them leads to
    // the same item.
    EXPECT_EQ(h->IndexForKeyAccel("F5"), both);
    EXPECT_EQ(h->IndexForKeyAccel("ctrl+k"), 0);
    // A shortcut must match as a whole and in the same letter case; a mere part of "Ctrl+K" finds
    // nothing.
    EXPECT_EQ(h->IndexForKeyAccel("Ctrl"), 0);
    EXPECT_EQ(h->IndexForKeyAccel("Ctrl+M"), m);

    // An unchanged text is left alone; a changed one releases the old.
    h->setItemKeyAccel(qlonglong(l), "Ctrl+L");
    // The order proves that nothing was done: had Ctrl+L been released and entered again, it would
    // now stand at the front.
    EXPECT_EQ(h->UsedShortcuts(), QStringLiteral("|Ctrl+K|F5|Ctrl+M|Ctrl+L|"));
    h->setItemKeyAccel(qlonglong(l), "F2");
    EXPECT_EQ(h->IndexForKeyAccel("Ctrl+L"), 0);
    EXPECT_EQ(h->IndexForKeyAccel("F2"), l);
    h->setItemKeyAccel(qlonglong(l), "");
    h->setItemKeyAccel(qlonglong(m), "");
    h->setItemKeyAccel(qlonglong(both), "");
    // When the last text is released the list is an empty string, with no lone "|" left behind.
    EXPECT_EQ(h->UsedShortcuts(), QString());
}

TEST_F(Handler, TwoItemsSharingATextKeepEachOthersAccelerator)
{
    const long a = h->AddItem(0, "A", v("Ctrl+D"));
    const long b = h->AddItem(0, "B", v("Ctrl+D"));
    // With the same text on two items the lower position answers.
    EXPECT_EQ(h->IndexForKeyAccel("Ctrl+D"), a);
    // Releasing a's old text must not take the shortcut from b, which still uses it; b now answers
    // in its place.
    h->setItemKeyAccel(qlonglong(a), "Ctrl+E");
    EXPECT_EQ(h->IndexForKeyAccel("Ctrl+D"), b);
    EXPECT_EQ(h->IndexForKeyAccel("Ctrl+E"), a);
}

TEST_F(Handler, ItemPropertiesReadTheLiveItem)
{
    QPixmap px(16, 16);
    px.fill(Qt::red);
    const long a = h->AddItem(0, "&File", {}, {}, {}, false, true, 1, NavPicture{px, 1});
    const long b = h->AddItem(0, "b");
    EXPECT_FALSE(h->ItemEnabled(qlonglong(a)));
    EXPECT_TRUE(h->ItemChecked(qlonglong(a)));
    EXPECT_EQ(h->ItemCheckedStyle(qlonglong(a)), 1);
    h->setItemEnabled(qlonglong(a), true);
    h->setItemChecked(qlonglong(a), false);
    // The setter reaches the QAction itself, so the menu on screen and the property cannot differ.
    EXPECT_TRUE(h->record(a)->action->isEnabled());
    EXPECT_FALSE(h->ItemChecked(qlonglong(a)));
    // The picture is identified by the pixmap's cache key written as text. An item without a
    // picture raises an error, while a position outside the list gives an empty string.
    EXPECT_EQ(h->ItemImage(qlonglong(a)), QString::number(px.cacheKey()));
    EXPECT_THROW(h->ItemImage(qlonglong(b)), palvo::vb::Error); // no picture
    EXPECT_EQ(h->ItemImage(99), QString());
    h->setItemBreak(qlonglong(b), true);
    EXPECT_TRUE(h->ItemBreak(qlonglong(b)));
    // The break is stored as -1, not 1, so code reading the record should test for non-zero.
    EXPECT_EQ(h->record(b)->Break, -1);
    h->setItemSeparator(qlonglong(b), true);
    EXPECT_TRUE(h->record(b)->action->isSeparator());

    // The mnemonic: the first "&" unless doubled.
    EXPECT_EQ(h->FindMenuChar(h->handle(), QLatin1Char('f')), 0x20000 | 0);
    h->setItemCaption(qlonglong(a), "&&x &Y");
    // The first "&" is doubled, so the new caption gives no mnemonic, not even the later "&Y", and
    // the record keeps the F of "&File".
    EXPECT_EQ(h->record(a)->AccelChar, QStringLiteral("F"));
    h->setItemCaption(qlonglong(a), "&Open");
    EXPECT_EQ(h->FindMenuChar(h->handle(), QLatin1Char('o')), 0x20000);
    EXPECT_EQ(h->FindMenuChar(h->handle(), QLatin1Char('q')), 0);
}

TEST_F(Handler, FontOfTheSameFaceChangesNothing)
{
    QFont f = h->Font();
    const long height = h->ItemHeight();
    f.setPointSizeF(f.pointSizeF() * 3);
    h->setFont(f);
    // Only the face decides whether a font is taken. Asked for 27 points where it had 9, the
    // handler still reports 27 / 3 = 9.
    EXPECT_EQ(h->Font().pointSizeF(), f.pointSizeF() / 3);
    EXPECT_EQ(h->ItemHeight(), height);
    QFont other(QStringLiteral("Serif Other Face"));
    other.setPointSizeF(30);
    other.setBold(true);
    h->setFont(other);
    // A different face is accepted, but its bold setting is not carried over. The item height is
    // then worked out again from the new font.
    EXPECT_FALSE(h->Font().bold());
    EXPECT_EQ(h->ItemHeight(), h->MeasureDC().FontHeight() + 6);
    // No font at all means a return to the system's menu font.
    h->setFont(std::nullopt);
    EXPECT_EQ(h->Font().family(), DEZI_MemDC::SystemMenuFont().family());
}

TEST_F(Handler, KeyAccelPressedRules)
{
    // The rule tested first holds only while no window is active, so an active window would make
    // the expectations below meaningless.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const long a = h->AddItem(0, "A", v("Ctrl+L|F5"));
    const long off = h->AddItem(0, "Off", v("F6"), {}, {}, false);
    h->AddItem(0, "-", v("F7"));
    // With no key owner it acts while no window is active.
    EXPECT_TRUE(h->KeyAccelPressed("F5"));
    EXPECT_TRUE(h->KeyAccelPressed("Ctrl+L"));
    EXPECT_FALSE(h->KeyAccelPressed("ctrl+l"));
    EXPECT_FALSE(h->KeyAccelPressed("F6")); // disabled
    EXPECT_FALSE(h->KeyAccelPressed("F7")); // a separator
    EXPECT_FALSE(h->KeyAccelPressed(""));
    // Of the six presses just two were accepted, and both name the same item, because F5 and
    // Ctrl+L share its accelerator text.
    EXPECT_EQ(clicks, QList<int>({int(a), int(a)}));
    // Once a key owner is set, that window must be the active one; the F5 accepted above is now
    // refused.
    h->sethWndKeyOwner(&owner); // not active
    EXPECT_FALSE(h->KeyAccelPressed("F5"));
    Q_UNUSED(off);
}

TEST_F(Handler, PopUpMenuReturnsTheChoiceAndRaisesNoClick)
{
    const long top = h->AddItem(0, "Main", {}, {}, v("MainMenu"));
    const long leaf = h->AddItem(top, "Leaf");
    h->AddItem(top, "Other");
    int exits = 0;
    QObject::connect(h.get(), &DEZI_MenuHandler::MenuExit, [&] { ++exits; });
    QMenu* shown = nullptr;
    QPoint at;
    // Takes the place of showing the menu: it records which menu would appear and where, and
    // returns the first action as the user's choice.
    DEZI_MenuHandler::setPopUpDriverForTesting([&](QMenu* m, QPoint p) {
        shown = m;
        at = p;
        return m->actions().first();
    });
    // The caller gets the command id of the choice, here 101 for position 2. The choice raises no
    // MenuItemClick, so a caller must act on the result.
    EXPECT_EQ(h->PopUpMenu(v("MainMenu"), 10, 20), h->Itemid(qlonglong(leaf)));
    EXPECT_EQ(shown, h->record(top)->hSubMenu.data());
    EXPECT_EQ(at, QPoint(10, 20));
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(exits, 1);

    // An absent coordinate is the cursor's.
    QCursor::setPos(QPoint(33, 44));
    // Read back rather than assumed to be (33, 44), since a platform may not let a program move
    // the cursor.
    const QPoint cursor = QCursor::pos();
    h->PopUpMenu(QVariant(), 5);
    EXPECT_EQ(shown, h->handle());
    EXPECT_EQ(at, QPoint(5, cursor.y()));

    // An item without children, or no item: nothing is shown.
    shown = nullptr;
    EXPECT_EQ(h->PopUpMenu(qlonglong(leaf)), 0);
    EXPECT_EQ(h->PopUpMenu(v("none")), 0);
    EXPECT_EQ(shown, nullptr);

    // Aligned right of and above the point.
    const QSize size = h->record(top)->hSubMenu->sizeHint();
    // The alignment shifts the point by the menu's size: a menu of 90 by 50 would be placed at
    // (210, 350).
    h->PopUpMenu(v("MainMenu"), 300, 400, 8 | 0x20);
    EXPECT_EQ(at, QPoint(300 - size.width(), 400 - size.height()));

    // Nothing chosen.
    DEZI_MenuHandler::setPopUpDriverForTesting([](QMenu*, QPoint) { return nullptr; });
    // 0 can stand for no choice because command ids start at 100.
    EXPECT_EQ(h->PopUpMenu(), 0);
}

TEST_F(Handler, PopUpMenuRunsTheMenuUntilAChoice)
{
    h->AddItem(0, "First");
    const long second = h->AddItem(0, "Second");
    QMenu* menu = h->handle();
    // Chooses the second item once the menu is up; a guard closes it anyway.
    QTimer::singleShot(50, menu, [menu] {
        // A menu opens with no item active: the first Down goes to "First", the next to "Second",
        // and Return chooses it.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Ends PopUpMenu if the keys have no effect, so the test fails instead of hanging. With the
    // menu as context object, the timer is dropped when the menu is destroyed.
    QTimer::singleShot(3000, menu, [menu] { menu->close(); });
    EXPECT_EQ(h->PopUpMenu(QVariant(), 100, 100), h->Itemid(qlonglong(second)));
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(Handler, MenuCharacterChoosesItsItem)
{
    h->AddItem(0, "&Alpha");
    const long beta = h->AddItem(0, "&Beta");
    QMenu* menu = h->handle();
    QTimer::singleShot(50, menu, [menu] {
        // The menu must still be open after this key, or the B that follows could not choose
        // anything.
        QTest::keyClick(menu, Qt::Key_Q); // no item has it: nothing
        QTest::keyClick(menu, Qt::Key_B);
    });
    QTimer::singleShot(3000, menu, [menu] { menu->close(); });
    EXPECT_EQ(h->PopUpMenu(QVariant(), 100, 100), h->Itemid(qlonglong(beta)));
}

TEST_F(Handler, HoverAndCommandsRaiseTheirEvents)
{
    const long a = h->AddItem(0, "A", {}, {}, v("ka"));
    QList<long> highlights;
    int exits = 0;
    QObject::connect(h.get(), &DEZI_MenuHandler::MenuHighlight, [&](long i) { highlights << i; });
    QObject::connect(h.get(), &DEZI_MenuHandler::MenuExit, [&] { ++exits; });
    // Emitting the signal by hand tests the connection without showing a menu or moving the mouse.
    emit h->handle()->hovered(h->record(a)->action);
    EXPECT_EQ(highlights, QList<long>({a}));
    h->NotifyMenuSelect(0xFFFF);
    EXPECT_EQ(exits, 1);
    // A command outside PopUpMenu (a menu bar's) is a click; a control's is not.
    h->record(a)->action->trigger();
    EXPECT_EQ(clicks, QList<int>({int(a)}));
    // 100 is the id of the same item that was just clicked, so it is the second argument alone
    // that keeps this from counting as a click.
    h->OnMenuCommand(100, 1);
    EXPECT_EQ(clicks.size(), 1);
}

namespace {

// Records the keys that reach the window. A key missing here although it was sent has been
// consumed by the handler's key hook.
class KeyWindow : public QWidget {
public:
    KeyWindow() { setFocusPolicy(Qt::StrongFocus); }
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
    QList<int> keys;
};

} // namespace

TEST(HandlerKeys, AcceleratorOnlyWhileItsWindowIsActiveAndConsumed)
{
    KeyWindow window, other;
    auto h = std::make_unique<DEZI_MenuHandler>();
    h->CreateFromNothing(&window);
    h->sethWndKeyOwner(&window);
    h->AddItem(0, "Less", QVariant(QStringLiteral("Ctrl+L")));
    QList<long> clicks;
    QObject::connect(h.get(), &DEZI_MenuHandler::MenuItemClick, [&](long i) { clicks << i; });

    window.show();
    window.activateWindow();
    window.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(clicks, QList<long>({1}));
    EXPECT_FALSE(window.keys.contains(Qt::Key_L)); // consumed

    // The accelerator still raises its click, but the key now goes on to the window as well.
    h->setConsumeKeys(false);
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_TRUE(window.keys.contains(Qt::Key_L));
    h->setConsumeKeys(true);

    other.show();
    other.activateWindow();
    other.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(clicks.size(), 2); // its window is not active
    EXPECT_TRUE(other.keys.contains(Qt::Key_L));

    // A destroyed handler is never called: the key reaches the window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A QPointer turns null when its object is deleted, so the check after the reset does not
    // touch a dangling pointer.
    QPointer<QMenu> root = h->handle();
    h.reset();
    EXPECT_TRUE(root.isNull()); // its own menus go with it
    // The destroyed handler has also left the key hook's list, which would otherwise still lead to
    // it on the next key.
    EXPECT_EQ(MenuKeyHandlerCount(), 0);
    // The list still holds the L from the part without consuming; left there, the last check would
    // pass even if the key never arrived.
    window.keys.clear();
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_TRUE(window.keys.contains(Qt::Key_L));
}

TEST_F(Handler, BuildOnMakesTheRootTheWindowsMenuBar)
{
    DEZI_MenuHandler built;
    built.CreateFromNothing(); // the root menu alone: not yet created
    const long file = built.AddItem(0, "&File");
    built.AddItem(file, "Open");
    QWidget window;
    built.BuildOn(&window);
    auto* bar = qobject_cast<QMenuBar*>(built.rootWidget());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->parentWidget(), &window);
    EXPECT_EQ(bar->actions().size(), 1);
    // The records of existing root items are switched to the bar as well, so items added before
    // and after BuildOn share one parent menu.
    EXPECT_EQ(built.record(file)->hMenu, bar);
    // "&File" and "Open" are positions 1 and 2. The numbering goes on across BuildOn, and the new
    // item appears on the bar at once.
    EXPECT_EQ(built.AddItem(0, "&Edit"), 3);
    EXPECT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(built.PopUpMenu(), 0); // a menu bar is not shown as a pop-up
    QWidget other;
    built.BuildOn(&other); // once only
    EXPECT_EQ(bar->parentWidget(), &window);
}
