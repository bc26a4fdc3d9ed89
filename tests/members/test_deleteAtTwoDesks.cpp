// Deletes at two desks: each members window's Delete checks what it read
// against the file, inside the delete, as its update does. Another desk's
// change since is told: No reloads it and deletes nothing, Yes deletes it.

#include "members/GroupsFixture.h"

#include "controls/button/DrawnButton.h"
#include "members/frmGroup.h"
#include "members/frmHousehold.h"
#include "members/frmService.h"
#include "platform/forms/FormRegistry.h"
#include "support/OtherDesk.h"

#include <functional>

namespace palvo::test::members {
namespace {

using namespace vb;

class DeleteAtTwoDesks : public GroupsTest {
public:
    using GroupsTest::exec;
    using GroupsTest::storeGroup;
    using GroupsTest::openHousehold;
    using GroupsTest::pick;
    template <class T>
    T* openFromMenu(const char* menu)
    {
        choose(QString::fromLatin1(menu));
        return newest<T>();
    }
};

struct DeskDelete {
    QString noun;
    QString table, where;                                            // the record's rows
    QString otherDesk;                                               // the other desk's change of a column to ?
    QVariantList values;                                             // the two values it gives the column in turn
    std::function<controls::DrawnButton*(DeleteAtTwoDesks&)> open;   // loads the record; gives its Delete
};

TEST_F(DeleteAtTwoDesks, AChangeSinceTheWindowReadItIsToldBeforeTheDelete)
{
    const QList<DeskDelete> windows = {
        {QStringLiteral("service"), QStringLiteral("Service"), QStringLiteral("ServiceID = 1"),
         QStringLiteral("Update Service Set EventName = ? Where ServiceID = 1"),
         {QStringLiteral("Activities"), QStringLiteral("Meetings")},
         [](DeleteAtTwoDesks& t) {
             t.exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (1, 'Vespers', 'Worship Services')"));
             auto* w = t.openFromMenu<frmService>("mnuService");
             w->ModifyFields(1);
             return w->cmdDelete;
         }},
        {QStringLiteral("group"), QStringLiteral("Cluster"), QStringLiteral("ClusterID = 4"),
         QStringLiteral("Update Cluster Set ClusterName = ? Where ClusterID = 4"), {QStringLiteral("Singers"), QStringLiteral("Chorus")},
         [](DeleteAtTwoDesks& t) {
             t.storeGroup(4, QStringLiteral("Choir"), QStringLiteral("Person"), QStringLiteral(" * "), QString());
             auto* w = t.openFromMenu<frmGroup>("mnuGroup");
             w->LoadGroup(4);
             return w->cmdDelete;
         }},
        {QStringLiteral("person"), QStringLiteral("Person"), QStringLiteral("PersonID = 5"),
         QStringLiteral("Update Person Set Mobile = ? Where PersonID = 5"), {QStringLiteral("98400"), QStringLiteral("98401")},
         [](DeleteAtTwoDesks& t) {
             frmHousehold* w = t.openHousehold();
             t.pick(w, QStringLiteral("A3"));
             t.pick(w, QStringLiteral("P5"));
             return w->cmdDelete;
         }},
        {QStringLiteral("family"), QStringLiteral("Family"), QStringLiteral("FamilyID = 2"),
         QStringLiteral("Update Family Set FCity = ? Where FamilyID = 2"), {QStringLiteral("Goa"), QStringLiteral("Pune")},
         [](DeleteAtTwoDesks& t) {
             frmHousehold* w = t.openHousehold();
             t.pick(w, QStringLiteral("A2"));
             return w->cmdDelete;
         }},
    };
    const auto other = otherDesk();
    for (const DeskDelete& d : windows) {
        SCOPED_TRACE(d.noun.toStdString());
        controls::DrawnButton* pressDelete = d.open(*this);
        // No: the other desk's record stays.
        other->Execute(d.otherDesk, {d.values[0]});
        boxes.answer(vbYes).answer(changedAtAnotherDeskAtDelete(d.noun), vbNo);
        click(pressDelete);
        settle();
        EXPECT_EQ(count(d.table, d.where), 1);
        // Yes, to a change after the reload: deleted all the same.
        other->Execute(d.otherDesk, {d.values[1]});
        boxes.answer(vbYes).answer(changedAtAnotherDeskAtDelete(d.noun), vbYes).answer(vbOK);
        click(pressDelete);
        settle();
        EXPECT_EQ(count(d.table, d.where), 0);
        EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("eleted"))) << boxes.last().text.toStdString();
        unloadAllWindows();
        settle();
    }
}

// A service or group that attendance sheets name is not deleted: refused
// before the question, and at the delete when another desk saved a sheet
// while the question was up.
TEST_F(DeleteAtTwoDesks, AServiceOrGroupTheSheetsNameStays)
{
    const struct {
        const char* noun;
        const char* table;
        const char* where;
        const char* refusal;
        std::function<controls::DrawnButton*(DeleteAtTwoDesks&)> open;
    } windows[] = {
        {"service", "Service", "ServiceID = 1", "This Service has been used in Attendance and can not be deleted",
         [](DeleteAtTwoDesks& t) {
             t.exec(QStringLiteral("Insert Into Service (ServiceID, ServiceName, EventName) Values (1, 'Vespers', 'Worship Services')"));
             auto* w = t.openFromMenu<frmService>("mnuService");
             w->ModifyFields(1);
             return w->cmdDelete;
         }},
        {"group", "Cluster", "ClusterID = 4", "This Group has been used in Attendance and can not be deleted",
         [](DeleteAtTwoDesks& t) {
             t.storeGroup(4, QStringLiteral("Choir"), QStringLiteral("Person"), QStringLiteral(" * "), QString());
             auto* w = t.openFromMenu<frmGroup>("mnuGroup");
             w->LoadGroup(4);
             return w->cmdDelete;
         }},
    };
    const QString sheet = QStringLiteral("Insert Into Attendance (AttendanceID, [Date], EventName, ServiceID, ServiceName, ClusterID,"
                                         " ClusterName, PersonID, PersonName, FamilyID, FamilyName, ON1)"
                                         " Values (7, ?, 'Worship Services', 1, 'Vespers', 4, 'Choir', 1, 'Anna Abraham', 1,"
                                         " 'Abraham', 1)");
    const QVariantList day{QDateTime(QDate(2024, 6, 2), QTime(0, 0), Qt::UTC)};
    const auto other = otherDesk();
    for (const auto& d : windows) {
        SCOPED_TRACE(d.noun);
        controls::DrawnButton* pressDelete = d.open(*this);
        const QString table = QString::fromLatin1(d.table), where = QString::fromLatin1(d.where);
        // Saved at the other desk while the question is up.
        boxes.clear();
        boxes.answer(vbYes, [&] { other->Execute(sheet, day); }).answer(QString::fromLatin1(d.refusal), vbOK);
        click(pressDelete);
        settle();
        EXPECT_EQ(count(table, where), 1);
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(boxes.last().icon(), vbCritical);
        // Saved before: refused at once, with no question.
        boxes.clear();
        boxes.answer(QString::fromLatin1(d.refusal), vbOK);
        click(pressDelete);
        settle();
        EXPECT_EQ(count(table, where), 1);
        EXPECT_EQ(boxes.messages().size(), 1);
        unloadAllWindows();
        settle();
        exec(QStringLiteral("Delete From Attendance"));
    }
}

} // namespace
} // namespace palvo::test::members
