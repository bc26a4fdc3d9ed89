// Positions and their rights: add, load and change, search, delete.

#include "ShellFixture.h"

#include "platform/forms/CheckBox.h"
#include "platform/forms/ListView.h"
#include "platform/forms/TextBox.h"
#include "shell/ShellWindows.h"
#include "shell/frmPosition.h"
#include "support/DrawnCaption.h"
#include "support/OtherDesk.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <sqlite3.h>

namespace palvo::test::shell {
namespace {

// Drives the position window through its own controls and compares the Position and UserProfile
// tables with what was entered. openPositions() loads the window and sets w, on which the list,
// box and mode helpers depend, while positions() and profile() read the database without going
// through the window. Message boxes are answered from a queue filled before each action. Some
// tests change the data from another desk or make a write fail, to check that a save or delete is
// refused or undone as a whole. The marker here keeps a Null right distinct from an empty one.
const QString kNone = QStringLiteral("<null>");

class Positions : public OrganisationOpen {
protected:
    // Null until openPositions() has found the window. The helpers below dereference it unchecked,
    // so a test asserts openPositions() before using them.
    frmPosition* w = nullptr;

    void SetUp() override
    {
        OrganisationOpen::SetUp();
        registerShellForms();
        registered << QStringList{"frmPosition", "frmLogin", "frmUsers", "frmSuperUser", "frmHome1"};
        openMain();
        // The window is denied to other positions, as the last test shows with CLERK, so the tests
        // need this login to open it.
        login(QStringLiteral("SUPER USER"));
    }

    // Opens the window by its menu item and takes the first loaded form of that name. If none was
    // loaded, value(0) and the cast give null, so the caller's ASSERT_TRUE stops the test instead
    // of a crash.
    frmPosition* openPositions()
    {
        choose(QStringLiteral("mnuUserProfile"));
        w = qobject_cast<frmPosition*>(forms::FormRegistry::instance().loadedForms("frmPosition").value(0));
        return w;
    }

    // Writes the Position row alone, with no rights. Such a position has an empty profile() until
    // rights() or a save adds rows.
    void addPosition(double id, const QString& name)
    {
        db().Execute("Insert Into Position (PositionID, PositionName) Values (?, ?)", {id, name});
    }

    // Entry -> its five columns as stored ("<null>" for Null).
    QMap<QString, QStringList> profile(const QString& position)
    {
        QMap<QString, QStringList> rows;
        auto rs = db().OpenRecordset("Select * From UserProfile Where Position = ?", {position});
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList values;
            // The order of the returned values is Add, Modify, Delete, View, Print. rights() takes
            // Print before View, so lists cannot be copied from one to the other.
            for (const char* a : {"Add", "Modify", "Delete", "View", "Print"}) {
                const QVariant v = rs->Fields(a).Value();
                values << (vb::IsNull(v) ? kNone : v.toString());
            }
            // The map keeps one value per entry, so a second row for the same entry would silently
            // replace the first. This check makes such a duplicate fail the test.
            EXPECT_FALSE(rows.contains(rs->Fields("Entry").Value().toString()));
            rows.insert(rs->Fields("Entry").Value().toString(), values);
        }
        return rows;
    }

    // Gives each position as "identifier name", such as "1 Cashier", sorted by identifier. It
    // therefore does not show the order of the rows in the table; listed() does that.
    QStringList positions()
    {
        QStringList found;
        auto rs = db().OpenRecordset("Select * From Position Order By PositionID");
        for (; !rs->Eof(); rs->MoveNext())
            found << rs->Fields("PositionID").Value().toString() + QLatin1Char(' ') + rs->Fields("PositionName").Value().toString();
        return found;
    }

    QStringList listed() const
    {
        QStringList names;
        // List items are numbered from 1, and the name is in the first sub-item.
        for (int i = 1; i <= w->lv1->ListItemsCount(); ++i)
            names << w->lv1->ListItems(i).SubItems(1);
        return names;
    }

    // Loads a position as a user would, by double-clicking its line. A missing name is recorded as
    // a failure, but the test goes on, so the checks after it may fail too.
    void loadFromList(const QString& name)
    {
        for (int i = 1; i <= w->lv1->ListItemsCount(); ++i)
            if (w->lv1->ListItems(i).SubItems(1) == name) {
                doubleClick(w->lv1, w->lv1->ListItems(i).item());
                settle();
                return;
            }
        ADD_FAILURE() << "not listed: " << name.toStdString();
    }

    // The row picks the entry and the action picks the right, in the order Add, Modify, Delete,
    // View, Print. Rows used in these tests are 0 for Sales, 3 for Account Vouchers, 6 for Fees
    // and 8 for Concession, so box(6, 0) is Add for Fees.
    forms::CheckBox* box(int row, int action) const { return w->rightBoxes[row][action]; }

    // The resting state, expected on opening and again after a finished save, update, delete or
    // confirmed cancel. Captions are part of it because cmdAdd also serves as Save and cmdClose as
    // Cancel.
    void expectBrowseMode()
    {
        EXPECT_FALSE(w->fraPositionInformation->isEnabled());
        EXPECT_FALSE(w->fraRights->isEnabled());
        EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Add"));
        EXPECT_TRUE(w->cmdAdd->isEnabled());
        EXPECT_TRUE(w->cmdUpdate->isEnabled());
        EXPECT_TRUE(w->cmdDelete->isEnabled());
        EXPECT_EQ(w->cmdClose->text(), QStringLiteral("&Close"));
        expectPainted();
        EXPECT_TRUE(w->txtPositionName->text().isEmpty());
    }
    // The buttons whose captions the window changes paint what they say.
    void expectPainted()
    {
        for (controls::DrawnButton* b : {w->cmdAdd, w->cmdClose})
            EXPECT_EQ(drawnCaptionFault(*b), QString()) << b->objectName().toStdString();
    }
};

TEST_F(Positions, ANewPositionIsSavedWithItsFourteenRowsOfDefaults)
{
    ASSERT_TRUE(openPositions());
    EXPECT_EQ(w->headerText(), QStringLiteral("USER POSITION ENTRY FORM"));
    expectBrowseMode();
    EXPECT_EQ(w->lv1->columnWidthTwips(1), 0);   // the identifier column is not shown

    click(w->cmdAdd);
    EXPECT_TRUE(w->fraRights->isEnabled());
    EXPECT_FALSE(w->cmdUpdate->isEnabled());
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Save"));
    EXPECT_EQ(w->cmdClose->text(), QStringLiteral("&Cancel"));
    expectPainted();
    typeText(w->txtPositionName, "Cash[ie]r#");
    EXPECT_EQ(w->txtPositionName->text(), QStringLiteral("Cashier"));   // the Like wildcards dropped

    boxes.answer(QStringLiteral("New Position has been Added."), vb::vbOK);
    click(w->cmdAdd);
    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);
    EXPECT_EQ(positions(), QStringList{"1 Cashier"});
    const QMap<QString, QStringList> rows = profile("Cashier");
    // Eight entries with every right, Concession with none and five that use View alone make the
    // fourteen.
    EXPECT_EQ(rows.size(), 14);
    const QStringList allY(5, "Y"), allN(5, "N");
    for (const char* entry : {"Sales", "Purchase", "User", "Account Vouchers", "Fees Receipt", "Student", "Fees", "Route"})
        EXPECT_EQ(rows.value(entry), allY) << entry;
    EXPECT_EQ(rows.value("Concession"), allN);
    // These entries have only a View right; the other four columns must stay Null, not become "N".
    const QStringList viewY{kNone, kNone, kNone, "Y", kNone};
    for (const char* entry : {"Display Menu", "Library", "Examination", "Certificates", "Documents"})
        EXPECT_EQ(rows.value(entry), viewY) << entry;
    EXPECT_EQ(listed(), QStringList{"Cashier"});
    expectBrowseMode();

    // The next one takes the largest identifier plus one, gaps or not.
    addPosition(5, "Driver");
    click(w->cmdAdd);
    typeText(w->txtPositionName, "Clerk");
    // The lock works the other way round from the rights: ticking it stores "N" for the View right
    // of Display Menu.
    click(w->chkLockDisplay);
    click(w->cmdLibrary);   // switched off
    boxes.answer(QStringLiteral("New Position has been Added."), vb::vbOK);
    click(w->cmdAdd);
    EXPECT_EQ(positions(), (QStringList{"1 Cashier", "5 Driver", "6 Clerk"}));
    EXPECT_EQ(profile("Clerk").value("Display Menu"), (QStringList{kNone, kNone, kNone, "N", kNone}));
    EXPECT_EQ(profile("Clerk").value("Library"), (QStringList{kNone, kNone, kNone, "N", kNone}));
    EXPECT_FALSE(w->cmdLibrary->Value());   // the module buttons keep their state
}

// A name longer than its column used to reach the database and fail there.
TEST_F(Positions, ANameCannotBeTypedLongerThanItsColumn)
{
    ASSERT_TRUE(openPositions());
    click(w->cmdAdd);
    // Of the 300 characters typed, the box keeps 255 and drops the last 45.
    typeText(w->txtPositionName, QString(300, u'p'));
    boxes.answer(QStringLiteral("New Position has been Added."), vb::vbOK);
    click(w->cmdAdd);
    // The complete list of messages is compared, so a database error shown before or after the
    // success message would be noticed.
    EXPECT_EQ(boxes.messages(), QStringList{"New Position has been Added."});
    EXPECT_EQ(positions(), QStringList{"1 " + QString(255, u'p')});
}

TEST_F(Positions, ANameThatExistsInAnyCaseOrNoNameIsRefused)
{
    addPosition(1, "Cashier");
    ASSERT_TRUE(openPositions());
    click(w->cmdAdd);
    // The name box is still empty, so this save must be refused before anything is written.
    boxes.answer(QStringLiteral("Fill up Position Name"), vb::vbOK);
    click(w->cmdAdd);

    typeText(w->txtPositionName, "CASHIER");
    boxes.answer(QStringLiteral("Master Already Exists"), vb::vbOK);
    // The name is checked as the focus leaves its box, not only on saving; a refusal brings the
    // focus back, as checked below.
    w->txtSearch->setFocus(Qt::TabFocusReason);   // leaving the box
    settle();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Can Not Create Position"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtPositionName);
    // Saving asks again (the box is left first, then the save checks).
    boxes.answer(QStringLiteral("Master Already Exists"), vb::vbOK);
    boxes.answer(QStringLiteral("Master Already Exists"), vb::vbOK);
    click(w->cmdAdd);
    EXPECT_EQ(positions(), QStringList{"1 Cashier"});
    // The refused save must leave no rights behind either, since UserProfile rows are tied to a
    // position by its name.
    EXPECT_TRUE(profile("CASHIER").isEmpty());
    EXPECT_EQ(w->txtPositionName->text(), QStringLiteral("CASHIER"));   // nothing lost

    // Cancel asks; No keeps the entry, Yes returns to browsing.
    w->txtPositionName->setText(QStringLiteral("Teller"));
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbNo);
    click(w->cmdClose);
    EXPECT_EQ(w->cmdAdd->text(), QStringLiteral("&Save"));
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYes);
    click(w->cmdClose);
    expectBrowseMode();
}

// A position of the name saved at another desk after the window's own
// checks, as the save begins: not saved twice (the two would share rights).
TEST_F(Positions, APositionOfTheNameSavedMeanwhileAtAnotherDeskIsNotSavedTwice)
{
    // Created before the window is opened. It lets the test run a step at the moment this desk's
    // save begins.
    AsThisDeskBegins begins;
    ASSERT_TRUE(openPositions());
    click(w->cmdAdd);
    typeText(w->txtPositionName, "Sexton");
    const auto other = otherDesk();
    // The name is still free when the window checks it and taken when the save begins, so only a
    // check made within the save can find the duplicate.
    begins.otherDesk([&] { other->Execute("Insert Into Position (PositionID, PositionName) Values (9, 'Sexton')"); });
    boxes.answer(QStringLiteral("Master Already Exists; nothing was saved."), vb::vbOK);
    click(w->cmdAdd);
    settle();
    // Shows that the other desk's insert did run during the save; otherwise the refusal would have
    // come from somewhere else.
    EXPECT_FALSE(begins.waiting());
    EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
    // Only the other desk's row with identifier 9 remains; a second save would have added another
    // Sexton.
    EXPECT_EQ(positions(), QStringList{"9 Sexton"});
    EXPECT_TRUE(profile("Sexton").isEmpty());
    EXPECT_EQ(w->txtPositionName->text(), QStringLiteral("Sexton"));   // nothing lost
}

TEST_F(Positions, ALoadedPositionShowsWhatTheRightsReadersSeeAndUpdatesInPlace)
{
    addPosition(3, "Clerk");
    rights("Clerk", "Sales", {"N", "Y", "", "N", "Y"});   // Add Modify Delete Print View
    rights("Clerk", "Account Vouchers", {"Y", "N", "Y", "Y", "Y"});
    // Only View is given a value here, so the other rights of this row are Null, as a save would
    // leave them.
    db().Execute("Insert Into UserProfile (Position, Entry, View) Values ('Clerk', 'Display Menu', 'N')");
    db().Execute("Insert Into UserProfile (Position, Entry, View) Values ('Clerk', 'Documents', 'N')");
    addPosition(4, "Temp");   // no rows at all
    ASSERT_TRUE(openPositions());

    // A position seen before must not leave its boxes behind.
    loadFromList("Temp");
    // A position without any rows shows all 45 boxes ticked: a right that is not stored counts as
    // granted.
    for (int r = 0; r < 9; ++r)
        for (int a = 0; a < 5; ++a)
            EXPECT_EQ(box(r, a)->Value(), forms::vbChecked) << r << a;
    // Loaded straight after a position with everything ticked, so each box expected to be clear
    // must have been reset by this load.
    loadFromList("Clerk");
    EXPECT_EQ(w->txtPositionName->text(), QStringLiteral("Clerk"));
    // The name is fixed while a stored position is being changed; its rights are edited, not its
    // name.
    EXPECT_TRUE(forms::Locked(w->txtPositionName));
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    EXPECT_EQ(w->cmdClose->text(), QStringLiteral("&Cancel"));
    // Sales: Add N, Modify Y, Delete empty, View Y, Print N.
    EXPECT_EQ(box(0, 0)->Value(), forms::vbUnchecked);
    EXPECT_EQ(box(0, 1)->Value(), forms::vbChecked);
    // The stored value is empty, not "N", and only "N" clears a box in these checks.
    EXPECT_EQ(box(0, 2)->Value(), forms::vbChecked);
    EXPECT_EQ(box(0, 3)->Value(), forms::vbChecked);
    EXPECT_EQ(box(0, 4)->Value(), forms::vbUnchecked);
    EXPECT_EQ(box(3, 1)->Value(), forms::vbUnchecked);
    EXPECT_EQ(box(8, 0)->Value(), forms::vbChecked);   // missing Concession row
    // Display Menu has View "N", which the lock box shows as ticked.
    EXPECT_EQ(w->chkLockDisplay->Value(), forms::vbChecked);
    EXPECT_TRUE(w->cmdLibrary->Value());
    EXPECT_FALSE(w->cmdDocuments->Value());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // The module buttons show their state: pressed while on.
    EXPECT_EQ(w->cmdLibrary->Mode(), controls::DrawnButton::CheckBox);
    EXPECT_FALSE(grabToPng(w, QStringLiteral("positions-module-buttons")).isEmpty());

    // Typed only so that the cleared search box after the update has something to prove.
    typeText(w->txtSearch, "Cl");
    click(box(6, 0));   // Fees: Add off
    boxes.answer(QStringLiteral("Position Updated"), vb::vbOK);
    click(w->cmdUpdate);
    EXPECT_EQ(positions(), (QStringList{"3 Clerk", "4 Temp"}));
    const QMap<QString, QStringList> rows = profile("Clerk");
    // Four rows were stored before the update. It writes the full set, filling the ten missing
    // entries from what the boxes and buttons show.
    EXPECT_EQ(rows.size(), 14);
    // The empty Delete right has become an explicit "Y", matching the ticked box; the others are
    // as they were, listed here with View before Print.
    EXPECT_EQ(rows.value("Sales"), (QStringList{"N", "Y", "Y", "Y", "N"}));
    EXPECT_EQ(rows.value("Fees"), (QStringList{"N", "Y", "Y", "Y", "Y"}));
    EXPECT_EQ(rows.value("Display Menu"), (QStringList{kNone, kNone, kNone, "N", kNone}));
    EXPECT_EQ(rows.value("Documents"), (QStringList{kNone, kNone, kNone, "N", kNone}));
    expectBrowseMode();
    EXPECT_TRUE(w->txtSearch->text().isEmpty());
    // positions() above sorts by identifier and still has Clerk first. The window lists the names
    // in table order, which shows that the row was removed and inserted again.
    EXPECT_EQ(listed(), (QStringList{"Temp", "Clerk"}));   // rewritten, so last in the table
}

TEST_F(Positions, AnUpdateThatFailsHalfWayChangesNothing)
{
    addPosition(3, "Clerk");
    rights("Clerk", "Account Vouchers", {"N", "N", "N", "N", "N"});
    ASSERT_TRUE(openPositions());
    loadFromList("Clerk");
    // The stored right is "N", so this click ticks the box. That gives the update a change to lose
    // and the window a change to keep.
    click(box(3, 0));   // Account Vouchers: Add on

    // The last row of the fifteen cannot be written.
    sqlite3* raw = nullptr;
    // A separate connection to the same database file. A trigger is stored in the database itself,
    // so it also acts on the inserts made through the program's connection.
    ASSERT_EQ(sqlite3_open((folder + "/Dazozorovi12.mdb").toUtf8().constData(), &raw), SQLITE_OK);
    // ABORT undoes only the failing insert and leaves the earlier statements of a transaction in
    // place. The old rows can come back only if the update rolls the whole transaction back.
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER NoDocuments BEFORE INSERT ON UserProfile WHEN NEW.Entry = 'Documents'"
                           " BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    // Queued without a text because the error's wording is not fixed here; the next check looks
    // only at how the message begins.
    boxes.answer(vb::vbOK);
    click(w->cmdUpdate);
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : ")));
    EXPECT_EQ(positions(), QStringList{"3 Clerk"});
    const QMap<QString, QStringList> rows = profile("Clerk");
    // The profile is again its single original row: neither the deletion of old rows nor the new
    // rows written before the failure may survive.
    EXPECT_EQ(rows.keys(), QStringList{"Account Vouchers"});
    EXPECT_EQ(rows.value("Account Vouchers"), QStringList(5, "N"));
    // The window keeps what the user set.
    EXPECT_EQ(box(3, 0)->Value(), forms::vbChecked);
    // The position is still loaded with its identifier.
    EXPECT_EQ(w->txtPositionID->text(), QStringLiteral("3"));
}

// A user given the position at another desk while the question is up stops
// the delete as one given it before.
// A position listed before another desk deleted it: opening it says so in
// words, and the window lists what is stored.
TEST_F(Positions, APositionDeletedSinceItWasListedIsToldWhenOpened)
{
    addPosition(2, "Clerk");
    addPosition(3, "Treasurer");
    ASSERT_TRUE(openPositions());
    // Confirms that the line was listed before the other desk deletes its row; the window now
    // shows a position that no longer exists.
    ASSERT_EQ(listed(), (QStringList{"Clerk", "Treasurer"}));
    otherDesk()->Execute("Delete From Position Where PositionID = 2");
    boxes.answer(QStringLiteral("This position was deleted in another window or at another desk since it was listed."), vb::vbOK);
    loadFromList("Clerk");
    EXPECT_EQ(boxes.pending(), 0);
    expectBrowseMode();
    // The failed opening also refreshes the list, so the stale name is gone.
    EXPECT_EQ(listed(), QStringList{"Treasurer"});
}

TEST_F(Positions, APositionGivenToAUserWhileTheQuestionIsUpIsNotDeleted)
{
    addPosition(2, "Clerk");
    rights("Clerk", "User", {"Y", "Y", "Y", "Y", "Y"});
    ASSERT_TRUE(openPositions());
    loadFromList("Clerk");
    const auto other = otherDesk();
    // The callback adds the user as the question is answered Yes. The program therefore has to
    // look for holders of the position after the answer, since a check made before the question
    // would have found none.
    boxes.answer(vb::vbYes, [&] { other->Execute("Insert Into Users (UserID, UserName, UserPosition) Values (1, 'anna', 'Clerk')"); })
        .answer(QStringLiteral("This Position has been used in users and can not be deleted"), vb::vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(positions(), QStringList{"2 Clerk"});
    // The rights must remain with the position; a refusal that came after they were deleted would
    // leave it without its restrictions.
    EXPECT_EQ(profile("Clerk").size(), 1);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(Positions, APositionAUserHoldsCannotBeDeleted)
{
    addPosition(1, "Cashier");
    addPosition(2, "Clerk");
    rights("Clerk", "User", {"Y", "Y", "Y", "Y", "Y"});
    rights("Cashier", "User", {"Y", "Y", "Y", "Y", "Y"});
    db().Execute("Insert Into Users (UserID, UserName, UserPosition) Values (1, 'anna', 'Clerk')");
    ASSERT_TRUE(openPositions());
    // No position is loaded yet, so Delete and Update each refuse with a message of their own.
    boxes.answer(QStringLiteral("No Position to Delete."), vb::vbOK);
    click(w->cmdDelete);
    boxes.answer(QStringLiteral("No Position to update"), vb::vbOK);
    click(w->cmdUpdate);

    loadFromList("Clerk");
    // One answer is enough: a position held by a user is refused without the confirmation
    // question.
    boxes.answer(QStringLiteral("This Position has been used in users and can not be deleted"), vb::vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(boxes.last().icon(), vb::vbCritical);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Can Not Delete"));
    EXPECT_EQ(positions().size(), 2);

    // With the user gone the same loaded position may be deleted, so the holders are looked up on
    // each attempt.
    db().Execute("Delete From Users");
    const QString question = QStringLiteral("Position Name: Clerk\rAre you sure you want to Delete this Position?");
    boxes.answer(question, vb::vbNo);
    click(w->cmdDelete);
    EXPECT_EQ(positions().size(), 2);
    boxes.answer(question, vb::vbYes);
    // The second box of the same click, raised once the question queued above is answered Yes.
    boxes.answer(QStringLiteral("Position Deleted"), vb::vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(positions(), QStringList{"1 Cashier"});
    EXPECT_TRUE(profile("Clerk").isEmpty());
    // Deletion takes the rights of the named position only; the other position's row stays.
    EXPECT_EQ(profile("Cashier").size(), 1);
    EXPECT_EQ(listed(), QStringList{"Cashier"});
    expectBrowseMode();
}

TEST_F(Positions, TheSearchListsNamesBeginningWithTheText)
{
    addPosition(1, "Cashier");
    addPosition(2, "Clerk");
    addPosition(3, "Accountant");
    ASSERT_TRUE(openPositions());
    EXPECT_EQ(listed(), (QStringList{"Cashier", "Clerk", "Accountant"}));
    // Letter case is ignored, and the match is at the start of the name: Accountant contains a "c"
    // but is left out.
    typeText(w->txtSearch, "c");
    EXPECT_EQ(listed(), (QStringList{"Cashier", "Clerk"}));
    // The letter is added to the text already there, so the search is now "cl" and Cashier drops
    // out.
    typeText(w->txtSearch, "l");
    EXPECT_EQ(listed(), QStringList{"Clerk"});
    // Down moves from the search box into the list, and Space then loads the selected line, so a
    // position can be opened without the mouse.
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->lv1);
    w->lv1->setSelectedItem(w->lv1->ListItems(1));
    pressKey(Qt::Key_Space);
    EXPECT_EQ(w->txtPositionName->text(), QStringLiteral("Clerk"));
    w->txtSearch->clear();
    EXPECT_EQ(listed().size(), 3);
}

TEST_F(Positions, OnlyTheSuperUserOpensTheWindow)
{
    // Changes the session's position directly instead of logging in again.
    session().CurrentUserPosition = QStringLiteral("CLERK");
    boxes.answer(QStringLiteral("Access Denied!"), vb::vbOK);
    // Run as a command rather than through choose(), so the denial must come from the command and
    // must leave no window loaded.
    main->menuCommand(QStringLiteral("mnuUserProfile"));
    settle();
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms("frmPosition").isEmpty());
}

} // namespace
} // namespace palvo::test::shell
