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

namespace palvo {

using forms::dialogs;
using namespace vb;

namespace {

const QString kSuperUser = QStringLiteral("SUPER USER");
const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kSearch = QStringLiteral("&Search");
const QString kUpdate = QStringLiteral("&Update");

bool isSuperUser() { return session().CurrentUserPosition == kSuperUser; }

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
    fraUser->setEnabled(false);
}

void frmUsers::Form_Activate() { RegMDIChild(this); }

void frmUsers::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == vbKeyEscape && newUser_)
        CancelNewUser();
}

void frmUsers::ReadUsers()
{
    users_.clear();
    dao::Database& db = require(connections().OrganisationDatabase);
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

bool frmUsers::NameExists(const QString& name)
{
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select UserName From Users Where UserName = ?"), {name});
    return !rs->Eof();
}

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
    txtUserID->setText(QString::number(NextIdentifier(require(connections().OrganisationDatabase), QStringLiteral("Users")), 'f', 0));
    if (NameExists(txtUserName->text())) {
        dialogs().MsgBox(QStringLiteral("Username : ") + txtUserName->text() + QStringLiteral(" already exists"), vbOKOnly);
        return;
    }
    try {
        AddUserRow();
    } catch (...) {
        shownId.restore();
        throw;
    }
    dialogs().MsgBox(QStringLiteral("New user has been added."), vbInformation, Caption());
    EndEditing();
    Unload();
}

void frmUsers::AddUserRow()
{
    OpenOrganisationDatabase();
    dao::Database& db = require(connections().OrganisationDatabase);
    dao::Transaction tx(db);
    txtUserID->setText(QString::number(TakeIdentifier(db, QStringLiteral("Users")), 'f', 0));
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
    const UserRow* found = nullptr;
    for (const UserRow& user : users_) {
        if (!IsNullOrEmpty(user.UserName) && user.UserName.toString().compare(answer, Qt::CaseInsensitive) == 0) {
            found = &user;
            break;
        }
    }
    if (!found) {
        dialogs().MsgBox(QStringLiteral("User Name: ") + answer + QStringLiteral(" not found!"), vbInformation, Caption());
        return;
    }
    if (!isSuperUser() && !queries::isText(found->UserPosition, session().CurrentUserPosition)) {
        dialogs().MsgBox(QStringLiteral("No Rights"), vbCritical, QString());
        return;
    }
    const UserRow user = *found;
    ShowUserForChange(user);
    cmdUpdate->setText(kUpdate);
    fraUser->setEnabled(true);
    cmdNew->setEnabled(false);
    loadedUserName_ = user.UserName.toString();
}

void frmUsers::ShowUserForChange(const UserRow& user)
{
    FillPositions();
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
    if (txtUserName->text() != loadedUserName_ && NameExists(txtUserName->text())) {
        dialogs().MsgBox(QStringLiteral("User Name: ") + txtUserName->text() + QStringLiteral(" already exists!"),
                         vbInformation, Caption());
        txtUserName->setFocus();
        txtUserName->selectAll();
        return;
    }
    const bool stored = SavedUnlessGone([this] { UpdateUserRow(); });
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
    long written = 0;
    if (txtPassword->text().isEmpty()) {
        written = db.Execute(QStringLiteral("Update Users Set UserName = ?, UserFullName = ?, UserPosition = ? Where UserID = ?"),
                             {name, name, cboPosition->currentText(), id});
    } else {
        written = db.Execute(QStringLiteral("Update Users Set UserName = ?, UserFullName = ?, UserPosition = ?, [Password] = ? "
                                            "Where UserID = ?"),
                             {name, name, cboPosition->currentText(), HashUserPassword(txtPassword->text()), id});
    }
    RequireWritten(db, written, QStringLiteral("user"), usersStamp_);
}

void frmUsers::cmdDelete_Click()
{
    const QString name = txtUserName->text();
    if (name.isEmpty()) {
        dialogs().MsgBox(QStringLiteral("No user to delete."), vbInformation, Caption());
        return;
    }
    dao::Database& db = require(connections().OrganisationDatabase);
    const auto lastUser = [&] {
        auto count = db.OpenRecordset(QStringLiteral("Select Count(UserName) As Users From Users"));
        return !count->Eof() && count->Fields(0).Value().toDouble() <= 1;
    };
    const auto keepLastUser = [] {
        dialogs().MsgBox(QStringLiteral("One User must be available to operate the software"), vbOKOnly);
    };
    if (lastUser()) {
        keepLastUser();
        return;
    }
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Users Where UserName = ?"), {name});
    if (rs->Eof())
        dao::raise(dao::jet::NoCurrentRecord);
    if (!isSuperUser() && !queries::isText(rs->Fields("UserPosition").Value(), session().CurrentUserPosition)) {
        dialogs().MsgBox(QStringLiteral("No Rights"), vbCritical, QString());
        return;
    }
    // The confirmation names the user only: nothing of the password shows.
    const QString prompt = QStringLiteral("User Name: ") + rs->Fields("UserName").Value().toString() + QLatin1Char('\r')
        + QStringLiteral("Are you sure you want to Delete this user?");
    const QVariant stored = rs->Fields("UserName").Value();
    // Let go before the question: an open read keeps other desks from saving.
    rs->Close();
    if (dialogs().MsgBox(prompt, vbYesNo | vbQuestion, Caption()) != vbYes)
        return;
    bool kept = false;
    {
        // The last-user rule asked again with the delete: another desk may
        // have deleted the other users while the question was up.
        dao::Transaction tx(db);
        kept = lastUser();
        if (!kept) {
            if (db.Execute(QStringLiteral("Delete From Users Where UserName = ?"), {stored}) == 0)
                dao::raise(dao::jet::NoCurrentRecord);
            tx.Commit();
        }
    }
    if (kept) {
        keepLastUser();
        return;
    }
    ClearTextBoxes();
    dialogs().MsgBox(QStringLiteral("User Deleted."), vbInformation, Caption());
    EndEditing();
    ReadUsers();
}

} // namespace palvo
