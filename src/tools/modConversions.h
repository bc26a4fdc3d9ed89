#pragma once

// The unit converter's values and arithmetic: one Currency per unit box,
// kept for as long as the program runs, and the conversions that fill them.

#include "platform/vb/Currency.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace palvo {

struct UnitValuesData {
    // Distance
    vb::Currency Milli, Centi, Metre, Kilo, Inch, Feet, Yard, Mile;
    // Temperature
    vb::Currency Centig, Faren;
    // Time
    vb::Currency Secs, Mins, Hours, Days, Months, Years;
    // Mass
    vb::Currency Gram, Kilos, Tonne, Ounce, Pound, Stone, Ton;
    // Volume
    vb::Currency Millil, Letre, Pint, Quart, Gallon;
    // Area
    vb::Currency Scenti, SMetre, SHectare, SKilo, SInch, Sfeet, Sacre, Smile;
};

// The values behind the boxes, outliving the window.
UnitValuesData& UnitValues();
// All back to 0 (tests).
void resetUnitValues();

// The 36 units, named after their boxes.
enum class Unit {
    Milli, Centi, Metre, Kilo, Inch, Feet, Yard, Mile,
    Centig, Faren,
    Secs, Mins, Hours, Days, Months, Years,
    Gram, Kilos, Tonne, Ounce, Pound, Stone, Ton,
    Millil, Letre, Pint, Quart, Gallon,
    Scenti, SMetre, SHectare, SKilo, SInch, Sfeet, Sacre, Smile,
};
constexpr int kUnitCount = 36;

enum class UnitTab { Distance, Temperature, Time, Mass, Volume, Area };

struct UnitInfo {
    Unit unit;
    const char* box;        // the box's name
    UnitTab tab;
    int row, column;        // on the tab page, from 0
    const char* label;
    const char* hint;       // the unit in the box's hint
    const char* suffix;     // after the value in the copied block
};
const UnitInfo& unitInfo(Unit u);
vb::Currency& unitValue(Unit u);

// The typed text as Currency by the locale: a leading minus, digits, the
// locale's decimal separator and digits, rounded to four places with halves
// to even; nothing else (no grouping). Empty when it is no number or beyond
// the range.
std::optional<vb::Currency> readCurrency(const QString& text, const QLocale& locale = QLocale());
// The same text as a double, by the same rules; empty when it is no number.
std::optional<double> readDouble(const QString& text, const QLocale& locale = QLocale());
// The value's text: integer digits, then the locale's decimal separator and
// one to four digits when there is a fraction.
QString currencyText(vb::Currency value, const QLocale& locale = QLocale());

// Convert<Box>: stores the source value read from `text`, then each other
// unit of its tab in the routine's order. Returns false when the text is
// no number or a step overflows; values stored before stay stored.
bool convertUnit(Unit source, const QString& text, const QLocale& locale = QLocale());

// The clipboard block of a tab, from the stored values.
QString copyBlock(UnitTab tab, const QLocale& locale = QLocale());

} // namespace palvo
