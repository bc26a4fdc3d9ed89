// The built template and program-folder databases: every base table of the
// catalogue with its columns, the keys, and the rows an organisation starts with.

#include "organisation/clsHuffman.h"
#include "platform/dao/dao.h"
#include "schema/InterimConnections.h"
#include "support/QtPrinters.h"
#include "support/RaisedNumber.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace dao = palvo::dao;

namespace {

// These tests compare built databases with a schema listed in a text file. The organisation
// template is unpacked once for its suite and opened as one shared database, so a test that writes
// to it must undo its changes, as the key test does with a transaction. The program-folder
// databases are instead copied afresh for each check. Both ways end in expectTables, which reads
// the expected columns from the catalogue parsed on first use.
const QString kConnect = QStringLiteral(";Pwd=quietorbit");

// An unreadable file gives the same empty array as an empty one, so a comparison of two results
// means something only once one of them is known to hold data.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The type is a DAO type number, or -1 where the text file uses a code that the catalogue's type
// table lacks.
struct Column {
    QString name;
    int type;
};
// database ("org", "list", "sms", "package") -> table -> columns in order
using Catalogue = std::map<QString, std::map<QString, std::vector<Column>>>;

// base-tables.txt, runs like "OT1..OT40 T" expanded.
const Catalogue& catalogue()
{
    // Parsed on the first call and kept for the whole run, so references into it stay valid for
    // the callers that loop over its tables.
    static const Catalogue c = [] {
        Catalogue out;
        const QHash<QString, int> types = {{"D", dao::dbDouble}, {"T", dao::dbText}, {"M", dao::dbMemo}, {"DT", dao::dbDate},
                                           {"L", dao::dbLong},   {"YN", dao::dbBoolean}, {"B", dao::dbLongBinary}};
        const QString text = QString::fromUtf8(readFile(QStringLiteral(PALVO_SOURCE_DIR "/tests/organisation/base-tables.txt")));
        // The \1 demands the same letters on both sides: "OT1..OT40" captures OT, 1 and 40, while
        // "OT1..ON40" does not match and would be taken as one column name.
        const QRegularExpression run(QStringLiteral("^([A-Za-z]+)(\\d+)\\.\\.\\1(\\d+)$"));
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            // Any line that gets past this must read "database table: name type, name type", since
            // the pieces are indexed below without a check of their number.
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            const QStringList head = line.left(colon).split(QLatin1Char(' '));
            // The entry is created on first use, so a second line for the same table adds to its
            // columns instead of replacing them.
            auto& columns = out[head[0]][head[1]];
            for (const QString& item : line.mid(colon + 1).split(QLatin1Char(','))) {
                const QStringList parts = item.trimmed().split(QLatin1Char(' '));
                // An unknown code is not reported here; its -1 shows up later as a type mismatch
                // on that column in expectTables.
                const int type = types.value(parts[1], -1);
                const auto m = run.match(parts[0]);
                if (m.hasMatch()) {
                    // Both ends count: OT1..OT40 gives forty columns, in rising order, all of the
                    // one type written after the run.
                    for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
                        columns.push_back({m.captured(1) + QString::number(i), type});
                } else {
                    columns.push_back({parts[0], type});
                }
            }
        }
        return out;
    }();
    return c;
}

// A Null converts to 0 here, so a check that has to tell Null from zero must look at Value()
// itself.
double number(dao::Recordset& rs, const char* field) { return rs.Fields(field).Value().toDouble(); }
// A Null converts to the empty text, which is why the checks for empty but not Null compare
// Value() with a QVariant holding a string.
QString text(dao::Recordset& rs, const char* field) { return rs.Fields(field).Value().toString(); }

// The organisation template unpacked as creating an organisation does it.
class OrganisationTemplate : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        palvo::resetConnections();
        palvo::connections().OrganisationFolder = folder->path();
        palvo::clsHuffman codec;
        // DecodeFile is given only the container and a temporary path, yet leaves its two database
        // files in the organisation folder, so that folder is set beforehand.
        codec.DecodeFile(palvo::test::shareFolder() + QStringLiteral("/DB/Dazozorovi12_Backup.bk"),
                         folder->filePath(QStringLiteral("Dazozorovi12_bk.mdb")));
        // The connections are global state; they are cleared at once so that no later suite sees
        // this folder. The open below uses a full path and does not depend on them.
        palvo::resetConnections();
        db = dao::OpenDatabase(folder->filePath(QStringLiteral("Dazozorovi12.mdb")), false, false, kConnect);
    }
    static void TearDownTestSuite()
    {
        // The database is closed and released before the folder goes, because deleting the
        // QTemporaryDir removes the files in it.
        db->Close();
        db.reset();
        delete folder;
    }
    static std::unique_ptr<dao::Recordset> open(const QString& sql) { return db->OpenRecordset(sql); }

    // Static because the suite's set-up runs without a fixture object and every test shares the
    // result. The pointer owns the folder until TearDownTestSuite deletes it.
    static QTemporaryDir* folder;
    static std::shared_ptr<dao::Database> db;
};
QTemporaryDir* OrganisationTemplate::folder = nullptr;
std::shared_ptr<dao::Database> OrganisationTemplate::db;

// Walks the catalogue, not the database, so a table the catalogue does not list goes unnoticed. A
// failed ASSERT leaves only this function: the remaining tables are skipped, but the calling test
// goes on.
void expectTables(dao::Database& db, const QString& database)
{
    const auto& tables = catalogue().at(database);
    for (const auto& [name, columns] : tables) {
        SCOPED_TRACE((database + QLatin1Char(' ') + name).toStdString());
        dao::TableDef* td = nullptr;
        // RaisedNumber gives 0 when the call raises nothing. The assertion has to stop here
        // otherwise, since td would still be null when its fields are read.
        ASSERT_EQ(RaisedNumber([&] { td = &db.TableDefs(name); }), 0) << "table missing";
        dao::Fields& fields = td->Fields();
        // The upgrade may append columns; the base columns lead in this order.
        ASSERT_GE(fields.Count(), int(columns.size()));
        for (int i = 0; i < int(columns.size()); ++i) {
            dao::Field& f = fields(i);
            EXPECT_EQ(f.Name(), columns[i].name) << "column " << i + 1;
            EXPECT_EQ(f.Type(), columns[i].type) << columns[i].name.toStdString();
            if (f.Type() == dao::dbText) {
                EXPECT_EQ(f.Size(), 255) << columns[i].name.toStdString();
            }
            if (f.Type() == dao::dbText || f.Type() == dao::dbMemo) {
                EXPECT_TRUE(f.AllowZeroLength()) << columns[i].name.toStdString();
            }
        }
    }
}

TEST_F(OrganisationTemplate, UnpacksToTheBaseDatabaseAsBothFiles)
{
    const QByteArray base = readFile(QStringLiteral(PALVO_BUILD_DIR "/templates/base/Dazozorovi12.mdb"));
    // The literal has 15 characters and the 16th byte is its terminating zero, which belongs to
    // the SQLite header. This also stops the test if the base file could not be read, before two
    // empty arrays could compare equal.
    ASSERT_TRUE(base.startsWith(QByteArray("SQLite format 3", 16)));
    EXPECT_EQ(readFile(folder->filePath(QStringLiteral("Dazozorovi12.mdb"))), base);
    EXPECT_EQ(readFile(folder->filePath(QStringLiteral("ExaminationDB.mdb"))), base);
    EXPECT_FALSE(QFile::exists(folder->filePath(QStringLiteral("Dazozorovi12_bk.mdb"))));
    // Guards the text file itself: a line lost from it would otherwise just mean one table fewer
    // to check.
    EXPECT_EQ(catalogue().at(QStringLiteral("org")).size(), 115u);
}

TEST_F(OrganisationTemplate, HoldsEveryBaseTableWithItsColumnsInOrder)
{
    expectTables(*db, QStringLiteral("org"));
    // Lists read column 1 as the id and 2 as the name; reports fill Printing by position.
    auto account = open(QStringLiteral("Select * From Account"));
    EXPECT_EQ(account->Fields(0).Name(), "AccountID");
    EXPECT_EQ(account->Fields(1).Name(), "AccountName");
    auto printing = open(QStringLiteral("Select * From Printing"));
    // Two columns come before T1, so Tn sits at index n + 1: T35 is at 36.
    EXPECT_EQ(printing->Fields(2).Name(), "T1");
    EXPECT_EQ(printing->Fields(36).Name(), "T35");
}

TEST_F(OrganisationTemplate, HoldsThePredefinedGroupsAndAccounts)
{
    // A parent of 0 marks a primary group, which goes with "Y" in the primary column.
    struct Group {
        int id;
        int parent;
        const char* primary;
    };
    // Keep the ids rising, as the query sorts by them, and list each parent before its children,
    // as the names are collected on the way. The gaps, such as 8 and 10, are ids that must not be
    // present.
    const Group groups[] = {{1, 0, "Y"},   {2, 0, "Y"},   {3, 0, "Y"},   {4, 0, "Y"},   {5, 0, "Y"},   {6, 0, "Y"},
                            {7, 0, "Y"},   {9, 0, "Y"},   {11, 2, "N"},  {12, 2, "N"},  {14, 2, "N"},  {15, 2, "N"},
                            {16, 2, "N"},  {17, 3, "N"},  {20, 3, "N"},  {21, 3, "N"},  {22, 9, "N"},  {23, 9, "N"},
                            {24, 9, "N"},  {25, 9, "N"},  {26, 9, "N"},  {27, 9, "N"},  {28, 2, "N"},  {97, 16, "N"},
                            {99, 16, "N"}, {100, 2, "N"}};
    auto rs = open(QStringLiteral("Select * From AccountsGroup Order By AccountsGroupID"));
    QHash<int, QString> names;
    for (const Group& g : groups) {
        ASSERT_FALSE(rs->Eof());
        SCOPED_TRACE(g.id);
        EXPECT_EQ(number(*rs, "AccountsGroupID"), g.id);
        EXPECT_EQ(number(*rs, "UnderGroupID"), g.parent);
        EXPECT_EQ(text(*rs, "PrimaryGroup"), g.primary);
        EXPECT_EQ(text(*rs, "Tag"), "N");
        names[g.id] = text(*rs, "AccountsGroupName");
        // The row stores its parent's name beside the parent's id, and both must agree: group 97
        // has parent 16, so its text must be the name read from row 16.
        EXPECT_EQ(text(*rs, "UnderGroup"), g.parent ? names.value(g.parent) : QStringLiteral("N.A."));
        rs->MoveNext();
    }
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(names[14], "Loans & Advances (Asset)");
    EXPECT_EQ(names[16], "Sundry Debtors");
    EXPECT_EQ(names[25], "Expenses (Indirect/Admn.)");
    EXPECT_EQ(names[27], "Income (Indirect)");

    // Account id to group id. A std::map iterates in key order, which matches the query's order,
    // so rows and expectations advance together.
    const std::map<int, int> accounts = {{1, 11}, {2, 15}, {3, 3}, {5, 22}, {7, 25}, {42, 25}, {86, 27}, {90, 27}, {91, 25}};
    rs = open(QStringLiteral("Select * From Account Order By AccountID"));
    for (const auto& [id, group] : accounts) {
        ASSERT_FALSE(rs->Eof());
        SCOPED_TRACE(id);
        EXPECT_EQ(number(*rs, "AccountID"), id);
        EXPECT_EQ(number(*rs, "AccountsGroupID"), group);
        // The account keeps its own copy of the group's name; it is compared with the names
        // gathered from the groups above.
        EXPECT_EQ(text(*rs, "AccountsGroupName"), names[group]);
        EXPECT_EQ(text(*rs, "PrintName"), text(*rs, "AccountName"));
        EXPECT_EQ(text(*rs, "Tag"), "N");
        EXPECT_EQ(number(*rs, "OpBal"), 0);
        EXPECT_EQ(text(*rs, "DC"), "D");
        // Nothing a reader might trip over: texts empty, not Null.
        EXPECT_EQ(rs->Fields("OM1").Value(), QVariant(QString()));
        EXPECT_EQ(rs->Fields("Photo").Value(), QVariant(QString()));
        EXPECT_EQ(rs->Fields("ContactPerson").Value(), QVariant(QString()));   // added by the upgrade
        rs->MoveNext();
    }
    // Then the fixed accounts the schema upgrade adds, as it adds them.
    const std::map<int, int> upgraded = {{92, 16}, {989, 25}, {990, 14}, {991, 25}};
    // Goes on in the same recordset where the last loop stopped; this works because these ids all
    // lie above 91.
    for (const auto& [id, group] : upgraded) {
        ASSERT_FALSE(rs->Eof());
        SCOPED_TRACE(id);
        EXPECT_EQ(number(*rs, "AccountID"), id);
        EXPECT_EQ(number(*rs, "AccountsGroupID"), group);
        rs->MoveNext();
    }
    EXPECT_TRUE(rs->Eof());
}

TEST_F(OrganisationTemplate, HoldsTheSettingsRowsAndNoUsers)
{
    auto options = open(QStringLiteral("Select * From Options"));
    ASSERT_EQ(options->RecordCount(), 1);
    // The keys are pointers, so the map is ordered by address and not by field name. That suffices
    // for looping over it, but a lookup by name would be unreliable.
    const std::map<const char*, QVariant> defaults = {
        {"OT15", "Show Max Date"},  {"OT16", "dd/mm/yyyy"}, {"ClosingStockValuation", "Automatic"},
        {"BillFooter1", "Automatic"}, {"ItemValuationPrice", "Average"}, {"AllowRestrictedEntries", "N"},
        {"PrintCompanyName", "Y"}, {"AskForBillPrinting", "Y"}, {"PrintWhat", "Bill"}, {"ON7", 0.0}, {"N12", 0.0},
        {"OT6", ""}, {"OT8", "N"}, {"OT9", "N"}, {"OT10", "N"}, {"OT33", "N"}, {"BillFooter3", ""},
        {"OT55", "N"}};   // OT55 is added by the upgrade
    for (const auto& [field, value] : defaults)
        EXPECT_EQ(options->Fields(field).Value(), value) << field;

    auto numbering = open(QStringLiteral("Select * From VoucherNumbering"));
    ASSERT_EQ(numbering->RecordCount(), 1);
    // Checked by position, so the first thirteen columns must remain the ones that hold the
    // numbering method.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(numbering->Fields(i).Value().toString(), "Automatic") << i;
    EXPECT_TRUE(numbering->Fields("CashReceipt").Value().isNull());

    auto warning = open(QStringLiteral("Select * From Warning Where Event = 'Cash Negative'"));
    ASSERT_FALSE(warning->Eof());
    EXPECT_EQ(text(*warning, "Action"), "Warning Only");

    auto months = open(QStringLiteral("Select * From ClosingStock Order By Month"));
    // The recordset moves on together with m, so after December it must stand at the end; a
    // thirteenth row fails the check below the loop.
    for (int m = 1; m <= 12; ++m, months->MoveNext()) {
        ASSERT_FALSE(months->Eof());
        EXPECT_EQ(number(*months, "Month"), m);
        EXPECT_EQ(number(*months, "ClosingStockValue"), 0);
        EXPECT_EQ(text(*months, "DC"), "D");
    }
    EXPECT_TRUE(months->Eof());

    // "SUPER USER" is built in, not stored; a new organisation adds its own rows.
    for (const char* table : {"Users", "Position", "UserProfile", "Company", "FinancialYear", "Voucher", "Tran"})
        EXPECT_EQ(db->TableDefs(QString::fromLatin1(table)).RecordCount(), 0) << table;
}

TEST_F(OrganisationTemplate, KeysRefuseASecondRowAndTextsTakeTheEmptyText)
{
    dao::Transaction tx(*db);   // rolled back: the shared copy stays as built
    // Id 1 belongs to a predefined account, so the insert must fail on the key although the name
    // is new.
    EXPECT_EQ(RaisedNumber([&] { db->Execute(QStringLiteral("Insert Into Account (AccountID, AccountName) Values (1, 'Second Cash')")); }),
              dao::jet::DuplicateKey);
    db->Execute(QStringLiteral("Insert Into Users (UserID, UserName, UserPosition) Values (1, 'Admin', 'SUPER USER')"));
    // The id is new and the name differs from 'Admin' only in case, so the refusal shows that user
    // names are unique regardless of case.
    EXPECT_EQ(RaisedNumber([&] { db->Execute(QStringLiteral("Insert Into Users (UserID, UserName) Values (2, 'ADMIN')")); }),
              dao::jet::DuplicateKey);
    EXPECT_EQ(RaisedNumber([&] {
                  db->Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, PurchaseBillNo) Values (1, 'Payment', '')"));
              }),
              0);
    // The template holds no vouchers, so the first row is the one just inserted. That insert did
    // not name LongNarration, so its empty text comes from the column's default.
    auto v = open(QStringLiteral("Select * From Voucher"));
    EXPECT_EQ(v->Fields("LongNarration").Value(), QVariant(QString()));   // a voucher's load reads it
    EXPECT_EQ(RaisedNumber([&] { db->Execute(QStringLiteral("Insert Into Voucher (VoucherID) Values (1)")); }), dao::jet::DuplicateKey);
    // Columns the schema upgrade added take the empty text as well.
    EXPECT_EQ(RaisedNumber([&] {
                  // Id 500 is not taken by any account of the template, so a failure here would
                  // not come from the key.
                  db->Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, ContactPerson) Values (500, 'Party', '')"));
              }),
              0);
    tx.Rollback();
}

TEST_F(OrganisationTemplate, OpensOnlyWithTheDatabasePassword)
{
    const QString path = folder->filePath(QStringLiteral("ExaminationDB.mdb"));
    // The wrong password must raise while opening, so Close is not reached; the same file then
    // opens with the right one, which rules out a damaged file as the cause.
    EXPECT_EQ(RaisedNumber([&] { dao::OpenDatabase(path, false, false, QStringLiteral(";Pwd=guess"))->Close(); }),
              dao::jet::NotValidPassword);
    EXPECT_EQ(RaisedNumber([&] { dao::OpenDatabase(path, false, false, kConnect)->Close(); }), 0);
}

TEST(ProgramFolderDatabases, HoldTheirBaseTables)
{
    const struct {
        const char* database;
        const char* file;
    } files[] = {{"list", "Rivaveved12.mdb"}, {"sms", "SMS.mdb"}, {"package", "Package.mdb"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        // A new folder for each database: the copy is opened for writing, and the built file in
        // the share folder stays untouched.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QString::fromLatin1(f.file));
        ASSERT_TRUE(QFile::copy(palvo::test::shareFolder() + QLatin1Char('/') + QLatin1String(f.file), copy));
        auto db = dao::OpenDatabase(copy, false, false, kConnect);   // as the program opens them
        expectTables(*db, QString::fromLatin1(f.database));
        if (QLatin1String(f.database) == QLatin1String("list")) {
            auto path = db->OpenRecordset(QStringLiteral("Select * From Path"));
            ASSERT_EQ(path->RecordCount(), 1);   // the data-root window edits the first row
            EXPECT_EQ(path->Fields("DefaultPath").Value(), QVariant(QString()));
            EXPECT_EQ(db->TableDefs(QStringLiteral("Company")).RecordCount(), 0);
            dao::Field& n1 = db->TableDefs(QStringLiteral("Printing3")).Fields()(QStringLiteral("N1"));
            // Needed before the next check, because a missing default would also convert to 0.0.
            EXPECT_FALSE(n1.DefaultValue().isNull());
            EXPECT_EQ(n1.DefaultValue().toDouble(), 0.0);
        }
        // Closed before the end of the pass, when the temporary folder and the copy in it are
        // removed.
        db->Close();
    }
}

} // namespace
