// The whole road with the real windows: the organisation list, creating an
// organisation, its first user, the login and the main window; then a second
// user made in the users window, logging in again from the list, with the
// menus by that user's rights.

#include "common/CommonWindows.h"
#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "organisation/OrganisationForms.h"
#include "organisation/frmCompanyMaster.h"
#include "organisation/frmCreateCompany.h"
#include "platform/dao/dao.h"
#include "platform/forms/FormRegistry.h"

#include <QFileInfo>
#include "platform/forms/Guard.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"
#include "shell/MdiMain.h"
#include "shell/ShellWindows.h"
#include "shell/frmLogin.h"
#include "shell/frmSuperUser.h"
#include "shell/frmUsers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace palvo::test::login {

// Drives the real windows from an empty organisation list to a restricted login, in one test whose
// steps build on each other. SetUp loads the main window, which leaves the organisation list open;
// creating an organisation leads to the first-user window, then to the login. The connections, the
// session and the main window's menus are shared state that each step changes and the next one
// reads. The boxes shown are recorded throughout, so their count also proves that no unexpected
// message appeared.
class LoginRoad : public ::testing::Test {
protected:
    TempProgramFolder programFolder;
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};
    MdiMain* main = nullptr;
    QString root;

    void SetUp() override
    {
        sys::EnsureProgramFolder(shareFolder());
        resetConnections();
        resetSession();
        resetMainWindowLink();
        // The fixed day lies inside the financial year typed in the test and decides the backup's
        // name checked at its end.
        vb::SetClockForTests(vb::MakeDateTime(QDate(2024, 6, 13), QTime(9, 30)));
        forms::setErrorHandler([](forms::Form*, long n, const QString& d) { ShowError(double(n), d); });
        root = programFolder.file(QStringLiteral("Data root"));
        QDir().mkpath(root);
        // New organisations get a root inside the temporary program folder; it is set before any
        // window loads.
        dao::OpenDatabase(programFolder.file(QStringLiteral("Rivaveved12.mdb")), false, false, DatabaseConnectText())
            ->Execute(QStringLiteral("Update Path Set DefaultPath = ?"), {root});
        // Windows are opened through their registered names, so registration has to come before
        // the main window loads: the test looks for the organisation list as soon as SetUp is
        // done.
        registerCommonWindows();
        registerOrganisationForms();
        registerShellForms();
        main = new MdiMain;
        main->resize(1100, 760);
        main->Load();
        showActive(main);
        settle();
    }

    // The windows are unloaded while the main window still exists, and the links, connections and
    // session are reset last, so that code run by a closing window still finds them.
    void TearDown() override
    {
        unloadAllWindows();
        delete main;
        settle();
        forms::setErrorHandler({});
        resetMainWindowLink();
        resetConnections();
        resetSession();
        vb::SetClockForTests(QDateTime());
    }

    // The assertion leaves only this helper, not the test that called it, so callers check for the
    // window they expect afterwards.
    void choose(const QString& menuItem)
    {
        ASSERT_TRUE(main->menuUsable(menuItem)) << menuItem.toStdString();
        main->menuAction(menuItem)->trigger();
        settle();
    }

    // Picks the user by the text of the list row, counting rows from 1. A name that is not listed
    // leaves the selection as it was, and the failure shows only in the caller's checks.
    void logIn(frmLogin* login, const QString& user, const QString& password)
    {
        for (int i = 1; i <= login->listUser->ListItemsCount(); ++i)
            if (login->listUser->ListItems(i).Text() == user)
                login->listUser->setSelectedItem(login->listUser->ListItems(i));
        click(login->cmdNext);
        typeText(login->txtPassword, password);
        click(login->cmdLogin);
        settle();
    }
};

TEST_F(LoginRoad, FromTheOrganisationListToTheMainWindowByRights)
{
    const QString exeName = executableName();
    // Both logins must produce this same title; the dates are the ones entered below, written day
    // first.
    const QString title = exeName + QStringLiteral(" [Company Name: Grace Chapel, Pune] [Financial Year From 01-04-2024 to 31-03-2025]");
    auto* list = findWindow<frmCompanyMaster>();
    ASSERT_TRUE(list);
    click(list->cmdCreateCompany);
    settle();
    auto* create = findWindow<frmCreateCompany>();
    ASSERT_TRUE(create);
    create->txtCompanyName->setText(QStringLiteral("Grace Chapel"));
    create->txtCity->setText(QStringLiteral("Pune"));
    create->dtpStartDate->setValue(QDate(2024, 4, 1));
    create->dtpEndDate->setValue(QDate(2025, 3, 31));
    click(create->cmdAdd);
    settle();

    auto* first = findWindow<frmSuperUser>();
    // On failure the recorded messages are printed, since a refusal by the create window would
    // appear there.
    ASSERT_TRUE(first) << boxes.messages().join(QLatin1Char('|')).toStdString();
    // Nobody has logged in: no window of the organisation can be reached,
    // by a menu or by a shortcut typed in the first-user window's boxes.
    EXPECT_TRUE(main->menuVisible(QStringLiteral("mnuCompany")));
    for (const char* top : {"mnuAdministration", "mnuTransaction", "mnuDisplay", "mnuhelp"})
        EXPECT_FALSE(main->menuEnabled(QString::fromLatin1(top))) << top;
    for (const char* item : {"mnuUser", "mnuAccount", "mnuClose", "mnuGiving"})
        EXPECT_FALSE(main->menuUsable(QString::fromLatin1(item))) << item;
    EXPECT_TRUE(main->menuUsable(QStringLiteral("mnuExit")));
    first->txtUserName->setFocus();
    // The keys go to the text box that has the focus, and neither may raise a box or open the
    // users window.
    QTest::keyClick(first->txtUserName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(first->txtUserName, Qt::Key_G, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(findWindow<frmUsers>());
    first->txtUserName->setText(QStringLiteral("Pastor"));
    first->txtPassword->setText(QStringLiteral("Amen!"));
    // The answer is queued before the click because the box comes up while the click is being
    // handled.
    boxes.answer(QStringLiteral("New user has been added."), vb::vbOK);
    click(first->cmdAdd);
    settle();
    EXPECT_FALSE(main->menuEnabled(QStringLiteral("mnuDeleteCompany")));

    auto* login = findWindow<frmLogin>();
    ASSERT_TRUE(login);
    logIn(login, QStringLiteral("Pastor"), QStringLiteral("Amen!"));
    EXPECT_EQ(main->windowTitle(), title);
    EXPECT_FALSE(main->menuVisible(QStringLiteral("mnuCompany")));
    for (const char* top : {"mnuAdministration", "mnuTransaction", "mnuhelp"})
        EXPECT_TRUE(main->menuUsable(QString::fromLatin1(top))) << top;
    EXPECT_TRUE(main->menuUsable(QStringLiteral("mnuUser")));
    EXPECT_TRUE(main->menuUsable(QStringLiteral("mnuUserProfile")));   // a SUPER USER
    EXPECT_TRUE(main->menuUsable(QStringLiteral("mnuDisplay")));
    // The one box is the notice of the added user, so the login itself showed none.
    EXPECT_EQ(boxes.boxes().size(), 1) << boxes.messages().join(QLatin1Char('|')).toStdString();

    // A clerk whose position may not see the Display menu.
    const QString folder = connections().OrganisationFolder;
    // The reference is good only while the connections keep this database open, so it is used
    // before mnuClose and not after.
    dao::Database& db = *connections().OrganisationDatabase;
    db.Execute(QStringLiteral("Insert Into Position (PositionID, PositionName) Values (1, 'Clerk')"));
    // Only View is N, which is what takes mnuDisplay away from Ruth later on.
    db.Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], [View], Print) "
                              "Values ('Clerk', 'Display Menu', 'Y', 'Y', 'Y', 'N', 'Y')"));
    choose(QStringLiteral("mnuUser"));
    auto* users = findWindow<frmUsers>();
    ASSERT_TRUE(users);
    // The same button starts a new user here and saves it on the second click.
    click(users->cmdNew);
    users->txtUserName->setText(QStringLiteral("Ruth"));
    users->txtPassword->setText(QStringLiteral("Psalm23"));
    // The position is not chosen by the test. It must already be Clerk, or the checks of Ruth's
    // rights would prove nothing.
    ASSERT_EQ(users->cboPosition->currentText(), "Clerk");
    boxes.answer(QStringLiteral("New user has been added."), vb::vbOK);
    click(users->cmdNew);
    settle();

    // Close the organisation, choose it again from the list, log in as Ruth.
    choose(QStringLiteral("mnuClose"));
    EXPECT_EQ(main->windowTitle(), exeName);
    list = findWindow<frmCompanyMaster>();
    ASSERT_TRUE(list);
    // Only one organisation has been created, so row 1 is Grace Chapel.
    ASSERT_EQ(list->LV1->ListItemsCount(), 1);
    doubleClick(list->LV1, list->LV1->ListItems(1).item());
    settle();
    login = findWindow<frmLogin>();
    ASSERT_TRUE(login);
    // The list opened the existing organisation again, not a second folder.
    EXPECT_EQ(connections().OrganisationFolder, folder);
    logIn(login, QStringLiteral("Ruth"), QStringLiteral("Psalm23"));
    EXPECT_EQ(session().CurrentUserPosition, "Clerk");
    EXPECT_EQ(main->windowTitle(), title);
    EXPECT_FALSE(main->menuUsable(QStringLiteral("mnuDisplay")));   // refused "View" of "Display Menu"
    // This item was usable for the SUPER USER and is hidden for a Clerk, while mnuUser, for which
    // no right was refused, stays usable.
    EXPECT_FALSE(main->menuVisible(QStringLiteral("mnuUserProfile")));
    EXPECT_TRUE(main->menuUsable(QStringLiteral("mnuUser")));

    // Choosing it from the list made the day's backup.
    const QString slot = QStringLiteral("Grace Chapel (") + QFileInfo(connections().OrganisationFolder).fileName() + u')';
    // The backup sits in a folder named after the organisation and its data folder, then the
    // weekday; 13 June 2024 is a Thursday, giving Thu and Bkp_13-06.bk.
    EXPECT_TRUE(QFile::exists(programFolder.file(QStringLiteral("Backup/") + slot + QStringLiteral("/Thu/Bkp_13-06.bk"))));
    // The count covers the whole test: one notice for Pastor and one for Ruth.
    EXPECT_EQ(boxes.boxes().size(), 2) << boxes.messages().join(QLatin1Char('|')).toStdString();
}

} // namespace palvo::test::login
