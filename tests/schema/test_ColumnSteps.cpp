// Column steps and the tables that copy Transaction and Voucher; how a
// failure travels; tables that exist already in another shape.

#include "schema/SchemaTestSupport.h"

#include "platform/vb/Constants.h"

#include <QRegularExpression>

namespace palvo::test {
namespace {

using ColumnSteps = UpgradeTest;

// Plain names for comparing, without brackets or types; both ends are included, so "OT", 41, 44
// gives OT41 to OT44.
QStringList run(const QString& prefix, int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << prefix + QString::number(i);
    return names;
}

// The database is first brought up to date except for steps 11, 12 and 33, then reopened
// read-only. The full run that follows has just those changes left to make there, and each must
// fail with a box without stopping the run.
TEST_F(ColumnSteps, FailedAlterTableShowsTheDriversBoxForStepsElevenAndTwelveAndTheRunGoesOn)
{
    createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
    createOldDatabase(QStringLiteral("ExaminationDB.mdb"));
    createCompanyList();
    {
        // Up to date but for Account.ContactPerson and the Grading table.
        DatabaseVariable& exam = examination(QStringLiteral("ExaminationDB.mdb"));
        runStepsExcept(exam, {11, 12, 33});
        // `exam` refers to the shared variable, so this lets go of the writable connection before
        // the same file is opened read-only.
        exam.reset();
    }
    // The partial run above has already made this table. Deleting it gives step 36 something to
    // do, and its return shows that the run went on past the failure in step 33.
    connections().CompanyListDatabase->TableDefs().Delete(QStringLiteral("Certificate"));
    // A database that refuses every change.
    DatabaseVariable& exam = examination(QStringLiteral("ExaminationDB.mdb"), true);
    // One answer for each expected box: two for the column that steps 11 and 12 both try to add,
    // one for the Grading table.
    boxes.answer(vb::vbOK).answer(vb::vbOK).answer(vb::vbOK);

    UpdateDatabaseStructure(exam);

    ASSERT_EQ(boxes.boxes().size(), 3);
    for (const ShownBox& box : boxes.boxes()) {
        // Digits, a single carriage return, then one line of text. A box with two carriage returns
        // after the number would not match.
        EXPECT_TRUE(box.text.contains(QRegularExpression(QStringLiteral("^\\d+\\r[^\\r\\n]+$")))) << box.text.toStdString();
        EXPECT_FALSE(box.ownTitle);
        EXPECT_EQ(box.icon(), vb::vbInformation);
    }
    EXPECT_EQ(boxes.boxes()[0].text, boxes.boxes()[1].text);   // the same statement, tried again by step 12
    EXPECT_FALSE(columnNames(*exam, QStringLiteral("Account")).contains(QStringLiteral("ContactPerson")));
    EXPECT_FALSE(shapesOf(*exam).contains(QStringLiteral("Grading")));
    // Later steps still ran: step 36 made the company list's Certificate.
    EXPECT_TRUE(shapesOf(*connections().CompanyListDatabase).contains(QStringLiteral("Certificate")));
}

// A table that exists is not rebuilt or compared with the expected layout, so a user's own version
// survives the run, and no box appears.
TEST_F(ColumnSteps, ExistingTablesOfAnotherShapeAreLeftAsTheyAre)
{
    auto db = createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
    db->Execute(QStringLiteral("Create Table [Cluster] ([ClusterID] Double, [ClusterName] Text(255))"));
    db->Execute(QStringLiteral("Create Table [Certificate] ([CertificateID] Double)"));
    // Long is the marker here: the tables the upgrade creates have no column of type 4, so finding
    // it afterwards proves that the table was not replaced.
    db->Execute(QStringLiteral("Create Table [ItemGroupSetting] ([ItemGroupSettingID] Long)"));
    // FA has the probe column of its group, so nothing more is added to it.
    db->Execute(QStringLiteral("Alter Table FA Add SectionID Double"));
    // Read after SectionID was added, so the later comparison covers that column too.
    const QStringList fa = columnNames(*db, QStringLiteral("FA"));
    db.reset();

    DatabaseVariable& org = organisation();
    UpdateDatabaseStructure(org);

    EXPECT_EQ(columnNames(*org, QStringLiteral("Cluster")), (QStringList{QStringLiteral("ClusterID"), QStringLiteral("ClusterName")}));
    EXPECT_EQ(columnNames(*org, QStringLiteral("Certificate")), QStringList{QStringLiteral("CertificateID")});
    EXPECT_EQ(columnsOf(*org, QStringLiteral("ItemGroupSetting")).front().type, 4);
    EXPECT_EQ(columnNames(*org, QStringLiteral("FA")), fa);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// One column of each group is added by hand before the run. The upgrade must add the missing ones
// and pass over the one present, without a duplicate error.
TEST_F(ColumnSteps, GroupFoundHalfPresentIsCompletedWithoutABox)
{
    auto db = createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
    db->Execute(QStringLiteral("Alter Table Options Add OT45 Text(255)"));
    db->Execute(QStringLiteral("Alter Table Account Add Anniversary Date"));
    db.reset();

    DatabaseVariable& org = organisation();
    UpdateDatabaseStructure(org);

    QStringList options = QStringList{QStringLiteral("OptionsID")} + run(QStringLiteral("OT"), 1, 40);
    // New columns go to the end of the table, so OT45 stays right behind OT40, where it was put by
    // hand. OT41 to OT44 and OT46 to OT60 follow, and OT45 is not added again.
    options << QStringLiteral("OT45") << run(QStringLiteral("OT"), 41, 44) << run(QStringLiteral("OT"), 46, 60);
    EXPECT_EQ(columnNames(*org, QStringLiteral("Options")), options);
    // Skips the 38 columns of the old Account table. Anniversary comes first because it was there
    // before the run.
    EXPECT_EQ(columnNames(*org, QStringLiteral("Account")).mid(38),
              (QStringList{QStringLiteral("Anniversary"), QStringLiteral("Birthday"), QStringLiteral("ContactPerson")}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ColumnSteps, ExistingTransaction4GetsTheStepsNineColumns)
{
    auto db = createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
    db->Execute(QStringLiteral("Create Table [Transaction4] ([VoucherID] Double)"));
    db.reset();

    DatabaseVariable& org = organisation();
    // The step is called on its own, so no other step can alter Transaction4.
    AddTransaction4Columns(org);

    // The table's own VoucherID comes first, then the nine added columns. BillSundryID and RowID
    // are Long (4) here and text columns refuse empty text; both differ when the step creates the
    // table as a copy, as the next test shows.
    const std::vector<ColumnShape> expected = {
        {QStringLiteral("VoucherID"), 7, 8, false},      {QStringLiteral("BillSundryID"), 4, 4, false},
        {QStringLiteral("BillSundryName"), 10, 255, false}, {QStringLiteral("BillSundryType"), 10, 255, false},
        {QStringLiteral("Percentage"), 7, 8, false},     {QStringLiteral("OnValue"), 7, 8, false},
        {QStringLiteral("ApplyOn"), 7, 8, false},        {QStringLiteral("Symbol"), 10, 255, false},
        {QStringLiteral("Amount"), 7, 8, false},         {QStringLiteral("RowID"), 4, 4, false}};
    EXPECT_EQ(columnsOf(*org, QStringLiteral("Transaction4")), expected);
}

TEST_F(ColumnSteps, MissingTransaction4IsMadeByStep22AsACopyWithChargeColumns)
{
    auto db = createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
    // A source column named like a charge column: the copy stands for it.
    db->Execute(QStringLiteral("Alter Table [Transaction] Add Percentage Text(50)"));
    db.reset();

    DatabaseVariable& org = organisation();
    AddTransaction4Columns(org);

    // Taken from the real Transaction table, so the expectation includes Percentage as the
    // Text(50) added above and not as a Double.
    std::vector<ColumnShape> expected = columnsOf(*org, QStringLiteral("Transaction"));
    for (ColumnShape& c : expected)
        c.allowZeroLength = false;
    // Seven columns instead of the nine an existing table gets: Percentage is already there from
    // the source, and ApplyOn is not added to a copy. The ID columns are Double (7) here.
    const std::vector<ColumnShape> charges = {
        {QStringLiteral("BillSundryID"), 7, 8, false},    {QStringLiteral("BillSundryName"), 10, 255, true},
        {QStringLiteral("OnValue"), 7, 8, false},         {QStringLiteral("BillSundryType"), 10, 255, true},
        {QStringLiteral("Symbol"), 10, 255, true},        {QStringLiteral("Amount"), 7, 8, false},
        {QStringLiteral("RowID"), 7, 8, false}};
    expected.insert(expected.end(), charges.begin(), charges.end());
    EXPECT_EQ(columnsOf(*org, QStringLiteral("Transaction4")), expected);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ColumnSteps, CopiesTakeTheColumnsAddedBeforeThemAndNotThoseAddedAfter)
{
    createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
    DatabaseVariable& org = organisation();
    UpdateDatabaseStructure(org);

    const QStringList transaction = columnNames(*org, QStringLiteral("Transaction"));
    // Fatal, because the next line cuts off the last two names on the assumption that they are the
    // ones step 28 added after the copies were made.
    ASSERT_EQ(transaction.mid(transaction.size() - 2), (QStringList{QStringLiteral("ProcessID"), QStringLiteral("ProcessName")}));
    const QStringList beforeStep28 = transaction.mid(0, transaction.size() - 2);
    // Neither TransactionID nor OT40 is in the old Transaction table, so these two checks show
    // that the copies were made after earlier steps had widened it.
    EXPECT_TRUE(beforeStep28.contains(QStringLiteral("TransactionID")));
    EXPECT_TRUE(beforeStep28.contains(QStringLiteral("OT40")));
    EXPECT_EQ(columnNames(*org, QStringLiteral("Transaction3")), beforeStep28);
    EXPECT_EQ(columnNames(*org, QStringLiteral("Transaction5")), beforeStep28);
    // Tells the two ways of making Transaction4 apart: ApplyOn is added only to a table that
    // existed before the step.
    EXPECT_FALSE(columnNames(*org, QStringLiteral("Transaction4")).contains(QStringLiteral("ApplyOn")));

    // A later run adds nothing to the copies.
    UpdateDatabaseStructure(org);
    EXPECT_EQ(columnNames(*org, QStringLiteral("Transaction3")), beforeStep28);
}

// With Title present, the missing second table is still made, in its full width of 47 columns,
// while the one-column Title is left alone.
TEST_F(ColumnSteps, TitleWithoutTradingSettingsGetsItAtTheNextRun)
{
    auto db = createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
    db->Execute(QStringLiteral("Create Table [Title] ([TitleID] Double)"));
    db.reset();

    DatabaseVariable& org = organisation();
    CheckTitleTable(org);

    EXPECT_EQ(columnNames(*org, QStringLiteral("Title")), QStringList{QStringLiteral("TitleID")});
    EXPECT_EQ(columnsOf(*org, QStringLiteral("TradingSettings")).size(), 47u);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The reverse case does not pass silently. Without Title the step tries to create both tables, and
// the second attempt meets the existing TradingSettings and shows error 3010. Title is made all
// the same, and the old table keeps its two columns and its row.
TEST_F(ColumnSteps, TradingSettingsWithoutTitleShowsTheDuplicateAndKeepsItsRows)
{
    auto db = createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
    db->Execute(QStringLiteral("Create Table [TradingSettings] ([TitleID] Double, [Side] Text(255))"));
    db->Execute(QStringLiteral("Insert Into TradingSettings (TitleID, Side) Values (1, 'Left')"));
    db.reset();
    boxes.answer(vb::vbOK);

    DatabaseVariable& org = organisation();
    CheckTitleTable(org);

    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("3010\r"))) << boxes.last().text.toStdString();
    EXPECT_EQ(columnsOf(*org, QStringLiteral("Title")).size(), 47u);
    EXPECT_EQ(columnNames(*org, QStringLiteral("TradingSettings")), (QStringList{QStringLiteral("TitleID"), QStringLiteral("Side")}));
    EXPECT_EQ(rowsOf(*org, QStringLiteral("Select * From TradingSettings")).size(), 1);
}

} // namespace
} // namespace palvo::test
