// The users window's saves at two desks: the position given and the name
// are read inside the save, so that no user stands under a position the
// other desk deleted, nor two users under one name.

#include "LoginFixture.h"

#include "platform/forms/ComboBox.h"
#include "platform/vb/Constants.h"
#include "shell/frmUsers.h"
#include "support/OtherDesk.h"

#include <QComboBox>
#include <QGroupBox>

#include <functional>

namespace palvo::test::login {
namespace {

// Checks that a save in the users window is refused when another desk's write overtakes it. The
// fixture stores two positions with their profiles and two users, and sets the session's position
// directly instead of logging in. Each case fills the window, arms one SQL statement to run on a
// second connection as the save begins, then presses the save. The refusal text, the stored users
// and the still enabled frame are compared, and the changed rows are put back so that the next
// case starts from the same data.
class UsersAtTwoDesks : public LoginTest {
public:
    using LoginTest::boxes;

protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        db().Execute(QStringLiteral("Insert Into Position (PositionID, PositionName) Values (1, 'Clerk')"));
        db().Execute(QStringLiteral("Insert Into Position (PositionID, PositionName) Values (2, 'Treasurer')"));
        for (const char* position : {"Clerk", "Treasurer"})
            db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], View, Print)"
                                        " Values (?, 'User', 'Y', 'Y', 'Y', 'Y', 'Y')"),
                         {QString::fromLatin1(position)});
        addUser(1, QStringLiteral("admin"), QStringLiteral("SUPER USER"), QStringLiteral("root"));
        addUser(2, QStringLiteral("amy"), QStringLiteral("Clerk"), QStringLiteral("amy-pw"));
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    }

    frmUsers* openUsers() { return open<frmUsers>(QStringLiteral("frmUsers")); }

public:
    // Public, as `boxes` is, because the fill lambdas reach the fixture through a UsersAtTwoDesks
    // reference, where protected members are out of reach. A failed ASSERT here leaves only this
    // helper; the test itself runs on.
    void choosePosition(frmUsers* w, const QString& position)
    {
        const int index = w->cboPosition->findText(position);
        ASSERT_GE(index, 0);
        forms::setListIndex(w->cboPosition, index);
    }

protected:
    // One text per user, its fields joined by "|", such as "2|amy|Clerk". The order by UserID puts
    // a user 9 last, which the expected list relies on.
    QStringList users() { return storedRows(db(), {"Select UserID, UserName, UserPosition From Users Order By UserID"}); }
};

struct UserSave {
    const char* kind;
    const char* otherDesk;   // while the window is filled
    // The whole text of the one box the save must show.
    const char* refusal;
    std::function<void(UsersAtTwoDesks&, frmUsers*)> fill;   // leaves the save to press
};

TEST_F(UsersAtTwoDesks, ASaveNamingWhatTheOtherDeskChangedIsRefusedAndStoresNothing)
{
    const auto newUser = [](const char* name, const char* position) {
        return [=](UsersAtTwoDesks& t, frmUsers* w) {
            w->cmdNew->click();
            w->txtUserName->setText(QString::fromLatin1(name));
            w->txtPassword->setText(QStringLiteral("pw"));
            t.choosePosition(w, QString::fromLatin1(position));
        };
    };
    const auto changedUser = [](const char* name, const char* position) {
        return [=](UsersAtTwoDesks& t, frmUsers* w) {
            // Queued before the click, which asks for the name of the user to change.
            t.boxes.input(QStringLiteral("amy"));
            w->cmdUpdate->click();
            w->txtUserName->setText(QString::fromLatin1(name));
            t.choosePosition(w, QString::fromLatin1(position));
        };
    };
    const QList<UserSave> saves = {
        {"new user under a deleted position", "Delete From Position Where PositionID = 2",
         "The position Treasurer was deleted at another desk; nothing was saved.", newUser("ruth", "Treasurer")},
        {"changed user under a deleted position", "Delete From Position Where PositionID = 2",
         "The position Treasurer was deleted at another desk; nothing was saved.", changedUser("amy", "Treasurer")},
        {"new user of a name saved meanwhile",
         "Insert Into Users (UserID, UserName, UserFullName, UserPosition) Values (9, 'ruth', 'ruth', 'Clerk')",
         "User Name: ruth already exists; nothing was saved.", newUser("ruth", "Clerk")},
        {"user renamed to a name saved meanwhile",
         "Insert Into Users (UserID, UserName, UserFullName, UserPosition) Values (9, 'ruth', 'ruth', 'Clerk')",
         "User Name: ruth already exists; nothing was saved.", changedUser("ruth", "Clerk")},
    };
    // The other desk's write lands after every check the window makes
    // before its save, as the save's transaction begins.
    AsThisDeskBegins begins;
    const auto other = otherDesk();
    for (const UserSave& s : saves) {
        SCOPED_TRACE(s.kind);
        frmUsers* w = openUsers();
        ASSERT_TRUE(w);
        s.fill(*this, w);
        const QString theirs = QString::fromLatin1(s.otherDesk);
        // The lambda holds `theirs` by reference, so it has to run within this round of the loop.
        begins.otherDesk([&] { other->Execute(theirs); });
        // Drops what filling the window left behind, so that the count below covers the save
        // alone.
        boxes.clear();
        boxes.answer(QString::fromLatin1(s.refusal), vb::vbOK);
        // Read before the click: while a new user is being entered, cmdNew carries the save;
        // otherwise cmdUpdate does.
        const bool adding = w->cmdNew->text() == QLatin1String("&Save");
        // Taken before the other desk writes, so its inserted row is added by hand. With ruth
        // inserted, the list is admin, amy still under her old name and position, then
        // "9|ruth|Clerk"; after a deleted position it is unchanged.
        QStringList after = users();
        if (theirs.startsWith(QLatin1String("Insert")))
            after << QStringLiteral("9|ruth|Clerk");
        (adding ? w->cmdNew : w->cmdUpdate)->click();
        settle();
        // Still waiting would mean that the other desk's statement never ran.
        EXPECT_FALSE(begins.waiting());
        EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
        EXPECT_EQ(boxes.messages().size(), 1) << boxes.messages().join(u'|').toStdString();
        EXPECT_EQ(users(), after);
        // Still shown, to be put right.
        EXPECT_TRUE(w->fraUser->isEnabled());
        w->Unload();
        settle();
        db().Execute(QStringLiteral("Delete From Users Where UserID = 9"));
        // Only the cases that delete the position need it back; the second case chooses Treasurer
        // again.
        if (db().OpenRecordset(QStringLiteral("Select * From Position Where PositionID = 2"))->Eof())
            db().Execute(QStringLiteral("Insert Into Position (PositionID, PositionName) Values (2, 'Treasurer')"));
    }
}

} // namespace
} // namespace palvo::test::login
