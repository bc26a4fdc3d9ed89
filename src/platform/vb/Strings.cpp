/*
 * Works on 1-based positions: the functions check the caller's position, count or character code,
 * raise InvalidProcedureCall where it is out of range, and then shift it to the 0-based form that
 * QString uses. The QVariant overloads answer Null for Null, turn other values into text through
 * TextOf and follow the rules of the QString overload of the same name. Chr and Asc read the same
 * code page table, one by index and the other by search, so a change to it affects both
 * directions.
 */
#include "platform/vb/Strings.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace palvo::vb {

namespace {

// Code page 1252 in 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void CheckNonNegative(qint64 n)
{
    if (n < 0)
        Raise(err::InvalidProcedureCall);
}

// Variant text: Empty is "", anything else is its CStr.
QString TextOf(const QVariant& v) { return IsStringValue(v) ? v.toString() : CStr(v); }

} // namespace

QString Mid(const QString& s, qint64 start)
{
    if (start < 1)
        Raise(err::InvalidProcedureCall);
    return start > s.size() ? QString() : s.mid(qsizetype(start - 1));
}

QString Mid(const QString& s, qint64 start, qint64 length)
{
    if (start < 1)
        Raise(err::InvalidProcedureCall);
    // QString::mid takes -1 as "to the end", so a negative length has to be stopped before the
    // call.
    CheckNonNegative(length);
    // A length past the end is clipped: Mid("abcd", 3, 9) gives "cd".
    return start > s.size() ? QString() : s.mid(qsizetype(start - 1), qsizetype(length));
}

QString Left(const QString& s, qint64 n)
{
    // QString::left returns the whole string for a negative count, so without this check Left(s,
    // -1) would give all of s.
    CheckNonNegative(n);
    return s.left(qsizetype(n));
}

QString Right(const QString& s, qint64 n)
{
    CheckNonNegative(n);
    return s.right(qsizetype(n));
}

qint64 Len(const QString& s) { return s.size(); }

qint64 InStr(const QString& s, const QString& find) { return InStr(1, s, find); }

qint64 InStr(qint64 start, const QString& s, const QString& find, bool ignoreCase)
{
    if (start < 1)
        Raise(err::InvalidProcedureCall);
    // Tested before the empty search text, so searching "" for "" gives 0, while searching "abc"
    // for "" gives the start.
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // The -1 of a failed search becomes 0. A hit counts from the beginning of s, not from start:
    // InStr(2, "abcabc", "a") gives 4.
    return s.indexOf(find, qsizetype(start - 1), ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) + 1;
}

qint64 InStrRev(const QString& s, const QString& find, qint64 start)
{
    if (start == 0 || start < -1)
        Raise(err::InvalidProcedureCall);
    if (start == -1)
        start = s.size();
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // The match must end at or before `start`.
    const qint64 from = start - find.size();
    // A negative position would make lastIndexOf count from the end of s and find a match beyond
    // start.
    if (from < 0)
        return 0;
    // InStrRev("abcabc", "bc", 5) searches back from index 3, passes over the match at index 4,
    // finds the one at index 1 and gives 2.
    return s.lastIndexOf(find, qsizetype(from)) + 1;
}

QString Replace(const QString& s, const QString& find, const QString& with)
{
    // QString::replace with an empty search text would insert the replacement around every
    // character.
    if (find.isEmpty())
        return s;
    QString r = s;
    return r.replace(find, with, Qt::CaseSensitive);
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString PlainDigits(const QString& s)
{
    QString out = s;
    // Each digit is replaced in place by a single character, so the length and the positions of
    // other characters stay as they were.
    for (QChar& c : out)
        if (c.unicode() > 127 && c.isDigit())
            c = QChar(u'0' + c.digitValue());
    return out;
}

QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

QString Space(qint64 n)
{
    CheckNonNegative(n);
    return QString(qsizetype(n), u' ');
}

QString String(qint64 n, QChar c)
{
    CheckNonNegative(n);
    return QString(qsizetype(n), c);
}

int StrComp(const QString& a, const QString& b, bool textCompare)
{
    const int r = QString::compare(a, b, textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        Raise(err::InvalidProcedureCall);
    // Zero entries keep their own code: 0x80 gives U+20AC, but 0x81 gives U+0081.
    if (code >= 0x80 && code <= 0x9F && kCp1252High[code - 0x80] != 0)
        return QString(QChar(kCp1252High[code - 0x80]));
    return QString(QChar(char16_t(code)));
}

int Asc(const QString& s)
{
    if (s.isEmpty())
        Raise(err::InvalidProcedureCall);
    const char16_t u = s[0].unicode();
    // The u < 0x80 test must come first, since it keeps the table index from going below 0.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u <= 0x9F && kCp1252High[u - 0x80] == 0))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u)
            return 0x80 + i;
    return '?';   // no character of the code page
}

QVariant Mid(const QVariant& s, qint64 start, qint64 length)
{
    // Null is answered before the positions are checked, so a Null value with start 0 raises
    // nothing.
    if (IsNull(s))
        return Null();
    // Here -1 stands for an omitted length; other negative lengths still raise.
    return length == -1 ? Mid(TextOf(s), start) : Mid(TextOf(s), start, length);
}

QVariant Left(const QVariant& s, qint64 n)
{
    if (IsNull(s))
        return Null();
    return Left(TextOf(s), n);
}

QVariant Right(const QVariant& s, qint64 n)
{
    if (IsNull(s))
        return Null();
    return Right(TextOf(s), n);
}

QVariant Trim(const QVariant& s)
{
    if (IsNull(s))
        return Null();
    return Trim(TextOf(s));
}

QVariant UCase(const QVariant& s)
{
    if (IsNull(s))
        return Null();
    return UCase(TextOf(s));
}

QVariant LCase(const QVariant& s)
{
    if (IsNull(s))
        return Null();
    return LCase(TextOf(s));
}

QVariant Len(const QVariant& s)
{
    if (IsNull(s))
        return Null();
    return qint64(TextOf(s).size());
}

QVariant InStr(const QVariant& s, const QVariant& find)
{
    if (IsNull(s) || IsNull(find))
        return Null();
    return InStr(TextOf(s), TextOf(find));
}

} // namespace palvo::vb
