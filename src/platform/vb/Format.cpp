/*
 * Renders a value as text from a Visual Basic style format pattern. FormatText settles Null, Empty
 * and a blank pattern first, then looks the pattern up as a named format, then chooses between
 * date and number by the characters in it. A number pattern is split into sections by sign, cut
 * into tokens and filled from a Decimal in two passes, one for layout and one for output. A date
 * pattern is written run by run, after a scan for an AM/PM marker. Named formats feed fixed
 * patterns back into the same two paths.
 */
#include "platform/vb/Format.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Date.h"
#include "platform/vb/DateFunctions.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Error.h"

#include <QStringList>

#include <cmath>
#include <vector>

namespace palvo::vb {

namespace {

using detail::Decimal;

// ---------------------------------------------------------------- patterns

// The sections of a pattern split at ";" outside quotes and escapes.
QStringList SplitSections(const QString& pattern)
{
    // Quotes and backslashes stay in the sections, because ParseNumberSection interprets them
    // again. The list has at least one entry, so sections[0] is valid even for an empty pattern,
    // and a trailing ";" yields an empty last section.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\\' && i + 1 < pattern.size()) {
            // The escaped character is copied along with its backslash, so an escaped ";" does not
            // split and an escaped quote does not toggle the quoted state.
            cur += c;
            cur += pattern[++i];
            continue;
        } else if (!quoted && c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// Ignores case and sets the length only on success, so callers must not read it after false.
bool IsAmPmAt(const QString& p, qsizetype i, qsizetype* length)
{
    const QStringView rest = QStringView(p).mid(i);
    if (rest.startsWith(u"AM/PM", Qt::CaseInsensitive)) {
        *length = 5;
        return true;
    }
    if (rest.startsWith(u"A/P", Qt::CaseInsensitive)) {
        *length = 3;
        return true;
    }
    if (rest.startsWith(u"AMPM", Qt::CaseInsensitive)) {
        *length = 4;
        return true;
    }
    return false;
}

// A pattern is a date pattern when it holds a date or time token and no digit
// placeholder outside quotes and escapes.
bool IsDatePattern(const QString& p)
{
    bool quoted = false, dateToken = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == u'\\') {
            ++i;
            continue;
        }
        qsizetype len;
        if (IsAmPmAt(p, i, &len)) {
            dateToken = true;
            i += len - 1;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'0': case u'#':
            // One digit placeholder settles the question, even after date letters: "d0" is a
            // number pattern whose d prints as a literal.
            return false;
        case u'd': case u'm': case u'y': case u'h': case u'n': case u's':
        case u'w': case u'q': case u'c': case u't':
            dateToken = true;
            break;
        default:
            break;
        }
    }
    return dateToken;
}

// ---------------------------------------------------------------- numbers

struct NumToken {
    // Digit tokens keep their placeholder character because the three differ where the number has
    // no digit to show: "0" prints a zero, "?" a blank and "#" nothing.
    enum Kind { Literal, Digit, Point, Comma, Percent, Exponent } kind;
    QString text;      // literal text, exponent "E+" / "E-" / "e+" / "e-"
    char digit = 0;    // '0', '#', '?'
};

std::vector<NumToken> ParseNumberSection(const QString& s)
{
    std::vector<NumToken> t;
    // Neighbouring pieces of plain text join into one token.
    auto literal = [&t](const QString& text) {
        if (!t.empty() && t.back().kind == NumToken::Literal)
            t.back().text += text;
        else
            t.push_back({NumToken::Literal, text});
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case u'"': {
            // An unclosed quote runs to the end of the section. Setting i to the closing quote
            // lets the loop step past it.
            const qsizetype end = s.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            literal(s.mid(i + 1, stop - i - 1));
            i = stop;
            break;
        }
        case u'\\':
            if (i + 1 < s.size())
                literal(QString(s[++i]));
            break;
        case u'_':   // room for the next character: a blank
            ++i;
            literal(QStringLiteral(" "));
            break;
        case u'*':   // fill: no field width here, the character is dropped
            ++i;
            break;
        case u'0': case u'#': case u'?':
            t.push_back({NumToken::Digit, QString(), char(c.unicode())});
            break;
        case u'.':
            t.push_back({NumToken::Point, QString()});
            break;
        case u',':
            t.push_back({NumToken::Comma, QString()});
            break;
        case u'%':
            t.push_back({NumToken::Percent, QString()});
            break;
        case u'E': case u'e':
            // E is an exponent only with a sign right behind it. Otherwise it is plain text, so 5
            // with "0 EUR" gives "5 EUR".
            if (i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
                t.push_back({NumToken::Exponent, s.mid(i, 2)});
                ++i;
            } else {
                literal(QString(c));
            }
            break;
        default:
            literal(QString(c));
            break;
        }
    }
    return t;
}

// Fills one section with the magnitude of x. The first pass over the tokens counts places and
// scaling, the number is then shifted and rounded to fit, and the second pass writes the tokens in
// order. The sign of x is ignored here. The caller decides through minus whether a "-" goes in
// front of everything, literals included: -5 with "$0" gives "-$5".
QString FormatNumberSection(const QString& section, double x, int significant, bool minus)
{
    const std::vector<NumToken> tokens = ParseNumberSection(section);

    // Layout: integer placeholders, decimals, grouping, scaling, exponent.
    int intPlaces = 0, decPlaces = 0, percent = 0, scale = 0;
    bool grouping = false, hasPoint = false;
    qsizetype exponentAt = -1;
    std::vector<char> decKinds;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const NumToken& k = tokens[i];
        // The first exponent ends the layout. Placeholders behind it belong to the exponent and
        // must not count as integer or decimal places.
        if (k.kind == NumToken::Exponent) {
            if (exponentAt < 0)
                exponentAt = qsizetype(i);
            continue;
        }
        if (exponentAt >= 0)
            continue;
        switch (k.kind) {
        case NumToken::Digit:
            if (hasPoint) {
                ++decPlaces;
                decKinds.push_back(k.digit);
            } else {
                ++intPlaces;
            }
            break;
        case NumToken::Point:
            hasPoint = true;
            break;
        case NumToken::Percent:
            ++percent;
            break;
        case NumToken::Comma:
            // A comma left of the point has two meanings. With a placeholder still to come in the
            // integer part it turns on grouping; after the last one it divides by a thousand. In
            // "#,##0," the first comma groups and the second scales, so 1234567 gives "1,235".
            if (!hasPoint) {
                bool digitAfter = false;
                for (size_t j = i + 1; j < tokens.size(); ++j) {
                    if (tokens[j].kind == NumToken::Point || tokens[j].kind == NumToken::Exponent)
                        break;
                    if (tokens[j].kind == NumToken::Digit) {
                        digitAfter = true;
                        break;
                    }
                }
                if (digitAfter)
                    grouping = true;
                else if (intPlaces > 0)
                    ++scale;
            }
            break;
        default:
            break;
        }
    }

    Decimal d = detail::ToDecimal(std::fabs(x), significant);
    // Percent and scaling move the decimal point instead of multiplying the double, which would
    // bring in binary rounding. 0.125 has digits "125" and pointPos 0; one "%" makes pointPos 2,
    // so "0.0%" gives "12.5%". Zero has no digits to shift.
    if (!d.isZero())
        d.pointPos += 2 * percent - 3 * scale;

    int exponent = 0;
    if (exponentAt >= 0 && !d.isZero()) {
        // The point is placed so that the integer placeholders are filled, and the shift becomes
        // the exponent. 12345.6 with "0.00E+00" has pointPos 5 and lead 1, so the exponent is 4,
        // the digits round to 1.23 and the text is "1.23E+04".
        const int lead = std::max(intPlaces, 1);
        exponent = d.pointPos - lead;
        d.pointPos = lead;
        detail::RoundDecimal(d, decPlaces, detail::Halves::AwayFromZero);
        // Rounding can carry into an extra integer digit. 9.999 at two decimals becomes 10, so the
        // point moves back and the exponent grows by one, giving "1.00E+01".
        if (d.pointPos > lead) {
            d.pointPos = lead;
            ++exponent;
        }
    } else {
        detail::RoundDecimal(d, decPlaces, detail::Halves::AwayFromZero);
    }

    std::string intDigits = detail::IntegerDigits(d);
    // IntegerDigits writes "0" for an empty integer part. Clearing it leaves that zero to the
    // placeholders: 0.5 gives "0.5" with "0.0" but ".5" with "#.0".
    if (intDigits == "0")
        intDigits.clear();
    const int k = int(intDigits.size());
    const std::string frac = detail::FractionDigits(d, decPlaces);
    // Last decimal place that prints: a significant digit or a "0" placeholder.
    int lastDec = -1;
    // With "0.0##" and 1.5 the fraction is "500". Only its first place is nonzero or a "0"
    // placeholder, so lastDec is 0 and the text ends at "1.5". lastDec stays below decPlaces,
    // which keeps the later index into frac in range.
    for (int j = 0; j < decPlaces; ++j)
        if (frac[size_t(j)] != '0' || decKinds[size_t(j)] == '0')
            lastDec = j;

    QString out;
    if (minus)
        out += u'-';
    // The position counts from the units digit as 0, so a separator follows the digits at
    // positions 3, 6 and so on. Padding zeros pass through here too: 5 with "0,000" gives "0,005".
    auto putIntDigit = [&](char digit, int position) {
        out += QChar(digit);
        if (grouping && position > 0 && position % 3 == 0)
            out += u',';
    };

    int intIdx = 0, decIdx = 0;
    bool inExponent = false, pointDone = false;
    int expPlaces = 0;
    QString expSign;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const NumToken& t = tokens[i];
        if (qsizetype(i) == exponentAt) {
            // The exponent is written whole at its own token, and i then skips the placeholders it
            // used.
            inExponent = true;
            expSign = t.text.mid(1);
            // count the exponent's digit placeholders
            for (size_t j = i + 1; j < tokens.size() && tokens[j].kind == NumToken::Digit; ++j)
                ++expPlaces;
            out += t.text[0];
            // A negative exponent shows its minus with either form, while a plus appears only for
            // "E+".
            if (exponent < 0)
                out += u'-';
            else if (expSign == u"+")
                out += u'+';
            // The placeholder count is a minimum width: 4 with two places gives "04", and a longer
            // exponent is not cut.
            out += QString::number(std::abs(exponent)).rightJustified(expPlaces, u'0');
            i += size_t(expPlaces);
            continue;
        }
        if (inExponent && t.kind == NumToken::Exponent) {
            out += t.text;
            continue;
        }
        switch (t.kind) {
        case NumToken::Literal:
            out += t.text;
            break;
        case NumToken::Percent:
            out += u'%';
            break;
        case NumToken::Comma:
            if (hasPoint && pointDone)
                out += u',';   // a comma among the decimals is plain text
            break;
        case NumToken::Point:
            // With ".00" and 12.5 both integer digits are written here, giving "12.50".
            if (!pointDone) {
                if (intPlaces == 0)   // no integer places: the digits still show
                    for (int j = 0; j < k; ++j)
                        putIntDigit(intDigits[size_t(j)], k - 1 - j);
                out += u'.';
                pointDone = true;
            } else {
                out += u'.';
            }
            break;
        case NumToken::Digit:
            if (!pointDone && !inExponent) {
                // This is the decimal position the placeholder stands for. The first placeholder
                // also writes the digits that have none of their own, so 123 with "0" writes "12"
                // and then "3". Literals keep their place between placeholders: 5551234 with
                // "000-0000" gives "555-1234".
                const int position = intPlaces - 1 - intIdx;
                if (intIdx == 0)
                    for (int j = 0; j < k - intPlaces; ++j)
                        putIntDigit(intDigits[size_t(j)], k - 1 - j);
                if (position < k)
                    putIntDigit(intDigits[size_t(k - 1 - position)], position);
                else if (t.digit == '0')
                    putIntDigit('0', position);
                else if (t.digit == '?')
                    out += u' ';
                ++intIdx;
            } else if (pointDone) {
                if (decIdx <= lastDec)
                    out += QChar(frac[size_t(decIdx)]);
                else if (t.digit == '?')
                    out += u' ';
                ++decIdx;
            }
            break;
        case NumToken::Exponent:
            break;
        }
    }
    return out;
}

// The first three sections serve positive, negative and zero values. A negative section supplies
// its own marks, so no "-" is added: -5 with "0;(0)" gives "(5)". A missing or empty section falls
// back to the first, where a negative value does get the minus.
QString FormatNumber(double x, const QString& pattern, int significant)
{
    const QStringList sections = SplitSections(pattern);
    const qsizetype n = sections.size();
    if (x < 0) {
        if (n >= 2 && !sections[1].isEmpty())
            return FormatNumberSection(sections[1], x, significant, false);
        return FormatNumberSection(sections[0], x, significant, true);
    }
    if (x == 0 && n >= 3 && !sections[2].isEmpty())
        return FormatNumberSection(sections[2], x, significant, false);
    return FormatNumberSection(sections[0], x, significant, false);
}

// ---------------------------------------------------------------- dates

QString Pad2(int v) { return QString::number(v).rightJustified(2, u'0'); }

int WeekOfYear(const QDate& d)
{
    // Sunday first, the week of 1 January is week one.
    const QDate jan1(d.year(), 1, 1);
    const int offset = jan1.dayOfWeek() % 7;   // Sunday 0
    // In 2022, 1 January was a Saturday, so offset is 6. That day gives 6 / 7 + 1 = 1, and Sunday
    // the 2nd gives 7 / 7 + 1 = 2.
    return (d.dayOfYear() - 1 + offset) / 7 + 1;
}

// Declared ahead because FormatDate and the three helpers below call each other: a run of five "d"
// calls ShortDate, which calls back with its own pattern. Those fixed patterns must not contain
// the long d or t runs that lead back to them, or the calls would not end.
QString FormatDate(const QDateTime& dt, const QString& pattern);

QString ShortDate(const QDateTime& dt) { return FormatDate(dt, QStringLiteral("dd/mm/yyyy")); }
QString LongDate(const QDateTime& dt) { return FormatDate(dt, QStringLiteral("dd mmmm yyyy")); }
QString LongTime(const QDateTime& dt) { return FormatDate(dt, QStringLiteral("hh:nn:ss AM/PM")); }

QString FormatDate(const QDateTime& dt, const QString& p)
{
    const QDate date = dt.date();
    const QTime time = dt.time();

    // An hour can stand before the marker that makes it a 12-hour one, so the whole pattern is
    // scanned before output starts.
    bool twelveHour = false;
    {
        bool quoted = false;
        for (qsizetype i = 0; i < p.size(); ++i) {
            qsizetype len;
            if (p[i] == u'"')
                quoted = !quoted;
            else if (!quoted && p[i] == u'\\')
                ++i;
            else if (!quoted && IsAmPmAt(p, i, &len))
                twelveHour = true;
        }
    }
    // Midnight and noon both show as 12, and 13 shows as 1.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const int hour = twelveHour ? hour12 : time.hour();

    QString out;
    bool afterHour = false;   // m right after an hour token is the minute
    // The header has no step because each branch moves i past the quote, escape, marker or run it
    // handled.
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? p.size() : end;
            out += p.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < p.size())
                out += p[i + 1];
            i += 2;
            continue;
        }
        qsizetype len;
        // This test must come before the letter runs, or the M of "AM/PM" would be read as a month
        // or minute.
        if (IsAmPmAt(p, i, &len)) {
            const bool pm = time.hour() >= 12;
            const QStringView token = QStringView(p).mid(i, len);
            // The half that applies decides the case: at 15:00 "a/p" gives "p" and "AM/pm" gives
            // "pm". "AMPM" gives capitals however it is written.
            if (len == 3) {   // A/P
                const QChar letter = pm ? token[2] : token[0];
                out += letter.isUpper() ? QString(pm ? u'P' : u'A') : QString(pm ? u'p' : u'a');
            } else if (len == 5) {
                const QStringView half = pm ? token.mid(3, 2) : token.mid(0, 2);
                const bool upper = half[0].isUpper();
                out += upper ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                             : (pm ? QStringLiteral("pm") : QStringLiteral("am"));
            } else {
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            }
            i += len;
            continue;
        }
        const char16_t lower = c.toLower().unicode();
        // Case is ignored within a run, so "Dd" counts as two. The run length selects the form
        // below.
        qsizetype run = 1;
        while (i + run < p.size() && p[i + run].toLower().unicode() == lower)
            ++run;
        bool token = true;
        switch (lower) {
        case u'd':
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += Pad2(date.day());
            else if (run == 3)
                out += WeekdayName(Weekday(dt), true);
            else if (run == 4)
                out += WeekdayName(Weekday(dt), false);
            else if (run == 5)
                out += ShortDate(dt);
            else
                out += LongDate(dt);
            break;
        case u'm':
            // Three or more m's stay a month name even after an hour. In "hh:mm dd/mm" the first
            // pair is the minute and the second the month.
            if (run <= 2 && afterHour)
                out += run == 1 ? QString::number(time.minute()) : Pad2(time.minute());
            else if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += Pad2(date.month());
            else
                out += MonthName(date.month(), run == 3);
            break;
        case u'y':
            if (run == 1)
                out += QString::number(date.dayOfYear());
            else if (run <= 3)
                out += Pad2(date.year() % 100);
            else
                out += QString::number(date.year());
            break;
        case u'h':
            out += run == 1 ? QString::number(hour) : Pad2(hour);
            break;
        case u'n':
            out += run == 1 ? QString::number(time.minute()) : Pad2(time.minute());
            break;
        case u's':
            out += run == 1 ? QString::number(time.second()) : Pad2(time.second());
            break;
        case u'w':
            out += run == 1 ? QString::number(Weekday(dt)) : QString::number(WeekOfYear(date));
            break;
        case u'q':
            // Integer division groups the months in threes: May gives 4 / 3 + 1 = 2.
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case u'c':
            out += CStr(QVariant(dt));
            break;
        case u't':
            // Shorter runs print as plain text, although IsDatePattern counts any unquoted t as a
            // date letter.
            if (run >= 5) {
                out += LongTime(dt);
            } else {
                out += p.mid(i, run);
                token = false;
            }
            break;
        default:
            out += p.mid(i, run);
            token = false;
            break;
        }
        // Plain text leaves the flag alone, which lets the ":" in "hh:mm" stand between hour and
        // minute. Any other token handled by the switch clears it.
        if (token)
            afterHour = lower == u'h';
        i += run;
    }
    return out;
}

// ---------------------------------------------------------------- values

bool IsCurrency(const QVariant& v) { return v.metaType() == QMetaType::fromType<Currency>(); }

// The value as a number for a number pattern; false for text that is no number.
bool AsNumber(const QVariant& v, double& x, int& significant)
{
    // A Float holds about seven reliable decimal digits. Read at 15, a Float of 0.1 would show
    // conversion noise as 0.100000001490116.
    significant = v.metaType().id() == QMetaType::Float ? 7 : 15;
    if (IsStringValue(v))
        return detail::ReadNumber(v.toString(), x);
    if (IsNumberValue(v) || IsDateValue(v) || IsCurrency(v)) {
        x = CDbl(v);
        return true;
    }
    return false;
}

// The value as a date for a date pattern; false for text that is neither date nor number.
bool AsDate(const QVariant& v, QDateTime& dt)
{
    if (IsDateValue(v)) {
        dt = CDate(v);
        return true;
    }
    if (IsStringValue(v)) {
        // Text is tried as a date first and only then as a number for CDate.
        if (detail::ReadDate(v.toString(), dt))
            return true;
        double x;
        if (!detail::ReadNumber(v.toString(), x))
            return false;
        dt = CDate(x);
        return true;
    }
    dt = CDate(v);
    return true;
}

// None sends FormatText on to read the pattern's characters. The kinds up to OnOff work on a
// number, those from GeneralDate on a date.
enum class Named { None, GeneralNumber, Fixed, Standard, Percent, Scientific, YesNo, TrueFalse, OnOff,
                   GeneralDate, LongDate, MediumDate, ShortDate, LongTime, MediumTime, ShortTime };

Named NamedFormat(const QString& p)
{
    static const struct { const char* name; Named kind; } names[] = {
        {"General Number", Named::GeneralNumber}, {"Fixed", Named::Fixed}, {"Standard", Named::Standard},
        {"Percent", Named::Percent}, {"Scientific", Named::Scientific}, {"Yes/No", Named::YesNo},
        {"True/False", Named::TrueFalse}, {"On/Off", Named::OnOff}, {"General Date", Named::GeneralDate},
        {"Long Date", Named::LongDate}, {"Medium Date", Named::MediumDate}, {"Short Date", Named::ShortDate},
        {"Long Time", Named::LongTime}, {"Medium Time", Named::MediumTime}, {"Short Time", Named::ShortTime},
    };
    // The shortest name, "Fixed", has 5 characters and the longest, "General Number", has 14. A
    // new name outside this range needs the bounds changed, or it would not be found.
    if (p.size() < 5 || p.size() > 14)
        return Named::None;
    for (const auto& n : names)
        if (p.compare(QLatin1StringView(n.name), Qt::CaseInsensitive) == 0)
            return n.kind;
    return Named::None;
}

// The first switch takes the kinds that need a number; the date kinds leave it and share one
// conversion. Fixed, Standard, Percent and Scientific go back through FormatText with a pattern
// that matches no name, so the recursion stops after one level.
QString FormatNamed(const QVariant& v, Named kind)
{
    switch (kind) {
    case Named::GeneralNumber: {
        double x;
        int sig;
        if (!AsNumber(v, x, sig))
            return CStr(v);
        return CStr(x);
    }
    case Named::Fixed:
        return FormatText(v, QStringLiteral("0.00"));
    case Named::Standard:
        return FormatText(v, QStringLiteral("#,##0.00"));
    case Named::Percent:
        return FormatText(v, QStringLiteral("0.00%"));
    case Named::Scientific:
        return FormatText(v, QStringLiteral("0.00E+00"));
    case Named::YesNo:
    case Named::TrueFalse:
    case Named::OnOff: {
        double x;
        int sig;
        if (!AsNumber(v, x, sig))
            return CStr(v);
        static const char* const texts[][2] = {{"No", "Yes"}, {"False", "True"}, {"Off", "On"}};
        const int row = kind == Named::YesNo ? 0 : kind == Named::TrueFalse ? 1 : 2;
        // Any nonzero number picks the second text, so -1 and 1 both give "Yes".
        return QString::fromLatin1(texts[row][x != 0 ? 1 : 0]);
    }
    default:
        break;
    }
    QDateTime dt;
    if (!AsDate(v, dt))
        return CStr(v);
    switch (kind) {
    case Named::GeneralDate:
        return CStr(QVariant(dt));
    case Named::LongDate:
        return LongDate(dt);
    case Named::MediumDate:
        return FormatDate(dt, QStringLiteral("dd-mmm-yy"));
    case Named::ShortDate:
        return ShortDate(dt);
    case Named::LongTime:
        return LongTime(dt);
    case Named::MediumTime:
        return FormatDate(dt, QStringLiteral("hh:nn AM/PM"));
    case Named::ShortTime:
        // Without a marker the hour runs from 0 to 23: half past three in the afternoon is "15:30"
        // here and "03:30 PM" as Medium Time.
        return FormatDate(dt, QStringLiteral("hh:nn"));
    default:
        return CStr(v);
    }
}

} // namespace

QString FormatText(const QVariant& value, const QString& pattern)
{
    if (IsNull(value)) {
        // A fourth section of a number pattern is the text for Null.
        if (!pattern.isEmpty() && !IsDatePattern(pattern)) {
            // The 0 passed below only fills the number argument. With the pattern 0;;;"none" a
            // Null gives "none".
            const QStringList sections = SplitSections(pattern);
            if (sections.size() >= 4)
                return FormatNumberSection(sections[3], 0, 15, false);
        }
        return QString();
    }
    if (IsEmpty(value))
        return QString();
    if (pattern.isEmpty())
        return CStr(value);
    // Names must be looked up before the letter test: "Fixed" and "Standard" contain date letters
    // and would otherwise be taken for date patterns.
    if (const Named kind = NamedFormat(pattern); kind != Named::None)
        return FormatNamed(value, kind);
    if (IsDatePattern(pattern)) {
        QDateTime dt;
        if (!AsDate(value, dt))
            return CStr(value);
        return FormatDate(dt, pattern);
    }
    double x;
    int significant;
    // Text that is no number passes through instead of raising an error, so "abc" with "0.00"
    // stays "abc".
    if (!AsNumber(value, x, significant))
        return CStr(value);
    // Infinity and NaN have no decimal digits to lay out, so they are stopped before ToDecimal.
    if (!std::isfinite(x))
        Raise(err::Overflow);
    return FormatNumber(x, pattern, significant);
}

// Differs from FormatText only for Null, which stays Null unless a fourth section supplies text
// for it. An empty fourth section therefore also returns Null, not an empty string.
QVariant Format(const QVariant& value, const QString& pattern)
{
    if (IsNull(value)) {
        const QString text = FormatText(value, pattern);
        if (text.isEmpty())
            return Null();
        return text;
    }
    return FormatText(value, pattern);
}

} // namespace palvo::vb
