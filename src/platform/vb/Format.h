#pragma once

#include "platform/vb/Variant.h"

#include <QString>

namespace palvo::vb {

// The runtime's Format(value, pattern): number patterns (0 # ? , . % E+ E-,
// literal text, up to four sections: positive, negative, zero, Null), date
// patterns (d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss w ww q y AM/PM
// A/P; m after an hour is the minute), and the named formats "General Number",
// "Fixed", "Standard", "Percent", "Scientific", "Yes/No", "True/False",
// "On/Off", "General Date", "Long Date" (dd mmmm yyyy), "Medium Date",
// "Short Date" (dd/mm/yyyy), "Long Time", "Medium Time", "Short Time".
// Numbers are rounded from their 15-digit decimal form, halves away from zero.
// Names are English, the date separator is "/". Null gives Null, Empty "".
// Text is formatted when it reads as a number (or, under a date pattern, as a
// date) and is left unchanged otherwise.
QVariant Format(const QVariant& value, const QString& pattern = QString());
// The text of Format for a value known not to be Null ("" for Null).
QString FormatText(const QVariant& value, const QString& pattern = QString());

} // namespace palvo::vb
