#pragma once

#include "platform/vb/Variant.h"

#include <QString>

namespace palvo::vb {

// The runtime's Format(value, pattern): number patterns (0 # , . ; literal
// text, sections), date patterns (d dd ddd dddd m mm mmm mmmm yy yyyy h hh n
// nn s ss AM/PM), and the named formats "General Number", "Fixed",
// "Standard", "Short Date", "Long Date". Null gives Null; names are English.
QVariant Format(const QVariant& value, const QString& pattern = QString());
// The text of Format for a value known not to be Null ("" for Null).
QString FormatText(const QVariant& value, const QString& pattern = QString());

} // namespace palvo::vb
