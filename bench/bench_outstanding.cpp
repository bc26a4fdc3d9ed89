// The outstanding analysis over the generated organisation (300 accounts with
// its three-level debtors tree, N vouchers; GeneratedOrganisation.h), as on
// the last day of the year, N = 100,000 and 1,000,000.
//
// Measured: each of the eight views from OK to the total shown, against the
// fastest plain statement giving its figures for the same parties, run
// directly on SQLite between the window's runs, so that load on the machine
// falls on both alike; medians ("ratio", "cpu_ratio"):
// - the receivable and payable views (0-3) list each party's balance: the
//   signed balances of the debtors' and creditors' trees (signedBalancesSql);
// - the standard and classical registers (4-7) list each party's balance
//   brought forward to the first of the eight days and its debits and
//   credits on each of them, from which their other figures follow: the
//   fastest of registerForms.
// The total is checked against the group trees of the queries, and the
// registers' every figure against their yardstick's, to the paisa.

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "books/frmOutstanding.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/modAccounts.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

namespace {

using namespace palvo;
using namespace palvo::bench;

CountingDialogs& boxes() { return benchDialogs(); }

// --- The registers' yardstick -------------------------------------------------

// Each party's figures: the signed balance before the first day, then the
// debits and the credits of each of the eight days, oldest first.
using Figures = std::array<double, 17>;

double firstDay() { return yearEnd() - 7; }

// The parties' balances brought forward: one signed sum per party through
// the (AccountID, Date, DC, Amount) index, as signedBalancesSql. The trees
// of groups 16 and 17 are three levels deep here, as deep as the window
// reads.
const char* const kPartyTree = "WITH RECURSIVE g(id) AS (VALUES (16), (17) UNION SELECT AccountsGroupID"
                               " FROM AccountsGroup, g WHERE UnderGroupID = g.id) ";
const char* const kOpening = "SELECT a.AccountID, (CASE WHEN a.DC = 'D' THEN a.OpBal ELSE -a.OpBal END)";
const char* const kParties = " WHERE a.AccountsGroupID IN (SELECT id FROM g)";

std::string registerHead()
{
    return std::string(kPartyTree) + kOpening
           + " + Coalesce((SELECT Sum(CASE WHEN t.DC = 'D' THEN t.Amount ELSE -t.Amount END) FROM Tran t"
             " WHERE t.AccountID = a.AccountID AND t.Date < ?2), 0)";
}

// The day sums as sixteen CASE sums, debits then credits.
std::string dayBuckets()
{
    std::string out;
    for (const char* side : {"D", "C"})
        for (int i = 0; i < 8; ++i)
            out += std::string(", Sum(CASE WHEN t.DC = '") + side + "' AND t.Date = " + std::to_string(int(firstDay()) + i)
                   + " THEN t.Amount END) AS " + (*side == 'D' ? "d" : "c") + std::to_string(i);
    return out;
}

std::string bucketColumns()
{
    std::string out;
    for (const char* side : {"d", "c"})
        for (int i = 0; i < 8; ++i)
            out += std::string(", w.") + side + std::to_string(i);
    return out;
}

// The registers' figures of every party (?1 the as-on day, ?2 the first of
// the eight days), in the forms tried (BM_RegisterYardsticks times them):
// 0. the brought-forward sum, and each day's side its own correlated sum
//    over that day's stretch of the index;
// 1. the brought-forward sum joined to the eight days' CASE buckets of the
//    parties' postings, grouped by AccountID through the (AccountID, Date)
//    index;
// 2. the same buckets read through the Date index, sorted by AccountID;
// 3. one pass over every posting of the parties up to the day, the
//    brought-forward sum and the buckets as CASE sums grouped by AccountID.
// The first is the fastest; at 1,000,000 vouchers the others take about
// 1.15, 1.7 and 4 to 6 times as long. The views are measured against it.
std::vector<std::string> registerForms()
{
    std::string correlated;
    for (const char* side : {"D", "C"})
        for (int i = 0; i < 8; ++i)
            correlated += std::string(", (SELECT Sum(t.Amount) FROM Tran t WHERE t.AccountID = a.AccountID AND t.Date = ")
                          + std::to_string(int(firstDay()) + i) + " AND t.DC = '" + side + "')";
    const std::string partyPostings = std::string(" FROM Tran t WHERE t.AccountID IN (SELECT a.AccountID FROM Account a")
                                      + kParties + ")";
    const std::string joined = " GROUP BY t.AccountID) w ON w.AccountID = a.AccountID" + std::string(kParties);
    return {
        registerHead() + correlated + " FROM Account a" + kParties,
        registerHead() + bucketColumns() + " FROM Account a LEFT JOIN (SELECT t.AccountID" + dayBuckets() + partyPostings
            + " AND t.Date >= ?2 AND t.Date <= ?1" + joined,
        registerHead() + bucketColumns() + " FROM Account a LEFT JOIN (SELECT t.AccountID" + dayBuckets()
            + " FROM Tran t INDEXED BY Tran_Date WHERE t.Date >= ?2 AND t.Date <= ?1" + joined,
        std::string(kPartyTree) + kOpening + " + Coalesce(w.o, 0)" + bucketColumns()
            + " FROM Account a LEFT JOIN (SELECT t.AccountID, Sum(CASE WHEN t.Date < ?2 THEN"
              " (CASE WHEN t.DC = 'D' THEN t.Amount ELSE -t.Amount END) END) AS o"
            + dayBuckets() + partyPostings + " AND t.Date <= ?1" + joined,
    };
}

// The figures a form gives, by AccountID (untimed).
std::map<double, Figures> registerFigures(const QString& file, const std::string& sql)
{
    std::map<double, Figures> out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    sqlite3_bind_double(st, 1, yearEnd());
    sqlite3_bind_double(st, 2, firstDay());
    while (sqlite3_step(st) == SQLITE_ROW) {
        Figures f;
        for (int c = 0; c < 17; ++c)
            f[size_t(c)] = sqlite3_column_double(st, c + 1);   // Null reads 0
        out[sqlite3_column_double(st, 0)] = f;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

long paise(double x) { return std::lround(x * 100); }

// Whether two forms give the same figures to the paisa (their sums add in
// other orders).
bool samePaise(const std::map<double, Figures>& a, const std::map<double, Figures>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && std::equal(x.second.begin(), x.second.end(), y.second.begin(),
                                                [](double p, double q) { return paise(p) == paise(q); });
    });
}

// The amount a cell begins with.
double cellAmount(const controls::ZeroDave* g, int r, int c) { return g->CellText(r, c).section(u' ', 0, 0).toDouble(); }

// Whether the grid lists exactly the parties with a debit balance, each with
// the figures of its yardstick, to the paisa.
bool agrees(const controls::ZeroDave* g, bool classical, const std::map<double, Figures>& raw)
{
    long expected = 0, listed = 0;
    for (const auto& [id, f] : raw) {
        double b = f[0];
        for (int i = 0; i < 8; ++i)
            b += f[size_t(1 + i)] - f[size_t(9 + i)];
        expected += paise(b) > 0;
    }
    for (int r = 0; r < g->Rows(); ++r) {
        if (g->RowGroupHeader(r))
            continue;
        const auto found = raw.find(double(g->RowData(r)));
        if (found == raw.end())
            return false;
        const Figures& f = found->second;
        double debits = 0, credits = 0;
        for (int i = 0; i < 8; ++i) {
            debits += f[size_t(1 + i)];
            credits += f[size_t(9 + i)];
        }
        const int day0 = classical ? 3 : 2;
        bool same = paise(cellAmount(g, r, 1)) == paise(std::fabs(f[0]))
                    && paise(cellAmount(g, r, day0 + 8)) == paise(f[0] + debits)
                    && paise(cellAmount(g, r, 12)) == paise(f[0] + debits - credits);
        if (!classical)
            same = same && paise(cellAmount(g, r, 11)) == paise(credits);
        for (int i = 0; i < 8; ++i)
            same = same && paise(cellAmount(g, r, day0 + i)) == paise(f[size_t(1 + i)]);
        if (classical) {
            // The credit row under it.
            ++r;
            same = same && r < g->Rows() && paise(cellAmount(g, r, 11)) == paise(credits);
            for (int i = 0; i < 8 && same; ++i)
                same = paise(cellAmount(g, r, day0 + i)) == paise(f[size_t(9 + i)]);
        }
        if (!same)
            return false;
        ++listed;
    }
    return listed == expected;
}

// --- The views --------------------------------------------------------------

void BM_OutstandingView(benchmark::State& state)
{
    const auto view = frmOutstanding::View(state.range(0));
    const bool registers = view >= frmOutstanding::StandardGrouped;
    OrganisationCopy place;
    if (!place.make(state, int(state.range(1))))
        return;
    registerOutstandingForms();
    auto* w = dynamic_cast<frmOutstanding*>(forms::openForm(QStringLiteral("frmOutstanding")));
    w->dtpToDate->setValue(asOn());
    controls::DrawnButton* kinds[] = {w->cmdReceivable, w->cmdPayable, w->cmdStandard, w->cmdClassical};
    kinds[view / 2]->setValue(true);
    w->chkGroups->setValue(view % 2 == 0 ? 1 : 0);
    // Each run of the window followed (untimed) by one of the yardstick; the
    // medians are set side by side.
    const std::string sql = registers ? registerForms()[0] : signedBalancesSql("VALUES (16), (17)").toStdString();
    std::vector<double> ms, cpu, rawMs, rawCpu;
    for (auto _ : state) {
        const double cpu0 = threadCpuMs();
        ms.push_back(timedMs([&] { w->cmdOK_Click(); }));
        cpu.push_back(threadCpuMs() - cpu0);
        state.PauseTiming();
        const Times f = registers ? rawTimes(place.file(), sql.c_str(), {yearEnd(), firstDay()})
                                  : rawTimes(place.file(), sql.c_str(), {yearEnd()});
        rawMs.push_back(f.ms);
        rawCpu.push_back(f.cpuMs);
        state.ResumeTiming();
    }
    const Times t{medianOf(ms), medianOf(cpu)}, raw{medianOf(rawMs), medianOf(rawCpu)};
    const bool classical = view >= frmOutstanding::ClassicalGrouped;
    if (registers && !agrees(w->grids[view], classical, registerFigures(place.file(), sql)))
        state.SkipWithError("the register's figures differ from the yardstick's");
    const bool payable = view == frmOutstanding::PayableGrouped || view == frmOutstanding::PayableAlphabetical;
    const auto tree = payable ? GetGroupTreeCreditTotal : GetGroupTreeDebitTotal;
    const double expected = vb::CDbl(tree(16, asOn(), QString())) + vb::CDbl(tree(17, asOn(), QString()));
    if (boxes().shown || w->txtBalance->text() != FormatValue(expected, QStringLiteral("0.00")).toString())
        state.SkipWithError("the build failed or its total differs from the group trees");
    state.counters["rows"] = w->grids[view]->Rows();
    state.counters["view_ms"] = t.ms;
    setRatios(state, t, raw);
    w->Unload();
    resetConnections();
    forms::setDialogs(nullptr);
}

void views(benchmark::internal::Benchmark* b)
{
    for (int n : {100000, 1000000})
        for (int v = 0; v < frmOutstanding::ViewCount; ++v)
            b->Args({v, n});
    b->ArgNames({"view", "N"});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OutstandingView)->Apply(views)->Iterations(5);

// Each form of the registers' yardstick against the first ("ratio"), every
// one giving the same figures.
void BM_RegisterYardsticks(benchmark::State& state)
{
    const QString file = organisation(int(state.range(1)), false) + QStringLiteral("/Dazozorovi12.mdb");
    const std::vector<std::string> forms = registerForms();
    const std::string& sql = forms[size_t(state.range(0))];
    const Times first = rawTimes(file, forms[0].c_str(), {yearEnd(), firstDay()});
    Times t;
    for (auto _ : state)
        t = rawTimes(file, sql.c_str(), {yearEnd(), firstDay()});
    if (!samePaise(registerFigures(file, sql), registerFigures(file, forms[0])))
        state.SkipWithError("the form gives other figures than the first");
    state.counters["form_ms"] = t.ms;
    setRatios(state, t, first);
}
BENCHMARK(BM_RegisterYardsticks)
    ->ArgsProduct({{0, 1, 2, 3}, {100000, 1000000}})
    ->ArgNames({"form", "N"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
