#include "common/modAmountText.h"

#include "platform/forms/Dialogs.h"
#include "platform/vb/vb.h"

#include <QLineEdit>

#include <cmath>

namespace palvo {

namespace {

// The Currency type holds ten-thousandths in 64 bits.
constexpr double CurrencyLimit = 922337203685477.5807;

bool holdable(double x) { return std::isfinite(x) && std::fabs(x) <= CurrencyLimit; }

bool spellsNonNumber(const QString& text)
{
    QString t = text.trimmed().toLower();
    if (t.startsWith(u'+') || t.startsWith(u'-'))
        t.remove(0, 1);
    return t == QLatin1String("inf") || t == QLatin1String("infinity") || t == QLatin1String("nan");
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The digits and commas of a whole part: each comma where thousands
// (1,234,567) or lakhs (12,34,567) grouping puts one. The last group has
// three digits, those between two each or three each, the first at most as
// many as they.
bool groupsWholePart(QStringView run)
{
    const QList<QStringView> groups = run.split(u',');
    if (groups.size() == 1)
        return true;
    if (groups.last().size() != 3)
        return false;
    const qsizetype inner = groups.size() > 2 ? groups.at(1).size() : 3;
    if (inner != 2 && inner != 3)
        return false;
    for (qsizetype i = 1; i + 1 < groups.size(); ++i)
        if (groups.at(i).size() != inner)
            return false;
    return !groups.first().isEmpty() && groups.first().size() <= inner;
}

// Whether the whole text, its grouping commas dropped and blanks at its ends
// aside, is one number: a sign, digits with at most one point, an exponent.
// Val stops at the first character that does not continue the number, so
// "1.500.00" would read as 1.5 and "12..50" as 12.
bool readsWhole(const QString& text)
{
    if (!CommasGroup(text))
        return false;
    QString t = text;
    t.remove(u',');
    t = t.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digit = [&t](qsizetype at) { return isDigit(t.at(at)); };
    if (i < n && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    bool digits = false;
    for (; i < n && digit(i); ++i)
        digits = true;
    if (i < n && t.at(i) == u'.')
        for (++i; i < n && digit(i); ++i)
            digits = true;
    if (!digits)
        return false;
    if (i < n && QStringLiteral("eEdD").contains(t.at(i))) {
        ++i;
        if (i < n && (t.at(i) == u'+' || t.at(i) == u'-'))
            ++i;
        if (i == n || !digit(i))
            return false;
        while (i < n && digit(i))
            ++i;
    }
    return i == n;
}

} // namespace

bool CommasGroup(const QString& typed)
{
    const QString text = vb::PlainDigits(typed);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (!isDigit(text.at(i)) && text.at(i) != u',') {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool digits = false;
        for (; end < n && (isDigit(text.at(end)) || text.at(end) == u','); ++end)
            digits = digits || text.at(end) != u',';
        const QStringView run = QStringView(text).mid(i, end - i);
        if (digits && run.contains(u',')
            && (run.front() == u',' || run.back() == u',' || (i > 0 && text.at(i - 1) == u'.') || !groupsWholePart(run)))
            return false;
        i = end;
    }
    return true;
}

std::optional<double> TypedAmount(const QString& typed)
{
    // Digits of every script, read as the date boxes read them.
    const QString text = vb::PlainDigits(typed);
    if (text.trimmed().isEmpty())
        return 0.0;
    if (!readsWhole(text))
        return std::nullopt;
    return LeadingAmount(text);
}

std::optional<double> BoxAmount(const QString& text)
{
    for (const QChar c : text.trimmed())
        if (!c.isDigit() && c != u'.' && c != u',')
            return std::nullopt;
    return TypedAmount(text);
}

QString PlainAmountText(const QString& text)
{
    QString t = vb::PlainDigits(text.trimmed());
    if (CommasGroup(t))
        t.remove(u',');
    return t;
}

std::optional<double> LeadingAmount(const QString& text)
{
    if (spellsNonNumber(text) || !CommasGroup(text))
        return std::nullopt;
    double x = 0;
    try {
        QString t = text;
        x = vb::Val(t.remove(u','));
    } catch (const vb::Error& e) {
        if (e.Number() != vb::err::Overflow)
            throw;
        return std::nullopt;
    }
    if (!holdable(x))
        return std::nullopt;
    return x;
}

double AmountValue(const QString& text) { return TypedAmount(text).value_or(0.0); }

std::optional<double> TypedRate(const QString& text)
{
    if (text.contains(u','))
        return std::nullopt;
    return TypedAmount(text);
}

double RateValue(const QString& text) { return TypedRate(text).value_or(0.0); }

std::optional<double> CellAmount(const QVariant& cell)
{
    if (!cell.isValid() || cell.isNull())
        return 0.0;
    switch (cell.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const double x = cell.toDouble();
        if (!holdable(x))
            return std::nullopt;
        return x;
    }
    case QMetaType::QString:
        return LeadingAmount(cell.toString());
    default:
        return 0.0;
    }
}

namespace {

// The refusal of a box's text: Late Fees: "1e300" is not an amount.
QString refusal(const QString& text, const QString& where, const char* what)
{
    return QStringLiteral("%1: \"%2\" is not %3").arg(where, text.trimmed(), QLatin1String(what));
}

// Whether `read` takes the text of every box; at the first it does not, the
// user is told so by the box's caption and the box takes the focus.
bool everyBoxReads(std::initializer_list<AmountBox> boxes, std::optional<double> (*read)(const QString&), const char* what)
{
    for (const AmountBox& b : boxes)
        if (!read(b.box->text())) {
            forms::dialogs().MsgBox(refusal(b.box->text(), b.caption, what), vb::vbInformation);
            b.box->setFocus();
            return false;
        }
    return true;
}

} // namespace

QString NotAnAmount(const QString& text, const QString& where) { return refusal(text, where, "an amount"); }

bool AmountHeld(const QString& text, const QString& where)
{
    if (TypedAmount(text))
        return true;
    forms::dialogs().MsgBox(NotAnAmount(text, where), vb::vbInformation);
    return false;
}

bool AmountsHeld(std::initializer_list<AmountBox> boxes) { return everyBoxReads(boxes, TypedAmount, "an amount"); }

bool NumbersHeld(std::initializer_list<AmountBox> boxes) { return everyBoxReads(boxes, TypedRate, "a number"); }

bool BoxAmountsHeld(std::initializer_list<AmountBox> boxes) { return everyBoxReads(boxes, BoxAmount, "an amount"); }

bool RatesHeld(std::initializer_list<AmountBox> boxes, bool tell)
{
    for (const AmountBox& b : boxes) {
        if (!b.box || TypedRate(b.box->text()))
            continue;
        if (tell) {
            forms::dialogs().MsgBox(QStringLiteral("%1: \"%2\" is not a rate").arg(b.caption, b.box->text().trimmed()),
                                    vb::vbInformation);
            b.box->setFocus();
        }
        return false;
    }
    return true;
}

bool AmountFilled(QLineEdit* box, const QString& caption)
{
    if (!box->text().trimmed().isEmpty())
        return true;
    forms::dialogs().MsgBox(QStringLiteral("Fill up ") + caption, vb::vbInformation);
    box->setFocus();
    return false;
}

} // namespace palvo
