#pragma once

// The postings of one account over a period as the ledger and the cash and
// bank book read them: each with its voucher's columns and the voucher's
// rows on the other side, read by statements over the whole period rather
// than by two lookups per posting.

#include "books/VoucherParticulars.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace palvo {

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace books {

// A posting of the voucher on another account and the other side.
struct OtherSide {
    double account;
    QString dc;
    QString name;
    QVariant amount;
    QVariant on2;
};

class AccountPostings {
public:
    // The organisation database's order within a day is debits first, then
    // by voucher; the previous year's is by voucher, then credits first.
    enum class Order { DebitsFirst, ByVoucher };

    // Which of the other side's rows are read: all of them, or only the
    // first one's name (firstOther()).
    enum class Others { All, FirstName };

    AccountPostings(dao::Database& db, double account, const QDateTime& from, const QDateTime& to, Order order,
                    Others others = Others::All);
    // The postings from `from` up to `to`, those of `to` itself only when
    // toIncluded: a stretch of a period read in parts.
    AccountPostings(dao::Database& db, double account, const QDateTime& from, const QDateTime& to, bool toIncluded,
                    Order order, Others others);
    ~AccountPostings();

    // How many postings the period holds.
    long count() const { return count_; }
    bool eof() const;
    void next();

    // The current posting.
    double voucherId() const { return voucherId_; }
    const QVariant& date() const;
    // The date's day number (dayNumber of date()).
    qint32 day() const;
    const QString& dc() const { return dc_; }
    const QVariant& amount() const { return amount_; }
    const ParticularsPosting& posting() const { return posting_; }
    // Raises 3021 (no current record) when the voucher has no row.
    const ParticularsVoucher& voucher() const;
    // The voucher's rows on another account and the other side, in the
    // order the database returns them.
    std::vector<const OtherSide*> others() const;
    // The first of them, nullptr when there is none.
    const OtherSide* firstOther() const;

private:
    void read();

    double account_;
    std::unique_ptr<dao::Recordset> rs_;
    Others mode_;
    OtherSide first_;
    bool hasFirst_ = false;
    QHash<double, std::vector<OtherSide>> sides_;
    long count_ = 0;
    double voucherId_ = 0;
    mutable QVariant date_;   // read when asked for
    mutable bool dateRead_ = false;
    qint32 day_ = 0;
    bool dayKnown_ = false;
    QVariant amount_;
    QString dc_;
    double rowAccount_ = 0;
    bool voucherFound_ = false;
    bool dcNull_ = false;
    ParticularsPosting posting_;
    ParticularsVoucher voucher_;
};

// The account's postings from `from` to `to` (both included) cut into up to
// `parts` stretches of about `count` / `parts` postings each, in their order,
// never inside a day: the first from `from`, each next from the start of the
// day the one before ends at (that day left out of it), the last up to `to`
// with it.
struct Stretch {
    QDateTime from, to;
    bool toIncluded = true;
};
std::vector<Stretch> stretchesOf(dao::Database& db, double account, const QDateTime& from, const QDateTime& to, long count,
                                 int parts);

// The account's postings from `from` to `to` read in stretches, each on a
// part of a read of `db` in parts (dao::ReadParts, as many as the postings
// are worth), the first on this thread: `counted` hears the postings of the
// period first, then `read(stretch, rows)` runs for each stretch, what it
// raises kept as that stretch's error (`errors`), so that the caller joins
// the stretches in order and stops at the first that failed. False, with
// nothing read, where the period reads as one (few postings, or a file that
// cannot be read in parts): the caller reads it on db.
bool readInStretches(dao::Database& db, double account, const QDateTime& from, const QDateTime& to,
                     AccountPostings::Order order, AccountPostings::Others others, const std::function<void(long)>& counted,
                     const std::function<void(size_t stretch, AccountPostings& rows)>& read,
                     std::vector<std::exception_ptr>& errors);

} // namespace books
} // namespace palvo
