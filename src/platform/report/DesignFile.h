#pragma once

// Report designs kept as files of our own (JSON), so that a report can be
// added or changed without building the program again. They live in the
// program folder's Reports folder; "Reports\PurchaseRegister.rpt" and
// "AdmissionForm.rpt" are read from Reports/PurchaseRegister.json and
// Reports/AdmissionForm.json.
//
// {
//   "palvoReport": 1,
//   "name": "PurchaseRegister", "title": "Purchase Register",
//   "table": "Printing",   (optional: the staging table, for callers that let the design choose)
//   "page": { "size": "A4", "orientation": "landscape",
//             "margins": { "left": 10, "top": 10, "right": 10, "bottom": 10 } },
//   "font": { "family": "DejaVu Sans", "size": 9 },
//   "dateFormat": "dd-mm-yyyy",
//   "pageHeader": { "height": 20, "items": [
//       { "kind": "field", "rect": [0, 0, 277, 7], "column": "c1", "align": "center",
//         "font": { "size": 13, "bold": true } },
//       { "kind": "line", "from": [0, 19], "to": [277, 19] } ] },
//   "groups": [ { "column": "T1", "repeatHeader": true,
//                 "header": { "height": 6, "items": [ ... ] },
//                 "footer": { "height": 6, "items": [
//       { "kind": "total", "rect": [230, 0, 47, 6], "column": "N1", "format": "#,##0.00",
//         "align": "right" } ] } } ],
//   "detail": { "height": 5, "onFormat": "rowPicture", "items": [
//       { "kind": "field", "rect": [0, 0, 22, 5], "column": "FromDate" },
//       { "kind": "field", "rect": [24, 0, 90, 5], "column": "T2", "canGrow": true },
//       { "kind": "picture", "name": "picVavu", "rect": [120, 0, 20, 5], "column": "T45",
//         "folder": "Bar", "file": "Bar/ck99.gif" },
//       { "kind": "formula", "rect": [150, 0, 40, 5], "formula": "amountInWords" } ] },
//   "pageFooter": { "height": 6, "items": [
//       { "kind": "pageNumber", "rect": [0, 0, 277, 6], "text": "Page {page} of {pages}",
//         "align": "right" } ] }
// }
//
// Item kinds: text, field, formula, total, line, box, picture, pageNumber;
// and "letterhead" ({ "kind": "letterhead", "rect": [x, y, width, line],
// "font": { name's font } }), which stands for the items of the
// organisation's letterhead (report::letterhead) and is read as them.
// Items take "rect": [x, y, width, height] in millimetres from the band's top
// left; lines take "from" and "to". Other item keys: name, text, column,
// formula, format, align (left, center, right), valign (top, middle, bottom),
// font, color, fill ("#rrggbb"), pen, canGrow, suppressIfEmpty,
// suppressIfZero, growWithBand, closeUp, inLine, dropPrefix, aggregate (sum, count, minimum, maximum,
// average), scope (auto, report, page, group), group, file, folder, stretch.
// Band keys: height, items, suppressIfEmpty, suppressIfBlank (a column), newPageBefore, newPageAfter,
// onFormat. Group keys: column or key (a formula name), header, footer,
// newPageBefore, repeatHeader, keepWithFirstRow. Formulas and per-row
// handlers are named here and registered by the code (Design.h). Unknown keys
// are refused, so that a misspelt key does not go unnoticed.

#include "platform/report/Design.h"

#include <QByteArray>
#include <QString>

namespace palvo::report {

// Raises error 380 naming `origin` and the place of the fault.
Design designFromJson(const QByteArray& json, const QString& origin = QStringLiteral("design"));
// Raises error 380 for what a file cannot hold: a formula, key, handler or
// suppress condition without a registered name.
QByteArray designToJson(const Design& design);

// Raises error 53 when the file is missing, 380 when it is not a valid design.
// Relative picture files are found from `baseFolder` (the program folder);
// when empty, from the file's own folder.
Design loadDesignFile(const QString& path, const QString& baseFolder = {});
// Returns false and sets `error` when the file cannot be written.
bool saveDesignFile(const Design& design, const QString& path, QString* error = nullptr);

// Our design file for a report file named as the program names it, relative
// to the program folder, with either separator.
QString designFileFor(const QString& programFolder, const QString& reportFile);
// An empty `programFolder` is the program's own (sys::ProgramFolder).
Design loadExternalDesign(const QString& programFolder, const QString& reportFile);

} // namespace palvo::report
