/*
 * Creates the first user of an organisation without a login, and refuses once a named user exists.
 * cmdAdd_Click checks the boxes, asks the database for existing users, has AddSuperUserRow store
 * the new one, then opens the login and unloads this window. What Close does depends on the
 * caller: when the session's CallerFormCode is that of organisation creation, it sets the menus
 * for a closed organisation and goes on to the login; otherwise it just unloads.
 */
#include "shell/frmSuperUser.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/RecordIdentifiers.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/dbModule.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/KeptStates.h"
#include "platform/forms/NoTab.h"
#include "platform/vb/vb.h"
#include "shell/modUserPassword.h"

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
// CallerFormCode of the organisation-creation window.
constexpr double kCreateOrganisation = 24;

// A user someone can log in with: the login lists no row without a name,
// and offers this window when it lists none.
bool organisationHasUsers()
{
    // Asked for again here instead of relying on Form_Load, as the organisation in use may have
    // changed since the window opened.
    OpenOrganisationDatabase();
    auto users = require(connections().OrganisationDatabase)
                     .OpenRecordset(QStringLiteral("Select Count(*) From Users Where UserName Is Not Null And UserName <> ''"));
    return users->Fields(0).Value().toDouble() > 0;
}
} // namespace

frmSuperUser::frmSuperUser()
{
    forms::setTakesNoTab(this);   // never a tab in the main window's strip
    setCaption(QStringLiteral("User's Information"));

    Frame1 = new QGroupBox;
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtUserName = new QLineEdit;
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    LimitToTextColumn(txtUserName);
    txtPassword = new QLineEdit;
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // Given this window as its parent at once, because no layout takes it in; it holds the
    // identifier without being shown.
    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->hide();
    cmdAdd = new QPushButton(QStringLiteral("&Create User"));
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto* title = new QLabel(QStringLiteral("Create New Super User"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("User Name:")), 1, 0);
    grid->addWidget(txtUserName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password:")), 2, 0);
    grid->addWidget(txtPassword, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 3, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    resize(360, 180);

    setTabOrder({txtUserName, txtPassword, cmdAdd, cmdClose});
    hooks(cmdAdd).Click = [this] { cmdAdd_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // The login window drops these keys from what is typed there, so a name
    // or password holding them could never be typed at the login.
    hooks(txtUserName).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
    hooks(txtPassword).KeyPress = [](int& KeyAscii) { KeyPressNameText(KeyAscii); };
}

void frmSuperUser::showError(long number, const QString& description) { ShowError(double(number), description); }

void frmSuperUser::Form_Load()
{
    Move(200, 200);
    OpenOrganisationDatabase();
    Frame1->setEnabled(true);
    ClearTextBoxes();
}

void frmSuperUser::ClearTextBoxes()
{
    for (QLineEdit* box : {txtUserName, txtPassword, txtUserID})
        box->clear();
}

// Takes the identifier and inserts the row in one transaction, so that both are committed
// together. An exception leaves before Commit: the box gets its former text back and the error
// goes on to cmdAdd_Click, which shows it. The full name starts as a copy of the user name, and
// the password goes into the statement only as its hash.
void frmSuperUser::AddSuperUserRow()
{
    OpenOrganisationDatabase();
    dao::Database& db = require(connections().OrganisationDatabase);
    const forms::KeptTexts shownId({txtUserID});
    try {
        dao::Transaction tx(db);
        const double id = TakeIdentifier(db, QStringLiteral("Users"));
        // Written without exponent or decimals: 1234567 stays 1234567, where the default format
        // would give 1.23457e+06.
        txtUserID->setText(QString::number(id, 'f', 0));
        db.Execute(QStringLiteral("Insert Into Users (UserID, UserName, UserFullName, UserPosition, [Password]) "
                                  "Values (?, ?, ?, ?, ?)"),
                   {id, txtUserName->text(), txtUserName->text(), QStringLiteral("SUPER USER"),
                    HashUserPassword(txtPassword->text())});
        tx.Commit();
    } catch (...) {
        shownId.restore();
        throw;
    }
}

void frmSuperUser::cmdAdd_Click()
{
    // The name is tested through NameText, so a text which that reduces to nothing counts as
    // missing; the password is tested as typed.
    if (NameText(txtUserName->text()).isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Fill up user name."), vbInformation, Caption());
        txtUserName->setFocus();
        return;
    }
    if (txtPassword->text().isEmpty()) {
        dialogs().MsgBox(QStringLiteral("Fill up Password."), vbInformation, Caption());
        txtPassword->setFocus();
        return;
    }
    try {
        // Only the first user comes without a login: while this window is
        // open, the Organisation menu can put another organisation in use.
        if (organisationHasUsers()) {
            dialogs().MsgBox(QStringLiteral("Users already exist in this organisation. Log in to add a user."), vbInformation,
                             Caption());
            return;
        }
        AddSuperUserRow();
    } catch (const Error& e) {
        // An Error from the check or from the insert ends here. The window stays open with what
        // was typed, so that it can be corrected and tried again.
        const QString text = e.Number() == err::DuplicateKey
            ? QStringLiteral("User Name: ") + txtUserName->text() + QStringLiteral(" already exists.")
            : e.Description();
        dialogs().MsgBox(text, vbInformation, Caption());
        return;
    }
    dialogs().MsgBox(QStringLiteral("New user has been added."), vbInformation, Caption());
    // Reached only after the commit, so the login has a user to list.
    forms::openForm(QStringLiteral("frmLogin"));
    SetMenuEnabled(QStringLiteral("mnuDeleteCompany"), false);
    Unload();
}

void frmSuperUser::cmdClose_Click()
{
    // Kept in a local before the window unloads, so that the steps after Unload need nothing from
    // this window.
    const bool toLogin = session().CallerFormCode == kCreateOrganisation;
    if (toLogin)
        SetMenusOrganisationClosed();
    // Gone before the login opens: a login that offers the first-user window
    // again must get a window of its own, not this one as it closes.
    Unload();
    if (toLogin) {
        forms::openForm(QStringLiteral("frmLogin"));
        SetMenuEnabled(QStringLiteral("mnuDeleteCompany"), false);
    }
}

} // namespace palvo
