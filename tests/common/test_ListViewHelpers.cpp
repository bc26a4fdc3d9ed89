/*
 * Tests what is done with list views outside their windows: exporting them to a workbook, banding
 * their rows, and the folder picker. An export writes a temporary workbook and passes its path to
 * the spreadsheet opener, which the fixture replaces with a function that records the path and
 * answers as the test wishes. The tests then read the workbook back and compare cells; if the
 * opener declines, they follow the save dialog and the note instead. Banding is judged by the
 * list's palette, because the colours are kept there and not on the rows.
 */
#include "HelpersFixture.h"
#include "support/TempProgramFolder.h"

#include "common/BrowseForFolder.h"
#include "common/modListView.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"
#include "platform/office/Workbook.h"

#include <QFile>
#include <QLabel>

#include <zip.h>

using namespace palvo;
using namespace palvo::test;

namespace {

// Gives each test a list with three columns, a program folder of its own and a recording opener,
// so no spreadsheet program is started.
class ListViewExport : public ScriptedDialogsTest {
protected:
    void SetUp() override
    {
        setSpreadsheetOpener([this](const QString& path) {
            opened << path;
            return openerAnswers;
        });
        list.addColumnHeader(QStringLiteral("ID"), 0);
        list.addColumnHeader(QStringLiteral("Name"));
        list.addColumnHeader(QStringLiteral("Amount"));
    }
    void TearDown() override
    {
        // The opener holds a pointer to this fixture and must be taken out before the fixture is
        // destroyed.
        setSpreadsheetOpener({});
        for (const QString& path : opened) {
            QFile::remove(path);
            // rmdir removes only an empty folder, so the workbook has to go first. For an export
            // that already cleaned up after itself both calls simply fail without harm.
            QDir().rmdir(QFileInfo(path).absolutePath());
        }
    }
    void row(const QString& id, const QString& name, const QString& amount)
    {
        // The identifier is the item's own text in the first column; sub-items count from 1, so 1
        // is the name and 2 the amount.
        forms::ListItem item = list.addItem(id);
        item.setSubItems(1, name);
        item.setSubItems(2, amount);
    }
    TempProgramFolder programFolder;
    forms::ListView list;
    QStringList opened;
    // False plays a computer on which no program opens spreadsheet files.
    bool openerAnswers = true;
};

class Banding : public ScriptedDialogsTest {
protected:
    void SetUp() override
    {
        list.addColumnHeader(QStringLiteral("Name"));
        for (const char* name : {"A", "B", "C"})
            list.addItem(QString::fromLatin1(name));
        // The label lends its background as the band colour, so it must be set before any banding.
        forms::setBackColor(&picGrdClr, 0xF3F3ED);
        // Remembered before the first banding; the tests compare with it to see that the list's
        // own colour comes back.
        ownBase = list.palette().color(QPalette::Base);
    }
    long colour(QPalette::ColorRole role) const { return forms::toVbColour(list.palette().color(role)); }
    forms::ListView list;
    QLabel picGrdClr;
    QColor ownBase;
};

class FolderPicker : public ScriptedDialogsTest {};

// Reads one entry out of the workbook, which is a zip archive. A file that cannot be opened or an
// entry that is missing gives empty bytes, so a search in the result fails instead of crashing.
QByteArray part(const QString& path, const char* name)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QByteArray data;
    if (zip_file_t* f = zip_fopen(z, name, 0)) {
        char buffer[4096];
        zip_int64_t n;
        // zip_fread returns 0 at the end and a negative number on an error; both end the loop.
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
            data.append(buffer, qsizetype(n));
        zip_fclose(f);
    }
    // Closes the archive without writing anything back.
    zip_discard(z);
    return data;
}

} // namespace

TEST_F(ListViewExport, TheWorkbookHoldsTitleHeadersAndRows)
{
    row(QStringLiteral("11"), QStringLiteral("Bible"), QStringLiteral("1234.50"));
    row(QStringLiteral("12"), QStringLiteral("Hymns"), QStringLiteral(" -1,23,456.00"));
    row(QStringLiteral("13"), QStringLiteral("007"), QString());
    ExportListViewToExcel(&list, QStringLiteral("LIST OF BOOKS"));
    ASSERT_EQ(opened.size(), 1);
    // The title becomes the file name, and the check below it keeps the temporary copy out of the
    // user's home folder.
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/LIST OF BOOKS.xlsx")));
    EXPECT_FALSE(opened[0].startsWith(QDir::homePath()));

    const office::Workbook book = office::ReadWorkbook(opened[0]);
    ASSERT_EQ(book.sheets.size(), 1);
    const office::Sheet& s = book.sheets[0];
    EXPECT_EQ(s.cell(1, 1), QVariant(QStringLiteral("LIST OF BOOKS")));
    // The layout is fixed: title in row 1, row 2 empty, headers in row 3, data from row 4.
    EXPECT_FALSE(s.cell(2, 1).isValid());
    EXPECT_EQ(s.cell(3, 1), QVariant(QStringLiteral("Name")));
    EXPECT_EQ(s.cell(3, 2), QVariant(QStringLiteral("Amount")));
    EXPECT_FALSE(s.cell(3, 3).isValid());   // the first column stays out
    EXPECT_EQ(s.cell(4, 1), QVariant(QStringLiteral("Bible")));
    EXPECT_EQ(s.cell(4, 2), QVariant(1234.5));
    // Amounts become numbers even with Indian grouping and a leading blank: the text -1,23,456.00
    // arrives as -123456.
    EXPECT_EQ(s.cell(5, 2), QVariant(-123456.0));
    EXPECT_EQ(s.cell(6, 1), QVariant(QStringLiteral("007")));   // a leading zero stays text
    // Three rows above the data and three items make 6; three columns less the first make 2.
    EXPECT_EQ(s.lastRow(), 6);
    EXPECT_EQ(s.lastColumn(), 2);
    // This shows only that the workbook defines a bold font, not which cells use it.
    EXPECT_TRUE(part(opened[0], "xl/styles.xml").contains("<b/>"));
}

TEST_F(ListViewExport, EmptyListsAndSingleColumns)
{
    // The list has headers but no items, so no workbook is made and the opener is not called.
    ExportListViewToExcel(&list, QStringLiteral("EMPTY"));
    EXPECT_TRUE(opened.isEmpty());

    forms::ListView narrow;
    narrow.addColumnHeader(QStringLiteral("ID"));
    narrow.addItem(QStringLiteral("1"));
    // This title has 42 characters, more than the 31 Excel allows for a sheet name, yet the first
    // cell must hold all of it.
    ExportListViewToExcel(&narrow, QStringLiteral("BOOKS ISSUED FROM 01-04-2023 TO 31-03-2024"));
    ASSERT_EQ(opened.size(), 1);
    const office::Sheet s = office::ReadWorkbook(opened[0]).sheets[0];
    EXPECT_EQ(s.cell(1, 1), QVariant(QStringLiteral("BOOKS ISSUED FROM 01-04-2023 TO 31-03-2024")));
    // The only column is the one that stays out, so nothing follows the title.
    EXPECT_EQ(s.lastRow(), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Without a spreadsheet program the workbook is saved where the user says
// (the dialog starts in the program folder's Exports under the list's title),
// a plain note names it, and no temporary copy is left; Cancel keeps nothing.
TEST_F(ListViewExport, NoSpreadsheetProgramAsksWhereToSaveAndSaysWhere)
{
    row(QStringLiteral("1"), QStringLiteral("Bible"), QStringLiteral("5"));
    openerAnswers = false;
    // The name is chosen without an extension; the export adds .xlsx, as the note and the file
    // read below show.
    const QString chosen = programFolder.file(QStringLiteral("Exports/books"));
    // The two answers match the two boxes in order: the save dialog first, then the note.
    boxes.fileName(chosen);
    boxes.answer(vb::vbOK);
    ExportListViewToExcel(&list, QStringLiteral("LIST OF BOOKS"));
    ASSERT_EQ(boxes.boxes().size(), 2);
    const ShownBox ask = boxes.boxes()[0];
    EXPECT_EQ(ask.kind, ShownBox::SaveFile);
    EXPECT_EQ(ask.defaultText, programFolder.file(QStringLiteral("Exports/LIST OF BOOKS.xlsx")));
    EXPECT_EQ(ask.filter, QStringLiteral("Excel Workbooks (*.xlsx)"));
    const ShownBox note = boxes.last();
    EXPECT_EQ(note.text, QStringLiteral("No program is set up to open spreadsheet files, so the workbook was saved as\r")
                             + chosen + QStringLiteral(".xlsx"));
    EXPECT_EQ(note.icon(), vb::vbInformation);
    EXPECT_EQ(office::ReadWorkbook(chosen + QStringLiteral(".xlsx")).sheets[0].cell(4, 1), QVariant(QStringLiteral("Bible")));
    // The opener was tried once with the temporary copy; only its refusal led to the dialog.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(opened[0]).absolutePath()));   // no temporary folder left

    boxes.clear();
    // An empty file name plays Cancel. The single box counted below is the dialog itself, so no
    // note followed.
    boxes.fileName(QString());
    ExportListViewToExcel(&list, QStringLiteral("LIST OF BOOKS"));
    EXPECT_EQ(boxes.boxes().size(), 1);
    // The earlier workbook is still the only file, so the cancelled export wrote nothing here.
    EXPECT_EQ(QDir(programFolder.file(QStringLiteral("Exports"))).entryList(QDir::Files), QStringList{"books.xlsx"});
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(opened[1]).absolutePath()));
}

// Texts a workbook cannot hold as they are read back from the export as
// near as it can: NUL and U+FFFF as U+FFFD, a literal escape unchanged.
TEST_F(ListViewExport, UnusualTextsReadBackFromTheWorkbook)
{
    // In a workbook _x0041_ is the escape for the letter A. Unless the export escapes the text
    // itself, it would read back as A.
    row(QStringLiteral("1"), QStringLiteral("St") + QChar(u'\0') + QStringLiteral("Mark"), QStringLiteral("_x0041_"));
    row(QStringLiteral("2"), QStringLiteral("end") + QChar(char16_t(0xFFFF)), QStringLiteral("x"));
    ExportListViewToExcel(&list, QStringLiteral("LIST OF BOOKS"));
    ASSERT_EQ(opened.size(), 1);
    const office::Sheet s = office::ReadWorkbook(opened[0]).sheets[0];
    EXPECT_EQ(s.cell(4, 1).toString(), QStringLiteral("St\uFFFDMark"));
    EXPECT_EQ(s.cell(4, 2).toString(), QStringLiteral("_x0041_"));
    EXPECT_EQ(s.cell(5, 1).toString(), QStringLiteral("end\uFFFD"));
}

TEST_F(ListViewExport, AModelListGivesTheSameWorkbook)
{
    // The cells lie row after row, three to a row: row 1, column 1 is index 1 * 3 + 1 = 4, the
    // text 007.
    const QStringList cells = {QStringLiteral("11"), QStringLiteral("Bible"), QStringLiteral("1234.50"),
                               QStringLiteral("12"), QStringLiteral("007"), QString()};
    forms::ModelListView model;
    ExportListViewToExcel(&model, QStringLiteral("EMPTY"));
    EXPECT_TRUE(opened.isEmpty());
    model.addColumnHeader(QStringLiteral("ID"), 0);
    model.addColumnHeader(QStringLiteral("Name"), 1500);
    model.addColumnHeader(QStringLiteral("Amount"), 1500, forms::ModelListView::lvwColumnRight);
    // The function refers to cells instead of copying it, so cells is declared before the model
    // and outlives it.
    model.lines()->setRows(2, [&](int r, int c) { return cells[r * 3 + c]; });
    for (int r = 0; r < 2; ++r)
        row(cells[r * 3], cells[r * 3 + 1], cells[r * 3 + 2]);

    ExportListViewToExcel(&model, QStringLiteral("RECEIPT BOOK"));
    ExportListViewToExcel(&list, QStringLiteral("RECEIPT BOOK"));
    ASSERT_EQ(opened.size(), 2);
    const office::Sheet fromModel = office::ReadWorkbook(opened[0]).sheets[0];
    const office::Sheet fromWidgets = office::ReadWorkbook(opened[1]).sheets[0];
    EXPECT_EQ(fromModel.cell(1, 1), QVariant(QStringLiteral("RECEIPT BOOK")));
    EXPECT_EQ(fromModel.cell(3, 1), QVariant(QStringLiteral("Name")));
    EXPECT_EQ(fromModel.cell(4, 2), QVariant(1234.5));
    EXPECT_EQ(fromModel.cell(5, 1), QVariant(QStringLiteral("007")));
    // Both sizes must agree first, because the loops run over the model's bounds and would miss
    // extra rows or columns in the other sheet.
    ASSERT_EQ(fromModel.lastRow(), fromWidgets.lastRow());
    ASSERT_EQ(fromModel.lastColumn(), fromWidgets.lastColumn());
    for (int r = 1; r <= fromModel.lastRow(); ++r)
        for (int c = 1; c <= fromModel.lastColumn(); ++c)
            EXPECT_EQ(fromModel.cell(r, c), fromWidgets.cell(r, c)) << r << "," << c;
}

TEST_F(Banding, EverySecondRowTakesThePictureColour)
{
    // A colour of -1 means the label's background is used. False bands the even rows through
    // AlternateBase, true the odd rows through Base.
    BandListViewRows(&list, &picGrdClr, false, -1);
    EXPECT_TRUE(list.alternatingRowColors());
    EXPECT_EQ(colour(QPalette::AlternateBase), 0xF3F3ED);   // rows 2, 4 ...
    EXPECT_EQ(list.palette().color(QPalette::Base), ownBase);
    EXPECT_TRUE(picGrdClr.isHidden());
    BandListViewRows(&list, &picGrdClr, false, -1);   // again: no drift
    EXPECT_EQ(colour(QPalette::AlternateBase), 0xF3F3ED);
    EXPECT_EQ(forms::toVbColour(picGrdClr.palette().color(picGrdClr.backgroundRole())), 0xF3F3ED);

    BandListViewRows(&list, &picGrdClr, true, 0x00FFFF);   // rows 1, 3 ... in a colour of the caller's
    EXPECT_EQ(colour(QPalette::Base), 0x00FFFF);
    // With the odd rows banded the even ones must show the list's own colour, so the two palette
    // roles change places.
    EXPECT_EQ(list.palette().color(QPalette::AlternateBase), ownBase);
    // The caller's colour is also left on the label, so a later call with -1 would pick it up.
    EXPECT_EQ(forms::toVbColour(picGrdClr.palette().color(picGrdClr.backgroundRole())), 0x00FFFF);

    // Base still holds the band colour from the call before. An empty list must switch banding off
    // and get its original colour back.
    list.clearItems();
    BandListViewRows(&list, &picGrdClr, false, -1);
    EXPECT_FALSE(list.alternatingRowColors());
    EXPECT_EQ(list.palette().color(QPalette::Base), ownBase);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FolderPicker, PathsAndFlags)
{
    long flags = 0;
    // An empty folder name plays Cancel, and the caller gets an empty text.
    boxes.folder(QString());
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Please select a folder"), flags), QString());
    // The flags are passed by reference and a 0 comes back as 1, while the 5 below comes back
    // unchanged.
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(boxes.last().kind, ShownBox::Folder);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Please select a folder"));

    flags = 5;
    boxes.folder(QStringLiteral("/srv/backups/"));
    // The slash at the end is cut off, except for the root folder, where it is the whole path.
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Please Select a Folder"), flags), QStringLiteral("/srv/backups"));
    EXPECT_EQ(flags, 5);
    boxes.folder(QStringLiteral("/"));
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Please select a folder")), QStringLiteral("/"));
}
