// The journal-style vouchers on the generated organisation of 1,000,000
// vouchers: saving a voucher of 20 lines (the module's one transaction, and
// the entry window's Save with its cash and year checks), opening a stored
// voucher in its modification window through the voucher opener, and the
// same 20-line write done directly on SQLite in the same run as a yardstick,
// apart and in turns with the window's Save, later saves and the first one
// after the organisation is opened; and the update of a stored 20-line
// payment through its modification window against the raw update of the
// same rows, first and later, at 10,000 and 1,000,000 vouchers.

#include "GeneratedOrganisation.h"
#include "BenchSupport.h"

#include "accounts/AccountsForms.h"
#include "accounts/frmPayment.h"
#include "accounts/frmPaymentModify.h"
#include "accounts/modVoucher.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/modAccounts.h"
#include "common/modOpeners.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/vb/vb.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <unistd.h>

#include <numeric>
#include <optional>
#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

constexpr int kVouchers = 1000000;

CountingDialogs& boxes() { return benchDialogs(); }

bool open(benchmark::State& state) { return openOrganisation(state, kVouchers); }

void close() { resetConnections(); }

dao::Database& db() { return *connections().OrganisationDatabase; }

// Twenty postings: nineteen expenses against one cash account.
VoucherEntry twentyLines()
{
    VoucherEntry v;
    v.TransactionType = QStringLiteral("Payment");
    v.VchNo = 1;
    v.Date = vb::MakeDate(2024, 9, 1);
    v.LongNarration = QStringLiteral("Being the month's bills");
    double total = 0;
    for (int i = 0; i < 19; ++i) {
        v.lines.push_back({double(1100 + i), QStringLiteral("D"), QStringLiteral("Account"), 100.0 + i, QString()});
        total += 100.0 + i;
    }
    v.lines.push_back({1, QStringLiteral("C"), QStringLiteral("Cash"), total, QString()});
    return v;
}

void BM_SaveVoucher20(benchmark::State& state)
{
    if (!open(state))
        return;
    const VoucherEntry v = twentyLines();
    for (auto _ : state) {
        const double id = SaveVoucher(db(), v);
        state.PauseTiming();
        DeleteVoucher(db(), id);
        state.ResumeTiming();
    }
    close();
}

// The payment window with the voucher's lines entered, as a user leaves it
// before Save.
struct EnteredPayment {
    frmPayment* w = nullptr;
    VoucherEntry v = twentyLines();

    EnteredPayment()
    {
        registerAccountsForms();
        // Cash may go negative on the generated books: the warning is passed
        // over. Written before the load, which keeps the cash sums of the file
        // as it then is.
        db().Execute(QStringLiteral("Update Warning Set Action = 'Ignore'"));
        w = static_cast<frmPayment*>(forms::newForm(QStringLiteral("frmPayment")));
        w->Load();
        w->lblHeader->setText(QStringLiteral("PAYMENT"));
    }
    ~EnteredPayment() { w->Unload(); }

    void enter()
    {
        w->LVDr->clearItems();
        for (const VoucherLine& l : v.lines)
            addVoucherLineItem(w->LVDr, vb::CStr(l.AccountID), l.DC, l.AccountName, amountText(l.Amount), {});
        w->txtTotalDrAmount->setText(sideTotalText(w->LVDr, lines::Debit));
        w->txtTotalCrAmount->setText(sideTotalText(w->LVDr, lines::Credit));
        w->dtpDate->setValue(v.Date);
        boxes().shown = 0;
    }
    // After Save: false when it showed another box than "Saved".
    bool undo()
    {
        DeleteVoucher(db(), lastStoredVoucherID(db()));
        return boxes().shown == 1;
    }
};

void BM_SaveVoucher20_Window(benchmark::State& state)
{
    if (!open(state))
        return;
    {
        EnteredPayment p;
        for (auto _ : state) {
            state.PauseTiming();
            p.enter();
            state.ResumeTiming();
            p.w->cmdSave_Click();
            state.PauseTiming();
            if (!p.undo())
                state.SkipWithError("the save showed another box");
            state.ResumeTiming();
        }
    }
    close();
}

void BM_OpenForModify(benchmark::State& state)
{
    if (!open(state))
        return;
    registerAccountsForms();
    session().CurrentUserPosition = QStringLiteral("SUPER USER");
    const double id = SaveVoucher(db(), twentyLines());
    for (auto _ : state) {
        OpenVoucherForModify(id);
        state.PauseTiming();
        const auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPaymentModify"));
        if (open.size() != 1 || open[0]->findChild<forms::ListView*>(QStringLiteral("LVDr"))->ListItemsCount() != 20)
            state.SkipWithError("the voucher did not open with its 20 lines");
        for (forms::Form* f : open)
            f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    DeleteVoucher(db(), id);
    close();
}

// The part of the window's save that reads the books: the cash account's
// balance over all its postings, for the cash-negative check; "ratio" sets
// it against the one-pass sums of the account straight on SQLite (the
// fastest plain statement giving its figures) in the same run.
void BM_CashBalance(benchmark::State& state)
{
    if (!open(state))
        return;
    long rows = 0;
    const double rawMs = rawQueryMs(connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb"),
                                    "SELECT Sum(CASE WHEN DC = 'D' THEN Amount END), Sum(CASE WHEN DC = 'C' THEN Amount END)"
                                    " FROM Tran WHERE AccountID = 1",
                                    {}, &rows);
    const double ms = meanMs(state, [] { benchmark::DoNotOptimize(GetAccountBalance(1)); });
    state.counters["raw_ms"] = rawMs;
    state.counters["ratio"] = ms / rawMs;
    close();
}

// The same voucher and twenty postings written straight on SQLite, in one
// transaction, on a file of its own.
struct RawVoucherWriter {
    sqlite3* h = nullptr;
    sqlite3_stmt* voucher = nullptr;
    sqlite3_stmt* tran = nullptr;
    // The update's two statements prepared once, as the inserts are: the
    // fastest plain form of the update.
    sqlite3_stmt* rewrite = nullptr;
    sqlite3_stmt* clearLines = nullptr;

    explicit RawVoucherWriter(const QString& file)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, LongNarration)"
                              " SELECT max(VoucherID) + 1, 'Payment', 1, 45536, 'x' FROM Voucher", -1, &voucher, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount, ShortNarration)"
                              " VALUES ((SELECT max(VoucherID) FROM Voucher), 45536, 'Payment', ?, 'Account', 'D', 100, '')",
                           -1, &tran, nullptr);
        sqlite3_prepare_v2(h, "UPDATE Voucher SET TransactionType = 'Payment', VchNo = 1, Date = 45536, LongNarration = 'y'"
                              " WHERE VoucherID = (SELECT max(VoucherID) FROM Voucher)", -1, &rewrite, nullptr);
        sqlite3_prepare_v2(h, "DELETE FROM Tran WHERE VoucherID = (SELECT max(VoucherID) FROM Voucher)", -1, &clearLines,
                           nullptr);
    }
    ~RawVoucherWriter()
    {
        sqlite3_finalize(rewrite);
        sqlite3_finalize(clearLines);
        sqlite3_finalize(voucher);
        sqlite3_finalize(tran);
        sqlite3_close(h);
    }

    void write()
    {
        exec(h, "BEGIN IMMEDIATE");
        sqlite3_step(voucher);
        sqlite3_reset(voucher);
        for (int i = 0; i < 20; ++i) {
            sqlite3_bind_double(tran, 1, 1100 + i);
            sqlite3_step(tran);
            sqlite3_reset(tran);
        }
        exec(h, "COMMIT");
    }
    void undo()
    {
        exec(h, "DELETE FROM Tran WHERE VoucherID = (SELECT max(VoucherID) FROM Voucher);"
                "DELETE FROM Voucher WHERE VoucherID = (SELECT max(VoucherID) FROM Voucher)");
    }
    // What an update of the last voucher changes: its row, and its twenty
    // postings removed and written again.
    void update()
    {
        exec(h, "BEGIN IMMEDIATE");
        sqlite3_step(rewrite);
        sqlite3_reset(rewrite);
        sqlite3_step(clearLines);
        sqlite3_reset(clearLines);
        for (int i = 0; i < 20; ++i) {
            sqlite3_bind_double(tran, 1, 1100 + i);
            sqlite3_step(tran);
            sqlite3_reset(tran);
        }
        exec(h, "COMMIT");
    }
};

void BM_SaveVoucher20_RawSqlite(benchmark::State& state)
{
    RawVoucherWriter raw(organisation(kVouchers, false) + QStringLiteral("/Dazozorovi12.mdb"));
    for (auto _ : state) {
        raw.write();
        state.PauseTiming();
        raw.undo();
        state.ResumeTiming();
    }
}

// A copy of the generated organisation for the raw writer, its pages on the
// disk (or the raw writer's first sync writes them all); "" when it cannot be made.
QString rawCopy(const QTemporaryDir& copy, int n = kVouchers)
{
    const QString rawFile = copy.filePath(QStringLiteral("raw.mdb"));
    if (!copy.isValid() || !QFile::copy(organisation(n, false) + QStringLiteral("/Dazozorovi12.mdb"), rawFile))
        return {};
    QFile f(rawFile);
    if (f.open(QIODevice::ReadWrite))
        ::fsync(f.handle());
    return rawFile;
}

// One window Save and one raw write in turn, both undone after. False when
// the save showed another box than "Saved".
bool saveInTurn(EnteredPayment& p, RawVoucherWriter& raw, std::vector<double>& windowMs, std::vector<double>& rawMs)
{
    p.enter();
    timeInTurn(windowMs, rawMs, [&] { p.w->cmdSave_Click(); }, [&] { raw.write(); });
    raw.undo();
    return p.undo();
}

// The window's Save and the raw write taken in turns, the raw one on a copy of
// the file (a write by another connection would drop the window's kept cash
// sums).
void BM_SaveVoucher20_WindowAgainstRaw(benchmark::State& state)
{
    QTemporaryDir copy;
    const QString rawFile = rawCopy(copy);
    if (rawFile.isEmpty()) {
        state.SkipWithError("the organisation could not be copied");
        return;
    }
    if (!open(state))
        return;
    std::vector<double> windowMs, rawMs;
    {
        RawVoucherWriter raw(rawFile);
        EnteredPayment p;
        for (auto _ : state)
            if (!saveInTurn(p, raw, windowMs, rawMs))
                state.SkipWithError("the save showed another box");
    }
    close();
    turnCounters(state, windowMs, rawMs);
}

// The first Save after the organisation is opened and the payment window
// loaded, in turns with the raw write as above: each iteration opens the
// organisation and the raw writer's file afresh, so that neither keeps
// anything, pages included, from the one before. "load_ms" is the window's
// mean load, which reads the cash account's sums that the check keeps.
void BM_FirstSave20_WindowAgainstRaw(benchmark::State& state)
{
    QTemporaryDir copy;
    const QString rawFile = rawCopy(copy);
    if (rawFile.isEmpty()) {
        state.SkipWithError("the organisation could not be copied");
        return;
    }
    std::vector<double> windowMs, rawMs, loadMs;
    for (auto _ : state) {
        if (!open(state))
            return;
        {
            RawVoucherWriter raw(rawFile);
            std::optional<EnteredPayment> p;
            loadMs.push_back(timedMs([&] { p.emplace(); }));
            if (!saveInTurn(*p, raw, windowMs, rawMs))
                state.SkipWithError("the save showed another box");
        }
        close();
    }
    turnCounters(state, windowMs, rawMs);
    state.counters["load_ms"] = std::accumulate(loadMs.begin(), loadMs.end(), 0.0) / double(std::max<size_t>(1, loadMs.size()));
}

// The stored 20-line payment opened in its modification window (through the
// opener, untimed), its narration changed, and Update clicked: the two-desk
// check, the update and the window closing after its box. Against the raw
// update of the same rows, in turns as the saves are; range(0) the
// organisation's size. False when the update showed another box than its own.
bool updateInTurn(double id, RawVoucherWriter& raw, std::vector<double>& windowMs, std::vector<double>& rawMs)
{
    OpenVoucherForModify(id);
    const auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPaymentModify"));
    if (open.size() != 1)
        return false;
    auto* w = static_cast<frmPaymentModify*>(open[0]);
    w->txtLongNarration->setText(QStringLiteral("Changed ") + QString::number(windowMs.size()));
    boxes().shown = 0;
    timeInTurn(windowMs, rawMs, [&] { w->cmdUpdate_Click(); }, [&] { raw.update(); });
    for (forms::Form* f : forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPaymentModify")))
        f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return boxes().shown == 1;
}

// Later updates, the organisation open throughout.
void BM_Update20_WindowAgainstRaw(benchmark::State& state)
{
    const int n = int(state.range(0));
    QTemporaryDir copy;
    const QString rawFile = rawCopy(copy, n);
    if (rawFile.isEmpty() || !openOrganisation(state, n)) {
        state.SkipWithError("the organisation could not be opened or copied");
        return;
    }
    registerAccountsForms();
    session().CurrentUserPosition = QStringLiteral("SUPER USER");
    const double id = SaveVoucher(db(), twentyLines());
    std::vector<double> windowMs, rawMs;
    {
        RawVoucherWriter raw(rawFile);
        raw.write();
        // The first update after opening is the other benchmark's.
        updateInTurn(id, raw, windowMs, rawMs);
        windowMs.clear();
        rawMs.clear();
        for (auto _ : state)
            if (!updateInTurn(id, raw, windowMs, rawMs))
                state.SkipWithError("the update showed another box");
        raw.undo();
    }
    DeleteVoucher(db(), id);
    close();
    turnCounters(state, windowMs, rawMs);
}

// The first update after the organisation is opened, in turns with the raw
// writer's first on a file opened afresh.
void BM_FirstUpdate20_WindowAgainstRaw(benchmark::State& state)
{
    const int n = int(state.range(0));
    QTemporaryDir copy;
    const QString rawFile = rawCopy(copy, n);
    if (rawFile.isEmpty()) {
        state.SkipWithError("the organisation could not be copied");
        return;
    }
    {
        RawVoucherWriter raw(rawFile);
        raw.write();
    }
    std::vector<double> windowMs, rawMs;
    for (auto _ : state) {
        if (!openOrganisation(state, n))
            return;
        registerAccountsForms();
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
        const double id = SaveVoucher(db(), twentyLines());
        close();
        if (!openOrganisation(state, n))
            return;
        {
            RawVoucherWriter raw(rawFile);
            if (!updateInTurn(id, raw, windowMs, rawMs))
                state.SkipWithError("the update showed another box");
        }
        DeleteVoucher(db(), id);
        close();
    }
    turnCounters(state, windowMs, rawMs);
}

BENCHMARK(BM_SaveVoucher20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveVoucher20_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForModify)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveVoucher20_RawSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveVoucher20_WindowAgainstRaw)->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK(BM_FirstSave20_WindowAgainstRaw)->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK(BM_Update20_WindowAgainstRaw)->Arg(10000)->Arg(kVouchers)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_FirstUpdate20_WindowAgainstRaw)->Arg(10000)->Arg(kVouchers)->Unit(benchmark::kMillisecond)->Iterations(12);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
