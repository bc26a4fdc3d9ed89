/*
 * Does Currency arithmetic on 64-bit counts of ten-thousandths, raising 6 instead of wrapping.
 */
#include "platform/vb/Currency.h"

#include "platform/vb/Error.h"

#include <cmath>

namespace palvo::vb {

Currency CurrencyFromDouble(double x)
{
    // NaN fails the range test below, and so raises 6 too.
    const double scaled = std::nearbyint(x * 10000.0);
    // 2^63 is exactly representable; anything at or beyond it is out of range.
    if (!(scaled > -9223372036854775808.0 && scaled < 9223372036854775808.0))
        Raise(err::Overflow);
    return Currency{qint64(scaled)};
}

Currency CurrencyFromUnits(qint64 units) { return Currency{units}; }

Currency operator+(Currency a, Currency b)
{
    Currency r;
    if (__builtin_add_overflow(a.units, b.units, &r.units))
        Raise(err::Overflow);
    return r;
}

Currency operator-(Currency a, Currency b)
{
    Currency r;
    if (__builtin_sub_overflow(a.units, b.units, &r.units))
        Raise(err::Overflow);
    return r;
}

Currency operator-(Currency a)
{
    // Zero minus the smallest value does not fit, so negating it raises 6.
    return Currency{} - a;
}

Currency operator*(Currency a, qint64 n)
{
    Currency r;
    if (__builtin_mul_overflow(a.units, n, &r.units))
        Raise(err::Overflow);
    return r;
}

Currency operator*(Currency a, Currency b)
{
    // The raw product is scaled twice, hence the division: 1.5 * 1.5 is 15000 * 15000 = 225000000,
    // then 22500, or 2.25.
    const __int128 p = __int128(a.units) * __int128(b.units);
    __int128 q = p / 10000;
    const __int128 rem = p % 10000;
    const __int128 twice = (rem < 0 ? -rem : rem) * 2;
    // An exact half moves only an odd quotient: 15000 gives 2, 25000 stays 2. The sign comes from
    // p because q may be zero.
    if (twice > 10000 || (twice == 10000 && (q % 2 != 0)))
        q += p < 0 ? -1 : 1;
    if (q > __int128(INT64_MAX) || q < __int128(INT64_MIN))
        Raise(err::Overflow);
    return Currency{qint64(q)};
}

} // namespace palvo::vb
