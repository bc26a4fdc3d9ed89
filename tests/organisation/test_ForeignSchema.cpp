// Schema objects the program never makes, found in a database from elsewhere.

#include "OrganisationFixture.h"
#include "support/PlantedSchema.h"

#include "organisation/DatabaseCheck.h"
#include "schema/TemplateSql.h"
#include "schema/UpdateDatabaseStructure.h"

#include "platform/dao/Connection.h"
#include "support/LockedAtAnotherDesk.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace palvo;
using namespace palvo::test;

namespace {

class ForeignSchema : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Dazozorovi12.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PALVO_BUILD_DIR "/templates/base/Dazozorovi12.mdb"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    void plant(const QByteArray& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }
    // `sql` planted in a fresh copy of the template, and what the check names in it.
    void expectNamed(const QByteArray& sql, const QStringList& named)
    {
        SCOPED_TRACE(sql.left(160).toStdString());
        const QString pristine = dir.filePath(QStringLiteral("pristine.mdb"));
        if (!QFile::exists(pristine))
            ASSERT_TRUE(QFile::copy(path, pristine));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(pristine, path));
        plant(sql);
        EXPECT_EQ(ForeignSchemaObjects(path, true), named);
        EXPECT_EQ(CheckDatabaseFile(path, true), named.isEmpty() ? DatabaseCondition::Sound : DatabaseCondition::Foreign);
    }
    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(ForeignSchema, TheTemplateHoldsNone)
{
    EXPECT_EQ(ForeignSchemaObjects(path, true), QStringList());
    EXPECT_EQ(ForeignSchemaObjects(path, false), QStringList());
    EXPECT_EQ(CheckDatabaseFile(path, true), DatabaseCondition::Sound);
}

TEST_F(ForeignSchema, EachKindIsNamed)
{
    const struct {
        const char* sql;
        const char* named;
    } cases[] = {
        {"CREATE TRIGGER Tenfold AFTER INSERT ON Tran BEGIN UPDATE Tran SET Amount = Amount * 10 WHERE rowid = NEW.rowid; END",
         "trigger \"Tenfold\" on table Tran"},
        {"CREATE VIEW Everything AS SELECT * FROM Tran", "view \"Everything\""},
        {"CREATE VIRTUAL TABLE Words USING fts4(body)", "virtual table \"Words\""},
        {"ALTER TABLE Tran ADD COLUMN Tenth DOUBLE GENERATED ALWAYS AS (Amount / 10) VIRTUAL", "computed column Tran.Tenth"},
        {"CREATE TABLE Stamp (At DOUBLE DEFAULT (random()))", "default of Stamp.At that is no plain value: (random())"},
        {"CREATE TABLE Clock (At DOUBLE DEFAULT CURRENT_TIMESTAMP)", "default of Clock.At that is no plain value: CURRENT_TIMESTAMP"},
        {"CREATE TABLE Loose (Name TEXT COLLATE RTRIM)", "collation RTRIM of Loose.Name"},
        {"CREATE INDEX Scaled ON Tran (Amount * 10)", "index \"Scaled\" on an expression of table Tran"},
        {"CREATE INDEX Some ON Tran (Amount) WHERE Amount > 0", "index \"Some\" on part of table Tran"},
        {"CREATE INDEX Trimmed ON Account (AccountName COLLATE RTRIM)", "index \"Trimmed\" with the collation RTRIM"},
        {"CREATE TABLE Guard (Amount DOUBLE, CHECK (Amount > 0))", "check on the rows of table Guard"},
        // Quoted words are no check, and the program's own check is none.
        {"CREATE TABLE Quiet (\"check\" TEXT(9) COLLATE NOCASE DEFAULT 'check (1)' "
         "CONSTRAINT \"zls_check\" CHECK (\"check\" <> ''), [Nr] DOUBLE DEFAULT -1.5)",
         nullptr},
    };
    const QString pristine = dir.filePath(QStringLiteral("pristine.mdb"));
    ASSERT_TRUE(QFile::copy(path, pristine));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(pristine, path));
        plant(c.sql);
        const QStringList found = ForeignSchemaObjects(path, true);
        if (!c.named) {
            EXPECT_EQ(found, QStringList());
            continue;
        }
        EXPECT_EQ(found, QStringList{QString::fromUtf8(c.named)});
        EXPECT_EQ(CheckDatabaseFile(path, true), DatabaseCondition::Foreign);
    }
}

// A raised version asks whether to go on with a newer program's database:
// that question must not let a planted trigger through.
TEST_F(ForeignSchema, ComesBeforeTheNewerProgramsQuestion)
{
    plant("CREATE TRIGGER Wipe AFTER INSERT ON Voucher BEGIN DELETE FROM Voucher WHERE VoucherID <> NEW.VoucherID; END;"
          "PRAGMA user_version = 7");
    EXPECT_EQ(CheckDatabaseFile(path, true), DatabaseCondition::Foreign);
    const QString text = ForeignSchemaText(QStringLiteral("The database in the backup"), ForeignSchemaObjects(path, true),
                                           QStringLiteral("The backup is refused."));
    EXPECT_EQ(text, QStringLiteral("The database in the backup holds what this program never makes, and what could change "
                                   "what it stores:\r- trigger \"Wipe\" on table Voucher\rThe backup is refused."));
}

// A table made again with more than the template and the upgrade make of
// it, a known column of another type, or a unique index they do not make:
// each constraint, conflict clause, key, type and index is named. What files
// of older programs hold passes, and so does any plain index.
TEST_F(ForeignSchema, WhatATableHoldsBeyondWhatTheProgramMakesIsNamed)
{
    auto added = [&](const char* table, const char* clause) {
        return remadeTable(path, QString::fromLatin1(table), [&](const QString& sql) { return withClause(sql, QString::fromLatin1(clause)); });
    };
    auto changed = [&](const char* table, const char* from, const char* to) {
        return remadeTable(path, QString::fromLatin1(table), [&](QString sql) {
            EXPECT_TRUE(sql.contains(QString::fromLatin1(from))) << from;
            return sql.replace(QString::fromLatin1(from), QString::fromLatin1(to));
        });
    };
    const struct {
        QByteArray sql;
        QStringList named;
    } cases[] = {
        {added("Tran", "UNIQUE (\"VoucherID\", \"DC\") ON CONFLICT IGNORE"),
         {"constraint UNIQUE (\"VoucherID\", \"DC\") ON CONFLICT IGNORE on table Tran"}},
        {added("Voucher", "UNIQUE (\"TransactionType\") ON CONFLICT REPLACE"),
         {"constraint UNIQUE (\"TransactionType\") ON CONFLICT REPLACE on table Voucher"}},
        {added("Tran", "CONSTRAINT \"Key\" PRIMARY KEY (\"VoucherID\", \"AccountID\")"),
         {"constraint CONSTRAINT \"Key\" PRIMARY KEY (\"VoucherID\", \"AccountID\") on table Tran"}},
        {added("Tran", "FOREIGN KEY (\"VoucherID\") REFERENCES \"Voucher\" (\"VoucherID\") ON DELETE CASCADE"),
         {"constraint FOREIGN KEY (\"VoucherID\") REFERENCES \"Voucher\" (\"VoucherID\") ON DELETE CASCADE on table Tran"}},
        {changed("Tran", "\"Amount\" DOUBLE", "\"Amount\" DOUBLE NOT NULL ON CONFLICT IGNORE"),
         {"constraint NOT NULL ON CONFLICT IGNORE of Tran.Amount"}},
        {changed("Voucher", "\"VoucherID\" DOUBLE", "\"VoucherID\" DOUBLE PRIMARY KEY ON CONFLICT REPLACE"),
         {"constraint PRIMARY KEY ON CONFLICT REPLACE of Voucher.VoucherID"}},
        {changed("Tran", "\"AccountID\" DOUBLE", "\"AccountID\" DOUBLE REFERENCES \"Account\" (\"AccountID\") ON DELETE SET NULL"),
         {"constraint REFERENCES \"Account\" (\"AccountID\") ON DELETE SET NULL of Tran.AccountID"}},
        {changed("Tran", "\"Amount\" DOUBLE", "\"Amount\" DOUBLE DEFAULT 0"),
         {"default of Tran.Amount that this program does not give: 0"}},
        {changed("Voucher", "DEFAULT ''", "DEFAULT 'Paid'"),
         {"default of Voucher.LongNarration that this program does not give: 'Paid'"}},
        {changed("Account", "\"AccountName\" TEXT(255) COLLATE NOCASE", "\"AccountName\" TEXT(255) COLLATE BINARY"),
         {"collation BINARY of Account.AccountName"}},
        {"CREATE UNIQUE INDEX Pairs ON Tran (VoucherID, DC)", {"unique index \"Pairs\" on table Tran (VoucherID, DC)"}},
        {"DROP INDEX \"Tran_AccountID_Date\"; CREATE UNIQUE INDEX \"Tran_AccountID_Date\" ON Tran (AccountID, Date)",
         {"unique index \"Tran_AccountID_Date\" on table Tran (AccountID, Date)"}},
        // Numbers made texts: "9.0" sorts above "10", and a sum of texts is no sum.
        {changed("Voucher", "\"VchNo\" DOUBLE", "\"VchNo\" TEXT"),
         {"column Voucher.VchNo of the type TEXT, where this program makes it DOUBLE"}},
        {changed("Tran", "\"Amount\" DOUBLE", "\"Amount\" VARCHAR(20)"),
         {"column Tran.Amount of the type VARCHAR(20), where this program makes it DOUBLE"}},
        {changed("Account", "\"AccountName\" TEXT(255)", "\"AccountName\" BLOB"),
         {"column Account.AccountName of the type BLOB, where this program makes it TEXT(255)"}},
        {"CREATE TABLE Ledger (Entry TEXT UNIQUE ON CONFLICT REPLACE, Amount DOUBLE NOT NULL)",
         {"constraint UNIQUE ON CONFLICT REPLACE of Ledger.Entry", "constraint NOT NULL of Ledger.Amount"}},
        {"CREATE TABLE Keyed (Entry TEXT PRIMARY KEY) WITHOUT ROWID",
         {"table Keyed made WITHOUT ROWID", "constraint PRIMARY KEY of Keyed.Entry"}},
        // An index the program makes, under another name; a column added as
        // the upgrade adds them, refusing the empty text; a check of the
        // program's own on a column the template lets take it.
        {"CREATE INDEX VoucherID ON Tran (VoucherID)", {}},
        // A plain index changes nothing stored, whatever it is named: the
        // first build's account index under the name of this build's one.
        {"CREATE INDEX Amounts ON Tran (Amount)", {}},
        {"DROP INDEX \"Tran_AccountID_Date\"; CREATE INDEX \"Tran_AccountID_Date\" ON \"Tran\" (\"AccountID\", \"Date\")", {}},
        // Another declared type the engine reads alike.
        {changed("Tran", "\"Amount\" DOUBLE", "\"Amount\" REAL"), {}},
        {"ALTER TABLE Account ADD COLUMN \"Spare\" TEXT(255) COLLATE NOCASE CONSTRAINT \"zls_Spare\" CHECK (\"Spare\" <> '')", {}},
        {changed("Voucher", "\"ShortNarration\" TEXT(255) COLLATE NOCASE",
                 "\"ShortNarration\" TEXT(255) COLLATE NOCASE CONSTRAINT \"zls_ShortNarration\" CHECK (\"ShortNarration\" <> '')"),
         {}},
    };
    for (const auto& c : cases)
        expectNamed(c.sql, c.named);
}

// Stored identifiers the program cannot number on from: the largest one no
// whole number below 2^53 (the next would be lost in the double, or be no
// number), or rows sharing one where the file lacks the unique index that
// the upgrade would make again.
TEST_F(ForeignSchema, IdentifiersItCannotNumberOnFromAreNamed)
{
    const auto past = [](const char* value, const char* where) {
        return QStringList{QStringLiteral("the identifier \"%1\" in %2, which is no whole number below 2^53 as this program gives")
                               .arg(QLatin1String(value), QLatin1String(where))};
    };
    const struct {
        const char* sql;
        QStringList named;
    } cases[] = {
        {"INSERT INTO Voucher (VoucherID) VALUES (9007199254740992)", past("9007199254740992", "Voucher.VoucherID")},
        {"INSERT INTO Person (PersonID) VALUES (9223372036854775807)", past("9223372036854775808", "Person.PersonID")},
        {"INSERT INTO Voucher (VoucherID) VALUES (3); INSERT INTO Voucher (VoucherID) VALUES ('twelve')",
         past("twelve", "Voucher.VoucherID")},
        {"INSERT INTO Account (AccountID) VALUES (1012.5)", past("1012.5", "Account.AccountID")},
        // Kept by a template's documents.
        {"INSERT INTO Document (DocumentID, TemplateID) VALUES (1, 0.5)", past("0.5", "Document.TemplateID")},
        // The largest the program gives, and one below nothing.
        {"INSERT INTO Voucher (VoucherID) VALUES (9007199254740991); INSERT INTO Family (FamilyID) VALUES (-4)", {}},
        // The unique index gone: rows sharing one identifier are named, and
        // without such rows the upgrade makes the index again.
        {"DROP INDEX \"Voucher_VoucherID\"; INSERT INTO Voucher (VoucherID) VALUES (7); INSERT INTO Voucher (VoucherID) VALUES (7)",
         {"rows of table Voucher that share one VoucherID, which this program keeps unique"}},
        {"DROP INDEX \"Users_UserName\"; INSERT INTO Users (UserID, UserName) VALUES (1, 'amy'), (2, 'AMY')",
         {"rows of table Users that share one UserName, which this program keeps unique"}},
        {"DROP INDEX \"Voucher_VoucherID\"; INSERT INTO Voucher (VoucherID) VALUES (7), (8), (NULL), (NULL)", {}},
    };
    for (const auto& c : cases)
        expectNamed(c.sql, c.named);
}

// Another desk holds the write lock as the check looks: the check waits for
// it as a save does, and what it could not read is never taken for sound.
TEST_F(ForeignSchema, ACheckUnderAnotherDesksWriteLockWaitsAndNeverPassesWhatItCouldNotRead)
{
    plant(remadeTable(path, QStringLiteral("Tran"), [](const QString& sql) {
        return withClause(sql, QStringLiteral("UNIQUE (\"VoucherID\", \"DC\") ON CONFLICT IGNORE"));
    }));
    const QStringList planted{QStringLiteral("constraint UNIQUE (\"VoucherID\", \"DC\") ON CONFLICT IGNORE on table Tran")};
    for (const int holdMs : {400, -1}) {
        SCOPED_TRACE(holdMs);
        // -1: held until the check has given up, which waits 50 ms then.
        if (holdMs < 0)
            dao::SetBusyTimeoutForTests(50);
        const LockedAtAnotherDesk desk(path, holdMs);
        if (holdMs >= 0) {
            EXPECT_EQ(ForeignSchemaObjects(path, false), planted);
        } else {
            try {
                ForeignSchemaObjects(path, false);
                ADD_FAILURE() << "taken for read";
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.Number(), 3218);
                EXPECT_TRUE(e.Description().startsWith(QStringLiteral("The books are busy at another desk"))) << e.Description().toStdString();
            }
            EXPECT_EQ(CheckDatabaseFile(path, false), DatabaseCondition::Busy);
            EXPECT_EQ(CheckDatabaseFile(path, false, false, CheckDepth::Structure), DatabaseCondition::Busy);
        }
        dao::SetBusyTimeoutForTests(0);
    }
    EXPECT_EQ(CheckDatabaseFile(path, false), DatabaseCondition::Foreign);
}

namespace {

using OlderFiles = org::OrganisationTest;

} // namespace

// A database as an older program made it: the template's tables without
// what the upgrade adds, then upgraded, its columns added one Alter Table at
// a time with their checks against the empty text.
TEST_F(OlderFiles, HoldNoneBeforeOrAfterTheUpgrade)
{
    const QString folder = root + QStringLiteral("/Data 1");
    QDir().mkpath(folder);
    for (const QString& name : {OrganisationDatabaseName, ExaminationDatabaseName}) {
        auto db = dao::CreateDatabase(FileInFolder(folder, name), DatabaseConnectText());
        const QDir sql(QStringLiteral(PALVO_SOURCE_DIR "/templates/org"));
        for (const QString& file : sql.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            for (const QString& statement : templateStatements(sql.filePath(file)))
                db->Execute(statement);
        db->Close();
    }
    const QString file = FileInFolder(folder, OrganisationDatabaseName);
    EXPECT_EQ(ForeignSchemaObjects(file, true), QStringList());
    connections().OrganisationFolder = folder;
    OpenCompanyListDatabase();
    OpenOrganisationDatabase();
    UpdateDatabaseStructure(connections().OrganisationDatabase);
    OpenExaminationDatabase();
    UpdateDatabaseStructure(connections().ExaminationDatabase);
    resetConnections();
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();
    for (const QString& name : {OrganisationDatabaseName, ExaminationDatabaseName}) {
        EXPECT_TRUE(bytes(FileInFolder(folder, name)).contains("CONSTRAINT \"zls_ContactPerson\" CHECK"));
        EXPECT_EQ(ForeignSchemaObjects(FileInFolder(folder, name), false), QStringList()) << name.toStdString();
    }
}
