#pragma once

// Reports for a text printer: a laid-out report turned into pages of plain
// text on a grid of characters (17 characters to the inch, a text
// printer's condensed pitch, and 6 lines to the inch), shown and printed in a
// fixed-pitch font, and saved as a text file.

#include "platform/report/Document.h"

#include <QString>
#include <QStringList>

namespace palvo {

inline constexpr double kTextCellWidth = 25.4 / 17.0;     // mm per character
inline constexpr double kTextLineHeight = 25.4 / 6.0;    // mm per line

// One text per page, its lines joined with "\n" and trimmed at the right.
// Texts keep their order on a line and never write over each other; a
// horizontal line becomes a run of "-".
QStringList textPages(const report::Document& doc);

// The text pages as a report on the sheet of `like`, one line per text row.
report::Document textDocument(const QStringList& pages, const report::Document& like);

// Lines end in CR LF, pages are parted by a form feed. Returns false and sets
// `error` when the file cannot be written.
bool writeTextFile(const QStringList& pages, const QString& path, QString* error = nullptr);

} // namespace palvo
