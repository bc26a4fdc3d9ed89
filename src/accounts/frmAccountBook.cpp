/*
 * Shows the accounts in a searchable, sortable grid and imports new ones from an Excel workbook.
 * The constructor builds the window and ties its events to methods; Form_Load then opens the
 * database, sets the defaults and runs the first search. SearchAccounts turns the boxes into one
 * SQL query and keeps its recordset in results_, from which either one page or the whole list goes
 * into the grid. Turning a page moves within results_ without a new query. The zero-width first
 * grid column carries the account ID, on which opening a row relies. The import reads the sheet,
 * then writes groups and accounts in one transaction and reports the rows it left out.
 */
#include "accounts/frmAccountBook.h"

#include "accounts/AccountImportLayout.h"
#include "accounts/frmAccounts.h"
#include "accounts/modAccountLabels.h"
#include "accounts/modAccountMasters.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/PageStrip.h"
#include "common/RecordIdentifiers.h"
#include "common/RemoveNulls.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/ShowReportViewer.h"
#include "common/modAmountText.h"
#include "common/modDateFunctions.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "organisation/modCarriedForward.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/KeptStates.h"
#include "platform/forms/Named.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/WaitCursor.h"
#include "platform/office/Workbook.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace palvo {

namespace {

using forms::named;

// Names offered by the three search lists and the three sort lists. Their order matters: Form_Load
// picks its defaults by position, so an item inserted near the front would shift them.
// accountFieldColumn turns a chosen name into the database column.
const QStringList& fieldItems()
{
    static const QStringList items = {
        QStringLiteral("AccountName"), QStringLiteral("Group"),   QStringLiteral("Address"),
        QStringLiteral("Address2"),    QStringLiteral("City"),    QStringLiteral("State"),
        QStringLiteral("Phone"),       QStringLiteral("Mobile"),  QStringLiteral("ContactPerson"),
        QStringLiteral("BankName"),    QStringLiteral("BankAccountNo")};
    return items;
}

// Null becomes an empty text here, so that CStr is not asked to convert it.
QString textOf(const QVariant& v) { return vb::IsNull(v) ? QString() : vb::CStr(v); }

// The type is tested before toDateTime, because a text or number converted that way would give an
// invalid date rather than a stored one.
bool isZeroDateValue(const QVariant& v)
{
    return !vb::IsNullOrEmpty(v) && v.typeId() == QMetaType::QDateTime && vb::IsZeroDate(v.toDateTime());
}

// The leading number of a workbook cell: "1,250" gives 1, no number 0.
// A number cell as it stands, a text by its leading number with grouping
// commas dropped ("1,250.00" is 1250); an error cell 0. Empty for what the
// Currency type cannot hold.
std::optional<double> cellAmount(const QVariant& cell)
{
    // Tested first, so an error cell counts as a zero amount and does not get its row refused.
    if (office::IsCellError(cell))
        return 0.0;
    return CellAmount(cell);
}

// The number cells the import reads: opening balance, credit limit, bill
// limit, credit days of sale and of purchase.
constexpr int AmountColumns[] = {3, 24, 25, 26, 27};

// A number 0 or a text of blanks is not empty by this test. The import depends on it twice: an
// empty name skips the row, and an empty cell leaves its field unset.
bool isEmptyCell(const QVariant& cell)
{
    return !cell.isValid() || cell.isNull() || (cell.typeId() == QMetaType::QString && cell.toString().isEmpty());
}

// The date cells: birthday and anniversary.
constexpr int DateColumns[] = {13, 14};

// A date cell as the field takes it: a date or a number as it stands, a text
// as the date boxes read it (digits of any script, the day first); empty
// when it names no date. An empty cell gives an empty value.
std::optional<QVariant> cellDate(const QVariant& cell)
{
    // Two kinds of nothing must stay apart: an empty cell returns an optional that holds an
    // invalid QVariant, meaning leave the field alone, while nullopt means the cell has content
    // that is no date and the row is refused.
    if (isEmptyCell(cell))
        return QVariant();
    if (office::IsCellError(cell))
        return std::nullopt;
    // A cell that is not text is passed on unchanged, without a check that a number makes a
    // sensible date.
    if (cell.typeId() != QMetaType::QString)
        return cell;
    const std::optional<QDateTime> d = ReadTypedDate(cell.toString().trimmed());
    if (!d)
        return std::nullopt;
    return QVariant(*d);
}

// The last column the import reads.
constexpr int lastImportColumn()
{
    // Takes the highest column of the import table and of AmountColumns, so the result is at least
    // 27. That also covers the date columns 13 and 14 and the party type in 18, which are
    // therefore not compared here. A new column beyond both lists would not be read from the
    // sheet.
    int last = 0;
    for (const accounts::AccountImportColumn& c : accounts::kAccountImportColumns)
        last = std::max(last, c.column);
    for (int c : AmountColumns)
        last = std::max(last, c);
    return last;
}

// Spells a column number the way Excel does, for the messages about refused cells. The digits run
// from 1 to 26 with no zero, hence the c - 1 in both places: 28 gives B from 27 % 26 = 1, then c =
// 27 / 26 = 1 gives A, so "AB"; 26 gives Z and c = 0 ends the loop.
QString columnLetters(int column)
{
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

QString cellText(const QVariant& cell)
{
    if (isEmptyCell(cell))
        return {};
    // An error cell has no value to convert, so its error code stands in as the text.
    if (office::IsCellError(cell))
        return cell.value<office::CellError>().code;
    if (cell.typeId() == QMetaType::QString)
        return cell.toString();
    return vb::CStr(cell);
}

// A refused cell as the message names it: a number beyond every conversion
// in plain digits ("inf", "1e+20").
QString refusedText(const QVariant& cell)
{
    // Format g with 15 digits keeps large numbers short and still shows infinity as a word, so the
    // message can name numbers that no amount field would take.
    if (cell.typeId() == QMetaType::Double)
        return QString::number(cell.toDouble(), 'g', 15);
    return cellText(cell);
}

// Case and blanks count: "d" or "D " does not match "D", and neither does a number cell.
bool isExactText(const QVariant& cell, const char* text)
{
    return cell.typeId() == QMetaType::QString && cell.toString() == QLatin1String(text);
}

// Plain decimal form with at most two decimals and no trailing zeros.
QString estimateText(double minutes)
{
    // Two decimals are written first and then trimmed: 1 gives "1.00", then "1"; 0.0417 gives
    // "0.04". The test for the point ends the trimming at the whole part, so "10.00" stops at "10"
    // and does not shrink to "1".
    QString s = QString::number(vb::Round(minutes, 2), 'f', 2);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s;
}

} // namespace

// Creates the controls, lays them out from top to bottom and connects the events at the end. It
// reads no data; that waits for Form_Load, which needs the controls made here.
frmAccountBook::frmAccountBook()
{
    setObjectName(QStringLiteral("frmAccountBook"));
    setCaption(QStringLiteral("List of Accounts"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(createHeader(QStringLiteral("LIST OF ACCOUNTS")), 1);
    cmdClose = named(new controls::DrawnButton(QString(), this), "cmdClose");
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    header->addWidget(cmdClose);
    outer->addLayout(header);

    auto* search = new QGroupBox(QStringLiteral("Search"), this);
    auto* sl = new QHBoxLayout(search);
    auto list = [&](QWidget* parent, const char* name, const QStringList& items) {
        auto* c = named(new QComboBox(parent), name);
        // Choosing without typing keeps currentText to the listed names, which is what
        // accountFieldColumn is given to translate.
        forms::setComboStyle(c, forms::ComboStyle::DropdownList);
        for (const QString& i : items)
            forms::AddItem(c, i);
        return c;
    };
    auto text = [&](const char* name) {
        auto* b = named(new QLineEdit(search), name);
        forms::setMaxLength(b, 50);
        return b;
    };
    cboSearch = list(search, "cboSearch", fieldItems());
    txtSearch = text("txtSearch");
    cboSearch1 = list(search, "cboSearch1", fieldItems());
    txtSearch1 = text("txtSearch1");
    cboSearch2 = list(search, "cboSearch2", fieldItems());
    txtSearch2 = text("txtSearch2");
    // The caption sits at index 0 so that a list index equals its month number, with Mar at 3.
    // SearchAccounts puts the index straight into the query, so the order must stay.
    cboSearch3 = list(search, "cboSearch3",
                      {QStringLiteral("-Birth Month-"), QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                       QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"),
                       QStringLiteral("Aug"), QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"),
                       QStringLiteral("Dec")});
    for (QWidget* w : {static_cast<QWidget*>(cboSearch), static_cast<QWidget*>(txtSearch), static_cast<QWidget*>(cboSearch1),
                       static_cast<QWidget*>(txtSearch1), static_cast<QWidget*>(cboSearch2),
                       static_cast<QWidget*>(txtSearch2), static_cast<QWidget*>(cboSearch3)})
        sl->addWidget(w);
    outer->addWidget(search);

    auto* sort = new QGroupBox(QStringLiteral("[1] Sort On                    [2]  If 1st is same then Sort By"
                                              "                    [3] If 2nd is Same, then Sort By"),
                               this);
    // Each sort key over its own order box: one row holds too little room.
    auto* so = new QGridLayout(sort);
    auto desc = [&](const char* name) {
        return named(new forms::CheckBox(QStringLiteral("Descending Order [Z--->A]"), sort), name);
    };
    cboSort1 = list(sort, "cboSort1", fieldItems());
    chkDesc1 = desc("chkDesc1");
    cboSort2 = list(sort, "cboSort2", fieldItems());
    chkDesc2 = desc("chkDesc2");
    cboSort3 = list(sort, "cboSort3", fieldItems());
    chkDesc3 = desc("chkDesc3");
    so->addWidget(cboSort1, 0, 0);
    so->addWidget(chkDesc1, 1, 0);
    so->addWidget(cboSort2, 0, 1);
    so->addWidget(chkDesc2, 1, 1);
    so->addWidget(cboSort3, 0, 2);
    so->addWidget(chkDesc3, 1, 2);
    chkEnableFastSearch = named(new forms::CheckBox(QStringLiteral("Enable &Fast Search"), this), "chkEnableFastSearch");
    so->addWidget(chkEnableFastSearch, 0, 3);
    outer->addWidget(sort);

    lv1 = named(new controls::ZeroDave(this), "lv1");
    outer->addWidget(lv1, 1);

    fraWindow = new PageStrip(this, this);
    // The strip decides which page is wanted and calls back with its number; ShowAccountsPage
    // fills the grid and then reports the row count back to the strip.
    fraWindow->onPage = [this](long page) { ShowAccountsPage(page); };
    // These two come from the strip and are not created here, so the strip must exist first.
    T_Showing_Records = fraWindow->T_Showing_Records;
    T_Results = fraWindow->T_Results;
    outer->addWidget(fraWindow);

    auto* buttons = new QHBoxLayout;
    cmdNew = named(new controls::DrawnButton(QStringLiteral("&New"), this), "cmdNew");
    cmdLabels = named(new controls::DrawnButton(QStringLiteral("&Labels"), this), "cmdLabels");
    cmdImport = named(new controls::DrawnButton(QStringLiteral("Import"), this), "cmdImport");
    cmdPrint = named(new controls::DrawnButton(QStringLiteral("&Export"), this), "cmdPrint");
    for (auto* b : {cmdNew, cmdLabels, cmdImport, cmdPrint})
        buttons->addWidget(b);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    fraImport = named(new QGroupBox(this), "fraImport");
    auto* il = new QGridLayout(fraImport);
    il->addWidget(new QLabel(QStringLiteral("EXCEL DATA IMPORT UTILITY "), fraImport), 0, 0, 1, 3);
    il->addWidget(new QLabel(QStringLiteral("Step 1."), fraImport), 1, 0);
    il->addWidget(new QLabel(QStringLiteral("Select Excel File that contains purchase items data"), fraImport), 1, 1, 1, 2);
    il->addWidget(new QLabel(QStringLiteral("Excel File Path"), fraImport), 2, 0);
    txtChallanDBPath = named(new QLineEdit(fraImport), "txtChallanDBPath");
    il->addWidget(txtChallanDBPath, 2, 1);
    cmdSelectExcelFile = named(new controls::DrawnButton(QStringLiteral("Select"), fraImport), "cmdSelectExcelFile");
    il->addWidget(cmdSelectExcelFile, 2, 2);
    il->addWidget(new QLabel(QStringLiteral("Step 2."), fraImport), 3, 0);
    il->addWidget(new QLabel(QStringLiteral("Enter Total No. of Entries to import"), fraImport), 3, 1, 1, 2);
    il->addWidget(new QLabel(QStringLiteral("No. of Entries"), fraImport), 4, 0);
    txtNoOfRecords = named(new QLineEdit(fraImport), "txtNoOfRecords");
    il->addWidget(txtNoOfRecords, 4, 1);
    il->addWidget(new QLabel(QStringLiteral("Step 3."), fraImport), 5, 0);
    il->addWidget(new QLabel(QStringLiteral("Confirm and import"), fraImport), 5, 1);
    cmdImportData = named(new controls::DrawnButton(QStringLiteral("&Import Data"), fraImport), "cmdImportData");
    il->addWidget(cmdImportData, 6, 1);
    cmdBack = named(new controls::DrawnButton(QString(), fraImport), "cmdBack");
    controls::makePictureButton(cmdBack, style()->standardIcon(QStyle::SP_ArrowBack));
    cmdBack->setToolTip(QStringLiteral("Back"));
    il->addWidget(cmdBack, 6, 2);
    il->addWidget(new QLabel(QStringLiteral("Sample Excel file format is given in \"") + accounts::accountImportSampleName()
                                 + QStringLiteral("\" file in your application folder"),
                             fraImport),
                  7, 0, 1, 3);
    ProgressBar1 = named(new QProgressBar(fraImport), "ProgressBar1");
    // Stays hidden until an import starts, and cmdImportData_Click hides it again after its
    // report.
    ProgressBar1->setVisible(false);
    il->addWidget(ProgressBar1, 8, 0, 1, 3);
    outer->addWidget(fraImport);

    setTabOrder({cboSearch, txtSearch, cboSearch1, txtSearch1, cboSearch2, txtSearch2, cboSearch3, cboSort1, chkDesc1,
                 cboSort2, chkDesc2, cboSort3, chkDesc3});
    resize(1000, 640);

    // Each change of text runs a new search. The box pointer is captured by copy, because the loop
    // variable is gone when the event arrives. The lists and the descending boxes get no such hook
    // here, so a new choice there takes effect with the next search.
    for (QLineEdit* b : {txtSearch, txtSearch1, txtSearch2})
        hooks(b).Change = [this, b] { searchFrom(b); };
    hooks(chkEnableFastSearch).Click = [this] { SearchAccounts(); };
    // lv1_DblClick has no guard of its own, so both ways to it, the double click and the Enter
    // key, wrap the call.
    connect(lv1, &controls::ZeroDave::DblClick, this, [this] { forms::guard(this, [this] { lv1_DblClick(); }); });
    connect(lv1, &controls::ZeroDave::KeyDown, this, [this](int& KeyCode, int&) {
        if (KeyCode == vb::vbKeyReturn)
            forms::guard(this, [this] { lv1_DblClick(); });
    });
    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdLabels).Click = [this] { PrintAccountLabels(); };
    // Import just uncovers the panel; the reading and writing start with the button inside it.
    hooks(cmdImport).Click = [this] { fraImport->setVisible(true); };
    hooks(cmdPrint).Click = [this] { lv1->ExportGrid(QStringLiteral("a")); };
    hooks(cmdClose).Click = [this] { Unload(); };
    hooks(cmdSelectExcelFile).Click = [this] { cmdSelectExcelFile_Click(); };
    hooks(cmdImportData).Click = [this] { cmdImportData_Click(); };
    hooks(cmdBack).Click = [this] { fraImport->setVisible(false); };
}

// The order counts: the page size, the open database and the chosen list items must be in place
// before SearchAccounts at the end uses them.
void frmAccountBook::Form_Load()
{
    fraWindow->setPageSize(18);
    Move(0, 12);
    const long field = FieldColourValue();
    for (QLineEdit* b : findChildren<QLineEdit*>())
        forms::setBackColor(b, field);
    for (QComboBox* c : findChildren<QComboBox*>())
        forms::setBackColor(c, field);
    OpenOrganisationDatabase();
    // Search and sort start with the same three fields, by position in fieldItems: AccountName at
    // 0, Group at 1 and Address2 at 3. The month list starts on its caption, which means no month
    // condition.
    forms::setListIndex(cboSearch, 0);
    forms::setListIndex(cboSearch1, 1);
    forms::setListIndex(cboSearch2, 3);
    forms::setListIndex(cboSearch3, 0);
    forms::setListIndex(cboSort1, 0);
    forms::setListIndex(cboSort2, 1);
    forms::setListIndex(cboSort3, 3);
    for (forms::CheckBox* c : {chkDesc1, chkDesc2, chkDesc3})
        c->setValue(0);
    // Paging is on at the start, so the first search fills the grid with one page and not with the
    // whole table.
    chkEnableFastSearch->setValue(1);
    fraImport->setVisible(false);
    SearchAccounts();
}

void frmAccountBook::Form_Activate() { RegMDIChild(this); }

void frmAccountBook::searchFrom(QLineEdit* box)
{
    // The box takes no typing while its search runs, and again afterwards
    // whether or not the search failed.
    forms::setLocked(box, true);
    // SearchAccounts deals with its errors inside its own guard, so control comes back here and
    // the unlock below is reached after a failed search too.
    SearchAccounts();
    forms::setLocked(box, false);
}

// Empties the grid and sets it up anew, at the start of each search. Redrawing is off from the
// first line to the last, so the half-built columns are not painted.
void frmAccountBook::SetAccountGridColumns()
{
    lv1->setRedraw(false);
    lv1->Clear();
    lv1->ClearAll();
    lv1->setMinRowHeight(260);
    lv1->setShowRowNumbers(true);
    lv1->setShowRowNumbersVary(true);
    // The ID column has width 0 and must stay first: lv1_DblClick reads the account ID from column
    // 0 of the current row.
    lv1->AddColumn(QStringLiteral("ID"), 0, 4, 1, QString(), QString(), 4, false, 0, false, true);
    // Captions in the order in which addAccountRow supplies its cells after the ID. The two lists
    // are matched by position alone, so a column added, dropped or moved here needs the same
    // change there.
    const struct {
        const char* caption;
        float width;
        int type;
        const char* format;
        bool wrap;
    } columns[] = {{"Name", 4000, 0, "", false},          {"Group", 2000, 0, "", true},
                   {"Address", 2000, 0, "", true},        {"City", 2000, 0, "", true},
                   {"Phone", 1500, 0, "", true},          {"Mobile", 1900, 0, "", true},
                   {"Email", 2000, 0, "", true},          {"Contact Person", 2000, 0, "", true},
                   {"Birthday", 1500, 2, "dd-MM", true}};
    for (const auto& c : columns)
        lv1->AddColumn(QLatin1String(c.caption), c.width, 4, c.type, QLatin1String(c.format), QString(), 4, c.wrap, 0,
                       true, true);
    lv1->setColumnHeaderSmall(true);
    lv1->ColWidthAutoSize();
    lv1->setScrollBars(1);
    lv1->setAllowColumnResizing(true);
    lv1->setTotalsLineShow(false);
    lv1->setBackColorSel(0xC56A31);
    lv1->setForeColorSel(0xFFFFFF);
    lv1->setGridColor(0xF9BE96);
    lv1->ColForceFit();
    lv1->setRedraw(true);
}

// Builds one statement from the search boxes, the month and the three sort keys, opens it and
// hands over to the paged or the full display. Empty conditions are possible, and then the Where
// is left out altogether.
void frmAccountBook::SearchAccounts()
{
    guard(this, [&] {
        SetAccountGridColumns();
        QVariantList params;
        // prefixConditions returns the condition text and fills params along with it; both must
        // reach OpenRecordset together, or values and conditions no longer match.
        QString where = prefixConditions({{accountFieldColumn(cboSearch->currentText()), txtSearch->text()},
                                          {accountFieldColumn(cboSearch1->currentText()), txtSearch1->text()},
                                          {accountFieldColumn(cboSearch2->currentText()), txtSearch2->text()}},
                                         params);
        // Index 0 is the caption and -1 means no choice, so just 1 to 12 add a condition. March
        // adds "Month(Birthday) = 3", with " And " before it when a field condition is already
        // there. The number comes from the list position and not from typed text, so it can stand
        // directly in the statement.
        const int month = cboSearch3->currentIndex();
        if (month > 0)
            where += (where.isEmpty() ? QString() : QStringLiteral(" And ")) + QStringLiteral("Month(Birthday) = ")
                     + QString::number(month);
        // The three keys go in by rank, each with its own direction: with the second box checked
        // the clause reads first, second DESC, third. A later key decides between rows that are
        // equal in the earlier ones.
        QStringList order;
        const QList<QPair<QComboBox*, forms::CheckBox*>> keys = {{cboSort1, chkDesc1}, {cboSort2, chkDesc2}, {cboSort3, chkDesc3}};
        for (const auto& [list, desc] : keys)
            order << accountFieldColumn(list->currentText())
                         + (desc->Value() == forms::vbChecked ? QStringLiteral(" DESC") : QString());
        const QString sql = QStringLiteral("Select * From Account") + (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where)
                            + QStringLiteral(" Order By ") + order.join(QStringLiteral(", "));
        // Kept in the member because the page strip comes back to it long after this method has
        // ended.
        results_ = accountsDb().OpenRecordset(sql, params);
        if (chkEnableFastSearch->Value() == forms::vbChecked) {
            fraWindow->setVisible(true);
            ShowAccountsPage(0);
        } else {
            fraWindow->setVisible(false);
            ShowAllAccounts();
        }
    });
}

// Adds the record at the cursor as one grid row and leaves the cursor where it is; both callers
// move on themselves. The cells must follow the column order of SetAccountGridColumns.
void frmAccountBook::addAccountRow(dao::Recordset& rs)
{
    QStringList cells;
    for (const char* column : {"AccountID", "AccountName", "AccountsGroupName", "Address", "City", "Phone", "Mobile",
                               "Email", "ContactPerson", "Birthday"}) {
        const QVariant v = rs.Fields(QLatin1String(column)).Value();
        // The Null repair's zero date stands for no date.
        cells << (isZeroDateValue(v) ? QString() : textOf(v));
    }
    lv1->AddItemCells(cells);
}

// Gives 0 before the first search and for a result without records, where Eof and Bof hold
// together. The cursor is not moved. DAO counts the records visited so far, so the number is sure
// to be complete only once the last record has been reached, as ShowAccountsPage does.
long frmAccountBook::resultCount()
{
    if (!results_ || (results_->Eof() && results_->Bof()))
        return 0;
    return results_->RecordCount();
}

void frmAccountBook::ShowAccountsPage(long page)
{
    guard(this, [&] {
        fraWindow->setVisible(true);
        lv1->Clear();
        long n = 0;
        // The empty case is kept out because moving to the last or first record of an empty
        // recordset is an error in DAO. The trip to the end makes RecordCount complete.
        if (results_ && !(results_->Eof() && results_->Bof())) {
            results_->MoveLast();
            results_->MoveFirst();
            n = results_->RecordCount();
        }
        if (n > 0) {
            results_->MoveFirst();
            // Move counts from the current record, so the cursor has to be on the first one when
            // the rows of earlier pages are skipped.
            if (fraWindow->firstRow(page) > 0)
                results_->Move(fraWindow->firstRow(page));
            // Ends at the page size or at the end of the records, whichever comes first: after
            // skipping 36 of 40 records, 4 rows are added and Eof stops the loop.
            for (long added = 0; added < fraWindow->pageSize() && !results_->Eof(); ++added) {
                addAccountRow(*results_);
                results_->MoveNext();
            }
        }
        // Called for an empty result as well, with n = 0, so that the strip does not keep the
        // figures of the previous search.
        fraWindow->showPage(n, page);
        lv1->setRedraw(true);
        lv1->Refresh();
    });
}

// Loads the whole result from wherever the cursor stands, without going back to the first record.
// That works because SearchAccounts calls it straight after opening results_; afterwards the
// cursor is at the end.
void frmAccountBook::ShowAllAccounts()
{
    lv1->Clear();
    for (; results_ && !results_->Eof(); results_->MoveNext())
        addAccountRow(*results_);
    lv1->setRedraw(true);
    lv1->Refresh();
}

void frmAccountBook::lv1_DblClick()
{
    // Without rows there is no current row whose ID could be read.
    if (lv1->Rows() == 0)
        return;
    OpenAccountForModify(vb::Val(lv1->CellText(lv1->Row(), 0)));
}

void frmAccountBook::cmdNew_Click()
{
    guard(this, [&] {
        forms::Form* form = forms::openForm(QStringLiteral("frmAccounts"));
        // If the opened form is of another type, or there is none, the cast gives null and the new
        // entry is not started, but this window still closes.
        if (auto* master = dynamic_cast<frmAccounts*>(form))
            master->cmdAdd_Click();
        // Last, since the window goes away with it and nothing after it may rely on the form.
        Unload();
    });
}

// ---- address labels ----

void frmAccountBook::PrintAccountLabels()
{
    // The namespace must be named: inside the class the plain name finds this method, which takes
    // no argument, and hides the function of the same name. The labels work from the grid, which
    // holds one page while fast search is on.
    guard(this, [&] { palvo::PrintAccountLabels(*lv1); });
}

// ---- the workbook import ----

void frmAccountBook::cmdSelectExcelFile_Click()
{
    guard(this, [&] {
        const QString file = forms::dialogs().GetOpenFileName(QString(), QString(), QStringLiteral("Excel Files (*.xls *.xlsx)"));
        // A cancelled dialog keeps the path typed before.
        if (!file.isEmpty())
            txtChallanDBPath->setText(file);
        txtChallanDBPath->setFocus();
    });
}

// Asks for the count and a confirmation, reads the sheet, checks each row before writing it, and
// saves the accepted rows in one transaction. A row with an unusable cell or a name already taken
// is left out and listed, and the run goes on; a database error undoes the whole run.
void frmAccountBook::cmdImportData_Click()
{
    guard(this, [&] {
        // Val takes the leading number, so "12 rows" means 12, while an empty box or plain words
        // give 0 and end in the message below.
        const long n = long(vb::Val(txtNoOfRecords->text()));
        if (n <= 0) {
            forms::dialogs().MsgBox(QStringLiteral("No. of Records are empty"), vb::vbOKOnly | vb::vbInformation,
                                    QStringLiteral("Enter No. of Entries"));
            return;
        }
        // The estimate reckons with 100 entries a second: 6000 entries give 6000 / 100 / 60 = "1"
        // minute.
        const QString question = QStringLiteral("Getting data from excel file may take several minutes to complete\r"
                                                "Minimum Estimated Time : ")
                                 + estimateText(double(n) / 100 / 60)
                                 + QStringLiteral(" Mins\rAre you sure to fetch data from Excel Sheet");
        if (forms::dialogs().MsgBox(question, vb::vbYesNo | vb::vbQuestion, QStringLiteral("Confirm Fetch")) != vb::vbYes)
            return;
        // Without a path the import ends here with no message, after the question has been
        // answered.
        if (txtChallanDBPath->text().isEmpty())
            return;
        // Read as data only: nothing in the workbook runs.
        // Only the rows asked for are read: a sent workbook may hold far more.
        const office::Sheet sheet
            = office::ReadActiveSheet(txtChallanDBPath->text(), int(std::min(double(n) + 1, 1048576.0)), lastImportColumn());
        forms::WaitCursor wait;
        // Remembers the bar's state before it is changed, so that the error path can put it back.
        const forms::KeptBar bar(ProgressBar1);
        ProgressBar1->setRange(0, int(n));
        ProgressBar1->setValue(0);
        ProgressBar1->setVisible(true);
        dao::Database& db = accountsDb();
        long created = 0;
        bool openings = false;
        QStringList leftOut;
        try {
            // The whole run or nothing: a row the database refuses leaves no
            // half-imported chart behind.
            dao::Transaction tx(db);
            // The first sheet row is not imported: entry i stands in row i + 1, so 10 entries take
            // rows 2 to 11. That is why one row more than the count is read above, up to the
            // 1048576 rows an Excel sheet can have.
            long row = 2;
            for (long i = 1; i <= n; ++i, ++row) {
                auto cell = [&](int column) { return sheet.cell(int(row), column); };
                // Holds the first amount column that cannot be used, with 0 for none, since
                // columns count from 1. Checking amounts and dates before anything is written is
                // what allows the later code to take the value out of cellAmount and cellDate
                // without testing again.
                int refused = 0;
                for (int c : AmountColumns)
                    if (refused == 0 && !cellAmount(cell(c)))
                        refused = c;
                int noDate = 0;
                for (int c : DateColumns)
                    if (noDate == 0 && !cellDate(cell(c)))
                        noDate = c;
                // A row without a name in column 1 matches none of the three branches and is
                // passed over without a line in the report. A row with both a bad amount and a bad
                // date is reported for the amount.
                if (!isEmptyCell(cell(1)) && refused != 0) {
                    // The column letters come before the row number, so a refused amount in column
                    // 24 of row 5 reads "cell X5". Passing the three texts in one arg call
                    // matters: a percent sign inside the cell's own text is not taken for a place
                    // marker.
                    leftOut << QStringLiteral("Row %1, cell %2%1: \"%3\" is not an amount")
                                   .arg(QString::number(row), columnLetters(refused), refusedText(cell(refused)));
                } else if (!isEmptyCell(cell(1)) && noDate != 0) {
                    leftOut << QStringLiteral("Row %1, cell %2%1: \"%3\" is not a date")
                                   .arg(QString::number(row), columnLetters(noDate), refusedText(cell(noDate)));
                } else if (!isEmptyCell(cell(1))) {
                    const QString groupName = cellText(cell(2));
                    double groupId = 0;
                    QString groupStored = groupName;
                    auto group = db.OpenRecordset(QStringLiteral("Select * From AccountsGroup Where AccountsGroupName = ?"),
                                                  {groupName});
                    if (!group->Eof()) {
                        groupId = vb::CDbl(group->Fields(QStringLiteral("AccountsGroupID")).Value());
                        // The spelling in the group table wins over that in the workbook, so
                        // accounts of one group carry the same name even if the lookup matched a
                        // different case.
                        groupStored = textOf(group->Fields(QStringLiteral("AccountsGroupName")).Value());
                    } else {
                        // An unknown group is created on the spot under group 16, within the same
                        // transaction, so it disappears again if the run fails.
                        groupId = TakeIdentifier(db, QStringLiteral("AccountsGroup"));
                        db.Execute(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup,"
                                                  " UnderGroupID, UnderGroup) Values (?, ?, 'N', 16, 'Sundry Debtors')"),
                                   {groupId, groupName});
                    }
                    group->Close();
                    const QString name = cellText(cell(1));
                    // An existing account is not changed or overwritten; the workbook row is left
                    // out and named in the report.
                    if (accountNameExists(name, 0)) {
                        leftOut << QStringLiteral("Row %1: an account named \"%2\" exists").arg(QString::number(row), name);
                    } else {
                        const double id = TakeIdentifier(db, QStringLiteral("Account"));
                        auto rs = db.OpenRecordset(QStringLiteral("Select * From Account"));
                        // From here the values gather in a new record that is not stored until
                        // Update.
                        rs->AddNew();
                        auto set = [&](const char* column, const QVariant& v) { rs->Fields(QLatin1String(column)).SetValue(v); };
                        // Copies a cell into a field with its type kept. An empty cell leaves the
                        // field unset, and an error cell is stored as the text of its code.
                        auto asRead = [&](const char* column, int c) {
                            const QVariant v = cell(c);
                            if (!isEmptyCell(v))
                                set(column, office::IsCellError(v) ? QVariant(cellText(v)) : v);
                        };
                        set("AccountID", id);
                        asRead("AccountName", 1);
                        // The print name has no column of its own here; it starts as the account
                        // name.
                        asRead("PrintName", 1);
                        set("AccountsGroupID", groupId);
                        set("AccountsGroupName", groupStored);
                        const double amount = *cellAmount(cell(3));
                        // With an exact D or C in column 4 the amount is stored as it stands.
                        // Otherwise the sign decides the side and is then dropped: -500 becomes C
                        // with 500, and 500 becomes D with 500. Zero goes to D.
                        if (isExactText(cell(4), "D") || isExactText(cell(4), "C")) {
                            set("DC", cell(4).toString());
                            set("OpBal", amount);
                        } else {
                            set("DC", amount >= 0 ? QStringLiteral("D") : QStringLiteral("C"));
                            set("OpBal", std::fabs(amount));
                        }
                        // The table drives the plain fields. Entries with another rule are passed
                        // over, as those need more than a copy.
                        for (const accounts::AccountImportColumn& c : accounts::kAccountImportColumns) {
                            if (c.rule != accounts::ImportRule::AsRead)
                                continue;
                            // Date columns go through cellDate, so that a date typed as text is
                            // stored as a date and not as the text. An empty one gives an invalid
                            // value and leaves the field unset.
                            if (std::find(std::begin(DateColumns), std::end(DateColumns), c.column) != std::end(DateColumns)) {
                                if (const QVariant d = *cellDate(cell(c.column)); d.isValid())
                                    set(c.field, d);
                            } else {
                                asRead(c.field, c.column);
                            }
                        }
                        // Anything other than one of the four exact texts, an empty cell included,
                        // falls back to N.A.
                        QString party = QStringLiteral("N.A.");
                        for (const char* t : {"Vat Party", "Retail Party", "Out of State Party", "N.A."})
                            if (isExactText(cell(18), t))
                                party = QLatin1String(t);
                        set("PartyType", party);
                        // One cell gives both, as users' workbooks have it.
                        const double x = *cellAmount(cell(24));
                        set("BillByBill", x == 1 || isExactText(cell(24), "Y"));
                        set("CreditLimit", x);
                        set("CreditDaysSale", *cellAmount(cell(26)));
                        set("Tag", QStringLiteral("Y"));
                        // Asked before Update, while rs still holds the values of the new record.
                        // Once one account has counted, the rest are not asked, since one is
                        // enough for the notice after the loop.
                        openings = openings || countedOpening(*rs) != 0;
                        rs->Update();
                        ++created;
                    }
                }
                // Moves for skipped and refused rows too, so the bar reaches its end whatever the
                // rows contain.
                ProgressBar1->setValue(int(i));
            }
            // Until this line nothing is final: an error leaves the block without it, and tx,
            // destroyed on the way out, takes the inserted groups and accounts back.
            tx.Commit();
        } catch (const vb::Error& e) {
            // The transaction is already undone when this handler starts. The error goes on to the
            // guard with its number and source kept and just the text extended.
            bar.restore();
            // The user must know the rows before the refused one are gone too.
            throw vb::Error(e.Number(), e.Description() + QStringLiteral("\rNo account or group of this run was imported."),
                            e.Source());
        }
        // Once for the run and after the commit, so the notice speaks of openings that are really
        // stored.
        if (openings)
            carried::TellIfYearCarriedForward(db);
        // Replaces the last search by the whole table, so the new accounts are reached when a page
        // is turned. The grid itself is not refilled here.
        if (created > 0)
            results_ = db.OpenRecordset(QStringLiteral("Select * From Account"));
        // Runs after the import because empty cells left their fields unset, which leaves Nulls in
        // the new records.
        RemoveNulls(QStringLiteral("Account"));
        // The wait cursor has to go before the message box, or it would still show while the user
        // is expected to answer.
        wait.restore();
        // Rows without a name appear in neither figure: of 10 entries with one nameless and one
        // duplicate, the text says 8 of 10 and 1 left out.
        QString report = QString::number(created) + QStringLiteral(" of ") + txtNoOfRecords->text()
                         + QStringLiteral(" records successfully fetched");
        if (!leftOut.isEmpty())
            report += QStringLiteral("\r") + QString::number(leftOut.size()) + QStringLiteral(" left out:\r")
                      + leftOut.join(u'\r');
        forms::dialogs().MsgBox(report, vb::vbOKOnly);
        ProgressBar1->setVisible(false);
    });
}

} // namespace palvo
