// The attendance window from the Entries menu: a sheet started, members
// attended from a group's tree, saved, found again, stepped through,
// replaced and deleted.

#include "members/GroupsFixture.h"

namespace palvo::test::members {

using namespace vb;

namespace {

// These texts must match the window's boxes exactly, as the scripted answers are queued by prompt.
const QString kSaved = QStringLiteral("Attendance has been saved successfully");
const QString kReplace = QStringLiteral("An attendance sheet for this Date, Event, Service and Group exists. Replace it?");

// Adds three services and two groups to the three families, with helpers that work the window as a
// user does and read its tree, grid and stored rows back as plain lists.
class Attendance : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        // A failed assertion in the base SetUp only returns from that function, so without this
        // check the inserts would run on a database that may not be open.
        if (HasFatalFailure())
            return;
        // Services 1 and 3 share an event and service 2 has another, so choosing Worship Services
        // must list two of the three.
        exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (1, 'Morning Service', 'Worship Services')"));
        exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (2, 'Class A', 'Sunday School')"));
        exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (3, 'Evening Service', 'Worship Services')"));
        storeGroup(1, QStringLiteral("All Families"), QStringLiteral("Family"), QStringLiteral(" * "), QString());
        // The group is stored as two rows under one identifier, which lets the tests see that the
        // group list shows it once.
        storeGroup(2, QStringLiteral("Women"), QStringLiteral("Person"), QStringLiteral(" * "),
                   QStringLiteral(" Where  Gender = 'Female'"));
        storeGroup(2, QStringLiteral("Women"), QStringLiteral("Person"), QStringLiteral(" * "),
                   QStringLiteral(" Where  Gender = 'Female'"));
    }

    frmAttendance* open()
    {
        choose(QStringLiteral("mnuAttendance"));
        return newest<frmAttendance>();
    }

    // "&New", the date, the event confirmed with Enter, the service and the group, then OK.
    void startSheet(frmAttendance* w, const QDate& date, const QString& event, const QString& service, const QString& group)
    {
        // The same button starts a sheet, saves it and updates it; its caption tells which of
        // these the next click does.
        click(w->cmdNew);
        closePopup();
        w->dtpDate->setValue(date);
        pickItem(w->cboEventName, event);
        // The event comes before the service because the service list is filled from the event.
        enterIn(w->cboEventName);
        pickItem(w->cboService, service);
        pickItem(w->cboClusterName, group);
        // OK looks for a stored sheet with this date, event, service and group. If one is found it
        // is loaded and the button reads "&Update"; otherwise it reads "&Save".
        click(w->cmdOK);
    }

    // Keys are "A" and a family's identifier or "P" and a person's, so "A1" is the Abraham family
    // and "P3" is Bella Baker. An unknown key fails the assertion and ends this helper, but the
    // calling test goes on.
    static void tick(frmAttendance* w, const QStringList& keys)
    {
        for (const QString& k : keys) {
            QTreeWidgetItem* node = w->tvFamily->Node(k);
            ASSERT_TRUE(node) << k.toStdString();
            node->setCheckState(0, Qt::Checked);
        }
    }

    // The iterator visits hidden nodes too, so persons already attending lose their ticks as well.
    static void untickAll(frmAttendance* w)
    {
        for (QTreeWidgetItemIterator it(w->tvFamily); *it; ++it)
            (*it)->setCheckState(0, Qt::Unchecked);
    }

    // Lists the nodes from top to bottom, each family before its persons, with hidden nodes
    // included. A test that needs the visible ones must filter them itself.
    static QStringList treeKeys(frmAttendance* w)
    {
        QStringList keys;
        for (QTreeWidgetItemIterator it(w->tvFamily); *it; ++it)
            keys << forms::TreeView::Key(*it);
        return keys;
    }

    // Gives one mark for each grid row: "x" when ticked, "-" when not.
    static QStringList ticks(frmAttendance* w)
    {
        QStringList t;
        for (int r = 0; r < w->Grid2->Rows(); ++r)
            t << (w->Grid2->RowChecked(r) ? QStringLiteral("x") : QStringLiteral("-"));
        return t;
    }

    // Answers queued before this call are used first, so a test can put the replace question ahead
    // of the saved message.
    void save(frmAttendance* w)
    {
        boxes.answer(kSaved, vbOK);
        click(w->cmdNew);
    }

    // Joined by "|", the person's identifier is the eighth part, which is index 7 for
    // QString::section.
    QStringList sheetRows()
    {
        return rows(QStringLiteral("Select AttendanceID, [Date], EventName, ServiceID, ServiceName, ClusterID, ClusterName,"
                                   " PersonID, PersonName, FamilyID, FamilyName, ON1 From Attendance Order By AttendanceID, ON1"));
    }

    // A sheet stored as the window stores one.
    void storeSheet(double id, const QDate& date, const QList<int>& persons, double service = 1, double group = 1)
    {
        // ON1 counts from 1 in the order of the list given and keeps the rows of a sheet in
        // sequence.
        int on = 0;
        for (int p : persons) {
            // Person 1 is at index 0, so identifiers must lie between 1 and 5.
            const Member& m = kMembers[p - 1];
            // The names of the event, service and group are fixed in the statement and only the
            // identifiers vary. A sheet stored with service 3 therefore still carries the name
            // Morning Service.
            exec(QStringLiteral("Insert Into Attendance (AttendanceID, [Date], EventName, ServiceID, ServiceName, ClusterID,"
                                " ClusterName, PersonID, PersonName, FamilyID, FamilyName, ON1)"
                                " Values (?, ?, 'Worship Services', ?, 'Morning Service', ?, 'All Families', ?, ?, ?, ?, ?)"),
                 {id, QDateTime(date, QTime(0, 0), Qt::UTC), service, group, p, QString::fromLatin1(m.name), m.familyId,
                  QString::fromLatin1(kFamilyNames[int(m.familyId) - 1]), ++on});
        }
    }
};

} // namespace

TEST_F(Attendance, ASheetTakenSavedAndFoundAgain)
{
    frmAttendance* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->headerText(), QStringLiteral("ATTENDANCE"));
    EXPECT_FALSE(w->fraMain1->isEnabled());
    EXPECT_FALSE(w->fraSelectFields->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_EQ(forms::ListCount(w->cboClusterName), 0);   // filled when a sheet starts

    // Today's date is read once, so saving, comparing and finding the sheet again all use the same
    // day even if midnight passes.
    const QDate today = QDate::currentDate();
    startSheet(w, today, QStringLiteral("Worship Services"), QStringLiteral("Morning Service"), QStringLiteral("All Families"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    EXPECT_EQ(forms::ListCount(w->cboService), 2);   // the event's services only
    EXPECT_EQ(forms::ListCount(w->cboClusterName), 2);   // each group once
    EXPECT_EQ(w->txtTable->text(), QStringLiteral("Family"));
    EXPECT_EQ(treeKeys(w), (QStringList{"A1", "P1", "P2", "A2", "P3", "P4", "A3", "P5"}));
    EXPECT_FALSE(w->tvFamily->Node(QStringLiteral("A1"))->isExpanded());

    // Nothing ticked: nothing moves.
    click(w->cmdShift);
    EXPECT_EQ(w->Grid2->Rows(), 0);

    // A family and a person of another family; then again with one already there.
    tick(w, {"A1", "P3"});
    click(w->cmdShift);
    // Family 1 brings Anna and Aby, and Bella comes by her own tick.
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{1, 2, 3}));
    EXPECT_EQ(column(w->Grid2, 1), (QStringList{"Abraham", "Abraham", "Baker"}));
    EXPECT_EQ(ticks(w), (QStringList{"-", "-", "-"}));   // as the select-all box says
    // Clears the ticks of the first move, so the second move is tested with the new ones alone.
    untickAll(w);
    tick(w, {"A2", "P1"});
    click(w->cmdShift);
    // Family 2 covers persons 3 and 4 and P1 is person 1. Persons 1 and 3 are already in the grid,
    // so just person 4 is added, at the end.
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(treeKeys(w).size(), 8);   // the tree keeps every member, those attending hidden

    // Contributors: each ticked family's contact person; family 3 has none.
    click(w->cmdUnShiftAll);
    click(w->chkSelectAll);
    EXPECT_TRUE(w->tvFamily->Checked(QStringLiteral("P5")));
    // The box above the grid decides whether rows arrive ticked. It is set here, so the
    // contributors come in with "x".
    click(w->chkSelectAll1);
    click(w->cmdAttendContributors);
    // Aby and Bella have the authority "Contact"; Clara is entered as a daughter and is left out.
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{2, 3}));
    EXPECT_EQ(ticks(w), (QStringList{"x", "x"}));
    // Both boxes are cleared again: the grid rows must be unticked before chosen ones are
    // unattended, and the tree must be unticked so that just P4 and P5 move.
    click(w->chkSelectAll1);
    click(w->chkSelectAll);
    tick(w, {"P4", "P5"});
    click(w->cmdShift);
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{2, 3, 4, 5}));

    // Unattend the ticked rows, adjacent ones included.
    w->Grid2->setRowChecked(1, true);
    // Rows 1 and 2 hold persons 3 and 4. Removing the first of two adjacent rows moves the second
    // up into its place, where a forward loop could skip it.
    w->Grid2->setRowChecked(2, true);
    click(w->cmdUnShift);
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{2, 5}));
    // The remaining rows carry no tick, so a second click removes nothing.
    click(w->cmdUnShift);
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{2, 5}));

    save(w);
    // The first seven columns are the same in each row of the sheet, so they are built once as a
    // prefix.
    const QString key = QStringLiteral("1|") + vb::CStr(QDateTime(today, QTime(0, 0), Qt::UTC))
                        + QStringLiteral("|Worship Services|1|Morning Service|1|All Families|");
    // The rows are numbered 1 and 2 in grid order, with no gap left by the persons taken out
    // before the save.
    EXPECT_EQ(sheetRows(), (QStringList{key + "2|Aby Abraham|1|Abraham|1", key + "5|Clara Cherian|3|Cherian|2"}));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraSelectFields->isEnabled());
    EXPECT_EQ(w->Grid2->Rows(), 0);
    EXPECT_EQ(w->tvFamily->NodeCount(), 0);

    // The household window lists today's sheet in the person's history.
    w->Unload();
    frmHousehold* h = openHousehold();
    h->ModifyPerson(5);
    ASSERT_EQ(h->grdAttendanceHistory->Rows(), 1);
    EXPECT_EQ(h->grdAttendanceHistory->CellText(0, 1), QStringLiteral("Worship Services"));
    EXPECT_EQ(h->grdAttendanceHistory->RowData(0), 1);
    h->Unload();

    // Found again by its key: an update of that sheet, its rows ticked.
    w = open();
    // The same four choices as before now meet a stored sheet, so OK loads it instead of starting
    // a new one.
    startSheet(w, today, QStringLiteral("Worship Services"), QStringLiteral("Morning Service"), QStringLiteral("All Families"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->txtAttendanceID->text(), QStringLiteral("1"));
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{2, 5}));
    EXPECT_EQ(ticks(w), (QStringList{"x", "x"}));
    tick(w, {"P2", "P3"});
    click(w->cmdShift);
    // Aby is already attending, so his tick adds nothing and Bella goes to the end.
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{2, 5, 3}));
    save(w);
    EXPECT_EQ(count(QStringLiteral("Attendance"), QStringLiteral("AttendanceID = 1")), 3);
    // Bella's place in the grid becomes her stored number. The sheet keeps identifier 1 and now
    // has three rows.
    EXPECT_EQ(value(QStringLiteral("Select ON1 From Attendance Where PersonID = 3")), 3.0);
}

// The sheet stores who attends; a person shows under ATTENDED BY or under
// ABSENTEE, never both: after the move, on the sheet found again, and back
// under ABSENTEE when unattended.
TEST_F(Attendance, EachPersonShowsInOneListAndTheSheetStoresTheAttending)
{
    // isHidden() tells only whether the item itself was hidden, not whether its parent is. A
    // family whose members all attend must thus be hidden along with each of them.
    const auto absent = [](frmAttendance* w) {
        QStringList keys;
        for (QTreeWidgetItemIterator it(w->tvFamily); *it; ++it)
            if (!(*it)->isHidden())
                keys << forms::TreeView::Key(*it) + ((*it)->checkState(0) == Qt::Checked ? u'x' : u'-');
        return keys;
    };
    frmAttendance* w = open();
    const QDate day(2024, 6, 2);
    startSheet(w, day, QStringLiteral("Worship Services"), QStringLiteral("Morning Service"), QStringLiteral("All Families"));
    tick(w, {"P1", "A3"});
    click(w->cmdShift);
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{1, 5}));
    // Family 1 stays because Aby is still absent, while family 3 goes with Clara, its one member.
    EXPECT_EQ(absent(w), (QStringList{"A1-", "P2-", "A2-", "P3-", "P4-"}));
    save(w);
    QStringList persons;
    for (const QString& row : sheetRows())
        persons << row.section(u'|', 7, 7);
    EXPECT_EQ(persons, (QStringList{"1", "5"}));

    // Loads the saved sheet, to see that the split between the two lists is rebuilt from the
    // stored attendees.
    startSheet(w, day, QStringLiteral("Worship Services"), QStringLiteral("Morning Service"), QStringLiteral("All Families"));
    ASSERT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{1, 5}));
    EXPECT_EQ(absent(w), (QStringList{"A1-", "P2-", "A2-", "P3-", "P4-"}));
    // Select All ticks the absent only; unattended, Clara is absent again.
    click(w->chkSelectAll);
    EXPECT_EQ(absent(w), (QStringList{"A1x", "P2x", "A2x", "P3x", "P4x"}));
    click(w->chkSelectAll);
    // Loaded rows arrive ticked, so Anna's tick is taken off to keep her attending while Clara is
    // moved back.
    w->Grid2->setRowChecked(0, false);
    w->Grid2->setRowChecked(1, true);
    click(w->cmdUnShift);
    EXPECT_EQ(absent(w), (QStringList{"A1-", "P2-", "A2-", "P3-", "P4-", "A3-", "P5-"}));
}

TEST_F(Attendance, APersonGroupAndItsContributors)
{
    frmAttendance* w = open();
    startSheet(w, QDate(2024, 6, 2), QStringLiteral("Sunday School"), QStringLiteral("Class A"), QStringLiteral("Women"));
    EXPECT_EQ(w->txtTable->text(), QStringLiteral("Person"));
    // A group on the Person table gives a flat tree without family nodes.
    EXPECT_EQ(treeKeys(w), (QStringList{"P1", "P3", "P5"}));   // by name
    click(w->chkSelectAll);
    click(w->cmdAttendContributors);
    // Of the three women only Bella is a contact person; Anna is a spouse and Clara a daughter.
    EXPECT_EQ(rowData(w->Grid2), QList<int>{3});
    click(w->cmdShift);
    // All three are still ticked, so the move adds the two who are missing, after Bella.
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{3, 1, 5}));
    EXPECT_EQ(column(w->Grid2, 1), (QStringList{"Baker", "Abraham", "Cherian"}));
}

TEST_F(Attendance, NavigationDeletionAndClose)
{
    // Identifiers do not follow dates here: sheet 2 is the earliest, and sheets 1 and 3 share 9
    // June. This separates steps by date from steps by identifier.
    storeSheet(1, QDate(2024, 6, 9), {1, 2});
    storeSheet(2, QDate(2024, 6, 2), {3});
    storeSheet(3, QDate(2024, 6, 9), {4}, 3);
    frmAttendance* w = open();
    click(w->cmdNew);
    closePopup();
    w->dtpDate->setValue(QDate(2024, 6, 1));
    boxes.answer(QStringLiteral("No More Records"), vbOK);
    // The chosen date is a day before the earliest sheet. First brings up the box and does not
    // jump to sheet 2, so it searches from the shown date.
    click(w->cmdFirst);
    EXPECT_EQ(boxes.last().title, QStringLiteral("That's All"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));

    click(w->cmdNext);
    EXPECT_EQ(w->txtAttendanceID->text(), QStringLiteral("2"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(w->dtpDate->Value().date(), QDate(2024, 6, 2));
    EXPECT_EQ(w->cboEventName->currentText(), QStringLiteral("Worship Services"));
    EXPECT_EQ(w->cboService->currentText(), QStringLiteral("Morning Service"));
    EXPECT_EQ(w->cboClusterName->currentText(), QStringLiteral("All Families"));
    EXPECT_EQ(rowData(w->Grid2), QList<int>{3});
    EXPECT_EQ(w->tvFamily->NodeCount(), 8);

    click(w->cmdLast);
    EXPECT_EQ(w->txtAttendanceID->text(), QStringLiteral("3"));
    // The stored name is Morning Service but the stored identifier is 3, so the window chooses the
    // service by identifier.
    EXPECT_EQ(w->cboService->currentText(), QStringLiteral("Evening Service"));
    click(w->cmdPrev);   // the shown date counts: its sheet of the highest identifier
    EXPECT_EQ(w->txtAttendanceID->text(), QStringLiteral("3"));
    click(w->cmdNext);
    // Next counts the shown date as well, and from sheet 3 it lands on the lowest identifier of 9
    // June.
    EXPECT_EQ(w->txtAttendanceID->text(), QStringLiteral("1"));
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{1, 2}));
    click(w->cmdFirst);
    EXPECT_EQ(w->txtAttendanceID->text(), QStringLiteral("2"));
    boxes.answer(QStringLiteral("No More Records"), vbOK);
    // This date lies after the last sheet, so Next finds nothing. Sheet 2 stays in hand and is the
    // one deleted below.
    w->dtpDate->setValue(QDate(2024, 7, 1));
    click(w->cmdNext);

    // Delete: No changes nothing; Yes takes the sheet.
    boxes.answer(QStringLiteral("Event Name : Worship Services\rAre you sure you want to Delete this Group?"), vbNo);
    click(w->cmdDelete);
    // The three sheets hold two, one and one rows, four in all.
    EXPECT_EQ(count(QStringLiteral("Attendance")), 4);
    boxes.answer(QStringLiteral("Event Name : Worship Services\rAre you sure you want to Delete this Group?"), vbYes);
    boxes.answer(QStringLiteral("Attendance Deleted"), vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(count(QStringLiteral("Attendance"), QStringLiteral("AttendanceID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("Attendance")), 3);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->fraMain->isEnabled());
    // The button is disabled when no sheet is in hand, so it is enabled by hand to reach the
    // message behind it.
    w->cmdDelete->setEnabled(true);
    boxes.answer(QStringLiteral("No Attendance to Delete."), vbOK);
    click(w->cmdDelete);

    // Close: the sheet in hand goes without a question, then the window.
    click(w->cmdNew);
    closePopup();
    // The first Close gives up the sheet and leaves the window open; the second closes the window.
    click(w->cmdClose);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_TRUE(w->isLoaded());
    click(w->cmdClose);
    EXPECT_EQ(newest<frmAttendance>(), nullptr);
}

// The loaded sheet's Delete checks what was read against another desk's
// change: No reloads it and deletes nothing, Yes deletes it.
TEST_F(Attendance, ADeleteOverAnotherDesksChangeAsksFirst)
{
    storeSheet(1, QDate(2024, 6, 9), {1, 2});
    const auto other = otherDesk();
    frmAttendance* w = open();
    click(w->cmdNew);
    closePopup();
    w->LoadAttendanceSheet(1);
    other->Execute(QStringLiteral("Update Attendance Set FamilyName = 'G' Where AttendanceID = 1"));
    // The plain Yes answers the usual delete question, and the warning about the other desk comes
    // after it.
    boxes.answer(vbYes).answer(changedAtAnotherDeskAtDelete(QStringLiteral("attendance sheet")), vbNo);
    click(w->cmdDelete);
    EXPECT_EQ(count(QStringLiteral("Attendance")), 2);
    // The No above reloaded the sheet, so the window now knows the first change. A second one is
    // needed for the warning to come again.
    other->Execute(QStringLiteral("Update Attendance Set FamilyName = 'H' Where AttendanceID = 1"));
    boxes.answer(vbYes)
        .answer(changedAtAnotherDeskAtDelete(QStringLiteral("attendance sheet")), vbYes)
        .answer(QStringLiteral("Attendance Deleted"), vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(count(QStringLiteral("Attendance")), 0);
}

// Another desk changes or deletes the loaded sheet: the update asks or
// tells, and no box of the window keeps the file from that desk's saves.
TEST_F(Attendance, AnUpdateOverAnotherDesksChangeOrDeletionIsToldAndNoBoxHoldsTheFile)
{
    const QDate day(2024, 6, 9);
    storeSheet(1, day, {1, 2});
    const auto other = otherDesk();
    // While this object is installed the window's boxes go to it, so answers must be queued on
    // `desk` and not on `boxes`.
    OtherDeskAtBoxes desk(other);
    ScopedDialogs use(desk);
    frmAttendance* w = open();
    const QString changed = changedAtAnotherDesk(QStringLiteral("attendance sheet"));

    // Changed at another desk, reloaded: its attendees stay and show.
    click(w->cmdNew);
    closePopup();
    w->LoadAttendanceSheet(1);
    ASSERT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    other->Execute(QStringLiteral("Delete From Attendance Where AttendanceID = 1 And PersonID = 2"));
    // Taken after the other desk's deletion, as the state that the refused update must leave
    // alone.
    const QStringList theirs = sheetRows();
    desk.answer(changed, vbNo);
    click(w->cmdNew);
    EXPECT_EQ(sheetRows(), theirs);
    EXPECT_EQ(rowData(w->Grid2), QList<int>{1});
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    // Changed again, kept: this window's sheet is stored over it.
    other->Execute(QStringLiteral("Update Attendance Set FamilyName = 'G' Where AttendanceID = 1"));
    desk.answer(changed, vbYes).answer(kSaved, vbOK);
    click(w->cmdNew);
    // The other desk's "G" is gone: Yes writes this window's rows over the stored ones under the
    // same identifier.
    EXPECT_EQ(rows(QStringLiteral("Select AttendanceID, PersonID, FamilyName From Attendance")), QStringList{"1|1|Abraham"});

    // The deletion's question.
    w->LoadAttendanceSheet(1);
    desk.answer(QStringLiteral("Event Name : Worship Services\rAre you sure you want to Delete this Group?"), vbNo);
    click(w->cmdDelete);
    // Deleted at another desk: told, not stored again.
    other->Execute(QStringLiteral("Delete From Attendance"));
    // The warning is the one box expected here, and the empty table shows that the sheet was not
    // written back.
    desk.answer(deletedAtAnotherDesk(QStringLiteral("attendance sheet")), vbOK);
    click(w->cmdNew);
    EXPECT_EQ(count(QStringLiteral("Attendance")), 0);

    // The question before a new sheet replaces a stored one.
    storeSheet(2, day, {3});
    // Puts away the sheet in hand, so that the next one starts as new.
    click(w->cmdClose);
    // No Women's sheet is stored for that day, so the window has a new sheet. Changing the group
    // afterwards makes it clash with sheet 2 when it is saved.
    startSheet(w, day, QStringLiteral("Worship Services"), QStringLiteral("Morning Service"), QStringLiteral("Women"));
    pickItem(w->cboClusterName, QStringLiteral("All Families"));
    desk.answer(kReplace, vbNo);
    click(w->cmdNew);
    EXPECT_EQ(rows(QStringLiteral("Select AttendanceID, PersonID From Attendance")), QStringList{"2|3"});
    EXPECT_EQ(desk.locked, 0);
    // Without this, zero locked saves could simply mean that no box had been shown.
    EXPECT_GT(desk.saves, 0);
    EXPECT_EQ(desk.pending(), 0);
}

TEST_F(Attendance, SavingOverAStoredSheetAsksFirst)
{
    const QDate day(2024, 6, 9);
    storeSheet(1, day, {1, 2});
    frmAttendance* w = open();
    click(w->cmdNew);
    closePopup();
    w->dtpDate->setValue(day);
    pickItem(w->cboEventName, QStringLiteral("Worship Services"));
    enterIn(w->cboEventName);
    pickItem(w->cboService, QStringLiteral("Morning Service"));
    pickItem(w->cboClusterName, QStringLiteral("Women"));
    click(w->cmdOK);   // the Women's sheet of that day: none, so a new one
    pickItem(w->cboClusterName, QStringLiteral("All Families"));
    // The tree was filled when OK was clicked and still holds the Women's group, although the
    // group box now names All Families. Hence persons 1, 3 and 5.
    click(w->chkSelectAll);
    click(w->cmdShift);
    EXPECT_EQ(rowData(w->Grid2), (QList<int>{1, 3, 5}));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));

    boxes.answer(kReplace, vbNo);
    click(w->cmdNew);
    EXPECT_EQ(boxes.last().style, vbYesNo | vbQuestion);
    EXPECT_EQ(rows(QStringLiteral("Select AttendanceID, PersonID From Attendance Order By ON1")), (QStringList{"1|1", "1|2"}));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
    // No keeps both sides: the stored sheet is unchanged and the three rows in hand can still be
    // saved.
    EXPECT_EQ(w->Grid2->Rows(), 3);

    boxes.answer(kReplace, vbYes);
    save(w);
    // The replacement takes the next identifier, 2, and the rows of sheet 1 are gone.
    EXPECT_EQ(rows(QStringLiteral("Select AttendanceID, PersonID, ClusterName From Attendance Order By ON1")),
              (QStringList{"2|1|All Families", "2|3|All Families", "2|5|All Families"}));
}

TEST_F(Attendance, ASaveFailingHalfWayLeavesTheStoredSheet)
{
    const QDate day(2024, 6, 9);
    storeSheet(1, day, {1, 2, 3});
    const QStringList stored = sheetRows();
    frmAttendance* w = open();
    startSheet(w, day, QStringLiteral("Worship Services"), QStringLiteral("Morning Service"), QStringLiteral("All Families"));
    ASSERT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    // The second row's write fails.
    raw("Create Trigger fail_second Before Insert On Attendance When NEW.PersonID = 2"
        " Begin Select Raise(Abort, 'disk full'); End");
    // The trigger fails on person 2, after person 1's row. SQLite's Abort undoes just the failing
    // statement, so the stored sheet survives only if the save undoes its earlier steps itself.
    boxes.answer(vbOK);
    click(w->cmdNew);
    EXPECT_TRUE(boxes.last().title.startsWith(QStringLiteral("Info No. : "))) << boxes.last().text.toStdString();
    EXPECT_FALSE(boxes.messages().contains(kSaved));
    EXPECT_EQ(sheetRows(), stored);
    // The sheet stays in hand as an update with its identifier and rows, so the same click can be
    // tried again.
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(w->txtAttendanceID->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Grid2->Rows(), 3);

    // Saved again once the write goes through; an empty sheet in hand removes the stored rows.
    raw("Drop Trigger fail_second");
    save(w);
    EXPECT_EQ(count(QStringLiteral("Attendance")), 3);
    startSheet(w, day, QStringLiteral("Worship Services"), QStringLiteral("Morning Service"), QStringLiteral("All Families"));
    click(w->cmdUnShiftAll);
    // Saving with an empty grid writes no rows and removes those stored, so the sheet ceases to
    // exist.
    save(w);
    EXPECT_EQ(count(QStringLiteral("Attendance")), 0);
}

// A service saved earlier (another day, another window) is offered as soon
// as its event is picked, without Enter and without the "+" trip.
TEST_F(Attendance, PickingAnEventListsItsStoredServicesAtOnce)
{
    exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (4, 'Youth Camp', 'Activities')"));
    frmAttendance* w = open();
    click(w->cmdNew);
    closePopup();
    pickItem(w->cboEventName, QStringLiteral("Activities"));
    ASSERT_EQ(forms::ListCount(w->cboService), 1);
    EXPECT_EQ(forms::List(w->cboService, 0), QStringLiteral("Youth Camp"));
    // The list is replaced and not extended: two services, without Youth Camp.
    pickItem(w->cboEventName, QStringLiteral("Worship Services"));
    EXPECT_EQ(forms::ListCount(w->cboService), 2);
}

TEST_F(Attendance, AddedServicesAndGroupsAreListedOnReturn)
{
    frmAttendance* w = open();
    click(w->cmdNew);
    closePopup();
    pickItem(w->cboEventName, QStringLiteral("Activities"));
    enterIn(w->cboEventName);
    // No service is stored for this event yet, which makes the one added below easy to tell.
    EXPECT_EQ(forms::ListCount(w->cboService), 0);

    click(w->cmdAddService);
    frmService* s = newest<frmService>();
    ASSERT_TRUE(s);
    pickItem(s->cboEventName, QStringLiteral("Activities"));
    s->txtServiceName->setText(QStringLiteral("Youth Camp"));
    boxes.answer(QStringLiteral("New Service has been Added."), vbOK);
    click(s->cmdSave);
    s->Unload();
    settle();
    showActive(w);
    // The lists are read again when the window becomes active, so the test activates it and lets
    // the events run before looking.
    w->subWindow()->mdiArea()->setActiveSubWindow(w->subWindow());
    settle();
    EXPECT_EQ(forms::ListCount(w->cboService), 1);
    // The new service is offered but not chosen for the user.
    EXPECT_EQ(forms::ListIndex(w->cboService), -1);

    click(w->cmdAddCluster);
    frmGroup* g = newest<frmGroup>();
    ASSERT_TRUE(g);
    // The group is stored directly while the group window is open, so the attendance window can
    // learn of it only on its return.
    storeGroup(9, QStringLiteral("Youth"), QStringLiteral("Person"), QStringLiteral(" * "), QString());
    g->Unload();
    settle();
    w->subWindow()->mdiArea()->setActiveSubWindow(w->subWindow());
    settle();
    // The fixture's two groups and Youth.
    EXPECT_EQ(forms::ListCount(w->cboClusterName), 3);
}

// What the sheet names, deleted at another desk while the sheet was being
// taken, stops the save, named: no attendance row stands for a person,
// family, service or group that is gone.
TEST_F(Attendance, WhatTheSheetNamesDeletedAtAnotherDeskStopsItAndIsNamed)
{
    // Each case pairs the deletion done at the other desk with the name that the message must
    // give.
    const struct {
        const char* gone;
        const char* named;
    } cases[] = {
        {"Delete From Person Where PersonID = 1", "Anna Abraham"},
        {"Delete From Family Where FamilyID = 1", "The family Abraham"},
        {"Delete From Service Where ServiceID = 1", "Morning Service"},
        {"Delete From Cluster Where ClusterID = 1", "All Families"},
    };
    const auto other = otherDesk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gone);
        frmAttendance* w = open();
        startSheet(w, QDate::currentDate(), QStringLiteral("Worship Services"), QStringLiteral("Morning Service"),
                   QStringLiteral("All Families"));
        tick(w, {"A1"});
        click(w->cmdShift);
        ASSERT_EQ(w->Grid2->Rows(), 2);
        // The tree keeps the family's name as the grid shows it.
        ASSERT_EQ(w->Grid2->CellText(0, 1), QStringLiteral("Abraham"));
        other->Execute(QString::fromLatin1(c.gone));
        // Empties the record of boxes, so the count of messages below belongs to this case alone.
        boxes.clear();
        boxes.answer(goneAtAnotherDesk(QString::fromLatin1(c.named)), vbOK);
        click(w->cmdNew);
        settle();
        EXPECT_EQ(boxes.pending(), 0);
        // One message means that neither the saved text nor a second error followed.
        EXPECT_EQ(boxes.messages().size(), 1) << boxes.last().text.toStdString();
        EXPECT_EQ(count(QStringLiteral("Attendance")), 0);
        // The sheet stays in hand as a new one and has been given no identifier.
        EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));
        EXPECT_TRUE(w->txtAttendanceID->text().isEmpty());
        // The windows are closed before the records are put back, so the next case opens a fresh
        // one.
        unloadAllWindows();
        settle();
        // The next case starts from the fixture's records.
        if (count(QStringLiteral("Person"), QStringLiteral("PersonID = 1")) == 0)
            exec(QStringLiteral("Insert Into Person (PersonID, PersonName, FamilyID, Gender, EnvNo, Mobile, Authority)"
                                " Values (1, 'Anna Abraham', 1, 'Female', 150, '98200', 'Spouse')"));
        // Each record is counted first because a case deletes just one kind, and the others must
        // not be stored twice.
        if (count(QStringLiteral("Family"), QStringLiteral("FamilyID = 1")) == 0)
            exec(QStringLiteral("Insert Into Family (FamilyID, FamilyName) Values (1, 'Abraham')"));
        if (count(QStringLiteral("Service"), QStringLiteral("ServiceID = 1")) == 0)
            exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (1, 'Morning Service', 'Worship Services')"));
        if (count(QStringLiteral("Cluster"), QStringLiteral("ClusterID = 1")) == 0)
            storeGroup(1, QStringLiteral("All Families"), QStringLiteral("Family"), QStringLiteral(" * "), QString());
    }
}

} // namespace palvo::test::members
