// Positions and users added while another desk keeps the write out: each
// window is left as it stood before the click, nothing is stored, and the
// same click stores once that desk lets go.

#include "LoginFixture.h"

#include "platform/forms/ComboBox.h"
#include "platform/forms/FormRegistry.h"
#include "platform/vb/Constants.h"
#include "shell/frmPosition.h"
#include "shell/frmSuperUser.h"
#include "shell/frmUsers.h"
#include "support/FailedStore.h"
#include "support/OtherDesk.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>

namespace palvo::test::login {

namespace {

// Tries three additions, a position, the first user and an ordinary user, while another desk
// blocks the write. SetUp prepares the desk and a position to choose from; the test then describes
// each addition as a FailedStore: how to open and fill the window, the click that stores, how to
// tell that the row is there, and the answer to the success box. expectFailedStoreLeavesWindow
// takes these steps together with the desk and the boxes and does the checking.
class FailedUserStores : public LoginTest {
protected:
    // Optional because it can be made only after LoginTest::SetUp has run, and has to be gone
    // before LoginTest::TearDown.
    std::optional<ReadAtAnotherDesk> desk;
    void SetUp() override
    {
        LoginTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a half-made fixture.
        if (HasFatalFailure())
            return;
        forms::registerForm<frmPosition>(QStringLiteral("frmPosition"), forms::Instancing::Single);
        // The third case picks "Clerk" from the position list; without this row findText would
        // give -1 and no position would be chosen.
        db().Execute(QStringLiteral("Insert Into Position (PositionID, PositionName) Values (1, 'Clerk')"));
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
        desk.emplace();
        // Let go at once, so that nothing is held while a window is opened and filled in.
        desk->letGo();
    }
    void TearDown() override
    {
        desk.reset();
        LoginTest::TearDown();
        // The registry is shared by the whole process, so the form registered in SetUp is taken
        // out again for the tests that follow.
        forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmPosition"));
    }
    long rows(const QString& sql)
    {
        auto rs = db().OpenRecordset(sql);
        return long(rs->Fields(0).Value().toDouble());
    }
};

} // namespace

TEST_F(FailedUserStores, AnAddWhoseWriteFailsLeavesTheWindowAsItWas)
{
    // Declared outside the table because its lambdas capture by reference: the one that opens a
    // window sets the pointer, and the later ones use it.
    frmPosition* position = nullptr;
    frmSuperUser* first = nullptr;
    frmUsers* users = nullptr;
    const FailedStore stores[] = {
        {"a position added",
         [&] {
             position = open<frmPosition>(QStringLiteral("frmPosition"));
             // This first click comes before the typing; the click that stores is the second one,
             // in the next lambda. cmdNew is used the same way for users.
             click(position->cmdAdd);
             typeText(position->txtPositionName, QStringLiteral("Cashier"));
             // The count must be exactly 1: a row left by the blocked click as well as the
             // repeated one would make it 2.
             return position;
         },
         [&] { click(position->cmdAdd); },
         [&] { return rows(QStringLiteral("Select Count(*) From Position Where PositionName = 'Cashier'")) == 1; },
         [&] { boxes.answer(QStringLiteral("New Position has been Added."), vb::vbOK); }},
        {"the first user added",
         [&] {
             session().CallerFormCode = 24;
             first = open<frmSuperUser>(QStringLiteral("frmSuperUser"));
             typeText(first->txtUserName, QStringLiteral("Pastor"));
             typeText(first->txtPassword, QStringLiteral("Amen"));
             return first;
         },
         [&] { click(first->cmdAdd); },
         [&] {
             settleLogin();   // the login it opens backs the books up first
             return rows(QStringLiteral("Select Count(*) From Users Where UserName = 'Pastor'")) == 1;
         },
         [&] { boxes.answer(QStringLiteral("New user has been added."), vb::vbOK); }},
        {"a user added",
         [&] {
             users = open<frmUsers>(QStringLiteral("frmUsers"));
             click(users->cmdNew);
             typeText(users->txtUserName, QStringLiteral("Ruth"));
             typeText(users->txtPassword, QStringLiteral("Psalm23"));
             forms::setListIndex(users->cboPosition, users->cboPosition->findText(QStringLiteral("Clerk")));
             return users;
         },
         [&] { click(users->cmdNew); },
         [&] { return rows(QStringLiteral("Select Count(*) From Users Where UserName = 'Ruth'")) == 1; },
         [&] { boxes.answer(QStringLiteral("New user has been added."), vb::vbOK); }},
    };
    for (const FailedStore& s : stores)
        expectFailedStoreLeavesWindow(s, *desk, boxes);
}

} // namespace palvo::test::login
