// Rows whose columns are Null, as older files and some windows leave them:
// every reader of Voucher and Tran takes a Null as empty (or its default)
// and goes on, with no error box.

#include "VoucherFixture.h"

#include "accounts/frmBankEntry.h"
#include "accounts/frmPaymentModify.h"
#include "accounts/frmQuickPayment.h"
#include "common/modDateFunctions.h"
#include "common/modOpeners.h"
#include "common/modRecordFields.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"

#include <QLineEdit>

#include <functional>

namespace palvo::test {
namespace {

// Gives the tests bare vouchers as rows written with few columns leave them, and finds the window
// a reader has opened.
class NullRows : public VoucherTest {
protected:
    // A voucher of `type` with every column Null but its identifier and
    // kind, and two postings with Null narrations and names.
    void nullVoucher(double id, const char* type)
    {
        // The columns left out of the insert, such as date, number and narration, become Null. The
        // postings do carry account, side and amount, 5 against 5, so the voucher still balances.
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType) Values (?, ?)"),
                     {id, QString::fromLatin1(type)});
        db().Execute(QStringLiteral("Insert Into Tran (VoucherID, TranType, AccountID, DC, Amount) Values (?, ?, 106, 'D', 5)"),
                     {id, QString::fromLatin1(type)});
        db().Execute(QStringLiteral("Insert Into Tran (VoucherID, TranType, AccountID, DC, Amount) Values (?, ?, 1, 'C', 5)"),
                     {id, QString::fromLatin1(type)});
    }
    template <class W>
    W* loaded(const char* name)
    {
        // Takes the last of the loaded windows of that name, or null if there is none. The cast is
        // unchecked, so the class asked for must be the one that goes with the name.
        const auto open = forms::FormRegistry::instance().loadedForms(QString::fromLatin1(name));
        return open.isEmpty() ? nullptr : static_cast<W*>(open.back());
    }
};

// Each case is a reader to call and the text it must give. The calls are made in the loop below,
// in table order, each after the boxes were cleared.
TEST_F(NullRows, EveryReaderOfVoucherAndTranTakesANullAsEmpty)
{
    nullVoucher(1, "Payment");
    nullVoucher(2, "Quick Payment");
    nullVoucher(3, "Chq Issd");
    const struct {
        const char* what;
        std::function<QString()> read;
        QString expected;
    } cases[] = {
        {"the default date, latest voucher's date", [] { return GetDefaultToDate().toDateTime().date().toString(Qt::ISODate); },
         QStringLiteral("2024-04-01")},
        {"the default date, last voucher's date",
         [this] {
             // Changes the stored option for the rest of the test, so the cases after this one run
             // under it too.
             db().Execute(QStringLiteral("Update Options Set OT15 = 'Show Last Voucher Date'"));
             return GetDefaultToDate().toDateTime().date().toString(Qt::ISODate);
         },
         QStringLiteral("2024-04-01")},
        {"the default from date", [] { return GetDefaultFromDate().toDateTime().date().toString(Qt::ISODate); },
         QStringLiteral("2024-04-01")},
        {"the bill number", [] { return GetPurchaseBillNo(1); }, QString()},
        {"the modification window",
         [this] {
             // In the expected text the part before the bar is the Null narration shown as empty,
             // and the 2 after it shows that both postings were still listed.
             OpenVoucherForModify(1);
             settle();
             auto* w = loaded<frmPaymentModify>("frmPaymentModify");
             return w ? w->txtLongNarration->text() + u'|' + QString::number(w->LVDr->ListItemsCount()) : QStringLiteral("not open");
         },
         QStringLiteral("|2")},
        {"the quick payment window",
         [this] {
             // The entry type is set in the session before the window is made and loaded.
             session().MenuEntryType = QStringLiteral("Quick Payment");
             auto* w = static_cast<frmQuickPayment*>(forms::newForm(QStringLiteral("frmQuickPayment")));
             w->Load();
             w->ModifyFields(2);
             // The identifier shows that the row was really read; the empty part after the bar is
             // the Null voucher number.
             return w->txtVoucherID->text() + u'|' + w->txtVchNo->text();
         },
         QStringLiteral("2|")},
        {"the bank entry window",
         [this] {
             auto* w = static_cast<frmBankEntry*>(forms::newForm(QStringLiteral("frmBankEntry")));
             w->Load();
             // Voucher 3 is the one of the cheque kind; its missing cheque number must leave the
             // box empty.
             w->ModifyFields(3);
             return w->txtVoucherID->text() + u'|' + w->txtChequeNo->text();
         },
         QStringLiteral("3|")},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a box is charged to the reader that raised it.
        boxes.clear();
        EXPECT_EQ(c.read(), c.expected) << c.what;
        EXPECT_EQ(boxes.messages(), QStringList()) << c.what;
    }
}

} // namespace
} // namespace palvo::test
