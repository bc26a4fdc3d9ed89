#pragma once

// A report's rows for a spreadsheet as its page shows them: the columns its
// design prints on each line, left to right, under the captions printed
// above them; amounts as plain numbers with a point; nothing of the
// letterhead, the page's title or its period.

#include "platform/report/DataSet.h"
#include "platform/report/Design.h"

#include <QIODevice>
#include <QString>

namespace palvo::report {

struct BookColumn {
    QString caption;
    const Item* item = nullptr;
};

// The fields of the design's group headers (outermost first) that differ
// from row to row, and those of its detail band, each under its caption: a
// text on its own band's line just before it, else the nearest text above
// it in the page or group headers that lies across it. Letterhead items are
// left out.
std::vector<BookColumn> bookColumns(const Design& design, const DataSet& rows);

// The caption row, then one line for each row the detail band prints.
void writeBookCsv(const Design& design, const DataSet& rows, QIODevice& out);
// Written beside the file and put in its place; false with `error` set when it cannot be.
bool writeBookCsvFile(const Design& design, const DataSet& rows, const QString& path, QString* error = nullptr);

} // namespace palvo::report
