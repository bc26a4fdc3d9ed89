/*
 * Converts Variants to and from text, numbers, dates and Booleans, raising the runtime's error
 * numbers when a value does not fit. Numeric results run through CDbl, which takes numbers from
 * NumberOf and text from detail::ReadNumber; the integer, Boolean and Currency conversions then
 * round, test or scale what it returns. Text results run the other way, through detail::ToDecimal
 * and detail::DecimalText. Val keeps its own scanner because it accepts a leading number and
 * ignores what follows, where CDbl wants the whole text to be a number.
 */
#include "platform/vb/Conversions.h"

#include "platform/vb/Currency.h"
#include "platform/vb/Date.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Error.h"

#include <charconv>
#include <cmath>
#include <string>

namespace palvo::vb {

namespace {

bool IsCurrency(const QVariant& v) { return v.metaType() == QMetaType::fromType<Currency>(); }

// Numbers of every kind (Boolean counts -1), without text and dates.
bool NumberOf(const QVariant& v, double& out)
{
    if (!IsNumberValue(v))
        return false;
    // True must count as -1, while QVariant's own conversion of a bool would give 1.
    if (v.metaType().id() == QMetaType::Bool)
        out = v.toBool() ? -1.0 : 0.0;
    else if (IsCurrency(v))
        out = v.value<Currency>().toDouble();
    else
        out = v.toDouble();
    return true;
}

QString TwoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

QString TimeText(const QTime& t)
{
    // Hours 0 and 12 both show as 12: 00:05 gives "12:05 AM" and 13:05 gives "01:05 PM". Seconds
    // are not shown.
    int h = t.hour() % 12;
    if (h == 0)
        h = 12;
    return TwoDigits(h) + u':' + TwoDigits(t.minute()) + (t.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString DateText(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Day 0 stands for "no date", so the time is written alone.
    if (d == QDate(1899, 12, 30))
        return TimeText(t);
    QString s = TwoDigits(d.day()) + u'/' + TwoDigits(d.month()) + u'/' + QString::number(d.year()).rightJustified(4, u'0');
    if (t.msecsSinceStartOfDay() != 0)
        s += u' ' + TimeText(t);
    return s;
}

QString CurrencyText(Currency c)
{
    const bool negative = c.units < 0;
    // Magnitude as unsigned so that the smallest value keeps its digits.
    const quint64 mag = negative ? quint64(0) - quint64(c.units) : quint64(c.units);
    QString s = QString::number(mag / 10000);
    quint64 frac = mag % 10000;
    // Four places, then trailing zeros off: 12500 units are 1 whole and 2500 over, which gives
    // "1.25"; 10500 units give "1.05".
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return negative ? u'-' + s : s;
}

double RoundedInRange(double x, double lo, double hi)
{
    // Rounding comes before the range test, so for CInt 32767.5 becomes 32768 and raises 6, while
    // -32768.5 becomes -32768 and passes. Under the default rounding mode halves go to even: 2.5
    // gives 2 and 3.5 gives 4. The negated comparison also catches NaN.
    const double r = std::nearbyint(x);
    if (!(r >= lo && r <= hi))
        Raise(err::Overflow);
    return r;
}

QDateTime DateFromSerial(double serial)
{
    return FromOleDate(serial);   // raises 6 outside 1 January 100 .. 31 December 9999
}

} // namespace

QString CStr(double x)
{
    if (!std::isfinite(x))
        Raise(err::Overflow);
    // Whole numbers of up to 15 digits print as their digits; most stored
    // amounts and identifiers are such, and lists convert them by the row.
    if (std::fabs(x) < 1e15 && x == std::trunc(x))
        return QString::number(qint64(x));
    // Fifteen digits hide binary noise: 0.1 + 0.2 prints as "0.3".
    return detail::DecimalText(detail::ToDecimal(x, 15));
}

QString Str(double x)
{
    // The blank stands where a negative number has its minus sign.
    const QString s = CStr(x);
    return x >= 0 ? u' ' + s : s;
}

QString CStr(const QVariant& v)
{
    if (IsNull(v))
        Raise(err::InvalidUseOfNull);
    if (IsEmpty(v))
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return CStr(v.toDouble());
    case QMetaType::Float: {
        // A float holds about seven good digits. Widened to double, 0.1f is 0.100000001..., so
        // seven digits are asked for to get "0.1" back.
        const double x = double(v.toFloat());
        if (!std::isfinite(x))
            Raise(err::Overflow);
        return detail::DecimalText(detail::ToDecimal(x, 7), 7);
    }
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(v.toULongLong());
    case QMetaType::QDateTime:
        return DateText(v.toDateTime());
    case QMetaType::QDate:
        return DateText(MakeDate(v.toDate()));
    case QMetaType::QByteArray:
        // Refused here because the default branch would find that a byte array converts to a
        // string.
        Raise(err::TypeMismatch);
    default:
        // Currency is a user type without a constant id for a case label, so it is tested here,
        // ahead of the general string conversion.
        if (IsCurrency(v))
            return CurrencyText(v.value<Currency>());
        if (v.canConvert<QString>())
            return v.toString();
        Raise(err::TypeMismatch);
    }
}

double CDbl(const QVariant& v)
{
    if (IsNull(v))
        Raise(err::InvalidUseOfNull);
    if (IsEmpty(v))
        return 0.0;
    double x = 0;
    if (NumberOf(v, x))
        return x;
    if (IsDateValue(v))
        return ToOleDate(v.metaType().id() == QMetaType::QDate ? MakeDate(v.toDate()) : v.toDateTime());
    if (IsStringValue(v)) {
        bool overflow = false;
        // ReadNumber returns true for a number that is too large and sets the flag, which keeps
        // the two errors apart: "abc" raises 13, "1E999" raises 6.
        if (!detail::ReadNumber(v.toString(), x, &overflow))
            Raise(err::TypeMismatch);
        if (overflow)
            Raise(err::Overflow);
        return x;
    }
    Raise(err::TypeMismatch);
}

// The three integer conversions differ only in their limits. They take whatever CDbl takes, so the
// text "2.5" gives 2 and Null raises 94.
qint16 CInt(const QVariant& v) { return qint16(RoundedInRange(CDbl(v), -32768.0, 32767.0)); }
qint32 CLng(const QVariant& v) { return qint32(RoundedInRange(CDbl(v), -2147483648.0, 2147483647.0)); }
quint8 CByte(const QVariant& v) { return quint8(RoundedInRange(CDbl(v), 0.0, 255.0)); }

bool CBool(const QVariant& v)
{
    // The two words are tried first, in either case. Other text must read as a number: "0" is
    // False, "2" is True and "abc" raises 13 from CDbl.
    if (IsStringValue(v)) {
        const QString s = v.toString().trimmed();
        if (s.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
    }
    if (IsCurrency(v))
        return v.value<Currency>().units != 0;
    return CDbl(v) != 0.0;
}

Currency CCur(const QVariant& v)
{
    // Returned as it is, since a Double has 53 bits of precision and would lose the last places of
    // a large amount.
    if (IsCurrency(v))
        return v.value<Currency>();
    return CurrencyFromDouble(CDbl(v));
}

QDateTime CDate(const QVariant& v)
{
    if (IsNull(v))
        Raise(err::InvalidUseOfNull);
    if (IsEmpty(v))
        return ZeroDate();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A value with another time spec keeps its clock reading and is relabelled as UTC, not
        // shifted to it.
        return dt.timeSpec() == Qt::UTC ? dt : MakeDateTime(dt.date(), dt.time());
    }
    case QMetaType::QDate:
        return MakeDate(v.toDate());
    case QMetaType::QString: {
        QDateTime dt;
        if (!detail::ReadDate(v.toString(), dt))
            Raise(err::TypeMismatch);
        return dt;
    }
    default:
        break;
    }
    double x = 0;
    // A number is a day count: 1.5 is 31 December 1899 at noon.
    if (NumberOf(v, x))
        return DateFromSerial(x);
    Raise(err::TypeMismatch);
}

double Val(const QString& text)
{
    // Blanks, tabs and line feeds are skipped wherever they stand.
    std::string s;
    s.reserve(size_t(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n')
            continue;
        // A character outside ASCII becomes one that is neither digit, sign nor point, so it ends
        // the number instead of being cut down to a false digit.
        s.push_back(u < 128 ? char(u) : '\x7f');
    }
    size_t i = 0;
    const size_t n = s.size();
    if (n >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const bool hex = s[1] == 'H' || s[1] == 'h';
        quint64 v = 0;
        bool any = false;
        for (i = 2; i < n; ++i) {
            const char c = s[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                break;
            if (!hex && digit > 7)
                break;
            v = v * (hex ? 16 : 8) + quint64(digit);
            // Testing after each digit keeps v within 32 bits before the next multiplication, so
            // the 64-bit product cannot wrap.
            if (v > 0xFFFFFFFFull)
                Raise(err::Overflow);
            any = true;
        }
        if (!any)
            return 0.0;
        // The bits are read as signed, in 16 bits if they fit: &HFFFF is -1, &H10000 is 65536 and
        // &HFFFFFFFF is -1 again.
        return v <= 0xFFFF ? double(qint16(quint16(v))) : double(qint32(quint32(v)));
    }
    std::string num;
    num.reserve(n);
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        // A plus sign is dropped because from_chars does not accept one.
        if (s[i] == '-')
            num.push_back('-');
        ++i;
    }
    bool digits = false;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
        num.push_back(s[i]);
        digits = true;
    }
    if (i < n && s[i] == '.') {
        num.push_back('.');
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
            num.push_back(s[i]);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // The exponent is collected apart and joined only when it has a digit, so "12E" and "12E+"
    // still give 12. D counts as E: "1D3" is 1000.
    if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        std::string ex = "e";
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ex.push_back(s[j++]);
        const size_t start = j;
        for (; j < n && s[j] >= '0' && s[j] <= '9'; ++j)
            ex.push_back(s[j]);
        if (j > start)
            num += ex;
    }
    double v = 0;
    const auto r = std::from_chars(num.data(), num.data() + num.size(), v);
    // from_chars reports too large and too small alike, so the text itself decides between 0 and
    // error 6.
    if (r.ec == std::errc::result_out_of_range) {
        if (detail::IsTinyNumberText(num))
            return 0.0;
        Raise(err::Overflow);
    }
    return v;
}

double Val(const QVariant& v)
{
    if (IsNull(v))
        Raise(err::InvalidUseOfNull);
    if (IsEmpty(v))
        return 0.0;
    if (IsStringValue(v))
        return Val(v.toString());
    // Going through text matters for values that are no plain number: True becomes "True" and
    // gives 0, and 5 March 2024 becomes "05/03/2024" and gives 5.
    return Val(CStr(v));
}

QVariant Nz(const QVariant& v, const QVariant& valueIfNull)
{
    return IsNull(v) ? valueIfNull : v;
}

bool IsNumeric(const QVariant& v)
{
    if (IsEmpty(v))
        return true;
    double x = 0;
    if (NumberOf(v, x))
        return true;
    if (IsStringValue(v)) {
        bool overflow = false;
        // Text that CDbl would refuse with 6 does not count as numeric either.
        return detail::ReadNumber(v.toString(), x, &overflow) && !overflow;
    }
    return false;
}

bool IsDate(const QVariant& v)
{
    if (IsDateValue(v))
        return true;
    // Numbers are not dates here, although CDate accepts them as day counts.
    if (!IsStringValue(v))
        return false;
    QDateTime dt;
    return detail::ReadDate(v.toString(), dt);
}

} // namespace palvo::vb
