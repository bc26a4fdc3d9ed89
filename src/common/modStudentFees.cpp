/*
 * Computes what a student owes from the account's opening amount and its vouchers, in a form that
 * raises errors and a wrapper that shows them in a message box.
 */
#include "common/modStudentFees.h"

#include "common/QuerySupport.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/vb.h"

namespace palvo {

using namespace queries;

// Example: ON1 500 and one voucher with BalAmt 300 and OldBalance 100 give 500 + 300 - 100 = 700.
// An unknown account without vouchers gives 0.
double StudentFeesBalance(dao::Database& db, double AccountID)
{
    double total = 0;
    auto account = db.OpenRecordset(QStringLiteral("Select ON1 From Account Where AccountID = ?"), {AccountID});
    for (; !account->Eof(); account->MoveNext()) {
        const QVariant on1 = account->Fields(0).Value();
        if (!vb::IsNull(on1))
            total += vb::CDbl(on1);
    }
    double old = 0;
    auto vouchers = db.OpenRecordset(QStringLiteral("Select OT1, BalAmt, OldBalance From Voucher Where AccountID = ?"),
                                     {AccountID});
    for (; !vouchers->Eof(); vouchers->MoveNext()) {
        // Skips the whole voucher, so neither its BalAmt nor its OldBalance counts.
        if (isText(vouchers->Fields(0).Value(), QStringLiteral("Misc")))
            continue;
        // Quick entries name a student as their party without these
        // amounts: nothing owed by them.
        total += vb::CDbl(vb::Nz(vouchers->Fields(1).Value(), 0));
        old += vb::CDbl(vb::Nz(vouchers->Fields(2).Value(), 0));
    }
    return total - old;
}

// Catches only vb::Error; any other exception passes on to the caller.
QVariant GetStudentFeesBalance(double AccountID)
{
    try {
        return StudentFeesBalance(organisationDb(), AccountID);
    } catch (const vb::Error& e) {
        forms::dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(e.Number()) + QStringLiteral("\r")
                                    + e.Description(),
                                vb::vbOKOnly);
    }
    return vb::Empty();
}

} // namespace palvo
