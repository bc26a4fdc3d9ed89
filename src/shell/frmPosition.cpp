/*
 * Keeps the positions users are given and the rights of each: one Position row holds the ID and
 * name, and UserProfile rows tied to it by that name hold "Y" or "N" answers. The window is either
 * browsing, adding or editing, and the captions of cmdAdd and cmdClose, with the ID box, carry
 * that state. cmdAdd_Click starts an entry and then saves it; a double click in the list loads a
 * position, which must come before an update or a delete. Loading also fills read_, the stored
 * copy that those two compare with the file before they write. Saving, cancelling and deleting all
 * end in browseMode.
 */
#include "shell/frmPosition.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/RecordIdentifiers.h"
#include "common/Session.h"
#include "common/dbModule.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/KeptStates.h"
#include "platform/forms/ListView.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace palvo {

namespace {

const QString CR = QStringLiteral("\r");
// These captions double as state: cmdAdd_Click, cmdClose_Click and txtPositionName_LostFocus
// compare button texts with them. Set a button's text from these constants, since another spelling
// would send a click down the wrong branch.
const QString kSave = QStringLiteral("&Save");
const QString kAdd = QStringLiteral("&Add");
const QString kClose = QStringLiteral("&Close");
const QString kCancel = QStringLiteral("&Cancel");

// The boxes of the window's own messages: information icon, empty title.
void inform(const QString& text) { forms::dialogs().MsgBox(text, vb::vbOKOnly | vb::vbInformation, QString()); }

QString textOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QString() : v.toString(); }

// Only a stored capital "N" refuses. Null, empty or other text counts as allowed, in line with a
// missing row.
bool isN(const QVariant& v) { return !vb::IsNull(v) && v.toString() == QLatin1String("N"); }

// The entry is stored the other way round from its box: View "N" means the menu is locked, so a
// ticked box is written as "N" and read back from it.
const QString kLockEntry = QStringLiteral("Display Menu");

// entry is the Entry text stored in UserProfile, so changing one would orphan the rows already
// saved under it; button is only the object name and caption only what is shown.
struct ModuleRow {
    const char* entry;
    const char* button;
    const char* caption;
};
// The order must match moduleSlots in the constructor and moduleButtons(), because the three are
// paired by index when the rows are written and read.
constexpr ModuleRow kModules[] = {{"Library", "cmdLibrary", "&Library"},
                                  {"Examination", "cmdExamination", "&Examination"},
                                  {"Certificates", "cmdCertificates", "&Certificates"},
                                  {"Documents", "cmdDocuments", "&Documents"}};

} // namespace

// One line of the rights grid per element, and rightBoxes runs parallel to it. Boxes is the middle
// of the check box names and need not resemble the entry: Account Vouchers gives chkAVAdd,
// chkAVModify and so on. Entry is the key in UserProfile, so a line added here is written for
// positions saved from then on, while older positions have no such row and load as fully allowed.
const QList<frmPosition::RightsRow>& frmPosition::rightsRows()
{
    static const QList<RightsRow> rows = {
        {QStringLiteral("Sales"), QStringLiteral("Material Issue"), QStringLiteral("Sales"), true},
        {QStringLiteral("Purchase"), QStringLiteral("Stock Purchase"), QStringLiteral("Purchase"), true},
        {QStringLiteral("User"), QStringLiteral("User"), QStringLiteral("User"), true},
        {QStringLiteral("Account Vouchers"), QStringLiteral("Account Vouchers"), QStringLiteral("AV"), true},
        {QStringLiteral("Fees Receipt"), QStringLiteral("Fees Receipt"), QStringLiteral("Production"), true},
        {QStringLiteral("Student"), QStringLiteral("Student Admission"), QStringLiteral("Student"), true},
        {QStringLiteral("Fees"), QStringLiteral("Fees Masters / Plan"), QStringLiteral("Fees"), true},
        {QStringLiteral("Route"), QStringLiteral("Route Masters / Plan"), QStringLiteral("Route"), true},
        {QStringLiteral("Concession"), QStringLiteral("Fees Concession"), QStringLiteral("Concession"), false},
    };
    return rows;
}

// These words serve three purposes: column headings, endings of the box names, and field names
// read from UserProfile. Their order must also stay that of the column list in WritePositionRows,
// which binds the values by place.
const QStringList& frmPosition::actions()
{
    static const QStringList a = {QStringLiteral("Add"), QStringLiteral("Modify"), QStringLiteral("Delete"),
                                  QStringLiteral("View"), QStringLiteral("Print")};
    return a;
}

frmPosition::frmPosition()
{
    setObjectName(QStringLiteral("frmPosition"));
    setCaption(QStringLiteral("User Position"));
    auto* outer = new QVBoxLayout(this);

    auto* headerFrame = new QFrame(this);
    headerFrame->setFrameStyle(QFrame::StyledPanel);
    auto* headerLayout = new QHBoxLayout(headerFrame);
    headerLayout->addWidget(createHeader(QStringLiteral("USER POSITION ENTRY FORM")));
    outer->addWidget(headerFrame);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto* left = new QVBoxLayout;
    body->addLayout(left, 3);

    fraPositionInformation = new QGroupBox(QStringLiteral("Position Information"), this);
    fraPositionInformation->setObjectName(QStringLiteral("fraPositionInformation"));
    auto* infoLayout = new QHBoxLayout(fraPositionInformation);
    infoLayout->addWidget(new QLabel(QStringLiteral("Position Name"), fraPositionInformation));
    txtPositionName = new QLineEdit(fraPositionInformation);
    txtPositionName->setObjectName(QStringLiteral("txtPositionName"));
    LimitToTextColumn(txtPositionName);
    infoLayout->addWidget(txtPositionName, 1);
    left->addWidget(fraPositionInformation);

    auto* idFrame = new QFrame(this);
    auto* idLayout = new QHBoxLayout(idFrame);
    idLayout->addWidget(new QLabel(QStringLiteral("PositionID"), idFrame));
    txtPositionID = new QLineEdit(idFrame);
    txtPositionID->setObjectName(QStringLiteral("txtPositionID"));
    idLayout->addWidget(txtPositionID);
    // The ID box is never shown, but it is the record of which position is loaded: empty means
    // none, and update and delete refuse on that.
    idFrame->setVisible(false);
    left->addWidget(idFrame);

    fraRights = new QGroupBox(QStringLiteral("User Rights"), this);
    fraRights->setObjectName(QStringLiteral("fraRights"));
    auto* grid = new QGridLayout(fraRights);
    for (int a = 0; a < actions().size(); ++a) {
        auto* heading = new QLabel(actions()[a], fraRights);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, a + 1);
    }
    // Row 0 of the grid holds the headings and column 0 the labels, so the box for right r and
    // action a sits at r + 1, a + 1, while rightBoxes keeps it at [r][a].
    for (int r = 0; r < rightsRows().size(); ++r) {
        const RightsRow& row = rightsRows()[r];
        grid->addWidget(new QLabel(row.Label, fraRights), r + 1, 0);
        QList<forms::CheckBox*> boxes;
        for (int a = 0; a < actions().size(); ++a) {
            auto* box = new forms::CheckBox(fraRights);
            box->setObjectName(QStringLiteral("chk") + row.Boxes + actions()[a]);
            grid->addWidget(box, r + 1, a + 1, Qt::AlignCenter);
            boxes << box;
        }
        rightBoxes << boxes;
    }
    // First free grid row under the rights: with nine rights it is 10, so the lock box takes row
    // 10, the modules' heading 11 and their buttons 12.
    const int below = int(rightsRows().size()) + 1;
    chkLockDisplay = new forms::CheckBox(QStringLiteral("Lock Display Menu"), fraRights);
    chkLockDisplay->setObjectName(QStringLiteral("chkLockDisplay"));
    grid->addWidget(chkLockDisplay, below, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Activate Following Modules"), fraRights), below + 1, 0, 1, 3);
    auto* modules = new QHBoxLayout;
    // Addresses of the members, in the order of kModules, so that the loop can create the buttons
    // and fill the members in one pass.
    controls::DrawnButton** moduleSlots[] = {&cmdLibrary, &cmdExamination, &cmdCertificates, &cmdDocuments};
    for (int m = 0; m < 4; ++m) {
        auto* b = new controls::DrawnButton(QString::fromLatin1(kModules[m].caption), fraRights);
        b->setObjectName(QString::fromLatin1(kModules[m].button));
        b->setButtonStyle(controls::DrawnButton::RoundedBlackFrame);
        b->setMode(controls::DrawnButton::CheckBox);   // pressed while on
        modules->addWidget(b);
        *moduleSlots[m] = b;
    }
    grid->addLayout(modules, below + 2, 0, 1, 6);
    left->addWidget(fraRights, 1);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 2);
    auto* buttons = new QGridLayout;
    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new controls::DrawnButton(caption, this);
        b->setButtonStyle(controls::DrawnButton::HoverFlat);
        b->setObjectName(name);
        return b;
    };
    cmdAdd = button(QStringLiteral("cmdAdd"), kAdd);
    cmdUpdate = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdClose = button(QStringLiteral("cmdClose"), kClose);
    buttons->addWidget(cmdAdd, 0, 0);
    buttons->addWidget(cmdUpdate, 0, 1);
    buttons->addWidget(cmdDelete, 1, 0);
    buttons->addWidget(cmdClose, 1, 1);
    right->addLayout(buttons);

    auto* display = new QGroupBox(QStringLiteral("Display Section"), this);
    auto* displayLayout = new QVBoxLayout(display);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Position Name"), display));
    txtSearch = new QLineEdit(display);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    searchRow->addWidget(txtSearch, 1);
    displayLayout->addLayout(searchRow);
    lv1 = new forms::ListView(display);
    lv1->setObjectName(QStringLiteral("lv1"));
    // Width 0 hides the ID column, yet the ID remains the item's own text, which lv1_DblClick
    // reads to know what to load.
    lv1->addColumnHeader(QStringLiteral("PositionID"), 0);
    lv1->addColumnHeader(QStringLiteral("Position Name"), 3600);
    lv1->setBandColor(0xF3F3ED);
    displayLayout->addWidget(lv1, 1);
    right->addWidget(display, 1);

    resize(760, 540);

    hooks(cmdAdd).Click = [this] { cmdAdd_Click(); };
    hooks(cmdUpdate).Click = [this] { cmdUpdate_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // The title bar takes the same path as the button, so closing the window in the middle of an
    // entry asks about cancelling first.
    setTitleBarClose([this] { cmdClose_Click(); });
    hooks(txtPositionName).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    hooks(txtPositionName).LostFocus = [this] { txtPositionName_LostFocus(); };
    hooks(txtSearch).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    hooks(txtSearch).Change = [this] { txtSearch_Change(); };
    // Down moves from the search box into the list, and Backspace in the list moves back, so a
    // position can be found and opened by keyboard alone.
    hooks(txtSearch).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyDown)
            lv1->setFocus();
    };
    hooks(lv1).DblClick = [this] { lv1_DblClick(); };
    hooks(lv1).KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vb::vbKeyReturn || KeyCode == vb::vbKeySpace)
            lv1_DblClick();
        else if (KeyCode == vb::vbKeyBack)
            txtSearch->setFocus();
    };
}

dao::Database& frmPosition::db() { return require(db_); }

// Built afresh from the members in the order of kModules; callers index both with the same m.
QList<controls::DrawnButton*> frmPosition::moduleButtons() const
{
    return {cmdLibrary, cmdExamination, cmdCertificates, cmdDocuments};
}

// A refused user leaves before the database is opened, so db_ stays unset on that path. Otherwise
// the entry starts cleared and both frames disabled until Add or a double click enables them.
void frmPosition::Form_Load()
{
    // Only the built-in super user keeps positions and rights.
    if (session().CurrentUserPosition != QLatin1String("SUPER USER")) {
        inform(QStringLiteral("Access Denied!"));
        Unload();
        return;
    }
    Move(0, 12);
    ClearPositionEntry();
    OpenOrganisationDatabase();
    db_ = connections().OrganisationDatabase;
    listAllPositions();
    fraPositionInformation->setEnabled(false);
    fraRights->setEnabled(false);
}

void frmPosition::Form_Activate() { RegMDIChild(this); }

// Empties the hidden ID as well, which is what makes update and delete see no position. The module
// buttons are not touched here; SetNewPositionDefaults and LoadPositionRights set them when an
// entry begins.
void frmPosition::ClearPositionEntry()
{
    for (QLineEdit* box : {txtPositionName, txtPositionID, txtSearch})
        box->clear();
    for (const auto& row : rightBoxes)
        for (forms::CheckBox* box : row)
            box->setValue(forms::vbUnchecked);
    chkLockDisplay->setValue(forms::vbUnchecked);
}

void frmPosition::FillPositionList(dao::Recordset& rs)
{
    guard(this, [&] {
        lv1->clearItems();
        for (; !rs.Eof(); rs.MoveNext()) {
            forms::ListItem item = lv1->addItem(vb::CStr(rs.Fields("PositionID").Value()));
            item.setSubItems(1, textOf(rs.Fields("PositionName").Value()));
        }
    });
}

void frmPosition::listAllPositions()
{
    auto rs = db().OpenRecordset(QStringLiteral("Select * From Position"));
    FillPositionList(*rs);
}

// Eight of the nine rights start fully ticked and Concession starts with its five boxes empty. The
// latter has to be saved as explicit "N" values, since leaving its row out would grant it.
void frmPosition::SetNewPositionDefaults()
{
    for (int r = 0; r < rightsRows().size(); ++r)
        for (forms::CheckBox* box : rightBoxes[r])
            box->setValue(rightsRows()[r].checkedWhenNew ? forms::vbChecked : forms::vbUnchecked);
    chkLockDisplay->setValue(forms::vbUnchecked);
    for (controls::DrawnButton* b : moduleButtons())
        b->setValue(true);
}

// Update and Delete are enabled here although nothing is loaded; with the ID just cleared they
// answer with a message and change nothing. The name box may still be locked from the last load,
// which is why cmdAdd_Click unlocks it.
void frmPosition::browseMode()
{
    ClearPositionEntry();
    cmdAdd->setText(kAdd);
    cmdAdd->setEnabled(true);
    cmdDelete->setEnabled(true);
    cmdUpdate->setEnabled(true);
    cmdClose->setText(kClose);
    fraPositionInformation->setEnabled(false);
    fraRights->setEnabled(false);
}

// Inserts fifteen rows: the position, nine rights, the display lock and four modules. It neither
// opens a transaction nor removes old rows, so callers wrap it in their own transaction, and an
// update deletes the former rows first. The ID box must already hold the number to store.
void frmPosition::WritePositionRows(dao::Database& db)
{
    const QString name = txtPositionName->text();
    db.Execute(QStringLiteral("Insert Into Position (PositionID, PositionName) Values (?, ?)"),
               {vb::Val(txtPositionID->text()), name});
    auto yn = [](bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); };
    for (int r = 0; r < rightsRows().size(); ++r) {
        // Seven values for seven placeholders: name and entry, then the five boxes in the order of
        // actions(). Add and Delete are bracketed in the statement because they are reserved words
        // in SQL.
        QVariantList values{name, rightsRows()[r].Entry};
        for (forms::CheckBox* box : rightBoxes[r])
            values << yn(box->Value() == forms::vbChecked);
        db.Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], View, Print)"
                                  " Values (?, ?, ?, ?, ?, ?, ?)"),
                   values);
    }
    const QString viewOnly = QStringLiteral("Insert Into UserProfile (Position, Entry, View) Values (?, ?, ?)");
    // Note the reversal: a ticked lock writes "N" and an empty one "Y". The module rows below
    // write "Y" for a pressed button.
    db.Execute(viewOnly, {name, kLockEntry, yn(chkLockDisplay->Value() != forms::vbChecked)});
    const QList<controls::DrawnButton*> modules = moduleButtons();
    for (int m = 0; m < 4; ++m)
        db.Execute(viewOnly, {name, QString::fromLatin1(kModules[m].entry), yn(modules[m]->Value())});
}

bool frmPosition::nameExists(const QString& name)
{
    auto rs = db().OpenRecordset(QStringLiteral("Select * From Position Where PositionName = ?"), {name});
    return !rs->Eof();
}

// One button with two jobs, told apart by its caption. The first click opens an empty entry and
// turns the caption to Save; the second checks the name and saves. A refused or failed save leaves
// the caption and the typed entry in place, so the user can correct it and save again.
void frmPosition::cmdAdd_Click()
{
    if (cmdAdd->text() == kAdd) {
        fraPositionInformation->setEnabled(true);
        fraRights->setEnabled(true);
        cmdDelete->setEnabled(false);
        cmdUpdate->setEnabled(false);
        ClearPositionEntry();
        // Loading a position locks this box and browseMode does not release it, so without this
        // line a new name could not be typed after an edit.
        forms::setLocked(txtPositionName, false);
        txtPositionName->setFocus();
        cmdAdd->setText(kSave);
        cmdClose->setText(kCancel);
        SetNewPositionDefaults();
        return;
    }
    if (NameText(txtPositionName->text()).isEmpty()) {
        inform(QStringLiteral("Fill up Position Name"));
        txtPositionName->setFocus();
        return;
    }
    // Two positions of one name would share their rights rows.
    if (nameExists(txtPositionName->text())) {
        forms::dialogs().MsgBox(QStringLiteral("Master Already Exists"), vb::vbOKOnly | vb::vbInformation,
                                QStringLiteral("Can Not Create Position"));
        txtPositionName->setFocus();
        return;
    }
    // Taken before the save puts a new number into the ID box. If the save fails, the old text
    // goes back; otherwise the window would show an ID that no stored position has.
    const forms::KeptTexts shownId({txtPositionID});
    bool added = false;
    try {
        added = SavedUnlessDiskFull([&] {
            // The position and its fourteen rows, or nothing.
            dao::Transaction tx(db());
            // Asked again in the save: another desk may have saved one of
            // the name since.
            if (nameExists(txtPositionName->text()))
                RefuseReferred(QStringLiteral("Master Already Exists; nothing was saved."));
            // The number is taken inside the transaction and placed in the box because
            // WritePositionRows reads it from there.
            txtPositionID->setText(vb::CStr(TakeIdentifier(db(), QStringLiteral("Position"))));
            WritePositionRows(db());
            tx.Commit();
        });
    } catch (...) {
        shownId.restore();
        throw;
    }
    if (!added) {
        shownId.restore();
        txtPositionName->setFocus();
        return;
    }
    listAllPositions();
    inform(QStringLiteral("New Position has been Added."));
    browseMode();
}

// Replaces the position by deleting its rows and inserting them again under the same ID. The old
// rights are found by the name in the box, which works because loading locks that box, so the name
// cannot be changed during an edit.
void frmPosition::cmdUpdate_Click()
{
    if (txtPositionID->text().isEmpty()) {
        inform(QStringLiteral("No Position to update"));
        return;
    }
    if (NameText(txtPositionName->text()).isEmpty()) {
        inform(QStringLiteral("Fill up Position Name"));
        txtPositionName->setFocus();
        return;
    }
    const double id = vb::Val(txtPositionID->text());
    const auto write = [&] {
        // A missing rights row allows everything: the old rows go only
        // together with the new ones coming in.
        dao::Transaction tx(db());
        // Comes before the deletes, so the comparison is with the rows as they stand in the file
        // and not with this desk's own changes.
        read_.check(db());
        db().Execute(QStringLiteral("Delete From Position Where PositionID = ?"), {id});
        db().Execute(QStringLiteral("Delete From UserProfile Where Position = ?"), {txtPositionName->text()});
        WritePositionRows(db());
        tx.Commit();
    };
    // On false the window stays on the position, without the list refresh or the message. The last
    // argument lets the position be loaded again from the file by the same ID.
    if (!SaveAtDesk(db(), read_, write, [&] { LoadPosition(id); }))
        return;
    browseMode();
    listAllPositions();
    inform(QStringLiteral("Position Updated"));
}

void frmPosition::cmdDelete_Click()
{
    if (txtPositionID->text().isEmpty()) {
        inform(QStringLiteral("No Position to Delete."));
        return;
    }
    const QString name = txtPositionName->text();
    // Asked again inside the delete: another desk may give a user this
    // position while the question is up.
    const auto inUse = [&]() -> QString {
        if (db().OpenRecordset(QStringLiteral("Select * From Users Where UserPosition = ?"), {name})->Eof())
            return {};
        return QStringLiteral("This Position has been used in users and can not be deleted");
    };
    const auto refuse = [](const QString& text) {
        forms::dialogs().MsgBox(text, vb::vbOKOnly | vb::vbCritical, QStringLiteral("Can Not Delete"));
    };
    if (const QString use = inUse(); !use.isEmpty()) {
        refuse(use);
        return;
    }
    const double id = vb::Val(txtPositionID->text());
    auto position = db().OpenRecordset(QStringLiteral("Select * From Position Where PositionID = ?"), {id});
    // Gone since it was read (deleted at another desk): asked about as the
    // window shows it, and the delete says it went.
    const QString stored = position->Eof() ? name : textOf(position->Fields("PositionName").Value());
    // Closed before the question, so that no recordset stays open for as long as the user takes to
    // answer.
    position->Close();
    if (forms::dialogs().MsgBox(QStringLiteral("Position Name: ") + stored + CR
                                    + QStringLiteral("Are you sure you want to Delete this Position?"),
                                vb::vbYesNo | vb::vbQuestion, QString())
        != vb::vbYes)
        return;
    // The two tables are cleared by different keys: Position by ID, UserProfile by name. Leaving
    // the rights behind would hand them to a later position of the same name.
    const auto del = [&] {
        db().Execute(QStringLiteral("Delete From Position Where PositionID = ?"), {id});
        db().Execute(QStringLiteral("Delete From UserProfile Where Position = ?"), {name});
    };
    if (!DeleteAtDesk(db(), read_, id, del, [&] { LoadPosition(id); }, inUse, refuse))
        return;
    browseMode();
    listAllPositions();
    inform(QStringLiteral("Position Deleted"));
}

// While something is being entered or edited this button reads Cancel, and Yes only returns to
// browsing; a second click, on Close, then unloads the window.
void frmPosition::cmdClose_Click()
{
    if (cmdClose->text() == kClose) {
        Unload();
        return;
    }
    if (forms::dialogs().MsgBox(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYesNo | vb::vbQuestion,
                                QString())
        != vb::vbYes)
        return;
    browseMode();
}

// Holds the focus on the name until it is filled in and not yet taken. This is only an early
// warning; cmdAdd_Click tests the name again before and during the save.
void frmPosition::txtPositionName_LostFocus()
{
    // Only while a new position is being typed (a loaded one's name is locked).
    if (cmdAdd->text() != kSave || forms::Locked(txtPositionName))
        return;
    if (!txtPositionName->text().isEmpty() && nameExists(txtPositionName->text())) {
        forms::dialogs().MsgBox(QStringLiteral("Master Already Exists"), vb::vbOKOnly | vb::vbInformation,
                                QStringLiteral("Can Not Create Position"));
        txtPositionName->setFocus();
    } else if (txtPositionName->text().isEmpty()) {
        txtPositionName->setFocus();
    }
}

void frmPosition::txtSearch_Change()
{
    if (!db_)
        return;   // emptied by the load, before the database is open
    if (txtSearch->text().isEmpty()) {
        listAllPositions();
        return;
    }
    // The star is the wildcard of a DAO Like, so typing "Acc" searches for "Acc*" and lists the
    // names that begin with it.
    auto rs = db().OpenRecordset(QStringLiteral("Select * From Position Where PositionName Like ?"),
                                 {txtSearch->text() + QLatin1Char('*')});
    FillPositionList(*rs);
}

// Also reached by Enter and Space in the list. The list may be older than the file, so the
// position is looked up first; if it has gone, the window returns to browsing with a fresh list.
void frmPosition::lv1_DblClick()
{
    const forms::ListItem selected = lv1->SelectedItem();
    if (lv1->ListItemsCount() == 0 || !selected)
        return;
    if (!StoredSinceListed(db(), QStringLiteral("Select PositionID From Position Where PositionID = ?"),
                           vb::Val(selected.Text()), QStringLiteral("position"))) {
        browseMode();
        listAllPositions();
        return;
    }
    // Enabled before the focus is set below, since a widget in a disabled frame cannot take it.
    fraPositionInformation->setEnabled(true);
    fraRights->setEnabled(true);
    LoadPosition(vb::Val(selected.Text()));
    txtPositionName->setFocus();
    txtPositionName->selectAll();
    cmdClose->setText(kCancel);
    // With Add out of reach, its caption cannot turn to Save while a stored position is shown, so
    // the loaded entry leaves only by Update, Delete or Cancel.
    cmdAdd->setEnabled(false);
}

// Reads by ID and raises an error when the row is gone, instead of leaving the previous position
// on screen. Update and delete pass it on as their way to reload.
void frmPosition::LoadPosition(double id)
{
    auto position = db().OpenRecordset(QStringLiteral("Select * From Position Where PositionID = ?"), {id});
    if (position->Eof())
        vb::RaiseNoCurrentRecord(QStringLiteral("position ") + vb::CStr(id));
    LoadPositionRights(*position);
}

// Fills the whole window from the given record, one UserProfile query per entry, and finishes by
// storing in read_ what was loaded. The record must stand on a row.
void frmPosition::LoadPositionRights(dao::Recordset& position)
{
    guard(this, [&] {
        txtPositionID->setText(vb::CStr(position.Fields("PositionID").Value()));
        txtPositionName->setText(textOf(position.Fields("PositionName").Value()));
        forms::setLocked(txtPositionName, true);
        const QString name = txtPositionName->text();
        auto rightsOf = [&](const QString& entry) {
            return db().OpenRecordset(QStringLiteral("Select * From UserProfile Where Entry = ? And Position = ?"),
                                      {entry, name});
        };
        // Every box shows what the rights readers see: a missing row allows
        // (so nothing of the position shown before can carry over).
        for (int r = 0; r < rightsRows().size(); ++r) {
            auto rs = rightsOf(rightsRows()[r].Entry);
            for (int a = 0; a < actions().size(); ++a) {
                // For a row with View "N" and the rest "Y", only the View box is emptied. With no
                // row at all, all five boxes are ticked. Eof is tested first because there is no
                // field to read without a record.
                const bool refused = !rs->Eof() && isN(rs->Fields(actions()[a]).Value());
                rightBoxes[r][a]->setValue(refused ? forms::vbUnchecked : forms::vbChecked);
            }
        }
        {
            auto rs = rightsOf(kLockEntry);
            // Ticked only when a row exists and says "N"; a missing row leaves the menu unlocked,
            // again the allowing answer.
            chkLockDisplay->setValue(!rs->Eof() && isN(rs->Fields("View").Value()) ? forms::vbChecked
                                                                                   : forms::vbUnchecked);
        }
        const QList<controls::DrawnButton*> modules = moduleButtons();
        for (int m = 0; m < 4; ++m) {
            auto rs = rightsOf(QString::fromLatin1(kModules[m].entry));
            modules[m]->setValue(rs->Eof() || !isN(rs->Fields("View").Value()));
        }
        // What an update or a delete checks the file against.
        read_ = StoredRecord(QStringLiteral("position"),
                             {{QStringLiteral("Select * From Position Where PositionID = ?"), {vb::Val(txtPositionID->text())}},
                              {QStringLiteral("Select * From UserProfile Where Position = ? Order By Entry"), {name}}});
        read_.read(db());
    });
}

} // namespace palvo
