#pragma once

// Totals, balances and interest of one bill reference (the Ref rows sharing a
// RefID: the bill and its settlements). Balances are debit total minus
// credit total. Read from OrganisationDatabase as the caller left it.

#include <QDateTime>
#include <QVariant>

namespace palvo {

// Each returns a Double, or Empty after an error shown in the error box.
QVariant GetRefBalance(double RefID);
QVariant GetRefDebit(double RefID);
QVariant GetRefCredit(double RefID);
// The rows dated on or before the day.
QVariant GetRefBalanceAsOn(double RefID, const QDateTime& AsOnDate);

// The interest on the bill past its due dates up to the day (365-day year):
// for each distinct due date of the account's rows of the reference, the
// balance on that due date times the rate for the days to the bill's next
// movement (or to the day), each amount rounded to two decimals; positive on
// a debit balance. A row without a due date falls due on its own date.
// Traps nothing: errors reach the caller.
double GetRefInterest(double AccountID, double RefID, const QDateTime& AsOnDate, double Rate);

} // namespace palvo
