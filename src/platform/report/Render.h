#pragma once

// One painting routine for every device: the screen (through page images), a
// printer and a PDF file.

#include "platform/report/Document.h"

#include <QImage>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;

namespace palvo::report {

// Paints page `pageIndex` with the painter's origin at the sheet's top left
// corner, at the resolution of the painter's device.
void paintPage(QPainter& painter, const Document& doc, int pageIndex);

// The page as an image at `dpi` dots per inch on white.
QImage renderPage(const Document& doc, int pageIndex, double dpi);

// Told each page done (from 1) of the pages to go.
using PageProgress = std::function<void(int done, int total)>;

// Every page into a PDF file. Returns false and sets `error` when the file
// cannot be written or a page cannot be laid out; the file is then left as it was.
bool writePdf(const Document& doc, const QString& path, QString* error = nullptr, const PageProgress& progress = {});

// The pages of the printer's range (all when none is set), with its copies.
// The printer takes the document's paper and orientation unless the user has
// chosen others. Returns false when the printer does not start; a page that
// cannot be laid out aborts the job and its error reaches the caller.
bool print(const Document& doc, QPrinter& printer, const PageProgress& progress = {});

// Prepares a printer for the document: paper, orientation, whole sheet.
void preparePrinter(const Document& doc, QPrinter& printer);

} // namespace palvo::report
