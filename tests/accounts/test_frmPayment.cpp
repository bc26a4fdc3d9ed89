// The voucher entry window driven as a user drives it: date, side, account,
// amount and narration with Enter through the tab order, the totals and the
// proposed amount, taking lines back, and the save with its checks.

#include "VoucherFixture.h"

#include "accounts/frmPayment.h"
#include "accounts/modVoucher.h"
#include "organisation/DatabaseInstall.h"
#include "organisation/modCarriedForward.h"
#include "organisation/modDesks.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include "controls/button/DrawnButton.h"

#include <sqlite3.h>

namespace palvo::test {
namespace {

// Drives frmPayment by keys and clicks, as a user would. A test calls open(), then date(), then
// sends one more Enter to leave the number box, and after that calls line() once for each debit or
// credit line; enterPayment() does all of this for a plain payment. The steps depend on the focus
// each one leaves behind, so they can't be reordered freely. listed() reads the lines back from
// the window before anything is saved.
class EntryWindow : public VoucherTest {
protected:
    // The caption decides the kind of voucher, so it is set after Load and before Show: the window
    // is then already a receipt, say, at its first activation and starts on that kind's side.
    frmPayment* open(const QString& caption)
    {
        // The cast is unchecked, so the name given to newForm must stay that of the class
        // frmPayment.
        auto* w = static_cast<frmPayment*>(forms::newForm(QStringLiteral("frmPayment")));
        w->Load();
        w->lblHeader->setText(caption);
        w->Show();
        showActive(w);
        settle();
        return w;
    }

    // The date typed into the date box and Enter: the number box follows.
    void date(frmPayment* w, const QString& typed)
    {
        // A date without a year is enough: "15/5" comes out as 15/05/2024 in these books. The
        // number box is filled when the focus reaches it, and the caller's next Enter leaves it.
        focus(w->txtDate);
        typeText(typed + QStringLiteral("\r"));
        settle();
    }

    // One line as the user enters it, from the side box on.
    void line(frmPayment* w, const char* side, const QString& account, const QString& amount,
              const QString& narration = QString())
    {
        // After a line that leaves the totals unequal the window is already back in the side box.
        // After one that balances them it stands on Save, so the side box has to be focused for a
        // further line.
        if (keyTarget() != w->cboDC) {
            focus(w->cboDC);
            settle();
        }
        // Index 0 is debit and index 1 credit. A side other than "D" counts as credit here.
        forms::setListIndex(w->cboDC, QLatin1String(side) == QLatin1String("D") ? 0 : 1);
        pressKey(Qt::Key_Return);
        settle();
        // The keys may go to the combo box or to its drop-down list, and both count as the account
        // box. A failed ASSERT in this helper ends only the helper, not the test that called it,
        // so the first failure reported is the one to look at.
        ASSERT_TRUE(QApplication::focusWidget() == w->cboAccountName || QApplication::focusWidget() == w->cboAccountName->view());
        chooseComboItem(w->cboAccountName, account);
        pressKey(Qt::Key_Return);
        settle();
        ASSERT_EQ(keyTarget(), w->txtAmount);
        if (!amount.isNull())
            typeText(amount);
        // With a null amount only this Enter is sent, and it accepts what the window proposed:
        // after a debit of 750.75 the credit line becomes 750.75 without typing.
        typeText(QStringLiteral("\r"));
        settle();
        ASSERT_EQ(keyTarget(), w->cboShortNarration);
        // Enter in the narration box is what checks the entry and adds it to the list. An empty
        // narration is allowed, so the line goes in without one.
        typeText(narration + QStringLiteral("\r"));
        settle();
    }

    // A payment of 750.75, Stationery against Cash, entered and not saved.
    frmPayment* enterPayment()
    {
        frmPayment* w = open(QStringLiteral("PAYMENT"));
        date(w, QStringLiteral("15/5"));
        pressKey(Qt::Key_Return);
        settle();
        line(w, "D", QStringLiteral("Stationery"), QStringLiteral("750.75"));
        line(w, "C", QStringLiteral("Cash"), QString());
        return w;
    }

    // One string for each line in the list: account number, side, name, debit, credit and
    // narration, with bars between. The amount column of the other side stays empty, so a debit
    // reads "106|D|Stationery|1000.46||paper" and a credit "104|C|Sales||1000|".
    QStringList listed(frmPayment* w)
    {
        QStringList out;
        // ListItems counts from 1, not from 0, as do the line numbers the tests pass to it.
        for (int i = 1; i <= w->LVDr->ListItemsCount(); ++i) {
            const forms::ListItem it = w->LVDr->ListItems(i);
            out << QStringList{it.Text(), it.SubItems(1), it.SubItems(2), it.SubItems(3), it.SubItems(4), it.SubItems(5)}
                       .join(u'|');
        }
        return out;
    }
};

// Follows one payment from an empty window to the stored rows and back to an empty window,
// checking the focus at each stage because the next keys depend on it.
TEST_F(EntryWindow, APaymentEnteredLineByLineAndSaved)
{
    // A voucher of another kind carrying the YN3 mark.
    db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, YN3) Values (1, 'Giving', 5, ?, True)"),
                 {day(2024, 5, 15)});
    frmPayment* w = open(QStringLiteral("PAYMENT"));
    EXPECT_EQ(w->cboDC->currentText(), QStringLiteral("D"));
    date(w, QStringLiteral("15/5"));
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(w->lblDay->text(), QStringLiteral("(Wed)"));
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("1"));   // Automatic, no payment yet
    pressKey(Qt::Key_Return);
    settle();

    // Three decimals are typed on purpose: 1000.456 is rounded to 1000.46 as the line is added,
    // and the list, the totals and the stored posting all carry the rounded figure.
    line(w, "D", QStringLiteral("Stationery"), QStringLiteral("1000.456"), QStringLiteral("paper"));
    EXPECT_EQ(listed(w), QStringList{"106|D|Stationery|1000.46||paper"});
    EXPECT_EQ(w->txtTotalDrAmount->text(), QStringLiteral("1000.46"));
    // Not balanced: the side turns to credit and the next line starts there.
    EXPECT_EQ(w->cboDC->currentText(), QStringLiteral("C"));
    EXPECT_EQ(keyTarget(), w->cboDC);
    line(w, "C", QStringLiteral("Cash"), QString());   // the proposed amount taken as it is
    EXPECT_EQ(w->txtTotalCrAmount->text(), QStringLiteral("1000.46"));
    EXPECT_EQ(keyTarget(), w->cmdSave);   // balanced: past the long narration to Save
    w->txtLongNarration->setText(QStringLiteral("Being paper bought"));
    grabToPng(w, QStringLiteral("frmPayment"));

    boxes.answer(QStringLiteral("Payment Transaction Saved"), vb::vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(boxes.last().title, QString());
    // The new voucher has VoucherID 2 because the one inserted above holds 1. Its VchNo is still
    // 1, since numbers run separately for each kind and the other voucher is no payment.
    EXPECT_EQ(postings(2), (QStringList{"106 D 1000.46 Stationery / paper", "1 C 1000.46 Cash / "}));
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Tran Where VoucherID = 2 And TranType = 'Payment' And Date = ?"),
                    {day(2024, 5, 15)}).toInt(), 2);
    auto rs = db().OpenRecordset(QStringLiteral("Select * From Voucher Where VoucherID = 2"));
    EXPECT_EQ(rs->Fields("TransactionType").Value().toString(), QStringLiteral("Payment"));
    EXPECT_EQ(rs->Fields("LongNarration").Value().toString(), QStringLiteral("Being paper bought"));
    EXPECT_EQ(vb::CDbl(rs->Fields("VchNo").Value()), 1);
    EXPECT_EQ(rs->Fields("Date").Value().toDateTime(), day(2024, 5, 15));
    rs->Close();
    // Saving also touches voucher 1, though it is of another kind: its mark moves from YN3 to YN2.
    // A True read through CDbl is -1, as in Visual Basic, and a False is 0.
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select YN2 From Voucher Where VoucherID = 1"))), -1);
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select YN3 From Voucher Where VoucherID = 1"))), 0);
    // Emptied for the next payment, the focus in the date box.
    EXPECT_EQ(w->LVDr->ListItemsCount(), 0);
    EXPECT_TRUE(w->txtTotalDrAmount->text().isEmpty());
    EXPECT_EQ(keyTarget(), w->txtDate);
    EXPECT_FALSE(w->entryStarted());
    // Enter in the date box moves to the number box, which now proposes 2 because payment 1 is
    // stored.
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("2"));
}

// One window is taken through all six kinds by changing its caption, so this also covers what one
// kind might leave behind for the next.
TEST_F(EntryWindow, EveryKindSavesUnderItsOwnTypeWithItsStartingSide)
{
    const struct {
        const char* caption;
        const char* first;
        const char* firstAccount;
        const char* secondAccount;
    } kinds[] = {
        {"PAYMENT", "D", "Stationery", "Cash"},      {"RECEIPT", "C", "Donations", "Cash"},
        {"JOURNAL", "D", "Ram Traders", "Sales"},    {"CONTRA", "D", "Bank", "Cash"},
        {"DEBIT NOTE", "D", "Ram Traders", "Sales"}, {"CREDIT NOTE", "C", "Creditor A", "Stationery"},
    };
    frmPayment* w = open(QStringLiteral("PAYMENT"));
    // Follows the VoucherID. The table starts empty and each round saves one voucher, so the IDs
    // run from 1 to 6 in the order of the table above.
    double id = 0;
    for (const auto& k : kinds) {
        w->lblHeader->setText(QString::fromLatin1(k.caption));
        settle();
        w->LVDr->setFocus();   // the side follows the kind at the next activation, as the menu shows it
        // The box is put on the side opposite to the kind's own. As line() picks its side itself,
        // the window's own choice of side is tested only by the check after the save.
        forms::setListIndex(w->cboDC, QLatin1String(k.first) == QLatin1String("D") ? 1 : 0);
        date(w, QStringLiteral("1/6"));
        pressKey(Qt::Key_Return);
        settle();
        const char* other = QLatin1String(k.first) == QLatin1String("D") ? "C" : "D";
        line(w, k.first, QString::fromLatin1(k.firstAccount), QStringLiteral("250"));
        line(w, other, QString::fromLatin1(k.secondAccount), QString());
        const QString type = GetTransactionType(QString::fromLatin1(k.caption));
        boxes.answer(type + QStringLiteral(" Transaction Saved"), vb::vbOK);
        click(w->cmdSave);
        settle();
        ++id;
        EXPECT_EQ(value(QStringLiteral("Select TransactionType From Voucher Where VoucherID = ?"), {id}).toString(), type);
        EXPECT_EQ(value(QStringLiteral("Select Count(*) From Tran Where VoucherID = ? And TranType = ?"), {id, type}).toInt(), 2);
        // Both postings of the voucher match this query. The one read has to be the first line
        // entered, whose side is the kind's starting side.
        EXPECT_EQ(value(QStringLiteral("Select DC From Tran Where VoucherID = ?"), {id}).toString(),
                  QString::fromLatin1(k.first))
            << k.caption;
        // After the save the side box starts the kind's next voucher.
        EXPECT_EQ(w->cboDC->currentText(), QString::fromLatin1(k.first)) << k.caption;
    }
    EXPECT_EQ(count(QStringLiteral("Voucher")), 6);
}

// The proposed amount is a difference of two Doubles, which seldom comes out exact: 25293.88 less
// 25205.83 must show as 88.05, with no tail of further digits.
TEST_F(EntryWindow, TheProposedDifferenceIsToThePaisa)
{
    frmPayment* w = open(QStringLiteral("JOURNAL"));
    date(w, QStringLiteral("1/6"));
    pressKey(Qt::Key_Return);
    settle();
    line(w, "D", QStringLiteral("Ram Traders"), QStringLiteral("25293.88"));
    line(w, "C", QStringLiteral("Sales"), QStringLiteral("25205.83"));
    // The third line is entered by hand instead of through line(), which would accept the proposal
    // and move on before the amount box could be read.
    focus(w->cboDC);
    pressKey(Qt::Key_Return);
    settle();
    chooseComboItem(w->cboAccountName, QStringLiteral("Cash"));
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(w->cboDC->currentText(), QStringLiteral("C"));
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("88.05"));
}

TEST_F(EntryWindow, LinesProposedTakenBackAndDeleted)
{
    frmPayment* w = open(QStringLiteral("JOURNAL"));
    date(w, QStringLiteral("1/6"));
    pressKey(Qt::Key_Return);
    settle();
    line(w, "D", QStringLiteral("Ram Traders"), QStringLiteral("1000"));
    // The credit line's account chosen: the amount box proposes the difference.
    focus(w->cboDC);
    pressKey(Qt::Key_Return);
    settle();
    chooseComboItem(w->cboAccountName, QStringLiteral("Sales"));
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("1000"));
    // The first Enter accepts the proposed 1000 and the second, in the narration box, adds the
    // line.
    typeText(QStringLiteral("\r\r"));
    settle();
    EXPECT_EQ(w->txtTotalCrAmount->text(), QStringLiteral("1000"));

    // A credit line for the debited account is refused; a second debit line is not.
    forms::setListIndex(w->cboDC, 1);
    // The boxes are filled directly here. Enter in the narration box works on what they hold,
    // however it got there, so the checks can be tried without walking the tab order.
    forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Ram Traders")));
    w->txtAmount->setText(QStringLiteral("5"));
    boxes.answer(QStringLiteral("Same account cannot be debited and credited in a single voucher"), vb::vbOK);
    pressKey(w->cboShortNarration, Qt::Key_Return);
    settle();
    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);
    EXPECT_EQ(w->LVDr->ListItemsCount(), 2);
    forms::setListIndex(w->cboDC, 0);
    // The same account and amount as just refused, now on the debit side. Ram Traders is already
    // debited and not credited, so it goes in as a third line.
    pressKey(w->cboShortNarration, Qt::Key_Return);
    settle();
    EXPECT_EQ(w->LVDr->ListItemsCount(), 3);
    // Removing the extra debit of 5 brings the total from 1005 back to 1000, which shows that a
    // deletion takes its amount out of the totals.
    w->LVDr->setSelectedItem(w->LVDr->ListItems(3));
    pressKey(w->LVDr, Qt::Key_Delete);
    EXPECT_EQ(w->txtTotalDrAmount->text(), QStringLiteral("1000"));

    // Double-clicking the debit line takes it back into the entry boxes.
    doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
    settle();
    // Taking a line back removes it from the list and its 1000 from the debit total until it is
    // entered again. A total that falls to nothing this way reads "0", whereas a save leaves the
    // box empty.
    EXPECT_EQ(w->txtTotalDrAmount->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtTotalCrAmount->text(), QStringLiteral("1000"));
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("1000"));
    EXPECT_EQ(w->cboDC->currentText(), QStringLiteral("D"));
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Ram Traders"));
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("(Cur. Bal. = Rs. 0.00 Dr.)"));
    EXPECT_EQ(listed(w), QStringList{"104|C|Sales||1000|"});
    // The keys go on at its account, then its amount, not into the header.
    EXPECT_TRUE(keyTarget() == w->cboAccountName || keyTarget() == w->cboAccountName->view());
    // From here on the local variable date hides the helper date() in this test, so the helper
    // can't be called below without renaming one of them.
    const QString date = w->txtDate->text(), number = w->txtVchNo->text();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(keyTarget(), w->txtAmount);
    // The typing has to replace the 1000 taken back and not be added to it, so the box must read
    // 1500 exactly.
    typeText(QStringLiteral("1500"));
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("1500"));
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Ram Traders"));
    EXPECT_EQ(w->txtDate->text(), date);
    EXPECT_EQ(w->txtVchNo->text(), number);
    // Deleting the only credit line leaves "0".
    w->LVDr->setSelectedItem(w->LVDr->ListItems(1));
    pressKey(w->LVDr, Qt::Key_Delete);
    EXPECT_EQ(w->txtTotalCrAmount->text(), QStringLiteral("0"));

    // Entry checks of the narration box's Enter.
    w->txtAmount->clear();
    boxes.answer(QStringLiteral("Amount Should not be Zero"), vb::vbOK);
    pressKey(w->cboShortNarration, Qt::Key_Return);
    settle();
    EXPECT_EQ(keyTarget(), w->txtAmount);
    // Only one thing is wrong in each of these two tries: first the amount is empty with a valid
    // account, now the account is unknown with an amount of 5. The expected box therefore doesn't
    // depend on which check runs first.
    forms::setListIndex(w->cboAccountName, -1);
    w->cboAccountName->setEditText(QStringLiteral("Nobody"));
    w->txtAmount->setText(QStringLiteral("5"));
    boxes.answer(QStringLiteral("Account name is not valid"), vb::vbOK);
    pressKey(w->cboShortNarration, Qt::Key_Return);
    settle();
    EXPECT_EQ(w->LVDr->ListItemsCount(), 0);
}

TEST_F(EntryWindow, TheBalanceOfTheChosenAccountAndRestrictedLists)
{
    books().option(QStringLiteral("AllowRestrictedEntries"), QStringLiteral("Y"));
    frmPayment* w = open(QStringLiteral("PAYMENT"));
    // The account list depends on the side, so it is read only after Enter has left the side box.
    // On the credit side of a payment only cash and bank accounts may be offered.
    focus(w->cboDC);
    forms::setListIndex(w->cboDC, 1);
    pressKey(Qt::Key_Return);
    settle();
    QStringList offered;
    for (int i = 0; i < w->cboAccountName->count(); ++i)
        offered << w->cboAccountName->itemText(i);
    // Cash and bank by the account's own group: the petty cash of a sub-group is not offered.
    EXPECT_EQ(offered, (QStringList{"Bank", "Cash"})) << offered.join(',').toStdString();
    chooseComboItem(w->cboAccountName, QStringLiteral("Cash"));
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("(Cur. Bal. = Rs. 5000.00 Dr.)"));
    forms::setListIndex(w->cboAccountName, -1);   // else the amount box keeps the focus
    // On the debit side the restriction is turned round: the cash and bank accounts must be
    // missing, and findText answers -1 for a name that isn't in the list.
    forms::setListIndex(w->cboDC, 0);
    focus(w->cboDC);
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(w->cboAccountName->findText(QStringLiteral("Cash")), -1);
    EXPECT_EQ(w->cboAccountName->findText(QStringLiteral("Bank")), -1);
    EXPECT_GE(w->cboAccountName->findText(QStringLiteral("Petty Cash")), 0);   // its own group is not 11
    EXPECT_GE(w->cboAccountName->findText(QStringLiteral("Stationery")), 0);
}

// The refusals come first and leave the entered lines in place, so the later steps build on the
// voucher typed at the start.
TEST_F(EntryWindow, SaveChecksTotalsCashAndTheYear)
{
    frmPayment* w = open(QStringLiteral("PAYMENT"));
    date(w, QStringLiteral("15/5"));
    pressKey(Qt::Key_Return);
    settle();
    line(w, "D", QStringLiteral("Stationery"), QStringLiteral("6000"));
    // The totals differ by 0.01 only, the smallest difference that must still stop the save.
    line(w, "C", QStringLiteral("Cash"), QStringLiteral("5999.99"));
    boxes.answer(QStringLiteral("Debit & Credit Totals Should be Equal"), vb::vbOK);
    click(w->cmdSave);
    EXPECT_FALSE(boxes.last().ownTitle);
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
    EXPECT_EQ(w->LVDr->ListItemsCount(), 2);

    // Cash of 5000 credited 6000.
    w->LVDr->setSelectedItem(w->LVDr->ListItems(2));
    pressKey(w->LVDr, Qt::Key_Delete);
    line(w, "C", QStringLiteral("Cash"), QString());
    // The order matters. "Dont Allow" saves nothing, so its lines are still there for "Ignore",
    // and only the save there empties the list.
    const struct {
        const char* action;
        QStringList boxes;
        bool saved;
    } cases[] = {
        {"Dont Allow", {"Cash is going negative\rEntry can not continue"}, false},
        {"Ignore", {"Payment Transaction Saved"}, true},
        {"Warning Only", {"Cash is going negative", "Payment Transaction Saved"}, true},
    };
    for (const auto& c : cases) {
        db().Execute(QStringLiteral("Update Warning Set Action = ? Where Event = 'Cash Negative'"),
                     {QString::fromLatin1(c.action)});
        // True only for the round after a successful save, when the same payment of 6000 has to be
        // typed again.
        if (w->LVDr->ListItemsCount() == 0) {
            date(w, QStringLiteral("15/5"));
            pressKey(Qt::Key_Return);
            settle();
            line(w, "D", QStringLiteral("Stationery"), QStringLiteral("6000"));
            line(w, "C", QStringLiteral("Cash"), QString());
        }
        // Boxes of earlier rounds are dropped, so the comparison with messages() below sees only
        // those of this save, in their order.
        boxes.clear();
        for (const QString& b : c.boxes)
            boxes.answer(b, vb::vbOK);
        const long before = count(QStringLiteral("Voucher"));
        click(w->cmdSave);
        settle();
        EXPECT_EQ(boxes.messages(), c.boxes) << c.action;
        EXPECT_EQ(count(QStringLiteral("Voucher")), before + (c.saved ? 1 : 0)) << c.action;
        if (!c.saved) {
            // A refused save puts the focus on the account box, where the user can choose
            // something other than Cash.
            EXPECT_TRUE(keyTarget() == w->cboAccountName || keyTarget() == w->cboAccountName->view());
            EXPECT_EQ(boxes.last().title, QStringLiteral("Negative Cash Balance"));
        }
    }

    // One day after the year's end.
    date(w, QStringLiteral("1/4/2025"));
    w->dtpDate->setValue(day(2025, 4, 1));
    line(w, "D", QStringLiteral("Stationery"), QStringLiteral("10"));
    line(w, "C", QStringLiteral("Bank"), QString());
    // "Warning Only" still holds from the last round, and Cash stands at 5000 - 6000 - 6000 =
    // -7000. The warning therefore comes up although this voucher credits Bank, and the check of
    // the year follows it.
    boxes.answer(QStringLiteral("Cash is going negative"), vb::vbOK);   // cash went below 0 above
    boxes.answer(QStringLiteral("The selected Date does not fall within current Financial Year Limits.\r"
                                "Date must be within 01-04-2024 and 31-03-2025"),
                 vb::vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(boxes.last().icon(), vb::vbCritical);
    EXPECT_EQ(keyTarget(), w->txtDate);
    EXPECT_EQ(w->LVDr->ListItemsCount(), 2);
}

TEST_F(EntryWindow, NoLinesSavesNothingAndCloseAsksOnceAnEntryStarted)
{
    frmPayment* w = open(QStringLiteral("RECEIPT"));
    boxes.answer(QStringLiteral("No Entry to Save"), vb::vbOK);
    click(w->cmdSave);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Entry Not Saved"));
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
    EXPECT_EQ(w->cboDC->currentText(), QStringLiteral("C"));

    // The masters are not built: F3 names them as not available.
    focus(w->cboAccountName);
    boxes.answer(forms::notAvailableText(QStringLiteral("frmAccounts")), vb::vbOK);
    pressKey(Qt::Key_F3);
    // F3 notes the group for a new account before it tries to open the account window, so the
    // value is there even though the window isn't.
    EXPECT_EQ(masterHandOff().PreselectGroupId, 100);
    focus(w->cboShortNarration);
    boxes.answer(forms::notAvailableText(QStringLiteral("frmStdNarration")), vb::vbOK);
    pressKey(Qt::Key_F3);
    settle();

    // Enter in the date box is enough for the entry to count as started: from then on Close asks,
    // though no line has been listed.
    focus(w->txtDate);
    pressKey(Qt::Key_Return);
    settle();
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbNo);
    click(w->cmdClose);
    EXPECT_TRUE(w->isLoaded());
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYes);
    click(w->cmdClose);
    settle();
    // The registry is asked and not w, because the pointer may no longer be valid once the window
    // has closed.
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPayment")).isEmpty());
}

TEST_F(EntryWindow, TheTitleBarsCloseAsksAsCloseDoes)
{
    frmPayment* w = open(QStringLiteral("PAYMENT"));
    date(w, QStringLiteral("15/5"));
    pressKey(Qt::Key_Return);
    settle();
    line(w, "D", QStringLiteral("Stationery"), QStringLiteral("60"));
    line(w, "C", QStringLiteral("Cash"), QString());
    ASSERT_EQ(w->LVDr->ListItemsCount(), 2);
    // The X of the window's title bar: its child window's in the main window, else its own.
    const auto titleBarClose = [w] {
        if (w->subWindow())
            w->subWindow()->close();
        else
            w->close();
        settle();
    };
    // Answering No has to refuse the close itself, so that the window stays loaded with both
    // lines; Yes lets it go, and nothing is stored.
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbNo);
    titleBarClose();
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(w->LVDr->ListItemsCount(), 2);
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYes);
    titleBarClose();
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPayment")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
}

TEST_F(EntryWindow, NumberBoxFollowsTheModeOfTheKind)
{
    // Adds only the voucher's header row, without postings, which is enough for the numbering to
    // count it.
    const auto add = [&](double id, const char* type, double no, const QDateTime& d) {
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (?, ?, ?, ?)"),
                     {id, QString::fromLatin1(type), no, d});
    };
    add(1, "Receipt", 7, day(2024, 6, 1));
    add(2, "Receipt", 41, day(2024, 4, 2));
    add(3, "Payment", 3, day(2024, 6, 1));
    frmPayment* w = open(QStringLiteral("RECEIPT"));

    date(w, QStringLiteral("1/6"));
    // Automatic numbering takes the highest number of the kind, whatever its date, plus one: 41 +
    // 1 = 42. The payment numbered 3 plays no part.
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("42"));
    typeText(QStringLiteral("9"));
    focus(w->txtDate);
    focus(w->txtVchNo);
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("42"));   // a typed number is replaced again

    mode(QStringLiteral("Receipt"), QStringLiteral("Daily"));
    // The mode is changed while the window is open, and leaving and entering the number box is
    // enough to apply it. Daily numbering looks only at receipts of the chosen date: 1 June has
    // number 7, so 8 follows.
    focus(w->txtDate);
    focus(w->txtVchNo);
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("8"));

    mode(QStringLiteral("Receipt"), QStringLiteral("Manual"));
    // Numbers are compared by value, not as text, so "007" clashes with the stored receipt 7. The
    // text itself stays as typed for the user to correct.
    w->txtVchNo->setText(QStringLiteral("007"));
    boxes.answer(QStringLiteral("Vch No Already exists"), vb::vbOK);
    w->cboDC->setFocus();   // the box takes it back
    settle();
    EXPECT_EQ(boxes.last().title, QString());
    EXPECT_EQ(keyTarget(), w->txtVchNo);
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("007"));
    w->txtVchNo->setText(QStringLiteral("3"));   // a payment's number only
    focus(w->cboDC);
    settle();
    line(w, "C", QStringLiteral("Donations"), QStringLiteral("20"));
    line(w, "D", QStringLiteral("Cash"), QString());
    // The number was taken meanwhile: the save checks it again.
    add(4, "Receipt", 3, day(2024, 6, 2));
    boxes.answer(QStringLiteral("Vch No Already exists"), vb::vbOK);
    click(w->cmdSave);
    settle();
    // The four vouchers are those added by this test; the refused save stored none, although the
    // number was still free when it was typed.
    EXPECT_EQ(count(QStringLiteral("Voucher")), 4);
    EXPECT_EQ(keyTarget(), w->txtVchNo);

    mode(QStringLiteral("Receipt"), QStringLiteral("Not Required"));
    w->txtVchNo->setText(QStringLiteral("5"));
    focus(w->dtpDate);
    // Where no number is required the box turns grey and drops out of the tab order. All three
    // bytes of this colour are equal, so the order of red, green and blue makes no difference.
    EXPECT_EQ(forms::toVbColour(w->txtVchNo->palette().color(QPalette::Base)), 0xE0E0E0);
    EXPECT_FALSE(forms::TabStop(w->txtVchNo));
    boxes.answer(QStringLiteral("Receipt Transaction Saved"), vb::vbOK);
    click(w->cmdSave);
    settle();
    // The number left in the box is still stored: not required means not asked for, not discarded.
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select VchNo From Voucher Where VoucherID = 5"))), 5);
    focus(w->txtDate);
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_NE(keyTarget(), w->txtVchNo);   // Enter passes over the box now
}

TEST_F(EntryWindow, ASaveThatFailsHalfWayKeepsTheLinesAndWritesNothing)
{
    frmPayment* w = open(QStringLiteral("PAYMENT"));
    date(w, QStringLiteral("15/5"));
    pressKey(Qt::Key_Return);
    settle();
    line(w, "D", QStringLiteral("Stationery"), QStringLiteral("100"));
    line(w, "C", QStringLiteral("Bank"), QString());
    sqlite3* h = nullptr;
    // The books are an SQLite file whatever their extension, so a second connection can add a
    // trigger to them. It is closed again before the save.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &h), SQLITE_OK);
    // The trigger stops only the posting to account 109, Bank, the second line of the voucher.
    // What was written before it must be rolled back, or the books would hold half a voucher.
    sqlite3_exec(h,
                 "Create Trigger fail_bank Before Insert On Tran When NEW.AccountID = 109"
                 " Begin Select Raise(Abort, 'disk went away'); End;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
    // Taken after the trigger is in place, so the comparison below is about what the save did and
    // nothing else.
    const QStringList before = everything();
    boxes.answer(vb::vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : "))) << boxes.last().text.toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
    // The lines stay in the window, so the user can try again without typing them a second time.
    EXPECT_EQ(listed(w), (QStringList{"106|D|Stationery|100||", "109|C|Bank||100|"}));
    EXPECT_EQ(w->txtTotalDrAmount->text(), QStringLiteral("100"));
}

TEST_F(EntryWindow, TwoInstancesUnderAutomaticNumberingNeverStoreOneNumberTwice)
{
    frmPayment* w = open(QStringLiteral("PAYMENT"));
    date(w, QStringLiteral("15/5"));
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    settle();
    line(w, "D", QStringLiteral("Stationery"), QStringLiteral("100"));
    line(w, "C", QStringLiteral("Cash"), QString());

    // The other instance showed 1 as well and saved first, on the same file.
    auto other = otherInstance();
    // The other desk's voucher goes straight through SaveVoucher, without a window. It carries
    // number 1, just as this window shows, and takes it first.
    VoucherEntry v;
    v.TransactionType = QStringLiteral("Payment");
    v.VchNo = 1;
    v.Date = day(2024, 5, 15);
    v.numberingMode = QStringLiteral("Automatic");
    v.lines = {{106, QStringLiteral("D"), QStringLiteral("Stationery"), 5, QString()},
               {1, QStringLiteral("C"), QStringLiteral("Cash"), 5, QString()}};
    ASSERT_EQ(SaveVoucher(*other, v), 1);

    // The number shown is only a proposal; the final one is settled during the save. As 1 is taken
    // by now, the voucher becomes 2, and the message names both numbers so the user can correct a
    // paper slip.
    boxes.answer(QStringLiteral("Payment Transaction Saved\rSaved as No. 2 in place of No. 1"), vb::vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(boxes.messages().size(), 1);
    auto rs = db().OpenRecordset(QStringLiteral("Select VchNo From Voucher Where TransactionType = 'Payment' Order By VoucherID"));
    QStringList numbers;
    for (; !rs->Eof(); rs->MoveNext())
        numbers << vb::CStr(rs->Fields(0).Value());
    EXPECT_EQ(numbers, (QStringList{"1", "2"}));

    // A box left empty takes the series' next number all the same.
    date(w, QStringLiteral("15/5"));
    pressKey(Qt::Key_Return);
    settle();
    line(w, "D", QStringLiteral("Stationery"), QStringLiteral("7"));
    line(w, "C", QStringLiteral("Cash"), QString());
    // There is no number in the box to be replaced, so the message gives only the new one, 3,
    // without "in place of".
    w->txtVchNo->clear();
    boxes.answer(QStringLiteral("Payment Transaction Saved\rSaved as No. 3"), vb::vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select Max(VchNo) From Voucher Where TransactionType = 'Payment'"))), 3);
}

// A payment entered at this desk while another desk restores the morning's
// backup over the books: the save is refused with the reason, and nothing
// lands in the books now in the folder (nor in those replaced).
TEST_F(EntryWindow, ASaveIntoBooksReplacedSinceTheLoginIsRefusedWithTheReason)
{
    const QString morning = programFolder.path() + QStringLiteral("/morning");
    // The backup is made while the books hold no voucher, so a count of 0 later proves that
    // nothing was written. Both files of the pair are copies of the same books, as only the first
    // matters here.
    QDir().mkpath(morning);
    for (const char* name : {"Dazozorovi12.mdb", "ExaminationDB.mdb"})
        ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/Dazozorovi12.mdb"), morning + u'/' + QLatin1String(name)));
    // The login comes before the books are replaced, so this desk is tied to the earlier ones and
    // the save can notice the change.
    desks::LogIn(folder, QStringLiteral("Asha"));
    frmPayment* w = enterPayment();

    InstallDatabases(morning + QStringLiteral("/Dazozorovi12.mdb"), morning + QStringLiteral("/ExaminationDB.mdb"), folder);
    boxes.answer(vb::vbOK);
    click(w->cmdSave);
    settle();
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("was replaced (a restore or a refresh at another desk)")))
        << boxes.messages().join('|').toStdString();
    // Opened afresh from the folder after the restore, so it reads the books now there; the
    // connection the window uses dates from before it.
    auto now = dao::OpenDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), false, true, DatabaseConnectText());
    EXPECT_EQ(vb::CDbl(now->OpenRecordset(QStringLiteral("Select Count(*) From Voucher"))->Fields(0).Value()), 0);

    // Its next action opens the books again: told once, and every save refused
    // until the next login.
    boxes.clear();
    boxes.answer(vb::vbOK);
    OpenOrganisationDatabase();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Books Replaced"));
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("log in again"))) << boxes.last().text.toStdString();
    // What this desk saved since the backup is not lost: it is told where it is.
    EXPECT_TRUE(boxes.last().text.contains(
                    QStringLiteral("the entries saved at this desk since the time of the backup are not in the books now: "
                                   "they are in the books kept before that restore, which Restore Kept Books in the "
                                   "Restore window puts back.")))
        << boxes.last().text.toStdString();
    boxes.answer(vb::vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("nothing can be saved here now")))
        << boxes.messages().join('|').toStdString();
    EXPECT_EQ(vb::CDbl(now->OpenRecordset(QStringLiteral("Select Count(*) From Voucher"))->Fields(0).Value()), 0);
    desks::LogOut();
}

// A payment saved into a year already carried forward: saved, and the desk
// is told that the next year's openings no longer follow and how to bring
// them up to date; the same for a year carried forward by an older version,
// known only by the next year's link back to it.
TEST_F(EntryWindow, ASaveInAYearCarriedForwardSaysTheNextYearsOpeningsNoLongerFollow)
{
    for (const bool noted : {true, false}) {
        SCOPED_TRACE(noted ? "noted" : "linked back only");
        const QString next = carriedForward(noted);
        frmPayment* w = enterPayment();
        boxes.clear();
        boxes.answer(vb::vbOK).answer(QStringLiteral("Payment Transaction Saved"), vb::vbOK);
        click(w->cmdSave);
        settle();
        // Two boxes in a fixed order: the warning about the next year, then the word that the
        // payment was saved. The warning doesn't stop the save.
        ASSERT_EQ(boxes.boxes().size(), 2) << boxes.messages().join('|').toStdString();
        EXPECT_TRUE(isCarriedForwardWarning(boxes.boxes().front(), next)) << boxes.boxes().front().text.toStdString();
        // The highest VoucherID is used because the first round's payment stays in the books, so
        // the second round's has another ID.
        EXPECT_EQ(postings(vb::CDbl(value(QStringLiteral("Select Max(VoucherID) From Voucher")))),
                  (QStringList{"106 D 750.75 Stationery / ", "1 C 750.75 Cash / "}));
        w->Unload();
        desks::LogOut();
        // The next year's folder and the note in this one are removed after each round. If the
        // note stayed, the second round would no longer test a year known only by the link back to
        // it.
        QDir(next).removeRecursively();
        QFile::remove(folder + QStringLiteral("/.carried-forward"));
    }
}

} // namespace
} // namespace palvo::test
