/*
 * Exercises the shared helpers for typing into entry windows: key filters, proper case, field
 * colours, the date check on Enter and window centring. The filters and the case conversion are
 * called directly, while the fixture tests work on a form with real text boxes, combo boxes and a
 * list. A filter receives the key code by reference and drops a key by setting it to 0, so each
 * test reads the outcome from the variable it passed. Message boxes are scripted: the answer is
 * queued before the call that shows the box, and the box is examined afterwards.
 */
#include "HelperWindow.h"

#include "common/dbModule.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Units.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::helpers;

namespace {

// The codes a filter keeps among 0..127.
QList<int> kept(void (*filter)(int&))
{
    QList<int> out;
    for (int k = 0; k < 128; ++k) {
        int code = k;
        filter(code);
        // Code 0 is also the mark for a dropped key, so it can never count as kept. It takes the
        // other branch, where 0 is the expected value anyway.
        if (code == k && k != 0)
            out << k;
        else
            EXPECT_EQ(code, 0) << k;   // dropped means 0, never another key
    }
    return out;
}

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int k = from; k <= to; ++k)
        out << k;
    return out;
}

class FieldInput : public HelperWindowTest {};

} // namespace

TEST(KeyFilters, EachKeepsItsAlphabet)
{
    // Backspace (8) has to stay in each alphabet or a typed letter could not be deleted. The rest
    // are N, Y, n and y.
    EXPECT_EQ(kept(KeyPressYesNo), (QList<int>{8, 78, 89, 110, 121}));
    EXPECT_EQ(kept(KeyPressDrCr), (QList<int>{8, 67, 68, 99, 100}));
    // Ctrl+C, Ctrl+V and Ctrl+X (3, 22, 24) copy and paste in the number and date boxes too; an
    // amount box keeps the comma, for its text to be judged whole.
    EXPECT_EQ(kept(KeyPressDecimal), (QList<int>{3, 8, 22, 24, 44, 46} + range(48, 57)));
    // The list filter is the amount filter plus the hyphen (45).
    EXPECT_EQ(kept(KeyPressNumberList), (QList<int>{3, 8, 22, 24, 44, 45, 46} + range(48, 57)));
    // The lambda is needed because DateBoxKeyPress also takes an optional box, so its own type
    // does not match the one kept() accepts. Dates add Enter (13), Esc (27), hyphen (45) and slash
    // (47), but neither comma nor point.
    EXPECT_EQ(kept([](int& k) { DateBoxKeyPress(k); }), (QList<int>{3, 8, 13, 22, 24, 27, 45, 47} + range(48, 57)));
    // A date box and an amount box take the digits of every script, which they read as digits.
    for (const int digit : {0x0966, 0x096F, 0xFF10, 0xFF19, 0x0D6B})
        for (void (*filter)(int&) : {+[](int& k) { DateBoxKeyPress(k); }, +[](int& k) { KeyPressDecimal(k); }}) {
            // These codes lie above 127, outside what kept() walks through, so they are tried one
            // by one. The filter needs a variable it can change, hence the copy.
            int k = digit;
            filter(k);
            EXPECT_EQ(k, digit);
        }
    // The range starts at 1 because kept() does not report 0. The name filter drops just #, [ and
    // ] from the codes up to 127.
    QList<int> text = range(1, 127);
    for (int k : {35, 91, 93})
        text.removeOne(k);
    EXPECT_EQ(kept(KeyPressNameText), text);   // the apostrophe, Enter, Esc and the clipboard keys pass
}

TEST(ProperCase, CapitalAfterEveryBlankOnly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"JOHN o'BRIEN-SMITH", "John O'brien-smith"},
        {"1st floor", "1st Floor"},
        {"1st  floor", "1st  Floor"},
        {"  rose villa  ", "Rose Villa"},
        {"", ""},
        {"a.b c\td", "A.b C\td"},
    };
    // Only a blank starts a new capital: after an apostrophe, hyphen, point or tab the letter
    // becomes or stays small. Blanks at both ends are cut, while a double blank inside the text
    // survives.
    for (const auto& c : cases)
        EXPECT_EQ(ProperCase(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    EntryFormLoadHook();
    EntryFormUnloadHook();
}

TEST_F(FieldInput, ApplyFormColoursPaintsFieldsOnly)
{
    // Both colours are read before painting, since the button and the list must come out
    // unchanged.
    const QColor buttonBefore = form->cmdSave->palette().color(QPalette::Button);
    const QColor listBefore = form->LV1->palette().color(QPalette::Base);
    ApplyFormColours(form);
    auto base = [](QWidget* w) { return forms::toVbColour(w->palette().color(QPalette::Base)); };
    EXPECT_EQ(base(form->txtName), 0xF3F3ED);
    EXPECT_EQ(base(form->txtCity), 0xF3F3ED);   // inside a frame
    EXPECT_EQ(base(form->cboParty), 0xF3F3ED);
    // This combo box is judged by its Button colour, unlike cboParty above, which is judged by
    // Base.
    EXPECT_EQ(forms::toVbColour(form->cboAccount->palette().color(QPalette::Button)), 0xF3F3ED);
    EXPECT_FALSE(form->lblName->autoFillBackground());
    EXPECT_EQ(form->cmdSave->palette().color(QPalette::Button), buttonBefore);
    EXPECT_EQ(form->LV1->palette().color(QPalette::Base), listBefore);

    form->txtName->setText(QStringLiteral("Ravi"));
    SelectAllAndFocusColour(form->txtName);
    EXPECT_EQ(form->txtName->selectedText(), QStringLiteral("Ravi"));
    EXPECT_EQ(base(form->txtName), 0xFFFFFF);

    // A colour setting that is not a number must not throw out of ApplyFormColours; it ends in an
    // information box with number 13.
    session().FieldColour = QStringLiteral("grey");
    boxes.answer(vb::vbOK);
    ApplyFormColours(form);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 13\r")));
}

TEST_F(FieldInput, DateBoxChecksTheDateOnEnter)
{
    form->txtDOB->setText(QStringLiteral("31/02/2023"));
    boxes.answer(QStringLiteral("Date not valid!!!"), vb::vbOK);
    int key = 13;
    DateBoxKeyPress(key, form->txtDOB);
    // Enter is passed on even when the date is refused; the refusal shows only in the message and
    // in the focus, which ends up in the date box.
    EXPECT_EQ(key, 13);
    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);
    EXPECT_FALSE(boxes.last().ownTitle);
    settle();
    EXPECT_TRUE(form->txtDOB->hasFocus());

    // The boxes are cleared so that the empty check below covers the four calls in between: a
    // valid date, an empty box, a date in Devanagari digits and a call without a box.
    boxes.clear();
    form->txtDOB->setText(QStringLiteral("28/02/2023"));
    DateKeyPress(key, form->txtDOB);
    form->txtDOB->clear();
    DateKeyPress(key, form->txtDOB);
    form->txtDOB->setText(QStringLiteral("२८/०२/२०२३"));
    DateKeyPress(key, form->txtDOB);
    form->txtDOB->clear();
    form->txtName->setText(QStringLiteral("no date"));
    DateBoxKeyPress(key);   // without a box only the key is filtered
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // The letter and the point are dropped while typing. The separators are not checked for sense
    // until Enter, so 12/3-4 can stand in the box.
    typeText(form->txtDOB, QStringLiteral("1a.2/3-4"));
    EXPECT_EQ(form->txtDOB->text(), QStringLiteral("12/3-4"));

    // A year first reads as no date: the day comes first.
    for (const char* typed : {"2023-02-28", "2023/2/28", "02/28/2023"}) {
        form->txtDOB->setText(QLatin1String(typed));
        boxes.answer(QStringLiteral("Date not valid!!!"), vb::vbOK);
        DateKeyPress(key, form->txtDOB);
        // Nothing pending means the queued answer was used, so the message did appear. 02/28/2023
        // fails because 28 is read as the month.
        EXPECT_EQ(boxes.pending(), 0) << typed;
    }
}

TEST_F(FieldInput, CenterFormMovesTheWindowOnly)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QWidget top;
    top.resize(screen.width() + 200, 100);
    CenterForm(&top);
    // The window is 200 pixels wider than the screen, so centring puts its left edge at -200 / 2 =
    // -100; the position is not held at 0. The screen's own left edge is subtracted because a
    // primary screen need not start at 0.
    EXPECT_EQ(top.pos().x() - QGuiApplication::primaryScreen()->geometry().x(), -100);
    EXPECT_EQ(top.size(), QSize(screen.width() + 200, 100));

    const QPointF at = CentredPosition(form);
    CenterForm(form);
    // For a form inside the main window it is the surrounding subwindow that moves.
    // CentredPosition answers in twips, so both coordinates are converted to pixels before
    // comparing.
    EXPECT_EQ(form->subWindow()->pos(), QPoint(forms::twipsToPixels(at.x()), forms::twipsToPixels(at.y())));
}
