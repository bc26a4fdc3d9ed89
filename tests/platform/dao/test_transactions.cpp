// Transactions: a failure half way leaves nothing; nesting; the guard.

#include "DaoFixture.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <csignal>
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
