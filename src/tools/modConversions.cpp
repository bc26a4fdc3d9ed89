/*
 * Converts a quantity in one unit into the other units of its tab and keeps the results in one set
 * of values for the whole program. convertUnit reads the text as a Currency, stores it under its
 * own unit, then computes and stores the targets one at a time from the list that steps gives.
 * currencyText turns stored values back into text, and copyBlock joins a tab's values for the
 * clipboard. The unit's number is the index into both tables, so enum, kUnits and kMembers have to
 * keep one order.
 */
#include "tools/modConversions.h"

#include "platform/vb/Error.h"

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace palvo {

namespace {

using C = vb::Currency;

// Each row gives the unit, its box's name, tab, grid row and column, label, the word used in the
// hint, and the suffix for the clipboard. unitInfo indexes the table directly, so a row must stand
// at its unit's number. The degree signs are outside ASCII, which is why the texts are read with
// fromUtf8.
constexpr UnitInfo kUnits[kUnitCount] = {
    {Unit::Milli, "Milli", UnitTab::Distance, 0, 0, "Millimetres (mm)", "millimetres", " mm"},
    {Unit::Centi, "Centi", UnitTab::Distance, 1, 0, "Centimetres (cm)", "centimetres", " cm"},
    {Unit::Metre, "Metre", UnitTab::Distance, 2, 0, "Metres (m)", "metres", " m"},
    {Unit::Kilo, "Kilo", UnitTab::Distance, 3, 0, "Kilometres (km)", "kilometres", " km"},
    {Unit::Inch, "Inch", UnitTab::Distance, 0, 1, "Inches (in)", "inches", " in"},
    {Unit::Feet, "Feet", UnitTab::Distance, 1, 1, "Feet (ft)", "feet", " ft"},
    {Unit::Yard, "Yard", UnitTab::Distance, 2, 1, "Yards (yd)", "yards", " yd"},
    {Unit::Mile, "Mile", UnitTab::Distance, 3, 1, "Miles (mi)", "miles", " mi"},
    {Unit::Centig, "Centig", UnitTab::Temperature, 0, 0, "Centigrade (\u00b0c)", "centigrade", " \u00b0c"},
    {Unit::Faren, "Faren", UnitTab::Temperature, 0, 1, "Fahrenheit (\u00b0f)", "fahrenheit", " \u00b0f"},
    {Unit::Secs, "Secs", UnitTab::Time, 0, 0, "Seconds (s)", "seconds", " seconds"},
    {Unit::Mins, "Mins", UnitTab::Time, 1, 0, "Minutes (m)", "minutes", " minutes"},
    {Unit::Hours, "Hours", UnitTab::Time, 2, 0, "Hours (h)", "hours", " hours"},
    {Unit::Days, "Days", UnitTab::Time, 0, 1, "Days", "days", " days"},
    {Unit::Months, "Months", UnitTab::Time, 1, 1, "Months", "months", " months"},
    {Unit::Years, "Years", UnitTab::Time, 2, 1, "Years", "years", " years"},
    {Unit::Gram, "Gram", UnitTab::Mass, 0, 0, "Grams (g)", "grams", " g"},
    {Unit::Kilos, "Kilos", UnitTab::Mass, 1, 0, "Kilograms (kg)", "kilograms", " kg"},
    {Unit::Tonne, "Tonne", UnitTab::Mass, 2, 0, "Tonnes (t)", "tonnes", " t"},
    {Unit::Ounce, "Ounce", UnitTab::Mass, 0, 1, "Ounces (oz)", "ounces", " oz"},
    {Unit::Pound, "Pound", UnitTab::Mass, 1, 1, "Pounds (lb)", "pounds", " lb"},
    {Unit::Stone, "Stone", UnitTab::Mass, 2, 1, "Stones (st)", "stones", " st"},
    {Unit::Ton, "Ton", UnitTab::Mass, 3, 1, "Tons (2,240 lb)", "tons", " long tons"},
    {Unit::Millil, "Millil", UnitTab::Volume, 0, 0, "Milliletres (ml)", "milliletres", " ml"},
    {Unit::Letre, "Letre", UnitTab::Volume, 1, 0, "Letres (l)", "letres", " l"},
    {Unit::Pint, "Pint", UnitTab::Volume, 0, 1, "Pints (pt)", "pints", " pt"},
    {Unit::Quart, "Quart", UnitTab::Volume, 1, 1, "Quarts (qt)", "quarts", " qt"},
    {Unit::Gallon, "Gallon", UnitTab::Volume, 2, 1, "Gallons (gal)", "gallons", " gal"},
    {Unit::Scenti, "Scenti", UnitTab::Area, 0, 0, "Sq Centimetres (sq cm)", "sq centimetres", " sq cm"},
    {Unit::SMetre, "SMetre", UnitTab::Area, 1, 0, "Sq Metres (sq m)", "sq metres", " sq m"},
    {Unit::SHectare, "SHectare", UnitTab::Area, 2, 0, "Hectares (ha)", "hectares", " ha"},
    {Unit::SKilo, "SKilo", UnitTab::Area, 3, 0, "Sq Kilometres (sq km)", "sq kilometres", " sqkm"},
    {Unit::SInch, "SInch", UnitTab::Area, 0, 1, "Sq Inches (sq in)", "sq inches", " sq in"},
    {Unit::Sfeet, "Sfeet", UnitTab::Area, 1, 1, "Sq Feet (sq ft)", "sq feet", " sq ft"},
    {Unit::Sacre, "Sacre", UnitTab::Area, 2, 1, "Acres", "acres", " acres"},
    {Unit::Smile, "Smile", UnitTab::Area, 3, 1, "Sq Miles (sq mi)", "sq miles", " sq mi"},
};

// Finds a unit's value in UnitValuesData by the unit's number. The check below looks at kUnits
// alone, so the order here has to be kept by hand: two entries exchanged would still build and
// would store one unit's result under the other.
constexpr C UnitValuesData::*kMembers[kUnitCount] = {
    &UnitValuesData::Milli,  &UnitValuesData::Centi,  &UnitValuesData::Metre,    &UnitValuesData::Kilo,
    &UnitValuesData::Inch,   &UnitValuesData::Feet,   &UnitValuesData::Yard,     &UnitValuesData::Mile,
    &UnitValuesData::Centig, &UnitValuesData::Faren,  &UnitValuesData::Secs,     &UnitValuesData::Mins,
    &UnitValuesData::Hours,  &UnitValuesData::Days,   &UnitValuesData::Months,   &UnitValuesData::Years,
    &UnitValuesData::Gram,   &UnitValuesData::Kilos,  &UnitValuesData::Tonne,    &UnitValuesData::Ounce,
    &UnitValuesData::Pound,  &UnitValuesData::Stone,  &UnitValuesData::Ton,      &UnitValuesData::Millil,
    &UnitValuesData::Letre,  &UnitValuesData::Pint,   &UnitValuesData::Quart,    &UnitValuesData::Gallon,
    &UnitValuesData::Scenti, &UnitValuesData::SMetre, &UnitValuesData::SHectare, &UnitValuesData::SKilo,
    &UnitValuesData::SInch,  &UnitValuesData::Sfeet,  &UnitValuesData::Sacre,    &UnitValuesData::Smile,
};

// The enum's order is the table's: checked once here.
constexpr bool tableInEnumOrder()
{
    for (int i = 0; i < kUnitCount; ++i)
        if (int(kUnits[i].unit) != i)
            return false;
    return true;
}
static_assert(tableInEnumOrder());

double D(C c) { return c.toDouble(); }
// Brings a result computed in double back to the four decimal places a Currency holds. Most
// formulas do their whole chain in double and come here once, so that they round once, at the end.
C F(double v) { return vb::CurrencyFromDouble(v); }
// Multiplies inside Currency, one factor after the other, so whole multiples carry no binary
// rounding: {12, 3} turns 2 yards into 24 and then 72 inches. Each partial product has to fit the
// range of Currency, also where the caller divides it afterwards.
C M(C c, std::initializer_list<qint64> factors)
{
    for (qint64 n : factors)
        c = c * n;
    return c;
}

using Step = std::pair<Unit, std::function<C()>>;

// Each routine's targets, in the order it computes and stores them.
std::vector<Step> steps(Unit source, C x, double t)
{
    // The lambdas hold copies of their inputs and compute nothing until convertUnit calls them. A
    // target out of range therefore stops the run only at its own turn, with the earlier ones
    // already stored, which makes the order within each list matter. The source unit is not in its
    // own list. Factors are rounded separately for each source, so converting there and back need
    // not give the starting figure.
    const double X = D(x);
    using U = Unit;
    switch (source) {
    // Distance: Inch, Feet, Yard, Mile, then Milli, Centi, Metre, Kilo.
    case U::Milli:
        // Feet go through centimetres and yards through metres: 304.8 / 10 / 30.48 is 1 foot, and
        // 914.4 / 1000 / 0.9144 is 1 yard. Miles take 1.609 kilometres.
        return {{U::Inch, [=] { return F(X / 25.4); }},         {U::Feet, [=] { return F(X / 10 / 30.48); }},
                {U::Yard, [=] { return F(X / 1000 / 0.9144); }}, {U::Mile, [=] { return F(X / 1000000 / 1.609); }},
                {U::Centi, [=] { return F(X / 10); }},           {U::Metre, [=] { return F(X / 1000); }},
                {U::Kilo, [=] { return F(X / 1000000); }}};
    case U::Centi:
        // Inches are taken from the exact millimetres: 2.54 becomes 25.4, and 25.4 / 25.4 is 1.
        return {{U::Inch, [=] { return F(D(M(x, {10})) / 25.4); }}, {U::Feet, [=] { return F(X / 30.48); }},
                {U::Yard, [=] { return F(X / 100 / 0.9144); }},    {U::Mile, [=] { return F(X / 100000 / 1.609); }},
                {U::Milli, [=] { return M(x, {10}); }},             {U::Metre, [=] { return F(X / 100); }},
                {U::Kilo, [=] { return F(X / 100000); }}};
    case U::Metre:
        return {{U::Inch, [=] { return F(D(M(x, {1000})) / 25.4); }}, {U::Feet, [=] { return F(D(M(x, {100})) / 30.48); }},
                {U::Yard, [=] { return F(X / 0.9144); }},            {U::Mile, [=] { return F(X / 1000 / 1.609); }},
                {U::Milli, [=] { return M(x, {1000}); }},             {U::Centi, [=] { return M(x, {100}); }},
                {U::Kilo, [=] { return F(X / 1000); }}};
    case U::Kilo:
        // The millimetres are formed in Currency before the division, so they set the limit.
        // 1,000,000,000 kilometres would need 1e15 millimetres, more than the
        // 922,337,203,685,477.5807 a Currency can hold, though the inches themselves would fit.
        // Inches come first, so no target is stored then.
        return {{U::Inch, [=] { return F(D(M(x, {1000000})) / 25.4); }},
                {U::Feet, [=] { return F(D(M(x, {100000})) / 30.48); }},
                {U::Yard, [=] { return F(D(M(x, {1000})) / 0.9144); }},
                {U::Mile, [=] { return F(X / 1.609); }},
                {U::Milli, [=] { return M(x, {1000000}); }},
                {U::Centi, [=] { return M(x, {100000}); }},
                {U::Metre, [=] { return M(x, {1000}); }}};
    case U::Inch:
        // 63,360 inches / 12 / 3 / 1760 is 1 mile. The metric targets all start from 25.4
        // millimetres to the inch.
        return {{U::Feet, [=] { return F(X / 12); }},          {U::Yard, [=] { return F(X / 12 / 3); }},
                {U::Mile, [=] { return F(X / 12 / 3 / 1760); }}, {U::Milli, [=] { return F(X * 25.4); }},
                {U::Centi, [=] { return F(X * 25.4 / 10); }},    {U::Metre, [=] { return F(X * 25.4 / 1000); }},
                {U::Kilo, [=] { return F(X * 25.4 / 1000000); }}};
    case U::Feet:
        return {{U::Inch, [=] { return M(x, {12}); }},            {U::Yard, [=] { return F(X / 3); }},
                {U::Mile, [=] { return F(X / 3 / 1760); }},        {U::Milli, [=] { return F(X * 30.48 * 10); }},
                {U::Centi, [=] { return F(X * 30.48); }},          {U::Metre, [=] { return F(X * 30.48 / 100); }},
                {U::Kilo, [=] { return F(X * 30.48 / 100000); }}};
    case U::Yard:
        return {{U::Inch, [=] { return M(x, {12, 3}); }},          {U::Feet, [=] { return M(x, {3}); }},
                {U::Mile, [=] { return F(X / 1760); }},             {U::Milli, [=] { return F(X * 0.9144 * 1000); }},
                {U::Centi, [=] { return F(X * 0.9144 * 100); }},    {U::Metre, [=] { return F(X * 0.9144); }},
                {U::Kilo, [=] { return F(X * 0.9144 / 1000); }}};
    case U::Mile:
        // Exact whole multiples: 1 mile is 1760 * 12 * 3 = 63,360 inches. The metric targets use
        // 1.609 kilometres, so 1 mile gives 1609 metres.
        return {{U::Inch, [=] { return M(x, {1760, 12, 3}); }},    {U::Feet, [=] { return M(x, {1760, 3}); }},
                {U::Yard, [=] { return M(x, {1760}); }},            {U::Milli, [=] { return F(X * 1.609 * 1000000); }},
                {U::Centi, [=] { return F(X * 1.609 * 100000); }},  {U::Metre, [=] { return F(X * 1.609 * 1000); }},
                {U::Kilo, [=] { return F(X * 1.609); }}};
    // Temperature.
    case U::Centig:
        // The fractions are written with 9.0 and 5.0 because 9 / 5 in integers would be 1. 100 *
        // 1.8 + 32 gives 212.
        return {{U::Faren, [=] { return F(X * (9.0 / 5.0) + 32); }}};
    case U::Faren:
        // 320000 ten-thousandths are 32 degrees. They are taken off exactly in Currency before the
        // change to double: 212 - 32 = 180, and 180 * 5 / 9 = 100.
        return {{U::Centig, [=] { return F(D(x - vb::CurrencyFromUnits(320000)) * (5.0 / 9.0)); }}};
    // Time: Secs, Mins, Hours, Days, Months, Years.
    case U::Secs:
        // A year is 365 days throughout and a month a twelfth of it, so leap years do not count:
        // 31,536,000 seconds give 365 days, 12 months and 1 year.
        return {{U::Mins, [=] { return F(X / 60); }},
                {U::Hours, [=] { return F(X / 60 / 60); }},
                {U::Days, [=] { return F(X / 60 / 60 / 24); }},
                {U::Months, [=] { return F(X / 60 / 60 / 24 / 365 * 12); }},
                {U::Years, [=] { return F(X / 60 / 60 / 24 / 365); }}};
    case U::Mins:
        return {{U::Secs, [=] { return M(x, {60}); }},
                {U::Hours, [=] { return F(X / 60); }},
                {U::Days, [=] { return F(X / 60 / 24); }},
                {U::Months, [=] { return F(X / 60 / 24 / 365 * 12); }},
                {U::Years, [=] { return F(X / 60 / 24 / 365); }}};
    case U::Hours:
        return {{U::Secs, [=] { return M(x, {60, 60}); }},
                {U::Mins, [=] { return M(x, {60}); }},
                {U::Days, [=] { return F(X / 24); }},
                {U::Months, [=] { return F(X / 24 / 365 * 12); }},
                {U::Years, [=] { return F(X / 24 / 365); }}};
    case U::Days:
        return {{U::Secs, [=] { return M(x, {24, 60, 60}); }},
                {U::Mins, [=] { return M(x, {24, 60}); }},
                {U::Hours, [=] { return M(x, {24}); }},
                {U::Months, [=] { return F(X / 365 * 12); }},
                {U::Years, [=] { return F(X / 365); }}};
    case U::Months:
        // Multiplying by 365 before dividing by 12 keeps the first step exact: 12 months give 4380
        // / 12 = 365 days, and 1 month gives 30.4167.
        return {{U::Secs, [=] { return F(D(M(x, {365})) / 12 * 24 * 60 * 60); }},
                {U::Mins, [=] { return F(D(M(x, {365})) / 12 * 24 * 60); }},
                {U::Hours, [=] { return F(D(M(x, {365})) / 12 * 24); }},
                {U::Days, [=] { return F(D(M(x, {365})) / 12); }},
                {U::Years, [=] { return F(X / 12); }}};
    case U::Years:
        return {{U::Secs, [=] { return M(x, {365, 24, 60, 60}); }},
                {U::Mins, [=] { return M(x, {365, 24, 60}); }},
                {U::Hours, [=] { return M(x, {365, 24}); }},
                {U::Days, [=] { return M(x, {365}); }},
                {U::Months, [=] { return M(x, {12}); }}};
    // Mass.
    case U::Gram:
        // The imperial targets all build on 0.035 ounces to the gram: 1000 grams give 35 ounces
        // and 35 / 16 = 2.1875 pounds. The Kilos case has a pound factor of its own, so 1 kilogram
        // typed there gives 2.205.
        return {{U::Kilos, [=] { return F(X / 1000); }},
                {U::Tonne, [=] { return F(X / 1000 / 1000); }},
                {U::Ounce, [=] { return F(X * 0.035); }},
                {U::Pound, [=] { return F(X * 0.035 / 16); }},
                {U::Stone, [=] { return F(X * 0.035 / 16 / 14); }},
                {U::Ton, [=] { return F(X * 0.035 / 16 / 14 / 160); }}};
    case U::Kilos:
        // Ounces go through grams, while pounds, stones and tons use direct factors. The ounces
        // and pounds shown together are thus not exactly 16 to 1: 1 kilogram gives 35 ounces and
        // 2.205 pounds.
        return {{U::Gram, [=] { return M(x, {1000}); }},
                {U::Tonne, [=] { return F(X / 1000); }},
                {U::Ounce, [=] { return F(D(M(x, {1000})) * 0.035); }},
                {U::Pound, [=] { return F(X * 2.205); }},
                {U::Stone, [=] { return F(X * 2.205 / 14); }},
                {U::Ton, [=] { return F(X / 1000 * 0.984); }}};
    case U::Tonne:
        // Unlike the two cases above, the imperial targets come before the metric ones. Ounces go
        // through 1,000,000 grams to the tonne, so 1 tonne gives 35,000 ounces.
        return {{U::Ounce, [=] { return F(D(M(x, {1000, 1000})) * 0.035); }},
                {U::Pound, [=] { return F(D(M(x, {1000})) * 2.205); }},
                {U::Stone, [=] { return F(D(M(x, {1000})) * 2.205 / 14); }},
                {U::Ton, [=] { return F(X * 0.984); }},
                {U::Gram, [=] { return M(x, {1000, 1000}); }},
                {U::Kilos, [=] { return M(x, {1000}); }}};
    case U::Ounce:
        // 16 ounces make a pound, 14 pounds a stone and 160 stones a ton. One ounce gives 28.349
        // grams, but 28.349 grams typed in give 0.9922 ounces, since that case multiplies by
        // 0.035.
        return {{U::Pound, [=] { return F(X / 16); }},
                {U::Stone, [=] { return F(X / 16 / 14); }},
                {U::Ton, [=] { return F(X / 16 / 14 / 160); }},
                {U::Gram, [=] { return F(X * 28.349); }},
                {U::Kilos, [=] { return F(X * 28.349 / 1000); }},
                {U::Tonne, [=] { return F(X * 28.349 / 1000 / 1000); }}};
    case U::Pound:
        return {{U::Ounce, [=] { return M(x, {16}); }},
                {U::Stone, [=] { return F(X / 14); }},
                {U::Ton, [=] { return F(X / 14 / 160); }},
                {U::Gram, [=] { return F(X * 0.454 * 1000); }},
                {U::Kilos, [=] { return F(X * 0.454); }},
                {U::Tonne, [=] { return F(X * 0.454 / 1000); }}};
    case U::Stone:
        // Grams are taken from ounces, kilograms from pounds and tonnes from tons, each with that
        // unit's factor. One stone is 224 ounces or 6350.176 grams, but 14 * 0.454 = 6.356
        // kilograms.
        return {{U::Ounce, [=] { return M(x, {14, 16}); }},
                {U::Pound, [=] { return M(x, {14}); }},
                {U::Ton, [=] { return F(X / 160); }},
                {U::Gram, [=] { return F(D(M(x, {14, 16})) * 28.349); }},
                {U::Kilos, [=] { return F(D(M(x, {14})) * 0.454); }},
                {U::Tonne, [=] { return F(X / 160 * 1.016); }}};
    case U::Ton:
        // This is the ton of 2240 pounds: 1 ton gives 160 stones, 160 * 14 = 2240 pounds and
        // 35,840 ounces, all exact.
        return {{U::Ounce, [=] { return M(x, {160, 14, 16}); }},
                {U::Pound, [=] { return M(x, {160, 14}); }},
                {U::Stone, [=] { return M(x, {160}); }},
                {U::Gram, [=] { return F(X * 1.016 * 1000 * 1000); }},
                {U::Kilos, [=] { return F(X * 1.016 * 1000); }},
                {U::Tonne, [=] { return F(X * 1.016); }}};
    // Volume: Millil, Letre, Pint, Quart, Gallon.
    case U::Millil:
        // Quarts start from t, the typed text as a double, while the others start from the value
        // already rounded to four places. For 0.05682 typed, t leads to 0.0000500016 before the
        // final rounding, where the rounded 0.0568 would lead to 0.000049984.
        return {{U::Letre, [=] { return F(X / 1000); }},
                {U::Pint, [=] { return F(X / 1000 * 1.76); }},
                {U::Quart, [=] { return F(t / 1000 * 0.88); }},
                {U::Gallon, [=] { return F(X / 1000 * 0.22); }}};
    case U::Letre:
        return {{U::Millil, [=] { return M(x, {1000}); }},
                {U::Pint, [=] { return F(X * 1.76); }},
                {U::Quart, [=] { return F(X * 0.88); }},
                {U::Gallon, [=] { return F(X * 0.22); }}};
    case U::Pint:
        // 2 pints make a quart and 4 quarts a gallon: 8 pints give 4 quarts and 1 gallon.
        return {{U::Millil, [=] { return F(X * 0.568 * 1000); }},
                {U::Letre, [=] { return F(X * 0.568); }},
                {U::Quart, [=] { return F(X / 2); }},
                {U::Gallon, [=] { return F(X / 2 / 4); }}};
    case U::Quart:
        return {{U::Millil, [=] { return F(X * 1.136 * 1000); }},
                {U::Letre, [=] { return F(X * 1.136); }},
                {U::Pint, [=] { return M(x, {2}); }},
                {U::Gallon, [=] { return F(X / 4); }}};
    case U::Gallon:
        return {{U::Millil, [=] { return F(X * 4.546 * 1000); }},
                {U::Letre, [=] { return F(X * 4.546); }},
                {U::Pint, [=] { return M(x, {4, 2}); }},
                {U::Quart, [=] { return M(x, {4}); }}};
    // Area.
    case U::Scenti:
        // Square feet go through square metres and square yards: 10,000 sq cm are 1 sq m, 1.196 sq
        // yards, and 1.196 * 9 = 10.764 sq feet. Acres go through hectares and square miles
        // through square kilometres.
        return {{U::SMetre, [=] { return F(X / 10000); }},
                {U::SHectare, [=] { return F(X / 1e8); }},
                {U::SKilo, [=] { return F(X / 1e10); }},
                {U::SInch, [=] { return F(X * 0.155); }},
                {U::Sfeet, [=] { return F(X / 10000 * 1.196 * 9); }},
                {U::Sacre, [=] { return F(X / 1e8 * 2.471); }},
                {U::Smile, [=] { return F(X / 1e10 * 0.386); }}};
    case U::SMetre:
        // Square miles come before acres here and in the next two cases; the other area cases that
        // have both put acres first.
        return {{U::Scenti, [=] { return M(x, {10000}); }},
                {U::SHectare, [=] { return F(X / 10000); }},
                {U::SKilo, [=] { return F(X / 1000000); }},
                {U::SInch, [=] { return F(D(M(x, {10000})) * 0.155); }},
                {U::Sfeet, [=] { return F(X * 1.196 * 9); }},
                {U::Smile, [=] { return F(X / 1000000 * 0.386); }},
                {U::Sacre, [=] { return F(X / 10000 * 2.471); }}};
    case U::SHectare:
        return {{U::Scenti, [=] { return M(x, {100000000}); }},
                {U::SMetre, [=] { return M(x, {10000}); }},
                {U::SKilo, [=] { return F(X / 100); }},
                {U::SInch, [=] { return F(D(M(x, {100000000})) * 0.155); }},
                {U::Sfeet, [=] { return F(D(M(x, {10000})) * 1.196 * 9); }},
                {U::Smile, [=] { return F(X / 100 * 0.386); }},
                {U::Sacre, [=] { return F(X * 2.471); }}};
    case U::SKilo:
        // Square centimetres come first and are the largest figure. Above about 92,233 sq km they
        // pass the range of Currency, so only the typed value gets stored.
        return {{U::Scenti, [=] { return F(X * 1e10); }},
                {U::SMetre, [=] { return M(x, {1000000}); }},
                {U::SHectare, [=] { return M(x, {100}); }},
                {U::SInch, [=] { return F(X * 1e10 * 0.155); }},
                {U::Sfeet, [=] { return F(D(M(x, {1000000})) * 1.196 * 9); }},
                {U::Smile, [=] { return F(X * 0.386); }},
                {U::Sacre, [=] { return F(D(M(x, {100})) * 2.471); }}};
    case U::SInch:
        // 6,272,640 square inches make an acre, which is 43,560 square feet of 144 square inches
        // each, and 640 acres make a square mile.
        return {{U::Scenti, [=] { return F(X * 6.452); }},
                {U::SMetre, [=] { return F(X * 6.452 / 10000); }},
                {U::SHectare, [=] { return F(X * 6.452 / 1e8); }},
                {U::SKilo, [=] { return F(X * 6.452 / 1e10); }},
                {U::Sfeet, [=] { return F(X / 144); }},
                {U::Sacre, [=] { return F(X / 6272640); }},
                {U::Smile, [=] { return F(X / 6272640 / 640); }}};
    case U::Sfeet:
        // The metric targets go through exact square inches: 1 square foot is 144 * 6.452 =
        // 929.088 sq cm.
        return {{U::Scenti, [=] { return F(D(M(x, {144})) * 6.452); }},
                {U::SMetre, [=] { return F(D(M(x, {144})) * 6.452 / 10000); }},
                {U::SHectare, [=] { return F(D(M(x, {144})) * 6.452 / 1e8); }},
                {U::SKilo, [=] { return F(D(M(x, {144})) * 6.452 / 1e10); }},
                {U::SInch, [=] { return M(x, {144}); }},
                {U::Sacre, [=] { return F(X / 43560); }},
                {U::Smile, [=] { return F(X / 43560 / 640); }}};
    case U::Sacre:
        // Two routes are mixed: sq cm and sq metres come from the square inches, hectares and sq
        // km from 0.405 hectares to the acre. One acre therefore shows 4047.1073 sq metres beside
        // 0.405 hectares.
        return {{U::Scenti, [=] { return F(D(M(x, {6272640})) * 6.452); }},
                {U::SMetre, [=] { return F(D(M(x, {6272640})) * 6.452 / 10000); }},
                {U::SHectare, [=] { return F(X * 0.405); }},
                {U::SKilo, [=] { return F(X * 0.405 / 100); }},
                {U::SInch, [=] { return M(x, {6272640}); }},
                {U::Sfeet, [=] { return F(D(M(x, {6272640})) / 144); }},
                {U::Smile, [=] { return F(X / 640); }}};
    case U::Smile:
        // One square mile is 2.59e10 sq cm, so above about 35,611 square miles the first target is
        // already out of range and none is stored.
        return {{U::Scenti, [=] { return F(X * 2.59 * 1e10); }},
                {U::SMetre, [=] { return F(X * 2.59 * 1000000); }},
                {U::SHectare, [=] { return F(X * 2.59 * 100); }},
                {U::SKilo, [=] { return F(X * 2.59); }},
                {U::SInch, [=] { return M(x, {6272640, 640}); }},
                {U::Sfeet, [=] { return F(D(M(x, {6272640, 640})) / 144); }},
                {U::Sacre, [=] { return M(x, {640}); }}};
    }
    // A unit without a case would end here with no targets, and convertUnit would store its value
    // alone and still answer true.
    return {};
}

// The text without blanks around it, its sign taken off.
bool splitSign(QString& s, const QLocale& locale)
{
    // Changes the caller's text in place. The locale's sign may differ from the hyphen on the
    // keyboard, so both are tried. Only one sign is removed: "--5" leaves "-5", which the digit
    // check in readCurrency then refuses.
    s = s.trimmed();
    bool negative = false;
    for (const QString& minus : {locale.negativeSign(), QStringLiteral("-")}) {
        if (!minus.isEmpty() && s.startsWith(minus)) {
            s = s.mid(minus.size());
            negative = true;
            break;
        }
    }
    return negative;
}

} // namespace

UnitValuesData& UnitValues()
{
    // Made on first use and kept to the end of the program, so the values outlast the window that
    // shows them.
    static UnitValuesData values;
    return values;
}

void resetUnitValues() { UnitValues() = UnitValuesData(); }

const UnitInfo& unitInfo(Unit u) { return kUnits[int(u)]; }

// A reference into the shared values: convertUnit stores results by assigning to it.
vb::Currency& unitValue(Unit u) { return UnitValues().*kMembers[int(u)]; }

// Accepts plain digits with at most one decimal point and a sign. Either side of the point may be
// empty, so "5." and "-.5" are read, but "." alone is not. Group separators, exponents and a
// second point fail the digit check. Nothing is returned for a value out of range either.
std::optional<vb::Currency> readCurrency(const QString& text, const QLocale& locale)
{
    QString s = text;
    const bool negative = splitSign(s, locale);
    const QString point = locale.decimalPoint();
    QString whole = s;
    QString fraction;
    if (const qsizetype at = s.indexOf(point); at >= 0) {
        whole = s.left(at);
        fraction = s.mid(at + point.size());
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Only 0 to 9 pass, because the sums below subtract the code of '0'; digits of other scripts
    // would give wrong values. An empty part passes, its absence having been dealt with above.
    auto digitsOnly = [](const QString& d) {
        for (QChar c : d)
            if (c < u'0' || c > u'9')
                return false;
        return true;
    };
    if (!digitsOnly(whole) || !digitsOnly(fraction))
        return std::nullopt;
    // Exact in ten-thousandths; the fifth place and beyond round, halves to even.
    constexpr __int128 kMax = std::numeric_limits<qint64>::max();
    __int128 units = 0;
    for (QChar c : whole) {
        units = units * 10 + (c.unicode() - u'0');
        // Stops a long run of digits well before the 128 bits could overflow. This is only a rough
        // bound with room for the four places still to come; the exact range is tested at the end.
        if (units > kMax * 10)
            return std::nullopt;
    }
    // Missing places count as zeros: "1.5" goes from 1 to 15, 150, 1500 and 15000 units.
    for (int i = 0; i < 4; ++i)
        units = units * 10 + (i < fraction.size() ? fraction[i].unicode() - u'0' : 0);
    if (fraction.size() > 4) {
        const int next = fraction[4].unicode() - u'0';
        bool beyond = false;
        for (qsizetype i = 5; i < fraction.size(); ++i)
            beyond = beyond || fraction[i] != u'0';
        // With exactly half left over, only an odd count goes up: 0.00005 becomes 0 and 0.00015
        // becomes 0.0002. Any later digit that is not zero makes it more than half, so 0.000051
        // becomes 0.0001. The sign is put on afterwards, so negative values round the same way.
        if (next > 5 || (next == 5 && (beyond || units % 2 != 0)))
            ++units;
    }
    if (negative)
        units = -units;
    // The negative side reaches one unit further, as in qint64 itself.
    if (units > kMax || units < -kMax - 1)
        return std::nullopt;
    return vb::CurrencyFromUnits(qint64(units));
}

std::optional<double> readDouble(const QString& text, const QLocale& locale)
{
    QLocale l = locale;
    // Set on a copy of the locale. A group separator makes the text fail here as it does in
    // readCurrency.
    l.setNumberOptions(l.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = l.toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// Writes no group separators and always a plain hyphen as sign, both of which readCurrency
// accepts, so a shown value can be read back with the same locale.
QString currencyText(vb::Currency value, const QLocale& locale)
{
    const bool negative = value.units < 0;
    // The lowest qint64 has no positive counterpart. Adding 1 before the change of sign and again
    // after it avoids the overflow: -1 gives 0 and then 1.
    const quint64 a = negative ? quint64(-(value.units + 1)) + 1 : quint64(value.units);
    QString s = (negative ? QStringLiteral("-") : QString()) + QString::number(a / 10000);
    if (const quint64 f = a % 10000; f != 0) {
        // Padding to four digits keeps the zeros after the point: 50 units become "0050", then
        // "005", and the text is 0.005. The loop ends because f is not zero.
        QString digits = QStringLiteral("%1").arg(f, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(u'0'))
            digits.chop(1);
        s += locale.decimalPoint() + digits;
    }
    return s;
}

// Returns false in two cases that leave different traces: with unreadable text nothing is stored,
// while with a result out of range the source and the targets before it are already changed.
bool convertUnit(Unit source, const QString& text, const QLocale& locale)
{
    const std::optional<C> x = readCurrency(text, locale);
    if (!x)
        return false;
    unitValue(source) = *x;
    try {
        // The same text read without rounding to four places. Where that reading fails, the
        // rounded value stands in for it.
        const double t = readDouble(text, locale).value_or(D(*x));
        for (const Step& step : steps(source, *x, t))
            unitValue(step.first) = step.second();
    } catch (const vb::Error&) {
        return false;   // beyond the range: what was stored before stays
    }
    return true;
}

QString copyBlock(UnitTab tab, const QLocale& locale)
{
    struct Block {
        const char* first;
        const char* second;
        std::vector<Unit> units;
    };
    using U = Unit;
    static const Block blocks[] = {
        {"Conversion for distance...", "The following distances, all have the same value:",
         {U::Milli, U::Centi, U::Metre, U::Kilo, U::Inch, U::Feet, U::Yard, U::Mile}},
        {"Conversion for temperature...", "The following temperatures, have the same value:", {U::Centig, U::Faren}},
        {"Conversion for time...", "The following lengths of time, all have the same value:",
         {U::Secs, U::Mins, U::Hours, U::Days, U::Months, U::Years}},
        {"Conversion for mass...", "The following masses, all have the same value:",
         {U::Gram, U::Kilos, U::Tonne, U::Ounce, U::Pound, U::Stone, U::Ton}},
        {"Conversion for volume...", "The following volumes, all have the same value:",
         {U::Millil, U::Letre, U::Pint, U::Quart, U::Gallon}},
        {"Conversion for area...", "The following areas, all have the same value:",
         {U::Scenti, U::SMetre, U::SHectare, U::SKilo, U::SInch, U::Sfeet, U::Sacre, U::Smile}},
    };
    // The blocks are picked by the tab's number, so they must stay in the order of UnitTab.
    const Block& b = blocks[int(tab)];
    const QString crlf = QStringLiteral("\r\n");
    QStringList lines;
    for (Unit u : b.units)
        lines << currencyText(unitValue(u), locale) + QString::fromUtf8(unitInfo(u).suffix);
    return QString::fromLatin1(b.first) + crlf + crlf + QString::fromLatin1(b.second) + crlf + crlf + lines.join(crlf);
}

} // namespace palvo
