// A report's rows past the first ones kept in a temporary file: the pages,
// totals and CSV lines laid out over them are those of the same rows all in
// memory; the file is its user's alone and goes with the rows; a disk with
// no room for it is said as a full disk.

#include "ReportFixtures.h"

#include "platform/report/BookCsv.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Error.h"
#include "support/FileSizeLimit.h"
#include "support/SmallDisk.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <random>

namespace palvo::report {
namespace {

// The temporary folder for the life of the object.
struct TempFolder {
    const QByteArray was = qgetenv("TMPDIR");
    explicit TempFolder(const QString& folder) { qputenv("TMPDIR", QFile::encodeName(folder)); }
    ~TempFolder() { was.isNull() ? void(qunsetenv("TMPDIR")) : void(qputenv("TMPDIR", was)); }
};

constexpr RowsInMemory kAllInMemory{1 << 30, 1, 1};
constexpr RowsInMemory kSpilled{7, 5, 2};   // most rows read back, two blocks kept

// Rows of a ledger over several accounts, with every kind of value a
// staging table gives (and a few it does not) in the spare columns.
DataSet ledgerOf(int n, RowsInMemory inMemory)
{
    QStringList columns = test::ledgerRows().columns();
    columns << QStringLiteral("K1") << QStringLiteral("K2") << QStringLiteral("K3");
    DataSet d(columns, inMemory);
    const char* const accounts[] = {"Cash", "Bank", "Rent", "Salaries", "Offertory"};
    for (int i = 0; i < n; ++i) {
        const double dr = i % 3 ? (i * 37 % 1000) + 0.25 : 0, cr = i % 3 ? 0 : (i * 53 % 700) + 0.5;
        QVariant spare[3];
        switch (i % 9) {
        case 0: spare[0] = QVariant(); spare[1] = QVariant::fromValue(nullptr); spare[2] = QString(); break;
        case 1: spare[0] = QVariant::fromValue(vb::CurrencyFromDouble(i * 1.2345)); spare[1] = float(i) / 3; spare[2] = QStringLiteral(""); break;
        case 2: spare[0] = QVariant::fromValue(quint8(i % 256)); spare[1] = QVariant::fromValue(qint16(-i)); spare[2] = true; break;
        case 3: spare[0] = qint64(i) << 40; spare[1] = QDate(2024, 4, 1 + i % 28); spare[2] = QByteArray("\x00\x01pic", 5); break;
        case 4: spare[0] = QStringLiteral("=SUM(A1)"); spare[1] = QStringLiteral("a, \"quoted\"\r\nline"); spare[2] = false; break;
        default: spare[0] = i; spare[1] = i * 0.1; spare[2] = vb::MakeDate(2024, 5, 1 + i % 30); break;
        }
        d.addRow({vb::MakeDate(2024, 4, 1).addDays(i / 4), QString::fromLatin1(accounts[(i / 23) % 5]),
                  QStringLiteral("Narration %1").arg(i), dr, cr, QStringLiteral("Grace Church"),
                  QStringLiteral("Ledger Test"), spare[0], spare[1], spare[2]});
    }
    return d;
}

// The ledger's design with its groups starting pages, counting and taking
// the largest as well as summing.
Design countedLedger()
{
    Design d = test::ledgerDesign();
    d.groups[0].newPageBefore = true;
    d.groups[0].keepWithFirstRow = false;
    d.groups[0].footer.items.push_back(total({0, 0, 20, 6}, QStringLiteral("N1"), QStringLiteral("0"), HAlign::Right, Aggregate::Count));
    d.reportFooter.items.push_back(total({0, 0, 20, 6}, QStringLiteral("N2"), QStringLiteral("#,##0.00"), HAlign::Right, Aggregate::Maximum));
    return d;
}

// Two levels of groups (the date within the account), the inner one's totals
// in its own footer and the page's in the page footer.
Design dayWithinAccount()
{
    Design d = test::ledgerDesign();
    Group day = group(QStringLiteral("FromDate"), band(5, {field({0, 0, 40, 5}, QStringLiteral("FromDate"))}),
                      band(5, {total({80, 0, 23, 5}, QStringLiteral("N1"), QStringLiteral("#,##0.00")).inScope(TotalScope::Group, 1)}));
    d.groups.push_back(day);
    return d;
}

::testing::AssertionResult samePages(const Document& a, const Document& b)
{
    if (a.pageCount() != b.pageCount())
        return ::testing::AssertionFailure() << a.pageCount() << " pages against " << b.pageCount();
    if (a.fonts != b.fonts)
        return ::testing::AssertionFailure() << "other fonts";
    for (int p = 0; p < a.pageCount(); ++p) {
        const std::vector<Element> x = a.page(p).elements, y = b.page(p).elements;
        if (x.size() != y.size())
            return ::testing::AssertionFailure() << "page " << p + 1 << ": " << x.size() << " elements against " << y.size();
        for (size_t i = 0; i < x.size(); ++i) {
            const Element &e = x[i], &f = y[i];
            if (e.kind != f.kind || e.pageTemplate != f.pageTemplate || e.align != f.align || e.font != f.font
                || e.rect != f.rect || e.text != f.text || e.lineHeight != f.lineHeight || e.color != f.color
                || e.fill != f.fill || e.pen != f.pen || e.image != f.image || e.stretch != f.stretch)
                return ::testing::AssertionFailure() << "page " << p + 1 << ", element " << i << ": \""
                                                     << e.text.toStdString() << "\" against \"" << f.text.toStdString() << '"';
        }
    }
    return ::testing::AssertionSuccess();
}

QByteArray csvOf(const std::function<void(QIODevice&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return buffer.data();
}

TEST(SpilledRows, EveryValueReadsBackAsItWentIn)
{
    const DataSet whole = ledgerOf(400, kAllInMemory), spilled = ledgerOf(400, kSpilled);
    EXPECT_TRUE(whole.spillFile().isEmpty());
    ASSERT_FALSE(spilled.spillFile().isEmpty());
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> any(0, whole.rowCount() - 1);
    for (int k = 0; k < 3 * whole.rowCount(); ++k) {
        // In order first, then anywhere.
        const int r = k < whole.rowCount() ? k : any(rng);
        for (int c = 0; c < whole.columnCount(); ++c) {
            const QVariant a = whole.value(r, c), b = spilled.value(r, c);
            ASSERT_EQ(a.metaType(), b.metaType()) << r << ", " << c;
            ASSERT_TRUE(a == b || (a.metaType() == QMetaType::fromType<vb::Currency>()
                                   && a.value<vb::Currency>() == b.value<vb::Currency>()))
                << r << ", " << c << ": " << a.toString().toStdString();
            if (a.metaType().id() == QMetaType::QString)
                ASSERT_EQ(a.toString().isNull(), b.toString().isNull()) << r << ", " << c;
        }
    }
    // A copy is whole, and its own.
    const DataSet copy = spilled;
    EXPECT_NE(copy.spillFile(), spilled.spillFile());
    EXPECT_EQ(csvOf([&](QIODevice& out) { writeCsv(copy, out); }), csvOf([&](QIODevice& out) { writeCsv(whole, out); }));
}

TEST(SpilledRows, PagesTotalsAndCsvAreThoseOfTheRowsAllInMemory)
{
    const auto tabular = [](const DataSet& rows) { return tabularDesign(rows); };
    const struct {
        const char* name;
        std::function<Design(const DataSet&)> design;
    } designs[] = {
        {"groups, group, page and report totals", [](const DataSet&) { return test::ledgerDesign(); }},
        {"a page for each group, counts and largest", [](const DataSet&) { return countedLedger(); }},
        {"two levels of groups", [](const DataSet&) { return dayWithinAccount(); }},
        {"a table of every column", tabular},
    };
    const auto whole = std::make_shared<const DataSet>(ledgerOf(700, kAllInMemory));
    const auto spilled = std::make_shared<const DataSet>(ledgerOf(700, kSpilled));
    ASSERT_FALSE(spilled->spillFile().isEmpty());
    for (const auto& [name, make] : designs) {
        SCOPED_TRACE(name);
        const Design design = make(*whole);
        const Document expected = layout(design, *whole);
        ASSERT_GT(expected.pageCount(), 10);
        EXPECT_TRUE(samePages(layout(make(*spilled), *spilled), expected));
        // Laid out as the pages are asked for, in any order: each from the
        // rows read back again from wherever its layout restarts.
        const Document paged = layoutPaged(make(*spilled), spilled);
        ASSERT_EQ(paged.pageCount(), expected.pageCount());
        std::vector<int> order(size_t(paged.pageCount()));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), std::mt19937(11));
        for (int p : order) {
            const std::vector<Element> got = paged.page(p).elements;
            Document one = expected;
            one.pages = {expected.pages[size_t(p)]};
            Document other = expected;
            other.pages = {Page{got}};
            ASSERT_TRUE(samePages(other, one)) << "page " << p + 1;
        }
        EXPECT_EQ(csvOf([&](QIODevice& out) { writeBookCsv(make(*spilled), *spilled, out); }),
                  csvOf([&](QIODevice& out) { writeBookCsv(design, *whole, out); }));
    }
    EXPECT_EQ(csvOf([&](QIODevice& out) { writeCsv(*spilled, out); }), csvOf([&](QIODevice& out) { writeCsv(*whole, out); }));
}

TEST(SpilledRows, TheFileIsTheUsersAloneAndGoesWhenTheViewerLetsTheRowsGo)
{
    QTemporaryDir tmp;
    const TempFolder temp(tmp.path());
    // Four times the rows a set of this width keeps in memory: most of them
    // are in the file.
    QStringList columns;
    for (int c = 0; c < 12; ++c)
        columns << QStringLiteral("T%1").arg(c + 1);
    auto rows = std::make_shared<DataSet>(columns);
    for (int i = 0; i < 20000; ++i) {
        const int r = rows->addEmptyRow();
        for (int c = 0; c < 12; ++c)
            rows->setValue(r, c, QStringLiteral("Row %1 column %2").arg(i).arg(c));
    }
    const QStringList files = QDir(tmp.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << "the rows are all in memory";
    const QString file = tmp.filePath(files[0]);
    EXPECT_EQ(rows->spillFile(), file);
    EXPECT_GT(QFileInfo(file).size(), 20000 * 12 * 30 * 7 / 10);
    EXPECT_EQ(QFileInfo(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(rows->value(19999, 11).toString(), QStringLiteral("Row 19999 column 11"));

    ReportViewer viewer;
    TabularOptions just;
    just.columns = {QStringLiteral("T1")};
    viewer.showReport(tabularDesign(*rows, just), std::const_pointer_cast<const DataSet>(rows));
    rows.reset();
    viewer.lastPage();
    EXPECT_TRUE(QFileInfo::exists(file)) << "gone while the viewer shows the rows";
    viewer.clear();
    EXPECT_FALSE(QFileInfo::exists(file));
}

// Rows that cannot be read back (their file cut short under them): the PDF
// and the CSV say so and leave no file, the page on the screen says so and
// stays blank, and once they can be read again the page is laid out whole.
TEST(SpilledRows, RowsThatCannotBeReadBackAreSaidAndLeaveNoFile)
{
    test::Boxes boxes;
    const palvo::test::ScopedDialogs installed(boxes);
    QTemporaryDir out;
    const auto rows = std::make_shared<const DataSet>(ledgerOf(400, kSpilled));
    const Document whole = layout(test::ledgerDesign(), *rows);
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.showReport(test::ledgerDesign(), rows);
    viewer.show();
    QFile file(rows->spillFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray kept = file.readAll();
    ASSERT_TRUE(file.resize(0));

    const QString pdf = out.filePath(QStringLiteral("ledger.pdf")), csv = out.filePath(QStringLiteral("ledger.csv"));
    const QString unread = QStringLiteral("Device I/O error: the report's rows could not be read back from the temporary file %1.")
                               .arg(QDir::toNativeSeparators(rows->spillFile()));
    boxes.fileName(pdf).answer(QStringLiteral("The PDF file could not be written:\r\n%1\r\n\r\n%2").arg(pdf, unread), vb::vbOK);
    EXPECT_FALSE(viewer.exportPdf());
    boxes.fileName(csv).answer(QStringLiteral("The CSV file could not be written:\r\n%1\r\n\r\n%2").arg(csv, unread), vb::vbOK);
    EXPECT_FALSE(viewer.exportCsv());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    const int middle = whole.pageCount() / 2;
    boxes.answer(unread, vb::vbOK);
    viewer.setCurrentPage(middle);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.pending(), 0);

    // The rows back: the page is the one laid out over them in memory.
    ASSERT_EQ(file.write(kept), kept.size());
    file.close();
    Document one = whole, shown = whole;
    one.pages = {whole.pages[size_t(middle)]};
    shown.pages = {viewer.document()->page(middle)};
    EXPECT_TRUE(samePages(shown, one));
}

// Rows whose file the disk has no room for: the disk is said to be full, in
// the temporary folder, on a disk that is full and where the file may grow
// no further.
TEST(SpilledRows, ADiskWithoutRoomIsSaidFull)
{
    const auto expectFull = [](const QString& folder) {
        const QString full = QStringLiteral("The disk of the folder \"%1\" is full.").arg(QDir::toNativeSeparators(folder));
        try {
            DataSet d({QStringLiteral("T1")}, {4, 50, 2});
            for (int i = 0; i < 20000; ++i)
                d.addRow({QStringLiteral("A narration long enough to fill a small disk soon, line %1").arg(i)});
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::DiskFull);
            EXPECT_EQ(e.Description(), full);
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << "the file stayed";
    };
    QTemporaryDir tmp;
    const QString disk = tmp.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    const TempFolder temp(disk);
    {
        const palvo::test::FileSizeLimit limit(64 * 1024);
        expectFull(disk);
    }
    PALVO_ON_SMALL_DISK(disk, 128 * 1024, [&] { expectFull(disk); });
}

} // namespace
} // namespace palvo::report
