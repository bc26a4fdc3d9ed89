// A stored voucher opened from a list: its lines shown, changed through the
// entry row and the account search, updated or deleted, and its advice
// staged and laid out.

#include "VoucherFixture.h"
#include "support/FileSizeLimit.h"

#include "accounts/frmPaymentModify.h"
#include "accounts/modVoucher.h"
#include "common/modOpeners.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "platform/report/Report.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/ReportFixtures.h"
#include "reports/ReportsForms.h"
#include "reports/frmCRViewer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include "controls/button/DrawnButton.h"
#include "support/OtherDesk.h"

namespace palvo::test {
namespace {

// Shared by the tests below. Vouchers are written straight to the database with SaveVoucher,
// without going through a window, and the id it returns is both what openVoucher takes and what
// the stored rows are read back by.
class ModifyWindow : public VoucherTest {
protected:
    // Each call saves a new voucher with the same number 4 and the same date, so two calls give
    // two vouchers that differ by id alone. The totals need not agree: some tests store a voucher
    // with a debit line only.
    double stored(const QString& type, QList<VoucherLine> lines, const QString& narration = QStringLiteral("Being paid"))
    {
        VoucherEntry v;
        v.TransactionType = type;
        v.VchNo = 4;
        v.Date = day(2024, 7, 1);
        v.LongNarration = narration;
        v.lines = std::move(lines);
        return SaveVoucher(db(), v);
    }
    // The usual voucher: debits of 1500 and 250.5 against one credit of 1750.5. Tests pick lines
    // by position, counting from 1, so Stationery is 1, Donations 2 and Cash 3; changing the order
    // here changes what they act on.
    double payment()
    {
        return stored(QStringLiteral("Payment"),
                      {{106, QStringLiteral("D"), QStringLiteral("Stationery"), 1500, QStringLiteral("paper")},
                       {108, QStringLiteral("D"), QStringLiteral("Donations"), 250.5, QString()},
                       {1, QStringLiteral("C"), QStringLiteral("Cash"), 1750.5, QString()}});
    }
    // Through the voucher opener, as a book's drill-down opens it.
    frmPaymentModify* openVoucher(double id)
    {
        // The opener's outcome is looked up in the form registry. Several windows of this form may
        // be loaded at once, so the last in the list is taken as the one just opened; the result
        // is null when none is loaded, hence the ASSERT_TRUE after most calls.
        OpenVoucherForModify(id);
        settle();
        const auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPaymentModify"));
        return open.isEmpty() ? nullptr : static_cast<frmPaymentModify*>(open.back());
    }
    // One string per line of the list, with the account id, side, name, debit, credit and
    // narration joined by bars. The side not used stays blank, so a debit of 250.5 without
    // narration reads "108|D|Donations|250.5||". List items and sub-items count from 1 here, the
    // account id being the item's own text.
    QStringList listed(frmPaymentModify* w)
    {
        QStringList out;
        for (int i = 1; i <= w->LVDr->ListItemsCount(); ++i) {
            const forms::ListItem it = w->LVDr->ListItems(i);
            out << QStringList{it.Text(), it.SubItems(1), it.SubItems(2), it.SubItems(3), it.SubItems(4), it.SubItems(5)}
                       .join(u'|');
        }
        return out;
    }
    // The entry row's account typed as a user picks the bank, then the amount box.
    void pickBankThenAmount(frmPaymentModify* w)
    {
        // The box is emptied first, so that the typed letters alone make up the search. Down moves
        // from the box into the result list and Return takes the row; entering the amount box
        // afterwards is what brings up the proposed amount.
        w->txtAccountName->clear();
        typeText(w->txtAccountName, QStringLiteral("Ban"));
        settle();
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
        settle();
        focus(w->txtAmount);
    }
    // The pointer is only compared with the registry's entries and not followed, so this can be
    // asked about a window that has already closed itself.
    bool isOpen(frmPaymentModify* w)
    {
        return forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPaymentModify")).contains(w);
    }
};

TEST_F(ModifyWindow, OpensFromTheOpenerWithTheStoredLines)
{
    const double id = payment();
    frmPaymentModify* w = openVoucher(id);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("PAYMENT MODIFY"));
    // The voucher is the first one saved by this test, so its id is 1; the number 4 further down
    // is the voucher's own number and has nothing to do with the id.
    EXPECT_EQ(w->txtVoucherID->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtTranType->text(), QStringLiteral("Payment"));
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("4"));
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("01/07/2024"));
    EXPECT_EQ(w->txtLongNarration->text(), QStringLiteral("Being paid"));
    // Amounts stand in the list as plain numbers, without thousands separators or padded decimals:
    // 250.5, not 250.50.
    EXPECT_EQ(listed(w), (QStringList{"106|D|Stationery|1500||paper", "108|D|Donations|250.5||", "1|C|Cash||1750.5|"}));
    EXPECT_EQ(w->txtTotalDrAmount->text(), QStringLiteral("1750.5"));
    EXPECT_EQ(w->txtTotalCrAmount->text(), QStringLiteral("1750.5"));
    // Each opening is a window of its own.
    frmPaymentModify* second = openVoucher(id);
    EXPECT_NE(second, w);
}

// Every column of the lines, Credit included, is in sight; Escape puts the
// search list away, from the name box and from the list itself.
TEST_F(ModifyWindow, TheLinesShowEveryColumnAndEscapePutsTheSearchListAway)
{
    frmPaymentModify* w = openVoucher(payment());
    ASSERT_TRUE(w);
    settle();
    // The widths of all columns are added up and held against the viewport, the part of the list
    // inside its frame and scroll bars. A sum no wider than that means no column has to be
    // scrolled to.
    int right = 0;
    for (int c = 0; c < w->LVDr->columnHeaderCount(); ++c)
        right += w->LVDr->columnWidth(c);
    EXPECT_LE(right, w->LVDr->viewport()->width());
    // The list's right edge is translated into the window's coordinates, because a list that fits
    // its own columns could still run out past the window.
    EXPECT_LE(w->LVDr->mapTo(w, QPoint(w->LVDr->width(), 0)).x(), w->width());

    // First pass: Escape is pressed in the name box. Second pass: Down has moved the keys into the
    // list before Escape. Both must hide the list, bring the keys back to the name box and leave
    // the window itself open.
    for (bool fromList : {false, true}) {
        w->txtAccountName->clear();
        typeText(w->txtAccountName, QStringLiteral("st"));
        settle();
        ASSERT_TRUE(w->lvwTemp->isVisible());
        if (fromList)
            pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(w->lvwTemp->isVisible()) << fromList;
        EXPECT_EQ(keyTarget(), w->txtAccountName) << fromList;
        EXPECT_TRUE(isOpen(w));
    }
}

TEST_F(ModifyWindow, AccountSearchAndTheEntryRow)
{
    frmPaymentModify* w = openVoucher(payment());
    ASSERT_TRUE(w);
    typeText(w->txtAccountName, QStringLiteral("st"));
    settle();
    ASSERT_TRUE(w->lvwTemp->isVisible());
    ASSERT_EQ(w->lvwTemp->ListItemsCount(), 1);
    EXPECT_EQ(w->lvwTemp->ListItems(1).SubItems(1), QStringLiteral("Stationery"));
    // The balance comes from the voucher just stored: its one debit of 1500 to Stationery. Unlike
    // the voucher lines, balances are shown with separators, two decimals and the side.
    EXPECT_EQ(w->lvwTemp->ListItems(1).SubItems(2), QStringLiteral("1,500.00 Dr."));
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(w->txtAccountID->text(), QStringLiteral("106"));
    EXPECT_EQ(w->txtAccountName->text(), QStringLiteral("Stationery"));
    EXPECT_FALSE(w->lvwTemp->isVisible());
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("(Cur. Bal. = Rs. 1,500.00 Dr.)"));
    // Choosing an account sends the keys on to the debit or credit box, the next stop of the entry
    // row.
    EXPECT_EQ(keyTarget(), w->cboDC);

    // A name typed after the choice names no chosen account any more.
    typeText(w->txtAccountName, QStringLiteral("x"));
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());
    // Without an account id there is nothing to post to, so the add button is off until an account
    // is chosen again.
    EXPECT_FALSE(w->cmdAddItemDr->isEnabled());
    w->txtAccountName->clear();
    typeText(w->txtAccountName, QStringLiteral("zz"));
    settle();
    EXPECT_EQ(w->lvwTemp->ListItemsCount(), 0);
    // A search without a match keeps its empty list on screen, so a double-click there finds no
    // row. The answer is queued before the action, since the box opens while the double-click is
    // still being handled.
    boxes.answer(QStringLiteral("No Item to Select...!"), vb::vbOK);
    doubleClick(w->lvwTemp);
    settle();
    EXPECT_EQ(boxes.last().icon(), vb::vbCritical);
    EXPECT_FALSE(w->lvwTemp->isVisible());

    // The cash line taken back, changed to the bank and put back.
    doubleClick(w->LVDr, w->LVDr->ListItems(3).item());
    settle();
    EXPECT_EQ(w->txtTotalCrAmount->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtAccountID->text(), QStringLiteral("1"));
    EXPECT_EQ(w->cboDC->currentText(), QStringLiteral("C"));
    pickBankThenAmount(w);
    // The proposal is the gap between the two sides: debits of 1750.5 less credits of 0.
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("1750.5"));   // proposed for the credit side
    // A debit line for an account credited is refused.
    forms::setListIndex(w->cboDC, 0);
    w->txtAccountID->setText(QStringLiteral("1"));
    EXPECT_TRUE(w->cmdAddItemDr->isEnabled());
    // The list is reduced to a single credit line for account 1, the same account the entry row
    // now holds on the debit side. The refused add must leave that one line as it is.
    w->LVDr->clearItems();
    addVoucherLineItem(w->LVDr, QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("Cash"), QStringLiteral("5"), {});
    boxes.answer(QStringLiteral("Same account cannot be debited and credited in a single voucher"), vb::vbOK);
    click(w->cmdAddItemDr);
    EXPECT_EQ(w->LVDr->ListItemsCount(), 1);
    forms::setListIndex(w->cboDC, 1);
    // The same entry on the credit side goes through: an account may stand twice on one side, just
    // not on both.
    click(w->cmdAddItemDr);
    settle();
    EXPECT_EQ(w->LVDr->ListItemsCount(), 2);
    EXPECT_FALSE(w->searchOnNameChange());
    // A successful add empties the account id, so the next line has to choose its account anew.
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());

    // The masters are not built yet.
    boxes.answer(forms::notAvailableText(QStringLiteral("frmAccounts")), vb::vbOK);
    pressKey(w->txtAccountName, Qt::Key_F3);
    boxes.answer(forms::notAvailableText(QStringLiteral("frmStdNarration")), vb::vbOK);
    pressKey(w->txtLongNarration, Qt::Key_F3);
    settle();
}

// A line taken up for change: the keys go to its account, then its amount,
// never into the voucher's header, in each kind the window serves.
TEST_F(ModifyWindow, ALineTakenUpTakesTheKeysAtItsAccountThenItsAmount)
{
    const struct {
        const char* type;
        // The heading is the voucher type in capitals followed by MODIFY, and the print tests
        // further down rely on it to tell the kinds apart.
        const char* header;
        double debit, credit;   // the accounts of the two lines of 1000
    } kinds[] = {
        {"Payment", "PAYMENT MODIFY", 106, 1},
        {"Receipt", "RECEIPT MODIFY", 1, 108},
        {"Journal", "JOURNAL MODIFY", 106, 103},
        {"Contra", "CONTRA MODIFY", 109, 1},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.type);
        const QString type = QString::fromLatin1(k.type);
        frmPaymentModify* w = openVoucher(stored(type, {{k.debit, QStringLiteral("D"), QStringLiteral("Dr"), 1000, {}},
                                                        {k.credit, QStringLiteral("C"), QStringLiteral("Cr"), 1000, {}}}));
        ASSERT_TRUE(w);
        ASSERT_EQ(w->lblHeader->text(), QString::fromLatin1(k.header));
        // The keys are put into the header's date box first. If taking up the line failed to move
        // them, the digits typed below would land in the header and the checks on date and number
        // would show it.
        focus(w->txtDate);
        doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
        settle();
        EXPECT_EQ(w->txtAccountID->text(), vb::CStr(k.debit));
        EXPECT_EQ(keyTarget(), w->txtAccountName);
        EXPECT_FALSE(w->lvwTemp->isVisible());   // the account is known: no search over the lines
        // Two Enters carry the keys from the account name past the side box to the amount. The
        // amount then reads 16500 and not 100016500, so typing there replaces the old 1000 and
        // does not add to it.
        typeText(QStringLiteral("\r\r16500"));
        EXPECT_EQ(keyTarget(), w->txtAmount);
        EXPECT_EQ(w->txtAmount->text(), QStringLiteral("16500"));
        EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("4"));
        EXPECT_EQ(w->txtDate->text(), QStringLiteral("01/07/2024"));
        // Put back and stored: the amount is the line's, the number the voucher's.
        typeText(QStringLiteral("\r"));
        click(w->cmdAddItemDr);
        EXPECT_EQ(w->txtTotalDrAmount->text(), QStringLiteral("16500"));
        // The window is unloaded without an Update, so the changed line is not saved; the next
        // kind stores and opens a voucher of its own.
        w->Unload();
    }
}

// Enter on the search list, typed or committed by an input method, chooses
// its highlighted row as a double-click does.
TEST_F(ModifyWindow, EnterOnTheSearchListChoosesTheHighlightedAccount)
{
    // No voucher in this test posts to the two added accounts, so the balance shown is the amount
    // and side they are created with here, such as 250.00 Cr.
    Books b = books();
    b.account(130, QStringLiteral("Sunday Collection"), 27, 250.0, QStringLiteral("C"));
    b.account(131, QStringLiteral("காணிக்கை"), 27, 40.0, QStringLiteral("C"));
    const struct {
        const char* typed;
        // When true, the text reaches the box in one piece as an input method commits it, without
        // a key press per letter. The search has to start from either.
        bool committed;
        double id;
        const char* name;
        const char* balance;
    } cases[] = {
        {"Sunday Coll", false, 130, "Sunday Collection", "(Cur. Bal. = Rs. 250.00 Cr.)"},
        {"காணி", true, 131, "காணிக்கை", "(Cur. Bal. = Rs. 40.00 Cr.)"},
    };
    // The voucher holds neither of the searched accounts, so the account and balance taken up with
    // its first line differ from the ones the search must put in their place.
    frmPaymentModify* w = openVoucher(stored(QStringLiteral("Receipt"),
                                             {{1, QStringLiteral("D"), QStringLiteral("Cash"), 100, {}},
                                              {106, QStringLiteral("C"), QStringLiteral("Stationery"), 100, {}}}));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->lblHeader->text(), QStringLiteral("RECEIPT MODIFY"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Another account's balance shows first: the choice replaces it.
        doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
        settle();
        w->txtAccountName->clear();
        if (c.committed)
            commitText(w->txtAccountName, QString::fromUtf8(c.typed));
        else
            typeText(w->txtAccountName, QString::fromUtf8(c.typed));
        settle();
        ASSERT_TRUE(w->lvwTemp->isVisible());
        // Return is pressed in the name box, without Down first: a row is already highlighted as
        // soon as the search shows, and that row is taken.
        pressKey(Qt::Key_Return);
        EXPECT_EQ(w->txtAccountID->text(), vb::CStr(c.id));
        EXPECT_EQ(w->txtAccountName->text(), QString::fromUtf8(c.name));
        EXPECT_FALSE(w->lvwTemp->isVisible());
        EXPECT_EQ(w->lblBalance->text(), QString::fromUtf8(c.balance));
        EXPECT_EQ(keyTarget(), w->cboDC);
        // Back in the list, without a choice yet, for the next case.
        w->txtAccountID->clear();
        w->txtAccountName->clear();
        w->LVDr->clearItems();
        addVoucherLineItem(w->LVDr, QStringLiteral("1"), QStringLiteral("D"), QStringLiteral("Cash"), QStringLiteral("100"), {});
    }
}

TEST_F(ModifyWindow, TheProposedDifferenceIsToThePaisa)
{
    // With the Cash line taken up, the gap is 25293.88 less 25205.83, which is 88.05. Subtracted
    // as binary fractions the two can leave a long tail of decimals, so the proposal has to be
    // rounded to two places before it is shown.
    frmPaymentModify* w = openVoucher(stored(QStringLiteral("Payment"),
                                             {{106, QStringLiteral("D"), QStringLiteral("Stationery"), 25293.88, QString()},
                                              {108, QStringLiteral("C"), QStringLiteral("Donations"), 25205.83, QString()},
                                              {1, QStringLiteral("C"), QStringLiteral("Cash"), 88.05, QString()}}));
    ASSERT_TRUE(w);
    doubleClick(w->LVDr, w->LVDr->ListItems(3).item());
    settle();
    pickBankThenAmount(w);
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("88.05"));
}

TEST_F(ModifyWindow, UpdateRewritesTheVoucherFromTheWindow)
{
    const double id = payment();
    // Two columns are given values from outside the window. The update has to leave them alone,
    // which the checks for 77 and P at the end confirm: it rewrites the voucher's row without
    // resetting what it does not handle.
    db().Execute(QStringLiteral("Update Voucher Set TotalAmount = 77, PartyName = 'P' Where VoucherID = ?"), {id});
    frmPaymentModify* w = openVoucher(id);
    ASSERT_TRUE(w);
    // Unequal totals are refused and nothing is written.
    w->LVDr->setSelectedItem(w->LVDr->ListItems(2));
    pressKey(w->LVDr, Qt::Key_Delete);
    EXPECT_EQ(w->txtTotalDrAmount->text(), QStringLiteral("1500"));
    boxes.answer(QStringLiteral("Debit & Credit Totals Should be Equal"), vb::vbOK);
    click(w->cmdUpdate);
    EXPECT_EQ(postings(id).size(), 3);
    // A date outside the year is refused; the limit itself passes.
    w->LVDr->setSelectedItem(w->LVDr->ListItems(2));
    pressKey(w->LVDr, Qt::Key_Delete);
    addVoucherLineItem(w->LVDr, QStringLiteral("109"), QStringLiteral("C"), QStringLiteral("Bank"), QStringLiteral("1500"),
                       QStringLiteral("chq"));
    // The Bank line was put into the list directly, not through the entry row, so the credit total
    // is set by hand to match it.
    w->txtTotalCrAmount->setText(QStringLiteral("1500"));
    // One day before the year begins on 1 April 2024. The last day, 31 March 2025, is then
    // accepted, so the limits themselves belong to the year.
    w->dtpDate->setValue(day(2024, 3, 31));
    boxes.answer(QStringLiteral("The selected Date does not fall within current Financial Year Limits.\r"
                                "Date must be within 01-04-2024 and 31-03-2025"),
                 vb::vbOK);
    click(w->cmdUpdate);
    EXPECT_EQ(keyTarget(), w->txtDate);
    w->txtDate->setText(QStringLiteral("31/3/2025"));   // read as the box is left
    // Text that is no number is stored as 0. That differs from 4, so the closing message names
    // both numbers.
    w->txtVchNo->setText(QStringLiteral("x9"));
    w->txtLongNarration->setText(QStringLiteral("Changed"));
    boxes.answer(QStringLiteral("Payment Transaction Updated\rSaved as No. 0 in place of No. 4"), vb::vbOK);
    click(w->cmdUpdate);
    settle();
    EXPECT_FALSE(isOpen(w));
    // The old postings are replaced as a whole by the window's lines: Donations and Cash are gone,
    // and Bank is there with its narration.
    EXPECT_EQ(postings(id), (QStringList{"106 D 1500 Stationery / paper", "109 C 1500 Bank / chq"}));
    // The date is held on every posting as well as on the voucher, so both rows must have moved to
    // the new date.
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Tran Where Date = ? And TranType = 'Payment'"),
                    {day(2025, 3, 31)}).toInt(), 2);
    auto rs = db().OpenRecordset(QStringLiteral("Select * From Voucher"));
    EXPECT_EQ(vb::CDbl(rs->Fields("VchNo").Value()), 0);   // "x9" is no number
    EXPECT_EQ(rs->Fields("Date").Value().toDateTime(), day(2025, 3, 31));
    EXPECT_EQ(rs->Fields("LongNarration").Value().toString(), QStringLiteral("Changed"));
    EXPECT_EQ(vb::CDbl(rs->Fields("TotalAmount").Value()), 77);
    EXPECT_EQ(rs->Fields("PartyName").Value().toString(), QStringLiteral("P"));
    // Still one voucher: the update writes over the existing row and adds none.
    EXPECT_EQ(count(QStringLiteral("Voucher")), 1);
}

// A number changed in the window is stored, and the update says so.
TEST_F(ModifyWindow, AnUpdateThatChangesTheNumberSaysSo)
{
    const double id = payment();
    frmPaymentModify* w = openVoucher(id);
    ASSERT_TRUE(w);
    replaceText(w->txtVchNo, QStringLiteral("16500"), true);
    // The second sentence appears because the number differs from the stored one. An update that
    // keeps the number reports only "Payment Transaction Updated", as the tests with two desks
    // expect.
    boxes.answer(QStringLiteral("Payment Transaction Updated\rSaved as No. 16500 in place of No. 4"), vb::vbOK);
    click(w->cmdUpdate);
    settle();
    EXPECT_FALSE(isOpen(w));
    EXPECT_EQ(value(QStringLiteral("Select VchNo From Voucher Where VoucherID = ?"), {id}).toInt(), 16500);
}

TEST_F(ModifyWindow, EmptyListOrRefusedViewUpdatesNothing)
{
    const double id = payment();
    // A snapshot taken before the window opens, so the comparison below also covers anything the
    // opening itself might write.
    const QStringList before = everything();
    frmPaymentModify* w = openVoucher(id);
    ASSERT_TRUE(w);
    // Each deletion moves the remaining lines up, so the first line is removed again and again
    // until none is left.
    while (w->LVDr->ListItemsCount() > 0) {
        w->LVDr->setSelectedItem(w->LVDr->ListItems(1));
        pressKey(w->LVDr, Qt::Key_Delete);
    }
    EXPECT_EQ(w->txtTotalDrAmount->text(), QStringLiteral("0"));
    // An empty list is not taken as a wish to delete: the message is shown, the window closes and
    // the stored voucher stays as it was.
    boxes.answer(QStringLiteral("No Entry to Save"), vb::vbOK);
    click(w->cmdUpdate);
    settle();
    EXPECT_FALSE(isOpen(w));
    EXPECT_EQ(everything(), before);

    // This profile grants Modify but neither Delete nor Print. The session's position is matched
    // to it before the window opens, and the buttons must follow.
    db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], Print, View)"
                                " Values ('Clerk', 'Account Vouchers', 'Y', 'Y', 'N', 'N', 'Y')"));
    session().CurrentUserPosition = QStringLiteral("Clerk");
    w = openVoucher(id);
    ASSERT_TRUE(w);
    // isVisibleTo asks whether the button would show if its window did, so the answer depends on
    // the rights alone and not on the state of the window on screen.
    EXPECT_TRUE(w->cmdUpdate->isVisibleTo(w));
    EXPECT_FALSE(w->cmdDelete->isVisibleTo(w));
    EXPECT_FALSE(w->cmdPrint->isVisibleTo(w));
    w->Unload();
}

TEST_F(ModifyWindow, DeleteAsksThenRemovesTheVoucherWhole)
{
    const double id = payment();
    // A second voucher with the same number, date and lines. Only the id tells them apart, so a
    // delete that went by number or date would take this one as well.
    const double other = payment();
    frmPaymentModify* w = openVoucher(id);
    ASSERT_TRUE(w);
    boxes.answer(QStringLiteral("Date: ") + vb::FormatText(day(2024, 7, 1), QStringLiteral("Short Date")) +
                     QStringLiteral("\rType: Payment\rAre you sure you want to Delete this Voucher?"),
                 vb::vbNo);
    click(w->cmdDelete);
    // After No, both vouchers still have their three postings each, six in all.
    EXPECT_EQ(count(QStringLiteral("Tran")), 6);
    // The question's wording was checked above, so this Yes is queued without a text. The answers
    // are used in the order queued: the question first, then the confirmation.
    boxes.answer(vb::vbYes).answer(QStringLiteral("Voucher Deleted."), vb::vbOK);
    click(w->cmdDelete);
    settle();
    EXPECT_FALSE(isOpen(w));
    EXPECT_TRUE(postings(id).isEmpty());
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Voucher Where VoucherID = ?"), {id}).toInt(), 0);
    EXPECT_EQ(postings(other).size(), 3);
}

TEST_F(ModifyWindow, TheLastNarrationOfTheKind)
{
    payment();
    // Three payments now exist, with the narrations "Being paid" and "Latest" and an empty one
    // saved last. F4 must pass over the empty one and bring "Latest".
    stored(QStringLiteral("Payment"), {{106, QStringLiteral("D"), QStringLiteral("Stationery"), 5, QString()}},
           QStringLiteral("Latest"));
    stored(QStringLiteral("Payment"), {{106, QStringLiteral("D"), QStringLiteral("Stationery"), 5, QString()}}, QString());
    frmPaymentModify* w = openVoucher(1);
    ASSERT_TRUE(w);
    pressKey(w->txtLongNarration, Qt::Key_F4);
    EXPECT_EQ(w->txtLongNarration->text(), QStringLiteral("Being paid"));   // setting off
    // The setting is switched on while the window is open and works on the next key press, so it
    // is not held from the time of opening.
    books().option(QStringLiteral("BillFooter3"), QStringLiteral("Show Last Voucher Narration"));
    pressKey(w->txtLongNarration, Qt::Key_F4);
    EXPECT_EQ(w->txtLongNarration->text(), QStringLiteral("Latest"));
}

// Adds what printing needs: a company list database to stage rows in, an account with a print name
// and address, and a single company row whose values the advice is checked against.
class Advice : public ModifyWindow {
protected:
    void SetUp() override
    {
        ModifyWindow::SetUp();
        QFile::copy(shareFolder() + QStringLiteral("/Rivaveved12.mdb"), programFolder.file(QStringLiteral("Rivaveved12.mdb")));
        // QFile::copy carries the source's permissions over to the copy, so a read-only original
        // would give a database that staging could not write to.
        QFile::setPermissions(programFolder.file(QStringLiteral("Rivaveved12.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        db().Execute(QStringLiteral("Update Account Set PrintName = 'M/s Stationery House', Address = '4 Main Rd',"
                                    " City = 'Pune', State = 'MH' Where AccountID = 106"));
        db().Execute(QStringLiteral("Delete From Company"));
        db().Execute(QStringLiteral("Insert Into Company (CompanyName, City, Stockist) Values ('St Mark', 'Pune', 'none')"));
    }
    // The Printing table lives in the company list database, not in the one the vouchers are in,
    // so staged rows are read through this connection.
    dao::Database& list() { return *connections().CompanyListDatabase; }
    int staged() { return int(vb::CDbl(list().OpenRecordset(QStringLiteral("Select Count(*) From Printing"))->Fields(0).Value())); }
};

TEST_F(Advice, APaymentStagesOneAdvicePerDebitedAccountAsShown)
{
    frmPaymentModify* w = openVoucher(payment());
    ASSERT_TRUE(w);
    // The advice goes by what the window shows, not by what is stored: the checks expect number 17
    // and 5 April 2024, though the saved voucher still has 4 and 1 July.
    w->txtVchNo->setText(QStringLiteral("17"));   // changed, not yet updated
    w->txtDate->setText(QStringLiteral("5/4"));   // read as the box is left
    // The report window is not registered in this test, so the print ends in the not-available
    // box. The rows are staged by then, which is what is checked.
    boxes.answer(forms::notAvailableText(QStringLiteral("frmCRViewer")), vb::vbOK);
    click(w->cmdPrint);
    settle();
    EXPECT_EQ(session().ReportNumber, 1001);
    EXPECT_EQ(session().ExternalReportFile, QStringLiteral("Tran.rpt"));
    // A payment stages a row for each debit line, here Stationery and Donations; the Cash credit
    // gets none.
    ASSERT_EQ(staged(), 2);
    auto rs = list().OpenRecordset(QStringLiteral("Select * From Printing"));
    // Reads from the current record, so after MoveNext the same field names give the second
    // advice.
    const auto f = [&](const char* c) { return rs->Fields(QLatin1String(c)).Value().toString(); };
    // The print name stands in for the account's own name, Stationery, when one is set.
    EXPECT_EQ(f("T1"), QStringLiteral("M/s Stationery House"));
    EXPECT_EQ(f("T2"), QStringLiteral("4 Main Rd"));
    EXPECT_EQ(f("T3"), QString());
    EXPECT_EQ(f("T4"), QStringLiteral("Pune"));
    EXPECT_EQ(f("T5"), QStringLiteral("MH"));
    EXPECT_EQ(f("T9"), QStringLiteral("05-Apr-2024"));
    EXPECT_EQ(f("T10"), QStringLiteral("17"));
    EXPECT_EQ(f("T11"), QString());
    EXPECT_EQ(f("T15"), QStringLiteral("Please find enclosed herewith a sum of "));
    EXPECT_EQ(f("T16"), QStringLiteral("Rs. : 1500.00"));
    EXPECT_EQ(f("T17"), QStringLiteral("Pmnt No."));
    EXPECT_EQ(f("T32"), QStringLiteral("PAYMENT ADVICE"));
    EXPECT_EQ(f("M4"), QStringLiteral("Being paid"));
    EXPECT_EQ(f("M7"), QStringLiteral("Rupees One Thousand Five Hundred Only"));
    EXPECT_EQ(f("c1"), QStringLiteral("St Mark"));
    EXPECT_EQ(f("c4"), QStringLiteral("Pune"));
    EXPECT_EQ(f("M1"), QStringLiteral("none"));
    rs->MoveNext();
    EXPECT_EQ(f("T16"), QStringLiteral("Rs. : 250.50"));
    EXPECT_EQ(f("T1"), QStringLiteral("Donations"));   // an account without a print name: its name

    // The advice laid out from our design, one advice per staged row.
    const report::Design design = report::loadExternalDesign(shareFolder(), QStringLiteral("Tran.rpt"));
    // The layout is fed from the staging table read back, so what was staged is checked together
    // with the design that uses it.
    const report::Document doc = report::layout(design, report::readStagingTable(list(), QStringLiteral("Printing")));
    QStringList texts;
    for (int p = 0; p < doc.pageCount(); ++p)
        texts += doc.texts(p);
    EXPECT_EQ(texts.count(QStringLiteral("PAYMENT ADVICE")), 2);
    EXPECT_TRUE(texts.contains(QStringLiteral("M/s Stationery House")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Rs. : 250.50")));
    EXPECT_TRUE(texts.contains(QStringLiteral("05-Apr-2024")));
    // Saving an image does not create missing folders, so the folder is made first.
    QDir().mkpath(QStringLiteral(PALVO_BUILD_DIR "/test-output"));
    EXPECT_TRUE(report::renderPage(doc, 0, 80).save(QStringLiteral(PALVO_BUILD_DIR "/test-output/Tran-advice.png")));
    grabToPng(w, QStringLiteral("frmPaymentModify"));
}

TEST_F(Advice, ReceiptsAndNotesTakeTheirSideJournalsPrintNothing)
{
    // Both amounts are zero on purpose of the check below: a line without an amount still gets its
    // receipt, printed as "Rs. : 0.00". For a receipt the credit side counts, so the one credit
    // line gives one row.
    const double receipt = stored(QStringLiteral("Receipt"),
                                  {{1, QStringLiteral("D"), QStringLiteral("Cash"), 0, QString()},
                                   {106, QStringLiteral("C"), QStringLiteral("Stationery"), 0, QString()}});
    frmPaymentModify* w = openVoucher(receipt);
    ASSERT_TRUE(w);
    boxes.answer(forms::notAvailableText(QStringLiteral("frmCRViewer")), vb::vbOK);
    click(w->cmdPrint);
    settle();
    ASSERT_EQ(staged(), 1);
    auto rs = list().OpenRecordset(QStringLiteral("Select * From Printing"));
    EXPECT_EQ(rs->Fields("T11").Value().toString(), QStringLiteral("Received With Thanks from : "));
    EXPECT_EQ(rs->Fields("T18").Value().toString(), QStringLiteral("Cheques Subject to realisation"));
    EXPECT_EQ(rs->Fields("T15").Value().toString(), QString());
    EXPECT_EQ(rs->Fields("T16").Value().toString(), QStringLiteral("Rs. : 0.00"));
    EXPECT_EQ(rs->Fields("T32").Value().toString(), QStringLiteral("RECEIPT"));
    // The recordset stands on the table that a later print empties, so it is closed before the
    // window is used again.
    rs->Close();
    w->Unload();

    // A journal prints nothing and leaves the staged rows alone.
    const double journal = stored(QStringLiteral("Journal"), {{106, QStringLiteral("D"), QStringLiteral("Stationery"), 5, QString()}});
    w = openVoucher(journal);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("JOURNAL MODIFY"));
    click(w->cmdPrint);
    EXPECT_EQ(staged(), 1);
    // A credit note without a credit line empties the staging and runs on no rows.
    w->lblHeader->setText(QStringLiteral("CREDIT NOTE MODIFY"));
    boxes.answer(forms::notAvailableText(QStringLiteral("frmCRViewer")), vb::vbOK);
    click(w->cmdPrint);
    EXPECT_EQ(staged(), 0);
    // An account gone: the print stops in the error box and the table keeps what it had.
    db().Execute(QStringLiteral("Delete From Account Where AccountID = 106"));
    // A debit note goes by debit lines. The first is still Stationery, whose account row is now
    // gone, and the line for account 101 comes after it.
    w->lblHeader->setText(QStringLiteral("DEBIT NOTE MODIFY"));
    addVoucherLineItem(w->LVDr, QStringLiteral("101"), QStringLiteral("D"), QStringLiteral("Ram Traders"), QStringLiteral("1"), {});
    boxes.answer(vb::vbOK);
    click(w->cmdPrint);
    settle();
    // 3021 is the data access error for no current record, met here when the missing account is
    // looked up. The count stays 0, so the second line was not staged either.
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : 3021")));
    EXPECT_EQ(staged(), 0);
}

TEST_F(Advice, PrintShowsTheStagedAdvicesInTheReportWindow)
{
    // With the report forms registered, the print opens the real report window and no
    // not-available box is expected.
    registerReportsForms();
    // The program lays its report designs into the program folder at start.
    QDir().mkpath(programFolder.file(QStringLiteral("Reports")));
    // The report is asked for as Tran.rpt, while the design it is drawn from is the Tran.json
    // under Reports in the program folder.
    ASSERT_TRUE(QFile::copy(shareFolder() + QStringLiteral("/Reports/Tran.json"), programFolder.file(QStringLiteral("Reports/Tran.json"))));
    frmPaymentModify* w = openVoucher(payment());
    ASSERT_TRUE(w);
    click(w->cmdPrint);
    settle();
    const auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCRViewer"));
    ASSERT_EQ(open.size(), 1);
    auto* v = dynamic_cast<frmCRViewer*>(open.front());
    ASSERT_TRUE(v && v->CRViewer1->document());
    // The document is written out as a PDF and its text read back, so the check covers what a
    // reader would find in the file and not just the layout in memory.
    const QString pdf = programFolder.file(QStringLiteral("advice.pdf"));
    ASSERT_TRUE(report::writePdf(*v->CRViewer1->document(), pdf));
    QString text;
    // PDF pages are counted from 1 here, while the laid-out document's own pages count from 0.
    for (int p = 1; p <= v->CRViewer1->document()->pageCount(); ++p)
        text += report::test::pdfPageText(pdf, p);
    EXPECT_EQ(text.count(QStringLiteral("PAYMENT ADVICE")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("M/s Stationery House")));
    EXPECT_TRUE(text.contains(QStringLiteral("Rupees One Thousand Five Hundred Only")));
    v->Unload();
    // The registry is one instance shared by the whole program. Left registered, frmCRViewer would
    // open for real in the tests that expect the not-available box.
    for (const QString& name : {QStringLiteral("frmCRViewer"), QStringLiteral("frmReport"), QStringLiteral("frmReport1"),
                                QStringLiteral("frmDesign"), QStringLiteral("frmPrintBill")})
        forms::FormRegistry::instance().unregisterForm(name);
}

// Two desks on one file: B opened the voucher before A changed or deleted it.
class ModifyAtTwoDesks : public ModifyWindow {
protected:
    // A's save, through its own connection, of Stationery 200 against Cash.
    void otherDeskSaves(double id)
    {
        // A second connection to the same file, so the window's own connection does not make this
        // change itself.
        auto other = otherInstance();
        VoucherEntry v;
        v.TransactionType = QStringLiteral("Payment");
        v.VchNo = 4;
        v.Date = day(2024, 7, 1);
        v.LongNarration = QStringLiteral("A's change");
        // Two lines, where the voucher from payment() has three: the number of postings later
        // shows whose version is stored.
        v.lines = {{106, QStringLiteral("D"), QStringLiteral("Stationery"), 200, QString()},
                   {1, QStringLiteral("C"), QStringLiteral("Cash"), 200, QString()}};
        UpdateVoucher(*other, id, v);
    }
    // B's change in the window: the narration only.
    void changeNarration(frmPaymentModify* w) { w->txtLongNarration->setText(QStringLiteral("B's change")); }
    // B's change and Update, the box `shown` answered with `answer`.
    void updateNarration(frmPaymentModify* w, const QString& shown, int answer)
    {
        // The answer is queued before the click, because the box opens during it. Just one box is
        // provided for; a test that meets two queues them itself.
        changeNarration(w);
        boxes.answer(shown, answer);
        click(w->cmdUpdate);
        settle();
    }
    // A journal of `amount`, Stationery against Donations.
    static VoucherEntry journal(double vchNo, const QDateTime& date, double amount)
    {
        VoucherEntry v;
        v.TransactionType = QStringLiteral("Journal");
        v.VchNo = vchNo;
        v.Date = date;
        v.lines = {{106, QStringLiteral("D"), QStringLiteral("Stationery"), amount, QString()},
                   {108, QStringLiteral("C"), QStringLiteral("Donations"), amount, QString()}};
        return v;
    }
    QString storedNarration(double id)
    {
        return value(QStringLiteral("Select LongNarration From Voucher Where VoucherID = ?"), {id}).toString();
    }
    // The expected question, built by the program's own function, so a change of wording there
    // needs no change here.
    const QString changed = changedAtAnotherDesk(QStringLiteral("voucher"));
};

TEST_F(ModifyAtTwoDesks, AChangeAtAnotherDeskIsToldAndKeptOrReloadedAsTheUserChooses)
{
    // Kept: B's voucher replaces A's, after the question.
    double id = payment();
    frmPaymentModify* w = openVoucher(id);
    ASSERT_TRUE(w);
    otherDeskSaves(id);
    changeNarration(w);
    // Two boxes follow each other: the question, where Yes keeps this window's voucher, and then
    // the usual confirmation.
    boxes.answer(changed, vb::vbYes);
    boxes.answer(QStringLiteral("Payment Transaction Updated"), vb::vbOK);
    click(w->cmdUpdate);
    settle();
    EXPECT_FALSE(isOpen(w));
    EXPECT_EQ(storedNarration(id), QStringLiteral("B's change"));
    // Three postings again: B's lines have replaced A's two as a whole, with no mixing of the
    // versions.
    EXPECT_EQ(postings(id).size(), 3);

    // Reloaded: A's voucher stays and the window shows it, still open.
    db().Execute(QStringLiteral("Delete From Tran"));
    db().Execute(QStringLiteral("Delete From Voucher"));
    id = payment();
    w = openVoucher(id);
    ASSERT_TRUE(w);
    otherDeskSaves(id);
    // No gives up B's change: the window reloads A's narration and lines in place of its own.
    updateNarration(w, changed, vb::vbNo);
    ASSERT_TRUE(isOpen(w));
    EXPECT_EQ(storedNarration(id), QStringLiteral("A's change"));
    EXPECT_EQ(postings(id), (QStringList{"106 D 200 Stationery / ", "1 C 200 Cash / "}));
    EXPECT_EQ(w->txtLongNarration->text(), QStringLiteral("A's change"));
    EXPECT_EQ(listed(w), (QStringList{"106|D|Stationery|200||", "1|C|Cash||200|"}));
    // What it shows now is what it replaces: a save goes through unasked.
    updateNarration(w, QStringLiteral("Payment Transaction Updated"), vb::vbOK);
    EXPECT_EQ(storedNarration(id), QStringLiteral("B's change"));
    // Two postings, because the window now holds A's lines and saves them with B's narration.
    EXPECT_EQ(postings(id).size(), 2);
}

// The update's check passes over the stored rows only while nothing in the
// file moved since the read: a change through this desk's own connection is
// caught as another desk's is, and another desk's write elsewhere in the file
// leaves the update unasked.
TEST_F(ModifyAtTwoDesks, AChangeOnThisDesksConnectionIsToldAndAWriteElsewhereIsNot)
{
    const double id = payment();
    frmPaymentModify* w = openVoucher(id);
    ASSERT_TRUE(w);
    // The same connection the window works on, so a check that looked only for writes by others
    // would miss it.
    db().Execute(QStringLiteral("Update Voucher Set LongNarration = 'Elsewhere here' Where VoucherID = ?"), {id});
    updateNarration(w, changed, vb::vbNo);
    ASSERT_TRUE(isOpen(w));
    EXPECT_EQ(storedNarration(id), QStringLiteral("Elsewhere here"));

    // Reloaded; another desk then saves a voucher of its own.
    ASSERT_GT(SaveVoucher(*otherInstance(), journal(9, day(2024, 7, 3), 10)), id);
    updateNarration(w, QStringLiteral("Payment Transaction Updated"), vb::vbOK);
    EXPECT_FALSE(isOpen(w));
    EXPECT_EQ(storedNarration(id), QStringLiteral("B's change"));
}

TEST_F(ModifyAtTwoDesks, AVoucherDeletedAtAnotherDeskIsToldAndNothingIsStored)
{
    const double id = payment();
    frmPaymentModify* w = openVoucher(id);
    ASSERT_TRUE(w);
    DeleteVoucher(*otherInstance(), id);
    // One message and no choice, since there is nothing left to replace. The window stays open
    // with what was typed, and the update must not bring the voucher back.
    updateNarration(w, deletedAtAnotherDesk(QStringLiteral("voucher")), vb::vbOK);
    EXPECT_TRUE(isOpen(w));
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);
    EXPECT_EQ(count(QStringLiteral("Tran")), 0);
}

// B opened Journal 3; A deleted it and saved Receipt 7, which takes a
// VoucherID of its own. To B the journal is gone: neither its Update nor
// its Delete touches the receipt.
TEST_F(ModifyAtTwoDesks, AnotherVoucherUnderTheSameIdentifierIsTheOneReadDeleted)
{
    // Takes the first id, so the journal that follows has the highest one in the table when it is
    // deleted.
    payment();
    const double id = SaveVoucher(db(), journal(3, day(2024, 7, 2), 40));
    frmPaymentModify* w = openVoucher(id);
    ASSERT_TRUE(w);

    auto other = otherInstance();
    DeleteVoucher(*other, id);
    VoucherEntry receipt;
    receipt.TransactionType = QStringLiteral("Receipt");
    receipt.VchNo = 7;
    receipt.Date = day(2024, 7, 2);
    receipt.LongNarration = QStringLiteral("Hall Rent");
    receipt.lines = {{1, QStringLiteral("D"), QStringLiteral("Cash"), 777, QString()},
                     {108, QStringLiteral("C"), QStringLiteral("Donations"), 777, QString()}};
    const double receiptId = SaveVoucher(*other, receipt);
    // The freed id is not given out again, although it was the highest: with the payment at 1 and
    // the deleted journal at 2, the receipt gets 3.
    EXPECT_EQ(receiptId, id + 1);
    // Taken after A's work is done. B's Update and Delete must both leave the file exactly in this
    // state.
    const QStringList stored = everything();

    updateNarration(w, deletedAtAnotherDesk(QStringLiteral("voucher")), vb::vbOK);
    EXPECT_TRUE(isOpen(w));
    EXPECT_EQ(everything(), stored);

    // The delete still asks its question first; the loss is told only after Yes, in a wording of
    // its own.
    boxes.answer(vb::vbYes).answer(deletedAtAnotherDeskAtDelete(QStringLiteral("voucher")), vb::vbOK);
    w->cmdDelete_Click();
    settle();
    EXPECT_EQ(everything(), stored);
    EXPECT_EQ(storedNarration(receiptId), QStringLiteral("Hall Rent"));
    EXPECT_EQ(postings(receiptId), (QStringList{"1 D 777 Cash / ", "108 C 777 Donations / "}));
}

TEST_F(ModifyAtTwoDesks, AFullDiskAtTheUpdateIsToldAndNothingIsStored)
{
    const double id = payment();
    frmPaymentModify* w = openVoucher(id);
    ASSERT_TRUE(w);
    const QStringList before = everything();
    changeNarration(w);
    boxes.answer(QStringLiteral("The disk is full: nothing was saved.\rMake room on the disk, then save again."), vb::vbOK);
    {
        // Not even the undo journal's first page fits.
        FileSizeLimit full(4096);
        click(w->cmdUpdate);
    }
    settle();
    EXPECT_TRUE(isOpen(w));
    EXPECT_EQ(everything(), before);
    // Room again: the same window saves.
    boxes.answer(QStringLiteral("Payment Transaction Updated"), vb::vbOK);
    click(w->cmdUpdate);
    settle();
    EXPECT_EQ(storedNarration(id), QStringLiteral("B's change"));
}

} // namespace
} // namespace palvo::test
