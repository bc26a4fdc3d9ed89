#include "platform/vb/Decimal.h"

#include "platform/vb/Date.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace palvo::vb::detail {

// For example -1250.5 is written as "-1.2505...e+03" and becomes digits "12505", pointPos 4 and
// negative. Infinities and NaN come back as the same empty Decimal as zero, so a caller that must
// tell them apart tests first.
Decimal ToDecimal(double x, int significant)
{
    Decimal d;
    if (x == 0 || !std::isfinite(x))
        return d;
    // As printf's %.*e writes it (the standard says so), without its
    // multiple-precision arithmetic: amounts are converted by the row.
    char buf[64];
    *std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, significant - 1).ptr = '\0';
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // pointPos holds the scale, so trailing zeros carry nothing: 1200 is digits "12" with pointPos
    // 4.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    d.pointPos = exponent + 1;
    if (d.digits.empty())
        d.negative = false;
    return d;
}

// Rounds the decimal digits, not the binary value. For 0.125 to two places, digits "125" keep two
// and the first one cut is 5: halves to even gives 0.12 because 2 is even, away from zero gives
// 0.13. Negative `decimals` round left of the point.
void RoundDecimal(Decimal& d, int decimals, Halves halves)
{
    // Digits that stay; counted wide, as `decimals` may be any int.
    const long long wide = (long long)d.pointPos + decimals;
    if (d.isZero() || wide >= (long long)d.digits.size())
        return;
    // The value is below a tenth of the rounding unit, so it becomes zero: 4 rounded to hundreds.
    if (wide < 0) {
        d.digits.clear();
        d.negative = false;
        return;
    }
    // Zero digits kept is still a case to round, since 0.6 to no places must become 1.
    const int keep = int(wide);   // now within the digit count
    const char first = d.digits[size_t(keep)];
    bool up;
    if (halves == Halves::AwayFromZero) {
        up = first >= '5';
    } else {
        // It is an exact half only if zeros alone follow the 5; otherwise it lies above the half
        // and goes up.
        const bool restNonZero = d.digits.find_first_not_of('0', size_t(keep) + 1) != std::string::npos;
        const bool prevOdd = keep > 0 && ((d.digits[size_t(keep) - 1] - '0') % 2 == 1);
        up = first > '5' || (first == '5' && (restNonZero || prevOdd));
    }
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        // The carry runs left through nines. For 9.99 to one place the kept "99" becomes "00", a 1
        // goes in front and pointPos rises from 1 to 2, giving 10.
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    // Restores the rule of no trailing zeros; a result of zero also loses its sign, so no "-0" is
    // printed.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.negative = false;
}

std::string IntegerDigits(const Decimal& d)
{
    if (d.isZero() || d.pointPos <= 0)
        return "0";
    // Digits after the point are cut, not rounded, so rounding has to come first. Digits "12" with
    // pointPos 4 are filled up to "1200".
    std::string s = d.digits.substr(0, size_t(std::min<int>(d.pointPos, int(d.digits.size()))));
    if (int(s.size()) < d.pointPos)
        s.append(size_t(d.pointPos) - s.size(), '0');
    return s;
}

std::string FractionDigits(const Decimal& d, int places)
{
    std::string s;
    s.reserve(size_t(std::max(places, 0)));
    for (int i = 0; i < places; ++i) {
        // The index is negative in the zeros right after the point: 0.05 has digits "5" and
        // pointPos -1, so place 0 gives '0' and place 1 gives '5'.
        const int idx = d.pointPos + i;
        s.push_back(idx >= 0 && idx < int(d.digits.size()) ? d.digits[size_t(idx)] : '0');
    }
    return s;
}

double ToDouble(const Decimal& d)
{
    if (d.isZero())
        return 0.0;
    // Written as text such as "0.12505e4" and read back, which gives the nearest double without
    // the errors of repeated multiplication.
    std::string s;
    if (d.negative)
        s.push_back('-');
    s += "0.";
    s += d.digits;
    s += 'e';
    s += std::to_string(d.pointPos);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

QString DecimalText(const Decimal& d, int significant)
{
    if (d.isZero())
        return QStringLiteral("0");
    std::string s;
    if (d.negative)
        s.push_back('-');
    // In exponent form one digit stands before the point, hence one less than pointPos.
    const int exponent = d.pointPos - 1;
    // With 15 significant digits, 1E15 has exponent 15 and prints as "1E+15". At the small end
    // 0.0001 still prints plainly, and 0.00001 becomes "1E-05".
    if (exponent >= significant || exponent < -4) {
        s.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            s.push_back('.');
            s.append(d.digits, 1, std::string::npos);
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        s += buf;
    } else if (d.pointPos <= 0) {
        s += "0.";
        s.append(size_t(-d.pointPos), '0');
        s += d.digits;
    } else if (d.pointPos >= int(d.digits.size())) {
        s += d.digits;
        s.append(size_t(d.pointPos) - d.digits.size(), '0');
    } else {
        s.append(d.digits, 0, size_t(d.pointPos));
        s.push_back('.');
        s.append(d.digits, size_t(d.pointPos), std::string::npos);
    }
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// &H / &O numbers: 16-bit when the value fits, else 32-bit, as the runtime's literals.
bool ReadRadix(const QString& digits, int radix, double& out)
{
    if (digits.isEmpty())
        return false;
    bool ok = false;
    const qulonglong v = digits.toULongLong(&ok, radix);
    // A value beyond 32 bits counts as no number here, so CDbl raises 13 for it where Val raises
    // 6.
    if (!ok || v > 0xFFFFFFFFull)
        return false;
    out = v <= 0xFFFF ? double(qint16(quint16(v))) : double(qint32(quint32(v)));
    return true;
}

} // namespace

// The whole text must be a number, apart from blanks and tabs at its ends. A true result with the
// overflow flag set means a well-formed number beyond a double.
bool ReadNumber(const QString& text, double& out, bool* overflow)
{
    if (overflow)
        *overflow = false;
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    if (b == e)
        return false;
    // A bare "&H" is too short for this branch and fails further down for want of digits.
    if (e - b > 2 && text[b] == u'&') {
        const QChar kind = text[b + 1].toUpper();
        const QString rest = text.mid(b + 2, e - b - 2);
        if (kind == u'H')
            return ReadRadix(rest, 16, out);
        if (kind == u'O')
            return ReadRadix(rest, 8, out);
        return false;
    }
    std::string s;
    s.reserve(size_t(e - b));
    qsizetype i = b;
    if (text[i] == u'+' || text[i] == u'-') {
        if (text[i] == u'-')
            s.push_back('-');
        ++i;
    }
    int intDigits = 0, fracDigits = 0;
    for (; i < e; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            s.push_back(char(c.unicode()));
            // A comma passes when a digit stands before and after it. Group lengths are not
            // checked, so "1,5" reads as 15.
            ++intDigits;
        } else if (c == u',' && intDigits > 0 && i + 1 < e && text[i + 1].isDigit()) {
            // grouping separator
        } else {
            break;
        }
    }
    if (i < e && text[i] == u'.') {
        s.push_back('.');
        for (++i; i < e && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i) {
            s.push_back(char(text[i].unicode()));
            ++fracDigits;
        }
    }
    // Digits on one side of the point are enough: ".5" and "5." pass, "." does not.
    if (intDigits + fracDigits == 0)
        return false;
    if (i < e) {
        const QChar c = text[i].toUpper();
        // D is accepted as an exponent letter and stored as e, the one from_chars knows.
        if (c != u'E' && c != u'D')
            return false;
        s.push_back('e');
        ++i;
        if (i < e && (text[i] == u'+' || text[i] == u'-'))
            s.push_back(char(text[i++].unicode()));
        int expDigits = 0;
        for (; i < e && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i, ++expDigits)
            s.push_back(char(text[i].unicode()));
        // An exponent needs digits and nothing may follow it, whereas Val stops at the first
        // character that does not fit.
        if (expDigits == 0 || i < e)
            return false;
    }
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small gives zero; too large is a number the caller reports as an overflow.
        if (IsTinyNumberText(s)) {
            out = 0.0;
            return true;
        }
        if (overflow)
            *overflow = true;
        // Infinity with the number's sign, so a caller that passes no flag can still see the
        // overflow.
        out = s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    out = v;
    return true;
}

bool IsTinyNumberText(const std::string& s)
{
    // The decimal exponent of the first significant digit decides.
    const size_t e = s.find_first_of("eE");
    const std::string mantissa = s.substr(0, e);
    // strtol saturates a longer exponent; kept well inside long, the sum below
    // cannot overflow and keeps its sign.
    const long exponent =
        e == std::string::npos ? 0 : std::clamp(std::strtol(s.c_str() + e + 1, nullptr, 10), -(LONG_MAX / 2), LONG_MAX / 2);
    const size_t point = mantissa.find('.');
    const size_t first = mantissa.find_first_of("123456789");
    // A mantissa of zeros is zero whatever its exponent.
    if (first == std::string::npos)
        return true;
    const long intEnd = long(point == std::string::npos ? mantissa.size() : point);
    // Places are counted from the point: "123" gives 2, and "0.001" has its point at 1 and its
    // digit at 4, giving -3. A leading minus shifts both positions alike.
    long magnitude = long(first) < intEnd ? intEnd - long(first) - 1 : intEnd - long(first);
    // The text is known to be out of range, so the sign of the exponent alone tells too small from
    // too large.
    return exponent + magnitude < 0;
}

namespace {

int MonthFromName(const QString& name)
{
    static const char* const names[] = {"january", "february", "march", "april", "may", "june", "july",
                                        "august", "september", "october", "november", "december"};
    const QString n = name.toLower();
    if (n.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        const QLatin1StringView full(names[m]);
        // The full name, its first three letters or "sept" are accepted; other shortenings such as
        // "janu" give 0, meaning no month.
        if (n == full || n == full.left(3) || (m == 8 && n == u"sept"))
            return m + 1;
    }
    return 0;
}

int WindowYear(const QString& digits)
{
    const int y = digits.toInt();
    // The length decides, not the value: "0024" stays year 24 and "24" becomes 2024.
    if (digits.size() > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

bool ReadTime(const QRegularExpressionMatch& m, QTime& out)
{
    int h = m.captured(1).toInt();
    const int n = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // Group 4 is the AM/PM after minutes, group 5 the one after a bare hour. At most one of them
    // is filled, so joining them picks the one that matched.
    const QString ampm = (m.captured(4) + m.captured(5)).toUpper();
    if (!ampm.isEmpty()) {
        if (h > 12)
            return false;
        // 12 AM is hour 0 and 12 PM stays 12; other PM hours gain 12.
        if (ampm == u"AM" && h == 12)
            h = 0;
        else if (ampm == u"PM" && h < 12)
            h += 12;
    }
    if (h > 23 || n > 59 || s > 59)
        return false;
    out = QTime(h, n, s);
    return true;
}

} // namespace

bool ReadDate(const QString& text, QDateTime& out)
{
    // A time needs its colon or its AM/PM: "10:30", "10:30:15 PM", "10 AM".
    static const QRegularExpression timeRe(
        QStringLiteral(R"((?:^|\s)(\d{1,2})(?::(\d{1,2})(?::(\d{1,2}))?\s*([AaPp][Mm])?|\s*([AaPp][Mm]))\s*$)"));
    // Accepted: d/m/yyyy, d-m-yyyy, d.m.yyyy, d m yyyy (two-digit years by the window),
    // yyyy-mm-dd (also / and .), d-mmm-yyyy with English month names, each with an
    // optional time h:mm[:ss] [AM|PM] or h AM|PM; a time alone is on the zero date.
    static const QRegularExpression dmyRe(QStringLiteral(R"(^(\d{1,2})(?:[/.\-]| +)(\d{1,2})(?:[/.\-]| +)(\d{4}|\d{2})$)"));
    // The back-reference demands the same separator twice, so "2024-03/05" fails, while the
    // day-first pattern lets the two differ.
    static const QRegularExpression ymdRe(QStringLiteral(R"(^(\d{4})([/.\-])(\d{1,2})\2(\d{1,2})$)"));
    static const QRegularExpression dMonYRe(QStringLiteral(R"(^(\d{1,2})[/.\- ]+([A-Za-z]{3,9})\.?[/.\-, ]+(\d{4}|\d{2})$)"));

    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;

    QString datePart = s;
    QTime time(0, 0);
    bool hasTime = false;
    // The time is taken off the end first, so the date patterns see the date alone: "5/3/2024
    // 10:30" leaves "5/3/2024".
    if (const auto tm = timeRe.match(s); tm.hasMatch()) {
        if (!ReadTime(tm, time))
            return false;
        hasTime = true;
        datePart = s.left(tm.capturedStart(0)).trimmed();
    }

    QDate date;
    if (datePart.isEmpty()) {
        if (!hasTime)
            return false;
        date = QDate(1899, 12, 30);
    } else if (auto m = dmyRe.match(datePart); m.hasMatch()) {
        // Day first, with no second try the other way round: 5/3/2024 is 5 March, and 3/25/2024
        // fails for its month 25.
        date = QDate(WindowYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    } else if (auto m2 = ymdRe.match(datePart); m2.hasMatch()) {
        date = QDate(m2.captured(1).toInt(), m2.captured(3).toInt(), m2.captured(4).toInt());
    } else if (auto m3 = dMonYRe.match(datePart); m3.hasMatch()) {
        const int month = MonthFromName(m3.captured(2));
        if (month == 0)
            return false;
        date = QDate(WindowYear(m3.captured(3)), month, m3.captured(1).toInt());
    } else {
        return false;
    }
    // QDate does not roll days over, so 31 February is invalid and refused, unlike in DateSerial.
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return false;
    // `out` is written on success only, so a failed read leaves the caller's value as it was.
    out = MakeDateTime(date, time);
    return true;
}

} // namespace palvo::vb::detail
