#pragma once

// Amounts as users type them and send them in workbooks, where "1,250.00"
// groups its thousands with commas.

#include <QString>
#include <QVariant>

#include <optional>

namespace palvo {

// The commas dropped, then the leading number as Val reads it: a text with no
// number reads 0.
double GroupedAmount(const QString& text);

// A workbook cell's amount: a number cell as it stands, a text cell as
// GroupedAmount reads it, anything else 0. nullopt for what the Currency type
// cannot hold: infinities, NaN ("INF", "-inf", "NaN" as text too) and numbers
// beyond its range.
std::optional<double> CellAmount(const QVariant& cell);

} // namespace palvo
