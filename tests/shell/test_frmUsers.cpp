// The users window under the position rules and the last-user rule, with
// passwords kept as hashes that never come back into a box.

#include "LoginFixture.h"

#include "platform/forms/ComboBox.h"
#include "platform/vb/Constants.h"
#include "organisation/modDesks.h"
#include "shell/frmUsers.h"
#include "support/OtherDesk.h"

#include <QComboBox>
#include <QGroupBox>

namespace palvo::test::login {

namespace {
// Drives the users window through its own buttons and checks three results together: the boxes
// shown, the state of the controls and the rows left in Users. Each test starts from the three
// users stored by the fixture, sets the position of the logged-in user and only then opens the
// window. Replies to boxes are queued before the click that raises them. The captions of cmdNew
// and cmdUpdate tell the window's state: "&Save" while a new user is entered, "&Update" while a
// found one is loaded. Changes made behind the window's back come through a second connection,
// otherDesk().
const QString kTitle = QStringLiteral("User's Information");

QStringList comboItems(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
} // namespace

class UsersTest : public LoginTest {
protected:
    // The base fixture must run first, as db() and addUser are used straight after it. The
    // identifiers 1, 2 and 5 leave a gap on purpose of the checks: a new user numbered after the
    // highest gets 6, while one numbered by the count of rows would get 4. Other tests rely on
    // these identifiers and on the count of three.
    void SetUp() override
    {
        LoginTest::SetUp();
        db().Execute(QStringLiteral("Insert Into Position (PositionID, PositionName) Values (1, 'Clerk')"));
        db().Execute(QStringLiteral("Insert Into Position (PositionID, PositionName) Values (2, 'Treasurer')"));
        addUser(1, QStringLiteral("admin"), QStringLiteral("SUPER USER"), QStringLiteral("root"));
        addUser(2, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("amy-pw"));
        addUser(5, QStringLiteral("tom"), QStringLiteral("Treasurer"), QStringLiteral("tom-pw"));
    }

    // The position is put into the session before the window is opened, so that the rights the
    // window works out while loading are those of this position. Reversing the two lines would
    // test the position left by the fixture instead.
    frmUsers* openAs(const QString& position)
    {
        session().CurrentUserPosition = position;
        return open<frmUsers>(QStringLiteral("frmUsers"));
    }

    // Search loads the user of that name.
    void search(frmUsers* w, const QString& name)
    {
        // The name is queued first because the click asks for it and goes on with the answer
        // before it returns.
        boxes.input(name);
        w->cmdUpdate->click();
    }

    // The list drops down as it takes the focus, so the item is chosen as
    // the list's own click would.
    void choosePosition(frmUsers* w, const QString& position)
    {
        const int index = w->cboPosition->findText(position);
        // A failed ASSERT leaves only this helper, not the test that called it; the test would go
        // on with the position that was selected before.
        ASSERT_GE(index, 0);
        forms::setListIndex(w->cboPosition, index);
    }

    // Reads one column of the first row with that user name. With no such row it returns an
    // invalid QVariant, so the tests use isValid() on UserID to ask whether a user exists at all.
    QVariant field(const QString& user, const QString& column)
    {
        auto rs = db().OpenRecordset(QStringLiteral("Select * From Users Where UserName = ?"), {user});
        return rs->Eof() ? QVariant() : rs->Fields(column).Value();
    }
    long userCount()
    {
        auto rs = db().OpenRecordset(QStringLiteral("Select Count(*) From Users"));
        return long(rs->Fields(0).Value().toDouble());
    }
};

// The names from the Position table are offered to both positions, but "SUPER USER", which is not
// in that table, is added at the end only for a super user. A Clerk therefore cannot create a user
// above the ordinary positions.
TEST_F(UsersTest, NewOffersThePositionsTheUserMayGive)
{
    const struct {
        const char* position;
        QStringList offered;
    } cases[] = {
        {"SUPER USER", {"Clerk", "Treasurer", "SUPER USER"}},
        {"Clerk", {"Clerk", "Treasurer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        auto* w = openAs(QString::fromLatin1(c.position));
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->fraUser->isEnabled());
        w->cmdNew->click();
        EXPECT_EQ(comboItems(w->cboPosition), c.offered);
        EXPECT_EQ(forms::ListIndex(w->cboPosition), 0);
        EXPECT_EQ(w->cmdNew->text(), "&Save");
        EXPECT_TRUE(w->fraUser->isEnabled());
        EXPECT_FALSE(w->cmdUpdate->isEnabled());
        EXPECT_FALSE(w->cmdDelete->isEnabled());
        // The window goes before the next case opens its own, since the position is set in openAs
        // and the next case must start from an idle window with "&New" on its button.
        w->Unload();
        settle();
    }
}

TEST_F(UsersTest, SaveAddsTheUserWithAHashedPasswordAndCloses)
{
    // A successful save closes the window, which may also destroy it. The guarded pointer turns
    // null in that case, so the last check of the test can accept either a destroyed window or one
    // that is merely unloaded.
    QPointer<frmUsers> w(openAs(QStringLiteral("SUPER USER")));
    ASSERT_TRUE(w);
    w->cmdNew->click();
    w->txtUserName->setText(QStringLiteral("Ruth"));
    w->txtPassword->setText(QStringLiteral("Psalm23"));
    choosePosition(w, QStringLiteral("Treasurer"));
    boxes.answer(QStringLiteral("New user has been added."), vb::vbOK);
    w->cmdNew->click();
    settle();

    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);
    EXPECT_EQ(boxes.last().title, kTitle);
    // The highest identifier stored by SetUp is 5, so the new user gets 6; the unused 3 and 4 are
    // not filled.
    EXPECT_EQ(field("Ruth", "UserID").toDouble(), 6);
    // No full name was typed: the row takes the user name for it.
    EXPECT_EQ(field("Ruth", "UserFullName").toString(), "Ruth");
    EXPECT_EQ(field("Ruth", "UserPosition").toString(), "Treasurer");
    const QVariant stored = field("Ruth", "Password");
    EXPECT_TRUE(IsUserPasswordHash(stored));
    EXPECT_TRUE(UserPasswordMatches(stored, QStringLiteral("Psalm23")));
    // The password is compared with its case, unlike the user name, where "AMY" counts as "amy".
    EXPECT_FALSE(UserPasswordMatches(stored, QStringLiteral("psalm23")));
    EXPECT_TRUE(w.isNull() || !w->isLoaded());
}

// One window serves the three cases without pressing New again. That works only because a refused
// save leaves it in the "&Save" state with the typed name still there, which is what the loop
// checks after each box. The count of three at the end shows that none of the refusals stored a
// row.
TEST_F(UsersTest, RefusedSaveKeepsTheEntry)
{
    auto* w = openAs(QStringLiteral("SUPER USER"));
    ASSERT_TRUE(w);
    w->cmdNew->click();
    const struct {
        const char* name;
        const char* password;
        const char* message;
        bool ownTitle;
    } cases[] = {
        {"", "pw", "Fill up all the required fields.", true},
        {"Ruth", "", "Fill up all the required fields.", true},
        {"AMY", "pw", "Username : AMY already exists", false},   // the name's case does not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        w->txtUserName->setText(QString::fromLatin1(c.name));
        w->txtPassword->setText(QString::fromLatin1(c.password));
        boxes.answer(QString::fromLatin1(c.message), vb::vbOK);
        w->cmdNew->click();
        EXPECT_EQ(boxes.last().ownTitle, c.ownTitle);
        EXPECT_EQ(w->cmdNew->text(), "&Save");
        EXPECT_EQ(w->txtUserName->text(), QString::fromLatin1(c.name));
        EXPECT_TRUE(w->isLoaded());
    }
    EXPECT_EQ(userCount(), 3);
}

// The same key is pressed twice with opposite answers. No must leave both the entry and the
// "&Save" state as they were; Yes must clear the name, disable the frame and give Search and
// Delete back, with nothing stored.
TEST_F(UsersTest, EscapeCancelsANewUserOnlyWhenConfirmed)
{
    auto* w = openAs(QStringLiteral("SUPER USER"));
    ASSERT_TRUE(w);
    w->cmdNew->click();
    w->txtUserName->setText(QStringLiteral("Ruth"));
    boxes.answer(QStringLiteral("Cancel operation?"), vb::vbNo);
    pressKey(w->txtUserName, Qt::Key_Escape);
    EXPECT_EQ(w->cmdNew->text(), "&Save");
    EXPECT_EQ(w->txtUserName->text(), "Ruth");

    boxes.answer(QStringLiteral("Cancel operation?"), vb::vbYes);
    pressKey(w->txtUserName, Qt::Key_Escape);
    EXPECT_EQ(w->cmdNew->text(), "&New");
    EXPECT_TRUE(w->txtUserName->text().isEmpty());
    EXPECT_FALSE(w->fraUser->isEnabled());
    EXPECT_TRUE(w->cmdUpdate->isEnabled());
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_EQ(userCount(), 3);
}

TEST_F(UsersTest, SearchLoadsOnlyUsersTheUserMayChange)
{
    auto* w = openAs(QStringLiteral("Clerk"));
    ASSERT_TRUE(w);

    // The message has two spaces in a row because the empty name stands between them: leaving the
    // input box is handled as a search for a name that nobody has.
    boxes.answer(QStringLiteral("User Name:  not found!"), vb::vbOK);
    search(w, QString());   // the input box cancelled
    EXPECT_EQ(boxes.last().title, kTitle);

    boxes.answer(QStringLiteral("No Rights"), vb::vbOK);
    // The search ignores case, so "TOM" does find tom. He is a Treasurer, and a Clerk may not load
    // him, so the window stays at "&Search".
    search(w, QStringLiteral("TOM"));
    EXPECT_EQ(boxes.last().icon(), vb::vbCritical);
    EXPECT_TRUE(boxes.last().ownTitle);
    EXPECT_TRUE(boxes.last().title.isEmpty());
    EXPECT_EQ(w->cmdUpdate->text(), "&Search");

    // Amy has the Clerk's own position and may be loaded. The box then shows the stored spelling
    // "amy", not the "Amy" that was typed.
    search(w, QStringLiteral("Amy"));
    EXPECT_EQ(w->cmdUpdate->text(), "&Update");
    EXPECT_TRUE(w->fraUser->isEnabled());
    EXPECT_FALSE(w->cmdNew->isEnabled());
    EXPECT_EQ(w->txtUserName->text(), "amy");
    EXPECT_TRUE(w->txtPassword->text().isEmpty());   // the password never comes back
    EXPECT_EQ(w->cboPosition->currentText(), "Clerk");
    EXPECT_EQ(w->txtUserID->text(), "2");
}

TEST_F(UsersTest, UpdateKeepsThePasswordUnlessOneIsTyped)
{
    auto* w = openAs(QStringLiteral("SUPER USER"));
    ASSERT_TRUE(w);
    // The stored value is kept to be compared as a whole after the first update. Checking only
    // that the old password still matches would not show whether the stored value had been
    // replaced.
    const QVariant before = field("tom", "Password");

    search(w, QStringLiteral("tom"));
    EXPECT_EQ(w->cboPosition->currentText(), "Treasurer");
    w->txtUserName->setText(QStringLiteral("Thomas"));
    // The password box is empty here, as it is after each search, so an empty box at an update has
    // to mean "keep the old one" and cannot count as a missing field.
    boxes.answer(QStringLiteral("User updated"), vb::vbOK);
    w->cmdUpdate->click();
    EXPECT_EQ(field("Thomas", "UserID").toDouble(), 5);
    EXPECT_EQ(field("Thomas", "UserFullName").toString(), "Thomas");
    EXPECT_EQ(field("Thomas", "UserPosition").toString(), "Treasurer");   // the list untouched
    EXPECT_EQ(field("Thomas", "Password"), before);
    EXPECT_EQ(w->cmdUpdate->text(), "&Search");
    EXPECT_FALSE(w->fraUser->isEnabled());

    search(w, QStringLiteral("thomas"));   // the window's list was read again
    w->txtPassword->setText(QStringLiteral("new-pw"));
    choosePosition(w, QStringLiteral("Clerk"));
    boxes.answer(QStringLiteral("User updated"), vb::vbOK);
    w->cmdUpdate->click();
    EXPECT_TRUE(UserPasswordMatches(field("Thomas", "Password"), QStringLiteral("new-pw")));
    EXPECT_EQ(field("Thomas", "UserPosition").toString(), "Clerk");
}

// A user deleted at another desk while this desk has him loaded: the update
// says so instead of "User updated", and the window is idle again.
TEST_F(UsersTest, AnUpdateOfAUserDeletedAtAnotherDeskStoresNothing)
{
    auto* w = openAs(QStringLiteral("SUPER USER"));
    ASSERT_TRUE(w);
    search(w, QStringLiteral("tom"));
    otherDesk()->Execute(QStringLiteral("Delete From Users Where UserID = 5"));
    w->txtUserName->setText(QStringLiteral("Thomas"));
    boxes.answer(QStringLiteral("This user was deleted at another desk since it was opened.\rNothing was saved."), vb::vbOK);
    w->cmdUpdate->click();
    EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
    // Three users less the one deleted at the other desk: the update has neither put tom back nor
    // added him as "Thomas".
    EXPECT_EQ(userCount(), 2);
    EXPECT_FALSE(field("Thomas", "UserID").isValid());
    EXPECT_EQ(w->cmdUpdate->text(), "&Search");
    EXPECT_FALSE(w->fraUser->isEnabled());
}

// The name is compared without its case and against the loaded user's own row too. With amy
// loaded, "TOM" collides with tom and "Amy" collides with amy herself. Each refusal leaves the
// window at "&Update", so the next case can type over the name without a new search.
TEST_F(UsersTest, UpdateRefusesANameAnotherRowHas)
{
    auto* w = openAs(QStringLiteral("SUPER USER"));
    ASSERT_TRUE(w);
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "Fill up all the required fields."},
        {"TOM", "User Name: TOM already exists!"},
        {"Amy", "User Name: Amy already exists!"},   // only the case changed: the user himself matches
    };
    search(w, QStringLiteral("amy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        w->txtUserName->setText(QString::fromLatin1(c.name));
        boxes.answer(QString::fromLatin1(c.message), vb::vbOK);
        w->cmdUpdate->click();
        EXPECT_EQ(w->cmdUpdate->text(), "&Update");
    }
    EXPECT_EQ(field("amy", "UserID").toDouble(), 2);
}

TEST_F(UsersTest, DeleteUnderThePositionRules)
{
    auto* w = openAs(QStringLiteral("Clerk"));
    ASSERT_TRUE(w);
    // Nothing is loaded and the name box is empty, so the Delete ends with this one box and no
    // confirmation.
    boxes.answer(QStringLiteral("No user to delete."), vb::vbOK);
    w->cmdDelete->click();

    // Amy loaded, then another user's name typed: his position decides.
    search(w, QStringLiteral("amy"));
    w->txtUserName->setText(QStringLiteral("tom"));
    // Only one reply is queued: the rights are checked before the confirmation is asked.
    boxes.answer(QStringLiteral("No Rights"), vb::vbOK);
    w->cmdDelete->click();

    w->txtUserName->setText(QStringLiteral("nobody"));
    // No text is given with this reply because only the start of the message is checked, below. A
    // typed name that no user has ends in the error box and deletes nobody.
    boxes.answer(vb::vbOK);
    w->cmdDelete->click();
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021")));   // the shared error box
    EXPECT_EQ(userCount(), 3);

    // The confirmation names the user and nothing of the password.
    w->txtUserName->setText(QStringLiteral("AMY"));
    const QString confirm = QStringLiteral("User Name: amy\rAre you sure you want to Delete this user?");
    // The first answer is No and must leave the three rows alone; the same question is then
    // answered Yes. The typed "AMY" appears in it as the stored "amy".
    boxes.answer(confirm, vb::vbNo);
    w->cmdDelete->click();
    EXPECT_EQ(boxes.last().buttons(), vb::vbYesNo);
    EXPECT_EQ(boxes.last().title, kTitle);
    EXPECT_EQ(userCount(), 3);

    boxes.answer(confirm, vb::vbYes);
    boxes.answer(QStringLiteral("User Deleted."), vb::vbOK);
    w->cmdDelete->click();
    EXPECT_EQ(userCount(), 2);
    EXPECT_FALSE(field("amy", "UserID").isValid());
    EXPECT_EQ(w->cmdUpdate->text(), "&Search");
    EXPECT_TRUE(w->cmdNew->isEnabled());
    EXPECT_FALSE(w->fraUser->isEnabled());
}

// A user logged in at another desk would go on working there as that user:
// his Delete says so, naming the machine, and goes on only when agreed. A
// desk logged in as another user asks nothing.
TEST_F(UsersTest, DeletingAUserLoggedInAtAnotherDeskAsksNamingIt)
{
    // Writes the record of a desk where the given user is logged in and returns the path of its
    // file, which the test needs at the end to remove it again.
    const auto deskOf = [&](const char* user) {
        return desks::WriteRecord(folder, {QString::fromLatin1(user), QStringLiteral("DESK-B"), 4242,
                                           QDateTime::currentDateTimeUtc(), desks::LoggedInToIt});
    };
    const QString tom = deskOf("tom");
    // The record says "Amy" while the row says "amy". The warning must still appear, and it quotes
    // the spelling of the record. Tom's record is there to show that only the desk of the user
    // being deleted matters.
    const QString amy = deskOf("Amy");
    auto* w = openAs(QStringLiteral("SUPER USER"));
    ASSERT_TRUE(w);
    const QString confirm = QStringLiteral("User Name: amy\rAre you sure you want to Delete this user?");
    w->txtUserName->setText(QStringLiteral("amy"));
    // No search was made: the typed name alone chooses the user to delete.
    boxes.answer(vb::vbNo);
    w->cmdDelete->click();
    // Exactly one box: a No to the warning ends the Delete before the ordinary confirmation is
    // reached.
    ASSERT_EQ(boxes.boxes().size(), 1);
    const ShownBox asked = boxes.last();
    // The text is checked from both ends because the login time stands in the middle and changes
    // with each run.
    EXPECT_TRUE(asked.text.startsWith(QStringLiteral("The user \"Amy\" is logged in at another desk, on the machine \"DESK-B\" since "))
                && asked.text.endsWith(QStringLiteral("he can go on working there as that user until he logs out.\r"
                                                      "Delete this user all the same?")))
        << asked.text.toStdString();
    EXPECT_EQ(asked.buttons(), vb::vbYesNo);
    // The second of the Yes and No buttons is the default, so pressing Enter without reading does
    // not delete the user.
    EXPECT_EQ(asked.defaultButton(), 2);
    EXPECT_EQ(asked.title, kTitle);
    EXPECT_EQ(userCount(), 3);

    // The replies are used in the order of the boxes: the warning about the other desk, then the
    // confirmation, then the report.
    boxes.answer(vb::vbYes).answer(confirm, vb::vbYes).answer(QStringLiteral("User Deleted."), vb::vbOK);
    w->cmdDelete->click();
    EXPECT_EQ(userCount(), 2);
    EXPECT_FALSE(field("amy", "UserID").isValid());

    QFile::remove(tom);
    QFile::remove(amy);
    EXPECT_EQ(boxes.pending(), 0);
}

// A name longer than its column used to reach the database and fail there.
// The Delete of the user Search loaded goes by his identifier and checks
// what was read: another desk's rename asks first, and a user deleted there
// and made again under his name is not the one deleted.
TEST_F(UsersTest, ADeleteChecksTheLoadedUserByHisIdentifier)
{
    // In the first case user 5 is still there under a new name, so the window asks, and No keeps
    // him as "5 thomas". In the second user 5 is gone and another tom has the identifier 9; a
    // Delete that went by the name would remove that one, so "9 tom" must still be in the list.
    const struct {
        const char* otherDesk;   // statements, ';' between them
        QString box;
        int answer;
        QStringList after;       // "UserID UserName" of every user
    } cases[] = {
        {"Update Users Set UserName = 'thomas' Where UserID = 5", changedAtAnotherDeskAtDelete(QStringLiteral("user")), vb::vbNo,
         {"1 admin", "2 amy", "5 thomas"}},
        {"Delete From Users Where UserID = 5;"
         "Insert Into Users (UserID, UserName, UserFullName, UserPosition, [Password]) Values (9, 'tom', 'tom', 'Clerk', 'x')",
         deletedAtAnotherDeskAtDelete(QStringLiteral("user")), vb::vbOK, {"1 admin", "2 amy", "9 tom"}},
    };
    const auto users = [&] {
        QStringList out;
        auto rs = db().OpenRecordset(QStringLiteral("Select UserID, UserName From Users Order By UserID"));
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString() + u' ' + rs->Fields(1).Value().toString();
        return out;
    };
    const auto other = otherDesk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherDesk);
        auto* w = openAs(QStringLiteral("SUPER USER"));
        ASSERT_TRUE(w);
        search(w, QStringLiteral("tom"));
        // The other desk acts after the search and before the Delete, so the window holds what it
        // read earlier. The statements are run one at a time, which means that none of them may
        // contain a ';' of its own.
        for (const QString& sql : QString::fromLatin1(c.otherDesk).split(u';'))
            other->Execute(sql);
        // The confirmation still names "tom", the name that was loaded; the change at the other
        // desk comes up only in the box after it.
        boxes.answer(QStringLiteral("User Name: tom\rAre you sure you want to Delete this user?"), vb::vbYes)
            .answer(c.box, c.answer);
        w->cmdDelete->click();
        EXPECT_EQ(users(), c.after);
        EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
        w->Unload();
        // Removes what the case left, "5 thomas" or "9 tom", so that the next case again finds
        // admin, amy and tom with the identifier 5.
        other->Execute(QStringLiteral("Delete From Users Where UserID > 2"));
        addUser(5, QStringLiteral("tom"), QStringLiteral("Treasurer"), QStringLiteral("tom-pw"));
    }
}

TEST_F(UsersTest, ANameCannotBeTypedLongerThanItsColumn)
{
    auto* w = openAs(QStringLiteral("SUPER USER"));
    ASSERT_TRUE(w);
    w->cmdNew->click();
    // Of the 300 letters typed, 255 stay in the box. The user is then stored under exactly those
    // 255, and the report is the only box shown.
    typeText(w->txtUserName, QString(300, u'u'));
    w->txtPassword->setText(QStringLiteral("pw"));
    choosePosition(w, QStringLiteral("Clerk"));
    boxes.answer(QStringLiteral("New user has been added."), vb::vbOK);
    w->cmdNew->click();
    EXPECT_EQ(boxes.messages(), QStringList{"New user has been added."});
    EXPECT_TRUE(storedPassword(QString(255, u'u')).isValid());
}

TEST_F(UsersTest, TheLastUserStays)
{
    // Only tom is left. The super user has the right to delete him, so the refusal can come only
    // from the last-user rule, and it comes in place of the confirmation.
    db().Execute(QStringLiteral("Delete From Users Where UserID <> 5"));
    auto* w = openAs(QStringLiteral("SUPER USER"));
    ASSERT_TRUE(w);
    search(w, QStringLiteral("tom"));
    boxes.answer(QStringLiteral("One User must be available to operate the software"), vb::vbOK);
    w->cmdDelete->click();
    EXPECT_FALSE(boxes.last().ownTitle);
    EXPECT_EQ(userCount(), 1);
}

// Two desks each deleting one of the last two users: the rule is asked again
// with the delete, so one user is always left to log in.
TEST_F(UsersTest, TheLastUserStaysWhenAnotherDeskDeletesTheOtherMeanwhile)
{
    db().Execute(QStringLiteral("Delete From Users Where UserID = 2"));
    auto* w = openAs(QStringLiteral("SUPER USER"));
    ASSERT_TRUE(w);
    search(w, QStringLiteral("tom"));
    const auto other = otherDesk();
    // The other desk deletes admin while the confirmation is open. Two users existed when the
    // Delete began, so the first check let it pass; at the moment of deleting tom is the last one,
    // and the second check has to refuse.
    boxes.answer(vb::vbYes, [&] { other->Execute(QStringLiteral("Delete From Users Where UserName = 'admin'")); })
        .answer(QStringLiteral("One User must be available to operate the software"), vb::vbOK);
    w->cmdDelete->click();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(boxes.messages().value(0), QStringLiteral("User Name: tom\rAre you sure you want to Delete this user?"));
    EXPECT_EQ(userCount(), 1);
    EXPECT_TRUE(field("tom", "UserID").isValid());
}

TEST_F(UsersTest, RefusedRightsHideTheirButtons)
{
    db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], [View], Print) "
                                "Values ('Clerk', 'User', 'N', 'Y', 'N', 'Y', 'Y')"));
    auto* w = openAs(QStringLiteral("Clerk"));
    ASSERT_TRUE(w);
    // isHidden() tells whether the button itself was hidden, whatever the state of the window
    // around it. The row refuses Add and Delete with 'N' and allows Modify, so only the Search
    // button remains.
    EXPECT_TRUE(w->cmdNew->isHidden());
    EXPECT_FALSE(w->cmdUpdate->isHidden());
    EXPECT_TRUE(w->cmdDelete->isHidden());
    EXPECT_EQ(main.registered.count("frmUsers"), 1);
}

} // namespace palvo::test::login
