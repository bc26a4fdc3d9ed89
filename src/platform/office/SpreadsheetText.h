#pragma once

// Stored text written where a spreadsheet program reads it: a name such as
// =HYPERLINK(...) must show as text there, never run as a formula.

#include <QString>

namespace palvo::office {

// The text with a leading apostrophe when it is not a number and begins
// with "=", "+", "-", "@", a tab or a carriage return; else unchanged, so
// that numbers, negative amounts included, stay numbers.
QString SpreadsheetText(const QString& text);

} // namespace palvo::office
