/*
 * Opens two report windows by form name and checks which picture file reaches the drawn page.
 * SetUp writes three pictures of different colours and a card design. Each test then puts rows
 * where its window reads them, opens the form, lets settle() run and inspects the resulting
 * document. Pictures are told apart by the colour of one pixel, texts by reading the document back
 * as PDF. The second test also follows the barcode database connection through opening and
 * closing.
 */
#include "ReportsFixture.h"

#include "reports/frmReport.h"

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::reports;

namespace {

class CatalogueWindows : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before files are written.
        if (IsSkipped())
            return;
        // The two files named ck99.gif differ in colour: red in a result means the one in the
        // program folder was drawn, yellow would mean the one in Bar.
        writePicture(QStringLiteral("ck99.gif"), Qt::red);
        writePicture(QStringLiteral("Bar/ck99.gif"), Qt::yellow);
        writePicture(QStringLiteral("Photos/blue.png"), Qt::blue);
        // One card per row: a group on T1 whose header holds the picture;
        // its fifth item is the number that says the row has its own picture.
        writeFile(QStringLiteral("Reports/IdentityCard.json"), QByteArray(R"({ "palvoReport": 1, "name": "IdentityCard",
  "groups": [ { "column": "T1", "header": { "height": 14, "items": [
      { "kind": "field", "rect": [0, 0, 60, 6], "column": "T1" },
      { "kind": "text", "rect": [0, 6, 20, 6], "text": "Card" },
      { "kind": "line", "from": [0, 13], "to": [100, 13] },
      { "kind": "box", "rect": [65, 0, 14, 12] },
      { "kind": "field", "rect": [30, 6, 20, 6], "column": "N1" },
      { "kind": "picture", "name": "picVavu", "rect": [66, 1, 12, 10] },
      { "kind": "field", "name": "dao.M1", "rect": [0, 0, 1, 1], "column": "M1" } ] } } ],
  "pageFooter": { "height": 12, "items": [
      { "kind": "picture", "name": "picVavu", "rect": [66, 1, 10, 10] },
      { "kind": "field", "name": "adoFileName", "rect": [0, 0, 60, 6], "column": "T45" } ] },
  "detail": { "height": 0 } })"));
    }
    // Lists one colour per drawn image, in page order. A picture that stayed empty adds no entry,
    // so the list can be shorter than the number of rows.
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

TEST_F(CatalogueWindows, CompanyListCatalogueTakesEachRowsPictureFromItsFullPath)
{
    const QString blue = programFolder.file(QStringLiteral("Photos/blue.png"));
    auto card = [](const char* name, double own, const QVariant& path) -> Cells {
        return {{QStringLiteral("T1"), QString::fromLatin1(name)}, {QStringLiteral("N1"), own}, {QStringLiteral("M1"), path}};
    };
    // Five rows give four colours: blue for the first, red for the zero mark, nothing for the
    // empty path, then red for the Null path and for the file that does not exist.
    stage(companyList(), QStringLiteral("Printing"),
          {card("own picture", 1, blue), card("zero mark", 0, blue), card("no path", 1, QString()),
           card("null path", 1, vb::Null()), card("gone photo", 1, programFolder.file(QStringLiteral("Photos/gone.png")))});
    auto* w = dynamic_cast<frmReport*>(forms::openForm(QStringLiteral("frmReport")));
    settle();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), QStringLiteral("Catalogue"));
    ASSERT_TRUE(w->CRViewer1->document());
    // The path is used as it stands; a row with the flag 0 or a file that
    // cannot be read (a Null path among them) keeps ck99.gif, an empty path
    // shows none.
    EXPECT_EQ(pictureColours(*w->CRViewer1->document()), QStringList({"#0000ff", "#ff0000", "#ff0000", "#ff0000"}));
    EXPECT_TRUE(containsInOrder(pdfText(*w->CRViewer1->document()),
                                {"own picture", "zero mark", "no path", "null path", "gone photo"}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(CatalogueWindows, BarcodeCatalogueOpensAndClosesItsDatabase)
{
    QDir().mkpath(programFolder.file(QStringLiteral("BarDB")));
    {
        // The inner block lets go of the test's own handle on the database before the window opens
        // it.
        auto barcode = dao::CreateDatabase(programFolder.file(QStringLiteral("BarDB/dbVavu.mdb")));
        barcode->Execute(QStringLiteral("Create Table Vavu (T1 Text(50), N1 Double, M1 Memo, T45 Text(255))"));
        // The path goes into T45 while N1 is 0 and M1 is not filled, so a blue picture can only
        // have come through T45.
        barcode->Execute(QStringLiteral("Insert Into Vavu (T1, N1, T45) Values ('item one', 0, ?)"),
                         {programFolder.file(QStringLiteral("Photos/blue.png"))});
    }
    auto* w = dynamic_cast<frmReport1*>(forms::openForm(QStringLiteral("frmReport1")));
    settle();
    ASSERT_TRUE(w);
    EXPECT_TRUE(connections().BarcodeConnection);
    ASSERT_TRUE(w->CRViewer1->document());
    EXPECT_EQ(w->CRViewer1->zoom(), report::ReportViewer::kMinZoom);
    EXPECT_TRUE(pictureColours(*w->CRViewer1->document()).contains(QStringLiteral("#0000ff")));
    w->Unload();
    // The connection is looked at only after pending events have run, since the window may finish
    // closing in them.
    settle();
    EXPECT_FALSE(connections().BarcodeConnection);

    // Without its database it shows no message at all.
    QFile::remove(programFolder.file(QStringLiteral("BarDB/dbVavu.mdb")));
    // The first window was unloaded above, so this opening has to look for the database again and
    // finds the file gone.
    w = dynamic_cast<frmReport1*>(forms::openForm(QStringLiteral("frmReport1")));
    settle();
    ASSERT_TRUE(w);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
