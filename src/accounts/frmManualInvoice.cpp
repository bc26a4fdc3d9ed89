/*
 * Issues numbered documents from templates: a template supplies the labelled lines, the user fills
 * in their values, and the result is stored, printed or deleted. The caption of cmdNew is the
 * window's mode: kNew is idle with entry locked, kSave is a document being entered, kUpdate is a
 * stored one loaded by ModifyFields. SetGrid fills the grid from the template, SaveDocument writes
 * it to Document and DocumentDetails, and SendToPrinting copies it to the staging tables that
 * RunTemplateReport then reads, so staging has to come first. The hidden txtDocumentID carries the
 * identifier of the stored document, and read_ its rows as loaded, against which updates and
 * deletes are checked.
 */
#include "accounts/frmManualInvoice.h"

#include "accounts/modDocuments.h"
#include "accounts/modVoucher.h"
#include "common/Connections.h"
#include "common/Letterhead.h"
#include "common/MainWindow.h"
#include "common/RecordIdentifiers.h"
#include "common/modAmountText.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "common/modSeriesNumber.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Named.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/Report.h"
#include "platform/vb/vb.h"
#include "reports/ReportDesigns.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QStyle>

namespace palvo {

using controls::ZeroDave;
using forms::dialogs;
using namespace vb;

namespace {

// These three captions are compared as well as shown: handlers test cmdNew's caption against them
// to learn the mode, so setting another text on the button would change what a click or a template
// choice does.
const QString kNew = QStringLiteral("&New");
// The certificate design the program ships, in the program folder's Reports.
constexpr const char* kStandardDocumentDesign = "Reports\\Document.rpt";
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");
constexpr long kEntryColour = 0xECECE1;

using forms::named;

// A null field reads as an empty string, so optional columns can go straight into text boxes and
// grid cells.
QString textOf(const QVariant& v) { return IsNull(v) ? QString() : CStr(v); }

dao::Database& organisation() { return require(connections().OrganisationDatabase); }

constexpr Referred kReferredTemplate{"template", "Template", "TemplateID", "TemplateName"};

// Numbers run within one template: the condition restricts the series to its documents, with the
// identifier bound to the placeholder. Both the proposal in GetDocumentNumber and the final number
// in SaveDocument use this series, so the two count the same rows.
NumberSeries documentSeries(double templateId)
{
    return {QStringLiteral("Document"), QStringLiteral("VchNo"), QStringLiteral("DocumentID"),
            QStringLiteral("TemplateID = ?"), {templateId}};
}

// The text columns of Printing that take a document's values by position:
// T4 to T50, positions 5 to 51 of the staging layout.
bool valueColumn(const QString& name)
{
    // Static, so the pattern is compiled once and not for each column tested.
    static const QRegularExpression t(QStringLiteral("^[Tt](\\d+)$"));
    const auto m = t.match(name);
    if (!m.hasMatch())
        return false;
    // A run of digits too long for an int converts to 0 and fails the lower bound, so it is
    // refused like T3 or T51.
    const int n = m.captured(1).toInt();
    return n >= 4 && n <= 50;
}

} // namespace

frmManualInvoice::frmManualInvoice()
{
    setObjectName(QStringLiteral("frmManualInvoice"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(createHeader(QStringLiteral("DOCUMENT ISSUE")));

    fraParty = named(new QGroupBox(QStringLiteral("Party Information"), this), "fraParty");
    auto* pl = new QGridLayout(fraParty);
    pl->addWidget(new QLabel(QStringLiteral("Document Template"), fraParty), 0, 0);
    cboTemplateName = named(new QComboBox(fraParty), "cboTemplateName");
    forms::setComboStyle(cboTemplateName, forms::ComboStyle::DropdownList);
    pl->addWidget(cboTemplateName, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("No."), fraParty), 0, 2);
    txtVchNo = named(new QLineEdit(fraParty), "txtVchNo");
    pl->addWidget(txtVchNo, 0, 3);
    pl->setColumnStretch(1, 1);
    outer->addWidget(fraParty);

    fraItem = named(new QGroupBox(QStringLiteral("Item Entry"), this), "fraItem");
    auto* il = new QVBoxLayout(fraItem);
    Grid = named(new ZeroDave(fraItem), "Grid");
    Grid->ReadProperties();
    il->addWidget(Grid);
    outer->addWidget(fraItem, 1);

    auto* buttons = new QHBoxLayout;
    cmdNew = named(new controls::DrawnButton(kSave, this), "cmdNew");
    cmdPrint = named(new controls::DrawnButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdDelete = named(new controls::DrawnButton(QString(), this), "cmdDelete");
    controls::makePictureButton(cmdDelete, style()->standardIcon(QStyle::SP_TrashIcon));
    cmdDelete->setToolTip(QStringLiteral("Delete"));
    cmdClose = named(new controls::DrawnButton(QString(), this), "cmdClose");
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    buttons->addStretch(1);
    for (auto* b : {cmdNew, cmdPrint, cmdDelete, cmdClose})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    // The frame is never shown: txtDocumentID in it serves as storage. Empty text reads as 0
    // through Val, which print and delete take as no stored document.
    Frame2 = named(new QGroupBox(this), "Frame2");
    auto* hl = new QHBoxLayout(Frame2);
    txtDocumentID = named(new QLineEdit(Frame2), "txtDocumentID");
    // The value editor lives beside the grid, hidden until the grid places
    // it over the cell being edited.
    cboItemName = named(new QComboBox(fraItem), "cboItemName");
    forms::setComboStyle(cboItemName, forms::ComboStyle::DropdownCombo);
    cboItemName->setVisible(false);
    hl->addWidget(txtDocumentID);
    Frame2->setVisible(false);
    // The value editor follows the grid, so that the focus leaving it as an
    // edit ends stays out of the template list.
    setTabOrder({cboTemplateName, txtVchNo, Grid, cboItemName, cmdNew, cmdPrint, cmdDelete, cmdClose});
    resize(640, 520);

    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdPrint).Click = [this] { cmdPrint_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    hooks(cboTemplateName).GotFocus = [this] {
        // A stored document whose template is gone keeps no template rather
        // than taking the first one of the list: its save then asks for one.
        if (templateMissing_ && forms::ListIndex(cboTemplateName) == -1) {
            // Stands in for ComboGotFocus here: the focus colour is set and the list dropped,
            // while the selection stays at none.
            forms::setBackColor(cboTemplateName, FocusColourValue());
            DropDownCombo(cboTemplateName);
            return;
        }
        ComboGotFocus(cboTemplateName);
    };
    // Runs for selections made by code as well as by the user, unless signals are blocked. An
    // index of -1 is ignored, so clearing the selection neither resets templateMissing_ nor asks
    // for a number.
    connect(cboTemplateName, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index < 0)
            return;
        templateMissing_ = false;
        // Each template numbers its own documents: a new one takes the next
        // number of the template chosen for it, not of the one before.
        if (cmdNew->Caption() == kSave)
            GetDocumentNumber();
    });
    hooks(cboTemplateName).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyF3) {
            // The template window takes no hand-off: the shared caller flag
            // is left for the masters that read it.
            OpenTemplateWindow();
        } else if (KeyCode == vbKeyReturn) {
            // The grid is filled on Enter, not on the mere choice of a template, and the lines it
            // held are replaced by those of the template.
            SetGrid(GetComboId(cboTemplateName));
        }
    };
    hooks(txtVchNo).GotFocus = [this] { txtVchNo->selectAll(); };
    hooks(txtVchNo).KeyPress = [this](int& KeyAscii) { KeyPressDecimal(KeyAscii, txtVchNo); };
    hooks(txtVchNo).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != vbKeyReturn)
            return;
        // After the Tab that Enter sends: the first value opens for editing.
        QTimer::singleShot(0, this, [this] {
            // The timer calls this from the event loop, outside the key handler, so it needs a
            // guard of its own to keep an error from escaping into Qt.
            forms::guard(this, [this] {
                if (Grid->Rows() == 0)
                    return;
                Grid->RowColSet(0, 1);
                Grid->setFocus();
                Grid->ForceCellEdit(0, 1);
            });
        });
    };
    // The grid handles Enter itself, to move from value to value; with the form's preview and
    // focus movement on, the key would be taken before it got there. Initialize and ModifyFields
    // turn both on again.
    hooks(Grid).GotFocus = [this] {
        setKeyPreview(false);
        setEnterMovesFocus(false);
    };
    hooks(Grid).LostFocus = [this] { Grid->Refresh(); };
    // Acts when the grid itself has the focus; Enter inside the value editor goes to
    // cboItemName_Enter instead. On the last row, such as row 4 of 5, the focus goes to the save
    // button.
    connect(Grid, &ZeroDave::KeyDown, this, [this](int& KeyCode, int&) {
        if (KeyCode != vbKeyReturn || !Grid->hasFocus())
            return;
        forms::guard(this, [this] {
            if (Grid->Row() + 1 == Grid->Rows())
                cmdNew->setFocus();
            else
                Grid->UpdateCell(true);
        });
    });
    connect(Grid, &ZeroDave::BeforeEdit, this, [this](int Row, int Col, bool&) {
        forms::guard(this, [&] { Grid_BeforeEdit(Row, Col); });
    });
    // The value is taken from the bound combo box, whatever text the grid passes, and is put both
    // into the grid's argument and into the cell, so the two agree.
    connect(Grid, &ZeroDave::AfterEdit, this, [this](int Row, int Col, QString& vNewValue, bool&) {
        forms::guard(this, [&] {
            if (Col != 1)
                return;
            vNewValue = cboItemName->currentText();
            Grid->setCellText(Row, 1, vNewValue);
        });
    });
    hooks(cboItemName).Change = [this] { ComboAutoComplete(cboItemName); };
    // Delete and Backspace set the flag before the text changes, so that the Change hook does not
    // complete again what the user is removing.
    hooks(cboItemName).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn)
            cboItemName_Enter();
        else if (KeyCode == vbKeyDelete || KeyCode == vbKeyBack)
            session().SkipAutoComplete = true;
    };
}

void frmManualInvoice::showError(long number, const QString& description) { ShowError(double(number), description); }

// The permission test comes before the databases and the entry hook are touched. The template list
// is filled before Initialize, because the number proposed there depends on the template selected.
// The window opens ready for a new document, since Initialize undoes the lock set just before.
void frmManualInvoice::Form_Load()
{
    if (!documentsAllowed()) {
        Unload();
        return;
    }
    EntryFormLoadHook();
    Move(0, 12);
    OpenOrganisationDatabase();
    LockDocumentEntry();
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    FillTemplateCombo(cboTemplateName);
    Initialize();
}

void frmManualInvoice::Form_Activate()
{
    RegMDIChild(this);
    // A template saved meanwhile (by F3 or from the menu) is listed; the
    // template chosen stays chosen, and its document keeps its number.
    const double chosen = GetComboId(cboTemplateName);
    const int index = forms::ListIndex(cboTemplateName);
    // Refilling the list and selecting again would otherwise run the currentIndexChanged handler,
    // which replaces a new document's number and clears templateMissing_. The identifier and index
    // are read before the refill, as positions may differ afterwards.
    const QSignalBlocker quiet(cboTemplateName);
    FillTemplateCombo(cboTemplateName);
    // With no template selected before, none is looked up; a template that has left the list also
    // gives -1, and nothing is selected here.
    const int found = index >= 0 ? FindComboIndexById(cboTemplateName, chosen) : -1;
    if (found >= 0)
        forms::setListIndex(cboTemplateName, found);
}

void frmManualInvoice::Form_Unload() { EntryFormUnloadHook(); }

// Disabling the two group boxes disables the controls inside them; the buttons lie outside and are
// switched by the callers.
void frmManualInvoice::LockDocumentEntry()
{
    fraParty->setEnabled(false);
    fraItem->setEnabled(false);
}

void frmManualInvoice::UnlockDocumentEntry()
{
    fraParty->setEnabled(true);
    fraItem->setEnabled(true);
}

// Empties the contents but leaves the caption and the locking alone, so callers that return to
// idle set those themselves. With the identifier gone, cmdDelete_Click and cmdPrint_Click find 0
// and do nothing. Grid->Clear drops the rows and keeps the columns, unlike the ClearAll in
// SetGrid.
void frmManualInvoice::ClearDocumentWindow()
{
    templateMissing_ = false;
    for (QLineEdit* box : {txtVchNo, txtDocumentID})
        box->clear();
    cboTemplateName->setEnabled(true);
    Grid->Clear();
}

// Goes into new-document mode: entry unlocked, the button saving, and print and delete off because
// nothing is stored yet. The number comes from the template now selected.
void frmManualInvoice::Initialize()
{
    templateMissing_ = false;
    setKeyPreview(true);
    setEnterMovesFocus(true);
    UnlockDocumentEntry();
    cmdNew->setCaption(kSave);
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    GetDocumentNumber();
}

void frmManualInvoice::GetDocumentNumber()
{
    forms::guard(this, [this] {
        // A template whose documents all lack a number starts again at 1.
        const double next = Round(NextSeriesNumber(organisation(), documentSeries(GetComboId(cboTemplateName))));
        txtVchNo->setText(CStr(next));
        // Kept as the box shows it, so that SaveDocument can tell a proposal from a typed number
        // by comparing text. With 8 proposed, an untouched 8 may still move on at saving, while a
        // typed 20 differs and is stored as it is.
        proposedNumber_ = txtVchNo->text();
    });
}

// Rebuilds the grid from nothing: columns, the editor bound to the Value column, then one row for
// each Template row, OT1 as the label and OT2 as the starting value. An identifier that matches no
// template leaves the columns with no rows, which cmdNew_Click refuses to save.
void frmManualInvoice::SetGrid(double TemplateID)
{
    // Opened before the grid is touched, so a failing query leaves the old lines in place and
    // drawing on.
    auto rs = organisation().OpenRecordset(QStringLiteral("Select * From Template Where TemplateID = ?"), {TemplateID});
    Grid->setRedraw(false);
    Grid->ClearAll();
    Grid->setAllowColumnResizing(false);
    Grid->setAllowEdit(true);
    Grid->setAllowInsert(false);
    Grid->setAllowRowResizing(false);
    Grid->setAllowDelete(false);
    Grid->setAllowWordWrap(true);
    Grid->setBackColorEvenRowsEnabled(true);
    Grid->setEditMove(2);
    Grid->setEditTrigger(62);
    Grid->AddColumn(QStringLiteral("Entry"), 2, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, true);
    Grid->AddColumn(QStringLiteral("Value"), 6, 4, ZeroDave::dtText, {}, {}, 4, true, 0, true, false);
    Grid->BindControl(1, cboItemName);
    for (; !rs->Eof(); rs->MoveNext())
        Grid->AddItemCells({textOf(rs->Fields("OT1").Value()), textOf(rs->Fields("OT2").Value())});
    Grid->FormatCells(0, -1, 0, 0, 1, QString::number(kEntryColour));
    Grid->ColForceFit();
    Grid->setRedraw(true);
    Grid->Refresh();
}

// Loads a stored document for changing. It is also the reload step handed to SaveAtDesk and
// DeleteAtDesk, so it must be able to run over a window already showing a document. An identifier
// of 0, or one no longer stored, leaves the contents as they were.
void frmManualInvoice::ModifyFields(double DocumentID)
{
    forms::guard(this, [&] {
        setKeyPreview(true);
        setEnterMovesFocus(true);
        if (DocumentID == 0)
            return;
        auto rs = organisation().OpenRecordset(QStringLiteral("Select * From Document Where DocumentID = ?"), {DocumentID});
        if (rs->Eof())
            return;
        UnlockDocumentEntry();
        // Has to be set before the template is selected below: under kSave, the selection handler
        // would propose a new number for a document that already has one.
        cmdNew->setCaption(kUpdate);
        cmdPrint->setEnabled(true);
        cmdDelete->setEnabled(true);
        txtDocumentID->setText(textOf(rs->Fields("DocumentID").Value()));
        // Remembers both the header and the detail rows, so a change to either made elsewhere can
        // be noticed when this document is saved or deleted.
        read_ = StoredRecord(QStringLiteral("document"),
                             {{QStringLiteral("Select * From Document Where DocumentID = ?"), {DocumentID}},
                              {QStringLiteral("Select * From DocumentDetails Where DocumentID = ?"), {DocumentID}}});
        // Numbered within its template.
        read_.identifiedBy({QStringLiteral("Select TemplateID, VchNo From Document Where DocumentID = ?"), {DocumentID}});
        read_.read(organisation());
        // A deleted template selects nothing, so a save asks for one
        // instead of moving the document to another template.
        const int templateIndex = FindComboIndexById(cboTemplateName, Nz(rs->Fields("TemplateID").Value(), 0).toDouble());
        forms::setListIndex(cboTemplateName, templateIndex);
        // Lets the focus handler know that the empty selection is deliberate; the next real choice
        // in the list clears it.
        templateMissing_ = templateIndex == -1;
        txtVchNo->setText(textOf(rs->Fields("VchNo").Value()));
        // A stored number is not a proposal, so none is remembered for it.
        proposedNumber_.clear();
        // Called for the columns and the bound editor. The template's own lines are dropped at
        // once by Clear, because the document shows its stored entries, even when the template has
        // been changed since.
        SetGrid(GetComboId(cboTemplateName));
        Grid->Clear();
        Grid->setRedraw(false);
        auto details = organisation().OpenRecordset(
            QStringLiteral("Select Entry, Value From DocumentDetails Where DocumentID = ?"), {Val(txtDocumentID->text())});
        for (; !details->Eof(); details->MoveNext())
            Grid->AddItemCells({textOf(details->Fields(0).Value()), textOf(details->Fields(1).Value())});
        Grid->setRedraw(true);
        Grid->Refresh();
    });
}

// Offers earlier values just for the Value column. They are looked up by template and label in
// DocumentDetails, which is why each detail row is saved with its TemplateID.
void frmManualInvoice::Grid_BeforeEdit(int Row, int Col)
{
    if (Col != 1)
        return;
    // The values entered before under this label in the template's documents.
    forms::Clear(cboItemName);
    auto rs = organisation().OpenRecordset(
        QStringLiteral("Select Distinct Value From DocumentDetails Where TemplateID = ? And Entry = ?"),
        {GetComboId(cboTemplateName), Grid->CellText(Grid->Row(), 0)});
    for (; !rs->Eof(); rs->MoveNext())
        if (!IsNull(rs->Fields(0).Value()))
            forms::AddItem(cboItemName, CStr(rs->Fields(0).Value()));
    // The stored text as it stands: completing it would change a value the user never typed.
    const QSignalBlocker quiet(cboItemName);
    cboItemName->setEditText(Grid->CellText(Row, 1));
}

// Commits the value and opens the next one. The row is read before the commit, so the step is
// counted from the row edited. With 3 rows, Enter on row 1 opens row 2; on row 2, 2 + 1 reaches
// the count and the focus goes to the save button.
void frmManualInvoice::cboItemName_Enter()
{
    const int r = Grid->Row();
    Grid->UpdateCell(false);
    if (r + 1 >= Grid->Rows()) {
        cmdNew->setFocus();
        return;
    }
    Grid->RowColSet(r + 1, 1);
    Grid->setFocus();
    Grid->ForceCellEdit(r + 1, 1);
}

// One button with three roles, told apart by its caption: idle starts a new document, otherwise
// the document is saved. The checks run before SaveDocument, so a document without lines or
// without a template does not reach the database. A combo identifier of 0 means no template is
// selected.
void frmManualInvoice::cmdNew_Click()
{
    if (cmdNew->Caption() == kNew) {
        Initialize();
        cboTemplateName->setFocus();
        return;
    }
    if (Grid->Rows() == 0) {
        dialogs().MsgBox(QStringLiteral("No Items to Save"), vbInformation, Caption());
        Grid->setFocus();
        return;
    }
    if (GetComboId(cboTemplateName) == 0) {
        dialogs().MsgBox(QStringLiteral("No Template Selected") + u'\r' + QStringLiteral("Select a Valid Template Name From List"),
                         vbInformation, Caption());
        return;
    }
    SaveDocument();
}

void frmManualInvoice::SaveDocument()
{
    const bool isNew = cmdNew->Caption() == kSave;
    // Checked before any value is read or written, so a refused number leaves the entry open for
    // correction.
    if (!NumbersHeld({{txtVchNo, QStringLiteral("No.")}}))
        return;
    // Commits a cell still being edited; without it the last value typed would be missing from the
    // rows stored below.
    Grid->UpdateCell(false);
    dao::Database& db = organisation();
    const double templateId = GetComboId(cboTemplateName);
    QString templateName = cboTemplateName->currentText();
    // Kept apart from number, which may change during the write, so the closing message can
    // compare the two.
    const double shown = AmountValue(txtVchNo->text());
    double number = shown;
    double id = Val(txtDocumentID->text());
    // The document's rows, the old ones out first, in one transaction: a
    // failure stores nothing and leaves the window as it was.
    const auto write = [&] {
        // Left without Commit, as when a statement below throws, the transaction does not take
        // effect.
        dao::Transaction tx(db);
        // Done inside the transaction, so the comparison with the rows first read belongs to the
        // same unit as their replacement.
        if (!isNew)
            read_.check(db);
        // Never a document of a template deleted at another desk.
        templateName = StoredName(db, kReferredTemplate, templateId, cboTemplateName->currentText());
        if (isNew) {
            // A new document takes its identifier here, whatever txtDocumentID holds. The variable
            // is captured by reference, so the code after the write sees the identifier.
            id = TakeIdentifier(db, QStringLiteral("Document"));
            // A proposed number another window has taken since moves on; a typed one stands.
            if (!proposedNumber_.isEmpty() && txtVchNo->text() == proposedNumber_)
                number = TakeSeriesNumber(db, documentSeries(templateId), number, QVariant());
        } else if (id != 0) {
            // An update removes the old rows and inserts the document again under the same
            // identifier, so lines need not be matched one to one with those stored before.
            db.Execute(QStringLiteral("Delete From Document Where DocumentID = ?"), {id});
            db.Execute(QStringLiteral("Delete From DocumentDetails Where DocumentID = ?"), {id});
        }
        db.Execute(QStringLiteral("Insert Into Document (DocumentID, TemplateID, TemplateName, VchNo, NoOfFields)"
                                  " Values (?, ?, ?, ?, ?)"),
                   {id, templateId, templateName, number, Grid->Rows()});
        // Template, number and name are repeated on each detail row, taken from the same variables
        // as the header, so a number that moved on is the same in both tables.
        for (int i = 0; i < Grid->Rows(); ++i)
            db.Execute(QStringLiteral("Insert Into DocumentDetails (DocumentID, TemplateID, TemplateName, VchNo, Entry, Value)"
                                      " Values (?, ?, ?, ?, ?, ?)"),
                       {id, templateId, templateName, number, Grid->CellText(i, 0), Grid->CellText(i, 1)});
        tx.Commit();
    };
    try {
        // A new document has no stored rows to compare, so it needs no reload step. An update goes
        // through SaveAtDesk with the rows read and ModifyFields to load the document again. In
        // both cases a false result ends here, with the window still in its entry mode.
        if (isNew) {
            if (!SavedUnlessDiskFull(write))
                return;
        } else {
            if (!SaveAtDesk(db, read_, write, [&] { ModifyFields(id); }))
                return;
        }
    } catch (const vb::Error& e) {
        ShowError(e.Number(), e.Description());
        return;
    }
    txtDocumentID->setText(CStr(id));
    // SendToPrinting reads the number from this box, so the number actually stored must be put
    // there before printing: if 8 was proposed and 9 taken, the paper has to show 9.
    txtVchNo->setText(CStr(number));
    LockDocumentEntry();
    // Set before the messages and the printing, so that when printing stops halfway the saved
    // document cannot be stored a second time by the same button.
    cmdNew->setCaption(kNew);
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    if (!isNew)
        session().BooksNeedRefresh = true;
    dialogs().MsgBox(QStringLiteral("Document Saved Successfully") + savedNumberNote(shown, number), vbInformation,
                     QStringLiteral("Bill Saved"));
    if (dialogs().MsgBox(QStringLiteral("Do you want to Print Document"), vbQuestion | vbYesNo, QStringLiteral("Document Print"))
        == vbYes) {
        // Without freshly staged rows the report would have nothing of this document to read;
        // returning here also keeps the saved lines on screen.
        if (!SendToPrinting())
            return;
        // A report that fails leaves the saved document on screen.
        bool shown = false;
        forms::guard(this, [&] {
            RunTemplateReport();
            shown = true;
        });
        if (!shown)
            return;
    }
    ClearDocumentWindow();
}

// Deletes the header and its detail rows by identifier. The window is emptied and returned to idle
// after DeleteAtDesk reports success; on a false result it stays as that call leaves it.
void frmManualInvoice::cmdDelete_Click()
{
    const double id = Val(txtDocumentID->text());
    if (id == 0)
        return;
    if (dialogs().MsgBox(QStringLiteral("Are you sure you want to Delete this Document?"), vbQuestion | vbYesNo, Caption())
        != vbYes)
        return;
    dao::Database& db = organisation();
    const auto del = [&] {
        db.Execute(QStringLiteral("Delete From Document Where DocumentID = ?"), {id});
        db.Execute(QStringLiteral("Delete From DocumentDetails Where DocumentID = ?"), {id});
    };
    // Receives read_ so the document can be compared with what was loaded, and the reload step to
    // show it as it now stands.
    if (!DeleteAtDesk(db, read_, id, del, [&] { ModifyFields(id); }))
        return;
    ClearDocumentWindow();
    cmdNew->setCaption(kNew);
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    LockDocumentEntry();
    session().BooksNeedRefresh = true;
    dialogs().MsgBox(QStringLiteral("Document Deleted."), vbInformation, QStringLiteral("Deleted"));
}

void frmManualInvoice::cmdPrint_Click()
{
    auto options = organisation().OpenRecordset(QStringLiteral("Select AskForBillPrinting From Options"));
    // Printing goes on for Y in either case; a missing Options row, a null or another text ends it
    // without a message.
    if (options->Eof() || textOf(options->Fields(0).Value()).toUpper() != QLatin1String("Y"))
        return;
    // A document, not a bill: the question the save asks.
    if (dialogs().MsgBox(QStringLiteral("Do you want to Print Document"), vbQuestion | vbYesNo, QStringLiteral("Document Print"))
        != vbYes)
        return;
    if (Val(txtDocumentID->text()) == 0)
        return;
    if (SendToPrinting())
        RunTemplateReport();
}

// Replaces the contents of both staging tables with the document on screen. Printing1 gets one row
// for each line, Printing a single row with the values side by side, and both carry the
// letterhead. The result is true once the transaction is committed; an empty grid or an error
// caught by the guard gives false, and callers then run no report.
bool frmManualInvoice::SendToPrinting()
{
    bool staged = false;
    forms::guard(this, [&] {
        OpenCompanyListDatabase();
        if (Grid->Rows() == 0)
            return;
        dao::Database& list = require(connections().CompanyListDatabase);
        const QStringList companyColumns = letterheadColumnNames() + QStringList{QStringLiteral("C13")};
        const QVariantList companyValues =
            letterheadValues(organisation(), NoCompany::Blank, {QStringLiteral("DealsIn")});
        const QString marks = QStringLiteral(", ?").repeated(companyColumns.size());
        // The values go by position into Printing's value columns only:
        // past them, they are in Printing1 alone.
        QStringList layout;
        {
            // The condition matches no row: the query is run for the column names in table order,
            // which the positions below depend on.
            auto columns = list.OpenRecordset(QStringLiteral("Select * From Printing Where 1 = 0"));
            for (int i = 0; i < columns->FieldCount(); ++i)
                layout << columns->Fields(i).Name();
        }
        dao::Transaction tx(list);
        // The tables hold one document at a time, so the previous one is removed in the same
        // transaction; a failure brings it back and does not leave a mixture.
        list.Execute(QStringLiteral("Delete From Printing"));
        list.Execute(QStringLiteral("Delete From Printing1"));
        // Five placeholders stand for the fixed columns, and marks adds one for each letterhead
        // column, so the values appended to a row must keep the order of companyColumns.
        const QString insert1 = QStringLiteral("Insert Into Printing1 (T1, T2, N1, T3, T4, ") + companyColumns.join(u',')
                                + QStringLiteral(") Values (?, ?, ?, ?, ?") + marks + u')';
        for (int i = 0; i < Grid->Rows(); ++i) {
            QVariantList row{cboTemplateName->currentText(), txtVchNo->text(), i + 1, Grid->CellText(i, 0),
                             Grid->CellText(i, 1)};
            row << companyValues;
            list.Execute(insert1, row);
        }
        QStringList columns{QStringLiteral("T1"), QStringLiteral("T2")};
        QVariantList values{cboTemplateName->currentText(), txtVchNo->text()};
        for (int i = 0; i < Grid->Rows(); ++i) {
            const int position = 5 + i;
            if (position >= layout.size() || !valueColumn(layout[position]))
                break;
            columns << layout[position];
            values << Grid->CellText(i, 1);
        }
        columns << companyColumns;
        values << companyValues;
        QStringList quoted;
        // Brackets let a column name taken from the table stand in the statement even if it is a
        // reserved word.
        for (const QString& c : columns)
            quoted << u'[' + c + u']';
        // One placeholder fewer is repeated with a comma and the last is added without: three
        // columns give "?, ?, ?". The list is never empty, since T1 and T2 are always in it.
        list.Execute(QStringLiteral("Insert Into Printing (") + quoted.join(u',') + QStringLiteral(") Values (")
                         + QStringLiteral("?, ").repeated(columns.size() - 1) + QStringLiteral("?)"),
                     values);
        tx.Commit();
        staged = true;
    });
    return staged;
}

// Chooses the design by the template selected in the window and feeds it from the staging tables,
// so SendToPrinting must have succeeded just before; otherwise the rows of an earlier document
// would be printed.
void frmManualInvoice::RunTemplateReport()
{
    auto rs = organisation().OpenRecordset(QStringLiteral("Select OM1 From Template Where TemplateID = ?"),
                                           {GetComboId(cboTemplateName)});
    if (rs->Eof()) {
        // Nothing to print it with: said, not passed over.
        dialogs().MsgBox(QStringLiteral("The template of this document is no longer among the templates: the document is not printed."),
                         vbExclamation, QStringLiteral("Document Print"));
        return;
    }
    QString file = textOf(rs->Fields(0).Value());
    // A template that names no print file prints with the standard certificate design.
    if (file.isEmpty())
        file = QString::fromLatin1(kStandardDocumentDesign);
    // Only a design inside the program folder is read, whatever the template names.
    const report::Design design = loadReportFile(file);
    // A design reads one of the two staging tables of the document.
    QString table = QStringLiteral("Printing1");
    // A design that names no table reads Printing1. Names are compared without regard to case, and
    // another table raises an error before the report is run.
    if (design.table.compare(QLatin1String("Printing"), Qt::CaseInsensitive) == 0)
        table = QStringLiteral("Printing");
    else if (!design.table.isEmpty() && design.table.compare(table, Qt::CaseInsensitive) != 0)
        Raise(err::TableNotFound, QStringLiteral("A document's design reads Printing or Printing1, not ") + design.table);
    report::run(design,
                std::make_shared<const report::DataSet>(
                    report::readStagingTable(require(connections().CompanyListDatabase), table)),
                report::Destination::Preview);
}

// Works in two steps: during entry or change it drops the unsaved work without asking and returns
// to idle, and from idle it closes the window.
void frmManualInvoice::cmdClose_Click()
{
    if (cmdNew->Caption() != kNew) {
        ClearDocumentWindow();
        LockDocumentEntry();
        cmdNew->setCaption(kNew);
        cmdPrint->setEnabled(false);
        cmdDelete->setEnabled(false);
        return;
    }
    Unload();
}

} // namespace palvo
