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
#include <QList>
#include <QVariant>

#include <memory>
#include <vector>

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
// Translates and prepares the reads of GetBalanceAsOn and GetBalanceBefore,
// running none: a window readies what its first command runs.
void ReadyBalanceReads(dao::Database& db);
// The debit (credit) postings from the first day to the second, both
// included; no opening balance. Credits come back positive.
QVariant GetDebitBetween(double AccountID, const QDateTime& FromDate, const QDateTime& ToDate);
QVariant GetCreditBetween(double AccountID, const QDateTime& FromDate, const QDateTime& ToDate);
// Total OpBal of the "D" accounts minus that of the "C" accounts.
QVariant GetOpeningDifference();

QVariant balanceAsOnIn(dao::Database& db, double AccountID, const QDateTime& AsOnDate);
QVariant balanceBeforeIn(dao::Database& db, double AccountID, const QDateTime& Date);
// The same figures with an error raised to the caller rather than shown, for
// a build whose own trap shows the one box and ends it.
QVariant balanceAsOnRaising(dao::Database& db, double AccountID, const QDateTime& AsOnDate);
QVariant balanceBeforeRaising(dao::Database& db, double AccountID, const QDateTime& Date);

// --- Several figures of one account from one read ----------------------------
// Each figure as its own function above gives it, an error included (shown in
// the box, the figure Empty), from one read of the account's postings summed
// by day.

// The account's postings up to a day, read once (at the first figure): its
// balances and side totals up to that day. A figure past the day is read on
// its own. OrganisationDatabase, or the database given.
class AccountDays {
public:
    AccountDays(double AccountID, const QDateTime& UpTo);
    AccountDays(dao::Database& db, double AccountID, const QDateTime& UpTo);
    // Two stretches of the postings from one read, each summed once: those
    // before First (on it too when FirstIncluded) and those after them up to
    // UpTo (First <= UpTo). It gives the balance at First on that side of it,
    // the balance as on UpTo and, with First excluded, the debits and credits
    // from First to UpTo; any other figure is read on its own. `db` Null: the
    // organisation's database.
    AccountDays(dao::Database* db, double AccountID, const QDateTime& First, bool FirstIncluded, const QDateTime& UpTo);
    // The postings before From summed as one, and those from From up to UpTo
    // by day (From <= UpTo): every figure whose days all lie from From to
    // UpTo (a balance as on or before such a day counts everything before
    // From too) comes from the one read; any other is read on its own.
    AccountDays(dao::Database& db, double AccountID, const QDateTime& From, const QDateTime& UpTo);
    ~AccountDays();
    AccountDays(const AccountDays&) = delete;
    AccountDays& operator=(const AccountDays&) = delete;

    QVariant balanceAsOn(const QDateTime& Day);                                   // GetBalanceAsOn
    QVariant balanceBefore(const QDateTime& Day);                                 // GetBalanceBefore
    QVariant debitBetween(const QDateTime& FromDate, const QDateTime& ToDate);    // GetDebitBetween
    QVariant creditBetween(const QDateTime& FromDate, const QDateTime& ToDate);   // GetCreditBetween
    // The days after From (from it, when FromIncluded) up to UpTo on which
    // the account has postings, in order: those of the read the balances
    // come from, or read on their own where an amount is Null.
    QList<QDateTime> postingDays(const QDateTime& From, bool FromIncluded);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

struct AccountPeriod {
    QVariant before;    // GetBalanceBefore(AccountID, FromDate)
    QVariant asOn;      // GetBalanceAsOn(AccountID, ToDate)
    QVariant debits;    // GetDebitBetween(AccountID, FromDate, ToDate)
    QVariant credits;   // GetCreditBetween(AccountID, FromDate, ToDate)
};
AccountPeriod GetAccountPeriod(double AccountID, const QDateTime& FromDate, const QDateTime& ToDate);
AccountPeriod accountPeriodIn(dao::Database& db, double AccountID, const QDateTime& FromDate, const QDateTime& ToDate);
// GetBalanceAsOn of each of the days, in their order.
QList<QVariant> GetBalancesAsOn(double AccountID, const QList<QDateTime>& Days);
QList<QVariant> balancesAsOnIn(dao::Database& db, double AccountID, const QList<QDateTime>& Days);

// --- Many accounts read at once ----------------------------------------------
// A book that takes the figures of many accounts has them read at once, in
// parts on a few read-only connections of one state of the file where the
// books are large (dao::ReadParts), the accounts dealt out among the parts
// as each is done. While it lives, the functions named below give each of
// its accounts from that read, each error box shown where the figure is
// taken, as the read there would show it; once the file has changed (a
// write here, a commit at another desk) they read as before. Where the
// books are small, or the file cannot be read in parts, nothing is read
// ahead: each figure is read where it is taken, as before.

class AccountsRead {
public:
    // GetBalanceAsOn and balanceAsOnIn(db, ...) on the day.
    static AccountsRead balancesAsOn(dao::Database& db, const std::vector<double>& accounts, const QDateTime& day);
    // GetAccountPeriod and accountPeriodIn(db, ...) over the period.
    static AccountsRead periods(dao::Database& db, const std::vector<double>& accounts, const QDateTime& from,
                                const QDateTime& to);
    // GetBalancesAsOn and balancesAsOnIn(db, ...) of the two days, in that order.
    static AccountsRead balancesOnTwoDays(dao::Database& db, const std::vector<double>& accounts, const QDateTime& first,
                                          const QDateTime& second);
    AccountsRead(AccountsRead&&) noexcept;
    ~AccountsRead();
    AccountsRead(const AccountsRead&) = delete;
    AccountsRead& operator=(const AccountsRead&) = delete;
    AccountsRead& operator=(AccountsRead&&) = delete;

    // How many parts the read was shared into (1: nothing read ahead).
    int parts() const;

    struct Impl;

private:
    explicit AccountsRead(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

// Every account's identifier, in the table's order.
std::vector<double> everyAccountIn(dao::Database& db);

// --- The cash check of the entry windows ----------------------------------------
// Whether GetAccountBalance(AccountID) less `out` falls below zero, an Empty
// or Null balance counting 0 (an error shown as the balance shows it). Every
// voucher save asks it of the cash account, so the account's sums are kept
// from its last read: they serve while nothing but the voucher writers that
// report below has changed the file, and only where their rounding could not
// turn the answer; otherwise the balance is read.
bool BalanceFallsBelow(double AccountID, double out);
// Reads the sums the check keeps of the account ahead of it, where they are
// not held: an entry window on its load, so that its first save does not
// wait for them. Nothing is shown; a failure is the check's to show.
void KeepBalanceCheck(double AccountID);

// A voucher writer's report to the kept sums: made before its transaction
// begins, told of each voucher's postings before and after it changes them,
// and told of the commit. Any write not reported drops the kept sums.
class KeptSumsWrite {
public:
    explicit KeptSumsWrite(dao::Database& db);
    ~KeptSumsWrite();
    KeptSumsWrite(const KeptSumsWrite&) = delete;
    KeptSumsWrite& operator=(const KeptSumsWrite&) = delete;

    void before(double VoucherID);
    void after(double VoucherID);
    void committed();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace palvo
