/*
 * Works out interest on an account in three ways and passes each result line to a callback as it
 * is made: simple interest per posting, compound interest over the stretches between cut dates,
 * and plain interest on the balance between posting days. Throughout, a positive balance is a
 * debit and takes the debit rate, and a negative one takes the credit rate. Simple rows are built
 * as text at once, while the other two are computed as numbers and turned into text by separate
 * cell functions. The compound and balance runs also return their receivable and payable totals,
 * whereas simple rows are summed afterwards from their text.
 */
#include "books/modInterest.h"

#include "books/BookText.h"
#include "books/LogBookText.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/QuerySupport.h"
#include "common/modAccounts.h"
#include "common/modBalances.h"
#include "common/modLookups.h"
#include "common/modMapped.h"
#include "platform/dao/dao.h"
#include "platform/vb/vb.h"

#include <QHash>

#include <cmath>
#include <cstring>

namespace palvo::interest {

namespace {

QString fmt(double v, const char* format)
{
    // "0.00" and "#,##0.00" from whole paise where the amount is well clear
    // of a half paisa, so that no rounding rule can tell them apart, and is
    // not a negative that rounds to nothing (its sign is Format's to write):
    // a list of a year's days formats two or three amounts a day.
    const double m = v * 100.0;
    const double r = std::nearbyint(m);
    // For example, 12.343 gives m = 1234.3 and r = 1234, which is 0.3 apart, so the quick path
    // writes 12.34. 12.345 lies on the half paisa and goes to FormatValue, as does -0.003, whose r
    // is not below zero.
    if (std::fabs(m) < 1e12 && std::fabs(m - r) < 0.4 && (v >= 0 || r < 0)) {
        if (std::strcmp(format, "0.00") == 0)
            return books::plainAmount(qint64(r));
        if (std::strcmp(format, "#,##0.00") == 0)
            return books::indianAmount(qint64(r));
    }
    return FormatValue(v, QString::fromLatin1(format)).toString();
}

// |v| in "0.00" or "#,##0.00" and its side (" Dr." for 0 or more).
QString sidedText(double v, const char* format) { return fmt(std::fabs(v), format) + logbook::side(v); }

// CStr drops trailing zeros, so 12.50 becomes "12.5" and zero becomes "0". Interest cells
// therefore look different from the "0.00" amounts beside them.
QString plain2(double v) { return vb::CStr(vb::Round(v, 2)); }

// Counts calendar days and ignores the time of day. The result is negative when b is the earlier
// date.
qint64 daysBetween(const QDateTime& a, const QDateTime& b) { return a.date().daysTo(b.date()); }

// A day as dayText gives its midnight, without making the date and time.
QString restDayText(const QDate& d)
{
    return d.year() >= 1000 && d.year() <= 9999 ? books::dateText(d) : dayText(vb::MakeDate(d));
}

// One Tran row of a voucher. A null side or name is held as an empty string.
struct Counterpart {
    double account;
    QString dc;
    QString name;
};

// The other side's name of every voucher that posts to the account in the
// period, read in one pass: the first row, in the table's order, of another
// account on the other side.
QHash<double, QList<Counterpart>> counterparts(dao::Database& db, double account, const QDateTime& from,
                                              const QDateTime& to)
{
    // Keyed by voucher number, with rows appended in the order read. The account's own rows are in
    // the lists too; postingRows passes over them and picks the first that fits.
    QHash<double, QList<Counterpart>> out;
    auto rs = db.OpenRecordset(
        QStringLiteral("Select VoucherID, AccountID, DC, AccountName From Tran Where VoucherID In"
                       " (Select VoucherID From Tran Where AccountID = ? And Date >= ? And Date <= ?)"),
        {account, queries::dayOf(from), queries::dayOf(to)});
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant name = rs->Fields(3).Value();
        out[vb::CDbl(rs->Fields(0).Value())].append(
            {vb::CDbl(rs->Fields(1).Value()), vb::IsNull(rs->Fields(2).Value()) ? QString() : rs->Fields(2).Value().toString(),
             vb::IsNull(name) ? QString() : name.toString()});
    }
    return out;
}

// Adds one row per posting in date order, using one database's Tran table. The flag current
// decides only whether the voucher number is filled in.
void postingRows(dao::Database& db, const SimpleInput& in, bool current,
                 const std::function<void(const SimpleRow&)>& add)
{
    const QHash<double, QList<Counterpart>> others = counterparts(db, in.account, in.from, in.to);
    auto rs = db.OpenRecordset(QStringLiteral("Select VoucherID, Date, DC, Amount, TranType, AccountID From Tran"
                                              " Where AccountID = ? And Date >= ? And Date <= ?"
                                              " Order By Date, VoucherID, DC"),
                               {in.account, queries::dayOf(in.from), queries::dayOf(in.to)});
    for (; !rs->Eof(); rs->MoveNext()) {
        const double voucher = vb::CDbl(rs->Fields(0).Value());
        const QDateTime date = rs->Fields(1).Value().toDateTime();
        const QString dc = vb::IsNull(rs->Fields(2).Value()) ? QString() : rs->Fields(2).Value().toString();
        const QVariant type = rs->Fields(4).Value();
        SimpleRow row;
        row.date = dayText(date);
        row.type = GetVoucherTypeCode(vb::IsNull(type) ? QString() : type.toString());
        row.voucherId = current ? vb::CStr(voucher) : QString();
        // The name stays empty when no row of another account stands on the other side.
        for (const Counterpart& c : others.value(voucher))
            if (c.account != in.account && c.dc != dc) {
                row.name = c.name;
                break;
            }
        const double amount = vb::IsNull(rs->Fields(3).Value()) ? 0 : vb::CDbl(rs->Fields(3).Value());
        // The side picks which rate, grace and columns apply. A posting with another or no side is
        // still added, but without amount, days or interest.
        if (dc == QLatin1String("D")) {
            const double days = daysAfterGrace(date, in.to, in.drGrace);
            row.debit = fmt(amount, "0.00");
            row.days = vb::CStr(days);
            row.drInterest = plain2(interestOn(amount, in.drRate, days, in.yearDays));
        } else if (dc == QLatin1String("C")) {
            const double days = daysAfterGrace(date, in.to, in.crGrace);
            row.credit = fmt(amount, "0.00");
            row.days = vb::CStr(days);
            row.crInterest = plain2(interestOn(amount, in.crRate, days, in.yearDays));
        }
        add(row);
    }
}

} // namespace

double interestOn(double amount, double rate, double days, double yearDays)
{
    // Floating-point division by zero would not stop by itself but yield infinity or NaN, so the
    // error is raised explicitly.
    if (yearDays == 0)
        vb::Raise(vb::err::DivisionByZero);
    // The rate is a percentage per yearDays days: 10000 at 12 for 73 days of 365 is 1200 * 0.2 =
    // 240.
    return vb::Round((amount * (rate / 100)) * (days / yearDays), 2);
}

// The starting day itself is not counted, and grace comes off the count. From the 1st to the 30th
// of a month with 10 days of grace is 29 - 10 = 19 days; grace longer than the period gives 0,
// never a negative count.
double daysAfterGrace(const QDateTime& from, const QDateTime& to, double grace)
{
    const double x = double(daysBetween(from, to)) - grace;
    return x >= 0 ? x : 0;
}

QString balanceText(double value, const QString& format)
{
    // These two formats are passed as literals so that they reach the quick path in fmt. In either
    // branch the sign is shown only by the side, not by a minus.
    if (format == QLatin1String("0.00") || format == QLatin1String("#,##0.00"))
        return sidedText(value, format == QLatin1String("0.00") ? "0.00" : "#,##0.00");
    return FormatValue(std::fabs(value), format).toString() + logbook::side(value);
}

QString dayText(const QDateTime& date) { return logbook::dmy(date); }

// Reads the day-month-year form with surrounding blanks removed. Text that is not a real date
// gives a null QDateTime, which the caller has to test for.
QDateTime dayOf(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd-MM-yyyy"));
    return d.isValid() ? vb::MakeDate(d) : QDateTime();
}

double balanceOrZero(const QVariant& v) { return vb::IsNullOrEmpty(v) ? 0 : vb::CDbl(v); }

// Adds up the texts of the rows, so the totals agree with the rounded figures shown. The amounts
// are written without grouping commas, which lets Val read them whole, and an empty cell counts as
// 0. checked receives the row's index from 0, and rows from shown onwards are left out.
SimpleTotals sumSimpleRows(const std::vector<SimpleRow>& rows, int shown, const std::function<bool(int)>& checked)
{
    SimpleTotals t;
    for (int i = 0; i < shown && size_t(i) < rows.size(); ++i) {
        if (!checked(i))
            continue;
        const SimpleRow& r = rows[size_t(i)];
        t.debit += vb::Val(r.debit);
        t.credit += vb::Val(r.credit);
        t.drInterest += vb::Val(r.drInterest);
        t.crInterest += vb::Val(r.crInterest);
    }
    return t;
}

// Rows come in a fixed order: the opening balance, then the mapped database's postings if lastYear
// is set, then those of the organisation database.
void buildSimpleInterest(const SimpleInput& in, const std::function<void(const SimpleRow&)>& add)
{
    const double opening = balanceOrZero(in.lastYear ? GetMappedBalanceBefore(in.account, in.from)
                                                     : GetBalanceBefore(in.account, in.from));
    // A zero opening balance makes no row. Otherwise it is treated as if posted on the first day
    // of the period, so grace is taken off it as well.
    if (opening != 0) {
        SimpleRow row;
        row.date = dayText(in.from);
        row.voucherId = QStringLiteral("0");
        row.name = QStringLiteral("Opening Balance");
        const double a = std::fabs(opening);
        if (opening > 0) {
            const double days = daysAfterGrace(in.from, in.to, in.drGrace);
            row.debit = fmt(a, "0.00");
            row.days = vb::CStr(days);
            row.drInterest = plain2(interestOn(a, in.drRate, days, in.yearDays));
        } else {
            const double days = daysAfterGrace(in.from, in.to, in.crGrace);
            row.credit = fmt(a, "0.00");
            row.days = vb::CStr(days);
            row.crInterest = plain2(interestOn(a, in.crRate, days, in.yearDays));
        }
        add(row);
    }
    if (in.lastYear) {
        OpenMappedDatabase();
        // Without an open mapped database its postings are skipped and the rest still runs. Its
        // rows carry no voucher number, which keeps them from being taken for vouchers of the
        // current database.
        if (connections().MappedDatabase)
            postingRows(*connections().MappedDatabase, in, false, add);
    }
    postingRows(require(connections().OrganisationDatabase), in, true, add);
}

// Months count as 30 days, to match the 360-day year in compoundLines. Any other text gives 0,
// which compoundLines takes as no splitting.
int restDays(const QString& entry)
{
    if (entry == QLatin1String("Monthly"))
        return 30;
    if (entry == QLatin1String("Quarterly"))
        return 90;
    if (entry == QLatin1String("Half Yearly"))
        return 180;
    if (entry == QLatin1String("Yearly"))
        return 360;
    return 0;
}

QList<QDateTime> accountCuts(dao::Database& db, double account, const QDateTime& from, const QDateTime& to,
                            QList<QVariant>* balances)
{
    // The days and their balances from one read of the postings by day.
    AccountDays book(db, account, to);
    // The period's first day is a cut even if nothing was posted on it, so that the balance
    // brought forward earns interest from the start.
    QList<QDateTime> cuts{queries::dayOf(from)};
    cuts << book.postingDays(from, false);
    // Balances are appended in the order of the cuts. The caller's list has to start empty for its
    // indexes to match theirs.
    if (balances)
        for (const QDateTime& cut : cuts)
            *balances << book.balanceAsOn(cut);
    return cuts;
}

// Unlike accountCuts, the first day is not put in front: the stretches begin at the bill's first
// Ref date in the period. With no such rows the list is empty and compoundLines adds nothing.
QList<QDateTime> billCuts(dao::Database& db, double account, double refId, const QDateTime& from,
                          const QDateTime& to)
{
    QList<QDateTime> cuts;
    auto rs = db.OpenRecordset(QStringLiteral("Select Distinct Date From Ref Where AccountID = ? And RefID = ?"
                                              " And Date >= ? And Date <= ? Order By Date"),
                               {account, refId, queries::dayOf(from), queries::dayOf(to)});
    for (; !rs->Eof(); rs->MoveNext())
        cuts << rs->Fields(0).Value().toDateTime();
    return cuts;
}

// Splits the time from each cut to the next, and from the last cut to the end date, into lines of
// at most rest days, adding each line's interest to the balance of the next. The cuts must be in
// ascending order, since a stretch of zero or negative length yields no line.
CompoundTotals compoundLines(const QList<QDateTime>& cuts, const QDateTime& to, int rest, double drRate,
                             double crRate, const std::function<double(qsizetype, const QDateTime&)>& balanceAt,
                             const std::function<void(const CompoundLine&)>& add)
{
    CompoundTotals t;
    for (qsizetype i = 0; i < cuts.size(); ++i) {
        const QDateTime& cut = cuts[i];
        // All interest so far, receivable less payable, goes on top of the book balance. balanceAt
        // must therefore return the balance without this interest, or it would be counted twice.
        double b = t.receivable - t.payable + balanceAt(i, cut);
        const QDateTime& end = i + 1 < cuts.size() ? cuts[i + 1] : to;
        qint64 remaining = daysBetween(cut, end);
        QDate d = cut.date();
        // Each call moves d, b and the totals on, so the order inside matters: balance and from
        // are taken before the step, to and net after it.
        const auto row = [&](qint64 n) {
            CompoundLine l;
            l.balance = b;
            l.from = d;
            d = d.addDays(n);
            l.to = d;
            l.days = n;
            const double rate = b >= 0 ? drRate : crRate;
            // The year is fixed at 360 days, and the interest takes the sign of the balance. 10000
            // at 12 for 30 days gives 100.00; the next 30 days run on 10100 and give 101.00.
            l.interest = vb::Round((rate / 100) * b * (double(n) / 360), 2);
            if (l.interest >= 0)
                t.receivable += l.interest;
            else
                t.payable += -l.interest;
            b += l.interest;
            l.net = b;
            add(l);
        };
        // With rest 30, a stretch of 75 days becomes 30, 30 and 15, and one of 60 becomes 30 and
        // 30, the last piece being left to the line after the loop. With rest 0 the loop would
        // never end, so the whole stretch becomes one line.
        if (rest > 0)
            while (remaining > rest) {
                row(rest);
                remaining -= rest;
            }
        if (remaining > 0)
            row(remaining);
    }
    return t;
}

// signedNet affects only column 5: the net is then written as a signed number instead of an amount
// with its side.
QString compoundCell(const CompoundLine& l, int column, bool signedNet)
{
    switch (column) {
    case 0: return sidedText(l.balance, "0.00");
    case 1: return restDayText(l.from);
    case 2: return restDayText(l.to);
    case 3: return QString::number(l.days);
    case 4: return sidedText(l.interest, "#,##0.00");
    case 5: return signedNet ? fmt(l.net, "#,##0.00") : sidedText(l.net, "#,##0.00");
    default: return QString();
    }
}

// The text form of compoundLines: the figures and totals are the same, but each line arrives as
// six cells and balanceAt is asked by date alone.
CompoundTotals compound(const QList<QDateTime>& cuts, const QDateTime& to, int rest, double drRate, double crRate,
                        const std::function<double(const QDateTime&)>& balanceAt, bool signedNet,
                        const std::function<void(const CompoundRow&)>& add)
{
    return compoundLines(
        cuts, to, rest, drRate, crRate, [&](qsizetype, const QDateTime& cut) { return balanceAt(cut); },
        [&](const CompoundLine& l) {
            add({compoundCell(l, 0, signedNet), compoundCell(l, 1, signedNet), compoundCell(l, 2, signedNet),
                 compoundCell(l, 3, signedNet), compoundCell(l, 4, signedNet), compoundCell(l, 5, signedNet)});
        });
}

// Interest here is not added back to the balance, so each line rests on the book balance alone.
// The opening line is always added, even when it covers no days.
CompoundTotals onBalanceLines(dao::Database& db, double account, const QDateTime& from, const QDateTime& to,
                              double drRate, double crRate, const std::function<void(const BalanceLine&)>& add)
{
    // The days and every day's balance from one read of the postings by day.
    AccountDays book(db, account, to);
    const QList<QDateTime> dates = book.postingDays(from, true);

    CompoundTotals t;
    const auto row = [&](const QDateTime& day, double b, qint64 days, bool opening) {
        // This calculation uses a fixed 365-day year, not the 360 of compoundLines: 36500 at 10
        // for 30 days is 3650 * 30 / 365 = 300.
        BalanceLine l{day, b, days, vb::Round(b * (b >= 0 ? drRate : crRate) / 100 * double(days) / 365, 2), opening};
        (l.interest >= 0 ? t.receivable : t.payable) += std::fabs(l.interest);
        add(l);
    };
    // The opening balance takes index 0, so the balance for dates[i] is at i + 1.
    QList<QVariant> balances{book.balanceAsOn(from)};
    for (const QDateTime& d : dates)
        balances << book.balanceAsOn(d);
    // The opening line runs to the first posting day, or over the whole period if there is none.
    row(from, balanceOrZero(balances[0]), daysBetween(from, dates.isEmpty() ? to : dates.front()), true);
    for (qsizetype i = 0; i < dates.size(); ++i)
        row(dates[i], balanceOrZero(balances[i + 1]),
            daysBetween(dates[i], i + 1 < dates.size() ? dates[i + 1] : to), false);
    return t;
}

QString balanceCell(const BalanceLine& l, int column)
{
    switch (column) {
    case 0: return dayText(l.day);
    // Every balance of the list in the one form of its amounts: grouped, a
    // zero as 0.00.
    case 1: return sidedText(l.balance, "#,##0.00");
    case 2: return QString::number(l.days);
    // Interest shows in one of two columns, without a sign: zero or more here, negative in column
    // 4. The other cell stays empty, and zero interest appears here as 0.00.
    case 3: return l.interest >= 0 ? fmt(std::fabs(l.interest), "#,##0.00") : QString();
    case 4: return l.interest < 0 ? fmt(std::fabs(l.interest), "#,##0.00") : QString();
    default: return QString();
    }
}

CompoundTotals onBalance(dao::Database& db, double account, const QDateTime& from, const QDateTime& to,
                         double drRate, double crRate, const std::function<void(const BalanceRow&)>& add)
{
    return onBalanceLines(db, account, from, to, drRate, crRate, [&](const BalanceLine& l) {
        add({balanceCell(l, 0), balanceCell(l, 1), balanceCell(l, 2), balanceCell(l, 3), balanceCell(l, 4)});
    });
}

} // namespace palvo::interest
