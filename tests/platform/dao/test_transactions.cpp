// Transactions: a failure half way leaves nothing; nesting; the guard.

#include "DaoFixture.h"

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
