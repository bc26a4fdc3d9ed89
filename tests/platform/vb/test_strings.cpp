/*
 * Checks the string functions of the vb layer, where positions count from 1 and 0 means not found.
 * Plain calls take and return QString or numbers, while the QVariant overloads also carry Null and
 * take numbers by their text. Calls that must fail run in a lambda under RaisedNumber, which gives
 * the error number to compare.
 */
#include "support/RaisedNumber.h"
#include "platform/vb/vb.h"

#include <gtest/gtest.h>

using namespace palvo::vb;

TEST(Strings, OneBasedPieces)
{
    // Nine characters: G is at 1, 15 at 3 to 4 and Main at 6 to 9. A length running past the end
    // is cut short, so Mid from 9 for 5 gives only the n.
    const QString s = QStringLiteral("G 15 Main");
    EXPECT_EQ(Mid(s, 3), QStringLiteral("15 Main"));
    EXPECT_EQ(Mid(s, 3, 2), QStringLiteral("15"));
    EXPECT_EQ(Mid(s, 9, 5), QStringLiteral("n"));
    EXPECT_EQ(Mid(s, 20), QString());
    EXPECT_EQ(Mid(s, 1, 0), QString());
    EXPECT_EQ(Left(s, 1), QStringLiteral("G"));
    EXPECT_EQ(Left(s, 50), s);
    EXPECT_EQ(Right(s, 4), QStringLiteral("Main"));
    EXPECT_EQ(Right(s, 0), QString());
    EXPECT_EQ(Len(s), 9);

    // Position 0 is an error, while a start past the end, such as 20 above, just gives an empty
    // string. Negative lengths and counts are errors too, but a length of 0 is accepted.
    EXPECT_EQ(RaisedNumber([&] { Mid(s, 0); }), err::InvalidProcedureCall);
    EXPECT_EQ(RaisedNumber([&] { Mid(s, 1, -2); }), err::InvalidProcedureCall);
    EXPECT_EQ(RaisedNumber([&] { Left(s, -1); }), err::InvalidProcedureCall);
    EXPECT_EQ(RaisedNumber([&] { Right(s, -1); }), err::InvalidProcedureCall);
    EXPECT_EQ(RaisedNumber([] { Space(-1); }), err::InvalidProcedureCall);
}

TEST(Strings, VariantFormsPassNullThrough)
{
    // Null in either argument of InStr makes the result Null, not 0, so a caller must test for
    // Null before reading a number from it.
    for (const QVariant& r : {Mid(Null(), 1), Left(Null(), 1), Right(Null(), 1), Trim(Null()), UCase(Null()),
                              LCase(Null()), Len(Null()), InStr(Null(), QVariant(QStringLiteral("a"))),
                              InStr(QVariant(QStringLiteral("a")), Null())})
        EXPECT_TRUE(IsNull(r));
    EXPECT_EQ(InStr(QVariant(QStringLiteral("abcabc")), QVariant(QStringLiteral("ca"))).toLongLong(), 3);
    EXPECT_EQ(Mid(QVariant(QStringLiteral("abcdef")), 2, 3), QVariant(QStringLiteral("bcd")));
    EXPECT_EQ(Mid(QVariant(QStringLiteral("abcdef")), 4), QVariant(QStringLiteral("def")));
    EXPECT_EQ(Left(QVariant(12345), 2), QVariant(QStringLiteral("12")));   // a number by its text
    EXPECT_EQ(Len(QVariant(QStringLiteral("abc"))).toLongLong(), 3);
    // Empty is not treated as Null here: it trims to an empty string.
    EXPECT_EQ(Trim(Empty()), QVariant(QString()));
}

TEST(Strings, Searching)
{
    struct Case { qint64 start; const char* s; const char* find; qint64 pos; };
    // The result counts from the beginning of the string, not from start: searching abcabc for bc
    // from 3 gives 5. An empty search text is found at start itself, except in an empty string,
    // which gives 0. A start past the end, 7 in six characters, also gives 0.
    const Case cases[] = {
        {1, "abcabc", "bc", 2},
        {3, "abcabc", "bc", 5},
        {6, "abcabc", "bc", 0},
        {1, "abcabc", "x", 0},
        {1, "abcabc", "", 1},
        {4, "abcabc", "", 4},
        {7, "abcabc", "a", 0},
        {1, "", "", 0},
        {1, "ABC", "b", 0},   // binary compare by default
    };
    for (const auto& c : cases)
        EXPECT_EQ(InStr(c.start, QString::fromLatin1(c.s), QString::fromLatin1(c.find)), c.pos)
            << c.start << " " << c.s << " " << c.find;
    EXPECT_EQ(InStr(QStringLiteral("abc"), QStringLiteral("c")), 3);
    // The last argument set to true makes the comparison ignore case, so b matches the B at 2.
    EXPECT_EQ(InStr(1, QStringLiteral("ABC"), QStringLiteral("b"), true), 2);
    EXPECT_EQ(RaisedNumber([] { InStr(0, QStringLiteral("a"), QStringLiteral("a")); }), err::InvalidProcedureCall);

    EXPECT_EQ(InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc")), 5);
    // The last bc fills positions 5 and 6, so with start 5 it reaches too far and the one at 2 is
    // taken. With start 6 it fits, and 5 is returned.
    EXPECT_EQ(InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc"), 5), 2);   // the match must end by start
    EXPECT_EQ(InStrRev(QStringLiteral("abcabc"), QStringLiteral("bc"), 6), 5);
    EXPECT_EQ(InStrRev(QStringLiteral("a\\b\\c"), QStringLiteral("\\")), 4);
    EXPECT_EQ(InStrRev(QStringLiteral("abc"), QStringLiteral("x")), 0);
    // A start beyond the length finds nothing, even though the letter is there.
    EXPECT_EQ(InStrRev(QStringLiteral("abc"), QStringLiteral("a"), 9), 0);
    EXPECT_EQ(RaisedNumber([] { InStrRev(QStringLiteral("a"), QStringLiteral("a"), 0); }), err::InvalidProcedureCall);
}

TEST(Strings, ReplaceTrimCase)
{
    // The quotes put in are not searched again, so each one is doubled exactly once.
    EXPECT_EQ(Replace(QStringLiteral("a'b'c"), QStringLiteral("'"), QStringLiteral("''")), QStringLiteral("a''b''c"));
    EXPECT_EQ(Replace(QStringLiteral("Aa"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("Ax"));
    // An empty search text matches nothing here, and the text comes back unchanged.
    EXPECT_EQ(Replace(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    // Blanks only: tabs and line breaks stay.
    EXPECT_EQ(Trim(QStringLiteral("  \tab c\r  ")), QStringLiteral("\tab c\r"));
    EXPECT_EQ(LTrim(QStringLiteral("  a  ")), QStringLiteral("a  "));
    EXPECT_EQ(RTrim(QStringLiteral("  a  ")), QStringLiteral("  a"));
    EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
    EXPECT_EQ(UCase(QStringLiteral("Group é")), QStringLiteral("GROUP É"));
    EXPECT_EQ(LCase(QStringLiteral("ABC")), QStringLiteral("abc"));
    EXPECT_EQ(Space(3), QStringLiteral("   "));
    EXPECT_EQ(String(3, u'-'), QStringLiteral("---"));
}

TEST(Strings, StrComp)
{
    EXPECT_EQ(StrComp(QStringLiteral("a"), QStringLiteral("b")), -1);
    EXPECT_EQ(StrComp(QStringLiteral("b"), QStringLiteral("a")), 1);
    EXPECT_EQ(StrComp(QStringLiteral("a"), QStringLiteral("a")), 0);
    EXPECT_EQ(StrComp(QStringLiteral("B"), QStringLiteral("a")), -1);   // binary: upper case first
    EXPECT_EQ(StrComp(QStringLiteral("A"), QStringLiteral("a"), true), 0);
}

TEST(Strings, ChrAndAscInCodePage1252)
{
    struct Case { int code; char16_t ch; };
    // Codes 0x80 to 0x9F are where the code page departs from Unicode: 0x80 is U+20AC and 0x92 is
    // U+2019. From 0xA0 up, the code equals the code point. 0x81 has no character assigned and
    // passes through as U+0081. Each pair is checked in both directions.
    const Case cases[] = {{65, u'A'}, {13, u'\r'}, {0x80, u'\u20AC'}, {0x92, u'\u2019'}, {0x9F, u'\u0178'},
                          {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'}, {0x81, u'\u0081'}};
    for (const auto& c : cases) {
        EXPECT_EQ(Chr(c.code), QString(QChar(c.ch))) << c.code;
        EXPECT_EQ(Asc(QString(QChar(c.ch))), c.code) << c.code;
    }
    // Only the first character counts, so an empty string, which has none, raises an error below.
    EXPECT_EQ(Asc(QStringLiteral("Abc")), 65);
    EXPECT_EQ(Asc(QString(QChar(u'\u0101'))), '?');   // outside the code page
    EXPECT_EQ(RaisedNumber([] { Asc(QString()); }), err::InvalidProcedureCall);
    // 256 and -1 lie just outside the range of a single byte.
    EXPECT_EQ(RaisedNumber([] { Chr(256); }), err::InvalidProcedureCall);
    EXPECT_EQ(RaisedNumber([] { Chr(-1); }), err::InvalidProcedureCall);
}
