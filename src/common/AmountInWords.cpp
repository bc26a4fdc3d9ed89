/*
 * Spells an amount by peeling decimal digits off the right. AmountInWords splits it into rupees
 * and paise and spells the last two digits of each itself; what is left goes to the hundreds step,
 * which hands its own remainder to thousands, then lakhs, then crores. The crores step turns back
 * to hundreds for a longer number, so the chain ends only when a number fits its step's own
 * places. Each step puts the higher words in front of its own.
 */
#include "common/AmountInWords.h"

#include "common/FormatValue.h"
#include "platform/vb/vb.h"

#include <QStringList>

#include <cmath>

namespace palvo {

namespace {

const QStringList& NumberWords()
{
    static const QStringList words = [] {
        const QStringList units = {QString(), QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                                   QStringLiteral("Four"), QStringLiteral("Five"), QStringLiteral("Six"),
                                   QStringLiteral("Seven"), QStringLiteral("Eight"), QStringLiteral("Nine"),
                                   QStringLiteral("Ten"), QStringLiteral("Eleven"), QStringLiteral("Twelve"),
                                   QStringLiteral("Thirteen"), QStringLiteral("Fourteen"), QStringLiteral("Fifteen"),
                                   QStringLiteral("Sixteen"), QStringLiteral("Seventeen"), QStringLiteral("Eighteen"),
                                   QStringLiteral("Nineteen")};
        const QStringList tens = {QStringLiteral("Twenty"), QStringLiteral("Thirty"), QStringLiteral("Fourty"),
                                  QStringLiteral("Fifty"),  QStringLiteral("Sixty"),  QStringLiteral("Seventy"),
                                  QStringLiteral("Eighty"), QStringLiteral("Ninety")};
        QStringList all = units;
        // Index n holds the words for n, with 0 left empty so that a zero group adds nothing; 73
        // joins tens[5] and units[3] into "Seventy Three".
        for (int n = 20; n < 100; ++n)
            all.append(n % 10 == 0 ? tens[n / 10 - 2] : tens[n / 10 - 2] + QLatin1Char(' ') + units[n % 10]);
        return all;
    }();
    return words;
}

// The digits read as a number (0 for none).
qint64 number(const QString& digits)
{
    qint64 n = 0;
    for (QChar c : digits)
        if (c.isDigit())
            n = n * 10 + c.digitValue();
    return n;
}

QString lastDigits(const QString& digits, int n) { return digits.right(n); }
// left() with a negative count would return the whole text, so the count stops at 0.
QString lessLast(const QString& digits, int n) { return digits.left(std::max<qsizetype>(0, digits.size() - n)); }

// One group of a step: its words and its scale word when they are not empty.
QString group(const QString& digits, int width, const QString& scale)
{
    // The steps pass a width of 1 or 2, which keeps the index within the table's 0 to 99.
    const QString words = NumberWords()[int(number(lastDigits(digits, width)))];
    return words.isEmpty() ? words : words + scale;
}

// Blanks off both ends only.
QString trimBlanks(const QString& s) { return vb::Trim(s); }

} // namespace

QString AmountInWordsHundreds(const QString& digits)
{
    const QString own = group(digits, 1, QStringLiteral(" Hundred"));
    // For 123456 this step gets "1234": the 4 is its "Four Hundred", and "123" goes on to become
    // "One Lakh Twenty Three Thousand".
    if (number(digits) > 9)
        return AmountInWordsThousands(lessLast(digits, 1)) + QLatin1Char(' ') + own;
    return own;
}

QString AmountInWordsThousands(const QString& digits)
{
    const QString own = group(digits, 2, QStringLiteral(" Thousand"));
    if (number(digits) > 99)
        return AmountInWordsLakhs(lessLast(digits, 2)) + QLatin1Char(' ') + own;
    return own;
}

QString AmountInWordsLakhs(const QString& digits)
{
    const QString own = group(digits, 2, QStringLiteral(" Lakh"));
    if (number(digits) > 99)
        return AmountInWordsCrores(lessLast(digits, 2)) + QLatin1Char(' ') + own;
    return own;
}

QString AmountInWordsCrores(const QString& digits)
{
    QString words = NumberWords()[int(number(lastDigits(digits, 2)))];
    const qint64 n = number(digits);
    // A count of crores above 99 is spelled as a number of its own: 12325 gives "Twelve Thousand
    // Three Hundred" and then "Twenty Five".
    if (n > 99)
        words = AmountInWordsHundreds(lessLast(digits, 2)) + QLatin1Char(' ') + words;
    // The whole count is tested, not its last two digits, so that 100 still gets the scale word
    // after "One Hundred".
    if (n != 0)
        words += QStringLiteral(" Crore");
    return words;
}

QString AmountInWords(const QString& amount)
{
    // To paise first: the steps would spell a third decimal as hundreds of paise.
    const double magnitude = std::fabs(ReadAmount(amount));
    const double paise = vb::Val(vb::FormatText(magnitude, QStringLiteral("0.00")));
    // From 10^15 on CStr writes an exponent, which the digit steps would misread.
    if (!(paise < 1e15))
        vb::Raise(vb::err::TypeMismatch, QStringLiteral("The amount is too large to be written in words."));
    const QString text = vb::CStr(paise);

    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString rupees = point < 0 ? text : text.left(point);
    QString paiseDigits = point < 0 ? QString() : text.mid(point + 1);
    // CStr drops a trailing zero, so 12.50 arrives here as "5" and 12.05 as "05".
    if (paiseDigits.size() == 1)
        paiseDigits += QLatin1Char('0');   // one digit counts as tens of paise

    auto spell = [](const QString& digits) {
        QString words = NumberWords()[int(number(lastDigits(digits, 2)))];
        if (number(digits) > 99)
            words = AmountInWordsHundreds(lessLast(digits, 2)) + QLatin1Char(' ') + words;
        return words;
    };
    const QString rupeeWords = spell(rupees);
    const QString paiseWords = paiseDigits.isEmpty() ? QString() : spell(paiseDigits);
    if (!paiseWords.isEmpty())
        return QStringLiteral("Rupees ") + trimBlanks(rupeeWords) + QStringLiteral(" & ") + trimBlanks(paiseWords)
               + QStringLiteral(" Paise Only");
    return QStringLiteral("Rupees ") + trimBlanks(rupeeWords) + QStringLiteral(" Only");
}

} // namespace palvo
