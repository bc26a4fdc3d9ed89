#pragma once

// Currency arithmetic: exact in ten-thousandths, leaving the range raises 6.

#include "platform/vb/Variant.h"

namespace palvo::vb {

// The nearest count of ten-thousandths, halves to even; out of range raises 6.
Currency CurrencyFromDouble(double x);
Currency CurrencyFromUnits(qint64 units);

Currency operator+(Currency a, Currency b);
Currency operator-(Currency a, Currency b);
Currency operator-(Currency a);
Currency operator*(Currency a, qint64 n);
Currency operator*(Currency a, Currency b);   // product rounded to four places, halves to even
inline bool operator<(Currency a, Currency b) { return a.units < b.units; }

} // namespace palvo::vb
