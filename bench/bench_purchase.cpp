// The stock purchase window on the generated organisation of 1,000,000
// vouchers with 5,000 purchase bills of 10 item lines and 2 charges over
// 200 items added in a folder of its own: opening the window, "&New", the
// three lists of distinct voucher texts against the same statement straight
// on SQLite, a 20-line save, its update, reloading a bill and a step to the
// next bill.

#include "GeneratedOrganisation.h"
#include "BenchSupport.h"

#include "accounts/AccountsForms.h"
#include "accounts/frmPurchase.h"
#include "accounts/modPurchase.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormRegistry.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using namespace palvo;
using namespace palvo::bench;

// The purchase bills take the ids after the generated vouchers, so with 5,000 bills they run from
// 1,000,001 to 1,005,000. The number is also part of the folder name below, so another size is
// kept apart.
constexpr int kVouchers = 1000000;
constexpr int kBills = 5000;
constexpr int kLines = 10;
constexpr int kItems = 200;
// The generated chart's parties start at 1008.
constexpr double kParty = 1008;

// The three lists have 5, 4 and 6 entries, and the bills pick from them with the literal
// remainders b % 5, b % 4 and b % 6. A longer or shorter list needs its remainder changed as well.
const char* const kTransports[] = {"Roadways", "City Carriers", "Rail", "Self", "Express Cargo"};
const char* const kTerms[] = {"Cash", "7 Days", "15 Days", "30 Days"};
const char* const kStations[] = {"Pune", "Mumbai", "Nashik", "Satara", "Kolhapur", "Sangli"};

// The purchase bills, their items, units and charge heads, beside the
// generated vouchers.
QString purchaseOrganisation()
{
    // The folder is kept between runs: when it is current it is returned as it stands and none of
    // the inserts below are run.
    const GeneratedFolder made(QStringLiteral("accounts-data/N%1-purchase").arg(kVouchers));
    if (made.current())
        return made.folder();
    made.start(organisation(kVouchers, false) + QStringLiteral("/Dazozorovi12.mdb"));
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(made.file()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // About 85,000 rows follow (17 for each of 5,000 bills). One transaction holds them all, since
    // SQLite would otherwise commit each insert on its own.
    exec(db, "BEGIN");
    exec(db, "INSERT INTO Unit (UnitID, UnitName) VALUES (1, 'Kg')");
    exec(db, "INSERT INTO Unit (UnitID, UnitName) VALUES (2, 'Bag')");
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Items (ItemID, ItemName, ItemCompanyName, PrimaryUnitID, AlternateUnitID, PerUnitID, SalePrice)"
                           " VALUES (?, ?, 'Maker', 1, 2, 1, 10)", -1, &item, nullptr);
    for (int i = 1; i <= kItems; ++i) {
        const QByteArray name = "Item " + QByteArray::number(i);
        sqlite3_bind_double(item, 1, i);
        // The name lives only for this pass of the loop, so SQLite is told to take its own copy.
        sqlite3_bind_text(item, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(item);
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    exec(db, "INSERT INTO BillSundry (BillSundryID, BillSundryName, BillSundryType, Symbol, Percentage, AccountID, AccountName, ApplyOn, IE)"
             " VALUES (1, 'Cartage', '+', '0', 0, 1, 'Cash', 'Net', 'E')");
    exec(db, "INSERT INTO BillSundry (BillSundryID, BillSundryName, BillSundryType, Symbol, Percentage, AccountID, AccountName, ApplyOn, IE)"
             " VALUES (2, 'Discount', '-', '0', 0, 1, 'Cash', 'Net', 'E')");
    sqlite3_stmt *voucher = nullptr, *line = nullptr, *charge = nullptr, *tran = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, AccountID, AccountName, TotalNug, TotalKg,"
                           " ItemsAmount, BillSundryAmount, TotalAmount, Transport, PaymentTerms, Station, LongNarration)"
                           " VALUES (?, 'Purchase', ?, ?, ?, 'Party', ?, 0, ?, ?, ?, ?, ?, ?, '')", -1, &voucher, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO \"Transaction\" (VoucherID, Date, VchNo, TransactionType, AccountID, AccountName, ItemID, ItemName,"
                           " ShortNarration, Qty, Price, Subtotal, ON1, per, PrimaryUnitName, AlternateUnitName, SelectedPrice, BasicAmount)"
                           " VALUES (?, ?, ?, 'Purchase', ?, 'Party', ?, ?, '', ?, ?, ?, ?, 'Kg', 'Kg', 'Bag', ?, ?)", -1, &line, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO BillSundryTransaction (VoucherID, BillSundryID, BillSundryName, OnValue, Percentage, BillSundryType, Amount)"
                           " VALUES (?, ?, ?, 0, 0, ?, ?)", -1, &charge, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, Amount, DC) VALUES (?, ?, 'Purchase', ?, '', ?, ?)",
                       -1, &tran, nullptr);
    // A fixed seed gives the same bills on every build of the folder. The draws are taken in
    // order, so an added or moved rng() call changes every figure after it.
    std::mt19937 rng(20240402);
    const double start = yearStart();
    // Writes one posting of a bill. The side is bound without a copy, which holds because the
    // callers pass string literals.
    auto post = [&](double id, double date, double account, double amount, const char* dc) {
        sqlite3_bind_double(tran, 1, id);
        sqlite3_bind_double(tran, 2, date);
        sqlite3_bind_double(tran, 3, account);
        sqlite3_bind_double(tran, 4, amount);
        sqlite3_bind_text(tran, 5, dc, -1, SQLITE_STATIC);
        sqlite3_step(tran);
        sqlite3_reset(tran);
    };
    for (int b = 0; b < kBills; ++b) {
        // Dates step by 7 days and wrap within 365: bill 53 gives 371 % 365 = 6, the seventh day.
        // As 7 and 365 share no factor, 365 bills in a row fall on 365 different days. The parties
        // go round 1008 to 1097.
        const double id = kVouchers + 1 + b, date = start + (b * 7) % 365, party = kParty + b % 90;
        double qty = 0, items = 0;
        for (int l = 0; l < kLines; ++l) {
            const int it = 1 + int(rng() % kItems);
            // Whole quantities from 1 to 20, and prices from 1.00 to 100.99 in whole paise.
            const double q = 1 + rng() % 20, price = double(100 + rng() % 10000) / 100;
            const QByteArray name = "Item " + QByteArray::number(it);
            // In the order of the statement's first five parameters: VoucherID, Date, VchNo,
            // AccountID, ItemID.
            const double values[] = {id, date, double(b + 1), party, double(it)};
            for (int k = 0; k < 5; ++k)
                sqlite3_bind_double(line, k + 1, values[k]);
            sqlite3_bind_text(line, 6, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 7, q);
            sqlite3_bind_double(line, 8, price);
            sqlite3_bind_double(line, 9, q * price);
            // Parameter 10 is the ON1 column, which numbers the bill's lines from 0.
            sqlite3_bind_double(line, 10, l);
            sqlite3_bind_double(line, 11, price);
            sqlite3_bind_double(line, 12, q * price);
            sqlite3_step(line);
            sqlite3_reset(line);
            qty += q;
            items += q * price;
        }
        // The sum of the line amounts gathers binary fractions on the way; rounding brings it back
        // to whole paise before it goes into the voucher and the postings.
        items = vb::Round(items, 2);
        // Cartage is 0 to 49.99 and discount 0 to 9.99, so the net charge of a bill can be
        // negative.
        const double plus = double(rng() % 5000) / 100, minus = double(rng() % 1000) / 100;
        for (int c = 0; c < 2; ++c) {
            sqlite3_bind_double(charge, 1, id);
            sqlite3_bind_double(charge, 2, c + 1);
            sqlite3_bind_text(charge, 3, c ? "Discount" : "Cartage", -1, SQLITE_STATIC);
            sqlite3_bind_text(charge, 4, c ? "-" : "+", -1, SQLITE_STATIC);
            // Both amounts are stored without a sign; the "+" or "-" bound just before tells
            // whether the charge adds or takes away.
            sqlite3_bind_double(charge, 5, c ? minus : plus);
            sqlite3_step(charge);
            sqlite3_reset(charge);
        }
        // With items of 1000.00, cartage 12.50 and discount 3.25, the charges are 9.25 and the
        // total 1009.25.
        const double charges = vb::Round(plus - minus, 2), total = vb::Round(items + charges, 2);
        sqlite3_bind_double(voucher, 1, id);
        sqlite3_bind_double(voucher, 2, b + 1);
        sqlite3_bind_double(voucher, 3, date);
        sqlite3_bind_double(voucher, 4, party);
        sqlite3_bind_double(voucher, 5, qty);
        sqlite3_bind_double(voucher, 6, items);
        sqlite3_bind_double(voucher, 7, charges);
        sqlite3_bind_double(voucher, 8, total);
        sqlite3_bind_text(voucher, 9, kTransports[b % 5], -1, SQLITE_STATIC);
        sqlite3_bind_text(voucher, 10, kTerms[b % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(voucher, 11, kStations[b % 6], -1, SQLITE_STATIC);
        sqlite3_step(voucher);
        sqlite3_reset(voucher);
        // The four postings balance: the party's total and the discount are credited, the items
        // and the cartage debited. In the example above, 1009.25 + 3.25 = 1000.00 + 12.50. Both
        // charges go to account 1, the account their BillSundry rows name.
        post(id, date, party, total, "C");
        post(id, date, 5, items, "D");
        post(id, date, 1, plus, "D");
        post(id, date, 1, minus, "C");
    }
    // The statements go before the connection is closed, because sqlite3_close refuses to close
    // one that still has statements open.
    for (sqlite3_stmt* s : {voucher, line, charge, tran})
        sqlite3_finalize(s);
    exec(db, "COMMIT");
    // Run after the commit, so that the query planner's statistics take in the added bills.
    exec(db, "ANALYZE");
    sqlite3_close(db);
    return made.finish();
}

// Made at the first call and kept for the whole run, so that every benchmark works in the same
// folder; the directory is removed when the program ends.
QTemporaryDir& home()
{
    static QTemporaryDir dir;
    return dir;
}

QString dataFolder() { return home().path() + QStringLiteral("/Data 1"); }
QString dataFile() { return dataFolder() + QStringLiteral("/Dazozorovi12.mdb"); }

// A copy of the purchase organisation in a program folder of its own.
bool layOut()
{
    // Set only once everything has succeeded, so a later benchmark tries again after a failure,
    // while after a success the same copy serves them all.
    static bool done = false;
    if (done)
        return true;
    if (!home().isValid() || baseTemplate().isEmpty())
        return false;
    qputenv("PALVO_HOME", QFile::encodeName(home().path()));
    sys::EnsureProgramFolder(binDir().filePath(QStringLiteral("../share/palvo")));
    QDir().mkpath(dataFolder());
    // The benchmarks save and delete bills, so they work on a copy and leave the kept folder as it
    // was built. The first call may build that folder, which happens here and outside any timing.
    if (!QFile::copy(purchaseOrganisation() + QStringLiteral("/Dazozorovi12.mdb"), dataFile()))
        return false;
    // A copied file takes over the permissions of its source, so write access is given explicitly
    // for the saves.
    QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    done = true;
    return true;
}

// The common start of the benchmarks: each returns at once when this gives false, and otherwise
// ends with closeOrganisation. The user's position is set after the organisation has been opened.
bool open(benchmark::State& state)
{
    if (!layOut()) {
        state.SkipWithError("the purchase organisation could not be laid out");
        return false;
    }
    if (!openOrganisation(state, dataFolder()))
        return false;
    session().CurrentUserPosition = QStringLiteral("SUPER USER");
    return true;
}

// Objects handed to deleteLater go only when their deferred delete event is delivered, and no
// event loop runs between the passes here. Sending the events by hand keeps old windows from
// piling up.
void settleDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The pending events are worked off before returning, so work the window has posted for itself
// counts towards its opening time in BM_OpenPurchase.
frmPurchase* openPurchase()
{
    auto* w = static_cast<frmPurchase*>(forms::openForm(QStringLiteral("frmPurchase")));
    QCoreApplication::processEvents();
    return w;
}

// A new bill of 20 lines and 2 charges, as the save takes it from the grids.
void fillBill(frmPurchase* w)
{
    forms::setListIndex(w->cboAccountName, FindComboIndexById(w->cboAccountName, kParty));
    for (int r = 0; r < 20; ++r) {
        // Steps of 7 give the items 1, 8, 15 up to 134: twenty different items, all within the 200
        // that exist.
        const int item = 1 + r * 7 % kItems;
        w->Grid->setCellText(r, frmPurchase::icID, QString::number(item));
        w->Grid->setCellText(r, frmPurchase::icName, QStringLiteral("Item %1").arg(item));
        w->Grid->setCellText(r, frmPurchase::icQty, QStringLiteral("3"));
        w->Grid->setCellText(r, frmPurchase::icRate, QStringLiteral("12.5"));
        // The amount is written to agree with the other cells, 3 x 12.5 = 37.5, so the 20 lines
        // come to 750. The two charges of 4.25 carry opposite signs and cancel.
        w->Grid->setCellText(r, frmPurchase::icAmount, QStringLiteral("37.5"));
    }
    for (int c = 0; c < 2; ++c) {
        w->Grid2->setCellText(c, frmPurchase::ccName, c ? QStringLiteral("Discount") : QStringLiteral("Cartage"));
        w->Grid2->setCellText(c, frmPurchase::ccSign, c ? QStringLiteral("-") : QStringLiteral("+"));
        w->Grid2->setCellText(c, frmPurchase::ccID, QString::number(c + 1));
        w->Grid2->setCellText(c, frmPurchase::ccAmount, QStringLiteral("4.25"));
    }
}

// The mean against its target in ms.
void againstTarget(benchmark::State& state, double ms, int targetMs)
{
    // The second counter is a share of the target: 150 ms against 200 gives 0.75, and above 1 the
    // target is missed. It is only reported and does not fail the benchmark.
    state.counters["ms"] = ms;
    state.counters["of_target_" + std::to_string(targetMs) + "ms"] = ms / targetMs;
}

// The highest voucher id in the file. The callers use it straight after a save, to learn the id
// the new bill was given.
double lastId() { return vb::CDbl(connections().OrganisationDatabase->OpenRecordset(QStringLiteral("Select Max(VoucherID) From Voucher"))->Fields(0).Value()); }

// The preparing step unloads the window of the pass before; at the first pass there is none yet
// and only the deferred deletes are sent. The last window is unloaded after the measurement.
void BM_OpenPurchase(benchmark::State& state)
{
    if (!open(state))
        return;
    frmPurchase* w = nullptr;
    auto unload = [&] {
        if (w)
            w->Unload();
        settleDeletes();
    };
    againstTarget(state, meanMs(state, unload, [&] { w = openPurchase(); }), 200);
    unload();
    closeOrganisation(state);
}

void BM_NewBill(benchmark::State& state)
{
    if (!open(state))
        return;
    frmPurchase* w = openPurchase();
    const double ms = meanMs(
        state,
        [&] {
            // The click leaves the window in a bill's entry, so each pass first takes it back to
            // the locked, empty state. The caption matters because the same button also saves:
            // BM_Save20Lines looks at it to tell the two states apart.
            w->ClearBillWindow();
            w->LockBillEntry();
            w->cmdNew->setCaption(QStringLiteral("&New"));
        },
        [&] { w->cmdNew_Click(); });
    againstTarget(state, ms, 200);
    w->Unload();
    closeOrganisation(state);
}

// Each list of distinct voucher texts against the same statement on SQLite.
void BM_DistinctList(benchmark::State& state)
{
    if (!open(state))
        return;
    // The benchmark's argument, 0 to 2, picks the column, so this list and the Arg calls at the
    // end go together.
    static const char* const columns[] = {"Transport", "PaymentTerms", "Station"};
    const QString column = QLatin1String(columns[state.range(0)]);
    const QString sql = QStringLiteral("Select Distinct ") + column + QStringLiteral(" From Voucher Order By ") + column;
    QComboBox combo;
    // The median of the fills, as the raw figure takes the median of its
    // runs; the first fill also reads the table's layout and lays out the
    // new box, shown apart as first_ms.
    std::vector<double> fills;
    for (auto _ : state)
        fills.push_back(timedMs([&] { FillComboText(&combo, sql, false); }));
    // Taken before the median is worked out, while the fills are still in the order they were run.
    const double first = fills.empty() ? 0 : fills.front();
    const double ms = medianOf(fills);
    long rows = 0;
    const double raw = rawQueryMs(dataFile(), sql.toLatin1().constData(), {}, &rows);
    state.SetLabel(column.toStdString());
    state.counters["first_ms"] = first;
    state.counters["ms"] = ms;
    state.counters["raw_ms"] = raw;
    state.counters["ratio"] = raw > 0 ? ms / raw : 0;
    // For Station the statement gives seven rows, the six texts and one Null, while the box holds
    // six items.
    if (combo.count() + 1 != rows)   // the Null of the other vouchers adds no item
        state.SkipWithError("the list and the statement differ");
    closeOrganisation(state);
}

void BM_Save20Lines(benchmark::State& state)
{
    if (!open(state))
        return;
    frmPurchase* w = openPurchase();
    // Each saved bill goes again before the next is filled in.
    bool saved = false;
    // Nothing is deleted before the first save: the highest id would then belong to one of the
    // prepared bills. After a save it belongs to the new one.
    auto dropSaved = [&] {
        if (saved)
            DeletePurchaseBill(*connections().OrganisationDatabase, lastId());
        saved = false;
    };
    const double ms = meanMs(
        state,
        [&] {
            dropSaved();
            // A new bill is begun only when the window is back at "&New"; with any other caption
            // it is already taking an entry and is just filled in.
            if (w->cmdNew->Caption() == QStringLiteral("&New"))
                w->PrepareNewBill();
            fillBill(w);
        },
        [&] {
            w->cmdNew_Click();
            saved = true;
        });
    // The last bill has no following pass to remove it, so it is dropped here and the file ends
    // with the bills it began with.
    dropSaved();
    againstTarget(state, ms, 20);
    benchDialogs().shown = 0;   // the "Bill Saved" boxes
    w->Unload();
    closeOrganisation(state);
}

void BM_Update20Lines(benchmark::State& state)
{
    if (!open(state))
        return;
    frmPurchase* w = openPurchase();
    fillBill(w);
    w->cmdNew_Click();
    // Read right after the first, untimed save. Each pass then loads this bill again by its id and
    // saves it over itself, so the number of bills stays the same throughout.
    const double id = lastId();
    againstTarget(state, meanMs(state, [&] { w->ModifyFields(id); }, [&] { w->cmdNew_Click(); }), 20);
    DeletePurchaseBill(*connections().OrganisationDatabase, id);
    benchDialogs().shown = 0;
    w->Unload();
    closeOrganisation(state);
}

void BM_Reload(benchmark::State& state)
{
    if (!open(state))
        return;
    frmPurchase* w = openPurchase();
    // Voucher 1,002,500, from the middle of the purchase bills.
    const double id = kVouchers + kBills / 2;
    const double ms = meanMs(state, [&] { w->ModifyFields(id); });
    // For a bill of 10 lines the grid must stand at 27 rows. Only the state after the last pass is
    // checked.
    if (w->Grid->Rows() != kLines + 17)
        state.SkipWithError("the bill did not load its lines");
    againstTarget(state, ms, 20);
    w->Unload();
    closeOrganisation(state);
}

void BM_NextBill(benchmark::State& state)
{
    if (!open(state))
        return;
    frmPurchase* w = openPurchase();
    const double id = kVouchers + kBills / 2;
    // Every pass first goes back to the same bill, so the same single step is measured each time
    // instead of a walk through the file.
    const double ms = meanMs(state, [&] { w->ModifyFields(id); }, [&] { w->moveToBill(2); });
    // Staying on the bill or stepping backwards both fail here, since a later purchase bill has a
    // higher id.
    if (vb::Val(w->txtVoucherID->text()) <= id)
        state.SkipWithError("the step did not reach a later bill");
    againstTarget(state, ms, 50);
    w->Unload();
    closeOrganisation(state);
}

// The pass counts are fixed instead of left to the library: 5 for the window and list benchmarks,
// 20 for those that work on a single bill.
BENCHMARK(BM_OpenPurchase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NewBill)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DistinctList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Save20Lines)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Update20Lines)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_NextBill)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // The windows are opened by name through the form registry, so they have to be registered
    // before the first benchmark runs.
    return runBenchmarks(argc, argv, [] { registerAccountsForms(); });
}
