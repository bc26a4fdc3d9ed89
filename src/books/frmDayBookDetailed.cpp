#include "books/frmDayBookDetailed.h"

#include "books/BookText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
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
#include <deque>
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

// A number field read as SQLite stores it where it can.
double numberOf(dao::Recordset& rs, int field)
{
    dao::Recordset::Cell cell;
    if (rs.peek(field, cell)) {
        if (cell.kind == dao::Recordset::Cell::Real)
            return cell.real;
        if (cell.kind == dao::Recordset::Cell::Integer)
            return double(cell.integer);
    }
    return vb::CDbl(rs.Fields(field).Value());
}

// The days of [from, to] that a query of dates (its first column) names.
std::vector<char> daysNamed(dao::Recordset& rs, qint32 first, long days)
{
    std::vector<char> on(size_t(std::max(0L, days + 1)), 0);
    for (qint32 d = 0; !rs.Eof(); rs.MoveNext())
        if (wholeDay(rs, 0, d) && d >= first && d - first <= days)
            on[size_t(d - first)] = 1;
    return on;
}

// Text columns compare as the database compares them: without regard to case.
bool sameDC(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Text fields read as values, each distinct text made once and then shared:
// a book repeats its kinds and narrations on line after line.
class SharedTexts {
public:
    QVariant value(dao::Recordset& rs, int field)
    {
        dao::Recordset::Cell cell;
        if (!rs.peek(field, cell) || cell.kind != dao::Recordset::Cell::Text)
            return rs.Fields(field).Value();
        const std::string_view key(cell.text.data(), size_t(cell.text.size()));
        const auto it = values_.find(key);
        if (it != values_.end())
            return it->second;
        QVariant v = rs.Fields(field).Value();
        values_.emplace(std::string(key), v);
        return v;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QVariant, Hash, std::equal_to<>> values_;
};

// The period's postings of accounts other than cash, read once a build in
// one statement: by day the credits (left) and then the debits (right), each
// with whether its voucher has the cash posting on the other side; and the
// facts of their vouchers, which the texts read.
class PeriodPostings : public EntrySource {
public:
    enum Field { VoucherID, TranType, AccountName, Amount, SubType, ShortNarration, Date, DC, CashLeg };

    // `fewVouchers`: the postings are of few of the period's vouchers, which
    // are then read as they are met rather than all at once.
    PeriodPostings(dao::Database& db, const QDateTime& from, const QDateTime& to, const QString& condition, bool byType,
                   bool fewVouchers)
        : db_(db)
    {
        if (!fewVouchers)
            readVouchers(from, to);
        rs_ = db.OpenRecordset(
            QStringLiteral("Select t.VoucherID, t.TranType, t.AccountName, t.Amount, t.SubType, t.ShortNarration, t.Date, t.DC,"
                           " Exists (Select c.VoucherID From Tran As c Where c.VoucherID = t.VoucherID And c.AccountID = 1"
                           " And (c.DC = 'C' Or c.DC = 'D') And c.DC <> t.DC) As CashLeg"
                           " From Tran As t Where t.Date Between ? And ? And t.AccountID <> 1 And (t.DC = 'C' Or t.DC = 'D')") +
                condition +
                (byType ? QStringLiteral(" Order By t.Date, t.DC, t.TranType, t.VoucherID") : QStringLiteral(" Order By t.Date, t.DC, t.VoucherID")),
            {from, to});
    }

    // The vouchers dated in the period, in the order of their index; one
    // dated elsewhere is read when met.
    void readVouchers(const QDateTime& from, const QDateTime& to)
    {
        dao::Database& db = db_;
        auto v = db.OpenRecordset(QStringLiteral("Select VoucherID, PurchaseBillNo, PurchaseBillDate, VchNo, LongNarration, SubType,"
                                                 " MarginDiscountAmount, VatAmount From Voucher Where Date Between ? And ? Order By Date"),
                                  {from, to});
        {
            auto n = db.OpenRecordset(QStringLiteral("Select Count(*) From Voucher Where Date Between ? And ?"), {from, to});
            const size_t count = size_t(numberOf(*n, 0));
            facts_.reserve(count);
            ids_.reserve(count);
        }
        for (; !v->Eof(); v->MoveNext()) {
            if (vb::IsNull(v->Fields(0).Value()))   // no posting can name it
                continue;
            ids_.push_back({numberOf(*v, 0), quint32(facts_.size())});
            facts_.push_back(factsOf(*v, 1));
        }
        std::sort(ids_.begin(), ids_.end());
    }

    // Moves to the day's first posting of the side (left: credits); false
    // when it has none left.
    bool on(qint32 day, bool left)
    {
        for (; !rs_->Eof(); rs_->MoveNext()) {
            qint32 d = 0;
            if (!wholeDay(*rs_, Date, d) || d < day)
                continue;
            if (d > day)
                return false;
            dao::Recordset::Cell cell;
            const bool credit = rs_->peek(DC, cell) && cell.kind == dao::Recordset::Cell::Text && cell.text.size() == 1
                                    ? (cell.text[0] == 'C' || cell.text[0] == 'c')
                                    : sameDC(textOf(rs_->Fields(DC).Value()), QStringLiteral("C"));
            if (credit == left)
                return true;
            if (left)   // the credits of the day are over
                return false;
        }
        return false;
    }
    void next() { rs_->MoveNext(); }
    dao::Recordset& row() { return *rs_; }
    bool cashLeg() { return numberOf(*rs_, CashLeg) != 0; }
    SharedTexts texts;

    const VoucherFacts* voucher(double id) override
    {
        // The texts ask for one voucher several times over, and its postings follow one another.
        if (haveLast_ && lastId_ == id)
            return lastFound_;
        const auto at = std::lower_bound(ids_.cbegin(), ids_.cend(), std::pair<double, quint32>{id, 0});
        const VoucherFacts* found = nullptr;
        if (at != ids_.cend() && at->first == id) {
            found = &facts_[at->second];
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
    VoucherFacts factsOf(dao::Recordset& v, int first)
    {
        return {texts.value(v, first),     texts.value(v, first + 1), texts.value(v, first + 2), texts.value(v, first + 3),
                texts.value(v, first + 4), texts.value(v, first + 5), texts.value(v, first + 6)};
    }

    dao::Database& db_;
    std::unique_ptr<dao::Recordset> rs_;
    // The period's vouchers by identifier; those dated elsewhere (none for a
    // voucher without a row) as they are met.
    std::vector<VoucherFacts> facts_;
    std::vector<std::pair<double, quint32>> ids_;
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

void frmDayBookDetailed::heading()
{
    txtHeading->setText(QStringLiteral("DAY BOOK CUM CASH BOOK FROM ") + shownDay(dtpFromDate->Value()) + QStringLiteral(" TO ") +
                        shownDay(dtpToDate->Value()));
}

void frmDayBookDetailed::runBook()
{
    cmdOK->setEnabled(false);
    lblDate->setText(QStringLiteral("From ") + shownDay(dtpFromDate->Value()) + QStringLiteral(" To ") + shownDay(dtpToDate->Value()));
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
    return int(rows.size()) - 1;
}

void frmDayBookDetailed::Sheet::set(int row, int column, const QString& text) { rows[size_t(row)].cells[size_t(column)] = pool.add(text); }

void frmDayBookDetailed::Sheet::clear()
{
    rows.clear();
    rows.shrink_to_fit();
    pool.clear();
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

    // The conditions of the filter: on the day test, and on both sides.
    static const QString onCash = QStringLiteral(" AND VoucherID IN (Select VoucherID From Tran Where AccountID = 1)");
    static const QString offCash = QStringLiteral(" AND VoucherID NOT IN (Select VoucherID From Tran Where AccountID = 1)");
    // A voucher with a posting to any other account: a posting that is one
    // itself, or a cash posting whose voucher has one (not the set of every
    // such voucher, which is nearly all of them).
    static const QString offCashDay = QStringLiteral(
        " AND (AccountID <> 1 Or Exists (Select c.VoucherID From Tran As c Where c.VoucherID = Tran.VoucherID And c.AccountID <> 1))");
    const QString dayCondition = o.filter == Filter::CashOnly ? onCash : o.filter == Filter::CreditOnly ? offCashDay : QString();
    QString sideCondition = o.filter == Filter::CashOnly ? onCash : o.filter == Filter::CreditOnly ? offCash : QString();
    sideCondition.replace(QStringLiteral(" AND VoucherID"), QStringLiteral(" AND t.VoucherID"));

    // Everything is read once for the period, each side in its day's order.
    std::vector<char> paged;
    {
        auto rs = db.OpenRecordset(QStringLiteral("Select Date From Tran Where Date Between ? And ?") + dayCondition +
                                       QStringLiteral(" Group By Date"),
                                   {vb::MakeDate(from.date()), to});
        paged = daysNamed(*rs, first, days);
    }
    std::optional<AccountDays> cash;
    if (o.balances)
        cash.emplace(db, 1, to);
    {
        // Room for the book at once: a row a posting at most, and a page's frame.
        auto n = db.OpenRecordset(QStringLiteral("Select Count(*) From Tran Where Date Between ? And ?"), {vb::MakeDate(from.date()), to});
        s.rows.reserve(size_t(numberOf(*n, 0)) + 16 * size_t(days + 1));
    }
    PeriodPostings postings(db, vb::MakeDate(from.date()), to, sideCondition, o.filter != Filter::AllEntries,
                            o.filter == Filter::CashOnly);
    dao::Recordset& rs = postings.row();
    // A text cell as SQLite holds it: each distinct name converted once.
    dao::Recordset::Cell cell;
    const auto setName = [&](int row, int column) {
        if (rs.peek(PeriodPostings::AccountName, cell) && cell.kind == dao::Recordset::Cell::Text)
            s.rows[size_t(row)].cells[size_t(column)] = s.pool.addUtf8(cell.text);
        else
            s.set(row, column, vb::CStr(rs.Fields(PeriodPostings::AccountName).Value()));
    };
    // An amount; Null raises 94.
    const auto amountOf = [&] {
        if (rs.peek(PeriodPostings::Amount, cell) && cell.kind == dao::Recordset::Cell::Real)
            return toPaise(cell.real);
        return toPaise(rs.Fields(PeriodPostings::Amount).Value());
    };
    std::unordered_map<std::string, quint32> codes;
    const auto setType = [&](int row, int column, const QVariant& type) {
        if (!rs.peek(PeriodPostings::TranType, cell) || cell.kind != dao::Recordset::Cell::Text) {
            s.set(row, column, GetVoucherTypeCode(vb::CStr(type)));
            return;
        }
        const std::string key(cell.text.data(), size_t(cell.text.size()));
        auto it = codes.find(key);
        if (it == codes.end())
            it = codes.emplace(key, s.pool.add(GetVoucherTypeCode(vb::CStr(type)))).first;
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
        if (!paged[size_t(offset)]) {
            ProgressBar1->setValue(int(offset));
            continue;
        }
        const qint32 dayNo = first + qint32(offset);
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
            for (bool more = postings.on(dayNo, left); more; postings.next(), more = postings.on(dayNo, left)) {
                PostingFacts p{numberOf(rs, 0), postings.texts.value(rs, 1), postings.texts.value(rs, 4), postings.texts.value(rs, 5)};
                EntryTexts t;
                BuildDayBookEntryTexts(c.side, p, 1, postings, t);
                const int row = int(s.rows.size()) <= next ? s.add() : next;
                ++next;
                s.rows[size_t(row)].*c.voucher = p.VoucherID;
                setName(row, c.name);
                if (nullTypeFails || !vb::IsNullOrEmpty(p.TranType))
                    setType(row, c.type, p.TranType);
                const qint64 amount = amountOf();
                if (postings.cashLeg()) {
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

// A posting of the cash account in the period, as the cash account's book reads it.
struct CashRow {
    qint32 day = 0;
    int side = 0;   // 1 a receipt (DC "D"), 2 a payment ("C"), 0 neither
    QVariant VoucherID, AccountID, DC, Amount, TranType, ShortNarration, ON1, ON2, ON3, OT4;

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

// A posting of a voucher on the other side of a cash row.
struct CounterPosting {
    QVariant AccountID, AccountName, DC, Amount, ShortNarration;
};

// The postings of every voucher that has a cash row in the period, by voucher
// in the order written: what the counter-postings of each cash row are taken from.
class VoucherPostings {
public:
    // The postings of the vouchers not read yet, in one statement: the
    // caller hands over a few hundred at a time.
    void load(dao::Database& db, std::vector<double> vouchers)
    {
        std::sort(vouchers.begin(), vouchers.end());
        vouchers.erase(std::unique(vouchers.begin(), vouchers.end()), vouchers.end());
        vouchers.erase(std::remove_if(vouchers.begin(), vouchers.end(), [this](double id) { return index_.count(id) != 0; }),
                       vouchers.end());
        if (vouchers.empty())
            return;
        QString marks = QStringLiteral("?");
        dao::Params ids{vouchers.front()};
        for (size_t i = 1; i < vouchers.size(); ++i) {
            marks += QStringLiteral(", ?");
            ids.push_back(vouchers[i]);
        }
        auto rs = db.OpenRecordset(QStringLiteral("Select VoucherID, AccountID, AccountName, DC, Amount, ShortNarration From Tran"
                                                  " Where VoucherID In (") +
                                       marks + QStringLiteral(") Order By VoucherID"),
                                   ids);
        for (; !rs->Eof(); rs->MoveNext()) {
            const double id = numberOf(*rs, 0);
            auto& span = index_[id];
            if (span.second == 0)
                span.first = postings_.size();
            postings_.push_back({rs->Fields(1).Value(), texts_.value(*rs, 2), texts_.value(*rs, 3), rs->Fields(4).Value(),
                                 texts_.value(*rs, 5)});
            ++span.second;
        }
    }
    // Those of the voucher whose account differs from the cash row's and whose
    // side differs from its side, as the database compares them.
    std::vector<const CounterPosting*> counters(double voucherID, const QVariant& accountID, const QVariant& dc) const
    {
        std::vector<const CounterPosting*> out;
        const auto it = index_.find(voucherID);
        if (it == index_.end() || vb::IsNull(accountID) || vb::IsNull(dc))
            return out;
        const double account = vb::CDbl(accountID);
        const QString side = vb::CStr(dc);
        for (size_t i = it->second.first; i < it->second.first + it->second.second; ++i) {
            const CounterPosting& p = postings_[i];
            if (vb::IsNull(p.AccountID) || vb::IsNull(p.DC) || vb::CDbl(p.AccountID) == account || sameDC(vb::CStr(p.DC), side))
                continue;
            out.push_back(&p);
        }
        return out;
    }

private:
    SharedTexts texts_;
    std::deque<CounterPosting> postings_;   // grows without moving what it holds
    std::unordered_map<double, std::pair<size_t, size_t>> index_;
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

    // The period's cash rows, read once: by day in the order of their
    // vouchers, receipts and payments apart.
    std::deque<CashRow> cashRows;
    std::vector<char> paged(size_t(days + 1), 0);
    VoucherPostings postings;
    {
        std::vector<double> pending;
        auto rs = db.OpenRecordset(QStringLiteral("Select VoucherID, Date, AccountID, DC, Amount, TranType, ShortNarration, ON1, ON2, ON3, OT4"
                                                  " From Tran Where AccountID = 1 And Date Between ? And ? Order By Date, VoucherID"),
                                   {from, to});
        SharedTexts texts;
        for (; !rs->Eof(); rs->MoveNext()) {
            qint32 d = 0;
            if (!wholeDay(*rs, 1, d) || d < first || d - first > days)
                continue;
            paged[size_t(d - first)] = 1;
            CashRow c;
            c.day = d;
            c.VoucherID = rs->Fields(0).Value();
            c.AccountID = rs->Fields(2).Value();
            c.DC = texts.value(*rs, 3);
            c.Amount = rs->Fields(4).Value();
            c.TranType = texts.value(*rs, 5);
            c.ShortNarration = texts.value(*rs, 6);
            c.ON1 = rs->Fields(7).Value();
            c.ON2 = rs->Fields(8).Value();
            c.ON3 = rs->Fields(9).Value();
            c.OT4 = texts.value(*rs, 10);
            const QString dc = textOf(c.DC);
            c.side = sameDC(dc, QStringLiteral("D")) ? 1 : sameDC(dc, QStringLiteral("C")) ? 2 : 0;
            if (!vb::IsNull(c.VoucherID))
                pending.push_back(vb::CDbl(c.VoucherID));
            cashRows.push_back(std::move(c));
            // The vouchers' postings while their pages are still at hand,
            // and few enough for one statement.
            if (pending.size() == 200) {
                postings.load(db, std::move(pending));
                pending.clear();
            }
        }
        postings.load(db, std::move(pending));
    }
    AccountDays cash(db, 1, to);
    size_t next = 0;   // the first cash row of the day

    for (long offset = 0; offset <= days; ++offset) {
        if (!paged[size_t(offset)])
            continue;
        const qint32 dayNo = first + qint32(offset);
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
                for (const CounterPosting* p : postings.counters(voucherID, c.AccountID, c.DC))
                    place(receipt, {vb::CStr(p->AccountName), GetVoucherTypeCode(vb::CStr(kind)), toPaise(p->Amount),
                                    narrationOf(p->ShortNarration)});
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
                const auto counters = postings.counters(voucherID, c.AccountID, c.DC);
                Line l;
                l.narration = narrationOf(c.ShortNarration);
                if (!counters.empty()) {
                    l.name = vb::CStr(counters.front()->AccountName);
                    l.type = GetVoucherTypeCode(vb::CStr(kind));
                    l.amount = toPaise(c.Amount);
                    // A payment beside a receipt line takes the counter-posting's narration.
                    if (!receipt && int(s.rows.size()) > nextPayment)
                        l.narration = narrationOf(counters.front()->ShortNarration);
                }
                place(receipt, l);
            }
        };
        size_t end = next;
        while (end < cashRows.size() && cashRows[end].day == dayNo)
            ++end;
        for (int side : {1, 2})
            for (size_t i = next; i < end; ++i)
                if (cashRows[i].side == side)
                    cashRowLines(side == 1, cashRows[i]);
        next = end;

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
    QVariantList head;
    const bool company = chkCompanyName->Value() == forms::vbChecked;
    if (company) {
        auto rs = require(connections().OrganisationDatabase).OpenRecordset(QStringLiteral("Select * From Company"));
        if (rs->Eof())
            vb::Raise(3021, QStringLiteral("No current record."));
        for (const char* f : {"CompanyName", "Address", "Address2", "City", "Phone", "Mobile", "Email", "TINNo", "CSTNo"})
            head << rs->Fields(QLatin1String(f)).Value();
    }
    const bool billNo = chkPrintBillNo->Value() == forms::vbChecked;
    const bool items = chkPrintItemDetails->Value() == forms::vbChecked;
    const QString title = txtHeading->text();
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
            if (company) {
                names << QStringLiteral("c1") << QStringLiteral("c2") << QStringLiteral("c3") << QStringLiteral("c4")
                      << QStringLiteral("c5") << QStringLiteral("c6") << QStringLiteral("c7") << QStringLiteral("C8")
                      << QStringLiteral("C9");
                values << head;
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
