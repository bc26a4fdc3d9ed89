// The giving window driven from the menu as a user drives it: the postings a
// giving writes, its number, the refusals, the update, a save failing part
// way, the day list with its filters, totals, moves and deletions, the F3
// trip to the account master and the openers.

#include "GivingFixture.h"
#include "support/CarriedForwardYear.h"
#include "support/DrawnCaption.h"
#include "support/FileSizeLimit.h"
#include "support/RaisedNumber.h"

#include "accounts/frmAccounts.h"
#include "accounts/frmStdNarration.h"
#include "common/modAccounts.h"
#include "members/modGiving.h"
#include "organisation/modDesks.h"
#include "platform/forms/Colours.h"
#include "platform/forms/MdiHost.h"

#include <functional>

namespace palvo::test::members {
namespace {

using vb::vbOK;
using vb::vbYes;
using vb::vbNo;

// Adds to the base fixture the stored entries and openers that several tests loop over. An opener
// hands back the base DayEntriesWindow, so one loop body serves givings and pledges alike.
class Giving : public GivingTest {
protected:
    using Road = QPair<const char*, std::function<DayEntriesWindow*()>>;
    // A stored giving and a stored pledge, both numbered 1, and the openers
    // that show each for change.
    QList<Road> storedEntryOpeners()
    {
        // Number 1 can serve twice because a giving is a row of Voucher and a pledge a row of
        // Pledge. The rows are stored when the list is built, not when an opener runs, so calling
        // this twice in one test would store the same numbers again.
        storedGiving(1, day(2024, 5, 15), 12, QStringLiteral("Anil Kumar"), 100);
        exec(QStringLiteral("Insert Into Pledge (VoucherID, TransactionType, [Date], PersonID, PersonName, AccountID,"
                            " AccountName, TotalAmount, Frequency) Values (1, 'Pledge', ?, 1, 'Anil Kumar', 201,"
                            " 'Offertory', 500, 'Weekly')"),
             {day(2024, 5, 15)});
        // The windows open when the loop calls the lambda, not here. A loop can therefore unload
        // one before the next opens, and newest then finds the window just asked for.
        return {
            {"giving opener", [this] { OpenVoucherForModify(1); settle(); return static_cast<DayEntriesWindow*>(newest<frmGiving>()); }},
            {"pledge opener", [this] { OpenPledgeForModify(1); settle(); return static_cast<DayEntriesWindow*>(newest<frmPledge>()); }},
        };
    }
};

// Turns a Null into a visible word, so that a comparison tells it from an empty text. The cheque
// date needs this: without a date, Voucher holds an empty text in ChequeDate but a Null in OD1.
QString str(const QVariant& v) { return vb::CStr(vb::Nz(v, QStringLiteral("<null>"))); }

// The weekday beside the date is that date's: when the window opens on its
// default date and when the navigation moves to another day.
TEST_F(Giving, TheWeekdayBesideTheDateIsThatDatesFromTheStart)
{
    // The year is replaced before the window opens, as the window works out its default date while
    // opening. With a year from 1 April 2026 and no voucher stored, the date box must come up as
    // 01/04/2026, a Wednesday.
    db().Execute(QStringLiteral("Delete From FinancialYear"));
    db().Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
                 {vb::MakeDate(2026, 4, 1), vb::MakeDate(2027, 3, 31)});
    // A stored voucher could move the default date off the year's first day, so none is left.
    db().Execute(QStringLiteral("Delete From Voucher"));
    frmGiving* w = openGiving();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("01/04/2026"));
    EXPECT_EQ(w->lblDay->text(), QStringLiteral("(Wed)"));
    // Stored after the window opened, so the move to the last day has to read the file at the
    // click. It lands on 16 May 2026, a Saturday, and the label must change with the date box.
    db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, [Date]) Values (1, 'Giving', 1, ?)"),
                 {vb::MakeDate(2026, 5, 16)});
    click(w->cmdLast);
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("16/05/2026"));
    EXPECT_EQ(w->lblDay->text(), QStringLiteral("(Sat)"));
}

// Follows one giving from the typed boxes through the voucher row, its postings and the account
// balances to the emptied window, then saves a second one to see the number go up.
TEST_F(Giving, AGivingFromTheMenuPostsItsVoucherAndThreePostingsAndIsNumbered)
{
    frmGiving* w = openGiving();
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("GIVING"));
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Building Fund"));   // the first income account
    EXPECT_FALSE(w->fraCheque->isVisibleTo(w));
    // A day and month are enough: 15/5 is completed with a year and comes back as 15/05/2024,
    // inside the financial year that runs from April 2024 to March 2025.
    typeDate(w, QStringLiteral("15/5"));
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(w->lblDay->text(), QStringLiteral("(Wed)"));
    enter(w->txtEnvNo, QStringLiteral("12"));
    EXPECT_EQ(w->cboPersonName->currentText(), QStringLiteral("Anil Kumar"));   // the first of envelope 12
    // The amount and the advantage are kept apart in the voucher, 150 as BasicAmount and 50 as
    // BillSundryAmount, while TotalAmount is their sum, 200.
    w->txtAmount->setText(QStringLiteral("150"));
    w->txtDiscountAmount->setText(QStringLiteral("50"));
    pick(w->cboAccountName, QStringLiteral("Offertory"));
    pick(w->cboAccountName1, QStringLiteral("State Bank"));
    enterIn(w->cboAccountName1);
    EXPECT_TRUE(w->fraCheque->isVisibleTo(w));   // a bank shows the cheque panel
    EXPECT_EQ(w->lblBalance1->text(), QStringLiteral("(Bal. = Rs. 0.00 Dr.)"));
    w->txtChequeNo->setText(QStringLiteral("123456"));
    enter(w->txtChequeDt, QStringLiteral("20/5"));
    EXPECT_EQ(w->txtChequeDt->text(), QStringLiteral("20/05/2024"));
    w->cboBankName->setEditText(QStringLiteral("SBI Camp"));
    w->cboShortNarration->setEditText(QStringLiteral("Sunday offering"));
    save(w);
    EXPECT_EQ(boxes.last().title, QString());
    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);

    // The income account is the voucher's Party and the payment mode its Account: 201 Offertory
    // under PartyID, 211 State Bank under AccountID. Swapping the two would still give a balanced
    // entry, so both pairs are checked by identifier and by name.
    const QList<QPair<const char*, QString>> voucher{
        {"VoucherID", "1"}, {"TransactionType", "Giving"}, {"EnvNo", "12"}, {"VchNo", "1"}, {"PurchaseBillNo", "1"},
        {"PersonID", "1"}, {"PersonName", "Anil Kumar"}, {"AccountID", "211"}, {"AccountName", "State Bank"},
        {"PartyID", "201"}, {"PartyName", "Offertory"}, {"ChequeNo", "123456"}, {"ChequeDate", "20/05/2024"},
        {"BankName", "SBI Camp"}, {"TotalAmount", "200"}, {"BasicAmount", "150"}, {"BillSundryAmount", "50"},
        {"LongNarration", "Sunday offering"}};
    // One query a column, with no Where: right while the table holds this one voucher. The
    // column's name is printed with a mismatch.
    for (const auto& [column, expected] : voucher)
        EXPECT_EQ(str(value(QStringLiteral("Select ") + QLatin1String(column) + QStringLiteral(" From Voucher"))), expected)
            << column;
    EXPECT_EQ(value(QStringLiteral("Select [Date] From Voucher")).toDateTime(), day(2024, 5, 15));
    // The cheque date is stored twice, as the text 20/05/2024 in ChequeDate and as a real date in
    // OD1. Here the real date is compared, so the way it prints does not matter.
    EXPECT_EQ(value(QStringLiteral("Select OD1 From Voucher")).toDateTime(), day(2024, 5, 20));

    // Reads the postings in the order they were written, since rowid grows with each insert, so
    // the expected list fixes their order too. The posting's own date is left out of the joined
    // row and compared as a date.
    QStringList tran;
    auto rs = db().OpenRecordset(QStringLiteral(
        "Select VoucherID, TranType, AccountID, AccountName, DC, Amount, ON2, ON3, OT1, OT2, OT3, OT4, ShortNarration,"
        " OD1, [Date] From Tran Order By rowid"));
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        for (int i = 0; i < 14; ++i)
            row << str(rs->Fields(i).Value());
        EXPECT_EQ(rs->Fields(14).Value().toDateTime(), day(2024, 5, 15));
        tran << row.join(u'|');
    }
    // The credit of 200 to the income account is met by two debits, 150 to the bank and 50 to
    // Discount. The cheque details, the comment and the split into ON2 and ON3 stand on the credit
    // posting alone; the debits carry Nulls there.
    EXPECT_EQ(tran, (QStringList{
                        "1|Giving|201|Offertory|C|200|150|50|123456|20/05/2024|SBI Camp|1|Sunday offering|20/05/2024",
                        "1|Giving|211|State Bank|D|150|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                        "1|Giving|42|Discount|D|50|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"}));
    // The books see it.
    EXPECT_EQ(vb::CDbl(GetAccountBalance(201)), -200);
    // Debits count as positive and credits as negative, so the three balances, -200, 150 and 50,
    // add up to nothing.
    EXPECT_EQ(vb::CDbl(GetAccountBalance(211)), 150);
    EXPECT_EQ(vb::CDbl(GetAccountBalance(42)), 50);

    // Ready for the next giving: boxes empty, the choices and the day kept.
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(w->txtAmount->text().isEmpty());
    EXPECT_TRUE(w->txtVoucherID->text().isEmpty());
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(w->cboPersonName->currentText(), QStringLiteral("Anil Kumar"));
    EXPECT_EQ(w->cboAccountName1->currentText(), QStringLiteral("State Bank"));
    EXPECT_EQ(w->cboBankName->findText(QStringLiteral("SBI Camp")), 0);   // the bank names are read again
    // The identifier is asserted because the totals below mean nothing if the day list does not
    // hold this one giving.
    ASSERT_EQ(listedIds(w), QStringList{QStringLiteral("1")});
    // The first total adds the amounts without the advantage, 150.00 and not 200.00; the
    // advantages have a total of their own.
    EXPECT_EQ(w->txtTotalAmount->text(), QStringLiteral("150.00"));
    EXPECT_EQ(w->txtTotalDiscountAmt->text(), QStringLiteral("50.00"));

    // The next giving takes the next number.
    w->txtAmount->setText(QStringLiteral("10"));
    // Typing an amount is enough for a second giving, because the person, both accounts and the
    // day were kept by the save before.
    save(w);
    EXPECT_EQ(str(value(QStringLiteral("Select VchNo From Voucher Where VoucherID = 2"))), QStringLiteral("2"));
    // The giving's number is also written to OT4 of the credit posting, so it must go up there
    // together with VchNo.
    EXPECT_EQ(str(value(QStringLiteral("Select OT4 From Tran Where VoucherID = 2 And DC = 'C'"))), QStringLiteral("2"));
    EXPECT_EQ(listedIds(w), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));   // the higher number first
}

// Covers two things a save settles only at the moment of writing: the total is brought to whole
// paise, and the identifier and number are taken from what the file holds by then.
TEST_F(Giving, TheTotalIsStoredAsMoneyAndANumberTakenElsewhereGivesWay)
{
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    enter(w->txtEnvNo, QStringLiteral("12"));
    w->txtAmount->setText(QStringLiteral("18000.9"));
    w->txtDiscountAmount->setText(QStringLiteral("482.02"));   // summed as doubles: 18482.920000000002
    pick(w->cboAccountName, QStringLiteral("Offertory"));
    pick(w->cboAccountName1, QStringLiteral("Cash"));
    // Another instance saved giving 1 on the same file meanwhile.
    auto other = otherDesk();
    // The window was filled in before this row appeared. With identifier 50 and number 1 now
    // taken, its giving must be stored as 51 with number 2; a number fixed when the window opened
    // would have been 1 again.
    other->Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, [Date]) Values (50, 'Giving', 1, ?)"),
                   {day(2024, 5, 15)});
    save(w);
    // The comparison is exact, so the raw sum 18482.920000000002 would fail it. The voucher's
    // total and the credit posting are checked apart, as both store the figure.
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select TotalAmount From Voucher Where VoucherID = 51"))), 18482.92);
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select Amount From Tran Where VoucherID = 51 And DC = 'C'"))), 18482.92);
    EXPECT_EQ(str(value(QStringLiteral("Select VchNo From Voucher Where VoucherID = 51"))), QStringLiteral("2"));

    // A giving row of Nulls loads as empty boxes, with no error box.
    exec(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType) Values (60, 'Giving')"));
    // Forgets the boxes of the save above, so that the empty list expected next speaks for the
    // load alone.
    boxes.clear();
    // Row 60 has an identifier and a type and nothing else, so the number, date, names and amounts
    // are Nulls. The load has to turn them into empty boxes instead of failing on a conversion.
    w->ModifyFields(60);
    EXPECT_EQ(boxes.messages(), QStringList());
    EXPECT_TRUE(w->txtVchNo->text().isEmpty());
    EXPECT_TRUE(w->txtAmount->text().isEmpty());
}

// A debit is written just for a part that is not zero, while the credit is written even at zero:
// an amount of 0 with an advantage of 50 gives a credit of 50 and one debit to account 42, and
// nothing at all still leaves "201 C 0".
TEST_F(Giving, ZeroAmountsAndNoChequeDateWriteOnlyThePostingsThatCarryAnAmount)
{
    // The expected postings are written as account, side and amount. An empty advantage and a
    // typed 0 must end alike, with no posting to account 42 and a stored 0 rather than a Null.
    const struct {
        const char* amount;
        const char* advantage;
        QStringList postings;   // AccountID DC Amount
        const char* sundry;
    } cases[] = {{"0", "50", {"201 C 50", "42 D 50"}, "50"},
                 {"0", "", {"201 C 0"}, "0"},
                 {"150", "0", {"201 C 150", "1 D 150"}, "0"}};
    frmGiving* w = openGiving();
    for (const auto& c : cases) {
        fillGiving(w, QStringLiteral("Beena Thomas"), QLatin1String(c.amount), QLatin1String(c.advantage));
        save(w);
        // The save's voucher is found as the highest identifier. The window stays open through the
        // loop, so earlier cases' vouchers are in the file too, and the queries below must name
        // the one just saved.
        const double id = vb::CDbl(value(QStringLiteral("Select Max(VoucherID) From Voucher")));
        QStringList postings;
        auto rs = db().OpenRecordset(QStringLiteral("Select AccountID, DC, Amount From Tran Where VoucherID = ? Order By rowid"), {id});
        for (; !rs->Eof(); rs->MoveNext())
            postings << str(rs->Fields(0).Value()) + u' ' + str(rs->Fields(1).Value()) + u' ' + str(rs->Fields(2).Value());
        EXPECT_EQ(postings, c.postings) << c.amount << "/" << c.advantage;
        EXPECT_EQ(str(value(QStringLiteral("Select BillSundryAmount From Voucher Where VoucherID = ?"), {id})), QLatin1String(c.sundry));
        EXPECT_EQ(str(value(QStringLiteral("Select ON3 From Tran Where VoucherID = ? And DC = 'C'"), {id})), QLatin1String(c.sundry));
        // No cheque date is an empty text in ChequeDate but a Null in both OD1 columns, which hold
        // dates. A giving without an envelope gets the number 0, not a Null.
        EXPECT_EQ(str(value(QStringLiteral("Select ChequeDate From Voucher Where VoucherID = ?"), {id})), QString());
        EXPECT_EQ(str(value(QStringLiteral("Select OD1 From Voucher Where VoucherID = ?"), {id})), QStringLiteral("<null>"));
        EXPECT_EQ(str(value(QStringLiteral("Select OD1 From Tran Where VoucherID = ? And DC = 'C'"), {id})), QStringLiteral("<null>"));
        EXPECT_EQ(str(value(QStringLiteral("Select EnvNo From Voucher Where VoucherID = ?"), {id})), QStringLiteral("0"));
    }
}

// Takes one filled-in giving through the refusals in the order the save makes them, and checks
// after each that the message, the icon and the box given the keys are right and that nothing was
// stored.
TEST_F(Giving, ADateOutsideTheYearAndEachMissingChoiceRefuseTheSaveInTurn)
{
    frmGiving* w = openGiving();
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString());
    // One day past the end of the year, which closes on 31 March 2025. The year is typed in full
    // here, so that the box does not complete the date to one inside the limits.
    typeDate(w, QStringLiteral("1/4/2025"));
    boxes.answer(QStringLiteral("The selected Date does not fall within current Financial Year Limits.\r"
                                "Date must be within 01-04-2024 and 31-03-2025"),
                 vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(boxes.last().icon(), vb::vbCritical);
    // The keys go back to the box at fault, ready for a correction.
    EXPECT_EQ(keyTarget(), w->txtDate);
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);

    // The last day of the year counts as inside it. This date stays in the box for the rest of the
    // test, and the save at the end proves it is accepted.
    typeDate(w, QStringLiteral("31/3/2025"));
    // What is emptied and what gets the keys are listed apart because they differ for the person:
    // a missing person sends the user to the envelope box, from which a person can also be found.
    const struct {
        QComboBox* emptied;
        const char* message;
        QWidget* focused;
    } checks[] = {{w->cboAccountName, "Select a valid account name", w->cboAccountName},
                  {w->cboPersonName, "Select a valid Person name or enter Env no.", w->txtEnvNo},
                  {w->cboAccountName1, "Select a valid Payment Mode", w->cboAccountName1}};
    // The account is checked before the person, the person before the mode.
    for (const auto& c : checks)
        forms::setListIndex(c.emptied, -1);
    // The three lists start empty together and one is filled again at the end of each pass. The
    // first click can thus complain of the account while the person and the mode are missing as
    // well, which shows the order of the checks.
    for (const auto& c : checks) {
        boxes.answer(QLatin1String(c.message), vbOK);
        click(w->cmdSave);
        settle();
        // A list may be left dropped down by the refusal; it is closed before the keys' place is
        // read.
        closePopup();
        EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
        EXPECT_EQ(keyTarget(), c.focused) << c.message;
        EXPECT_EQ(w->txtAmount->text(), QStringLiteral("100"));
        // Puts back the choice just complained of, so the next pass reaches the next check. After
        // the third pass nothing is missing and the save below goes through.
        pick(c.emptied, c.emptied == w->cboPersonName ? QStringLiteral("Anil Kumar")
                        : c.emptied == w->cboAccountName ? QStringLiteral("Offertory")
                                                          : QStringLiteral("Cash"));
    }
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
    save(w);
    EXPECT_EQ(value(QStringLiteral("Select [Date] From Voucher")).toDateTime(), day(2025, 3, 31));
}

TEST_F(Giving, TheSaveStoresTheDateTheBoxShows)
{
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    // Typed by hand over the shown date: the picker still holds 15 May.
    w->txtDate->setText(QStringLiteral("18/05/2024"));
    // Fills in the rest without touching the date, so the box says 18 May and the picker 15 May
    // when Save is clicked.
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString());
    save(w);
    EXPECT_EQ(value(QStringLiteral("Select [Date] From Voucher")).toDateTime(), day(2024, 5, 18));
    // The save also brings the picker to the box's date. Left at 15 May, it would have the next
    // list or move work from a day the user no longer sees.
    EXPECT_EQ(w->dtpDate->Value(), day(2024, 5, 18));
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("18/05/2024"));
}

// The advantage is posted to account 42, so without that account the books could not balance. The
// save must find this out before it writes either the voucher or a posting.
TEST_F(Giving, AnAdvantageWithoutAccount42IsRefusedAndNothingIsPosted)
{
    exec(QStringLiteral("Delete From Account Where AccountID = 42"));
    frmGiving* w = openGiving();
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QStringLiteral("10"));
    // Given without a text, so it answers the next box whatever it says; the wording is checked
    // afterwards, by its beginning.
    boxes.answer(vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("The advantage account (42) is missing")));
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
    EXPECT_EQ(count(QStringLiteral("Tran")), 0);
    // Without an advantage the giving goes through.
    w->txtDiscountAmount->clear();
    // The same giving, still in the window, needs no account 42 once the advantage is cleared. It
    // makes two postings, the credit and the debit to the payment mode.
    save(w);
    EXPECT_EQ(count(QStringLiteral("Tran")), 2);
}

// Changes one giving in a window opened by the voucher opener and another by a double-click in the
// day list. In both cases the voucher must keep its identifier and number, and the postings must
// be replaced, not added to.
TEST_F(Giving, AnUpdateKeepsItsIdentifierAndNumberByEitherRoad)
{
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString());
    save(w);
    fillGiving(w, QStringLiteral("Beena Thomas"), QStringLiteral("70"), QString());
    save(w);
    ASSERT_EQ(listedIds(w), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));

    // The voucher opener: a new window loaded in update mode.
    session().BooksNeedRefresh = true;
    // The flag was raised just before so that the opener can be seen to lower it.
    OpenVoucherForModify(1);
    settle();
    frmGiving* u = newest<frmGiving>();
    // The opener makes a window of its own; the one already open, with its list, is left for the
    // second road further down.
    ASSERT_NE(u, w);
    EXPECT_FALSE(session().BooksNeedRefresh);
    EXPECT_EQ(u->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_EQ(u->txtVoucherID->text(), QStringLiteral("1"));
    EXPECT_EQ(u->txtVchNo->text(), QStringLiteral("1"));
    EXPECT_EQ(u->txtTranType->text(), QStringLiteral("Giving"));
    EXPECT_EQ(u->cboPersonName->currentText(), QStringLiteral("Anil Kumar"));
    EXPECT_EQ(u->txtAmount->text(), QStringLiteral("100"));
    EXPECT_EQ(u->txtEnvNo->text(), QStringLiteral("0"));
    EXPECT_EQ(u->txtDate->text(), QStringLiteral("15/05/2024"));
    u->txtAmount->setText(QStringLiteral("300"));
    u->txtDiscountAmount->setText(QStringLiteral("20"));
    // The amount goes from 100 to 300 and an advantage of 20 is added, so the stored total is 320.
    save(u);
    EXPECT_EQ(count(QStringLiteral("Voucher")), 2);
    EXPECT_EQ(str(value(QStringLiteral("Select VchNo From Voucher Where VoucherID = 1"))), QStringLiteral("1"));
    EXPECT_EQ(str(value(QStringLiteral("Select TotalAmount From Voucher Where VoucherID = 1"))), QStringLiteral("320"));
    // The old giving had two postings and the new one has three. Five would mean that the old ones
    // were left standing beside the new.
    EXPECT_EQ(count(QStringLiteral("Tran"), QStringLiteral("VoucherID = 1")), 3);
    EXPECT_EQ(u->cmdSave->text(), QStringLiteral("&Save"));

    // A double-click on the day list loads into the same window.
    w->FillDayList();
    // The first window is refilled by hand, as the update was saved in the other one. Numbers run
    // downwards, so row 1 is giving 2, which the double-click below loads.
    ASSERT_EQ(listedIds(w), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    click(w->LVDr, w->LVDr->ListItems(1).item());
    doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
    settle();
    EXPECT_EQ(w->txtVoucherID->text(), QStringLiteral("2"));
    EXPECT_EQ(w->cboPersonName->currentText(), QStringLiteral("Beena Thomas"));
    w->txtAmount->setText(QStringLiteral("75"));
    save(w);
    EXPECT_EQ(str(value(QStringLiteral("Select BasicAmount From Voucher Where VoucherID = 2"))), QStringLiteral("75"));
    EXPECT_EQ(str(value(QStringLiteral("Select VchNo From Voucher Where VoucherID = 2"))), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("Voucher")), 2);
}

// A giving or pledge shown for change holds no read of the file open: another
// desk saves meanwhile, by whichever road the entry was loaded.
TEST_F(Giving, AnEntryShownForChangeLeavesTheFileFreeForAnotherDesksSave)
{
    // The openers store their giving and pledge here, before the second connection starts to
    // write.
    QList<Road> roads = storedEntryOpeners();
    const auto other = otherDesk();
    // The third road passes an open recordset through the hand-off and calls ModifyFields with 0,
    // so the entry comes from the recordset and not from an identifier. This is the road on which
    // a read is already open when the window gets it.
    roads << Road{"giving handed over", [&] {
                      frmGiving* w = openGiving();
                      voucherHandOff().VoucherRecordset = std::shared_ptr<dao::Recordset>(
                          db().OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = ?"), {1.0}));
                      w->ModifyFields(0);
                      return static_cast<DayEntriesWindow*>(w);
                  }};
    for (const auto& [road, open] : roads) {
        DayEntriesWindow* w = open();
        ASSERT_TRUE(w) << road;
        ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update")) << road;
        // A read still held open by the window would make this write fail. It adds 1 to a balance
        // that starts at 0, so the 3 checked at the end proves that the writes of all three roads
        // arrived.
        EXPECT_NO_THROW(other->Execute(QStringLiteral("Update Account Set OpBal = OpBal + 1 Where AccountID = 202")))
            << road;
        // Closed before the next road opens its window, so that a read held by one cannot be
        // blamed on another.
        w->Unload();
        settle();
    }
    EXPECT_EQ(str(value(QStringLiteral("Select OpBal From Account Where AccountID = 202"))), QStringLiteral("3"));
}

// A giving or pledge opened again paints "&Update" on its save button, as its
// text says, and the button's caption stands whole.
TEST_F(Giving, AGivingOrPledgeOpenedAgainPaintsUpdateOnItsSaveButton)
{
    // The list of openers is built once, ahead of the first pass, so the giving and the pledge are
    // stored a single time though the loop runs twice.
    for (const auto& [road, open] : storedEntryOpeners()) {
        DayEntriesWindow* w = open();
        ASSERT_TRUE(w) << road;
        ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update")) << road;
        // The button paints its caption itself, so the right text() does not prove the right
        // picture. The caption drawn is read back, and then checked for being whole.
        EXPECT_EQ(w->cmdSave->drawnCaption().text, QStringLiteral("&Update")) << road;
        EXPECT_EQ(drawnCaptionFault(*w->cmdSave), QString()) << road;
        w->Unload();
        settle();
    }
}

// One giving is taken through four meetings with the outside world: changed elsewhere and
// reloaded, changed elsewhere and overwritten, deleted elsewhere, and a disk with no room. Each
// part starts from what the one before left stored.
TEST_F(Giving, AnUpdateOverAnotherDesksChangeOrDeletionIsToldAndAFullDiskStoresNothing)
{
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString());
    save(w);
    const auto other = otherDesk();
    // Loads the stored giving afresh by a double-click, so that what the window has read is
    // current until the other desk's next change. Both asserts make sure the later Save is an
    // update and not a new giving.
    const auto reopen = [&] {
        ASSERT_EQ(listedIds(w), QStringList{QStringLiteral("1")});
        doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
        settle();
        ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    };
    const QString changed = changedAtAnotherDesk(QStringLiteral("giving"));

    // Changed at another desk, reloaded: the other desk's amount stays and shows.
    reopen();
    // The other desk changes the voucher and its postings alike, so the picture taken below is of
    // a giving that balances at 125.
    other->Execute(QStringLiteral("Update Voucher Set BasicAmount = 125, TotalAmount = 125 Where VoucherID = 1"));
    other->Execute(QStringLiteral("Update Tran Set Amount = 125 Where VoucherID = 1"));
    const QStringList theirs = everything();
    w->txtAmount->setText(QStringLiteral("300"));
    // No means reload: the typed 300 is dropped for the stored 125, and the window stays in update
    // mode on the same giving.
    boxes.answer(changed, vbNo);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(everything(), theirs);
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("125"));
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));

    // Changed again, kept: this window's giving is stored over it.
    other->Execute(QStringLiteral("Update Voucher Set LongNarration = 'Theirs' Where VoucherID = 1"));
    w->txtAmount->setText(QStringLiteral("300"));
    // The reload made the window current at 125, so it takes a further change, this time of the
    // comment, to bring the question up again.
    boxes.answer(changed, vbYes);
    save(w);
    EXPECT_EQ(str(value(QStringLiteral("Select BasicAmount From Voucher Where VoucherID = 1"))), QStringLiteral("300"));
    // Yes stores the whole giving and not just the changed amount. The comment 'Theirs' therefore
    // gives way to the window's empty one, and both postings read 300.
    EXPECT_EQ(str(value(QStringLiteral("Select LongNarration From Voucher Where VoucherID = 1"))), QString());
    EXPECT_EQ(count(QStringLiteral("Tran"), QStringLiteral("VoucherID = 1 And Amount = 300")), 2);
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));

    // Deleted at another desk: told, and not written back.
    reopen();
    // Deleted through the other connection, after the window has read the giving. The Save must
    // not bring it back under its old identifier.
    DeleteGivings(*other, {1});
    w->txtAmount->setText(QStringLiteral("400"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("giving")), vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
    EXPECT_EQ(count(QStringLiteral("Tran")), 0);
    // The window takes a new giving, as typed: the next Save stores it anew.
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    // Without an identifier and a number the window holds a new giving, so the next Save inserts
    // and does not look for the deleted row. The typed 400 is kept so that the user need not enter
    // it again.
    EXPECT_TRUE(w->txtVoucherID->text().isEmpty());
    EXPECT_TRUE(w->txtVchNo->text().isEmpty());
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("400"));
    EXPECT_TRUE(listedIds(w).isEmpty());
    save(w);
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("TransactionType = 'Giving' And BasicAmount = 400")), 1);
    EXPECT_EQ(count(QStringLiteral("Tran"), QStringLiteral("Amount = 400")), 2);
    // Clears away the giving just stored. Its identifier is read from the list, not assumed.
    DeleteGivings(db(), {vb::Val(listedIds(w).value(0))});

    // A full disk, at an update and at a new giving: told in words, nothing stored.
    storedGiving(2, day(2024, 5, 15), 12, QStringLiteral("Anil Kumar"), 100);
    exec(QStringLiteral("Update Voucher Set PersonID = 1 Where VoucherID = 2"));
    w->ModifyFields(2);
    // Taken once for both passes: if the update stores nothing, the file is still the same when
    // the new giving is tried.
    const QStringList before = everything();
    // The update comes first, as giving 2 is already loaded. The second pass closes that window
    // and fills in a new giving instead, which needs an insert.
    for (const bool update : {true, false}) {
        if (!update) {
            w->Unload();
            settle();
            w = openGiving();
            typeDate(w, QStringLiteral("15/5"));
            fillGiving(w, QStringLiteral("Beena Thomas"), QString(), QString());
        }
        w->txtAmount->setText(QStringLiteral("500"));
        boxes.answer(QStringLiteral("The disk is full: nothing was saved.\rMake room on the disk, then save again."), vbOK);
        {
            // The limit is on the files' size and holds while this object lives. The inner block
            // ends it right after the click, so that reading the file back below runs without it.
            FileSizeLimit full(4096);
            click(w->cmdSave);
        }
        settle();
        EXPECT_EQ(everything(), before) << update;
        EXPECT_EQ(w->txtAmount->text(), QStringLiteral("500")) << update;
    }
    // Both warnings were shown: an answer left over would mean that one of the two saves went by
    // without telling the user.
    EXPECT_EQ(boxes.pending(), 0);
}

// A row of a day list read before another desk deleted its giving says so
// when opened, and the window is left ready for a new giving: the giving it
// showed before is not offered as a new one.
TEST_F(Giving, AGivingDeletedSinceItWasListedIsToldWhenOpened)
{
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString());
    save(w);
    fillGiving(w, QStringLiteral("Beena Thomas"), QStringLiteral("50"), QString());
    save(w);
    ASSERT_EQ(listedIds(w).size(), 2);
    // The higher number stands first, so row 1 is the giving saved last. It will be deleted behind
    // the window's back, and row 2 stays.
    const QString gone = listedIds(w).at(0), kept = listedIds(w).at(1);
    // The giving that stays is loaded first, so the window holds an identifier and an amount when
    // the opening of the other fails. Otherwise the emptied boxes checked below would prove
    // nothing.
    doubleClick(w->LVDr, w->LVDr->ListItems(2).item());
    settle();
    ASSERT_EQ(w->txtVoucherID->text(), kept);
    // The second connection is a temporary and is gone again when this statement ends; the list in
    // the window still shows both rows.
    DeleteGivings(*otherDesk(), {vb::Val(gone)});
    boxes.answer(QStringLiteral("This giving was deleted in another window or at another desk since it was listed."), vbOK);
    doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
    settle();
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(w->txtVoucherID->text().isEmpty());
    EXPECT_TRUE(w->txtAmount->text().isEmpty());
    // Telling the user also refreshes the list, so the dead row cannot be opened a second time.
    EXPECT_EQ(listedIds(w), QStringList{kept});
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("75"), QString());
    save(w);
    // One giving stayed and one is new. A count of 1 would mean the save had gone over the giving
    // shown earlier.
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("TransactionType = 'Giving'")), 2);
}

TEST_F(Giving, ALoadedGivingWhoseAccountLeftItsListAsksForAChoice)
{
    storedGiving(5, day(2024, 5, 15), 12, QStringLiteral("Gone Person"), 40);
    // Neither identifier is in the window's lists. The two are treated differently: the person is
    // still shown by the name stored in the giving, while the income account is left without a
    // choice and has to be picked again.
    exec(QStringLiteral("Update Voucher Set PersonID = 99, PartyID = 299 Where VoucherID = 5"));
    OpenVoucherForModify(5);
    settle();
    frmGiving* u = newest<frmGiving>();
    ASSERT_TRUE(u);
    // The person's givings stay when he is deleted: shown as the giving holds him.
    EXPECT_EQ(u->cboPersonName->currentText(), QStringLiteral("Gone Person"));
    EXPECT_EQ(forms::ListIndex(u->cboAccountName), -1);
    boxes.answer(QStringLiteral("Select a valid account name"), vbOK);
    click(u->cmdSave);
    settle();
    closePopup();
    // The refused save leaves the stored account as it was, with its old identifier 299.
    EXPECT_EQ(str(value(QStringLiteral("Select PartyID From Voucher Where VoucherID = 5"))), QStringLiteral("299"));
}

// The failure is placed late in the write, so a voucher and postings have gone in by then. Both
// for a new giving and for an update, the file must be exactly as before and the window must still
// hold what was typed.
TEST_F(Giving, ASaveFailingHalfWayLeavesTheBooksAndTheWindowAsTheyWere)
{
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString());
    save(w);
    // The posting to account 42 is the last of the three, so this trigger lets the voucher, the
    // credit and the first debit through and then aborts. It is made after the first giving was
    // saved, and that one had no advantage to post anyway.
    raw("Create Trigger fail_advantage Before Insert On Tran When NEW.AccountID = 42"
        " Begin Select Raise(Abort, 'disk went away'); End;");
    // The whole stored state is compared, not a count, so a changed row would show as well as an
    // added one.
    const QStringList before = everything();

    // A new giving.
    fillGiving(w, QStringLiteral("Beena Thomas"), QStringLiteral("80"), QStringLiteral("5"));
    boxes.answer(vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : "))) << boxes.last().text.toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("80"));
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));

    // An update: the old giving stays whole.
    w->ModifyFields(1);
    // An advantage makes the update reach account 42 and so the trigger. The voucher's earlier
    // postings must be back in place after the failure.
    w->txtDiscountAmount->setText(QStringLiteral("5"));
    boxes.answer(vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    // The window stays on giving 1 in update mode, so that the same click can be tried again.
    EXPECT_EQ(w->txtVoucherID->text(), QStringLiteral("1"));
}

// Five givings, four of them on one day, are filtered by envelope, name, account and amount. A row
// must pass each filter that is filled in, and the total has to follow the rows shown.
TEST_F(Giving, TheFiltersAllHoldAtOnceAndTheTotalsCountANullAmountAsNothing)
{
    const QDateTime d = day(2024, 6, 2);
    storedGiving(1, d, 12, QStringLiteral("Anil Kumar"), 100, 10);
    storedGiving(2, d, 15, QStringLiteral("Beena Thomas"), 250, 0, QStringLiteral("Building Fund"));
    storedGiving(3, d, 12, QStringLiteral("Chacko Mathew"), 50, QVariant());
    storedGiving(4, d, 0, QStringLiteral("Anna Mary"), 500);
    storedGiving(5, day(2024, 6, 3), 12, QStringLiteral("Anil Kumar"), 999);
    // Giving 4 loses its amount: it stays in the list but adds nothing, so the day comes to 100 +
    // 250 + 50 = 400.00.
    exec(QStringLiteral("Update Voucher Set BasicAmount = Null Where VoucherID = 4"));
    frmGiving* w = openGiving();
    w->dtpDate->setValue(d);
    w->FillDayList();
    EXPECT_EQ(listedIds(w), (QStringList{"4", "3", "2", "1"}));
    EXPECT_EQ(w->txtTotalAmount->text(), QStringLiteral("400.00"));
    EXPECT_EQ(w->txtTotalDiscountAmt->text(), QStringLiteral("10.00"));
    EXPECT_EQ(w->LVDr->ListItems(1).SubItems(3), QString());   // the Null amount shows nothing

    // The envelope filter takes the number at the start of the text: 12abc means 12 and finds
    // givings 3 and 1, together 150.00. The name is matched from its first letter whatever the
    // case, so "an" finds Anil and Anna.
    const struct {
        const char* env;
        const char* name;
        const char* account;
        // The amount filter takes a range, a comparison or a list. 100-250 includes both ends and
        // finds 100 and 250; 50,250 means those two amounts, not what lies between, so the 100 is
        // left out and the total is 300.00.
        const char* range;
        QStringList ids;
        const char* total;
    } cases[] = {{"12abc", "", "", "", {"3", "1"}, "150.00"},
                 {"x", "", "", "", {"4"}, "0.00"},           // no number: envelope 0
                 {"", "an", "", "", {"4", "1"}, "100.00"},    // from the first letter only
                 {"", "", "Build", "", {"2"}, "250.00"},      // the income account, not the mode
                 {"", "", "Cash", "", {}, "0.00"},
                 {"", "", "", "100-250", {"2", "1"}, "350.00"},
                 {"", "", "", ">=100", {"2", "1"}, "350.00"},
                 {"", "", "", "50,250", {"3", "2"}, "300.00"},
                 {"12", "Chacko", "Off", "<60", {"3"}, "50.00"},
                 {"12", "Beena", "", "", {}, "0.00"}};
    // The four boxes are written anew for each case, so no filter is carried over from the case
    // before.
    for (const auto& c : cases) {
        w->txtSearch->setText(QLatin1String(c.env));
        w->txtSearch1->setText(QLatin1String(c.name));
        w->txtSearch2->setText(QLatin1String(c.account));
        w->txtSearch3->setText(QLatin1String(c.range));
        w->FillDayList();
        EXPECT_EQ(listedIds(w), c.ids) << c.env << "|" << c.name << "|" << c.account << "|" << c.range;
        EXPECT_EQ(w->txtTotalAmount->text(), QLatin1String(c.total)) << c.range;
    }
}

// The totals' boxes show an amount as a plain box of the window shows it,
// pixel for pixel, whatever digits stand side by side.
TEST_F(Giving, TheTotalsLookAsAPlainBoxShowsThem)
{
    // Draws a total box and an ordinary line edit with the same text and compares the pictures.
    // The texts are built so that each character of an amount stands next to each other one, as
    // spacing between neighbours is where a difference would show.
    frmGiving* w = openGiving();
    settle();
    QStringList texts{QStringLiteral("0.00"), QStringLiteral("-1234567.89"), QStringLiteral("1111111.11"),
                      QStringLiteral("98765432101234.50")};
    // Twelve characters make 144 ordered pairs. They are spread over short texts of four pairs
    // each, 36 texts in all, so that they fit a box.
    const QString characters = QStringLiteral("-0123456789.");
    for (QChar a : characters)
        for (int from = 0; from < characters.size(); from += 4) {
            // With 1 as the first character and the group "-012", the text becomes "1-101112",
            // which holds the pairs 1-, 10, 11 and 12.
            QString pairs;
            for (QChar b : characters.mid(from, 4))
                pairs += QString(a) + b;
            texts << pairs;
        }
    for (QLineEdit* box : {w->txtTotalAmount, w->txtTotalDiscountAmt}) {
        // The plain box gets the same parent, alignment, palette and size, so the one thing left
        // to differ is how the text is painted. It is a local of the loop and leaves the window
        // again at the end of each pass.
        QLineEdit plain(box->parentWidget());
        plain.setReadOnly(true);
        plain.setAlignment(box->alignment());
        plain.setPalette(box->palette());
        plain.setGeometry(box->geometry());
        for (const QString& text : texts) {
            box->setText(text);
            plain.setText(text);
            EXPECT_EQ(box->grab().toImage(), plain.grab().toImage()) << text.toStdString();
        }
    }
}

// A save brings the day list to what a refill shows, in order (number down,
// identifier down, no number last), with its totals, ticks and selection:
// a new giving, a change that moves a row, a change to another day, and a
// save while another desk has added to the day.
TEST_F(Giving, TheListAfterASaveIsTheOneARefillShows)
{
    // Givings 1 and 2 share number 7, giving 4 has number 2, and giving 3 loses its number just
    // below. That covers the whole order: the tie goes to the higher identifier, and the row
    // without a number comes last, giving 2, 1, 4, 3.
    const QDateTime d = day(2024, 5, 15);
    storedGiving(1, d, 12, QStringLiteral("Anil Kumar"), 100, 10, QStringLiteral("Offertory"), 7);
    storedGiving(2, d, 15, QStringLiteral("Beena Thomas"), 250, 0, QStringLiteral("Building Fund"), 7);
    storedGiving(3, d, 12, QStringLiteral("Chacko Mathew"), 50, QVariant(), QStringLiteral("Offertory"), 9);
    storedGiving(4, d, 0, QStringLiteral("Anna Mary"), 500, 5, QStringLiteral("Offertory"), 2);
    storedGiving(5, day(2024, 5, 16), 12, QStringLiteral("Anil Kumar"), 999);
    exec(QStringLiteral("Update Voucher Set VchNo = Null Where VoucherID = 3"));
    exec(QStringLiteral("Update Voucher Set BasicAmount = Null Where VoucherID = 4"));
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    w->FillDayList();
    ASSERT_EQ(listedIds(w), (QStringList{"2", "1", "4", "3"}));
    // Leaves a tick on the second row and the selection on the third before a save, so that the
    // comparison with a refilled list has ticks and a selection to compare.
    auto tickAndSelect = [&] {
        w->LVDr->ListItems(2).setChecked(true);
        w->LVDr->setSelectedItem(w->LVDr->ListItems(3));
    };

    // A new giving numbered among the others.
    tickAndSelect();
    fillGiving(w, QStringLiteral("Beena Thomas"), QStringLiteral("40"), QStringLiteral("4"));
    save(w);
    // The highest identifier so far is 5, on the next day, so the new giving is 6. Its number is
    // above the others', which puts it first.
    EXPECT_EQ(listedIds(w), (QStringList{"6", "2", "1", "4", "3"}));
    expectAsRefilled(w, "new");

    // A change of amounts, and of the number (kept in its hidden box), moves the row.
    tickAndSelect();
    // Row 4 is giving 4 now that the new giving stands on top; the assert below makes sure of it.
    click(w->LVDr, w->LVDr->ListItems(4).item());
    doubleClick(w->LVDr, w->LVDr->ListItems(4).item());
    settle();
    ASSERT_EQ(w->txtVoucherID->text(), QStringLiteral("4"));
    pick(w->cboPersonName, QStringLiteral("Deepa Nair"));
    w->txtAmount->setText(QStringLiteral("80"));
    // Renumbered from 2 to 8, giving 4 must rise past givings 2 and 1, which have 7. Its row has
    // to be moved and not just rewritten where it stood.
    w->txtVchNo->setText(QStringLiteral("8"));
    save(w);
    EXPECT_EQ(listedIds(w), (QStringList{"6", "4", "2", "1", "3"}));
    expectAsRefilled(w, "change");

    // Another desk's giving of the day is shown too.
    storedGiving(20, d, 15, QStringLiteral("Beena Thomas"), 30, 0, QStringLiteral("Offertory"), 1);
    // The window's own giving is saved after the other one was stored behind it. The list has to
    // show both: five rows before, seven after.
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("15"), QString());
    save(w);
    EXPECT_EQ(listedIds(w).size(), 7);
    expectAsRefilled(w, "another desk");

    // A change to another day shows that day.
    click(w->LVDr, w->LVDr->ListItems(1).item());
    doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
    settle();
    // Remembers which giving was opened, as the row it came from is no longer listed once its date
    // is changed.
    const QString moved = w->txtVoucherID->text();
    typeDate(w, QStringLiteral("16/5"));
    save(w);
    // The list follows the saved giving to 16 May, where giving 5 already stands.
    EXPECT_EQ(listedIds(w), (QStringList{moved, QStringLiteral("5")}));
    expectAsRefilled(w, "other day");
    typeDate(w, QStringLiteral("15/5"));
    w->FillDayList();
    // Back on 15 May the moved giving must be gone, or it would be listed on two days.
    EXPECT_FALSE(listedIds(w).contains(moved));
}

// A new giving saved with nothing else changed is listed from what its save
// stored, not read back: the row and totals are still the ones a refill
// reads, for cheques, fractions, no advantage, an envelope number or none,
// long and non-ASCII texts.
TEST_F(Giving, ANewGivingsRowFromItsSaveIsTheOneARefillReads)
{
    // One giving stands in the list from the start, so that the new rows have to be placed above
    // it and added to its totals.
    storedGiving(1, day(2024, 5, 15), 12, QStringLiteral("Anil Kumar"), 100, 10, QStringLiteral("Offertory"), 7);
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    w->FillDayList();
    // The cases are chosen for values that could read back differently from what was typed: sums
    // of fractions such as 12.35 and 0.05, a comment ending in blanks, a cheque number without a
    // date, accented and Malayalam letters, and a text of more than 200 characters.
    const struct {
        const char* step;
        const char* env;
        const char* person;
        const char* amount;
        const char* advantage;
        const char* mode;
        const char* chequeNo;
        const char* chequeDate;
        const char* bank;
        QString comment;
    } cases[] = {
        {"cash", "15", "Beena Thomas", "40", "4", "Cash", "", "", "", QStringLiteral("Tithe")},
        {"a cheque", "12", "Anil Kumar", "1500", "", "State Bank", "004512", "20/05/2024", "SBI Camp", QString()},
        {"fractions", "12", "Chacko Mathew", "12.35", "0.05", "Cash", "", "", "", QString()},
        {"no envelope", "", "Deepa Nair", "0.1", "", "Cash", "", "", "", QStringLiteral("Stewardship  ")},
        {"non-ASCII and long", "12", "Anil Kumar", "99999.99", "0.01", "State Bank", "x", "", "Caf\u00e9",
         QString::fromUtf8("\u0d38\u0d4d\u0d24\u0d4b\u0d24\u0d4d\u0d30\u0d02 ") + QString(200, u'z')},
    };
    for (const auto& c : cases) {
        fillGiving(w, QLatin1String(c.person), QLatin1String(c.amount), QLatin1String(c.advantage),
                   QStringLiteral("Offertory"), QLatin1String(c.mode));
        // Set straight into the box, without leaving it, so the person stays as chosen. Entering
        // 12 as a user does would pick the first person of that envelope, Anil Kumar, in the case
        // that is meant for Chacko Mathew.
        w->txtEnvNo->setText(QLatin1String(c.env));
        w->txtChequeNo->setText(QLatin1String(c.chequeNo));
        w->txtChequeDt->setText(QLatin1String(c.chequeDate));
        w->cboBankName->setEditText(QString::fromUtf8(c.bank));
        w->cboShortNarration->setEditText(c.comment);
        save(w);
        expectAsRefilled(w, c.step);
    }
    // Five saves on top of giving 1, newest first. Had one been refused, the comparisons in the
    // loop could still agree, but this list would be short.
    EXPECT_EQ(listedIds(w), (QStringList{"6", "5", "4", "3", "2", "1"}));
}

// The field colours a list refresh leaves are the ones a full pass gives,
// widget by widget, whatever changed them since the last refresh: nothing,
// a field's colour, the field colour itself, a label filled again with its
// own colour, a field come since.
TEST_F(Giving, TheFieldColoursAfterARefreshAreAFullPasss)
{
    // The field colour belongs to the session and outlives this test. It is put back in a
    // destructor, so that an assert that leaves the test early restores it too.
    const struct Kept {
        QString colour = session().FieldColour;
        ~Kept() { session().FieldColour = colour; }
    } kept;
    frmGiving* w = openGiving();
    // Writes down, for the window and each widget in it, whether it fills its background and its
    // colours for three roles in three states. A dash marks a colour the widget has not set itself
    // but inherits, which would otherwise look the same as one set to that value.
    auto colours = [w] {
        QStringList out;
        QList<QWidget*> widgets = w->findChildren<QWidget*>();
        widgets.prepend(w);
        for (const QWidget* x : std::as_const(widgets)) {
            QString line = x->objectName() + (x->autoFillBackground() ? QStringLiteral(" filled") : QString());
            const QPalette& p = x->palette();
            for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
                for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                    line += u' ' + (p.isBrushSet(g, role) ? p.color(g, role).name() : QStringLiteral("-"));
            out << line;
        }
        return out;
    };
    // The list refresh runs first and its result is noted; then the full pass runs over it. If the
    // full pass changes anything, the refresh had left a widget behind.
    auto expectAsFullPass = [&](const char* step) {
        w->FillDayList();
        const QStringList left = colours();
        ApplyFormColours(w);
        EXPECT_EQ(left, colours()) << step;
    };
    // The changes pile up in the same window: the new field colour and the added line edit are
    // still there in the later cases. Moving a case changes what the ones after it start from.
    const struct {
        const char* step;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"a field's colour", [&] { forms::setBackColor(w->txtAmount, FocusColourValue()); }},
        {"a list's colour", [&] { forms::setBackColor(w->cboAccountName1, 0x00FFFF); }},
        {"the field colour", [&] { session().FieldColour = QStringLiteral("16777215"); }},
        {"a label filled", [&] { forms::setBackColor(w->picGrdClr, 0xF3F3ED); }},
        {"a field come since", [&] { forms::setBackColor(new QLineEdit(w->fraDr), 0x0000FF); }},
        {"a field's palette", [&] {
             // The palette is set directly here, not through forms::setBackColor, so a refresh
             // that relied on that function to learn of changes would miss it.
             QPalette p = w->txtSearch2->palette();
             p.setColor(QPalette::Base, Qt::red);
             w->txtSearch2->setPalette(p);
         }},
    };
    for (const auto& c : cases) {
        c.change();
        expectAsFullPass(c.step);
    }
    // A save's refresh too.
    forms::setBackColor(w->txtDiscountAmount, FocusColourValue());
    fillGiving(w, QStringLiteral("Beena Thomas"), QStringLiteral("40"), QString());
    save(w);
    // One row shows that the giving really was saved and listed, so the colours noted next are
    // those left by a save's refresh.
    ASSERT_EQ(w->LVDr->ListItemsCount(), 1);
    const QStringList left = colours();
    ApplyFormColours(w);
    EXPECT_EQ(left, colours());
}

// The bank names and comments a save leaves are the ones a fresh read gives,
// with nothing typed or chosen: after new givings alone (a new name in its
// place, one in another case, none), after an update (the name's first
// spelling may change, a name may go), and after another desk's giving and
// comment, which the day list then shows too.
TEST_F(Giving, TheListsAfterASaveAreTheOnesAFreshReadGives)
{
    // The narration is stored before the window opens, so the comment list has an entry from the
    // start.
    db().Execute(QStringLiteral("Insert Into StdNarration (StdNarrationID, StdNarrationName, Entry) Values (1, 'Tithe', 'Giving')"));
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    // Reads the names straight from the file for comparison. Nulls are skipped but empty texts are
    // kept, so a giving saved without a bank puts an empty entry in the expected list.
    auto asRead = [&](const char* sql) {
        QStringList out;
        auto rs = db().OpenRecordset(QLatin1String(sql));
        for (; !rs->Eof(); rs->MoveNext())
            if (!vb::IsNull(rs->Fields(0).Value()))
                out << vb::CStr(rs->Fields(0).Value());
        return out;
    };
    auto items = [](const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    // Compares both lists, item by item and in order, with a fresh read, then checks that neither
    // holds a typed text or a choice, and finally that the day list is right too.
    auto expectAsRead = [&](const char* step) {
        EXPECT_EQ(items(w->cboBankName), asRead("Select Distinct BankName From Voucher Order By BankName")) << step;
        EXPECT_EQ(items(w->cboShortNarration),
                  asRead("Select StdNarrationName From StdNarration Where Entry = 'Giving' Order By StdNarrationName"))
            << step;
        for (const QComboBox* c : {w->cboBankName, w->cboShortNarration}) {
            EXPECT_EQ(c->currentText(), QString()) << step;
            EXPECT_EQ(c->currentIndex(), -1) << step;
        }
        expectAsRefilled(w, step);
    };
    // The order is deliberate. Names come in before and after the first one, then the same name in
    // another case, which adds no item, and then none, which adds the empty entry once although it
    // is saved twice.
    const QList<QPair<const char*, QString>> alone{{"a first name", QStringLiteral("SBI Camp")},
                                                   {"one before it", QStringLiteral("Axis")},
                                                   {"the first in another case", QStringLiteral("sbi CAMP")},
                                                   {"one after", QStringLiteral("Union")},
                                                   {"none", QString()},
                                                   {"none again", QString()}};
    for (const auto& [step, bank] : alone) {
        fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString());
        w->cboBankName->setEditText(bank);
        w->cboShortNarration->setEditText(QStringLiteral("Tithe"));
        save(w);
        expectAsRead(step);
    }
    // Six givings leave four entries. "sbi CAMP" on giving 3 is taken for the same name as "SBI
    // Camp" on giving 1, whose spelling is the one shown.
    ASSERT_EQ(items(w->cboBankName), (QStringList{"", "Axis", "SBI Camp", "Union"}));

    // The first "SBI Camp" saved again: "sbi CAMP" is the spelling read first now.
    auto update = [&](const QString& id, const QString& bank) {
        // Loads by identifier and changes the bank alone. Unlike a new giving, an update can take
        // a name out of the list, so adding the saved name to what is there would not be enough.
        w->ModifyFields(id.toDouble());
        ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
        w->cboBankName->setEditText(bank);
        save(w);
    };
    update(QStringLiteral("1"), QStringLiteral("SBI Camp"));
    expectAsRead("an update of the first spelling");
    // Giving 4 was the one with Union, so that name has to go from the list once the giving is
    // moved to Axis.
    update(QStringLiteral("4"), QStringLiteral("Axis"));
    expectAsRead("an update of the only Union");
    EXPECT_EQ(items(w->cboBankName), (QStringList{"", "Axis", "sbi CAMP"}));

    const auto other = otherDesk();
    // The other desk brings a bank and a comment this window has not seen. Its own next save uses
    // neither, so they can reach the lists only by a read of the file.
    other->Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, [Date], PersonName, BankName,"
                                  " BasicAmount) Values (50, 'Giving', 50, ?, 'Beena Thomas', 'Canara', 70)"),
                   {day(2024, 5, 15)});
    other->Execute(QStringLiteral("Insert Into StdNarration (StdNarrationID, StdNarrationName, Entry) Values (2, 'Harvest', 'Giving')"));
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("10"), QString());
    save(w);
    expectAsRead("another desk");
    // Named outright, so that the other desk's rows are known to have come through and not merely
    // to match.
    EXPECT_TRUE(items(w->cboBankName).contains(QStringLiteral("Canara")));
    EXPECT_TRUE(items(w->cboShortNarration).contains(QStringLiteral("Harvest")));
    EXPECT_TRUE(listedIds(w).contains(QStringLiteral("50")));
}

// A save reads the rights, the date format, the financial year and account
// 42 once while nothing but its own givings changed the file: a change at
// either desk in between is what the next save follows.
TEST_F(Giving, WhatASaveReadsOnceFollowsAChangeAtEitherDesk)
{
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    // The window keeps its day from save to save, so the givings below all fall on 15 May unless a
    // step changes that.
    auto giving = [&](const QString& advantage) {
        fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), advantage);
    };
    // The first save reads what later saves may rely on. The changes below come after it, so a
    // save still using the earlier reading would be caught.
    giving(QStringLiteral("5"));
    save(w);
    ASSERT_EQ(count(QStringLiteral("Voucher")), 1);
    const auto other = otherDesk();

    // The box still shows 15/05/2024 in the old format when the format changes. The save has to
    // show the day in the new form and still store 15 May.
    other->Execute(QStringLiteral("Update Options Set OT16 = 'dd-mm-yyyy'"));
    giving(QStringLiteral("5"));
    save(w);
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("15-05-2024"));
    EXPECT_EQ(value(QStringLiteral("Select Max([Date]) From Voucher")).toDateTime(), day(2024, 5, 15));

    struct Desk {
        const char* step;
        bool here;
    };
    // The same change is made once through the other connection and once through this program's
    // own, as the two may be noticed in different ways.
    for (const Desk& d : {Desk{"another desk", false}, Desk{"this desk", true}}) {
        const QString refuse = QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], Print,"
                                              " View) Values (?, 'Account Vouchers', 'N', 'Y', 'Y', 'Y', 'Y')");
        (d.here ? db() : *other).Execute(refuse, {session().CurrentUserPosition});
        const int before = count(QStringLiteral("Voucher"));
        // Boxes are counted before the click because a save without the right to add ends
        // silently: neither a voucher nor a box may come of it.
        const int shown = int(boxes.boxes().size());
        giving(QString());
        click(w->cmdSave);
        settle();
        EXPECT_EQ(count(QStringLiteral("Voucher")), before) << d.step;
        EXPECT_EQ(int(boxes.boxes().size()), shown) << d.step;
        (d.here ? db() : *other).Execute(QStringLiteral("Delete From UserProfile Where Entry = 'Account Vouchers'"));
        // The refused giving is still in the window. With the refusing row deleted the same giving
        // goes through, so the returned right was noticed as well as the lost one.
        save(w);
        EXPECT_EQ(count(QStringLiteral("Voucher")), before + 1) << d.step;
    }

    // The financial year ended before the day, then restored.
    for (const Desk& d : {Desk{"another desk", false}, Desk{"this desk", true}}) {
        (d.here ? db() : *other).Execute(QStringLiteral("Update FinancialYear Set EndDate = ?"), {day(2024, 5, 1)});
        // The year now ends on 1 May, two weeks before the giving's day, so the date check must
        // refuse it.
        const int before = count(QStringLiteral("Voucher"));
        giving(QString());
        boxes.answer(vbOK);
        click(w->cmdSave);
        settle();
        EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("The selected Date does not fall within"))) << d.step;
        EXPECT_EQ(count(QStringLiteral("Voucher")), before) << d.step;
        (d.here ? db() : *other).Execute(QStringLiteral("Update FinancialYear Set EndDate = ?"), {day(2025, 3, 31)});
        save(w);
        EXPECT_EQ(count(QStringLiteral("Voucher")), before + 1) << d.step;
    }

    // Account 42 was found by the earlier saves with an advantage; now it is gone, and the next
    // such save must notice.
    other->Execute(QStringLiteral("Delete From Account Where AccountID = 42"));
    giving(QStringLiteral("5"));
    boxes.answer(vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("The advantage account (42) is missing")));
    // Two givings at the start, two from the loop over the rights and two from the loop over the
    // year make 6. The save refused here adds none.
    EXPECT_EQ(count(QStringLiteral("Voucher")), 6);
}

TEST_F(Giving, TheFourMovesGoToDaysWithGivingsAndSayWhenThereIsNoFurther)
{
    frmGiving* w = openGiving();
    // With no giving stored there is no day to go to, so each of the four moves must say so.
    for (controls::DrawnButton* b : {w->cmdFirst, w->cmdPrev, w->cmdNext, w->cmdLast}) {
        boxes.answer(QStringLiteral("No More Records"), vbOK);
        click(b);
        settle();
        EXPECT_EQ(boxes.last().title, QStringLiteral("That's All"));
    }
    storedGiving(1, day(2024, 5, 10), 12, QStringLiteral("Anil Kumar"), 10);
    storedGiving(2, day(2024, 5, 20), 12, QStringLiteral("Anil Kumar"), 20);
    storedGiving(3, day(2024, 5, 20), 15, QStringLiteral("Beena Thomas"), 30);
    // A receipt lies in the same table on a later day. The moves must pass it by: the last day
    // with givings is 20 May, not 25 May.
    exec(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, [Date]) Values (9, 'Receipt', ?)"), {day(2024, 5, 25)});
    typeDate(w, QStringLiteral("15/5"));
    // No giving matches this name. Were the filter still in force after a move, the day reached
    // would show an empty list.
    w->txtSearch1->setText(QStringLiteral("Zed"));
    w->ModifyFields(2);   // a loaded giving: the move returns the window to a new entry
    // Puts the picker back between the two days with givings, so that the first move has one on
    // either side.
    w->dtpDate->setValue(day(2024, 5, 15));
    // The rows are one walk, and each starts where the last one ended: back to the 10th, two moves
    // that find nothing earlier, on to the 20th, two that find nothing later, then from end to
    // end. First and Last have their own words for being there already.
    const struct {
        controls::DrawnButton* button;
        const char* message;
        const char* title;
        QDateTime after;
        QStringList ids;
    } moves[] = {{w->cmdPrev, nullptr, nullptr, day(2024, 5, 10), {"1"}},
                 {w->cmdFirst, "You are at starting date", "No Back entries", day(2024, 5, 10), {"1"}},
                 {w->cmdPrev, "No More Records", "That's All", day(2024, 5, 10), {"1"}},
                 {w->cmdNext, nullptr, nullptr, day(2024, 5, 20), {"3", "2"}},
                 {w->cmdLast, "You are at Last date", "No more entries", day(2024, 5, 20), {"3", "2"}},
                 {w->cmdNext, "No More Records", "That's All", day(2024, 5, 20), {"3", "2"}},
                 {w->cmdFirst, nullptr, nullptr, day(2024, 5, 10), {"1"}},
                 {w->cmdLast, nullptr, nullptr, day(2024, 5, 20), {"3", "2"}}};
    for (const auto& m : moves) {
        // Noted before the click, so that a move that succeeds can be shown to have put up no box.
        const qsizetype shown = boxes.boxes().size();
        if (m.message)
            boxes.answer(QLatin1String(m.message), vbOK);
        click(m.button);
        settle();
        if (m.message)
            EXPECT_EQ(boxes.last().title, QLatin1String(m.title)) << m.message;
        else
            EXPECT_EQ(boxes.boxes().size(), shown);
        EXPECT_EQ(w->dtpDate->Value(), m.after);
        EXPECT_EQ(listedIds(w), m.ids);
        EXPECT_TRUE(w->txtSearch1->text().isEmpty());
        // The first move drops the loaded giving 2, and the later ones, the refused ones included,
        // must leave the window ready for a new entry.
        EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
        EXPECT_TRUE(w->txtVoucherID->text().isEmpty());
    }
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("20/05/2024"));
}

// Delete has three roads: ticked rows, the loaded entry, and the Delete key on the selected row.
// Each asks in its own words, and one that deletes must raise BooksNeedRefresh.
TEST_F(Giving, TheThreeDeletionsAskTheirQuestionsAndMarkTheBooks)
{
    // Giving i gets envelope 10 + i, and the questions show the envelope as the entry number:
    // giving 1 is asked about as Entry No. 11.
    for (int i = 1; i <= 4; ++i)
        storedGiving(i, day(2024, 5, 15), 10 + i, QStringLiteral("Person %1").arg(i), 10 * i);
    storedGiving(5, day(2024, 6, 1), 99, QStringLiteral("Later"), 5);   // the default To date
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    w->dtpDate->setValue(day(2024, 5, 15));
    w->FillDayList();
    ASSERT_EQ(listedIds(w), (QStringList{"4", "3", "2", "1"}));

    // Ticked rows: the loaded entry goes only when it is ticked too.
    w->ModifyFields(1);
    // With the list running 4, 3, 2, 1, rows 1 and 3 are givings 4 and 2. Giving 1 is loaded but
    // not ticked, and must still be there afterwards.
    w->LVDr->ListItems(1).setChecked(true);
    w->LVDr->ListItems(3).setChecked(true);
    boxes.answer(QStringLiteral("You have selected to delete 2 entries of Giving\n\nAre you sure to Delete these entries?"), vbNo);
    click(w->cmdDelete);
    settle();
    // After No, all five givings stand and the books are not marked. The ticks stay as well, so
    // the second click asks about the same two.
    EXPECT_EQ(count(QStringLiteral("Voucher")), 5);
    EXPECT_FALSE(session().BooksNeedRefresh);
    boxes.answer(vbYes).answer(QStringLiteral("2 Entries Deleted Succesfully"), vbOK);
    click(w->cmdDelete);
    settle();
    // The last box is the one that reports the deletion, so the question is the one before it.
    EXPECT_EQ(boxes.boxes()[boxes.boxes().size() - 2].icon(), vb::vbQuestion);
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("VoucherID In (2, 4)")), 0);
    EXPECT_EQ(count(QStringLiteral("Tran"), QStringLiteral("VoucherID In (2, 4)")), 0);
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("VoucherID = 1")), 1);
    EXPECT_TRUE(session().BooksNeedRefresh);
    // The window goes back to its opening state, whose day is that of the latest giving, 1 June;
    // the day that was listed is not kept.
    EXPECT_EQ(w->dtpDate->Value(), day(2024, 6, 1));   // the default To date
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("01/06/2024"));
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_EQ(keyTarget(), w->txtDate);

    // Nothing ticked and nothing loaded: nothing happens.
    session().BooksNeedRefresh = false;
    click(w->cmdDelete);
    settle();
    EXPECT_FALSE(session().BooksNeedRefresh);

    // The loaded entry.
    w->ModifyFields(3);
    // With no row ticked, the same button turns to the loaded entry, asks about it by kind and
    // date, and deletes giving 3.
    boxes.answer(QStringLiteral("Entry : Giving\nDate: 15-05-2024\n\n\nAre you sure to Delete this entry?"), vbYes)
        .answer(QStringLiteral("Giving Deleted Succesfully"), vbOK);
    click(w->cmdDelete);
    settle();
    EXPECT_EQ(boxes.boxes()[boxes.boxes().size() - 2].title, QStringLiteral("Confirm Delete"));
    EXPECT_EQ(count(QStringLiteral("Tran"), QStringLiteral("VoucherID = 3")), 0);
    EXPECT_TRUE(session().BooksNeedRefresh);
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(w->txtVoucherID->text().isEmpty());

    // The Delete key: the selected row only; the upper half stays.
    w->dtpDate->setValue(day(2024, 5, 15));
    // Giving 1 is both loaded and, as the one left on the day, in row 1. The key works on the row,
    // so the loaded copy has to outlive its stored giving.
    w->ModifyFields(1);
    session().BooksNeedRefresh = false;
    click(w->LVDr, w->LVDr->ListItems(1).item());
    boxes.answer(QStringLiteral("Are you sure to delete this entry\nEntry No. : 11\nName : Person 1"), vbYes)
        .answer(QStringLiteral("Entry has been deleted successfully"), vbOK);
    pressKey(w->LVDr, Qt::Key_Delete);
    settle();
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("VoucherID = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("Tran"), QStringLiteral("VoucherID = 1")), 0);
    EXPECT_TRUE(session().BooksNeedRefresh);
    EXPECT_TRUE(listedIds(w).isEmpty());
    // The upper half still shows giving 1 although it is deleted; what its Save then says is
    // checked in the next test.
    EXPECT_EQ(w->txtVoucherID->text(), QStringLiteral("1"));
}

// The loaded giving's Delete checks what was read against another desk's
// change; deleted by the Delete key, it stays shown, and its save is told
// that it was deleted here.
TEST_F(Giving, ADeleteOverAnotherDesksChangeAsksAndASaveAfterTheKeyIsToldItWentHere)
{
    // The two halves use the same loaded giving: first Delete meets a change from elsewhere and is
    // called off, then the Delete key removes the giving from under the window.
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString());
    save(w);
    w->ModifyFields(1);
    otherDesk()->Execute(QStringLiteral("Update Voucher Set LongNarration = 'Theirs' Where VoucherID = 1"));
    // Two boxes follow one another: the usual question is answered Yes, and the change found after
    // it is answered No. The giving then stays stored and loaded.
    boxes.answer(vbYes).answer(changedAtAnotherDeskAtDelete(QStringLiteral("giving")), vbNo);
    click(w->cmdDelete);
    settle();
    EXPECT_EQ(count(QStringLiteral("Voucher"), QStringLiteral("VoucherID = 1")), 1);
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));

    click(w->LVDr, w->LVDr->ListItems(1).item());
    boxes.answer(vbYes).answer(QStringLiteral("Entry has been deleted successfully"), vbOK);
    pressKey(w->LVDr, Qt::Key_Delete);
    settle();
    ASSERT_EQ(w->txtVoucherID->text(), QStringLiteral("1"));
    // The message says "here", not "at another desk", because this program deleted the giving
    // itself. The save writes nothing, neither over the old identifier nor as a new giving.
    boxes.answer(QStringLiteral("This giving was deleted here.\rNothing was saved."), vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
    EXPECT_EQ(count(QStringLiteral("Tran")), 0);
}

// A giving saved and deleted in a year already carried forward: each says,
// once its whole write has committed, that the next year's openings no
// longer follow; no box stands inside the write, where it would keep every
// other desk's save out.
TEST_F(Giving, ASaveAndADeleteInAYearCarriedForwardTellItOnceTheirWriteIsDone)
{
    // Sets up the next year before the window opens. The returned value names that year in the
    // warning and is what both checks below look for.
    const QString next = carryYearForward(connections().OrganisationFolder, programFolder.path(), true);
    desks::LogIn(connections().OrganisationFolder, QStringLiteral("Asha"));
    frmGiving* w = openGiving();
    typeDate(w, QStringLiteral("15/5"));
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString());
    // Answers the warning, which comes ahead of the save's own message; save deals with the
    // latter. That makes two boxes, with the warning first.
    boxes.answer(vbOK);
    save(w);
    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.messages().join('|').toStdString();
    EXPECT_TRUE(isCarriedForwardWarning(boxes.boxes()[0], next)) << boxes.boxes()[0].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Voucher")), 1);

    w->ModifyFields(1);
    boxes.clear();
    // The question comes first, then the warning, then the report, so the warning is box 1 counted
    // from 0. It stands after the question because it is shown once the deletion is done.
    boxes.answer(vbYes).answer(vbOK).answer(QStringLiteral("Giving Deleted Succesfully"), vbOK);
    click(w->cmdDelete);
    settle();
    ASSERT_EQ(boxes.boxes().size(), 3) << boxes.messages().join('|').toStdString();
    EXPECT_TRUE(isCarriedForwardWarning(boxes.boxes()[1], next)) << boxes.boxes()[1].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
    // The login was made for this test alone and is ended with it.
    desks::LogOut();
}

// Entries deleted at another desk since the day list showed them: a Delete
// of the ticked rows counts only what it deleted and names the ones gone,
// and the Delete key on a row gone says so and deletes nothing.
TEST_F(Giving, ADeleteOfEntriesGoneSinceListedCountsWhatItDeletedAndNamesTheRest)
{
    const QDateTime shown = day(2024, 5, 15);
    // Givings and pledges go through the same steps, so a row holds just what differs: the noun in
    // the message, the table, how an entry is stored and which window opens. The lambdas name the
    // base window as their return type to fit the one member.
    const struct {
        const char* noun;
        const char* table;
        std::function<void(double id)> store;   // one entry of the shown day, envelope 10 + id
        std::function<DayEntriesWindow*()> open;
    } kinds[] = {
        {"giving", "Voucher",
         [&](double id) { storedGiving(id, shown, 10 + id, QStringLiteral("Person %1").arg(id), 10 * id); },
         [this]() -> DayEntriesWindow* { return openGiving(); }},
        {"pledge", "Pledge",
         [&](double id) {
             exec(QStringLiteral("Insert Into Pledge (VoucherID, TransactionType, EnvNo, [Date], AccountID, AccountName,"
                                   " PersonID, PersonName, TotalAmount, Frequency)"
                                   " Values (?, 'Pledge', ?, ?, 201, 'Offertory', 1, ?, ?, 'Weekly')"),
                    {id, 10 + id, shown, QStringLiteral("Person %1").arg(id), 10 * id});
         },
         [this]() -> DayEntriesWindow* { return openPledge(); }},
    };
    const auto other = otherDesk();
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.noun);
        const QString table = QLatin1String(k.table);
        for (double id : {1, 2, 3})
            k.store(id);
        DayEntriesWindow* w = k.open();
        // Sets the day again as well as refilling, since a deletion takes the window back to its
        // default day.
        const auto list = [&] {
            w->dtpDate->setValue(shown);
            w->FillDayList();
        };
        list();
        ASSERT_EQ(listedIds(w), (QStringList{"3", "2", "1"}));
        other->Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where VoucherID = 2"));
        // Ticks all three rows, the middle one already gone from the file. The list still shows
        // it, as it was not refilled after the other desk's deletion.
        for (int i = 1; i <= 3; ++i)
            w->LVDr->ListItems(i).setChecked(true);
        // The count is of rows really deleted, 2 and not 3. The one that was gone is named by its
        // envelope, 10 + 2 = 12, and its person.
        boxes.answer(vbYes).answer(QStringLiteral("2 Entries Deleted Succesfully\r\r"
                                                  "Deleted in another window or at another desk since they were listed:\r"
                                                  "Entry No. : 12, Name : Person 2"),
                                   vbOK);
        click(w->cmdDelete);
        settle();
        EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
        EXPECT_EQ(count(table), 0);

        // Starts the second half with one entry, listed and then deleted elsewhere, so the Delete
        // key falls on a row with nothing behind it.
        k.store(4);
        list();
        ASSERT_EQ(listedIds(w), QStringList{"4"});
        other->Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where VoucherID = 4"));
        click(w->LVDr, w->LVDr->ListItems(1).item());
        boxes.answer(vbYes).answer(QStringLiteral("This ") + QLatin1String(k.noun) +
                                       QStringLiteral(" was deleted in another window or at another desk since it was listed."),
                                   vbOK);
        pressKey(w->LVDr, Qt::Key_Delete);
        settle();
        // The row goes from the list even though the key deleted nothing.
        EXPECT_TRUE(listedIds(w).isEmpty());
        // Both answers were used, so the question and the explanation were each shown.
        EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
        w->Unload();
        settle();
    }
}

// A rewrite by identifier of a giving or pledge no longer stored, by a
// caller that passes nothing its window read: told deleted, and nothing is
// written back under the identifier.
TEST_F(Giving, ARewriteOfAnEntryNoLongerStoredWritesNothing)
{
    // Entry 1 is stored and entry 7 is not. The rewrites ask for 7, and entry 1 must come through
    // unchanged.
    storedGiving(1, day(2024, 5, 15), 12, QStringLiteral("Anil Kumar"), 100);
    const struct {
        const char* kind;
        std::function<void()> rewrite;   // of entry 7, which is not stored
    } cases[] = {
        {"giving",
         [&] {
             // The full name is needed because the fixture in this namespace is called Giving too
             // and would be found first.
             palvo::Giving g;
             g.PersonID = 1;
             g.PersonName = QStringLiteral("Anil Kumar");
             g.IncomeID = 201;
             g.IncomeName = QStringLiteral("Offertory");
             g.ModeID = 1;
             g.ModeName = QStringLiteral("Cash");
             g.Date = day(2024, 5, 15);
             g.Amount = 50;
             // Calls the store function itself, without a window, so the refusal has to come from
             // the write and not from a check made by the form.
             SaveGiving(db(), g, 7);
         }},
        {"pledge",
         [&] {
             palvo::Pledge p;
             p.PersonID = 1;
             p.PersonName = QStringLiteral("Anil Kumar");
             p.AccountID = 201;
             p.AccountName = QStringLiteral("Offertory");
             p.Date = p.FromDate = day(2024, 5, 15);
             p.ToDate = day(2025, 5, 15);
             p.TotalAmount = 50;
             SavePledge(db(), p, 7);
         }},
    };
    const QStringList before = everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Giving and pledge raise the same number for an entry that is gone, so a caller can treat
        // the two alike.
        EXPECT_EQ(RaisedNumber(c.rewrite), 3167);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(count(QStringLiteral("Pledge")), 0);
    }
}

TEST_F(Giving, TheDeleteKeyDoesNothingForAUserRefusedDeletion)
{
    // The third letter is the right to delete. The button is hidden by it, but the key in the list
    // is a way round the button and has to ask for the right itself.
    rights(QStringLiteral("Account Vouchers"), {"Y", "Y", "N", "Y", "Y"});
    storedGiving(1, day(2024, 5, 15), 11, QStringLiteral("Person 1"), 10);
    frmGiving* w = openGiving();
    EXPECT_FALSE(w->cmdDelete->isVisibleTo(w));
    w->dtpDate->setValue(day(2024, 5, 15));
    w->FillDayList();
    click(w->LVDr, w->LVDr->ListItems(1).item());
    pressKey(w->LVDr, Qt::Key_Delete);
    settle();
    EXPECT_EQ(count(QStringLiteral("Voucher")), 1);
}

// The button serves two rights in turn: Add while the window takes a new giving, Modify while one
// is loaded. Each change of mode must therefore decide again whether it shows.
TEST_F(Giving, TheSaveButtonFollowsTheRightOfItsMode)
{
    rights(QStringLiteral("Account Vouchers"), {"N", "Y", "Y", "N", "Y"});
    storedGiving(1, day(2024, 5, 15), 11, QStringLiteral("Person 1"), 10);
    frmGiving* w = openGiving();
    EXPECT_FALSE(w->cmdSave->isVisibleTo(w));   // Add refused
    EXPECT_FALSE(w->cmdPrint->isVisibleTo(w));
    w->ModifyFields(1);
    EXPECT_TRUE(w->cmdSave->isVisibleTo(w));    // Modify allowed
    boxes.answer(QStringLiteral("No More Records"), vbOK);
    click(w->cmdPrev);   // nowhere to go: the entry stays loaded
    settle();
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(w->cmdSave->isVisibleTo(w));
    // Gives the move to the next day somewhere to go. It drops the loaded entry and so returns to
    // adding, which this user may not do, and the button disappears.
    storedGiving(2, day(2024, 5, 16), 11, QStringLiteral("Person 1"), 10);
    click(w->cmdNext);
    settle();
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_FALSE(w->cmdSave->isVisibleTo(w));
}

TEST_F(Giving, F3OnTheIncomeAccountsAddsAnAccountThatIsSelectedOnReturn)
{
    frmGiving* w = openGiving();
    pick(w->cboPersonName, QStringLiteral("Beena Thomas"));
    focusList(w->cboAccountName);
    pressKey(Qt::Key_F3);
    settle();
    // Records which list F3 was pressed on, so that the window knows on its return which one gets
    // the new account.
    EXPECT_EQ(w->ListToRefresh, 1);
    auto masters = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts"));
    ASSERT_EQ(masters.size(), 1);
    auto* m = static_cast<frmAccounts*>(masters[0]);
    // The account master opens with an income group already chosen, so the new account will belong
    // in the list the user came from.
    EXPECT_EQ(GetComboId(m->cboAccountsGroupName), 26);
    m->txtAccountName->setText(QStringLiteral("Harvest Fund"));
    boxes.answer(QStringLiteral("New Account has been Added."), vbOK);
    m->cmdAdd_Click();
    settle();
    const double id = vb::CDbl(value(QStringLiteral("Select AccountID From Account Where AccountName = 'Harvest Fund'")));
    // The new account is taken up when the giving window becomes active again. The list is filled
    // anew then, and the person chosen before must survive it.
    showActive(w);
    settle();
    EXPECT_EQ(GetComboId(w->cboAccountName), id);
    EXPECT_EQ(w->cboPersonName->currentText(), QStringLiteral("Beena Thomas"));
}

// The account the master hands back is chosen once: the user's later choice
// is what every later activation keeps, and what a Save clicked while another
// window is in front stores. The comment typed before F3 on the comments
// stays through the trip to the narration master.
TEST_F(Giving, AHandBackAppliesOnceAndASaveFromAnotherWindowStoresTheUsersChoice)
{
    // A second income account, stored before the window opens so that it is in the list. It is the
    // choice the user makes later, against the account handed back.
    exec(QStringLiteral("Insert Into Account (AccountID, AccountName, PrintName, AccountsGroupID, AccountsGroupName, OpBal,"
                        " DC, Tag) Values (203, 'Late Fees', 'Late Fees', 26, 'Direct Income', 0, 'C', 'N')"));
    frmGiving* w = openGiving();
    focusList(w->cboAccountName);
    pressKey(Qt::Key_F3);
    settle();
    auto masters = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts"));
    ASSERT_EQ(masters.size(), 1);
    auto* m = static_cast<frmAccounts*>(masters[0]);
    m->txtAccountName->setText(QStringLiteral("Harvest Fund"));
    boxes.answer(QStringLiteral("New Account has been Added."), vbOK);
    click(m->cmdAdd);
    settle();
    showActive(w);
    settle();
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Harvest Fund"));

    // Chosen after the hand-back was applied. From here on, "Harvest Fund" turning up again would
    // mean that the hand-back was used twice.
    chooseComboItem(w->cboAccountName, QStringLiteral("Late Fees"));
    closePopup();
    fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString(), QStringLiteral("Late Fees"));
    enter(w->txtDate, QStringLiteral("15/5"));
    // The comment typed, then F3 on the comments to add a standard one.
    focus(w->cboShortNarration);
    settle();
    typeText(QStringLiteral("Harvest thanks"));
    closePopup();
    pressKey(w->cboShortNarration, Qt::Key_F3);
    settle();
    // Looked up by name and then checked for its type, so the test stops here if F3 opened no
    // narration master.
    auto* n = dynamic_cast<frmStdNarration*>(findWindow(QStringLiteral("frmStdNarration")));
    ASSERT_TRUE(n);
    n->txtStdNarrationName->setText(QStringLiteral("Sunday offertory"));
    forms::setListIndex(n->cboEntry, n->cboEntry->findText(QStringLiteral("Giving")));
    click(n->cmdSave);   // closes itself, no box
    settle();
    showActive(w);
    settle();
    // The new standard comment has come into the list, while the box keeps the user's own words
    // and does not jump to the new entry.
    EXPECT_EQ(w->cboShortNarration->findText(QStringLiteral("Sunday offertory")), 0);
    EXPECT_EQ(w->cboShortNarration->currentText(), QStringLiteral("Harvest thanks"));

    // A tab change away and back, then Save clicked while the pledge window is in front.
    frmPledge* other = openPledge();
    // The first of the later activations, with no save in between, so a wrong choice shows here
    // before it can reach the file.
    showActive(w);
    settle();
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Late Fees"));
    showActive(other);
    settle();
    boxes.answer(QStringLiteral(" Saved Successfully"), vbOK);
    click(w->cmdSave);   // the press brings the window forward first
    settle();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(forms::MdiHost::current()->activeForm(), w);
    // Reads the income account and the comment in one row, so a single comparison covers what both
    // trips could have spoiled. The credit posting is checked too, as it stores the account's name
    // for itself.
    EXPECT_EQ(str(value(QStringLiteral("Select PartyName & '|' & LongNarration From Voucher Where TransactionType = 'Giving'"))),
              QStringLiteral("Late Fees|Harvest thanks"));
    EXPECT_EQ(str(value(QStringLiteral("Select AccountName From Tran Where DC = 'C' And TranType = 'Giving'"))),
              QStringLiteral("Late Fees"));
}

// The balance beside a list is the chosen account's as soon as it is
// chosen, not the one picked before until the box is left.
TEST_F(Giving, TheBalanceBesideAListFollowsTheChoiceAtOnce)
{
    // Gives Offertory a credit of 100, so its balance differs from the 0.00 of the other accounts
    // and a label left behind can be told from a right one.
    storedGiving(1, day(2024, 5, 15), 12, QStringLiteral("Anil Kumar"), 100);
    frmGiving* w = openGiving();
    showActive(w);
    // Chosen with the arrow keys in the list, as the user moves through it.
    focusList(w->cboAccountName);
    ASSERT_EQ(w->cboAccountName->currentText(), QStringLiteral("Building Fund"));
    // One step down leads to an account that is not Offertory, and its balance of 0.00 must show
    // while the keys are still in the list.
    pressKey(Qt::Key_Down);
    EXPECT_NE(w->cboAccountName->currentText(), QStringLiteral("Offertory"));
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("(Bal. = Rs. 0.00 Dr.)"));
    typeText(QStringLiteral("Offertory"));   // the list's own search
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Offertory"));
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("(Bal. = Rs. 100.00 Cr.)"));
    focusList(w->cboAccountName1);
    // The payment mode's label is filled in the same way, from the arrow key alone.
    pressKey(Qt::Key_Down);
    EXPECT_EQ(w->lblBalance1->text(), QStringLiteral("(Bal. = Rs. 0.00 Dr.)"));
    // A choice the program makes (a load) shows no balance of another account.
    w->ModifyFields(1);
    // Loading a giving changes both lists without the user. The label is emptied, since the 100.00
    // shown before belonged to a choice that is no longer the user's.
    EXPECT_EQ(w->lblBalance->text(), QString());
}

} // namespace
} // namespace palvo::test::members
