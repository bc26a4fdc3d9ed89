#include "books/VoucherBook.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modLookups.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/ReadParts.h"
#include "platform/dao/dao.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/forms/WaitCursor.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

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
    // A year's book holds millions of lines: the list meets them as it scrolls.
    lv1->lines()->setShownAsScrolled(true);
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

// The lines of a run read from its rows, on whichever thread reads them:
// `db` is the connection the rows come from (the look-ups of the search
// with no text go there too).
class LineReader {
public:
    using Line = VoucherBookWindow::Line;
    using Narration = VoucherBookWindow::Narration;

    LineReader(Narration narration, int nullCheck, const QString& field, dao::Database& db, std::vector<Line>& lines,
               TextPool& pool)
        : narration_(narration), nullCheck_(nullCheck), field_(field), db_(db), lines_(lines), pool_(pool)
    {
    }

    qint64 debit = 0, credit = 0;
    long done = 0;

    // Reads the rows to their end, or until `going` (asked after each row)
    // says no; then ends the voucher read last.
    void read(dao::Recordset& rs, const std::function<bool()>& going)
    {
        LineCells cells(rs);
        for (; !rs.Eof(); rs.MoveNext()) {
            add(cells);
            ++done;
            if (going && !going())
                return;
        }
        endGroup();
        ended_ = true;
    }

    // The lines no later row can take away (all of them once the rows
    // ended, else those before the voucher being read), each handed to
    // `take` with its texts and then dropped here.
    template <class Take>
    void handSettled(Take take)
    {
        const size_t n = ended_ || nullCheck_ < 0 ? lines_.size() : groupStart_;
        for (size_t i = 0; i < n; ++i) {
            const Line& l = lines_[i];
            take(BookLine{l.voucherId, l.paise, l.day, l.dc, l.first, pool_.at(l.type), pool_.at(l.account),
                          pool_.at(l.narration)});
        }
        lines_.erase(lines_.begin(), lines_.begin() + qptrdiff(n));
        groupStart_ = groupStart_ >= n ? groupStart_ - n : 0;
    }

private:
    void endGroup()
    {
        if (nullCheck_ < 0 || groupHasField_ || groupStart_ >= lines_.size())
            return;
        auto other = db_.OpenRecordset(QStringLiteral("Select Count(*) As n From Tran Where VoucherID = ? And ") + field_ +
                                           QStringLiteral(" Is Not Null"),
                                       {lines_[groupStart_].voucherId});
        if (vb::CDbl(other->Fields(0).Value()) > 0)
            return;
        lines_.resize(groupStart_);
        debit -= groupDebit_;
        credit -= groupCredit_;
    }

    // A text column's pooled text, "" for Null.
    quint32 pooled(LineCells& cells, int c)
    {
        if (cells.text(c, bytes_, null_))
            return null_ ? 0u : pool_.addUtf8(bytes_);
        return pool_.add(textOf(cells.value(c)));
    }

    // The few transaction types, each with its code in the pool.
    quint32 typeCode(LineCells& cells)
    {
        if (!cells.text(2, bytes_, null_) || null_)
            return pool_.add(GetVoucherTypeCode(vb::CStr(cells.value(2))));
        for (const auto& [type, index] : typeCodes_)
            if (type == bytes_)
                return index;
        const quint32 index = pool_.add(GetVoucherTypeCode(QString::fromUtf8(bytes_)));
        typeCodes_.emplace_back(bytes_.toByteArray(), index);
        return index;
    }

    // A day book line after a voucher's first shows its own narration when
    // that is not the voucher's.
    quint32 ownNarration(LineCells& cells)
    {
        if (cells.text(6, bytes_, null_) && cells.text(7, longBytes_, longNull_)) {
            if (null_)
                return 0;
            return longNull_ || !sameText(bytes_, longBytes_) ? pool_.addUtf8(bytes_) : 0;
        }
        const QVariant shortNarration = cells.value(6);
        if (vb::IsNull(shortNarration))
            return 0;
        const QString s = vb::CStr(shortNarration);
        const QVariant longNarration = cells.value(7);
        return vb::IsNull(longNarration) || s != vb::CStr(longNarration) ? pool_.add(s) : 0;
    }

    // A register line shows the posting's own narration, else the voucher's.
    quint32 registerNarration(LineCells& cells)
    {
        if (cells.text(6, bytes_, null_))
            return null_ ? pooled(cells, 7) : pool_.addUtf8(bytes_);
        const QVariant shortNarration = cells.value(6);
        if (!vb::IsNull(shortNarration))
            return pool_.add(vb::CStr(shortNarration));
        return pool_.add(textOf(cells.value(7)));
    }

    // 'D', 'C', or 0 for any other side.
    char side(LineCells& cells)
    {
        if (cells.text(4, bytes_, null_))
            return !null_ && bytes_.size() == 1 && (bytes_[0] == 'D' || bytes_[0] == 'C') ? bytes_[0] : 0;
        const QString dc = textOf(cells.value(4));
        return dc == QLatin1String("D") || dc == QLatin1String("C") ? dc.at(0).toLatin1() : 0;
    }

    void add(LineCells& cells)
    {
        Line line{};
        line.voucherId = cells.number(0);
        if (nullCheck_ >= 0 && hasLast_ && lastVoucher_ != line.voucherId)
            endGroup();
        line.first = !hasLast_ || lastVoucher_ != line.voucherId;
        hasLast_ = true;
        lastVoucher_ = line.voucherId;
        if (line.first) {
            groupStart_ = lines_.size();
            groupDebit_ = groupCredit_ = 0;
            groupHasField_ = false;
        }
        if (nullCheck_ >= 0 && !groupHasField_ && !cells.isNull(nullCheck_))
            groupHasField_ = true;
        if (line.first) {
            line.day = cells.day(1);
            line.type = typeCode(cells);
        }
        line.account = pooled(cells, 3);
        if (narration_ == Narration::DayBook)
            line.narration = line.first ? pooled(cells, 7) : ownNarration(cells);
        else
            line.narration = registerNarration(cells);
        line.dc = side(cells);
        if (line.dc) {
            line.paise = toPaise(cells.number(5));
            (line.dc == 'D' ? debit : credit) += line.paise;
            (line.dc == 'D' ? groupDebit_ : groupCredit_) += line.paise;
        }
        lines_.push_back(line);
    }

    const Narration narration_;
    const int nullCheck_;
    const QString field_;
    dao::Database& db_;
    std::vector<Line>& lines_;
    TextPool& pool_;
    // The voucher being read, while its lines may still be dropped.
    size_t groupStart_ = 0;
    qint64 groupDebit_ = 0, groupCredit_ = 0;
    bool groupHasField_ = false;
    bool ended_ = false;
    // The voucher of the row read last (its lines may have been handed on).
    bool hasLast_ = false;
    double lastVoucher_ = 0;
    std::vector<std::pair<QByteArray, quint32>> typeCodes_;
    QByteArrayView bytes_, longBytes_;
    bool null_ = false, longNull_ = false;
};

} // namespace

// A run read on a thread of its own: its reader connection (of the state of
// the file the window reads) and what it has read so far, taken into the
// list by the window's timer.
struct VoucherBookWindow::Fill {
    std::unique_ptr<dao::ReadParts> parts;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<long> rows{-1};   // the progress's range, once counted
    std::atomic<long> done{0};
    std::mutex mutex;
    // Guarded by the mutex: the lines read and not yet taken, and the end.
    std::vector<BookLine> lines;
    qint64 debit = 0, credit = 0;
    bool ended = false;
    std::exception_ptr error;
    bool progressShown = false;
    QDateTime from, to;   // the period, which the print names once all is read

    ~Fill()
    {
        stop = true;
        if (parts)
            parts->interrupt();
        if (thread.joinable())
            thread.join();
    }
};

VoucherBookWindow::~VoucherBookWindow() { stopFill(); }

bool VoucherBookWindow::filling() const { return fill_ != nullptr; }

void VoucherBookWindow::stopFill()
{
    if (!fill_)
        return;
    fillTimer_->stop();
    fill_.reset();
    progressEnd();
}

void VoucherBookWindow::finishFill()
{
    if (!fill_)
        return;
    if (fill_->thread.joinable())
        fill_->thread.join();
    takeFill();
}

void VoucherBookWindow::runLines(const QString& where, const QVariantList& params, const QDateTime& from,
                                 const QDateTime& to, int nullCheck, const QString& nullCheckField, long rowsAhead)
{
    stopFill();
    dao::Database& db = require(connections().OrganisationDatabase);
    const QString sql = QStringLiteral("Select ") + lineColumns() + where +
                        QStringLiteral(" Order By Tran.Date, Tran.VoucherID, Tran.DC");
    // A failed fill shows no totals of another.
    lines_.clear();
    lv1->lines()->setRows(0, [this](int r, int c) { return cellText(r, c); });
    txtTotalDr->clear();
    txtTotalCr->clear();
    std::unique_ptr<dao::ReadParts> parts;
    if (dao::ReadParts::worthAThread(rowsAhead >= 0 ? rowsAhead : dao::ReadParts::rowsOf(db, "Tran"))) {
        parts = std::make_unique<dao::ReadParts>(db, 2);
        if (parts->count() < 2)
            parts.reset();
    }
    if (!parts) {
        auto rs = db.OpenRecordset(sql, params);
        // A search through the index gives few rows: the progress counts them
        // as they are; otherwise the period's postings stand for them.
        const auto rowsOfQuery = [&] {
            auto n = db.OpenRecordset(QStringLiteral("Select Count(*) As n From Tran Left Join Voucher On Voucher.VoucherID ="
                                                     " Tran.VoucherID") + where,
                                      params);
            return long(vb::CDbl(n->Fields(0).Value()));
        };
        progressStart(rs->Eof() ? 0 : rowsAhead >= 0 ? rowsOfQuery() : postingsBetween(from, to));
        std::vector<Line> lines;
        TextPool pool;
        LineReader reader(narration_, nullCheck, nullCheckField, db, lines, pool);
        const auto take = [this](BookLine&& l) { lines_.append(std::move(l)); };
        const auto publish = qScopeGuard([&] {
            reader.handSettled(take);
            lv1->lines()->appendRows(int(lines_.size()));
        });
        reader.read(*rs, [&] {
            progressStep(reader.done);
            if (lines.size() >= 2048)
                reader.handSettled(take);
            return true;
        });
        txtTotalDr->setText(indianAmount(reader.debit));
        txtTotalCr->setText(indianAmount(reader.credit));
        ranFrom_ = from;
        ranTo_ = to;
        progressEnd();
        linesEnded();
        return;
    }
    fill_ = std::make_unique<Fill>();
    fill_->parts = std::move(parts);
    fill_->from = from;
    fill_->to = to;
    Fill* f = fill_.get();
    const Narration narration = narration_;
    f->thread = std::thread([f, sql, params, from, to, nullCheck, nullCheckField, narration] {
        dao::Database& on = (*f->parts)[1];
        std::vector<Line> lines;
        TextPool pool;
        LineReader reader(narration, nullCheck, nullCheckField, on, lines, pool);
        // Hands the settled lines over; at the end the totals and the error.
        const auto handOver = [&](bool ended, std::exception_ptr error) {
            std::vector<BookLine> settled;
            reader.handSettled([&](BookLine&& l) { settled.push_back(std::move(l)); });
            const std::lock_guard lock(f->mutex);
            f->lines.insert(f->lines.end(), std::make_move_iterator(settled.begin()), std::make_move_iterator(settled.end()));
            if (ended) {
                f->debit = reader.debit;
                f->credit = reader.credit;
                f->error = error;
                f->ended = true;
            }
        };
        try {
            auto rs = on.OpenRecordset(sql, params);
            // Counted once the first screen is on its way.
            const auto count = [&] {
                auto n = on.OpenRecordset(QStringLiteral("Select Count(*) As n From Tran Where Date Between ? And ?"),
                                          {from, to});
                f->rows = long(vb::CDbl(n->Fields(0).Value()));
            };
            if (rs->Eof())
                f->rows = 0;
            long lastHanded = 0;
            reader.read(*rs, [&] {
                f->done = reader.done;
                if (reader.done - lastHanded >= 2048 || (lastHanded == 0 && reader.done >= 64)) {
                    lastHanded = reader.done;
                    handOver(false, nullptr);
                    if (f->rows < 0)
                        count();
                }
                return !f->stop.load();
            });
            if (f->rows < 0 && !f->stop)
                count();
            handOver(true, nullptr);
        } catch (...) {
            handOver(true, f->stop ? nullptr : std::current_exception());
        }
    });
    // Busy from the start: the count of the rows comes with the first of them.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->show();
    if (!fillTimer_) {
        fillTimer_ = new QTimer(this);
        fillTimer_->setInterval(30);
        connect(fillTimer_, &QTimer::timeout, this, [this] { forms::guard(this, [this] { takeFill(); }); });
    }
    fillTimer_->start();
}

void VoucherBookWindow::takeFill()
{
    Fill* f = fill_.get();
    if (!f)
        return;
    std::vector<BookLine> lines;
    bool ended = false;
    {
        const std::lock_guard lock(f->mutex);
        lines.swap(f->lines);
        ended = f->ended;
    }
    if (!f->progressShown && f->rows >= 0) {
        progressStart(f->rows);
        f->progressShown = true;
    }
    if (!lines.empty()) {
        for (BookLine& l : lines)
            lines_.append(std::move(l));
        lv1->lines()->appendRows(int(lines_.size()));
    }
    progressStep(f->done);
    if (!ended)
        return;
    fillTimer_->stop();
    if (f->thread.joinable())
        f->thread.join();
    const std::exception_ptr error = f->error;
    const qint64 debit = f->debit, credit = f->credit;
    const QDateTime from = f->from, to = f->to;
    fill_.reset();
    if (error) {
        // As a fill on the window's thread fails: the lines read stay, the
        // totals stay empty and the progress shows where it stopped.
        linesEnded();
        std::rethrow_exception(error);
    }
    txtTotalDr->setText(indianAmount(debit));
    txtTotalCr->setText(indianAmount(credit));
    ranFrom_ = from;
    ranTo_ = to;
    progressEnd();
    linesEnded();
}

QString VoucherBookWindow::cellText(int row, int column) const
{
    const BookLine* line = nullptr;
    try {
        line = &lines_.at(size_t(row));
    } catch (const vb::Error&) {
        return {};   // a block not read back shows empty, as the print then says
    }
    const BookLine& l = *line;
    switch (column) {
    case 0:
        return vb::CStr(l.voucherId);
    case 1:
        return l.first ? dayText(l.day) : QString();
    case 2:
        return l.first ? l.type : QString();
    case 3:
        return l.first ? vb::CStr(l.voucherId) : QString();
    case 4:
        return l.account;
    case 5:
        return l.dc == 'D' ? indianAmount(l.paise) : QString();
    case 6:
        return l.dc == 'C' ? indianAmount(l.paise) : QString();
    case 7:
        return l.narration;
    default:
        return {};
    }
}

void VoucherBookWindow::printBook()
{
    if (filling()) {
        // The lines still being read are all printed.
        const forms::WaitCursor busy;
        finishFill();
    }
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
