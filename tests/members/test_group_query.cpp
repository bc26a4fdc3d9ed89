// A group's three stored texts as the criteria make them, and each form they
// take running unchanged on the organisation database.

#include "members/GroupsFixture.h"
#include "members/GroupQuery.h"

namespace palvo::test::members {

using groups::Criterion;
using groups::buildGroupTexts;

namespace {

// These are the table's fields as buildGroupTexts receives them. The first one, PersonID, comes
// out in front of the chosen fields even when nobody chose it, and a name missing from this list
// is dropped from both the field list and the criteria.
const QStringList kPersonColumns{"PersonID", "PersonName", "Gender", "EnvNo", "Mobile", "DOB"};

} // namespace

// Reading stops at the first character that cannot continue the number: "1.2.3" ends before its
// second point and gives 1.2, and "1 2" ends at the inner blank although leading blanks are
// skipped. Text without a leading number gives "0", so a numeric comparison still has an operand.
// The result is written in its shortest form, which is why "007" becomes 7 and "10." becomes 10.
TEST(GroupQuery, LeadingNumberOfTheValue)
{
    const struct {
        const char* value;
        const char* number;
    } cases[] = {
        {"12.50", "12.5"}, {"", "0"}, {"15abc", "15"}, {"abc", "0"}, {"  7", "7"}, {"-3.0", "-3"},
        {"+4", "4"},       {"007", "7"}, {".5", "0.5"}, {"1.2.3", "1.2"}, {"45000", "45000"}, {"-", "0"},
        {"10.", "10"},     {"1 2", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groups::leadingNumber(QString::fromLatin1(c.value)), QString::fromLatin1(c.number)) << c.value;
}

TEST(GroupQuery, OperatorClassesByFieldType)
{
    EXPECT_EQ(groups::operatorsFor(dao::dbDouble).size(), 6);
    // Dates share the numeric operators, and a date is compared with a plain day number in the
    // database test below.
    EXPECT_EQ(groups::operatorsFor(dao::dbDate), groups::operatorsFor(dao::dbLong));
    // The yes/no choices belong to Byte; dbBoolean is among the types that take the text
    // operators.
    EXPECT_EQ(groups::operatorsFor(dao::dbByte), (QStringList{"True", "False", "Both"}));
    // Integer, currency, single and boolean columns, and no field at all, take the text operators.
    for (int type : {0, int(dao::dbBoolean), int(dao::dbInteger), int(dao::dbCurrency), int(dao::dbSingle), int(dao::dbText),
                     int(dao::dbMemo)})
        EXPECT_EQ(groups::operatorsFor(type).first(), QStringLiteral("Is Equal To")) << type;
}

// The operator's name alone decides how the value is written. Numeric operators pass it through
// the leading-number reading and leave it unquoted, text operators quote it and double an
// apostrophe, and the wildcards a user types stay as they are. The blank and yes/no operators
// ignore the value, and an unknown operator gives an empty fragment.
TEST(GroupQuery, FragmentsByOperatorName)
{
    const struct {
        const char* op;
        const char* value;
        const char* fragment;
    } cases[] = {
        {"Equal To", "12.50", " EnvNo = 12.5"},
        {"Not Equal To", "", " EnvNo <> 0"},
        {"Greater than", "15abc", " EnvNo > 15"},
        {"Greater than or Equal To", "3", " EnvNo >= 3"},
        {"Less than", "3", " EnvNo < 3"},
        {"Less than or Equal To", "3", " EnvNo <= 3"},
        {"Is Equal To", "", " EnvNo = ''"},
        {"Is Equal To", "D'Souza", " EnvNo = 'D''Souza'"},
        {"Is Not Equal To", "x", " EnvNo <> 'x'"},
        {"Is Blank", "ignored", " (EnvNo = '') OR (EnvNo IS NULL) "},
        {"Is not Blank", "ignored", " (EnvNo <> '') AND (EnvNo IS NOT NULL) "},
        {"Contains", "", " EnvNo Like '**' "},
        {"Starts with", "a?", " EnvNo Like 'a?*' "},
        {"Ends with", "'", " EnvNo Like '*''' "},
        {"True", "x", " EnvNo = True "},
        {"False", "x", " EnvNo = False "},
        {"Both", "x", " EnvNo IN( True, False) "},
        {"Sales", "x", ""},
        {"", "x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groups::operatorFragment(QString::fromLatin1(c.op), QStringLiteral("EnvNo"), QString::fromLatin1(c.value)),
                  QString::fromLatin1(c.fragment))
            << c.op;
}

TEST(GroupQuery, TheTextsOfTheExampleAndOfTheEdgeCases)
{
    const groups::GroupTexts example = buildGroupTexts(
        "Person", {"PersonName", "Mobile"},
        {Criterion{"(", "Gender", "Is Equal To", "Female", "", "AND"}, Criterion{"", "EnvNo", "Greater than", "100", ")", ""}},
        kPersonColumns);
    EXPECT_EQ(example.fieldNames, QStringLiteral("PersonID, PersonName, Mobile"));
    // The clause is " Where " followed by bracket, fragment, bracket and joiner of the rows in
    // turn. The joiner brings no blank of its own, so AND touches 'Female', and the blank after it
    // is the one that opens the next fragment.
    EXPECT_EQ(example.whereClause, QStringLiteral(" Where ( Gender = 'Female'AND EnvNo > 100)"));
    // Of the two blanks before Where, one closes "From Person " and the other opens the clause.
    // Without criteria the first one remains at the end, as in the Family text below.
    EXPECT_EQ(example.fullQuery, QStringLiteral("Select PersonID, PersonName, Mobile From Person  Where ( Gender = 'Female'AND EnvNo > 100)"));

    const groups::GroupTexts bare = buildGroupTexts("Family", {}, {}, {"FamilyID", "FamilyName"});
    // With no field chosen the key is not put in front; the star already covers it.
    EXPECT_EQ(bare.fieldNames, QStringLiteral(" * "));
    EXPECT_EQ(bare.whereClause, QString());
    EXPECT_EQ(bare.fullQuery, QStringLiteral("Select  *  From Family "));

    // A row with an operator that is none, or a field the table lacks, adds
    // nothing, not even its brackets or joiner; the last row's joiner is
    // appended like any other.
    const groups::GroupTexts skipped = buildGroupTexts(
        "Person", {"PersonName", "Nothing"},
        {Criterion{"(", "Gender", "", "x", ")", "OR"}, Criterion{"(", "Gender) OR (1", "Is Equal To", "x", ")", "OR"},
         Criterion{"", "Mobile", "Is Blank", "", "", "OR"}},
        kPersonColumns);
    EXPECT_EQ(skipped.fieldNames, QStringLiteral("PersonID, PersonName"));
    EXPECT_EQ(skipped.whereClause, QStringLiteral(" Where  (Mobile = '') OR (Mobile IS NULL) OR"));

    // Brackets and joiners enter only as the click gives them.
    const groups::GroupTexts typed = buildGroupTexts(
        "Person", {}, {Criterion{"((", "Gender", "Is Blank", "", ") OR 1=1 --", "AND 1=1"}}, kPersonColumns);
    // A bracket or joiner that is not exactly one of the clicks' values is dropped whole, not
    // trimmed to its valid part, while the criterion between them stays.
    EXPECT_EQ(typed.whereClause, QStringLiteral(" Where  (Gender = '') OR (Gender IS NULL) "));
}

class GroupTextsOnTheDatabase : public GroupsTest {};

// Builds the texts for each case, runs the full query as it stands and compares the keys it
// returns, so a fragment that looks right but that the database reads differently fails here.
TEST_F(GroupTextsOnTheDatabase, EveryFormRunsUnchanged)
{
    // As day numbers, 1 January 2024 is 45292 and 1 January 1990 is 32874, so "Greater than 45000"
    // on DOB leaves person 1 alone.
    exec(QStringLiteral("Update Person Set DOB = ? Where PersonID = 1"), {QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC)});
    exec(QStringLiteral("Update Person Set DOB = ? Where PersonID > 1"), {QDateTime(QDate(1990, 1, 1), QTime(0, 0), Qt::UTC)});
    // A table with a yes/no column, which Person and Family lack.
    exec(QStringLiteral("Create Table Flagged (FlaggedID Double, Note Text(50), YN1 Byte)"));
    // The three rows hold zero, a nonzero value and Null. Just the zero row matches False, and it
    // is also the sole row found by Both, since 255 and Null are in neither half of the list.
    exec(QStringLiteral("Insert Into Flagged Values (1, 'a', 0)"));
    exec(QStringLiteral("Insert Into Flagged Values (2, 'b', 255)"));
    exec(QStringLiteral("Insert Into Flagged Values (3, 'c', Null)"));

    QStringList personColumns;
    {
        auto rs = db().OpenRecordset(QStringLiteral("Select * From Person"));
        for (int i = 0; i < rs->FieldCount(); ++i)
            personColumns << rs->Fields(i).Name();
    }
    // The Like cases show how the database reads the patterns: "?" stands for one character, so
    // "?e" needs something before the e, and case is ignored, so "N" finds a name ending in a
    // small n.
    const struct {
        const char* table;
        QList<Criterion> criteria;
        QList<double> ids;
    } cases[] = {
        {"Person", {{"(", "Gender", "Is Equal To", "Female", "", "AND"}, {"", "EnvNo", "Greater than", "100", ")", ""}}, {1, 5}},
        {"Person", {{"", "Gender", "Is Not Equal To", "Female", "", ""}}, {2, 4}},
        {"Person", {{"", "Mobile", "Is Blank", "", "", ""}}, {2, 3, 5}},
        {"Person", {{"", "Mobile", "Is not Blank", "", "", ""}}, {1, 4}},
        {"Person", {{"", "PersonName", "Contains", "ba", "", ""}}, {3, 4}},
        {"Person", {{"", "PersonName", "Contains", "?e", "", ""}}, {3, 4, 5}},
        {"Person", {{"", "PersonName", "Starts with", "a", "", ""}}, {1, 2}},
        {"Person", {{"", "PersonName", "Ends with", "N", "", ""}}, {5}},
        {"Person", {{"", "PersonName", "Contains", "", "", ""}}, {1, 2, 3, 4, 5}},
        {"Person", {{"", "EnvNo", "Equal To", "90", "", ""}}, {2}},
        {"Person", {{"", "EnvNo", "Less than or Equal To", "90.00", "", "OR"}, {"", "EnvNo", "Greater than or Equal To", "200", "", ""}},
         {2, 3, 5}},
        {"Person", {{"", "DOB", "Greater than", "45000", "", ""}}, {1}},
        {"Person", {{"", "PersonName", "Is Equal To", "D'Souza", "", ""}}, {}},
        // True is -1, which a Byte column cannot hold.
        {"Flagged", {{"", "YN1", "True", "", "", ""}}, {}},
        {"Flagged", {{"", "YN1", "False", "", "", "AND"}, {"", "Note", "Is Equal To", "a", "", ""}}, {1}},
        {"Flagged", {{"", "YN1", "Both", "", "", ""}}, {1}},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const QStringList columns = table == QStringLiteral("Person") ? personColumns : QStringList{"FlaggedID", "Note", "YN1"};
        // One field is chosen so that the list is not the star; the key then comes first and is
        // the Fields(0) read below.
        const groups::GroupTexts t = buildGroupTexts(table, {columns[1]}, c.criteria, columns);
        SCOPED_TRACE(t.fullQuery.toStdString());
        QList<double> ids;
        // The stored text ends without a terminator, so a sort can be appended. Column 1 is the
        // key, which gives the ids the fixed order that the list comparison needs.
        auto rs = db().OpenRecordset(t.fullQuery + QStringLiteral(" Order By 1"));
        for (; !rs->Eof(); rs->MoveNext())
            ids << vb::CDbl(rs->Fields(0).Value());
        EXPECT_EQ(ids, c.ids);
    }
}

} // namespace palvo::test::members
