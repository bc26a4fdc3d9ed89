/*
 * Builds .mdb databases for the upgrade tests, opens them into the shared connection variables,
 * and reads back their structure and rows for comparison. A base database is made once per test
 * program in a static temporary folder, and a test works on a copy in its own folder, so its
 * changes do not reach other tests. SetUp must have run before the fixture's helpers, which
 * resolve file names against that folder and share state through connections(). A test normally
 * creates its file, opens it through organisation() or examination(), runs upgrade steps, then
 * inspects the result with columnsOf, shapesOf or rowsOf.
 */
#include "schema/SchemaTestSupport.h"

#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"
#include "schema/TemplateSql.h"

#include <QDir>
#include <QFile>

namespace palvo::test {

namespace {

// The template's databases carry the program's default password.
const QString kConnect = QStringLiteral(";Pwd=quietorbit");

// Each statement has its own try block, so a failing one is reported and the rest still run.
// ADD_FAILURE marks the test as failed without leaving it.
void executeAll(dao::Database& db, const QStringList& sql)
{
    for (const QString& s : sql) {
        try {
            db.Execute(s);
        } catch (const vb::Error& e) {
            ADD_FAILURE() << e.Description().toStdString() << "\n  in: " << s.left(200).toStdString();
        }
    }
}

// Built once per test program from the SQL of templates/<folder>, then copied.
QString builtOnce(const QString& folder)
{
    static QTemporaryDir cache;
    const QString path = cache.filePath(folder + QStringLiteral(".mdb"));
    // The file itself marks the build as done: the first call for "org" creates org.mdb, later
    // ones go straight to the return.
    if (!QFile::exists(path)) {
        const QString dir = QStringLiteral(PALVO_SOURCE_DIR "/templates/") + folder;
        auto db = dao::CreateDatabase(path, kConnect);
        // Sorting by name fixes the order of the scripts, so one that creates a table must sort
        // before one that fills it.
        for (const QString& file : QDir(dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            executeAll(*db, templateStatements(QDir(dir).filePath(file)));
        // Closed before the path is handed out, because the caller copies the file on disk.
        db->Close();
    }
    return path;
}

std::shared_ptr<dao::Database> copyOf(const QString& built, const QString& target)
{
    // QFile::copy does not overwrite, so an earlier file of that name has to go first. This lets a
    // test create the same database several times.
    QFile::remove(target);
    // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(QFile::copy(built, target));
    return dao::OpenDatabase(target, false, false, kConnect);
}

// Both ends are included: "OT", 1, 2 and "Text(255)" give "[OT1] Text(255), [OT2] Text(255)". If
// from is greater than to, the result is empty.
QString textRun(const QString& prefix, int from, int to, const QString& type)
{
    QStringList parts;
    for (int i = from; i <= to; ++i)
        parts << QStringLiteral("[%1%2] %3").arg(prefix).arg(i).arg(type);
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString upgradeBoxText(long number, const QString& description)
{
    return QString::number(number) + QLatin1Char('\r') + description;
}

// Keeps the order of the Fields collection, which the tests rely on when they compare positions or
// whole lists.
std::vector<ColumnShape> columnsOf(dao::Database& db, const QString& table)
{
    std::vector<ColumnShape> out;
    dao::TableDef& td = db.TableDefs(table);
    for (int i = 0; i < td.Fields().Count(); ++i) {
        dao::Field& f = td.Fields().Item(i);
        out.push_back(ColumnShape{f.Name(), f.Type(), f.Size(), f.AllowZeroLength()});
    }
    return out;
}

QStringList columnNames(dao::Database& db, const QString& table)
{
    QStringList names;
    for (const ColumnShape& c : columnsOf(db, table))
        names << c.name;
    return names;
}

TableShapes shapesOf(dao::Database& db)
{
    TableShapes shapes;
    // Refreshed first so that tables created through SQL since the collection was last read are
    // listed too.
    db.TableDefs().Refresh();
    for (int i = 0; i < db.TableDefs().Count(); ++i) {
        const QString name = db.TableDefs().Item(i).Name();
        shapes.insert(name, columnsOf(db, name));
    }
    return shapes;
}

QList<QVariantList> rowsOf(dao::Database& db, const QString& sql)
{
    QList<QVariantList> rows;
    auto rs = db.OpenRecordset(sql);
    while (!rs->Eof()) {
        QVariantList row;
        for (int i = 0; i < rs->FieldCount(); ++i)
            row << rs->Fields(i).Value();
        rows << row;
        rs->MoveNext();
    }
    return rows;
}

QList<QList<double>> numbersOf(dao::Database& db, const QString& sql)
{
    QList<QList<double>> out;
    for (const QVariantList& row : rowsOf(db, sql)) {
        QList<double> numbers;
        for (const QVariant& v : row)
            numbers << (vb::IsNullOrEmpty(v) ? -1.0 : v.toDouble());
        out << numbers;
    }
    return out;
}

void UpgradeTest::SetUp()
{
    // A fatal failure here makes the test framework skip the test body, so no test runs without
    // its folder.
    ASSERT_TRUE(folder_.isValid());
    resetConnections();
    connections().OrganisationFolder = folder_.path();
    connections().DatabasePassword = QStringLiteral("quietorbit");
}

// Shared handles are dropped while folder_ still exists. The folder is a member, so its files are
// deleted only after this has run.
void UpgradeTest::TearDown()
{
    UpgradeProbeRecordset().reset();
    resetConnections();
}

std::shared_ptr<dao::Database> UpgradeTest::createTemplateDatabase(const QString& file)
{
    return copyOf(builtOnce(QStringLiteral("org")), filePath(file));
}

void UpgradeTest::createCompanyList()
{
    // Replaces any handle the variable held. runStepsExcept passes this variable to the steps
    // marked companyList.
    connections().CompanyListDatabase = copyOf(builtOnce(QStringLiteral("list")), filePath(QStringLiteral("Rivaveved12.mdb")));
}

std::shared_ptr<dao::Database> UpgradeTest::createOldDatabase(const QString& file)
{
    static QTemporaryDir cache;
    const QString path = cache.filePath(QStringLiteral("old.mdb"));
    if (QFile::exists(path))
        return copyOf(path, filePath(file));
    auto db = dao::CreateDatabase(path, kConnect);
    const QString t = QStringLiteral("Text(255)");
    // Tests count on these exact shapes. Account has 38 columns, so whatever an upgrade adds
    // starts at index 38, and Options ends at OT40, so the next run of names starts at OT41.
    executeAll(*db, {
        QStringLiteral("Create Table [Account] ([AccountID] Double, [AccountName] Text(255), [PrintName] Text(255), "
                       "[AccountsGroupID] Double, [AccountsGroupName] Text(255), [PartyType] Text(255), [OpBal] Double, "
                       "[DC] Text(255), [OpBal1] Double, [DC1] Text(255), [Address] Text(255), [Address2] Text(255), "
                       "[City] Text(255), [State] Text(255), [Phone] Text(255), [Mobile] Text(255), [Email] Text(255), "
                       "[CSTNo] Text(255), [ITPAN] Text(255), [TINNo] Text(255), [Tag] Text(255), [DLNo1] Text(255), "
                       "[DLNo2] Text(255), [CreditLimit] Double, [BillLimit] Double, [BillByBill] Bit, "
                       "[CreditDaysSale] Double, [CreditDaysPurchase] Double, [TDSCategoryID] Double, "
                       "[TDSCategoryName] Text(255), [PayeeID] Double, [PayeeName] Text(255), [AnnualDR] Double, "
                       "[HalfYearlyDR] Double, [OT1] Text(255), [OT2] Text(255), [OT3] Text(255), [OM1] Memo)"),
        QStringLiteral("Create Unique Index [Account_AccountID] On [Account] ([AccountID])"),
        QStringLiteral("Create Table [Transaction] ([VoucherID] Double, [Date] DateTime, [TransactionType] Text(255), "
                       "[ItemID] Double, [ItemName] Text(255), [Qty] Double)"),
        QStringLiteral("Create Table [Voucher] ([VoucherID] Double, [TransactionType] Text(255), [VchNo] Double, "
                       "[Date] DateTime, [LongNarration] Memo)"),
        QStringLiteral("Create Table [Options] ([OptionsID] Double, %1)").arg(textRun(QStringLiteral("OT"), 1, 40, t)),
        QStringLiteral("Create Table [FA] ([FAID] Double, [FAName] Text(255), %1)").arg(textRun(QStringLiteral("OT"), 1, 40, t)),
        QStringLiteral("Create Table [Bardana] ([BardanaID] Double, [BardanaName] Text(255))"),
        QStringLiteral("Create Table [Items] ([ItemID] Double, [ItemName] Text(255))"),
        QStringLiteral("Create Table [Batch] ([BatchID] Double, [ItemID] Double, [OpStock] Double)"),
        QStringLiteral("Create Table [Serials] ([SerialID] Double, [Date] DateTime, [VoucherID] Double, [TransactionID] Double)"),
    });
    db->Close();
    return copyOf(path, filePath(file));
}

// The file must already be in the folder. The result is a reference to the shared variable itself,
// so resetting it also clears the connection.
DatabaseVariable& UpgradeTest::organisation()
{
    OpenOrganisationDatabase();
    EXPECT_TRUE(connections().OrganisationDatabase != nullptr);
    return connections().OrganisationDatabase;
}

// With readOnly set, the database refuses changes, which is how a test makes upgrade steps fail.
DatabaseVariable& UpgradeTest::examination(const QString& file, bool readOnly)
{
    connections().ExaminationDatabase = dao::OpenDatabase(filePath(file), false, readOnly, kConnect);
    return connections().ExaminationDatabase;
}

// Follows the order of UpgradeSteps(). A step marked companyList runs on the company list instead
// of `db`, whatever database the caller passed.
void UpgradeTest::runStepsExcept(DatabaseVariable& db, const std::set<int>& skip)
{
    for (const UpgradeStep& step : UpgradeSteps()) {
        if (skip.count(step.number))
            continue;
        DatabaseVariable& target = step.companyList ? connections().CompanyListDatabase : db;
        step.run(target);
    }
}

} // namespace palvo::test
