/*
 * Lists the purchase lines of a period, adds them up and stages them for a printed report. A run
 * turns the two dates and the filter boxes into one condition, counts the matching rows, then
 * reads them into lines_, whose texts live in pool_. The list is told a number of rows and fetches
 * each cell through cellText, so that number must not exceed the size of lines_. Printing reads
 * the list and the total boxes back, under the period kept from the last run that finished.
 */
#include "books/frmPurchaseRegister.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modRecordFields.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>

namespace palvo {

using namespace books;

frmPurchaseRegister::frmPurchaseRegister()
    : BookFrame({QStringLiteral("STOCK PURCHASE REGISTER"), false, true, true, false})
{
    setObjectName(QStringLiteral("frmPurchaseRegister"));
    setCaption(QStringLiteral("Stock Purchase Register"));
    static const struct {
        const char* header;
        double width;
        forms::ModelListView::ColumnAlignment align;
    } columns[] = {{"VoucherID", 0, forms::ModelListView::lvwColumnLeft},     {"Date", 1300, forms::ModelListView::lvwColumnCenter},
                   {"Bill No.", 1200, forms::ModelListView::lvwColumnLeft},   {"Name", 3000, forms::ModelListView::lvwColumnLeft},
                   {"Item", 1500, forms::ModelListView::lvwColumnLeft},       {"Remarks", 1500, forms::ModelListView::lvwColumnLeft},
                   {"Qty", 1200, forms::ModelListView::lvwColumnRight},       {"Rate", 1300, forms::ModelListView::lvwColumnRight},
                   {"Amount", 1500, forms::ModelListView::lvwColumnRight},    {"Items Total", 1400, forms::ModelListView::lvwColumnRight},
                   {"Charges", 1400, forms::ModelListView::lvwColumnRight},   {"Total Amt.", 1400, forms::ModelListView::lvwColumnRight}};
    for (const auto& c : columns)
        lv1->addColumnHeader(QLatin1String(c.header), c.width, c.align);
    lv1->lines()->setRows(0, [this](int r, int c) { return cellText(r, c); });

    auto* grid = new QGridLayout;
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
    } boxes[] = {{&txtSearch, "txtSearch", "Bill No."},     {&txtSearch1, "txtSearch1", "Party Name"},
                 {&txtSearch2, "txtSearch2", "Item Name"},  {&txtSearch3, "txtSearch3", "Remarks"},
                 {&txtSearch4, "txtSearch4", "Company"},    {&txtQty, "txtQty", "Total Qty"},
                 {&txtSubTotal, "txtSubTotal", "Subtotal"}, {&txtCharges, "txtCharges", "Charges"},
                 {&txtTotalAmt, "txtTotalAmt", "Total Amt."}};
    int column = 0;
    for (const auto& b : boxes) {
        *b.box = new QLineEdit(this);
        (*b.box)->setObjectName(QLatin1String(b.name));
        grid->addWidget(label(QLatin1String(b.caption)), 0, column);
        grid->addWidget(*b.box, 1, column++);
    }
    for (QLineEdit* t : {txtQty, txtSubTotal, txtCharges, txtTotalAmt}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
    }
    bottomBand->addLayout(grid);
    for (QLineEdit* s : {txtSearch, txtSearch1, txtSearch2, txtSearch3, txtSearch4})
        hooks(s).Change = [this] { BuildPurchaseRegisterQuery(); };
    setTabOrder({txtFromDate, txtDate, cmdOK, lv1, txtSearch, txtSearch1, txtSearch2, txtSearch3, txtSearch4, cmdPrint, cmdClose});
}

void frmPurchaseRegister::BuildPurchaseRegisterQuery()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    const QDateTime from = dtpFromDate->Value(), to = dtpToDate->Value();
    // Parameters are positional: every condition added below must append its question mark and its
    // value together, in the same order as the text.
    QString where = QStringLiteral(" From Transaction Where Date Between ? And ? And TransactionType = 'Purchase'");
    QVariantList params{from, to};
    // No star is added here, unlike the other filters: 12 finds bill 12 alone, not bill 123,
    // unless the user types a wildcard.
    if (!txtSearch->text().isEmpty()) {
        where += QStringLiteral(" And VchNo Like ?");
        params << txtSearch->text();
    }
    // An empty box sets no condition, so lines without a party, item or
    // remark are listed and counted too.
    const struct {
        QLineEdit* box;
        const char* column;
    } begins[] = {{txtSearch1, "AccountName"}, {txtSearch2, "ItemName"}, {txtSearch3, "ShortNarration"}};
    for (const auto& b : begins) {
        if (b.box->text().isEmpty())
            continue;
        where += QStringLiteral(" And ") + QLatin1String(b.column) + QStringLiteral(" Like ?");
        params << b.box->text() + QLatin1Char('*');
    }
    // The company is looked up in Items, so while this box is filled a line whose ItemID is Null
    // or not in Items drops out.
    if (!txtSearch4->text().isEmpty()) {
        where += QStringLiteral(" And ItemID IN (Select ItemID From Items Where ItemCompanyName Like ?)");
        params << txtSearch4->text() + QLatin1Char('*');
    }
    auto count = db.OpenRecordset(QStringLiteral("Select Count(*) As n") + where, params);
    const long rows = long(vb::CDbl(count->Fields(0).Value()));
    count.reset();
    // VoucherID in the order keeps the lines of one voucher together even when two vouchers share
    // a date and number. The fill relies on this, as it compares a line only with the one before
    // it.
    auto rs = db.OpenRecordset(QStringLiteral("Select *") + where + QStringLiteral(" Order By Date, VchNo, VoucherID, ON1"), params);
    FillPurchaseRegister(*rs, rows);
    ranFrom_ = from;
    ranTo_ = to;
}

// The voucher's own amounts are shown and counted on its first line only. A voucher with lines of
// 100 and 50, charges of 10 and a total of 160 adds 150 to the subtotal, but 10 and 160 just once
// to the other two.
void frmPurchaseRegister::FillPurchaseRegister(dao::Recordset& rs, long rows)
{
    progressStart(rows);
    lines_.clear();
    pool_.clear();
    lv1->lines()->setRows(0, [this](int r, int c) { return cellText(r, c); });
    // A failed fill shows and prints no totals of another.
    for (QLineEdit* t : {txtQty, txtSubTotal, txtCharges, txtTotalAmt})
        t->clear();
    // Runs however the method is left, so the rows announced equal the lines stored; after an
    // error halfway the lines read so far are listed beside empty totals.
    const auto publish = qScopeGuard([&] { lv1->lines()->appendRows(int(lines_.size())); });
    QVariant qty;   // empty until the first line
    // Whole numbers add exactly, where sums of many decimal amounts held as doubles would drift.
    qint64 subtotal = 0, charges = 0, total = 0;
    QVariant previous;
    long i = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        // The braces zero every cell index; a voucher's second and later lines leave six of them,
        // cells 0 to 2 and 8 to 10, at 0.
        Line line{};
        line.voucherId = vb::CDbl(rs.Fields(QStringLiteral("VoucherID")).Value());
        if (!previous.isValid() || vb::CDbl(previous) != line.voucherId) {
            line.cells[0] = pool_.add(FormatValue(rs.Fields(QStringLiteral("Date")).Value(), QStringLiteral("dd-mm-yyyy")).toString());
            line.cells[1] = pool_.add(textOf(rs.Fields(QStringLiteral("VchNo")).Value()));
            // Lines without a party, item or remark are listed: they show empty.
            line.cells[2] = pool_.add(textOf(rs.Fields(QStringLiteral("AccountName")).Value()));
            const QVariant items = GetVoucherField(line.voucherId, QStringLiteral("ItemsAmount"));
            const QVariant sundry = GetVoucherField(line.voucherId, QStringLiteral("BillSundryAmount"));
            const QVariant amount = GetVoucherField(line.voucherId, QStringLiteral("TotalAmount"));
            // A Null amount (an older file's) shows empty and counts as nothing.
            line.cells[8] = pool_.add(textOf(items));
            line.cells[9] = pool_.add(textOf(sundry));
            line.cells[10] = pool_.add(textOf(amount));
            charges += toPaise(vb::Val(vb::Nz(sundry, 0)));
            total += toPaise(vb::Val(vb::Nz(amount, 0)));
        }
        line.cells[3] = pool_.add(textOf(rs.Fields(QStringLiteral("ItemName")).Value()));
        line.cells[4] = pool_.add(textOf(rs.Fields(QStringLiteral("ShortNarration")).Value()));
        const QVariant q = rs.Fields(QStringLiteral("Qty")).Value();
        line.cells[5] = pool_.add(vb::CStr(q));
        line.cells[6] = pool_.add(FormatValue(rs.Fields(QStringLiteral("Price")).Value(), QStringLiteral("0.00")).toString());
        const QVariant sub = rs.Fields(QStringLiteral("Subtotal")).Value();
        line.cells[7] = pool_.add(FormatValue(sub, QStringLiteral("0.00")).toString());
        qty = (qty.isValid() ? vb::CDbl(qty) : 0.0) + vb::CDbl(q);
        subtotal += toPaise(sub);
        lines_.push_back(line);
        previous = line.voucherId;
        progressStep(++i);
    }
    // qty turns valid with the first line, so an empty register shows no quantity instead of 0.
    txtQty->setText(qty.isValid() ? vb::CStr(qty) : QString());
    txtSubTotal->setText(indianAmount(subtotal));
    txtCharges->setText(indianAmount(charges));
    txtTotalAmt->setText(indianAmount(total));
    lv1->viewport()->update();
    progressEnd();
}

// Column 0 is the number itself, and columns 1 to 11 sit one place lower in cells: column 7, the
// rate, is cells[6]. Other columns give an empty text, but a row past the end makes at() throw.
QString frmPurchaseRegister::cellText(int row, int column) const
{
    const Line& l = lines_.at(size_t(row));
    if (column == 0)
        return vb::CStr(l.voucherId);
    if (column < 1 || column > 11)
        return {};
    return pool_.at(l.cells[column - 1]);
}

void frmPurchaseRegister::printBook()
{
    OpenCompanyListDatabase();
    const int n = lv1->ListItemsCount();
    if (n == 0)
        return;
    dao::Database& list = require(connections().CompanyListDatabase);
    const QVariantList head = letterheadValues(require(connections().OrganisationDatabase));
    const QString title = lblHeader->text() + QStringLiteral(" FROM ") +
                          FormatValue(vb::MakeDate(ranFrom_.date()), QStringLiteral("dd-MM-yyyy")).toString() +
                          QStringLiteral(" TO ") + FormatValue(vb::MakeDate(ranTo_.date()), QStringLiteral("dd-MM-yyyy")).toString();
    const QVariantList totals{txtQty->text(), txtSubTotal->text(), txtCharges->text(), txtTotalAmt->text()};
    // The columns named here take eighteen values: three for title, voucher and order, five texts,
    // six numbers and four totals. The letterhead values follow in the order of
    // letterheadColumnList, so row and closing must be filled in that order.
    const QString insert = QStringLiteral(
        "Insert Into Printing (T16, N7, N8, T1, T2, T3, T4, T5, N1, N2, N3, N4, N5, N6, T26, T27, T28, T29, ") +
        letterheadColumnList() +
        QStringLiteral(") Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    {
        // Emptying and refilling belong to one transaction, so the new rows replace the old ones
        // only at Commit.
        dao::Transaction tx(list);
        list.Execute(QStringLiteral("Delete From Printing"));
        for (int i = 0; i < n; ++i) {
            QVariantList row{title, vb::Val(lv1->text(i, 0)), double(i + 1)};
            for (int c = 1; c <= 5; ++c)
                row << lv1->text(i, c);
            // Val turns the empty voucher amounts of a voucher's later lines into 0.
            for (int c = 6; c <= 11; ++c)
                row << vb::Val(lv1->text(i, c));
            row << totals << head;
            list.Execute(insert, row);
        }
        // An extra row without texts or amounts ends the set. It is numbered n + 2: with three
        // lines numbered 1 to 3 it gets 5, and 4 stays unused.
        QVariantList closing{title, 0.0, double(n + 2), QString(), QString(), QString(), QString(), QString(),
                             0.0,   0.0, 0.0,           0.0,       0.0,       0.0};
        closing << totals << head;
        list.Execute(insert, closing);
        tx.Commit();
    }
    // The viewer takes no arguments, so the report, its table and its number must be in the
    // session before it is shown.
    session().ExternalReportFile = QStringLiteral("Reports\\PurchaseRegister.rpt");
    session().ExternalReportTable = QStringLiteral("Printing");
    session().ReportNumber = 1001;
    ShowReportViewer();
}

} // namespace palvo
