// Table definitions: what is created reads back (type codes, sizes and the
// field properties), for the TableDef API and for Jet DDL alike.

#include "DaoFixture.h"

#include <sqlite3.h>

using namespace palvo;
using namespace palvo::dao;
using namespace palvo::dao::test;

namespace {

// Each test starts from a newly created database in its own temporary directory, so no table
// carries over from one test to another. Tables come from field objects appended to a definition,
// from SQL run through Execute, or from SQLite directly, and are then read back through TableDefs
// and its Fields. A definition needs its fields before it joins TableDefs, because an empty one is
// refused. Where the stored form matters, the test opens the file again by its path instead of
// asking the connection that made the table.
class TableDefsTest : public ::testing::Test {
protected:
    void SetUp() override { db = CreateDatabase(dir.filePath("Defs.mdb")); }
    // Declared before db because members are destroyed in reverse order: the fixture lets go of
    // its database before the directory and the file in it are removed.
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
};

TEST_F(TableDefsTest, EveryTypeCodeAndSizeReadsBack)
{
    struct Want {
        const char* name;
        int type;
        long size;
        // Differs from size where 0 was asked for: a Double reports its 8 bytes, a Text with no
        // length becomes 255, and Memo and LongBinary stay at 0.
        long expectedSize;
    };
    const Want specs[] = {{"YesNo", dbBoolean, 0, 1}, {"Tiny", dbByte, 0, 1},       {"Small", dbInteger, 0, 2},
                          {"Big", dbLong, 0, 4},      {"Money", dbCurrency, 0, 8},  {"Float", dbSingle, 0, 4},
                          {"Real", dbDouble, 0, 8},   {"When", dbDate, 0, 8},       {"Short", dbText, 30, 30},
                          {"Plain", dbText, 0, 255},  {"Bytes", dbLongBinary, 0, 0}, {"Notes", dbMemo, 0, 0}};
    auto td = db->CreateTableDef("AllTypes");
    for (const Want& s : specs)
        td->Fields().Append(td->CreateField(s.name, s.type, s.size));
    db->TableDefs().Append(td);

    auto again = OpenDatabase(db->Name());   // read from the file, not from memory
    // The table was created as AllTypes, so this lookup also shows that table names match without
    // regard to case.
    TableDef& t = again->TableDefs("alltypes");
    // Must stop the test on a mismatch, since the loop below uses the field position as an index
    // into specs and extra fields would read past its end.
    ASSERT_EQ(t.Fields().Count(), int(std::size(specs)));
    for (int i = 0; i < t.Fields().Count(); ++i) {
        SCOPED_TRACE(specs[i].name);
        EXPECT_EQ(t.Fields()(i).Name(), specs[i].name);
        EXPECT_EQ(t.Fields()(i).Type(), specs[i].type);
        EXPECT_EQ(t.Fields()(i).Size(), specs[i].expectedSize);
    }
    // The recordset reports the same types.
    auto rs = again->OpenRecordset("Select * From AllTypes");
    for (int i = 0; i < rs->FieldCount(); ++i)
        EXPECT_EQ(rs->Fields(i).Type(), specs[i].type) << specs[i].name;
}

TEST_F(TableDefsTest, FieldPropertiesReadBackAndAct)
{
    auto td = db->CreateTableDef("Users");
    auto id = td->CreateField("UserID", dbLong);
    // Set before the field is appended, since its properties can't be changed afterwards.
    id->SetAttributes(dbAutoIncrField);
    td->Fields().Append(id);
    auto name = td->CreateField("UserName", dbText, 50);
    name->SetRequired(true);
    td->Fields().Append(name);
    auto flag = td->CreateField("Active", dbBoolean);
    flag->SetDefaultValue("True");
    td->Fields().Append(flag);
    auto note = td->CreateField("Note", dbText, 50);
    note->SetAllowZeroLength(true);
    td->Fields().Append(note);
    db->TableDefs().Append(td);
    expectError(jet::InvalidOperation, [&] { id->SetRequired(true); });   // appended: fixed

    Fields& f = db->TableDefs("Users").Fields();
    EXPECT_TRUE(f("UserID").Attributes() & dbAutoIncrField);
    EXPECT_TRUE(f("UserName").Required());
    EXPECT_FALSE(f("UserName").AllowZeroLength());
    EXPECT_TRUE(f("Note").AllowZeroLength());
    // The default was given as the text "True" and comes back as the number Basic uses for True,
    // -1.
    EXPECT_EQ(f("Active").DefaultValue().toDouble(), -1);

    auto rs = db->OpenRecordset("Select * From Users");
    rs->AddNew();
    rs->Fields("UserName") = "ravi";
    rs->Update();
    rs->AddNew();
    // The second new row sets no field, so the required UserName is still Null and Update refuses
    // it.
    expectError(jet::RequiredNull, [&] { rs->Update(); });
    rs->CancelUpdate();
    auto back = db->OpenRecordset("Select * From Users");
    EXPECT_EQ(back->Fields("UserID").Value().toInt(), 1);                 // numbered by the engine
    EXPECT_EQ(back->Fields("Active").Value(), QVariant(true));             // the default applied
}

TEST_F(TableDefsTest, CollectionErrorsAndChanges)
{
    auto td = db->CreateTableDef("Certificate");
    // The refusal leaves the definition usable: the same object gets its fields below and is then
    // appended successfully.
    expectError(jet::NoFields, [&] { db->TableDefs().Append(td); });
    // Names that are SQL keywords are ordinary names here.
    for (const char* n : {"From", "To", "Date", "Order", "Group"})
        td->Fields().Append(td->CreateField(n, dbText, 20));
    // Field names clash regardless of case or type: "from" as a date collides with the text field
    // "From".
    expectError(jet::FieldDefinedTwice, [&] { td->Fields().Append(td->CreateField("from", dbDate)); });
    expectError(jet::InvalidFieldType, [&] { td->Fields().Append(td->CreateField("Odd", 15)); });
    db->TableDefs().Append(td);
    EXPECT_EQ(db->TableDefs().Count(), 1);   // the password table of the file is not listed

    // A field appended to an existing table adds the column.
    db->TableDefs("Certificate").Fields().Append(std::make_shared<Field>("Serial", dbLong));
    db->Execute("Insert Into Certificate ([From], [To], Serial) Values ('a', 'b', 7)");
    // The stored value is 'a' and the condition asks for 'A', so finding the 7 proves that text
    // compares without regard to case.
    EXPECT_EQ(numbers(*db, "Select [Serial] From Certificate Where [From] = 'A'", "Serial"), QList<double>{7});

    // Tables made by statements appear; Delete drops.
    db->Execute("Create Table Extra (X Double)");
    EXPECT_EQ(db->TableDefs().Count(), 2);
    EXPECT_EQ(db->TableDefs(1).Name(), "Extra");
    db->TableDefs().Delete("extra");
    EXPECT_EQ(db->TableDefs().Count(), 1);
    // The collection reports a missing item, while a query on the same dropped table reports a
    // missing table; callers can tell the two errors apart.
    expectError(jet::ItemNotFound, [&] { db->TableDefs().Delete("extra"); });
    expectError(jet::TableNotFound, [&] { db->OpenRecordset("Select * From Extra"); });
}

TEST_F(TableDefsTest, ATableWrittenElsewhereReadsItsStoredColumns)
{
    // Another program's table: a generated column is no field, and a name
    // with a quote in it reads like any other.
    db->Close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("Defs.mdb")).constData(), &raw), SQLITE_OK);
    // The doubled quote is SQL's escape, so the table's real name is Odd"Name, with a single quote
    // mark.
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE \"Odd\"\"Name\" (A DOUBLE NOT NULL, B DOUBLE GENERATED ALWAYS AS (A * 2), C TEXT(20))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    auto again = OpenDatabase(dir.filePath("Defs.mdb"));
    Fields& f = again->TableDefs("odd\"name").Fields();
    // Three columns are declared but B is generated and skipped, so C moves up to index 1.
    ASSERT_EQ(f.Count(), 2);
    EXPECT_EQ(f(0).Name(), "A");
    EXPECT_TRUE(f(0).Required());
    EXPECT_EQ(f(1).Name(), "C");
    EXPECT_EQ(f(1).Type(), dbText);
    EXPECT_EQ(f(1).Size(), 20);
    // The declaration of C has nothing that forbids empty text, and the field reports just that.
    EXPECT_TRUE(f(1).AllowZeroLength());
}

TEST_F(TableDefsTest, JetDdlTypeWordsAndAlterTable)
{
    // The type words don't map by name: Integer gives dbLong, and it takes SmallInt to get
    // dbInteger.
    db->Execute("Create Table Bardana (BardanaID Counter, Kind Integer, Small SmallInt, Amount Currency, Notes Memo, "
                "Code Char(4) Not Null, Remark Text Default 'none', When1 Date)");
    db->Execute("Alter Table Bardana Add BardanaTypeID Integer, BardanaTypeName Text(255), Picture LongBinary");
    Fields& f = db->TableDefs("Bardana").Fields();
    // In column order: eight types from Create Table, then the three that Alter Table added in one
    // statement.
    const QList<int> types = {dbLong, dbLong, dbInteger, dbCurrency, dbMemo, dbText, dbText, dbDate, dbLong, dbText, dbLongBinary};
    ASSERT_EQ(f.Count(), types.size());
    for (int i = 0; i < f.Count(); ++i)
        EXPECT_EQ(f(i).Type(), types[i]) << f(i).Name().toStdString();
    EXPECT_TRUE(f("BardanaID").Attributes() & dbAutoIncrField);
    EXPECT_EQ(f("Code").Size(), 4);
    EXPECT_TRUE(f("Code").Required());
    EXPECT_EQ(f("Remark").DefaultValue().toString(), "none");
    EXPECT_TRUE(f("Notes").AllowZeroLength());          // our own tables take ''
    EXPECT_FALSE(f("BardanaTypeName").AllowZeroLength());   // added columns refuse it
    // A memo holding digits stays text.
    db->Execute("Insert Into Bardana (Code, Notes) Values ('A1', '123')");
    EXPECT_EQ(column(*db, "Select Notes From Bardana", "Notes"), QVariantList{QString("123")});
    expectError(jet::TableExists, [&] { db->Execute("Create Table BARDANA (X Double)"); });
    expectError(jet::TableNotFound, [&] { db->Execute("Alter Table NoSuch Add X Double"); });
    // A type with both precision and scale is refused as a syntax error, so no table is made.
    expectError(jet::SyntaxError, [&] { db->Execute("Create Table Dec1 (X Decimal(10,2))"); });
}

} // namespace
