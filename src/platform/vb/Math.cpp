#include "platform/vb/Math.h"

#include "platform/vb/Decimal.h"
#include "platform/vb/Error.h"

#include <cmath>

namespace palvo::vb {

double Round(double x, int decimals)
{
    if (decimals < 0)
        Raise(err::InvalidProcedureCall);
    if (!std::isfinite(x) || x == 0)
        return x;
    // The 15-digit decimal form, so that 2.675 rounds as the text it shows.
    detail::Decimal d = detail::ToDecimal(x, 15);
    detail::RoundDecimal(d, decimals, detail::Halves::ToEven);
    return detail::ToDouble(d);
}

double Int(double x) { return std::floor(x); }

double Fix(double x) { return std::trunc(x); }

long long IntDiv(double a, double b)
{
    const double ra = std::nearbyint(a);
    const double rb = std::nearbyint(b);
    // The operands become Long values first.
    if (!(ra >= -2147483648.0 && ra <= 2147483647.0) || !(rb >= -2147483648.0 && rb <= 2147483647.0))
        Raise(err::Overflow);
    if (rb == 0)
        Raise(err::DivisionByZero);
    return (long long)ra / (long long)rb;
}

} // namespace palvo::vb
