#pragma once

// Values as text by a format key, and amounts with Indian digit grouping
// (12,34,567.89).

#include <QString>
#include <QVariant>

namespace palvo {

// "#,##0.00" (exactly) gives FormatIndianAmount with 2 decimals; every other
// key is a Format pattern ("0.00", "dd-MM-yyyy", "yyyy,mm,dd" ...). A Null
// value under a pattern gives Null. Errors of the pattern reach the caller.
QVariant FormatValue(const QVariant& value, const QString& key);

// The weekday a date box shows beside it: "(Wed)".
QString WeekdayText(const QVariant& date);

// The amount with `decimals` places; the flags are runtime Booleans (-1 true,
// 0 false; the leading-digit flag also -2, the regional default, which is a
// leading zero). A negative amount shows " -" in front, or parentheses.
// The value is first rounded to four places (halves to even), then to the
// decimals (halves away from zero). Never raises: a Null value or an amount
// beyond the fixed-point range shows a box with the error's description
// and gives "".
QString FormatIndianAmount(const QVariant& value, int decimals, int leadingDigit, int parentheses, int grouping);

// The amount a value stands for. A text is read as the program writes
// amounts: digit-group commas and a trailing " Dr." or " Cr." are passed
// over ("1,234.50 Dr." is 1234.5); then its leading number is taken, 0 when
// it has none. Other values are read through their text. Null raises 94.
double ReadAmount(const QVariant& value);

} // namespace palvo
