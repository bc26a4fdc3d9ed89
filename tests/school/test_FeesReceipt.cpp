// The fees receipt from the Entries menu: its totals as lines are added and
// amounts typed, the save of a voucher with its fee lines and postings, the
// refusals that keep the books balanced, the key releases, numbering and the
// lock, and a save that fails part-way.

#include "SchoolFixture.h"

#include "common/modStudentFees.h"
#include "platform/forms/Controls.h"
#include "school/modFeesReceipt.h"
#include "support/OtherDesk.h"

#include <QFile>

#include <sqlite3.h>

namespace palvo::test::school {
namespace {

using vb::vbOK;

// Adds ways to read the books back as text and a worked receipt that several tests start from. The
// usual pattern is to take everything() before a save that should fail and to compare it
// afterwards.
class FeesReceiptTest : public SchoolTest {
protected:
    // Uses the program's own month function on the current date, so the expected narration is
    // right on whichever day the test runs.
    static QString ReceiptMonthOfToday() { return ReceiptMonth(QDateTime(QDate::currentDate(), QTime(0, 0))); }
    // Every cell of a row, by column name, "<null>" for Null.
    QString cell(const QString& table, const QString& column, const QString& where, const QVariantList& params = {})
    {
        // Column and condition are joined into the statement as text, so an expression such as
        // Count(*) can stand in for a column.
        const QVariant v = value(QStringLiteral("Select ") + column + QStringLiteral(" From ") + table +
                                     QStringLiteral(" Where ") + where,
                                 params);
        return vb::IsNull(v) ? QStringLiteral("<null>") : vb::CStr(v);
    }
    double balance(double account)
    {
        // The date lies well after the 2024 receipt this is used on, so its postings are counted.
        // Debits come out positive and credits negative; a Null balance counts as 0, and rounding
        // removes the binary remainder of the sums.
        return vb::Round(vb::CDbl(vb::Nz(GetBalanceAsOn(account, day(2030, 1, 1)), 0)), 2);
    }
    // The postings, one "Account|DC|Amount|ShortNarration" each, in write order.
    QStringList postings(double voucherId)
    {
        QStringList out;
        // AccountName is read too and ends each string as a fifth field. Sorting by rowid gives
        // the order of insertion, which the expected lists depend on.
        auto rs = db().OpenRecordset(QStringLiteral("Select AccountID, DC, Amount, ShortNarration, AccountName From Tran"
                                                    " Where VoucherID = ? Order By rowid"),
                                     {voucherId});
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < 5; ++i)
                row << vb::CStr(vb::Nz(rs->Fields(i).Value(), QStringLiteral("<null>")));
            out << row.join(u'|');
        }
        return out;
    }
    // Everything the books hold of the fees: voucher, lines and postings.
    QStringList everything()
    {
        QStringList out;
        // Tables are read whole and in a fixed order, so a row added, removed or altered in one of
        // them makes two snapshots differ. A cash receipt with one line gives four strings: one
        // voucher, one fee line and two postings.
        for (const char* table : {"Voucher", "FeesTransaction", "Tran"}) {
            auto rs = db().OpenRecordset(QStringLiteral("Select * From ") + QLatin1String(table));
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList row;
                for (int i = 0; i < rs->FieldCount(); ++i)
                    row << vb::CStr(vb::Nz(rs->Fields(i).Value(), QStringLiteral("<null>")));
                out << row.join(u'|');
            }
        }
        return out;
    }
    // The receipt of the worked example up to its save: old balance 500, lines
    // of 1000 and 250.50 with the rate 10 typed before the second, late fees
    // 50, 1600 received in the bank by cheque.
    frmMiscFeesReceipt* workedExample()
    {
        // Has to be set before the student is looked up, because the lookup is what copies ON1
        // into the Old Balance box.
        exec(QStringLiteral("Update Account Set ON1 = 500 Where AccountID = 501"));
        frmMiscFeesReceipt* w = openReceipt();
        // The ASSERT macros need a function returning void, so failure is recorded with EXPECT and
        // reported to the caller as a null pointer.
        EXPECT_TRUE(w);
        if (!w)
            return nullptr;
        newReceipt(w);
        // Set after New, which puts a date of its own into the box. The month of this date becomes
        // the "May" in the voucher and in the fee postings.
        w->dtpDate->setValue(day(2024, 5, 15));
        EXPECT_EQ(w->txtOldBalance->text(), QStringLiteral("500.00"));
        addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("1000"));
        // Typed before the second line, so adding that line has to apply the rate again to the
        // larger total.
        typeInto(w->txtConcessionRate, QStringLiteral("10"));
        addLine(w, QStringLiteral("Library Fees"), QStringLiteral("250.50"));
        // The total includes the old balance: 500 + 1000 + 250.50 = 1750.50. Ten per cent of that
        // is 175.05, which leaves 1575.45 net. The receipt amount follows the net fees, so the
        // balance is 0.00.
        const QList<std::pair<QLineEdit*, const char*>> totals = {
            {w->txtTotalFees, "1750.50"}, {w->txtConcessionAmt, "175.05"}, {w->txtNetFees, "1575.45"},
            {w->txtReceiptAmt, "1575.45"}, {w->txtBalAmt, "0.00"}};
        for (const auto& [b, expected] : totals)
            EXPECT_EQ(b->text(), QLatin1String(expected)) << b->objectName().toStdString();
        typeInto(w->txtLateFees, QStringLiteral("50"));
        EXPECT_EQ(w->txtNetFees->text(), QStringLiteral("1575.45"));   // late fees wait for the next recomputation
        // Typing the same rate again forces the recomputation that takes in the late fees: 1575.45
        // + 50 = 1625.45. The concession stays at 175.05, as the rate applies to the total without
        // late fees.
        typeInto(w->txtConcessionRate, QStringLiteral("10"));
        EXPECT_EQ(w->txtNetFees->text(), QStringLiteral("1625.45"));
        typeInto(w->txtReceiptAmt, QStringLiteral("1600"));
        // The balance is worked out when the receipt amount loses the focus: 1625.45 - 1600 =
        // 25.45.
        focus(w->txtBankName);
        EXPECT_EQ(w->txtBalAmt->text(), QStringLiteral("25.45"));
        // Modes other than cash are accounts, so the voucher stores 211 as its mode id and the
        // money is debited there. The bank name, cheque number and cheque date typed next end up
        // in that posting's narration.
        pickMode(w, QStringLiteral("State Bank"));
        w->txtBankName->setText(QStringLiteral("SBI"));
        w->txtChequeNo->setText(QStringLiteral("445566"));
        w->txtChequeDate->setText(QStringLiteral("12/05/2024"));
        w->txtReason->setText(QStringLiteral("Sibling"));
        return w;
    }
};

// Follows one receipt with each kind of amount in it from the window to the voucher, the fee
// lines, the postings and the account balances.
TEST_F(FeesReceiptTest, TheWorkedExampleIsPostedFieldByFieldAndTheBooksAgree)
{
    frmMiscFeesReceipt* w = workedExample();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->txtReceiptNo->text(), QStringLiteral("1"));
    save(w);
    // After a save the window is idle again: the button offers New, the entry frame is disabled
    // and the fields are empty.
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraFeesInformation->isEnabled());
    EXPECT_TRUE(w->txtRegnNo->text().isEmpty());
    EXPECT_EQ(w->LV1->ListItemsCount(), 0);

    ASSERT_EQ(count(QStringLiteral("Voucher")), 1);
    // The last name is stored empty although the student's record has Kumar, while the postings
    // take the full "Ravi Kumar". The entries marked <null> are columns the save leaves unset.
    const QList<std::pair<const char*, const char*>> voucher = {
        {"VoucherID", "1"}, {"TransactionType", "Fees Receipt"}, {"SubType", "Misc"}, {"ReceiptNo", "1"},
        {"AccountID", "501"}, {"FirstName", "Ravi"}, {"LastName", ""}, {"ClassID", "5"}, {"ClassName", "V"},
        {"CategoryID", "2"}, {"CategoryName", "General"}, {"RouteID", "3"}, {"RouteName", "North"}, {"RegnNo", "A-17"},
        {"FName", "Mr R"}, {"RollNo", "12"}, {"TotalFees", "1750.5"}, {"LateFees", "50"}, {"ConcessionRate", "10"},
        {"ConcessionAmt", "175.05"}, {"NetFees", "1625.45"}, {"reason", "Sibling"}, {"PaymentModeID", "211"},
        {"PaymentMode", "State Bank"}, {"BankName", "SBI"}, {"ChequeNo", "445566"}, {"ChequeDate", "12/05/2024"},
        {"MonthsSelected", "May"}, {"ReceiptAmt", "1600"}, {"BalAmt", "25.45"}, {"OldBalance", "500"},
        {"SectionID", "1"}, {"SectionName", "A"}, {"CasteID", "<null>"}, {"VchNo", "<null>"}, {"OT1", "<null>"}};
    for (const auto& [column, expected] : voucher)
        EXPECT_EQ(cell(QStringLiteral("Voucher"), QLatin1String(column), QStringLiteral("VoucherID = 1")), QLatin1String(expected))
            << column;
    EXPECT_EQ(vb::CDate(value(QStringLiteral("Select [Date] From Voucher"))).date(), QDate(2024, 5, 15));

    ASSERT_EQ(count(QStringLiteral("FeesTransaction"), QStringLiteral("VoucherID = 1")), 2);
    // A fee line keeps its own amount, 250.5, but repeats the receipt's figures, so its NetFees is
    // the 1625.45 of the whole receipt.
    const QList<std::pair<const char*, const char*>> line = {
        {"FeesID", "2"}, {"FeesName", "Library Fees"}, {"FeesValue", "250.5"}, {"MonthsSelected", "May"},
        {"ReceiptNo", "1"}, {"NetFees", "1625.45"}, {"PaymentMode", "State Bank"}, {"SectionName", "A"},
        {"TransactionType", "Fees Receipt"}, {"SubType", "Misc"}, {"RegnNo", "A-17"}};
    for (const auto& [column, expected] : line)
        EXPECT_EQ(cell(QStringLiteral("FeesTransaction"), QLatin1String(column), QStringLiteral("FeesID = 2")),
                  QLatin1String(expected))
            << column;

    // The old balance is credited in full and the new one debited, so the student's account
    // carries just what is still owed. Debits are 1600 + 175.05 + 25.45 = 1800.50, and credits are
    // 50 + 500 + 1000 + 250.50 = 1800.50.
    EXPECT_EQ(postings(1), (QStringList{
                               "211|D|1600|Adm No.: A-17 Rec No.: 1 SBI Chq. No.: 445566 Dt. 12/05/2024|State Bank",
                               "90|C|50|Adm No.: A-17 Rec No.: 1|Late Fees",
                               "91|D|175.05|Sibling|Fees Concession",
                               "501|C|500|Old Bal. Adj.|Ravi Kumar",
                               "501|D|25.45|[1625.45 - 1600]|Ravi Kumar",
                               "301|C|1000|May|Tuition Fees",
                               "302|C|250.5|May|Library Fees",
                           }));
    // Seven is the number of postings listed above, so each of them must carry the type, the
    // admission number and the receipt number.
    EXPECT_EQ(cell(QStringLiteral("Tran"), QStringLiteral("Count(*)"),
                   QStringLiteral("TranType = 'Fees Receipt' And SubType = 'Misc' And RegnNo = 'A-17' And ReceiptNo = '1'")),
              QStringLiteral("7"));
    // The amounts are floating-point, so both sums are rounded to two decimals before they are
    // compared.
    EXPECT_EQ(vb::Round(vb::CDbl(value(QStringLiteral("Select Sum(Amount) From Tran Where DC = 'D'"))), 2),
              vb::Round(vb::CDbl(value(QStringLiteral("Select Sum(Amount) From Tran Where DC = 'C'"))), 2));

    // Movements per account, debits positive. Student 501 moves by 25.45 - 500 = -474.55, which
    // with the opening 500 leaves the 25.45 checked below. Account 86 stays at 0 because no
    // transport line was entered.
    const QList<std::pair<double, double>> moved = {{kBank, 1600}, {90, -50},    {91, 175.05}, {86, 0},
                                                    {kTuitionAccount, -1000}, {kLibraryAccount, -250.5}, {501, -474.55}};
    for (const auto& [account, expected] : moved)
        EXPECT_DOUBLE_EQ(balance(account), expected) << account;
    // The student's fees balance moves by BalAmt less OldBalance.
    EXPECT_DOUBLE_EQ(vb::Round(vb::CDbl(GetStudentFeesBalance(501)), 2), 25.45);
    // Two boxes, the confirmation and the print question; a further message during entry or save
    // would fail here.
    EXPECT_TRUE(boxes.boxes().size() == 2) << boxes.boxes().size();
}

// Two desks' receipts for one student, each picked with the old balance of
// 500: the other desk's settles it first, so this desk's save is refused
// with the balance now and stores nothing; the student picked again brings
// that balance in, and the receipt then saves.
TEST_F(FeesReceiptTest, AnOldBalanceSettledAtAnotherDeskSinceThePickRefusesTheReceipt)
{
    frmMiscFeesReceipt* w = workedExample();
    ASSERT_TRUE(w);
    // A receipt with no fee lines that pays off the old balance alone: 500 due, 500 received. It
    // is saved through a connection of its own, so the open window still shows the 500 it read
    // earlier.
    FeesReceipt theirs;
    theirs.Date = day(2024, 5, 14);
    theirs.ReceiptNo = 90;
    theirs.ReceiptNoText = QStringLiteral("90");
    theirs.AccountID = 501;
    theirs.FirstName = QStringLiteral("Ravi");
    theirs.RegnNo = QStringLiteral("A-17");
    theirs.ClassID = 5;
    theirs.ClassName = QStringLiteral("V");
    theirs.OldBalance = 500;
    theirs.ReceiptAmt = 500;
    theirs.PaymentModeID = CashAccountID;
    theirs.PaymentMode = QStringLiteral("Cash");
    SaveFeesReceipt(*otherDesk(), theirs);
    // Taken after the other desk's save, so their voucher is part of the picture and the
    // comparison shows only what this desk writes.
    const QStringList before = everything();

    boxes.answer(QStringLiteral("The old balance of Ravi Kumar is 0.00 now, not 500.00: it was settled at another desk since"
                                " the student was picked; nothing was saved.\rPick the student again."),
                 vbOK);
    click(w->cmdNew);
    settle();
    closePopup();
    EXPECT_EQ(everything(), before);
    // The button still reads Save, so the receipt stays open and can be corrected.
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));

    // Only the student is picked again. The fee lines are not entered a second time, yet the save,
    // which refuses a receipt without lines, is expected to go through.
    lookUp(w, QStringLiteral("A-17"));
    EXPECT_EQ(w->txtOldBalance->text(), QStringLiteral("0.00"));
    // Clears what was recorded so far, so that message 0 below is the first one of the second
    // save. The first answer names no text; the check on how the message starts stands in for it.
    boxes.clear();
    boxes.answer(vbOK).answer(QStringLiteral("Do you want to Print Slip"), vb::vbNo);
    click(w->cmdNew);
    settle();
    closePopup();
    EXPECT_TRUE(boxes.messages().value(0).startsWith(QStringLiteral("New Fees has been Added."))) << boxes.messages().join(u'|').toStdString();
    // One voucher from the other desk and one from this desk; the refused attempt left none.
    EXPECT_EQ(count(QStringLiteral("Voucher")), 2);
    EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
}

// The student moved to another class at another desk since the pick: the
// receipt is refused, not written under the class it no longer is; a rename
// of the class alone is followed.
TEST_F(FeesReceiptTest, AClassChangedAtAnotherDeskSinceThePickRefusesTheReceipt)
{
    frmMiscFeesReceipt* w = workedExample();
    ASSERT_TRUE(w);
    const auto other = otherDesk();
    // Both the class id and the name change here, from 5 and V to 6 and VI, and this is what the
    // save refuses.
    other->Execute(QStringLiteral("Update Account Set ClassID = 6, ClassName = 'VI' Where AccountID = 501"));
    const QStringList before = everything();
    boxes.answer(QStringLiteral("Ravi Kumar is in the class VI now, not V: it was changed at another desk since the student"
                                " was picked; nothing was saved.\rPick the student again."),
                 vbOK);
    click(w->cmdNew);
    settle();
    closePopup();
    EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));

    // The id is back at the 5 that was picked and only the name differs. The save goes through
    // without a new pick and writes the current name, so the id decides whether the class has
    // changed.
    other->Execute(QStringLiteral("Update Account Set ClassID = 5, ClassName = 'Fifth' Where AccountID = 501"));
    boxes.clear();
    boxes.answer(vbOK).answer(QStringLiteral("Do you want to Print Slip"), vb::vbNo);
    click(w->cmdNew);
    settle();
    closePopup();
    EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("Select ClassName From Voucher Where AccountID = 501")).toString(), QStringLiteral("Fifth"));
    // The fee lines repeat the class name, so they must show the new one as well as the voucher.
    EXPECT_EQ(count(QStringLiteral("FeesTransaction"), QStringLiteral("ClassName <> 'Fifth'")), 0);
}

// A message OK'd drops the Fees Head list; a click on Amount then takes the
// focus there, and the amount typed goes into Amount, not into the head.
TEST_F(FeesReceiptTest, AClickOnAmountRightAfterAMessageTakesTheAmount)
{
    frmMiscFeesReceipt* w = openReceipt();
    ASSERT_TRUE(w);
    newReceipt(w);
    // With a student but no lines the save is refused, and once the message is answered the window
    // drops the list of heads.
    boxes.answer(QStringLiteral("No Fees has been added to save"), vbOK);
    click(w->cmdNew);
    // The open list is the condition under test, so closePopup is not called between the message
    // and the click.
    ASSERT_TRUE(w->cboFeesName->view()->isVisible());
    // Kept to show that the typed 100 did not end up in the editable box of heads.
    const QString head = w->cboFeesName->currentText();
    clickOnScreen(w->txtAmount);
    typeText(QStringLiteral("100"));
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("100"));
    EXPECT_EQ(w->cboFeesName->currentText(), head);
}

// Lines for the same head are added together when posted: 400 + 100 gives one credit of 500 to
// account 301. The three lines are still stored separately. A transport line has the head id 0 and
// is credited to account 86.
TEST_F(FeesReceiptTest, RepeatedHeadsPostOnceAndTheTransportLineGoesTo86)
{
    frmMiscFeesReceipt* w = openReceipt();
    newReceipt(w);
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("400"));
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("100"));
    addLine(w, QStringLiteral("Transport Fees"), QStringLiteral("300"));
    ASSERT_EQ(w->LV1->ListItemsCount(), 3);
    // List items count from 1. The item's own text is the head's id, the first sub-item is the
    // name and the second is the amount.
    EXPECT_EQ(w->LV1->ListItems(3).Text(), QStringLiteral("0"));
    EXPECT_EQ(w->LV1->ListItems(3).SubItems(1), QStringLiteral("Transport Fees"));
    EXPECT_EQ(w->txtReceiptAmt->text(), QStringLiteral("800.00"));
    save(w);
    EXPECT_EQ(count(QStringLiteral("FeesTransaction")), 3);
    // The date was left as New proposed it, which is today while the books hold no voucher, so the
    // month is today's. For cash the narration stops after the receipt number, with no bank or
    // cheque part.
    EXPECT_EQ(postings(1), (QStringList{"1|D|800|Adm No.: A-17 Rec No.: 1|Cash", "301|C|500|" + ReceiptMonthOfToday() + "|Tuition Fees",
                                        "86|C|300|" + ReceiptMonthOfToday() + "|Transport Fees"}));
}

TEST_F(FeesReceiptTest, RefusalsWriteNothingAndKeepTheWindow)
{
    frmMiscFeesReceipt* w = openReceipt();
    // Starts a receipt without looking up a student, which is the state the first case needs.
    click(w->cmdNew);
    settle();
    closePopup();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;
    };
    // Each case starts from the student's receipt without lines, paid in cash.
    const auto fresh = [&] {
        lookUp(w, QStringLiteral("A-17"));
        // Emptying the list from code does not run the window's own removal of a line, so the
        // totals are recalculated by hand. Late fees are cleared first, so that this recalculation
        // no longer counts those left by an earlier case.
        w->LV1->clearItems();
        w->txtLateFees->clear();
        w->RecalculateFeesTotals();
        forms::setListIndex(w->cboPaymentMode, w->cboPaymentMode->findText(QStringLiteral("Cash")));
    };
    // The order matters: "no student" has to come first, because the other cases look up A-17 and
    // nothing takes the student out again.
    const QList<Case> cases = {
        {"no student", [] {}, QStringLiteral("Please select a student")},
        {"no line", fresh, QStringLiteral("No Fees has been added to save")},
        {"a line without a head",
         [&] {
             fresh();
             // No head is called Sports, so addLine types the name and the line has nothing to
             // post to.
             addLine(w, QStringLiteral("Sports"), QStringLiteral("100"));
         },
         QStringLiteral("Fees line \"Sports\" has no Fees Head and can not be posted. Please choose its Fees Head.")},
        {"money without a mode",
         [&] {
             fresh();
             addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("100"));
             // Cleared after the line is added, so that there is an amount to receive but no
             // account to debit.
             forms::setListIndex(w->cboPaymentMode, -1);
         },
         QStringLiteral("Please select the Payment Mode of the Receipt Amt.")},
        {"typed totals that do not agree",
         [&] {
             fresh();
             addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("100"));
             // The receipt amount stays at 100.00, while fees and late fees come to 100 + 20 =
             // 120.00. These are the two figures in the message.
             typeInto(w->txtLateFees, QStringLiteral("20"));   // not yet in the net fees
         },
         QStringLiteral("The amounts do not agree: Receipt Amt, Concession Amt and Balance Amt (100.00) must equal the Fees,"
                        " Late Fees and Old Balance (120.00). Please check the amounts.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Noted after the case is arranged and before the click, so the checks below show that the
        // refusal leaves the user's entries as they were.
        const int lines = w->LV1->ListItemsCount();
        const QString received = w->txtReceiptAmt->text();
        boxes.answer(c.message, vbOK);
        click(w->cmdNew);
        settle();
        closePopup();
        EXPECT_EQ(boxes.last().text, c.message);
        EXPECT_EQ(boxes.last().title, QString());
        // The three counts are added together, so a single row in any of the tables makes the sum
        // differ from 0.
        EXPECT_EQ(count(QStringLiteral("Voucher")) + count(QStringLiteral("Tran")) + count(QStringLiteral("FeesTransaction")), 0);
        EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
        EXPECT_EQ(w->LV1->ListItemsCount(), lines);
        EXPECT_EQ(w->txtReceiptAmt->text(), received);
    }
}

TEST_F(FeesReceiptTest, AFailedSaveChangesNothingNewOrChanged)
{
    frmMiscFeesReceipt* w = openReceipt();
    newReceipt(w);
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("100"));
    save(w);
    const QStringList before = everything();
    // One voucher, one fee line, the cash debit and the credit of the head.
    ASSERT_EQ(before.size(), 4);

    // The postings refuse their last row (the fee head's credit).
    raw("Create Trigger fail_head Before Insert On Tran When New.AccountID = 301"
        " Begin Select Raise(Abort, 'disk full'); End");
    // The head's credit comes after the cash debit in the order of posting, so the trigger stops
    // the save when part of it is already written. Unchanged books mean that this part was undone
    // as well.
    newReceipt(w, QStringLiteral("A-18"));
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("200"));
    // No text is given, so the answer fits whatever message comes; the lines below check its
    // wording.
    boxes.answer(vbOK);
    click(w->cmdNew);
    settle();
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error No. : "))) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("disk full")));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    // No voucher id is kept from the failed attempt, so the window still treats the receipt as
    // new.
    EXPECT_TRUE(w->txtVoucherID->text().isEmpty());
    EXPECT_EQ(w->LV1->ListItemsCount(), 1);

    // A change that fails keeps the receipt it was changing.
    boxes.answer(kCancel(), vb::vbYes);
    // Opens the stored receipt in the same window, which still holds the unsaved one for A-18;
    // that is why the cancel question is answered first.
    OpenFeesReceipt(1);
    settle();
    ASSERT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    // The receipt still has its tuition line, so saving the change posts to account 301 again and
    // meets the same trigger.
    addLine(w, QStringLiteral("Library Fees"), QStringLiteral("5"));
    boxes.answer(vbOK);
    click(w->cmdNew);
    settle();
    // The snapshot includes the stored receipt's own rows, so its old lines and postings must have
    // survived the failed change.
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
}

// What a receipt names, deleted at another desk while it was entered,
// stops the save, named: no posting to an account or head that is gone.
TEST_F(FeesReceiptTest, AStudentHeadOrAccountDeletedAtAnotherDeskStopsTheReceiptAndIsNamed)
{
    // Each case pairs a delete with the name the refusal must mention. The head and its account
    // are both called Tuition Fees, so cases two and four expect the same words for different
    // missing rows.
    const struct {
        const char* gone;    // the other desk's delete
        const char* named;
    } cases[] = {
        {"Delete From Account Where AccountID = 501", "Ravi"},
        {"Delete From Fees Where FeesID = 1", "Tuition Fees"},
        {"Delete From Account Where AccountID = 211", "State Bank"},
        {"Delete From Account Where AccountID = 301", "Tuition Fees"},
    };
    frmMiscFeesReceipt* w = openReceipt();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gone);
        newReceipt(w);
        addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("100"));
        // Puts account 211 into the receipt, so that deleting the bank touches something the
        // receipt names.
        pickMode(w, QStringLiteral("State Bank"));
        // Runs after the receipt is filled in, so the window holds ids that no longer exist when
        // Save is pressed.
        otherDesk()->Execute(QLatin1String(c.gone));
        const QStringList before = everything();
        boxes.answer(goneAtAnotherDesk(QLatin1String(c.named)), vbOK);
        click(w->cmdNew);
        settle();
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
        EXPECT_TRUE(w->txtVoucherID->text().isEmpty());
        // The next case starts afresh, from the fixture's records.
        boxes.answer(kCancel(), vb::vbYes);
        // Answering Yes gives up the receipt and leaves the window idle, as newReceipt needs at
        // the top of the next round; the same window is used throughout.
        click(w->cmdClose);
        settle();
        // Whichever row the case removed, the accounts and the head are all deleted and inserted
        // again, so no id is missing or doubled for the next case.
        exec(QStringLiteral("Delete From Account Where AccountID In (211, 301, 501)"));
        exec(QStringLiteral("Delete From Fees Where FeesID = 1"));
        exec(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC)"
                            " Values (211, 'State Bank', 12, 'Bank Accounts', 0, 'D')"));
        exec(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC)"
                            " Values (301, 'Tuition Fees', 27, 'Income (Indirect)', 0, 'C')"));
        exec(QStringLiteral("Insert Into Fees (FeesID, FeesName, AccountID, AccountName) Values (1, 'Tuition Fees', 301, 'Tuition Fees')"));
        student(501, QStringLiteral("A-17"), QStringLiteral("Ravi"), QStringLiteral("V"), QStringLiteral("12"));
    }
}

// Net Fees is shown as the amounts beside it are, with two decimals.
TEST_F(FeesReceiptTest, NetFeesShowsTwoDecimalsAsTheAmountsBesideIt)
{
    frmMiscFeesReceipt* w = openReceipt();
    newReceipt(w);
    // An amount ending in a zero shows the difference: as a plain number it would read 1800.5.
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("1800.50"));
    for (QLineEdit* b : {w->txtTotalFees, w->txtNetFees, w->txtReceiptAmt})
        EXPECT_EQ(b->text(), QStringLiteral("1800.50")) << b->objectName().toStdString();
}

TEST_F(FeesReceiptTest, TheBalanceIsToThePaisa)
{
    frmMiscFeesReceipt* w = openReceipt();
    newReceipt(w);
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("25293.88"));
    // 25293.88 - 0.1 = 25293.78, and less 25205.73 that leaves 88.05. None of these has an exact
    // binary form, so a balance shown without rounding could carry stray digits.
    typeInto(w->txtConcessionAmt, QStringLiteral("0.1"));
    EXPECT_EQ(w->txtNetFees->text(), QStringLiteral("25293.78"));
    typeInto(w->txtReceiptAmt, QStringLiteral("25205.73"));
    focus(w->txtBankName);
    EXPECT_EQ(w->txtBalAmt->text(), QStringLiteral("88.05"));
}

// A rate or amount pasted or committed by an input method is followed as a
// typed one.
TEST_F(FeesReceiptTest, ConcessionsPastedOrCommittedKeepTheAmountsInStep)
{
    frmMiscFeesReceipt* w = openReceipt();
    newReceipt(w);
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("1000"));
    // Both ways run on the same receipt. The second round starts with the rate 20 and the
    // concession 200 left by the first, and typing over the rate brings the amounts back into
    // step.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "pasted");
        auto enter = [commit](QLineEdit* box, const QString& text) {
            // The text is sent with no widget named, so the box must have the focus, and its
            // content is selected to be replaced.
            focus(box);
            box->selectAll();
            if (commit)
                commitText(nullptr, text);
            else
                pasteText(nullptr, text);
        };
        // Five per cent of 1000 is 50, which leaves 950 both net and to be received.
        enter(w->txtConcessionRate, QStringLiteral("5"));
        EXPECT_EQ(w->txtConcessionAmt->text(), QStringLiteral("50"));
        EXPECT_EQ(w->txtNetFees->text(), QStringLiteral("950"));
        EXPECT_EQ(w->txtReceiptAmt->text(), QStringLiteral("950"));
        // The other direction: 200 of 1000 gives the rate 20 and leaves 800.
        enter(w->txtConcessionAmt, QStringLiteral("200"));
        EXPECT_EQ(w->txtConcessionRate->text(), QStringLiteral("20"));
        EXPECT_EQ(w->txtNetFees->text(), QStringLiteral("800"));
        // A pasted text is refused as a whole and the earlier 200 stays. With typed keys the minus
        // alone is dropped and the digits still go in.
        enter(w->txtConcessionAmt, QStringLiteral("-200"));   // refused as the typed minus is
        EXPECT_EQ(w->txtConcessionAmt->text(), QStringLiteral("200"));
        EXPECT_EQ(w->txtNetFees->text(), QStringLiteral("800"));
    }
}

TEST_F(FeesReceiptTest, KeyReleasesKeepTheAmountsInStep)
{
    frmMiscFeesReceipt* w = openReceipt();
    newReceipt(w);
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("1000"));
    // Amounts recomputed on a key release are shown without padding, "50" and "950", unlike the
    // two decimals that adding a line gives.
    typeInto(w->txtConcessionRate, QStringLiteral("5"));
    EXPECT_EQ(w->txtConcessionAmt->text(), QStringLiteral("50"));
    EXPECT_EQ(w->txtNetFees->text(), QStringLiteral("950"));
    EXPECT_EQ(w->txtReceiptAmt->text(), QStringLiteral("950"));
    EXPECT_EQ(w->txtBalAmt->text(), QStringLiteral("0"));

    // Back to a total of 300 and a concession amount of 100.
    w->LV1->ListItems(1).setSelected(true);
    // Delete takes the selected line out of the list, so the total restarts from the line added
    // next.
    pressKey(w->LV1, Qt::Key_Delete);
    addLine(w, QStringLiteral("Library Fees"), QStringLiteral("300"));
    // The rate of 5 from above is cleared, so that the concession typed next is what sets the
    // rate.
    w->txtConcessionRate->clear();
    typeInto(w->txtConcessionAmt, QStringLiteral("100"));
    // 100 of 300 is a third, shown with fifteen significant digits; the net is 300 - 100 = 200.
    EXPECT_EQ(w->txtConcessionRate->text(), QStringLiteral("33.3333333333333"));
    EXPECT_EQ(w->txtNetFees->text(), QStringLiteral("200"));
    typeInto(w->txtReceiptAmt, QStringLiteral("150"));
    EXPECT_EQ(w->txtBalAmt->text(), QStringLiteral("0"));   // only leaving the box recomputes it
    // Moving the focus away from the receipt amount triggers the balance: 200 - 150 = 50.
    focus(w->txtBankName);
    EXPECT_EQ(w->txtBalAmt->text(), QStringLiteral("50"));
    // Adding a line, even one of 0, sets the receipt amount back to the full net fees, so the
    // typed 150 is replaced by 200.00.
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("0"));
    EXPECT_EQ(w->txtReceiptAmt->text(), QStringLiteral("200.00"));

    // A concession on nothing leaves the rate at 0; the minus sign is never typed.
    w->LV1->clearItems();
    // Called by hand because emptying the list from code leaves the totals as they were.
    w->RecalculateFeesTotals();
    EXPECT_EQ(w->txtTotalFees->text(), QStringLiteral("0.00"));
    // The minus key is refused and the 1 and 0 go in, giving "10". With a total of 0 there is
    // nothing to divide by, and the rate is set to 0.
    typeInto(w->txtConcessionAmt, QStringLiteral("-10"));
    EXPECT_EQ(w->txtConcessionAmt->text(), QStringLiteral("10"));
    EXPECT_EQ(w->txtConcessionRate->text(), QStringLiteral("0"));
    // None of these entries, not even the refused minus, raises a message.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FeesReceiptTest, LinesAreRemovedAndTakenBackKeepingTheirHead)
{
    frmMiscFeesReceipt* w = openReceipt();
    newReceipt(w);
    // A line of 0 is accepted and shown as 0.00.
    addLine(w, QStringLiteral("Library Fees"), QStringLiteral("0"));
    EXPECT_EQ(w->LV1->ListItems(1).SubItems(2), QStringLiteral("0.00"));
    addLine(w, QStringLiteral("Transport Fees"), QStringLiteral("300"));
    pressKey(w->LV1, Qt::Key_A);   // only Delete acts
    EXPECT_EQ(w->LV1->ListItemsCount(), 2);

    w->LV1->ListItems(2).setSelected(true);
    // A double-click takes the line out of the list and puts its head and amount back into the
    // entry boxes, so that it can be changed and added again.
    doubleClick(w->LV1, w->LV1->ListItems(2).item(), 1);
    settle();
    closePopup();
    EXPECT_EQ(w->LV1->ListItemsCount(), 1);
    // The transport line has the id 0, which must still lead back to its own name in the list of
    // heads.
    EXPECT_EQ(w->cboFeesName->currentText(), QStringLiteral("Transport Fees"));   // not the first head
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("300.00"));
    // Adding it again without a change restores the line with the same id and name, now at the end
    // of the list.
    click(w->cmdAddItem);
    settle();
    closePopup();
    EXPECT_EQ(w->LV1->ListItems(2).Text(), QStringLiteral("0"));
    EXPECT_EQ(w->LV1->ListItems(2).SubItems(1), QStringLiteral("Transport Fees"));

    w->LV1->ListItems(1).setSelected(true);
    doubleClick(w->LV1, w->LV1->ListItems(1).item(), 1);
    settle();
    closePopup();
    EXPECT_EQ(w->cboFeesName->currentText(), QStringLiteral("Library Fees"));
    // The id is checked along with the name, since the id is what a line added from here would
    // carry.
    EXPECT_EQ(GetComboId(w->cboFeesName), 2);
}

TEST_F(FeesReceiptTest, NewNumbersAndDatesFromEveryVoucherAndTheLockHolds)
{
    frmMiscFeesReceipt* w = openReceipt();
    click(w->cmdNew);
    settle();
    closePopup();
    // With no vouchers in the books New proposes number 1, today's date and the payment mode with
    // id 1, which is cash.
    EXPECT_EQ(w->txtReceiptNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->dtpDate->Value().date(), QDate::currentDate());
    EXPECT_EQ(GetComboId(w->cboPaymentMode), 1);
    EXPECT_FALSE(w->txtReceiptNo->isReadOnly());

    // Vouchers without a receipt number number from 1; the latest date of any kind.
    exec(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, [Date]) Values (57, 'Payment', ?)"), {day(2024, 9, 3)});
    // A capital Y in OT10 locks the receipt number, as checked below; the setting is changed
    // before the next New.
    exec(QStringLiteral("Update Options Set OT10 = 'Y'"));
    boxes.answer(kCancel(), vb::vbYes);
    click(w->cmdClose);
    click(w->cmdNew);
    settle();
    closePopup();
    // Voucher 57 is a payment without a receipt number, so numbering still starts at 1, while its
    // date of 3 September 2024 is the one proposed.
    EXPECT_EQ(w->txtReceiptNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->dtpDate->Value().date(), QDate(2024, 9, 3));
    EXPECT_TRUE(w->txtReceiptNo->isReadOnly());
    // A locked number is also left out when moving with Tab, besides being read-only.
    EXPECT_FALSE(forms::TabStop(w->txtReceiptNo));

    exec(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, ReceiptNo, [Date]) Values (58, 'Fees Receipt', 7, ?)"),
         {day(2024, 6, 1)});
    // A small y does not lock: the comparison is sensitive to case, and the number can be edited
    // again.
    exec(QStringLiteral("Update Options Set OT10 = 'y'"));
    boxes.answer(kCancel(), vb::vbYes);
    click(w->cmdClose);
    click(w->cmdNew);
    settle();
    closePopup();
    // One more than the receipt number 7 just stored.
    EXPECT_EQ(w->txtReceiptNo->text(), QStringLiteral("8"));
    EXPECT_FALSE(w->txtReceiptNo->isReadOnly());

    // A proposed number another receipt took meanwhile is settled at the save;
    // a typed one is stored as typed; the voucher follows the largest of any kind.
    lookUp(w, QStringLiteral("A-17"));
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("10"));
    // Takes number 8 after the window has proposed it, as another desk would.
    exec(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, ReceiptNo) Values (59, 'Fees Receipt', 8)"));
    // The save moves on to 9, and the confirmation says so in the words passed here.
    save(w, vb::vbNo, QStringLiteral("\rSaved as No. 9 in place of No. 8"));
    // Voucher ids run over vouchers of any type: 59 is the largest so far, so this one is 60.
    EXPECT_EQ(cell(QStringLiteral("Voucher"), QStringLiteral("ReceiptNo"), QStringLiteral("VoucherID = 60")), QStringLiteral("9"));
    EXPECT_EQ(cell(QStringLiteral("Tran"), QStringLiteral("ReceiptNo"), QStringLiteral("VoucherID = 60")), QStringLiteral("9"));
    newReceipt(w, QStringLiteral("A-18"));
    // Receipt 7 already exists as voucher 58. A number the user typed is kept all the same, and
    // the confirmation adds no note.
    w->txtReceiptNo->setText(QStringLiteral("7"));
    addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("10"));
    save(w);
    EXPECT_EQ(cell(QStringLiteral("Voucher"), QStringLiteral("ReceiptNo"), QStringLiteral("VoucherID = 61")), QStringLiteral("7"));
}

TEST_F(FeesReceiptTest, TheLookupTakesOnlyANewReceiptsKnownStudents)
{
    frmMiscFeesReceipt* w = openReceipt();
    // Idle: Enter looks nothing up.
    w->fraFeesInformation->setEnabled(true);
    // The entry frame, disabled while no receipt is open, was enabled by hand so that the key can
    // reach the box. The lookup itself has to notice that no receipt has been started.
    w->txtRegnNo->setText(QStringLiteral("A-17"));
    pressKey(w->txtRegnNo, Qt::Key_Return);
    settle();
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());

    click(w->cmdNew);
    settle();
    closePopup();
    boxes.answer(QStringLiteral("No Student Found for this Registration No."), vbOK);
    // An admission number no student has; the message appears and the account id stays empty.
    w->txtRegnNo->setText(QStringLiteral("Z-1"));
    pressKey(w->txtRegnNo, Qt::Key_Return);
    settle();
    closePopup();
    EXPECT_EQ(boxes.last().icon(), 0);
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());

    boxes.answer(QStringLiteral("Student has been discontinued and fees can not be entered"), vbOK);
    w->txtRegnNo->setText(QStringLiteral("a-19"));   // the number matches without regard to case
    pressKey(w->txtRegnNo, Qt::Key_Return);
    settle();
    closePopup();
    // The refused student's name must not be left in the window.
    EXPECT_TRUE(w->txtStudent1->text().isEmpty());

    // A number held twice: the student entered first; dues brought in count.
    student(499, QStringLiteral("A-18"), QStringLiteral("Old"), QStringLiteral("IX"), QStringLiteral("1"), QStringLiteral("discontinued"),
            QVariant(), 200);
    // The new student 499 shares A-18 with Rani, 502, and is found although inserted later, so the
    // lower id wins. The small-letter "discontinued" in OT1 does not stop the lookup, as Arun's
    // "Discontinued" did. This voucher carries no amounts and leaves the old balance at 200.
    exec(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, AccountID) Values (1, 'Quick Receipt', 499)"));
    w->txtRegnNo->setText(QStringLiteral("A-18"));
    pressKey(w->txtRegnNo, Qt::Key_Return);
    settle();
    closePopup();
    EXPECT_EQ(w->txtAccountID->text(), QStringLiteral("499"));
    EXPECT_EQ(w->txtStudent1->text(), QStringLiteral("Old"));
    EXPECT_EQ(w->txtRollNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtOldBalance->text(), QStringLiteral("200.00"));
    // Without a single fee line the total is already 200.00, because the old balance counts
    // towards it.
    EXPECT_EQ(w->txtTotalFees->text(), QStringLiteral("200.00"));
    EXPECT_EQ(w->txtRouteName->text(), QStringLiteral("North"));
    // The box stays empty although the student's record has a last name, which agrees with the
    // empty LastName in the stored voucher.
    EXPECT_TRUE(w->txtLastName->text().isEmpty());
}

} // namespace
} // namespace palvo::test::school
