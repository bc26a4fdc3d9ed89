#include "organisation/DatabaseCheck.h"
#include "support/HotJournal.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace palvo;

namespace {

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

// What the file's bytes hold, read without letting the engine touch its journal.
int halfSavedRows(const QString& path)
{
    const QByteArray uri = "file:" + QFile::encodeName(path) + "?immutable=1";
    sqlite3* db = nullptr;
    sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* st = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM Account WHERE Balance = 99", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

} // namespace

TEST(SettleDatabase, RollsBackWhatACrashLeftHalfWritten)
{
    QTemporaryDir dir;
    const QString path = makeBalances(dir.path());
    ASSERT_TRUE(test::LeaveHotJournal(path, "UPDATE Account SET Balance = 99"));
    ASSERT_GT(halfSavedRows(path), 0) << "the crash should leave changed pages in the file";
    EXPECT_TRUE(HasSideFiles(path));

    EXPECT_EQ(SettleDatabaseFile(path), Settled::Yes);
    EXPECT_EQ(halfSavedRows(path), 0);
    EXPECT_FALSE(HasSideFiles(path));
    EXPECT_EQ(SettleDatabaseFile(path), Settled::Yes);
}

TEST(SettleDatabase, HeldByAnotherDeskIsBusy)
{
    QTemporaryDir dir;
    const QString path = makeBalances(dir.path());
    sqlite3* desk = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &desk);
    sqlite3_exec(desk, "PRAGMA cache_size = 2; BEGIN; UPDATE Account SET Balance = 5", nullptr, nullptr, nullptr);
    ASSERT_TRUE(HasSideFiles(path));

    EXPECT_EQ(SettleDatabaseFile(path), Settled::Busy);
    sqlite3_exec(desk, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(desk);
    EXPECT_EQ(SettleDatabaseFile(path), Settled::Yes);
}
