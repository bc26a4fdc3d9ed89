// Laying out a large staging table into pages: the report window does it
// before it shows anything, so it must stay well under a second for 10,000 rows.
#include "platform/report/Report.h"
#include "platform/vb/Date.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

using namespace palvo;
using namespace palvo::report;

namespace {

// A ledger-like table in the staging table's full width, with an account
// changing every 40 rows and a long narration on every seventh.
DataSet stagingRows(int rows)
{
    // The table gets 2 + 50 + 40 + 50 + 40 = 182 columns, though the loop below fills eight. The
    // rest stay as addEmptyRow leaves them, so the layout is timed over a wide, mostly unfilled
    // table.
    QStringList cols = {QStringLiteral("FromDate"), QStringLiteral("ToDate")};
    for (int i = 1; i <= 50; ++i)
        cols << QStringLiteral("T%1").arg(i);
    for (int i = 1; i <= 40; ++i)
        cols << QStringLiteral("C%1").arg(i);
    for (int i = 1; i <= 50; ++i)
        cols << QStringLiteral("N%1").arg(i);
    for (int i = 1; i <= 40; ++i)
        cols << QStringLiteral("M%1").arg(i);
    DataSet d(cols);
    d.reserve(rows);
    // The indexes are looked up by name once here, not for each of the rows.
    const int date = d.columnIndex(QStringLiteral("FromDate")), t1 = d.columnIndex(QStringLiteral("T1")),
              t2 = d.columnIndex(QStringLiteral("T2")), t3 = d.columnIndex(QStringLiteral("T3")),
              n1 = d.columnIndex(QStringLiteral("N1")), n2 = d.columnIndex(QStringLiteral("N2")),
              c1 = d.columnIndex(QStringLiteral("C1")), t16 = d.columnIndex(QStringLiteral("T16"));
    for (int r = 0; r < rows; ++r) {
        const int row = d.addEmptyRow();
        // Integer division moves the date on one day every 30 rows: 10,000 rows run from day 0 to
        // day 333, 1 April 2024 to 28 February 2025.
        d.setValue(row, date, vb::MakeDate(2024, 4, 1).addDays(r / 30));
        // Rows of one account lie next to each other, as the grouping on T1 in ledger() wants
        // them; 10,000 rows make 250 accounts, 0 to 249.
        d.setValue(row, t1, QStringLiteral("Account %1").arg(r / 40));
        d.setValue(row, t2, r % 7 ? QStringLiteral("Voucher %1 paid by cheque").arg(r)
                                  : QStringLiteral("Voucher %1: a long narration that says what was paid, to whom and "
                                                   "why, and needs a second line").arg(r));
        d.setValue(row, t3, QStringLiteral("Pmnt"));
        // Each row has an amount on one side and zero on the other. Row 3 gets N1 = 128.5 and N2 =
        // 0, row 4 gets N1 = 0 and N2 = 103.75.
        d.setValue(row, n1, r % 3 ? 0.0 : 125.5 + r);
        d.setValue(row, n2, r % 3 ? 99.75 + r % 100 : 0.0);
        d.setValue(row, c1, QStringLiteral("Grace Church"));
        d.setValue(row, t16, QStringLiteral("Ledger"));
    }
    return d;
}

// Fields and totals name their columns by string, so these names must match the ones stagingRows
// makes. The amount columns keep the same left edge and width (124 and 158, each 32 wide) in every
// band, which lines the totals up under the figures they add.
Design ledger()
{
    const QString money = QStringLiteral("#,##0.00");
    Design d;
    d.name = QStringLiteral("crtLedgerBench");
    d.pageHeader = band(16, {field({0, 0, 190, 7}, QStringLiteral("C1"), {}, HAlign::Center).bold().size(12),
                             field({0, 7, 190, 4}, QStringLiteral("T16"), {}, HAlign::Center),
                             text({0, 11, 20, 5}, QStringLiteral("Date")).bold(),
                             text({22, 11, 100, 5}, QStringLiteral("Particulars")).bold(),
                             text({124, 11, 32, 5}, QStringLiteral("Debit"), HAlign::Right).bold(),
                             text({158, 11, 32, 5}, QStringLiteral("Credit"), HAlign::Right).bold(),
                             line({0, 16}, {190, 16})});
    Group g = group(QStringLiteral("T1"), band(6, {field({0, 0, 120, 6}, QStringLiteral("T1")).bold()}),
                    band(6, {text({22, 0, 100, 6}, QStringLiteral("Total")).bold(),
                             total({124, 0, 32, 6}, QStringLiteral("N1"), money).bold(),
                             total({158, 0, 32, 6}, QStringLiteral("N2"), money).bold()}));
    // Set before the push_back below, which stores a copy of g; a later change to g would not
    // reach the design.
    g.repeatHeader = true;
    d.groups.push_back(g);
    // The narration in T2 is the one field that may grow, for the long text on every seventh row.
    // It is 80 wide, ending at 102, to leave room for T3 at 104.
    d.detail = band(5, {field({0, 0, 20, 5}, QStringLiteral("FromDate")),
                        field({22, 0, 80, 5}, QStringLiteral("T2")).grow(),
                        field({104, 0, 18, 5}, QStringLiteral("T3")),
                        field({124, 0, 32, 5}, QStringLiteral("N1"), money, HAlign::Right).zeroBlank(),
                        field({158, 0, 32, 5}, QStringLiteral("N2"), money, HAlign::Right).zeroBlank()});
    // This total is scoped to the page, unlike the group and report totals, which name no scope.
    d.pageFooter = band(6, {total({124, 1, 32, 5}, QStringLiteral("N1"), money, HAlign::Right, Aggregate::Sum,
                                  TotalScope::Page),
                            pageNumber({0, 1, 190, 5}, QStringLiteral("Page {page} of {pages}"), HAlign::Left)});
    d.reportFooter = band(6, {text({22, 0, 100, 6}, QStringLiteral("Grand Total")).bold(),
                              total({124, 0, 32, 6}, QStringLiteral("N1"), money).bold(),
                              total({158, 0, 32, 6}, QStringLiteral("N2"), money).bold()});
    return d;
}

// The first caller pays for building the rows and the later ones share the same table, so a
// benchmark must call this before its timed loop.
const DataSet& rows10000()
{
    static const DataSet d = stagingRows(10000);
    return d;
}

void BM_Layout10000RowsLedger(benchmark::State& state)
{
    const Design d = ledger();
    const DataSet& data = rows10000();   // built once, outside the timing
    int pages = 0;
    for (auto _ : state) {
        // The document is also destroyed inside the loop, so freeing its pages counts towards the
        // time.
        Document doc = layout(d, data);
        pages = doc.pageCount();
        benchmark::DoNotOptimize(doc);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Layout10000RowsLedger)->Unit(benchmark::kMillisecond);

void BM_Layout10000RowsTabular(benchmark::State& state)
{
    const DataSet& data = rows10000();
    const Design d = tabularDesign(data, {QStringLiteral("table"), QStringLiteral("Table"), {}, true});
    int pages = 0;
    for (auto _ : state) {
        Document doc = layout(d, data);
        pages = doc.pageCount();
        benchmark::DoNotOptimize(doc);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Layout10000RowsTabular)->Unit(benchmark::kMillisecond);

void BM_RenderPageForTheScreen(benchmark::State& state)
{
    // Layout is done once before the loop, leaving only the drawing of pages to be timed.
    const Document doc = layout(ledger(), rows10000());
    int page = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderPage(doc, page, 96 * 1.15));
        // Steps through the pages and wraps to the first, so the time is spread over different
        // pages. The remainder needs a document of at least one page.
        page = (page + 1) % doc.pageCount();
    }
}
BENCHMARK(BM_RenderPageForTheScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept. The default must be set before QGuiApplication is
    // constructed, since that is when Qt picks its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);   // fonts need it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
