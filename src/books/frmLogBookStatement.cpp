// The log book's statement: Printing3 of the company-list database staged
// with one row per posting (trading postings with their item lines, tax and
// charges), then the party's cash bills; then listed in the table's order
// under an opening row with a running balance.

#include "books/LogBookText.h"
#include "books/frmLogBook.h"
#include "common/Connections.h"
#include "common/QuerySupport.h"
#include "common/modAccounts.h"
#include "common/modLookups.h"
#include "common/modMapped.h"
#include "common/modNarration.h"
#include "common/modVoucherModify.h"
#include "platform/dao/dao.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/NoCurrentRecord.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace palvo {

using namespace logbook;

namespace {

bool isOneOf(const QVariant& v, std::initializer_list<const char*> kinds) { return isKind(v, kinds); }

// A number that is neither 0 nor Null.
bool nonZero(const QVariant& v) { return !vb::IsNullOrEmpty(v) && vb::CDbl(v) != 0; }

struct ItemRow {
    QVariant name, qty, free, price, amount, surcharge;
};

struct TradeTexts {
    QString names, lines, extras;
};

constexpr size_t kVoucherChunk = 400;
// A statement of this many lines is staged on a thread of its own; the
// batches handed to it grow from this many lines to kLineBatch.
constexpr size_t kThreadedFrom = 256;
constexpr size_t kLineBatch = 1024;

// `select` with its %IDS% as kVoucherChunk marks: one text whatever the
// vouchers, translated and prepared once.
QString forChunk(QString select)
{
    QStringList marks;
    for (size_t i = 0; i < kVoucherChunk; ++i)
        marks << QStringLiteral("?");
    return select.replace(QStringLiteral("%IDS%"), marks.join(QStringLiteral(", ")));
}

const QString kItemsOf = forChunk(QStringLiteral("Select VoucherID, ItemName, Qty, Free, SelectedPrice, Price, BasicAmount,"
                                                 " Subtotal, Surcharge From [Transaction] Where VoucherID In (%IDS%)"));
const QString kChargesOf = forChunk(QStringLiteral("Select VoucherID, BillSundryType, Sum(Amount) From BillSundryTransaction"
                                                   " Where VoucherID In (%IDS%) Group By VoucherID, BillSundryType"));

// Runs a select of forChunk for the vouchers, kVoucherChunk at a time; a
// short chunk repeats its last voucher, which selects nothing more.
template <typename Each>
void forVouchers(dao::Database& db, const QString& select, const std::vector<double>& ids, Each each)
{
    QVariantList params;
    for (size_t at = 0; at < ids.size(); at += kVoucherChunk) {
        params.clear();
        for (size_t i = at; i < at + kVoucherChunk; ++i)
            params << ids[std::min(i, ids.size() - 1)];
        auto rs = db.OpenRecordset(select, params);
        for (; !rs->Eof(); rs->MoveNext())
            each(*rs);
    }
}

// The item rows of the vouchers, in the order the database returns them.
QHash<double, std::vector<ItemRow>> itemsOf(dao::Database& db, const std::vector<double>& ids)
{
    QHash<double, std::vector<ItemRow>> out;
    forVouchers(db, kItemsOf, ids, [&](dao::Recordset& r) {
        dao::Recordset* rs = &r;
        const auto f = [&](int c) { return rs->Fields(c).Value(); };
        // A bill of the purchase bill window writes Price and Subtotal only
        // (Remove Null leaves 0 for the others).
        const QVariant price = nonZero(f(4)) ? f(4) : f(5);
        const QVariant amount = nonZero(f(6)) ? f(6) : f(7);
        out[vb::CDbl(f(0))].push_back({f(1), f(2), f(3), price, amount, f(8)});
    });
    return out;
}

// The charges net (+ less -) of the vouchers.
QHash<double, double> chargesOf(dao::Database& db, const std::vector<double>& ids)
{
    QHash<double, double> out;
    forVouchers(db, kChargesOf, ids, [&](dao::Recordset& r) {
        dao::Recordset* rs = &r;
        const QVariant type = rs->Fields(1).Value();
        const double sum = vb::IsNull(rs->Fields(2).Value()) ? 0 : vb::CDbl(rs->Fields(2).Value());
        if (isOneOf(type, {"+"}))
            out[vb::CDbl(rs->Fields(0).Value())] += sum;
        else if (isOneOf(type, {"-"}))
            out[vb::CDbl(rs->Fields(0).Value())] -= sum;
    });
    return out;
}

TradeTexts tradeTexts(const std::vector<ItemRow>* items, const QVariant& discount, const QVariant& vat, double charges)
{
    TradeTexts t;
    double surcharge = 0;
    if (items) {
        for (const ItemRow& i : *items) {
            t.names += text(i.name) + QLatin1Char('\r');
            t.lines += QLatin1Char('(') + text(i.qty);
            if (nonZero(i.free))
                t.lines += QLatin1Char('+') + text(i.free);
            t.lines += QStringLiteral(" x ") + FormatValue(i.price, QStringLiteral("0.00")).toString() +
                       QStringLiteral(" = ") + FormatValue(i.amount, QStringLiteral("0.00")).toString() +
                       QStringLiteral(")\r");
            if (!vb::IsNullOrEmpty(i.surcharge))
                surcharge += vb::CDbl(i.surcharge);
        }
    }
    if (nonZero(discount))
        t.extras += QStringLiteral("(-) Discount =  ") + text(discount) + QLatin1Char('\r');
    if (nonZero(vat))
        t.extras += QStringLiteral("(+) VAT = ") + text(vat) + QLatin1Char('\r');
    if (surcharge != 0)
        t.extras += QStringLiteral("(+) Srch = ") + vb::CStr(surcharge) + QLatin1Char('\r');
    if (charges != 0)
        t.extras += QStringLiteral("(+) Charges : ") + vb::CStr(charges);
    return t;
}

bool present(const QVariant& v) { return isFilled(v); }

// The bill reference of a trading voucher or cash bill, by its kind.
QString referenceText(const QVariant& kind, const QVariant& billNo, const QVariant& billDate, const QVariant& vchNo,
                      const QVariant& shortNarration, const QVariant& longNarration)
{
    if (isOneOf(kind, {"Purchase", "Credit.Note"})) {
        if (!present(billNo))
            return QStringLiteral(" [Bill No.: ") + text(vchNo) + QLatin1Char(']');
        if (present(billDate))
            return QStringLiteral(" [Bill No.: ") + text(billNo) + QStringLiteral(" Dt. ") + text(billDate) + QLatin1Char(']');
        return QStringLiteral(" [Bill No.: ") + text(billNo) + QLatin1Char(']');
    }
    if (isOneOf(kind, {"Sale", "Sale Return", "Purchase Return"}))
        return QStringLiteral(" [Bill No.: ") + text(present(billNo) ? billNo : vchNo) + QLatin1Char(']');
    if (!vb::IsNull(shortNarration) && shortNarration.isValid())
        return text(shortNarration);
    if (!vb::IsNull(longNarration) && longNarration.isValid())
        return text(longNarration);
    return QString();
}

// The account's postings of the period with their vouchers and the other
// side's name.
const QString kPostings = QStringLiteral(
    "Select t.VoucherID, t.Date, t.TranType, t.DC, t.Amount, t.ShortNarration, t.ON1, t.ON2, t.ON3,"
    " t.OT4, v.VoucherID, v.TransactionType, v.SubType, v.FarmerName, v.PurchaseBillNo,"
    " v.PurchaseBillDate, v.LongNarration, v.ChequeNo, v.ChequeDate, v.BankName, v.ON1, v.VchNo,"
    " v.MarginDiscountAmount, v.VatAmount, (Select o.AccountName From Tran As o"
    " Where o.VoucherID = t.VoucherID And o.AccountID <> t.AccountID And o.DC <> t.DC)"
    " From Tran As t Left Join Voucher As v On v.VoucherID = t.VoucherID"
    " Where t.AccountID = ? And t.Date Between ? And ? Order By t.Date, t.VoucherID, t.DC");

// The party's cash bills of the period. Ordered by Date + 0 rather than Date
// (the same order): ordering by the indexed column itself lets SQLite walk
// the Date index over every voucher of the period to save sorting, where the
// party's or the kinds' index finds the few cash bills.
const QString kCashBills = QStringLiteral(
    "Select VoucherID, Date, TransactionType, VchNo, TotalAmount, MarginDiscountAmount, VatAmount,"
    " PurchaseBillNo, PurchaseBillDate, ShortNarration, LongNarration From Voucher Where PartyID = ?"
    " And TransactionType In ('Purchase', 'Sale', 'Purchase Return', 'Sale Return', 'Debit.Note', 'Credit.Note',"
    " 'Sale Challan', 'Purchase Challan', 'Sale Return Challan', 'Purchase Return Challan')"
    " And PaymentTerms = 'Cash' And Date Between ? And ? Order By Date + 0, VchNo, VoucherID");

const QString kEmptyStaging = QStringLiteral("Delete From Printing3");
const QString kStageLine = QStringLiteral(
    "Insert Into Printing3 (FromDate, N1, T1, T2, N2, N3, N4, M1, M2, M3, M4) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Printing3 emptied and written in one transaction through one prepared
// insert, with the lines `next` gives until it gives none; committed unless
// `next` has cleared `commit`, so that the last statement stays unless the
// whole new one is written.
template <class Line, class Next>
void stageLines(dao::Database& list, void (*fill)(const Line&, dao::Params&), Next next)
{
    dao::Transaction tx(list, dao::Transaction::Scratch);
    list.Execute(kEmptyStaging);
    bool commit = true;
    list.ExecuteEach(kStageLine, [&](dao::Params& p) {
        const Line* line = next(commit);
        if (!line)
            return false;
        fill(*line, p);
        return true;
    });
    if (commit)
        tx.Commit();
}

// Printing3 staged on a thread of its own while the window's thread reads the
// books on: the company-list database is another file on another
// connection, which the writer alone uses from its start until it is joined.
// The lines are handed over as they are complete, and stay where they are
// (in blocks) until the write has ended; the handover holds a bounded
// number of them.
template <class Line>
class StagingWriter {
public:
    using Fill = void (*)(const Line&, dao::Params&);
    StagingWriter(dao::Database& list, Fill fill) : list_(list), fill_(fill), thread_([this] { run(); }) {}
    // Not finished: the write is rolled back, the table keeps what it held.
    ~StagingWriter() { stop(false); }
    StagingWriter(const StagingWriter&) = delete;
    StagingWriter& operator=(const StagingWriter&) = delete;

    // Hands over lines[from, to), at most a batch of them.
    template <class Lines>
    void hand(const Lines& lines, size_t from, size_t to)
    {
        bool wake = false;
        {
            std::unique_lock lock(m_);
            // Full only while the writer is busy: it was woken at kWake.
            room_.wait(lock, [&] { return queue_.empty() || queue_.size() + (to - from) <= kQueued || failed_; });
            if (failed_) {
                lock.unlock();
                finish();   // raises the write's error
            }
            for (size_t i = from; i < to; ++i)
                queue_.push_back(&lines[i]);
            // Woken for a run of lines at a time: each wake is a system
            // call, and dear on a virtual machine.
            if (idle_ && queue_.size() >= wakeAt_) {
                idle_ = false;
                wake = true;
            }
        }
        if (wake)
            work_.notify_one();
    }
    // Waits for the rest to be written and committed; raises the write's error.
    void finish()
    {
        stop(true);
        if (error_)
            std::rethrow_exception(std::exchange(error_, nullptr));
    }

private:
    // Woken once kWake lines wait: when the read ends, about that many are
    // left to write before the commit, which the build waits for (a
    // thousand lines take a millisecond or two), for a wake a thousand lines.
    static constexpr size_t kFirstWake = 256, kWake = 1024;
    static constexpr size_t kQueued = 16384;
    static constexpr int kWriteCacheKiB = 1024;

    void stop(bool commit)
    {
        if (!thread_.joinable())
            return;
        {
            const std::lock_guard lock(m_);
            closed_ = true;
            commit_ = commit;
        }
        work_.notify_one();
        thread_.join();
    }

    void run()
    {
        try {
            // The write's pages go into the log as it runs, a few hundred
            // dirty at most, rather than all at its commit, which the build
            // waits for; the list's connection is as before once it ends.
            list_.SetPageCache(kWriteCacheKiB);
            list_.SetSpill(kWriteCacheKiB);
            struct Restore {
                dao::Database& list;
                ~Restore()
                {
                    try {
                        list.SetSpill(dao::Database::kDefaultSpillKiB);
                        list.SetPageCache(dao::Database::kDefaultPageCacheKiB);
                    } catch (...) {
                        // The connection keeps the smaller cache; nothing is lost.
                    }
                }
            } restore{list_};
            std::vector<const Line*> taken;
            size_t at = 0;
            stageLines(list_, fill_, [&](bool& commit) -> const Line* {
                if (at == taken.size()) {
                    taken.clear();
                    at = 0;
                    std::unique_lock lock(m_);
                    idle_ = true;
                    work_.wait(lock, [&] { return queue_.size() >= wakeAt_ || closed_; });
                    idle_ = false;
                    // Woken next for as many lines as were written so far:
                    // few wakes for a long statement, and a short tail for
                    // one that soon ends.
                    wakeAt_ = std::clamp(written_ += queue_.size(), kFirstWake, kWake);
                    if (closed_ && (!commit_ || queue_.empty())) {
                        commit = commit_;
                        return nullptr;
                    }
                    taken.swap(queue_);
                    lock.unlock();
                    room_.notify_one();
                }
                return taken[at++];
            });
        } catch (...) {
            error_ = std::current_exception();
            const std::lock_guard lock(m_);
            failed_ = true;
            room_.notify_one();
        }
    }

    dao::Database& list_;
    const Fill fill_;
    std::mutex m_;
    std::condition_variable work_, room_;
    std::vector<const Line*> queue_;
    bool closed_ = false, commit_ = false, failed_ = false, idle_ = false;
    size_t wakeAt_ = 1, written_ = 0;
    std::exception_ptr error_;
    std::thread thread_;
};

using Cell = dao::Recordset::Cell;

// A date cell stored as a whole day number in the dates' range, as nearly
// every date is: that number, read without a date made of it. Anything else
// (Null, a time of day, text) is read as a value, as before.
bool wholeDay(const dao::Recordset& rs, int column, double& day)
{
    double x = 0;
    if (!rs.peekNumber(column, x) || !vb::IsWholeOleDay(x))
        return false;
    day = x;
    return true;
}

// The date of a line read from `column`.
template <class Line>
void readDate(dao::Recordset& rs, int column, Line& line)
{
    line.onDay = wholeDay(rs, column, line.day);
    if (!line.onDay)
        line.date = rs.Fields(column).Value();
}

// An amount as its Double column gives it: a stored number read where it is.
QVariant amountAt(dao::Recordset& rs, int column)
{
    double x = 0;
    if (rs.peekNumber(column, x))
        return QVariant(x);
    return rs.Fields(column).Value();
}

// The last text read from a column and the value made of it: a repeat, told
// by its bytes, is handed out again without a value made.
class RepeatedText {
public:
    const QVariant& at(dao::Recordset& rs, int column)
    {
        Cell cell;
        if (rs.peek(column, cell) && cell.kind == Cell::Text) {
            if (!known_ || cell.text != QByteArrayView(bytes_)) {
                value_ = rs.Fields(column).Value();
                bytes_.assign(cell.text.data(), size_t(cell.text.size()));
                known_ = true;
            }
            return value_;
        }
        known_ = false;
        value_ = rs.Fields(column).Value();
        return value_;
    }

private:
    std::string bytes_;
    QVariant value_;
    bool known_ = false;
};

// A day number's milliseconds from the epoch, as the date made of it gives
// them: 1 January 1970 is day 25569.
constexpr qint64 kEpochDay = 25569;
constexpr qint64 kMsPerDay = 86400000;

enum Col {
    cVoucherID, cDate, cTranType, cDC, cAmount, cShortNarration, cON1, cON2, cON3, cOT4,
    cFound, cKind, cSubType, cFarmer, cBillNo, cBillDate, cLongNarration, cChequeNo, cChequeDate, cBank, cVON1,
    cVchNo, cDiscount, cVat, cOther
};

} // namespace

frmLogBook::StatementLine& frmLogBook::StatementLines::emplace_back()
{
    if (size_ == blocks_.size() * kBlock)
        blocks_.push_back(std::make_unique<Slot[]>(kBlock));
    StatementLine* line = new (&blocks_[size_ / kBlock][size_ % kBlock].line) StatementLine();
    ++size_;
    return *line;
}

void frmLogBook::StatementLines::clear()
{
    // Each line's texts let go; its room stays for the next statement.
    for (size_t i = 0; i < size_; ++i)
        (*this)[i].~StatementLine();
    size_ = 0;
}

void frmLogBook::StatementLines::trim()
{
    blocks_.resize((size_ + kBlock - 1) / kBlock);
}

void frmLogBook::StatementLines::swap(StatementLines& other) noexcept
{
    blocks_.swap(other.blocks_);
    std::swap(size_, other.size_);
}

void frmLogBook::statementPass(dao::Database& db, double account, const QDateTime& from, const QDateTime& to,
                               StatementLines& out, const std::function<void(size_t, size_t)>& complete)
{
    const QVariantList period{account, queries::dayOf(from), queries::dayOf(to)};
    // Each page of the postings is met once: a small cache keeps them close,
    // where the default one spreads them over memory and slows the read.
    db.SetPageCache(4096);
    const auto fullCache = qScopeGuard([&] { db.SetPageCache(dao::Database::kDefaultPageCacheKiB); });
    // The rows whose item lines, tax and charges are filled in a batch of
    // lines at a time: the items of just these vouchers are fetched.
    struct Trade {
        size_t row;
        double voucherId;
        QVariant discount, vat;
    };
    std::vector<Trade> trades;
    // The lines from `handed` on are not handed on yet. A batch goes once it
    // holds a chunk of trading vouchers or enough lines, so that the staging
    // write keeps pace with the read and soon starts.
    size_t handed = out.size();
    const auto handOn = [&] {
        if (!trades.empty()) {
            std::vector<double> ids;
            ids.reserve(trades.size());
            for (const Trade& t : trades)
                ids.push_back(t.voucherId);
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            const auto items = itemsOf(db, ids);
            const auto charges = chargesOf(db, ids);
            for (const Trade& trade : trades) {
                const auto it = items.constFind(trade.voucherId);
                const TradeTexts t = tradeTexts(it == items.cend() ? nullptr : &*it, trade.discount, trade.vat,
                                                charges.value(trade.voucherId, 0.0));
                StatementLine& line = out[trade.row];
                line.items = t.names;
                line.itemLines = t.lines;
                line.extras = t.extras;
            }
            trades.clear();
        }
        if (handed < out.size())
            complete(handed, out.size());
        handed = out.size();
    };
    const auto batchFull = [&] {
        return trades.size() >= kVoucherChunk || out.size() - handed >= std::clamp(handed / 2, kThreadedFrom, kLineBatch);
    };
    // The kinds' codes and the other sides' names repeat from line to line:
    // each distinct one is kept once for the whole statement.
    QHash<QString, QVariant> codes, names;
    // The same text as the line before (the recordset hands a repeated cell
    // out as the same text): the same answer, without building a key.
    const auto same = [](const QVariant& a, const QVariant& b) {
        if (!vb::IsStringValue(a) || !vb::IsStringValue(b))
            return false;
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        return x.constData() == y.constData() && x.size() == y.size();
    };
    // A kind (or pair of kinds) met before is found among the few seen by
    // comparing its text, without a key made and hashed: the kinds of a
    // cash book change from line to line.
    constexpr size_t kSeen = 64;
    const auto textOf = [](const QVariant& v) -> const QString* {
        return vb::IsStringValue(v) ? static_cast<const QString*>(v.constData()) : nullptr;
    };
    struct SeenCode {
        QString kind;
        QVariant code;
    };
    std::vector<SeenCode> seenCodes;
    QVariant lastKind;
    QVariant lastCode;
    const auto code = [&](const QVariant& kind) {
        if (same(kind, lastKind))
            return lastCode;
        lastKind = kind;
        const QString* text = textOf(kind);
        if (text)
            for (const SeenCode& seen : seenCodes)
                if (seen.kind == *text)
                    return lastCode = seen.code;
        const QString k = vb::CStr(kind);
        auto it = codes.constFind(k);
        if (it == codes.cend())
            it = codes.insert(k, GetVoucherTypeCode(k));
        lastCode = *it;
        if (text && seenCodes.size() < kSeen)
            seenCodes.push_back({k, lastCode});
        return lastCode;
    };
    // Whether a posting is an account row or a trading one, by its kind and
    // its voucher's: a handful of pairs over the whole statement.
    // The narration's rule goes with them: it is the voucher kind's.
    struct Class {
        bool accountRow, trading;
        NarrationRule rule;
    };
    QHash<QString, Class> classes;
    struct SeenClass {
        QString tranType, kind;
        Class of;
    };
    std::vector<SeenClass> seenClasses;
    QVariant lastTranType, lastVoucherKind;
    Class lastClass{};
    const auto classOf = [&](const QVariant& tranType, const QVariant& kind) {
        if (same(tranType, lastTranType) && (same(kind, lastVoucherKind) || (vb::IsNull(kind) && vb::IsNull(lastVoucherKind))))
            return lastClass;
        lastTranType = tranType;
        lastVoucherKind = kind;
        const QString *type = textOf(tranType), *voucherKind = textOf(kind);
        if (type && voucherKind)
            for (const SeenClass& seen : seenClasses)
                if (seen.tranType == *type && seen.kind == *voucherKind)
                    return lastClass = seen.of;
        const QString key = vb::CStr(tranType) + QChar(0x1F) + vb::CStr(kind) + QChar(vb::IsNull(kind) ? u'0' : u'1');
        auto it = classes.constFind(key);
        if (it == classes.cend()) {
            const bool accountRow =
                isOneOf(tranType, {"Payment", "Receipt", "Journal", "Contra", "Debit Note", "Credit Note", "TDS Deduction",
                                   "TDS Submission", "Cheque Payment", "Cash Payment", "Cash Receipt", "Combined Payment",
                                   "Combined Receipt"}) ||
                isOneOf(kind, {"Chq Issd", "Chq Recd", "Deposit", "Withdrawl", "Bank Exp.", "Online Trf", "Quick Payment",
                               "Quick Receipt"});
            const bool trading = !accountRow && isOneOf(tranType, {"Purchase", "Sale", "Purchase Return", "Sale Return",
                                                                   "Debit.Note", "Credit.Note", "I Form", "Bijak"});
            it = classes.insert(key, {accountRow, trading, narrationRuleOf(kind)});
        }
        lastClass = *it;
        if (type && voucherKind && seenClasses.size() < kSeen)
            seenClasses.push_back({*type, *voucherKind, lastClass});
        return lastClass;
    };
    const auto kept = [&](const QVariant& name) {
        if (name.typeId() != QMetaType::QString)
            return name;
        const QString n = name.toString();
        auto it = names.constFind(n);
        if (it == names.cend())
            it = names.insert(n, name);
        return *it;
    };

    // The other side's name by a lookup per posting: the voucher's other rows
    // lie beside the posting's own, on pages this read has just fetched. (One
    // read of the period's vouchers, matched here, fetched each posting twice.)
    // The lookup is a plain sub-select, which gives its first row and stops
    // there; First() would read every other row of the voucher.
    auto rs = db.OpenRecordset(kPostings, period);
    RepeatedText tranTypes, kinds;
    QVariant lastOther, lastName;
    for (; !rs->Eof(); rs->MoveNext()) {
        const auto f = [&](int c) { return rs->Fields(c).Value(); };
        // The voucher's presence, the posting's voucher and side looked at
        // where they are stored, without a value made for each.
        dao::Recordset::Cell cell;
        const auto stored = [&](int c, dao::Recordset::Cell::Kind kind) { return rs->peek(c, cell) && cell.kind == kind; };
        if (rs->peek(cFound, cell) ? cell.kind == dao::Recordset::Cell::Null : vb::IsNull(f(cFound)))
            vb::RaiseNoCurrentRecord(QStringLiteral("voucher %1 of a posting").arg(vb::CStr(f(cVoucherID))));
        const QVariant& tranType = tranTypes.at(*rs, cTranType);
        const QVariant& kind = kinds.at(*rs, cKind);
        const auto [accountRow, trading, rule] = classOf(tranType, kind);
        StatementLine& line = out.emplace_back();
        if (!rs->peekNumber(cVoucherID, line.voucherId))
            line.voucherId = vb::CDbl(f(cVoucherID));
        readDate(*rs, cDate, line);
        line.type = code(tranType);
        const QVariant other = f(cOther);
        const bool hasOther = !vb::IsNull(other) && other.isValid();
        const QByteArrayView side = stored(cDC, dao::Recordset::Cell::Text) ? cell.text : QByteArrayView();
        const QVariant dc = side.isNull() ? f(cDC) : QVariant();
        if (side == "D" || isOneOf(dc, {"D"}))
            line.debit = amountAt(*rs, cAmount);
        else if (side == "C" || isOneOf(dc, {"C"}))
            line.credit = amountAt(*rs, cAmount);
        if (trading) {
            trades.push_back({out.size() - 1, line.voucherId, f(cDiscount), f(cVat)});
            const QString ref = referenceText(kind, f(cBillNo), f(cBillDate), f(cVchNo), f(cShortNarration),
                                              f(cLongNarration));
            line.name = hasOther ? text(other) + ref : ref;
            line.narration = f(cLongNarration);
        } else {
            // Every other posting is an account row, so that the running
            // balance reaches the closing balance.
            if (hasOther) {
                if (!same(other, lastOther)) {
                    lastOther = other;
                    lastName = kept(other);
                }
                line.name = lastName;
            }
            // The voucher's and the posting's own fields are read only where
            // the narration asks for them, on the row the recordset stands on.
            const auto voucherField = [&](VoucherField field) -> QVariant {
                switch (field) {
                case VoucherField::Kind: return kind;
                case VoucherField::SubType: return f(cSubType);
                case VoucherField::Farmer: return f(cFarmer);
                case VoucherField::BillNo: return f(cBillNo);
                case VoucherField::BillDate: return f(cBillDate);
                case VoucherField::LongNarration: return f(cLongNarration);
                case VoucherField::ChequeNo: return f(cChequeNo);
                case VoucherField::ChequeDate: return f(cChequeDate);
                case VoucherField::Bank: return f(cBank);
                case VoucherField::ON1: return f(cVON1);
                default: return QVariant();
                }
            };
            line.narration = BuildNarration(rule, voucherField, [&](const QString& name) -> QVariant {
                if (name == QLatin1String("ON1"))
                    return f(cON1);
                if (name == QLatin1String("ShortNarration"))
                    return f(cShortNarration);
                if (name == QLatin1String("ON2"))
                    return f(cON2);
                if (name == QLatin1String("ON3"))
                    return f(cON3);
                return f(cOT4);
            });
        }
        if (batchFull())
            handOn();
    }

    auto bills = db.OpenRecordset(kCashBills, period);
    for (; !bills->Eof(); bills->MoveNext()) {
        const auto f = [&](int c) { return bills->Fields(c).Value(); };
        StatementLine& line = out.emplace_back();
        line.voucherId = vb::CDbl(f(0));
        trades.push_back({out.size() - 1, line.voucherId, f(5), f(6)});
        readDate(*bills, 1, line);
        line.type = code(f(2));
        line.name = QStringLiteral("Cash ") + referenceText(f(2), f(7), f(8), f(3), f(9), f(10));
        if (!vb::IsNullOrEmpty(f(4)))
            line.cash = f(4);
        line.narration = f(10);
        if (batchFull())
            handOn();
    }
    handOn();
}

void frmLogBook::readyStatement()
{
    // Translated and prepared while the window opens, so that the first
    // statement built pays for none of it.
    try {
        if (dao::Database* db = connections().OrganisationDatabase.get()) {
            db->Prepare(kPostings);
            db->Prepare(kCashBills);
            db->Prepare(kItemsOf);
            db->Prepare(kChargesOf);
            ReadyBalanceReads(*db);
        }
        if (dao::Database* list = connections().CompanyListDatabase.get()) {
            list->Prepare(kEmptyStaging);
            list->Prepare(kStageLine);
        }
    } catch (const vb::Error&) {
        // The build itself meets and shows whatever fails here.
    }
}

void frmLogBook::BuildStatementTable(const std::function<void()>& whileCommitting)
{
    clearList(lv2);
    statementRows_.clear();
    statement_.clear();
    staged_.clear();
    // The last statement's blocks take the new one.
    staged_.swap(statement_);
    stagedOk_ = trapped([&] {
        // The totals stand until the new ones are known (a rebuild of the
        // same statement lays none of them out again); a build failing here
        // empties them before its box shows.
        auto failing = qScopeGuard([this] { showTotals({}, {}, {}); });
        const double account = GetComboId(cboAccountName);
        const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
        OpenCompanyListDatabase();
        dao::Database& list = require(connections().CompanyListDatabase);
        using Writer = StagingWriter<StatementLine>;
        constexpr Writer::Fill fill = [](const StatementLine& l, dao::Params& p) {
            // The same list refilled: a new one a line would be allocated each time.
            p.resize(11);
            // A day number binds as the date made of it would.
            p[0] = l.onDay ? QVariant(l.day) : l.date;
            p[1] = l.voucherId;
            p[2] = l.type;
            p[3] = l.name;
            p[4] = l.debit;
            p[5] = l.credit;
            p[6] = l.cash;
            p[7] = l.narration;
            p[8] = l.items;
            p[9] = l.itemLines;
            p[10] = l.extras;
        };
        // A long statement is staged on a thread of its own as it is read,
        // from its first few hundred lines on; a short one once it is read,
        // with no thread to start and wake.
        std::optional<Writer> writer;
        const auto complete = [&](size_t first, size_t end) {
            if (writer)
                writer->hand(staged_, first, end);
            else if (end >= kThreadedFrom) {
                writer.emplace(list, fill);
                writer->hand(staged_, 0, end);
            }
        };
        // The previous year's rows only with its opening balance.
        if (lastYear(chkLastYear2) && IsMappedOrganisation()) {
            OpenMappedDatabase();
            statementPass(require(connections().MappedDatabase), account, from, to, staged_, complete);
        }
        statementPass(require(connections().OrganisationDatabase), account, from, to, staged_, complete);
        if (writer) {
            if (whileCommitting)
                whileCommitting();
            writer->finish();
        } else {
            size_t line = 0;
            stageLines(list, fill, [&](bool&) { return line == staged_.size() ? nullptr : &staged_[line++]; });
            if (whileCommitting)
                whileCommitting();
        }
        failing.dismiss();
    }, Box::Own);
    if (!stagedOk_) {
        staged_.clear();
        staged_.trim();
    }
    ProgressBar1->hide();
}

void frmLogBook::BuildStatementView()
{
    // The list's order, balances and totals are worked out from the lines
    // while the last of them are written and committed; they are shown only
    // once the table holds them.
    StatementFigures figures;
    BuildStatementTable([&] { figures = figureStatement(); });
    if (!stagedOk_) {
        statementRows_.clear();
        return;   // nothing listed: the table may hold another statement
    }
    // Listed from the lines just written to Printing3, in the table's order
    // (date, then voucher, then as written), without reading them back. The
    // lines move whole, staying where the rows point.
    statement_.swap(staged_);
    statement_.trim();
    staged_.trim();
    listStatement(figures);
}

frmLogBook::StatementFigures frmLogBook::figureStatement()
{
    StatementFigures out;
    out.opening = PeriodOpeningBalance;
    out.from = statementFrom_;
    struct Key {
        qint64 ms;
        double voucherId;
        const StatementLine* line;
    };
    std::vector<Key> order;
    order.reserve(staged_.size());
    for (size_t i = 0; i < staged_.size(); ++i) {
        const StatementLine& l = staged_[i];
        qint64 ms = 0;
        if (l.onDay) {
            ms = (qint64(l.day) - kEpochDay) * kMsPerDay;
        } else {
            const QDateTime d = l.date.toDateTime();
            ms = d.isValid() ? d.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        }
        order.push_back({ms, l.voucherId, &l});
    }
    std::stable_sort(order.begin(), order.end(), [](const Key& a, const Key& b) {
        return a.ms != b.ms ? a.ms < b.ms : a.voucherId < b.voucherId;
    });
    statementRows_.clear();
    try {
        const double account = GetComboId(cboAccountName);
        const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
        out.opening = amountOf(lastYear(chkLastYear2) ? GetMappedBalanceBefore(account, from)
                                                      : balanceBeforeRaising(require(connections().OrganisationDatabase), account, from));
        out.from = dmy(from);
        statementRows_.reserve(order.size() + 1);
        statementRows_.push_back({nullptr, out.opening});
        // An amount is mostly a Double: read where it is stored.
        const auto number = [](const QVariant& v) {
            return v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData()) : vb::CDbl(v);
        };
        double running = out.opening, debit = 0, credit = 0, cash = 0;
        for (const Key& k : order) {
            const StatementLine* l = k.line;
            const double n2 = number(l->debit), n3 = number(l->credit), n4 = number(l->cash);
            running += n2 - n3;
            statementRows_.push_back({l, running});
            debit += n2;
            credit += n3;
            cash += n4;
        }
        out.cash = fixed(cash);
        out.debit = fixed(debit);
        out.credit = fixed(credit);
        const double closing = amountOf(balanceAsOnRaising(require(connections().OrganisationDatabase), account, to));
        out.balance = fixed(std::fabs(closing)) + side(closing);
    } catch (const vb::Error&) {
        // Shown as the list is, once the table is written.
        out.failure = std::current_exception();
    }
    return out;
}

void frmLogBook::listStatement(const StatementFigures& figures)
{
    PeriodOpeningBalance = figures.opening;
    statementFrom_ = figures.from;
    buildOk_ = trapped([&] {
        lv2->lines()->setRows(int(statementRows_.size()), [this](int r, int c) { return statementCell(r, c); });
        // A total not reached (the build failed short of it) is emptied
        // before the failure's box shows; the cash total then stands.
        if (figures.cash && txtTotalCash->text() != *figures.cash)
            txtTotalCash->setText(*figures.cash);
        showTotals(figures.debit, figures.credit, figures.balance);
        if (figures.failure)
            std::rethrow_exception(figures.failure);
    }, Box::Own);
}

void frmLogBook::showTotals(const QString& debit, const QString& credit, const QString& balance)
{
    // A box already showing its text is left alone: setting it again would
    // lay the text out again.
    const std::pair<QLineEdit*, const QString*> boxes[] = {{txtTotalDr2, &debit}, {txtTotalCr2, &credit}, {txtBalance2, &balance}};
    for (const auto& [box, text] : boxes)
        if (box->text() != *text)
            box->setText(*text);
}

QString frmLogBook::statementCell(int row, int column) const
{
    if (row < 0 || size_t(row) >= statementRows_.size())
        return QString();
    const StatementRow& r = statementRows_[size_t(row)];
    if (column == 9)
        return fixed(std::fabs(r.balance)) + side(r.balance);
    if (!r.line) {
        switch (column) {
        case 1: return statementFrom_;
        case 3: return QStringLiteral("Opening Balance");
        default: return QString();
        }
    }
    const StatementLine& l = *r.line;
    const auto amount = [](const QVariant& v) { return nonZero(v) ? fixed(vb::CDbl(v)) : QString(); };
    switch (column) {
    case 0: return text(l.voucherId);
    case 1: return dmy(l.onDay ? QVariant(vb::FromOleDate(l.day)) : l.date);
    case 2: return text(l.type);
    case 3: return text(l.name);
    case 4: return text(l.items);
    case 5: return text(l.itemLines);
    case 6: return amount(l.cash);
    case 7: return amount(l.debit);
    case 8: return amount(l.credit);
    case 10: {
        const QString m4 = text(l.extras);
        return m4.isEmpty() ? text(l.narration) : m4;
    }
    default: return QString();
    }
}

} // namespace palvo
