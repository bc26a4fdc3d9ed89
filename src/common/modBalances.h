#pragma once

// Account balances: the opening balance, and the postings summed over all
// dates, up to a day or before it, or between two days. The stock values and
// the books above both stand on these.
//
// Results are variants as in modAccounts.h: a Double; Null where a Null
// opening balance runs through the arithmetic; Empty after an error, which has
// then been shown in the error box. Balances are debit-positive.

#include "platform/dao/Database.h"

#include <QDateTime>
#include <QVariant>

namespace palvo {

// --- Account balances ------------------------------------------------------

// OpBal, plus when DC is exactly "D", minus for any other DC.
QVariant GetOpeningBalance(double AccountID);
// The signed opening balance plus debits minus credits of every posting.
QVariant GetAccountBalance(double AccountID);
// The same, counted in `db` (another year's database of the same layout).
QVariant GetAccountBalance2(double AccountID, dao::Database& db);
// Postings dated on or before the day.
QVariant GetBalanceAsOn(double AccountID, const QDateTime& AsOnDate);
// Postings dated strictly before the day: the balance brought forward to it.
QVariant GetBalanceBefore(double AccountID, const QDateTime& Date);
// The debit (credit) postings from the first day to the second, both
// included; no opening balance. Credits come back positive.
QVariant GetDebitBetween(double AccountID, const QDateTime& FromDate, const QDateTime& ToDate);
QVariant GetCreditBetween(double AccountID, const QDateTime& FromDate, const QDateTime& ToDate);
// Total OpBal of the "D" accounts minus that of the "C" accounts.
QVariant GetOpeningDifference();

QVariant balanceAsOnIn(dao::Database& db, double AccountID, const QDateTime& AsOnDate);
QVariant balanceBeforeIn(dao::Database& db, double AccountID, const QDateTime& Date);

} // namespace palvo
