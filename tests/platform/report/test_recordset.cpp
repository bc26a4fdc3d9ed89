/*
 * Checks how a database table becomes the rows of a report. Each test creates a database in its
 * own temporary folder, makes a table by SQL and reads it with readStagingTable, either whole or
 * cut down to a list of columns. That list comes from columnsRead, which goes through a design
 * before any rows are read; the resulting DataSet is then handed to layout.
 */
#include "ReportFixtures.h"

#include "platform/dao/dao.h"
#include "platform/report/RecordsetSource.h"
#include "platform/vb/Error.h"

#include <QTemporaryDir>

namespace palvo::report {
namespace {

TEST(ReportStagingTable, ReadsEveryRowAndColumnInTheTablesOrder)
{
    QTemporaryDir dir;
    auto db = dao::CreateDatabase(dir.filePath(QStringLiteral("Dazozorovi12.mdb")));
    db->Execute(QStringLiteral("Create Table Printing (FromDate DateTime, T1 Text(255), N1 Double, M1 Memo)"));
    // The later date goes in first, so a read that sorted by date would fail the checks below.
    // Each row also has a null in a different column.
    const QVariantList rows[] = {
        {vb::MakeDate(2024, 4, 2), QStringLiteral("Bank"), 220.0, vb::Null()},
        {vb::MakeDate(2024, 4, 1), QStringLiteral("Cash"), vb::Null(), QStringLiteral("Rupees Ten Only")},
    };
    for (const QVariantList& r : rows)
        db->Execute(QStringLiteral("Insert Into Printing (FromDate, T1, N1, M1) Values (?, ?, ?, ?)"), r);

    const DataSet d = readStagingTable(*db, QStringLiteral("Printing"));
    EXPECT_EQ(d.columns(), QStringList({"FromDate", "T1", "N1", "M1"}));
    ASSERT_EQ(d.rowCount(), 2);
    EXPECT_EQ(d.value(0, QStringLiteral("t1")).toString(), QStringLiteral("Bank"));   // names without regard to case
    EXPECT_EQ(d.value(0, 0).toDateTime().date(), QDate(2024, 4, 2));
    EXPECT_DOUBLE_EQ(d.value(0, 2).toDouble(), 220.0);
    // A null in a number column has to stay Null and not turn into 0.
    EXPECT_TRUE(vb::IsNull(d.value(1, 2)));
    EXPECT_EQ(d.value(1, 3).toString(), QStringLiteral("Rupees Ten Only"));

    // The rows lay out as read.
    Design design;
    design.name = QStringLiteral("t");
    design.detail = band(5, {field({0, 0, 30, 5}, QStringLiteral("FromDate")), field({40, 0, 30, 5}, QStringLiteral("T1"))});
    EXPECT_EQ(layout(design, d).texts(0), QStringList({"02-04-2024", "Bank", "01-04-2024", "Cash"}));
}

TEST(ReportStagingTable, OnlyAPlainTableNameReachesTheStatement)
{
    QTemporaryDir dir;
    auto db = dao::CreateDatabase(dir.filePath(QStringLiteral("x.mdb")));
    db->Execute(QStringLiteral("Create Table Printing (T1 Text(255))"));
    // The bracketed name is refused although the table exists, and "Printing2" is a plain name
    // without a table; both end in the same error as the names carrying extra SQL.
    for (const char* name : {"Printing; Delete From Printing", "Printing Where 1=0", "[Printing]", "", "Printing2"}) {
        SCOPED_TRACE(name);
        try {
            readStagingTable(*db, QLatin1String(name));
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::TableNotFound);
        }
    }
}

TEST(ReportStagingTable, ADesignReadsOnlyTheColumnsItNames)
{
    QTemporaryDir dir;
    auto db = dao::CreateDatabase(dir.filePath(QStringLiteral("Dazozorovi12.mdb")));
    // Date is a reserved word in SQL, so the statements bracket it, while the design names the
    // column without brackets.
    db->Execute(QStringLiteral("Create Table Printing (T1 Text(255), T2 Text(255), N1 Double, [Date] DateTime, c1 Text(255))"));
    db->Execute(QStringLiteral("Insert Into Printing (T1, T2, N1, [Date], c1) Values ('Cash', 'Rs', 5, ?, 'Church')"),
                {vb::MakeDate(2024, 4, 1)});

    Design design;
    design.name = QStringLiteral("t");
    design.pageHeader = band(6, {field({0, 0, 30, 5}, QStringLiteral("c1")),
                                 text({40, 0, 30, 5}, QStringLiteral("Amount")).blankIfEmpty()});
    design.detail = band(5, {field({0, 0, 30, 5}, QStringLiteral("n1")), field({40, 0, 30, 5}, QStringLiteral("Date")),
                             field({80, 0, 30, 5}, QStringLiteral("T9"))});
    design.groups.push_back(group(QStringLiteral("T1"), band(5), band(5, {total({0, 0, 30, 5}, QStringLiteral("N1"))})));
    const std::optional<QStringList> named = columnsRead(design);
    ASSERT_TRUE(named);
    // Names come in the order header, detail, then group, each once without regard to case: the
    // total's "N1" adds nothing after the detail's "n1". The fixed text "Amount" is no column, and
    // T2 is not named at all.
    EXPECT_EQ(*named, QStringList({"c1", "n1", "Date", "T9", "T1"}));

    // In the table's spelling; a name the table lacks is left for the layout to report.
    const DataSet d = readStagingTable(*db, QStringLiteral("Printing"), *named);
    // The order is that of the list, not of the table, where T1 comes first. "n1" becomes "N1" and
    // T9 drops out, so Date is at index 2 below.
    EXPECT_EQ(d.columns(), QStringList({"c1", "N1", "Date", "T1"}));
    ASSERT_EQ(d.rowCount(), 1);
    EXPECT_DOUBLE_EQ(d.value(0, QStringLiteral("N1")).toDouble(), 5.0);
    EXPECT_EQ(d.value(0, 2).toDateTime().date(), QDate(2024, 4, 1));
    try {
        // T9 is still in the design but not in the rows, so the layout throws.
        layout(design, d);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::ItemNotFound);
    }

    // A formula or a per-row handler may read any column: nothing is left out.
    Design computed = design;
    computed.detail.items.push_back(formula({0, 0, 10, 5}, [](const Row& r) { return r.value(QStringLiteral("T2")); }));
    // An empty result means the columns cannot be told beforehand: the formula reads T2, which no
    // item of the design names.
    EXPECT_FALSE(columnsRead(computed));
    // Copied from the plain design, not from the one with the formula, so that the handler alone
    // has to empty the result.
    Design handled = design;
    handled.detail.onFormat = [](BandFormat&) {};
    EXPECT_FALSE(columnsRead(handled));
}

} // namespace
} // namespace palvo::report
