#pragma once

// Small lookups many windows share: the short code of a transaction kind,
// month names, account names and the net of a bill's additional charges.

#include <QString>
#include <QVariant>

namespace palvo {

// The short code for the narrow type column ("Payment" is "Pmnt", "Quick
// Receipt" "Rect"); a kind without a code (compared exactly) comes back unchanged.
QString GetVoucherTypeCode(const QString& TransactionType);
// "January" .. "December" for 1 .. 12; Empty for any other number.
QVariant GetMonthName(qint16 Month);
// The account's AccountName (Null when the name is Null), Empty when there is
// no such account. Errors reach the caller.
QVariant GetAccountName(double AccountID);
// The voucher's "+" charges minus its "-" charges; Null when every "+" amount
// is Null; Empty after an error shown in the error box.
QVariant GetBillSundryNet(double VoucherID);

} // namespace palvo
