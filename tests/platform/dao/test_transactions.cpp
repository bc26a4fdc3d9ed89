// Transactions: a failure half way leaves nothing; nesting; the guard.

#include "DaoFixture.h"

#include <QFileInfo>
#include <QtEndian>
#include <QScopeGuard>

#include "support/KillSteps.h"

#include <sqlite3.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace palvo;
using namespace palvo::dao;
using namespace palvo::dao::test;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = CreateDatabase(dir.filePath("Tx.mdb"));
        db->Execute("Create Table Voucher (VoucherID Double, VchNo Double)");
        db->Execute("Create Table Tran (VoucherID Double, Amount Double, DC Text(1))");
        db->Execute("Create Unique Index VchNo On Voucher (VchNo)");
    }
    long count(const QString& table) { return db->OpenRecordset("Select * From " + table)->RecordCount(); }
    // A voucher: the header row, then its detail rows, in one transaction.
    void writeVoucher(double id, double vchNo, const QList<double>& amounts)
    {
        Transaction tx(*db);
        auto rs = db->OpenRecordset("Select * From Voucher");
        rs->AddNew();
        rs->Fields("VoucherID") = id;
        rs->Fields("VchNo") = vchNo;
        rs->Update();
        for (double a : amounts)
            db->Execute("Insert Into Tran Values (?, ?, ?)", {id, a, a < 0 ? "Cr" : "D"});
        tx.Commit();
    }
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
};

TEST_F(TransactionTest, AFailureHalfWayLeavesNothing)
{
    writeVoucher(1, 100, {50, 50});
    // The third detail row is refused (text too long): the header and the
    // first two rows go too.
    expectError(jet::FieldTooSmall, [&] { writeVoucher(2, 101, {10, 20, -30}); });
    // A duplicate number fails on the header itself.
    expectError(jet::DuplicateKey, [&] { writeVoucher(3, 100, {5}); });
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(count("Tran"), 2);
    writeVoucher(2, 101, {10, 20});
    EXPECT_EQ(count("Tran"), 4);
}

// One statement run with many sets of values: each set is converted and
// checked as Execute would, and a refused one ends the run.
TEST_F(TransactionTest, ExecuteEachRunsOneStatementOverEverySet)
{
    const QString insert = QStringLiteral("Insert Into Tran Values (?, ?, ?)");
    const auto sets = [](QList<dao::Params> all) {
        return [all, at = qsizetype(0)](dao::Params& p) mutable {
            if (at == all.size())
                return false;
            p = all[at++];
            return true;
        };
    };
    EXPECT_EQ(db->ExecuteEach(insert, sets({{1, 50, "D"}, {1, "25.5", "C"}, {2, null(), "D"}})), 3);
    EXPECT_EQ(db->RecordsAffected(), 3);
    EXPECT_EQ(numbers(*db, "Select Amount From Tran Order By Amount", "Amount"), (QList<double>{-999, 25.5, 50}));
    {
        Transaction tx(*db);
        expectError(jet::FieldTooSmall, [&] { db->ExecuteEach(insert, sets({{3, 10, "D"}, {3, 20, "Cr"}})); });
    }
    EXPECT_EQ(count("Tran"), 3);
    expectError(jet::InvalidArgument, [&] { db->ExecuteEach("Select * From Tran", sets({})); });

    // Each set's texts are its own, a long one followed by shorter ones and a Null.
    db->Execute("Create Table Note (N Double, T Memo)");
    const QString longText(3000, QLatin1Char('x'));
    db->ExecuteEach("Insert Into Note Values (?, ?)", sets({{1, longText}, {2, "ab"}, {3, null()}, {4, "c"}}));
    auto rs = db->OpenRecordset("Select T From Note Order By N");
    QVariantList stored;
    for (; !rs->Eof(); rs->MoveNext())
        stored << rs->Fields(0).Value();
    EXPECT_EQ(stored, (QVariantList{longText, "ab", null(), "c"}));
}

// A long write binds each value as Execute does, the same stored type and
// bytes: numbers whole or not, dates as Doubles or dates, texts repeated row
// after row (the same text object again), changed at the same length, not
// ASCII, and the kinds only the general conversion takes; a value one refuses
// the other refuses with the same error.
TEST_F(TransactionTest, ExecuteEachStoresWhatExecuteStores)
{
    for (const char* table : {"ByOne", "ByEach"})
        db->Execute(QStringLiteral("Create Table %1 (K Double, D DateTime, T Text(5), M Memo)").arg(QLatin1String(table)));
    const QString name = QStringLiteral("Ram Traders");
    const QVariant date = QDateTime(QDate(2024, 4, 1), QTime(0, 0), Qt::UTC);
    const QList<dao::Params> rows{
        {1.0, date, "abc", name},
        {1500.0, 45383.0, "abc", name},
        {25.5, 45383.5, QString::fromUtf8("\xc3\xa9"), QString::fromUtf8("Ram\xc3\xa9 Traders")},
        {null(), null(), QVariant(), name},
        {-2.0, date, "abcde", QStringLiteral("Ram Tradxrs")},
        {7, QStringLiteral("01-04-2024"), 12, true},
        {0.0, 0.0, name.left(3), name},
    };
    for (const dao::Params& row : rows)
        db->Execute(QStringLiteral("Insert Into ByOne Values (?, ?, ?, ?)"), row);
    qsizetype at = 0;
    EXPECT_EQ(db->ExecuteEach(QStringLiteral("Insert Into ByEach Values (?, ?, ?, ?)"), [&](dao::Params& p) {
        if (at == rows.size())
            return false;
        p = rows[at++];
        return true;
    }), rows.size());

    const auto stored = [&](const char* table) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(QFile::encodeName(db->Name()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("SELECT typeof(K), quote(K), typeof(D), quote(D), typeof(T), quote(T), typeof(M),"
                                          " quote(M) FROM ") + table + " ORDER BY rowid";
        sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr);
        QStringList cells;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 8; ++c)
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        sqlite3_finalize(st);
        sqlite3_close(raw);
        return cells;
    };
    EXPECT_EQ(stored("ByEach"), stored("ByOne"));
    EXPECT_EQ(stored("ByOne").size(), rows.size() * 8);

    const QList<dao::Params> refused{{1.0, date, "abcdef", name}, {1.0, 1e9, "a", name}, {1.0, "no date", "a", name},
                                     {"no number", date, "a", name}};
    for (const dao::Params& row : refused) {
        long byOne = 0, byEach = 0;
        try {
            db->Execute(QStringLiteral("Insert Into ByOne Values (?, ?, ?, ?)"), row);
        } catch (const vb::Error& e) {
            byOne = e.Number();
        }
        try {
            bool given = false;
            db->ExecuteEach(QStringLiteral("Insert Into ByEach Values (?, ?, ?, ?)"), [&](dao::Params& p) {
                p = row;
                return !std::exchange(given, true);
            });
        } catch (const vb::Error& e) {
            byEach = e.Number();
        }
        EXPECT_NE(byOne, 0) << row[1].toString().toStdString();
        EXPECT_EQ(byEach, byOne) << row[1].toString().toStdString();
    }
}

// A full disk makes SQLite end the transaction itself: a write after that
// must not land on its own outside it, and the rollback still closes it.
TEST_F(TransactionTest, ATransactionEndedByAFullDiskTakesNoMoreWrites)
{
    writeVoucher(1, 100, {50});
    db->Execute("Create Table Note (T Memo)");
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const auto undoLimit = [&] {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);
    };
    auto restore = qScopeGuard(undoLimit);
    struct rlimit small = old;
    small.rlim_cur = rlim_t(QFileInfo(db->Name()).size() + 256 * 1024);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    db->BeginTrans();
    db->Execute("Insert Into Voucher Values (2, 101)");
    bool failed = false;
    // The writes reach the file once they outgrow the 32 MiB page cache.
    for (int i = 0; i < 1000 && !failed; ++i) {
        try {
            db->Execute("Insert Into Note Values (?)", {QString(100000, QLatin1Char('x'))});
        } catch (const vb::Error& e) {
            failed = true;
            EXPECT_EQ(e.Number(), jet::DiskFull) << e.Description().toStdString();   // not a bare "disk I/O error"
        }
    }
    ASSERT_TRUE(failed);
    EXPECT_THROW(db->Execute("Insert Into Voucher Values (3, 102)"), vb::Error);
    EXPECT_THROW(db->CommitTrans(), vb::Error);
    EXPECT_NO_THROW(db->Rollback());
    undoLimit();
    restore.dismiss();
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(count("Note"), 0);
    writeVoucher(2, 101, {10});   // and the connection writes again
    EXPECT_EQ(count("Voucher"), 2);
}

TEST_F(TransactionTest, NestedTransactionsAreSavepoints)
{
    db->BeginTrans();
    db->Execute("Insert Into Tran Values (1, 1, 'D')");
    db->BeginTrans();
    db->Execute("Insert Into Tran Values (1, 2, 'D')");
    db->Rollback();
    db->BeginTrans();
    db->Execute("Insert Into Tran Values (1, 3, 'D')");
    db->CommitTrans();
    db->CommitTrans();
    EXPECT_EQ(numbers(*db, "Select Amount From Tran", "Amount"), (QList<double>{1, 3}));
    expectError(jet::NoTransaction, [&] { db->CommitTrans(); });
    expectError(jet::NoTransaction, [&] { db->Rollback(); });
}

// What waits for the commit runs once the outermost transaction has
// committed, with the file free for other connections, once for its key;
// what a rolled-back level asked for never runs; outside a transaction it
// runs at once.
TEST_F(TransactionTest, WhatWaitsForTheCommitRunsAfterTheOutermostCommitOnly)
{
    QStringList ran;
    auto other = OpenDatabase(db->Name());
    const auto note = [&](const char* what) {
        return [&ran, &other, what] {
            // Another connection writes while it runs: no transaction holds the file.
            other->Execute("Insert Into Tran Values (9, 9, 'D')");
            ran << QString::fromLatin1(what);
        };
    };
    db->AfterCommit("now", note("outside"));
    EXPECT_EQ(ran, QStringList{"outside"});
    ran.clear();

    db->BeginTrans();
    db->Execute("Insert Into Tran Values (1, 1, 'D')");
    db->BeginTrans();
    db->AfterCommit("told", note("inner"));
    db->CommitTrans();
    db->AfterCommit("told", note("inner again"));
    db->BeginTrans();
    db->AfterCommit("undone", note("undone"));
    db->Rollback();
    EXPECT_TRUE(ran.isEmpty());
    db->CommitTrans();
    EXPECT_EQ(ran, QStringList{"inner"});

    ran.clear();
    db->BeginTrans();
    db->AfterCommit("told", note("rolled back"));
    db->Rollback();
    db->BeginTrans();
    db->CommitTrans();
    EXPECT_TRUE(ran.isEmpty());
}

// The stamp a commit leaves is the one the file gives as it returns; a
// commit elsewhere after it shows at the next look at the file; it is none
// after a rollback or a further change on the connection.
TEST_F(TransactionTest, ACommitsStampIsTheFilesAsItReturned)
{
    auto other = OpenDatabase(db->Name());
    EXPECT_EQ(db->committedStamp().connection, 0u);
    const auto committedOne = [&](const char* sql) {
        Transaction tx(*db);
        db->Execute(QLatin1String(sql));
        tx.Commit();
    };
    // Another desk's commit ahead of the transaction is in its stamp.
    other->Execute("Insert Into Tran Values (8, 8, 'D')");
    committedOne("Insert Into Tran Values (1, 1, 'D')");
    ChangeStamp stamp = db->committedStamp();
    EXPECT_FALSE(stamp.inTransaction);
    EXPECT_TRUE(stamp.sameContents(db->changeStamp()));
    // One after it is not, and the next look sees it.
    committedOne("Insert Into Tran Values (2, 2, 'D')");
    stamp = db->committedStamp();
    other->Execute("Insert Into Tran Values (9, 9, 'D')");
    EXPECT_TRUE(db->committedStamp().sameContents(stamp));
    EXPECT_FALSE(db->changeStamp().sameContents(stamp));
    // A row changed since, or a transaction rolled back: none.
    committedOne("Insert Into Tran Values (3, 3, 'D')");
    db->Execute("Insert Into Tran Values (4, 4, 'D')");
    EXPECT_EQ(db->committedStamp().connection, 0u);
    committedOne("Insert Into Tran Values (5, 5, 'D')");
    db->BeginTrans();
    db->Rollback();
    EXPECT_EQ(db->committedStamp().connection, 0u);
}

// A look at the file's stamp leaves a recordset reading and the connection
// as it found it: outside any transaction, or inside its own.
TEST_F(TransactionTest, AStampLeavesReadsAndTransactionsAsTheyWere)
{
    for (int i = 1; i <= 3; ++i)
        db->Execute("Insert Into Tran Values (?, ?, 'D')", {i, i});
    auto other = OpenDatabase(db->Name());
    auto rs = db->OpenRecordset("Select Amount From Tran Order By Amount");
    const ChangeStamp before = db->changeStamp();
    EXPECT_FALSE(before.inTransaction);
    for (double amount : {2, 3}) {
        rs->MoveNext();
        EXPECT_EQ(rs->Fields(0).Value().toDouble(), amount);
    }
    rs->Close();
    // No lock of the file is left behind: another desk writes.
    other->Execute("Insert Into Tran Values (9, 9, 'D')");
    EXPECT_FALSE(db->changeStamp().sameContents(before));
    db->BeginTrans();
    db->Execute("Insert Into Tran Values (4, 4, 'D')");
    EXPECT_TRUE(db->changeStamp().inTransaction);
    db->Rollback();
    EXPECT_EQ(count("Tran"), 4);
    EXPECT_FALSE(db->changeStamp().inTransaction);
}

TEST_F(TransactionTest, OtherConnectionsSeeOnlyCommittedRows)
{
    auto other = OpenDatabase(db->Name());
    {
        Transaction tx(*db);
        db->Execute("Insert Into Tran Values (9, 9, 'D')");
        EXPECT_EQ(other->OpenRecordset("Select * From Tran")->RecordCount(), 0);
    }   // not committed: rolled back
    EXPECT_EQ(count("Tran"), 0);
    // A table created inside a rolled-back transaction is gone again.
    db->BeginTrans();
    db->Execute("Create Table Temp1 (X Double)");
    db->Rollback();
    expectError(jet::TableNotFound, [&] { db->OpenRecordset("Select * From Temp1"); });
}

} // namespace

namespace {

QByteArray journalMode(const QString& path)
{
    sqlite3* raw = nullptr;
    QByteArray mode;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(raw);
    return mode;
}

} // namespace

// A file opened with its log keeps it while open, and a plain opening of the
// same file meanwhile neither fails nor takes the log away; alone, a plain
// opening turns it back into one file.
TEST_F(TransactionTest, ALoggedFileSharesWithPlainOpeningsAndFoldsBack)
{
    const QString path = dir.filePath("Tx.mdb");
    db->Close();
    db = OpenLoggedDatabase(path);
    EXPECT_EQ(journalMode(path), "wal");
    {
        Transaction tx(*db, Transaction::Scratch);
        db->Execute("Insert Into Voucher Values (1, 1)");
        tx.Commit();
    }
    auto plain = OpenDatabase(path);
    EXPECT_EQ(plain->OpenRecordset("Select * From Voucher")->RecordCount(), 1);
    plain->Execute("Insert Into Voucher Values (2, 2)");
    // Commits after a scratch one wait for the disk again, and rows stay.
    writeVoucher(3, 3, {1});
    plain->Close();
    db->Close();
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    db = OpenDatabase(path);
    EXPECT_EQ(journalMode(path), "delete");
    EXPECT_EQ(count("Voucher"), 3);
}

// Long scratch writes one after another: each commit leaves its pages in
// the log and the next write copies them back as it begins, so that the log
// holds about one write and SQLite's threshold, never the sum of them; the
// rows of the last one stay.
TEST_F(TransactionTest, RepeatedScratchWritesKeepTheLogToAboutOneWrite)
{
    const QString path = dir.filePath("Tx.mdb");
    db->Execute("Create Table Big (N Double, T Memo)");
    db->Close();
    db = OpenLoggedDatabase(path);
    const QString text(500, u'x');
    const auto scratchWrite = [&](int round) {
        Transaction tx(*db, Transaction::Scratch);
        db->Execute("Delete From Big");
        for (int i = 0; i < 3000; ++i)
            db->Execute("Insert Into Big Values (?, ?)", {round, text});
        tx.Commit();
    };
    scratchWrite(1);
    const qint64 oneWrite = QFileInfo(path + "-wal").size();
    ASSERT_GT(oneWrite, 1 << 20);
    for (int round = 2; round <= 8; ++round)
        scratchWrite(round);
    EXPECT_LE(QFileInfo(path + "-wal").size(), 4096 * 1000 + oneWrite * 3 / 2);
    // A commit that waits for the disk still finds SQLite's own threshold.
    writeVoucher(3, 3, {1});
    db->Close();
    db = OpenDatabase(path);
    EXPECT_EQ(count("Big"), 3000);
    EXPECT_EQ(db->OpenRecordset("Select Count(*) From Big Where N = 8")->Fields(0).Value().toDouble(), 3000);
}

// Once a long scratch write has grown the log file, short scratch writes
// after it leave their pages in the log until they add up to SQLite's
// threshold, rather than copying the last one back (and waiting for the
// disk twice) as each begins: the log starts again from its head only when
// its pages were copied back, which shows in the log's header. A plain
// commit past the threshold still copies the log back.
TEST_F(TransactionTest, ShortScratchWritesAfterALongOneCopyTheLogBackOnlyPastTheThreshold)
{
    const QString path = dir.filePath("Tx.mdb");
    db->Execute("Create Table Big (N Double, T Memo)");
    db->Close();
    db = OpenLoggedDatabase(path);
    // The log's checkpoint sequence number, counting its restarts.
    const auto restarts = [&] {
        QFile log(path + "-wal");
        if (!log.open(QIODevice::ReadOnly))
            return qint64(-1);
        const QByteArray head = log.read(16);
        return head.size() < 16 ? qint64(-1) : qint64(qFromBigEndian<quint32>(head.constData() + 12));
    };
    const QString text(2000, u'x');   // 3000 rows: some 1500 pages
    const auto write = [&](int rows, bool scratch) {
        std::optional<Transaction> tx;
        if (scratch)
            tx.emplace(*db, Transaction::Scratch);
        else
            tx.emplace(*db);
        db->Execute("Delete From Big");
        for (int i = 0; i < rows; ++i)
            db->Execute("Insert Into Big Values (?, ?)", {i, text});
        tx->Commit();
    };
    write(3000, true);
    // Each copies the last write back and starts the log again: the long
    // write, then the emptying of its rows.
    write(5, true);
    write(5, true);
    const qint64 afterLong = restarts();
    ASSERT_GE(afterLong, 0);
    for (int i = 0; i < 6; ++i)
        write(5, true);
    EXPECT_EQ(restarts(), afterLong);
    write(3000, false);
    write(5, true);
    EXPECT_EQ(restarts(), afterLong + 1);
    db->Close();
    db = OpenDatabase(path);
    EXPECT_EQ(count("Big"), 5);
}

// A scratch write killed at any step leaves the file whole with all of the
// old rows or all of the new.
TEST_F(TransactionTest, AScratchWriteKilledAtAnyStepIsAllOrNothing)
{
    const QString path = dir.filePath("Tx.mdb");
    db->Close();
    db.reset();
    const QString pristine = dir.filePath("pristine.mdb");
    ASSERT_TRUE(QFile::copy(path, pristine));
    palvo::test::forEachKill(
        [&] {
            for (const char* side : {"", "-wal", "-shm"})
                QFile::remove(path + side);
            QFile::copy(pristine, path);
            auto first = OpenLoggedDatabase(path);
            Transaction tx(*first, Transaction::Scratch);
            for (int i = 0; i < 300; ++i)
                first->Execute("Insert Into Tran Values (1, ?, 'D')", {i});
            tx.Commit();
        },
        [&] {
            auto list = OpenLoggedDatabase(path);
            Transaction tx(*list, Transaction::Scratch);
            list->Execute("Delete From Tran");
            for (int i = 0; i < 2000; ++i)
                list->Execute("Insert Into Tran Values (2, ?, 'C')", {i});
            tx.Commit();
        },
        [&](const palvo::test::KillRun&) {
            ASSERT_TRUE(IntegrityCheck(path));
            auto after = OpenLoggedDatabase(path);
            auto rs = after->OpenRecordset("Select Count(*), Min(VoucherID), Max(VoucherID) From Tran");
            const double n = rs->Fields(0).Value().toDouble();
            EXPECT_TRUE(n == 300 || n == 2000) << n;
            EXPECT_EQ(rs->Fields(1).Value().toDouble(), rs->Fields(2).Value().toDouble());
        });
}
