#pragma once

// List views: export to a spreadsheet workbook, and banded rows.

#include <QString>

#include <functional>

class QWidget;

namespace palvo {

namespace forms {
class ListItem;
class ListView;
class ModelListView;
}

// The row a key chooses: the selected one, else the current row the list
// shows highlighted (a list entered by keys has one before any selection).
forms::ListItem HighlightedItem(const forms::ListView* list);

// Writes the list into a new workbook under a title and opens it in the
// desktop's spreadsheet program: the title in A1, the headers of columns 2
// to n in row 3, the rows' sub-items from row 4, every cell bold, columns
// fitted; texts that are plain numbers go in as numbers. The first column
// (the row's own text, often an identifier) is not exported. An empty list
// does nothing. The file goes to a new temporary folder for the program to
// read; when no program takes it, the user chooses where it is saved
// (starting in the program folder's Exports) and a note names the file. A
// failure shows "Error No. : " with the number and description.
void ExportListViewToExcel(forms::ListView* list, const QString& title);
// The same workbook of a model-backed list.
void ExportListViewToExcel(forms::ModelListView* list, const QString& title);

// Opens a written workbook; false when no program took it. The default hands
// it to the desktop (QDesktopServices); tests put in their own.
using SpreadsheetOpener = std::function<bool(const QString& path)>;
// An empty opener puts the default back.
void setSpreadsheetOpener(SpreadsheetOpener opener);

// Every second row in the band colour: rows 2, 4, 6 ... (rows 1, 3, 5 ...
// with firstRow). A band colour of -1 takes the picture control's present
// background colour; the control ends hidden, with the band colour as its
// background. A list without rows loses its banding. Failures go to the
// error box.
void BandListViewRows(forms::ListView* list, QWidget* picture, bool firstRow, long bandColour);
void BandListViewRows(forms::ModelListView* list, QWidget* picture, bool firstRow, long bandColour);

} // namespace palvo
