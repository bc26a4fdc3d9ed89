// ClassSetting, Grading and ClassSubject: the examination set-up tables, one
// column list for all three.

#include "schema/UpgradeSupport.h"

namespace palvo {

using namespace upgrade;

// A change here reaches all three creators below, but only for tables made afterwards, since they
// create and do not alter. The runs are numbered from 1, so OT gives OT1 to OT10 and ON gives ON1
// to ON5. The OM run omits the last argument with which the church tables let their memos take the
// empty text.
ColumnList upgrade::classSettingColumns()
{
    // The first column keeps the name ClassSettingID in all three tables.
    return Columns()
        .dbl(QStringLiteral("ClassSettingID"))
        .dbl(QStringLiteral("ClassID"))
        .text(QStringLiteral("ClassName"))
        .dbl(QStringLiteral("AssessmentID"))
        .text(QStringLiteral("AssessmentName"))
        .dbl(QStringLiteral("SubjectID"))
        .text(QStringLiteral("SubjectName"))
        .dbl(QStringLiteral("MaxMarks"))
        .dbl(QStringLiteral("MinMarks"))
        .text(QStringLiteral("Grade"))
        .text(QStringLiteral("TransactionType"))
        .run(QStringLiteral("OT"), 1, 10, Text)
        .run(QStringLiteral("ON"), 1, 5, Double)
        .run(QStringLiteral("OM"), 1, 5, Memo)
        .run(QStringLiteral("OD"), 1, 5, Date)
        .dbl(QStringLiteral("VoucherTypeID"))
        .text(QStringLiteral("VoucherTypeName"))
        .dbl(QStringLiteral("PurchaseTypeID"))
        .text(QStringLiteral("PurchaseTypeName"))
        .dbl(QStringLiteral("SaleTypeID"))
        .text(QStringLiteral("SaleTypeName"));
}

// The database is fetched inside the lambda, so an error from use is raised under runCreator just
// like one from createTable.
void CreateClassSettingTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("ClassSetting"), classSettingColumns()); });
}

void CreateGradingTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("Grading"), classSettingColumns()); });
}

// As with the two tables above, no index is created, unlike for Document or Attendance.
void CreateClassSubjectTable(DatabaseVariable& db)
{
    runCreator([&] { createTable(use(db), QStringLiteral("ClassSubject"), classSettingColumns()); });
}

} // namespace palvo
