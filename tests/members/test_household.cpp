#include "members/MembersFixture.h"

#include "common/modVoucherModify.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "shell/WindowTab.h"
#include "support/ShownState.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QAbstractItemView>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <tuple>

namespace palvo::test::members {

using namespace vb;

namespace {

class Household : public MembersTest {
protected:
    void SetUp() override
    {
        MembersTest::SetUp();
        exec(QStringLiteral("Insert Into MaritalStatus Values (1, 'Married')"));
        exec(QStringLiteral("Insert Into Membership (MembershipID, MembershipName) Values (4, 'Full')"));
        exec(QStringLiteral("Insert Into Talent Values (1, 'Guitar', 'H', 'Strings')"));
        exec(QStringLiteral("Insert Into Talent Values (2, 'Cooking', 'S', Null)"));
        exec(QStringLiteral("Insert Into Need (NeedID, NeedName) Values (1, 'Prayer')"));
        exec(QStringLiteral("Insert Into PersonGroup Values (1, 'Choir', Null)"));
        exec(QStringLiteral("Insert Into PersonGroup Values (2, 'Youth', Null)"));
    }

    QVariant field(const QString& table, const QString& key, double id, const QString& column)
    {
        return value(QStringLiteral("Select %1 From %2 Where %3 = ?").arg(column, table, key), {id});
    }

    void addFamilyRow(double id, const QString& name)
    {
        exec(QStringLiteral("Insert Into Family (FamilyID, FamilyName, FCity, FPhone1) Values (?, ?, 'Pune', '020')"), {id, name});
    }

    void addPersonRow(double id, double family, const QString& name)
    {
        exec(QStringLiteral("Insert Into Person (PersonID, FamilyID, PersonName, FirstName) Values (?, ?, ?, ?)"), {id, family, name, name});
    }

    // Every row of `tables`, each led by its table's name, cell by cell.
    QStringList storedRows(std::initializer_list<const char*> tables)
    {
        QStringList out;
        for (const char* table : tables) {
            auto rs = db().OpenRecordset(QStringLiteral("Select * From ") + QLatin1String(table));
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList cells{QLatin1String(table)};
                for (int i = 0; i < rs->FieldCount(); ++i)
                    cells << (rs->Fields(i).Value().isNull() ? QStringLiteral("<null>") : rs->Fields(i).Value().toString());
                out << cells.join(u'|');
            }
        }
        return out;
    }

    // A person typed into the panel, the way the name boxes compose it.
    void typePerson(frmHousehold* w, const QString& first, const QString& last)
    {
        typeText(w->txtFirstName, first);
        typeText(w->txtLastName, last);
    }
};

} // namespace

// The whole road: a family, a person by the chooser, a second person, each
// stored by moving on in the tree, and the rows read back column by column.
TEST_F(Household, AFamilyAndTwoPersonsAreStoredByTreePicks)
{
    frmHousehold* w = openHousehold();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), QString());
    EXPECT_TRUE(tabCaptions().contains(QStringLiteral("FAMILY ENTRY")));
    EXPECT_FALSE(w->fraFamily->isEnabled());
    EXPECT_FALSE(w->cmdAddPerson->isEnabled());   // no family yet

    click(w->cmdAddFamily);
    EXPECT_EQ(w->txtTask->text(), QStringLiteral("Save Family"));
    typeText(w->txtFamilyName, QStringLiteral("Fernandes"));
    w->cboFCity->setEditText(QStringLiteral("Pune"));
    w->txtFPhone1->setText(QStringLiteral("020-555"));
    w->chkPublishEmail->setValue(forms::vbChecked);
    w->chkDoNotContact->setValue(forms::vbGrayed);
    forms::setListIndex(w->cboRestrictions, 2);

    // With no family stored Add Person is off: a second Add Family stores
    // this one and refills the tree; Add Person then asks for the family.
    click(w->cmdAddFamily);
    EXPECT_EQ(count(QStringLiteral("Family")), 1);
    EXPECT_EQ(w->txtFamilyID->text(), QString());
    ASSERT_TRUE(w->cmdAddPerson->isEnabled());
    boxes.answer(QStringLiteral("Please Select a Family to which this person belongs"), vbOK);
    click(w->cmdAddPerson);
    closePopup();
    ASSERT_TRUE(w->fraSelectFamily->isVisible());
    click(w->cmdAdd[9]);   // nothing chosen: the chooser stays
    EXPECT_TRUE(w->fraSelectFamily->isVisible());
    chooseComboItem(w->cboFamilyName, QStringLiteral("Fernandes"));
    EXPECT_EQ(w->lblAddress[5]->text(), QStringLiteral("020-555, "));
    click(w->cmdAdd[9]);
    closePopup();
    EXPECT_FALSE(w->fraSelectFamily->isVisible());
    EXPECT_EQ(w->txtFamilyID1->text(), QStringLiteral("1"));
    EXPECT_EQ(w->lblAddress[2]->text(), QStringLiteral("Pune -  ()"));

    w->cboTitle->setEditText(QStringLiteral("Mr."));
    typePerson(w, QStringLiteral("john"), QStringLiteral("smith"));
    typeText(w->txtDOB, QStringLiteral("05-03-1980"));
    focus(w->txtMobile);   // leaving the date box reads it
    EXPECT_EQ(w->txtDOB->text(), QStringLiteral("05/03/1980"));
    typeText(w->txtEnvNo, QStringLiteral("12A"));
    forms::setListIndex(w->cboMaritalStatus, 0);
    w->txtDeceasedDate->setText(QStringLiteral("01/01/2020"));   // not deceased: not stored
    w->grdTalent->setRowChecked(0, true);
    w->grdPersonGroupJoined->setRowChecked(1, true);
    w->grdPersonGroupInterested->setRowChecked(1, true);
    click(w->cmdAttachment);
    typeText(w->txtAttachmentDescription, QStringLiteral("Baptism"));
    w->txtFilePath->setText(QStringLiteral("/nowhere/baptism.pdf"));
    click(w->cmdAddAttachment);
    typeText(w->txtAttachmentDescription, QStringLiteral("Letter"));
    w->txtFilePath->setText(QStringLiteral("/nowhere/letter.pdf"));
    click(w->cmdAddAttachment);
    EXPECT_EQ(w->grdAttachment->Rows(), 2);

    // Picking the family stores the person and loads the family.
    pick(w, QStringLiteral("A1"));
    EXPECT_EQ(count(QStringLiteral("Person")), 1);
    EXPECT_EQ(w->txtTask->text(), QStringLiteral("Update Family"));
    EXPECT_EQ(w->txtFamilyName->text(), QStringLiteral("Fernandes"));
    EXPECT_EQ(w->cboRestrictions->currentText(), QStringLiteral("Publish Name and Phone"));

    // A second person of the loaded family: no chooser, the title stays.
    click(w->cmdAddPerson);
    closePopup();
    EXPECT_FALSE(w->fraSelectFamily->isVisible());
    EXPECT_EQ(w->txtPersonID->text(), QString());
    typePerson(w, QStringLiteral("Mary"), QStringLiteral("Smith"));
    w->tvFamily->setSelectedKey(QStringLiteral("P1"));
    focus(w->tvFamily);   // entering the tree picks
    EXPECT_EQ(count(QStringLiteral("Person")), 2);
    EXPECT_EQ(w->txtTask->text(), QStringLiteral("Update Person"));
    EXPECT_EQ(w->txtPersonID->text(), QStringLiteral("1"));

    const QList<QPair<QString, QVariant>> family{
        {QStringLiteral("FamilyName"), QStringLiteral("Fernandes")}, {QStringLiteral("FamilyType"), QStringLiteral("Vidido Family")},
        {QStringLiteral("FCity"), QStringLiteral("Pune")}, {QStringLiteral("FPhone1"), QStringLiteral("020-555")},
        {QStringLiteral("FAddress1"), QString()}, {QStringLiteral("PublishEmail"), QStringLiteral("Y")},
        {QStringLiteral("DoNotContact"), QStringLiteral("N")}, {QStringLiteral("InactiveFamily"), QStringLiteral("N")},
        {QStringLiteral("Restrictions"), QStringLiteral("Publish Name and Phone")}, {QStringLiteral("PhotoPath"), QString()}};
    for (const auto& [column, expected] : family)
        EXPECT_EQ(CStr(field(QStringLiteral("Family"), QStringLiteral("FamilyID"), 1, column)), CStr(expected)) << column.toStdString();

    const QList<std::tuple<double, QString, QVariant>> persons{
        {1, QStringLiteral("PersonName"), QStringLiteral("john  smith")},
        {1, QStringLiteral("PrefferedName"), QStringLiteral("john smith")},
        {1, QStringLiteral("Salutation"), QStringLiteral("Mr. john smith")},
        {1, QStringLiteral("FamilyID"), 1.0}, {1, QStringLiteral("EnvNo"), 12.0},
        {1, QStringLiteral("Title"), QStringLiteral("Mr.")}, {1, QStringLiteral("Gender"), QString()},
        {1, QStringLiteral("MaritalStatusID"), 1.0}, {1, QStringLiteral("MaritalStatusName"), QStringLiteral("Married")},
        {1, QStringLiteral("MembershipID"), 0.0}, {1, QStringLiteral("MembershipName"), QString()},
        {1, QStringLiteral("DOB"), QDateTime(QDate(1980, 3, 5), QTime(0, 0), Qt::UTC)},
        {1, QStringLiteral("DOM"), Null()}, {1, QStringLiteral("DeceasedDate"), Null()},
        {1, QStringLiteral("PublishEmailWork"), QStringLiteral("Y")}, {1, QStringLiteral("Prospect"), QStringLiteral("N")},
        {1, QStringLiteral("Deceased"), QStringLiteral("N")},
        {2, QStringLiteral("PersonName"), QStringLiteral("Mary  Smith")},
        {2, QStringLiteral("Salutation"), QStringLiteral("Mr. Mary Smith")},
        {2, QStringLiteral("FamilyID"), 1.0}, {2, QStringLiteral("EnvNo"), 0.0}, {2, QStringLiteral("DOB"), Null()}};
    for (const auto& [id, column, expected] : persons) {
        const QVariant got = field(QStringLiteral("Person"), QStringLiteral("PersonID"), id, column);
        if (IsNull(expected))
            EXPECT_TRUE(IsNull(got)) << id << " " << column.toStdString();
        else
            EXPECT_EQ(CStr(got), CStr(expected)) << id << " " << column.toStdString();
    }

    auto links = db().OpenRecordset(QStringLiteral("Select PersonID, PersonName, FamilyID, MasterType, MasterID, MasterName From Master"
                                                   " Order By MasterType, MasterID"));
    QStringList got;
    for (; !links->Eof(); links->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < 6; ++i)
            cells << CStr(links->Fields(i).Value());
        got << cells.join(u'|');
    }
    EXPECT_EQ(got, (QStringList{QStringLiteral("1|john  smith|1|Person Group Interested|2|Youth"),
                                QStringLiteral("1|john  smith|1|Person Group Joined|2|Youth"),
                                QStringLiteral("1|john  smith|1|Talent|1|Guitar")}));
    EXPECT_EQ(count(QStringLiteral("Attachment"), QStringLiteral("PersonID = 1 And AttachmentID = 1 And AttachmentName = 'Baptism'"
                                                                 " And FamilyID = 1 And FilePath = '/nowhere/baptism.pdf'")), 1);
    EXPECT_EQ(count(QStringLiteral("Attachment"), QStringLiteral("AttachmentID = 2 And AttachmentName = 'Letter'")), 1);

    // The loaded person shows its ticks and attachments; unticking removes one link only.
    EXPECT_TRUE(w->grdTalent->RowChecked(0));
    EXPECT_EQ(w->grdAttachment->Rows(), 2);
    EXPECT_EQ(w->cboMaritalStatus->currentText(), QStringLiteral("Married"));
    w->grdPersonGroupJoined->setRowChecked(1, false);
    pick(w, QStringLiteral("A1"));
    EXPECT_EQ(count(QStringLiteral("Master")), 2);
    EXPECT_EQ(count(QStringLiteral("Attachment"), QStringLiteral("PersonID = 1")), 2);
}

TEST_F(Household, RightsOfStudent)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));

    // Add refused: neither add button shows.
    rights(QStringLiteral("Student"), {QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y")});
    frmHousehold* w = openHousehold();
    EXPECT_TRUE(w->cmdAddFamily->isHidden());
    EXPECT_TRUE(w->cmdAddPerson->isHidden());
    pick(w, QStringLiteral("A1"));
    EXPECT_TRUE(w->cmdAddFamily->isHidden());   // Modify "Y" does not show it against Add "N"
    w->Unload();
    settle();

    // Modify refused: shown, changed on screen, stored nowhere.
    exec(QStringLiteral("Update UserProfile Set [Add] = 'Y', Modify = 'N'"));
    w = openHousehold();
    pick(w, QStringLiteral("A1"));
    w->txtFamilyName->setText(QStringLiteral("Changed"));
    pick(w, QStringLiteral("P1"));
    EXPECT_EQ(field(QStringLiteral("Family"), QStringLiteral("FamilyID"), 1, QStringLiteral("FamilyName")), QStringLiteral("Fernandes"));
    EXPECT_TRUE(w->cmdAddPerson->isHidden());
    w->Unload();
    settle();

    // View refused: a pick loads nothing and says nothing.
    exec(QStringLiteral("Update UserProfile Set View = 'N'"));
    w = openHousehold();
    pick(w, QStringLiteral("A1"));
    EXPECT_EQ(w->txtTask->text(), QString());
    EXPECT_EQ(w->txtFamilyName->text(), QString());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Household, BrowsingGoesByIdentifierAndSaysWhenThereIsNoMore)
{
    addFamilyRow(5, QStringLiteral("Zeta"));
    addFamilyRow(2, QStringLiteral("Alpha"));
    addFamilyRow(9, QStringLiteral("Mid"));
    addPersonRow(7, 5, QStringLiteral("Zed"));
    addPersonRow(3, 5, QStringLiteral("Amy"));
    frmHousehold* w = openHousehold();

    click(w->cmdNext);   // nothing pending: nothing happens
    EXPECT_TRUE(boxes.boxes().isEmpty());

    click(w->cmdAddFamily);
    typeText(w->txtFamilyName, QStringLiteral("Typed"));
    click(w->cmdPrev);   // the last family; the typed one is not stored
    EXPECT_EQ(w->txtFamilyID->text(), QStringLiteral("9"));
    EXPECT_EQ(count(QStringLiteral("Family")), 3);
    click(w->cmdFirst);
    EXPECT_EQ(w->txtFamilyID->text(), QStringLiteral("2"));
    boxes.answer(QStringLiteral("No More Records"), vbOK);
    click(w->cmdPrev);
    EXPECT_EQ(boxes.last().title, QStringLiteral("That's All"));
    click(w->cmdNext);
    EXPECT_EQ(w->txtFamilyID->text(), QStringLiteral("5"));

    // Persons of the family, by identifier, never families.
    pick(w, QStringLiteral("P7"));
    click(w->cmdFirst);
    EXPECT_EQ(w->txtPersonID->text(), QStringLiteral("3"));
    boxes.answer(QStringLiteral("No More Records"), vbOK);
    click(w->cmdFirst);
    click(w->cmdLast);
    EXPECT_EQ(w->txtPersonID->text(), QStringLiteral("7"));
}

TEST_F(Household, DeletesAskFirstAndTakeAFamilyWithItsPersons)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addFamilyRow(2, QStringLiteral("Gomes"));
    for (int i = 1; i <= 3; ++i)
        addPersonRow(i, 1, QStringLiteral("P%1").arg(i));
    exec(QStringLiteral("Insert Into Master (PersonID, MasterType, MasterID) Values (2, 'Talent', 1)"));
    frmHousehold* w = openHousehold();

    pick(w, QStringLiteral("P2"));
    boxes.answer(QStringLiteral("Person Name: P2\rFamily ID: 1\r\rAre you sure you want to Delete this Contact?"), vbNo);
    click(w->cmdDelete);
    EXPECT_EQ(count(QStringLiteral("Person")), 3);
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    boxes.answer(vbYes).answer(QStringLiteral("Person deleted."), vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(boxes.boxes().at(1).style, vbYesNo | vbQuestion);
    EXPECT_EQ(boxes.boxes().at(1).title, QString());   // the window's empty caption
    EXPECT_EQ(count(QStringLiteral("Person")), 2);
    EXPECT_EQ(count(QStringLiteral("Master")), 1);   // the links stay
    EXPECT_FALSE(w->tvFamily->Node(QStringLiteral("P2")));
    EXPECT_EQ(w->txtTask->text(), QString());

    boxes.answer(QStringLiteral("No Person to delete."), vbOK);
    click(w->cmdDelete);   // nothing loaded: the button is disabled
    EXPECT_EQ(boxes.pending(), 1);
    boxes.clear();

    pick(w, QStringLiteral("A1"));
    boxes.answer(QStringLiteral("Family : Fernandes\rNo. of persons =  2\rBe Sure, It will delete all contacts associated with this"
                                " family\rAre you sure you want to Delete this Family?"), vbYes)
        .answer(QStringLiteral("Family deleted."), vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(count(QStringLiteral("Family")), 1);
    EXPECT_EQ(count(QStringLiteral("Person")), 0);
    EXPECT_EQ(w->tvFamily->NodeCount(), 1);
}

// A store that fails half way (the attachments cannot be written) leaves
// every table as it was and the person pending, to be stored later.
TEST_F(Household, AStoreFailingHalfWayWritesNothingAndKeepsTheTask)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    exec(QStringLiteral("Insert Into Master (PersonID, MasterType, MasterID, MasterName) Values (1, 'Talent', 2, 'Cooking')"));
    exec(QStringLiteral("Insert Into Attachment Values (1, 'John', 1, 3, 'Note', '/nowhere/note.txt')"));
    // An attachment description longer than its column: the person row and
    // the links are written first, then the attachment fails.
    const QString tooLong(300, u'x');
    frmHousehold* w = openHousehold();

    // A new person: no row, no identifier given.
    pick(w, QStringLiteral("A1"));
    click(w->cmdAddPerson);
    closePopup();
    typeText(w->txtFirstName, QStringLiteral("Ann"));
    w->grdTalent->setRowChecked(0, true);
    click(w->cmdAttachment);
    w->txtAttachmentDescription->setText(tooLong);
    w->txtFilePath->setText(QStringLiteral("/nowhere/letter.pdf"));
    click(w->cmdAddAttachment);
    boxes.answer(vbOK).answer(vbOK);   // a click from outside the tree stores twice
    pick(w, QStringLiteral("P1"));
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Error No. : "))) << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().style, vbOKOnly);
    EXPECT_EQ(count(QStringLiteral("Person")), 1);
    EXPECT_EQ(count(QStringLiteral("Master")), 1);
    EXPECT_EQ(w->txtTask->text(), QStringLiteral("Save Person"));
    EXPECT_EQ(w->txtPersonID->text(), QString());
    EXPECT_EQ(w->txtPersonName->text(), QStringLiteral("Ann  "));

    // A loaded person: the row, its links and its attachments stay as stored.
    w->txtFirstName->clear();
    w->txtPersonName->clear();   // an empty name stores nothing: the user can move on
    pick(w, QStringLiteral("P1"));
    typeText(w->txtLastName, QStringLiteral("Roy"));
    w->grdTalent->setRowChecked(0, true);
    w->grdTalent->setRowChecked(1, false);
    w->grdAttachment->setCellText(0, 0, tooLong);
    boxes.answer(vbOK).answer(vbOK);
    pick(w, QStringLiteral("A1"));
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Error No. : ")));
    EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), 1, QStringLiteral("PersonName")), QStringLiteral("John"));
    EXPECT_EQ(count(QStringLiteral("Master"), QStringLiteral("MasterID = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("Master")), 1);
    EXPECT_EQ(count(QStringLiteral("Attachment"), QStringLiteral("AttachmentName = 'Note'")), 1);
    EXPECT_EQ(w->txtTask->text(), QStringLiteral("Update Person"));
    EXPECT_EQ(w->txtPersonName->text(), QStringLiteral("John  Roy"));
}

// A store whose commit fails (another desk's read keeps it out past the
// wait) leaves the window as the user left it, box by box, with the error
// told and nothing stored; moved on again once that desk lets go, it stores.
TEST_F(Household, AStoreWhoseCommitFailsLeavesTheWindowAsItWas)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    ReadAtAnotherDesk desk;
    desk.letGo();
    frmHousehold* w = openHousehold();
    const auto personName = [&] { return field(QStringLiteral("Person"), QStringLiteral("PersonID"), 1, QStringLiteral("PersonName")); };
    const auto familyName = [&] { return field(QStringLiteral("Family"), QStringLiteral("FamilyID"), 1, QStringLiteral("FamilyName")); };
    const struct {
        const char* what;
        std::function<void()> enter;
        std::function<bool()> stored;
    } stores[] = {
        {"a person changed",
         [&] {
             pick(w, QStringLiteral("P1"));
             typeText(w->txtLastName, QStringLiteral("Roy"));
         },
         [&] { return personName() == QStringLiteral("John  Roy"); }},
        {"a family changed",
         [&] {
             pick(w, QStringLiteral("A1"));
             replaceText(w->txtFamilyName, QStringLiteral("Fernandes-Roy"), true);
         },
         [&] { return familyName() == QStringLiteral("Fernandes-Roy"); }},
        {"a person added",
         [&] {
             pick(w, QStringLiteral("A1"));
             click(w->cmdAddPerson);
             closePopup();
             typePerson(w, QStringLiteral("Ann"), QStringLiteral("Roy"));
         },
         [&] { return count(QStringLiteral("Person")) == 2; }},
    };
    for (const auto& s : stores) {
        SCOPED_TRACE(s.what);
        s.enter();
        const QStringList before = shownState(w);
        const QString task = w->txtTask->text();
        ASSERT_FALSE(task.isEmpty());
        desk.hold();
        ASSERT_TRUE(desk.holding());
        boxes.answer(vbOK).answer(vbOK);
        pick(w, QStringLiteral("P1"));
        ASSERT_EQ(boxes.pending(), 0);
        EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Error No. : "))) << boxes.last().text.toStdString();
        EXPECT_FALSE(s.stored());
        EXPECT_EQ(changedWidgets(before, shownState(w)), QStringList());
        EXPECT_EQ(w->txtTask->text(), task);

        desk.letGo();
        pick(w, QStringLiteral("P1"));
        EXPECT_TRUE(s.stored());
        EXPECT_EQ(boxes.pending(), 0);
    }
}

// Another desk changes or deletes the family or person loaded here: moving on
// asks or tells, and nothing is stored over it or stored again.
TEST_F(Household, AnUpdateOverAnotherDesksChangeOrDeletionIsToldAndLosesNothing)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    const auto other = otherDesk();
    frmHousehold* w = openHousehold();
    const auto familyName = [&] { return field(QStringLiteral("Family"), QStringLiteral("FamilyID"), 1, QStringLiteral("FamilyName")); };

    // The family changed there, reloaded: the other desk's name stands.
    pick(w, QStringLiteral("A1"));
    other->Execute(QStringLiteral("Update Family Set FamilyName = 'Fernandez' Where FamilyID = 1"));
    w->txtFamilyName->setText(QStringLiteral("Fernandes-Roy"));
    boxes.answer(changedAtAnotherDesk(QStringLiteral("family")), vbNo);
    pick(w, QStringLiteral("P1"));
    EXPECT_EQ(familyName(), QStringLiteral("Fernandez"));
    EXPECT_EQ(w->txtTask->text(), QStringLiteral("Update Person"));
    // The person's links changed there, kept: this window's person is stored over it.
    other->Execute(QStringLiteral("Insert Into Master (PersonID, MasterType, MasterID, MasterName) Values (1, 'Talent', 2, 'Cooking')"));
    typeText(w->txtLastName, QStringLiteral("Roy"));
    boxes.answer(changedAtAnotherDesk(QStringLiteral("person")), vbYes);
    pick(w, QStringLiteral("A1"));
    EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), 1, QStringLiteral("PersonName")), QStringLiteral("John  Roy"));
    EXPECT_EQ(count(QStringLiteral("Master")), 0);
    // The family changed there again, kept.
    other->Execute(QStringLiteral("Update Family Set FCity = 'Goa' Where FamilyID = 1"));
    w->txtFamilyName->setText(QStringLiteral("Fernandes-Roy"));
    boxes.answer(changedAtAnotherDesk(QStringLiteral("family")), vbYes);
    pick(w, QStringLiteral("P1"));
    EXPECT_EQ(familyName(), QStringLiteral("Fernandes-Roy"));
    EXPECT_EQ(field(QStringLiteral("Family"), QStringLiteral("FamilyID"), 1, QStringLiteral("FCity")), QStringLiteral("Pune"));

    // The person deleted there: told, not stored again.
    other->Execute(QStringLiteral("Delete From Person Where PersonID = 1"));
    typeText(w->txtLastName, QStringLiteral("s"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("person")), vbOK);
    pick(w, QStringLiteral("A1"));
    EXPECT_EQ(count(QStringLiteral("Person")), 0);
    EXPECT_EQ(count(QStringLiteral("Master")), 0);
    // The family deleted there: told, not stored again.
    other->Execute(QStringLiteral("Delete From Family"));
    w->txtFamilyName->setText(QStringLiteral("Gone"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("family")), vbOK);
    click(w->cmdClose);
    EXPECT_EQ(count(QStringLiteral("Family")), 0);
    EXPECT_EQ(boxes.pending(), 0);
}

// The rights and the family's address the window keeps are read again once
// another desk has written: the person panel then shows the family's new
// address, and a right refused there holds at the next store.
TEST_F(Household, ARightOrAnAddressChangedAtAnotherDeskHoldsAtTheNextStore)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    rights(QStringLiteral("Student"), {QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y")});
    const auto other = otherDesk();
    const auto lastName = [&] { return field(QStringLiteral("Person"), QStringLiteral("PersonID"), 1, QStringLiteral("LastName")); };
    frmHousehold* w = openHousehold();

    pick(w, QStringLiteral("P1"));
    EXPECT_EQ(w->lblAddress[2]->text(), QStringLiteral("Pune -  ()"));
    other->Execute(QStringLiteral("Update Family Set FCity = 'Goa' Where FamilyID = 1"));
    typeText(w->txtLastName, QStringLiteral("Roy"));
    click(w->cmdAddPerson);
    closePopup();
    EXPECT_EQ(lastName(), QStringLiteral("Roy"));
    EXPECT_EQ(w->lblAddress[2]->text(), QStringLiteral("Goa -  ()"));

    pick(w, QStringLiteral("P1"));
    other->Execute(QStringLiteral("Update UserProfile Set Modify = 'N'"));
    typeText(w->txtLastName, QStringLiteral("s"));
    boxes.answer(QStringLiteral("You may not modify persons: the changes are not saved."), vbOK);
    pick(w, QStringLiteral("A1"));
    EXPECT_EQ(lastName(), QStringLiteral("Roy"));
    EXPECT_EQ(boxes.pending(), 0);
}

// A person added to the family or deleted from it at another desk since the
// window read the family, or while the delete's question is up, goes only
// once the user has been told and goes on; told to reload, nothing is deleted.
TEST_F(Household, AFamilyDeleteTakesNoPersonChangedAtAnotherDeskUnasked)
{
    const QString question = QStringLiteral("Family : Fernandes\rNo. of persons =  %1\rBe Sure, It will delete all contacts"
                                            " associated with this family\rAre you sure you want to Delete this Family?");
    struct Case {
        const char* atOtherDesk;
        int answer;
        int familiesLeft, personsLeft;
        bool beforeDelete = false;   // while the family is shown, before Delete is pressed
    } cases[] = {
        {"Insert Into Person (PersonID, FamilyID, PersonName) Values (9, 1, 'Ann')", vbNo, 1, 3},
        {"Insert Into Person (PersonID, FamilyID, PersonName) Values (9, 1, 'Ann')", vbYes, 0, 0},
        {"Delete From Person Where PersonID = 2", vbNo, 1, 1},
        {"Update Person Set FamilyID = 2 Where PersonID = 2", vbYes, 0, 1},
        {"Insert Into Person (PersonID, FamilyID, PersonName) Values (9, 1, 'Ann')", vbNo, 1, 3, true},
        {"Insert Into Person (PersonID, FamilyID, PersonName) Values (9, 1, 'Ann')", vbYes, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atOtherDesk);
        exec(QStringLiteral("Delete From Person"));
        exec(QStringLiteral("Delete From Family"));
        addFamilyRow(1, QStringLiteral("Fernandes"));
        addFamilyRow(2, QStringLiteral("Gomes"));
        addPersonRow(1, 1, QStringLiteral("John"));
        addPersonRow(2, 1, QStringLiteral("Mary"));
        const auto other = otherDesk();
        frmHousehold* w = openHousehold();
        pick(w, QStringLiteral("A1"));
        if (c.beforeDelete)
            other->Execute(QLatin1String(c.atOtherDesk));
        boxes.clear();
        boxes.answer(vbYes, [&] {
                 if (!c.beforeDelete)
                     other->Execute(QLatin1String(c.atOtherDesk));
             })
            .answer(changedAtAnotherDeskAtDelete(QStringLiteral("family")), c.answer);
        if (c.answer == vbYes)
            boxes.answer(QStringLiteral("Family deleted."), vbOK);
        click(w->cmdDelete);
        EXPECT_EQ(boxes.boxes().at(0).text, question.arg(2));
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(count(QStringLiteral("Family")), c.familiesLeft + 1);
        EXPECT_EQ(count(QStringLiteral("Person")), c.personsLeft);
        w->Unload();
    }
}

// The delete questions hold no read of the file open: another desk saves
// while they wait for an answer.
TEST_F(Household, TheDeleteQuestionsLeaveTheFileFreeForAnotherDesk)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    OtherDeskAtBoxes desk(otherDesk());
    ScopedDialogs use(desk);
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("P1"));
    desk.answer(QStringLiteral("Person Name: John\rFamily ID: 1\r\rAre you sure you want to Delete this Contact?"), vbNo);
    click(w->cmdDelete);
    pick(w, QStringLiteral("A1"));
    desk.answer(QStringLiteral("Family : Fernandes\rNo. of persons =  1\rBe Sure, It will delete all contacts associated with this"
                               " family\rAre you sure you want to Delete this Family?"),
                vbNo);
    click(w->cmdDelete);
    EXPECT_EQ(desk.saves, 2);
    EXPECT_EQ(desk.locked, 0);
    EXPECT_EQ(count(QStringLiteral("Person")), 1);
}

// Moving through the tree only looks: every row stays as stored, an empty
// Authority among them, until the user changes that person.
TEST_F(Household, ViewingRecordsStoresNothingAndAChangedPersonIsStoredWhole)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addFamilyRow(2, QStringLiteral("D'Souza"));
    addPersonRow(1, 1, QStringLiteral("John"));
    addPersonRow(2, 1, QStringLiteral("Mary"));
    addPersonRow(4, 2, QStringLiteral("Ann"));
    exec(QStringLiteral("Update Person Set DOB = ? Where PersonID = 1"), {QDateTime(QDate(1980, 3, 14), QTime(), Qt::UTC)});
    // The picker then gives its box the date as the load shows it.
    exec(QStringLiteral("Update Options Set OT16 = 'dd-mm-yyyy'"));
    const auto stored = [&] { return storedRows({"Family", "Person", "Master", "Attachment"}); };
    const QStringList before = stored();
    frmHousehold* w = openHousehold();
    for (const char* key : {"P1", "P2", "A1", "P4", "A2", "P1"}) {
        pick(w, QLatin1String(key));
        settle();
    }
    EXPECT_EQ(w->cboAuthority->currentText(), QStringLiteral("Contact"));
    EXPECT_EQ(stored(), before);

    // A date's calendar dropped down and closed again, the date kept,
    // changes nothing either, though it adds its own boxes to the picker.
    pick(w, QStringLiteral("P1"));
    settle();
    const qsizetype pickerChildren = w->dtpDOB->children().size();
    QTest::mouseClick(w->dtpDOB, Qt::LeftButton, {}, QPoint(w->dtpDOB->width() - 4, w->dtpDOB->height() / 2));
    settle();
    ASSERT_GT(w->dtpDOB->children().size(), pickerChildren);
    if (QWidget* calendar = QApplication::activePopupWidget())
        QTest::keyClick(calendar, Qt::Key_Escape);
    settle();
    pick(w, QStringLiteral("P2"));
    settle();
    EXPECT_EQ(stored(), before);

    pick(w, QStringLiteral("P2"));
    typeText(w->txtMobile, QStringLiteral("98"));
    pick(w, QStringLiteral("P4"));
    EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), 2, QStringLiteral("Mobile")), QStringLiteral("98"));
    EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), 2, QStringLiteral("Authority")), QStringLiteral("Contact"));
    EXPECT_TRUE(field(QStringLiteral("Person"), QStringLiteral("PersonID"), 1, QStringLiteral("Authority")).isNull());
}

// An update writes the family and the envelope number as the panel shows
// them, whether they changed or not: an empty box stores 0, as it always has.
TEST_F(Household, AnUpdateWritesTheFamilyAndTheEnvelopeNumberAsShown)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addFamilyRow(2, QStringLiteral("Gomes"));
    addPersonRow(1, 1, QStringLiteral("Ann"));
    addPersonRow(2, 1, QStringLiteral("Ben"));
    addPersonRow(3, 1, QStringLiteral("Cy"));
    exec(QStringLiteral("Update Person Set EnvNo = 5 Where PersonID In (2, 3)"));
    frmHousehold* w = openHousehold();
    struct Case {
        double person;
        QString envNo, family;   // typed, chosen ("" leaves it)
        double storedEnvNo, storedFamily;
    };
    const Case cases[] = {{1, QString(), QString(), 0, 1},
                          {2, QStringLiteral("7"), QStringLiteral("Gomes"), 7, 2},
                          {3, QStringLiteral("5"), QString(), 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.person);
        pick(w, QStringLiteral("P") + QString::number(c.person));
        w->txtMobile->setText(QStringLiteral("98") + QString::number(c.person));
        w->txtEnvNo->setText(c.envNo);
        if (!c.family.isEmpty()) {
            click(w->cmdAdd[8]);
            chooseComboItem(w->cboFamilyName, c.family);
            click(w->cmdAdd[9]);
            closePopup();
        }
        pick(w, QStringLiteral("A1"));
        EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), c.person, QStringLiteral("Mobile")),
                  QStringLiteral("98") + QString::number(c.person));
        EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), c.person, QStringLiteral("EnvNo")), QVariant(c.storedEnvNo));
        EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), c.person, QStringLiteral("FamilyID")), QVariant(c.storedFamily));
    }
    EXPECT_EQ(count(QStringLiteral("Person")), 3);
}

TEST_F(Household, ALoadFindingNoRowLeavesNothingPending)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("A1"));
    boxes.answer(QStringLiteral("This family was deleted in another window or at another desk since it was listed."), vbOK)
        .answer(QStringLiteral("This person was deleted in another window or at another desk since it was listed."), vbOK);
    w->ModifyFields(42);
    EXPECT_EQ(w->txtTask->text(), QString());
    EXPECT_EQ(w->txtFamilyName->text(), QString());
    EXPECT_FALSE(w->fraFamily->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    w->ModifyPerson(42);
    EXPECT_EQ(w->txtTask->text(), QString());
    EXPECT_FALSE(w->fraPerson->isEnabled());
}

// The record shown is deleted, at another desk or in another window, while
// the focus is elsewhere: entering the tree again, which loads it again (on
// the focus and on the click), says so once, and the panel is left empty.
TEST_F(Household, ARecordGoneWhenTheTreeLoadsItAgainIsToldOnce)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    addFamilyRow(2, QStringLiteral("Gomes"));
    addPersonRow(2, 2, QStringLiteral("Mary"));
    const auto other = otherDesk();
    const struct {
        const char* key;
        const char* gone;
        bool atAnotherDesk;
        QString box;
    } cases[] = {
        {"A1", "Delete From Family Where FamilyID = 1", true,
         QStringLiteral("This family was deleted at another desk since it was opened.")},
        {"P2", "Delete From Person Where PersonID = 2", false,
         QStringLiteral("This person was deleted in another window since it was opened.")},
    };
    frmHousehold* w = openHousehold();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        pick(w, QLatin1String(c.key));
        ASSERT_FALSE(w->txtTask->text().isEmpty());
        focus(w->cmdAddFamily);
        (c.atAnotherDesk ? *other : db()).Execute(QLatin1String(c.gone));
        boxes.clear();
        boxes.answer(c.box, vbOK);
        pick(w, QLatin1String(c.key));
        settle();
        EXPECT_EQ(boxes.messages(), QStringList{c.box});
        EXPECT_EQ(w->txtTask->text(), QString());
        EXPECT_FALSE(w->cmdDelete->isEnabled());
    }
}

// The group details road: a new window loads a record, then shows; the
// record stays on view.
TEST_F(Household, ARecordLoadedBeforeShowingStaysOnView)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    auto* w = static_cast<frmHousehold*>(forms::newForm(QStringLiteral("frmHousehold")));
    w->Load();
    w->tvFamily->setSelectedKey(QStringLiteral("A1"));
    w->ModifyPerson(1);
    w->Show();
    settle();
    EXPECT_EQ(w->txtTask->text(), QStringLiteral("Update Person"));
    EXPECT_EQ(w->txtFirstName->text(), QStringLiteral("John"));
    EXPECT_TRUE(w->fraPerson->isVisible());
}

TEST_F(Household, EmployerAndOccupationOfferStoredValuesOnly)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    const QString insert = QStringLiteral("Insert Into Person (PersonID, FamilyID, PersonName, Employer, Occupation) Values ");
    exec(insert + QStringLiteral("(1, 1, 'A', 'Tata', 'Nurse')"));
    exec(insert + QStringLiteral("(2, 1, 'B', 'Infosys', 'Nurse')"));
    exec(insert + QStringLiteral("(3, 1, 'C', Null, '')"));
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("P3"));
    QStringList employers, occupations;
    for (int i = 0; i < w->cboEmployer->count(); ++i)
        employers << w->cboEmployer->itemText(i);
    for (int i = 0; i < w->cboOccupation->count(); ++i)
        occupations << w->cboOccupation->itemText(i);
    EXPECT_EQ(employers, (QStringList{QStringLiteral("Infosys"), QStringLiteral("Tata")}));
    EXPECT_EQ(occupations, QStringList{QStringLiteral("Nurse")});
    EXPECT_EQ(w->cboEmployer->currentText(), QString());
}

// An update keeps, adds and drops the links as ticked, whatever case a
// kind was stored in; a kind no grid shows is left alone.
TEST_F(Household, AnUpdateKeepsAddsAndDropsTheLinksAsTicked)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    const QString link = QStringLiteral("Insert Into Master (PersonID, MasterType, MasterID, MasterName) Values (1, ?, ?, ?)");
    exec(link, {QStringLiteral("talent"), 1, QStringLiteral("Guitar")});
    exec(link, {QStringLiteral("Need"), 1, QStringLiteral("Prayer")});
    exec(link, {QStringLiteral("Person Group Joined"), 2, QStringLiteral("Youth")});
    exec(link, {QStringLiteral("Pledge"), 7, QStringLiteral("Other")});
    const auto links = [&] {
        QStringList out;
        auto rs = db().OpenRecordset(QStringLiteral("Select MasterType, MasterID, PersonName From Master Order By MasterType, MasterID"));
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString() + u'|' + rs->Fields(1).Value().toString() + u'|' + rs->Fields(2).Value().toString();
        return out;
    };
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("P1"));
    ASSERT_TRUE(w->grdTalent->RowChecked(0));
    ASSERT_TRUE(w->grdNeed->RowChecked(0));
    ASSERT_TRUE(w->grdPersonGroupJoined->RowChecked(1));
    w->grdTalent->setRowChecked(1, true);
    w->grdNeed->setRowChecked(0, false);
    w->grdPersonGroupInterested->setRowChecked(0, true);
    typeText(w->txtLastName, QStringLiteral("Roy"));
    pick(w, QStringLiteral("A1"));
    EXPECT_EQ(links(), (QStringList{QStringLiteral("Person Group Interested|1|John  Roy"),
                                    QStringLiteral("Person Group Joined|2|John  Roy"), QStringLiteral("Pledge|7|John  Roy"),
                                    QStringLiteral("talent|1|John  Roy"), QStringLiteral("Talent|2|John  Roy")}));

    // The name unchanged, a link holding another one takes it all the same.
    exec(QStringLiteral("Update Master Set PersonName = 'Old' Where MasterType = 'Pledge'"));
    pick(w, QStringLiteral("P1"));
    typeText(w->txtMobile, QStringLiteral("98"));
    pick(w, QStringLiteral("A1"));
    EXPECT_EQ(links().filter(QStringLiteral("Pledge")), QStringList{QStringLiteral("Pledge|7|John  Roy")});
}

// After any change of a field's palette, the next reset gives every field of
// the window the field colour, box by box, as setting each anew would.
TEST_F(Household, TheFieldColoursComeBackWhateverChangedAPalette)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("P1"));
    const auto holdsFieldColour = [&](QWidget* f) {
        const QColor colour = forms::toQColor(FieldColourValue());
        auto* c = qobject_cast<QComboBox*>(f);
        for (const QPalette::ColorRole role : c && !c->isEditable() ? QList{QPalette::Window, QPalette::Button} : QList{QPalette::Base})
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                if (f->palette().color(group, role) != colour)
                    return false;
        return true;
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const QList<Change> changes{
        {"a box focused", [&] { focus(w->txtMobile); }},
        {"a combo focused", [&] { focus(w->cboEmployer); }},
        {"colours given from outside", [&] {
             forms::setBackColor(w->txtEmailHome, 0x0000FF);
             forms::setBackColor(w->cboGender, 0x00FF00);
             forms::setBackColor(w->txtFZipCode, 0xFF0000);
         }},
        {"the field colour changed", [&] { session().FieldColour = QStringLiteral("12632256"); }},
        {"the window's palette changed", [&] {
             QPalette p = w->palette();
             p.setColor(QPalette::Base, Qt::yellow);
             p.setColor(QPalette::Window, Qt::cyan);
             w->setPalette(p);
         }},
    };
    for (const Change& change : changes) {
        change.make();
        pick(w, QStringLiteral("P1"));
        for (QWidget* f : w->findChildren<QWidget*>()) {
            if (f->window() != w->window() || qobject_cast<QComboBox*>(f->parentWidget()))
                continue;
            if (qobject_cast<QLineEdit*>(f) || qobject_cast<QComboBox*>(f)) {
                EXPECT_TRUE(holdsFieldColour(f)) << change.what << ": " << f->objectName().toStdString();
            }
        }
    }
}

// A combo's list kept closed through a store and a load opens again with its
// box's state: it takes a click once the panel is open, none while locked.
TEST_F(Household, AListOpensWithItsBoxsStateAfterAStoreAndALoad)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    addPersonRow(2, 1, QStringLiteral("Mary"));
    exec(QStringLiteral("Insert Into Membership (MembershipID, MembershipName) Values (5, 'Associate')"));
    frmHousehold* w = openHousehold();
    for (const auto& [key, id, membership] : {std::tuple{"P1", 1, "Full"}, std::tuple{"P2", 2, "Associate"}, std::tuple{"P1", 1, "Associate"}}) {
        pick(w, QLatin1String(key));
        chooseComboItem(w->cboMembershipName, QLatin1String(membership));
        EXPECT_EQ(w->cboMembershipName->currentText(), QLatin1String(membership));
        pick(w, QStringLiteral("A1"));
        EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), id, QStringLiteral("MembershipName")),
                  QLatin1String(membership));
    }
    // A click where the tree has no node stores the person and leaves the panel locked.
    pick(w, QStringLiteral("P2"));
    typeText(w->txtLastName, QStringLiteral("Roy"));
    w->tvFamily->clearSelection();
    QTest::mouseClick(w->tvFamily->viewport(), Qt::LeftButton, {}, QPoint(4, w->tvFamily->viewport()->height() - 4));
    settle();
    EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), 2, QStringLiteral("LastName")), QStringLiteral("Roy"));
    ASSERT_TRUE(w->fraPerson->isVisible());
    ASSERT_FALSE(w->cboMembershipName->isEnabled());
    w->cboMembershipName->showPopup();
    settle();
    EXPECT_FALSE(w->cboMembershipName->view()->isEnabled());
    closePopup();
}

// A grid's scroll bar, hidden through a lock, shows with the panel's state
// whether it comes up while the panel is locked or once it is open again,
// and follows the panel's later locks and unlocks.
TEST_F(Household, AScrollBarShownAfterAStoreTakesThePanelsState)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    addPersonRow(2, 1, QStringLiteral("Mary"));
    for (const bool whileLocked : {true, false}) {
        SCOPED_TRACE(whileLocked ? "shown while locked" : "shown once open");
        frmHousehold* w = openHousehold();
        pick(w, QStringLiteral("P1"));
        QScrollBar* bar = w->grdDates->verticalScrollBar();
        w->grdDates->Clear();
        settle();
        ASSERT_FALSE(bar->isVisible());
        // A click where the tree has no node stores the person and locks the panel.
        w->tvFamily->clearSelection();
        QTest::mouseClick(w->tvFamily->viewport(), Qt::LeftButton, {}, QPoint(4, w->tvFamily->viewport()->height() - 4));
        settle();
        ASSERT_FALSE(w->fraPerson->isEnabled());
        const auto fill = [&] {
            for (int r = 0; r < 60; ++r)
                w->grdDates->AddItem(QStringLiteral("01-01-2020\tRow %1").arg(r));
            w->grdDates->setRedraw(true);
            settle();
            ASSERT_TRUE(bar->isVisible());
        };
        if (whileLocked) {
            fill();
            EXPECT_FALSE(bar->isEnabled());
        }
        pick(w, QStringLiteral("P2"));
        ASSERT_TRUE(w->fraPerson->isEnabled());
        if (!whileLocked)
            fill();
        EXPECT_TRUE(bar->isEnabled());
        w->tvFamily->clearSelection();
        QTest::mouseClick(w->tvFamily->viewport(), Qt::LeftButton, {}, QPoint(4, w->tvFamily->viewport()->height() - 4));
        settle();
        EXPECT_FALSE(bar->isEnabled());
        pick(w, QStringLiteral("P1"));
        EXPECT_TRUE(bar->isEnabled());
        w->Unload();
        settle();
    }
}

TEST_F(Household, EntryFieldsComposeFilterAndTidy)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("A1"));
    click(w->cmdAddPerson);
    closePopup();
    EXPECT_EQ(w->cboTitle->currentText(), QStringLiteral("Bishop"));   // the first title, taken on focus
    w->cboTitle->setEditText(QString());

    typeText(w->txtFirstName, QStringLiteral("j'o#[h]n"));   // the apostrophe of a name stays
    EXPECT_EQ(w->txtFirstName->text(), QStringLiteral("j'ohn"));
    EXPECT_EQ(w->txtSalutation->text(), QStringLiteral(" j'ohn "));   // no title: a leading blank
    w->txtFirstName->setText(QStringLiteral("  mARY ann "));
    focus(w->txtFirstName);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(w->txtFirstName->text(), QStringLiteral("Mary Ann"));
    EXPECT_EQ(w->txtPersonName->text(), QStringLiteral("Mary Ann  "));   // the composed names follow the tidy
    EXPECT_EQ(w->txtSalutation->text(), QStringLiteral(" Mary Ann "));
    typeText(w->txtMobile, QStringLiteral("98x"));
    EXPECT_EQ(w->txtMobile->text(), QStringLiteral("98x"));
    typeText(w->txtDOB, QStringLiteral("1.2a/"));
    EXPECT_EQ(w->txtDOB->text(), QStringLiteral("12/"));

    const QList<QPair<QString, QString>> titles{{QStringLiteral("Mrs."), QStringLiteral("Female")},
                                                {QStringLiteral("Ms."), QStringLiteral("Female")},
                                                {QStringLiteral("mrs."), QStringLiteral("Male")},
                                                {QStringLiteral("Mrs"), QStringLiteral("Male")},
                                                {QString(), QStringLiteral("Male")}};
    for (const auto& [title, gender] : titles) {
        forms::setListIndex(w->cboTitle, -1);
        w->cboTitle->setEditText(title);
        int key = vbKeyReturn;
        w->hooks(w->cboTitle).KeyDown(key, 0);
        EXPECT_EQ(w->cboGender->currentText(), gender) << title.toStdString();
    }
}

TEST_F(Household, AddButtonsOpenTheListsAndActivationRefillsThem)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("A1"));
    click(w->cmdAddPerson);
    closePopup();
    w->cmdAdd[0]->click();
    settle();
    auto* list = newest<MemberListForm>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->formName(), QStringLiteral("frmMaritalStatus"));
    EXPECT_EQ(w->LastMasterOpened(), 3);
    exec(QStringLiteral("Insert Into MaritalStatus Values (2, 'Single')"));
    list->Unload();
    settle();
    showActive(w);
    settle();
    EXPECT_EQ(w->cboMaritalStatus->count(), 2);
    EXPECT_EQ(forms::ListIndex(w->cboMaritalStatus), -1);

    w->cmdAdd[1]->click();
    settle();
    EXPECT_EQ(newest<MemberListForm>()->formName(), QStringLiteral("frmTalent"));
    w->cmdAdd[5]->click();   // the attendance grids open nothing
    settle();
    EXPECT_EQ(newest<MemberListForm>()->formName(), QStringLiteral("frmTalent"));
    EXPECT_EQ(w->LastMasterOpened(), 8);
}

TEST_F(Household, AttendanceIsSplitAtToday)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    const QDate today = QDate::currentDate();
    auto at = [](const QDate& d) { return QDateTime(d, QTime(0, 0), Qt::UTC); };
    const QList<std::tuple<QDate, QString, double>> rows{
        {today.addDays(-10), QStringLiteral("Old"), 1}, {today, QStringLiteral("Today"), 2},
        {today.addDays(-1), QStringLiteral("Yesterday"), 3}, {today.addDays(5), QStringLiteral("Later"), 4},
        {today.addDays(1), QStringLiteral("Tomorrow"), 5}};
    for (const auto& [d, name, id] : rows)
        exec(QStringLiteral("Insert Into Attendance (PersonID, [Date], EventName, ServiceName, AttendanceID) Values (1, ?, ?, 'Sunday', ?)"),
             {at(d), name, id});
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("P1"));
    QStringList history, schedule;
    for (int r = 0; r < w->grdAttendanceHistory->Rows(); ++r)
        history << w->grdAttendanceHistory->CellText(r, 1);
    for (int r = 0; r < w->grdAttendanceSchedule->Rows(); ++r)
        schedule << w->grdAttendanceSchedule->CellText(r, 1);
    EXPECT_EQ(history, (QStringList{QStringLiteral("Today"), QStringLiteral("Yesterday"), QStringLiteral("Old")}));
    EXPECT_EQ(schedule, (QStringList{QStringLiteral("Tomorrow"), QStringLiteral("Later")}));
    EXPECT_EQ(w->grdAttendanceHistory->RowData(0), 2);
    EXPECT_EQ(w->grdAttendanceHistory->CellText(0, 0), today.toString(QStringLiteral("dd/MM/yyyy")));   // the display format
}

TEST_F(Household, AttachmentsOpenWithTheDesktopNeverAsPrograms)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    const QString doc = programFolder.file(QStringLiteral("note.txt"));
    const QString script = programFolder.file(QStringLiteral("run.sh"));
    for (const QString& f : {doc, script}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    exec(QStringLiteral("Insert Into Attachment Values (1, 'John', 1, 3, 'Note', ?)"), {doc});
    exec(QStringLiteral("Insert Into Attachment Values (1, 'John', 1, 4, 'Script', ?)"), {script});
    exec(QStringLiteral("Insert Into Attachment Values (1, 'John', 1, 5, 'Gone', '/nowhere/gone.txt')"));
    QList<QUrl> opened;
    frmHousehold::setFileOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("P1"));
    ASSERT_EQ(w->grdAttachment->Rows(), 3);
    auto clickCell = [&](int row, int col) {
        w->grdAttachment->RowColSet(row, col);
        emit w->grdAttachment->Click();
    };
    clickCell(0, 3);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(doc)});
    boxes.answer(vbOK);
    clickCell(1, 3);
    EXPECT_TRUE(boxes.last().text.contains(QLatin1String("is a program")));
    clickCell(2, 3);   // a file that is gone: nothing
    clickCell(0, 0);   // a text cell: nothing
    EXPECT_EQ(opened.size(), 1);

    boxes.answer(QStringLiteral("Are you sure to remove this File from attachments List \rScript\rLocated At : ") + script +
                     QStringLiteral("\rRemoving will not physically delete the file, you may attach it later on"),
                 vbYes);
    clickCell(1, 4);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Remove This File...?"));
    EXPECT_EQ(w->grdAttachment->Rows(), 2);
    boxes.fileName(QString());   // a cancelled Browse changes nothing
    clickCell(0, 2);
    EXPECT_EQ(w->grdAttachment->CellText(0, 1), doc);
    pick(w, QStringLiteral("A1"));
    EXPECT_EQ(count(QStringLiteral("Attachment")), 2);
    EXPECT_EQ(count(QStringLiteral("Attachment"), QStringLiteral("AttachmentID = 3")), 1);
    EXPECT_TRUE(QFile::exists(script));
}

// The family selected before is not the one shown: Add Person right after
// Add Family stores the new family and files the person under it.
TEST_F(Household, AddPersonAfterAddFamilyFilesThePersonUnderTheNewFamily)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("A1"));
    EXPECT_EQ(w->txtFamilyID1->text(), QStringLiteral("1"));
    click(w->cmdAddFamily);
    typeText(w->txtFamilyName, QStringLiteral("Pereira"));
    w->cboFCity->setEditText(QStringLiteral("Goa"));
    click(w->cmdAddPerson);
    closePopup();
    EXPECT_EQ(value(QStringLiteral("Select FamilyName From Family Where FamilyID = 2")), QStringLiteral("Pereira"));
    EXPECT_EQ(w->txtFamilyID1->text(), QStringLiteral("2"));
    EXPECT_FALSE(w->fraSelectFamily->isVisible());
    typePerson(w, QStringLiteral("Rita"), QStringLiteral("Pereira"));
    click(w->cmdClose);
    EXPECT_EQ(CDbl(value(QStringLiteral("Select FamilyID From Person Where FirstName = 'Rita'"))), 2);
}

TEST_F(Household, CloseStoresWhatIsPending)
{
    frmHousehold* w = openHousehold();
    click(w->cmdAddFamily);
    typeText(w->txtFamilyName, QStringLiteral("Gomes"));
    click(w->cmdClose);
    EXPECT_EQ(value(QStringLiteral("Select FamilyName From Family Where FamilyID = 1")), QStringLiteral("Gomes"));
    EXPECT_FALSE(newest<frmHousehold>());
}

} // namespace palvo::test::members

namespace palvo::test::members {

namespace {

// How a name reaches a box: key by key, an input method's commit, a paste.
enum class Way { Typed, Committed, Pasted };

void enterText(QLineEdit* box, const QString& text, Way way)
{
    focus(box);
    box->selectAll();
    if (way == Way::Typed)
        typeText(text);
    else if (way == Way::Committed)
        commitText(nullptr, text);
    else
        pasteText(nullptr, text);
}

// A loaded date shows whole in its box: the first digit is never scrolled
// out of sight.
TEST_F(Household, ALoadedDateShowsWholeInItsBox)
{
    addFamilyRow(1, QStringLiteral("Kumar"));
    addPersonRow(1, 1, QStringLiteral("John"));
    exec(QStringLiteral("Update Person Set DOB = ?, DOM = ? Where PersonID = 1"),
         {QDateTime(QDate(1978, 2, 14), QTime(), Qt::UTC), QDateTime(QDate(2008, 11, 28), QTime(), Qt::UTC)});
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("P1"));
    settle();
    for (QLineEdit* box : {w->txtDOB, w->txtDOM}) {
        SCOPED_TRACE(box->objectName().toStdString());
        ASSERT_EQ(box->text().size(), 10);
        box->grab();   // laid out and painted as shown; the cursor stands at the end
        // The first character stands at the box's left edge.
        EXPECT_EQ(box->cursorPositionAt(QPoint(box->contentsRect().left() + 4, box->height() / 2)), 0);
    }
}

} // namespace

// Names in any script, however they are entered, compose the full name; the
// person and its links are stored under it, and a changed name reaches the
// links kept from before.
TEST_F(Household, NamesInAnyScriptComposeTheFullNameHoweverEntered)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    const struct { const char* script; const char* first; const char* last; const char* renamed; } names[] = {
        {"Malayalam", "ജോസഫ്", "പുത്തൻപുരയ്ക്കൽ", "മേരി"},
        {"Tamil", "முருகன்", "சுப்பிரமணியம்", "வள்ளி"},
        {"Devanagari", "राजेश", "शर्मा", "सीता"},
    };
    double id = 0;
    for (const Way way : {Way::Typed, Way::Committed, Way::Pasted})
        for (const auto& n : names) {
            const QString first = QString::fromUtf8(n.first), last = QString::fromUtf8(n.last);
            SCOPED_TRACE(std::string(n.script) + (way == Way::Typed ? " typed" : way == Way::Committed ? " committed" : " pasted"));
            frmHousehold* w = openHousehold();
            pick(w, QStringLiteral("A1"));
            click(w->cmdAddPerson);
            closePopup();
            w->cboTitle->setEditText(QStringLiteral("Mr."));
            enterText(w->txtFirstName, first, way);
            enterText(w->txtLastName, last, way);
            EXPECT_EQ(w->txtPersonName->text(), first + QStringLiteral("  ") + last);
            EXPECT_EQ(w->txtPrefferedName->text(), first + u' ' + last);
            EXPECT_EQ(w->txtSalutation->text(), QStringLiteral("Mr. ") + first + u' ' + last);
            w->grdTalent->setRowChecked(0, true);
            click(w->cmdClose);
            ++id;
            EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), id, QStringLiteral("PersonName")),
                      first + QStringLiteral("  ") + last);
            EXPECT_EQ(value(QStringLiteral("Select PersonName From Master Where PersonID = ?"), {id}),
                      first + QStringLiteral("  ") + last);

            w = openHousehold();
            pick(w, QStringLiteral("P") + QString::number(id));
            enterText(w->txtFirstName, QString::fromUtf8(n.renamed), way);
            click(w->cmdClose);
            const QString renamed = QString::fromUtf8(n.renamed) + QStringLiteral("  ") + last;
            EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), id, QStringLiteral("PersonName")), renamed);
            EXPECT_EQ(value(QStringLiteral("Select PersonName From Master Where PersonID = ?"), {id}), renamed);
        }
}

// The address combos complete a beginning in any script, however entered.
TEST_F(Household, CombosCompleteInAnyScriptHoweverEntered)
{
    const struct { const char* city; const char* start; } cities[] = {
        {"കൊച്ചി", "കൊ"}, {"சென்னை", "செ"}, {"दिल्ली", "दि"}};
    double id = 0;
    for (const auto& c : cities)
        exec(QStringLiteral("Insert Into Family (FamilyID, FamilyName, FCity) Values (?, 'F', ?)"), {++id, QString::fromUtf8(c.city)});
    frmHousehold* w = openHousehold();
    click(w->cmdAddFamily);
    QLineEdit* edit = w->cboFCity->lineEdit();
    for (const Way way : {Way::Typed, Way::Committed, Way::Pasted})
        for (const auto& c : cities) {
            SCOPED_TRACE(std::string(c.city) + (way == Way::Typed ? " typed" : way == Way::Committed ? " committed" : " pasted"));
            edit->clear();
            enterText(edit, QString::fromUtf8(c.start), way);
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.city));
            EXPECT_EQ(edit->selectedText(), QString::fromUtf8(c.city).mid(QString::fromUtf8(c.start).size()));
        }
}

// A person whose name parts were typed and rubbed out is not stored, and
// the window says so; a panel left untouched moves on quietly.
TEST_F(Household, ARefusedSaveSaysWhy)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("A1"));
    click(w->cmdAddPerson);
    closePopup();
    typeText(w->txtFirstName, QStringLiteral("A"));
    pressKey(Qt::Key_Backspace);
    boxes.answer(QStringLiteral("First Name and Last Name are empty: the person is not saved."), vbOK);
    pick(w, QStringLiteral("A1"));
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(count(QStringLiteral("Person")), 0);

    click(w->cmdAddFamily);
    click(w->cmdClose);   // nothing typed: nothing to say
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(count(QStringLiteral("Family")), 1);
}

// A picker keeps the date of the person shown before when the next one has
// none: dropping its calendar, moving in it and leaving with Escape, or
// passing the picker with Tab, puts nothing into the person's box, and a
// person only looked at is not stored. A day taken in the calendar, the one
// it shows included, is the person's.
TEST_F(Household, ADateNeverMovesFromOnePersonToAnother)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    addPersonRow(2, 1, QStringLiteral("Mary"));
    addPersonRow(3, 1, QStringLiteral("Ann"));
    exec(QStringLiteral("Update Person Set DOB = ?, MemberSince = ? Where PersonID = 1"),
         {QDateTime(QDate(1980, 3, 14), QTime(), Qt::UTC), QDateTime(QDate(2001, 6, 1), QTime(), Qt::UTC)});
    const auto persons = [&] { return storedRows({"Person"}); };
    const QStringList before = persons();
    frmHousehold* w = openHousehold();
    // The dropped calendar's days, which take its keys.
    const auto dropCalendar = [](forms::DatePicker* picker) -> QWidget* {
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
        settle();
        QWidget* popup = QApplication::activePopupWidget();
        auto* calendar = popup ? popup->findChild<QCalendarWidget*>() : nullptr;
        EXPECT_TRUE(calendar);
        return calendar ? (calendar->focusProxy() ? calendar->focusProxy() : calendar) : nullptr;
    };
    for (forms::DatePicker* picker : {w->dtpDOB, w->dtpMemberSince}) {
        SCOPED_TRACE(picker->objectName().toStdString());
        pick(w, QStringLiteral("P1"));
        pick(w, QStringLiteral("P2"));
        const QDate kept = picker->date();
        QWidget* calendar = dropCalendar(picker);
        if (!calendar)
            return;
        QTest::keyClick(calendar, Qt::Key_Right);
        QTest::keyClick(calendar, Qt::Key_Escape);
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(picker->date(), kept);   // Escape took back the day moved to
        pick(w, QStringLiteral("P3"));
        EXPECT_EQ(persons(), before);
    }

    // A new person, the empty date box passed with Tab and the picker left.
    pick(w, QStringLiteral("P1"));
    click(w->cmdAddPerson);
    closePopup();
    typePerson(w, QStringLiteral("Tom"), QStringLiteral("Fernandes"));
    focus(w->txtDOB);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(keyTarget(), w->dtpDOB);
    pressKey(Qt::Key_Tab);
    pick(w, QStringLiteral("A1"));
    ASSERT_EQ(count(QStringLiteral("Person")), 4);
    EXPECT_TRUE(field(QStringLiteral("Person"), QStringLiteral("PersonID"), 4, QStringLiteral("DOB")).isNull());
    EXPECT_EQ(persons().mid(0, 3), before);

    // Twins: the day the calendar shows, taken with Enter, is stored.
    pick(w, QStringLiteral("P1"));
    pick(w, QStringLiteral("P2"));
    QWidget* calendar = dropCalendar(w->dtpDOB);
    ASSERT_TRUE(calendar);
    QTest::keyClick(calendar, Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    pick(w, QStringLiteral("P3"));
    EXPECT_EQ(field(QStringLiteral("Person"), QStringLiteral("PersonID"), 2, QStringLiteral("DOB")).toDateTime().date(),
              QDate(1980, 3, 14));
}


// Rows an older file leaves with a Null identifier: a person's link, an
// attachment, an entry of a master list. The person loads whole, with no
// box, and is not stored for being looked at.
TEST_F(Household, NullIdentifiersLoadThePersonWhole)
{
    addFamilyRow(1, QStringLiteral("Fernandes"));
    addPersonRow(1, 1, QStringLiteral("John"));
    addPersonRow(2, 1, QStringLiteral("Mary"));
    exec(QStringLiteral("Update Person Set Mobile = '98400' Where PersonID = 1"));
    exec(QStringLiteral("Insert Into Master (PersonID, PersonName, FamilyID, MasterType, MasterID, MasterName) "
                        "Values (1, 'John', 1, 'Talent', Null, 'Guitar')"));
    exec(QStringLiteral("Insert Into Master (PersonID, PersonName, FamilyID, MasterType, MasterID, MasterName) "
                        "Values (1, 'John', 1, 'Need', 1, 'Prayer')"));
    exec(QStringLiteral("Insert Into Attachment (PersonID, PersonName, FamilyID, AttachmentID, AttachmentName, FilePath) "
                        "Values (1, 'John', 1, Null, 'Letter', '/letters/john.pdf')"));
    exec(QStringLiteral("Insert Into Talent Values (Null, 'Drums', 'H', Null)"));
    const auto stored = [&] { return storedRows({"Person", "Master", "Attachment"}); };
    const QStringList before = stored();
    frmHousehold* w = openHousehold();
    pick(w, QStringLiteral("P2"));
    pick(w, QStringLiteral("P1"));
    EXPECT_EQ(boxes.messages(), QStringList());
    EXPECT_EQ(w->txtTask->text(), QStringLiteral("Update Person"));
    EXPECT_EQ(w->txtMobile->text(), QStringLiteral("98400"));
    EXPECT_EQ(w->grdAttachment->Rows(), 1);
    EXPECT_EQ(w->grdTalent->Rows(), 3);
    ASSERT_EQ(w->grdNeed->Rows(), 1);
    EXPECT_TRUE(w->grdNeed->RowChecked(0));
    pick(w, QStringLiteral("P2"));
    EXPECT_EQ(w->txtFirstName->text(), QStringLiteral("Mary"));
    EXPECT_EQ(stored(), before);
}

} // namespace palvo::test::members
