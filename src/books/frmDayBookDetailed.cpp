#include "books/frmDayBookDetailed.h"

#include "books/BookText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modAccounts.h"
#include "common/modBalances.h"
#include "common/modLookups.h"
#include "common/modNarration.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace palvo {

using namespace books;

namespace {

QString shownDay(const QDateTime& d) { return FormatValue(vb::MakeDate(d.date()), QStringLiteral("dd-MM-yyyy")).toString(); }

QString dailySummary(const QDateTime& day, const char* dc)
{
    const QDateTime d = vb::MakeDate(day.date());
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select AccountID, AccountName, Sum(Amount) as a From Tran Where DC = '") +
                                     QLatin1String(dc) +
                                     QStringLiteral("' AND AccountID IN (Select AccountID From Account Where AccountsGroupID IN (22,23))"
                                                    " AND ((Date Between ? And ?)) Group By AccountID, AccountName"),
                                 {d, d});
    QString out;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant a = rs->Fields(QStringLiteral("a")).Value();
        if (vb::IsNullOrEmpty(a) || vb::CDbl(a) == 0)
            continue;
        out += textOf(rs->Fields(QStringLiteral("AccountName")).Value()) + QStringLiteral(" = ") + plainAmount(toPaise(a)) +
               QLatin1Char('\r');
    }
    return out;
}

// A date field as a day number; false for Null or a date with a time of day,
// which no Between over whole days takes.
bool wholeDay(dao::Recordset& rs, int field, qint32& day)
{
    dao::Recordset::Cell cell;
    if (rs.peek(field, cell) && cell.kind == dao::Recordset::Cell::Integer && cell.integer >= -657434 && cell.integer <= 2958465) {
        day = qint32(cell.integer);
        return true;
    }
    const QVariant v = rs.Fields(field).Value();
    if (vb::IsNullOrEmpty(v))
        return false;
    const double x = vb::ToOleDate(vb::CDate(v));
    if (x != std::floor(x))
        return false;
    day = qint32(x);
    return true;
}

// A number field as a number; none for Null or a text.
std::optional<double> numberIn(dao::Recordset& rs, int field)
{
    dao::Recordset::Cell cell;
    if (rs.peek(field, cell)) {
        if (cell.kind == dao::Recordset::Cell::Real)
            return cell.real;
        if (cell.kind == dao::Recordset::Cell::Integer)
            return double(cell.integer);
        if (cell.kind != dao::Recordset::Cell::Blob)
            return std::nullopt;
    }
    const QVariant v = rs.Fields(field).Value();
    if (vb::IsNull(v) || v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    return v.toDouble();
}

// A number field read as SQLite stores it where it can; Null and texts as
// the runtime converts them.
double numberOf(dao::Recordset& rs, int field)
{
    if (const std::optional<double> n = numberIn(rs, field))
        return *n;
    return vb::CDbl(rs.Fields(field).Value());
}

// Text columns compare as the database compares them: without regard to case.
bool sameDC(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Text fields read as values, each distinct text made once and then shared:
// a book repeats its kinds and narrations on line after line. `key`, where
// asked, points at the text's UTF-8 bytes (kept as long as the texts), or is
// null for a value that is no text.
class SharedTexts {
public:
    QVariant value(dao::Recordset& rs, int field, const std::string** key = nullptr)
    {
        dao::Recordset::Cell cell;
        const bool peeked = rs.peek(field, cell);
        if (!peeked || cell.kind != dao::Recordset::Cell::Text) {
            if (key)
                *key = nullptr;
            return peeked && cell.kind == dao::Recordset::Cell::Null ? vb::Null() : rs.Fields(field).Value();
        }
        const std::string_view text(cell.text.data(), size_t(cell.text.size()));
        auto it = values_.find(text);
        if (it == values_.end())
            it = values_.emplace(std::string(text), rs.Fields(field).Value()).first;
        if (key)
            *key = &it->first;
        return it->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QVariant, Hash, std::equal_to<>> values_;
};

// Texts in the order of a NOCASE column: ASCII letters folded, then bytes.
int compareNoCase(const std::string* a, const std::string* b)
{
    if (a == b)
        return 0;
    if (!a || !b)   // Null first
        return a ? 1 : -1;
    const size_t n = std::min(a->size(), b->size());
    for (size_t i = 0; i < n; ++i) {
        const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        const int x = fold((unsigned char)(*a)[i]), y = fold((unsigned char)(*b)[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a->size() < b->size() ? -1 : a->size() > b->size() ? 1 : 0;
}

// A VoucherID as SQLite orders it: Null, then numbers, then texts.
struct VoucherOrder {
    int kind = 0;   // 0 Null, 1 a number, 2 a text
    double number = 0;
    QByteArray text;

    static VoucherOrder of(const QVariant& v)
    {
        if (vb::IsNull(v))
            return {};
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
            return {2, 0, vb::CStr(v).toUtf8()};
        return {1, v.toDouble(), {}};
    }
    bool operator<(const VoucherOrder& o) const
    {
        if (kind != o.kind)
            return kind < o.kind;
        return kind == 2 ? text < o.text : number < o.number;
    }
};

// One posting of a side as the builder lists it; the fields are kept as
// read, and what fails on them (a Null amount, voucher or name) fails when
// the posting is listed.
struct SidePosting {
    QVariant VoucherID;   // as read, when it is no number
    QVariant TranType, SubType, ShortNarration;
    const std::string* typeKey = nullptr;   // TranType's text, null when none
    quint32 name = 0;                       // AccountName in the sheet's pool, when nameText
    bool nameText = false;
    QVariant nameValue;
    double amount = 0;                      // Amount when amountReal
    bool amountReal = false;
    QVariant amountValue;
    bool credit = false;
    bool cashLeg = false;
    VoucherOrder order;
};

// The period's postings, read once a build in the order of the Date index,
// each day's put in the book's order here: by day the credits (left) and
// then the debits (right) of accounts other than cash, by voucher (by kind
// and voucher under a filter), each with whether its voucher has the cash
// posting on the other side; and the facts of their vouchers, which the
// texts read. A sort per day is cheaper than the one over the period that
// the database would make.
class PeriodPostings : public EntrySource {
public:
    enum Field { VoucherID, TranType, AccountName, Amount, SubType, ShortNarration, Date, DC, AccountID, CashLeg };
    enum class Only { All, CashVouchers, OtherVouchers };

    // `fewVouchers`: the postings are of few of the period's vouchers, which
    // are then read as they are met rather than all at once.
    PeriodPostings(dao::Database& db, books::TextPool& names, const QDateTime& from, const QDateTime& to, Only only,
                   bool byType, bool fewVouchers)
        : db_(db), names_(names), only_(only), byType_(byType)
    {
        if (only != Only::CashVouchers)
            readCashSides(from, to);
        if (!fewVouchers)
            vouchers_ = db.OpenRecordset(QStringLiteral("Select VoucherID, Date, PurchaseBillNo, PurchaseBillDate, VchNo, LongNarration,"
                                                        " SubType, MarginDiscountAmount, VatAmount From Voucher Where Date Between ? And ?"
                                                        " Order By Date"),
                                         {from, to});
        // The cash vouchers are few: their postings are found through them,
        // each with its line's cash test. Ordered by voucher (and as written)
        // within the day, which the Date index cannot give, so that SQLite
        // reaches the postings through those vouchers and not through every
        // posting of the period; the day's order is made here.
        rs_ = only == Only::CashVouchers
                  ? db.OpenRecordset(
                        QStringLiteral("Select t.VoucherID, t.TranType, t.AccountName, t.Amount, t.SubType, t.ShortNarration, t.Date, t.DC,"
                                       " t.AccountID, Exists (Select c.VoucherID From Tran As c Where c.VoucherID = t.VoucherID"
                                       " And c.AccountID = 1 And c.DC = IIf(t.DC = 'C', 'D', 'C')) From Tran As t"
                                       " Where t.Date Between ? And ? And t.VoucherID In (Select VoucherID From Tran Where AccountID = 1"
                                       " And VoucherID In (Select VoucherID From Tran Where Date Between ? And ?))"
                                       " Order By t.Date, t.VoucherID, t.rowid"),
                        {from, to, from, to})
                  : db.OpenRecordset(QStringLiteral("Select VoucherID, TranType, AccountName, Amount, SubType, ShortNarration, Date, DC,"
                                                    " AccountID From Tran Where Date Between ? And ? Order By Date"),
                                     {from, to});
    }

    // The cash postings of every voucher with a posting in the period, by
    // side: through the period's postings when they are few beside the cash
    // account's, else all the cash account's (for a long period, reading
    // each cash posting costs less than a posting of the period, which lie
    // together).
    void readCashSides(const QDateTime& from, const QDateTime& to)
    {
        auto cashPostings = db_.OpenRecordset(QStringLiteral("Select Count(*) From Tran Where AccountID = 1"));
        const double cash = numberOf(*cashPostings, 0);
        auto period = db_.OpenRecordset(QStringLiteral("Select Count(*) From Tran Where Date Between ? And ?"), {from, to});
        const bool throughPeriod = numberOf(*period, 0) < 8 * cash;
        auto rs = throughPeriod ? db_.OpenRecordset(QStringLiteral("Select VoucherID, DC From Tran Where AccountID = 1 And VoucherID In"
                                                                   " (Select VoucherID From Tran Where Date Between ? And ?)"),
                                                    {from, to})
                                : db_.OpenRecordset(QStringLiteral("Select VoucherID, DC From Tran Where AccountID = 1"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::optional<double> id = numberIn(*rs, 0);
            if (!id)
                continue;
            quint8& sides = cashSides_[*id];
            sides |= kAnyCash;
            const QString dc = textOf(rs->Fields(1).Value());
            if (sameDC(dc, QStringLiteral("D")))
                sides |= kCashDebit;
            else if (sameDC(dc, QStringLiteral("C")))
                sides |= kCashCredit;
        }
    }

    // The vouchers dated on `day`, from one read of the period's in the
    // order of their dates; one dated elsewhere is read when met.
    void readVouchers(qint32 day)
    {
        dayFacts_.clear();
        if (!vouchers_)
            return;
        for (; !vouchers_->Eof(); vouchers_->MoveNext()) {
            dao::Recordset::Cell cell;
            qint32 d = 0;
            if (vouchers_->peek(1, cell) && cell.kind == dao::Recordset::Cell::Integer)
                d = qint32(cell.integer);
            else if (!vb::IsNullOrEmpty(vouchers_->Fields(1).Value()))
                d = dayNumber(vouchers_->Fields(1).Value());
            if (d < day)
                continue;
            if (d > day)
                break;
            if (vb::IsNull(vouchers_->Fields(0).Value()))   // no posting can name it
                continue;
            dayFacts_.emplace(numberOf(*vouchers_, 0), factsOf(*vouchers_, 2));
        }
    }

    // Reads the postings of `day` (and of the days before it, which are
    // passed over): true when the day has any posting the filter pages
    // (every posting; under the cash filter one of a cash voucher; under
    // the credit filter one of another account, or of a voucher with such
    // a posting). Its side postings are then in `left` and `right`, in the
    // book's order.
    bool readDay(qint32 day)
    {
        left_.clear();
        right_.clear();
        haveLast_ = false;
        readVouchers(day);
        bool paged = false;
        std::vector<double> cashOnlyVouchers;   // the credit filter's, to be asked about
        dao::Recordset::Cell cell;
        for (; !rs_->Eof(); rs_->MoveNext()) {
            qint32 d = 0;
            if (!wholeDay(*rs_, Date, d) || d < day)
                continue;
            if (d > day)
                break;
            // The voucher and its cash postings.
            SidePosting p;
            const quint8 sides = voucherKey(p);
            const bool cashVoucher = sides & kAnyCash;
            const bool other = otherAccount();
            if (only_ != Only::OtherVouchers || other)
                paged = true;
            else if (!paged && p.order.kind == 1)
                cashOnlyVouchers.push_back(p.order.number);
            // Postings of the cash account and of other sides are no lines.
            if (!other)
                continue;
            const bool credit = rs_->peek(DC, cell) && cell.kind == dao::Recordset::Cell::Text && cell.text.size() == 1
                                    ? (cell.text[0] == 'C' || cell.text[0] == 'c')
                                    : sameDC(textOf(rs_->Fields(DC).Value()), QStringLiteral("C"));
            if (!credit && !isDebit())
                continue;
            if (only_ == Only::CashVouchers && !cashVoucher)
                continue;
            if (only_ == Only::OtherVouchers && !outsideCash(p, cashVoucher))
                continue;
            p.credit = credit;
            p.cashLeg = sides & (credit ? kCashDebit : kCashCredit);
            p.TranType = texts.value(*rs_, TranType, &p.typeKey);
            p.SubType = texts.value(*rs_, SubType);
            p.ShortNarration = texts.value(*rs_, ShortNarration);
            if (rs_->peek(AccountName, cell) && cell.kind == dao::Recordset::Cell::Text) {
                p.name = names_.addUtf8(cell.text);
                p.nameText = true;
            } else {
                p.nameValue = rs_->Fields(AccountName).Value();
            }
            if (rs_->peek(Amount, cell) && cell.kind == dao::Recordset::Cell::Real) {
                p.amount = cell.real;
                p.amountReal = true;
            } else {
                p.amountValue = rs_->Fields(Amount).Value();
            }
            (credit ? left_ : right_).push_back(std::move(p));
        }
        const auto before = [this](const SidePosting& a, const SidePosting& b) {
            if (byType_) {
                const int c = compareNoCase(a.typeKey, b.typeKey);
                if (c != 0)
                    return c < 0;
            }
            return a.order < b.order;
        };
        for (size_t i = 0; !paged && i < cashOnlyVouchers.size(); ++i) {
            auto rs = db_.OpenRecordset(QStringLiteral("Select VoucherID From Tran Where VoucherID = ? And AccountID <> 1"),
                                        {cashOnlyVouchers[i]});
            paged = !rs->Eof();
        }
        // The index gives a day's postings in the order written.
        for (auto [side, order] : {std::pair{&left_, &left}, std::pair{&right_, &right}}) {
            order->clear();
            for (const SidePosting& p : *side)
                order->push_back(&p);
            std::stable_sort(order->begin(), order->end(), [&](const SidePosting* a, const SidePosting* b) { return before(*a, *b); });
        }
        return paged;
    }

    std::vector<const SidePosting*> left, right;
    SharedTexts texts;

    const VoucherFacts* voucher(double id) override
    {
        // The texts ask for one voucher several times over, and its postings follow one another.
        if (haveLast_ && lastId_ == id)
            return lastFound_;
        const auto at = dayFacts_.find(id);
        const VoucherFacts* found = nullptr;
        if (at != dayFacts_.end()) {
            found = &at->second;
        } else {
            auto it = elsewhere_.find(id);
            if (it == elsewhere_.end()) {
                auto v = db_.OpenRecordset(QStringLiteral("Select VoucherID, PurchaseBillNo, PurchaseBillDate, VchNo, LongNarration, SubType,"
                                                          " MarginDiscountAmount, VatAmount From Voucher Where VoucherID = ?"),
                                           {id});
                it = elsewhere_.emplace(id, v->Eof() ? std::nullopt : std::optional<VoucherFacts>(factsOf(*v, 1))).first;
            }
            found = it->second ? &*it->second : nullptr;
        }
        haveLast_ = true;
        lastId_ = id;
        lastFound_ = found;
        return found;
    }
    std::vector<ItemLine> items(double id) override
    {
        auto it = items_.find(id);
        if (it != items_.end())
            return it->second;
        std::vector<ItemLine> lines;
        auto rs = db_.OpenRecordset(QStringLiteral("Select * From Transaction Where VoucherID = ?"), {id});
        for (; !rs->Eof(); rs->MoveNext())
            lines.push_back({rs->Fields(QStringLiteral("ItemName")).Value(), rs->Fields(QStringLiteral("Qty")).Value(),
                             rs->Fields(QStringLiteral("SelectedPrice")).Value(), rs->Fields(QStringLiteral("BasicAmount")).Value(),
                             rs->Fields(QStringLiteral("Price")).Value(), rs->Fields(QStringLiteral("Subtotal")).Value()});
        items_.emplace(id, lines);
        return lines;
    }
    QVariant surcharge(double id) override
    {
        auto rs = db_.OpenRecordset(QStringLiteral("Select Sum(Surcharge) as a From Transaction Where VoucherID = ?"), {id});
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

private:
    static constexpr quint8 kAnyCash = 1, kCashDebit = 2, kCashCredit = 4;

    // The posting's voucher as the side's order takes it (a number, or the
    // value read); its cash postings.
    quint8 voucherKey(SidePosting& p)
    {
        if (only_ == Only::CashVouchers) {
            p.VoucherID = rs_->Fields(VoucherID).Value();
            p.order = VoucherOrder::of(p.VoucherID);
            // The statement tests the cash posting on the other side of this
            // posting's (the only side a line asks about).
            return kAnyCash | (numberOf(*rs_, CashLeg) != 0 ? kCashDebit | kCashCredit : 0);
        }
        if (const std::optional<double> id = numberIn(*rs_, VoucherID)) {
            p.order = {1, *id, {}};
        } else {
            p.VoucherID = rs_->Fields(VoucherID).Value();
            p.order = VoucherOrder::of(p.VoucherID);
            if (p.order.kind != 1)
                return 0;
        }
        const auto it = cashSides_.find(p.order.number);
        return it == cashSides_.end() ? 0 : it->second;
    }
    // AccountID <> 1 as the database tests it: a Null account is no line.
    bool otherAccount()
    {
        dao::Recordset::Cell cell;
        if (rs_->peek(AccountID, cell)) {
            if (cell.kind == dao::Recordset::Cell::Real)
                return cell.real != 1;
            if (cell.kind == dao::Recordset::Cell::Integer)
                return cell.integer != 1;
            return cell.kind != dao::Recordset::Cell::Null;
        }
        const QVariant v = rs_->Fields(AccountID).Value();
        return !vb::IsNull(v) && (!vb::IsNumeric(v) || vb::CDbl(v) != 1);
    }
    bool isDebit()
    {
        dao::Recordset::Cell cell;
        if (rs_->peek(DC, cell) && cell.kind == dao::Recordset::Cell::Text && cell.text.size() == 1)
            return cell.text[0] == 'D' || cell.text[0] == 'd';
        return sameDC(textOf(rs_->Fields(DC).Value()), QStringLiteral("D"));
    }
    // VoucherID Not In (the vouchers with a cash posting): false for a Null
    // voucher unless no voucher has one.
    bool outsideCash(const SidePosting& p, bool cashVoucher)
    {
        if (p.order.kind != 0)
            return !cashVoucher;
        if (!noCashVoucher_) {
            auto rs = db_.OpenRecordset(QStringLiteral("Select VoucherID From Tran Where AccountID = 1 And VoucherID Is Not Null"));
            noCashVoucher_ = rs->Eof();
        }
        return *noCashVoucher_;
    }

    VoucherFacts factsOf(dao::Recordset& v, int first)
    {
        return {texts.value(v, first),     texts.value(v, first + 1), texts.value(v, first + 2), texts.value(v, first + 3),
                texts.value(v, first + 4), texts.value(v, first + 5), texts.value(v, first + 6)};
    }

    dao::Database& db_;
    books::TextPool& names_;
    const Only only_;
    const bool byType_;
    std::unique_ptr<dao::Recordset> rs_;
    std::vector<SidePosting> left_, right_;   // as read
    std::unordered_map<double, quint8> cashSides_;
    std::optional<bool> noCashVoucher_;
    // The day's vouchers by identifier; those dated elsewhere (none for a
    // voucher without a row) as they are met.
    std::unique_ptr<dao::Recordset> vouchers_;
    std::unordered_map<double, VoucherFacts> dayFacts_;
    std::unordered_map<double, std::optional<VoucherFacts>> elsewhere_;
    bool haveLast_ = false;
    double lastId_ = 0;
    const VoucherFacts* lastFound_ = nullptr;
    std::unordered_map<double, std::vector<ItemLine>> items_;
};

qint64 balancePaise(const QVariant& v) { return vb::IsNullOrEmpty(v) ? 0 : toPaise(v); }

// The place of an amount column among the four; -1 for another column.
int amountSlot(int column) { return column == 3 ? 0 : column == 4 ? 1 : column == 8 ? 2 : column == 9 ? 3 : -1; }

} // namespace

QString GetDailySaleSummary(const QDateTime& day) { return dailySummary(day, "C"); }
QString GetDailyPurchaseSummary(const QDateTime& day) { return dailySummary(day, "D"); }

frmDayBookDetailed::frmDayBookDetailed()
    : BookFrame({QStringLiteral("DAY BOOK CUM CASH BOOK"), true, true, true, true})
{
    setObjectName(QStringLiteral("frmDayBookDetailed"));
    setCaption(QStringLiteral("Day Book Cum Cash Book"));
    static const struct {
        const char* header;
        double width;
        forms::ModelListView::ColumnAlignment align;
    } columns[] = {{"VoucherID", 0, forms::ModelListView::lvwColumnLeft},   {"Particulars", 2500, forms::ModelListView::lvwColumnLeft},
                   {"Type", 1500, forms::ModelListView::lvwColumnLeft},     {"Cash", 1500, forms::ModelListView::lvwColumnRight},
                   {"Amount", 1500, forms::ModelListView::lvwColumnRight},  {"", 400, forms::ModelListView::lvwColumnCenter},
                   {"Particulars", 2500, forms::ModelListView::lvwColumnLeft}, {"Type", 1500, forms::ModelListView::lvwColumnLeft},
                   {"Cash", 1500, forms::ModelListView::lvwColumnRight},    {"Amount", 1500, forms::ModelListView::lvwColumnRight}};
    // LV2, the cash account's book, shows its particulars wider and keeps
    // its narration columns (the Amount ones) at width 0.
    LV2 = new forms::ModelListView(this);
    LV2->setObjectName(QStringLiteral("LV2"));
    for (const auto& c : columns) {
        lv1->addColumnHeader(QLatin1String(c.header), c.width, c.align);
        const bool particulars = c.width == 2500, amount = QLatin1String(c.header) == QLatin1String("Amount");
        LV2->addColumnHeader(QLatin1String(c.header), particulars ? 4000 : amount ? 0 : c.width, c.align);
    }
    for (int i = 10; i < kColumns; ++i) {
        lv1->addColumnHeader(QString(), 0);
        LV2->addColumnHeader(QString(), 0);
    }
    lv1->addColumnHeader(QStringLiteral("Left VoucherID"), 0);
    lv1->addColumnHeader(QStringLiteral("Right VoucherID"), 0);
    QFont f(QStringLiteral("Trebuchet MS"), 10);
    f.setBold(true);
    lv1->setFont(f);
    LV2->setFont(f);
    publish(lv1, rows_);
    publish(LV2, cash_);
    body->insertWidget(body->indexOf(lv1) + 1, LV2, 1);
    LV2->hide();

    txtHeading = new QLineEdit(this);
    txtHeading->setObjectName(QStringLiteral("txtHeading"));
    lblDate = new QLabel(this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    const auto check = [this](const char* name, const char* caption, bool ticked) {
        auto* c = new forms::CheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QLatin1String(name));
        c->setValue(ticked ? forms::vbChecked : forms::vbUnchecked);
        c->setStyleSheet(QStringLiteral("color: #C00000"));
        return c;
    };
    chkPrintItemDetails = check("chkPrintItemDetails", "Print Item &Details Also", true);
    chkPrintBillNo = check("chkPrintBillNo", "Print Bill No. ", true);
    chkCompanyName = check("chkCompanyName", "Print Company Name on each page of report", true);
    chkDailySummary = check("chkDailySummary", "Print Daily Sale and Purchase Summary", true);
    chkCash = check("chkCash", "Show Cash Entries", true);
    chkCredit = check("chkCredit", "Show Credit Entries", true);
    chkOpenSource = check("chkOpenSource", "Print On My Open Source Format", false);
    chkOpenSource->setStyleSheet(QString());
    dtpToDate->setToolTip(QStringLiteral("Click to Choose End Date"));

    // The options panel, over the whole window until a build.
    fraDetails = new QFrame(this);
    fraDetails->setObjectName(QStringLiteral("fraDetails"));
    fraDetails->setAutoFillBackground(true);
    fraDetails->setFrameShape(QFrame::StyledPanel);
    topBand->removeWidget(periodPanel);
    topBand->removeWidget(cmdOK);
    body->removeWidget(ProgressBar1);
    auto* panel = new QGridLayout(fraDetails);
    auto* title = new QLabel(QStringLiteral("DAY BOOK CUM CASH BOOK"), fraDetails);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() + 4);
    title->setFont(tf);
    panel->addWidget(title, 0, 0, 1, 2);
    panel->addWidget(new QLabel(QStringLiteral("Select Date Range"), fraDetails), 1, 0);
    panel->addWidget(periodPanel, 2, 0, 1, 2);
    panel->addWidget(new QLabel(QStringLiteral("Report Heading"), fraDetails), 3, 0);
    panel->addWidget(txtHeading, 4, 0, 1, 2);
    int r = 5;
    for (forms::CheckBox* c : {chkPrintItemDetails, chkPrintBillNo, chkCompanyName, chkDailySummary, chkCash, chkCredit})
        panel->addWidget(c, r++, 0, 1, 2);
    panel->addWidget(cmdOK, r, 0);
    panel->addWidget(ProgressBar1, r + 1, 0, 1, 2);
    panel->setRowStretch(r + 2, 1);
    panel->setColumnStretch(2, 1);
    topBand->insertWidget(1, lblDate);
    topBand->insertWidget(topBand->indexOf(cmdPrint) + 1, chkOpenSource);
    fraDetails->raise();
    cmdClose->raise();

    setTabOrder({txtFromDate, txtDate, txtHeading, chkPrintItemDetails, chkPrintBillNo, chkCompanyName, chkDailySummary,
                 chkCash, chkCredit, cmdOK, lv1, cmdPrint, cmdClose, dtpFromDate, dtpToDate, chkOpenSource});

    hooks(txtDate).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn)
            heading();
    };
    hooks(txtHeading).GotFocus = [this] { SelectAllAndFocusColour(txtHeading); };
    hooks(cmdClose).Click = [this] {
        if (fraDetails->isVisible())
            Unload();
        else
            fraDetails->show();
    };
}

void frmDayBookDetailed::resizeEvent(QResizeEvent* e)
{
    BookFrame::resizeEvent(e);
    fraDetails->setGeometry(rect());
    cmdClose->move(width() - cmdClose->width() - 6, 6);
}

void frmDayBookDetailed::setUpWindow()
{
    LV2->setBandColor(0xF3F3ED);
    heading();
}

static QString headingOf(const QDateTime& from, const QDateTime& to)
{
    return QStringLiteral("DAY BOOK CUM CASH BOOK FROM ") + shownDay(from) + QStringLiteral(" TO ") + shownDay(to);
}

void frmDayBookDetailed::heading()
{
    ownHeading_ = headingOf(dtpFromDate->Value(), dtpToDate->Value());
    txtHeading->setText(ownHeading_);
}

void frmDayBookDetailed::runBook()
{
    cmdOK->setEnabled(false);
    lblDate->setText(QStringLiteral("From ") + shownDay(dtpFromDate->Value()) + QStringLiteral(" To ") + shownDay(dtpToDate->Value()));
    // A heading the user wrote stays; the window's own names the period built.
    if (txtHeading->text() == ownHeading_)
        heading();
    forms::guard(this, [this] { BuildDayBookCumCashBook(); });
    cmdOK->setEnabled(true);
}

QString frmDayBookDetailed::cell(int row, int column) const { return rows_.cell(row, column); }

QString frmDayBookDetailed::Sheet::cell(int row, int column) const
{
    if (row < 0 || row >= int(rows.size()))
        return {};
    const Row& r = rows[size_t(row)];
    if (column == kLeftVoucherColumn)
        return r.leftVoucher ? vb::CStr(r.leftVoucher) : QString();
    if (column == kRightVoucherColumn)
        return r.rightVoucher ? vb::CStr(r.rightVoucher) : QString();
    if (column < 0 || column >= kColumns)
        return {};
    const int slot = amountSlot(column);
    if (slot >= 0 && (r.amountSet & (1u << slot)))
        return plainAmount(r.amounts[size_t(slot)]);
    return pool.at(r.cells[size_t(column)]);
}

void frmDayBookDetailed::Sheet::setAmount(int row, int column, qint64 paise)
{
    Row& r = rows[size_t(row)];
    const int slot = amountSlot(column);
    r.amounts[size_t(slot)] = paise;
    r.amountSet |= quint8(1u << slot);
}

int frmDayBookDetailed::Sheet::add()
{
    rows.emplace_back();
    rows.back().closing = closing;
    return int(rows.size()) - 1;
}

void frmDayBookDetailed::Sheet::set(int row, int column, const QString& text) { rows[size_t(row)].cells[size_t(column)] = pool.add(text); }

void frmDayBookDetailed::Sheet::clear()
{
    rows.clear();
    rows.shrink_to_fit();
    pool.clear();
    closing = false;
}

void frmDayBookDetailed::Sheet::separators()
{
    const quint32 bar = pool.add(QStringLiteral("|"));
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        if (rows[i].cells[5] == 0)
            rows[i].cells[5] = bar;
}

void frmDayBookDetailed::Sheet::dateRows(qint32 day)
{
    closing = false;
    const QString text = QStringLiteral("Date:  ") + dayText(day);
    const int row = add();
    set(row, 1, text);
    set(row, 6, text);
    add();
}

void frmDayBookDetailed::Sheet::balanceRow(const QString& caption, qint64 paise, bool left, qint64& leftCash,
                                           qint64& rightCash)
{
    const int row = add();
    const qint64 amount = paise >= 0 ? paise : -paise;
    if ((paise >= 0) == left) {
        set(row, 1, caption);
        setAmount(row, 3, amount);
        leftCash += amount;
    } else {
        set(row, 6, caption);
        setAmount(row, 8, amount);
        rightCash += amount;
    }
}

void frmDayBookDetailed::Sheet::rule(std::initializer_list<int> columns)
{
    const int row = add();
    for (int c : columns)
        set(row, c, QStringLiteral("------------"));
}

void frmDayBookDetailed::Sheet::totals(const QString& caption, std::initializer_list<std::pair<int, qint64>> sums)
{
    const int row = add();
    set(row, 2, caption);
    set(row, 7, caption);
    for (const auto& [column, paise] : sums)
        setAmount(row, column, paise);
}

void frmDayBookDetailed::Sheet::pageEnd(std::initializer_list<int> columns)
{
    const int row = add();
    set(row, 1, QStringLiteral("=================="));
    set(row, 6, QStringLiteral("=================="));
    for (int c : columns)
        set(row, c, QStringLiteral("========="));
    add();
}

void frmDayBookDetailed::publish(forms::ModelListView* list, Sheet& sheet)
{
    const int n = int(sheet.rows.size());
    list->lines()->setRows(0, [&sheet](int r, int c) { return sheet.cell(r, c); });
    list->lines()->appendRows(n);
    if (n > 0)
        list->lines()->rowsChanged(0, n - 1);
}

frmDayBookDetailed::Filter frmDayBookDetailed::filterMode() const
{
    const bool cash = chkCash->Value() == forms::vbChecked, credit = chkCredit->Value() == forms::vbChecked;
    const bool noCash = chkCash->Value() == forms::vbUnchecked, noCredit = chkCredit->Value() == forms::vbUnchecked;
    return cash && noCredit ? Filter::CashOnly : credit && noCash ? Filter::CreditOnly : Filter::AllEntries;
}

void frmDayBookDetailed::BuildDayBookCumCashBook()
{
    DayPageOptions o;
    o.filter = filterMode();
    o.balances = chkCash->Value() == forms::vbChecked;
    o.summaries = chkDailySummary->Value() == forms::vbChecked;
    buildDayPages(o);
}

void frmDayBookDetailed::BuildDayBookCumCashBookFiltered()
{
    DayPageOptions o;
    o.filter = filterMode();
    o.summaries = chkDailySummary->Value() == forms::vbChecked;
    o.leftNullTypeFails = true;
    buildDayPages(o);
}

void frmDayBookDetailed::BuildDayBookCumCashBookPlain()
{
    DayPageOptions o;
    o.leftNullTypeFails = true;
    o.rightNullTypeFails = true;
    buildDayPages(o);
}

void frmDayBookDetailed::buildDayPages(const DayPageOptions& o)
{
    rows_.clear();
    publish(lv1, rows_);
    // What is built, up to a failure, stays in the list.
    const auto published = qScopeGuard([&] { publish(lv1, rows_); });
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    builtFrom_ = from;
    builtTo_ = to;
    if (from > to) {
        forms::dialogs().MsgBox(QStringLiteral("From Date can not be greater than TO Date"), vb::vbOKOnly);
        txtFromDate->setFocus();
        return;
    }
    const long days = long(from.date().daysTo(to.date()));
    LV2->hide();
    lv1->show();
    if (days > 0) {
        ProgressBar1->setRange(0, int(days));
        ProgressBar1->setValue(0);
        ProgressBar1->show();
    }
    if (!forms::guard(this, [&] { dayPages(o, from, days); }))
        return;
    rows_.separators();
    ProgressBar1->hide();
    fraDetails->hide();
}

void frmDayBookDetailed::dayPages(const DayPageOptions& o, const QDateTime& from, long days)
{
    dao::Database& db = require(connections().OrganisationDatabase);
    const QDateTime to = vb::MakeDate(from.date().addDays(days));
    const qint32 first = dayNumber(vb::MakeDate(from.date()));
    Sheet& s = rows_;

    // Everything is read once for the period.
    std::optional<AccountDays> cash;
    if (o.balances)
        cash.emplace(db, 1, to);
    const PeriodPostings::Only only = o.filter == Filter::CashOnly     ? PeriodPostings::Only::CashVouchers
                                      : o.filter == Filter::CreditOnly ? PeriodPostings::Only::OtherVouchers
                                                                       : PeriodPostings::Only::All;
    PeriodPostings postings(db, s.pool, vb::MakeDate(from.date()), to, only, o.filter != Filter::AllEntries,
                            o.filter == Filter::CashOnly);
    // Each distinct kind's code made once.
    std::unordered_map<const std::string*, quint32> codes;
    const auto setType = [&](int row, int column, const SidePosting& p) {
        if (!p.typeKey) {
            s.set(row, column, GetVoucherTypeCode(vb::CStr(p.TranType)));
            return;
        }
        auto it = codes.find(p.typeKey);
        if (it == codes.end())
            it = codes.emplace(p.typeKey, s.pool.add(GetVoucherTypeCode(vb::CStr(p.TranType)))).first;
        s.rows[size_t(row)].cells[size_t(column)] = it->second;
    };

    // Each side's columns: name, type, Cash, Amount, and the entry texts
    // (item names, item calculations, particulars, adjustments).
    struct SideColumns {
        Side side;
        double Row::*voucher;
        int name, type, cash, amount;
        std::array<int, 4> texts;
    };
    static constexpr std::array<SideColumns, 2> sides{{{Side::Left, &Row::leftVoucher, 1, 2, 3, 4, {13, 14, 15, 16}},
                                                       {Side::Right, &Row::rightVoucher, 6, 7, 8, 9, {10, 11, 12, 17}}}};

    for (long offset = 0; offset <= days; ++offset) {
        const qint32 dayNo = first + qint32(offset);
        if (!postings.readDay(dayNo)) {
            ProgressBar1->setValue(int(offset));
            continue;
        }
        const QDateTime day = vb::MakeDate(from.date().addDays(offset));
        std::array<qint64, 2> cashSum{}, amountSum{};   // left, right
        s.dateRows(dayNo);
        if (o.balances)
            s.balanceRow(QStringLiteral("Opening Balance"), balancePaise(cash->balanceBefore(day)), true, cashSum[0], cashSum[1]);
        // The row (0-based here) that the first posting of each side takes.
        const int firstRow = int(s.rows.size());

        // The left side's postings add rows; the right's fill those first.
        for (size_t i = 0; i < sides.size(); ++i) {
            const SideColumns& c = sides[i];
            const bool left = c.side == Side::Left;
            const bool nullTypeFails = left ? o.leftNullTypeFails : o.rightNullTypeFails;
            int next = firstRow;
            for (const SidePosting* posting : left ? postings.left : postings.right) {
                const SidePosting& sp = *posting;
                PostingFacts p{sp.order.kind == 1 ? sp.order.number : vb::CDbl(sp.VoucherID), sp.TranType, sp.SubType,
                               sp.ShortNarration};
                EntryTexts t;
                BuildDayBookEntryTexts(c.side, p, 1, postings, t);
                const int row = int(s.rows.size()) <= next ? s.add() : next;
                ++next;
                s.rows[size_t(row)].*c.voucher = p.VoucherID;
                if (sp.nameText)
                    s.rows[size_t(row)].cells[size_t(c.name)] = sp.name;
                else
                    s.set(row, c.name, vb::CStr(sp.nameValue));
                if (nullTypeFails || !vb::IsNullOrEmpty(p.TranType))
                    setType(row, c.type, sp);
                // Null raises 94.
                const qint64 amount = sp.amountReal ? toPaise(sp.amount) : toPaise(sp.amountValue);
                if (sp.cashLeg) {
                    BuildDayBookEntryTexts(c.side, p, 2, postings, t);
                    s.setAmount(row, c.cash, amount);
                    cashSum[i] += amount;
                } else {
                    s.setAmount(row, c.amount, amount);
                    amountSum[i] += amount;
                }
                s.set(row, c.texts[0], t.itemNames);
                s.set(row, c.texts[1], t.itemCalculations);
                s.set(row, c.texts[2], t.particulars);
                s.set(row, c.texts[3], t.adjustments);
            }
        }

        const auto totals = [&](const QString& caption) {
            s.totals(caption, {{3, cashSum[0]}, {4, amountSum[0]}, {8, cashSum[1]}, {9, amountSum[1]}});
        };
        s.closing = true;
        s.add();
        s.rule({3, 4, 8, 9});
        totals(QStringLiteral("Total:"));
        if (o.balances)
            s.balanceRow(QStringLiteral("Closing Balance"), balancePaise(cash->balanceAsOn(day)), false, cashSum[0], cashSum[1]);
        s.rule({3, 4, 8, 9});
        totals(QStringLiteral("Grand Total"));
        s.pageEnd({2, 3, 4, 7, 8, 9});
        if (o.summaries) {
            int row = s.add();
            s.set(row, 1, GetDailySaleSummary(day));
            s.set(row, 6, GetDailyPurchaseSummary(day));
            row = s.add();
            s.set(row, 1, QStringLiteral("=================="));
            s.set(row, 6, QStringLiteral("=================="));
        }
        ProgressBar1->setValue(int(offset));
    }
}

namespace {

// A posting of a voucher on the other side of a cash row.
struct CounterPosting {
    QVariant AccountID, AccountName, DC, Amount, ShortNarration;
};

// A posting of the cash account in the period, as the cash account's book
// reads it, with its voucher's postings whose account differs from its
// account and whose side differs from its side (as the database compares
// them), in the order written.
struct CashRow {
    qint32 day = 0;
    int side = 0;   // 1 a receipt (DC "D"), 2 a payment ("C"), 0 neither
    qint64 rowid = 0;
    VoucherOrder order;
    QVariant VoucherID, AccountID, DC, Amount, TranType, ShortNarration, ON1, ON2, ON3, OT4;
    std::vector<CounterPosting> counters;

    // The display narration of the voucher whose row `v` stands on, with
    // this row as its posting.
    QString narration(dao::Recordset& v) const
    {
        return BuildNarration(narrationVoucherOf(v), [this](const QString& name) -> QVariant {
            if (name == QLatin1String("ON1"))
                return ON1;
            if (name == QLatin1String("ON2"))
                return ON2;
            if (name == QLatin1String("ON3"))
                return ON3;
            if (name == QLatin1String("OT4"))
                return OT4;
            if (name == QLatin1String("ShortNarration"))
                return ShortNarration;
            vb::Raise(3265, QStringLiteral("Item not found in this collection."));
        });
    }
};

// The period's cash rows with their counter-postings, read once in one
// statement in the order of the days, each day's put in the order of its
// vouchers here.
class CashDays {
public:
    CashDays(dao::Database& db, const QDateTime& from, const QDateTime& to)
        : rs_(db.OpenRecordset(
              QStringLiteral("Select c.VoucherID, c.Date, c.AccountID, c.DC, c.Amount, c.TranType, c.ShortNarration, c.ON1, c.ON2,"
                             " c.ON3, c.OT4, o.AccountID, o.AccountName, o.DC, o.Amount, o.ShortNarration, c.rowid"
                             " From Tran As c Left Join Tran As o On o.VoucherID = c.VoucherID And o.AccountID <> c.AccountID"
                             " And o.DC <> c.DC Where c.AccountID = 1 And c.Date Between ? And ? Order By c.Date"),
              {from, to}))
    {
    }

    // The cash rows of `day` (those of the days before it passed over), in
    // the order of their vouchers.
    const std::vector<const CashRow*>& rows(qint32 day)
    {
        rows_.clear();
        order_.clear();
        dao::Recordset::Cell cell;
        for (; !rs_->Eof(); rs_->MoveNext()) {
            qint32 d = 0;
            if (!wholeDay(*rs_, 1, d) || d < day)
                continue;
            if (d > day)
                break;
            const qint64 rowid = rs_->peek(16, cell) && cell.kind == dao::Recordset::Cell::Integer
                                     ? cell.integer
                                     : qint64(vb::CDbl(rs_->Fields(16).Value()));
            if (rows_.empty() || rows_.back().rowid != rowid)
                rows_.push_back(cashRow(rowid, d));
            if (rs_->peek(11, cell) ? cell.kind != dao::Recordset::Cell::Null : !vb::IsNull(rs_->Fields(11).Value()))
                rows_.back().counters.push_back({rs_->Fields(11).Value(), texts_.value(*rs_, 12), texts_.value(*rs_, 13),
                                                 rs_->Fields(14).Value(), texts_.value(*rs_, 15)});
        }
        // The index gives them by side and amount.
        for (const CashRow& c : rows_)
            order_.push_back(&c);
        std::stable_sort(order_.begin(), order_.end(), [](const CashRow* a, const CashRow* b) { return a->order < b->order; });
        return order_;
    }

private:
    CashRow cashRow(qint64 rowid, qint32 day)
    {
        dao::Recordset& rs = *rs_;
        CashRow c;
        c.day = day;
        c.rowid = rowid;
        c.VoucherID = rs.Fields(0).Value();
        c.order = VoucherOrder::of(c.VoucherID);
        c.AccountID = rs.Fields(2).Value();
        c.DC = texts_.value(rs, 3);
        c.Amount = rs.Fields(4).Value();
        c.TranType = texts_.value(rs, 5);
        c.ShortNarration = texts_.value(rs, 6);
        c.ON1 = rs.Fields(7).Value();
        c.ON2 = rs.Fields(8).Value();
        c.ON3 = rs.Fields(9).Value();
        c.OT4 = texts_.value(rs, 10);
        const QString dc = textOf(c.DC);
        c.side = sameDC(dc, QStringLiteral("D")) ? 1 : sameDC(dc, QStringLiteral("C")) ? 2 : 0;
        return c;
    }

    std::unique_ptr<dao::Recordset> rs_;
    SharedTexts texts_;
    std::vector<CashRow> rows_;
    std::vector<const CashRow*> order_;
};

} // namespace

void frmDayBookDetailed::BuildCashAccountDayBook()
{
    lv1->hide();
    LV2->show();
    cash_.clear();
    publish(LV2, cash_);
    const auto published = qScopeGuard([&] { publish(LV2, cash_); });
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    const long days = long(from.date().daysTo(to.date()));
    if (!forms::guard(this, [&] { cashAccountPages(from, days); }))
        return;
    cash_.separators();
    fraDetails->hide();
}

void frmDayBookDetailed::cashAccountPages(const QDateTime& fromDate, long days)
{
    if (days < 0)
        return;
    dao::Database& db = require(connections().OrganisationDatabase);
    const QDateTime from = vb::MakeDate(fromDate.date()), to = vb::MakeDate(fromDate.date().addDays(days));
    const qint32 first = dayNumber(from);
    Sheet& s = cash_;

    CashDays cashRows(db, from, to);
    AccountDays cash(db, 1, to);

    for (long offset = 0; offset <= days; ++offset) {
        const qint32 dayNo = first + qint32(offset);
        const std::vector<const CashRow*>& dayRows = cashRows.rows(dayNo);
        if (dayRows.empty())
            continue;
        const QDateTime day = vb::MakeDate(from.date().addDays(offset));
        qint64 receiptsTotal = 0, paymentsTotal = 0;
        s.dateRows(dayNo);
        s.balanceRow(QStringLiteral("Opening Balance"), balancePaise(cash.balanceBefore(day)), true, receiptsTotal, paymentsTotal);
        int nextPayment = int(s.rows.size());

        // One line of a cash row: name, type code, amount (nothing for a line
        // without a counter-posting) and narration, on the side's columns.
        struct Line {
            QString name, type;
            std::optional<qint64> amount;
            QString narration;
        };
        const auto place = [&](bool receipt, const Line& l) {
            int r;
            if (receipt) {
                r = s.add();
            } else {
                r = int(s.rows.size()) <= nextPayment ? s.add() : nextPayment;
                ++nextPayment;
            }
            const int c = receipt ? 1 : 6;
            if (l.amount) {
                s.set(r, c, l.name);
                s.set(r, c + 1, l.type);
                s.setAmount(r, c + 2, *l.amount);
                (receipt ? receiptsTotal : paymentsTotal) += *l.amount;
            }
            s.set(r, c + 3, l.narration);
        };
        const auto narrationOf = [](const QVariant& v) { return vb::IsNull(v) ? QString() : vb::CStr(v); };
        // The lines of a quick voucher from its Voucher row: the party, the
        // voucher's type and the amount of its items, or else of the cash row.
        const auto voucherLines = [&](bool receipt, const CashRow& c, double voucherID) {
            auto v = db.OpenRecordset(QStringLiteral("Select * from Voucher where VoucherID = ?"), {voucherID});
            for (; !v->Eof(); v->MoveNext()) {
                const QVariant items = v->Fields(QStringLiteral("ItemsAmount")).Value();
                Line l{vb::CStr(v->Fields(QStringLiteral("PartyName")).Value()),
                       GetVoucherTypeCode(vb::CStr(v->Fields(QStringLiteral("TransactionType")).Value())),
                       toPaise(vb::IsNull(items) ? c.Amount : items), c.narration(*v)};
                place(receipt, l);
            }
        };
        const auto cashRowLines = [&](bool receipt, const CashRow& c) {
            const double voucherID = vb::CDbl(c.VoucherID);
            const QVariant& kind = c.TranType;
            if (isKind(kind, {receipt ? "Combined Receipt" : "Combined Payment"})) {
                for (const CounterPosting& p : c.counters)
                    place(receipt, {vb::CStr(p.AccountName), GetVoucherTypeCode(vb::CStr(kind)), toPaise(p.Amount),
                                    narrationOf(p.ShortNarration)});
            } else if (receipt && isKind(kind, {"Quick Receipt"})) {
                voucherLines(receipt, c, voucherID);
            } else if (!receipt && isKind(kind, {"Quick Payment"})) {
                auto t = db.OpenRecordset(QStringLiteral("Select * from Tran1 where VoucherID = ? AND AccountID <> ? AND DC <> ?"),
                                          {voucherID, c.AccountID, c.DC});
                if (t->Eof()) {
                    voucherLines(receipt, c, voucherID);
                    return;
                }
                // Every line shows the voucher's narration: read once, at the
                // first line after its own fields, so a missing voucher fails there.
                std::optional<QString> narration;
                for (; !t->Eof(); t->MoveNext()) {
                    Line l{vb::CStr(t->Fields(QStringLiteral("AccountName")).Value()),
                           GetVoucherTypeCode(vb::CStr(t->Fields(QStringLiteral("TranType")).Value())),
                           toPaise(t->Fields(QStringLiteral("ON2")).Value()), {}};
                    if (!narration) {
                        auto v = db.OpenRecordset(QStringLiteral("Select * from Voucher where VoucherID = ?"),
                                                  {t->Fields(QStringLiteral("VoucherID")).Value()});
                        narration = c.narration(*v);
                    }
                    l.narration = *narration;
                    place(receipt, l);
                }
            } else {
                const auto& counters = c.counters;
                Line l;
                l.narration = narrationOf(c.ShortNarration);
                if (!counters.empty()) {
                    l.name = vb::CStr(counters.front().AccountName);
                    l.type = GetVoucherTypeCode(vb::CStr(kind));
                    l.amount = toPaise(c.Amount);
                    // A payment beside a receipt line takes the counter-posting's narration.
                    if (!receipt && int(s.rows.size()) > nextPayment)
                        l.narration = narrationOf(counters.front().ShortNarration);
                }
                place(receipt, l);
            }
        };
        for (int side : {1, 2})
            for (const CashRow* c : dayRows)
                if (c->side == side)
                    cashRowLines(side == 1, *c);

        const auto totals = [&](const QString& caption) { s.totals(caption, {{3, receiptsTotal}, {8, paymentsTotal}}); };
        s.add();
        s.rule({3, 8});
        totals(QStringLiteral("Total:"));
        s.balanceRow(QStringLiteral("Closing Balance"), balancePaise(cash.balanceAsOn(day)), false, receiptsTotal, paymentsTotal);
        s.rule({3, 8});
        totals(QStringLiteral("Grand Total"));
        s.pageEnd({2, 3, 7, 8});
    }
}

double frmDayBookDetailed::voucherOfLine(int row, int column) const
{
    const Row& r = rows_.rows.at(size_t(row));
    // A double-click opens the half clicked; a key the left half's voucher.
    if (column >= 6 && column <= 9 && r.rightVoucher)
        return r.rightVoucher;
    if (column >= 1 && column <= 4 && r.leftVoucher)
        return r.leftVoucher;
    return r.leftVoucher ? r.leftVoucher : r.rightVoucher;
}

void frmDayBookDetailed::PrintDayBookCumCashBook()
{
    const int n = lv1->ListItemsCount();
    if (n == 0)
        return;
    const bool openSource = chkOpenSource->Value() == forms::vbChecked;
    if (openSource)
        OpenCompanyListDatabase();
    dao::Database& target = require(openSource ? connections().CompanyListDatabase : connections().OrganisationDatabase);
    const bool company = chkCompanyName->Value() == forms::vbChecked;
    const StagedColumns head = company ? letterheadColumns(require(connections().OrganisationDatabase)) : StagedColumns();
    const bool billNo = chkPrintBillNo->Value() == forms::vbChecked;
    const bool items = chkPrintItemDetails->Value() == forms::vbChecked;
    // The window's own heading may have been made since from dates typed
    // after the build: the print names the period its rows hold.
    const QString title = txtHeading->text() == ownHeading_ ? headingOf(builtFrom_, builtTo_) : txtHeading->text();
    {
        dao::Transaction tx(target);
        target.Execute(QStringLiteral("Delete From Printing"));
        for (int i = 0; i < n; ++i) {
            QStringList names{QStringLiteral("T16"), QStringLiteral("N1"), QStringLiteral("M8"), QStringLiteral("T2"),
                              QStringLiteral("T3"),  QStringLiteral("T4"), QStringLiteral("T5"), QStringLiteral("M9"),
                              QStringLiteral("T7"),  QStringLiteral("T8"), QStringLiteral("T9")};
            QVariantList values{title, double(i + 1)};
            for (int c = 1; c <= 9; ++c)
                values << lv1->text(i, c);
            // A day's closing rows keep to the page of its entries.
            if (i < int(rows_.rows.size()) && rows_.rows[size_t(i)].closing) {
                names << QStringLiteral("N2");
                values << 1.0;
            }
            const auto put = [&](const char* name, int column) {
                names << QLatin1String(name);
                values << lv1->text(i, column);
            };
            if (billNo) {
                if (!lv1->text(i, 12).isEmpty())
                    put("T12", 12);
                if (!lv1->text(i, 15).isEmpty())
                    put("T15", 15);
            }
            if (items) {
                if (!lv1->text(i, 13).isEmpty()) {
                    put("M2", 13);
                    put("M3", 14);
                }
                if (!lv1->text(i, 10).isEmpty()) {
                    put("M6", 10);
                    put("M7", 11);
                }
                if (!lv1->text(i, 16).isEmpty())
                    put("M4", 16);
                if (!lv1->text(i, 17).isEmpty())
                    put("M5", 17);
            }
            for (const auto& [column, value] : head) {
                names << column;
                values << value;
            }
            QStringList marks;
            for (int k = 0; k < names.size(); ++k)
                marks << QStringLiteral("?");
            target.Execute(QStringLiteral("Insert Into Printing (") + names.join(QStringLiteral(", ")) + QStringLiteral(") Values (") +
                               marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                           values);
        }
        tx.Commit();
    }
    if (openSource) {
        session().ExternalReportFile = QStringLiteral("Reports\\DayBookCumCashBook.rpt");
        session().ExternalReportTable = QStringLiteral("Printing");
        session().ReportNumber = 1001;
    } else {
        session().ReportNumber = 94;
    }
    ShowReportViewer();
}

} // namespace palvo
