// The library's four lists: the list of books, the issue and receive
// registers and a member's book ledger, their searches and the export.

#include "school/frmLibrary.h"
#include "school/LibraryBuilder.h"

#include "common/Connections.h"
#include "common/ShowError.h"
#include "common/modListView.h"
#include "controls/button/DrawnButton.h"
#include "members/memberWidgets.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace palvo {

using controls::DrawnButton;
using forms::ModelListView;
using forms::dialogs;
using memberWidgets::text;
using namespace vb;

namespace {

constexpr auto L = ModelListView::lvwColumnLeft;
constexpr auto R = ModelListView::lvwColumnRight;
constexpr auto C = ModelListView::lvwColumnCenter;

// A Null or Empty date gives an empty string, so an unset date shows as a blank cell.
QString shortDate(const QVariant& v)
{
    return IsNullOrEmpty(v) ? QString() : v.toDateTime().toString(QStringLiteral("dd-MM-yyyy"));
}

// Adds "And [column] Like ?" for a search box holding text; the column comes
// from the pair's fixed choices, never from the combo's text itself.
void addSearch(QString& sql, QVariantList& params, const QStringList& choices, const QComboBox* column, const QLineEdit* box)
{
    // An empty box adds neither text nor value, which keeps the number of "?" marks equal to the
    // number of parameters.
    if (box->text().isEmpty())
        return;
    const int i = choices.indexOf(column->currentText());
    if (i < 0)
        return;
    // The condition and its value are added together because parameters are matched by position.
    // With Title chosen and text in the box, the SQL gains " And [Title] Like ?" and the list
    // gains one pattern. A caller must therefore have put the values for its own earlier "?" marks
    // into params already.
    sql += QStringLiteral(" And [") + choices.at(i) + QStringLiteral("] Like ?");
    params << memberWidgets::beginsWithPattern(box->text());
}

// A row is kept as one UTF-8 text, its cells parted by the unit separator:
// one string a row rather than one a cell, as a list can hold every book,
// and a cell is decoded only when the list shows it.
constexpr char kCellBreak = 0x1F;

// Finds a cell by stepping over one separator for each column before it. In a row of "7", "12" and
// "Physics" the separators stand at bytes 1 and 4, so column 2 starts at byte 5; no further
// separator follows, and the cell runs to the end of the row at byte 12.
QString cellOf(const QByteArray& row, int column)
{
    qsizetype start = 0;
    for (int c = 0; c < column; ++c) {
        start = row.indexOf(kCellBreak, start);
        // A row with fewer cells than the column asked for yields an empty cell instead of reading
        // past its end.
        if (start < 0)
            return {};
        ++start;
    }
    const qsizetype end = row.indexOf(kCellBreak, start);
    return QString::fromUtf8(row.constData() + start, (end < 0 ? row.size() : end) - start);
}

// Appends cell `i` of the current row as the boxes show it: Null as "",
// numbers in their plain text form; a date column as "dd-MM-yyyy".
void appendCell(QByteArray& row, const dao::Recordset& rs, int i, bool date = false)
{
    // The column number is tested as well as the row's length. When cell 0 is Null the row is
    // still empty at column 1, and without the i > 0 test that separator would be lost and the
    // later cells would move one column to the left.
    if (!row.isEmpty() || i > 0)
        row += kCellBreak;
    dao::Recordset::Cell cell;
    // Null, text and whole numbers are written straight from the peeked cell, without building a
    // QVariant. Text bytes go in unchanged, and cellOf later decodes them as UTF-8. Dates and the
    // remaining kinds fall through to the slower route below.
    if (!date && rs.peek(i, cell)) {
        switch (cell.kind) {
        case dao::Recordset::Cell::Null:
            return;
        case dao::Recordset::Cell::Text:
            row.append(cell.text.data(), cell.text.size());
            return;
        case dao::Recordset::Cell::Integer:
            row += QByteArray::number(cell.integer);
            return;
        default:
            break;
        }
    }
    const QVariant v = const_cast<dao::Recordset&>(rs).Fields(i).Value();
    row += (date ? shortDate(v) : text(v)).toUtf8();
}

// Hands the list a row count and a function that cuts out one cell on request. The function refers
// to the vector and does not copy it, so the fill methods pass vectors owned by the form and not
// local ones.
void publish(ModelListView* list, const std::vector<QByteArray>& rows)
{
    list->lines()->setRows(int(rows.size()), [&rows](int r, int c) { return cellOf(rows[size_t(r)], c); });
}

} // namespace

// Keeps the picker's calendar day and sets the time to midnight, marked as UTC. The time of day
// held by a picker thus cannot shift the ends of the Between ranges in fillRegister and
// FillBookLedger.
QDateTime frmLibrary::dayOf(const forms::DatePicker* p) { return QDateTime(p->Value().date(), QTime(0, 0), Qt::UTC); }

// The same list fills both search combos and is searched by addSearch, so a chosen entry is found
// again by its text. The names go into the SQL between brackets, so each entry has to be the exact
// name of a column in Book.
const QStringList& frmLibrary::bookSearchColumns()
{
    static const QStringList c{QStringLiteral("AccessionNo"), QStringLiteral("Author"), QStringLiteral("Edition"),
                               QStringLiteral("ISBN"), QStringLiteral("Publisher"), QStringLiteral("Subject"),
                               QStringLiteral("Title"), QStringLiteral("Topic")};
    return c;
}

// Plays the same part for both registers, whose searches run on BookVoucher; an entry added here
// must be a column of that table.
const QStringList& frmLibrary::registerSearchColumns()
{
    static const QStringList c{QStringLiteral("AccessionNo"), QStringLiteral("Name"), QStringLiteral("RollNo"),
                               QStringLiteral("Title"), QStringLiteral("Author"), QStringLiteral("Publisher"),
                               QStringLiteral("Edition")};
    return c;
}

QFrame* frmLibrary::buildListOfBooks()
{
    LibraryBuilder make(this);
    QFrame* f = make.frame("fraListOfBooks");
    auto* g = new QGridLayout(f);
    g->addWidget(make.title(QStringLiteral("LIST OF BOOKS")), 0, 0, 1, 4);
    cboSearch = make.combo("cboSearch", false);
    cboSearch1 = make.combo("cboSearch1", false);
    for (QComboBox* c : {cboSearch, cboSearch1})
        c->addItems(bookSearchColumns());
    txtSearch = make.box("txtSearch");
    txtSearch1 = make.box("txtSearch1");
    g->addWidget(cboSearch, 1, 0);
    g->addWidget(txtSearch, 1, 1);
    g->addWidget(cboSearch1, 1, 2);
    g->addWidget(txtSearch1, 1, 3);
    lv1 = make.list("lv1");
    // The headers stand in the order of the columns selected in FillBookList, as cells are matched
    // to headers by position alone. A column added or moved here needs the same change there and
    // in that method's count of 22. BookID has width 0: it travels with the row without being
    // seen.
    const struct { const char* h; double w; } cols[] = {
        {"BookID", 0}, {"Acc No.", 1000}, {"Barcode ID", 2000}, {"Title", 2000}, {"Author", 1500}, {"Subject", 1500},
        {"Publisher", 2000}, {"Edition", 1000}, {"Year", 1000}, {"Pages", 1000}, {"Vol", 1000}, {"Source", 1000},
        {"Bill No.", 1000}, {"Dt", 1000}, {"Cost", 1000}, {"Book No", 1440}, {"Class", 1000}, {"Withdrawl No", 1000},
        {"Remarks", 1440}, {"Location", 1440}, {"Topic", 1440}, {"ISBN", 1440}};
    for (const auto& c : cols)
        lv1->addColumnHeader(QString::fromLatin1(c.h), c.w);
    g->addWidget(lv1, 2, 0, 1, 4);
    // In this frame the box shows the number of books listed, written by FillBookList after each
    // search, and not an amount of money.
    txtNetFees = make.box("txtNetFees");
    txtNetFees->setReadOnly(true);
    g->addWidget(make.label(QStringLiteral("Total No. of Books")), 3, 2, Qt::AlignRight);
    g->addWidget(txtNetFees, 3, 3);
    g->setRowStretch(2, 1);
    return f;
}

// Builds either register from one layout. The widgets are held in local variables until the end,
// where they are stored in the set of members belonging to the chosen register; fillRegister later
// picks between the same two sets.
QFrame* frmLibrary::buildRegister(bool issue)
{
    LibraryBuilder make(this);
    QFrame* f = make.frame(issue ? "fraBookIssueRegister" : "fraBookReceiveRegister");
    auto* g = new QGridLayout(f);
    g->addWidget(make.title(issue ? QStringLiteral("BOOK ISSUE REGISTER") : QStringLiteral("BOOK RECEIVE REGISTER")), 0, 0, 1, 4);
    forms::DatePicker* from = make.picker(issue ? "dtpFromDate" : "dtpFromDate1");
    forms::DatePicker* to = make.picker(issue ? "dtpToDate" : "dtpToDate1");
    QComboBox* c1 = make.combo(issue ? "cboSearch2" : "cboSearch4", false);
    QComboBox* c2 = make.combo(issue ? "cboSearch3" : "cboSearch5", false);
    for (QComboBox* c : {c1, c2})
        c->addItems(registerSearchColumns());
    QLineEdit* s1 = make.box(issue ? "txtSearch2" : "txtSearch4");
    QLineEdit* s2 = make.box(issue ? "txtSearch3" : "txtSearch5");
    g->addWidget(make.label(QStringLiteral("From")), 1, 0);
    g->addWidget(from, 1, 1);
    g->addWidget(make.label(QStringLiteral("To")), 1, 2);
    g->addWidget(to, 1, 3);
    g->addWidget(c1, 2, 0);
    g->addWidget(s1, 2, 1);
    g->addWidget(c2, 2, 2);
    g->addWidget(s2, 2, 3);
    ModelListView* list = make.list(issue ? "lv2" : "LV3");
    // These twelve headers are common to both registers and match cells 0 to 11 of the rows made
    // in fillRegister. The issue register then has one more, 13 in all, and the receive register
    // three more, 15 in all.
    const struct { const char* h; double w; ModelListView::ColumnAlignment a; } cols[] = {
        {"VoucherID", 0, L}, {"Date", 1300, C}, {"Sr No.", 1000, L}, {"Card No.", 1000, L}, {"Acc No.", 1200, L},
        {"Name", 3000, L}, {"Roll No.", 1000, L}, {"Title", 3000, L}, {"Author", 2000, L}, {"Subject", 1500, L},
        {"Publisher", 1500, R}, {"Edition", 1400, R}};
    for (const auto& c : cols)
        list->addColumnHeader(QString::fromLatin1(c.h), c.w, c.a);
    if (issue) {
        list->addColumnHeader(QStringLiteral("Year"), 1000);
    } else {
        list->addColumnHeader(QStringLiteral("Days Delayed"), 1000);
        list->addColumnHeader(QStringLiteral("Total Fine"), 1000, R);
        list->addColumnHeader(QStringLiteral("Rec. No."), 1000);
    }
    g->addWidget(list, 3, 0, 1, 4);
    g->setRowStretch(3, 1);
    if (issue) {
        dtpFromDate = from, dtpToDate = to, cboSearch2 = c1, cboSearch3 = c2, txtSearch2 = s1, txtSearch3 = s2, lv2 = list;
    } else {
        dtpFromDate1 = from, dtpToDate1 = to, cboSearch4 = c1, cboSearch5 = c2, txtSearch4 = s1, txtSearch5 = s2, LV3 = list;
    }
    return f;
}

// Builds the ledger of one member. lookUpLedgerMember fills the member's boxes, and FillBookLedger
// then uses the stored id and the two dates when cmdOK is clicked.
QFrame* frmLibrary::buildLedger()
{
    LibraryBuilder make(this);
    QFrame* f = make.frame("fraBookLedger");
    auto* g = new QGridLayout(f);
    g->addWidget(make.title(QStringLiteral("BOOKS LEDGER")), 0, 0, 1, 6);
    txtCardNo = make.box("txtCardNo");
    txtName = make.box("txtName");
    txtGroupName = make.box("txtGroupName");
    txtRollNo = make.box("txtRollNo");
    // Holds the member's AccountID out of sight. FillBookLedger selects by this id and not by the
    // admission number typed in txtCardNo.
    txtCardID = make.box("txtCardID", f);
    txtCardID->hide();
    dtpFromDate2 = make.picker("dtpFromDate2");
    dtpToDate2 = make.picker("dtpToDate2");
    cmdOK = make.button("cmdOK", QString());
    controls::makePictureButton(cmdOK, style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdOK->setFixedSize(40, 30);
    g->addWidget(make.label(QStringLiteral("Admission No.")), 1, 0);
    g->addWidget(txtCardNo, 1, 1);
    g->addWidget(make.label(QStringLiteral("Name")), 1, 2);
    g->addWidget(txtName, 1, 3, 1, 3);
    g->addWidget(make.label(QStringLiteral("Class")), 2, 0);
    g->addWidget(txtGroupName, 2, 1);
    g->addWidget(make.label(QStringLiteral("Roll No.")), 2, 2);
    g->addWidget(txtRollNo, 2, 3);
    g->addWidget(make.label(QStringLiteral("From")), 3, 0);
    g->addWidget(dtpFromDate2, 3, 1);
    g->addWidget(make.label(QStringLiteral("To")), 3, 2);
    g->addWidget(dtpToDate2, 3, 3);
    g->addWidget(cmdOK, 3, 4);
    lv4 = make.list("lv4");
    const struct { const char* h; double w; ModelListView::ColumnAlignment a; } cols[] = {
        {"Sr No.", 800, L}, {"ID", 0, L}, {"Author", 2000, R}, {"Title", 3000, R}, {"Acc. No.", 2000, R},
        {"Issue Dt.", 1500, L}, {"Ret. Dt.", 1500, R}, {"Days Del.", 1500, R}, {"Fine", 1500, R}, {"Rec, No.", 1200, L},
        {"Remarks", 2000, L}};
    for (const auto& c : cols)
        lv4->addColumnHeader(QString::fromLatin1(c.h), c.w, c.a);
    g->addWidget(lv4, 4, 0, 1, 6);
    g->setRowStretch(4, 1);
    g->setColumnStretch(5, 1);
    return f;
}

// Wires up the widgets of all four lists, so the build methods must have run first: hooks are set
// on the stored pointers, and the test against LV3 below is made while connecting.
void frmLibrary::connectLists()
{
    // Each change of the text reads the list again from the database, with the conditions of both
    // search boxes of that list applied together.
    for (QLineEdit* b : {txtSearch, txtSearch1})
        hooks(b).Change = [this] { FillBookList(); };
    for (QLineEdit* b : {txtSearch2, txtSearch3})
        hooks(b).Change = [this] { FillIssueRegister(); };
    for (QLineEdit* b : {txtSearch4, txtSearch5})
        hooks(b).Change = [this] { FillReceiveRegister(); };
    // Enter only looks the member up and fills the boxes; the ledger itself is read by cmdOK.
    hooks(txtCardNo).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn)
            lookUpLedgerMember();
    };
    hooks(cmdOK).Click = [this] { FillBookLedger(); };

    // Enter or Space on the list of books, the issue register and the ledger
    // opens the row as a double-click does; the receive register by the mouse only.
    const auto opens = [this](ModelListView* list, std::function<void()> open) {
        connect(list, &QAbstractItemView::doubleClicked, this, [this, open] { forms::guard(this, open); });
        if (list != LV3)
            hooks(list).KeyDown = [open](int& KeyCode, int) {
                if (KeyCode == vbKeyReturn || KeyCode == vbKeySpace)
                    open();
            };
    };
    // Wraps an action so that a vb::Error from it is shown to the user and goes no further. The
    // action is captured by value because the hooks keep it long after connectLists has returned.
    const auto reported = [](std::function<void()> f) {
        return [f] {
            try {
                f();
            } catch (const vb::Error& e) {
                ShowError(e.Number(), e.Description());
            }
        };
    };
    opens(lv1, reported([this] { openBookRow(); }));
    // Column 0 of lv2 and column 1 of lv4 are the zero-width columns that hold BookVoucherID,
    // which is why the two calls differ in that number.
    opens(lv2, reported([this] { openIssueRow(lv2, 0, 5); }));
    opens(lv4, reported([this] { openIssueRow(lv4, 1, 7); }));
    opens(LV3, reported([this] { openReceiveRow(); }));
}

void frmLibrary::FillBookList()
{
    books_.clear();
    try {
        // "Where 1 = 1" is true for each book and is there so that addSearch can append its
        // conditions with "And" whether one, both or neither of the boxes is filled.
        QString sql = QStringLiteral("Select BookID, AccessionNo, Barcode, Title, Author, Subject, Publisher, Edition,"
                                     " [Year], Pages, Vol, [Source], BillNo, [Date], Cost, BookNo, [Class], WithdrawlNo,"
                                     " Remarks, Location, Topic, ISBN From Book Where 1 = 1");
        QVariantList params;
        addSearch(sql, params, bookSearchColumns(), cboSearch, txtSearch);
        addSearch(sql, params, bookSearchColumns(), cboSearch1, txtSearch1);
        auto rs = db().OpenRecordset(sql + QStringLiteral(" Order By AccessionNo, Title"), params);
        qsizetype width = 0;   // the last row's: one allocation a row, not one a cell
        for (; !rs->Eof(); rs->MoveNext()) {
            QByteArray row;
            // The previous row's length serves as the estimate for this one, with 16 bytes to
            // spare; a longer row still fits, at the cost of another allocation. The first row
            // starts from an estimate of 0 and so reserves 16.
            row.reserve(width + 16);
            for (int i = 0; i < 22; ++i)
                appendCell(row, *rs, i);
            width = row.size();
            books_.push_back(std::move(row));
        }
    } catch (const vb::Error& e) {
        // The rows read before the failure are shown and counted before the error is reported, so
        // the list and the total agree with books_ while the message is open.
        publish(lv1, books_);
        txtNetFees->setText(QString::number(books_.size()));
        vendorError(e.Number(), e.Description());
        return;
    }
    publish(lv1, books_);
    txtNetFees->setText(QString::number(books_.size()));
}

// Fills either register from BookVoucher: it picks the vector, list, dates and search boxes by the
// flag, and tells issues from receipts by TransactionType.
void frmLibrary::fillRegister(bool issue)
{
    std::vector<QByteArray>& rows = issue ? issues_ : receives_;
    ModelListView* list = issue ? lv2 : LV3;
    rows.clear();
    try {
        QString sql = QStringLiteral("Select BookVoucherID, [Date], SrNo, CardNo, AccessionNo, Name, RollNo, Title, Author,"
                                     " Subject, Publisher, TotalFine, Remarks From BookVoucher"
                                     " Where [Date] Between ? And ? And TransactionType = ?");
        // The two dates and the type fill the first three "?" marks of the statement, so they must
        // be in the list before addSearch appends the search patterns.
        QVariantList params{dayOf(issue ? dtpFromDate : dtpFromDate1), dayOf(issue ? dtpToDate : dtpToDate1),
                            issue ? QStringLiteral("Issue") : QStringLiteral("Receive")};
        addSearch(sql, params, registerSearchColumns(), issue ? cboSearch2 : cboSearch4, issue ? txtSearch2 : txtSearch4);
        addSearch(sql, params, registerSearchColumns(), issue ? cboSearch3 : cboSearch5, issue ? txtSearch3 : txtSearch5);
        // SrNo orders the entries within a day, and BookVoucherID settles ties so that equal
        // numbers keep the same order at each refill.
        auto rs = db().OpenRecordset(sql + QStringLiteral(" Order By [Date], SrNo, BookVoucherID"), params);
        for (; !rs->Eof(); rs->MoveNext()) {
            QByteArray row;
            // Column 1 is [Date] and is the one cell written through shortDate.
            for (int i = 0; i <= 10; ++i)
                appendCell(row, *rs, i, i == 1);
            // Cells 0 to 10 are filled at this point. The two separators open cells 11 and 12 and
            // leave them empty, which completes the 13 cells of an issue row; in a receive row the
            // next appendCell adds its own separator, so TotalFine lands in cell 13, under "Total
            // Fine".
            row += kCellBreak;   // Edition and Year or Days Delayed: left empty
            row += kCellBreak;
            if (!issue) {
                appendCell(row, *rs, 11);
                appendCell(row, *rs, 12);
            }
            rows.push_back(std::move(row));
        }
    } catch (const vb::Error& e) {
        publish(list, rows);
        // showError and ShowError are two different functions whose names differ only in the case
        // of the first letter; the issue register uses the first and the receive register the
        // second.
        if (issue)
            showError(e.Number(), e.Description());
        else
            ShowError(e.Number(), e.Description());
        return;
    }
    publish(list, rows);
}

void frmLibrary::FillIssueRegister() { fillRegister(true); }

void frmLibrary::FillReceiveRegister() { fillRegister(false); }

// Lists the books issued to the member within the dates, and for each issue looks up the entry
// whose IssueID points back to it to show how the book was returned.
void frmLibrary::FillBookLedger()
{
    ledger_.clear();
    // The list is emptied before anything can return or fail, so with no member chosen it does not
    // go on showing an earlier member's books.
    publish(lv4, ledger_);
    try {
        const double card = Val(txtCardID->text());
        if (txtCardID->text().isEmpty())
            return;
        auto rs = db().OpenRecordset(QStringLiteral("Select * From BookVoucher Where TransactionType = 'Issue' And CardID = ?"
                                                    " And [Date] Between ? And ? Order By [Date]"),
                                     {card, dayOf(dtpFromDate2), dayOf(dtpToDate2)});
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant id = rs->Fields(QStringLiteral("BookVoucherID")).Value();
            // These six cells and the five added below make up the 11 columns of lv4. They are
            // joined with the same separator that appendCell writes, so cellOf can read ledger
            // rows too.
            QStringList row{QString::number(++n), text(id), text(rs->Fields(QStringLiteral("Author")).Value()),
                            text(rs->Fields(QStringLiteral("Title")).Value()),
                            text(rs->Fields(QStringLiteral("AccessionNo")).Value()),
                            shortDate(rs->Fields(QStringLiteral("Date")).Value())};
            auto ret = db().OpenRecordset(QStringLiteral("Select [Date], DaysDelayed, TotalFine, Remarks From BookVoucher"
                                                         " Where IssueID = ? Order By BookVoucherID"),
                                          {id});
            // No entry points back to this issue, so the book has no recorded return and the five
            // return columns show dashes. Where several entries do, the one with the lowest
            // BookVoucherID is used.
            if (ret->Eof())
                row << QStringLiteral("---") << QStringLiteral("---") << QStringLiteral("---") << QStringLiteral("---")
                    << QStringLiteral("---");
            else
                row << shortDate(ret->Fields(0).Value()) << text(ret->Fields(1).Value()) << text(ret->Fields(2).Value())
                    << QString() << text(ret->Fields(3).Value());
            ledger_.push_back(row.join(QChar(kCellBreak)).toUtf8());
        }
    } catch (const vb::Error& e) {
        publish(lv4, ledger_);
        ShowError(e.Number(), e.Description());
        return;
    }
    publish(lv4, ledger_);
}

void frmLibrary::lookUpLedgerMember()
{
    if (txtCardNo->text().isEmpty()) {
        txtCardNo->setFocus();
        return;
    }
    auto rs = db().OpenRecordset(QStringLiteral("Select * From Account Where RegnNo = ?"), {txtCardNo->text()});
    if (rs->Eof()) {
        dialogs().MsgBox(QStringLiteral("Admission No. does not exist"), vbOKOnly);
        txtCardNo->setFocus();
        return;
    }
    txtCardID->setText(text(rs->Fields(QStringLiteral("AccountID")).Value()));
    txtName->setText(text(rs->Fields(QStringLiteral("FirstName")).Value()));
    // Class and section share one box: class "V" with section "A" shows as "V (A)".
    txtGroupName->setText(text(rs->Fields(QStringLiteral("ClassName")).Value()) + QStringLiteral(" (") +
                          text(rs->Fields(QStringLiteral("SectionName")).Value()) + QStringLiteral(")"));
    txtRollNo->setText(text(rs->Fields(QStringLiteral("RollNo")).Value()));
}

// Exports the list whose menu button is current. The title of a register or ledger also names the
// period from its own pair of date pickers, while the list of books has no period. With none of
// the four buttons current, nothing is exported.
void frmLibrary::cmdExcel_Click()
{
    const auto period = [](const forms::DatePicker* from, const forms::DatePicker* to) {
        return QStringLiteral(" FROM ") + from->Value().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" TO ") +
               to->Value().toString(QStringLiteral("dd-MM-yyyy"));
    };
    if (currentIs(cmdListOfBooks))
        ExportListViewToExcel(lv1, QStringLiteral("LIST OF BOOKS"));
    else if (currentIs(cmdBookIssueRegister))
        ExportListViewToExcel(lv2, QStringLiteral("BOOKS ISSUED") + period(dtpFromDate, dtpToDate));
    else if (currentIs(cmdBookReceiveRegister))
        ExportListViewToExcel(LV3, QStringLiteral("BOOKS RECEIVED REGISTER") + period(dtpFromDate1, dtpToDate1));
    else if (currentIs(cmdBookLedger))
        ExportListViewToExcel(lv4, QStringLiteral("BOOKS LEDGER OF ") + txtCardNo->text() + period(dtpFromDate2, dtpToDate2));
}

} // namespace palvo
