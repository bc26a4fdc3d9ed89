// Amounts typed or pasted into the accounts' entry windows: a grouped amount
// is read as written, and one the Currency type cannot hold is refused with a
// message naming its box, storing nothing.

#include "PaymentAtAmount.h"
#include "PurchaseFixture.h"
#include "support/AmountInputs.h"

#include "accounts/frmAccounts.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmDefaultBillSundry.h"
#include "accounts/frmOpeningBalances.h"
#include "accounts/frmPayment.h"
#include "accounts/frmPurchase.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/modVoucher.h"
#include "common/modAmountText.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ListView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace palvo::test {
namespace {

// Texts typed key by key that hold a comma or a second point: the box keeps
// every key, so that the text is judged whole where it is read.
const char* const KeptAsTyped[] = {"1.500.00", "12,50", "1,250.00"};

// Drives the entry windows as a user would, by keys, pastes and clicks, and checks what reaches
// the box, the grid cell, the message and the database. The helpers bring a window to the point
// where an amount is due, and the tests run tables of windows through the same inputs. Answers to
// message boxes are queued before the step that raises them. Windows are unloaded between inputs
// or between cells, so that one entry does not leave its state to the next.
class TypedAmounts : public PurchaseTest {
protected:
    // Selects an entry by its text and fails if the list lacks it. The assertion returns from this
    // helper alone, so the calling test goes on with the old selection and a recorded failure.
    static void choose(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        forms::setListIndex(combo, i);
    }
    // Opens a day entry window as its own type. Without a kind, as for the bank entry, an empty
    // string is passed on in its place.
    template <class W>
    W* quickWindow(const char* name, const char* kind = nullptr)
    {
        return openDayEntryWindow<W>(name, kind ? QString::fromLatin1(kind) : QString());
    }
    // A new bill of Creditor A with Rice chosen on its first line: the keys at Remarks.
    frmPurchase* atItemLine()
    {
        frmPurchase* w = openNew();
        party(w, QStringLiteral("Creditor A"));
        toLines(w);
        choose(w->cboItemName, QStringLiteral("Rice"));
        pressKey(w->cboItemName, Qt::Key_Return);
        settle();
        return w;
    }
    // A new bill of 2 Rice at 10 with Cartage chosen on its first charge line.
    frmPurchase* atChargeLine()
    {
        frmPurchase* w = openNew();
        party(w, QStringLiteral("Creditor A"));
        toLines(w);
        // The bill needs an item line before its charges; this one is worth 2 x 10 = 20.
        line(w, QStringLiteral("Rice"), QString(), QStringLiteral("2"), QStringLiteral("10"));
        toCharges(w);
        choose(w->cboBillSundryName, QStringLiteral("Cartage"));
        pressKey(w->cboBillSundryName, Qt::Key_Return);
        settle();
        return w;
    }
};

// Puts every window through the same amounts, typed and pasted, and compares what each one stored.
// The windows differ only in the steps and the query given in their rows; expectAmountBoxes holds
// the checks they share.
TEST_F(TypedAmounts, EveryBoxReadsGroupedAmountsAndRefusesWhatCurrencyCannotHold)
{
    // The lambdas below reach the fixture through this reference, which outlives them because the
    // table is used up within the test.
    auto& t = *this;
    // The bill's open cell takes the text and Enter; New then saves the bill.
    const auto enterAndSave = [&t](frmPurchase* w, const QString& text, bool typed) {
        // No box is passed because the open cell's editor already has the keys.
        replaceText(nullptr, text, typed);
        typeText(QStringLiteral("\r"));
        settle();
        // The OK is queued without a text, so this step does not depend on which message the save
        // brings up, and before the click, since the box is answered while the click runs.
        t.boxes.answer(vb::vbOK);
        w->cmdNew->click();
        settle();
    };
    // Each row gives the window's name, the caption a refusal must show, the steps that enter a
    // text and try to save it, and a query for what was stored. The flag passed on to replaceText
    // tells typing from pasting.
    const QList<AmountBox> cases = {
        {"quick payment", "Total Amount",
         [&t](const QString& text, bool typed) {
             auto* w = t.quickWindow<frmQuickPayment>("frmQuickPayment", "Quick Payment");
             choose(w->cboAccountName1, QStringLiteral("Cash"));
             choose(w->cboAccountName, QStringLiteral("Creditor A"));
             replaceText(w->txtAmount, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdSave);
             settle();
         },
         [&t] { return storedValues(t.db(), "Select TotalAmount From Voucher Where TransactionType = 'Quick Payment'"); }},
        {"bank entry", "Amount",
         [&t](const QString& text, bool typed) {
             auto* w = t.quickWindow<frmBankEntry>("frmBankEntry");
             choose(w->cboAccountName1, QStringLiteral("Bank"));
             // The combo shows "Cheque Issued" but the voucher is stored as "Chq Issd", which is
             // what the query below asks for.
             choose(w->cboEntryType, QStringLiteral("Cheque Issued"));
             // The frames are brought in line with the entry type by hand, before the party and
             // the amount are filled in.
             w->ShowEntryTypeFrames();
             choose(w->cboAccountName, QStringLiteral("Creditor A"));
             replaceText(w->txtAmount, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdSave);
             settle();
         },
         [&t] { return storedValues(t.db(), "Select TotalAmount From Voucher Where TransactionType = 'Chq Issd'"); }},
        {"payment voucher", "Amount",
         [&t](const QString& text, bool typed) {
             frmPayment* w = paymentAtAmount(QStringLiteral("Stationery"));
             replaceText(nullptr, text, typed);
             t.boxes.answer(vb::vbOK);
             pressKey(Qt::Key_Return);   // to the narration, unless refused
             settle();
             // A refused amount keeps the keys in its box, and a second Return there would only
             // try it again. The line is therefore taken only once the keys have reached the
             // narration, which may be the combo itself or the line edit inside it.
             if (keyTarget() == w->cboShortNarration || keyTarget() == w->cboShortNarration->lineEdit()) {
                 pressKey(Qt::Key_Return);   // the line taken
                 settle();
             }
         },
         [] {
             // The window's lines: the voucher stores each as listed.
             QStringList out;
             // This row saves no voucher, so its result is read from the open window; a refused
             // amount leaves the list, and so the result, empty.
             for (forms::Form* f : forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPayment"))) {
                 auto* w = static_cast<frmPayment*>(f);
                 // List items count from 1, so the last index is the count itself.
                 for (int i = 1; i <= w->LVDr->ListItemsCount(); ++i)
                     out << w->LVDr->ListItems(i).SubItems(lines::Debit);
             }
             return out;
         }},
        {"purchase bill's rate", "Rate, line 1",
         [&t, &enterAndSave](const QString& text, bool typed) {
             frmPurchase* w = t.atItemLine();
             typeText(QStringLiteral("\r2\r"));   // no remark, quantity 2
             w->Grid->ForceCellEdit(0, frmPurchase::icRate);
             enterAndSave(w, text, typed);
         },
         [&t] { return storedValues(t.db(), "Select Price From [Transaction] Order By VoucherID"); }},
        {"purchase bill's charge", "Amount of Other Charges, line 1",
         [&t, &enterAndSave](const QString& text, bool typed) {
             frmPurchase* w = t.atChargeLine();
             // The charge amount is typed straight into its cell in the second grid, so nothing is
             // entered for the charge's value or rate.
             w->Grid2->ForceCellEdit(0, frmPurchase::ccAmount);
             enterAndSave(w, text, typed);
         },
         [&t] { return storedValues(t.db(), "Select Amount From BillSundryTransaction Order By VoucherID"); }},
        {"opening balance", "Dr. Balance of Stationery",
         [&t](const QString& text, bool typed) {
             auto* w = dynamic_cast<frmOpeningBalances*>(forms::openForm(QStringLiteral("frmOpeningBalances")));
             showActive(w);
             settle();
             int row = 0;
             // The row is looked up by the account's name in column 0, so the order of the
             // accounts in the grid does not matter. The query below reads the same account as
             // number 106 and skips a zero balance, so a refusal gives an empty result.
             while (row < w->Grid->Rows() && w->Grid->CellText(row, 0) != QLatin1String("Stationery"))
                 ++row;
             // Column 4 holds the debit balance and column 5 the credit balance.
             w->Grid->ForceCellEdit(row, 4);
             settle();
             replaceText(nullptr, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdSave);
             settle();
         },
         [&t] { return storedValues(t.db(), "Select OpBal From Account Where AccountID = 106 And OpBal <> 0"); }},
        {"account master", "Op. Bal.",
         [&t](const QString& text, bool typed) {
             auto* w = static_cast<frmAccounts*>(forms::newForm(QStringLiteral("frmAccounts")));
             w->Show();
             showActive(w);
             settle();
             // The same button serves twice: this click starts a new account, and the one after
             // the fields are filled saves it.
             w->cmdAdd_Click();
             w->txtAccountName->setText(QStringLiteral("Joseph Mathew"));
             forms::setListIndex(w->cboAccountsGroupName, FindComboIndexById(w->cboAccountsGroupName, 16));
             replaceText(w->txtOPBal, text, typed);
             t.boxes.answer(vb::vbOK);
             w->cmdAdd_Click();
             settle();
         },
         [&t] { return storedValues(t.db(), "Select OpBal From Account Where AccountName = 'Joseph Mathew'"); }},
        {"charge head", "Calculate @",
         [&t](const QString& text, bool typed) {
             auto* w = dynamic_cast<frmBillSundry*>(forms::openForm(QStringLiteral("frmBillSundry")));
             showActive(w);
             settle();
             // As in the account master, the first click starts a new charge head and the second
             // saves it.
             click(w->cmdNew);
             settle();
             w->txtBillSundryName->setText(QStringLiteral("Packing"));
             w->optAdditive->setChecked(true);
             // The percentage way is chosen before the figure goes in, because the text under test
             // is a rate and not a fixed amount.
             w->optPercentage->setChecked(true);
             choose(w->cboAccountName, QStringLiteral("Stationery"));
             replaceText(w->txtPercentage, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdNew);
             settle();
         },
         [&t] { return storedValues(t.db(), "Select Percentage From BillSundry Where BillSundryName = 'Packing'"); },
         AmountBox::Keys::Any},
        {"item set", "Rate",
         [&t](const QString& text, bool typed) {
             auto* w = dynamic_cast<frmDefaultBillSundry*>(forms::openForm(QStringLiteral("frmDefaultBillSundry")));
             showActive(w);
             settle();
             click(w->cmdNew);
             settle();
             w->txtSettingName->setText(QStringLiteral("Monthly"));
             choose(w->cboItemName, QStringLiteral("Oil"));
             w->txtQty->setText(QStringLiteral("2"));
             replaceText(w->txtRate, text, typed);
             // Two clicks follow, one adding the item to the set and one saving the set, and each
             // gets its own OK. The rate is then read back from the column ON3.
             t.boxes.answer(vb::vbOK);
             click(w->cmdAddItem);
             settle();
             t.boxes.answer(vb::vbOK);
             click(w->cmdNew);
             settle();
         },
         [&t] { return storedValues(t.db(), "Select ON3 From Setting Where SettingName = 'Monthly'"); }},
    };
    // The callback closes the windows before it touches the tables, so no open window still holds
    // the account rows being reset or deleted.
    expectAmountBoxes(cases, boxes, [this] {
        unloadAllWindows();
        settle();
        // The masters' held amounts go again, for the next input to store its own.
        db().Execute(QStringLiteral("Update Account Set OpBal = 0 Where AccountID = 106"));
        db().Execute(QStringLiteral("Delete From Account Where AccountName = 'Joseph Mathew'"));
    });
}

// A comma or a point typed past the first goes in: a key dropped between
// digits would make another amount of what is left.
TEST_F(TypedAmounts, EveryBoxKeepsACommaOrASecondPointTyped)
{
    struct Box {
        const char* name;
        // A function and not a pointer, because every text gets a newly opened window and the box
        // of the previous one is gone by then.
        std::function<QLineEdit*()> open;
    };
    const QList<Box> cases = {
        {"quick payment", [this] { return quickWindow<frmQuickPayment>("frmQuickPayment", "Quick Payment")->txtAmount; }},
        {"bank entry",
         [this] {
             auto* w = quickWindow<frmBankEntry>("frmBankEntry");
             choose(w->cboEntryType, QStringLiteral("Cheque Issued"));
             // The entry type alone is enough here: nothing is saved, so no account is chosen.
             w->ShowEntryTypeFrames();
             return w->txtAmount;
         }},
        {"payment voucher", [] { return paymentAtAmount(QStringLiteral("Stationery"))->txtAmount; }},
        {"account master",
         [] {
             auto* w = static_cast<frmAccounts*>(forms::newForm(QStringLiteral("frmAccounts")));
             w->Show();
             showActive(w);
             w->cmdAdd_Click();
             return w->txtOPBal;
         }},
        {"item set",
         [] {
             auto* w = dynamic_cast<frmDefaultBillSundry*>(forms::openForm(QStringLiteral("frmDefaultBillSundry")));
             showActive(w);
             click(w->cmdNew);
             return w->txtRate;
         }},
    };
    for (const Box& b : cases) {
        SCOPED_TRACE(b.name);
        for (const char* typed : KeptAsTyped) {
            QLineEdit* box = b.open();
            settle();
            replaceText(box, QLatin1String(typed), true);
            // With the second point dropped, "1.500.00" would become "1.50000", which is one and a
            // half; with the comma dropped, "12,50" would become 1250.
            EXPECT_EQ(box->text(), QLatin1String(typed));
            // Keeping the text is not enough: the keys must also go in without a tip being shown
            // against them.
            EXPECT_EQ(lastTypedTips(), QStringList());
            unloadAllWindows();
            settle();
            // Messages raised by this window are thrown away, so that they are not counted against
            // the next one.
            boxes.clear();
        }
    }
}

// The number cells of the purchase bill and of the opening balances, typed
// key by key into the cell's editor and left with Down: a text that reads
// whole goes into the cell as a paste of it would; one that does not keeps
// the cell open and its text, said at the cell, and the cell as it was.
TEST_F(TypedAmounts, EveryNumberCellJudgesItsTextWholeWhenLeft)
{
    // One cell to test. The opener returns the grid and not the window, so that the bill's two
    // grids and the balances fit the same loop.
    struct Cell {
        const char* name;
        std::function<controls::ZeroDave*()> open;   // the window at the cell's line
        int col;
        const char* caption;   // a balance's is followed by its account's name
    };
    const auto items = [this] { return atItemLine()->Grid; };
    const auto charges = [this] { return atChargeLine()->Grid2; };
    const auto balances = [] {
        auto* w = dynamic_cast<frmOpeningBalances*>(forms::openForm(QStringLiteral("frmOpeningBalances")));
        showActive(w);
        return w->Grid;
    };
    const QList<Cell> cells = {
        {"bill's quantity", items, frmPurchase::icQty, "Qty, line 1"},
        {"bill's rate", items, frmPurchase::icRate, "Rate, line 1"},
        {"bill's amount", items, frmPurchase::icAmount, "Amount, line 1"},
        {"charge's value", charges, frmPurchase::ccOnValue, "On Value of Other Charges, line 1"},
        {"charge's rate", charges, frmPurchase::ccRate, "@ of Other Charges, line 1"},
        {"charge's amount", charges, frmPurchase::ccAmount, "Amount of Other Charges, line 1"},
        {"Dr. balance", balances, 4, "Dr. Balance of "},
        {"Cr. balance", balances, 5, "Cr. Balance of "},
    };
    // What the cell then holds, as plain as Val reads it; 0: the cell keeps its edit open.
    const struct {
        const char* typed;
        // Zero is free to mark a refusal because no accepted text here is worth 0; an input of "0"
        // would need another mark.
        double cell;
    } inputs[] = {{"1,250.00", 1250}, {"७५०.२५", 750.25}, {"12,50", 0}, {"1,0,0", 0}, {"1.500.00", 0}};
    // The window is opened once for each cell and takes all five inputs in turn, so every input
    // has to leave the cell closed for the next.
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        controls::ZeroDave* grid = c.open();
        settle();
        ASSERT_TRUE(grid);
        // The first row is the one edited, so the name added comes from its column 0.
        const QString caption =
            QLatin1String(c.caption) + (QLatin1String(c.caption).endsWith(u' ') ? grid->CellText(0, 0) : QString());
        for (const auto& in : inputs) {
            SCOPED_TRACE(in.typed);
            // Every input starts from 5, so a refusal can be seen to leave the cell alone, and an
            // amount accepted earlier cannot pass for a new one.
            grid->setCellText(0, c.col, QStringLiteral("5"));
            grid->ForceCellEdit(0, c.col);
            settle();
            // The test stops here if the editor lacks the keys, since the text would otherwise be
            // typed into something else.
            ASSERT_EQ(keyTarget(), grid->txtEdit());
            // A tip left by an earlier input must not pass for the one checked below.
            hideTip();
            typeText(QString::fromUtf8(in.typed));
            // The text must stand alone in the editor: the typing replaces the old 5 and is not
            // added to it.
            EXPECT_EQ(grid->txtEdit()->text(), QString::fromUtf8(in.typed));
            pressKey(Qt::Key_Down);
            settle();
            if (in.cell != 0) {
                EXPECT_FALSE(grid->EditPending());
                // Val stops at a comma, so a cell that still held "1,250.00" would read as 1. The
                // check therefore also proves that the grouping is gone from the cell. Both
                // expected amounts, 1250 and 750.25, are exact in binary and can be compared with
                // plain equality.
                EXPECT_EQ(vb::Val(grid->CellText(0, c.col)), in.cell) << grid->CellText(0, c.col).toStdString();
            } else {
                EXPECT_TRUE(grid->EditPending());
                EXPECT_EQ(keyTarget(), grid->txtEdit());
                EXPECT_EQ(grid->txtEdit()->text(), QString::fromUtf8(in.typed));
                // The refused text lives in the editor alone; the cell beneath still has its 5.
                EXPECT_EQ(grid->CellText(0, c.col), QStringLiteral("5"));
                // The tip must quote the text exactly as typed, along with the caption of the
                // cell.
                EXPECT_EQ(shownTip(), NotAnAmount(QString::fromUtf8(in.typed), caption));
                // A refused edit is still open, so Escape drops it before the next input sets the
                // cell and opens it again.
                pressKey(Qt::Key_Escape);
                settle();
            }
        }
        unloadAllWindows();
        settle();
        boxes.clear();
    }
}

// The number boxes that take the amount keys (a bill's and a receipt's
// number) are read whole at the save: "12,50" is refused by name, never
// stored as 1250 or 12; digits of another script are read as digits.
TEST_F(TypedAmounts, EveryNumberBoxIsReadWhole)
{
    // One numbered document: how to save it with a given number, and the query that lists the
    // numbers of its type. The two queries ask for different transaction types, so neither sees
    // what the other case saved.
    struct Box {
        const char* name;
        const char* caption;
        std::function<void(const QString& number)> enterAndSave;
        const char* stored;   // the number saved
    };
    const QList<Box> cases = {
        {"purchase bill", "Bill No.",
         [this](const QString& number) {
             frmPurchase* w = openNew();
             party(w, QStringLiteral("Creditor A"));
             // The number goes in before the lines; the rest of the bill is complete, so the
             // number is the one thing that can stop the save.
             replaceText(w->txtVchNo, number, true);
             toLines(w);
             line(w, QStringLiteral("Rice"), QString(), QStringLiteral("2"), QStringLiteral("10"));
             boxes.answer(vb::vbOK);
             w->cmdNew->click();
             settle();
         },
         "Select VchNo From Voucher Where TransactionType = 'Purchase'"},
        {"quick payment", "Receipt No.",
         [this](const QString& number) {
             auto* w = quickWindow<frmQuickPayment>("frmQuickPayment", "Quick Payment");
             choose(w->cboAccountName1, QStringLiteral("Cash"));
             choose(w->cboAccountName, QStringLiteral("Creditor A"));
             replaceText(w->txtVchNo, number, true);
             // A plain amount of 100 keeps the amount box from raising a message of its own.
             replaceText(w->txtAmount, QStringLiteral("100"), true);
             boxes.answer(vb::vbOK);
             click(w->cmdSave);
             settle();
         },
         "Select VchNo From Voucher Where TransactionType = 'Quick Payment'"},
    };
    for (const Box& b : cases) {
        SCOPED_TRACE(b.name);
        // "1,250" is refused here even though it is well grouped: the amount boxes take grouping
        // commas, a document number does not.
        for (const char* refused : {"12,50", "1.500.00", "1,250"}) {
            SCOPED_TRACE(refused);
            b.enterAndSave(QLatin1String(refused));
            // Checked before first() is called, which needs a list that is not empty.
            ASSERT_FALSE(boxes.boxes().isEmpty());
            EXPECT_EQ(boxes.boxes().first().text,
                      QStringLiteral("%1: \"%2\" is not a number").arg(QLatin1String(b.caption), QLatin1String(refused)));
            // The refused texts come before the accepted one, so no document of this type may
            // exist yet.
            EXPECT_EQ(storedValues(db(), b.stored), QStringList());
            unloadAllWindows();
            settle();
            boxes.clear();
        }
        // After three refusals this is the first number stored, so the list must hold 75 alone, in
        // plain digits.
        b.enterAndSave(QString::fromUtf8("७५"));
        EXPECT_EQ(storedValues(db(), b.stored), QStringList{QStringLiteral("75")});
        unloadAllWindows();
        settle();
        boxes.clear();
    }
}

// Ctrl+V and Shift+Insert paste as the menu's Paste does, in the amount
// boxes and the amount cells alike.
TEST_F(TypedAmounts, EveryPasteKeyPastesIntoBoxesAndCells)
{
    // Three kinds of target are tried: a plain box, an item cell of the bill and a balance cell,
    // the last two through the editor their grid opens.
    frmPayment* p = paymentAtAmount(QStringLiteral("Stationery"));
    expectPasteKeys(p->txtAmount);
    unloadAllWindows();
    settle();

    frmPurchase* w = atItemLine();
    w->Grid->ForceCellEdit(0, frmPurchase::icRate);
    settle();
    expectPasteKeys(w->Grid->txtEdit());
    // The pasted text is dropped with Escape, so that closing the window does not find an edit
    // still open.
    pressKey(Qt::Key_Escape);
    unloadAllWindows();
    settle();

    auto* b = dynamic_cast<frmOpeningBalances*>(forms::openForm(QStringLiteral("frmOpeningBalances")));
    showActive(b);
    settle();
    // The first row will do, as nothing is saved and it does not matter whose balance is edited.
    b->Grid->ForceCellEdit(0, 4);
    settle();
    expectPasteKeys(b->Grid->txtEdit());
    pressKey(Qt::Key_Escape);
}

} // namespace
} // namespace palvo::test
