// Every record kind of the member windows, in the two-desk scenario of
// support/IdentifiersAtTwoDesks.h.

#include "members/GivingFixture.h"

#include "controls/button/DrawnButton.h"
#include "members/frmAttendance.h"
#include "members/frmGiving.h"
#include "members/frmGroup.h"
#include "members/frmPledge.h"
#include "members/frmService.h"
#include "platform/forms/DatePicker.h"
#include "support/IdentifiersAtTwoDesks.h"

#include <functional>

namespace palvo::test::members {
namespace {

using namespace vb;

// Adds a service and a group of all families to what WithDeskA<GivingTest> sets up, and gives the
// record kinds a common way into their windows. The using-declarations make the inherited helpers
// public here, because the lambdas of recordKinds() and memberList() are not members of the class.
class IdentifiersAtTwoDesks : public WithDeskA<GivingTest> {
public:
    using GivingTest::boxes;
    using GivingTest::closePopup;
    using GivingTest::enterIn;
    using GivingTest::fillGiving;
    using GivingTest::pick;
    using GivingTest::typeDate;
    using MainWindowRoad::choose;

    template <class T>
    T* fromMenu(const char* menu)
    {
        choose(QString::fromLatin1(menu));
        closePopup();
        return newest<T>();
    }

protected:
    void SetUp() override
    {
        WithDeskA::SetUp();
        // An ASSERT that fails inside the base SetUp returns from that function only, so this
        // check keeps the inserts off a half-prepared fixture.
        if (HasFatalFailure())
            return;
        // What an attendance sheet is taken of.
        exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (1, 'Morning Service', 'Worship Services')"));
        // The attendance kind picks this group, the service above and its event by name, so a name
        // changed here has to change there too.
        exec(QStringLiteral("Insert Into Cluster (ClusterID, ClusterName, ShowTable, FieldNames, FullQuery, OM1, ON1)"
                            " Values (1, 'All Families', 'Family', ' * ', 'Select  *  From Family', '', 1)"));
    }
};

using RecordKind = DeskRecordKind<IdentifiersAtTwoDesks>;

// Names of the records saved, one of each at each desk.
int made = 0;
// One counter serves every stem and is raised before use, so names do not repeat: if the first
// call gives "Choir 1", a following "Vespers" becomes "Vespers 2". A repeated name could bring up
// a duplicate refusal, which the member lists have, in place of the expected box.
QString named(const char* stem) { return QStringLiteral("%1 %2").arg(QLatin1String(stem)).arg(++made); }

// The household's tree node of `key`, picked with the mouse.
void pickNode(frmHousehold* w, const QString& key)
{
    QTreeWidgetItem* node = w->tvFamily->Node(key);
    // ASSERT_TRUE needs a function that returns void. On a missing node it leaves pickNode, while
    // the calling lambda goes on.
    ASSERT_TRUE(node) << key.toStdString();
    click(w->tvFamily, node);
    settle();
}

// Builds the record kind of a list window; the five of them share MemberListForm and differ in
// menu entry and kind data. The lambdas hold the menu pointer, not a copy of its text, and stay in
// a static list, so pass a string literal.
RecordKind memberList(const char* menu, const MemberListKind& kind)
{
    return {kind.noun, kind.table, kind.idColumn, {},
            [menu](IdentifiersAtTwoDesks& t) {
                t.boxes.answer(vbOK);
                auto* w = t.fromMenu<MemberListForm>(menu);
                w->txtName->setText(named("Entry"));
                click(w->cmdSave);
                w->Unload();
            },
            [menu](IdentifiersAtTwoDesks& t, double id) {
                auto* w = t.fromMenu<MemberListForm>(menu);
                // Column 0 holds the identifier as text, so Val makes it a number first: for id 2
                // the row reading "2" is selected, and the double-click then loads it.
                for (int r = 0; r < w->lv1->Rows(); ++r)
                    if (Val(w->lv1->CellText(r, 0)) == id)
                        w->lv1->RowColSet(r, 1);
                w->lv1_DblClick();
                // The window stays open with the entry loaded, and two presses are handed back for
                // the scenario: the first edits and saves, the second deletes. The other kinds
                // keep this order.
                return pressesOn(w, [](auto* w) {
                                   w->txtName->setText(named("B's entry"));
                                   click(w->cmdSave);
                               },
                               [](auto* w) { w->lv1_KeyDown(vbKeyDelete); });
            }};
}

const QList<RecordKind>& recordKinds()
{
    // Built on the first call and then kept. A kind gives its noun, table, identifier column and
    // further tables, then a lambda that makes a record through the window and one that opens a
    // given record and returns its presses.
    static const QList<RecordKind> kinds = {
        {QStringLiteral("family"), QStringLiteral("Family"), QStringLiteral("FamilyID"), {},
         [](IdentifiersAtTwoDesks& t) {
             auto* w = t.fromMenu<frmHousehold>("mnuFamily");
             click(w->cmdAddFamily);
             typeText(w->txtFamilyName, named("Fernandes"));
             click(w->cmdAddFamily);   // stored, and the next one begun
         },
         [](IdentifiersAtTwoDesks& t, double id) {
             auto* w = t.fromMenu<frmHousehold>("mnuFamily");
             // A family's node key is "A" plus its identifier and a person's is "P" plus theirs,
             // so family 3 is "A3". CStr writes a whole double without decimals, which the lookup
             // depends on.
             pickNode(w, QStringLiteral("A") + vb::CStr(id));
             return pressesOn(w, [](auto* w) {
                                w->txtFamilyName->setText(named("B's family"));
                                // No save button is pressed in this window; closing it is the
                                // press that stores the edited name.
                                click(w->cmdClose);
                            },
                            [](auto* w) { click(w->cmdDelete); });
         }},
        {QStringLiteral("person"), QStringLiteral("Person"), QStringLiteral("PersonID"), {},
         [](IdentifiersAtTwoDesks& t) {
             auto* w = t.fromMenu<frmHousehold>("mnuFamily");
             // Family 1 has to exist by now: the new person is added under its node, and the same
             // node is picked again to leave the person.
             pickNode(w, QStringLiteral("A1"));
             click(w->cmdAddPerson);
             IdentifiersAtTwoDesks::closePopup();
             typeText(w->txtFirstName, named("John"));
             pickNode(w, QStringLiteral("A1"));   // stored as the tree moves on
         },
         [](IdentifiersAtTwoDesks& t, double id) {
             auto* w = t.fromMenu<frmHousehold>("mnuFamily");
             pickNode(w, QStringLiteral("A1"));
             pickNode(w, QStringLiteral("P") + vb::CStr(id));
             return pressesOn(w, [](auto* w) {
                                typeText(w->txtLastName, QStringLiteral("Roy"));
                                pickNode(w, QStringLiteral("A1"));
                            },
                            [](auto* w) { click(w->cmdDelete); });
         }},
        memberList("mnuMaritalStatus", maritalStatusKind()),
        memberList("mnuPersonGroup", personGroupKind()),
        memberList("mnuTalent", talentKind()),
        memberList("mnuMembership", membershipKind()),
        memberList("mnuNeed", needKind()),
        {QStringLiteral("group"), QStringLiteral("Cluster"), QStringLiteral("ClusterID"), {QStringLiteral("ClusterFields")},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vbOK);
             auto* w = t.fromMenu<frmGroup>("mnuGroup");
             // cmdNew does two jobs: the first click begins a group, the second stores it once the
             // name is typed. The update press below uses it to store a loaded group.
             click(w->cmdNew);
             IdentifiersAtTwoDesks::closePopup();
             typeText(w->txtClusterName, named("Choir"));
             click(w->cmdNew);
             IdentifiersAtTwoDesks::closePopup();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks& t, double id) {
             auto* w = t.fromMenu<frmGroup>("mnuGroup");
             w->LoadGroup(id);
             return pressesOn(w, [](auto* w) {
                                w->txtClusterName->setText(named("B's group"));
                                click(w->cmdNew);
                            },
                            [](auto* w) { click(w->cmdDelete); });
         }},
        {QStringLiteral("attendance sheet"), QStringLiteral("Attendance"), QStringLiteral("AttendanceID"), {},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vbOK);
             auto* w = t.fromMenu<frmAttendance>("mnuAttendance");
             click(w->cmdNew);
             IdentifiersAtTwoDesks::closePopup();
             w->dtpDate->setValue(QDate::currentDate());
             IdentifiersAtTwoDesks::pick(w->cboEventName, QStringLiteral("Worship Services"));
             IdentifiersAtTwoDesks::enterIn(w->cboEventName);
             IdentifiersAtTwoDesks::pick(w->cboService, QStringLiteral("Morning Service"));
             IdentifiersAtTwoDesks::pick(w->cboClusterName, QStringLiteral("All Families"));
             click(w->cmdOK);
             settle();
             // The order matters: the tick marks the person, cmdShift acts on what is ticked, and
             // cmdNew then stores the sheet.
             w->tvFamily->Node(QStringLiteral("P1"))->setCheckState(0, Qt::Checked);
             click(w->cmdShift);
             click(w->cmdNew);
             w->Unload();
         },
         [](IdentifiersAtTwoDesks& t, double id) {
             auto* w = t.fromMenu<frmAttendance>("mnuAttendance");
             click(w->cmdNew);
             IdentifiersAtTwoDesks::closePopup();
             w->LoadAttendanceSheet(id);
             settle();
             return pressesOn(w, [](auto* w) {
                                // Person 1 was ticked when the sheet was made, so the change is
                                // tried with person 2. The tree may not hold that node, hence the
                                // test; the shift and the save are pressed either way.
                                if (QTreeWidgetItem* node = w->tvFamily->Node(QStringLiteral("P2")))
                                    node->setCheckState(0, Qt::Checked);
                                click(w->cmdShift);
                                click(w->cmdNew);
                            },
                            [](auto* w) { click(w->cmdDelete); });
         }},
        {QStringLiteral("service"), QStringLiteral("Service"), QStringLiteral("ServiceID"), {},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vbOK);
             auto* w = t.fromMenu<frmService>("mnuService");
             IdentifiersAtTwoDesks::pick(w->cboEventName, QStringLiteral("Worship Services"));
             w->txtServiceName->setText(named("Vespers"));
             click(w->cmdSave);
             w->Unload();
         },
         [](IdentifiersAtTwoDesks& t, double id) {
             auto* w = t.fromMenu<frmService>("mnuService");
             w->ModifyFields(id);
             return pressesOn(w, [](auto* w) {
                                w->txtServiceName->setText(named("B's service"));
                                click(w->cmdSave);
                            },
                            [](auto* w) { click(w->cmdDelete); });
         }},
        {QStringLiteral("giving"), QStringLiteral("Voucher"), QStringLiteral("VoucherID"), {QStringLiteral("Tran")},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vbOK);
             auto* w = t.fromMenu<frmGiving>("mnuGiving");
             IdentifiersAtTwoDesks::typeDate(w, QStringLiteral("15/5"));
             t.fillGiving(w, QStringLiteral("Anil Kumar"), QStringLiteral("100"), QString());
             click(w->cmdSave);
             settle();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks& t, double id) {
             // This kind also ends with a statement of its own, after the presses. It adds 50 to
             // the VchNo of the voucher bound to the question mark, so number 1 becomes 51 while
             // its VoucherID stays the same.
             auto* w = t.fromMenu<frmGiving>("mnuGiving");
             w->ModifyFields(id);
             settle();
             return pressesOn(w, [](auto* w) {
                                w->txtAmount->setText(QStringLiteral("300"));
                                click(w->cmdSave);
                            },
                            [](auto* w) { click(w->cmdDelete); });
         },
         QStringLiteral("Update Voucher Set VchNo = VchNo + 50 Where VoucherID = ?")},
        {QStringLiteral("pledge"), QStringLiteral("Pledge"), QStringLiteral("VoucherID"), {},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vbOK);
             auto* w = t.fromMenu<frmPledge>("mnuPledge");
             // A pledge is identified by VoucherID although its table is Pledge, so the id given
             // to the next lambda is that number.
             IdentifiersAtTwoDesks::pick(w->cboPersonName, QStringLiteral("Anil Kumar"));
             w->txtAmount->setText(QStringLiteral("1000"));
             click(w->cmdSave);
             settle();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks& t, double id) {
             auto* w = t.fromMenu<frmPledge>("mnuPledge");
             w->ModifyFields(id);
             settle();
             return pressesOn(w, [](auto* w) {
                                w->txtAmount->setText(QStringLiteral("2000"));
                                click(w->cmdSave);
                            },
                            [](auto* w) { click(w->cmdDelete); });
         }},
    };
    return kinds;
}

TEST_F(IdentifiersAtTwoDesks, ARecordDeletedAtOneDeskIsToldDeletedAtTheOtherAndTheNewOneIsLeftAlone)
{
    // deskA is passed here and in the last test. The test between them is about two windows, not
    // two desks, and does without it.
    expectNoIdentifierGivenTwice<IdentifiersAtTwoDesks>(*this, boxes, deskA, recordKinds());
}

TEST_F(IdentifiersAtTwoDesks, ARecordDeletedInAnotherWindowIsToldSoAtItsDeleteAndUpdate)
{
    expectDeletedInAnotherWindowTold<IdentifiersAtTwoDesks>(*this, boxes, recordKinds());
}

TEST_F(IdentifiersAtTwoDesks, AnotherRecordUnderTheIdentifierReadIsToldDeletedAndLeftAlone)
{
    // A new record kind needs no test of its own: an entry in recordKinds() puts it through all
    // three.
    expectAnotherRecordUnderTheIdentifierTold<IdentifiersAtTwoDesks>(*this, boxes, deskA, recordKinds());
}

} // namespace
} // namespace palvo::test::members
