// Schema objects the program never makes, found in a database from elsewhere.

#include "organisation/DatabaseCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace palvo;

namespace {

class ForeignSchema : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Dazozorovi12.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PALVO_BUILD_DIR "/templates/base/Dazozorovi12.mdb"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    void plant(const char* sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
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
