/*
 * Maintains document templates: a heading, a report file and an ordered set of input columns with
 * default values. One template is several rows of the Template table, one per column, sharing
 * TemplateID, name and file. LV1 lists the templates and LoadTemplate brings one into the editor,
 * where lv2 holds the columns; SaveTemplate writes them back by replacing the rows. The caption of
 * cmdNew carries the state: New when idle, Save for a new template, Update for a loaded one. read_
 * holds the rows as loaded, so LoadTemplate must run before an update or a delete.
 */
#include "accounts/frmTemplate.h"

#include "accounts/modDocuments.h"
#include "common/Connections.h"
#include "common/RecordIdentifiers.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "common/modListView.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ListView.h"
#include "platform/forms/Named.h"
#include "platform/vb/vb.h"
#include "reports/ReportDesigns.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QStyle>

namespace palvo {

using forms::dialogs;
using namespace vb;

namespace {

// The captions double as state. cmdNew_Click, SaveTemplate and cmdClose_Click compare cmdNew with
// these three, and cmdAddItem_Click compares its button with kUpdateItem, so buttons must be set
// from these constants.
const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");
const QString kAddItem = QStringLiteral("Add &Item");
const QString kUpdateItem = QStringLiteral("Update &Item");

using forms::named;

// Turns Null into empty text, so an unfilled column loads as an empty box or cell.
QString textOf(const QVariant& v) { return IsNull(v) ? QString() : CStr(v); }

} // namespace

// Lays out the editor on the left and the template list on the right, then ties the events once
// the widgets they use exist. The Qt parents own the widgets.
frmTemplate::frmTemplate()
{
    setObjectName(QStringLiteral("frmTemplate"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(createHeader(QStringLiteral("DOCUMENT TEMPLATE")));
    outer->addWidget(new QLabel(QStringLiteral("Define Document Template for Easy and Fast Data Entry"), this));

    auto* body = new QHBoxLayout;
    fraDefaultSetting = named(new QGroupBox(QStringLiteral("File Name"), this), "fraDefaultSetting");
    auto* el = new QGridLayout(fraDefaultSetting);
    el->addWidget(new QLabel(QStringLiteral("Template Heading"), fraDefaultSetting), 0, 0);
    txtTemplateName = named(new QLineEdit(fraDefaultSetting), "txtTemplateName");
    LimitToTextColumn(txtTemplateName);
    el->addWidget(txtTemplateName, 0, 1, 1, 2);
    el->addWidget(new QLabel(QStringLiteral("Print File Name (RPT Format)"), fraDefaultSetting), 1, 0);
    txtPath = named(new QLineEdit(fraDefaultSetting), "txtPath");
    el->addWidget(txtPath, 1, 1);
    cmdBrowse = named(new controls::DrawnButton(QStringLiteral("&Browise RPT File"), fraDefaultSetting), "cmdBrowse");
    el->addWidget(cmdBrowse, 1, 2);
    el->addWidget(new QLabel(QStringLiteral("Column Name"), fraDefaultSetting), 2, 0);
    el->addWidget(new QLabel(QStringLiteral("Default Value (If Any)"), fraDefaultSetting), 2, 1);
    txtColumnName = named(new QLineEdit(fraDefaultSetting), "txtColumnName");
    el->addWidget(txtColumnName, 3, 0);
    txtDefaultValue = named(new QLineEdit(fraDefaultSetting), "txtDefaultValue");
    el->addWidget(txtDefaultValue, 3, 1);
    cmdAddItem = named(new controls::DrawnButton(kAddItem, fraDefaultSetting), "cmdAddItem");
    el->addWidget(cmdAddItem, 3, 2);
    el->addWidget(new QLabel(QStringLiteral("Define Input Columns For the above Template "), fraDefaultSetting), 4, 0, 1, 3);
    // The order of the rows here is the order of the template's columns: SaveTemplateRows stores
    // each row's position and LoadTemplate sorts by it.
    lv2 = named(new forms::ListView(fraDefaultSetting), "lv2");
    lv2->addColumnHeader(QStringLiteral("Column Name"), 2500);
    lv2->addColumnHeader(QStringLiteral("Default Value"), 3500);
    el->addWidget(lv2, 5, 0, 1, 3);
    el->setRowStretch(5, 1);
    body->addWidget(fraDefaultSetting, 3);

    auto* listSide = new QVBoxLayout;
    listSide->addWidget(new QLabel(QStringLiteral("Search Template Name"), this));
    txtSearch = named(new QLineEdit(this), "txtSearch");
    listSide->addWidget(txtSearch);
    LV1 = named(new forms::ListView(this), "LV1");
    // The id column has no width and so is not seen, but its text is what LV1_DblClick uses to
    // load the template.
    LV1->addColumnHeader(QStringLiteral("SettingID"), 0);
    LV1->addColumnHeader(QStringLiteral("Set"), 3000);
    listSide->addWidget(LV1, 1);
    body->addLayout(listSide, 2);
    outer->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    cmdNew = named(new controls::DrawnButton(kNew, this), "cmdNew");
    cmdDelete = named(new controls::DrawnButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdClose = named(new controls::DrawnButton(QString(), this), "cmdClose");
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    buttons->addStretch(1);
    for (auto* b : {cmdNew, cmdDelete, cmdClose})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    // Holds the id of the loaded template out of sight. An empty box means that nothing stored is
    // loaded, and cmdDelete_Click relies on that.
    auto* hidden = new QGroupBox(this);
    txtTemplateID = named(new QLineEdit(hidden), "txtTemplateID");
    hidden->setVisible(false);
    picGrdClr = named(new QWidget(this), "picGrdClr");
    picGrdClr->setVisible(false);
    setTabOrder({txtTemplateName, txtPath, cmdBrowse, txtColumnName, txtDefaultValue, cmdAddItem, lv2, cmdNew,
                 cmdDelete, cmdClose, txtSearch, LV1});
    resize(900, 560);

    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    hooks(cmdBrowse).Click = [this] { cmdBrowse_Click(); };
    hooks(cmdAddItem).Click = [this] { cmdAddItem_Click(); };
    hooks(lv2).DblClick = [this] { lv2_DblClick(); };
    hooks(lv2).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyDelete)
            lv2_DeleteKey();
    };
    hooks(LV1).DblClick = [this] { LV1_DblClick(); };
    // Return and Space open the selected template as a double click does. Backspace goes to the
    // search box, and Down in that box comes back to the list.
    hooks(LV1).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn || KeyCode == vbKeySpace)
            LV1_DblClick();
        else if (KeyCode == vbKeyBack)
            txtSearch->setFocus();
    };
    hooks(txtSearch).Change = [this] { RefreshTemplateList(); };
    hooks(txtSearch).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyDown)
            LV1->setFocus();
    };
    // Each handler keeps its own copy of box. A reference to the loop variable would be invalid
    // once the loop has ended.
    for (QLineEdit* box : {txtTemplateName, txtColumnName, txtPath})
        hooks(box).GotFocus = [this, box] {
            // The form's colours go on first and take the highlight off the box left behind; in
            // the other order they would paint over the new one.
            ApplyFormColours(this);
            SelectAllAndFocusColour(box);
        };
    hooks(txtDefaultValue).GotFocus = [this] {
        ApplyFormColours(this);
        SelectAllAndFocusColour(txtDefaultValue);
    };
    for (QLineEdit* box : {txtTemplateName, txtPath, txtColumnName, txtDefaultValue, txtSearch})
        hooks(box).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
}

void frmTemplate::showError(long number, const QString& description) { ShowError(double(number), description); }

void frmTemplate::inform(const QString& text) { dialogs().MsgBox(text, vbInformation, Caption()); }

// Checks the permission before anything else, so a refused user's window closes without opening
// the database or reading templates.
void frmTemplate::Form_Load()
{
    if (!documentsAllowed()) {
        Unload();
        return;
    }
    // The banding is set up while each list holds one blank row, which is removed right after, so
    // neither list starts with an empty line.
    for (forms::ListView* list : {LV1, lv2}) {
        list->addItem(QString());
        BandListViewRows(list, picGrdClr, false, -1);
        list->clearItems();
    }
    ApplyFormColours(this);
    Move(0, 12);
    ClearTemplateEditor();
    OpenOrganisationDatabase();
    RefreshTemplateList();
    // The editor stays locked until New is pressed or a template is loaded.
    fraDefaultSetting->setEnabled(false);
    cmdDelete->setEnabled(false);
}

// Distinct folds a template's rows into one line: five columns are five rows with the same id and
// name, yet the list shows them once. The search matches beginnings, so "inv" asks for "inv*", and
// an empty box leaves the names unrestricted.
void frmTemplate::RefreshTemplateList()
{
    LV1->clearItems();
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("SELECT Distinct TemplateID, TemplateName From Template"
                                                " Where TemplateName Like ? Order By TemplateName"),
                                 {txtSearch->text() + u'*'});
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem item = LV1->addItem(textOf(rs->Fields(0).Value()));
        item.setSubItems(1, textOf(rs->Fields(1).Value()));
    }
}

// Also empties the id and the search box, so nothing counts as loaded afterwards and the name
// filter is gone. SaveTemplate and newTemplate refresh the list after this call for that reason.
void frmTemplate::ClearTemplateEditor()
{
    for (QLineEdit* box : {txtTemplateName, txtPath, txtColumnName, txtDefaultValue, txtTemplateID, txtSearch})
        box->clear();
    lv2->clearItems();
    // The column under edit goes with the list, so Update Item never
    // writes to a row that is no longer there.
    editedColumn_ = 0;
    cmdAddItem->setCaption(kAddItem);
}

// The first press opens an empty editor and turns the button into Save. Under Save or Update the
// press goes to SaveTemplate.
void frmTemplate::cmdNew_Click()
{
    if (cmdNew->Caption() == kNew) {
        // Enabled before the focus is set, because Qt gives no keyboard focus to a disabled
        // widget.
        fraDefaultSetting->setEnabled(true);
        ClearTemplateEditor();
        cmdNew->setCaption(kSave);
        txtTemplateName->setFocus();
        return;
    }
    SaveTemplate();
}

// Checks the input, compares an update with the stored rows, then writes everything in one
// transaction. The editor is cleared only after the commit, so a failed save leaves the typed
// columns in place for another try.
void frmTemplate::SaveTemplate()
{
    if (txtTemplateName->text().isEmpty()) {
        inform(QStringLiteral("Please select a valid Set Name"));
        txtTemplateName->setFocus();
        return;
    }
    // The heading and the file are stored on the column rows, so a template without columns would
    // leave nothing in the table.
    if (lv2->ListItemsCount() == 0) {
        inform(QStringLiteral("No Columns are defined to save..!") + u'\r'
               + QStringLiteral("Choose Column Name, Enter Default Values and Click on Add Item"));
        txtColumnName->setFocus();
        return;
    }
    dao::Database& db = require(connections().OrganisationDatabase);
    const bool update = cmdNew->Caption() == kUpdate;
    if (update) {
        // A first check before the transaction is opened. False ends the save with nothing
        // written.
        if (!CheckAtDesk(db, read_, [&] { LoadTemplate(Val(txtTemplateID->text())); }))
            return;
    }
    // Kept because a new template's id goes into the box before its rows are written; on failure
    // the box must not hold an id that was never stored.
    const QString keptId = txtTemplateID->text();
    // The old rows go and the new ones come in one transaction: a failure
    // leaves the stored template, and the editor, as they were.
    bool writing = false;
    try {
        // Declared inside the try block, so the transaction object is already destroyed when the
        // catch block shows its message and waits for the user.
        dao::Transaction tx(db);
        if (update) {
            // Checked a second time, now inside the transaction, for a change made since the first
            // look.
            read_.check(db);
            // Removing the old rows as a set covers a changed number of columns: going from five
            // to three leaves no fourth and fifth row behind. The id stays the same.
            db.Execute(QStringLiteral("Delete From Template Where TemplateID = ?"), {Val(txtTemplateID->text())});
        } else {
            txtTemplateID->setText(CStr(TakeIdentifier(db, QStringLiteral("Template"))));
        }
        // From here on an error belongs to writing the rows, and the catch block uses this to
        // choose the message box.
        writing = true;
        SaveTemplateRows();
        tx.Commit();
    } catch (const vb::Error& e) {
        txtTemplateID->setText(keptId);
        // The rows' own error box; the button's holds the description alone.
        if (writing)
            ShowError(e.Number(), e.Description());
        else
            inform(e.Description());
        return;
    }
    inform(QStringLiteral("Template has been saved successfully"));
    ClearTemplateEditor();
    cmdNew->setCaption(kNew);
    fraDefaultSetting->setEnabled(false);
    RefreshTemplateList();
}

// Writes one row per column and opens no transaction of its own. SaveTemplate must have put the id
// into its box and, for an update, deleted the old rows.
void frmTemplate::SaveTemplateRows()
{
    dao::Database& db = require(connections().OrganisationDatabase);
    const double id = Val(txtTemplateID->text());
    // List rows count from 1, and the same number is stored as SerialOrder: three columns are
    // saved as 1, 2 and 3.
    for (int i = 1; i <= lv2->ListItemsCount(); ++i) {
        const forms::ListItem item = lv2->ListItems(i);
        // Heading and file repeat on each row. With id 7, heading "Bill" and a second column
        // "Party" without a default, the row holds 7, "Bill", the file, "Party", an empty text and
        // 2.
        db.Execute(QStringLiteral("Insert Into Template (TemplateID, TemplateName, OM1, OT1, OT2, SerialOrder)"
                                  " Values (?, ?, ?, ?, ?, ?)"),
                   {id, txtTemplateName->text(), txtPath->text(), item.Text(), item.SubItems(1), i});
    }
}

// Brings a stored template into the editor and switches to Update. The heading fields come from
// the first row, so the id needs at least one; LV1_DblClick asks for that beforehand.
void frmTemplate::LoadTemplate(double templateId)
{
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select * From Template Where TemplateID = ? Order By SerialOrder"),
                                 {templateId});
    // Uses the same query and order as the fetch above, so the copy that later checks compare
    // against covers the template's whole set of rows, not just one.
    read_ = StoredRecord(QStringLiteral("template"),
                         {{QStringLiteral("Select * From Template Where TemplateID = ? Order By SerialOrder"), {templateId}}});
    read_.read(require(connections().OrganisationDatabase));
    cmdNew->setCaption(kUpdate);
    cmdDelete->setEnabled(true);
    // Read before the loop, while the recordset still stands on the first row; after the loop
    // there is no current row to read from.
    txtTemplateID->setText(CStr(rs->Fields("TemplateID").Value()));
    txtTemplateName->setText(textOf(rs->Fields("TemplateName").Value()));
    txtPath->setText(textOf(rs->Fields("OM1").Value()));
    lv2->clearItems();
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem item = lv2->addItem(textOf(rs->Fields("OT1").Value()));
        item.setSubItems(1, textOf(rs->Fields("OT2").Value()));
    }
    fraDefaultSetting->setEnabled(true);
    txtTemplateName->setFocus();
}

// The list may be older than the table, so the id is looked up before loading. A template that has
// gone resets the editor and refreshes the list.
void frmTemplate::LV1_DblClick()
{
    if (LV1->ListItemsCount() == 0)
        return;
    const forms::ListItem item = LV1->SelectedItem();
    // A filled list can still have no selected row.
    if (!item)
        return;
    const double id = Val(item.Text());
    if (!StoredSinceListed(require(connections().OrganisationDatabase),
                           QStringLiteral("Select TemplateID From Template Where TemplateID = ?"), id, QStringLiteral("template"))) {
        newTemplate();
        return;
    }
    LoadTemplate(id);
}

// Asks first, then removes the template's rows together, as they share the id. DeleteAtDesk is
// given read_ for its comparison and LoadTemplate for showing the stored state again.
void frmTemplate::cmdDelete_Click()
{
    if (txtTemplateID->text().isEmpty()) {
        inform(QStringLiteral("No Template to Delete."));
        return;
    }
    dao::Database& db = require(connections().OrganisationDatabase);
    const double id = Val(txtTemplateID->text());
    auto rs = db.OpenRecordset(QStringLiteral("Select TemplateName From Template Where TemplateID = ?"), {id});
    // Gone since it was read (deleted at another desk): the delete says so.
    const QString name = rs->Eof() ? txtTemplateName->text() : textOf(rs->Fields(0).Value());
    // Closed before the question: an open read keeps other desks from saving.
    rs->Close();
    if (dialogs().MsgBox(QStringLiteral("Template Name: ") + name + u'\r'
                             + QStringLiteral("Are you sure you want to Delete this Template?"),
                         vbYesNo | vbQuestion, Caption())
        != vbYes)
        return;
    // On false the editor keeps its contents and no deletion is reported.
    if (!DeleteAtDesk(db, read_, id, [&] { db.Execute(QStringLiteral("Delete From Template Where TemplateID = ?"), {id}); },
                      [&] { LoadTemplate(id); }))
        return;
    newTemplate();
    inform(QStringLiteral("Template Deleted"));
}

// Returns to the idle state, with the editor empty and locked, where cmdNew_Click would open it
// for typing. The refresh comes last so that it reads the search box already cleared.
void frmTemplate::newTemplate()
{
    ClearTemplateEditor();
    cmdNew->setCaption(kNew);
    cmdNew->setEnabled(true);
    cmdDelete->setEnabled(false);
    fraDefaultSetting->setEnabled(false);
    RefreshTemplateList();
}

// Either replaces the column being edited or adds a new one at the end. With three rows and
// editedColumn_ at 2, row 2 is rewritten in place and keeps its position in the template; at 0 a
// fourth row is added.
void frmTemplate::cmdAddItem_Click()
{
    if (cmdAddItem->Caption() == kUpdateItem && editedColumn_ >= 1 && editedColumn_ <= lv2->ListItemsCount()) {
        forms::ListItem item = lv2->ListItems(editedColumn_);
        item.setText(txtColumnName->text());
        item.setSubItems(1, txtDefaultValue->text());
    } else {
        forms::ListItem item = lv2->addItem(txtColumnName->text());
        item.setSubItems(1, txtDefaultValue->text());
    }
    txtColumnName->clear();
    txtDefaultValue->clear();
    txtColumnName->setFocus();
    cmdAddItem->setCaption(kAddItem);
    // Back to 0, meaning no column under edit, which also lets the Delete key work on the list
    // again.
    editedColumn_ = 0;
}

// Copies the selected column into the two boxes and remembers its row. The row itself stays
// unchanged until Update Item is pressed.
void frmTemplate::lv2_DblClick()
{
    if (lv2->ListItemsCount() == 0)
        return;
    const forms::ListItem item = lv2->SelectedItem();
    if (!item)
        return;
    txtColumnName->setText(item.Text());
    txtDefaultValue->setText(item.SubItems(1));
    // Counted from 1, which leaves 0 free to mean that no column is being edited.
    editedColumn_ = item.Index();
    cmdAddItem->setCaption(kUpdateItem);
}

void frmTemplate::lv2_DeleteKey()
{
    // Removing a row moves the later ones up: with row 3 under edit, deleting row 1 would leave
    // editedColumn_ pointing at what used to be row 4.
    if (editedColumn_ != 0) {
        dialogs().MsgBox(QStringLiteral("Items are locked for editing, first update these Items and then try to delete again"),
                         vbInformation);
        return;
    }
    const forms::ListItem item = lv2->SelectedItem();
    if (item)
        lv2->removeItem(item.Index());
}

void frmTemplate::cmdBrowse_Click()
{
    // Separates a refused file from a cancelled dialog: a refusal leaves txtPath as it is, while
    // an empty answer without it falls back on browsed_.
    bool refused = false;
    const QString chosen = browseReportFile(kReportFileFilter, &refused);
    if (refused)
        return;
    // A cancelled dialog gives back the last file chosen in it, as a
    // common dialog keeps its file name.
    if (!chosen.isEmpty())
        browsed_ = chosen;
    txtPath->setText(browsed_);
}

// While a template is being entered or edited, the first press only drops it and returns the
// button to New. The next press finds New and closes the window.
void frmTemplate::cmdClose_Click()
{
    if (cmdNew->Caption() != kNew) {
        cmdNew->setCaption(kNew);
        cmdNew->setEnabled(true);
        ClearTemplateEditor();
        fraDefaultSetting->setEnabled(false);
        return;
    }
    Unload();
}

} // namespace palvo
