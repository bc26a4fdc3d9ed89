/*
 * Shows the stored documents of one template in a grid, one row per document and one column per
 * OT1 name. A search turns the two column-and-text pairs into one condition, and the documents
 * found are kept in result_. The page or the whole list is then drawn from result_, with the cells
 * read from DocumentDetails at that point in blocks of identifiers. Values are placed by comparing
 * entry names with the grid's headings, so the columns have to be set up before a result is shown.
 * Turning a page runs no new search.
 */
#include "accounts/frmManualInvoiceRegister.h"

#include "accounts/frmManualInvoice.h"
#include "accounts/modDocuments.h"
#include "common/CellReader.h"
#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/PageStrip.h"
#include "common/ShowError.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Named.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QStyle>

#include <algorithm>
#include <functional>

namespace palvo {

using controls::ZeroDave;
using forms::dialogs;
using namespace vb;

namespace {

using forms::named;

QString textOf(const QVariant& v) { return IsNull(v) ? QString() : CStr(v); }

dao::Database& organisation() { return require(connections().OrganisationDatabase); }

// The handlers that trap nothing of their own report through the program's
// error box.
void reported(const std::function<void()>& body)
{
    // An exception that is not a vb::Error passes on to the caller. The body is cut off at the
    // failing step, and what it did before that stays done.
    try {
        body();
    } catch (const vb::Error& e) {
        ShowError(e.Number(), e.Description());
    }
}

// Text columns compare as the database compares them: letter case of the
// ASCII letters does not count.
QString folded(const QString& s)
{
    QString out = s;
    // "RATE" and "rate" fold to one text, while "É" and "é" stay two.
    for (QChar& c : out)
        if (c.unicode() < 128)
            c = c.toLower();
    return out;
}

// The stored entry names a column's pattern can match lie in one stretch of
// the (TemplateID, Entry) index when the column's name begins with plain
// ASCII: [from, below) in the letters of either case, as Entry compares.
// Like folds one letter from outside ASCII into it (the Kelvin sign into k),
// so a beginning with a k is looked for without the stretch.
bool entryStretch(const QString& column, QString& from, QString& below)
{
    // For "Rate*x" the loop stops at the star with from = "rate", and below becomes "ratf". After
    // a false return from may hold a part of the name, so the caller must not use the bounds then.
    from.clear();
    for (const QChar c : column) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F || u == u'*' || u == u'?' || u == u'#' || u == u'[')
            break;   // the pattern's plain beginning ends
        const char16_t lower = u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
        // Tested after the folding to lower case, so a capital K counts as well. "Stock" gives up
        // at its last letter although "stoc" was already gathered.
        if (lower == u'k')
            return false;
        from += QChar(lower);
    }
    if (from.isEmpty())
        return false;
    below = from;
    // Raising the last character cannot overflow: the characters let in end at 0x7E, so the
    // highest bound is 0x7F. A name ending in z gets "{" as the end of its bound.
    below.back() = QChar(char16_t(below.back().unicode() + 1));
    return true;
}

} // namespace

frmManualInvoiceRegister::frmManualInvoiceRegister()
{
    setObjectName(QStringLiteral("frmManualInvoiceRegister"));
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(createHeader(QStringLiteral("DOCUMENTS ISSUE BOOK")), 1);
    cmdClose = named(new controls::DrawnButton(QString(), this), "cmdClose");
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    header->addWidget(cmdClose);
    outer->addLayout(header);

    auto* choose = new QGridLayout;
    choose->addWidget(new QLabel(QStringLiteral("Document Template"), this), 0, 0);
    cboTemplateName = named(new QComboBox(this), "cboTemplateName");
    forms::setComboStyle(cboTemplateName, forms::ComboStyle::DropdownList);
    choose->addWidget(cboTemplateName, 0, 1);
    cmdOK = named(new controls::DrawnButton(QString(), this), "cmdOK");
    controls::makePictureButton(cmdOK, style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdOK->setToolTip(QStringLiteral("OK"));
    choose->addWidget(cmdOK, 0, 2);
    chkFastSearch = named(new forms::CheckBox(QStringLiteral("Enable Fast Search"), this), "chkFastSearch");
    choose->addWidget(chkFastSearch, 0, 3);
    cboSearch = named(new QComboBox(this), "cboSearch");
    txtSearch = named(new QLineEdit(this), "txtSearch");
    cboSearch1 = named(new QComboBox(this), "cboSearch1");
    txtSearch1 = named(new QLineEdit(this), "txtSearch1");
    for (QComboBox* c : {cboSearch, cboSearch1})
        forms::setComboStyle(c, forms::ComboStyle::DropdownList);
    choose->addWidget(cboSearch, 1, 0);
    choose->addWidget(txtSearch, 1, 1);
    choose->addWidget(cboSearch1, 1, 2);
    choose->addWidget(txtSearch1, 1, 3);
    choose->setColumnStretch(1, 1);
    choose->setColumnStretch(3, 1);
    outer->addLayout(choose);

    Grid = named(new ZeroDave(this), "Grid");
    Grid->ReadProperties();
    outer->addWidget(Grid, 1);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setVisible(false);
    outer->addWidget(ProgressBar1);
    fraWindow = new PageStrip(this, this);
    // Another page is another slice of result_, so the list stays as the last search found it.
    fraWindow->onPage = [this](long page) { ShowDocumentsPage(page); };
    fraWindow->setVisible(false);
    outer->addWidget(fraWindow);

    auto* buttons = new QHBoxLayout;
    cmdNew = named(new controls::DrawnButton(QStringLiteral("&New"), this), "cmdNew");
    cmdSendtoExcel = named(new controls::DrawnButton(QStringLiteral("E&xcel"), this), "cmdSendtoExcel");
    cmdSendtoExcel->setToolTip(QStringLiteral("Send To Excel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdSendtoExcel);
    outer->addLayout(buttons);
    setTabOrder({cboTemplateName, cmdOK, chkFastSearch, cboSearch, txtSearch, cboSearch1, txtSearch1, Grid, cmdNew,
                 cmdSendtoExcel, cmdClose});
    resize(900, 600);

    hooks(cmdOK).Click = [this] { reported([this] { cmdOK_Click(); }); };
    hooks(cmdNew).Click = [this] { reported([this] { cmdNew_Click(); }); };
    hooks(cmdSendtoExcel).Click = [this] {
        try {
            Grid->ExportGrid(QStringLiteral("a"));
        } catch (const vb::Error& e) {
            dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(e.Number()) + u'\r' + e.Description()
                                 + QStringLiteral("\r\rIf you continuously experience such errors then please contact"
                                                  " your Program vendor. "),
                             vbOKOnly);
        }
    };
    hooks(cmdClose).Click = [this] { Unload(); };
    // Each change of the tick or of a search text runs the whole search again, which also takes a
    // paged list back to its first page.
    hooks(chkFastSearch).Click = [this] { DoSearch(); };
    hooks(txtSearch).Change = [this] { DoSearch(); };
    hooks(txtSearch1).Change = [this] { DoSearch(); };
    connect(Grid, &ZeroDave::DblClick, this, [this] { reported([this] { Grid_DblClick(); }); });
    hooks(ProgressBar1).Click = [this] { ProgressBar1->setVisible(false); };
    hooks(cboTemplateName).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != vbKeyF3)
            return;
        // Set before the template window opens, so that this window's next activation fills the
        // list again and a template added there can be chosen. Nothing here resets the flag, so
        // later activations refill the list too.
        refreshTemplatesOnActivate_ = true;
        // The template window takes no hand-off: the shared caller flag is
        // left for the masters that read it.
        OpenTemplateWindow();
    };
}

void frmManualInvoiceRegister::showError(long number, const QString& description)
{
    dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(number) + u'\r' + description, vbOKOnly);
}

void frmManualInvoiceRegister::Form_Load()
{
    // When documentsAllowed says no, the window unloads itself before a database is opened, and
    // the rest of the loading is left out.
    if (!documentsAllowed()) {
        Unload();
        return;
    }
    Move(0, 12);
    OpenOrganisationDatabase();
    // The strip and pageSize_ must hold the same number: ShowDocumentsPage takes its first row
    // from the strip and its row count from pageSize_.
    pageSize_ = 18;
    fraWindow->setPageSize(pageSize_);
    chkFastSearch->setValue(forms::vbChecked);
    FillTemplateCombo(cboTemplateName);
    if (forms::ListCount(cboTemplateName) > 0) {
        forms::setListIndex(cboTemplateName, 0);
        cmdOK_Click();
    }
}

void frmManualInvoiceRegister::Form_Activate()
{
    reported([this] {
        RegMDIChild(this);
        if (refreshTemplatesOnActivate_)
            FillTemplateCombo(cboTemplateName);
    });
}

void frmManualInvoiceRegister::cmdOK_Click()
{
    // The columns go first, because DoSearch ends in listDocuments, which places the values under
    // whatever headings the grid has at that moment.
    SetDocumentGridColumns(GetComboId(cboTemplateName));
    DoSearch();
}

// Rebuilds the grid and both search lists from the template's OT1 names in SerialOrder. The names
// have three uses that must agree: the headings, the choices in the search combos, and the texts
// that searchCondition and listDocuments compare with Entry.
void frmManualInvoiceRegister::SetDocumentGridColumns(double templateId)
{
    auto rs = organisation().OpenRecordset(
        QStringLiteral("Select OT1 From Template Where TemplateID = ? Order By SerialOrder"), {templateId});
    forms::Clear(cboSearch);
    forms::Clear(cboSearch1);
    Grid->Clear();
    Grid->ClearAll();
    Grid->setRedraw(false);
    Grid->setAllowColumnResizing(false);
    Grid->setAllowEdit(false);
    Grid->setAllowInsert(false);
    Grid->setAllowRowResizing(false);
    Grid->setAllowDelete(false);
    Grid->setAllowWordWrap(true);
    Grid->setScrollBars(1);
    Grid->setScrollBarStyle(1);
    Grid->setColumnHeaders(true);
    Grid->setColumnHeaderSmall(true);
    Grid->setAlphaBlendSelection(true);
    Grid->setFocusRectMode(1);
    Grid->setFocusRectColor(0xFFFF);
    Grid->setFocusRectStyle(1);
    Grid->setBackColorEvenRowsEnabled(true);
    Grid->setEditMove(2);
    Grid->setEditTrigger(62);
    // Column 0 is the document number and does not come from the template, so listDocuments counts
    // the template's columns from 1.
    Grid->AddColumn(QStringLiteral("No."), 1000, 4, ZeroDave::dtText, {}, {}, 4, true);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString column = textOf(rs->Fields(0).Value());
        Grid->AddColumn(column, 2000);
        forms::AddItem(cboSearch, column);
        forms::AddItem(cboSearch1, column);
    }
    Grid->ColForceFit();
    Grid->setRedraw(true);
    Grid->Refresh();
    // Both searches start on the first column; with both texts empty the second pair equals the
    // first and drops out of the condition.
    if (forms::ListCount(cboSearch) > 0) {
        forms::setListIndex(cboSearch, 0);
        forms::setListIndex(cboSearch1, 0);
    }
}

// Builds the condition text and its arguments side by side. The marks are filled by position, so
// an argument must be appended in the order in which its mark appears in the text. For template 7,
// column "Party" and text "ab", the first pair gives 7, "Party*", "party", "partz" and "ab*".
QString frmManualInvoiceRegister::searchCondition(QVariantList& args) const
{
    // Each pair may be met by another value row of the document; the typed
    // texts keep the wild cards of the database's Like. A pattern of the wild
    // card alone takes every value that is not Null, and a second pair equal
    // to the first is met by the row that meets the first.
    const auto pair = [&args](const QString& entry, const QString& value) {
        QString condition = QStringLiteral("Entry Like ?");
        args << entry + u'*';
        QString from, below;
        // The bounds are added to Like and do not replace it: they narrow the rows through the
        // index, and Like still decides, since a name with wild cards has a stretch wider than its
        // pattern.
        if (entryStretch(entry, from, below)) {
            condition += QStringLiteral(" And Entry >= ? And Entry < ?");
            args << from << below;
        }
        if (value.isEmpty())
            return condition + QStringLiteral(" And Value Is Not Null");
        args << value + u'*';
        return condition + QStringLiteral(" And Value Like ?");
    };
    args = {resultTemplate_};
    QString condition = QStringLiteral("TemplateID = ? And ") + pair(cboSearch->currentText(), txtSearch->text());
    if (cboSearch1->currentText() != cboSearch->currentText() || txtSearch1->text() != txtSearch->text()) {
        // A document's value rows all carry its template.
        args << resultTemplate_;
        // One value row cannot be named both "Party" and "City", so two such pairs joined by a
        // plain And would find nothing. The sub-select asks whether the same document has a row of
        // its own for the second pair.
        condition += QStringLiteral(" And DocumentID In (Select DocumentID From DocumentDetails Where TemplateID = ? And ")
            + pair(cboSearch1->currentText(), txtSearch1->text()) + u')';
    }
    return condition;
}

void frmManualInvoiceRegister::DoSearch()
{
    // Must be set before searchCondition runs, which takes the template from resultTemplate_ and
    // not from the combo.
    resultTemplate_ = GetComboId(cboTemplateName);
    const QString condition = searchCondition(resultArgs_);
    // Several value rows of one document can meet the condition, and Distinct brings them down to
    // one line. DocumentID in the sort keeps documents with equal numbers in a fixed order from
    // search to search.
    auto rs = organisation().OpenRecordset(QStringLiteral("Select Distinct DocumentID, TemplateName, VchNo From DocumentDetails"
                                                          " Where ") + condition + QStringLiteral(" Order By VchNo, DocumentID"),
                                           resultArgs_);
    result_.clear();
    for (; !rs->Eof(); rs->MoveNext())
        result_.push_back({rs->Fields(0).Value().toDouble(), textOf(rs->Fields(1).Value()), rs->Fields(2).Value()});
    fraWindow->setVisible(false);
    if (chkFastSearch->Value() == forms::vbChecked)
        ShowDocumentsPage(0);
    else
        ShowAllDocuments();
}

// The documents whose cells one statement reads: a short block repeats its
// last identifier, so that every block runs the same prepared statement.
constexpr int kCellBlock = 256;

// Reads the cells for a range of result_ and adds one grid row per document, in the order of
// result_. The statement promises no order of documents, so the values are first collected by
// identifier, and the rows are added after the last block.
void frmManualInvoiceRegister::listDocuments(size_t from, size_t to)
{
    if (from >= to)
        return;
    // Through each document's identifier: its value rows lie together, where
    // the rows of a template spread over the whole table.
    static const QString cellsSql = [] {
        QStringList marks;
        for (int i = 0; i < kCellBlock; ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("Select DocumentID, Entry, Value From DocumentDetails Where DocumentID In (")
            + marks.join(u',') + u')';
    }();
    QStringList headings;
    for (int c = 1; c < Grid->Cols(); ++c)
        headings << folded(Grid->ColHeading(c));
    // The columns each entry name fills, found once a name (as stored, in
    // UTF-8): the names repeat in every document.
    QHash<QByteArray, QList<int>> columnsOf;
    // The result is a reference into columnsOf, which a later insert may move, so it has to be
    // used before the next call.
    auto columnsFor = [&](const QByteArray& entry) -> const QList<int>& {
        auto hit = columnsOf.constFind(entry);
        if (hit == columnsOf.cend()) {
            QList<int> columns;
            const QString name = folded(QString::fromUtf8(entry));
            // Two template columns of the same name both get the value.
            for (int c = 0; c < headings.size(); ++c)
                if (headings[c] == name)
                    columns << c;
            // The key is copied into memory of its own, since entry may merely point at the bytes
            // of the recordset's current row.
            hit = columnsOf.insert(QByteArray(entry.constData(), entry.size()), columns);
        }
        return *hit;
    };
    QHash<double, QStringList> cells;
    cells.reserve(int(to - from));
    // With the identifiers put in up front, the hash does not grow while the loop below holds an
    // iterator into it.
    for (size_t i = from; i < to; ++i)
        cells.insert(result_[i].DocumentID, QStringList());
    // For each heading, the document's first value row of that name, in the
    // table's order.
    QVariantList ids;
    for (size_t at = from; at < to; at += kCellBlock) {
        ids.clear();
        // A page of 18 fills 18 marks and repeats its last identifier 238 times; with 300
        // documents the second block has 44 and repeats 212 times. A repeated value in an In list
        // brings no row twice.
        for (size_t i = at; i < at + kCellBlock; ++i)
            ids << result_[std::min(i, to - 1)].DocumentID;
        auto rs = organisation().OpenRecordset(cellsSql, ids);
        CellReader cell(*rs);
        dao::Recordset::Cell entry;
        double id = 0;
        auto it = cells.end();
        for (; !rs->Eof(); rs->MoveNext()) {
            // A document's value rows come together.
            if (it == cells.end() || cell.number(0) != id) {
                id = cell.number(0);
                it = cells.find(id);
            }
            if (it == cells.end())
                continue;
            const QList<int>& columns =
                rs->peek(1, entry) && entry.kind == dao::Recordset::Cell::Text
                    ? columnsFor(QByteArray::fromRawData(entry.text.data(), entry.text.size()))
                    : columnsFor(cell.text(1).toUtf8());
            if (columns.isEmpty())
                continue;
            // Sized at the first row that has a column. A document without such a row keeps an
            // empty list and is shown with blank cells.
            if (it->isEmpty())
                it->resize(headings.size());
            // A null string marks a cell as free and an empty one as taken: after a first row
            // whose value reads as null, a second row of that name with "12" is passed over.
            for (int c : columns)
                if ((*it)[c].isNull()) {
                    (*it)[c] = cell.text(2);
                    if ((*it)[c].isNull())
                        (*it)[c] = QStringLiteral("");   // taken: a later row of the name does not count
                }
        }
    }
    for (size_t i = from; i < to; ++i) {
        const Found& f = result_[i];
        QStringList row{textOf(f.VchNo)};
        const QStringList& values = cells[f.DocumentID];
        for (int c = 0; c < headings.size(); ++c)
            row << (c < values.size() ? values[c] : QString());
        // The last argument ties the row to its document, and Grid_DblClick gets it back through
        // RowData.
        Grid->AddItemCells(row, -1, false, false, false, true, int(f.DocumentID));
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
}

void frmManualInvoiceRegister::ShowAllDocuments()
{
    // A progress bar with a range of 0 to 0 shows as busy, so it stays hidden for an empty result.
    if (!result_.empty()) {
        ProgressBar1->setRange(0, int(result_.size()));
        ProgressBar1->setValue(0);
        ProgressBar1->setVisible(true);
    }
    Grid->setRedraw(false);
    Grid->Clear();
    listDocuments(0, result_.size());
    Grid->setRedraw(true);
    Grid->Refresh();
    ProgressBar1->setVisible(false);
}

void frmManualInvoiceRegister::ShowDocumentsPage(long page)
{
    const long n = long(result_.size());
    if (n != 0) {
        ProgressBar1->setRange(0, int(n));
        ProgressBar1->setValue(0);
        ProgressBar1->setVisible(true);
    }
    fraWindow->setVisible(true);
    Grid->setRedraw(false);
    Grid->Clear();
    // A first row beyond the end is pulled back to n, which gives an empty range. With 50
    // documents and a first row of 36 the range is 36 to 50, the 14 rows of the last page.
    const size_t first = size_t(std::clamp(fraWindow->firstRow(page), 0L, n));
    listDocuments(first, std::min(result_.size(), first + size_t(pageSize_)));
    fraWindow->showPage(n, page);
    Grid->setRedraw(true);
    Grid->Refresh();
    ProgressBar1->setVisible(false);
}

void frmManualInvoiceRegister::Grid_DblClick()
{
    if (Grid->Rows() == 0 || Grid->Row() < 0)
        return;
    OpenDocument(Grid->RowData(Grid->Row()));
}

// Prepares the issue window in steps that build on each other, and closes the book once the new
// window is shown. An error on the way leaves the book open.
void frmManualInvoiceRegister::cmdNew_Click()
{
    forms::Form* form = forms::newForm(QStringLiteral("frmManualInvoice"));
    auto* w = dynamic_cast<frmManualInvoice*>(form);
    if (!w)
        return;
    w->Load();
    // A window can unload itself while loading, as this one does in Form_Load; its controls are
    // left alone then.
    if (!w->isLoaded())
        return;
    w->Initialize();
    // The new document starts on the template chosen in the book. Its number and its grid depend
    // on the template, so both come after the choice.
    const double id = GetComboId(cboTemplateName);
    if (id != 0)
        forms::setListIndex(w->cboTemplateName, FindComboIndexById(w->cboTemplateName, id));
    w->GetDocumentNumber();
    w->SetGrid(id);
    w->Show();
    w->cboTemplateName->setFocus();
    Unload();
}

} // namespace palvo
