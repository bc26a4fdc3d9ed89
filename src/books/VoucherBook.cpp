#include "books/VoucherBook.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modLookups.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>

namespace palvo {

using namespace books;


const QStringList& VoucherBookWindow::amountConditions()
{
    static const QStringList items = {
        QStringLiteral("Equal To [=]"),
        QStringLiteral("Greater Than [>]"),
        QStringLiteral("Less Than [<]"),
        QStringLiteral("Greater Than / Equal To [>=]"),
        QStringLiteral("Less Than / Equal To [<=]"),
        QStringLiteral("Not Equal To [<>]"),
    };
    return items;
}

QString VoucherBookWindow::amountOperator(int index)
{
    static const char* ops[] = {"=", ">", "<", ">=", "<=", "<>"};
    return QLatin1String(ops[index >= 0 && index < 6 ? index : 0]);
}

VoucherBookWindow::VoucherBookWindow(const Pieces& pieces, const QStringList& searchFields,
                                     const QString& narrationHeader, Narration narration)
    : BookFrame(pieces), narration_(narration)
{
    lv1->addColumnHeader(QStringLiteral("VoucherID"), 0);
    lv1->addColumnHeader(QStringLiteral("Date"), 1500);
    lv1->addColumnHeader(QStringLiteral("Type"), 2000);
    lv1->addColumnHeader(QStringLiteral("Voucher ID"), 0, forms::ModelListView::lvwColumnCenter);
    lv1->addColumnHeader(QStringLiteral("Account"), 4300);
    lv1->addColumnHeader(QStringLiteral("Debit"), 2000, forms::ModelListView::lvwColumnRight);
    lv1->addColumnHeader(QStringLiteral("Credit"), 2000, forms::ModelListView::lvwColumnRight);
    lv1->addColumnHeader(narrationHeader, 2700);

    cboSearch = new QComboBox(this);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->addItems(searchFields);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cboSearch2 = new QComboBox(this);
    cboSearch2->setObjectName(QStringLiteral("cboSearch2"));
    cboSearch2->addItems(amountConditions());
    txtSearch2 = new QLineEdit(this);
    txtSearch2->setObjectName(QStringLiteral("txtSearch2"));
    txtTotalDr = new QLineEdit(this);
    txtTotalDr->setObjectName(QStringLiteral("txtTotalDr"));
    txtTotalCr = new QLineEdit(this);
    txtTotalCr->setObjectName(QStringLiteral("txtTotalCr"));
    for (QLineEdit* t : {txtTotalDr, txtTotalCr}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
    }
    bottomBand->addWidget(label(QStringLiteral("Search On")));
    bottomBand->addWidget(cboSearch);
    bottomBand->addWidget(txtSearch);
    bottomBand->addWidget(label(QStringLiteral("Where Amount is")));
    bottomBand->addWidget(cboSearch2);
    bottomBand->addWidget(txtSearch2);
    bottomBand->addStretch(1);
    bottomBand->addWidget(label(QStringLiteral("Total Dr.")));
    bottomBand->addWidget(txtTotalDr);
    bottomBand->addWidget(label(QStringLiteral("Total Cr.")));
    bottomBand->addWidget(txtTotalCr);

    setTabOrder({txtFromDate, txtDate, cmdOK, lv1, cboSearch, txtSearch, cboSearch2, txtSearch2, cmdPrint, cmdClose});
    lv1->lines()->setRows(0, [this](int r, int c) { return cellText(r, c); });
}

void VoucherBookWindow::setUpWindow()
{
    cboSearch->setCurrentIndex(0);
    cboSearch2->setCurrentIndex(0);
    txtSearch->clear();
    txtSearch2->clear();
}

QString VoucherBookWindow::lineColumns()
{
    // The voucher is joined, not looked up per line; VoucherID is unique in
    // Voucher, so each posting gives one line. Every column names its table,
    // as both tables have VoucherID, Date and narrations.
    return QStringLiteral("Tran.VoucherID, Tran.Date, Tran.TranType, Tran.AccountName, Tran.DC, Tran.Amount,"
                          " Tran.ShortNarration, Voucher.LongNarration"
                          " From Tran Left Join Voucher On Voucher.VoucherID = Tran.VoucherID");
}

long VoucherBookWindow::postingsBetween(const QDateTime& from, const QDateTime& to)
{
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select Count(*) As n From Tran Where Date Between ? And ?"), {from, to});
    return long(vb::CDbl(rs->Fields(0).Value()));
}

QString VoucherBookWindow::postingCondition(const QString& field, QVariantList& params, bool longPeriod) const
{
    QString sql = longPeriod ? QStringLiteral("Tran.VoucherID In (Select t.VoucherID From Tran As t Where t.") + field
                             : QStringLiteral("Exists (Select 1 From Tran As t Where t.VoucherID = Tran.VoucherID And t.") + field;
    if (txtSearch->text().isEmpty() && txtSearch2->text().isEmpty()) {
        // What the pattern "*" alone matches.
        sql += QStringLiteral(" Is Not Null");
    } else {
        sql += QStringLiteral(" Like ?");
        params << txtSearch->text() + QLatin1Char('*');
    }
    if (!txtSearch2->text().isEmpty()) {
        sql += QStringLiteral(" And t.Amount ") + amountOperator(cboSearch2->currentIndex()) + QStringLiteral(" ?");
        params << leadingNumber(txtSearch2->text());
    }
    return sql + QLatin1Char(')');
}

bool VoucherBookWindow::searchIsOpen() const { return txtSearch->text().isEmpty() && txtSearch2->text().isEmpty(); }

namespace {

// The current row's cells, read as SQLite stores them where that gives the
// same value: a QVariant and a QString per cell would cost more than the
// query itself. A cell stored otherwise goes through Value().
class LineCells {
public:
    explicit LineCells(dao::Recordset& rs) : rs_(rs)
    {
        for (int c = 0; c < rs.FieldCount() && c < kColumns; ++c) {
            const int type = rs.Fields(c).Type();
            double_[c] = type == dao::dbDouble;
            date_[c] = type == dao::dbDate;
            text_[c] = type == dao::dbText || type == dao::dbMemo;
        }
    }

    double number(int c)
    {
        if (double_[c] && rs_.peek(c, cell_)) {
            if (cell_.kind == Cell::Real)
                return cell_.real;
            if (cell_.kind == Cell::Integer)
                return double(cell_.integer);
        }
        return vb::CDbl(rs_.Fields(c).Value());
    }

    qint32 day(int c)
    {
        // A whole day within the dates the runtime can hold is its day number.
        if (date_[c] && rs_.peek(c, cell_) && cell_.kind == Cell::Integer && cell_.integer >= -657434 &&
            cell_.integer <= 2958465)
            return qint32(cell_.integer);
        return dayNumber(rs_.Fields(c).Value());
    }

    bool isNull(int c) { return rs_.peek(c, cell_) ? cell_.kind == Cell::Null : vb::IsNull(rs_.Fields(c).Value()); }

    // A text column's cell when it is stored as text or Null: its UTF-8
    // bytes and whether it is Null. False when the cell must be read through Value().
    bool text(int c, QByteArrayView& bytes, bool& null)
    {
        if (!text_[c] || !rs_.peek(c, cell_) || (cell_.kind != Cell::Text && cell_.kind != Cell::Null))
            return false;
        null = cell_.kind == Cell::Null;
        bytes = cell_.text;
        return true;
    }

    QVariant value(int c) { return rs_.Fields(c).Value(); }

private:
    using Cell = dao::Recordset::Cell;
    static constexpr int kColumns = 8;
    dao::Recordset& rs_;
    Cell cell_;
    bool double_[kColumns] = {}, date_[kColumns] = {}, text_[kColumns] = {};
};

// Whether two texts read as UTF-8 are the same text: equal bytes are, and
// different ones too when malformed bytes decode alike.
bool sameText(QByteArrayView a, QByteArrayView b)
{
    if (a == b)
        return true;
    const auto ascii = [](QByteArrayView t) {
        for (char ch : t)
            if (uchar(ch) > 127)
                return false;
        return true;
    };
    return !(ascii(a) && ascii(b)) && QString::fromUtf8(a) == QString::fromUtf8(b);
}

} // namespace

void VoucherBookWindow::fillList(dao::Recordset& rs, long rows, int nullCheck, const QString& nullCheckField)
{
    progressStart(rows);
    lines_.clear();
    lines_.shrink_to_fit();
    if (rows > 0)
        lines_.reserve(size_t(rows));
    pool_.clear();
    lv1->lines()->setRows(0, [this](int r, int c) { return cellText(r, c); });
    // A failed fill shows no totals of another.
    txtTotalDr->clear();
    txtTotalCr->clear();
    qint64 debit = 0, credit = 0;
    const auto publish = qScopeGuard([&] { lv1->lines()->appendRows(int(lines_.size())); });
    // The voucher being read, while its lines may still be dropped.
    size_t groupStart = 0;
    qint64 groupDebit = 0, groupCredit = 0;
    bool groupHasField = false;
    const auto endGroup = [&] {
        if (nullCheck < 0 || groupHasField || groupStart >= lines_.size())
            return;
        auto other = require(connections().OrganisationDatabase)
                         .OpenRecordset(QStringLiteral("Select Count(*) As n From Tran Where VoucherID = ? And ") + nullCheckField +
                                            QStringLiteral(" Is Not Null"),
                                        {lines_[groupStart].voucherId});
        if (vb::CDbl(other->Fields(0).Value()) > 0)
            return;
        lines_.resize(groupStart);
        debit -= groupDebit;
        credit -= groupCredit;
    };
    LineCells cells(rs);
    QByteArrayView bytes, longBytes;
    bool null = false, longNull = false;
    // A text column's pooled text, "" for Null.
    const auto pooled = [&](int c) {
        if (cells.text(c, bytes, null))
            return null ? 0u : pool_.addUtf8(bytes);
        return pool_.add(textOf(cells.value(c)));
    };
    // The few transaction types, each with its code in the pool.
    std::vector<std::pair<QByteArray, quint32>> typeCodes;
    const auto typeCode = [&] {
        if (!cells.text(2, bytes, null) || null)
            return pool_.add(GetVoucherTypeCode(vb::CStr(cells.value(2))));
        for (const auto& [type, index] : typeCodes)
            if (type == bytes)
                return index;
        const quint32 index = pool_.add(GetVoucherTypeCode(QString::fromUtf8(bytes)));
        typeCodes.emplace_back(bytes.toByteArray(), index);
        return index;
    };
    // A day book line after a voucher's first shows its own narration when
    // that is not the voucher's.
    const auto ownNarration = [&]() -> quint32 {
        if (cells.text(6, bytes, null) && cells.text(7, longBytes, longNull)) {
            if (null)
                return 0;
            return longNull || !sameText(bytes, longBytes) ? pool_.addUtf8(bytes) : 0;
        }
        const QVariant shortNarration = cells.value(6);
        if (vb::IsNull(shortNarration))
            return 0;
        const QString s = vb::CStr(shortNarration);
        const QVariant longNarration = cells.value(7);
        return vb::IsNull(longNarration) || s != vb::CStr(longNarration) ? pool_.add(s) : 0;
    };
    // A register line shows the posting's own narration, else the voucher's.
    const auto registerNarration = [&]() -> quint32 {
        if (cells.text(6, bytes, null))
            return null ? pooled(7) : pool_.addUtf8(bytes);
        const QVariant shortNarration = cells.value(6);
        if (!vb::IsNull(shortNarration))
            return pool_.add(vb::CStr(shortNarration));
        return pool_.add(textOf(cells.value(7)));
    };
    // 'D', 'C', or 0 for any other side.
    const auto side = [&]() -> char {
        if (cells.text(4, bytes, null))
            return !null && bytes.size() == 1 && (bytes[0] == 'D' || bytes[0] == 'C') ? bytes[0] : 0;
        const QString dc = textOf(cells.value(4));
        return dc == QLatin1String("D") || dc == QLatin1String("C") ? dc.at(0).toLatin1() : 0;
    };
    long done = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        Line line{};
        line.voucherId = cells.number(0);
        if (nullCheck >= 0 && !lines_.empty() && lines_.back().voucherId != line.voucherId) {
            endGroup();
        }
        line.first = lines_.empty() || lines_.back().voucherId != line.voucherId;
        if (line.first) {
            groupStart = lines_.size();
            groupDebit = groupCredit = 0;
            groupHasField = false;
        }
        if (nullCheck >= 0 && !groupHasField && !cells.isNull(nullCheck))
            groupHasField = true;
        if (line.first) {
            line.day = cells.day(1);
            line.type = typeCode();
        }
        line.account = pooled(3);
        if (narration_ == Narration::DayBook)
            line.narration = line.first ? pooled(7) : ownNarration();
        else
            line.narration = registerNarration();
        line.dc = side();
        if (line.dc) {
            line.paise = toPaise(cells.number(5));
            (line.dc == 'D' ? debit : credit) += line.paise;
            (line.dc == 'D' ? groupDebit : groupCredit) += line.paise;
        }
        lines_.push_back(line);
        progressStep(++done);
    }
    endGroup();
    txtTotalDr->setText(indianAmount(debit));
    txtTotalCr->setText(indianAmount(credit));
    progressEnd();
}

QString VoucherBookWindow::cellText(int row, int column) const
{
    const Line& l = lines_.at(size_t(row));
    switch (column) {
    case 0:
        return vb::CStr(l.voucherId);
    case 1:
        return l.first ? dayText(l.day) : QString();
    case 2:
        return l.first ? pool_.at(l.type) : QString();
    case 3:
        return l.first ? vb::CStr(l.voucherId) : QString();
    case 4:
        return pool_.at(l.account);
    case 5:
        return l.dc == 'D' ? indianAmount(l.paise) : QString();
    case 6:
        return l.dc == 'C' ? indianAmount(l.paise) : QString();
    case 7:
        return pool_.at(l.narration);
    default:
        return {};
    }
}

void VoucherBookWindow::printBook()
{
    const int n = lv1->ListItemsCount();
    if (n == 0)
        return;
    dao::Database& db = require(connections().OrganisationDatabase);
    const QVariantList head = letterheadValues(db);
    const QVariant from = FormatValue(vb::MakeDate(ranFrom_.date()), QStringLiteral("dd-MM-yyyy"));
    const QVariant to = FormatValue(vb::MakeDate(ranTo_.date()), QStringLiteral("dd-MM-yyyy"));
    const QString totalDr = txtTotalDr->text(), totalCr = txtTotalCr->text();
    {
        // The previous print's rows stay unless the whole new one is written.
        dao::Transaction tx(db);
        db.Execute(QStringLiteral("Delete From Printing"));
        const QString insert = QStringLiteral(
            "Insert Into Printing (T16, T17, N1, T1, T2, T3, T4, T5, T6, T11, T12, ") +
            letterheadColumnList() + QStringLiteral(") Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < n; ++i) {
            QVariantList row{from, to, leadingNumber(lv1->text(i, 0)), lv1->text(i, 1), lv1->text(i, 2),
                             lv1->text(i, 4), lv1->text(i, 5), lv1->text(i, 6), lv1->text(i, 7), totalDr, totalCr};
            row << head;
            db.Execute(insert, row);
        }
        tx.Commit();
    }
    session().ReportNumber = 9;
    ShowReportViewer();
}

} // namespace palvo
