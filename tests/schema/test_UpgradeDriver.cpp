// Whole runs of the structure upgrade: the template brought to the current
// structure, a second run, the examination database and the company list,
// the shared variable read afresh, a database missing a table, a column group
// and an account.

#include "schema/SchemaTestSupport.h"

#include "platform/vb/Constants.h"

#include <QFile>

namespace palvo::test {
namespace {

using UpgradeDriver = UpgradeTest;

const QStringList kCreatedTables = {
    QStringLiteral("Title"), QStringLiteral("TradingSettings"), QStringLiteral("IFormSetting"),
    QStringLiteral("ItemGroupSetting"), QStringLiteral("IFormSettingDetails"), QStringLiteral("PartyCompanyDiscount"),
    QStringLiteral("PartyRates"), QStringLiteral("SalePurchaseSettings"), QStringLiteral("StdNarration"),
    QStringLiteral("Reminder"), QStringLiteral("Transaction3"), QStringLiteral("Transaction4"), QStringLiteral("Call"),
    QStringLiteral("Voucher1"), QStringLiteral("Transaction5"), QStringLiteral("ClassSetting"), QStringLiteral("Grading"),
    QStringLiteral("ClassSubject"), QStringLiteral("Certificate"), QStringLiteral("Template"), QStringLiteral("Document"),
    QStringLiteral("DocumentDetails"), QStringLiteral("Cluster"), QStringLiteral("ClusterFields"), QStringLiteral("Service"),
    QStringLiteral("Attendance"), QStringLiteral("IdentifierSequence"),
};

// What the column steps append, as the engine reports it back.
std::vector<ColumnShape> group(std::initializer_list<std::pair<const char*, int>> columns)
{
    std::vector<ColumnShape> out;
    for (const auto& [name, type] : columns)
        out.push_back(ColumnShape{QString::fromLatin1(name), type, type == 10 ? 255 : dao::defaultSize(type), false});
    return out;
}

std::vector<ColumnShape> run(const char* prefix, int from, int to, int type)
{
    std::vector<ColumnShape> out;
    for (int i = from; i <= to; ++i)
        out.push_back(ColumnShape{QString::fromLatin1(prefix) + QString::number(i), type,
                                  type == 10 ? 255 : dao::defaultSize(type), false});
    return out;
}

std::vector<ColumnShape> operator+(std::vector<ColumnShape> a, const std::vector<ColumnShape>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The columns of `before` followed by those of `added` that it lacked.
std::vector<ColumnShape> completed(const std::vector<ColumnShape>& before, const std::vector<ColumnShape>& added)
{
    std::vector<ColumnShape> out = before;
    for (const ColumnShape& c : added) {
        bool present = false;
        for (const ColumnShape& b : before)
            present = present || b.name.compare(c.name, Qt::CaseInsensitive) == 0;
        if (!present)
            out.push_back(c);
    }
    return out;
}

// A copy keeps name, type and size, and takes the engine's default for
// the empty text.
std::vector<ColumnShape> copied(std::vector<ColumnShape> columns)
{
    for (ColumnShape& c : columns)
        c.allowZeroLength = false;
    return columns;
}

std::vector<ColumnShape> shapesOfList(const std::vector<UpgradeTableColumn>& list)
{
    std::vector<ColumnShape> out;
    for (const UpgradeTableColumn& c : list)
        out.push_back(ColumnShape{c.name, c.type, c.type == 10 ? 255 : dao::defaultSize(c.type), c.allowZeroLength});
    return out;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QList<double> accountIds(dao::Database& db)
{
    QList<double> ids;
    for (const QVariantList& row : rowsOf(db, QStringLiteral("Select AccountID From Account Order By AccountID")))
        ids << row[0].toDouble();
    return ids;
}

TEST_F(UpgradeDriver, TemplateReceivesExactlyTheUpgradersTablesColumnsAndAccounts)
{
    createTemplateDatabase(QStringLiteral("Dazozorovi12.mdb"));
    createCompanyList();
    DatabaseVariable& db = organisation();
    const TableShapes before = shapesOf(*db);
    QList<double> accountsBefore = accountIds(*db);

    UpdateDatabaseStructure(db);

    const TableShapes after = shapesOf(*db);
    QStringList added;
    for (const QString& name : after.keys())
        if (!before.contains(name))
            added << name;
    QStringList expected = kCreatedTables;
    added.sort(Qt::CaseInsensitive);
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(added, expected);

    // Base tables keep their columns; only the column groups are appended.
    const std::map<QString, std::vector<ColumnShape>> groups = {
        {QStringLiteral("Bardana"), group({{"BardanaTypeID", 4}, {"BardanaTypeName", 10}})},
        {QStringLiteral("Items"), group({{"SrNo", 10}})},
        {QStringLiteral("Batch"), group({{"SrNo", 10}})},
        {QStringLiteral("Transaction"), group({{"TransactionID", 7}}) + run("ON", 21, 40, 7) + run("OT", 21, 40, 10)
                                            + group({{"ProcessID", 7}, {"ProcessName", 10}})},
        {QStringLiteral("Account"), group({{"Birthday", 8}, {"Anniversary", 8}, {"ContactPerson", 10}})},
        {QStringLiteral("Options"), run("OT", 41, 60, 10)},
        {QStringLiteral("FA"), group({{"SectionID", 7}, {"SectionName", 10}, {"HouseID", 7}, {"HouseName", 10},
                                      {"CasteID", 7}, {"CasteName", 10}})
                                   + run("OT", 41, 60, 10)},
    };
    for (const QString& name : before.keys()) {
        const auto g = groups.find(name);
        const auto expectedColumns = g == groups.end() ? before[name] : completed(before[name], g->second);
        EXPECT_EQ(after[name], expectedColumns) << name.toStdString();
    }

    // Created tables: the lists, in order, with their types and zero-length rules.
    for (const UpgradeTable& t : UpgradeCreatedTables())
        EXPECT_EQ(after[t.name], shapesOfList(t.columns)) << t.name.toStdString();
    // Copies: Transaction as it stood before step 28 added ProcessID and ProcessName.
    std::vector<ColumnShape> transaction = after[QStringLiteral("Transaction")];
    ASSERT_EQ(transaction.back().name, QStringLiteral("ProcessName"));
    transaction.resize(transaction.size() - 2);
    EXPECT_EQ(after[QStringLiteral("Transaction3")], copied(transaction));
    EXPECT_EQ(after[QStringLiteral("Transaction5")], copied(transaction));
    std::vector<UpgradeTableColumn> charges = {
        {QStringLiteral("BillSundryID"), 7, false}, {QStringLiteral("BillSundryName"), 10, true},
        {QStringLiteral("OnValue"), 7, false},      {QStringLiteral("Percentage"), 7, false},
        {QStringLiteral("BillSundryType"), 10, true}, {QStringLiteral("Symbol"), 10, true},
        {QStringLiteral("Amount"), 7, false},       {QStringLiteral("RowID"), 7, false}};
    EXPECT_EQ(after[QStringLiteral("Transaction4")], copied(transaction) + shapesOfList(charges));
    EXPECT_EQ(after[QStringLiteral("Voucher1")], copied(after[QStringLiteral("Voucher")]));

    // The four fixed accounts, and nothing else, are added.
    accountsBefore << 92 << 989 << 990 << 991;
    std::sort(accountsBefore.begin(), accountsBefore.end());
    EXPECT_EQ(accountIds(*db), accountsBefore);

    // The company list has a Certificate table of its own.
    EXPECT_EQ(columnsOf(*connections().CompanyListDatabase, QStringLiteral("Certificate")).size(), 192u);

    // Each keeps the highest identifier given of the tables it numbers,
    // from the rows stored (the fixed accounts just added among them).
    EXPECT_EQ(rowsOf(*db, QStringLiteral("Select TableName, LastID From IdentifierSequence Order By TableName")),
              (QList<QVariantList>{{QStringLiteral("Account"), 991.0}, {QStringLiteral("AccountsGroup"), 100.0}}));
    EXPECT_EQ(columnsOf(*connections().CompanyListDatabase, QStringLiteral("IdentifierSequence")).size(), 2u);
}

TEST_F(UpgradeDriver, SecondLoginChangesNothingAndShowsNoBox)
{
    createTemplateDatabase(QStringLiteral("Dazozorovi12.mdb"));
    createTemplateDatabase(QStringLiteral("ExaminationDB.mdb"));
    createCompanyList();
    // Item lines, so that the numbering step has rows to look at.
    {
        auto db = dao::OpenDatabase(filePath(QStringLiteral("Dazozorovi12.mdb")), false, false, QStringLiteral(";Pwd=quietorbit"));
        db->Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, [Date], ItemID, Qty) Values (4, #2024,04,02#, 1, 2)"));
        db->Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, [Date], ItemID, Qty) Values (3, #2024,04,01#, 1, 5)"));
    }
    auto login = [&] {
        OpenOrganisationDatabase();
        UpdateDatabaseStructure(connections().OrganisationDatabase);
        OpenExaminationDatabase();
        UpdateDatabaseStructure(connections().ExaminationDatabase);
    };
    login();
    EXPECT_EQ(numbersOf(*connections().OrganisationDatabase,
                        QStringLiteral("Select VoucherID, TransactionID From [Transaction] Order By TransactionID")),
              (QList<QList<double>>{{3, 1}, {4, 2}}));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    const QByteArray organisationFile = fileBytes(filePath(QStringLiteral("Dazozorovi12.mdb")));
    const QByteArray examinationFile = fileBytes(filePath(QStringLiteral("ExaminationDB.mdb")));
    const QByteArray listFile = fileBytes(filePath(QStringLiteral("Rivaveved12.mdb")));
    login();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(fileBytes(filePath(QStringLiteral("Dazozorovi12.mdb"))), organisationFile);
    EXPECT_EQ(fileBytes(filePath(QStringLiteral("ExaminationDB.mdb"))), examinationFile);
    EXPECT_EQ(fileBytes(filePath(QStringLiteral("Rivaveved12.mdb"))), listFile);
}

TEST_F(UpgradeDriver, ExaminationDatabaseIsUpgradedWhileTheOrganisationIsOnlyReopened)
{
    createTemplateDatabase(QStringLiteral("Dazozorovi12.mdb"));
    createTemplateDatabase(QStringLiteral("ExaminationDB.mdb"));
    createCompanyList();
    const QByteArray organisationFile = fileBytes(filePath(QStringLiteral("Dazozorovi12.mdb")));

    UpdateDatabaseStructure(examination(QStringLiteral("ExaminationDB.mdb")));

    EXPECT_EQ(fileBytes(filePath(QStringLiteral("Dazozorovi12.mdb"))), organisationFile);
    const TableShapes exam = shapesOf(*connections().ExaminationDatabase);
    for (const QString& table : kCreatedTables)
        EXPECT_TRUE(exam.contains(table)) << table.toStdString();
    EXPECT_EQ(rowsOf(*connections().ExaminationDatabase,
                     QStringLiteral("Select AccountID From Account Where AccountID In (92, 989, 990, 991)")).size(), 4);
    EXPECT_EQ(columnsOf(*connections().CompanyListDatabase, QStringLiteral("Certificate")).size(), 192u);
}

TEST_F(UpgradeDriver, ReadsTheVariableAfreshAfterTheReopen)
{
    // The variable holds another file when the run starts; the driver's
    // reopen puts the organisation database into it, and the run goes there.
    createTemplateDatabase(QStringLiteral("Dazozorovi12.mdb"));
    auto other = createOldDatabase(QStringLiteral("Other.mdb"));
    connections().OrganisationDatabase = other;

    UpdateDatabaseStructure(connections().OrganisationDatabase);

    EXPECT_NE(connections().OrganisationDatabase, other);
    EXPECT_TRUE(shapesOf(*connections().OrganisationDatabase).contains(QStringLiteral("Title")));
    EXPECT_FALSE(shapesOf(*other).contains(QStringLiteral("Title")));
}

TEST_F(UpgradeDriver, CompletesAMissingTableColumnGroupAndAccount)
{
    createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
    createCompanyList();
    DatabaseVariable& db = organisation();
    runStepsExcept(db, {31});   // everything but the FA columns
    db->TableDefs().Delete(QStringLiteral("Service"));
    db->Execute(QStringLiteral("Delete From Account Where AccountID = 92"));
    const TableShapes before = shapesOf(*db);
    const QList<double> accountsBefore = accountIds(*db);

    UpdateDatabaseStructure(db);

    TableShapes expected = before;
    for (const UpgradeTable& t : UpgradeCreatedTables())
        if (t.name == QStringLiteral("Service"))
            expected.insert(t.name, shapesOfList(t.columns));
    expected[QStringLiteral("FA")] = before[QStringLiteral("FA")]
                                     + group({{"SectionID", 7}, {"SectionName", 10}, {"HouseID", 7}, {"HouseName", 10},
                                              {"CasteID", 7}, {"CasteName", 10}})
                                     + run("OT", 41, 60, 10);
    EXPECT_EQ(shapesOf(*db), expected);
    QList<double> accounts = accountsBefore;
    accounts << 92;
    std::sort(accounts.begin(), accounts.end());
    EXPECT_EQ(accountIds(*db), accounts);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The indexes of a file of an earlier build: the first build's account
// index, under this build's name with the account and the date only, is made
// again as this build makes it; one a later build added, and the unique one
// of a table the upgrade makes, are made. A unique index over rows sharing
// an identifier cannot be made: the upgrade's box says so, and none of the
// indexes is changed.
TEST_F(UpgradeDriver, TheTemplatesIndexesAreMadeAsThisBuildMakesThem)
{
    createTemplateDatabase(QStringLiteral("Dazozorovi12.mdb"));
    createCompanyList();
    UpdateDatabaseStructure(organisation());
    const QString file = filePath(QStringLiteral("Dazozorovi12.mdb"));
    const auto catalogue = [&](const char* sql) {
        QStringList out;
        for (const QVariantList& row : rowsOf(*organisation(), QString::fromLatin1(sql)))
            out << row.value(0).toString();
        return out;
    };
    const char* indexes = "Select sql From sqlite_master Where type = 'index' Order By name";
    const QStringList made = catalogue(indexes);
    ASSERT_TRUE(made.contains(QStringLiteral("CREATE UNIQUE INDEX \"StdNarration_StdNarrationID\" ON \"StdNarration\" (\"StdNarrationID\")")));
    organisation().reset();
    const auto plant = [&](const char* sql) {
        auto db = dao::OpenDatabase(file, false, false, QStringLiteral(";Pwd=quietorbit"));
        for (const QString& statement : QString::fromLatin1(sql).split(u';', Qt::SkipEmptyParts))
            db->Execute(statement.trimmed());
    };
    plant("Drop Index [AccountID_Date] On [Tran]; Create Index [AccountID_Date] On [Tran] ([AccountID], [Date]);"
          "Drop Index [Station] On [Voucher]; Drop Index [StdNarrationID] On [StdNarration]");
    ASSERT_NE(catalogue(indexes), made);
    CheckTemplateIndexes(organisation());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(u'|').toStdString();
    EXPECT_EQ(catalogue(indexes), made);

    organisation().reset();
    plant("Drop Index [Station] On [Voucher]; Drop Index [VoucherID] On [Voucher];"
          "Insert Into Voucher (VoucherID) Values (7); Insert Into Voucher (VoucherID) Values (7)");
    const QStringList before = catalogue(indexes);
    boxes.answer(1);
    CheckTemplateIndexes(organisation());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("3022\r"))) << boxes.last().text.toStdString();
    EXPECT_EQ(catalogue(indexes), before);
}

TEST_F(UpgradeDriver, FailedReopenIsShownByEveryReopenAndTheRunGoesOn)
{
    createTemplateDatabase(QStringLiteral("Dazozorovi12.mdb"));
    createTemplateDatabase(QStringLiteral("ExaminationDB.mdb"));
    createCompanyList();
    DatabaseVariable& exam = examination(QStringLiteral("ExaminationDB.mdb"));
    UpdateDatabaseStructure(exam);
    ASSERT_TRUE(boxes.boxes().isEmpty());
    const auto opened = connections().OrganisationDatabase;

    // The organisation file is missing: the driver, 28 table probes and
    // steps 24 and 31 each show the shared error box.
    connections().OrganisationFolder = filePath(QStringLiteral("missing"));
    exam->TableDefs().Delete(QStringLiteral("Attendance"));
    for (int i = 0; i < 31; ++i)
        boxes.answer(vb::vbOK);
    UpdateDatabaseStructure(exam);

    ASSERT_EQ(boxes.boxes().size(), 31);
    for (const ShownBox& box : boxes.boxes()) {
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Info No. : "))) << box.text.toStdString();
        EXPECT_EQ(box.icon(), vb::vbInformation);
    }
    // A failed open of another folder's file leaves no connection to the old one.
    EXPECT_EQ(connections().OrganisationDatabase, nullptr);
    EXPECT_NE(opened, nullptr);
    // The last probe still worked on its argument.
    EXPECT_TRUE(shapesOf(*exam).contains(QStringLiteral("Attendance")));
}

} // namespace
} // namespace palvo::test
