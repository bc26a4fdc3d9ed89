// The acceptance table of the Jet SQL requirements, one row per case, each
// against a fresh copy of the organisation fixture.

#include "DaoFixture.h"

#include "platform/vb/Conversions.h"

#include <QFile>

using namespace palvo;
using namespace palvo::dao;
using namespace palvo::dao::test;

namespace {

using Check = std::function<void(OrgFixture&)>;

// `no` is only a label for the failure trace; the cases run in the order they stand in the vector.
struct Case {
    int no;
    // Takes the fixture as an argument instead of capturing it, so the checks can be built once,
    // before any database exists.
    Check check;
};

// Expects exactly these values of `field` in this order.
Check rows(const QString& sql, const QString& field, QList<double> expected, Params params = {})
{
    // Captures by copy, because the arguments are gone by the time the check runs. The comparison
    // covers length and order as well as values, and a Null shows up as -999, which no expected
    // list contains.
    return [=](OrgFixture& f) { EXPECT_EQ(numbers(*f.db, sql, field, params), expected) << sql.toStdString(); };
}

// The error has to come from OpenRecordset itself, since no row is read afterwards. The unclosed
// bracket in the pattern "[a" must therefore raise 93 while the query is being opened, not on a
// later MoveNext.
Check error(const QString& sql, long number, Params params = {})
{
    return [=](OrgFixture& f) { expectError(number, [&] { f.db->OpenRecordset(sql, params); }); };
}

QDateTime date(int y, int m, int d) { return vb::MakeDate(y, m, d); }

// Eof and Bof are both true only when there is no row at all; a recordset with rows opens on the
// first one.
void expectEmpty(Recordset& rs)
{
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 0);
}

// Counts through a new query, not through the recordset being tested, so it shows what reached the
// table and not what is still pending in an AddNew.
long docRows(OrgFixture& f) { return f.db->OpenRecordset(QStringLiteral("Select Count(*) as n From Doc"))->Fields("n").Value().toInt(); }

// The list is built on the first call and shared afterwards. The checks keep no database state
// between runs, as that arrives with the fixture.
const std::vector<Case>& cases()
{
    // Queries without Order By are mostly expected in insert order. In case 49 the groups 16, 30
    // and 31 would give accounts 20, 12, 15 if read in the order of GroupIndex, but the list is
    // 12, 15, 20, as inserted.
    static const std::vector<Case> c = {
        {1, rows("Select * From Transaction Order By VoucherID, ItemID", "ItemID", {1, 2, 1})},
        {2, rows("select * from transaction where itemid = 1 order by voucherid", "VoucherID", {10, 11})},
        {3, [](OrgFixture& f) {
             // Both values differ in case from the stored 'Clerk' and 'Sales', so text passed as a
             // parameter has to compare without regard to case, as literals do.
             auto rs = f.db->OpenRecordset("Select * From UserProfile Where Position = ? And Entry = ?", {"CLERK", "sales"});
             ASSERT_FALSE(rs->Eof());
             EXPECT_EQ(rs->RecordCount(), 1);
             // The column was created as Add, so field lookup ignores case too.
             EXPECT_EQ(rs->Fields("add").Value().toString(), "N");
             EXPECT_TRUE(vb::IsNull(rs->Fields("Print").Value()));
             EXPECT_EQ(rs->Fields("Delete").Value().toString(), "N");
         }},
        {4, [](OrgFixture& f) {
             // Brackets quote names that are also SQL words. Reading by position follows the
             // select list: 0 is Add and 1 is View.
             auto rs = f.db->OpenRecordset("Select [Add], [View] From UserProfile");
             ASSERT_EQ(rs->RecordCount(), 1);
             EXPECT_EQ(rs->Fields(0).Value().toString(), "N");
             EXPECT_EQ(rs->Fields(1).Value().toString(), "Y");
         }},
        {5, [](OrgFixture& f) {
             // Between includes both ends: vouchers 1 and 2 lie exactly on the two dates and have
             // two rows each, which makes 4.
             auto rs = f.db->OpenRecordset("Select Count(VoucherID) as a From Tran Where Date Between #2024,04,01# And #2024,04,05#");
             EXPECT_EQ(rs->Fields("a").Type(), dbLong);
             // The variant must really hold a 32-bit int to match dbLong. The toInt() below would
             // accept a wider type as well.
             EXPECT_EQ(rs->Fields("a").Value().metaType().id(), QMetaType::Int);
             EXPECT_EQ(rs->Fields("a").Value().toInt(), 4);
         }},
        {6, rows("Select Sum(Amount) as a from Tran where DC = 'C' and Date <= # 2024,04,05# Group by AccountID Having AccountID = 1", "a", {100})},
        {7, [](OrgFixture& f) {
             // No row is earlier than 1 April 2024, so no group is formed and the result has no
             // row. Case 33 finds nothing either, but has no Group By and gets one row with Null.
             expectEmpty(*f.db->OpenRecordset(
                 "Select Sum(Amount) as a from Tran where DC = 'C' and Date < # 2024,04,01# Group by AccountID Having AccountID = 1"));
         }},
        {8, [](OrgFixture& f) {
             // The strict < leaves out voucher 4 on 31 March 2025, so voucher 2 is the latest
             // journal. Max has to keep the date type of the column.
             auto rs = f.db->OpenRecordset("Select Max(Date) as a from Voucher Where TransactionType = 'Journal' AND Date <#2025,03,31#");
             EXPECT_EQ(rs->Fields("a").Type(), dbDate);
             EXPECT_EQ(rs->Fields("a").Value().toDateTime(), date(2024, 4, 5));
         }},
        {9, [](OrgFixture& f) {
             // The mirror of case 8: > leaves out voucher 2 on its own date, and voucher 4
             // remains.
             auto rs = f.db->OpenRecordset("Select Min(Date) as a from Voucher Where TransactionType = 'Journal' AND Date >#2024,04,05#");
             EXPECT_EQ(rs->Fields("a").Value().toDateTime(), date(2025, 3, 31));
         }},
        {10, rows("SELECT * from Voucher Where ((Date Between (#2024,04,05#) And (#2024,04,05#)))", "VoucherID", {2})},
        {11, [](OrgFixture& f) {
             // YN3 is 0 in all four vouchers, so no row equals True and nothing is updated.
             EXPECT_EQ(f.db->Execute("Update Voucher Set YN2 = True Where YN3 = True"), 0);
             // The result counts rows matched, not rows whose value changed: the four already hold
             // 0 and still count.
             EXPECT_EQ(f.db->Execute("Update Voucher Set YN3 = False"), 4);
         }},
        {12, rows("Select PersonID From Person Where YN1 = True", "PersonID", {})},
        {13, rows("Select PersonID From Person Where  YN1 IN( True, False) ", "PersonID", {1, 3})},
        {14, rows("Select PersonID, PersonName From Person  Where  DOB > 45000", "PersonID", {2})},
        {15, rows("Select PersonID From Person Where EnvNo >-5", "PersonID", {1, 2, 3})},
        {16, rows("Select * From Account Where AccountName = 'O''Brien & Co'", "AccountID", {20})},
        {17, rows("Select PersonID, PersonName From Person  Where ( Gender = 'Female'AND EnvNo > 100)", "PersonID", {1, 3})},
        {18, rows("Select PersonID From Person  Where  EnvNo = 150OR EnvNo = 90", "PersonID", {1, 2})},
        {19, rows("Select * From Account Where City = 'DELHI'", "AccountID", {1, 12})},
        {20, [](OrgFixture& f) {
             // The accounts hold 'Delhi', Null, 'delhi', '', 'Agra' and 'Agra'. Ignoring case
             // leaves four values, sorted with Null first and the empty text next.
             const QVariantList v = column(*f.db, "SELECT Distinct City FROM Account ORDER BY City", "City");
             ASSERT_EQ(v.size(), 4);
             EXPECT_TRUE(vb::IsNull(v[0]));
             EXPECT_EQ(v[1].toString(), "");
             EXPECT_EQ(v[2].toString(), "Agra");
             // Either spelling may stand for the merged value, so the text is lowered before
             // comparing.
             EXPECT_EQ(v[3].toString().toLower(), "delhi");
         }},
        {21, rows("SELECT * FROM Account Order By AccountName", "AccountID", {7, 1, 20, 5, 15, 12})},
        {22, rows("Select * From Account Where AccountName Like ?", "AccountID", {12, 15}, {"ram*"})},
        {23, rows("Select * From Account Where AccountName Like 'Ca?h'", "AccountID", {1})},
        {24, rows("Select * From Voucher Where VchNo Like '1#'", "VoucherID", {3})},
        {25, rows("Select * From Voucher Where VchNo Like ?", "VoucherID", {1, 2}, {"1"})},
        {26, rows("Select * From Account Where AccountName Like '[BC]*'", "AccountID", {1, 7})},
        {27, rows("Select * From Account Where AccountName Like '*[!s]'", "AccountID", {1, 20})},
        {28, rows("Select * From Account Where City Like ?", "AccountID", {1, 12, 7, 15, 20}, {"*"})},
        {29, error("Select * From Account Where AccountName Like ?", 93, {"[a"})},
        {30, rows("Select * From Account Where City <> 'Agra'", "AccountID", {1, 12, 7})},
        {31, rows("Select * From Account Where  (City = '') OR (City IS NULL) ", "AccountID", {5, 7})},
        {32, rows("Select Sum(Surcharge) as a From Transaction Where VoucherID = 10", "a", {2.5})},
        {33, [](OrgFixture& f) {
             // An aggregate without Group By yields one row even when Where finds nothing, and the
             // sum of nothing is Null, not 0.
             auto rs = f.db->OpenRecordset("Select Sum(Surcharge) as a From Transaction Where VoucherID = 99");
             EXPECT_EQ(rs->RecordCount(), 1);
             EXPECT_TRUE(vb::IsNull(rs->Fields("a").Value()));
         }},
        {34, [](OrgFixture& f) {
             // Counting a column skips Null and counting * does not: one of the three rows has no
             // surcharge, hence 2 against 3.
             auto rs = f.db->OpenRecordset("Select Count(Surcharge) as a, Count(*) as b From Transaction");
             EXPECT_EQ(rs->Fields("a").Value().toInt(), 2);
             EXPECT_EQ(rs->Fields("b").Value().toInt(), 3);
         }},
        {35, rows("Select Sum(OpBal) as a from Account Group By DC Having DC = 'D'", "a", {750})},
        {36, [](OrgFixture& f) {
             // There is no Order By, so this relies on groups coming back sorted by their keys.
             // Case 37 shows the sorting: the months of account 12 occur as 4, 5, 3 and are
             // expected as 3, 4, 5.
             auto rs = f.db->OpenRecordset("SELECT Date, TranType, Sum(Amount) as a, DC from Tran Where ((AccountID = 12) AND "
                                           "(Date Between #2024,04,01# And #2025,03,31#)) Group By Date, TranType, DC");
             const QList<std::tuple<QDateTime, QString, double, QString>> expected = {
                 {date(2024, 4, 5), "Journal", 250.5, "D"}, {date(2024, 5, 10), "Receipt", 40, "C"}, {date(2025, 3, 31), "Journal", 10, "D"}};
             for (const auto& [d, type, amount, dc] : expected) {
                 // Leaves the check when the result is too short, before a field is read without a
                 // current row.
                 ASSERT_FALSE(rs->Eof());
                 EXPECT_EQ(rs->Fields("Date").Value().toDateTime(), d);
                 EXPECT_EQ(rs->Fields("TranType").Value().toString(), type);
                 EXPECT_EQ(rs->Fields("a").Value().toDouble(), amount);
                 EXPECT_EQ(rs->Fields("DC").Value().toString(), dc);
                 rs->MoveNext();
             }
             // Catches surplus groups, which the loop would not notice.
             EXPECT_TRUE(rs->Eof());
         }},
        {37, rows("SELECT Month(Date) as vMonth from Tran where AccountID = 12 Group By Month(Date)", "vMonth", {3, 4, 5})},
        {38, [](OrgFixture& f) {
             // Where filters before grouping and Having after it. The debit rows of account 12
             // form month 4 with 250.5 and month 3 with 10, and Having keeps month 4. The May row
             // is a credit and never reaches a group.
             auto rs = f.db->OpenRecordset("SELECT Month(Date) as vMonth, Sum(Amount) as a from Tran Where DC = 'D' and AccountID = 12 "
                                           "Group By Month(Date) Having Month(Date) = 4");
             EXPECT_EQ(rs->RecordCount(), 1);
             EXPECT_EQ(rs->Fields("vMonth").Value().toInt(), 4);
             EXPECT_EQ(rs->Fields("a").Value().toDouble(), 250.5);
         }},
        {39, [](OrgFixture& f) {
             // The parentheses after Distinct only wrap the expression. Order By names the column
             // Date although the output is called a.
             auto rs = f.db->OpenRecordset("SELECT Distinct(Date) as a from Tran where ((AccountID = 12) AND (Date Between (#2024,04,01#) "
                                           "And (#2024,04,30#))) Order By Date");
             EXPECT_EQ(rs->RecordCount(), 1);
             EXPECT_EQ(rs->Fields("a").Type(), dbDate);
             EXPECT_EQ(rs->Fields("a").Value().toDateTime(), date(2024, 4, 5));
         }},
        {40, [](OrgFixture& f) {
             // Groups 22 and 30 lead to accounts 5 and 12. Each has one credit row in the period,
             // 250.5 for account 5 and 40 for account 12.
             const QString sql = "Select AccountID, AccountName, Sum(Amount) as a From Tran Where DC = 'C' AND AccountID IN (Select AccountID "
                                 "From Account Where AccountsGroupID IN (22,30)) AND ((Date Between #2024,04,01# And #2025,03,31#)) "
                                 "Group By AccountID, AccountName";
             EXPECT_EQ(numbers(*f.db, sql, "AccountID"), (QList<double>{5, 12}));
             EXPECT_EQ(column(*f.db, sql, "AccountName"), (QVariantList{"Purchases", "Ram Traders"}));
             EXPECT_EQ(numbers(*f.db, sql, "a"), (QList<double>{250.5, 40}));
         }},
        {41, [](OrgFixture& f) {
             // Item 1 was bought once (5, with 1 free) and sold once (2). The IN list leaves out
             // the sale, so Qty adds up to 5 and not 7.
             auto rs = f.db->OpenRecordset("Select Sum(Qty) as a, Sum(Free) as b from Transaction where TransactionType IN "
                                           "('Purchase','Sale Return') Group by ItemID Having ItemID = 1");
             EXPECT_EQ(rs->RecordCount(), 1);
             EXPECT_EQ(rs->Fields("a").Value().toDouble(), 5);
             EXPECT_EQ(rs->Fields("b").Value().toDouble(), 1);
         }},
        {42, rows("Select Count(AccountsGroupID) as a From AccountsGroup Where PrimaryGroup = 'Y' Or AccountsGroupID IN(16,17)", "a", {3})},
        {43, [](OrgFixture& f) {
             EXPECT_EQ(numbers(*f.db, "SELECT max(VoucherID) as a from Voucher", "a"), QList<double>{4});
             // Cluster is empty, so Max returns a single row with Null.
             const QVariantList v = column(*f.db, "SELECT MAX(ClusterID) as a from Cluster", "a");
             ASSERT_EQ(v.size(), 1);
             EXPECT_TRUE(vb::IsNull(v[0]));
         }},
        {44, [](OrgFixture& f) {
             // The inner Select serves as a single value, 4, and the outer query reads the date of
             // that voucher.
             const QVariantList v = column(*f.db, "Select Date From Voucher Where VoucherID = (Select Max(VoucherID) as a From Voucher)", "Date");
             EXPECT_EQ(v, QVariantList{date(2025, 3, 31)});
         }},
        {45, rows("Select * From Account Where AccountsGroupID = 16 OR AccountsGroupID IN (SELECT AccountsGroupID from AccountsGroup Where "
                  "UnderGroupID = 16) OR AccountsGroupID IN(Select AccountsGroupID From AccountsGroup Where UnderGroupID IN(SELECT "
                  "AccountsGroupID from AccountsGroup Where UnderGroupID = 16)) Order By AccountName ",
                  "AccountID", {20, 15, 12})},
        {46, rows("SELECT * From Tran Where ((Date Between #2024,04,01# And #2024,04,01#) AND VoucherID NOT IN (Select VoucherID From Tran "
                  "Where AccountID = 1) AND DC = 'C' AND AccountID <> 1) Order By TranType, VoucherID",
                  "VoucherID", {})},
        {47, rows("Select * from Account where AccountsGroupID in (Select AccountsGroupID from AccountsGroup where underGroupID = 9) AND "
                  "AccountsGroupID NOT IN (22) OR AccountsGroupID = 11",
                  "AccountID", {1, 7})},
        {48, rows("SELECT * from Tran Where ((AccountID = 12) AND (Date Between #2024,04,01# And #2025,03,31#)) Order By Date, DC Desc, VoucherID",
                  "VoucherID", {2, 3, 4})},
        {49, rows("Select * From Account Where AccountsGroupID IN (16,30,31)", "AccountID", {12, 15, 20})},
        {50, rows("Select * From Account Order By DC Desc, AccountName", "AccountID", {7, 1, 5, 15, 20, 12})},
        {51, [](OrgFixture& f) {
             // VoucherID and Date exist in both tables, but only one of each is selected, and the
             // result names them without the table prefix.
             auto rs = f.db->OpenRecordset("SELECT Voucher.VoucherID, Voucher.Date, Tran.AccountID, Tran.Amount FROM Voucher INNER JOIN Tran "
                                           "ON Voucher.VoucherID = Tran.VoucherID WHERE (((Voucher.VoucherID)= 2))");
             ASSERT_EQ(rs->FieldCount(), 4);
             EXPECT_EQ(rs->Fields(0).Name(), "VoucherID");
             EXPECT_EQ(rs->Fields(1).Name(), "Date");
             EXPECT_EQ(rs->Fields(2).Name(), "AccountID");
             EXPECT_EQ(rs->Fields(3).Name(), "Amount");
             QList<double> accounts;
             while (!rs->Eof()) {
                 EXPECT_EQ(rs->Fields("VoucherID").Value().toDouble(), 2);
                 EXPECT_EQ(rs->Fields("Date").Value().toDateTime(), date(2024, 4, 5));
                 EXPECT_EQ(rs->Fields("Amount").Value().toDouble(), 250.5);
                 accounts << rs->Fields("AccountID").Value().toDouble();
                 rs->MoveNext();
             }
             // The query has no Order By and this check assumes no row order for the join, so the
             // accounts are sorted first.
             std::sort(accounts.begin(), accounts.end());
             EXPECT_EQ(accounts, (QList<double>{5, 12}));
             // The loop ended at Eof. Going back to a row makes sure that Edit fails because a
             // join cannot be edited, not because there is no current record.
             rs->MoveFirst();
             expectError(jet::NotUpdatable, [&] { rs->Edit(); });
         }},
        {52, rows("Select * From Voucher Where TransactionType IN('journal')", "VoucherID", {2, 4})},
        {53, [](OrgFixture& f) {
             // 'SBI' and 'sbi' merge into one value beside Null and the empty text, and toUpper()
             // accepts whichever spelling is returned.
             const QVariantList v = column(*f.db, "Select Distinct BankName From Voucher Order By BankName", "BankName");
             ASSERT_EQ(v.size(), 3);
             EXPECT_TRUE(vb::IsNull(v[0]));
             EXPECT_EQ(v[1].toString(), "");
             EXPECT_EQ(v[2].toString().toUpper(), "SBI");
         }},
        {54, error("Select * From Voucher Where VoucherID = ", jet::SyntaxError)},
        {55, [](OrgFixture& f) {
             // The table has two months, so a count of 1 shows that Where was applied.
             EXPECT_EQ(f.db->Execute("UPDATE ClosingStock SET  ClosingStockValue = 1500 WHERE Month = 4"), 1);
             auto rs = f.db->OpenRecordset("Select * from ClosingStock Where Month = 4");
             EXPECT_EQ(rs->RecordCount(), 1);
             EXPECT_EQ(rs->Fields("ClosingStockValue").Value().toDouble(), 1500);
         }},
        {56, [](OrgFixture& f) {
             // The row held 1000 and 'C' before, so both assignments can be seen when it is read
             // back.
             EXPECT_EQ(f.db->Execute("Update Account Set OpBal = 1234.57, DC = 'D' Where AccountID = 12"), 1);
             auto rs = f.db->OpenRecordset("Select * From Account Where AccountID = 12");
             EXPECT_EQ(rs->Fields("OpBal").Value().toDouble(), 1234.57);
             EXPECT_EQ(rs->Fields("DC").Value().toString(), "D");
         }},
        {57, [](OrgFixture& f) { EXPECT_EQ(f.db->Execute("Delete FROM Tran WHERE VoucherID = 4"), 2); }},
        {58, [](OrgFixture& f) {
             // Columns have to be matched by name: the source begins with AccountID and the target
             // with City, so matching by position would put 12 into City. The closing semicolon
             // must be accepted too.
             f.db->Execute("Insert Into Account In '" + f.fileB + "' Select * From Account;");
             auto b = OpenDatabase(f.fileB);
             EXPECT_EQ(b->OpenRecordset("Select * From Account")->RecordCount(), 6);
             auto rs = b->OpenRecordset("Select * From Account Where AccountID = 12");
             EXPECT_EQ(rs->Fields("City").Value().toString(), "delhi");
             EXPECT_EQ(rs->Fields("AccountName").Value().toString(), "Ram Traders");
             EXPECT_EQ(rs->Fields("Birthday").Value().toDateTime(), date(1990, 2, 14));
         }},
        {59, [](OrgFixture& f) {
             // The odd spelling must still find Batch, since table names ignore case.
             f.db->Execute("Alter Table BAtch Add SrNo Text(255)");
             Field& srNo = f.db->TableDefs("Batch").Fields()("SrNo");
             EXPECT_EQ(srNo.Type(), dbText);
             EXPECT_EQ(srNo.Size(), 255);
             // A text column added by Alter Table refuses the empty text, and the row that was
             // already there gets Null.
             EXPECT_FALSE(srNo.AllowZeroLength());
             const QVariantList v = column(*f.db, "Select SrNo From Batch", "SrNo");
             ASSERT_EQ(v.size(), 1);
             EXPECT_TRUE(vb::IsNull(v[0]));
         }},
        {60, [](OrgFixture& f) {
             f.db->Execute("Alter Table BAtch Add SrNo Text(255)");
             // Qty is valid and stands before the duplicate SrNo. The failed statement must not
             // leave it behind, which the next two checks confirm.
             expectError(jet::FieldDefinedTwice, [&] { f.db->Execute("Alter Table Batch Add Qty Double, SrNo Text(255)"); });
             expectError(jet::ItemNotFound, [&] { f.db->TableDefs("Batch").Fields()("Qty"); });
             // A query takes an unknown name for a parameter without a value, so the error differs
             // from the ItemNotFound of the Fields collection.
             expectError(jet::TooFewParameters, [&] { f.db->OpenRecordset("Select Qty From Batch"); });
         }},
        {61, error("Select OT21 From Transaction", jet::TooFewParameters)},
        {62, [](OrgFixture& f) {
             expectError(jet::TableNotFound, [&] { f.db->OpenRecordset("Select * From Title"); });
             // The column is unknown as well, but the missing table is what gets reported, not a
             // missing parameter.
             expectError(jet::TableNotFound, [&] { f.db->OpenRecordset("Select BillSundryID From Transaction4"); });
         }},
        {63, [](OrgFixture& f) {
             auto rs = f.db->OpenRecordset("Select * From Account Where AccountID = 99");
             expectEmpty(*rs);
             // The field exists; it is the row that is absent.
             expectError(jet::NoCurrentRecord, [&] { rs->Fields("AccountName").Value(); });
         }},
        {64, [](OrgFixture& f) {
             auto rs = f.db->OpenRecordset("Select * From Account");
             // An unknown field fails at the lookup, before Value() is called.
             expectError(jet::ItemNotFound, [&] { rs->Fields("NoSuch"); });
         }},
        {65, [](OrgFixture& f) {
             // Builds a new definition on each call, so the second Append is refused for the table
             // name and not because one object is appended twice.
             auto make = [&] {
                 auto td = f.db->CreateTableDef("Title");
                 td->Fields().Append(td->CreateField("TitleID", dbDouble));
                 auto name = td->CreateField("TitleName", dbText, 255);
                 name->SetAllowZeroLength(true);
                 td->Fields().Append(name);
                 td->Fields().Append(td->CreateField("Notes", dbMemo));
                 td->Fields().Append(td->CreateField("OD1", dbDate));
                 td->Fields().Append(td->CreateField("YN1", dbByte));
                 td->Fields().Append(td->CreateField("Flag", dbBoolean));
                 return td;
             };
             f.db->TableDefs().Append(make());
             f.db->TableDefs().Refresh();
             TableDef& t = f.db->TableDefs("title");
             QList<int> types;
             for (int i = 0; i < t.Fields().Count(); ++i)
                 types << t.Fields()(i).Type();
             // The type numbers in the order appended: Double 7, Text 10, Memo 12, Date 8, Byte 2,
             // Boolean 1.
             EXPECT_EQ(types, (QList<int>{7, 10, 12, 8, 2, 1}));
             EXPECT_EQ(t.Fields()("TitleName").Size(), 255);
             EXPECT_TRUE(t.Fields()("TitleName").AllowZeroLength());
             EXPECT_EQ(t.Fields()("Notes").Size(), 0);
             expectError(jet::TableExists, [&] { f.db->TableDefs().Append(make()); });
             expectError(jet::ItemNotFound, [&] { f.db->TableDefs("nosuch"); });
         }},
        {66, [](OrgFixture& f) {
             auto rs = f.db->OpenRecordset("Select * From Doc");
             rs->AddNew();
             rs->Fields("OM1").SetValue(QString(""));
             // SetValue stands outside expectError, so it has to accept the empty text; the
             // refusal comes only when Update saves the row.
             expectError(jet::ZeroLength, [&] { rs->Update(); });
             EXPECT_EQ(docRows(f), 0);
         }},
        {67, [](OrgFixture& f) {
             auto rs = f.db->OpenRecordset("Select * From Doc");
             // The error may come from SetValue or from Update, as both are inside. Title takes 10
             // characters and gets 11, while Remarks allows the empty text and is not the cause.
             expectError(jet::FieldTooSmall, [&] {
                 rs->AddNew();
                 rs->Fields("Remarks").SetValue(QString(""));
                 rs->Fields("Title").SetValue("abcdefghijk");
                 rs->Update();
             });
             EXPECT_EQ(docRows(f), 0);
         }},
        {68, [](OrgFixture& f) {
             auto rs = f.db->OpenRecordset("Select * From Doc");
             rs->AddNew();
             // The values are converted to the type of their column: the text loses its thousands
             // separator, and 45000 is the day number of 15 March 2023.
             rs->Fields("Amount").SetValue("1,500.50");
             rs->Fields("DueDate").SetValue(45000);
             rs->Fields("Code").SetValue(12.5);
             rs->Fields("Flag").SetValue(1);
             rs->Fields("Qty").SetValue(7);
             rs->Update();
             auto back = f.db->OpenRecordset("Select * From Doc");
             EXPECT_EQ(back->Fields("Amount").Value().toDouble(), 1500.5);
             EXPECT_EQ(back->Fields("DueDate").Value().toDateTime(), date(2023, 3, 15));
             EXPECT_EQ(back->Fields("Code").Value(), QVariant(QString("12.5")));
             EXPECT_EQ(back->Fields("Flag").Value(), QVariant(true));
             // The 1 written above is stored as True, and True converts to -1.
             EXPECT_EQ(vb::CLng(back->Fields("Flag").Value()), -1);
             EXPECT_EQ(back->Fields("Qty").Value().toInt(), 7);
         }},
        {69, [](OrgFixture& f) {
             for (const char* amount : {"abc", ""}) {
                 // A recordset for each text keeps the unfinished AddNew of the first from
                 // affecting the second. The empty text is a failed conversion here, not Null or
                 // 0.
                 auto rs = f.db->OpenRecordset("Select * From Doc");
                 expectError(jet::ConversionError, [&] {
                     rs->AddNew();
                     rs->Fields("Amount").SetValue(QString::fromLatin1(amount));
                     rs->Update();
                 });
             }
             EXPECT_EQ(docRows(f), 0);
         }},
        {70, [](OrgFixture& f) {
             auto rs = f.db->OpenRecordset("Select * From Doc");
             expectError(jet::NumericOverflow, [&] {
                 rs->AddNew();
                 // A Byte ends at 255, so 300 must raise an error and not wrap round to 44.
                 rs->Fields("Qty").SetValue(300);
                 rs->Update();
             });
         }},
        {71, [](OrgFixture& f) {
             auto rs = f.db->OpenRecordset("Select * From Doc");
             rs->AddNew();
             // Read day first, as 5 April. The other reading, 4 May, is also a valid date, so only
             // the stored value tells them apart.
             rs->Fields("DueDate").SetValue("05-04-2024");
             rs->Update();
             EXPECT_EQ(column(*f.db, "Select DueDate From Doc", "DueDate"), QVariantList{date(2024, 4, 5)});
         }},
        {72, rows(QStringLiteral("Select PersonID, PersonName From Person ") + " Where  (Mobile = '') OR (Mobile IS NULL) " + " Order By PersonName",
                  "PersonID", {3, 1})},
        {73, rows(QStringLiteral("Select PersonID, PersonName From Person ") + " Where  (Mobile <> '') OR (Mobile IS NOT NULL) "
                      + " Order By PersonName",
                  "PersonID", {3, 2})},
        {74, rows("Select PersonID From Person Where PersonName Like '**' ", "PersonID", {1, 2, 3})},
        {75, rows("Select * From Account Where AccountName = ?", "AccountID", {20}, {"O'Brien & Co"})},
        {76, error("Select * From Account Where AccountName = ? And City = ?", jet::TooFewParameters, {"Cash"})},
        {77, [](OrgFixture& f) {
             auto rs = f.db->OpenRecordset("Select * From Account Order By AccountName");
             rs->MoveLast();
             rs->MoveFirst();
             // Move counts from the current row. By name the accounts are 7, 1, 20, 5, 15, 12, so
             // four steps from the first reach 15. Five more pass the end, which stops at Eof
             // without an error; only the MoveNext after that fails.
             rs->Move(4);
             EXPECT_EQ(rs->RecordCount(), 6);
             EXPECT_EQ(rs->Fields("AccountID").Value().toDouble(), 15);
             rs->Move(5);
             EXPECT_TRUE(rs->Eof());
             expectError(jet::NoCurrentRecord, [&] { rs->MoveNext(); });
         }},
        {78, [](OrgFixture& f) {
             // expectError compares only the number. Here the message has to name TRANSFORM as
             // well, in capitals because contains() is case-sensitive by default, so the exception
             // is caught by hand.
             try {
                 f.db->OpenRecordset("Transform Sum(Amount) Select AccountID From Tran Group By AccountID Pivot DC");
                 ADD_FAILURE() << "Transform was accepted";
             } catch (const vb::Error& e) {
                 EXPECT_EQ(e.Number(), jet::SyntaxError);
                 EXPECT_TRUE(e.Description().contains("TRANSFORM")) << e.Description().toStdString();
             }
         }},
    };
    return c;
}

} // namespace

TEST(JetAcceptance, EveryCasePasses)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE("case " + std::to_string(c.no));
        // Built outside the try block: an error while the fixture is being filled ends the whole
        // test, whereas a vb::Error in a check is recorded and the next case follows.
        OrgFixture f;
        try {
            // A failed ASSERT returns from the check's own lambda only, so the remaining cases
            // still run.
            c.check(f);
        } catch (const vb::Error& e) {
            ADD_FAILURE() << "error " << e.Number() << ": " << e.Description().toStdString();
        }
    }
}
