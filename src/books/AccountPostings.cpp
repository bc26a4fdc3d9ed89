/*
 * Reads one account's postings as a forward-only cursor over Tran joined to Voucher. The
 * constructor counts the postings, loads the other sides if all are wanted, opens the rows and
 * reads the first; next() then moves on and read() refills the same members, so references handed
 * out earlier show the new posting. The other sides are kept by voucher for the whole period, or
 * reduced to one name by a sub-select. For long periods, stretchesOf cuts the time at day starts
 * and readInStretches gives each stretch its own reader and its own error slot.
 */
#include "books/AccountPostings.h"

#include "books/BookText.h"
#include "platform/dao/ReadParts.h"
#include "platform/dao/dao.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

#include <utility>

namespace palvo::books {

namespace {

// The columns read, in their order.
enum Column {
    // These positions index the Select list in the constructor, so both must change together.
    // cVON1 must stay last, since the optional OtherName column is read at cVON1 + 1.
    cVoucherID, cDate, cTranType, cAccountID, cDC, cAmount, cShortNarration, cON1, cON2, cON3, cOT1, cOT2, cOT3, cOT4,
    cFound, cKind, cSubType, cFarmer, cBillNo, cBillDate, cLongNarration, cChequeNo, cChequeDate, cBank, cVON1
};

// Both conditions take account, from and to in that order, so one parameter list serves either.
// The second ends with "<", which leaves the boundary day to the next stretch.
const QString kPeriod = QStringLiteral("t.AccountID = ? And t.Date Between ? And ?");
const QString kStretch = QStringLiteral("t.AccountID = ? And t.Date >= ? And t.Date < ?");

} // namespace

AccountPostings::AccountPostings(dao::Database& db, double account, const QDateTime& from, const QDateTime& to, Order order,
                                 Others others)
    : AccountPostings(db, account, from, to, true, order, others)
{
}

AccountPostings::AccountPostings(dao::Database& db, double account, const QDateTime& from, const QDateTime& to,
                                 bool toIncluded, Order order, Others others)
    : account_(account), mode_(others)
{
    const QVariantList params{account, from, to};
    const QString& period = toIncluded ? kPeriod : kStretch;
    {
        auto n = db.OpenRecordset(QStringLiteral("Select Count(*) From Tran As t Where ") + period, params);
        count_ = long(vb::CDbl(n->Fields(0).Value()));
    }
    // One statement fetches the rows of all vouchers the period touches, the account's own
    // included; others() and firstOther() sort those out per posting. With FirstName nothing is
    // loaded here, so others() gives an empty list.
    if (others == Others::All) {
        auto o = db.OpenRecordset(
            QStringLiteral("Select VoucherID, AccountID, DC, AccountName, Amount, ON2 From Tran Where VoucherID In"
                           " (Select t.VoucherID From Tran As t Where ") + period + QLatin1Char(')'),
            params);
        for (; !o->Eof(); o->MoveNext()) {
            // A Null account or side never passes the statement's "<>".
            if (vb::IsNull(o->Fields(1).Value()) || vb::IsNull(o->Fields(2).Value()))
                continue;
            OtherSide s{vb::CDbl(o->Fields(1).Value()), vb::CStr(o->Fields(2).Value()),
                        vb::IsNull(o->Fields(3).Value()) ? QString() : vb::CStr(o->Fields(3).Value()),
                        o->Fields(4).Value(), o->Fields(5).Value()};
            sides_[vb::CDbl(o->Fields(0).Value())].push_back(std::move(s));
        }
    }
    // The left join keeps postings whose voucher has no row. v.VoucherID is selected beside
    // t.VoucherID because a Null there is how read() recognises them.
    rs_ = db.OpenRecordset(
        QStringLiteral("Select t.VoucherID, t.Date, t.TranType, t.AccountID, t.DC, t.Amount, t.ShortNarration, t.ON1, t.ON2,"
                       " t.ON3, t.OT1, t.OT2, t.OT3, t.OT4, v.VoucherID, v.TransactionType, v.SubType, v.FarmerName,"
                       " v.PurchaseBillNo, v.PurchaseBillDate, v.LongNarration, v.ChequeNo, v.ChequeDate, v.BankName, v.ON1") +
            // The first such row's name: a plain sub-select stops at it, where
            // First() would read every row of the voucher for the same answer.
            (others == Others::FirstName ? QStringLiteral(", (Select o.AccountName From Tran As o Where o.VoucherID = t.VoucherID"
                                                          " And o.AccountID <> t.AccountID And o.DC <> t.DC) As OtherName")
                                         : QString()) +
            QStringLiteral(" From Tran As t Left Join Voucher As v On v.VoucherID = t.VoucherID Where ") +
            period +
            (order == Order::DebitsFirst ? QStringLiteral(" Order By t.Date, t.DC Desc, t.VoucherID")
                                         : QStringLiteral(" Order By t.Date, t.VoucherID, t.DC")),
        params);
    // The first posting is loaded at once, so a caller loops on eof() and calls next() after using
    // a row, not before.
    read();
}

AccountPostings::~AccountPostings() = default;

bool AccountPostings::eof() const { return rs_->Eof(); }

void AccountPostings::next()
{
    rs_->MoveNext();
    read();
}

namespace {

using Cell = dao::Recordset::Cell;

bool nullIn(dao::Recordset& rs, int column)
{
    Cell cell;
    return rs.peek(column, cell) ? cell.kind == Cell::Null : vb::IsNull(rs.Fields(column).Value());
}

} // namespace

void AccountPostings::read()
{
    // Cleared first so that date() cannot return the previous posting's value. Past the last row
    // the other members keep the last posting's values, so eof() must be tested before they are
    // used.
    dateRead_ = false;
    if (rs_->Eof())
        return;
    dao::Recordset& rs = *rs_;
    if (!rs.peekNumber(cVoucherID, voucherId_))
        voucherId_ = vb::CDbl(rs.Fields(cVoucherID).Value());
    // A whole day number is its own day; a time of day, a text or a Null
    // goes the runtime's way.
    double day = 0;
    dayKnown_ = rs.peekNumber(cDate, day) && vb::IsWholeOleDay(day);
    day_ = dayKnown_ ? qint32(day) : 0;
    const bool accountNull = nullIn(rs, cAccountID);
    if (accountNull)
        rowAccount_ = 0;
    else if (!rs.peekNumber(cAccountID, rowAccount_))
        rowAccount_ = vb::CDbl(rs.Fields(cAccountID).Value());
    const QVariant dc = rs.Fields(cDC).Value();
    // A Null account counts like a Null side: in SQL a "<>" against Null is not true, so such a
    // posting has no other side.
    dcNull_ = vb::IsNull(dc) || accountNull;
    dc_ = vb::IsNull(dc) ? QString() : vb::CStr(dc);
    rs.read(cAmount, amount_);
    for (const auto& [column, field] : {std::pair{cTranType, &ParticularsPosting::tranType},
                                        {cShortNarration, &ParticularsPosting::shortNarration},
                                        {cON1, &ParticularsPosting::on1},
                                        {cON2, &ParticularsPosting::on2},
                                        {cON3, &ParticularsPosting::on3},
                                        {cOT1, &ParticularsPosting::ot1},
                                        {cOT2, &ParticularsPosting::ot2},
                                        {cOT3, &ParticularsPosting::ot3},
                                        {cOT4, &ParticularsPosting::ot4}})
        rs.read(column, posting_.*field);
    voucherFound_ = !nullIn(rs, cFound);
    // Without a voucher row, voucher_ still holds an earlier posting's columns; voucher() checks
    // voucherFound_ and raises instead of handing them out.
    if (voucherFound_)
        for (const auto& [column, field] : {std::pair{cKind, &ParticularsVoucher::kind},
                                            {cSubType, &ParticularsVoucher::subType},
                                            {cFarmer, &ParticularsVoucher::farmer},
                                            {cBillNo, &ParticularsVoucher::billNo},
                                            {cBillDate, &ParticularsVoucher::billDate},
                                            {cLongNarration, &ParticularsVoucher::longNarration},
                                            {cChequeNo, &ParticularsVoucher::chequeNo},
                                            {cChequeDate, &ParticularsVoucher::chequeDate},
                                            {cBank, &ParticularsVoucher::bank},
                                            {cVON1, &ParticularsVoucher::on1}})
            rs.read(column, voucher_.*field);
    if (mode_ == Others::FirstName) {
        const QVariant name = rs.Fields(cVON1 + 1).Value();
        // A missing row and a Null name look alike here, and both make firstOther() return
        // nullptr. Only the name of first_ is filled in this mode, so its other fields must not be
        // read.
        hasFirst_ = !vb::IsNull(name);
        first_.name = hasFirst_ ? vb::CStr(name) : QString();
    }
}

// Fetched on first request and cached for the posting, so it must be asked for while the cursor
// still stands on that row.
const QVariant& AccountPostings::date() const
{
    if (!dateRead_) {
        date_ = rs_->Fields(cDate).Value();
        dateRead_ = true;
    }
    return date_;
}

// A stored 45292 is returned directly as the day; 45292.5 has a time of day and goes through
// date() and dayNumber instead.
qint32 AccountPostings::day() const { return dayKnown_ ? day_ : dayNumber(date()); }

const ParticularsVoucher& AccountPostings::voucher() const
{
    if (!voucherFound_)
        vb::RaiseNoCurrentRecord(QStringLiteral("voucher %1 of a posting of account %2")
                                     .arg(vb::CStr(voucherId_), vb::CStr(account_)));
    return voucher_;
}

// For a debit of account 5 in a voucher that also debits 8 and credits 7 and 9, this gives the
// rows of 7 and 9. The pointers lead into sides_, which does not change after construction, so
// they last as long as the reader.
std::vector<const OtherSide*> AccountPostings::others() const
{
    std::vector<const OtherSide*> out;
    const auto it = sides_.constFind(voucherId_);
    if (dcNull_ || it == sides_.cend())
        return out;
    for (const OtherSide& s : *it)
        if (s.account != rowAccount_ && s.dc != dc_)
            out.push_back(&s);
    return out;
}

const OtherSide* AccountPostings::firstOther() const
{
    // This pointer is to a member that next() overwrites, unlike the pointers into sides_ below.
    if (mode_ == Others::FirstName)
        return hasFirst_ ? &first_ : nullptr;
    const auto it = sides_.constFind(voucherId_);
    if (dcNull_ || it == sides_.cend())
        return nullptr;
    for (const OtherSide& s : *it)
        if (s.account != rowAccount_ && s.dc != dc_)
            return &s;
    return nullptr;
}

// Walks the dates with their counts and cuts before a date once the earlier ones hold the share
// due. With 100 postings in 4 parts, the shares are 25, 50 and 75: days of 30, 10, 40 and 20 are
// cut before the second day (30 seen) and the fourth (80 seen), giving three stretches of 30, 50
// and 20. Fewer stretches than parts is therefore a normal result.
std::vector<Stretch> stretchesOf(dao::Database& db, double account, const QDateTime& from, const QDateTime& to, long count,
                                 int parts)
{
    if (parts <= 1 || count <= 1)
        return {Stretch{from, to, true}};
    std::vector<Stretch> out;
    QDateTime start = from;
    long seen = 0;
    auto rs = db.OpenRecordset(QStringLiteral("Select t.Date, Count(*) From Tran As t Where ") + kPeriod +
                                   QStringLiteral(" Group By t.Date Order By t.Date"),
                               {account, from, to});
    for (; !rs->Eof() && int(out.size()) < parts - 1; rs->MoveNext()) {
        const QVariant date = rs->Fields(0).Value();
        // A stretch ends where the next date begins, once it holds its share.
        if (seen >= count * long(out.size() + 1) / parts && !vb::IsNull(date)) {
            // Only at a day's start: a day's postings stay in one stretch
            // whatever their time of day.
            const QDateTime at = date.toDateTime();
            // The first test prevents an empty stretch at the start. A date with a time of day is
            // passed over, and the cut waits for a later date that falls at midnight.
            if (at > start && at.time() == QTime(0, 0)) {
                out.push_back(Stretch{start, at, false});
                start = at;
            }
        }
        // Added after the test, so that seen covers only the dates before the one being
        // considered.
        seen += long(vb::CDbl(rs->Fields(1).Value()));
    }
    out.push_back(Stretch{start, to, true});
    return out;
}

bool readInStretches(dao::Database& db, double account, const QDateTime& from, const QDateTime& to,
                     AccountPostings::Order order, AccountPostings::Others others, const std::function<void(long)>& counted,
                     const std::function<void(size_t, AccountPostings&)>& read, std::vector<std::exception_ptr>& errors)
{
    long postings = 0;
    {
        auto n = db.OpenRecordset(QStringLiteral("Select Count(*) From Tran As t Where ") + kPeriod, {account, from, to});
        postings = long(vb::CDbl(n->Fields(0).Value()));
    }
    // Called before the decision to split, so it has already run when false is returned; a caller
    // that then reads on db must not count the postings again.
    counted(postings);
    const dao::ReadParts parts(db, dao::ReadParts::worth(postings));
    const std::vector<Stretch> stretches = stretchesOf(db, account, from, to, postings, parts.count());
    if (stretches.size() < 2)
        return false;
    // Sized before the parts start, so each writes to its own slot and the vector does not grow
    // while they run.
    errors.assign(stretches.size(), nullptr);
    parts.run([&](int p) {
        // There can be more parts than stretches; the surplus ones have nothing to read.
        if (size_t(p) >= stretches.size())
            return;
        const Stretch& s = stretches[size_t(p)];
        try {
            // Opened on the part's own database, not on db, and inside the try, so a failure to
            // open is kept like a failure to read. The callback may run for several stretches at
            // once and should keep their results apart by index.
            AccountPostings rows(parts[p], account, s.from, s.to, s.toIncluded, order, others);
            read(size_t(p), rows);
        } catch (...) {
            errors[size_t(p)] = std::current_exception();
        }
    });
    // True means the stretches were tried, not that they succeeded: the caller has to look through
    // errors.
    return true;
}

} // namespace palvo::books
