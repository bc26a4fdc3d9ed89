// The grid filled with 100,000 rows of 10 columns as a book window fills it
// (Redraw off), sorted by a text and by a number column, and searched.
#include "grid/ZeroDave.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using palvo::controls::ZeroDave;

namespace {

constexpr int kRows = 100000;

QStringList makeLines()
{
    // The fixed seed gives the same rows on every run, so timings of different runs compare like
    // with like.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> amount(0, 9999999);
    static const char* names[] = {"Ravi", "Anu", "Thomas", "Mary", "Joseph", "Lakshmi", "George", "Susan"};
    QStringList lines;
    lines.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const int a = amount(rng);
        // Each line holds ten tab-separated fields, one per grid column. For a = 1234567 the first
        // three are "Susan 616", "12345.67" and "20/08/2024"; a % 28 + 1 keeps the day within 1 to
        // 28, valid in every month.
        lines << QStringLiteral("%1 %2\t%3.%4\t%5/%6/2024\tCash\tGiving\t%7\tNarration of voucher %7\tY\t%8\tPOST")
                     .arg(QLatin1String(names[a % 8]))
                     .arg(a % 977)
                     .arg(a / 100)
                     .arg(a % 100, 2, 10, QLatin1Char('0'))
                     .arg(a % 28 + 1, 2, 10, QLatin1Char('0'))
                     .arg(a % 12 + 1, 2, 10, QLatin1Char('0'))
                     .arg(i + 1)
                     .arg(a % 5);
    }
    return lines;
}

const QStringList& lines()
{
    // Built on the first call and then shared by all later fills.
    static const QStringList l = makeLines();
    return l;
}

std::unique_ptr<ZeroDave> filledGrid()
{
    auto g = std::make_unique<ZeroDave>();
    g->resize(800, 600);
    g->AddColumn(QStringLiteral("Name"), 2000);
    g->AddColumn(QStringLiteral("Amount"), 1200, 6, ZeroDave::dtNumeric, QStringLiteral("#,##0.00"));
    g->AddColumn(QStringLiteral("Date"), 1200, 4, ZeroDave::dtDate);
    // Columns 3 to 9 bring the total to ten, matching the fields of a line.
    for (int c = 3; c < 10; ++c)
        g->AddColumn(QStringLiteral("C%1").arg(c), 1000);
    for (const QString& l : lines())
        g->AddRow(l);
    return g;
}

void BM_AddRows(benchmark::State& state)
{
    // Generates the text before the timed loop, so the first iteration does not pay for it.
    lines();
    for (auto _ : state) {
        auto g = filledGrid();
        state.PauseTiming();
        // Destroyed here while the clock is paused; left to the end of the scope, the teardown
        // would be timed.
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortByText(benchmark::State& state)
{
    auto g = filledGrid();
    int direction = 2;
    for (auto _ : state) {
        g->Sort(0, direction);
        // Alternates 2, 1, 2, so no sort repeats the direction of the one before it.
        direction = 3 - direction;
    }
}
BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortByNumber(benchmark::State& state)
{
    auto g = filledGrid();
    int direction = 2;
    for (auto _ : state) {
        g->Sort(1, direction);
        direction = 3 - direction;
    }
}
BENCHMARK(BM_SortByNumber)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindItem(benchmark::State& state)
{
    auto g = filledGrid();
    // Field 6 holds the narration, and this text belongs to the last row but one as added (i =
    // 99998).
    for (auto _ : state)
        benchmark::DoNotOptimize(g->FindItem(QStringLiteral("Narration of voucher 99999"), 6, 0));
}
BENCHMARK(BM_FindItem)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RedrawFilled(benchmark::State& state)
{
    auto g = filledGrid();
    g->show();
    g->setRedraw(true);
    for (auto _ : state) {
        g->Refresh();
    }
}
BENCHMARK(BM_RedrawFilled)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed. A value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Comes before the benchmarks because they create widgets, and takes Qt's own options out of
    // argv before the benchmark library parses the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
