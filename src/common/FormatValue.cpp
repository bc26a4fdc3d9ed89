/*
 * Reads amounts from values or typed text and writes them with Indian digit grouping. FormatValue
 * sends one key to FormatIndianAmount and the others to vb::Format; the Indian path reads the
 * value with ReadAmount, then rounds and groups it in whole Currency units, so no binary fraction
 * disturbs the last digit.
 */
#include "common/FormatValue.h"

#include "common/QuerySupport.h"

#include "platform/forms/Dialogs.h"
#include "platform/vb/vb.h"

#include <limits>

namespace palvo {

namespace {

const QString IndianKey = QStringLiteral("#,##0.00");

quint64 powerOfTen(int n)
{
    quint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Commas before the last three digits, then before every further two.
QString groupIndian(const QString& digits)
{
    if (digits.size() <= 3)
        return digits;
    QString head = digits.left(digits.size() - 3);
    QString out = QLatin1Char(',') + digits.right(3);
    // For 1234567 the head "1234" gives up "34" and the loop stops at "12", giving "12,34,567";
    // going on at two digits would put a comma in front.
    while (head.size() > 2) {
        out.prepend(QLatin1Char(',') + head.right(2));
        head.chop(2);
    }
    return head + out;
}

QString indianAmount(const QVariant& value, int decimals, int leadingDigit, int parentheses, int grouping)
{
    if (decimals < 0)
        vb::Raise(vb::err::InvalidProcedureCall);
    const vb::Currency amount = vb::CurrencyFromDouble(ReadAmount(value));
    const bool negative = amount.units < 0;
    // Adding 1 before negating keeps the lowest 64-bit value from overflowing, as it has no
    // positive counterpart.
    const quint64 magnitude = negative ? quint64(-(amount.units + 1)) + 1 : quint64(amount.units);

    // The magnitude in units of the last decimal place shown.
    quint64 whole = 0;
    QString fraction;
    // Currency holds four decimals, so places beyond the fourth are filled with zeros.
    if (decimals >= 4) {
        whole = magnitude / 10000;
        fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'))
                   + QString(decimals - 4, QLatin1Char('0'));
    } else {
        // With 2 decimals, 12345650 units (1234.565) give a step of 100, q 123456 and a remainder
        // of 50, which rounds q up to 123457: 1234 and "57".
        const quint64 step = powerOfTen(4 - decimals);
        quint64 q = magnitude / step;
        if ((magnitude % step) * 2 >= step)
            ++q;   // halves away from zero
        const quint64 scale = powerOfTen(decimals);
        whole = q / scale;
        if (decimals > 0)
            fraction = QStringLiteral("%1").arg(q % scale, decimals, 10, QLatin1Char('0'));
    }

    QString digits = QString::number(whole);
    // Without decimals the zero stays, as the text would otherwise be empty.
    if (whole == 0 && leadingDigit == vb::vbFalse && decimals > 0)
        digits.clear();
    if (grouping == vb::vbTrue && magnitude >= 10000)
        digits = groupIndian(digits);
    QString text = decimals > 0 ? digits + QLatin1Char('.') + fraction : digits;
    if (negative)
        text = parentheses == vb::vbTrue ? QLatin1Char('(') + text + QLatin1Char(')') : QStringLiteral(" -") + text;
    return text;
}

} // namespace

double ReadAmount(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::Double)
        return queries::significant15(value.toDouble());   // Val(CStr(value)) without the text
    if (!vb::IsStringValue(value))
        return vb::Val(vb::CStr(value));
    QString text = value.toString();
    // Trailing blanks go first, or the ending tested next would not be found.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    // Only the size is kept: "500.00 Cr." reads as 500, with no sign for its side.
    if (text.endsWith(QLatin1String(" Dr.")) || text.endsWith(QLatin1String(" Cr.")))
        text.chop(4);
    // Val stops at a comma and would read "1,234" as 1.
    text.remove(QLatin1Char(','));
    return vb::Val(text);
}

QString FormatIndianAmount(const QVariant& value, int decimals, int leadingDigit, int parentheses, int grouping)
{
    try {
        return indianAmount(value, decimals, leadingDigit, parentheses, grouping);
    } catch (const vb::Error& e) {
        // A failing message box is swallowed as well, so the caller gets an empty text instead of
        // an exception.
        try {
            forms::dialogs().MsgBox(e.Description(), vb::vbOKOnly);
        } catch (...) {
        }
    } catch (...) {
    }
    return QString();
}

QVariant FormatValue(const QVariant& value, const QString& key)
{
    // The key must match exactly; "0.00", for one, goes to vb::Format.
    if (key == IndianKey)
        return FormatIndianAmount(value, 2, vb::vbTrue, vb::vbFalse, vb::vbTrue);
    return vb::Format(value, key);
}

QString WeekdayText(const QVariant& date)
{
    return u'(' + FormatValue(date, QStringLiteral("ddd")).toString() + u')';
}

} // namespace palvo
