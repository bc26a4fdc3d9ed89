/*
 * Shows an account as two lists side by side on a given day and prints both through the Printing
 * table. FinalList keeps its rows as text, and TwoListPrint pairs the rows of two such lists into
 * staged records for the report viewer. FinalAccountWindow supplies the widgets, the date and the
 * drill-down events, and showAt opens or reuses a window for a day. DebitCreditWindow adds the
 * build cycle: clear, read the balances, let buildAccount fill the lists and sums, then show the
 * totals. The date of the last build is kept, and the print takes its title from it.
 */
#include "books/FinalAccounts.h"

#include "common/Connections.h"
#include "common/modAccounts.h"
#include "common/DateBoxKeyPress.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/MainWindow.h"
#include "common/QuerySupport.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modDateFunctions.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/Errors.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Units.h"
#include "platform/vb/vb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace palvo {

using queries::organisationDb;

// --- FinalList ---------------------------------------------------------------

FinalList::FinalList(const QString& name, QStringList headers, QWidget* parent) : forms::ModelListView(parent)
{
    setObjectName(name);
    // The first two columns are left-aligned and the rest right-aligned for amounts; the first
    // starts with no width.
    for (int c = 0; c < headers.size(); ++c)
        addColumnHeader(headers[c], c == 0 ? 0 : 1440, c == 0 || c == 1 ? lvwColumnLeft : lvwColumnRight);
    // The list stores no text itself: it asks cell for what it shows, so rows_ is the one copy of
    // the data.
    lines()->setRows(0, [this](int r, int c) { return cell(r, c); });
}

// Widths are in twips, 1440 to the inch, given from the first column on. Zero or less hides a
// column without losing its text: {0, 5200, 2000} hides the account ID, which cell still returns.
void FinalList::setWidths(std::initializer_list<double> twips)
{
    int c = 0;
    for (double w : twips) {
        setColumnHidden(c, w <= 0);
        if (w > 0)
            setColumnWidth(c, forms::twipsToPixels(w));
        ++c;
    }
}

void FinalList::addRow(const QStringList& cells)
{
    // The row is stored before the list hears of it, so a cell asked for at once is found. The
    // call passes the new total, not the number added.
    rows_.push_back(cells);
    lines()->appendRows(int(rows_.size()));
}

void FinalList::clearRows()
{
    rows_.clear();
    lines()->setRows(0, [this](int r, int c) { return cell(r, c); });
}

// A position outside the data gives an empty text, which also covers rows with fewer cells than
// the list has columns.
QString FinalList::cell(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= rows_[size_t(row)].size())
        return QString();
    return rows_[size_t(row)][column];
}

// Rounds before formatting, with VB's rule of halves to the even digit: 0.125 becomes 0.12.
QString amountText(double amount, const QString& key)
{
    return vb::CStr(FormatValue(vb::Round(amount, 2), key));
}

// A setting that is Null or Empty reads as an empty text, so callers need no Null test.
QString optionText(const QString& column)
{
    const QVariant v = queries::optionsSetting(organisationDb(), column);
    return vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v);
}

// --- The two-list print --------------------------------------------------------

namespace {

// One record for Printing: the nth value belongs to the nth column. set does not look for an
// earlier entry, so a column may be set once per record, or the Insert would name it twice.
struct Staged {
    QStringList columns;
    QVariantList values;
    void set(const QString& column, const QVariant& value)
    {
        columns << column;
        values << value;
    }
};

// The organisation's letterhead as the header form writes it: the short form
// bare, the full form with C10 too (each tax line only when set).
std::vector<std::pair<QString, QVariant>> companyHeader(dao::Database& db, TwoListPrint::Header form)
{
    if (form == TwoListPrint::Header::None)
        return {};
    StagedColumns out = letterheadColumns(db);
    // The short form goes out as read, blank columns included.
    if (form == TwoListPrint::Header::Short)
        return out;
    const auto blank = [](const QVariant& v) { return vb::IsNullOrEmpty(v) || vb::CStr(v).isEmpty(); };
    // Full form: C8 and C9 are dropped when blank, so the record does not name them at all, and a
    // filled C15 is repeated as C10.
    std::erase_if(out, [&](const auto& c) { return (c.first == u"C8" || c.first == u"C9") && blank(c.second); });
    QVariant pan;
    for (const auto& [column, value] : out)
        if (column == u"C15")
            pan = value;
    if (!blank(pan))
        out.emplace_back(QStringLiteral("C10"), vb::CStr(pan));
    return out;
}

} // namespace

// List a leads: when it has no rows nothing is staged, Printing keeps its contents and the result
// is false. Otherwise all records are collected in memory first and the table is touched only
// afterwards.
bool TwoListPrint::run() const
{
    if (a.list->rowCount() == 0)
        return false;
    dao::Database& db = organisationDb();
    const auto full = companyHeader(db, pairHeader);
    const auto tail = companyHeader(db, tailHeader);
    // With no rowTest set, all rows pass.
    const auto passes = [this](const FinalList& l, int row) { return !rowTest || rowTest(l, row); };
    std::vector<Staged> rows;
    // begin opens a record, while copy and finish write to the last one, so each record needs the
    // calls in that order.
    const auto begin = [&] {
        rows.emplace_back();
        rows.back().set(QStringLiteral("T16"), title);
    };
    const auto copy = [&](const Side& s, int row) {
        for (const auto& [column, from] : s.columns)
            rows.back().set(column, s.list->cell(row, from));
    };
    // Title and totals are repeated on each record, with b's total in T6 and a's in T7.
    const auto finish = [&](const std::vector<std::pair<QString, QVariant>>& header) {
        rows.back().set(QStringLiteral("T6"), totalB);
        rows.back().set(QStringLiteral("T7"), totalA);
        for (const auto& [column, value] : header)
            rows.back().set(column, value);
    };
    const int na = a.list->rowCount(), nb = b.list->rowCount();
    const int n = std::min(na, nb);
    // Rows are paired by position. If one of a pair fails the test the other is staged with that
    // half left unset; if both fail there is no record.
    for (int i = 0; i < n; ++i) {
        const bool pa = passes(*a.list, i), pb = passes(*b.list, i);
        if (!pa && !pb)
            continue;
        begin();
        if (pa)
            copy(a, i);
        if (pb)
            copy(b, i);
        finish(full);
    }
    // With 3 rows in a and 5 in b, rows 0 to 2 are paired and rows 3 and 4 of b follow alone with
    // the tail header. At equal lengths the loop below does not run.
    const Side& longer = na > nb ? a : b;
    for (int i = n; i < longer.list->rowCount(); ++i) {
        if (!passes(*longer.list, i))
            continue;
        begin();
        copy(longer, i);
        finish(tail);
    }
    {
        dao::Transaction tx(db);
        // Empties the table first, so the report finds the records of this run alone.
        ExecuteSql(QStringLiteral("Delete From Printing"));
        for (const Staged& r : rows) {
            QStringList marks;
            // Records differ in their columns, so each gets its own statement: T16, T1 and T3 give
            // "(T16,T1,T3) Values (?,?,?)". Binding the values keeps quotes in a name out of the
            // SQL.
            for (qsizetype k = 0; k < r.columns.size(); ++k)
                marks << QStringLiteral("?");
            db.Execute(QStringLiteral("Insert Into Printing (%1) Values (%2)").arg(r.columns.join(u','), marks.join(u',')),
                       r.values);
        }
        tx.Commit();
    }
    // The viewer takes no argument; the report's number travels in the session and has to be set
    // before the call.
    session().ReportNumber = reportNumber;
    ShowReportViewer();
    return true;
}

// --- The window frame -------------------------------------------------------------

FinalAccountWindow::FinalAccountWindow(const Layout& layout)
{
    createHeader(layout.header);
    Label3 = new QLabel(QStringLiteral("At the end of"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtDate = new QLineEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    dtpToDate = new forms::DatePicker(this);
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    dtpToDate->setToolTip(QStringLiteral("Click to Choose Date"));
    txtDate->setFixedWidth(110);
    dtpToDate->setFixedWidth(26);
    lv1 = new FinalList(QStringLiteral("lv1"), layout.columns, this);
    LV2 = new FinalList(QStringLiteral("LV2"), layout.columns, this);
    leftTotal = new QLineEdit(this);
    leftTotal->setObjectName(layout.leftTotalName);
    rightTotal = new QLineEdit(this);
    rightTotal->setObjectName(layout.rightTotalName);
    for (QLineEdit* t : {leftTotal, rightTotal}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
        t->setFixedWidth(150);
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    picGrdClr = new QWidget(this);
    picGrdClr->setObjectName(QStringLiteral("picGrdClr"));
    picGrdClr->hide();
    cmdOK = new DrawnButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = new DrawnButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new DrawnButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    for (DrawnButton* b : {cmdOK, cmdPrint})
        b->setMinimumSize(72, 28);
    // cmdClose is left out of the loop above, as its width is below the minimum set there.
    cmdClose->setFixedSize(36, 28);

    // Swaps only the places of the lists. leftTotal and rightTotal stay with their side of the
    // window, not with lv1 or LV2.
    FinalList* left = layout.lv1OnLeft ? lv1 : LV2;
    FinalList* right = layout.lv1OnLeft ? LV2 : lv1;
    auto* body = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(lblHeader);
    top->addStretch(1);
    top->addWidget(Label3);
    top->addWidget(txtDate);
    top->addWidget(dtpToDate);
    top->addWidget(cmdOK);
    top->addWidget(cmdPrint);
    top->addWidget(cmdClose);
    body->addLayout(top);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(layout.leftCaption, this), 0, 0);
    lists->addWidget(new QLabel(layout.rightCaption, this), 0, 1);
    lists->addWidget(left, 1, 0);
    lists->addWidget(right, 1, 1);
    auto* leftFoot = new QHBoxLayout;
    leftFoot->addStretch(1);
    leftFoot->addWidget(new QLabel(layout.leftTotalCaption, this));
    leftFoot->addWidget(leftTotal);
    auto* rightFoot = new QHBoxLayout;
    rightFoot->addStretch(1);
    rightFoot->addWidget(new QLabel(layout.rightTotalCaption, this));
    rightFoot->addWidget(rightTotal);
    lists->addLayout(leftFoot, 2, 0);
    lists->addLayout(rightFoot, 2, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    lists->setRowStretch(1, 1);
    body->addLayout(lists, 1);
    body->addWidget(ProgressBar1);
    resize(1100, 640);
    setTabOrder({txtDate, dtpToDate, cmdOK, left, right, cmdPrint, cmdClose});

    hooks(cmdOK).Click = [this] { cmdOK_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    hooks(txtDate).Change = [this] { dateChanged(); };
    hooks(txtDate).GotFocus = [this] { txtDate->selectAll(); };
    hooks(txtDate).KeyPress = [](int& KeyAscii) { DateBoxKeyPress(KeyAscii); };
    hooks(txtDate).LostFocus = [this] { txtDate->setText(ParseDateEntry(txtDate, dtpToDate)); };
    // Typing in the box and choosing in the picker both report to dateChanged.
    hooks(dtpToDate).Change = [this] { dateChanged(); };
    hooks(dtpToDate).LostFocus = [this] { txtDate->setText(FormatDisplayDate(dtpToDate->Value())); };
    for (FinalList* list : {lv1, LV2}) {
        // Captures the list so that drillDown knows which of the two was used.
        hooks(list).DblClick = [this, list] { drillDown(list); };
        hooks(list).KeyDown = [this, list](int& KeyCode, int) {
            if (KeyCode == vb::vbKeyReturn || KeyCode == vb::vbKeySpace)
                drillDown(list);
        };
    }
}

void FinalAccountWindow::Form_Load()
{
    ApplyFormColours(this);
    lv1->setBandColor(0xF3F3ED);
    LV2->setBandColor(0xF3F3ED);
    forms::setBackColor(picGrdClr, 0xF3F3ED);
    Move(0, 12);
    OpenOrganisationDatabase();
    // A day left by showAt takes precedence over the default date. This load only sets the date;
    // building is up to the derived window.
    const QVariant to = openAt_.isValid() ? QVariant(openAt_) : GetDefaultToDate();
    if (!vb::IsNullOrEmpty(to))
        dtpToDate->setValue(vb::CDate(to));
    txtDate->setText(FormatDisplayDate(to));
}

// The picker is set before the build because that is where DebitCreditWindow::cmdOK_Click reads
// its date.
void FinalAccountWindow::buildFor(const QDateTime& day)
{
    dtpToDate->setValue(day);
    txtDate->setText(FormatDisplayDate(day));
    cmdOK_Click();
}

// Returns the window now showing the account for the day. formName has to belong to a
// FinalAccountWindow, as the result of the cast is used at once.
FinalAccountWindow* FinalAccountWindow::showAt(const QString& formName, const QDateTime& day)
{
    auto& registry = forms::FormRegistry::instance();
    if (!registry.isRegistered(formName)) {
        // A name without a registration is left to openForm, and the caller gets nullptr, so the
        // result needs a test.
        registry.openForm(formName);
        return nullptr;
    }
    const QList<forms::Form*> open = registry.loadedForms(formName);
    if (!open.isEmpty()) {
        // A window already open is reused, the first if there are several, and rebuilt for the new
        // day.
        auto* w = dynamic_cast<FinalAccountWindow*>(open.front());
        w->Show();
        w->buildFor(day);
        return w;
    }
    auto* w = dynamic_cast<FinalAccountWindow*>(registry.newForm(formName));
    // Must be set before Show, so that Form_Load finds the day. A new window gets no buildFor:
    // DebitCreditWindow, for one, builds at the end of its own load.
    w->openAt_ = day;
    w->Show();
    return w;
}

// A count of zero or less leaves the bar hidden; larger counts are capped to what an int holds.
void FinalAccountWindow::progressStart(long count)
{
    if (count <= 0)
        return;
    ProgressBar1->setRange(0, int(std::min<long>(count, INT_MAX)));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

// Moves one step per call and stops at the maximum, so surplus calls do no harm.
void FinalAccountWindow::progressStep()
{
    if (ProgressBar1->value() < ProgressBar1->maximum())
        ProgressBar1->setValue(ProgressBar1->value() + 1);
}

void FinalAccountWindow::progressEnd() { ProgressBar1->hide(); }

} // namespace palvo

namespace palvo {

// --- The profit and loss and trading frame ---------------------------------------

DebitCreditWindow::DebitCreditWindow(const QString& header, const QString& debitTotalCaption, const Print& print)
    : FinalAccountWindow({header, QStringLiteral("EXPENSES"), QStringLiteral("INCOME"), debitTotalCaption,
                          QStringLiteral("Total Cr."), QStringLiteral("txtTotalDr"), QStringLiteral("txtTotalCr"), true,
                          {QStringLiteral("Account ID"), QStringLiteral("Name"), QStringLiteral("Amount")}})
    , print_(print)
{
    // Second names for the frame's boxes: debit stands on the left under lv1, credit on the right
    // under LV2.
    txtTotalDr = leftTotal;
    txtTotalCr = rightTotal;
    for (FinalList* l : {lv1, LV2})
        l->setWidths({0, 5200, 2000});
}

void DebitCreditWindow::Form_Load()
{
    // The frame's load has to come first, since it puts the date in the picker that the build
    // reads.
    FinalAccountWindow::Form_Load();
    cmdOK_Click();
}

void DebitCreditWindow::Form_Activate()
{
    RegMDIChild(this);
    if (session().BooksNeedRefresh)
        cmdOK_Click();
}

void DebitCreditWindow::addRow(FinalList* list, const QString& id, const QString& name, double amount)
{
    // The order of the cells is fixed by the headers and by cmdPrint_Click, which takes column 1
    // as the name and column 2 as the amount.
    list->addRow({id, name, groupedAmount(amount)});
}

void DebitCreditWindow::cmdOK_Click()
{
    const queries::RaisedErrors raised;   // a figure that cannot be read ends the build in its one box
    const bool built = forms::guard(this, [this] {
        // Totals and lists are emptied before anything is read, so figures of an earlier day never
        // stand beside new ones.
        txtTotalDr->clear();
        txtTotalCr->clear();
        lv1->clearRows();
        LV2->clearRows();
        // Kept apart from the picker, which may be moved after the build: the print is then still
        // titled with the day of the figures shown.
        builtDate_ = dtpToDate->Value();
        double debit = 0, credit = 0;
        // The account and its profit read every account's balance on the day.
        dao::Database& db = require(connections().OrganisationDatabase);
        // Not named again, but it lives to the end of this block and so spans buildAccount.
        const AccountsRead read = AccountsRead::balancesAsOn(db, everyAccountIn(db), builtDate_);
        // Fills the lists and returns the two sums through its arguments, which start at 0.
        buildAccount(debit, credit);
        txtTotalDr->setText(groupedAmount(debit));
        txtTotalCr->setText(groupedAmount(credit));
        progressEnd();
    });
    // An account read half way is no account: after its one box the lists stay empty.
    if (!built) {
        // Clears again because buildAccount may have added rows before the error. The progress bar
        // is hidden here too, as the call inside the block was skipped.
        txtTotalDr->clear();
        txtTotalCr->clear();
        lv1->clearRows();
        LV2->clearRows();
        progressEnd();
    }
}

void DebitCreditWindow::cmdPrint_Click()
{
    forms::guard(this, [this] {
        TwoListPrint p;
        p.title = print_.title + vb::CStr(FormatValue(builtDate_, QStringLiteral("dd-MM-yyyy")));
        // LV2, the income list, goes in as a and fills T1 and T3; lv1 goes in as b and fills T4
        // and T5. The totals must follow the same order, credit as totalA and debit as totalB. The
        // ID in column 0 is not printed.
        p.a = {LV2, {{QStringLiteral("T1"), 1}, {QStringLiteral("T3"), 2}}};
        p.b = {lv1, {{QStringLiteral("T4"), 1}, {QStringLiteral("T5"), 2}}};
        p.totalA = txtTotalCr->text();
        p.totalB = txtTotalDr->text();
        p.pairHeader = TwoListPrint::Header::Full;
        // Applies to the records where one list has run out; paired records carry the full
        // letterhead in either case.
        p.tailHeader = print_.headerOnTailRows ? TwoListPrint::Header::Full : TwoListPrint::Header::None;
        p.reportNumber = 25;
        p.run();
    });
}

} // namespace palvo
