// Deletes at two desks: each account window's Delete checks what it read
// against the file, inside the delete, as its update does. Another desk's
// change since is told: No reloads it and deletes nothing, Yes deletes it.

#include "PurchaseFixture.h"

#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmPaymentModify.h"
#include "accounts/frmStdNarration.h"
#include "accounts/modVoucher.h"
#include "common/modOpeners.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/forms/FormRegistry.h"
#include "support/OtherDesk.h"

#include <functional>

namespace palvo::test {
namespace {

// Loads records for the cases of both tests, each loader giving back a function that presses
// Delete. The using lines make books and db public because the loaders written as lambdas in the
// test bodies reach them through a DeleteAtTwoDesks&. A test body belongs to a class derived from
// this one, and C++ does not let it use a protected member through a reference to the base.
class DeleteAtTwoDesks : public PurchaseTest {
public:
    using PurchaseTest::books;
    using PurchaseTest::db;
    template <class T>
    T* openOne(const char* name)
    {
        forms::openForm(QString::fromLatin1(name));
        settle();
        // value(0) takes the first loaded window of that name and gives null if none is loaded.
        // The static_cast checks nothing, so T must be the class registered under the name.
        return static_cast<T*>(forms::FormRegistry::instance().loadedForms(QString::fromLatin1(name)).value(0));
    }
    // Account 130 loaded in the account master; gives its Delete.
    static std::function<void()> hallFund(DeleteAtTwoDesks& t)
    {
        // The account is stored before ModifyFields(130) runs, as that call loads it by its
        // number.
        t.books().account(130, QStringLiteral("Hall Fund"), 27, 0.0, QStringLiteral("C"));
        auto* w = static_cast<frmAccounts*>(forms::newForm(QStringLiteral("frmAccounts")));
        w->Show();
        settle();
        w->ModifyFields(130);
        // The function holds a bare pointer to the window, so it may be called only while the
        // window is loaded. The tests press Delete first and call unloadAllWindows after.
        return [w] { w->cmdDelete_Click(); };
    }
    // Group 220 loaded in the groups window; gives its Delete.
    static std::function<void()> hallGroup(DeleteAtTwoDesks& t)
    {
        t.books().group(220, QStringLiteral("Hall"), 11);
        auto* w = t.openOne<frmAccountsGroup>("frmAccountsGroup");
        // Finds the group by the ID in column 0, so its place in the list does not matter. The row
        // has to be made current first, because lv1_DblClick is given no row and works from the
        // current one.
        for (int r = 0; r < w->lv1->Rows(); ++r)
            if (vb::Val(w->lv1->CellText(r, 0)) == 220)
                w->lv1->setRow(r);
        w->lv1_DblClick();
        return [w] { w->cmdDelete_Click(); };
    }
};

// One window's case for the test of changes. The two values must differ from each other and from
// what the record holds at first, or there would be no change to tell: group 220 is made under
// group 11, so its values are 12 and 13.
struct DeskDelete {
    QString noun;
    QString remains;                                        // the record's rows, as counted: "Account Where AccountID = 130"
    QString otherDesk;                                      // the other desk's change of a column to ?
    QVariantList values;                                    // the two values it gives the column in turn
    std::function<std::function<void()>(DeleteAtTwoDesks&)> open;   // loads the record; gives its Delete
};

// Each window is opened once and its Delete pressed twice. The No of the first press reloads the
// record, so the window then holds the first value, and only a second change at the other desk
// brings the question up again for the Yes.
TEST_F(DeleteAtTwoDesks, AChangeSinceTheWindowReadItIsToldBeforeTheDelete)
{
    const QList<DeskDelete> windows = {
        {QStringLiteral("voucher"), QStringLiteral("Voucher Where TransactionType = 'Payment' And VchNo = 44"),
         QStringLiteral("Update Voucher Set LongNarration = ? Where TransactionType = 'Payment' And VchNo = 44"),
         {QStringLiteral("A's change"), QStringLiteral("A's second change")},
         [](DeleteAtTwoDesks& t) -> std::function<void()> {
             // The voucher balances, 150 debit to Stationery against 150 credit to Cash.
             // SaveVoucher's result goes straight to OpenVoucherForModify, so the window opens on
             // the voucher just saved.
             VoucherEntry v;
             v.TransactionType = QStringLiteral("Payment");
             v.VchNo = 44;
             v.Date = day(2024, 7, 1);
             v.lines = {{106, QStringLiteral("D"), QStringLiteral("Stationery"), 150, QString()},
                        {1, QStringLiteral("C"), QStringLiteral("Cash"), 150, QString()}};
             OpenVoucherForModify(SaveVoucher(t.db(), v));
             settle();
             // The window is taken from the registry after settle, by its name, since the call
             // that opened it is not asked for a pointer.
             auto* w = static_cast<frmPaymentModify*>(
                 forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPaymentModify")).value(0));
             return [w] { w->cmdDelete_Click(); };
         }},
        {QStringLiteral("account"), QStringLiteral("Account Where AccountID = 130"),
         QStringLiteral("Update Account Set Mobile = ? Where AccountID = 130"), {QStringLiteral("98450"), QStringLiteral("98451")},
         &DeleteAtTwoDesks::hallFund},
        {QStringLiteral("group"), QStringLiteral("AccountsGroup Where AccountsGroupID = 220"),
         QStringLiteral("Update AccountsGroup Set UnderGroupID = ? Where AccountsGroupID = 220"), {12, 13},
         &DeleteAtTwoDesks::hallGroup},
        {QStringLiteral("narration"), QStringLiteral("StdNarration Where StdNarrationID = 9"),
         QStringLiteral("Update StdNarration Set Entry = ? Where StdNarrationID = 9"),
         {QStringLiteral("Payment"), QStringLiteral("Journal")},
         [](DeleteAtTwoDesks& t) -> std::function<void()> {
             t.db().Execute(QStringLiteral(
                 "Insert Into StdNarration (StdNarrationID, StdNarrationName, Entry) Values (9, 'Hall rent', 'Receipt')"));
             auto* w = t.openOne<frmStdNarration>("frmStdNarration");
             w->ModifyFields(9);
             // This window's delete is called with the narration's ID, where the other cases call
             // a click handler that takes nothing.
             return [w] { w->DeleteNarration(9); };
         }},
        {QStringLiteral("bill sundry"), QStringLiteral("BillSundry Where BillSundryID = 3"),
         QStringLiteral("Update BillSundry Set Percentage = ? Where BillSundryID = 3"), {12, 13},
         [](DeleteAtTwoDesks& t) -> std::function<void()> {
             // Bill sundry 3 is not inserted here, so the fixture's books must already hold it.
             auto* w = t.openOne<frmBillSundry>("frmBillSundry");
             w->ModifyFields(3);
             return [w] { w->cmdDelete_Click(); };
         }},
    };
    for (const DeskDelete& d : windows) {
        SCOPED_TRACE(d.noun.toStdString());
        // The record is loaded before the other desk writes, so the window is left holding the
        // older value. That order is what makes the change one since it read.
        const std::function<void()> pressDelete = d.open(*this);
        // No: the other desk's record stays, and the window shows it.
        otherInstance()->Execute(d.otherDesk, {d.values[0]});
        // Two boxes are answered in order: Yes to the window's own delete question, then No to the
        // box telling of the change, whose text is built from the noun. Both answers are queued
        // before the press because the boxes come up during it.
        boxes.answer(vb::vbYes).answer(changedAtAnotherDeskAtDelete(d.noun), vb::vbNo);
        pressDelete();
        settle();
        EXPECT_EQ(count(d.remains), 1);
        // Yes, to a change after the reload: deleted all the same.
        otherInstance()->Execute(d.otherDesk, {d.values[1]});
        // The third answer, OK, is for the box that follows the delete. With No there is no such
        // box, so the first press queues only two.
        boxes.answer(vb::vbYes).answer(changedAtAnotherDeskAtDelete(d.noun), vb::vbYes).answer(vb::vbOK);
        pressDelete();
        settle();
        EXPECT_EQ(count(d.remains), 0);
        // Leaving off the first letter lets the check match both "Deleted" and "deleted" in the
        // windows' closing messages.
        EXPECT_EQ(boxes.last().text.contains(QStringLiteral("eleted")), true) << boxes.last().text.toStdString();
        unloadAllWindows();
        settle();
    }
}

// One case of a record taken into use late. The use is a whole statement run at the other desk,
// and the refusal is the text of the box that must follow it.
struct UsedMeanwhile {
    QString noun;
    QString remains;     // the record's rows, as counted
    QString use;         // the other desk's use of it, while the question is up
    QString refusal;     // the window's own box
    std::function<std::function<void()>(DeleteAtTwoDesks&)> open;   // loads the record; gives its Delete
};

// The window's "in use" refusal, asked before its question, holds at the
// delete too: a use made at another desk while the question was up stops it.
TEST_F(DeleteAtTwoDesks, AUseMadeAtAnotherDeskWhileTheQuestionIsUpStopsTheDelete)
{
    // The hallFund cases delete the same account and differ in the table that names it, and in the
    // column: AccountID in Tran, Fees, Pledge and Ref, but CardID in BookVoucher and PaymentModeID
    // in Voucher. The group cases use group 220 through an account put in it or a group put under
    // it.
    const QList<UsedMeanwhile> windows = {
        {QStringLiteral("account"), QStringLiteral("Account Where AccountID = 130"),
         QStringLiteral("Insert Into Tran (VoucherID, AccountID, DC, Amount) Values (1, 130, 'C', 5)"),
         QStringLiteral("This master has been used in Ledgers and can not be deleted"), &DeleteAtTwoDesks::hallFund},
        // Rows that name the account outside the books: without it they
        // would name nothing, and the next account given its number would
        // take them over.
        {QStringLiteral("account of a fee head"), QStringLiteral("Account Where AccountID = 130"),
         QStringLiteral("Insert Into Fees (FeesID, FeesName, AccountID, AccountName) Values (1, 'Hall Fee', 130, 'Hall Fund')"),
         QStringLiteral("This master has been used in Fees Head and can not be deleted"), &DeleteAtTwoDesks::hallFund},
        {QStringLiteral("account of a pledge"), QStringLiteral("Account Where AccountID = 130"),
         QStringLiteral("Insert Into Pledge (VoucherID, TransactionType, AccountID, AccountName, PersonID, TotalAmount)"
                        " Values (1, 'Pledge', 130, 'Hall Fund', 1, 500)"),
         QStringLiteral("This master has been used in Pledge and can not be deleted"), &DeleteAtTwoDesks::hallFund},
        {QStringLiteral("party of a bill"), QStringLiteral("Account Where AccountID = 130"),
         QStringLiteral("Insert Into Ref (RefID, VoucherID, AccountID, Method, RefNo, RefAmount, DC)"
                        " Values (1, 1, 130, 'New Ref', 1, 500, 'D')"),
         QStringLiteral("This Party has been used in Bills and can not be deleted"), &DeleteAtTwoDesks::hallFund},
        {QStringLiteral("member of the library"), QStringLiteral("Account Where AccountID = 130"),
         QStringLiteral("Insert Into BookVoucher (BookVoucherID, TransactionType, CardID, BookID) Values (1, 'Issue', 130, 1)"),
         QStringLiteral("This member has been used in Library and can not be deleted"), &DeleteAtTwoDesks::hallFund},
        {QStringLiteral("payment mode of a fees receipt"), QStringLiteral("Account Where AccountID = 130"),
         QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, PaymentModeID, PaymentMode, ReceiptAmt)"
                        " Values (1, 'Fees Receipt', 130, 'Hall Fund', 0)"),
         QStringLiteral("This master has been used in Fees Receipt and can not be deleted"), &DeleteAtTwoDesks::hallFund},
        {QStringLiteral("group given an account"), QStringLiteral("AccountsGroup Where AccountsGroupID = 220"),
         QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID) Values (131, 'Hall Rent', 220)"),
         QStringLiteral("This AccountsGroup has been used in Account and can not be deleted"), &DeleteAtTwoDesks::hallGroup},
        {QStringLiteral("group given a group"), QStringLiteral("AccountsGroup Where AccountsGroupID = 220"),
         QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) Values (221, 'Hall Rent', 220)"),
         QStringLiteral("Other AccountsGroups stand under this AccountsGroup and it can not be deleted"), &DeleteAtTwoDesks::hallGroup},
        {QStringLiteral("bill sundry"), QStringLiteral("BillSundry Where BillSundryID = 3"),
         QStringLiteral("Insert Into BillSundryTransaction (VoucherID, BillSundryID, BillSundryName, Amount) Values (1, 3, 'Cartage', 5)"),
         QStringLiteral("This BillSundry has been used in Transactions and can not be deleted"),
         [](DeleteAtTwoDesks& t) -> std::function<void()> {
             auto* w = t.openOne<frmBillSundry>("frmBillSundry");
             w->ModifyFields(3);
             return [w] { w->cmdDelete_Click(); };
         }},
    };
    for (const UsedMeanwhile& d : windows) {
        SCOPED_TRACE(d.noun.toStdString());
        const std::function<void()> pressDelete = d.open(*this);
        // Drops what the case before left in the box script, so the pending count below speaks of
        // this case alone.
        boxes.clear();
        // The other desk's insert runs as the question is answered, which puts it after the
        // window's first check and before the delete. For the first case: nothing uses account
        // 130, the question comes up, a Tran row naming 130 is written, Yes is given, and the
        // delete must now meet that row and show the refusal.
        boxes.answer(vb::vbYes, [&] { otherInstance()->Execute(d.use); }).answer(d.refusal, vb::vbOK);
        pressDelete();
        settle();
        EXPECT_EQ(count(d.remains), 1);
        // No answer left over means both boxes came up. The record's staying would not show by
        // itself that the refusal was told.
        EXPECT_EQ(boxes.pending(), 0);
        unloadAllWindows();
        settle();
        // The next case starts from records nobody uses.
        db().Execute(QStringLiteral("Delete From Tran Where AccountID = 130"));
        // The refused delete leaves the record in place, and the next hallFund would add account
        // 130 again, so it has to go first. Account 131 is the one the other desk put in group
        // 220.
        db().Execute(QStringLiteral("Delete From Account Where AccountID In (130, 131)"));
        db().Execute(QStringLiteral("Delete From AccountsGroup Where AccountsGroupID In (220, 221)"));
        // Only the use is removed. Bill sundry 3 itself stays, as this test did not add it.
        db().Execute(QStringLiteral("Delete From BillSundryTransaction Where BillSundryID = 3"));
        db().Execute(QStringLiteral("Delete From Fees Where AccountID = 130"));
        db().Execute(QStringLiteral("Delete From Pledge Where AccountID = 130"));
        db().Execute(QStringLiteral("Delete From Ref Where AccountID = 130"));
        db().Execute(QStringLiteral("Delete From BookVoucher Where CardID = 130"));
        db().Execute(QStringLiteral("Delete From Voucher Where PaymentModeID = 130"));
    }
}

} // namespace
} // namespace palvo::test
