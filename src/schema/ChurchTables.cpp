// The church's saved member groups (Cluster, ClusterFields), services and
// attendance. All four end in one shared block of criterion and spare
// columns; every Text and Memo column takes the empty text.

#include "schema/UpgradeSupport.h"

namespace palvo {

using namespace upgrade;

namespace {

ColumnList sharedBlock()
{
    Columns c;
    for (const char* name : {"ShowTable", "FieldName", "FirstBracket", "SelectFields", "HowToSearch",
                             "ValueToSearch", "LastBracket", "ANDOR"})
        c.text(QString::fromLatin1(name));
    c.memoZeroLength(QStringLiteral("FieldNames"))
        .memoZeroLength(QStringLiteral("SortOrder"))
        .memoZeroLength(QStringLiteral("FullQuery"))
        .run(QStringLiteral("OT"), 1, 10, Text)
        .run(QStringLiteral("OM"), 1, 10, Memo, true)
        .run(QStringLiteral("ON"), 1, 5, Double)
        .run(QStringLiteral("OD"), 1, 5, Date)
        .run(QStringLiteral("YN"), 1, 10, Byte);
    return c;
}

} // namespace

ColumnList upgrade::clusterColumns()
{
    return Columns().dbl(QStringLiteral("ClusterID")).text(QStringLiteral("ClusterName")).append(sharedBlock());
}

ColumnList upgrade::serviceColumns()
{
    return Columns()
        .dbl(QStringLiteral("ServiceID"))
        .text(QStringLiteral("ServiceName"))
        .dbl(QStringLiteral("EventID"))
        .text(QStringLiteral("EventName"))
        .append(sharedBlock());
}

ColumnList upgrade::attendanceColumns()
{
    return Columns()
        .dbl(QStringLiteral("AttendanceID"))
        .date(QStringLiteral("Date"))
        .dbl(QStringLiteral("ServiceID"))
        .text(QStringLiteral("ServiceName"))
        .dbl(QStringLiteral("EventID"))
        .text(QStringLiteral("EventName"))
        .dbl(QStringLiteral("ClusterID"))
        .text(QStringLiteral("ClusterName"))
        .dbl(QStringLiteral("FamilyID"))
        .text(QStringLiteral("FamilyName"))
        .dbl(QStringLiteral("PersonID"))
        .text(QStringLiteral("PersonName"))
        .append(sharedBlock());
}

void CreateClusterTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("Cluster"), clusterColumns()); });
}

void CreateClusterFieldsTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("ClusterFields"), clusterColumns()); });
}

void CreateServiceTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("Service"), serviceColumns()); });
}

void CreateAttendanceTable(DatabaseVariable& db)
{
    runCreator([&] {
        createTable(use(db), QStringLiteral("Attendance"), attendanceColumns());
        // A person's attendance is read by person and date (the household window's history and schedule).
        use(db).Execute(QStringLiteral("Create Index [PersonID_Date] On [Attendance] ([PersonID], [Date])"));
        // A sheet is found by its identifier and by its key of date and group
        // (the attendance window's load, save, delete and steps by date).
        use(db).Execute(QStringLiteral("Create Index [AttendanceID] On [Attendance] ([AttendanceID])"));
        use(db).Execute(QStringLiteral("Create Index [Date_ClusterID] On [Attendance] ([Date], [ClusterID])"));
    });
}

} // namespace palvo
