// Format and Val run for every grid cell and every typed amount, and the
// database layer calls them as SQL functions.
#include "platform/vb/vb.h"

#include <benchmark/benchmark.h>

using namespace palvo::vb;

// Times FormatText and Val one call per iteration; DoNotOptimize keeps the compiler from dropping
// calls whose results nobody reads.
static void BM_FormatAmount(benchmark::State& state)
{
    const QString pattern = QStringLiteral("0.00");
    double x = 1234.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatText(QVariant(x), pattern));
        x += 0.01;
    }
}
BENCHMARK(BM_FormatAmount);

static void BM_FormatGrouped(benchmark::State& state)
{
    const QString pattern = QStringLiteral("#,##0.00;(#,##0.00)");
    // Starts negative, so the pattern's second, bracketed section applies; at 1.37 a step x passes
    // zero after about 901,000 iterations.
    double x = -1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatText(QVariant(x), pattern));
        x += 1.37;
    }
}
BENCHMARK(BM_FormatGrouped);

static void BM_FormatDate(benchmark::State& state)
{
    const QString pattern = QStringLiteral("dd-MMM-yyyy");
    // Built once outside the loop, so only the formatting is timed.
    const QVariant d(MakeDate(2024, 4, 5));
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatText(d, pattern));
}
BENCHMARK(BM_FormatDate);

static void BM_ValText(benchmark::State& state)
{
    const QString texts[] = {QStringLiteral("1234.50"), QStringLiteral("12A"), QStringLiteral(" 1 000 "),
                             QStringLiteral("&HFF"), QStringLiteral("")};
    size_t i = 0;
    // The 5 must equal the number of texts; i = 7 picks " 1 000 ", and the figure is a mean over
    // the mix.
    for (auto _ : state)
        benchmark::DoNotOptimize(Val(texts[i++ % 5]));
}
BENCHMARK(BM_ValText);

static void BM_ValNumber(benchmark::State& state)
{
    double x = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Val(QVariant(x)));
        // Binary rounding gives long fractions: 0.1 + 0.2 is already 0.30000000000000004.
        x += 0.2;
    }
}
BENCHMARK(BM_ValNumber);

BENCHMARK_MAIN();
