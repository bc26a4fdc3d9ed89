/*
 * Checks how a database file with unfinished changes is brought back to a settled state. Each test
 * builds a SQLite file of 2000 accounts and leaves a rollback journal beside it, through a
 * simulated crash or a connection still in a transaction. SettleDatabaseFile must undo what the
 * crash left, but answer Busy while a live connection holds the file. CheckDatabaseFile calls the
 * file sound only after it has been settled.
 */
#include "organisation/DatabaseCheck.h"
#include "support/HotJournal.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace palvo;

namespace {

// The long names spread the table over many pages, so an unfinished update can reach the file in
// part. Balance starts at 0 in every row, which lets 99 mark the changed ones.
QString makeBalances(const QString& folder)
{
    const QString path = folder + QStringLiteral("/Dazozorovi12.mdb");
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE Account (AccountID INTEGER PRIMARY KEY, Name TEXT, Balance REAL);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                 "INSERT INTO Account SELECT i, printf('Account %d with a long name to fill pages', i), 0 FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

int halfSavedRows(const QString& path) { return test::CountInFile(path, "SELECT count(*) FROM Account WHERE Balance = 99"); }

} // namespace

TEST(SettleDatabase, RollsBackWhatACrashLeftHalfWritten)
{
    QTemporaryDir dir;
    const QString path = makeBalances(dir.path());
    ASSERT_TRUE(test::LeaveHotJournal(path, "UPDATE Account SET Balance = 99"));
    // Without changed pages in the file, the count of 0 after settling would prove nothing.
    ASSERT_GT(halfSavedRows(path), 0) << "the crash should leave changed pages in the file";
    EXPECT_TRUE(HasSideFiles(path));

    EXPECT_EQ(SettleDatabaseFile(path), Settled::Yes);
    EXPECT_EQ(halfSavedRows(path), 0);
    EXPECT_FALSE(HasSideFiles(path));
    // A second call finds nothing to undo and still answers Yes.
    EXPECT_EQ(SettleDatabaseFile(path), Settled::Yes);
}

TEST(SettleDatabase, HeldByAnotherDeskIsBusy)
{
    QTemporaryDir dir;
    const QString path = makeBalances(dir.path());
    sqlite3* desk = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &desk);
    // Two pages of cache are too few for this update, so SQLite writes changed pages to the file
    // before any commit, which takes the exclusive lock and needs the journal. The transaction
    // stays open until the ROLLBACK below.
    sqlite3_exec(desk, "PRAGMA cache_size = 2; BEGIN; UPDATE Account SET Balance = 5", nullptr, nullptr, nullptr);
    ASSERT_TRUE(HasSideFiles(path));

    EXPECT_EQ(SettleDatabaseFile(path), Settled::Busy);
    sqlite3_exec(desk, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(desk);
    EXPECT_EQ(SettleDatabaseFile(path), Settled::Yes);
}

// Looked at read-only, a file with a crash's journal beside it is not what
// the next open shows: neither sound nor damaged until it is settled.
TEST(SettleDatabase, TheCheckDoesNotTakeAnUnsettledFileForSound)
{
    QTemporaryDir dir;
    const QString path = makeBalances(dir.path());
    ASSERT_TRUE(test::LeaveHotJournal(path, "UPDATE Account SET Balance = 99"));
    for (CheckDepth depth : {CheckDepth::Engine, CheckDepth::Structure})
        EXPECT_EQ(CheckDatabaseFile(path, false, false, depth), DatabaseCondition::Unsettled);
    ASSERT_EQ(SettleDatabaseFile(path), Settled::Yes);
    EXPECT_EQ(CheckDatabaseFile(path, false, false), DatabaseCondition::Sound);
}
