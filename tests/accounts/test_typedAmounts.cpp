// Amounts typed or pasted into the accounts' entry windows: a grouped amount
// is read as written, and one the Currency type cannot hold is refused with a
// message naming its box, storing nothing.

#include "PurchaseFixture.h"

#include "accounts/frmAccounts.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmDefaultBillSundry.h"
#include "accounts/frmOpeningBalances.h"
#include "accounts/frmPayment.h"
#include "accounts/frmPurchase.h"
#include "accounts/frmQuickPayment.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ListView.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace palvo::test {
namespace {

class TypedAmounts : public PurchaseTest {
protected:
    // A box or an open grid cell given the text as the user types it, or
    // pasted over its whole text (the key filters see no pasted text).
    static void enter(QWidget* box, const QString& text, bool typed)
    {
        if (box) {
            focus(box);
            settle();
        }
        auto* edit = qobject_cast<QLineEdit*>(keyTarget());
        ASSERT_TRUE(edit);
        edit->selectAll();
        if (typed) {
            typeText(text);
        } else {
            QApplication::clipboard()->setText(text);
            edit->paste();
        }
        settle();
    }
    static void choose(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        forms::setListIndex(combo, i);
    }
    template <class W>
    W* quickWindow(const char* name, const char* kind = nullptr)
    {
        auto* w = static_cast<W*>(forms::newForm(QString::fromLatin1(name)));
        if (kind)
            session().MenuEntryType = QString::fromLatin1(kind);
        w->Load();
        w->Show();
        showActive(w);
        w->dtpDate->setValue(day(2024, 5, 15));
        w->txtDate->setText(QStringLiteral("15-05-2024"));
        w->LoadDayEntries();
        settle();
        return w;
    }
    // The value of each row, "~" for Null.
    QStringList column(const char* sql) { return rows(QString::fromLatin1(sql)); }
};

// One box of a window: the entry made up to it, the amount put in, and what
// the user does next; then what its window keeps or stores of the amount.
struct AmountBoxCase {
    const char* name;
    const char* caption;   // as the refusal names the box
    std::function<void(TypedAmounts&, const QString&, bool typed)> enterAndSave;
    std::function<QStringList(TypedAmounts&)> kept;
};

TEST_F(TypedAmounts, EveryBoxReadsGroupedAmountsAndRefusesWhatCurrencyCannotHold)
{
    using T = TypedAmounts;
    const AmountBoxCase cases[] = {
        {"quick payment", "Total Amount",
         [](T& t, const QString& text, bool typed) {
             auto* w = t.quickWindow<frmQuickPayment>("frmQuickPayment", "Quick Payment");
             choose(w->cboAccountName1, QStringLiteral("Cash"));
             choose(w->cboAccountName, QStringLiteral("Creditor A"));
             enter(w->txtAmount, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdSave);
             settle();
         },
         [](T& t) { return t.column("Select TotalAmount From Voucher Where TransactionType = 'Quick Payment'"); }},
        {"bank entry", "Amount",
         [](T& t, const QString& text, bool typed) {
             auto* w = t.quickWindow<frmBankEntry>("frmBankEntry");
             choose(w->cboAccountName1, QStringLiteral("Bank"));
             choose(w->cboEntryType, QStringLiteral("Cheque Issued"));
             w->ShowEntryTypeFrames();
             choose(w->cboAccountName, QStringLiteral("Creditor A"));
             enter(w->txtAmount, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdSave);
             settle();
         },
         [](T& t) { return t.column("Select TotalAmount From Voucher Where TransactionType = 'Chq Issd'"); }},
        {"payment voucher", "Amount",
         [](T& t, const QString& text, bool typed) {
             auto* w = static_cast<frmPayment*>(forms::newForm(QStringLiteral("frmPayment")));
             w->Load();
             w->lblHeader->setText(QStringLiteral("PAYMENT"));
             w->Show();
             showActive(w);
             focus(w->cboAccountName);
             chooseComboItem(w->cboAccountName, QStringLiteral("Stationery"));
             pressKey(Qt::Key_Return);
             settle();
             enter(nullptr, text, typed);
             t.boxes.answer(vb::vbOK);
             pressKey(Qt::Key_Return);   // to the narration, unless refused
             settle();
             if (keyTarget() == w->cboShortNarration || keyTarget() == w->cboShortNarration->lineEdit()) {
                 pressKey(Qt::Key_Return);   // the line taken
                 settle();
             }
         },
         [](T&) {
             // The window's lines: the voucher stores each as listed.
             QStringList out;
             for (forms::Form* f : forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPayment"))) {
                 auto* w = static_cast<frmPayment*>(f);
                 for (int i = 1; i <= w->LVDr->ListItemsCount(); ++i)
                     out << w->LVDr->ListItems(i).SubItems(lines::Debit);
             }
             return out;
         }},
        {"purchase bill's rate", "Rate, line 1",
         [](T& t, const QString& text, bool typed) {
             frmPurchase* w = t.openNew();
             party(w, QStringLiteral("Creditor A"));
             toLines(w);
             choose(w->cboItemName, QStringLiteral("Rice"));
             pressKey(w->cboItemName, Qt::Key_Return);
             settle();
             typeText(QStringLiteral("\r2\r"));   // no remark, quantity 2
             enter(nullptr, text, typed);
             typeText(QStringLiteral("\r"));
             settle();
             t.boxes.answer(vb::vbOK);
             w->cmdNew->click();
             settle();
         },
         [](T& t) { return t.column("Select Price From [Transaction] Order By VoucherID"); }},
        {"purchase bill's charge", "Amount of Other Charges, line 1",
         [](T& t, const QString& text, bool typed) {
             frmPurchase* w = t.openNew();
             party(w, QStringLiteral("Creditor A"));
             toLines(w);
             line(w, QStringLiteral("Rice"), QString(), QStringLiteral("2"), QStringLiteral("10"));
             toCharges(w);
             choose(w->cboBillSundryName, QStringLiteral("Cartage"));
             pressKey(w->cboBillSundryName, Qt::Key_Return);
             settle();
             enter(nullptr, text, typed);
             typeText(QStringLiteral("\r"));
             settle();
             t.boxes.answer(vb::vbOK);
             w->cmdNew->click();
             settle();
         },
         [](T& t) { return t.column("Select Amount From BillSundryTransaction Order By VoucherID"); }},
        {"opening balance", "Dr. Balance of Stationery",
         [](T& t, const QString& text, bool typed) {
             auto* w = dynamic_cast<frmOpeningBalances*>(forms::openForm(QStringLiteral("frmOpeningBalances")));
             showActive(w);
             settle();
             int row = 0;
             while (row < w->Grid->Rows() && w->Grid->CellText(row, 0) != QLatin1String("Stationery"))
                 ++row;
             w->Grid->ForceCellEdit(row, 4);
             settle();
             enter(nullptr, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdSave);
             settle();
         },
         [](T& t) { return t.column("Select OpBal From Account Where AccountID = 106 And OpBal <> 0"); }},
        {"account master", "Op. Bal.",
         [](T& t, const QString& text, bool typed) {
             auto* w = static_cast<frmAccounts*>(forms::newForm(QStringLiteral("frmAccounts")));
             w->Show();
             showActive(w);
             settle();
             w->cmdAdd_Click();
             w->txtAccountName->setText(QStringLiteral("Joseph Mathew"));
             forms::setListIndex(w->cboAccountsGroupName, FindComboIndexById(w->cboAccountsGroupName, 16));
             enter(w->txtOPBal, text, typed);
             t.boxes.answer(vb::vbOK);
             w->cmdAdd_Click();
             settle();
         },
         [](T& t) { return t.column("Select OpBal From Account Where AccountName = 'Joseph Mathew'"); }},
        {"charge head", "Calculate @",
         [](T& t, const QString& text, bool typed) {
             auto* w = dynamic_cast<frmBillSundry*>(forms::openForm(QStringLiteral("frmBillSundry")));
             showActive(w);
             settle();
             click(w->cmdNew);
             settle();
             w->txtBillSundryName->setText(QStringLiteral("Packing"));
             w->optAdditive->setChecked(true);
             w->optPercentage->setChecked(true);
             choose(w->cboAccountName, QStringLiteral("Stationery"));
             enter(w->txtPercentage, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdNew);
             settle();
         },
         [](T& t) { return t.column("Select Percentage From BillSundry Where BillSundryName = 'Packing'"); }},
        {"item set", "Rate",
         [](T& t, const QString& text, bool typed) {
             auto* w = dynamic_cast<frmDefaultBillSundry*>(forms::openForm(QStringLiteral("frmDefaultBillSundry")));
             showActive(w);
             settle();
             click(w->cmdNew);
             settle();
             w->txtSettingName->setText(QStringLiteral("Monthly"));
             choose(w->cboItemName, QStringLiteral("Oil"));
             w->txtQty->setText(QStringLiteral("2"));
             enter(w->txtRate, text, typed);
             t.boxes.answer(vb::vbOK);
             click(w->cmdAddItem);
             settle();
             t.boxes.answer(vb::vbOK);
             click(w->cmdNew);
             settle();
         },
         [](T& t) { return t.column("Select ON3 From Setting Where SettingName = 'Monthly'"); }},
    };
    const struct {
        const char* text;
        bool typed;
        bool held;
    } inputs[] = {
        {"99999999999999999999", true, false}, {"99999999999999999999", false, false}, {"1e300", false, false},
        {"INF", false, false}, {"NaN", false, false}, {"1,250.00", true, true}, {"1,250.00", false, true},
    };
    for (const AmountBoxCase& c : cases)
        for (const auto& in : inputs) {
            const QString text = QLatin1String(in.text);
            SCOPED_TRACE(std::string(c.name) + ", " + (in.typed ? "typed " : "pasted ") + in.text);
            const QStringList before = c.kept(*this);
            boxes.clear();
            c.enterAndSave(*this, text, in.typed);
            if (in.held) {
                EXPECT_EQ(c.kept(*this), before + QStringList{QStringLiteral("1250")});
            } else {
                EXPECT_EQ(c.kept(*this), before);
                ASSERT_FALSE(boxes.boxes().isEmpty());
                EXPECT_EQ(boxes.boxes().first().text,
                          QStringLiteral("%1: \"%2\" is not an amount").arg(QLatin1String(c.caption), text));
            }
            for (forms::Form* f : forms::loadedForms())
                f->Unload();
            settle();
            boxes.clear();   // a save's answer that no box took
        }
}

} // namespace
} // namespace palvo::test
