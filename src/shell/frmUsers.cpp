/*
 * Adds, finds, changes and deletes the users of the open organisation in one window, whose button
 * captions hold its mode: New turns into Save, and Search into Update. Search rereads users_, then
 * LoadUser fills the boxes and keeps the user as stored in read_, which a later delete starts
 * from. Saves run in a transaction that checks name and position again, since other desks write to
 * the same database. EndEditing is the way back to the idle state and resets boxes, captions,
 * buttons and the loaded user together.
 */
#include "shell/frmUsers.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/QuerySupport.h"
#include "common/RecordIdentifiers.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/StoredRecord.h"
#include "common/dbModule.h"
#include "common/modVoucherModify.h"
#include "organisation/modDesks.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/KeptStates.h"
#include "platform/vb/vb.h"
#include "shell/modUserPassword.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace palvo {

using forms::dialogs;
using namespace vb;

namespace {

const QString kSuperUser = QStringLiteral("SUPER USER");
// The captions are compared as well as shown: cmdNew_Click and cmdUpdate_Click read the button's
// text to choose their action. Set them from these constants only, or the wrong branch runs.
const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kSearch = QStringLiteral("&Search");
const QString kUpdate = QStringLiteral("&Update");

// The match is exact, capitals included: a position stored as "Super User" does not pass.
bool isSuperUser() { return session().CurrentUserPosition == kSuperUser; }

// What a delete checks of a user, by his identifier: another desk may have
// renamed him, or deleted him and made another of his name.
StoredRecord userRecord(double id)
{
    // Only names the query; the row is fetched when read() is called with a database. The result
    // is used by place: rows(0) belongs to this one query, with column 0 the name and column 1 the
    // position. A change of the column order must be followed in cmdDelete_Click.
    return StoredRecord(QStringLiteral("user"),
                        {{QStringLiteral("Select UserName, UserPosition From Users Where UserID = ?"), {id}}});
}

// For a save, inside its transaction: the position given is still stored
// (another desk may have deleted it since the list was filled), and no other
// user has the name; else the save is refused with a word, nothing stored.
void requireSavable(dao::Database& db, const QString& name, const QString& position, double id)
{
    // SUPER USER is exempt, because FillPositions offers it without taking it from the Position
    // table. The callers write as soon as this function returns, so a refusal has to leave by an
    // exception.
    if (position != kSuperUser &&
        db.OpenRecordset(QStringLiteral("Select PositionName From Position Where PositionName = ?"), {position})->Eof())
        RefuseReferred(QStringLiteral("The position ") + position + QStringLiteral(" was deleted at another desk; nothing was saved."));
    // The user's own row is left out: user 7 may keep his name, but the same name on user 9
    // refuses the save. A new user has no row yet and comes with the identifier 0.
    if (!db.OpenRecordset(QStringLiteral("Select UserID From Users Where UserName = ? And UserID <> ?"), {name, id})->Eof())
        RefuseReferred(QStringLiteral("User Name: ") + name + QStringLiteral(" already exists; nothing was saved."));
}

// Whether the logged-in user may change or delete a user of that position.
bool mayChange(const QVariant& position)
{
    // A super user may change everyone, others only users of their own position: a "Clerk" may
    // change another "Clerk" but not a "Manager".
    return isSuperUser() || queries::isText(position, session().CurrentUserPosition);
}

QPushButton* button(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmUsers::frmUsers()
{
    setCaption(QStringLiteral("User's Information"));
    createHeader(QStringLiteral("User's Information"));

    fraUser = new QGroupBox;
    fraUser->setObjectName(QStringLiteral("fraUser"));
    txtUserName = new QLineEdit;
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    LimitToTextColumn(txtUserName);
    txtPassword = new QLineEdit;
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cboPosition = new QComboBox;
    cboPosition->setObjectName(QStringLiteral("cboPosition"));
    forms::setComboStyle(cboPosition, forms::ComboStyle::DropdownList);
    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->hide();
    cmdNew = button(QStringLiteral("cmdNew"), kNew);
    cmdUpdate = button(QStringLiteral("cmdUpdate"), kSearch);
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("De&lete"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));

    auto* grid = new QGridLayout(fraUser);
    grid->addWidget(new QLabel(QStringLiteral("User Name:")), 0, 0);
    grid->addWidget(txtUserName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password:")), 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Position:")), 2, 0);
    grid->addWidget(cboPosition, 2, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdUpdate, cmdDelete, cmdClose})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(fraUser);
    layout->addLayout(buttons);
    resize(420, 230);

    setTabOrder({txtUserName, txtPassword, cboPosition, cmdNew, cmdUpdate, cmdDelete, cmdClose});

    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdUpdate).Click = [this] { cmdUpdate_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdClose).Click = [this] { Unload(); };
    hooks(cboPosition).GotFocus = [this] { ComboGotFocus(cboPosition); };
    hooks(txtUserName).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    hooks(txtPassword).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
}

void frmUsers::showError(long number, const QString& description) { ShowError(double(number), description); }

void frmUsers::Form_Load()
{
    // A refused action hides its button instead of disabling it. NewUser, SearchUser and
    // EndEditing switch the enabled state, so a button that was only disabled here would come back
    // with EndEditing; nothing in this class shows a hidden one again.
    const QString position = session().CurrentUserPosition;
    const QString entry = QStringLiteral("User");
    if (IsRefused(GetUserRight(position, entry, QStringLiteral("Add"))))
        cmdNew->hide();
    if (IsRefused(GetUserRight(position, entry, QStringLiteral("Modify"))))
        cmdUpdate->hide();
    if (IsRefused(GetUserRight(position, entry, QStringLiteral("Delete"))))
        cmdDelete->hide();
    Move(200, 200);
    OpenOrganisationDatabase();
    ReadUsers();
    // The boxes stay locked until New or a successful Search opens them.
    fraUser->setEnabled(false);
}

void frmUsers::Form_Activate() { RegMDIChild(this); }

void frmUsers::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Escape counts only while a new user is being entered; it does not end the change of a user
    // found by Search.
    if (KeyCode == vbKeyEscape && newUser_)
        CancelNewUser();
}

void frmUsers::ReadUsers()
{
    users_.clear();
    dao::Database& db = require(connections().OrganisationDatabase);
    // Taken before the rows are read: a stamp taken afterwards could cover a change that the rows
    // do not show yet. UpdateUserRow hands it to RequireWritten.
    usersStamp_ = db.changeStamp();
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Users"));
    for (; !rs->Eof(); rs->MoveNext())
        users_.push_back({rs->Fields("UserID").Value(), rs->Fields("UserName").Value(), rs->Fields("UserPosition").Value()});
}

void frmUsers::ClearTextBoxes()
{
    for (QLineEdit* box : {txtUserName, txtPassword, txtUserID})
        box->clear();
}

// Rebuilds the list from the stored positions and selects its first entry. Positions without a
// name are left out, and SUPER USER is added only when a super user is logged in. False means that
// the list stayed empty: NewUser then gives up, while ShowUserForChange goes on with nothing
// selected.
bool frmUsers::FillPositions()
{
    forms::Clear(cboPosition);
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(QStringLiteral("Select * From Position"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant name = rs->Fields("PositionName").Value();
        if (!IsNullOrEmpty(name))
            forms::AddItem(cboPosition, name.toString());
    }
    if (isSuperUser())
        forms::AddItem(cboPosition, kSuperUser);
    if (forms::ListCount(cboPosition) == 0)
        return false;
    forms::setListIndex(cboPosition, 0);
    return true;
}

// Asks the database and not users_, which may be out of date. It is only the early answer, given
// before a save begins; requireSavable asks again inside the transaction, as another desk can take
// the name in between.
bool frmUsers::NameExists(const QString& name)
{
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select UserName From Users Where UserName = ?"), {name});
    return !rs->Eof();
}

// Drops the loaded user together with the boxes. cmdDelete_Click tells by read_ and
// loadedUserName_ whether the name shown is the user that was read, so neither may outlive the
// identifier in txtUserID.
void frmUsers::EndEditing()
{
    ClearTextBoxes();
    cmdNew->setText(kNew);
    cmdUpdate->setText(kSearch);
    for (QPushButton* b : {cmdNew, cmdUpdate, cmdDelete})
        b->setEnabled(true);
    fraUser->setEnabled(false);
    txtPassword->setPlaceholderText(QString());
    newUser_ = false;
    loadedUserName_.clear();
    read_ = StoredRecord();
}

// New and Save report their own errors.
void frmUsers::cmdNew_Click()
{
    try {
        if (cmdNew->text() == kSave)
            SaveUser();
        else
            NewUser();
    } catch (const Error& e) {
        const QString text = e.Number() == dao::jet::DuplicateKey
            ? QStringLiteral("User Name: ") + txtUserName->text() + QStringLiteral(" already exists.")
            : e.Description();
        dialogs().MsgBox(text, vbInformation, Caption());
    }
}

void frmUsers::NewUser()
{
    fraUser->setEnabled(true);
    cmdDelete->setEnabled(false);
    cmdUpdate->setEnabled(false);
    ClearTextBoxes();
    txtUserName->setFocus();
    cmdNew->setText(kSave);
    // Without a position to give there is nothing to enter, and EndEditing takes back the caption
    // and the locks set above. newUser_ is set only after this test, so Escape offers no
    // cancelling before the entry has really begun.
    if (!FillPositions()) {
        dialogs().MsgBox(QStringLiteral("No position is available for a new user. Create a position first."),
                         vbInformation, Caption());
        EndEditing();
        return;
    }
    newUser_ = true;
}

void frmUsers::SaveUser()
{
    if (NameText(txtUserName->text()).isEmpty() || txtPassword->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Fill up all the required fields."), vbInformation, Caption());
        return;
    }
    const forms::KeptTexts shownId({txtUserID});
    // Shown as the save begins; the save takes its own inside its transaction.
    txtUserID->setText(QString::number(NextIdentifier(require(connections().OrganisationDatabase), QStringLiteral("Users"))));
    if (NameExists(txtUserName->text())) {
        dialogs().MsgBox(QStringLiteral("Username : ") + txtUserName->text() + QStringLiteral(" already exists"), vbOKOnly);
        return;
    }
    bool added = false;
    try {
        // False means that the user was not added: the window stays as typed, for another try. An
        // exception goes on to cmdNew_Click, which puts it into words. Either way the identifier
        // shown was not used, so the box gets its former text back.
        added = SavedUnlessDiskFull([this] { AddUserRow(); });
    } catch (...) {
        shownId.restore();
        throw;
    }
    if (!added) {
        shownId.restore();
        return;
    }
    dialogs().MsgBox(QStringLiteral("New user has been added."), vbInformation, Caption());
    EndEditing();
    Unload();
}

// Checks, takes the identifier and inserts, in that order and in one transaction, so a refusal
// comes before an identifier is taken. The row gets the identifier taken here, which differs from
// the one SaveUser showed if another desk has used that one meanwhile.
void frmUsers::AddUserRow()
{
    OpenOrganisationDatabase();
    dao::Database& db = require(connections().OrganisationDatabase);
    dao::Transaction tx(db);
    requireSavable(db, txtUserName->text(), cboPosition->currentText(), 0);
    txtUserID->setText(QString::number(TakeIdentifier(db, QStringLiteral("Users"))));
    db.Execute(QStringLiteral("Insert Into Users (UserID, UserName, UserFullName, UserPosition, [Password]) "
                              "Values (?, ?, ?, ?, ?)"),
               {txtUserID->text().toDouble(), txtUserName->text(), txtUserName->text(), cboPosition->currentText(),
                HashUserPassword(txtPassword->text())});
    tx.Commit();
}

void frmUsers::CancelNewUser()
{
    if (dialogs().MsgBox(QStringLiteral("Cancel operation?"), vbYesNo | vbQuestion, Caption()) == vbYes)
        EndEditing();
}

void frmUsers::cmdUpdate_Click()
{
    if (cmdUpdate->text() == kUpdate)
        UpdateUser();
    else
        SearchUser();
}

void frmUsers::SearchUser()
{
    const QString answer = dialogs().InputBox(QStringLiteral("Enter User Name: "), Caption());
    // The list as stored now: what the window shows is what a delete checks.
    ReadUsers();
    const UserRow* found = nullptr;
    for (const UserRow& user : users_) {
        // Capitals do not matter, so "anna" finds "Anna", and the first match wins. Rows with a
        // null or empty name are passed over; an empty answer therefore finds nobody.
        if (!IsNullOrEmpty(user.UserName) && user.UserName.toString().compare(answer, Qt::CaseInsensitive) == 0) {
            found = &user;
            break;
        }
    }
    if (!found) {
        dialogs().MsgBox(QStringLiteral("User Name: ") + answer + QStringLiteral(" not found!"), vbInformation, Caption());
        return;
    }
    // Judged before LoadUser, so that nothing of a user who may not be changed reaches the boxes.
    if (!mayChange(found->UserPosition)) {
        dialogs().MsgBox(QStringLiteral("No Rights"), vbCritical, QString());
        return;
    }
    LoadUser(found->UserID.toDouble());
    cmdUpdate->setText(kUpdate);
    fraUser->setEnabled(true);
    cmdNew->setEnabled(false);
}

// Looks only in users_, so ReadUsers has to run first. False means that the identifier is not in
// that list, and the window is left as it was. The boxes are filled from the list, but read_ is
// fetched from the database by itself, as the state a delete starts from.
bool frmUsers::LoadUser(double id)
{
    const auto found = std::find_if(users_.cbegin(), users_.cend(), [&](const UserRow& u) { return u.UserID.toDouble() == id; });
    if (found == users_.cend())
        return false;
    const UserRow user = *found;
    ShowUserForChange(user);
    loadedUserName_ = user.UserName.toString();
    read_ = userRecord(id);
    read_.read(require(connections().OrganisationDatabase));
    return true;
}

void frmUsers::ShowUserForChange(const UserRow& user)
{
    // Has to come before the selection below, since it empties the list and selects the first
    // entry.
    FillPositions();
    // Up to 15 digits are kept, because UpdateUserRow and cmdDelete_Click turn this text back into
    // the identifier: 1234567 stays 1234567, where the default of six digits would give
    // 1.23457e+06.
    txtUserID->setText(IsNullOrEmpty(user.UserID) ? QString() : QString::number(user.UserID.toDouble(), 'g', 15));
    txtUserName->setText(user.UserName.toString());
    // The stored password never comes back into a box; left empty, it stays.
    txtPassword->clear();
    txtPassword->setPlaceholderText(QStringLiteral("(unchanged)"));
    int index = -1;
    if (!IsNullOrEmpty(user.UserPosition))
        index = FindComboIndexByText(cboPosition, user.UserPosition.toString());
    if (index < 0 && forms::ListCount(cboPosition) > 0)
        index = 0;
    if (index >= 0)
        forms::setListIndex(cboPosition, index);
}

void frmUsers::UpdateUser()
{
    if (NameText(txtUserName->text()).isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Fill up all the required fields."), vbInformation, Caption());
        return;
    }
    // An unchanged name is not looked up, as the query would find the user's own row and refuse
    // him his own name.
    if (txtUserName->text() != loadedUserName_ && NameExists(txtUserName->text())) {
        dialogs().MsgBox(QStringLiteral("User Name: ") + txtUserName->text() + QStringLiteral(" already exists!"),
                         vbInformation, Caption());
        txtUserName->setFocus();
        txtUserName->selectAll();
        return;
    }
    // Two answers come out of this call. Stored without refusal: the message is shown and the
    // editing ends. Refused: SavedUnlessGone still returns true, and the return below keeps the
    // boxes. Gone: it returns false, no success is reported, and the list is read again before the
    // editing ends.
    bool refused = false;
    const bool stored = SavedUnlessGone([&] { refused = !SavedUnlessDiskFull([this] { UpdateUserRow(); }); });
    // Refused for what it names: still shown, to be put right.
    if (stored && refused)
        return;
    if (stored)
        dialogs().MsgBox(QStringLiteral("User updated"), vbInformation, Caption());
    ReadUsers();
    EndEditing();
}

void frmUsers::UpdateUserRow()
{
    const double id = txtUserID->text().toDouble();
    const QString name = txtUserName->text();
    dao::Database& db = require(connections().OrganisationDatabase);
    dao::Transaction tx(db);
    requireSavable(db, name, cboPosition->currentText(), id);
    long written = 0;
    // An empty box means "unchanged", as its placeholder says: this statement leaves the Password
    // column out, and the other one stores the hash of the new password.
    if (txtPassword->text().isEmpty()) {
        written = db.Execute(QStringLiteral("Update Users Set UserName = ?, UserFullName = ?, UserPosition = ? Where UserID = ?"),
                             {name, name, cboPosition->currentText(), id});
    } else {
        written = db.Execute(QStringLiteral("Update Users Set UserName = ?, UserFullName = ?, UserPosition = ?, [Password] = ? "
                                            "Where UserID = ?"),
                             {name, name, cboPosition->currentText(), HashUserPassword(txtPassword->text()), id});
    }
    // Stands before Commit, so that an update which found no row, as after a delete at another
    // desk, can still leave by an exception with nothing committed.
    RequireWritten(db, written, QStringLiteral("user"), usersStamp_);
    tx.Commit();
}

// A user logged in at another desk works on there as that user until he
// logs out: he is deleted only when the user here says so, knowing where.
bool frmUsers::mayDeleteLoggedInElsewhere(const QString& name)
{
    for (const desks::Desk& d : desks::OtherDesks(connections().OrganisationFolder)) {
        // Only desks logged in to this organisation count, and names are compared without regard
        // to capitals. The first such desk decides: a user logged in at two of them is asked about
        // once, with the first one named.
        if (d.doing != desks::LoggedInToIt || d.user.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString at = d.since.isValid() ? QStringLiteral(" since ") + d.since.toLocalTime().toString(QStringLiteral("dd-MM-yyyy hh:mm"))
                                             : QString();
        // No is the default button, so a hasty Enter deletes nothing. The three texts go in with
        // one arg call, which keeps a "%2" inside a user or machine name from being filled in as a
        // place marker.
        return dialogs().MsgBox(QStringLiteral("The user \"%1\" is logged in at another desk, on the machine \"%2\"%3. "
                                               "Deleted here, he can go on working there as that user until he logs out.\r"
                                               "Delete this user all the same?")
                                    .arg(d.user, d.machine, at),
                                vbYesNo | vbQuestion | vbDefaultButton2, Caption())
            == vbYes;
    }
    return true;
}

void frmUsers::cmdDelete_Click()
{
    const QString name = txtUserName->text();
    if (name.isEmpty()) {
        dialogs().MsgBox(QStringLiteral("No user to delete."), vbInformation, Caption());
        return;
    }
    dao::Database& db = require(connections().OrganisationDatabase);
    const QString lastUserText = QStringLiteral("One User must be available to operate the software");
    const QString noRights = QStringLiteral("No Rights");
    const auto lastUser = [&] {
        // Count(UserName) leaves out rows with a null name: of two rows, one of them without a
        // name, it counts 1, and the delete is refused.
        auto count = db.OpenRecordset(QStringLiteral("Select Count(UserName) As Users From Users"));
        return !count->Eof() && count->Fields(0).Value().toDouble() <= 1;
    };
    const auto refuse = [&](const QString& text) {
        if (text == noRights)
            dialogs().MsgBox(noRights, vbCritical, QString());
        else
            dialogs().MsgBox(text, vbOKOnly);
    };
    if (lastUser()) {
        refuse(lastUserText);
        return;
    }
    // The user Search loaded while the box still names him, by his
    // identifier, as it was read; else the one the box names now.
    const bool loaded = read_.isSet() && name.compare(loadedUserName_, Qt::CaseInsensitive) == 0;
    double id = 0;
    StoredRecord user;
    // After a Search for "Anna", "ANNA" in the box still means the user that was read, with the
    // identifier kept in txtUserID. If the box was changed to "Ben", the identifier no longer fits
    // the name, so Ben is looked up and read afresh.
    if (loaded) {
        id = txtUserID->text().toDouble();
        user = read_;
    } else {
        auto rs = db.OpenRecordset(QStringLiteral("Select UserID From Users Where UserName = ?"), {name});
        if (rs->Eof())
            dao::raise(dao::jet::NoCurrentRecord);
        id = rs->Fields(0).Value().toDouble();
        // Let go before the question: an open read keeps other desks from saving.
        rs->Close();
        user = userRecord(id);
        user.read(db);
    }
    const QVariantList row = user.rows(0).value(0);   // UserName, UserPosition
    // Judged here by the position as it was read, to refuse before any question is asked; inUse
    // judges again by the one stored at the delete.
    if (!mayChange(row.value(1))) {
        refuse(noRights);
        return;
    }
    if (!mayDeleteLoggedInElsewhere(row.value(0).toString()))
        return;
    // The confirmation names the user only: nothing of the password shows.
    const QString prompt = QStringLiteral("User Name: ") + row.value(0).toString() + QLatin1Char('\r')
        + QStringLiteral("Are you sure you want to Delete this user?");
    if (dialogs().MsgBox(prompt, vbYesNo | vbQuestion, Caption()) != vbYes)
        return;
    // The rules asked again inside the delete: another desk may have deleted
    // the other users, or given this one another position, meanwhile.
    const auto inUse = [&]() -> QString {
        // Returns the text of the rule that forbids the delete, or an empty text when neither
        // does. A user who is already gone has no position left to judge and gives the empty text
        // too.
        if (lastUser())
            return lastUserText;
        auto now = db.OpenRecordset(QStringLiteral("Select UserPosition From Users Where UserID = ?"), {id});
        return !now->Eof() && !mayChange(now->Fields(0).Value()) ? noRights : QString();
    };
    const auto reload = [&] {
        // The list comes first, because LoadUser searches it. If the user is no longer there, the
        // editing ends instead of showing him on. A user who was only named in the box was never
        // loaded, so the boxes stay as they are.
        ReadUsers();
        if (loaded && !LoadUser(id))
            EndEditing();
    };
    // False means that the user was not deleted through this call. The window then keeps what it
    // shows, unless the record turns out to be gone from the database.
    if (!DeleteAtDesk(db, user, id, [&] { db.Execute(QStringLiteral("Delete From Users Where UserID = ?"), {id}); },
                      reload, inUse, refuse)) {
        // Gone since it was read: nothing of it is left to change.
        if (user.isSet() && user.state(db) == StoredRecord::State::Deleted) {
            EndEditing();
            ReadUsers();
        }
        return;
    }
    // Emptied before the message, so that the deleted user no longer stands in the boxes while it
    // is open; EndEditing then resets the captions and read_ as well.
    ClearTextBoxes();
    dialogs().MsgBox(QStringLiteral("User Deleted."), vbInformation, Caption());
    EndEditing();
    ReadUsers();
}

} // namespace palvo
