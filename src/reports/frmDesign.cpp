/*
 * Maintains the Design table: lists its rows, filters them by name, and adds, changes and deletes
 * them. Reads go through readRows into rows_, and FillDesignList draws from there, so a redraw
 * without a fresh read shows whatever was read last. The window is either browsing or in an entry,
 * and the captions of cmdAdd and cmdClose record which. The hidden txtDesignID names the stored
 * row in the fields; LoadForChange fills it, together with loadedStamp_, before an update or
 * delete can go ahead. Handlers run their database work through step, which shows a failure and
 * tells them to stop.
 */
#include "reports/frmDesign.h"

#include "reports/ReportDesigns.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/RecordIdentifiers.h"
#include "common/ShowError.h"
#include "common/StoredRecord.h"
#include "common/dbModule.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/KeptStates.h"
#include "platform/forms/ListView.h"
#include "platform/sys/Folders.h"
#include "platform/vb/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace palvo {

using forms::dialogs;
using namespace vb;

namespace {

// These captions are also the window's state. The handlers compare cmdAdd with kSave and cmdClose
// with kClose to decide what a click means, so a caption changed anywhere else must still use
// these constants.
const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kClose = QStringLiteral("&Close");
const QString kCancel = QStringLiteral("&Cancel");

// In a Qt dialog an auto-default button can be pressed by Enter from another control; switching
// that off leaves Enter free for Form_KeyDown, which uses it to load a format from the list.
QPushButton* button(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* box(const QString& name)
{
    auto* b = new QLineEdit;
    b->setObjectName(name);
    return b;
}

// Asks for the connection at each use instead of keeping a reference. Form_Load opens the database
// before the first read.
dao::Database& list() { return require(connections().CompanyListDatabase); }

void message(const QString& text) { dialogs().MsgBox(text, vbInformation, QString()); }

} // namespace

// The words are stored as they stand in Design.TransactionType, and the print window finds a
// voucher's formats by comparing that column with the voucher's own kind. Rewording one here would
// cut it off from the rows already stored.
const QStringList& frmDesign::kinds()
{
    static const QStringList k = {QStringLiteral("Bill"), QStringLiteral("Quick Payment"),
                                  QStringLiteral("Quick Receipt"), QStringLiteral("Cheque"),
                                  QStringLiteral("Fees Receipt")};
    return k;
}

frmDesign::frmDesign()
{
    setCaption(QStringLiteral("Invoice Template Builder Tool"));
    createHeader(QStringLiteral("INVOICE TEMPLATE BUILDER TOOL"));

    fraDesignInformation = new QGroupBox(QStringLiteral("Report Builder"));
    fraDesignInformation->setObjectName(QStringLiteral("fraDesignInformation"));
    txtDesignName = box(QStringLiteral("txtDesignName"));
    cboTransactionType = new QComboBox;
    cboTransactionType->setObjectName(QStringLiteral("cboTransactionType"));
    // The editable combo style lets ShowDesignRow put a stored kind in the box with setEditText
    // even when that kind is not among those offered.
    forms::setComboStyle(cboTransactionType, forms::ComboStyle::DropdownCombo);
    for (const QString& k : kinds())
        forms::AddItem(cboTransactionType, k);
    txtPath = box(QStringLiteral("txtPath"));
    cmdBrowse = button(QStringLiteral("cmdBrowse"), QStringLiteral("&Browse"));
    chkSetDefault = new QCheckBox(QStringLiteral("Set as Default Template"));
    chkSetDefault->setObjectName(QStringLiteral("chkSetDefault"));
    auto* grid = new QGridLayout(fraDesignInformation);
    grid->addWidget(new QLabel(QStringLiteral("Template Name")), 0, 0);
    grid->addWidget(txtDesignName, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Apply On")), 1, 0);
    grid->addWidget(cboTransactionType, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Map Location")), 2, 0);
    grid->addWidget(txtPath, 2, 1);
    grid->addWidget(cmdBrowse, 2, 2);
    grid->addWidget(chkSetDefault, 3, 1, 1, 2);

    auto* display = new QGroupBox(QStringLiteral("Display Section"));
    lv1 = new forms::ListView;
    lv1->setObjectName(QStringLiteral("lv1"));
    // Width 0 keeps the number out of sight, yet it is the item's main text, and LoadForChange
    // reads it back from there to find the row.
    lv1->addColumnHeader(QStringLiteral("Report ID"), 0);
    lv1->addColumnHeader(QStringLiteral("Report"), 2400);
    lv1->addColumnHeader(QStringLiteral("Apply On"), 1600);
    lv1->addColumnHeader(QStringLiteral("Location"), 3000);
    (new QVBoxLayout(display))->addWidget(lv1);

    auto* search = new QGroupBox(QStringLiteral("Search"));
    txtSearch = box(QStringLiteral("txtSearch"));
    txtSearch->setMaxLength(50);
    cmdRefresh = button(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
    auto* s = new QHBoxLayout(search);
    s->addWidget(new QLabel(QStringLiteral("Report")));
    s->addWidget(txtSearch, 1);
    s->addWidget(cmdRefresh);

    cmdAdd = button(QStringLiteral("cmdAdd"), kNew);
    cmdUpdate = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdClose = button(QStringLiteral("cmdClose"), kClose);
    // No layout takes this box, so the form is given as its parent to own it. It is empty while no
    // stored format is loaded.
    txtDesignID = new QLineEdit(this);
    txtDesignID->setObjectName(QStringLiteral("txtDesignID"));
    txtDesignID->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(fraDesignInformation);
    layout->addWidget(search);
    layout->addWidget(display, 1);
    layout->addLayout(buttons);
    resize(640, 560);

    setTabOrder({txtDesignName, cboTransactionType, txtPath, cmdBrowse, chkSetDefault, txtSearch, cmdRefresh, lv1,
                 cmdAdd, cmdUpdate, cmdDelete, cmdClose});

    hooks(cmdAdd).Click = [this] { cmdAdd_Click(); };
    hooks(cmdUpdate).Click = [this] { cmdUpdate_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // The title bar takes the same path as the button, so closing during an entry asks about
    // cancelling first and, on Yes, returns to browsing with the window still open.
    setTitleBarClose([this] { cmdClose_Click(); });
    hooks(cmdBrowse).Click = [this] { cmdBrowse_Click(); };
    // Reads nothing itself: emptying the box changes its text, and the Change hook below then
    // searches with an empty prefix, which matches every name.
    hooks(cmdRefresh).Click = [this] { txtSearch->clear(); };
    hooks(lv1).DblClick = [this] { LoadForChange(); };
    hooks(txtDesignName).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    hooks(txtSearch).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    // The list is redrawn only after a successful read, so a failed search leaves the previous
    // list on screen.
    hooks(txtSearch).Change = [this] {
        if (step([this] { readRows(RowSet::Search); }))
            step([this] { FillDesignList(); });
    };
    hooks(txtSearch).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyDown)
            lv1->setFocus();
    };
    hooks(lv1).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeySpace)
            LoadForChange();
        else if (KeyCode == vbKeyBack)
            txtSearch->setFocus();
    };
    hooks(txtDesignName).LostFocus = [this] {
        // A new format needs its name before anything else.
        if (cmdAdd->text() == kSave && cmdAdd->isEnabled() && txtDesignName->text().isEmpty()
            && fraDesignInformation->isEnabled())
            txtDesignName->setFocus();
    };
}

// Returns false once an Error has been shown, so callers can chain steps with if and leave their
// state alone after a failure. Exceptions of other types pass through.
bool frmDesign::step(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const Error& e) {
        ShowError(double(e.Number()), e.Description());
        return false;
    }
}

// The database must be open before readRows, which goes through list(). The window starts in
// browsing: kind at the first entry, "Bill", and the entry frame disabled until New or a loaded
// format enables it.
void frmDesign::Form_Load()
{
    Move(0, 12);
    ClearDesignFields();
    OpenCompanyListDatabase();
    if (step([this] { readRows(RowSet::All); }))
        step([this] { FillDesignList(); });
    forms::setListIndex(cboTransactionType, 0);
    fraDesignInformation->setEnabled(false);
}

void frmDesign::Form_Activate() { RegMDIChild(this); }

void frmDesign::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Enter on the list loads the format (and moves no focus).
    if (KeyCode == vbKeyReturn && focusWidget() == lv1) {
        KeyCode = 0;
        LoadForChange();
    }
}

// Builds the new set in a local vector and moves it into rows_ at the end, so an error part way
// leaves the earlier rows whole. `id` matters only for RowSet::One, where it is bound as a
// parameter.
void frmDesign::readRows(RowSet which, const QVariant& id)
{
    std::vector<DesignRow> rows;
    std::unique_ptr<dao::Recordset> rs;
    switch (which) {
    case RowSet::All:
        rs = list().OpenRecordset(QStringLiteral("Select * From Design Order By DesignName"));
        break;
    case RowSet::Search:
        rs = list().OpenRecordset(QStringLiteral("Select * From Design"));
        break;
    case RowSet::One:
        rs = list().OpenRecordset(QStringLiteral("Select * From Design Where DesignID = ?"), {id});
        break;
    }
    // The search is a prefix test made here and not in the SQL, so wildcard characters typed by
    // the user match only themselves. With "inv", "Invoice A4" and "INV 2" are kept and "Tax
    // Invoice" is dropped.
    const QString prefix = txtSearch->text();
    for (; !rs->Eof(); rs->MoveNext()) {
        DesignRow r{rs->Fields("DesignID").Value(), rs->Fields("DesignName").Value(),
                    rs->Fields("TransactionType").Value(), rs->Fields("Path").Value(), rs->Fields("SetDefault").Value()};
        // The text comparison of the database: letter case does not count.
        if (which == RowSet::Search && !r.DesignName.toString().startsWith(prefix, Qt::CaseInsensitive))
            continue;
        rows.push_back(r);
    }
    rows_ = std::move(rows);
}

// Draws rows_ as it stands and does not touch the database. The columns follow the headers set up
// in the constructor: number, name, kind, path.
void frmDesign::FillDesignList()
{
    lv1->clearItems();
    for (const DesignRow& r : rows_) {
        forms::ListItem item = lv1->addItem(CStr(r.DesignID));
        item.setSubItems(1, r.DesignName.toString());
        item.setSubItems(2, r.TransactionType.toString());
        item.setSubItems(3, r.Path.toString());
    }
}

void frmDesign::ShowDesignRow(const DesignRow& row)
{
    txtDesignID->setText(CStr(row.DesignID));
    txtDesignName->setText(row.DesignName.toString());
    txtPath->setText(row.Path.toString());
    cboTransactionType->setEditText(row.TransactionType.toString());
    // The column holds 'Y' or 'N' as text; a Null or anything other than a capital Y leaves the
    // box unticked.
    chkSetDefault->setChecked(row.SetDefault.toString() == u"Y");
}

// An empty txtDesignID is what cmdUpdate_Click and cmdDelete_Click take to mean that no format is
// loaded. The search box is emptied too, which lifts a filter on the list.
void frmDesign::ClearDesignFields()
{
    for (QLineEdit* b : {txtDesignID, txtDesignName, txtPath, txtSearch})
        b->clear();
}

// Run it inside the caller's transaction, after the row is written and with its number in
// txtDesignID. The first statement takes the default from the whole kind, the second gives it to
// this one row. If formats 3 and 7 are both Bill, 3 is the default and 7 is saved ticked, both
// become 'N' and then 7 becomes 'Y', so two defaults cannot stand side by side.
void frmDesign::applyDefaultRule()
{
    list().Execute(QStringLiteral("Update Design Set SetDefault = 'N' Where TransactionType = ?"),
                   {cboTransactionType->currentText()});
    if (chkSetDefault->isChecked())
        list().Execute(QStringLiteral("Update Design Set SetDefault = 'Y' Where DesignID = ?"),
                       {Val(txtDesignID->text())});
}

// Undoes what NewDesign and LoadForChange do to the buttons and the frame. It leaves the fields
// alone; callers empty them first.
void frmDesign::backToBrowsing()
{
    cmdAdd->setText(kNew);
    cmdAdd->setEnabled(true);
    cmdDelete->setEnabled(true);
    cmdUpdate->setEnabled(true);
    cmdClose->setText(kClose);
    fraDesignInformation->setEnabled(false);
}

void frmDesign::cmdAdd_Click()
{
    if (cmdAdd->text() == kSave)
        SaveDesign();
    else
        NewDesign();
}

// Update and Delete are switched off because there is no stored row behind the fields yet. The
// changed captions make the next click on cmdAdd save and a click on cmdClose cancel.
void frmDesign::NewDesign()
{
    fraDesignInformation->setEnabled(true);
    cmdDelete->setEnabled(false);
    cmdUpdate->setEnabled(false);
    ClearDesignFields();
    txtDesignName->setFocus();
    cmdAdd->setText(kSave);
    cmdClose->setText(kCancel);
}

void frmDesign::SaveDesign()
{
    // The name is tested in the form NameText gives it, while the text stored below is the box's
    // own.
    if (NameText(txtDesignName->text()).isEmpty()) {
        message(QStringLiteral("Fill up Design Name"));
        txtDesignName->setFocus();
        return;
    }
    // The row and the default rule are one change: both land or neither.
    const forms::KeptTexts shownId({txtDesignID});
    const bool stored = step([&] {
        dao::Database& db = list();
        db.BeginTrans();
        try {
            const double id = TakeIdentifier(db, QStringLiteral("Design"));
            // applyDefaultRule finds the new row through this box, so the number has to be in it
            // before that call.
            txtDesignID->setText(CStr(id));
            // The row goes in as 'N' whatever the tick says; applyDefaultRule turns it to 'Y'
            // afterwards, once the kind's other formats have lost the mark.
            const DesignRow row{id, txtDesignName->text(), cboTransactionType->currentText(), txtPath->text(),
                                QStringLiteral("N")};
            db.Execute(QStringLiteral("Insert Into Design (DesignID, DesignName, TransactionType, Path, SetDefault) "
                                      "Values (?, ?, ?, ?, ?)"),
                       {row.DesignID, row.DesignName, row.TransactionType, row.Path, row.SetDefault});
            applyDefaultRule();
            db.CommitTrans();
            // Added after the commit, so a row that was rolled back does not turn up in the list.
            rows_.push_back(row);
        } catch (...) {
            // The hidden box gets its earlier text back along with the rollback; otherwise it
            // would name a row that does not exist. The rethrow carries the error to step, which
            // shows it.
            db.Rollback();
            shownId.restore();
            throw;
        }
    });
    // After a failure the typed fields and the Save caption stay, so the user can correct the
    // entry and save again.
    if (!stored)
        return;
    step([this] { FillDesignList(); });
    message(QStringLiteral("New Design has been Added."));
    ClearDesignFields();
    backToBrowsing();
}

void frmDesign::LoadForChange()
{
    if (lv1->ListItemsCount() == 0)
        return;
    forms::ListItem item = lv1->SelectedItem();
    // With nothing selected the first row is taken; ListItems counts from 1.
    if (!item)
        item = lv1->ListItems(1);
    const QString id = item.Text();
    if (!step([&] {
            // The stamp is taken before the row is read, so a change landing between the two
            // counts as later than the load and not as already seen.
            loadedStamp_ = list().changeStamp();
            // From here rows_ holds just this row, or none, while the list on screen still shows
            // the earlier set. Read the rows again before redrawing the list.
            readRows(RowSet::One, Val(id));
        }))
        return;
    if (rows_.empty()) {
        // Deleted in another window or at another desk since it was listed.
        TellDeletedSinceListed(QStringLiteral("design"));
        if (cmdAdd->text() != kSave) {
            browseAll();
        } else if (step([this] { readRows(RowSet::All); })) {
            // A new format being typed stays as typed.
            step([this] { FillDesignList(); });
        }
        return;
    }
    // The fields are opened for editing with Cancel on offer. The Add button goes off so that the
    // loaded row is changed through Update and not stored a second time.
    fraDesignInformation->setEnabled(true);
    step([this] { ShowDesignRow(rows_.front()); });
    txtDesignName->setFocus();
    txtDesignName->selectAll();
    cmdClose->setText(kCancel);
    cmdAdd->setEnabled(false);
}

void frmDesign::cmdUpdate_Click()
{
    if (txtDesignID->text().isEmpty()) {
        message(QStringLiteral("No Design to update"));
        return;
    }
    if (NameText(txtDesignName->text()).isEmpty()) {
        message(QStringLiteral("Fill up Design Name"));
        txtDesignName->setFocus();
        return;
    }
    // Two outcomes are kept apart: an ordinary error makes stored false and leaves gone false,
    // while a row deleted meanwhile sets gone. Only the second relists the formats; after an error
    // the user's text stays for another try.
    bool gone = false;
    const bool stored = step([&] {
        gone = !SavedUnlessGone([this] {
            dao::Database& db = list();
            db.BeginTrans();
            try {
                // The count of rows the Update touched is checked before the default rule runs,
                // with loadedStamp_ handed over to tell what has happened since the load.
                RequireWritten(db,
                               db.Execute(QStringLiteral("Update Design Set DesignName = ?, TransactionType = ?, Path = ?"
                                                         " Where DesignID = ?"),
                                          {txtDesignName->text(), cboTransactionType->currentText(), txtPath->text(),
                                           Val(txtDesignID->text())}),
                               QStringLiteral("design"), loadedStamp_);
                // The row already carries its new kind here, so when a format moves from Bill to
                // Cheque the mark is cleared and set among the Cheque formats.
                applyDefaultRule();
                db.CommitTrans();
            } catch (...) {
                db.Rollback();
                throw;
            }
        });
    });
    if (gone)
        browseAll();
    if (!stored || gone)
        return;
    // LoadForChange had cut rows_ down to one row, so the full set is read back before the list is
    // drawn.
    step([this] { readRows(RowSet::All); });
    cmdAdd->setEnabled(true);
    cmdClose->setText(kClose);
    ClearDesignFields();
    step([this] { FillDesignList(); });
    fraDesignInformation->setEnabled(false);
    message(QStringLiteral("Design Updated"));
}

void frmDesign::cmdDelete_Click()
{
    if (txtDesignID->text().isEmpty()) {
        message(QStringLiteral("No Design to Delete."));
        return;
    }
    // Taken once at the start, so the question, the Delete and its parameter concern the same row.
    const QVariant id = Val(txtDesignID->text());
    // Read afresh so that the question shows the name as stored now, not an edit still sitting in
    // the name box.
    if (!step([&] { readRows(RowSet::One, id); }))
        return;
    // Gone before or during the question: nothing is said to be deleted.
    const auto tellGone = [this] {
        QString words;
        // If the wording itself cannot be fetched, step has shown that error and this message is
        // skipped; the list is refreshed either way.
        if (step([&] { words = DeletedText(list(), QStringLiteral("design"), loadedStamp_); }))
            dialogs().MsgBox(words + QStringLiteral("\rNothing was deleted."), vbExclamation);
        browseAll();
    };
    if (rows_.empty()) {
        tellGone();
        return;
    }
    const QString name = rows_.front().DesignName.toString();
    if (dialogs().MsgBox(QStringLiteral("Design Name: ") + name + QStringLiteral("\rAre you sure you want to Delete this Design?"),
                         vbQuestion | vbYesNo, QString())
        != vbYes)
        return;
    // Another desk may delete the row while the question is open. The Delete then succeeds but
    // touches 0 rows, and that count is what separates the two messages.
    long deleted = 0;
    if (!step([&] { deleted = list().Execute(QStringLiteral("Delete From Design Where DesignID = ?"), {id}); }))
        return;
    if (deleted == 0) {
        tellGone();
        return;
    }
    browseAll();
    message(QStringLiteral("Design Deleted"));
}

// Returns to browsing even when the read fails, so the window is not left stuck in an entry.
void frmDesign::browseAll()
{
    ClearDesignFields();
    if (step([this] { readRows(RowSet::All); }))
        step([this] { FillDesignList(); });
    backToBrowsing();
}

void frmDesign::cmdClose_Click()
{
    // The caption decides: Close unloads the window, Cancel asks first and then drops the entry,
    // writing nothing to the database.
    if (cmdClose->text() == kClose) {
        Unload();
        return;
    }
    if (dialogs().MsgBox(QStringLiteral("Do you want to Cancel Transaction?"), vbQuestion | vbYesNo, QString()) != vbYes)
        return;
    ClearDesignFields();
    backToBrowsing();
}

void frmDesign::cmdBrowse_Click()
{
    // An empty result means no file was chosen, and the path already in the box is kept.
    const QString relative = browseReportFile(QStringLiteral("*.RPT (*.rpt)"));
    if (!relative.isEmpty())
        txtPath->setText(relative);
}

} // namespace palvo
