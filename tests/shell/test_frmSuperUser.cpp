// The first-user window of a new organisation and its hand-over to the login.

#include "LoginFixture.h"

#include "platform/vb/Constants.h"
#include "shell/frmSuperUser.h"

namespace palvo::test::login {

namespace {
const QString kTitle = QStringLiteral("User's Information");
}

class SuperUserTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        session().CallerFormCode = 24;   // the organisation-creation window opened it
    }
    long userCount()
    {
        auto rs = db().OpenRecordset(QStringLiteral("Select Count(*) From Users"));
        return long(rs->Fields(0).Value().toDouble());
    }
};

TEST_F(SuperUserTest, CreateAsksForTheNameFirstThenThePassword)
{
    auto* w = open<frmSuperUser>(QStringLiteral("frmSuperUser"));
    ASSERT_TRUE(w);
    boxes.answer(QStringLiteral("Fill up user name."), vb::vbOK);
    w->cmdAdd->click();
    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);
    EXPECT_EQ(boxes.last().title, kTitle);

    w->txtUserName->setText(QStringLiteral("admin"));
    boxes.answer(QStringLiteral("Fill up Password."), vb::vbOK);
    w->cmdAdd->click();
    EXPECT_EQ(userCount(), 0);
    EXPECT_TRUE(w->isLoaded());
}

TEST_F(SuperUserTest, CreateAddsTheSuperUserAndOpensTheLogin)
{
    QPointer<frmSuperUser> w(open<frmSuperUser>(QStringLiteral("frmSuperUser")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), kTitle);
    w->txtUserName->setText(QStringLiteral("Pastor"));
    typeText(w->txtPassword, QStringLiteral("Am'en#!"));   // keys the login could not take are dropped
    EXPECT_EQ(w->txtPassword->text(), "Am'en!");
    boxes.answer(QStringLiteral("New user has been added."), vb::vbOK);
    w->cmdAdd->click();
    settle();

    auto rs = db().OpenRecordset(QStringLiteral("Select * From Users"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("UserID").Value().toDouble(), 1);
    EXPECT_EQ(rs->Fields("UserName").Value().toString(), "Pastor");
    EXPECT_EQ(rs->Fields("UserFullName").Value().toString(), "Pastor");
    EXPECT_EQ(rs->Fields("UserPosition").Value().toString(), "SUPER USER");
    EXPECT_TRUE(IsUserPasswordHash(rs->Fields("Password").Value()));
    EXPECT_EQ(main.disabledMenus, QStringList{"mnuDeleteCompany"});
    EXPECT_TRUE(w.isNull() || !w->isLoaded());

    auto* login = findWindow<frmLogin>();
    ASSERT_TRUE(login);
    ASSERT_EQ(login->listUser->ListItemsCount(), 1);
    EXPECT_EQ(frmLogin::imageKey(login->listUser->ListItems(1)), "admin");

    // The typed password logs in, in its own letter case only.
    login->cmdNext->click();
    login->txtPassword->setText(QStringLiteral("AM'EN!"));
    boxes.answer(QStringLiteral("Access Denied!"), vb::vbOK);
    login->cmdLogin->click();
    login->txtPassword->clear();
    typeText(login->txtPassword, QStringLiteral("Am'en!"));   // the login box takes the apostrophe too
    login->cmdLogin->click();
    settle();
    EXPECT_EQ(session().CurrentUserPosition, "SUPER USER");
    EXPECT_EQ(main.organisationOpen, 1);
}

// A row without a name is no user anyone can log in with: the login offers
// this window, and the first user is made beside it.
TEST_F(SuperUserTest, ARowWithoutANameIsNoUser)
{
    addUserRow(1, QString(), QStringLiteral("SUPER USER"), QStringLiteral("x"));
    auto* w = open<frmSuperUser>(QStringLiteral("frmSuperUser"));
    ASSERT_TRUE(w);
    w->txtUserName->setText(QStringLiteral("Pastor"));
    w->txtPassword->setText(QStringLiteral("Amen!"));
    boxes.answer(QStringLiteral("New user has been added."), vb::vbOK);
    w->cmdAdd->click();
    settle();
    EXPECT_EQ(userCount(), 2);
    EXPECT_EQ(main.disabledMenus, QStringList{"mnuDeleteCompany"});
}

TEST_F(SuperUserTest, CloseAfterCreationShowsTheListAndTheLogin)
{
    QPointer<frmSuperUser> w(open<frmSuperUser>(QStringLiteral("frmSuperUser")));
    ASSERT_TRUE(w);
    boxes.answer(QStringLiteral("No user existed"), vb::vbOK);
    boxes.answer(vb::vbNo);   // the first user is not made now
    w->cmdClose->click();
    settleLogin();
    EXPECT_EQ(main.organisationClosed, 1);
    EXPECT_EQ(main.disabledMenus, QStringList{"mnuDeleteCompany"});
    EXPECT_TRUE(w.isNull() || !w->isLoaded());
    auto* login = findWindow<frmLogin>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->listUser->ListItemsCount(), 0);
}

// Closed after creation, then Yes at the login's offer: a first-user window
// stands open (the closing one must not be the one offered).
TEST_F(SuperUserTest, CloseThenYesAtTheLoginGivesAFirstUserWindow)
{
    QPointer<frmSuperUser> w(open<frmSuperUser>(QStringLiteral("frmSuperUser")));
    ASSERT_TRUE(w);
    boxes.answer(QStringLiteral("No user existed"), vb::vbOK);
    boxes.answer(vb::vbYes);
    w->cmdClose->click();
    settleLogin();
    EXPECT_TRUE(w.isNull() || !w->isLoaded());
    auto* again = findWindow<frmSuperUser>();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isLoaded());
    EXPECT_FALSE(findWindow<frmLogin>());
}

// Only the first user comes without a login: the organisation in use may
// have changed (through the Organisation menu) while the window stood open.
TEST_F(SuperUserTest, CreateRefusesAnOrganisationThatHasUsers)
{
    auto* w = open<frmSuperUser>(QStringLiteral("frmSuperUser"));
    ASSERT_TRUE(w);
    addUser(1, QStringLiteral("admin"), QStringLiteral("SUPER USER"), QStringLiteral("root"));
    typeText(w->txtUserName, QString(300, u'x'));
    EXPECT_EQ(w->txtUserName->text().size(), 255);   // no longer than its column
    w->txtPassword->setText(QStringLiteral("mine"));
    boxes.answer(QStringLiteral("Users already exist in this organisation. Log in to add a user."), vb::vbOK);
    w->cmdAdd->click();
    settle();
    EXPECT_EQ(boxes.last().title, kTitle);
    EXPECT_EQ(userCount(), 1);
    EXPECT_TRUE(w->isLoaded());
    EXPECT_FALSE(findWindow<frmLogin>());
}

TEST_F(SuperUserTest, CloseFromElsewhereOnlyCloses)
{
    session().CallerFormCode = 7;
    QPointer<frmSuperUser> w(open<frmSuperUser>(QStringLiteral("frmSuperUser")));
    ASSERT_TRUE(w);
    w->cmdClose->click();
    settle();
    EXPECT_TRUE(w.isNull() || !w->isLoaded());
    EXPECT_EQ(main.organisationClosed, 0);
    EXPECT_FALSE(findWindow<frmLogin>());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace palvo::test::login
