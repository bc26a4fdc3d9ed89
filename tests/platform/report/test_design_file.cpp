/*
 * Checks that a report design survives being written to JSON and read back, and that a bad design
 * file is refused with an error saying what is wrong and where. A design touching many settings
 * goes through designToJson and designFromJson, and is then compared as text, as laid-out pages
 * and by single fields. Other tests put files into the Reports folder of a temporary program
 * folder and load them by their .rpt names through loadExternalDesign. Formulas and format
 * handlers are code, so a file can hold only their names, and these must be registered before a
 * design using them is read.
 */
#include "ReportFixtures.h"

#include "platform/vb/Error.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>

namespace palvo::report {
namespace {

// A design that uses every kind of item and setting a file can hold.
Design fullDesign()
{
    registerFormula(QStringLiteral("test.accountCaption"), [](const Row& r) -> QVariant {
        return QStringLiteral("Account: ") + r.value(QStringLiteral("T1")).toString();
    });
    registerFormatHandler(QStringLiteral("test.noop"), [](BandFormat&) {});
    Design d = test::ledgerDesign();
    d.title = QStringLiteral("Ledger");
    d.page.orientation = QPageLayout::Landscape;
    d.font.family = QStringLiteral("DejaVu Serif");
    d.dateFormat = QStringLiteral("dd/mm/yyyy");
    // A fresh design does show its page header on the first page, so a setting lost on the way
    // through the file would come back as true.
    d.pageHeaderOnFirstPage = false;
    // The ledger fixture builds this caption from a bare lambda, which designToJson refuses. The
    // registered formula gives the same text and has a name to write.
    d.groups[0].header.items[0] = formula({0, 0, 128, 6}, QStringLiteral("test.accountCaption")).bold();
    d.groups[0].newPageBefore = true;
    d.groups[0].keepWithFirstRow = false;
    d.reportHeader = band(20, {box({0, 0, 128, 18}, 0.5, QColor(0xEE, 0xEE, 0xEE)),
                               picture({2, 2, 14, 14}, QStringLiteral("3.jpg")).named(QStringLiteral("logo")),
                               text({20, 2, 100, 8}, QStringLiteral("Ledger"), HAlign::Center).size(14).italic().underline().joined(),
                               pictureField({110, 2, 14, 14}, QStringLiteral("T2"), QStringLiteral("Bar"), QStringLiteral("Bar/ck99.gif"))});
    d.reportHeader.newPageAfter = true;
    d.detail.items[1].grow().colour(QColor(0x80, 0, 0));
    d.detail.items[1].closeUp = true;
    d.detail.items[1].dropPrefix = QStringLiteral("TIN No. ");
    d.detail.items.push_back(line({21, 0}, {21, 5}, 0.1).stretchWithBand());
    d.detail.suppressIfEmpty = true;
    // The callable is what layout runs and the name is what the file stores, so both are set here.
    d.detail.onFormat = findFormatHandler(QStringLiteral("test.noop"));
    d.detail.onFormatName = QStringLiteral("test.noop");
    d.reportFooter.items.push_back(total({0, 0, 20, 6}, {}, QStringLiteral("0"), HAlign::Left, Aggregate::Count,
                                         TotalScope::Report));
    // Group 0 is the ledger's only group, so it is the one index this scope can refer to.
    d.reportFooter.items.push_back(total({0, 0, 20, 6}, QStringLiteral("N1"), {}, HAlign::Left, Aggregate::Maximum,
                                         TotalScope::Group).inScope(TotalScope::Group, 0));
    return d;
}

TEST(ReportDesignFile, RoundTripKeepsEverything)
{
    const Design d = fullDesign();
    const QByteArray json = designToJson(d);
    const Design back = designFromJson(json, QStringLiteral("test"));
    // A setting that the writer left out would be missing from both texts and go unnoticed here,
    // which is why the layouts and single fields are compared as well.
    EXPECT_EQ(QString::fromUtf8(designToJson(back)), QString::fromUtf8(json));
    // And the two lay out alike.
    const DataSet rows = test::ledgerRows();
    const Document a = layout(d, rows), b = layout(back, rows);
    // Stops the test on a mismatch, since the loop uses the page count of one document to index
    // both.
    ASSERT_EQ(a.pageCount(), b.pageCount());
    for (int p = 0; p < a.pageCount(); ++p)
        EXPECT_EQ(a.texts(p), b.texts(p));
    EXPECT_EQ(back.page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(back.groups[0].header.items[0].formulaName, QStringLiteral("test.accountCaption"));
    // The JSON holds only "test.noop", so a callable here shows that reading looked the handler up
    // again by its name.
    EXPECT_TRUE(back.detail.onFormat);
    EXPECT_TRUE(back.detail.items[1].closeUp);
    EXPECT_EQ(back.detail.items[1].dropPrefix, QStringLiteral("TIN No. "));
    EXPECT_TRUE(back.reportHeader.items[2].inLine);
}

TEST(ReportDesignFile, ExternalReportFilesAreReadFromTheReportsFolder)
{
    palvo::test::TempProgramFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Reports")));
    Design d;
    d.detail = band(5, {field({0, 0, 50, 5}, QStringLiteral("T1"))});
    for (const char* name : {"PurchaseRegister", "AdmissionForm"}) {
        d.name = QLatin1String(name);
        QString error;
        ASSERT_TRUE(saveDesignFile(d, folder.file(QStringLiteral("Reports/%1.json").arg(QLatin1String(name))), &error))
            << error.toStdString();
    }
    // Folder, slash style and extension may all vary: "Reports\PurchaseRegister.rpt" and
    // "reports/PurchaseRegister.rpt" both lead to Reports/PurchaseRegister.json, and a bare
    // "AdmissionForm.rpt" is looked for in Reports too.
    const struct { const char* file; const char* name; } cases[] = {
        {"Reports\\PurchaseRegister.rpt", "PurchaseRegister"},
        {"AdmissionForm.rpt", "AdmissionForm"},
        {"reports/PurchaseRegister.rpt", "PurchaseRegister"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Design loaded = loadExternalDesign(folder.path(), QLatin1String(c.file));
        EXPECT_EQ(loaded.name, QLatin1String(c.name));
        // The base is the program folder and not Reports, so relative picture paths such as
        // "Bar/ck99.gif" start from there.
        EXPECT_EQ(loaded.baseFolder, folder.path());
    }
    // Without a folder the program folder is taken.
    EXPECT_EQ(loadExternalDesign({}, QStringLiteral("AdmissionForm.rpt")).name, QStringLiteral("AdmissionForm"));
}

TEST(ReportDesignFile, FaultsNameTheFileAndThePlace)
{
    palvo::test::TempProgramFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Reports")));
    try {
        loadExternalDesign(folder.path(), QStringLiteral("Reports\\Missing.rpt"));
        // Reached only if the load returns without throwing.
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::FileNotFound);
        // The message names the .json file that was looked for, not the .rpt name the caller
        // passed.
        EXPECT_TRUE(e.Description().contains(QLatin1String("Missing.json")));
    }

    const struct { const char* what; const char* json; const char* message; } cases[] = {
        {"broken JSON", "{\n  \"palvoReport\": 1,\n  \"name\": \"x\"\n  \"title\": 2\n}", "line 4"},
        {"not ours", "{\"name\": \"x\"}", "palvoReport"},
        {"misspelt key", "{\"palvoReport\": 1, \"detail\": {\"height\": 5, \"items\": [{\"kind\": \"text\", \"rect\": [0,0,1,1], \"colour\": \"#000000\"}]}}",
         "detail, item 1: unknown key 'colour'"},
        {"unknown kind", "{\"palvoReport\": 1, \"detail\": {\"items\": [{\"kind\": \"chart\", \"rect\": [0,0,1,1]}]}}", "'chart'"},
        {"bad rect", "{\"palvoReport\": 1, \"pageHeader\": {\"items\": [{\"kind\": \"text\", \"rect\": [0,0,1]}]}}",
         "pageHeader, item 1: 'rect' must be a list of 4 numbers"},
        {"unknown formula", "{\"palvoReport\": 1, \"detail\": {\"items\": [{\"kind\": \"formula\", \"rect\": [0,0,1,1], \"formula\": \"nope\"}]}}",
         "the formula 'nope' is not known"},
        {"field without column", "{\"palvoReport\": 1, \"detail\": {\"items\": [{\"kind\": \"field\", \"rect\": [0,0,1,1]}]}}", "'column'"},
        {"group without column", "{\"palvoReport\": 1, \"groups\": [{\"header\": {}}]}", "group 1: a group needs"},
        {"page size", "{\"palvoReport\": 1, \"page\": {\"size\": \"Napkin\"}}", "page: unknown page size 'Napkin'"},
        {"text for number", "{\"palvoReport\": 1, \"detail\": {\"height\": \"5\"}}", "'height' must be a number"},
        {"version beyond int", "{\"palvoReport\": 1e10}", "'palvoReport' must be a whole number"},
        {"version below int", "{\"palvoReport\": -1e300}", "'palvoReport' must be a whole number"},
        {"item group beyond int",
         "{\"palvoReport\": 1, \"detail\": {\"items\": [{\"kind\": \"text\", \"rect\": [0,0,1,1], \"group\": 4294967297}]}}",
         "detail, item 1: 'group' must be a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(folder.file(QStringLiteral("Reports/Bad.json")));
        // Every case reuses the same file, and truncating keeps the tail of a longer earlier case
        // from staying behind a shorter one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.json);
        // Closing flushes the text to disk before the loader opens the file.
        f.close();
        try {
            loadExternalDesign(folder.path(), QStringLiteral("Bad.rpt"));
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            // Faults in a file's content share this one number, which tells them apart from the
            // FileNotFound of a missing file.
            EXPECT_EQ(e.Number(), vb::err::InvalidPropertyValue);
            EXPECT_TRUE(e.Description().startsWith(QLatin1String("Bad.json: "))) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QLatin1String(c.message))) << e.Description().toStdString();
        }
    }
}

TEST(ReportDesignFile, CodeOnlyPartsCannotBeWritten)
{
    Design d = test::ledgerDesign();   // its group header has an unnamed formula
    try {
        // The writer must throw here: dropping the formula silently would give a file whose
        // account heading is gone when read back.
        designToJson(d);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::InvalidPropertyValue);
        EXPECT_TRUE(e.Description().contains(QLatin1String("formula")));
    }
}

} // namespace
} // namespace palvo::report
