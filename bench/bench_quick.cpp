// The quick payment and receipt window and the bank entry window on the
// generated organisation of 1,000,000 vouchers, with quick and bank entries
// and bill-by-bill parties added to a copy of it: opening each window, a
// save and an update with three bill adjustments, a move to another day, the
// day list, the pending bills and the cheque-number look-up.

#include "GeneratedOrganisation.h"
#include "BenchSupport.h"

#include "accounts/AccountsForms.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/modQuickEntry.h"
#include "accounts/modVoucher.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "platform/vb/vb.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using namespace palvo;
using namespace palvo::bench;

// The added entries take their ids from 1,000,001 upwards, directly after the generated vouchers.
constexpr int kVouchers = 1000000;
// Added to the copy: quick payments and receipts, bank entries of each kind.
constexpr int kQuickEach = 30000;
// For each bank entry code, not in all; the voucher and cheque numbers below are laid out in
// blocks of this size.
constexpr int kBankEach = 4000;
constexpr int kBillsPerParty = 50;
// The generated chart: cash 1, 1000, 1001; banks 1002-1007; parties from 1008.
constexpr double kBank = 1002;
// This and the number of bill parties are repeated as the literals 1008 and 1048 in the UPDATE of
// addEntries; all of them have to change together.
constexpr double kFirstParty = 1008;
constexpr int kBillParties = 40;

// The box counter is shared by the benchmarks, so those that expect boxes set it back to 0 when
// they finish.
CountingDialogs& boxes() { return benchDialogs(); }

// Made at the first call and removed when the program ends; the copy of the organisation lives
// inside it.
QTemporaryDir& home()
{
    static QTemporaryDir dir;
    return dir;
}

QString folder() { return home().path() + QStringLiteral("/Data 1"); }

// The quick and bank entries, the bills of the bill-by-bill parties and a
// few of their adjustments, straight into the copy.
void addEntries(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // All the added rows go in under one transaction, since SQLite would otherwise commit each
    // insert by itself.
    exec(db, "BEGIN");
    // Marks the 40 parties 1008 to 1047, the same ones the bills are written for below.
    exec(db, "UPDATE Account SET BillByBill = 1 WHERE AccountID >= 1008 AND AccountID < 1048");
    sqlite3_stmt* voucher = nullptr;
    sqlite3_stmt* tran = nullptr;
    sqlite3_stmt* ref = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, Date, AccountID,"
                           " AccountName, PartyID, PartyName, ChequeNo, ChequeDate, TotalAmount, BasicAmount,"
                           " BillSundryAmount, LongNarration) VALUES (?, ?, ?, ?, ?, ?, 'Bank', ?, 'Party', ?, '', ?, ?, 0, '')",
                       -1, &voucher, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount) VALUES (?, ?, ?, ?, '', ?, ?)",
                       -1, &tran, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Ref (RefID, VoucherID, Date, AccountID, Method, RefNo, RefAmount, DueDate, DC, TransactionType)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &ref, nullptr);
    // The fixed seed repeats the same amounts from run to run, as long as the order of the draws
    // is kept.
    std::mt19937 rng(20250101);
    // Both ends are included, so the amounts run from 100.00 to 20,000.00.
    std::uniform_int_distribution<int> paise(10000, 2000000);
    const double start = yearStart(), end = yearEnd();
    double id = kVouchers;
    double refId = 1;   // bills only: the quick entries adjust them in the window
    // Writes one entry: a Voucher row and two postings of the same amount on opposite sides, so
    // each entry balances. The id is raised before use, which makes the first one 1,000,001.
    // partyDC is the party's side; the account gets the other.
    const auto addVoucher = [&](const char* type, double number, double date, double account, double party,
                                const char* partyDC, double amount, const QByteArray& cheque) {
        ++id;
        const QByteArray no = QByteArray::number(qint64(number));
        sqlite3_bind_double(voucher, 1, id);
        // The type is bound without a copy, so the caller's text has to outlive the call. The
        // number and the cheque are copied, and an entry without a cheque gets an empty text, not
        // a Null.
        sqlite3_bind_text(voucher, 2, type, -1, SQLITE_STATIC);
        sqlite3_bind_double(voucher, 3, number);
        sqlite3_bind_text(voucher, 4, no.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(voucher, 5, date);
        sqlite3_bind_double(voucher, 6, account);
        sqlite3_bind_double(voucher, 7, party);
        sqlite3_bind_text(voucher, 8, cheque.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(voucher, 9, amount);
        sqlite3_bind_double(voucher, 10, amount);
        sqlite3_step(voucher);
        sqlite3_reset(voucher);
        for (int side = 0; side < 2; ++side) {
            const bool partyLine = side == 0;
            // For partyDC "D" the party line compares true with true and gets D, and the account
            // line false with true and gets C. For "C" the same test gives C and D.
            const char* dc = partyLine == (partyDC[0] == 'D') ? "D" : "C";
            sqlite3_bind_double(tran, 1, id);
            sqlite3_bind_double(tran, 2, date);
            sqlite3_bind_text(tran, 3, type, -1, SQLITE_STATIC);
            sqlite3_bind_double(tran, 4, partyLine ? party : account);
            sqlite3_bind_text(tran, 5, dc, -1, SQLITE_STATIC);
            sqlite3_bind_double(tran, 6, amount);
            sqlite3_step(tran);
            sqlite3_reset(tran);
        }
    };
    // Bills: receivable and payable, on the generated sales vouchers' ids.
    for (int p = 0; p < kBillParties; ++p)
        for (int b = 0; b < kBillsPerParty; ++b) {
            // Stays within the first 360 days: party 39's last bill gives (343 + 39) % 360 = 22.
            // The same date is stored as the due date.
            const double date = start + (b * 7 + p) % 360;
            const double amount = paise(rng) / 100.0;
            sqlite3_bind_double(ref, 1, refId);
            // Spreads the bills over separate generated vouchers: bill 1 goes to voucher 98 and
            // bill 2,000 to voucher 194,001, well inside the million.
            sqlite3_bind_double(ref, 2, 1 + (refId * 97));
            sqlite3_bind_double(ref, 3, date);
            sqlite3_bind_double(ref, 4, kFirstParty + p);
            sqlite3_bind_text(ref, 5, "New Ref", -1, SQLITE_STATIC);
            sqlite3_bind_double(ref, 6, refId);
            sqlite3_bind_double(ref, 7, amount);
            sqlite3_bind_double(ref, 8, date);
            // Bills alternate between receivable and payable, so each party has 25 of either kind.
            // Those of the first party are numbered 1 to 50, the receivable ones being 1, 3, 5 and
            // so on.
            sqlite3_bind_text(ref, 9, b % 2 ? "C" : "D", -1, SQLITE_STATIC);
            sqlite3_bind_text(ref, 10, "Sales", -1, SQLITE_STATIC);
            sqlite3_step(ref);
            sqlite3_reset(ref);
            ++refId;
        }
    // Three cash accounts and three banks take the quick entries in turn, so every sixth entry
    // belongs to account 1, the one the day benchmarks choose.
    const double cash[] = {1, 1000, 1001, 1002, 1003, 1004};
    for (int kind = 0; kind < 2; ++kind) {
        const char* type = kind == 0 ? "Quick Payment" : "Quick Receipt";
        for (int i = 0; i < kQuickEach; ++i) {
            // Spreads the entries evenly and in date order from the first day to the last. Over
            // 365 days the final one gives 29,999 x 365 / 30,000 = 364.98, cut down to day 364,
            // the last of the year. That makes about 82 entries of each kind a day.
            const double date = start + std::floor(double(i) * (end - start + 1) / kQuickEach);
            const double party = kFirstParty + (i % 90);
            addVoucher(type, i + 1, date, cash[i % 6], party, kind == 0 ? "D" : "C", paise(rng) / 100.0,
                       QByteArray());
        }
    }
    const QStringList codes = bankCodes();
    for (int k = 0; k < codes.size(); ++k) {
        // Kept in a variable because the statements hold a pointer to the text while the inner
        // loop runs.
        const QByteArray code = codes[k].toLatin1();
        const BankKind* bk = bankKindByCode(codes[k]);
        for (int i = 0; i < kBankEach; ++i) {
            const double date = start + std::floor(double(i) * (end - start + 1) / kBankEach);
            // Each code has its own block of numbers, so no cheque number comes twice: the first
            // code would start at 100,000 and the second at 104,000. Kinds without a cheque get an
            // empty number.
            const QByteArray cheque = bk->cheque ? QByteArray::number(100000 + k * kBankEach + i) : QByteArray();
            // The temporary text of the party's side lives until the call returns, which is enough
            // because only its first letter is read inside.
            addVoucher(code.constData(), k * kBankEach + i + 1, date, 1002 + (i % 6), kFirstParty + (i % 90),
                       bk->otherDC.toLatin1().constData(), paise(rng) / 100.0, cheque);
        }
    }
    // Finalized before the close, which SQLite refuses while statements are still open on the
    // connection.
    sqlite3_finalize(voucher);
    sqlite3_finalize(tran);
    sqlite3_finalize(ref);
    exec(db, "COMMIT");
    // The template's indexes newer than the generated organisation.
    exec(db, "CREATE INDEX IF NOT EXISTS \"Voucher_BankName\" ON \"Voucher\" (\"BankName\")");
    exec(db, "CREATE INDEX IF NOT EXISTS \"Voucher_TransactionType_ChequeNo\" ON \"Voucher\" (\"TransactionType\", \"ChequeNo\")");
    // Comes after the new indexes and all the rows, since it gathers its statistics from what
    // exists when it runs.
    exec(db, "ANALYZE");
    sqlite3_close(db);
}

bool prepared()
{
    // The static runs its initialiser once, and its result, a failure too, holds for the rest of
    // the run. addEntries depends on this: a second run would add the same ids again.
    static const bool ok = [] {
        if (!copyIntoProgramFolder(home(), kVouchers, folder()))
            return false;
        addEntries(folder() + QStringLiteral("/Dazozorovi12.mdb"));
        registerAccountsForms();
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
        return true;
    }();
    return ok;
}

// The common start of the benchmarks that use a window; they return at once on false and otherwise
// end with closeOrganisation.
bool open(benchmark::State& state)
{
    if (!prepared()) {
        state.SkipWithError("the organisation copy could not be made");
        return false;
    }
    return openOrganisation(state, folder());
}

// Windows released through deleteLater go only when this event is delivered. The opening
// benchmarks call it while the timer is stopped, so the next opening does not pay for the last
// window.
void settleDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

template <class W>
W* openWindow(const char* name, const char* kind = nullptr)
{
    // One window class serves both payments and receipts, and the session carries which is wanted,
    // so the kind is set before the window is made. Without a kind the session's value is left
    // alone.
    if (kind)
        session().MenuEntryType = QString::fromLatin1(kind);
    // The cast is unchecked: the registered name and the template type must belong together.
    auto* w = static_cast<W*>(forms::newForm(QString::fromLatin1(name)));
    w->Load();
    return w;
}

void choose(QComboBox* combo, double id) { forms::setListIndex(combo, FindComboIndexById(combo, id)); }

// A quick receipt from a bill-by-bill party, its amount spread over the
// first three of the party's receivable bills.
frmQuickPayment* receiptOverThreeBills()
{
    // Party 1008 is the first bill-by-bill party and has 25 receivable bills to settle. The date
    // is the one BM_SaveQuick3Bills_RawSqlite writes as 45537.
    auto* w = openWindow<frmQuickPayment>("frmQuickPayment", "Quick Receipt");
    w->dtpDate->setValue(vb::MakeDate(2024, 9, 2));
    choose(w->cboAccountName1, 1);
    choose(w->cboAccountName, kFirstParty);
    return w;
}

void spreadThree(frmQuickPayment* w)
{
    // The list is read afresh, so ticks and balances of an earlier pass do not carry over.
    w->LoadPendingBills();
    double three = 0;
    // List items count from 1. With fewer than three bills the loop stops early, and the callers
    // notice it through tickedBills.
    for (int i = 1; i <= 3 && i <= w->lv1->ListItemsCount(); ++i)
        three += numericValue(w->lv1->ListItems(i).SubItems(bills::BillBalance));
    w->txtAmount->setText(vb::CStr(three));
    w->txtDiscountAmount->clear();
    // The amount is exactly the sum of the first three balances, for example 300 + 300 + 300 =
    // 900, so it is used up at the third bill and the rest stay unticked.
    spreadOverAll(w->lv1, three);
    w->cmdContinue_Click();
}

int tickedBills(frmQuickPayment* w)
{
    int n = 0;
    for (int i = 1; i <= w->lv1->ListItemsCount(); ++i)
        n += w->lv1->ListItems(i).Checked() ? 1 : 0;
    return n;
}

void BM_OpenQuickWindow(benchmark::State& state)
{
    if (!open(state))
        return;
    for (auto _ : state) {
        auto* w = openWindow<frmQuickPayment>("frmQuickPayment", "Quick Payment");
        // Only making and loading the window is timed; unloading it and delivering its deferred
        // deletes are left out.
        state.PauseTiming();
        w->Unload();
        settleDeletes();
        state.ResumeTiming();
    }
    closeOrganisation(state);
}

void BM_OpenBankWindow(benchmark::State& state)
{
    if (!open(state))
        return;
    // The hand-off is shared and outlives a window, so it is cleared to open the window without a
    // voucher to modify.
    voucherHandOff().VoucherOpenedForModify = 0;
    for (auto _ : state) {
        auto* w = openWindow<frmBankEntry>("frmBankEntry");
        state.PauseTiming();
        w->Unload();
        settleDeletes();
        state.ResumeTiming();
    }
    closeOrganisation(state);
}

void BM_SaveQuick3Bills(benchmark::State& state)
{
    if (!open(state))
        return;
    // One window serves every pass, so the figures hold the save alone and not the opening.
    frmQuickPayment* w = receiptOverThreeBills();
    for (auto _ : state) {
        state.PauseTiming();
        spreadThree(w);
        if (tickedBills(w) != 3)
            state.SkipWithError("three bills were not ticked");
        // Set to 0 after the preparation, so that the check below counts only the boxes of the
        // save itself.
        boxes().shown = 0;
        state.ResumeTiming();
        w->cmdSave_Click();
        state.PauseTiming();
        if (boxes().shown != 1)   // the "Saved" box only
            state.SkipWithError("the save showed another box");
        // Deleting the entry just saved frees its three bills, so the next pass finds the same
        // bills pending and saves the same rows.
        DeleteQuickEntries(*connections().OrganisationDatabase, {lastStoredVoucherID(*connections().OrganisationDatabase)});
        state.ResumeTiming();
    }
    boxes().shown = 0;   // the "Saved" boxes, checked above
    w->Unload();
    closeOrganisation(state);
}

void BM_UpdateQuick3Bills(benchmark::State& state)
{
    if (!open(state))
        return;
    frmQuickPayment* w = receiptOverThreeBills();
    spreadThree(w);
    w->cmdSave_Click();
    // Read straight after the untimed first save, while that entry is still the last one stored.
    const double id = lastStoredVoucherID(*connections().OrganisationDatabase);
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass loads the entry as the pass before left it, so the check of three ticks also
        // shows that the previous update kept its adjustments.
        w->ModifyFields(id);
        if (tickedBills(w) != 3)
            state.SkipWithError("the entry did not load its three adjustments");
        boxes().shown = 0;
        state.ResumeTiming();
        w->cmdSave_Click();
        state.PauseTiming();
        if (boxes().shown != 1)
            state.SkipWithError("the update showed another box");
        state.ResumeTiming();
    }
    // The entry is deleted only now, because all the passes update the same one.
    DeleteQuickEntries(*connections().OrganisationDatabase, {id});
    boxes().shown = 0;
    w->Unload();
    closeOrganisation(state);
}

void BM_MoveToNextDay(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = openWindow<frmQuickPayment>("frmQuickPayment", "Quick Payment");
    choose(w->cboAccountName1, 1);
    for (auto _ : state) {
        state.PauseTiming();
        // The move leaves the window on another day, so every pass starts again from 1 October and
        // measures the same step.
        w->dtpDate->setValue(vb::MakeDate(2024, 10, 1));
        state.ResumeTiming();
        w->moveToDay(2);
    }
    // The moves themselves show no box when they succeed, so a single one in all the passes fails
    // the benchmark.
    if (boxes().shown)
        state.SkipWithError("a move found no day");
    w->Unload();
    closeOrganisation(state);
}

void BM_MoveToLastDay(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = openWindow<frmBankEntry>("frmBankEntry");
    forms::setListIndex(w->cboEntryType, 0);
    choose(w->cboAccountName1, kBank);
    for (auto _ : state) {
        state.PauseTiming();
        // Put back outside the timing, since the window would otherwise already stand on the day
        // the move leads to.
        w->dtpDate->setValue(vb::MakeDate(2024, 10, 1));
        state.ResumeTiming();
        w->moveToDay(1);
    }
    if (boxes().shown)
        state.SkipWithError("a move found no day");
    w->Unload();
    closeOrganisation(state);
}

void BM_DayList(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = openWindow<frmQuickPayment>("frmQuickPayment", "Quick Payment");
    choose(w->cboAccountName1, 1);
    // With about 82 payments a day shared among six accounts, account 1 has some 14 of them on
    // this day.
    w->dtpDate->setValue(vb::MakeDate(2024, 10, 1));
    for (auto _ : state)
        w->LoadDayEntries();
    if (w->LVDr->ListItemsCount() == 0)
        state.SkipWithError("the day listed nothing");
    w->Unload();
    closeOrganisation(state);
}

void BM_PendingBills(benchmark::State& state)
{
    if (!open(state))
        return;
    frmQuickPayment* w = receiptOverThreeBills();
    for (auto _ : state)
        w->LoadPendingBills();
    // Looks only at the list the last pass left; an empty one would mean that the time was
    // measured for no work.
    if (w->lv1->ListItemsCount() == 0)
        state.SkipWithError("no bill was listed");
    w->Unload();
    closeOrganisation(state);
}

void BM_ChequeNumberLookUp(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = openWindow<frmBankEntry>("frmBankEntry");
    forms::setListIndex(w->cboEntryType, 0);
    choose(w->cboAccountName1, kBank);
    // A number used late in the year: the warning names its entry.
    w->txtChequeNo->setText(QString::number(100000 + kBankEach - 3));
    boxes().shown = 0;
    for (auto _ : state) {
        // Both the window's own check and the direct look-up are inside the timing, so the figure
        // covers the two together. DoNotOptimize keeps the compiler from dropping the second,
        // whose result is not used.
        w->txtChequeNo_Enter();
        benchmark::DoNotOptimize(ChequeNumberTaken(*connections().OrganisationDatabase, QStringLiteral("Chq Issd"),
                                                   kBank, w->txtChequeNo->text()));
    }
    // Exactly one warning is expected for each pass, counted from the 0 set before the loop.
    if (boxes().shown != int(state.iterations()))
        state.SkipWithError("the used number was not found");
    boxes().shown = 0;
    w->Unload();
    closeOrganisation(state);
}

// The same rows as a quick receipt over three bills (a Voucher row, two
// postings, three adjustments) written straight on SQLite in one
// transaction: the yardstick of the saves above, in the same run.
void BM_SaveQuick3Bills_RawSqlite(benchmark::State& state)
{
    // Only the file is needed, so prepared() is called alone and the organisation is not opened in
    // the application.
    if (!prepared()) {
        state.SkipWithError("the organisation copy could not be made");
        return;
    }
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(folder() + QStringLiteral("/Dazozorovi12.mdb")).constData(), &h,
                    SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        exec(h, "BEGIN");
        // The fixed id lies far above those addEntries gives out. The day 45537 is 2 September
        // 2024, and the 900 is the sum of the three adjustments of 300 below.
        exec(h, "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, Date, AccountID, AccountName,"
                " PartyID, PartyName, TotalAmount, BasicAmount, BillSundryAmount)"
                " VALUES (9000001, 'Quick Receipt', 1, '1', 45537, 1, 'Cash', 1008, 'Party', 900, 900, 0)");
        exec(h, "INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount) VALUES"
                " (9000001, 45537, 'Quick Receipt', 1008, 'Party', 'C', 900),"
                " (9000001, 45537, 'Quick Receipt', 1, 'Cash', 'D', 900)");
        // RefIDs 1, 3 and 5 are the first three receivable bills of party 1008, since addEntries
        // gives the odd numbers to the debit side.
        exec(h, "INSERT INTO Ref (VoucherID, Date, VchNo, AccountID, RefID, Method, RefNo, RefAmount, DC, TransactionType)"
                " VALUES (9000001, 45537, 1, 1008, 1, 'Adjustment', 1, 300, 'C', 'Quick Receipt'),"
                " (9000001, 45537, 1, 1008, 3, 'Adjustment', 3, 300, 'C', 'Quick Receipt'),"
                " (9000001, 45537, 1, 1008, 5, 'Adjustment', 5, 300, 'C', 'Quick Receipt')");
        exec(h, "COMMIT");
        state.PauseTiming();
        // Removed outside the timing, so that every pass writes into tables of the same size.
        exec(h, "DELETE FROM Voucher WHERE VoucherID = 9000001; DELETE FROM Tran WHERE VoucherID = 9000001;"
                " DELETE FROM Ref WHERE VoucherID = 9000001");
        state.ResumeTiming();
    }
    sqlite3_close(h);
}

// No pass count is fixed, so the library chooses how often each loop runs. The benchmarks that
// write therefore have to leave the data as they found it, whatever the number of passes.
BENCHMARK(BM_OpenQuickWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBankWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveQuick3Bills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateQuick3Bills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveToNextDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveToLastDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PendingBills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChequeNumberLookUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveQuick3Bills_RawSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The copy and its entries are made before anything is timed.
    return runBenchmarks(argc, argv, [] { prepared(); });
}
