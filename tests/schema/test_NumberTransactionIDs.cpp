// The numbering of Transaction.TransactionID while Serials is empty.

#include "schema/SchemaTestSupport.h"

#include "platform/vb/Constants.h"

namespace palvo::test {
namespace {

// Checks how NumberTransactionIDs fills TransactionID in the lines of [Transaction]. SetUp makes
// an old database, reaches it through the shared connection variable and adds the column; a test
// then adds lines, runs the numbering and reads the result back with numbers(). The later tests
// drop a table, leave out the column or make it too small, and look at the message box shown and
// the rows left behind. The answer to such a box has to be queued before the run.
class Numbering : public UpgradeTest {
protected:
    void SetUp() override
    {
        UpgradeTest::SetUp();
        createOldDatabase(QStringLiteral("Dazozorovi12.mdb"));
        // Points at the connection variable, not at the database in it, because
        // NumberTransactionIDs takes the variable; hence the double dereference in numbers().
        db = &organisation();
        AddTransactionIDColumn(*db);
    }
    void addLine(int voucher, const char* date)
    {
        (*db)->Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, [Date]) Values (%1, #%2#)").arg(voucher).arg(QString::fromLatin1(date)));
    }
    // VoucherID and TransactionID of every line, by voucher.
    QList<QList<double>> numbers()
    {
        return numbersOf(**db, QStringLiteral("Select VoucherID, TransactionID From [Transaction] Order By VoucherID"));
    }
    DatabaseVariable* db = nullptr;
};

TEST_F(Numbering, NumbersByDateThenVoucher)
{
    addLine(7, "2024,04,02");
    addLine(9, "2024,04,01");
    addLine(5, "2024,04,01");
    NumberTransactionIDs(*db);
    // Vouchers 5 and 9 share 1 April and get 1 and 2 in voucher order; 7 is a day later and gets
    // 3, although it was added first.
    EXPECT_EQ(numbers(), (QList<QList<double>>{{5, 1}, {7, 3}, {9, 2}}));
}

TEST_F(Numbering, LineSavedBetweenRunsIsNumberedAndLaterLinesMoveUp)
{
    addLine(1, "2024,04,01");
    addLine(3, "2024,04,03");
    NumberTransactionIDs(*db);
    // Voucher 3 held number 2 after the first run; this earlier line takes the 2 and pushes it to
    // 3.
    addLine(2, "2024,04,02");
    NumberTransactionIDs(*db);
    EXPECT_EQ(numbers(), (QList<QList<double>>{{1, 1}, {2, 2}, {3, 3}}));
}

TEST_F(Numbering, NothingHappensWhileSerialsHasARowOrTransactionIsEmpty)
{
    NumberTransactionIDs(*db);   // no lines: no box
    addLine(1, "2024,04,01");
    (*db)->Execute(QStringLiteral("Insert Into Serials (SerialID) Values (1)"));
    NumberTransactionIDs(*db);
    // addLine sets no TransactionID, and -1 is how numbers() shows such a line.
    EXPECT_EQ(numbers(), (QList<QList<double>>{{1, -1}}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Numbering, FailuresShowTheUpgradeBoxAndChangeNoRow)
{
    addLine(1, "2024,04,01");
    (*db)->TableDefs().Delete(QStringLiteral("Serials"));
    boxes.answer(vb::vbOK);
    NumberTransactionIDs(*db);
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The \r closes the number, so a longer number that begins with 3078 would not match.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("3078\r"))) << boxes.last().text.toStdString();
    EXPECT_FALSE(boxes.last().ownTitle);
    EXPECT_EQ(numbers(), (QList<QList<double>>{{1, -1}}));
}

TEST_F(Numbering, MissingColumnShowsItemNotFound)
{
    // SetUp gave the column to its own database only, so this one lacks TransactionID.
    auto other = createOldDatabase(QStringLiteral("Other.mdb"));
    other->Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, [Date]) Values (1, #2024,04,01#)"));
    DatabaseVariable variable = other;
    boxes.answer(vb::vbOK);
    NumberTransactionIDs(variable);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("3265\r"))) << boxes.last().text.toStdString();
}

TEST_F(Numbering, FailureHalfWayLeavesEveryLineAsItWas)
{
    // A column that cannot hold 256: the run fails on the 256th line.
    auto small = dao::CreateDatabase(filePath(QStringLiteral("Small.mdb")));
    small->Execute(QStringLiteral("Create Table [Serials] ([SerialID] Double)"));
    small->Execute(QStringLiteral("Create Table [Transaction] ([VoucherID] Double, [Date] DateTime, [TransactionID] Byte)"));
    {
        dao::Transaction tx(*small);
        for (int i = 1; i <= 300; ++i)
            small->Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, [Date]) Values (?, #2024,04,01#)"), {i});
        tx.Commit();
    }
    DatabaseVariable variable = small;
    boxes.answer(vb::vbOK);
    NumberTransactionIDs(variable);
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The first 255 numbers fit a Byte, so an empty result shows that they were undone together
    // with the failing one.
    EXPECT_TRUE(rowsOf(*small, QStringLiteral("Select * From [Transaction] Where TransactionID Is Not Null")).isEmpty());
}

} // namespace
} // namespace palvo::test
