#pragma once

// Code 39 barcodes: the 43 data characters and the start/stop character with
// the symbology's bar and space patterns, wide exactly twice narrow, no check
// character. A library copy's barcode is drawn into a picture box, its text
// beneath.

#include <QChar>
#include <QImage>
#include <QString>

#include <optional>

class QFont;
class QLabel;

namespace palvo::bar39 {

// The pattern of character code `code` (0 to 90): "1" a one-module space and
// a narrow bar, "2" a one-module space and a wide bar, " " one more module
// of space. Codes 1 and 2 carry the start/stop pattern; characters without a
// pattern (the number and at signs among them) give "".
QString pattern(int code);

// The module width for a box of that inner height: height / 40, halves to
// even, at least 1.
int moduleWidth(int innerHeight);

// The first character of `text` that the barcode cannot carry (small letters
// count as capitals; "*" is the start/stop character), or none.
std::optional<QChar> unencodable(const QString& text);

// The drawing of `text` for a box of that inner height: white spaces and
// black bars from the top to the height less 1.5 text heights, the capitalised
// text centred beneath; as wide as the bars with a one-module margin each side.
QImage render(const QString& text, int innerHeight, const QFont& font);

} // namespace palvo::bar39

namespace palvo {

// Draws `text` into the picture box and fits the box's width to it. An empty
// text leaves the box as it is.
void DrawBarcode39(QString text, QLabel* box);

} // namespace palvo
