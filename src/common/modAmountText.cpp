#include "common/modAmountText.h"

#include "platform/vb/vb.h"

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

std::optional<double> CellAmount(const QVariant& cell)
{
    if (!cell.isValid() || cell.isNull())
        return 0.0;
    double x = 0;
    switch (cell.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        x = cell.toDouble();
        break;
    case QMetaType::QString:
        if (spellsNonNumber(cell.toString()))
            return std::nullopt;
        x = GroupedAmount(cell.toString());
        break;
    default:
        return 0.0;
    }
    if (!holdable(x))
        return std::nullopt;
    return x;
}

} // namespace palvo
