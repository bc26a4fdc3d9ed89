/*
 * Checks the catalogue of report numbers and the window that shows a report by its number. The
 * catalogue says which design and which staging table belong to a number. A window test stages
 * rows, sets the number through show() or the session, and reads the shown document back as text.
 * Several tests ask the same window for a second report, to see that design, rows and temporary
 * files of the first do not linger. Others cover empty tables, numbers without a design, the CSV
 * export and a full disk.
 */
#include "common/FormatValue.h"
#include "ReportsFixture.h"

#include "reports/ReportCatalogue.h"
#include "reports/ReportDesigns.h"

#include <QFile>
#include <QSet>

#include "support/FileSizeLimit.h"

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::reports;

namespace {

const QString kSt = QStringLiteral("St Mark Church");

// Builds one staged day book row. The amount goes into T4 as formatted text, "1,500.00" for 1500,
// so the CSV test below also shows that text being turned back into a plain number.
ReportsTest::Cells dayBookRow(const QString& account, double amount)
{
    // The columns the day book stages: the period, the line's texts as shown.
    return {{QStringLiteral("c1"), kSt}, {QStringLiteral("T16"), QStringLiteral("01-04-2023")},
            {QStringLiteral("T17"), QStringLiteral("31-03-2024")}, {QStringLiteral("T1"), QStringLiteral("02-05-2023")},
            {QStringLiteral("T3"), account}, {QStringLiteral("T4"), FormatIndianAmount(amount, 2, -1, 0, -1)},
            {QStringLiteral("N1"), 1.0}};
}

class ReportWindow : public ReportsTest {};

} // namespace

TEST(ReportCatalogue, NumbersDesignsAndTables)
{
    const auto& rows = reportCatalogue();
    EXPECT_EQ(rows.size(), 197u);
    QSet<QString> designs;
    int withoutDesign = 0, textBound = 0, textWithout = 0;
    // The external number is left out of the count of entries without a design, because its design
    // is named only when it is shown.
    for (const CatalogueEntry& e : rows) {
        if (e.hasDesign())
            designs.insert(e.design);
        else if (e.number != kExternalReportNumber)
            ++withoutDesign;
        // The conditional picks the counter itself, which is then increased. Entries outside the
        // text list are counted in neither.
        if (e.inTextList)
            (e.textDesign.isEmpty() ? textWithout : textBound)++;
    }
    // The 197 entries less the 14 without a design and the external one leave 182, which name 180
    // designs. The difference is the two shared pairs checked below, 41 with 42 and 627 with 802.
    EXPECT_EQ(designs.size(), 180);
    EXPECT_EQ(withoutDesign, 14);
    // Together 185 of the 197 entries are in the text list; 11 of those have no text design to
    // show.
    EXPECT_EQ(textBound, 174);
    EXPECT_EQ(textWithout, 11);

    // A number without an entry gives a null result, whether it is negative, zero, between two
    // entries or past the last.
    for (int gap : {-1, 0, 13, 37, 50, 613, 813, 1000, 1002, 32767})
        EXPECT_FALSE(findReport(gap)) << gap;
    EXPECT_EQ(findReport(41)->design, findReport(42)->design);
    EXPECT_EQ(findReport(627)->design, QStringLiteral("crtBillRegister"));
    EXPECT_EQ(findReport(802)->design, QStringLiteral("crtBillRegister"));
    EXPECT_EQ(findReport(116)->stagingTable(), QStringLiteral("Printing2"));
    EXPECT_EQ(findReport(52)->stagingTable(), QStringLiteral("FormVat2"));
    EXPECT_EQ(findReport(1001)->source, StagingSource::External);
    // The text list: twins, the five that pair otherwise, and the absent ones.
    EXPECT_EQ(findReport(9)->textDesign, QStringLiteral("crtDayBookDOS"));
    EXPECT_EQ(findReport(93)->textDesign, QStringLiteral("crtLedgerContinous2dos"));
    EXPECT_EQ(findReport(15)->textDesign, QStringLiteral("crtAccountStatement"));
    EXPECT_EQ(findReport(41)->textDesign, QStringLiteral("crtFormVat15"));
    for (int absent : {51, 52, 163, 629, 801, 802, 815, 1001})
        EXPECT_FALSE(findReport(absent)->inTextList) << absent;
    // Drops the leading "crt" and the trailing "DOS" and puts a space before each further capital.
    EXPECT_EQ(readableDesignName(QStringLiteral("crtDayBookDetailedDOS")), QStringLiteral("Day Book Detailed"));
}

TEST_F(ReportWindow, StagedRowsShownThroughTheirNumberAt115)
{
    stage(org(), QStringLiteral("Printing"), {dayBookRow(QStringLiteral("Cash A/c"), 1500), dayBookRow(QStringLiteral("Rent"), 250.5)});
    frmCRViewer* v = show(9);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Caption(), QStringLiteral("Day Book"));   // named by the report it shows
    EXPECT_EQ(v->CRViewer1->zoom(), 115);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Stops here if the rows did not arrive, before the longer text comparison.
    ASSERT_EQ(v->ReportRecordset->rowCount(), 2);
    // The day book's drawn design, found in Reports by its name.
    EXPECT_TRUE(containsInOrder(shownText(), {"St Mark Church", "DAY BOOK", "01-04-2023", "31-03-2024", "Cash A/c",
                                              "1,500.00", "Rent", "250.50"}));
    // The viewer fills the window.
    v->resize(700, 500);
    // The geometry is measured in the parent's coordinates, so being equal to the window's own
    // rectangle means that no margin is left on any side.
    EXPECT_EQ(v->CRViewer1->geometry(), v->rect());

    // Another design file for the name takes over.
    writeDesign(QStringLiteral("crtDayBook"), QStringLiteral("DRAWN DAY BOOK"), {QStringLiteral("T3"), QStringLiteral("T4")});
    // The file was written after the first showing, so this passes only if the design is looked up
    // again for the second.
    show(9);
    EXPECT_TRUE(containsInOrder(shownText(), {"DRAWN DAY BOOK", "St Mark Church", "Cash A/c", "1,500.00"}));
}

// The report window's CSV: the day book's own columns under their printed
// captions, amounts as numbers with a point; no letterhead and no period
// on each row, as the staging table has them.
TEST_F(ReportWindow, TheCsvHoldsTheBooksColumnsUnderTheirCaptions)
{
    stage(org(), QStringLiteral("Printing"), {dayBookRow(QStringLiteral("Cash A/c"), 1500), dayBookRow(QStringLiteral("Rent"), 123456.5)});
    frmCRViewer* v = show(9);
    ASSERT_TRUE(v);
    const QString path = programFolder.file(QStringLiteral("day book.csv"));
    // The export asks for a file name, so the name is made ready before exportCsv runs.
    boxes.fileName(path);
    ASSERT_TRUE(v->CRViewer1->exportCsv());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file starts with the three bytes of the UTF-8 byte order mark and ends its lines with CR
    // LF. Type, Credit and Narration were not staged and stay empty between their commas. 123456.5
    // is written as 123456.50, without the grouping that would add commas of its own.
    EXPECT_EQ(f.readAll().toStdString(), "\xEF\xBB\xBF"
                                         "Date,Type,Account,Debit,Credit,Narration\r\n"
                                         "02-05-2023,,Cash A/c,1500.00,,\r\n"
                                         "02-05-2023,,Rent,123456.50,,\r\n");
}

TEST_F(ReportWindow, AnEmptyStagingTableStillShowsItsDesign)
{
    // No rows are staged in this test. The title comes from the design alone, so the page is drawn
    // without data.
    writeDesign(QStringLiteral("crtLedger2"), QStringLiteral("LEDGER"), {QStringLiteral("T1")});
    frmCRViewer* v = show(10);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->CRViewer1->pageCount(), 1);
    EXPECT_TRUE(containsInOrder(shownText(), {"LEDGER"}));
}

TEST_F(ReportWindow, NumbersWithoutADesignOrOutsideTheCatalogueShowAnEmptyViewerAndNoBox)
{
    // A row is staged so that the empty viewers below cannot be put down to a lack of data.
    stage(org(), QStringLiteral("Printing"), {dayBookRow(QStringLiteral("Cash A/c"), 10)});
    // 0, 13 and 1002 are among the gaps checked in the catalogue test. The numbers from 4 onwards
    // stand for entries that have no design.
    for (int number : {0, 13, -4, 1002, 4, 131, 801, 814}) {
        frmCRViewer* v = show(number);
        ASSERT_TRUE(v) << number;
        EXPECT_EQ(v->CRViewer1->pageCount(), 0) << number;
        EXPECT_EQ(v->CRViewer1->zoom(), 115) << number;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << number;
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ReportWindow, SharedDesignsAreOneDesignObjectBoundAfreshToEachShowing)
{
    int built = 0;
    // Registers a design built in code and counts how often it is built. The function refers to a
    // local variable of this test, so the registration must not outlive it.
    registerReportDesign(QStringLiteral("crtFormVat15"), [&built] {
        ++built;
        report::Design d;
        d.name = QStringLiteral("crtFormVat15");
        d.pageHeader = report::band(8, {report::text({0, 0, 100, 6}, QStringLiteral("FORM VAT 15"))});
        d.detail = report::band(6, {report::field({0, 0, 100, 6}, QStringLiteral("T1"))});
        return d;
    });
    stage(org(), QStringLiteral("Printing"), {{{QStringLiteral("T1"), QStringLiteral("early rows")}}});
    frmCRViewer* v = show(41);
    ASSERT_TRUE(v);
    EXPECT_TRUE(containsInOrder(shownText(), {"FORM VAT 15", "early rows"}));
    // Keeps the address of the held design, to be compared after the other number has been shown.
    const report::Design* held = v->heldDesign(QStringLiteral("crtFormVat15"));
    ASSERT_TRUE(held);

    stage(org(), QStringLiteral("Printing"), {{{QStringLiteral("T1"), QStringLiteral("second rows")}}});
    session().ReportNumber = 42;
    // Asks the window itself for the next report, with only the session's number changed, so the
    // window and the designs it holds stay as they are.
    v->ShowReportByNumber();
    EXPECT_EQ(v->heldDesign(QStringLiteral("crtFormVat15")), held);
    // The builder ran once for two reports. The design is reused while the rows are read anew, as
    // the texts below confirm.
    EXPECT_EQ(built, 1);
    const QString text = shownText();
    EXPECT_TRUE(containsInOrder(text, {"FORM VAT 15", "second rows"}));
    EXPECT_FALSE(text.contains(QStringLiteral("early rows")));
    // An empty function takes the registration back before the counter it refers to goes out of
    // scope.
    registerReportDesign(QStringLiteral("crtFormVat15"), {});

    // 627 and 802 share crtBillRegister the same way.
    writeDesign(QStringLiteral("crtBillRegister"), QStringLiteral("BILL REGISTER"), {QStringLiteral("T1")});
    // The rows staged last are still in Printing, so both numbers must show "second rows" under
    // the new title.
    for (int number : {627, 802}) {
        session().ReportNumber = number;
        v->ShowReportByNumber();
        EXPECT_TRUE(containsInOrder(shownText(), {"BILL REGISTER", "second rows"})) << number;
    }
}

TEST_F(ReportWindow, Number116ReadsPrinting2AndFormVat2ReportsReadRowZero)
{
    stage(org(), QStringLiteral("Printing"), {{{QStringLiteral("T1"), QStringLiteral("from Printing")}}});
    stage(org(), QStringLiteral("Printing2"), {{{QStringLiteral("T1"), QStringLiteral("from Printing2")}}});
    // The comma makes show(116) run first and its result is dropped; the text is read afterwards.
    QString text = (show(116), shownText());
    EXPECT_TRUE(text.contains(QStringLiteral("from Printing2")));
    // The line break is part of the search because "from Printing" is also the beginning of "from
    // Printing2", which must be there.
    EXPECT_FALSE(text.contains(QStringLiteral("from Printing\n")));

    // Two rows are stored, but the report takes only the one with ID 0; the row count of 1 below
    // shows that the other is left out.
    org().Execute(QStringLiteral("Insert Into FormVat2 (FormVat2ID, FormVat2Name) Values (0, 'row zero')"));
    org().Execute(QStringLiteral("Insert Into FormVat2 (FormVat2ID, FormVat2Name) Values (1, 'row one')"));
    frmCRViewer* v = show(52);
    ASSERT_EQ(v->ReportRecordset->rowCount(), 1);
    EXPECT_EQ(v->ReportRecordset->value(0, QStringLiteral("FormVat2Name")).toString(), QStringLiteral("row zero"));

    // Without Printing2: one box with the database's error, no report.
    org().Execute(QStringLiteral("Drop Table Printing2"));
    // The box appears while the report is being opened, so its answer is queued before show().
    boxes.answer(vb::vbOK);
    v = show(116);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3078")));
    EXPECT_EQ(v->CRViewer1->pageCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ReportWindow, ASecondRequestShowsTheRequestedReportNotThePreviousOne)
{
    writeDesign(QStringLiteral("crtCashBook"), QStringLiteral("CASH BOOK"), {QStringLiteral("T1")});
    writeDesign(QStringLiteral("crtHandyCashBook"), QStringLiteral("HANDY BOOK"), {QStringLiteral("T1")});
    stage(org(), QStringLiteral("Printing"), {{{QStringLiteral("T1"), QStringLiteral("cash rows")}}});
    show(47);
    stage(org(), QStringLiteral("Printing"), {{{QStringLiteral("T1"), QStringLiteral("handy rows")}}});
    frmCRViewer* v = show(92);
    // The second report is shown in the window already open; no second window is made for it.
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCRViewer")).size(), 1);
    EXPECT_EQ(host->activeForm(), v);
    const QString text = shownText();
    EXPECT_TRUE(containsInOrder(text, {"HANDY BOOK", "handy rows"}));
    EXPECT_FALSE(text.contains(QStringLiteral("cash rows")));
    EXPECT_FALSE(text.contains(QStringLiteral("CASH BOOK")));

    // The close button closes the window.
    click(v->cmdClose);
    settle();
    EXPECT_FALSE(viewer());
}

// A long report's rows past the first are kept in a temporary file while the
// window shows them; the next request lets them go before it reads its own,
// and closing the window leaves no file behind. A temporary folder without
// room for them is said to be full.
TEST_F(ReportWindow, ALongReportsRowsLeaveNoTemporaryFileBehindAndAFullDiskIsSaid)
{
    // The temporary folder is moved to one that belongs to this test, so any file found in it was
    // left by the window.
    QTemporaryDir tmp;
    // Kept for the end of the test. A null value means that the variable was not set at all, which
    // is different from being set to nothing.
    const QByteArray was = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    {
        // The 12000 rows go in under one transaction, which has to be committed before the report
        // reads them. They are enough to make the recordset use its file, as the check of the
        // folder below shows.
        dao::Transaction tx(org());
        org().Execute(QStringLiteral("Delete From Printing"));
        for (int i = 0; i < 12000; ++i)
            org().Execute(QStringLiteral("Insert Into Printing (c1, T1, T3, T4, N1) Values (?, ?, ?, ?, ?)"),
                          {kSt, QStringLiteral("02-05-2023"), QStringLiteral("Account %1").arg(i), QStringLiteral("1,500.00"), 1.0});
        tx.Commit();
    }
    // Reads the folder again at each call, so the checks below see its state at that moment.
    const auto files = [&] { return QDir(tmp.path()).entryList(QDir::Files); };
    frmCRViewer* v = show(9);
    ASSERT_TRUE(v && v->ReportRecordset);
    ASSERT_EQ(v->ReportRecordset->rowCount(), 12000);
    // The name is remembered because the next request replaces the recordset, and its file must
    // then be gone.
    const QString first = v->ReportRecordset->spillFile();
    EXPECT_EQ(files(), QStringList{QFileInfo(first).fileName()}) << "the rows are all in memory";
    // The last row, read back from the file, on the page before the totals'.
    v->CRViewer1->lastPage();
    const int last = v->CRViewer1->currentPage();
    // The last two pages are joined, so the check does not depend on the last row and the totals
    // sharing a page.
    const QString end = (v->CRViewer1->document()->texts(last - 1) + v->CRViewer1->document()->texts(last)).join(u'\n');
    EXPECT_TRUE(end.contains(QStringLiteral("Account 11999"))) << end.toStdString();

    v->ShowReportByNumber();
    ASSERT_TRUE(v->ReportRecordset);
    EXPECT_FALSE(QFileInfo::exists(first));
    // One file is left after the second request, that of the new rows. Two would mean that the
    // first had been kept.
    EXPECT_EQ(files().size(), 1);

    click(v->cmdClose);
    settle();
    EXPECT_FALSE(viewer());
    EXPECT_EQ(files(), QStringList());

    // A temporary folder without room for them: the window says the disk is
    // full and shows no report.
    const QString full = QStringLiteral("The disk of the folder \"%1\" is full.").arg(QDir::toNativeSeparators(tmp.path()));
    boxes.answer(QStringLiteral("Info No. : 61\r\r") + full, vb::vbOK);
    {
        // Files may not grow past 65536 bytes while this object lives, so writing the rows fails
        // as it would on a full disk. The block ends the limit right after show(), before the
        // checks run.
        const FileSizeLimit limit(64 * 1024);
        v = show(9);
    }
    ASSERT_TRUE(v);
    EXPECT_EQ(v->CRViewer1->pageCount(), 0);
    click(v->cmdClose);
    settle();
    // The file begun before the failure must be gone as well.
    EXPECT_EQ(files(), QStringList());
    // Puts the variable back as it was found: removed if it had not been set, otherwise with its
    // former value.
    was.isNull() ? void(qunsetenv("TMPDIR")) : void(qputenv("TMPDIR", was));
}
