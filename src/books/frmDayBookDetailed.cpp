#include "books/frmDayBookDetailed.h"

#include "books/BookText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modAccounts.h"
#include "common/modLookups.h"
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
#include <QSet>
#include <QVBoxLayout>

#include <cmath>
#include <unordered_map>

namespace palvo {

using namespace books;

namespace {

QString sqlDay(const QDateTime& d) { return FormatValue(vb::MakeDate(d.date()), QStringLiteral("yyyy,mm,dd")).toString(); }
QString shownDay(const QDateTime& d) { return FormatValue(vb::MakeDate(d.date()), QStringLiteral("dd-MM-yyyy")).toString(); }

QString dailySummary(const QDateTime& day, const char* dc)
{
    const QString d = sqlDay(day);
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select AccountID, AccountName, Sum(Amount) as a From Tran Where DC = '") +
                                 QLatin1String(dc) +
                                 QStringLiteral("' AND AccountID IN (Select AccountID From Account Where AccountsGroupID IN (22,23))"
                                                " AND ((Date Between #") +
                                 d + QStringLiteral("# And #") + d + QStringLiteral("#)) Group By AccountID, AccountName"));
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

// The day's vouchers and stock lines, read once per day of the build.
class DaySource : public EntrySource {
public:
    explicit DaySource(dao::Database& db) : db_(db) {}

    void load(const QString& d)
    {
        vouchers_.clear();
        items_.clear();
        cashDebit_.clear();
        cashCredit_.clear();
        const QString dayVouchers =
            QStringLiteral("(Select VoucherID From Tran Where Date Between #") + d + QStringLiteral("# And #") + d + QStringLiteral("#)");
        auto v = db_.OpenRecordset(QStringLiteral("Select VoucherID, PurchaseBillNo, PurchaseBillDate, VchNo, LongNarration, SubType,"
                                                  " MarginDiscountAmount, VatAmount From Voucher Where VoucherID IN ") +
                                   dayVouchers);
        for (; !v->Eof(); v->MoveNext()) {
            VoucherFacts f{v->Fields(1).Value(), v->Fields(2).Value(), v->Fields(3).Value(), v->Fields(4).Value(),
                           v->Fields(5).Value(), v->Fields(6).Value(), v->Fields(7).Value()};
            vouchers_.emplace(vb::CDbl(v->Fields(0).Value()), f);
        }
        auto c = db_.OpenRecordset(QStringLiteral("Select VoucherID, DC From Tran Where AccountID = 1 AND VoucherID IN ") + dayVouchers);
        for (; !c->Eof(); c->MoveNext()) {
            const QString dc = textOf(c->Fields(1).Value());
            if (dc == QLatin1String("D"))
                cashDebit_.insert(vb::CDbl(c->Fields(0).Value()));
            else if (dc == QLatin1String("C"))
                cashCredit_.insert(vb::CDbl(c->Fields(0).Value()));
        }
    }
    bool debitsCash(double id) const { return cashDebit_.contains(id); }
    bool creditsCash(double id) const { return cashCredit_.contains(id); }

    const VoucherFacts* voucher(double id) override
    {
        const auto it = vouchers_.find(id);
        return it == vouchers_.end() ? nullptr : &it->second;
    }
    std::vector<ItemLine> items(double id) override
    {
        auto it = items_.find(id);
        if (it != items_.end())
            return it->second;
        std::vector<ItemLine> lines;
        auto rs = db_.OpenRecordset(QStringLiteral("Select * From Transaction Where VoucherID = ") + vb::CStr(id));
        for (; !rs->Eof(); rs->MoveNext())
            lines.push_back({rs->Fields(QStringLiteral("ItemName")).Value(), rs->Fields(QStringLiteral("Qty")).Value(),
                             rs->Fields(QStringLiteral("SelectedPrice")).Value(), rs->Fields(QStringLiteral("BasicAmount")).Value(),
                             rs->Fields(QStringLiteral("Price")).Value(), rs->Fields(QStringLiteral("Subtotal")).Value()});
        items_.emplace(id, lines);
        return lines;
    }
    QVariant surcharge(double id) override
    {
        auto rs = db_.OpenRecordset(QStringLiteral("Select Sum(Surcharge) as a From Transaction Where VoucherID = ") + vb::CStr(id));
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

private:
    dao::Database& db_;
    std::unordered_map<double, VoucherFacts> vouchers_;
    std::unordered_map<double, std::vector<ItemLine>> items_;
    QSet<double> cashDebit_, cashCredit_;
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
    for (const auto& c : columns)
        lv1->addColumnHeader(QLatin1String(c.header), c.width, c.align);
    for (int i = 10; i < kColumns; ++i)
        lv1->addColumnHeader(QString(), 0);
    lv1->addColumnHeader(QStringLiteral("Left VoucherID"), 0);
    lv1->addColumnHeader(QStringLiteral("Right VoucherID"), 0);
    QFont f(QStringLiteral("Trebuchet MS"), 10);
    f.setBold(true);
    lv1->setFont(f);
    lv1->lines()->setRows(0, [this](int r, int c) { return cell(r, c); });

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

void frmDayBookDetailed::setUpWindow() { heading(); }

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
    lv1->lines()->appendRows(int(rows_.size()));
    lv1->lines()->rowsChanged(0, int(rows_.size()) - 1);
    cmdOK->setEnabled(true);
}

QString frmDayBookDetailed::cell(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()))
        return {};
    const Row& r = rows_[size_t(row)];
    if (column == kLeftVoucherColumn)
        return r.leftVoucher ? vb::CStr(r.leftVoucher) : QString();
    if (column == kRightVoucherColumn)
        return r.rightVoucher ? vb::CStr(r.rightVoucher) : QString();
    if (column < 0 || column >= kColumns)
        return {};
    const int slot = amountSlot(column);
    if (slot >= 0 && (r.amountSet & (1u << slot)))
        return plainAmount(r.amounts[size_t(slot)]);
    return pool_.at(r.cells[size_t(column)]);
}

void frmDayBookDetailed::setAmount(int row, int column, qint64 paise)
{
    Row& r = rows_[size_t(row)];
    const int slot = amountSlot(column);
    r.amounts[size_t(slot)] = paise;
    r.amountSet |= quint8(1u << slot);
}

int frmDayBookDetailed::addRow()
{
    rows_.emplace_back();
    return int(rows_.size()) - 1;
}

void frmDayBookDetailed::set(int row, int column, const QString& text) { rows_[size_t(row)].cells[size_t(column)] = pool_.add(text); }

void frmDayBookDetailed::BuildDayBookCumCashBook()
{
    rows_.clear();
    pool_.clear();
    lv1->lines()->setRows(0, [this](int r, int c) { return cell(r, c); });
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    if (from > to) {
        forms::dialogs().MsgBox(QStringLiteral("From Date can not be greater than TO Date"), vb::vbOKOnly);
        txtFromDate->setFocus();
        return;
    }
    const long days = long(from.date().daysTo(to.date()));
    lv1->show();
    if (days > 0) {
        ProgressBar1->setRange(0, int(days));
        ProgressBar1->setValue(0);
        ProgressBar1->show();
    }
    const bool cash = chkCash->Value() == forms::vbChecked;
    const bool credit = chkCredit->Value() == forms::vbChecked;
    enum { All, CashOnly, CreditOnly } filter = cash && !credit ? CashOnly : credit && !cash ? CreditOnly : All;
    const char* const tails[3][3] = {
        {"#)) Order By TranType, VoucherID", "#) AND DC = 'C' AND AccountID <> 1) Order By VoucherID",
         "#) AND DC = 'D' AND AccountID <> 1) Order By VoucherID"},
        {"#) AND VoucherID IN (Select VoucherID From Tran Where AccountID = 1)) Order By TranType, VoucherID",
         "#) AND VoucherID IN (Select VoucherID From Tran Where AccountID = 1) AND DC = 'C' AND AccountID <> 1) Order By TranType, VoucherID",
         "#) AND VoucherID IN (Select VoucherID From Tran Where AccountID = 1) AND DC = 'D' AND AccountID <> 1) Order By TranType, VoucherID"},
        {"#) AND VoucherID IN (Select VoucherID From Tran Where AccountID <> 1)) Order By TranType, VoucherID",
         "#) AND VoucherID NOT IN (Select VoucherID From Tran Where AccountID = 1) AND DC = 'C' AND AccountID <> 1) Order By TranType, VoucherID",
         "#) AND VoucherID NOT IN (Select VoucherID From Tran Where AccountID = 1) AND DC = 'D' AND AccountID <> 1) Order By TranType, VoucherID"}};
    dao::Database& db = require(connections().OrganisationDatabase);
    DaySource source(db);
    const QString select = QStringLiteral("SELECT VoucherID, TranType, AccountName, Amount, SubType, ShortNarration From Tran Where ((Date Between #");

    // The cash balance before the first day, carried on day by day by each
    // day's cash postings: the same as the balance before and as on each day,
    // without summing the account's whole history once a day.
    qint64 cashBalance = cash ? balancePaise(GetBalanceBefore(1, from)) : 0;
    for (long offset = 0; offset <= days; ++offset) {
        const QDateTime day = vb::MakeDate(from.date().addDays(offset));
        const QString d = sqlDay(day);
        const QString head = QStringLiteral("# And #") + d;
        qint64 cashMovement = 0;
        if (cash) {
            auto m = db.OpenRecordset(QStringLiteral("Select DC, Sum(Amount) as a From Tran Where AccountID = 1 AND Date Between #") +
                                      d + head + QStringLiteral("# Group By DC"));
            for (; !m->Eof(); m->MoveNext()) {
                const QString dc = textOf(m->Fields(0).Value());
                const qint64 a = balancePaise(m->Fields(1).Value());
                if (dc == QLatin1String("D"))
                    cashMovement += a;
                else if (dc == QLatin1String("C"))
                    cashMovement -= a;
            }
        }
        struct Carry {
            qint64& balance;
            const qint64& movement;
            ~Carry() { balance += movement; }
        } carry{cashBalance, cashMovement};
        {
            auto test = db.OpenRecordset(QStringLiteral("SELECT VoucherID From Tran Where ((Date Between #") + d + head +
                                         QLatin1String(tails[filter][0]));
            if (test->Eof()) {
                ProgressBar1->setValue(int(offset));
                continue;
            }
        }
        source.load(d);
        qint64 leftCash = 0, leftAmount = 0, rightCash = 0, rightAmount = 0;
        const QString dateText = QStringLiteral("Date:  ") + shownDay(day);
        int row = addRow();
        set(row, 1, dateText);
        set(row, 6, dateText);
        addRow();
        if (cash) {
            const qint64 opening = cashBalance;
            row = addRow();
            if (opening >= 0) {
                set(row, 1, QStringLiteral("Opening Balance"));
                setAmount(row, 3, opening);
                leftCash += opening;
            } else {
                set(row, 6, QStringLiteral("Opening Balance"));
                setAmount(row, 8, -opening);
                rightCash += -opening;
            }
        }
        // The row (0-based here) that the first left posting takes.
        int nextRight = int(rows_.size());

        auto left = db.OpenRecordset(select + d + head + QLatin1String(tails[filter][1]));
        for (; !left->Eof(); left->MoveNext()) {
            PostingFacts p{vb::CDbl(left->Fields(0).Value()), left->Fields(1).Value(), left->Fields(4).Value(),
                           left->Fields(5).Value()};
            EntryTexts t;
            BuildDayBookEntryTexts(Side::Left, p, 1, source, t);
            row = addRow();
            rows_[size_t(row)].leftVoucher = p.VoucherID;
            set(row, 1, vb::CStr(left->Fields(2).Value()));
            if (!vb::IsNullOrEmpty(p.TranType))
                set(row, 2, GetVoucherTypeCode(vb::CStr(p.TranType)));
            const qint64 amount = toPaise(left->Fields(3).Value());
            if (source.debitsCash(p.VoucherID)) {
                BuildDayBookEntryTexts(Side::Left, p, 2, source, t);
                setAmount(row, 3, amount);
                leftCash += amount;
            } else {
                setAmount(row, 4, amount);
                leftAmount += amount;
            }
            set(row, 13, t.itemNames);
            set(row, 14, t.itemCalculations);
            set(row, 15, t.particulars);
            set(row, 16, t.adjustments);
        }
        left.reset();

        auto right = db.OpenRecordset(select + d + head + QLatin1String(tails[filter][2]));
        for (; !right->Eof(); right->MoveNext()) {
            PostingFacts p{vb::CDbl(right->Fields(0).Value()), right->Fields(1).Value(), right->Fields(4).Value(),
                           right->Fields(5).Value()};
            EntryTexts t;
            BuildDayBookEntryTexts(Side::Right, p, 1, source, t);
            row = int(rows_.size()) <= nextRight ? addRow() : nextRight;
            rows_[size_t(row)].rightVoucher = p.VoucherID;
            set(row, 6, vb::CStr(right->Fields(2).Value()));
            if (!vb::IsNullOrEmpty(p.TranType))
                set(row, 7, GetVoucherTypeCode(vb::CStr(p.TranType)));
            const qint64 amount = toPaise(right->Fields(3).Value());
            if (source.creditsCash(p.VoucherID)) {
                BuildDayBookEntryTexts(Side::Right, p, 2, source, t);
                setAmount(row, 8, amount);
                rightCash += amount;
            } else {
                setAmount(row, 9, amount);
                rightAmount += amount;
            }
            set(row, 10, t.itemNames);
            set(row, 11, t.itemCalculations);
            set(row, 12, t.particulars);
            set(row, 17, t.adjustments);
            ++nextRight;
        }
        right.reset();

        const auto rule = [this](const QString& text) {
            const int r = addRow();
            for (int c : {3, 4, 8, 9})
                set(r, c, text);
        };
        const auto totals = [this](const QString& caption, qint64 a, qint64 b, qint64 c, qint64 e) {
            const int r = addRow();
            set(r, 2, caption);
            set(r, 7, caption);
            setAmount(r, 3, a);
            setAmount(r, 4, b);
            setAmount(r, 8, c);
            setAmount(r, 9, e);
        };
        addRow();
        rule(QStringLiteral("------------"));
        totals(QStringLiteral("Total:"), leftCash, leftAmount, rightCash, rightAmount);
        if (cash) {
            const qint64 closing = cashBalance + cashMovement;
            row = addRow();
            if (closing >= 0) {
                set(row, 6, QStringLiteral("Closing Balance"));
                setAmount(row, 8, closing);
                rightCash += closing;
            } else {
                set(row, 1, QStringLiteral("Closing Balance"));
                setAmount(row, 3, -closing);
                leftCash += -closing;
            }
        }
        rule(QStringLiteral("------------"));
        totals(QStringLiteral("Grand Total"), leftCash, leftAmount, rightCash, rightAmount);
        row = addRow();
        set(row, 1, QStringLiteral("=================="));
        set(row, 6, QStringLiteral("=================="));
        for (int c : {2, 3, 4, 7, 8, 9})
            set(row, c, QStringLiteral("========="));
        addRow();
        if (chkDailySummary->Value() == forms::vbChecked) {
            row = addRow();
            set(row, 1, GetDailySaleSummary(day));
            set(row, 6, GetDailyPurchaseSummary(day));
            row = addRow();
            set(row, 1, QStringLiteral("=================="));
            set(row, 6, QStringLiteral("=================="));
        }
        ProgressBar1->setValue(int(offset));
    }
    const quint32 bar = pool_.add(QStringLiteral("|"));
    for (size_t i = 0; i + 1 < rows_.size(); ++i)
        if (rows_[i].cells[5] == 0)
            rows_[i].cells[5] = bar;
    ProgressBar1->hide();
    fraDetails->hide();
}

double frmDayBookDetailed::voucherOfLine(int row, int column) const
{
    const Row& r = rows_.at(size_t(row));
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
