// The numbering window and the renumbering of stored vouchers.

#include "VoucherFixture.h"

#include "accounts/frmVoucherNumbering.h"
#include "accounts/modVoucherNumbering.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormRegistry.h"
#include "platform/dao/Connection.h"
#include "support/OtherDesk.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include "controls/button/DrawnButton.h"

namespace palvo::test {
namespace {

// Drives the voucher numbering window by clicks and checks both the modes it stores and the
// numbers it leaves in Voucher. A test stores a starting mode, adds vouchers, picks a kind with
// choose() and a new mode with desire(), then presses OK and reads the result back through
// numbers(). The order matters: the stored mode must be in place before the kind is chosen,
// because the choice reads it. Answers for the message boxes are queued before the click that
// raises them.
class Numbering : public VoucherTest {
protected:
    // Null until SetUp has opened the window. After a test has closed it, ask the form registry
    // about it and not this pointer.
    frmVoucherNumbering* w = nullptr;

    void SetUp() override
    {
        VoucherTest::SetUp();
        w = static_cast<frmVoucherNumbering*>(forms::openForm(QStringLiteral("frmVoucherNumbering")));
        // A fatal failure in SetUp keeps the test body from running, so the tests use w without
        // checking it.
        ASSERT_TRUE(w);
        settle();
    }
    // Writes the row straight into the table, so that number, date and VoucherID can disagree as a
    // test needs. Without a saleType the default QVariant is invalid and Null is stored.
    void add(double id, const char* type, double no, const QDateTime& d, QVariant saleType = {})
    {
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, SaleTypeID)"
                                    " Values (?, ?, ?, ?, ?)"),
                     {id, QString::fromLatin1(type), no, d, saleType.isValid() ? saleType : vb::Null()});
    }
    void choose(const QString& entry)
    {
        const auto found = w->lstVoucherType->findItems(entry, Qt::MatchExactly);
        // A fatal assertion leaves only this helper; the calling test goes on with whatever kind
        // was chosen before.
        ASSERT_EQ(found.size(), 1);
        // visualItemRect gives viewport coordinates, hence the click on the viewport and not on
        // the list itself. Nothing scrolls here, so the entry must already be in view.
        click(w->lstVoucherType->viewport(), w->lstVoucherType->visualItemRect(found[0]).center());
        settle();
    }
    void desire(const QString& mode)
    {
        // Change comes first because it puts the stored mode into the combo and would overwrite a
        // selection made earlier. A mode that is not offered gives findText -1 and leaves the
        // combo without a choice.
        click(w->cmdChange);
        forms::setListIndex(w->cboVoucherNumbering, w->cboVoucherNumbering->findText(mode));
    }
    // The numbers stand in VoucherID order, not in date order: "3 2 4 1" means that voucher 1 has
    // number 3 and voucher 4 has number 1. The type must match in full, so "Payment" does not
    // bring in "Quick Payment".
    QString numbers(const char* type)
    {
        QStringList out;
        auto rs = db().OpenRecordset(QStringLiteral("Select VchNo From Voucher Where TransactionType = ? Order By VoucherID"),
                                     {QString::fromLatin1(type)});
        for (; !rs->Eof(); rs->MoveNext())
            out << vb::CStr(rs->Fields(0).Value());
        return out.join(u' ');
    }
    QStringList modes()
    {
        QStringList out;
        for (int i = 0; i < w->cboVoucherNumbering->count(); ++i)
            out << w->cboVoucherNumbering->itemText(i);
        return out;
    }
    // The spacing is uneven and belongs to the text: two spaces follow "Voucher Type:" and
    // "Desired Voucher Numbering:", one follows "Present Voucher Numbering:". The kind is given as
    // the transaction type, so the list entry DebitNote appears here as "Debit Note".
    static QString confirmation(const QString& kind, const QString& present, const QString& desired)
    {
        return QStringLiteral("This action will disturb your existing voucher numbering. \rVoucher Type:  ") + kind +
               QStringLiteral("\rPresent Voucher Numbering: ") + present + QStringLiteral("\rDesired Voucher Numbering:  ") +
               desired + QStringLiteral("\rThe changes applied will be irreversible\rDo you wish to continue");
    }
};

TEST_F(Numbering, KindsAndTheirModes)
{
    EXPECT_EQ(GetKindTransactionType(QStringLiteral("PurchaseReturn")), QStringLiteral("Purchase Return"));
    EXPECT_EQ(GetKindTransactionType(QStringLiteral("DebitNote")), QStringLiteral("Debit Note"));
    EXPECT_EQ(GetKindTransactionType(QStringLiteral("Call Recorder")), QStringLiteral("Call Recorder"));
    EXPECT_EQ(w->lstVoucherType->count(), 13);
    EXPECT_FALSE(w->cboVoucherNumbering->isEnabled());
    EXPECT_TRUE(w->cmdOK->isEnabled());

    mode(QStringLiteral("Journal"), QStringLiteral("Daily"));
    choose(QStringLiteral("Journal"));
    EXPECT_EQ(w->txtVoucherNumbering->text(), QStringLiteral("Daily"));
    // Journal is offered just the first four modes, while Call Recorder below gets seven.
    EXPECT_EQ(modes(), numberingModes().mid(0, 4));
    EXPECT_EQ(w->cboVoucherNumbering->currentIndex(), -1);
    // Choosing a kind turns OK off until Change is pressed, although it was on while no kind was
    // chosen.
    EXPECT_FALSE(w->cmdOK->isEnabled());
    click(w->cmdChange);
    EXPECT_EQ(w->cboVoucherNumbering->currentText(), QStringLiteral("Daily"));
    EXPECT_TRUE(w->cmdOK->isEnabled());
    grabToPng(w, QStringLiteral("frmVoucherNumbering"));

    // OT1 is the column that holds the mode of Call Recorder; the list entry and the column differ
    // for this kind.
    mode(QStringLiteral("OT1"), QStringLiteral("automatic"));
    choose(QStringLiteral("Call Recorder"));
    EXPECT_EQ(w->txtVoucherNumbering->text(), QStringLiteral("automatic"));
    EXPECT_EQ(modes().size(), 7);
    click(w->cmdChange);
    EXPECT_EQ(w->cboVoucherNumbering->currentIndex(), -1);   // no mode matches small letters

    mode(QStringLiteral("Contra"), vb::Null());
    boxes.answer(vb::vbOK);
    choose(QStringLiteral("Contra"));
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : 94")));
    // The Null mode raises error 94, yet the kind is already taken over: it is recorded even when
    // reading its mode fails.
    EXPECT_EQ(w->chosenKind(), QStringLiteral("Contra"));

    mode(QStringLiteral("Payment"), QStringLiteral("Continuous"));
    choose(QStringLiteral("Payment"));
    boxes.answer(vb::vbOK);
    click(w->cmdChange);   // no place in the four modes offered
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : ")));
    // OK comes on even though the stored mode could not be selected.
    EXPECT_TRUE(w->cmdOK->isEnabled());
    click(w->cmdClose);
    settle();
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmVoucherNumbering")).isEmpty());
}

TEST_F(Numbering, OkRenumbersByDateAndStoresTheMode)
{
    mode(QStringLiteral("Payment"), QStringLiteral("Manual"));
    // Vouchers 1 and 3 share a date and their old numbers 50 and 3 run against their identifiers,
    // so the result shows which of the two settles a tie.
    add(1, "Payment", 50, day(2024, 6, 1));
    add(2, "Payment", 9, day(2024, 5, 1));
    add(3, "Payment", 3, day(2024, 6, 1));
    add(4, "Payment", 8, day(2024, 4, 2));   // entered last, dated first
    add(5, "Quick Payment", 70, day(2024, 4, 1));
    add(6, "Receipt", 7, day(2024, 4, 1));
    // A ledger row for voucher 1, counted again after the run to show that renumbering leaves the
    // voucher's entries in place.
    db().Execute(QStringLiteral("Insert Into Tran (VoucherID, AccountID, DC, Amount) Values (1, 1, 'C', 5)"));
    choose(QStringLiteral("Payment"));

    desire(QStringLiteral("Manual"));   // the stored mode again: nothing at all
    click(w->cmdOK);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    desire(QStringLiteral("Automatic"));
    boxes.answer(confirmation(QStringLiteral("Payment"), QStringLiteral("Manual"), QStringLiteral("Automatic")), vb::vbNo)
        .answer(QStringLiteral("Voucher Numbering Changed Successfully"), vb::vbOK);
    click(w->cmdOK);
    // Index 0 is this question, since the OK with an unchanged mode raised no box.
    EXPECT_EQ(boxes.boxes()[0].icon(), vb::vbCritical);
    EXPECT_EQ(numbers("Payment"), QStringLiteral("50 9 3 8"));
    // No declines the renumbering alone: the numbers stay as they were, but the new mode is stored
    // and reported as changed.
    EXPECT_EQ(value(QStringLiteral("Select Payment From VoucherNumbering")).toString(), QStringLiteral("Automatic"));

    // Pressed again with the box still showing the former mode: asked and run.
    boxes.answer(vb::vbYes).answer(QStringLiteral("Records Updated"), vb::vbOK)
        .answer(QStringLiteral("Voucher Numbering Changed Successfully"), vb::vbOK);
    click(w->cmdOK);
    // By date voucher 4 (2 April) gets 1 and voucher 2 (1 May) gets 2. Vouchers 1 and 3 (both 1
    // June) follow in VoucherID order with 3 and 4, whatever their old numbers were.
    EXPECT_EQ(numbers("Payment"), QStringLiteral("3 2 4 1"));
    EXPECT_EQ(numbers("Quick Payment"), QStringLiteral("70"));
    EXPECT_EQ(numbers("Receipt"), QStringLiteral("7"));
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Tran Where VoucherID = 1")).toInt(), 1);

    // Choosing the kind again rereads the stored mode, so the next question names Automatic as the
    // present one.
    choose(QStringLiteral("Payment"));
    desire(QStringLiteral("Not Required"));
    // Forgets the earlier boxes, so that index 1 below is the "Records Updated" box of this run.
    boxes.clear();
    boxes.answer(confirmation(QStringLiteral("Payment"), QStringLiteral("Automatic"), QStringLiteral("Not Required")),
                 vb::vbYes)
        .answer(QStringLiteral("Records Updated"), vb::vbOK)
        .answer(QStringLiteral("Voucher Numbering Changed Successfully"), vb::vbOK);
    click(w->cmdOK);
    EXPECT_EQ(numbers("Payment"), QStringLiteral("0 0 0 0"));
    EXPECT_EQ(boxes.boxes()[1].icon(), vb::vbInformation);
    EXPECT_TRUE(boxes.boxes()[1].ownTitle);

    choose(QStringLiteral("DebitNote"));
    desire(QStringLiteral("Not Required"));
    boxes.answer(confirmation(QStringLiteral("Debit Note"), QStringLiteral("Automatic"), QStringLiteral("Not Required")),
                 vb::vbYes)
        .answer(QStringLiteral("Records Updated"), vb::vbOK)   // also without vouchers
        .answer(QStringLiteral("Voucher Numbering Changed Successfully"), vb::vbOK);
    click(w->cmdOK);
}

// The mode's one row gone (deleted at another desk, or a file from outside):
// the run is undone and nothing is said to be changed.
TEST_F(Numbering, NoStoredRowChangesNothingAndSaysSo)
{
    mode(QStringLiteral("Payment"), QStringLiteral("Manual"));
    add(1, "Payment", 50, day(2024, 6, 1));
    add(2, "Payment", 9, day(2024, 5, 1));
    choose(QStringLiteral("Payment"));
    desire(QStringLiteral("Automatic"));
    // The row goes only after the window has read the mode, so the loss is first met when OK tries
    // to store the new one.
    otherDesk()->Execute(QStringLiteral("Delete From VoucherNumbering"));
    boxes.answer(vb::vbYes).answer(QStringLiteral("The voucher numbering is not stored in these books: nothing was changed."),
                                   vb::vbOK);
    click(w->cmdOK);
    settle();
    EXPECT_EQ(boxes.pending(), 0);
    // Two boxes are the question and the refusal; a report of updated records would make a third.
    EXPECT_EQ(boxes.boxes().size(), 2);
    // Renumbering by date would have given "2 1", so the old numbers show that the run was undone.
    EXPECT_EQ(numbers("Payment"), QStringLiteral("50 9"));
    EXPECT_EQ(count(QStringLiteral("VoucherNumbering")), 0);
}

// The question is up before the run takes the file: another desk saves while
// it waits for an answer, and the run still goes through after it.
TEST_F(Numbering, TheQuestionLeavesTheFileFreeForAnotherDesk)
{
    mode(QStringLiteral("Payment"), QStringLiteral("Manual"));
    add(1, "Payment", 50, day(2024, 6, 1));
    add(2, "Payment", 9, day(2024, 5, 1));
    choose(QStringLiteral("Payment"));
    desire(QStringLiteral("Automatic"));
    dao::SetBusyTimeoutForTests(50);
    const auto other = otherDesk();
    dao::SetBusyTimeoutForTests(0);
    bool saved = false;
    // The callback saves at the other desk as part of answering the question. The flag is set
    // after Execute, so it stays false if the save throws or the callback is not reached.
    boxes.answer(vb::vbYes, [&] {
        other->Execute(QStringLiteral("Update Voucher Set SaleTypeID = 7 Where VoucherID = 2"));
        saved = true;
    })
        .answer(QStringLiteral("Records Updated"), vb::vbOK)
        .answer(QStringLiteral("Voucher Numbering Changed Successfully"), vb::vbOK);
    click(w->cmdOK);
    EXPECT_TRUE(saved);
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(numbers("Payment"), QStringLiteral("2 1"));
    // The run changes the numbers and keeps the sale type the other desk saved in the meantime.
    EXPECT_EQ(value(QStringLiteral("Select SaleTypeID From Voucher Where VoucherID = 2")).toInt(), 7);
}

TEST_F(Numbering, TypeWiseSeriesAndTheTradingItemRows)
{
    db().Execute(QStringLiteral("Insert Into SaleType (SaleTypeID, ON1) Values (1, 100)"));
    db().Execute(QStringLiteral("Insert Into SaleType (SaleTypeID, ON1) Values (2, 0)"));
    // Sale type 1 starts at its ON1 of 100: voucher 3 (1 April) gets 100 and voucher 1 (1 May)
    // 101. Type 2 has ON1 0 and counts from 1: voucher 2 gets 1 and voucher 5 gets 2.
    add(1, "Sale", 5, day(2024, 5, 1), 1);
    add(2, "Sale", 6, day(2024, 4, 1), 2);
    add(3, "Sale", 7, day(2024, 4, 1), 1);
    add(4, "Sale", 8, day(2024, 6, 1), 3);   // no such type: kept
    add(5, "Sale", 9, day(2024, 6, 1), 2);
    // Voucher 1 has two item rows and both must follow it to 101. Voucher 9 does not exist, so its
    // row keeps 0.
    for (int v : {1, 1, 3, 9})
        db().Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, VchNo, TransactionType) Values (?, 0, 'Sale')"), {v});
    choose(QStringLiteral("Sale"));
    desire(QStringLiteral("TypeWise"));
    boxes.answer(confirmation(QStringLiteral("Sale"), QStringLiteral("Automatic"), QStringLiteral("TypeWise")), vb::vbYes)
        .answer(QStringLiteral("Records Updated"), vb::vbOK)
        .answer(QStringLiteral("Voucher Numbering Changed Successfully"), vb::vbOK);
    click(w->cmdOK);
    EXPECT_EQ(numbers("Sale"), QStringLiteral("101 1 100 8 2"));
    auto rs = db().OpenRecordset(QStringLiteral("Select VchNo From [Transaction] Order By VoucherID"));
    QStringList items;
    for (; !rs->Eof(); rs->MoveNext())
        items << vb::CStr(rs->Fields(0).Value());
    EXPECT_EQ(items, (QStringList{"101", "101", "100", "0"}));

    // Not for a kind without sale or purchase types: nothing stored.
    choose(QStringLiteral("Call Recorder"));
    desire(QStringLiteral("TypeWise"));
    boxes.answer(QStringLiteral("TypeWise Invoice Series are not available in Call Recorder"), vb::vbOK);
    click(w->cmdOK);
    // The refusal is the one box raised: no question is asked and the stored mode stays.
    EXPECT_EQ(value(QStringLiteral("Select OT1 From VoucherNumbering")).toString(), QStringLiteral("Automatic"));
}

TEST_F(Numbering, RefreshRenumbersEveryKindByItsStoredMode)
{
    mode(QStringLiteral("Receipt"), QStringLiteral("Continuous"));
    // The modes are compared with regard to case, so "automatic" is not Automatic and Journal
    // keeps its number 9.
    mode(QStringLiteral("Journal"), QStringLiteral("automatic"));
    mode(QStringLiteral("Contra"), QStringLiteral("Not Required"));
    add(1, "Payment", 9, day(2024, 6, 1));
    add(2, "Payment", 4, day(2024, 5, 1));
    add(3, "Quick Payment", 30, day(2024, 7, 1));
    add(4, "Quick Payment", 40, day(2024, 4, 1));
    add(5, "Receipt", 9, day(2024, 4, 1));
    add(6, "Journal", 9, day(2024, 4, 1));
    add(7, "Contra", 9, day(2024, 4, 1));
    choose(QStringLiteral("Journal"));
    boxes.answer(QStringLiteral("Voucher Numbering Updated Successfuly"), vb::vbOK);
    click(w->cmdRefreshNumbering);
    EXPECT_FALSE(boxes.last().ownTitle);
    EXPECT_EQ(numbers("Payment"), QStringLiteral("2 1"));
    // Payment and Quick Payment are numbered as separate series, each from 1 in date order.
    EXPECT_EQ(numbers("Quick Payment"), QStringLiteral("2 1"));
    EXPECT_EQ(numbers("Receipt"), QStringLiteral("9"));   // Continuous stored: left alone
    EXPECT_EQ(numbers("Journal"), QStringLiteral("9"));
    EXPECT_EQ(numbers("Contra"), QStringLiteral("0"));
    // The kind chosen before stays chosen: OK stores into its column.
    EXPECT_EQ(w->chosenKind(), QStringLiteral("Journal"));
    EXPECT_EQ(w->txtVoucherNumbering->text(), QStringLiteral("automatic"));

    // An empty mode met on the way stops the refresh and undoes it whole.
    db().Execute(QStringLiteral("Update Voucher Set VchNo = 50 Where TransactionType = 'Payment'"));
    mode(QStringLiteral("DebitNote"), vb::Null());
    boxes.answer(vb::vbOK);
    click(w->cmdRefreshNumbering);
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : 94")));
    EXPECT_EQ(numbers("Payment"), QStringLiteral("50 50"));
    EXPECT_EQ(w->chosenKind(), QStringLiteral("Journal"));
}

} // namespace
} // namespace palvo::test
