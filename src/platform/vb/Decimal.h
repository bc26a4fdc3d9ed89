#pragma once

// Internal to the runtime layer: the decimal form of a number that text
// conversion, Format and Round work from, and the text readers they share.

#include <QDateTime>
#include <QString>

#include <string>

namespace palvo::vb::detail {

// A decimal: sign, significant digits without trailing zeros ("" for zero)
// and the count of digits before the decimal point (may be <= 0 or larger
// than the digit count). 1234.5 is {false, "12345", 4}; 0.05 is {false, "5", -1}.
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;

    bool isZero() const { return digits.empty(); }
};

// The value rounded to `significant` significant digits (15 for Double, 7 for Single).
Decimal ToDecimal(double x, int significant = 15);

enum class Halves { AwayFromZero, ToEven };
// Rounds to `decimals` places after the point (may be negative).
void RoundDecimal(Decimal& d, int decimals, Halves halves);

// Digits of the integer part ("0" when none) and of the fraction (exactly `places`
// digits, zero padded), of an already rounded decimal.
std::string IntegerDigits(const Decimal& d);
std::string FractionDigits(const Decimal& d, int places);

double ToDouble(const Decimal& d);

// The plain text of a decimal as CStr writes it: exponent form below 1E-04 and
// from 1E+15 (from 1E+07 for a Single's 7 digits).
QString DecimalText(const Decimal& d, int significant = 15);

// The number reading of CDbl and IsNumeric: blanks around, a sign, digits with
// comma grouping, a point, an exponent, or an &H / &O number. Locale-independent.
// Returns false for text that is no number; `overflow` is set when it is a
// number too large for a Double.
bool ReadNumber(const QString& text, double& out, bool* overflow = nullptr);

// For a number text ("-12.5e3", C form) that a Double cannot hold: true when it
// is too small (reads as 0), false when too large (an overflow).
bool IsTinyNumberText(const std::string& s);

// The date reading of CDate and IsDate (day first). False when no date.
bool ReadDate(const QString& text, QDateTime& out);

} // namespace palvo::vb::detail
