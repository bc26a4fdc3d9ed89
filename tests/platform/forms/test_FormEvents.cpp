// The event procedures of a window run in VB's order.

#include "SampleFixture.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Date.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QTest>

#include <functional>

namespace palvo::test {
namespace {

using Events = QStringList;

TEST_F(SampleWindow, KeyProceduresRunInVbOrder)
{
    focus(form->txtName);
    takeEvents();
    typeText(QStringLiteral("a"));
    EXPECT_EQ(takeEvents(), (Events{"Form_KeyDown 65", "txtName_KeyDown 65", "Form_KeyPress 97", "txtName_KeyPress 97",
                                    "txtName_Change", "Form_KeyUp 65", "txtName_KeyUp 65"}));

    // A key without a character: no KeyPress, and the F-key code.
    pressKey(Qt::Key_F3);
    EXPECT_EQ(takeEvents(), (Events{"Form_KeyDown 114", "txtName_KeyDown 114", "Form_KeyUp 114", "txtName_KeyUp 114"}));

    form->setKeyPreview(false);
    typeText(QStringLiteral("b"));
    EXPECT_EQ(takeEvents(), (Events{"txtName_KeyDown 66", "txtName_KeyPress 98", "txtName_Change", "txtName_KeyUp 66"}));
}

TEST_F(SampleWindow, TabMovesTheFocusWithoutKeyProcedures)
{
    focus(form->txtName);
    takeEvents();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(takeEvents(), (Events{"txtName_LostFocus", "txtCode_GotFocus"}));
    // Shift itself is a key; the Tab it goes with is not.
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(takeEvents(), (Events{"Form_KeyDown 16", "txtCode_KeyDown 16", "txtCode_LostFocus", "txtName_GotFocus",
                                    "Form_KeyUp 16", "txtName_KeyUp 16"}));
}

TEST_F(SampleWindow, KeyPressSwallowsAndReplacesKeys)
{
    const struct { const char* typed; const char* shown; } cases[] = {
        {"ab'c", "ABC"},   // letters replaced by capitals, the quote swallowed
        {"'''", ""},
        {"x1-Y", "X1-Y"},
    };
    for (const auto& c : cases) {
        form->txtCode->clear();
        typeText(form->txtCode, QString::fromLatin1(c.typed));
        EXPECT_EQ(form->txtCode->text(), QString::fromLatin1(c.shown)) << c.typed;
    }

    // Ctrl+V reaches KeyPress as 22 before the box would paste it.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    form->txtCode->clear();
    takeEvents();
    pressKey(form->txtCode, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(form->events.contains("txtCode_KeyPress 22")) << form->events.join(", ").toStdString();
    EXPECT_EQ(form->txtCode->text(), QString());
    pressKey(form->txtName, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->txtName->text(), QStringLiteral("pasted"));
}

TEST_F(SampleWindow, KeysOfOtherScriptsRaiseTheKeyProcedures)
{
    // A letter outside the Latin keys still has a key code for KeyDown and KeyUp.
    focus(form->txtName);
    takeEvents();
    typeText(QStringLiteral("ജ"));
    EXPECT_EQ(takeEvents(), (Events{"Form_KeyDown 231", "txtName_KeyDown 231", "Form_KeyPress 3356", "txtName_KeyPress 3356",
                                    "txtName_Change", "Form_KeyUp 231", "txtName_KeyUp 231"}));
    // As the X keyboard gives them: the letter's own code as the key, for a
    // letter of another script and for the one a dead key composes.
    for (const auto& [key, text] : {std::pair{0x0BAE, QStringLiteral("ம")}, std::pair{int(Qt::Key_Eacute), QStringLiteral("é")}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(form->txtName, &press);
        QCoreApplication::sendEvent(form->txtName, &release);
        EXPECT_TRUE(takeEvents().contains("txtName_KeyUp 231")) << text.toStdString();
    }
    EXPECT_EQ(form->txtName->text(), QStringLiteral("ജமé"));
}

// What comes without keys passes the box's KeyPress procedure as typed text
// does: a text with a refused character is refused whole, replaced
// characters are replaced; line breaks and tabs become blanks.
TEST_F(SampleWindow, PastedAndCommittedTextPassTheKeyFilter)
{
    const struct { const char* text; const char* kept; } cases[] = {
        {"ab1", "XAB1"},
        {"a'b", "X"},
        {"a\r\nb\tc\nd", "XA B C D"},
    };
    for (const bool commit : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(commit ? "committed " : "pasted ") + c.text);
            form->txtCode->setText(QStringLiteral("X"));
            focus(form->txtCode);
            form->txtCode->end(false);
            takeEvents();
            if (commit)
                commitText(nullptr, QString::fromUtf8(c.text));
            else
                pasteText(nullptr, QString::fromUtf8(c.text));
            EXPECT_EQ(form->txtCode->text(), QString::fromLatin1(c.kept));
        }
    // A box without a filter takes every character, on one line.
    form->txtName->clear();
    pasteText(form->txtName, QStringLiteral("A\r\nB\tC #"));
    EXPECT_EQ(form->txtName->text(), QStringLiteral("A B C #"));
    // Typed keys meet their KeyPress procedure once.
    form->txtCode->clear();
    focus(form->txtCode);
    takeEvents();
    typeText(QStringLiteral("q"));
    EXPECT_EQ(takeEvents().filter(QStringLiteral("txtCode_KeyPress")), (Events{"txtCode_KeyPress 113"}));
    EXPECT_EQ(form->txtCode->text(), QStringLiteral("Q"));
}

TEST_F(SampleWindow, EnterMovesAlongTheTabOrder)
{
    form->txtCode->setText(QStringLiteral("C1"));
    focus(form->txtName);
    const QList<QWidget*> order = {form->txtCode, form->cboGroup, form->txtAmount, form->dtpDate, form->chkActive};
    for (QWidget* next : order) {
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next) << "expected " << next->objectName().toStdString() << ", got "
                                                     << QApplication::focusWidget()->objectName().toStdString() << " "
                                                     << QApplication::focusWidget()->metaObject()->className();
    }
    // Enter still reaches the control after the window queued its Tab.
    focus(form->txtName);
    takeEvents();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(takeEvents(), (Events{"Form_KeyDown 13", "txtName_KeyDown 13", "Form_KeyPress 13", "txtName_KeyPress 13",
                                    "txtName_LostFocus", "txtCode_GotFocus", "Form_KeyUp 13", "txtCode_KeyUp 13"}));
}

TEST_F(SampleWindow, EnterOnAFocusedCommandButtonIsItsClick)
{
    // A default button elsewhere in the window must not take Enter from it.
    int defaultPressed = 0;
    auto* defaultButton = new QShortcut(QKeySequence(Qt::Key_Return), host, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(defaultButton, &QShortcut::activated, [&] { ++defaultPressed; });

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        focus(form->cmdDelete);
        takeEvents();
        pressKey(key);
        const QStringList events = takeEvents();
        EXPECT_EQ(events.value(0), QStringLiteral("cmdDelete_Click")) << events.join(", ").toStdString();
        EXPECT_FALSE(events.contains(QStringLiteral("Form_KeyDown 13"))) << events.join(", ").toStdString();
        EXPECT_EQ(QApplication::focusWidget(), form->cmdDelete);   // no Enter-as-Tab
    }
    EXPECT_EQ(defaultPressed, 0);

    // A check box keeps Enter-as-Tab.
    delete defaultButton;
    focus(form->chkActive);
    pressKey(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), form->chkActive);
}

TEST_F(SampleWindow, EnterOnAControlThatShowsABoxKeepsTheFocus)
{
    boxes.answer(QStringLiteral("Enter Code"), vb::vbOK);
    pressKey(form->txtCode, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->txtCode);

    form->setEnterMovesFocus(false);
    pressKey(form->txtName, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->txtName);
}

TEST_F(SampleWindow, FocusLeavingForAnotherWindowRaisesNoFocusEvents)
{
    focus(form->txtName);
    takeEvents();
    QWidget other;
    other.resize(200, 100);
    showActive(&other);
    EXPECT_FALSE(host->isActiveWindow());
    showActive(host);
    EXPECT_EQ(QApplication::focusWidget(), form->txtName);
    EXPECT_EQ(takeEvents(), Events{});   // no LostFocus/GotFocus, and no second Form_Activate
}

TEST_F(SampleWindow, ValidateCancelKeepsTheFocus)
{
    bool refuse = true;
    form->hooks(form->txtAmount).Validate = [&](bool& Cancel) { Cancel = refuse; };
    focus(form->txtAmount);
    takeEvents();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->txtAmount);
    EXPECT_EQ(takeEvents(), Events{});
    refuse = false;
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(takeEvents(), (Events{"txtAmount_LostFocus", "dtpDate_GotFocus"}));
}

TEST_F(SampleWindow, MouseProceduresRunInVbOrder)
{
    forms::ListItem second = form->LV1->ListItems(2);
    click(form->LV1, second.item());
    EXPECT_EQ(takeEvents(), (Events{"txtName_LostFocus", "LV1_GotFocus", "LV1_MouseDown 1", "LV1_MouseUp 1", "LV1_Click"}));
    EXPECT_EQ(form->LV1->SelectedItem(), second);

    doubleClick(form->LV1, second.item());
    EXPECT_EQ(takeEvents(), (Events{"LV1_MouseDown 1", "LV1_MouseUp 1", "LV1_Click", "LV1_DblClick", "LV1_MouseUp 1"}));

    // A click on a label inside the window is nobody's Click.
    auto* label = form->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(label, nullptr);
    click(label);
    EXPECT_EQ(takeEvents(), Events{});
}

TEST_F(SampleWindow, ComboClickFollowsTheSelectionButNotTheFill)
{
    EXPECT_EQ(forms::ListIndex(form->cboGroup), -1);   // the fill selected nothing
    chooseComboItem(form->cboGroup, QStringLiteral("Cash"));
    EXPECT_EQ(form->events.filter("cboGroup_").filter("Click"), Events{"cboGroup_Click 5"});
    takeEvents();
    forms::setListIndex(form->cboGroup, 2);   // the code's selection raises Click too
    EXPECT_EQ(takeEvents(), Events{"cboGroup_Click 9"});
}

TEST_F(SampleWindow, KeysInAnOpenComboListBelongToTheCombo)
{
    focus(form->cboGroup);
    form->cboGroup->showPopup();   // as the windows drop the list on focus
    settle();
    ASSERT_TRUE(form->cboGroup->view()->isVisible());
    takeEvents();
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(form->events.contains("cboGroup_KeyDown 40")) << form->events.join(", ").toStdString();
    EXPECT_TRUE(form->events.contains("cboGroup_KeyDown 13")) << form->events.join(", ").toStdString();
    EXPECT_FALSE(form->cboGroup->view()->isVisible());
    EXPECT_GE(forms::ListIndex(form->cboGroup), 0);
    EXPECT_EQ(QApplication::focusWidget(), form->txtAmount);   // and Enter moved on
    EXPECT_FALSE(form->events.contains("cboGroup_LostFocus") && form->events.indexOf("cboGroup_LostFocus") < form->events.indexOf("cboGroup_KeyDown 13"));
}

TEST_F(SampleWindow, CheckBoxClickFollowsItsValue)
{
    form->chkActive->setValue(forms::vbGrayed);
    EXPECT_EQ(takeEvents(), Events{"chkActive_Click"});
    const int expected[] = {forms::vbChecked, forms::vbUnchecked, forms::vbChecked, forms::vbUnchecked};
    for (int value : expected) {
        click(form->chkActive);
        EXPECT_EQ(form->chkActive->Value(), value);
    }
}

TEST_F(SampleWindow, DatePickerChangeOnlyForTheUser)
{
    form->dtpDate->setValue(QDate(2024, 3, 15));
    EXPECT_EQ(takeEvents(), Events{});
    focus(form->dtpDate);
    takeEvents();
    pressKey(Qt::Key_Up);
    EXPECT_TRUE(form->events.contains("dtpDate_Change")) << form->events.join(", ").toStdString();
    EXPECT_NE(form->dtpDate->Value(), vb::MakeDate(2024, 3, 15));
}

// Clicks the picker's text at character `position`, as the user clicks a field.
static void clickPickerAt(forms::DatePicker* picker, int position)
{
    auto* edit = picker->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    // The frame and the box's margin lie left of the text.
    const QFontMetrics fm = edit->fontMetrics();
    const int x = 4 + fm.horizontalAdvance(edit->text().left(position)) + fm.horizontalAdvance(edit->text().mid(position, 1)) / 2;
    click(edit, QPoint(x, edit->height() / 2));
}

TEST_F(SampleWindow, DatePickerTakesTypedDigitsFieldByField)
{
    forms::DatePicker* dtp = form->dtpDate;
    dtp->setValue(QDate(2025, 4, 1));
    dtp->setMaxDate(QDate(2027, 12, 31));
    takeEvents();

    // The year clicked and typed over: only the year changes.
    clickPickerAt(dtp, 8);
    typeText(QStringLiteral("2026"));
    EXPECT_EQ(dtp->date(), QDate(2026, 4, 1));
    EXPECT_TRUE(form->events.contains(QStringLiteral("dtpDate_Change"))) << form->events.join(", ").toStdString();

    // A full field moves on to the next: day, month and year in one go.
    clickPickerAt(dtp, 1);
    typeText(QStringLiteral("15082027"));
    EXPECT_EQ(dtp->date(), QDate(2027, 8, 15));
    EXPECT_EQ(dtp->text(), QStringLiteral("15-08-2027"));

    // A day the month lacks, or a year past MaxDate, leaves the date as it was.
    const QString limits = QStringLiteral("Date must be within 01-01-1601 and 31-12-2027");
    const QString noDate = QStringLiteral("Date not valid!!!");
    const struct { int position; const char* typed; QDate start; QDate after; const QString* refusal; } cases[] = {
        {1, "31", {2027, 2, 10}, {2027, 2, 28}, nullptr},   // the month's last day while the month may follow
        {1, "31\t", {2027, 2, 10}, {2027, 2, 10}, &noDate}, // ... but no 31 February is left
        {1, "29022027", {2027, 1, 10}, {2027, 1, 10}, &noDate},
        {1, "31042026", {2027, 1, 10}, {2027, 1, 10}, &noDate},
        {1, "29022024", {2027, 1, 10}, {2024, 2, 29}, nullptr},   // a leap year has it
        {8, "2030", {2027, 2, 10}, {2027, 2, 10}, &limits},
        {4, "13", {2027, 2, 10}, {2027, 3, 10}, nullptr},   // no 13th month: the 3 starts afresh
        {1, "3103", {2027, 2, 10}, {2027, 3, 31}, nullptr}, // the day as typed, once the month has it
    };
    for (const auto& c : cases) {
        dtp->setValue(c.start);
        clickPickerAt(dtp, c.position);
        if (c.refusal)
            boxes.answer(*c.refusal, vb::vbOK);
        typeText(QString::fromLatin1(c.typed));
        EXPECT_EQ(dtp->date(), c.after) << c.typed;
        EXPECT_EQ(boxes.pending(), 0) << c.typed;
        boxes.clear();
    }
}

// Digits of every script fill the fields; a paste, by either paste key, is
// read whole with the day first, and any other text is refused, the date
// kept.
TEST_F(SampleWindow, DatePickerTakesOtherDigitsAndReadsAPasteWhole)
{
    forms::DatePicker* dtp = form->dtpDate;
    dtp->setValue(QDate(2025, 4, 1));
    dtp->setMaxDate(QDate(2027, 12, 31));
    clickPickerAt(dtp, 1);
    typeText(QStringLiteral("१५०८२०२७"));
    EXPECT_EQ(dtp->date(), QDate(2027, 8, 15));
    clickPickerAt(dtp, 1);
    typeText(QStringLiteral("１６０９２０２６"));
    EXPECT_EQ(dtp->date(), QDate(2026, 9, 16));

    const QString noDate = QStringLiteral("Date not valid!!!");
    const QString limits = QStringLiteral("Date must be within 01-01-1601 and 31-12-2027");
    const struct {
        const char* pasted;
        QDate after;
        const QString* refusal;
    } cases[] = {
        {"17-10-2026", {2026, 10, 17}, nullptr},
        {"१८/११/२०२६", {2026, 11, 18}, nullptr},
        {"19.12.26", {2026, 12, 19}, nullptr},
        {"20122026", {2026, 12, 20}, nullptr},
        {"2026-10-17", {2026, 1, 10}, &noDate},
        {"10/17/2026", {2026, 1, 10}, &noDate},
        {"31-04-2026", {2026, 1, 10}, &noDate},
        {"17-10-2026 extra", {2026, 1, 10}, &noDate},
        {"17-10-2030", {2026, 1, 10}, &limits},
    };
    for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::ShiftModifier})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(modifier == Qt::ControlModifier ? "Ctrl+V " : "Shift+Insert ") + c.pasted);
            dtp->setValue(QDate(2026, 1, 10));
            clickPickerAt(dtp, 4);
            QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
            if (c.refusal)
                boxes.answer(*c.refusal, vb::vbOK);
            pressKey(modifier == Qt::ControlModifier ? Qt::Key_V : Qt::Key_Insert, modifier);
            EXPECT_EQ(dtp->date(), c.after);
            EXPECT_EQ(boxes.pending(), 0);
            boxes.clear();
        }
}

// A picker limited to a financial year takes every date of it by typing,
// with or without separators, whatever year it showed; a date outside is
// refused with the limits and the date typed over comes back.
TEST_F(SampleWindow, LimitedPickerTakesEveryDateOfItsYear)
{
    forms::DatePicker* dtp = form->dtpDate;
    dtp->setMinDate(QDate(2026, 4, 1));
    dtp->setMaxDate(QDate(2027, 3, 31));
    dtp->setRefusalHeading(QStringLiteral("Outside the year."));
    const QString refusal = QStringLiteral("Outside the year.\rDate must be within 01-04-2026 and 31-03-2027");
    const struct { const char* typed; QDate after; bool refused; } cases[] = {
        {"05062026", {2026, 6, 5}, false},
        {"05-06-2026", {2026, 6, 5}, false},
        {"5/6/26\r", {2026, 6, 5}, false},
        {"01042026", {2026, 4, 1}, false},
        {"15072026", {2026, 7, 15}, false},
        {"31-03-2027", {2027, 3, 31}, false},
        {"29022027", {2027, 3, 31}, true},           // no 29th in that February
        {"05062027", {2027, 3, 31}, true},           // June 2027 is past the year
        {"15-01-2026", {2027, 3, 31}, true},
    };
    for (const auto& c : cases) {
        dtp->setValue(QDate(2027, 3, 31));
        clickPickerAt(dtp, 1);
        if (c.refused)
            boxes.answer(QByteArray(c.typed).startsWith("29") ? QStringLiteral("Date not valid!!!") : refusal, vb::vbOK);
        typeText(QString::fromLatin1(c.typed));
        EXPECT_EQ(dtp->date(), c.after) << c.typed;
        if (!QByteArray(c.typed).contains('\r')) {   // the separators stay inside
            QWidget* focused = QApplication::focusWidget();
            EXPECT_TRUE(focused == dtp || dtp->isAncestorOf(focused)) << c.typed;
        }
    }

    // The month's arrows carry over the year's end; the year's stop at the limits.
    dtp->setValue(QDate(2027, 3, 31));
    clickPickerAt(dtp, 4);
    for (int i = 0; i < 11; ++i)
        pressKey(Qt::Key_Down);
    EXPECT_EQ(dtp->date(), QDate(2026, 4, 28));
    pressKey(Qt::Key_Down);   // March 2026 lies before the year: its first day
    EXPECT_EQ(dtp->date(), QDate(2026, 4, 1));
    pressKey(Qt::Key_Up);
    EXPECT_EQ(dtp->date(), QDate(2026, 5, 1));
    clickPickerAt(dtp, 8);
    pressKey(Qt::Key_Up);
    EXPECT_EQ(dtp->date(), QDate(2027, 3, 31));
    pressKey(Qt::Key_Down);
    EXPECT_EQ(dtp->date(), QDate(2026, 4, 1));
}

// A click while a list is dropped closes the list and is taken where it
// lands: focus, mouse and Click procedures as on any click.
TEST_F(SampleWindow, AClickWhileAListIsDroppedIsTakenWhereItLands)
{
    form->txtName->setText(QStringLiteral("Anil"));   // Save has a line to add
    form->txtAmount->setText(QStringLiteral("5"));
    const struct {
        const char* on;
        QWidget* control;
        Events events;
        QWidget* focused;
    } cases[] = {
        {"a text box", form->txtAmount,
         {"cboGroup_LostFocus", "txtAmount_GotFocus", "txtAmount_MouseDown 1", "txtAmount_MouseUp 1", "txtAmount_Click"},
         form->txtAmount},
        {"a button", form->cmdSave, {"cboGroup_LostFocus", "cmdSave_Click"}, form->cmdSave},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on);
        focus(form->cboGroup);
        form->cboGroup->showPopup();
        settle();
        ASSERT_TRUE(form->cboGroup->view()->isVisible());
        takeEvents();
        clickOnScreen(c.control);
        EXPECT_FALSE(form->cboGroup->view()->isVisible());
        const Events events = takeEvents();
        for (const QString& e : c.events)
            EXPECT_TRUE(events.contains(e)) << e.toStdString() << " in " << events.join(u',').toStdString();
        EXPECT_EQ(events.filter(QStringLiteral("_Click")).size(), c.events.filter(QStringLiteral("_Click")).size())
            << events.join(u',').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), c.focused);
    }
    // On the list's own box the click only closes the list, as before.
    focus(form->cboGroup);
    form->cboGroup->showPopup();
    settle();
    clickOnScreen(form->cboGroup);
    EXPECT_FALSE(form->cboGroup->view()->isVisible());
    EXPECT_EQ(keyTarget(), form->cboGroup);
}

// The dropped calendar's arrows move its day as they go; only a day taken in
// it (Enter, a click on a day) is kept: closed by Escape or by a click
// outside it, it puts back the date it dropped down on.
TEST_F(SampleWindow, ADroppedCalendarKeepsOnlyADayTakenInIt)
{
    forms::DatePicker* dtp = form->dtpDate;
    // The calendar's days, which take its keys and clicks.
    const auto days = [] { return QApplication::activePopupWidget()->findChild<QAbstractItemView*>(); };
    // The cell of a day of the month shown (one the view shows once).
    const auto dayCell = [&](int day) {
        const QAbstractItemModel* m = days()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == QString::number(day))
                    return days()->visualRect(m->index(r, c)).center();
        return QPoint();
    };
    const struct {
        const char* how;
        std::function<void()> close;
        QDate after;
    } cases[] = {
        {"Escape", [&] { QTest::keyClick(days(), Qt::Key_Escape); }, {2024, 3, 15}},
        {"a click outside it", [&] { clickOnScreen(form->txtName); }, {2024, 3, 15}},
        {"Enter", [&] { QTest::keyClick(days(), Qt::Key_Return); }, {2024, 3, 16}},
        {"a click on a day", [&] { clickOnScreen(days()->viewport(), dayCell(20)); }, {2024, 3, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        dtp->setValue(QDate(2024, 3, 15));
        focus(dtp);
        click(dtp, QPoint(dtp->width() - 4, dtp->height() / 2));
        settle();
        ASSERT_TRUE(QApplication::activePopupWidget() && days());
        QTest::keyClick(days(), Qt::Key_Right);
        EXPECT_EQ(dtp->date(), QDate(2024, 3, 16));   // moved as the arrow goes
        c.close();
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(dtp->date(), c.after);
    }
}

} // namespace
} // namespace palvo::test
