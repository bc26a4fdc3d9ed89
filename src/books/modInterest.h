#pragma once

// The interest calculations of one account over a period: simple interest
// on each amount, interest on the running balance, and interest compounded
// over rests, on the account or on one bill. Each hands its rows, as the
// lists show them, to a callback as they are made, so that rows made before
// a failure stay listed.

#include <QDateTime>
#include <QList>
#include <QVariant>
#include <QString>

#include <functional>
#include <vector>

namespace palvo::dao {
class Database;
}

namespace palvo::interest {

// (amount x (rate / 100)) x (days / yearDays), rounded to the even cent;
// a year of 0 days raises 11.
double interestOn(double amount, double rate, double days, double yearDays);
// Days from `from` to `to`, less the grace days, floored at 0.
double daysAfterGrace(const QDateTime& from, const QDateTime& to, double grace);
// |value| in "0.00" followed by " Dr." (0 or more) or " Cr.".
QString balanceText(double value, const QString& format = QStringLiteral("0.00"));
// A date as "dd-mm-yyyy".
QString dayText(const QDateTime& date);
// A list cell's date ("dd-mm-yyyy") as a date; invalid when it is none.
QDateTime dayOf(const QString& text);

// ---- simple interest ----
struct SimpleInput {
    double account = 0;
    QDateTime from, to;
    double yearDays = 365;
    double drRate = 0, crRate = 0, drGrace = 0, crGrace = 0;
    bool lastYear = false;   // previous year's opening and rows (mapped organisation, box ticked)
};
struct SimpleRow {
    QString date, type, voucherId, name, debit, credit, days, drInterest, crInterest;
};
void buildSimpleInterest(const SimpleInput& in, const std::function<void(const SimpleRow&)>& add);
// The sums of the rows `checked` picks, read as the list shows them.
struct SimpleTotals {
    double debit = 0, credit = 0, drInterest = 0, crInterest = 0;
};
SimpleTotals sumSimpleRows(const std::vector<SimpleRow>& rows, int shown, const std::function<bool(int)>& checked);

// ---- interest compounded over rests ----
struct CompoundRow {
    QString balance, from, to, days, interest, net;
};
struct CompoundTotals {
    double receivable = 0;
    double payable = 0;
};
// The rest length of a period entry ("Monthly" 30 ... "Yearly" 360), 0 for none.
int restDays(const QString& entry);
// The From date, then the account's distinct posting dates after it up to
// To; with `balances`, GetBalanceAsOn of each, from the same read.
QList<QDateTime> accountCuts(dao::Database& db, double account, const QDateTime& from, const QDateTime& to,
                            QList<QVariant>* balances = nullptr);
// The distinct dates of the bill's reference rows from From to To.
QList<QDateTime> billCuts(dao::Database& db, double account, double refId, const QDateTime& from,
                          const QDateTime& to);
// One rest in figures; compoundCell gives its texts.
struct CompoundLine {
    double balance = 0;   // before the rest's interest
    QDate from, to;
    qint64 days = 0;
    double interest = 0;
    double net = 0;       // after it
};
// Compounds from each cut to the next (the last to `to`) over rests of
// `rest` days at the year of 360 days. `balanceAt` gives the books' balance
// as on the cut of that place in `cuts`.
CompoundTotals compoundLines(const QList<QDateTime>& cuts, const QDateTime& to, int rest, double drRate,
                             double crRate, const std::function<double(qsizetype, const QDateTime&)>& balanceAt,
                             const std::function<void(const CompoundLine&)>& add);
// Column `column` (Balance, From, To, Days, Interest, Net Amount) of a rest;
// `signedNet` writes Net Amount signed ("#,##0.00", bill-wise) instead of
// with Dr./Cr.
QString compoundCell(const CompoundLine& line, int column, bool signedNet);
// The same with the rows' texts.
CompoundTotals compound(const QList<QDateTime>& cuts, const QDateTime& to, int rest, double drRate, double crRate,
                        const std::function<double(const QDateTime&)>& balanceAt, bool signedNet,
                        const std::function<void(const CompoundRow&)>& add);

// ---- interest on the running balance ----
struct BalanceRow {
    QString date, balance, days, receivable, payable;
};
// One day in figures (the first, the From date's, `opening`); balanceCell gives its texts.
struct BalanceLine {
    QDateTime day;
    double balance = 0;
    qint64 days = 0;
    double interest = 0;
    bool opening = false;
};
CompoundTotals onBalanceLines(dao::Database& db, double account, const QDateTime& from, const QDateTime& to,
                              double drRate, double crRate, const std::function<void(const BalanceLine&)>& add);
// Column `column` (Date, Balance, Days, Int. Receivable, Int. Payble) of a day.
QString balanceCell(const BalanceLine& line, int column);
// The same with the rows' texts.
CompoundTotals onBalance(dao::Database& db, double account, const QDateTime& from, const QDateTime& to,
                         double drRate, double crRate, const std::function<void(const BalanceRow&)>& add);

// A balance routine's value: an empty one (its failure, already shown) counts 0.
double balanceOrZero(const QVariant& v);

} // namespace palvo::interest
