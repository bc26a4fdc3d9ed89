/*
 * Shows reports whose design file and staging table are named at run time, and turns drawn pages
 * into plain text. For the first, the file and table go through two session values and report
 * number 1001, or straight into OpenExternalReport. The tests then check the rows, pictures, fonts
 * and message boxes that come out. For the second, ShowReportByNumberText fills the viewer's text
 * pages, which can be saved to a file. The last test calls textPages on a document built by hand,
 * without any window.
 */
#include "ReportsFixture.h"

#include "platform/report/Layout.h"
#include "reports/ReportDesigns.h"
#include "reports/ReportSections.h"
#include "reports/TextPages.h"

#include <cmath>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::reports;

namespace {

class ExternalReport : public ReportsTest {
protected:
    // The two session values are set before show(1001), because the number alone does not say
    // which file or table is meant. The table defaults to Printing.
    frmCRViewer* showFile(const QString& file, const QString& table = QStringLiteral("Printing"))
    {
        session().ExternalReportFile = file;
        session().ExternalReportTable = table;
        return show(1001);
    }
    // The colours of the pictures the document draws, in order; "none" for
    // a row whose picture stayed empty is not drawn at all.
    static QStringList pictureColours(const report::Document& doc)
    {
        QStringList out;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const report::Element& e : doc.page(p).elements)
                if (e.kind == report::Element::Image)
                    out << e.image.pixelColor(2, 2).name();
        return out;
    }
};

} // namespace

TEST_F(ExternalReport, AFileInTheReportsFolderFedFromTheCompanyListStaging)
{
    writeDesign(QStringLiteral("PurchaseRegister"), QStringLiteral("PURCHASE REGISTER"),
                {QStringLiteral("T1"), QStringLiteral("N1")});
    // Both databases get a table named Printing with different texts, so the text shown tells
    // which of them was read.
    stage(companyList(), QStringLiteral("Printing"),
          {{{QStringLiteral("c1"), QStringLiteral("St Mark Church")}, {QStringLiteral("T1"), QStringLiteral("Bill 17")},
            {QStringLiteral("N1"), 820}}});
    // The organisation's Printing is not read.
    stage(org(), QStringLiteral("Printing"), {{{QStringLiteral("T1"), QStringLiteral("organisation row")}}});
    frmCRViewer* v = showFile(QStringLiteral("Reports\\PurchaseRegister.rpt"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->CRViewer1->zoom(), 115);
    const QString text = shownText();
    // The church name comes from c1, which was not in the column list given to writeDesign: the
    // design it writes prints that column as well.
    EXPECT_TRUE(containsInOrder(text, {"PURCHASE REGISTER", "St Mark Church", "Bill 17", "820"}));
    EXPECT_FALSE(text.contains(QStringLiteral("organisation row")));
    // The shared values are only read.
    EXPECT_EQ(session().ReportNumber, 1001);
    EXPECT_EQ(session().ExternalReportFile, QStringLiteral("Reports\\PurchaseRegister.rpt"));

    // An empty staging table still opens the report.
    stage(companyList(), QStringLiteral("Printing"), {});
    v = showFile(QStringLiteral("Reports\\PurchaseRegister.rpt"));
    // With no rows the report still has its one page, unlike the refused files of the next test,
    // which leave zero pages.
    EXPECT_EQ(v->CRViewer1->pageCount(), 1);
}

TEST_F(ExternalReport, AMissingOrOutsideFileOrAnUnknownTableIsReportedOnceAndShowsNothing)
{
    writeDesign(QStringLiteral("AdmissionForm"), QStringLiteral("ADMISSION"), {QStringLiteral("T1")});
    // Each case pairs a file and a table with the start of the box it must bring. Number 53 is for
    // a file that is not there, 75 for a path that climbs, starts at the root or names a drive,
    // and 3078 for a table name that is not accepted. In the last two cases the file is good, so
    // the table alone causes the box.
    const struct {
        const char* file;
        const char* table;
        const char* box;
    } cases[] = {
        {"Reports\\Missing.rpt", "Printing", "Info No. : 53"},
        {"..\\AdmissionForm.rpt", "Printing", "Info No. : 75"},
        {"\\AdmissionForm.rpt", "Printing", "Info No. : 75"},
        {"C:\\AdmissionForm.rpt", "Printing", "Info No. : 75"},
        {"AdmissionForm.rpt", "Company", "Info No. : 3078"},
        {"AdmissionForm.rpt", "Printing; Delete From Design", "Info No. : 3078"},
    };
    for (const auto& c : cases) {
        // Clearing first makes the count below cover this case only. The answer has to be waiting
        // before the report is shown, since the box comes up during that call.
        boxes.clear();
        boxes.answer(vb::vbOK);
        frmCRViewer* v = showFile(QString::fromLatin1(c.file), QString::fromLatin1(c.table));
        ASSERT_TRUE(v) << c.file;
        // This must stop the test when it fails, because last() on the next line needs a box to
        // read.
        ASSERT_EQ(boxes.boxes().size(), 1) << c.file;
        EXPECT_TRUE(boxes.last().text.startsWith(QString::fromLatin1(c.box))) << boxes.last().text.toStdString();
        EXPECT_EQ(v->CRViewer1->pageCount(), 0) << c.file;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The same file, properly named, opens.
    boxes.clear();
    // The name works without the Reports folder in front of it, just as PurchaseRegister opened
    // with it in the test before.
    EXPECT_EQ(showFile(QStringLiteral("AdmissionForm.rpt"))->CRViewer1->pageCount(), 1);
}

TEST_F(ExternalReport, EachRowStartsFromTheDefaultPictureThenTakesItsOwn)
{
    writePicture(QStringLiteral("Bar/ck99.gif"), Qt::red);
    writePicture(QStringLiteral("Bar/blue.png"), Qt::blue);
    writePicture(QStringLiteral("green.png"), Qt::green);   // outside Bar: never reached through T45
    // The detail band names rowPicture as its onFormat step, and the picture item has no file of
    // its own, so what it shows is settled row by row.
    const QString json = QStringLiteral(R"({ "palvoReport": 1, "name": "Cards",
  "detail": { "height": 12, "onFormat": "rowPicture", "items": [
    { "kind": "field", "rect": [0, 0, 60, 6], "column": "T1" },
    { "kind": "picture", "name": "picVavu", "rect": [70, 0, 10, 10] } ] } })");
    // The file on disk is Cards.json while the request below asks for Cards.rpt: the design is
    // found by its base name.
    writeFile(QStringLiteral("Reports/Cards.json"), json.toUtf8());
    auto row = [](const char* name, const QVariant& picture) -> Cells {
        return {{QStringLiteral("T1"), QString::fromLatin1(name)}, {QStringLiteral("T45"), picture}};
    };
    // Six rows give four pictures. "own" and "own again" are blue, "blank" and "null" keep the red
    // default, and "missing" and "climbing" draw nothing. A green entry would mean that the
    // climbing name had been followed out of Bar.
    stage(companyList(), QStringLiteral("Printing"),
          {row("own", QStringLiteral("blue.png")), row("blank", QString()), row("null", vb::Null()),
           row("missing", QStringLiteral("gone.png")), row("climbing", QStringLiteral("..\\green.png")),
           row("own again", QStringLiteral("blue.png"))});
    frmCRViewer* v = showFile(QStringLiteral("Cards.rpt"));
    ASSERT_TRUE(v->CRViewer1->document());
    // A name that cannot be loaded leaves the row without a picture, and
    // no row keeps the picture of the row before it.
    EXPECT_EQ(pictureColours(*v->CRViewer1->document()),
              QStringList({"#0000ff", "#ff0000", "#ff0000", "#0000ff"}));
    // A picture that cannot be loaded is passed over without a message, unlike a design file that
    // cannot be opened.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ExternalReport, TheFontOverrideChangesOnlyTheListedFieldsOfTheNamedSections)
{
    // T1 stands in two bands, once more as the words of a text item, and the second field is
    // written "t2". Each of these differs from the listed detail field T1 in a single respect:
    // band, kind or letter case.
    writeFile(QStringLiteral("Reports/Fonts.json"), QByteArray(R"({ "palvoReport": 1, "name": "Fonts",
  "pageHeader": { "height": 6, "items": [ { "kind": "field", "rect": [0, 0, 40, 6], "column": "T1" } ] },
  "detail": { "height": 6, "items": [
    { "kind": "field", "rect": [0, 0, 40, 6], "column": "T1" },
    { "kind": "field", "rect": [50, 0, 40, 6], "column": "t2" },
    { "kind": "text", "rect": [100, 0, 40, 6], "text": "T1" } ] } })"));
    sys::SetSetting(QStringLiteral("ReportOverrideFont"), QStringLiteral("DejaVu Serif"));
    // Number 0 opens the window without a report, so that OpenExternalReport can be called
    // directly with arguments of the test's choosing.
    frmCRViewer* v = show(0);
    // The section is named "Details" here although the design file calls the band "detail". The
    // list in the last argument holds the fields whose font may change.
    ASSERT_TRUE(v->OpenExternalReport(QStringLiteral("Fonts.rpt"), QStringLiteral("Printing"), QStringLiteral("Details"),
                                      QString(), {QStringLiteral("T1"), QStringLiteral("T2")}));
    // This reference is used only up to the next OpenExternalReport; after that the design is read
    // through the window again.
    const report::Design& d = *v->ExternalReport;
    EXPECT_EQ(d.detail.items[0].font.family, QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(d.detail.items[1].font.family.isEmpty());   // "t2" differs in case
    EXPECT_TRUE(d.detail.items[2].font.family.isEmpty());   // not a field
    EXPECT_TRUE(d.pageHeader.items[0].font.family.isEmpty());

    // With no section names, as the dispatch passes them, nothing changes.
    ASSERT_TRUE(v->OpenExternalReport(QStringLiteral("Fonts.rpt"), QStringLiteral("Printing")));
    // The font setting is still in force at this point, so it is the absent section name that
    // leaves the family empty.
    EXPECT_TRUE(v->ExternalReport->detail.items[0].font.family.isEmpty());
    sys::SetSetting(QStringLiteral("ReportOverrideFont"), QVariant());

    // Starts at 0 so that a call which throws nothing fails the check below. The design has no
    // group, so "GH1" names no section in it, and the error is 9, Visual Basic's subscript out of
    // range.
    long number = 0;
    try {
        v->OpenExternalReport(QStringLiteral("Fonts.rpt"), QStringLiteral("Printing"), QStringLiteral("GH1"));
    } catch (const vb::Error& e) {
        number = e.Number();
    }
    EXPECT_EQ(number, 9);
}

TEST_F(ExternalReport, TheTextDispatchShowsPlainTextPagesThatSaveAsAFile)
{
    // The amounts are given as numbers of different length, 1500.0 and 25.5, so that the alignment
    // of the formatted texts can be checked.
    stage(org(), QStringLiteral("Printing"),
          {{{QStringLiteral("c1"), QStringLiteral("St Mark Church")}, {QStringLiteral("T16"), QStringLiteral("Day Book")},
            {QStringLiteral("T1"), QStringLiteral("Cash A/c")}, {QStringLiteral("N1"), 1500.0}},
           {{QStringLiteral("c1"), QStringLiteral("St Mark Church")}, {QStringLiteral("T16"), QStringLiteral("Day Book")},
            {QStringLiteral("T1"), QStringLiteral("Rent")}, {QStringLiteral("N1"), 25.5}}});
    stage(org(), QStringLiteral("Printing2"), {{{QStringLiteral("T1"), QStringLiteral("party wise")}}});
    frmCRViewer* v = show(0);
    // The save button stays hidden until there are text pages to save; it is checked again after
    // the text has been shown.
    EXPECT_FALSE(v->cmdSaveText->isVisible());
    session().ReportNumber = 9;
    v->ShowReportByNumberText();
    ASSERT_EQ(v->textPages().size(), 1);
    const QStringList lines = v->textPages().front().split(u'\n');
    // The heading, then the rows with their amounts ending in one column.
    EXPECT_TRUE(containsInOrder(v->textPages().front(), {"St Mark Church", "Day Book", "Cash A/c", "1,500.00", "Rent", "25.50"}));
    // -1 means not found. The two assertions after the loop stop the test before either value is
    // used as an index.
    int cashLine = -1, rentLine = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QStringLiteral("Cash A/c")))
            cashLine = i;
        if (lines[i].contains(QStringLiteral("Rent")))
            rentLine = i;
    }
    ASSERT_GE(cashLine, 0);
    ASSERT_EQ(rentLine, cashLine + 1);
    // Adds the length of each text to its start: 8 characters for 1,500.00 and 5 for 25.50. If the
    // first started at column 60 it would end at 68, and the second would have to start at 63.
    EXPECT_EQ(lines[cashLine].indexOf(QStringLiteral("1,500.00")) + 8, lines[rentLine].indexOf(QStringLiteral("25.50")) + 5);
    EXPECT_TRUE(v->cmdSaveText->isVisible());
    EXPECT_EQ(v->CRViewer1->zoom(), 115);
    // What the viewer shows, and so prints, is that text.
    EXPECT_TRUE(containsInOrder(shownText(), {"Cash A/c", "1,500.00", "Rent", "25.50"}));

    const QString file = out.filePath(QStringLiteral("daybook.txt"));
    // The file name is handed over before the click, because the save dialog asks for it while the
    // click is being handled.
    boxes.fileName(file);
    click(v->cmdSaveText);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains("Cash A/c"));
    EXPECT_TRUE(bytes.contains("\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));   // every line break is CR LF

    // 116 reads Printing2; a number the text list does not hold leaves the report.
    session().ReportNumber = 116;
    v->ShowReportByNumberText();
    EXPECT_TRUE(v->textPages().join(u'\n').contains(QStringLiteral("party wise")));
    // The pages of 116 are still held when 163 is asked for, so finding "party wise" again shows
    // that the request did not clear them.
    session().ReportNumber = 163;
    v->ShowReportByNumberText();
    EXPECT_TRUE(v->textPages().join(u'\n').contains(QStringLiteral("party wise")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(TextPages, TextsKeepTheirColumnsAndNeverWriteOverEachOther)
{
    // Positions are in millimetres on a 210 by 297 page, and each rectangle below is given as
    // left, top, width, height.
    report::Document doc;
    doc.pageSize = QSizeF(210, 297);
    doc.pages.resize(1);
    auto text = [&](QRectF r, const char* t, int align = Qt::AlignLeft) {
        report::Element e;
        e.kind = report::Element::Text;
        e.rect = r;
        e.text = QString::fromLatin1(t);
        e.align = quint8(align);
        doc.pages[0].elements.push_back(e);
    };
    text({10, 10, 40, 5}, "Account");
    text({60, 10, 30, 5}, "1,500.00", Qt::AlignRight);
    // This box starts at 14 mm, before the one above it ends at 15. The two must still become
    // separate lines of text.
    text({10, 14, 40, 5}, "A long name running past its box");   // rows closer than a line
    // The amount's box starts at 40 mm, inside the box of the long name. The name is not cut; the
    // amount is moved to one space after it.
    text({40, 14, 20, 5}, "25.50", Qt::AlignRight);
    report::Element rule;
    rule.kind = report::Element::Line;
    // A line element carries its two end points in its rectangle, so a level rule has no height.
    rule.rect = QRectF(QPointF(10, 22), QPointF(90, 22));
    doc.pages[0].elements.push_back(rule);
    const QStringList lines = textPages(doc).front().split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Account")));
    // Turns millimetres into character columns, rounded to the nearest. The leftmost element
    // stands at 10 mm and becomes column 0, which is why cell(10) is taken off each expected
    // position.
    const auto cell = [](double mm) { return int(std::lround(mm / kTextCellWidth)); };
    EXPECT_EQ(lines[0].indexOf(QStringLiteral("1,500.00")) + 8, cell(90) - cell(10));   // ends at 90 mm
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("A long name running past its box 25.50")));
    // The rule becomes dashes across its full width, from 10 to 90 mm, and is the last line
    // because nothing lies below it.
    EXPECT_EQ(lines.back(), QString(cell(90) - cell(10), u'-'));
}
