// The control helpers: keys, combo boxes, list views, date pickers, text
// boxes, colours and the wait cursor.

#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Keys.h"
#include "platform/forms/ListView.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/WaitCursor.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "support/RaisedNumber.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace palvo::test {
namespace {

// Pins down how the forms helpers give Qt widgets VB's numbers and rules. Most tests build a
// control on the stack, write to it through a helper and read it back through the helper or Qt's
// own accessor; the list view and the date picker tests share fixtures that hand each test a fresh
// control. Refusals go through RaisedNumber, which runs a lambda and yields the number of the
// error raised, or 0 when there was none. Signal spies tell changes made by code from changes made
// by the user, and tests that type, click or paste first bring their window up with showActive,
// because such input needs an active window.
TEST(Keys, QtKeysBecomeVbCodes)
{
    // Each row holds the key, modifiers and text of a Qt event, then the KeyDown code, the Shift
    // sum (Shift 1, Ctrl 2, Alt 4) and the KeyPress code, where 0 means no KeyPress. The key code
    // names the key and not the character, so "!" with Shift is 49, the code of the 1 key. Ctrl
    // with a letter gives its control code even when the event has no text: Ctrl+Shift+L is key
    // 76, Shift 2 + 1 = 3 and KeyPress 76 - 64 = 12.
    const struct { int key; Qt::KeyboardModifiers mods; const char* text; int code; int shift; int ascii; } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, "\r", 13, 0, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 0, 13},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 0, 27},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 8, 0, 8},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", 46, 0, 0},
        {Qt::Key_F1, Qt::NoModifier, "", 112, 0, 0},
        {Qt::Key_F3, Qt::ShiftModifier, "", 114, 1, 0},
        {Qt::Key_Down, Qt::NoModifier, "", 40, 0, 0},
        {Qt::Key_A, Qt::NoModifier, "a", 65, 0, 97},
        {Qt::Key_A, Qt::ShiftModifier, "A", 65, 1, 65},
        {Qt::Key_V, Qt::ControlModifier, "", 86, 2, 22},      // the paste shortcut's code
        {Qt::Key_C, Qt::ControlModifier, "\x03", 67, 2, 3},
        {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, "", 76, 3, 12},
        {Qt::Key_S, Qt::AltModifier, "s", 83, 4, 0},            // an access key types nothing
        {Qt::Key_5, Qt::KeypadModifier, "5", 101, 0, 53},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", 49, 1, 33},
        {Qt::Key_Apostrophe, Qt::NoModifier, "'", 222, 0, 39},
        {Qt::Key_Space, Qt::NoModifier, " ", 32, 0, 32},
    };
    for (const auto& c : cases) {
        // Only vbKeyAscii needs a whole event, since the character depends on the text as well as
        // on key and modifiers.
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
        // The modifiers matter to the key code too: the keypad's 5 is 101 only because
        // KeypadModifier comes with it.
        EXPECT_EQ(forms::vbKeyCode(c.key, c.mods), c.code) << c.key;
        EXPECT_EQ(forms::vbShift(c.mods), c.shift) << c.key;
        EXPECT_EQ(forms::vbKeyAscii(e), c.ascii) << c.key;
    }
}

// A plain QComboBox selects the first item it is given and emits currentIndexChanged. Filling
// through the helpers must do neither, in both styles, or a window's Click procedure would run
// while its lists are still being loaded.
TEST(ComboBox, FillingLeavesNoSelection)
{
    for (const forms::ComboStyle style : {forms::ComboStyle::DropdownList, forms::ComboStyle::DropdownCombo}) {
        QComboBox combo;
        forms::setComboStyle(&combo, style);
        // Attached before the first item, so that a selection made and undone again during the
        // fill would be counted as well.
        QSignalSpy clicks(&combo, &QComboBox::currentIndexChanged);
        EXPECT_EQ(forms::NewIndex(&combo), -1);
        EXPECT_EQ(forms::AddItem(&combo, QStringLiteral("N.A."), 0), 0);
        EXPECT_EQ(forms::AddItem(&combo, QStringLiteral("Cash"), 5), 1);
        // Added without data, this item reads back 0, the same as "N.A." above, which was given 0
        // outright.
        forms::AddItem(&combo, QStringLiteral("Bank"));
        EXPECT_EQ(forms::NewIndex(&combo), 2);
        EXPECT_EQ(forms::ListIndex(&combo), -1);
        EXPECT_EQ(clicks.count(), 0);
        EXPECT_EQ(forms::ItemData(&combo, 1), 5);
        EXPECT_EQ(forms::ItemData(&combo, 2), 0);

        forms::setListIndex(&combo, 1);
        EXPECT_EQ(forms::ListIndex(&combo), 1);
        EXPECT_EQ(combo.currentText(), QStringLiteral("Cash"));
        forms::AddItem(&combo, QStringLiteral("Petty Cash"), 7);   // adding keeps the selection
        EXPECT_EQ(forms::ListIndex(&combo), 1);
        // Taking the selection away also empties the text, in the editable style too, where text
        // could otherwise outlive the selection.
        forms::setListIndex(&combo, -1);
        EXPECT_EQ(forms::ListIndex(&combo), -1);
        EXPECT_EQ(combo.currentText(), QString());
        forms::Clear(&combo);
        EXPECT_EQ(forms::ListCount(&combo), 0);
        EXPECT_EQ(forms::NewIndex(&combo), -1);
    }
}

// Setting the items a box holds already leaves it as a rebuild does: no
// selection, the typed text as Clear leaves it, NewIndex the last item.
TEST(ComboBox, SettingTheSameTextItemsLeavesTheBoxAsARefill)
{
    // Both boxes start alike, then one is cleared and refilled by hand while the other gets the
    // same texts through SetTextItems again. The shortcut is right only if nobody can tell the two
    // apart afterwards.
    const QStringList texts{QStringLiteral("Bank 1"), QStringLiteral("SBI")};
    for (const forms::ComboStyle style : {forms::ComboStyle::DropdownList, forms::ComboStyle::DropdownCombo}) {
        QComboBox rebuilt, kept;
        for (QComboBox* combo : {&rebuilt, &kept}) {
            forms::setComboStyle(combo, style);
            // True reports that the items were rebuilt, as they must be here because the box was
            // still empty.
            EXPECT_TRUE(forms::SetTextItems(combo, texts));
            forms::setListIndex(combo, 1);
            // Only the editable style has text of its own to leave behind. Since "typed" matches
            // no item, it also takes the selection away there, while the list style enters the
            // comparison with item 1 still selected.
            if (combo->isEditable())
                combo->setEditText(QStringLiteral("typed"));
        }
        QSignalSpy clicks(&kept, &QComboBox::currentIndexChanged);
        forms::Clear(&rebuilt);
        for (const QString& text : texts)
            forms::AddItem(&rebuilt, text);
        // False means that the items were kept. In the list style the selection still falls from 1
        // to -1 in this call, and the spy shows that this happens without a signal.
        EXPECT_FALSE(forms::SetTextItems(&kept, texts));
        EXPECT_EQ(clicks.count(), 0);
        for (QComboBox* combo : {&rebuilt, &kept}) {
            SCOPED_TRACE(combo == &kept ? "kept" : "rebuilt");
            EXPECT_EQ(forms::ListIndex(combo), -1);
            EXPECT_EQ(combo->currentText(), QString());
            EXPECT_EQ(forms::NewIndex(combo), 1);
            EXPECT_EQ(forms::ItemData(combo, 1), 0);
        }
        // Other texts, or the same with an identifier beside one, rebuild it.
        forms::setItemData(&kept, 0, 7);
        // The 7 beside "Bank 1" makes the box differ from a plain text fill although the texts are
        // equal. It has to be rebuilt, which brings the data back to 0.
        EXPECT_TRUE(forms::SetTextItems(&kept, texts));
        EXPECT_EQ(forms::ItemData(&kept, 0), 0);
        EXPECT_TRUE(forms::SetTextItems(&kept, {QStringLiteral("SBI")}));
        EXPECT_EQ(forms::ListCount(&kept), 1);
    }
}

TEST(ComboBox, TypedTextSelectsOnlyAMatchingItem)
{
    QComboBox combo;
    forms::setComboStyle(&combo, forms::ComboStyle::DropdownCombo);
    // Qt gives an editable combo box a completer, which would finish the user's text by itself.
    // The style has to take it off, so that "Ca" stays "Ca".
    EXPECT_EQ(combo.completer(), nullptr);
    forms::AddItem(&combo, QStringLiteral("Cash"), 5);
    forms::AddItem(&combo, QStringLiteral("Bank"), 9);
    forms::setListIndex(&combo, 0);
    // The start of "Cash" is not a match: typing it drops the selection made above.
    combo.setEditText(QStringLiteral("Ca"));
    EXPECT_EQ(forms::ListIndex(&combo), -1);
    // The whole text has to match, but case does not count, so "bank" selects "Bank".
    combo.setEditText(QStringLiteral("bank"));
    EXPECT_EQ(forms::ListIndex(&combo), 1);
}

// With a single item in the box, index 1 is the first one past the end. For setListIndex -1 is
// still a legal value, meaning no selection, which makes -2 the first one refused below.
TEST(ComboBox, RefusesWhatVbRefuses)
{
    QComboBox combo;
    forms::AddItem(&combo, QStringLiteral("Cash"), 5);
    EXPECT_EQ(RaisedNumber([&] { forms::setListIndex(&combo, 1); }), 380);
    EXPECT_EQ(RaisedNumber([&] { forms::setListIndex(&combo, -2); }), 380);
    EXPECT_EQ(RaisedNumber([&] { forms::ItemData(&combo, 1); }), 381);
    // The data is a 32-bit Long, at most 2147483647, so this value raises Overflow instead of
    // being cut down.
    EXPECT_EQ(RaisedNumber([&] { forms::setItemData(&combo, 0, 3000000000L); }), 6);
    EXPECT_EQ(RaisedNumber([&] { forms::RemoveItem(&combo, 4); }), 5);
    // Reading a text past the end gives an empty string and no error, unlike ItemData above.
    EXPECT_EQ(forms::List(&combo, 4), QString());
    EXPECT_EQ(forms::ItemData(&combo, 0), 5);   // nothing changed
}

// Gives each test a shown window with three rows. Names, ids and tags run in different orders (row
// 1 is "tithe" with id 2 and tag 20), so a mix-up of position, id and tag shows in the result. The
// Amount cells stay empty, and the one capital letter lets the sort test see whether case counts.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(500, 300);
        auto* layout = new QVBoxLayout(&window);
        lv = new forms::ListView;
        // The layout hands the list to the window, which deletes it; the fixture must not.
        layout->addWidget(lv);
        lv->addColumnHeader(QStringLiteral("Name"), 2400);
        lv->addColumnHeader(QStringLiteral("Amount"), 1200, forms::ListView::lvwColumnRight);
        // A width of 0 hides the column, yet it keeps its number and its texts.
        lv->addColumnHeader(QStringLiteral("ID"), 0);
        for (const auto& [name, id] : {std::pair{"tithe", 2}, {"Offertory", 1}, {"building fund", 3}}) {
            forms::ListItem item = lv->addItem(QString::fromLatin1(name));
            // Sub-items are numbered from 1 after the first column, so 2 is the third header, ID.
            item.setSubItems(2, QString::number(id));
            item.setTag(id * 10);
        }
        showActive(&window);
    }
    QWidget window;
    forms::ListView* lv = nullptr;
};

TEST_F(ListViewTest, ItemsAndSubItemsCountFromOne)
{
    EXPECT_EQ(lv->ListItemsCount(), 3);
    forms::ListItem second = lv->ListItems(2);
    EXPECT_EQ(second.Text(), QStringLiteral("Offertory"));
    EXPECT_EQ(second.SubItems(2), QStringLiteral("1"));
    EXPECT_EQ(second.Tag().toInt(), 10);
    EXPECT_EQ(second.Index(), 2);
    // Qt counts columns from 0 and the helper from 1, so column 2 here is column 3 on the next
    // line.
    EXPECT_TRUE(lv->isColumnHidden(2));   // the id column: width 0
    EXPECT_EQ(lv->columnWidthTwips(3), 0);
    // The width is held in whole pixels, so twips may come back slightly off.
    EXPECT_NEAR(lv->columnWidthTwips(1), 2400, 15);

    // The numbers just outside 1 to 3 on either side are both refused.
    EXPECT_EQ(RaisedNumber([&] { lv->ListItems(0); }), 35600);
    EXPECT_EQ(RaisedNumber([&] { lv->ListItems(4); }), 35600);
    // Three columns leave sub-items 1 and 2. Number 0 does not stand for the row's own text, and 3
    // is past the last column.
    EXPECT_EQ(RaisedNumber([&] { second.SubItems(0); }), 380);
    EXPECT_EQ(RaisedNumber([&] { second.setSubItems(3, QStringLiteral("x")); }), 380);

    EXPECT_TRUE(lv->SelectedItem().isNull());
    lv->setSelectedItem(second);
    EXPECT_EQ(lv->SelectedItem(), second);
    // The handle follows its row and not a position: with row 1 gone, the same item reports Index
    // 1 instead of 2.
    lv->removeItem(1);
    EXPECT_EQ(second.Index(), 1);
}

TEST_F(ListViewTest, OnlyTheUsersTicksRaiseItemCheck)
{
    lv->setCheckboxes(true);
    QList<int> checked;   // Index of each row ItemCheck reported
    // The handler ticks row 3 while it is being called. If ticks by code raised ItemCheck, a 3
    // would turn up in the list. Row 3 copying the new state also shows that the row holds its new
    // value before the signal goes out.
    QObject::connect(lv, &forms::ListView::ItemCheck, lv, [&](forms::ListItem item) {
        checked.append(item.Index());
        lv->ListItems(3).setChecked(item.Checked());   // the handler's own tick is the code's
    });
    lv->ListItems(1).setChecked(true);
    EXPECT_TRUE(lv->ListItems(1).Checked());
    EXPECT_TRUE(checked.isEmpty());

    clickCheck(lv, lv->ListItems(2).item());
    EXPECT_EQ(checked, QList<int>{2});
    EXPECT_TRUE(lv->ListItems(2).Checked());
    EXPECT_TRUE(lv->ListItems(3).Checked());
    // Unticking raises ItemCheck too, so the same row is reported a second time.
    clickCheck(lv, lv->ListItems(2).item());
    EXPECT_EQ(checked, (QList<int>{2, 2}));
    EXPECT_FALSE(lv->ListItems(2).Checked());
}

TEST_F(ListViewTest, SortsByAColumnAsTextIgnoringCase)
{
    lv->setSorted(true);
    // Reads the rows by number on each call, so every check sees the order as it stands then.
    auto texts = [&] {
        QStringList t;
        for (int i = 1; i <= lv->ListItemsCount(); ++i)
            t.append(lv->ListItems(i).Text());
        return t;
    };
    // A comparison that minds case would put "Offertory" first, since capitals come before small
    // letters.
    EXPECT_EQ(texts(), (QStringList{"building fund", "Offertory", "tithe"}));
    // A row added to a sorted list goes to its place at once, without another call to sort.
    lv->addItem(QStringLiteral("Almsgiving"));
    EXPECT_EQ(texts().front(), QStringLiteral("Almsgiving"));
    lv->setSortOrder(Qt::DescendingOrder);
    EXPECT_EQ(texts().front(), QStringLiteral("tithe"));
    // The key is a sub-item number, so 2 sorts by the hidden ID column. "Almsgiving" was given no
    // id and sorts as empty text.
    lv->setSortKey(2);
    lv->setSortOrder(Qt::AscendingOrder);
    EXPECT_EQ(texts(), (QStringList{"Almsgiving", "Offertory", "tithe", "building fund"}));   // "" < "1" < "2" < "3"
}

TEST_F(ListViewTest, BandsEverySecondRow)
{
    // A VB colour has red in its low byte, so 0xF3F3ED is red 0xED with green and blue 0xF3.
    lv->setBandColor(0xF3F3ED);
    EXPECT_TRUE(lv->alternatingRowColors());
    EXPECT_EQ(lv->palette().color(QPalette::AlternateBase), QColor(0xED, 0xF3, 0xF3));
    // -1 is no colour and switches the bands off.
    lv->setBandColor(-1);
    EXPECT_FALSE(lv->alternatingRowColors());
}

// The picker is never shown: these tests write to it by code only and need no window.
class DatePickerTest : public ::testing::Test {
protected:
    forms::DatePicker dtp;
};

TEST_F(DatePickerTest, RefusesWritesItCannotTake)
{
    EXPECT_EQ(dtp.MinDate(), QDate(1601, 1, 1));
    EXPECT_EQ(dtp.MaxDate(), QDate(9999, 12, 31));
    EXPECT_TRUE(dtp.calendarPopup());

    // The financial year 1 April 2023 to 31 March 2024.
    dtp.setValue(QDate(2023, 4, 1));
    // The value was put inside the year first, so closing the limits around it has no date to
    // move.
    dtp.setMinDate(QDate(2023, 4, 1));
    dtp.setMaxDate(QDate(2024, 3, 31));
    // A setter changes one field and keeps the others, and the whole date is then judged. 35775
    // stands for a real date outside the limits: year 2024 on 1 April 2023 gives 1 April 2024, one
    // day past the end. 380 stands for a date that does not exist, or a MinDate past MaxDate. The
    // day is not cut to fit a shorter month, and 0 means the write was taken.
    const struct { QDate start; std::function<void(forms::DatePicker&)> write; long error; QDate after; } cases[] = {
        {{2023, 4, 1}, [](auto& p) { p.setYear(2024); }, 35775, {2023, 4, 1}},   // 1 April 2024 is past the year
        {{2023, 4, 1}, [](auto& p) { p.setMonth(2); }, 35775, {2023, 4, 1}},     // February 2023 is before it
        {{2024, 1, 31}, [](auto& p) { p.setMonth(2); }, 380, {2024, 1, 31}},     // February has no 31st
        {{2024, 2, 10}, [](auto& p) { p.setDay(30); }, 380, {2024, 2, 10}},
        {{2024, 2, 10}, [](auto& p) { p.setMonth(13); }, 380, {2024, 2, 10}},
        {{2023, 4, 1}, [](auto& p) { p.setValue(QDate(2024, 4, 1)); }, 35775, {2023, 4, 1}},
        {{2023, 4, 1}, [](auto& p) { p.setMinDate(QDate(2024, 4, 1)); }, 380, {2023, 4, 1}},   // past MaxDate
        {{2024, 1, 31}, [](auto& p) { p.setDay(29); }, 0, {2024, 1, 29}},
        {{2024, 1, 29}, [](auto& p) { p.setMonth(2); }, 0, {2024, 2, 29}},      // a leap year
    };
    // One picker serves all rows, so a refused write must leave the limits alone as well as the
    // date. Had the refused MinDate of 1 April 2024 stuck, the January start dates after it would
    // be refused.
    for (const auto& c : cases) {
        dtp.setValue(c.start);
        EXPECT_EQ(RaisedNumber([&] { c.write(dtp); }), c.error) << c.start.toString().toStdString();
        EXPECT_EQ(dtp.date(), c.after) << c.start.toString().toStdString();
    }
    // The date left by the last row. Value is in UTC, so a plain date compares equal whatever the
    // local time zone.
    EXPECT_EQ(dtp.Value(), vb::MakeDate(2024, 2, 29));
    EXPECT_EQ(dtp.Value().timeSpec(), Qt::UTC);
}

TEST_F(DatePickerTest, WritesByCodeRaiseNoChange)
{
    QSignalSpy change(&dtp, &forms::DatePicker::Change);
    dtp.setValue(QDate(2023, 6, 5));
    dtp.setDay(6);
    dtp.setDate(QDate(2023, 6, 7));
    dtp.setMinDate(QDate(2023, 7, 1));   // moves the date inside, still no Change
    EXPECT_EQ(dtp.date(), QDate(2023, 7, 1));
    EXPECT_EQ(change.count(), 0);
    // The default format shows the day first with dashes; format 1 only swaps the separators.
    EXPECT_EQ(dtp.text(), QStringLiteral("01-07-2023"));
    dtp.setFormat(1);
    EXPECT_EQ(dtp.text(), QStringLiteral("01/07/2023"));
}

TEST(TextBox, MaxLengthLimitsTypingNotTheCode)
{
    QLineEdit box;
    // QLineEdit's own maxLength would also cut what setText puts in. The limit here has to act on
    // the user's input alone.
    forms::setMaxLength(&box, 5);
    EXPECT_EQ(forms::MaxLength(&box), 5);
    showActive(&box);
    typeText(&box, QStringLiteral("abcdefg"));
    EXPECT_EQ(box.text(), QStringLiteral("abcde"));

    box.setText(QStringLiteral("0123456789"));   // the code puts in a longer value
    EXPECT_EQ(box.text(), QStringLiteral("0123456789"));
    // The box holds 10 characters against a limit of 5: it takes nothing more but loses nothing
    // either, and Backspace still works.
    typeText(QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("0123456789"));   // no longer still
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("012345678"));

    box.clear();
    typeText(QStringLiteral("ab"));
    QApplication::clipboard()->setText(QStringLiteral("WXYZ"));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    // Two characters are there, so three of the four pasted ones fit.
    EXPECT_EQ(box.text(), QStringLiteral("abWXY"));   // the paste is cut to fit

    // 0 lifts the limit.
    forms::setMaxLength(&box, 0);
    typeText(QStringLiteral("more"));
    EXPECT_EQ(box.text(), QStringLiteral("abWXYmore"));

    // A long text pasted or committed over a selection.
    forms::setMaxLength(&box, 50);
    const QString longText(10000, QLatin1Char('w'));
    box.selectAll();
    pasteText(&box, longText);
    EXPECT_EQ(box.text(), longText.left(50));
    // The five selected characters make room for five new ones: 50 - 5 + 5 = 50.
    box.setSelection(10, 5);
    commitText(&box, longText);
    EXPECT_EQ(box.text(), longText.left(50));
}

TEST(TextBox, SelStartAndSelLength)
{
    QLineEdit box(QStringLiteral("Offertory"));
    forms::setSelStart(&box, 3);
    forms::setSelLength(&box, 4);
    EXPECT_EQ(forms::SelStart(&box), 3);
    EXPECT_EQ(forms::SelLength(&box), 4);
    EXPECT_EQ(forms::SelText(&box), QStringLiteral("erto"));
    // Six characters are left from position 3 of nine, so 99 becomes 6.
    forms::setSelLength(&box, 99);   // cut to the text
    EXPECT_EQ(forms::SelText(&box), QStringLiteral("ertory"));
    // A start past the end stops at the text's length, 9, and drops the selection; a negative one
    // is an error instead.
    forms::setSelStart(&box, 99);
    EXPECT_EQ(forms::SelStart(&box), 9);
    EXPECT_EQ(forms::SelLength(&box), 0);
    EXPECT_EQ(RaisedNumber([&] { forms::setSelStart(&box, -1); }), 380);

    QComboBox combo;
    forms::setComboStyle(&combo, forms::ComboStyle::DropdownCombo);
    combo.setEditText(QStringLiteral("Cash Account"));
    // The same helpers reach the line edit inside an editable combo box.
    forms::setSelStart(&combo, 4);
    forms::setSelLength(&combo, 8);
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral(" Account"));
}

TEST(Colours, VbColoursHaveRedInTheLowByte)
{
    const struct { long vb; QColor qt; } cases[] = {
        {0xF3F3ED, QColor(0xED, 0xF3, 0xF3)},   // the field colour
        {0x80, QColor(0x80, 0, 0)},             // maroon
        {0x800000, QColor(0, 0, 0x80)},         // dark blue
        {0xFFFFFF, QColor(255, 255, 255)},
        {0xE0E0E0, QColor(0xE0, 0xE0, 0xE0)},
    };
    // Checked in both directions, so that swapping red and blue in only one of them cannot go
    // unseen.
    for (const auto& c : cases) {
        EXPECT_EQ(forms::toQColor(c.vb), c.qt) << c.vb;
        EXPECT_EQ(forms::toVbColour(c.qt), c.vb) << c.vb;
    }
    const QPalette p = QApplication::palette();
    EXPECT_EQ(forms::toQColor(forms::vbButtonFace), p.color(QPalette::Button));
    // -2147483648 + 5: the system colour's bits read as a negative number, which has to find the
    // palette's colour just the same.
    EXPECT_EQ(forms::toQColor(-2147483643L), p.color(QPalette::Base));   // &H80000005 as a 32-bit Long
    EXPECT_EQ(forms::toQColor(forms::vbWindowText), p.color(QPalette::Text));
    // A system colour number without a counterpart gives an invalid colour, not black.
    EXPECT_FALSE(forms::toQColor(0x800000FFL).isValid());
}

TEST(WaitCursor, IsRestoredOnEveryPath)
{
    try {
        forms::WaitCursor wait;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Leaves the scope by an exception, so only the destructor can put the cursor back.
        throw vb::Error(3022, QStringLiteral("duplicate"));
    } catch (const vb::Error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        forms::WaitCursor wait;
        // Ends the wait before the scope does. The destructor still runs afterwards and must find
        // nothing left to undo.
        wait.restore();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace palvo::test
