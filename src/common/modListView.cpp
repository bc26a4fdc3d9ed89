/*
 * Turns the contents of a list widget into an .xlsx workbook, hands it to a spreadsheet program,
 * and colours alternate rows. Both export overloads wrap their widget in two small reading
 * functions and pass these to one shared routine, which writes the cells, saves into a temporary
 * folder and calls the opener. When the opener refuses the file, the user is asked where a copy
 * should go. The opener is a single object shared by its setter and every export. Banding stores
 * the widget's own base colour in a dynamic property on the widget, so later banding and unbanding
 * start from the same colour.
 */
#include "common/modListView.h"

#include "common/ShowError.h"
#include "platform/forms/Colours.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"
#include "platform/office/XlsxWriter.h"
#include "platform/sys/Files.h"
#include "platform/sys/Folders.h"
#include "platform/vb/vb.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace palvo {

forms::ListItem HighlightedItem(const forms::ListView* list)
{
    // Without a selection the result wraps whatever currentItem() gives, so a caller must be ready
    // for an item that wraps nothing.
    const forms::ListItem selected = list->SelectedItem();
    return selected.isNull() ? forms::ListItem(list->currentItem()) : selected;
}

namespace {

const char* const ListBaseProperty = "palvoListBase";

// Built on first use and empty until a caller sets one; exportList reads an empty opener as the
// desktop default.
SpreadsheetOpener& opener()
{
    static SpreadsheetOpener o;
    return o;
}

bool openWithDesktop(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

// A list text that is a plain number ("1234.50", " -1,23,456.00") as the
// number and the format that shows it the same way. Texts with a leading
// zero (voucher or telephone numbers) and long digit runs stay texts.
bool asNumber(const QString& text, double& value, QString& format)
{
    static const QRegularExpression plain(QStringLiteral("^-?(\\d+)(\\.(\\d+))?$"));
    // Groups of two or three digits are accepted, so both "1,234,567" and "1,23,456" count as
    // numbers, while "1,2" does not.
    static const QRegularExpression grouped(QStringLiteral("^-?(\\d{1,3}(?:,\\d{2,3})+)(\\.(\\d+))?$"));
    const QString t = text.trimmed();
    auto m = plain.match(t);
    const bool isGrouped = !m.hasMatch();
    if (isGrouped)
        m = grouped.match(t);
    if (!m.hasMatch())
        return false;
    // The capture leaves out the minus sign, so "-1,23,456.00" gives whole "123456" and decimals
    // "00", and the checks below count digits alone.
    const QString whole = QString(m.captured(1)).remove(QLatin1Char(','));
    const QString decimals = m.captured(3);
    // A double keeps 15 significant decimal digits, so a longer run would lose its last digits as
    // a number. "007" stays text, while "0" and "0.5" pass because their whole part is a single
    // digit.
    if ((whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) || whole.size() + decimals.size() > 15)
        return false;
    bool ok = false;
    value = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
    if (!ok)
        return false;
    // As many zeros as the text has decimals: "1234.50" gets "0.00", "-1,23,456.00" gets
    // "#,##0.00", and "42" gets an empty format.
    const QString fraction = decimals.isEmpty() ? QString() : QLatin1Char('.') + QString(decimals.size(), QLatin1Char('0'));
    format = isGrouped ? QStringLiteral("#,##0") + fraction : (fraction.isEmpty() ? QString() : QLatin1Char('0') + fraction);
    return true;
}

// Makes a file name from a free title. Slashes, colons and other characters outside the short list
// become underscores, so the title cannot add folders to the path: "Sales: 04/05" becomes "Sales_
// 04_05". Leading dots are dropped, and a title that leaves nothing becomes "Export".
QString fileNameFor(const QString& title)
{
    QString name = title;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _.-]")), QStringLiteral("_"));
    name = name.simplified().left(60);
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Export") : name;
}

// Saves the written workbook where the user chooses, starting in the program
// folder's Exports; the note names the file. Cancel keeps nothing.
void keepWorkbook(const QString& written, const QString& name)
{
    const QString exports = sys::ProgramFolder() + QStringLiteral("/Exports");
    if (!sys::FolderExists(exports))
        sys::CreateFolder(exports);
    QString target = forms::dialogs().GetSaveFileName(QStringLiteral("Save Workbook"), exports + u'/' + name,
                                                      QStringLiteral("Excel Workbooks (*.xlsx)"));
    if (target.isEmpty())
        return;
    // A name typed without an extension gets one, so "ledger" is saved as "ledger.xlsx"; a name
    // that has any suffix is kept as typed.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".xlsx");
    // The source lies in a temporary folder that exportList deletes on returning, so the copy has
    // to be finished here.
    sys::CopyFile(written, target, true);
    forms::dialogs().MsgBox(QStringLiteral("No program is set up to open spreadsheet files, so the workbook was saved as\r%1")
                                .arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath())),
                            vb::vbInformation);
}

// The workbook of a list of `columns` columns and `rows` rows (both from 1
// in the calls below), whatever widget holds it.
void exportList(int columns, int rows, const std::function<QString(int column)>& header,
                const std::function<QString(int row, int column)>& cell, const QString& title)
{
    office::XlsxWriter book;
    const int sheet = book.addSheet(QStringLiteral("Sheet1"));
    const office::CellStyle bold{true, {}};
    book.setText(sheet, 1, 1, title, bold);
    // List column c goes to sheet column c - 1, which closes the gap left by the first column:
    // list column 2 lands in column A. Row k goes to sheet row 3 + k, so the first row lands in
    // row 4.
    for (int c = 2; c <= columns; ++c)
        book.setText(sheet, 3, c - 1, header(c), bold);
    for (int c = 2; c <= columns; ++c) {
        for (int k = 1; k <= rows; ++k) {
            const QString text = cell(k, c);
            if (text.isEmpty())
                continue;
            double number = 0;
            QString format;
            if (asNumber(text, number, format))
                book.setNumber(sheet, 3 + k, c - 1, number, office::CellStyle{true, format});
            else
                book.setText(sheet, 3 + k, c - 1, text, bold);
        }
    }
    book.fitColumns(sheet);

    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/palvo-export-XXXXXX"));
    if (!folder.isValid())
        vb::Raise(vb::err::PathFileAccessError, QStringLiteral("No temporary folder could be made for the workbook."));
    folder.setAutoRemove(false);   // the spreadsheet program reads it after we return
    const QString name = fileNameFor(title) + QStringLiteral(".xlsx");
    const QString path = folder.filePath(name);
    book.save(path);
    // The conditional yields a copy, which the reference keeps alive to the end of the function;
    // it does not point into the shared opener.
    const SpreadsheetOpener& open = opener() ? opener() : SpreadsheetOpener(openWithDesktop);
    if (open(path))
        return;
    // No program takes the workbook: it is kept where the user says, not in
    // a temporary folder, and a plain note says where.
    folder.setAutoRemove(true);
    keepWorkbook(path, name);
}

// Puts back the base colour that bandRows stored. A list that was never banded has no such
// property and keeps its palette. The property stays after removal, so the next banding uses the
// same colour again.
void removeBanding(QAbstractItemView* list)
{
    const QVariant base = list->property(ListBaseProperty);
    if (base.isValid()) {
        QPalette p = list->palette();
        p.setColor(QPalette::Base, base.value<QColor>());
        list->setPalette(p);
    }
    list->setAlternatingRowColors(false);
}

} // namespace

void setSpreadsheetOpener(SpreadsheetOpener o) { opener() = std::move(o); }

// Runs an export and shows a vb::Error in a message box; other exception types pass through to the
// caller. The inner catch drops whatever the box itself throws, so reporting a failure cannot
// raise a second one.
static void exportGuarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const vb::Error& e) {
        try {
            forms::dialogs().MsgBox(
                QStringLiteral("Error No. : ") + QString::number(e.Number()) + QLatin1Char('\r') + e.Description()
                    + QStringLiteral("\r\rIf you continuously experience such errors then please contact your Program vendor. "),
                vb::vbOKOnly);
        } catch (...) {
        }
    }
}

void ExportListViewToExcel(forms::ListView* list, const QString& title)
{
    if (list->ListItemsCount() == 0)
        return;
    exportGuarded([&] {
        QTreeWidgetItem* header = list->headerItem();
        // exportList counts columns and rows from 1. Header texts count from 0, hence c - 1, and
        // ListItems takes k unchanged; column 2 is sub-item 1.
        exportList(
            list->columnHeaderCount(), list->ListItemsCount(), [&](int c) { return header->text(c - 1); },
            [&](int k, int c) { return list->ListItems(k).SubItems(c - 1); }, title);
    });
}

void ExportListViewToExcel(forms::ModelListView* list, const QString& title)
{
    if (list->ListItemsCount() == 0)
        return;
    exportGuarded([&] {
        const forms::LineListModel* lines = list->lines();
        // Here both rows and columns count from 0 in the widget, so row 1, column 2 of the export
        // is text(0, 1).
        exportList(
            list->columnHeaderCount(), list->ListItemsCount(),
            [&](int c) { return lines->headerData(c - 1, Qt::Horizontal, Qt::DisplayRole).toString(); },
            [&](int k, int c) { return list->text(k - 1, c - 1); }, title);
    });
}

static void bandRows(QAbstractItemView* list, int rows, QWidget* picture, bool firstRow, long bandColour)
{
    try {
        long band = bandColour;
        // The picture's colour has to be read before setBackColor below overwrites it with the
        // band colour.
        if (band == -1)
            band = forms::toVbColour(picture->palette().color(picture->backgroundRole()));
        // This return comes before the picture is touched, so with no rows it is neither hidden
        // nor recoloured.
        if (rows == 0) {
            removeBanding(list);
            return;
        }
        // The list's own colour, kept from before any banding changed it.
        if (!list->property(ListBaseProperty).isValid())
            list->setProperty(ListBaseProperty, list->palette().color(QPalette::Base));
        // Taken from the property and not from the palette: with firstRow the palette's Base
        // becomes the band colour, and a second call would mistake that for the list's own.
        const QColor own = list->property(ListBaseProperty).value<QColor>();
        const QColor colour = forms::toQColor(band);
        QPalette p = list->palette();
        // Qt paints rows 1, 3, 5 with Base and rows 2, 4, 6 with AlternateBase, so firstRow only
        // swaps the two colours.
        p.setColor(QPalette::Base, firstRow ? colour : own);
        p.setColor(QPalette::AlternateBase, firstRow ? own : colour);
        list->setPalette(p);
        list->setAlternatingRowColors(true);

        picture->hide();
        forms::setBackColor(picture, band);
        list->viewport()->update();
    } catch (const vb::Error& e) {
        ShowError(double(e.Number()), e.Description());
    }
}

void BandListViewRows(forms::ListView* list, QWidget* picture, bool firstRow, long bandColour)
{
    bandRows(list, list->ListItemsCount(), picture, firstRow, bandColour);
}

void BandListViewRows(forms::ModelListView* list, QWidget* picture, bool firstRow, long bandColour)
{
    bandRows(list, list->ListItemsCount(), picture, firstRow, bandColour);
}

} // namespace palvo
