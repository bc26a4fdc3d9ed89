// The giving window on the generated organisation of 1,000,000 vouchers with
// the generated membership (8,000 persons) and 100,000 givings, most of them
// on Sundays: the window opening with its lists (the distinct bank names of
// Voucher included) and the day list, a giving's writes alone, the whole save
// with its refills, and the busiest day's list and a move between days, each
// against the same statement run straight on SQLite in the same run; and the
// save on the busiest Sunday, first and later, against the raw write of the
// same rows in one transaction, at 10,000 and 1,000,000 vouchers.
// Targets: opening 200 ms, writes 20 ms, save 200 ms, list and move within
// 1.5 times the plain statement.

#include "MembershipSupport.h"

#include "common/Session.h"
#include "common/modDateFunctions.h"
#include "controls/button/DrawnButton.h"
#include "members/MembersForms.h"
#include "members/frmGiving.h"
#include "members/modGiving.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <unistd.h>

#include <numeric>
#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

constexpr int Vouchers = 1000000;
constexpr int Givings = 100000;

// The indexes the template gives these tables, for an organisation generated
// before they were there.
const char* const kTemplateIndexes[] = {
    "CREATE INDEX IF NOT EXISTS \"Voucher_TransactionType_Date\" ON \"Voucher\" (\"TransactionType\", \"Date\")",
    "CREATE INDEX IF NOT EXISTS \"Voucher_BankName\" ON \"Voucher\" (\"BankName\")",
    "CREATE INDEX IF NOT EXISTS \"Pledge_TransactionType_Date\" ON \"Pledge\" (\"TransactionType\", \"Date\")",
};

void addGivings(sqlite3* db)
{
    std::mt19937 rng(20240402);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::vector<std::pair<double, std::string>> incomes, cash, banks;
    auto accounts = [&](const char* sql, std::vector<std::pair<double, std::string>>& into) {
        membership_detail::Statement st(db, sql);
        while (sqlite3_step(st.st) == SQLITE_ROW)
            into.emplace_back(sqlite3_column_double(st.st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st.st, 1)));
    };
    accounts("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (26, 27)", incomes);
    accounts("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID = 11", cash);
    accounts("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (12, 28)", banks);
    double id = 0;
    {
        membership_detail::Statement st(db, "SELECT Max(VoucherID) FROM Voucher");
        sqlite3_step(st.st);
        id = sqlite3_column_double(st.st, 0);
    }
    membership_detail::exec(db, "BEGIN");
    membership_detail::Statement v(db, "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, Date, EnvNo,"
                                       " PersonID, PersonName, AccountID, AccountName, PartyID, PartyName, ChequeNo,"
                                       " ChequeDate, BankName, TotalAmount, BasicAmount, BillSundryAmount, LongNarration)"
                                       " VALUES (?, 'Giving', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Offering')");
    membership_detail::Statement t(db, "INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                       " VALUES (?, ?, 'Giving', ?, ?, ?, ?)");
    const double firstSunday = vb::ToOleDate(QDate(2024, 4, 7));
    const double start = yearStart();
    for (int g = 1; g <= Givings; ++g) {
        ++id;
        // Four in five on a Sunday: a Sunday holds some 1,500 givings.
        const double date = pick(5) != 0 ? firstSunday + 7 * pick(51) : start + pick(365);
        const double person = 1 + pick(8000);
        const auto& income = incomes[size_t(pick(int(incomes.size())))];
        const bool cheque = pick(4) == 0;
        const auto& mode = cheque ? banks[size_t(pick(int(banks.size())))] : cash[size_t(pick(int(cash.size())))];
        const double amount = 10 * (1 + pick(200));
        const double advantage = pick(10) == 0 ? 5 * (1 + pick(10)) : 0;
        const std::string name = "Person" + std::to_string(int(person));
        v.bind(1, id).bind(2, g).bind(3, std::to_string(g)).bind(4, date).bind(5, person).bind(6, person).bind(7, name)
            .bind(8, mode.first).bind(9, mode.second).bind(10, income.first).bind(11, income.second)
            .bind(12, cheque ? std::to_string(100000 + g) : std::string())
            .bind(13, cheque ? std::string("01/05/2024") : std::string())
            .bind(14, cheque ? "Bank " + std::to_string(pick(40)) : std::string())
            .bind(15, amount + advantage).bind(16, amount).bind(17, advantage).run();
        t.bind(1, id).bind(2, date).bind(3, income.first).bind(4, income.second).bind(5, "C").bind(6, amount + advantage).run();
        t.bind(1, id).bind(2, date).bind(3, mode.first).bind(4, mode.second).bind(5, "D").bind(6, amount).run();
        if (advantage != 0)
            t.bind(1, id).bind(2, date).bind(3, 42).bind(4, "Discount").bind(5, "D").bind(6, advantage).run();
    }
    membership_detail::exec(db, "COMMIT");
}

// The generated organisation of n vouchers with membership and givings; made
// on first use.
QString givingOrganisation(int n = Vouchers)
{
    if (baseTemplate().isEmpty())
        return {};
    const GeneratedFolder made(QStringLiteral("giving-data/N%1").arg(n));
    if (made.current())
        return made.folder();
    made.start(organisation(n, false) + QStringLiteral("/Dazozorovi12.mdb"));
    resetConnections();
    connections().OrganisationFolder = made.folder();
    OpenOrganisationDatabase();
    CheckAttendanceTable(connections().OrganisationDatabase);
    resetConnections();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(made.file()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    MembershipSize size;
    size.attendanceWeeks = 0;
    membership_detail::generate(db, size);
    addGivings(db);
    for (const char* index : kTemplateIndexes)
        membership_detail::exec(db, index);
    membership_detail::exec(db, "ANALYZE");
    sqlite3_close(db);
    return made.finish();
}

bool open(benchmark::State& state) { return openOrganisation(state, givingOrganisation()); }

// The Sunday with the most givings.
QDateTime busiestDay()
{
    auto rs = connections().OrganisationDatabase->OpenRecordset(QStringLiteral(
        "Select [Date], Count(*) as n From Voucher Where TransactionType = 'Giving' Group By [Date] Order By Count(*) Desc"));
    return rs->Fields(0).Value().toDateTime();
}

frmGiving* loadedWindow()
{
    auto* w = static_cast<frmGiving*>(forms::newForm(QStringLiteral("frmGiving")));
    w->Load();
    return w;
}

void unload(frmGiving* w)
{
    w->Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The plain statements on a connection of their own, timed one run at a
// time between the window's runs, so that both meet the same machine.
class RawStatements {
public:
    explicit RawStatements(const QString& folder)
    {
        sqlite3_open_v2(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &db_,
                        SQLITE_OPEN_READONLY, nullptr);
        membership_detail::exec(db_, "SELECT count(*) FROM sqlite_master");
    }
    ~RawStatements() { sqlite3_close(db_); }
    // Runs `sql` with `date` as ?1, reading every column of every row; ns.
    qint64 run(const char* sql, double date)
    {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        sqlite3_bind_double(st, 1, date);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        sqlite3_finalize(st);
        return timer.nsecsElapsed();
    }

private:
    sqlite3* db_ = nullptr;
};

const char* const kDayListSql = "SELECT VoucherID, EnvNo, PersonName, BasicAmount, BillSundryAmount, PartyName, AccountName,"
                                " LongNarration, ChequeNo, ChequeDate, BankName FROM Voucher WHERE Date BETWEEN ?1 AND ?1"
                                " AND TransactionType = 'Giving' ORDER BY Date, VchNo DESC, VoucherID DESC";
const char* const kNextDaySql = "SELECT Min(Date) as a FROM Voucher WHERE TransactionType = 'Giving' AND Date > ?1";

void BM_GivingOpen(benchmark::State& state)
{
    if (!open(state))
        return;
    // The program's first window pays for the widgets' styles and fonts once; not counted.
    unload(loadedWindow());
    int banks = 0;
    for (auto _ : state) {
        frmGiving* w = loadedWindow();
        banks = w->cboBankName->count();
        state.PauseTiming();
        unload(w);
        state.ResumeTiming();
    }
    state.counters["bank_names"] = banks;
    closeOrganisation(state);
}

Giving aGiving(const QDateTime& day)
{
    Giving g;
    g.EnvNo = 17;
    g.PersonID = 17;
    g.PersonName = QStringLiteral("Person17");
    g.IncomeID = 86;
    g.IncomeName = QStringLiteral("Transport Fees");
    g.ModeID = 1;
    g.ModeName = QStringLiteral("Cash");
    g.Date = day;
    g.Amount = 150;
    g.Advantage = 50;
    g.Comment = QStringLiteral("Bench");
    return g;
}

void BM_GivingWrites(benchmark::State& state)
{
    if (!open(state))
        return;
    dao::Database& db = *connections().OrganisationDatabase;
    const Giving g = aGiving(busiestDay());
    QList<double> written;
    for (auto _ : state)
        written << SaveGiving(db, g);
    DeleteGivings(db, written);
    closeOrganisation(state);
}

// The window on the busiest Sunday with a giving entered, as a user leaves it
// before Save.
void enterGiving(frmGiving* w)
{
    forms::setListIndex(w->cboPersonName, 5);
    forms::setListIndex(w->cboAccountName, 0);
    forms::setListIndex(w->cboAccountName1, 0);
    w->txtAmount->setText(QStringLiteral("150"));
    w->txtDiscountAmount->setText(QStringLiteral("50"));
    w->cboShortNarration->setEditText(QStringLiteral("Bench"));
    benchDialogs().shown = 0;
}

void BM_GivingSave(benchmark::State& state)
{
    if (!open(state))
        return;
    frmGiving* w = loadedWindow();
    w->dtpDate->setValue(busiestDay());
    w->txtDate->setText(FormatDisplayDate(w->dtpDate->Value()));
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int shown = benchDialogs().shown;
        enterGiving(w);
        benchDialogs().shown = shown;
        state.ResumeTiming();
        w->cmdSave_Click();
        ++saves;
    }
    // Each save says " Saved Successfully" once; any other box is a failure.
    if (benchDialogs().shown != saves)
        state.SkipWithError("the save showed another box");
    benchDialogs().shown = 0;
    state.counters["listed"] = w->LVDr->ListItemsCount();
    unload(w);
    auto rs = connections().OrganisationDatabase->OpenRecordset(
        QStringLiteral("Select VoucherID From Voucher Where LongNarration = 'Bench'"));
    QList<double> written;
    for (; !rs->Eof(); rs->MoveNext())
        written << rs->Fields(0).Value().toDouble();
    rs->Close();
    DeleteGivings(*connections().OrganisationDatabase, written);
    closeOrganisation(state);
}

void BM_BusyDayList(benchmark::State& state)
{
    if (!open(state))
        return;
    RawStatements raw(connections().OrganisationFolder);
    frmGiving* w = loadedWindow();
    w->dtpDate->setValue(busiestDay());
    const double day = vb::ToOleDate(w->dtpDate->Value().date());
    QElapsedTimer timer;
    qint64 ours = 0, plain = 0;
    for (auto _ : state) {
        timer.start();
        w->FillDayList();
        ours += timer.nsecsElapsed();
        state.PauseTiming();
        plain += raw.run(kDayListSql, day);
        state.ResumeTiming();
    }
    state.counters["rows"] = w->LVDr->ListItemsCount();
    state.counters["raw_ms"] = double(plain) / 1e6 / double(state.iterations());
    state.counters["ratio"] = double(ours) / double(plain);
    unload(w);
    closeOrganisation(state);
}

// A move with ">>" onto the next day that has givings: arg 0 from the day
// before the busiest Sunday onto it, arg 1 from that Sunday onto the quiet
// day after it. Against the move's own statement and the new day's list,
// both straight on SQLite.
void BM_MoveToNextDay(benchmark::State& state)
{
    if (!open(state))
        return;
    RawStatements raw(connections().OrganisationFolder);
    frmGiving* w = loadedWindow();
    dao::Database& db = *connections().OrganisationDatabase;
    const QDateTime busy = busiestDay();
    auto nearest = [&](const char* sql, const QDateTime& day) {
        auto rs = db.OpenRecordset(QLatin1String(sql), {day});
        const QDateTime d = rs->Fields(0).Value().toDateTime();
        rs->Close();
        return d;
    };
    const QDateTime from = state.range(0) == 0
                               ? nearest("Select Max([Date]) From Voucher Where TransactionType = 'Giving' And [Date] < ?", busy)
                               : busy;
    const QDateTime to = nearest("Select Min([Date]) From Voucher Where TransactionType = 'Giving' And [Date] > ?", from);
    QElapsedTimer timer;
    qint64 ours = 0, plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w->dtpDate->setValue(from);
        state.ResumeTiming();
        timer.start();
        w->moveToDay(2);
        ours += timer.nsecsElapsed();
        state.PauseTiming();
        plain += raw.run(kNextDaySql, vb::ToOleDate(from.date())) + raw.run(kDayListSql, vb::ToOleDate(to.date()));
        state.ResumeTiming();
    }
    if (w->dtpDate->Value() != to)
        state.SkipWithError("the move went elsewhere");
    state.counters["rows"] = w->LVDr->ListItemsCount();
    state.counters["raw_ms"] = double(plain) / 1e6 / double(state.iterations());
    state.counters["ratio"] = double(ours) / double(plain);
    unload(w);
    closeOrganisation(state);
}

// The rows a giving's save writes (its voucher with the next number of the
// series, the income, mode and advantage postings) straight on SQLite in one
// transaction, on a copy of the organisation.
struct RawGivingWriter {
    sqlite3* h = nullptr;
    sqlite3_stmt* voucher = nullptr;
    sqlite3_stmt* tran = nullptr;

    RawGivingWriter(const QString& file, double day)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, Date, EnvNo, PersonID,"
                              " PersonName, AccountID, AccountName, PartyID, PartyName, TotalAmount, BasicAmount,"
                              " BillSundryAmount, LongNarration) SELECT (SELECT max(VoucherID) + 1 FROM Voucher), 'Giving',"
                              " (SELECT max(VchNo) + 1 FROM Voucher WHERE TransactionType = 'Giving'), '', ?1, 17, 17,"
                              " 'Person17', 1, 'Cash', 86, 'Transport Fees', 200, 150, 50, 'Bench'",
                           -1, &voucher, nullptr);
        sqlite3_bind_double(voucher, 1, day);
        sqlite3_prepare_v2(h, "INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                              " VALUES ((SELECT max(VoucherID) FROM Voucher), ?1, 'Giving', ?2, 'x', ?3, ?4)",
                           -1, &tran, nullptr);
        sqlite3_bind_double(tran, 1, day);
    }
    ~RawGivingWriter()
    {
        sqlite3_finalize(voucher);
        sqlite3_finalize(tran);
        sqlite3_close(h);
    }
    void write()
    {
        membership_detail::exec(h, "BEGIN IMMEDIATE");
        sqlite3_step(voucher);
        sqlite3_reset(voucher);
        const struct {
            double account;
            const char* dc;
            double amount;
        } postings[] = {{86, "C", 200}, {1, "D", 150}, {42, "D", 50}};
        for (const auto& p : postings) {
            sqlite3_bind_double(tran, 2, p.account);
            sqlite3_bind_text(tran, 3, p.dc, -1, SQLITE_STATIC);
            sqlite3_bind_double(tran, 4, p.amount);
            sqlite3_step(tran);
            sqlite3_reset(tran);
        }
        membership_detail::exec(h, "COMMIT");
    }
    void undo()
    {
        membership_detail::exec(h, "DELETE FROM Tran WHERE VoucherID = (SELECT max(VoucherID) FROM Voucher);"
                                   "DELETE FROM Voucher WHERE VoucherID = (SELECT max(VoucherID) FROM Voucher)");
    }
};

// The bench's own givings taken out of the organisation again, and the day
// list shown as a desk's next save finds it.
void undoBenchGivings(frmGiving* w)
{
    dao::Database& db = *connections().OrganisationDatabase;
    auto rs = db.OpenRecordset(QStringLiteral("Select VoucherID From Voucher Where LongNarration = 'Bench'"));
    QList<double> written;
    for (; !rs->Eof(); rs->MoveNext())
        written << rs->Fields(0).Value().toDouble();
    rs->Close();
    DeleteGivings(db, written);
    w->FillDayList();
}

// One window Save (with its follow-up of the day's list) and one raw write,
// each first in every other turn; the raw one undone after, the window's too
// unless `keep` (later saves follow one another as at a desk, where nothing
// but the desk's own save changed the file in between); false when the save
// showed another box than its own.
bool givingInTurn(frmGiving* w, RawGivingWriter& raw, std::vector<double>& windowMs, std::vector<double>& rawMs,
                  bool keep = false)
{
    enterGiving(w);
    timeInTurn(windowMs, rawMs, [&] { w->cmdSave_Click(); }, [&] { raw.write(); });
    raw.undo();
    const bool saved = benchDialogs().shown == 1;
    benchDialogs().shown = 0;
    if (!keep)
        undoBenchGivings(w);
    return saved;
}

// A copy of the giving organisation of n vouchers for the raw writer; "" when
// it cannot be made.
QString rawGivingCopy(const QTemporaryDir& copy, int n)
{
    const QString file = copy.filePath(QStringLiteral("raw.mdb"));
    if (!copy.isValid() || !QFile::copy(givingOrganisation(n) + QStringLiteral("/Dazozorovi12.mdb"), file))
        return {};
    QFile f(file);
    if (f.open(QIODevice::ReadWrite))
        ::fsync(f.handle());
    return file;
}

// Saves on the busiest Sunday against the raw write of the same rows, range(0)
// the organisation's size: `first`, the first save after the organisation and
// the window open (each iteration opens both afresh), else the later ones.
void givingSaveAgainstRaw(benchmark::State& state, bool first)
{
    const int n = int(state.range(0));
    QTemporaryDir copy;
    const QString rawFile = rawGivingCopy(copy, n);
    if (rawFile.isEmpty() || !openOrganisation(state, givingOrganisation(n))) {
        state.SkipWithError("the organisation could not be opened or copied");
        return;
    }
    const QDateTime day = busiestDay();
    const auto loaded = [&] {
        frmGiving* w = loadedWindow();
        w->dtpDate->setValue(day);
        w->txtDate->setText(FormatDisplayDate(w->dtpDate->Value()));
        // The day's list shown, as picking the day shows it.
        w->FillDayList();
        return w;
    };
    std::vector<double> windowMs, rawMs;
    double listed = 0;
    if (first) {
        for (auto _ : state) {
            if (!openOrganisation(state, givingOrganisation(n)))
                return;
            frmGiving* w = loaded();
            {
                RawGivingWriter raw(rawFile, vb::ToOleDate(day.date()));
                if (!givingInTurn(w, raw, windowMs, rawMs))
                    state.SkipWithError("the save showed another box");
            }
            listed = w->LVDr->ListItemsCount();
            unload(w);
            closeOrganisation(state);
        }
    } else {
        frmGiving* w = loaded();
        {
            RawGivingWriter raw(rawFile, vb::ToOleDate(day.date()));
            givingInTurn(w, raw, windowMs, rawMs);   // the first is the other run's
            windowMs.clear();
            rawMs.clear();
            for (auto _ : state)
                if (!givingInTurn(w, raw, windowMs, rawMs, true))
                    state.SkipWithError("the save showed another box");
        }
        listed = w->LVDr->ListItemsCount();
        undoBenchGivings(w);
        unload(w);
        closeOrganisation(state);
    }
    state.counters["listed"] = listed;
    turnCounters(state, windowMs, rawMs);
}

void BM_GivingSaveAgainstRaw(benchmark::State& state) { givingSaveAgainstRaw(state, false); }
void BM_GivingFirstSaveAgainstRaw(benchmark::State& state) { givingSaveAgainstRaw(state, true); }

BENCHMARK(BM_GivingOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GivingWrites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GivingSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyDayList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveToNextDay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GivingSaveAgainstRaw)->Arg(10000)->Arg(Vouchers)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GivingFirstSaveAgainstRaw)->Arg(10000)->Arg(Vouchers)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] {
        registerMembersForms();
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    });
}
