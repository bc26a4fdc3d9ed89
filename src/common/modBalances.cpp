#include "common/modBalances.h"

#include "common/QuerySupport.h"
#include "common/Connections.h"
#include "platform/dao/ReadParts.h"
#include "platform/dao/Functions.h"
#include "platform/vb/Date.h"
#include "platform/vb/vb.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <cfloat>
#include <cmath>
#include <map>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace palvo {

using namespace queries;

namespace {

// --- Account balances --------------------------------------------------------

enum class Span { All, AsOn, Before };

// Balance statements sum both sides in one pass over the account's stretch
// of the (AccountID, Date, DC, Amount) index (grouping by DC would sort the
// postings first), with one SideSums step a posting: a CASE sum for each side
// and a count of the Null amounts cost three. Each side's sum is what Sum
// gives; a side without postings counts 0, and the postings counted with and
// without an amount tell a side whose amounts are all Null, which raises 94.
const QString sumsHead = QStringLiteral("Select SideSums(DC, Amount) as s From Tran");
// The account's postings summed by day, in the index's order of dates: no sort.
const QString daysRead =
    QStringLiteral("Select Date, SideSums(DC, Amount) as s From Tran Where AccountID = ? And Date <= ? Group By Date");
// The same from a day on; what lies before it is summed as one.
const QString daysFromRead = QStringLiteral(
    "Select Date, SideSums(DC, Amount) as s From Tran Where AccountID = ? And Date >= ? And Date <= ? Group By Date");
const QString beforeRead = QStringLiteral(" Where AccountID = ? And Date < ?");

// Two stretches of an account's postings summed in one statement, each over
// its own part of the index: those before a day (or up to it), and those
// after them up to a second day.
QString stretchesRead(bool firstIncluded)
{
    const QString sums = QStringLiteral("(Select SideSums(DC, Amount) as s From Tran");
    return QStringLiteral("Select a.s as sa, b.s as sb From ") + sums
        + (firstIncluded ? QStringLiteral(" Where AccountID = ? And Date <= ?) as a, ") : QStringLiteral(" Where AccountID = ? And Date < ?) as a, "))
        + sums + (firstIncluded ? QStringLiteral(" Where AccountID = ? And Date > ? And Date <= ?) as b")
                                : QStringLiteral(" Where AccountID = ? And Date >= ? And Date <= ?) as b"));
}
const QString stretchesAfter = stretchesRead(false);
const QString stretchesOn = stretchesRead(true);

// A sum or a count as read, Null counting 0.
double numberOf(const QVariant& v) { return vb::IsNull(v) ? 0 : vb::CDbl(v); }

// A side's total: 0 without postings, 94 when every amount is Null.
double sideSum(const QVariant& sum, double postings, double withAmount)
{
    if (postings == 0)
        return 0;
    if (withAmount == 0)
        return vb::CDbl(vb::Null());
    return significant15(vb::CDbl(sum));
}

enum Side { Debit = dao::SideSums::Debit, Credit = dao::SideSums::Credit };

dao::SideSums sumsOf(const QVariant& v) { return dao::sideSumsOf(v.toByteArray()); }

// Whether some posting of a side has no amount.
bool hasBlanks(const dao::SideSums& s)
{
    return s.withAmount[Debit] != s.postings[Debit] || s.withAmount[Credit] != s.postings[Credit];
}

// A side's total as the balances take it.
double sideOf(const dao::SideSums& s, Side side)
{
    return sideSum(s.sum[side], s.postings[side], s.withAmount[side]);
}

// The sums of the account's postings selected by `where`.
dao::SideSums readSums(dao::Database& db, const QString& where, const dao::Params& params)
{
    return sumsOf(db.OpenRecordset(sumsHead + where, params)->Fields(0).Value());
}

void sideSums(dao::Database& db, const QString& where, const dao::Params& params, double& debit, double& credit)
{
    const dao::SideSums s = readSums(db, where, params);
    // Credit first, as the totals are taken.
    credit = sideOf(s, Credit);
    debit = sideOf(s, Debit);
}

const QString kAllPostings = QStringLiteral(" Where AccountID = ?");
const QString kPostingsAsOn = QStringLiteral(" Where AccountID = ? And Date <= ?");
const QString kPostingsBefore = QStringLiteral(" Where AccountID = ? And Date < ?");
const QString kAccountOpening = QStringLiteral("Select OpBal, DC From Account Where AccountID = ?");

// The debit and credit totals of an account's postings; a side without
// postings counts 0, a side whose amounts are all Null raises 94.
void sideTotals(dao::Database& db, double accountId, Span span, const QDateTime& date, double& debit, double& credit)
{
    if (span == Span::All)
        sideSums(db, kAllPostings, {accountId}, debit, credit);
    else
        sideSums(db, span == Span::AsOn ? kPostingsAsOn : kPostingsBefore, {accountId, dayOf(date)}, debit, credit);
}

// OpBal as stored (Null included) and DC as text (94 when Null); 3021 when
// the account has no row.
void accountOpening(dao::Database& db, double accountId, QVariant& opBal, QString& dc)
{
    auto rs = db.OpenRecordset(kAccountOpening, {accountId});
    opBal = rs->Fields(QStringLiteral("OpBal")).Value();
    dc = vb::CStr(rs->Fields(QStringLiteral("DC")).Value());
}

QVariant signedOpening(double movement, const QVariant& opBal, const QString& dc)
{
    if (vb::IsNull(opBal))
        return vb::Null();
    const double op = vb::CDbl(opBal);
    return dc == QLatin1String("D") ? movement + op : movement - op;
}

QVariant balance(dao::Database& db, double accountId, Span span, const QDateTime& date)
{
    QVariant opBal;
    QString dc;
    accountOpening(db, accountId, opBal, dc);
    double debit = 0, credit = 0;
    sideTotals(db, accountId, span, date, debit, credit);
    return signedOpening(debit - credit, opBal, dc);
}

QVariant sideBetween(dao::Database& db, const QString& side, double accountId, const QDateTime& from, const QDateTime& to)
{
    const dao::SideSums s = readSums(db, QStringLiteral(" Where AccountID = ? And Date Between ? And ?"),
                                     {accountId, dayOf(from), dayOf(to)});
    return sideOf(s, side == QLatin1String("D") ? Debit : Credit);
}

// The total OpBal of the "D" and of the "C" accounts, each 0 without such
// accounts and 94 when all of theirs are Null.
void openingSides(dao::Database& db, double& debit, double& credit)
{
    auto rs = db.OpenRecordset(QStringLiteral(
        "Select Sum(OpBal * (DC = 'D')) as d, Sum(OpBal * (DC = 'C')) as c, Sum(DC = 'D') as nd,"
        " Sum((DC = 'D') * (OpBal Is Not Null)) as ad, Sum(DC = 'C') as nc, Sum((DC = 'C') * (OpBal Is Not Null)) as ac"
        " From Account"));
    credit = sideSum(rs->Fields(1).Value(), numberOf(rs->Fields(4).Value()), numberOf(rs->Fields(5).Value()));
    debit = sideSum(rs->Fields(0).Value(), numberOf(rs->Fields(2).Value()), numberOf(rs->Fields(3).Value()));
}

// --- Many accounts read at once ------------------------------------------------

enum class ReadKind { AsOn, Period, TwoDays };

} // namespace

struct AccountsRead::Impl {
    dao::Database* db = nullptr;
    dao::ChangeStamp stamp;
    ReadKind kind = ReadKind::AsOn;
    QDateTime first, second;
    int parts = 1;
    std::unordered_map<double, size_t> at;
    std::vector<std::vector<QVariant>> figures;
    std::vector<std::vector<std::exception_ptr>> errors;
};

namespace {

// The reads alive, on the window's thread (a part's thread has none).
thread_local std::vector<AccountsRead::Impl*> readsAlive;

// The account's figures of the kind from a read alive, its error boxes shown
// now; nullptr when no read holds them for the file as it is now.
const std::vector<QVariant>* keptFigures(dao::Database* db, ReadKind kind, const QDateTime& first, const QDateTime& second,
                                         double account)
{
    if (!db || readsAlive.empty())
        return nullptr;
    for (auto it = readsAlive.rbegin(); it != readsAlive.rend(); ++it) {
        AccountsRead::Impl& r = **it;
        if (r.db != db || r.kind != kind || r.first != dayOf(first) || (kind != ReadKind::AsOn && r.second != dayOf(second)))
            continue;
        const auto found = r.at.find(account);
        if (found == r.at.end())
            continue;
        try {
            if (!db->changeStamp().sameContents(r.stamp))
                return nullptr;
        } catch (const std::exception&) {
            return nullptr;   // the figure's own read meets it
        }
        showKept(r.errors[found->second]);
        return &r.figures[found->second];
    }
    return nullptr;
}

QList<QDateTime> twoDaysOf(const QList<QDateTime>& days)
{
    return days.size() == 2 ? days : QList<QDateTime>();
}

} // namespace

// --- Account balances --------------------------------------------------------

QVariant GetOpeningBalance(double AccountID)
{
    return trapped([&] {
        QVariant opBal;
        QString dc;
        accountOpening(organisationDb(), AccountID, opBal, dc);
        return signedOpening(0, opBal, dc);
    });
}

QVariant GetAccountBalance(double AccountID)
{
    return trapped([&] { return balance(organisationDb(), AccountID, Span::All, QDateTime()); });
}

QVariant GetAccountBalance2(double AccountID, dao::Database& db)
{
    return trapped([&] { return balance(db, AccountID, Span::All, QDateTime()); });
}

QVariant GetBalanceAsOn(double AccountID, const QDateTime& AsOnDate)
{
    if (const auto* kept = keptFigures(connections().OrganisationDatabase.get(), ReadKind::AsOn, AsOnDate, {}, AccountID))
        return kept->front();
    return trapped([&] { return balance(organisationDb(), AccountID, Span::AsOn, AsOnDate); });
}

QVariant GetBalanceBefore(double AccountID, const QDateTime& Date)
{
    return trapped([&] { return balance(organisationDb(), AccountID, Span::Before, Date); });
}

void ReadyBalanceReads(dao::Database& db)
{
    for (const QString& sql : {kAccountOpening, sumsHead + kPostingsAsOn, sumsHead + kPostingsBefore})
        db.Prepare(sql);
}

QVariant balanceAsOnIn(dao::Database& db, double AccountID, const QDateTime& AsOnDate)
{
    if (const auto* kept = keptFigures(&db, ReadKind::AsOn, AsOnDate, {}, AccountID))
        return kept->front();
    return trapped([&] { return balance(db, AccountID, Span::AsOn, AsOnDate); });
}

QVariant balanceBeforeIn(dao::Database& db, double AccountID, const QDateTime& Date)
{
    return trapped([&] { return balance(db, AccountID, Span::Before, Date); });
}

QVariant balanceAsOnRaising(dao::Database& db, double AccountID, const QDateTime& AsOnDate)
{
    return balance(db, AccountID, Span::AsOn, AsOnDate);
}

QVariant balanceBeforeRaising(dao::Database& db, double AccountID, const QDateTime& Date)
{
    return balance(db, AccountID, Span::Before, Date);
}

QVariant GetDebitBetween(double AccountID, const QDateTime& FromDate, const QDateTime& ToDate)
{
    return trapped([&] { return sideBetween(organisationDb(), QStringLiteral("D"), AccountID, FromDate, ToDate); });
}

QVariant GetCreditBetween(double AccountID, const QDateTime& FromDate, const QDateTime& ToDate)
{
    return trapped([&] { return sideBetween(organisationDb(), QStringLiteral("C"), AccountID, FromDate, ToDate); });
}

QVariant GetOpeningDifference()
{
    return trapped([&] {
        double debit = 0, credit = 0;
        openingSides(organisationDb(), debit, credit);
        return QVariant(debit - credit);
    });
}

// --- Several figures from one read ------------------------------------------

// The postings summed by day, in date order, read at the first figure and
// shared by all, and the opening read at the first balance. A read that
// failed fails each figure taken from it, as separate reads would.
struct AccountDays::Impl {
    // `db` is asked for at the first figure (the organisation's may not be open).
    Impl(std::function<dao::Database&()> db, double accountId, const QDateTime& upTo)
        : database_(std::move(db)), id_(accountId), upTo_(upTo.isValid() ? dayOf(upTo) : QDateTime())
    {
    }

    // Only the figures at the two edges of the stretches.
    void plan(const QDateTime& first, bool firstIncluded)
    {
        planned_ = true;
        first_ = dayOf(first);
        firstSpan_ = firstIncluded ? Span::AsOn : Span::Before;
    }

    // Only the days from `from` on, what lies before it summed as one.
    void startAt(const QDateTime& from) { from_ = dayOf(from); }

    // Whether the days read answer a figure that counts from `day` on (the
    // figures before it included in a balance).
    bool covers(const QDateTime& day) const { return !from_.isValid() || day >= from_; }

    // The balance as on the day, or before it.
    QVariant balance(Span span, const QDateTime& day)
    {
        const QDateTime d = dayOf(day);
        if (planned_)
            return plannedBalance(span, d);
        if (d > upTo_ || !covers(d))
            return palvo::balance(db(), id_, span, d);
        return fromSums(span, d, [&](double& debit, double& credit) {
            // The days counted: those before the day, or on it too.
            const double x = vb::ToOleDate(d);
            const auto end = span == Span::AsOn
                                 ? std::upper_bound(days_.cbegin(), days_.cend(), x, [](double v, const Day& y) { return v < y.date; })
                                 : std::lower_bound(days_.cbegin(), days_.cend(), x, [](const Day& y, double v) { return y.date < v; });
            if (end != days_.cbegin()) {
                const Day& y = *(end - 1);
                if (!y.roundedDone) {
                    y.rounded[Credit] = significant15(y.running[Credit]);
                    y.rounded[Debit] = significant15(y.running[Debit]);
                    y.roundedDone = true;
                }
                credit = y.rounded[Credit];
                debit = y.rounded[Debit];
            }
        });
    }

    QVariant plannedBalance(Span span, const QDateTime& d)
    {
        // Through the first stretch, or through both.
        const int stretches = span == firstSpan_ && d == first_ ? 1 : span == Span::AsOn && d == upTo_ ? 2 : 0;
        if (stretches == 0)
            return palvo::balance(db(), id_, span, d);
        return fromSums(span, d, [&](double& debit, double& credit) {
            credit = significant15(stretches == 1 ? stretch_[0][Credit] : stretch_[0][Credit] + stretch_[1][Credit]);
            debit = significant15(stretches == 1 ? stretch_[0][Debit] : stretch_[0][Debit] + stretch_[1][Debit]);
        });
    }

    // The balance from the sides `sums` gives out of the read, or from their
    // own reads where an amount is Null.
    template <class Sums>
    QVariant fromSums(Span span, const QDateTime& d, Sums sums)
    {
        opening();
        read();
        double debit = 0, credit = 0;
        if (blanks_)
            sideTotals(*db_, id_, span, d, debit, credit);
        else
            sums(debit, credit);
        return signedOpening(debit - credit, opBal_, dc_);
    }

    // The side's postings from the first day to the second, both included.
    QVariant between(Side side, const QDateTime& from, const QDateTime& to)
    {
        if (planned_) {
            if (firstSpan_ != Span::Before || dayOf(from) != first_ || dayOf(to) != upTo_)
                return sideBetween(db(), side == Debit ? QStringLiteral("D") : QStringLiteral("C"), id_, from, to);
            read();
            if (blanks_)
                return sideBetween(*db_, side == Debit ? QStringLiteral("D") : QStringLiteral("C"), id_, from, to);
            return significant15(stretch_[1][side]);
        }
        if (dayOf(to) > upTo_ || !covers(dayOf(from)))
            return sideBetween(db(), side == Debit ? QStringLiteral("D") : QStringLiteral("C"), id_, from, to);
        read();
        if (blanks_)
            return sideBetween(*db_, side == Debit ? QStringLiteral("D") : QStringLiteral("C"), id_, from, to);
        const double f = vb::ToOleDate(dayOf(from)), t = vb::ToOleDate(dayOf(to));
        double sum = 0;
        auto x = std::lower_bound(days_.cbegin(), days_.cend(), f, [](const Day& y, double v) { return y.date < v; });
        for (; x != days_.cend() && x->date <= t; ++x)
            sum += x->sum[side];
        return significant15(sum);
    }

    QList<QDateTime> postingDays(const QDateTime& from, bool included)
    {
        if (!planned_ && upTo_.isValid() && covers(dayOf(from))) {
            read();
            if (!blanks_) {
                const double f = vb::ToOleDate(dayOf(from));
                QList<QDateTime> out;
                for (const Day& d : days_)
                    if (included ? d.date >= f : d.date > f)
                        out << d.day;
                return out;
            }
        }
        QList<QDateTime> out;
        auto rs = db().OpenRecordset(included ? QStringLiteral("Select Distinct Date From Tran Where AccountID = ?"
                                                               " And Date >= ? And Date <= ? Order By Date")
                                              : QStringLiteral("Select Distinct Date From Tran Where AccountID = ?"
                                                               " And Date > ? And Date <= ? Order By Date"),
                                     {id_, dayOf(from), upTo_});
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toDateTime();
        return out;
    }

    // A day's sums, and the running totals up to it, added day by day.
    struct Day {
        double date;
        double sum[2];
        double running[2];
        QDateTime day;   // the date as read
        // The running totals as the balances take them, made at the first
        // balance that ends on the day (a book asks for most days twice:
        // as on the day, and before the next).
        mutable bool roundedDone = false;
        mutable double rounded[2] = {0, 0};
    };

    dao::Database& db()
    {
        if (!db_)
            db_ = &database_();
        return *db_;
    }

    // The account's opening, read with the first balance.
    void opening()
    {
        if (openingDone_) {
            if (openingFailed_)
                std::rethrow_exception(openingFailed_);
            return;
        }
        openingDone_ = true;
        try {
            accountOpening(db(), id_, opBal_, dc_);
        } catch (...) {
            openingFailed_ = std::current_exception();
            throw;
        }
    }

    void read()
    {
        if (done_) {
            if (failed_)
                std::rethrow_exception(failed_);
            return;
        }
        done_ = true;
        if (planned_) {
            try {
                auto rs = db().OpenRecordset(firstSpan_ == Span::AsOn ? stretchesOn : stretchesAfter,
                                             {id_, first_, id_, first_, upTo_});
                for (int i = 0; i < 2; ++i) {
                    const dao::SideSums sums = sumsOf(rs->Fields(i).Value());
                    if (hasBlanks(sums)) {
                        blanks_ = true;   // the figures come from their own reads
                        return;
                    }
                    for (int side : {Debit, Credit})
                        stretch_[i][side] = sums.sum[side];
                }
            } catch (...) {
                failed_ = std::current_exception();
                throw;
            }
            return;
        }
        // A Null amount: the figures come from their own reads, which raise where it counts.
        const auto add = [&](const QDateTime& date, const dao::SideSums& sums) {
            if (hasBlanks(sums)) {
                blanks_ = true;
                days_.clear();
                return false;
            }
            Day day{vb::ToOleDate(date), {sums.sum[Debit], sums.sum[Credit]}, {0, 0}, date};
            for (int side : {Debit, Credit})
                day.running[side] = (days_.empty() ? 0 : days_.back().running[side]) + day.sum[side];
            days_.push_back(day);
            return true;
        };
        try {
            // What lies before the first day read stands as the day before it.
            if (from_.isValid() && !add(from_.addDays(-1), readSums(db(), beforeRead, {id_, from_})))
                return;
            auto rs = from_.isValid() ? db().OpenRecordset(daysFromRead, {id_, from_, upTo_})
                                      : db().OpenRecordset(daysRead, {id_, upTo_});
            for (; !rs->Eof(); rs->MoveNext())
                if (!add(rs->Fields(0).Value().toDateTime(), sumsOf(rs->Fields(1).Value())))
                    return;
        } catch (...) {
            failed_ = std::current_exception();
            throw;
        }
    }

    std::function<dao::Database&()> database_;
    dao::Database* db_ = nullptr;
    double id_;
    QDateTime upTo_;
    bool openingDone_ = false;
    std::exception_ptr openingFailed_;
    QVariant opBal_;
    QString dc_;
    bool done_ = false;
    bool blanks_ = false;
    std::exception_ptr failed_;
    std::vector<Day> days_;
    bool planned_ = false;
    QDateTime from_;   // valid: the days read start here
    QDateTime first_;
    Span firstSpan_ = Span::Before;
    double stretch_[2][2] = {{0, 0}, {0, 0}};   // by stretch and side
};

AccountDays::AccountDays(double AccountID, const QDateTime& UpTo)
    : d_(std::make_unique<Impl>(organisationDb, AccountID, UpTo))
{
}

AccountDays::AccountDays(dao::Database& db, double AccountID, const QDateTime& UpTo)
    : d_(std::make_unique<Impl>([&db]() -> dao::Database& { return db; }, AccountID, UpTo))
{
}

AccountDays::AccountDays(dao::Database* db, double AccountID, const QDateTime& First, bool FirstIncluded,
                         const QDateTime& UpTo)
    : d_(db ? std::make_unique<Impl>([db]() -> dao::Database& { return *db; }, AccountID, UpTo)
            : std::make_unique<Impl>(organisationDb, AccountID, UpTo))
{
    d_->plan(First, FirstIncluded);
}

AccountDays::AccountDays(dao::Database& db, double AccountID, const QDateTime& From, const QDateTime& UpTo)
    : AccountDays(db, AccountID, UpTo)
{
    d_->startAt(From);
}

AccountDays::~AccountDays() = default;

QVariant AccountDays::balanceAsOn(const QDateTime& Day)
{
    return trapped([&] { return d_->balance(Span::AsOn, Day); });
}

QVariant AccountDays::balanceBefore(const QDateTime& Day)
{
    return trapped([&] { return d_->balance(Span::Before, Day); });
}

QVariant AccountDays::debitBetween(const QDateTime& FromDate, const QDateTime& ToDate)
{
    return trapped([&] { return d_->between(Debit, FromDate, ToDate); });
}

QVariant AccountDays::creditBetween(const QDateTime& FromDate, const QDateTime& ToDate)
{
    return trapped([&] { return d_->between(Credit, FromDate, ToDate); });
}

QList<QDateTime> AccountDays::postingDays(const QDateTime& From, bool FromIncluded)
{
    return d_->postingDays(From, FromIncluded);
}

namespace {

AccountPeriod periodIn(dao::Database* db, double AccountID, const QDateTime& FromDate, const QDateTime& ToDate)
{
    // A period that ends before it starts shares no stretch: read by day.
    const QDateTime from = dayOf(FromDate), to = dayOf(ToDate);
    std::optional<AccountDays> days;
    if (from <= to)
        days.emplace(db, AccountID, from, false, to);
    else if (db)
        days.emplace(*db, AccountID, from);
    else
        days.emplace(AccountID, from);
    AccountPeriod p;
    p.before = days->balanceBefore(FromDate);
    p.asOn = days->balanceAsOn(ToDate);
    p.debits = days->debitBetween(FromDate, ToDate);
    p.credits = days->creditBetween(FromDate, ToDate);
    return p;
}

std::optional<AccountPeriod> keptPeriod(dao::Database* db, double AccountID, const QDateTime& FromDate, const QDateTime& ToDate)
{
    const auto* kept = keptFigures(db, ReadKind::Period, FromDate, ToDate, AccountID);
    if (!kept)
        return std::nullopt;
    return AccountPeriod{(*kept)[0], (*kept)[1], (*kept)[2], (*kept)[3]};
}

} // namespace

AccountPeriod GetAccountPeriod(double AccountID, const QDateTime& FromDate, const QDateTime& ToDate)
{
    if (const auto kept = keptPeriod(connections().OrganisationDatabase.get(), AccountID, FromDate, ToDate))
        return *kept;
    return periodIn(nullptr, AccountID, FromDate, ToDate);
}

AccountPeriod accountPeriodIn(dao::Database& db, double AccountID, const QDateTime& FromDate, const QDateTime& ToDate)
{
    if (const auto kept = keptPeriod(&db, AccountID, FromDate, ToDate))
        return *kept;
    return periodIn(&db, AccountID, FromDate, ToDate);
}

namespace {

QList<QVariant> balancesAsOn(AccountDays& days, const QList<QDateTime>& Days)
{
    QList<QVariant> out;
    for (const QDateTime& d : Days)
        out << days.balanceAsOn(d);
    return out;
}

QDateTime lastOf(const QList<QDateTime>& days)
{
    return days.isEmpty() ? QDateTime() : *std::max_element(days.cbegin(), days.cend());
}

// The first and the last of the days when there are no other days.
std::optional<std::pair<QDateTime, QDateTime>> twoDays(const QList<QDateTime>& days)
{
    if (days.isEmpty())
        return std::nullopt;
    QDateTime first = dayOf(days.front()), last = first;
    for (const QDateTime& d : days) {
        const QDateTime x = dayOf(d);
        if (x != first && x != last) {
            if (first != last)
                return std::nullopt;
            (x < first ? first : last) = x;
        }
    }
    return std::make_pair(first, last);
}

} // namespace

// Two days or fewer: two stretches; more: the postings by day.
QList<QVariant> balancesAsOnIn(dao::Database& db, double AccountID, const QList<QDateTime>& Days)
{
    if (const QList<QDateTime> two = twoDaysOf(Days); !two.isEmpty())
        if (const auto* kept = keptFigures(&db, ReadKind::TwoDays, two[0], two[1], AccountID))
            return QList<QVariant>(kept->begin(), kept->end());
    if (const auto edges = twoDays(Days)) {
        AccountDays days(&db, AccountID, edges->first, true, edges->second);
        return balancesAsOn(days, Days);
    }
    AccountDays days(db, AccountID, lastOf(Days));
    return balancesAsOn(days, Days);
}

QList<QVariant> GetBalancesAsOn(double AccountID, const QList<QDateTime>& Days)
{
    if (const QList<QDateTime> two = twoDaysOf(Days); !two.isEmpty())
        if (const auto* kept = keptFigures(connections().OrganisationDatabase.get(), ReadKind::TwoDays, two[0], two[1],
                                           AccountID))
            return QList<QVariant>(kept->begin(), kept->end());
    if (const auto edges = twoDays(Days)) {
        AccountDays days(nullptr, AccountID, edges->first, true, edges->second);
        return balancesAsOn(days, Days);
    }
    AccountDays days(AccountID, lastOf(Days));
    return balancesAsOn(days, Days);
}

// --- Many accounts read at once ------------------------------------------------

namespace {

using FiguresOf = std::function<std::vector<QVariant>(dao::Database&, double)>;

// Reads the figures of every account on the parts, the errors each account's
// reads met kept with it.
std::unique_ptr<AccountsRead::Impl> readAccounts(dao::Database& db, const std::vector<double>& accounts, ReadKind kind,
                                                  const QDateTime& first, const QDateTime& second, const FiguresOf& figuresOf)
{
    auto r = std::make_unique<AccountsRead::Impl>();
    r->db = &db;
    r->kind = kind;
    r->first = dayOf(first);
    r->second = kind == ReadKind::AsOn ? QDateTime() : dayOf(second);
    // Each account reads its own stretch of the postings: the parts share
    // the table's rows between them. On one connection the book reads each
    // figure where it takes it, as it always did.
    const long rows = accounts.size() < 2 ? 0 : dao::ReadParts::rowsOf(db, "Tran");
    const int worth = dao::ReadParts::worth(rows);
    if (worth < 2)
        return r;
    const dao::ReadParts parts(db, worth);
    r->parts = parts.count();
    if (r->parts < 2)
        return r;
    r->figures.resize(accounts.size());
    r->errors.resize(accounts.size());
    // Taken while the parts hold their reads: no commit falls in between.
    r->stamp = db.changeStamp();
    std::atomic<size_t> next{0};
    parts.run([&](int part) {
        KeptErrors kept;
        dao::Database& on = parts[part];
        for (size_t i = next++; i < accounts.size(); i = next++) {
            r->figures[i] = figuresOf(on, accounts[i]);
            r->errors[i] = kept.take();
        }
    });
    for (size_t i = 0; i < accounts.size(); ++i)
        r->at.emplace(accounts[i], i);
    readsAlive.push_back(r.get());
    return r;
}

} // namespace

AccountsRead::AccountsRead(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

AccountsRead::AccountsRead(AccountsRead&& other) noexcept = default;

AccountsRead::~AccountsRead()
{
    if (d_)
        readsAlive.erase(std::remove(readsAlive.begin(), readsAlive.end(), d_.get()), readsAlive.end());
}

int AccountsRead::parts() const { return d_ ? d_->parts : 0; }

AccountsRead AccountsRead::balancesAsOn(dao::Database& db, const std::vector<double>& accounts, const QDateTime& day)
{
    return AccountsRead(readAccounts(db, accounts, ReadKind::AsOn, day, {}, [&](dao::Database& on, double id) {
        return std::vector<QVariant>{balanceAsOnIn(on, id, day)};
    }));
}

AccountsRead AccountsRead::periods(dao::Database& db, const std::vector<double>& accounts, const QDateTime& from,
                                   const QDateTime& to)
{
    return AccountsRead(readAccounts(db, accounts, ReadKind::Period, from, to, [&](dao::Database& on, double id) {
        const AccountPeriod p = periodIn(&on, id, from, to);
        return std::vector<QVariant>{p.before, p.asOn, p.debits, p.credits};
    }));
}

AccountsRead AccountsRead::balancesOnTwoDays(dao::Database& db, const std::vector<double>& accounts,
                                             const QDateTime& first, const QDateTime& second)
{
    return AccountsRead(readAccounts(db, accounts, ReadKind::TwoDays, first, second, [&](dao::Database& on, double id) {
        const QList<QVariant> b = balancesAsOnIn(on, id, {first, second});
        return std::vector<QVariant>(b.begin(), b.end());
    }));
}

std::vector<double> everyAccountIn(dao::Database& db)
{
    std::vector<double> out;
    for (auto rs = db.OpenRecordset(QStringLiteral("Select AccountID From Account")); !rs->Eof(); rs->MoveNext())
        if (!vb::IsNull(rs->Fields(0).Value()))
            out.push_back(vb::CDbl(rs->Fields(0).Value()));
    return out;
}

// --- The cash check of the entry windows -----------------------------------------

namespace {

// Postings summed as the balance read sums them, with what bounds the
// rounding of the sums: how many postings went in or out, and the total of
// their magnitudes.
struct PostingSums {
    double d = 0, c = 0;
    double magnitude = 0;
    double terms = 0;

    void add(const PostingSums& o, double sign)
    {
        d += sign * o.d;
        c += sign * o.c;
        magnitude += o.magnitude;
        terms += o.terms;
    }
};

struct KeptAccount {
    QVariant opBal;
    QString dc;
    PostingSums sums;
};

// The sums of the accounts asked of, for the connection and contents the
// stamp names.
struct KeptSums {
    dao::ChangeStamp stamp;
    std::map<double, KeptAccount> accounts;
};

KeptSums& keptSums()
{
    static KeptSums kept;
    return kept;
}

// The balance read's sides with the smallest amount and the postings counted:
// where no amount is negative the sides' total is the magnitude that bounds
// the rounding, and two CASE sums a posting are saved.
const QString keptColumns = QStringLiteral("Sum(IIf(DC = 'D', Amount, Null)) as d, Sum(IIf(DC = 'C', Amount, Null)) as c")
    + QStringLiteral(", Sum(Amount Is Null) as n, Min(Amount) as lo, Count(*) as t");
// The magnitudes apart, as the positive amounts less the negative ones, each
// summed by SQLite's CASE: for an account with a negative amount.
const QString magnitudeColumns =
    QStringLiteral("Sum(IIf(Amount > 0, Amount, Null)) as mp, Sum(IIf(Amount < 0, Amount, Null)) as mn");

// A voucher's postings as a writer's report counts them.
const QString voucherPostings = QStringLiteral("Select AccountID, IIf(DC = 'D', Amount, Null) as d,"
                                               " IIf(DC = 'C', Amount, Null) as c, Amount From Tran Where VoucherID = ?");

// nullopt when some posting has no amount: the read raises that, not the kept sums.
std::optional<PostingSums> accountPostings(dao::Database& db, double accountId)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select ") + keptColumns + QStringLiteral(" From Tran Where AccountID = ?"),
                               {accountId});
    if (numberOf(rs->Fields(2).Value()) != 0)
        return std::nullopt;
    PostingSums s;
    s.d = numberOf(rs->Fields(0).Value());
    s.c = numberOf(rs->Fields(1).Value());
    s.terms = numberOf(rs->Fields(4).Value());
    if (numberOf(rs->Fields(3).Value()) >= 0) {
        s.magnitude = std::abs(s.d) + std::abs(s.c);
        return s;
    }
    rs->Close();
    rs = db.OpenRecordset(QStringLiteral("Select ") + magnitudeColumns + QStringLiteral(" From Tran Where AccountID = ?"),
                          {accountId});
    s.magnitude = numberOf(rs->Fields(0).Value()) - numberOf(rs->Fields(1).Value());
    return s;
}

bool hasTriggers(dao::Database& db)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select Count(*) as n From sqlite_master Where type = 'trigger'"));
    return numberOf(rs->Fields(0).Value()) != 0;
}

// The account's kept sums for the file as it is now, read when they are not
// held; nullptr where they cannot serve.
const KeptAccount* keptAccount(dao::Database& db, double accountId)
{
    KeptSums& kept = keptSums();
    const dao::ChangeStamp now = db.changeStamp();
    if (!now.sameContents(kept.stamp)) {
        kept.accounts.clear();
        kept.stamp = now;
    }
    auto it = kept.accounts.find(accountId);
    if (it != kept.accounts.end())
        return &it->second;
    // Inside a transaction the contents may yet be undone; a trigger could
    // change postings behind a writer's report.
    if (now.inTransaction || hasTriggers(db))
        return nullptr;
    KeptAccount a;
    accountOpening(db, accountId, a.opBal, a.dc);
    const std::optional<PostingSums> sums = accountPostings(db, accountId);
    if (!sums)
        return nullptr;
    a.sums = *sums;
    return &kept.accounts.emplace(accountId, a).first->second;
}

// The answer of the kept sums, where they hold and give it beyond rounding.
std::optional<bool> keptAnswer(dao::Database& db, double accountId, double out)
{
    try {
        const KeptAccount* kept = keptAccount(db, accountId);
        if (!kept)
            return std::nullopt;
        const KeptAccount& a = *kept;
        const QVariant balance = signedOpening(a.sums.d - a.sums.c, a.opBal, a.dc);
        if (vb::IsNull(balance))
            return 0 - out < 0;
        const double op = vb::CDbl(a.opBal);
        const double left = vb::CDbl(balance) - out;
        // Summed in another order, or rounded to 15 digits as the read rounds
        // each side, the figure moves by at most a few units of the last
        // place of the magnitudes summed for each posting.
        const double bound = (a.sums.magnitude + std::abs(op) + std::abs(out)) * (1e-13 + 4 * (a.sums.terms + 4) * DBL_EPSILON);
        if (!std::isfinite(bound) || !(std::abs(left) > bound))
            return std::nullopt;
        return left < 0;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

void KeepBalanceCheck(double AccountID)
{
    try {
        dao::Database& db = organisationDb();
        // The writers' report readied too, before the sums take the file's stamp.
        db.Prepare(voucherPostings);
        keptAccount(db, AccountID);
    } catch (const std::exception&) {
        // The check reads the balance itself, and shows what fails then.
    }
}

bool BalanceFallsBelow(double AccountID, double out)
{
    if (const std::optional<bool> kept = keptAnswer(organisationDb(), AccountID, out))
        return *kept;
    const QVariant balance = GetAccountBalance(AccountID);
    return (vb::IsNullOrEmpty(balance) ? 0 : vb::CDbl(balance)) - out < 0;
}

struct KeptSumsWrite::Impl {
    dao::Database& db;
    dao::ChangeStamp start;
    bool live = false;
    std::map<double, PostingSums> moved;

    // Adds (sign 1) or takes away the voucher's postings on the kept accounts.
    void count(double voucherId, double sign)
    {
        if (!live)
            return;
        try {
            auto rs = db.OpenRecordset(voucherPostings, {voucherId});
            const auto& accounts = keptSums().accounts;
            for (; !rs->Eof(); rs->MoveNext()) {
                // A number as stored, as the balance read's equality takes it.
                const QVariant account = rs->Fields(0).Value();
                const int type = account.typeId();
                if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong)
                    continue;
                const double id = account.toDouble();
                if (accounts.find(id) == accounts.end())
                    continue;
                const QVariant amount = rs->Fields(3).Value();
                if (vb::IsNull(amount)) {
                    live = false;
                    return;
                }
                PostingSums p;
                p.d = numberOf(rs->Fields(1).Value());
                p.c = numberOf(rs->Fields(2).Value());
                p.magnitude = std::abs(vb::CDbl(amount));
                p.terms = 1;
                moved[id].add(p, sign);
            }
        } catch (const std::exception&) {
            live = false;
        }
    }
};

KeptSumsWrite::KeptSumsWrite(dao::Database& db) : d_(new Impl{db, {}, false, {}})
{
    try {
        // Whether another connection committed since is told at the commit.
        d_->start = db.knownStamp();
        const dao::ChangeStamp& stamp = keptSums().stamp;
        d_->live = !d_->start.inTransaction && !keptSums().accounts.empty() && d_->start.connection == stamp.connection &&
                   d_->start.generation == stamp.generation && d_->start.changes == stamp.changes;
    } catch (const std::exception&) {
        d_->live = false;
    }
}

KeptSumsWrite::~KeptSumsWrite() = default;

void KeptSumsWrite::before(double VoucherID) { d_->count(VoucherID, -1); }
void KeptSumsWrite::after(double VoucherID) { d_->count(VoucherID, 1); }

void KeptSumsWrite::committed()
{
    if (!d_->live)
        return;
    d_->live = false;
    KeptSums& kept = keptSums();
    try {
        const dao::ChangeStamp now = d_->db.changeStamp();
        // Nothing but this writer's own rows may have changed in between.
        const dao::ChangeStamp& then = kept.stamp;
        if (now.inTransaction || now.connection != then.connection || now.generation != then.generation ||
            now.dataVersion != then.dataVersion || d_->start.changes != then.changes)
            return;
        for (const auto& [id, sums] : d_->moved)
            kept.accounts[id].sums.add(sums, 1);
        kept.stamp = now;
    } catch (const std::exception&) {
    }
}

} // namespace palvo
