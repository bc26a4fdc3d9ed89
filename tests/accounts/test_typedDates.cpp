// Dates typed or pasted into the date boxes of the accounts' entry windows:
// digits of every script read as digits, and a date in another order is
// refused, the date before kept.

#include "PurchaseFixture.h"

#include "accounts/frmBankEntry.h"
#include "accounts/frmPayment.h"
#include "accounts/frmPaymentModify.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/modVoucher.h"
#include "common/modOpeners.h"
#include "platform/forms/ComboBox.h"
#include "support/DateInputs.h"

#include <QComboBox>

namespace palvo::test {
namespace {

using TypedDates = PurchaseTest;

// Each case is a function that opens one window afresh and returns a typed box with the picker
// beside it. `expectDateBoxes` gets them all with 15 May 2024 and the scripted `boxes`.
TEST_F(TypedDates, EveryDateBoxReadsOtherDigitsAndRefusesAnotherOrder)
{
    auto& t = *this;
    // Both bank entry cases open their window through here, so the cheque date is reached with the
    // entry type already set to Cheque Issued.
    const auto bankEntry = [] {
        auto* w = openDayEntryWindow<frmBankEntry>("frmBankEntry");
        forms::setListIndex(w->cboEntryType, w->cboEntryType->findText(QStringLiteral("Cheque Issued")));
        w->ShowEntryTypeFrames();
        settle();
        return w;
    };
    const QList<DateBox> cases = {
        {"payment",
         [] {
             auto* w = static_cast<frmPayment*>(forms::newForm(QStringLiteral("frmPayment")));
             w->Load();
             w->Show();
             showActive(w);
             return std::pair{w->txtDate, w->dtpDate};
         }},
        {"payment change",
         [&t] {
             VoucherEntry v;
             v.TransactionType = QStringLiteral("Payment");
             v.VchNo = 44;
             v.Date = day(2024, 7, 1);
             // The two lines balance: 150 debited to account 106 and 150 credited to account 1.
             v.lines = {{106, QStringLiteral("D"), QStringLiteral("Stationery"), 150, QString()},
                        {1, QStringLiteral("C"), QStringLiteral("Cash"), 150, QString()}};
             // Both tables are emptied first, so voucher 44 is the only one there however often
             // this case is opened.
             t.db().Execute(QStringLiteral("Delete From Tran"));
             t.db().Execute(QStringLiteral("Delete From Voucher"));
             OpenVoucherForModify(SaveVoucher(t.db(), v));
             settle();
             // The opened window is looked up by name in the registry. That works because the
             // voucher's type is Payment, and `value(0)` takes the first one loaded, so no earlier
             // window of that name may remain.
             auto* w = static_cast<frmPaymentModify*>(
                 forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPaymentModify")).value(0));
             return std::pair{w->txtDate, w->dtpDate};
         }},
        {"quick payment",
         [] {
             auto* w = openDayEntryWindow<frmQuickPayment>("frmQuickPayment", QStringLiteral("Quick Payment"));
             return std::pair{w->txtDate, w->dtpDate};
         }},
        {"bank entry", [&bankEntry] {
             auto* w = bankEntry();
             return std::pair{w->txtDate, w->dtpDate};
         }},
        {"bank entry's cheque date", [&bankEntry] {
             auto* w = bankEntry();
             return std::pair{w->txtChequeDt, w->dtpChequeDt};
         }},
    };
    // The last argument closes the windows a case opened and lets pending events finish.
    expectDateBoxes(cases, QDate(2024, 5, 15), boxes, [] {
        unloadAllWindows();
        settle();
    });
}

} // namespace
} // namespace palvo::test
