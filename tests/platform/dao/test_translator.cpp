// Jet SQL forms beyond the acceptance table: literals, Like, parameters, the
// constructs the layer refuses, and the translation cache.

#include "DaoFixture.h"

#include "platform/dao/Functions.h"
#include "platform/dao/Tokenizer.h"
#include "platform/dao/Translator.h"
#include "platform/vb/Conversions.h"

#include <sqlite3.h>

using namespace palvo;
using namespace palvo::dao;
using namespace palvo::dao::test;

namespace {

// Every test starts with its own temporary database holding five Item rows: ItemID 1 to 5, Qty 10
// to 50, Price 1.5 to 7.5, Made 1 to 5 January 2024, and the group "g". The expected lists of ids
// below are worked out from these rows, so a change here shifts many results.
class SqlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = CreateDatabase(dir.filePath("Sql.mdb"));
        db->Execute("Create Table Item (ItemID Double, ItemName Text(20), Qty Long, Made DateTime, Price Currency, [Item Group] Text(20))");
        Transaction tx(*db);
        for (int i = 1; i <= 5; ++i)
            db->Execute("Insert Into Item Values (?, ?, ?, ?, ?, ?)", {i, QStringLiteral("item %1").arg(i), i * 10, day(2024, 1, i), i * 1.5, "g"});
        tx.Commit();
    }
    // Keeps the order in which the rows arrive, so an expected list states the order as well as
    // the members.
    QList<double> ids(const QString& sql, const Params& p = {}) { return numbers(*db, sql, "ItemID", p); }

    // Declared before db because members are destroyed in reverse order: the connection is let go
    // first, and then the directory with the file in it is removed.
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
};

// The text is what stands between the # marks. "3/5/2024" is 5 March, "25/12/2024" can only be day
// first, and "13/13/2024" fits neither reading and is refused. 30 February is refused too instead
// of rolling over into March. A time alone falls on 30 December 1899, which is day zero of the OLE
// date count.
TEST(DateLiteral, FormsOfTheSystemAndOfHandWrittenStatements)
{
    struct Row {
        const char* inside;
        QDateTime expected;   // invalid: not a date
    };
    const QDateTime t0 = vb::MakeDateTime(QDate(2024, 3, 5), QTime(10, 30));
    const Row rows[] = {
        {"2024,03,05", vb::MakeDate(2024, 3, 5)},    {" 2024,3,5", vb::MakeDate(2024, 3, 5)},
        {"3/5/2024", vb::MakeDate(2024, 3, 5)},      {"25/12/2024", vb::MakeDate(2024, 12, 25)},   // month first unless it cannot be
        {"3/5/24", vb::MakeDate(2024, 3, 5)},        {"3/5/95", vb::MakeDate(1995, 3, 5)},
        {"2024-03-05", vb::MakeDate(2024, 3, 5)},    {"3/5/2024 10:30", t0},
        {"3/5/2024 10:30:00 AM", t0},                {"2024,03,05 10:30 PM", vb::MakeDateTime(QDate(2024, 3, 5), QTime(22, 30))},
        {"10:30", vb::MakeDateTime(QDate(1899, 12, 30), QTime(10, 30))},
        {"2024,02,30", {}},                          {"13/13/2024", {}},
        {"yesterday", {}},                           {"", {}},
    };
    for (const Row& r : rows) {
        double d = 0;
        const bool ok = parseDateLiteral(QString::fromLatin1(r.inside), d);
        EXPECT_EQ(ok, r.expected.isValid()) << r.inside;
        // The value is compared only where both sides agree that there is a date; a disagreement
        // has been reported by the check above, and d then has nothing useful to compare.
        if (ok && r.expected.isValid()) {
            EXPECT_EQ(vb::FromOleDate(d), r.expected) << r.inside;
        }
    }
}

TEST(JetLike, PatternTable)
{
    struct Row {
        const char* text;
        const char* pattern;
        bool match;
    };
    // % and _ are plain characters here, unlike in SQLite's own LIKE: "a%b" does not match "axb".
    // Brackets turn a wildcard into itself, case is ignored inside ranges as well, a lone ] is
    // ordinary, and the empty class [] takes up no character, so "a[]" matches "a".
    const Row rows[] = {
        {"joseph", "Jo*", true},   {"Joseph", "jo", false},  {"O'Brien", "O'*", true},   {"a%b", "a%b", true},
        {"axb", "a%b", false},     {"a_b", "a_b", true},     {"abc", "a?c", true},       {"ac", "a?c", false},
        {"5", "#", true},          {"x", "#", false},        {"*", "[*]", true},         {"a", "[*]", false},
        {"?", "[?]", true},        {"#", "[#]", true},       {"b", "[a-c]", true},       {"B", "[a-c]", true},
        {"d", "[!a-c]", true},     {"b", "[!a-c]", false},   {"", "*", true},            {"", "", true},
        {"a", "", false},          {"abcabc", "*b*c", true}, {"ÉCOLE", "école", true},  {"über", "[Ü]*", true},
        {"a]", "a]", true},        {"12.5", "1*5", true},    {"a", "a[]", true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(jetLike(QString::fromUtf8(r.text), QString::fromUtf8(r.pattern)), r.match) << r.text << " Like " << r.pattern;
    // An unclosed bracket or a range running backwards raises an error instead of just failing to
    // match.
    for (const char* bad : {"[a", "a[bc", "[c-a]"})
        expectError(vb::err::InvalidPattern, [&] { jetLike("a", QString::fromLatin1(bad)); });
}

// The first pattern takes all five January dates, since ? stands for the second digit of the day;
// '03*' then removes the third.
TEST_F(SqlTest, LikeOnDatesAndNumbersUsesTheirText)
{
    // Dates show as dd/mm/yyyy, numbers in the runtime's form.
    EXPECT_EQ(ids("Select * From Item Where Made Like '0?/01/2024' And Made Not Like '03*'"), (QList<double>{1, 2, 4, 5}));
    // The prices are 1.5, 3, 4.5, 6 and 7.5, so the text ends in ".5" for rows 1, 3 and 5 only.
    EXPECT_EQ(ids("Select * From Item Where Price Like '*.5'"), (QList<double>{1, 3, 5}));
    // The pattern arrives as a parameter while the column is a number, so the number's text must
    // be used here too: of 10 to 50 only 20 begins with 2.
    EXPECT_EQ(ids("Select * From Item Where Qty Like ?", {"2*"}), QList<double>{2});
}

TEST_F(SqlTest, LikeOnStoredTextsFoldsTheLettersOfEveryScript)
{
    // SQLite's built-in LIKE folds only the ASCII letters, so a capital E with an acute accent
    // found by its small form shows that the layer's own matching is at work.
    db->Execute("Update Item Set ItemName = ? Where ItemID = 2", {QStringLiteral("\u00c9COLE 2")});
    db->Execute("Update Item Set ItemName = ? Where ItemID = 3", {QStringLiteral("ITEM 3")});
    EXPECT_EQ(ids("Select * From Item Where ItemName Like ?", {QStringLiteral("\u00e9cole*")}), QList<double>{2});
    // Row 2 no longer begins with "item" after the first update, and row 3 is found although it is
    // now stored in capitals.
    EXPECT_EQ(ids("Select * From Item Where ItemName Like 'item ?'"), (QList<double>{1, 3, 4, 5}));
}

// Three bracketed names below take two values, because [id] and [ID] are one parameter whatever
// their case. The pattern finds "item 2"; the value 4 finds row 4 both by its id and by Qty = 40.
TEST_F(SqlTest, ParametersCarryQuotesAndAreNeverStatementText)
{
    // Cut to 20 characters to fit Text(20), it becomes "O'Brien'; Delete Fro", which still holds
    // the quotes and the semicolon that would end a literal if the value were pasted into the
    // statement.
    const QString nasty = "O'Brien'; Delete From Item; --";
    db->Execute("Update Item Set ItemName = ? Where ItemID = ?", {nasty.left(20), 1});
    EXPECT_EQ(column(*db, "Select ItemName From Item Where ItemID = 1", "ItemName"), QVariantList{nasty.left(20)});
    // The value is given in capitals and still finds the row, so = on texts ignores case for
    // parameters as well.
    EXPECT_EQ(ids("Select * From Item Where ItemName = ?", {nasty.left(20).toUpper()}), QList<double>{1});
    EXPECT_EQ(ids("Select * From Item"), (QList<double>{1, 2, 3, 4, 5}));

    // A bracketed name that is no column is a named parameter; repeated, it is one value.
    EXPECT_EQ(ids("Select * From Item Where ItemName Like [pattern] & '*' Or ItemID = [id] Or Qty = [ID] * 10", {"item 2", 4}),
              (QList<double>{2, 4}));
    // A bracketed column stays a column, also one whose name has a blank.
    EXPECT_EQ(ids("Select * From Item Where [Item Group] = 'G' And [ItemID] = ?", {3}), QList<double>{3});
    // [which] names no column and no value is supplied for it, so opening the recordset reports a
    // missing parameter instead of comparing with Null.
    expectError(jet::TooFewParameters, [&] { db->OpenRecordset("Select * From Item Where ItemID = [which]"); });
}

TEST_F(SqlTest, ParametersAreConvertedForTheirColumn)
{
    // Compared with a date column, a text in the program's date order is a date.
    EXPECT_EQ(ids("Select * From Item Where Made = ?", {"03-01-2024"}), QList<double>{3});
    // A text parameter is read day first, so "4/1/2024" is 4 January. Read month first, as the #
    // literals are, it would be 1 April and row 5 would be in the list too.
    EXPECT_EQ(ids("Select * From Item Where Made Between ? And ?", {day(2024, 1, 2), "4/1/2024"}), (QList<double>{2, 3, 4}));
    // Stored into a column, a value follows the engine's writing rules.
    db->Execute("Update Item Set Made = ?, Qty = ?, ItemName = ? Where ItemID = 1", {"25-12-2023", "1,234", 1500.0});
    // The values are read back through a recordset to see what was stored: "1,234" lost its
    // separator on the way into the Long column, and 1500.0 became "1500" without decimals in the
    // text column.
    auto rs = db->OpenRecordset("Select * From Item Where ItemID = 1");
    EXPECT_EQ(rs->Fields("Made").Value().toDateTime(), vb::MakeDate(2023, 12, 25));
    EXPECT_EQ(rs->Fields("Qty").Value().toInt(), 1234);
    EXPECT_EQ(rs->Fields("ItemName").Value().toString(), "1500");
    // Each refusal has its own error: a text that is no date, 21 characters for a Text(20) column,
    // and 3e9 for a Long, which ends at 2147483647.
    expectError(jet::ConversionError, [&] { db->Execute("Update Item Set Made = ? Where ItemID = 1", {"soon"}); });
    expectError(jet::FieldTooSmall, [&] { db->Execute("Update Item Set ItemName = ? Where ItemID = 1", {QString(21, u'x')}); });
    expectError(jet::NumericOverflow, [&] { db->Execute("Insert Into Item (ItemID, Qty) Values (?, ?)", {9, 3e9}); });
}

// A Yes/No column holds -1 or 0, whatever nonzero number was written. The ways in are tried
// separately: number, keyword, parameter, text and a computed value.
TEST_F(SqlTest, YesNoColumnsStoreMinusOneForTrue)
{
    db->Execute("Create Table Flags (ID Double, Done YesNo)");
    db->Execute("Insert Into Flags Values (1, 1)");
    db->Execute("Insert Into Flags Values (2, True)");
    db->Execute("Insert Into Flags Values (3, ?)", {5});
    db->Execute("Insert Into Flags (ID, Done) Values (4, 'False')");
    EXPECT_EQ(numbers(*db, "Select ID From Flags Where Done = True", "ID"), (QList<double>{1, 2, 3}));
    // The expression gives -3, -2, -1 and 0 for IDs 1 to 4. Rows 1 and 2 are found by Done = -1
    // only if the result is normalised when it is stored, not just when it is compared with True.
    db->Execute("Update Flags Set Done = ID - 4");
    EXPECT_EQ(numbers(*db, "Select ID From Flags Where Done = -1", "ID"), (QList<double>{1, 2, 3}));
    // Read through a field, the value is a Boolean and not the number 0.
    EXPECT_EQ(column(*db, "Select Done From Flags Where ID = 4", "Done"), QVariantList{false});
}

TEST_F(SqlTest, NamesThatAreKeywordsOrFunctions)
{
    // Add is bracketed here but stands bare in the Select below, where it must still be read as a
    // column.
    db->Execute("Create Table Book (BookID Double, Name Text(20), Value Double, Year Double, Month Double, Date DateTime, "
                "[Add] Text(1), Action Text(5), Session Text(5))");
    db->Execute("Insert Into Book Values (1, 'x', 2, 2024, 4, #2024,05,06#, 'Y', 'go', 's1')");
    // A name followed by a parenthesis is the function, and alone it is the column. The stored
    // Month is 4 while the date lies in May, so a mix-up of Month and Month(Date) would show in
    // the results.
    auto rs = db->OpenRecordset("Select Name, Value, Year, Month, Month(Date) as m, Year(Date) as y, Add, Action From Book "
                                "Where Session = 's1' And Year = 2024 And Month(Date) = 5 Order By Date");
    EXPECT_EQ(rs->Fields("Month").Value().toInt(), 4);
    EXPECT_EQ(rs->Fields("m").Value().toInt(), 5);
    EXPECT_EQ(rs->Fields("y").Value().toInt(), 2024);
    EXPECT_EQ(rs->Fields("Add").Value().toString(), "Y");
    // One closing semicolon is accepted, and Execute returns the number of rows affected.
    EXPECT_EQ(db->Execute("Delete From Book Where Action = 'go';"), 1);
    // Anything after the semicolon is refused, so a second statement cannot ride along with the
    // first.
    expectError(jet::TrailingCharacters, [&] { db->Execute("Delete From Book; Drop Table Item"); });
}

TEST_F(SqlTest, ExpressionsKeepJetSemantics)
{
    // Evaluated on row 1, where Qty is 10 and Made is 1 January. Adding 1 to a date moves it by a
    // day and leaves it a date, and & writes the date in the day-first form that Like sees.
    auto rs = db->OpenRecordset("Select Made + 1 as Next, Qty / 4 as Quarter, ItemName & ' (' & Made & ')' as Label, "
                                "UCase(ItemName) as Up, IIf(Qty > 20, 'big', 'small') as Size, Nz(Null, 'none') as Missing "
                                "From Item Where ItemID = 1");
    EXPECT_EQ(rs->Fields("Next").Value().toDateTime(), vb::MakeDate(2024, 1, 2));
    EXPECT_EQ(rs->Fields("Quarter").Value().toDouble(), 2.5);   // Jet's / never divides whole numbers
    EXPECT_EQ(rs->Fields("Label").Value().toString(), "item 1 (01/01/2024)");
    EXPECT_EQ(rs->Fields("Up").Value().toString(), "ITEM 1");
    // SQLite's upper() changes only ASCII letters by default, so the accented ones show that UCase
    // is the layer's own.
    EXPECT_EQ(column(*db, "Select UCase('école à') as u From Item Where ItemID = 1", "u"), QVariantList{QString::fromUtf8("ÉCOLE À")});
    EXPECT_EQ(rs->Fields("Size").Value().toString(), "small");
    EXPECT_EQ(rs->Fields("Missing").Value().toString(), "none");
    // Aggregates must keep the type of their column where it matters: First and Last of a date are
    // dates, and the sum of a Currency column is Currency. The average is 150 / 5 = 30.
    auto agg = db->OpenRecordset("Select First(Made) as a, Last(Made) as b, Avg(Qty) as c, Sum(Price) as d From Item");
    EXPECT_EQ(agg->Fields("a").Value().toDateTime(), vb::MakeDate(2024, 1, 1));
    EXPECT_EQ(agg->Fields("b").Type(), dbDate);
    EXPECT_EQ(agg->Fields("c").Value().toDouble(), 30);
    EXPECT_EQ(agg->Fields("d").Type(), dbCurrency);
    // Unaliased expressions are named as Jet names them.
    auto unnamed = db->OpenRecordset("Select Sum(Qty), Max(Qty) From Item");
    EXPECT_EQ(unnamed->Fields(0).Name(), "Expr1000");
    EXPECT_EQ(unnamed->Fields("Expr1001").Value().toInt(), 50);
    // SQLite by itself answers Null for a division by zero; here opening the recordset must raise
    // the error.
    expectError(vb::err::DivisionByZero, [&] { db->OpenRecordset("Select Qty / 0 From Item"); });
}

// IIf on a comparison between plain values runs as SQLite's own CASE; it
// must choose as the function does, a Null condition choosing the second
// value, and a computed value still makes both values be worked out.
TEST_F(SqlTest, IIfOnAComparisonChoosesAsTheFunction)
{
    // The sixth row has no quantity, so each comparison on Qty gives Null for it and must lead to
    // the second value.
    db->Execute("Insert Into Item (ItemID, ItemName, Qty) Values (6, Null, Null)");
    auto rs = db->OpenRecordset("Select Sum(IIf(Qty > 20, Qty, Null)) as big, Sum(IIf(Qty <= 20, Null, 1)) as n, "
                                "Sum(IIf(ItemName = 'item 2', Qty, 0)) as two, Max(IIf(Qty Is Null, 'none', ItemName)) as m, "
                                "Sum(IIf(Qty > 20, 1, 0)) as nullIsNo From Item");
    EXPECT_EQ(rs->Fields("big").Value().toDouble(), 30 + 40 + 50);
    EXPECT_EQ(rs->Fields("n").Value().toDouble(), 4);   // 30, 40, 50 and the Null quantity
    EXPECT_EQ(rs->Fields("two").Value().toDouble(), 20);
    // Max over texts picks 'none' because it sorts after "item 1" to "item 5", so it appears only
    // if row 6 took the first value.
    EXPECT_EQ(rs->Fields("m").Value().toString(), "none");
    EXPECT_EQ(rs->Fields("nullIsNo").Value().toDouble(), 3);
    // The Null in the other branch must not cost the column its type.
    EXPECT_EQ(db->OpenRecordset("Select IIf(Qty > 20, Qty, Null) as q From Item")->Fields("q").Type(), dbLong);
    // Looks into the generated SQL, because both forms give the same values: a plain column allows
    // CASE, while Qty / 2 might raise an error and so keeps the function.
    EXPECT_TRUE(QString::fromUtf8(db->translator().translate("Select IIf(Qty > 20, Qty, Null) From Item")->sql).contains("CASE WHEN"));
    EXPECT_FALSE(QString::fromUtf8(db->translator().translate("Select IIf(Qty > 20, Qty / 2, Null) From Item")->sql).contains("CASE WHEN"));
    // The condition is true for row 1, yet the error is expected, since Qty / 0 is worked out even
    // when it is not chosen. A CASE would skip it.
    expectError(vb::err::DivisionByZero, [&] { db->OpenRecordset("Select IIf(Qty > 0, 1, Qty / 0) From Item"); });
}

TEST_F(SqlTest, JoinsOfBothKinds)
{
    // Only item 2 has a sale, so the left join leaves four rows without an amount; these appear as
    // -999 in the list of numbers.
    db->Execute("Create Table Sale (ItemID Double, Amount Double)");
    db->Execute("Insert Into Sale Values (2, 100)");
    EXPECT_EQ(numbers(*db, "Select Item.ItemID, Sale.Amount From Item Left Join Sale On Item.ItemID = Sale.ItemID Order By Item.ItemID",
                      "Amount"),
              (QList<double>{-999, 100, -999, -999, -999}));
    // Covers a join inside parentheses, with one alias introduced by As and the other without it.
    EXPECT_EQ(numbers(*db, "Select i.ItemID From (Item As i Inner Join Sale s On i.ItemID = s.ItemID)", "ItemID"), QList<double>{2});
}

TEST_F(SqlTest, RefusedConstructsNameThemselves)
{
    struct Row {
        const char* sql;
        const char* named;
    };
    const Row rows[] = {
        {"Select Top 2 * From Item", "TOP"},
        {"Select * From Item Union Select * From Item", "UNION"},
        {"Select * Into Copy From Item", "INTO"},
        {"Select Qty Mod 3 From Item", "Mod"},
        {"Select Qty \\ 3 From Item", "\\"},
        {"Select Qty ^ 2 From Item", "^"},
        {"Select * From Item Where Qty > 1 Xor Qty < 3", "Xor"},
        {"Select ItemName + 'x' From Item", "+ on text"},
        {"Select DistinctRow Item.ItemID From Item Inner Join Item As b On Item.ItemID = b.ItemID", "DISTINCTROW"},
        {"Update Item Inner Join Item As b On Item.ItemID = b.ItemID Set Item.Qty = 1", "UPDATE over a join"},
        {"Select * From Item In 'other.mdb'", "IN 'file'"},
        {"Select Count(Distinct Qty) From Item", "DISTINCT"},
        {"Parameters p Text; Select * From Item", "PARAMETERS"},
        {"Select * From Item Where Qty != 1", "!="},
        {"Select * From Item Full Join Item As b On Item.ItemID = b.ItemID", "FULL JOIN"},
    };
    for (const Row& r : rows) {
        // Caught by hand because the description is checked along with the number: the message has
        // to name the construct that was refused, so the user can tell what to change.
        try {
            db->OpenRecordset(QString::fromLatin1(r.sql));
            ADD_FAILURE() << r.sql << " was accepted";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), jet::SyntaxError) << r.sql;
            EXPECT_TRUE(e.Description().contains(QString::fromLatin1(r.named))) << r.sql << ": " << e.Description().toStdString();
        }
    }
    // An unknown function has its own error, distinct from the syntax error above.
    expectError(jet::UndefinedFunction, [&] { db->OpenRecordset("Select StDev(Qty) From Item"); });
    // DISTINCTROW over one table is plain rows.
    EXPECT_EQ(ids("Select DistinctRow * From Item Where Qty > 30"), (QList<double>{4, 5}));
}

// The mismatch must be raised even for a text that reads as a number, such as '10', and through
// each of =, <>, >, In and Between, over Long, Currency and date columns.
TEST_F(SqlTest, NumberColumnAgainstTextLiteralIsATypeMismatch)
{
    // Jet refuses these; SQLite would quietly answer "no rows".
    for (const char* sql : {"Select * From Item Where Qty = '10'", "Select * From Item Where Price <> ''",
                            "Select * From Item Where Made > '1/1/2024'", "Select * From Item Where Qty In ('10', '20')",
                            "Select * From Item Where Qty Between '1' And '9'"})
        expectError(jet::CriteriaMismatch, [&] { db->OpenRecordset(QString::fromLatin1(sql)); });
    // A text column against a number is left to the comparison (the Parts leave its meaning open).
    EXPECT_EQ(ids("Select * From Item Where ItemName = 5"), QList<double>{});
}

TEST_F(SqlTest, TranslationsAreCachedAndFollowTheSchema)
{
    Translator& t = db->translator();
    const QString sql = "Select [Colour] From Item";
    auto first = t.translate("Select * From Item Where ItemID = 1");
    // Compares addresses: the second call must hand back the same translation object. Holding it
    // in first keeps it alive, so the address cannot have been reused by a new one.
    EXPECT_EQ(t.translate("Select * From Item Where ItemID = 1").get(), first.get());
    // Before the column exists [Colour] is a parameter; once another connection
    // adds it, the same text reads the column.
    expectError(jet::TooFewParameters, [&] { db->OpenRecordset(sql); });
    // The change is made through a second connection to the same file, so db has to notice a
    // schema change it did not carry out itself.
    auto other = OpenDatabase(db->Name());
    other->Execute("Alter Table Item Add Colour Text(10)");
    other->Execute("Update Item Set Colour = 'red' Where ItemID = 2");
    EXPECT_EQ(column(*db, sql + " Where ItemID = 2", "Colour"), QVariantList{"red"});
}

TEST_F(SqlTest, StoredGroupTextsRunAsTheyStand)
{
    // Statements assembled by the group manager, with AND/OR glued to quotes,
    // numbers and brackets, run unchanged.
    db->Execute("Create Table Person (PersonID Double, PersonName Text(20), Gender Text(10), EnvNo Double, DOB DateTime, "
                "YN1 Byte, Mobile Text(10), Salary Currency)");
    db->Execute("Insert Into Person Values (1, 'Mary', 'Female', 150, #1990,05,20#, 0, Null, 100)");
    db->Execute("Insert Into Person Values (2, 'John D''Souza', 'Male', 90, #2023,06,01#, 1, '98', 200)");
    // A number ends where the letters begin, so "12.5OR" is 12.5 followed by Or. A bare number can
    // also be compared with a date: 45000 is 15 March 2023, which puts John's 1 June 2023 (45078)
    // after it and Mary's 1990 date before it.
    const struct {
        const char* where;
        QList<double> ids;
    } groups[] = {
        {" Where ( Gender = 'Female'AND EnvNo > 100)", {1}},
        {" Where  EnvNo >= 12.5OR  PersonName Like '*D''S*' ", {1, 2}},
        {" Where ( (Mobile = '') OR (Mobile IS NULL) )AND YN1 IN( True, False) ", {1}},
        {" Where  DOB > 45000AND  (Mobile <> '') OR (Mobile IS NOT NULL) ", {2}},
        {" Where  PersonName Like '*'  ", {1, 2}},
    };
    for (const auto& g : groups)
        EXPECT_EQ(numbers(*db, QStringLiteral("Select PersonID, PersonName From Person ") + QString::fromLatin1(g.where), "PersonID"), g.ids)
            << g.where;
    // A Currency column takes the text operators and so gets a quoted value: Jet's mismatch.
    expectError(jet::CriteriaMismatch, [&] { db->OpenRecordset("Select * From Person  Where  Salary = '100'"); });
}

} // namespace

namespace {

// Puts nothing between the copies, so a piece has to carry its own blanks, as " + Qty" does.
QString repeated(const QString& piece, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// Nesting is bounded so that a very deep statement ends in an ordinary error. The last check stays
// below the bound: sixty parentheses around two minus signs, which cancel out to 2.
TEST_F(SqlTest, NestingDeeperThanAnyStatementNeedsIsRefused)
{
    // Each entry goes deep through a different construct, including ones without parentheses:
    // signs, Not, repeated Is Null and chained joins. A new recursive construct in the parser
    // deserves its own entry here.
    const QString tooDeep[] = {
        "Select " + repeated("(", 4000) + "1" + repeated(")", 4000),
        "Select " + repeated("-", 2500) + "1",
        "Select " + repeated("+", 2500) + "1",
        "Select " + repeated("Not ", 2500) + "True",
        "Select " + repeated("Len(", 2500) + "'x'" + repeated(")", 2500),
        "Select ItemID From Item Where ItemName" + repeated(" Is Null", 2500),
        "Select ItemID From Item Where ItemID In " + repeated("(Select ItemID From Item Where ItemID In ", 300) + "(1)" + repeated(")", 300),
        "Select * From " + repeated("(", 2500) + "Item" + repeated(")", 2500),
        "Select * From Item" + repeated(" Inner Join Item As T On T.ItemID = Item.ItemID", 2500),
    };
    for (const QString& sql : tooDeep)
        expectError(jet::QueryTooComplex, [&] { db->OpenRecordset(sql); });
    // Within the bound it runs as always.
    EXPECT_EQ(ids("Select ItemID From Item Where ItemID = " + repeated("(", 60) + "- -2" + repeated(")", 60)), QList<double>{2});
}

// The first sum is 1 + 900 * 10 = 9001. SQLite limits the depth of an expression to 1000 by
// default, which is why 900 terms run and the 5000 at the end do not.
TEST_F(SqlTest, LongChainsOfOperatorsTranslateWithoutRecursion)
{
    // As long as the engine takes them, they run and add up.
    EXPECT_EQ(numbers(*db, "Select ItemID" + repeated(" + Qty", 900) + " As S From Item Where ItemID = 1", "S"), QList<double>{9001});
    auto rs = db->OpenRecordset("Select * From Item");
    // The literals look like the place marks of QString::arg, so building the SQL by repeated
    // substitution would swap them for other pieces.
    EXPECT_EQ(column(*db, "Select '%1' & '%2' & ItemName & '%3' As L From Item Where ItemID = 1", "L"),
              QVariantList{"%1%2item 1%3"});   // what the texts hold stays theirs
    // None of the 801 comparisons with 0 holds, so the record is found only if the very last term
    // survives; Qty = 30 is row 3.
    rs->FindFirst("ItemID = 0" + repeated(" Or ItemID = 0", 800) + " Or Qty = 30");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("ItemID").Value().toDouble(), 3);
    // Longer ones still translate, term by term; the engine then refuses them.
    sqlite3* mem = nullptr;
    // A bare in-memory database is enough, as the statements here are translated for their text
    // and types and are not run; the table needs no rows.
    ASSERT_EQ(sqlite3_open(":memory:", &mem), SQLITE_OK);
    sqlite3_exec(mem, "CREATE TABLE T (A DOUBLE, B TEXT, D DATETIME)", nullptr, nullptr, nullptr);
    {
        // The inner block ends the translator and the catalogue, which work on mem, before the
        // connection is closed.
        Catalogue catalogue(mem);
        Translator translator(catalogue);
        const int terms = 20000;
        for (const char* op : {" + ", " - ", " * ", " / ", " & ", " And ", " Or ", " = "}) {
            // The first A is written out, so 19999 repetitions make 20000 terms, and the quoted
            // name must be counted exactly that often.
            const QString jet = "Select A" + repeated(QString::fromLatin1(op) + "A", terms - 1) + " From T";
            const auto tr = translator.translate(jet);
            EXPECT_EQ(tr->sql.count("\"A\""), terms) << op;   // every term, quoted
        }
        // The date type has to be carried through all 5000 additions, not just the first.
        EXPECT_EQ(translator.translate("Select D" + repeated(" + 1", 5000) + " As X From T")->columns[0].type, dbDate);
        // B is a text column at the far end of the chain, so the refusal of + on text must still
        // work there.
        expectError(jet::SyntaxError, [&] { translator.translate("Select 1" + repeated(" + 1", 5000) + " + B From T"); });
        // Criteria get their columns from the list passed in, not from the catalogue.
        EXPECT_FALSE(translator.translateCriteria("A = 1" + repeated(" Or A = 1", terms), {{"A", dbDouble}}).isEmpty());
    }
    sqlite3_close(mem);
    expectError(jet::QueryTooComplex, [&] { db->OpenRecordset("Select ItemID" + repeated(" + Qty", 5000) + " From Item"); });
}

} // namespace

namespace {

TEST_F(SqlTest, DateColumnsTakeOnlyTheDaysOfADate)
{
    // The last two are the nearest whole days outside the range: 2958465 is 31 December 9999 and
    // -657434 is 1 January 100.
    for (double bad : {1e300, -1e300, 2958466.0, -657435.0}) {
        expectError(jet::ConversionError, [&] { db->Execute("Update Item Set Made = ? Where ItemID = 1", {bad}); });
        expectError(jet::ConversionError, [&] { db->Execute("Insert Into Item (ItemID, Made) Values (9, ?)", {bad}); });
        // The third way in is assignment to a field of an open recordset. It is refused at the
        // assignment itself, before any Update, and CancelUpdate then drops the pending edit.
        auto rs = db->OpenRecordset("Select * From Item Where ItemID = 2");
        rs->Edit();
        expectError(jet::ConversionError, [&] { rs->Fields("Made") = bad; });
        rs->CancelUpdate();
    }
    // The refused writes must leave nothing behind: rows 1 and 2 keep their dates, and no row 9
    // has appeared.
    EXPECT_EQ(column(*db, "Select Made From Item Where ItemID < 3", "Made"), (QVariantList{day(2024, 1, 1), day(2024, 1, 2)}));
    EXPECT_EQ(ids("Select ItemID From Item"), (QList<double>{1, 2, 3, 4, 5}));

    // The last moment of 9999 is a date; arithmetic past it, or a date
    // function on a number no date has, overflows.
    db->Execute("Update Item Set Made = ? Where ItemID = 3", {2958465.5});
    EXPECT_EQ(column(*db, "Select Made From Item Where ItemID = 3", "Made"),
              QVariantList{vb::MakeDateTime(QDate(9999, 12, 31), QTime(12, 0))});
    // The lambda covers opening as well as reading the values, so the overflow may surface at
    // either point.
    expectError(vb::err::Overflow, [&] { column(*db, "Select Made + 1e300 As X From Item", "X"); });
    expectError(vb::err::Overflow, [&] { column(*db, "Select Year(1e300) As Y From Item", "Y"); });
}

} // namespace
