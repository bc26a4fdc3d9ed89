// The engine's error numbers and texts for the failures the program tests.

#include "DaoFixture.h"

using namespace palvo;
using namespace palvo::dao;
using namespace palvo::dao::test;

namespace {

// Each test gets a new database in its own temporary folder, with constraints and sample rows for
// the failing statements to run against. The tests send those statements through Execute or
// OpenRecordset and check the number or the text of the vb::Error that comes back.
class ErrorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = CreateDatabase(dir.filePath("Err.mdb"));
        db->Execute("Create Table Users (UserName Text(20), Pwd Text(20) Not Null, Age Byte)");
        db->Execute("Create Unique Index UserName On Users (UserName)");
        // This row is the other half of the duplicate key case: inserting 'ADMIN' must collide
        // with 'admin', so the unique index has to compare without regard to case.
        db->Execute("Insert Into Users Values ('admin', 'x', 30)");
        db->Execute("Create Table Account (AccountID Double, AccountName Text(50), City Text(20))");
        // The Null City is what makes CStr(City) fail, and 'Cash' is a text that Month cannot read
        // as a date.
        db->Execute("Insert Into Account Values (1, 'Cash', Null)");
    }
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
};

TEST_F(ErrorsTest, NumbersForStatementFailures)
{
    struct Row {
        const char* sql;
        long number;
    };
    // Where a statement has two faults, the number also fixes which one is reported. The insert
    // naming Nope leaves out the required Pwd as well, yet the unknown field is what must be
    // raised.
    const Row rows[] = {
        {"Select * From Nothing", jet::TableNotFound},
        {"Select Nothing From Account", jet::TooFewParameters},
        {"Select Nothing From Nowhere", jet::TableNotFound},   // the table is reported first
        {"Insert Into Users Values ('ADMIN', 'y', 1)", jet::DuplicateKey},
        {"Insert Into Users (UserName) Values ('guest')", jet::RequiredNull},
        {"Insert Into Users (UserName, Nope) Values ('guest', 1)", jet::InsertUnknownField},
        {"Create Table Users (X Double)", jet::TableExists},
        {"Drop Table Nothing", jet::TableMissing},
        {"Select * From Account Where", jet::SyntaxError},
        {"Select * From Account Where AccountID = 1 1", jet::SyntaxError},
        {"Select * From Account Where AccountName = 'open", jet::SyntaxError},
        {"Select * From Account Where Made = #2024,13,01#", jet::SyntaxError},
        {"Select * From Account Where AccountID = 1 And", jet::SyntaxError},
        {"Select CStr(City) From Account", vb::err::InvalidUseOfNull},
        {"Select Month(AccountName) From Account", vb::err::TypeMismatch},
        {"Select NoSuchFunction(City) From Account", jet::UndefinedFunction},
        {"Select * From Account Where AccountName Like '[z'", vb::err::InvalidPattern},
        {"Frobnicate Account", 3129},
    };
    for (const Row& r : rows) {
        // All rows share one expectError call, so the trace is what tells which statement failed.
        SCOPED_TRACE(r.sql);
        expectError(r.number, [&] {
            // Statements that start with exactly "Select" must go to OpenRecordset, because
            // Execute refuses them with SelectNotExecutable whatever else is wrong with them.
            if (QString::fromLatin1(r.sql).startsWith("Select"))
                db->OpenRecordset(QString::fromLatin1(r.sql));
            else
                db->Execute(QString::fromLatin1(r.sql));
        });
    }
    expectError(jet::SelectNotExecutable, [&] { db->Execute("Select * From Account"); });
    expectError(jet::InvalidOperation, [&] { db->OpenRecordset("Delete From Account"); });
    // One marker and two values: a surplus value is InvalidArgument, while a missing one is
    // TooFewParameters.
    expectError(jet::InvalidArgument, [&] { db->OpenRecordset("Select * From Account Where AccountID = ?", {1, 2}); });
    // The count is right here, so the refusal is about a list not being usable as a value.
    expectError(vb::err::TypeMismatch, [&] { db->OpenRecordset("Select * From Account Where AccountID = ?", {QVariant(QStringList{"a"})}); });
}

TEST_F(ErrorsTest, TextsNameWhatFailed)
{
    try {
        db->OpenRecordset("Select * From Titles");
        // Reached only if nothing was raised; without it a statement that succeeds would pass the
        // test unnoticed.
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_TRUE(e.Description().contains("'Titles'")) << e.Description().toStdString();
    }
    try {
        db->OpenRecordset("Select * From Account Where AccountName = ? And City = ?");
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Description(), "Too few parameters. Expected 2.");
    }
    db->Execute("Alter Table Account Add Code Text(10)");
    try {
        // A null QString counts as a zero-length text and is refused, not stored as Null.
        db->Execute("Update Account Set Code = ?", {QString()});
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), jet::ZeroLength);
        EXPECT_TRUE(e.Description().contains("Account.Code")) << e.Description().toStdString();
    }
    // The same refusal when the text comes as a literal.
    expectError(jet::ZeroLength, [&] { db->Execute("Update Account Set Code = ''"); });
}

TEST_F(ErrorsTest, ReadingWithoutACurrentRow)
{
    auto rs = db->OpenRecordset("Select * From Account");
    // Account holds one row, so a single move leaves the recordset past its end.
    rs->MoveNext();
    // The steps run in turn on the same recordset, so each refusal must also leave it without a
    // current row for the next one.
    for (auto step : std::initializer_list<std::function<void()>>{[&] { rs->Fields("City").Value(); }, [&] { rs->Edit(); },
                                                                  [&] { rs->Delete(); }, [&] { rs->MoveNext(); }, [&] { rs->Bookmark(); }})
        expectError(jet::NoCurrentRecord, step);
}

} // namespace
