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

} // namespace

double GroupedAmount(const QString& text)
{
    QString t = text;
    t.remove(u',');
    return vb::Val(t);
}

std::optional<double> TypedAmount(const QString& text)
{
    if (spellsNonNumber(text))
        return std::nullopt;
    double x = 0;
    try {
        x = GroupedAmount(text);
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
        return TypedAmount(cell.toString());
    default:
        return 0.0;
    }
}

bool AmountHeld(const QString& text, const QString& where)
{
    if (TypedAmount(text))
        return true;
    forms::dialogs().MsgBox(QStringLiteral("%1: \"%2\" is not an amount").arg(where, text.trimmed()), vb::vbInformation);
    return false;
}

bool AmountsHeld(std::initializer_list<AmountBox> boxes)
{
    for (const AmountBox& b : boxes)
        if (!AmountHeld(b.box->text(), b.caption)) {
            b.box->setFocus();
            return false;
        }
    return true;
}

} // namespace palvo
