// The membership and giving books on a generated membership of 5,000
// families, 20,000 persons and 20,000 need rows, with a year of 50,000
// givings and 10,000 pledges. A keystroke in the family, person or need book
// (the search with its refill; target 200 ms), and the giving and pledge
// books of the year against one query straight on SQLite giving the same
// rows ("ratio": the book's time over the query's, measured in one run;
// target 3).

#include "MembershipSupport.h"

#include "common/Session.h"
#include "grid/ZeroDave.h"
#include "members/MemberSearchStrip.h"
#include "members/MembersForms.h"
#include "members/frmFamilyBook.h"
#include "members/frmGivingBook.h"
#include "members/frmNeedBook.h"
#include "members/frmPersonBook.h"
#include "members/frmPledgeBook.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

namespace {

using namespace palvo;
using namespace palvo::bench;

// The figures go to membershipOrganisation unchanged, and 5,000 x 4 gives the 20,000 persons. The
// givings and pledges below draw person numbers up to a literal 20000, so a change here needs the
// same change there.
const MembershipSize kSize{5000, 4, 40, 20, 15, 0};

// The givings and pledges, added once to the generated membership.
QString booksOrganisation()
{
    // The marker file decides whether the money rows are added: when it exists the folder is
    // returned as it stands. A change to the rows below therefore does not reach a folder that
    // already carries the marker. An empty folder name is passed on as an empty string.
    const QString folder = membershipOrganisation(kSize);
    if (folder.isEmpty())
        return {};
    const QString done = folder + QStringLiteral("/money-books");
    if (QFile::exists(done))
        return folder;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    using membership_detail::Statement;
    // One transaction holds the two accounts, 50,000 givings and 10,000 pledges. In autocommit
    // each of these 60,002 inserts would be a transaction of its own.
    membership_detail::exec(db, "BEGIN");
    membership_detail::exec(db, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (9001, 'Tithe', 26)");
    membership_detail::exec(db, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (9002, 'Building Fund', 27)");
    // The fixed seed gives the same rows whenever the data is built. Givings and pledges draw from
    // one sequence, so a draw added or moved changes every value after it.
    std::mt19937 rng(17);
    const double start = yearStart();
    // A giving holds its income account in PartyID and PartyName, while AccountID is the constant
    // 1, 'Cash'. Literals take no parameter, so the bind numbers 1 to 9 count the question marks
    // and not the columns.
    Statement giving(db, "INSERT INTO Voucher (VoucherID, TransactionType, [Date], EnvNo, PersonName, BasicAmount,"
                         " BillSundryAmount, TotalAmount, PartyID, PartyName, AccountID, AccountName, LongNarration)"
                         " VALUES (?, 'Giving', ?, ?, ?, ?, ?, ?, ?, ?, 1, 'Cash', 'Sunday offering')");
    for (int i = 0; i < 50000; ++i) {
        const int person = 1 + int(rng() % 20000);
        const double amount = 100 + double(rng() % 5000);
        // Each tenth giving, 5,000 in all, carries 25 in BillSundryAmount, and the total is the
        // sum of both: an amount of 400 at i = 20 is stored as 400, 25 and 425.
        const double advantage = (i % 10 == 0) ? 25 : 0;
        const int income = 9001 + int(rng() % 2);
        // The day offset runs from 0 to 364. Counted from 1 April 2024, offset 364 is 31 March
        // 2025, the last day the book is asked for.
        giving.bind(1, 5000000 + i).bind(2, start + double(rng() % 365)).bind(3, person)
            .bind(4, "Person" + std::to_string(person)).bind(5, amount).bind(6, advantage).bind(7, amount + advantage)
            .bind(8, income).bind(9, income == 9001 ? std::string("Tithe") : std::string("Building Fund")).run();
    }
    static const char* const frequencies[] = {"Weekly", "BiWeekly", "Monthly", "Yearly"};
    // Here the income account stands in AccountID and AccountName, unlike in a giving, and the
    // person's number fills both EnvNo and PersonID.
    Statement pledge(db, "INSERT INTO Pledge (VoucherID, TransactionType, EnvNo, [Date], AccountID, AccountName, PersonID,"
                         " PersonName, FromDate, ToDate, TotalAmount, LongNarration, Frequency)"
                         " VALUES (?, 'Pledge', ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A pledge', ?)");
    for (int i = 0; i < 10000; ++i) {
        const int person = 1 + int(rng() % 20000);
        const int income = 9001 + int(rng() % 2);
        // Three draws fall in this one chained expression: date, amount and frequency. C++17
        // evaluates the earlier part of a call chain first, so their order is fixed. The % 4 must
        // match the number of entries in frequencies.
        pledge.bind(1, i + 1).bind(2, person).bind(3, start + double(rng() % 365)).bind(4, income)
            .bind(5, income == 9001 ? std::string("Tithe") : std::string("Building Fund")).bind(6, person)
            .bind(7, "Person" + std::to_string(person)).bind(8, start).bind(9, yearEnd()).bind(10, 500 + double(rng() % 5000))
            .bind(11, frequencies[rng() % 4]).run();
    }
    membership_detail::exec(db, "COMMIT");
    // ANALYZE comes after the inserts so that its statistics cover the new rows. SQLite keeps them
    // in the file, where later connections find them for planning.
    membership_detail::exec(db, "ANALYZE");
    sqlite3_close(db);
    // Opening for writing creates the empty marker; only its existence is tested. It comes after
    // COMMIT, so a run broken off during the inserts leaves no marker and the next one adds the
    // rows.
    QFile marker(done);
    marker.open(QIODevice::WriteOnly);
    return folder;
}

// The first call may generate the whole organisation, which happens before any timing loop starts.
// On false the benchmarks return at once, without calling done.
bool open(benchmark::State& state) { return openOrganisation(state, booksOrganisation()); }

// The cast is unchecked: T must be the class registered under the given name. The caller hands the
// window to done when finished.
template <class T>
T* loaded(const char* name)
{
    auto* w = static_cast<T*>(forms::newForm(QString::fromLatin1(name)));
    w->Load();
    return w;
}

void done(benchmark::State& state, forms::Form* w)
{
    // The benchmark does not return to an event loop here, so deletions posted with deleteLater
    // would stay pending. They are delivered by hand, before the organisation is closed.
    w->Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    closeOrganisation(state);
}

// Two texts typed in turn into one box of the strip: each change one search.
void keystrokes(benchmark::State& state, MemberSearchStrip& strip, int box, controls::ZeroDave* grid, const QString& a,
                const QString& b)
{
    // The texts alternate because a Qt line edit signals a change only when its text differs;
    // setting the same one again would search nothing. The mean thus covers both texts equally, or
    // one more of a when the count is odd.
    bool first = true;
    for (auto _ : state) {
        strip.txtSearch[box]->setText(first ? a : b);
        first = !first;
    }
    // The rows are those of the last search: after three iterations (a, b, a) they belong to a.
    state.counters["rows"] = grid->Rows();
}

void BM_FamilyBookKeystroke(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = loaded<frmFamilyBook>("frmFamilyBook");
    keystrokes(state, *w->strip, MemberSearchStrip::FamilyName, w->Grid, QStringLiteral("F"), QStringLiteral("Fa"));
    done(state, w);
}

void BM_FamilyBookPersonKeystroke(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = loaded<frmFamilyBook>("frmFamilyBook");
    // The same window and grid as in the family name benchmark, but typed into the person box, so
    // the two times can be set side by side.
    keystrokes(state, *w->strip, MemberSearchStrip::PersonName, w->Grid, QStringLiteral("P"), QStringLiteral("Pe"));
    done(state, w);
}

void BM_PersonBookKeystroke(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = loaded<frmPersonBook>("frmPersonBook");
    keystrokes(state, *w->strip, MemberSearchStrip::PersonName, w->Grid1, QStringLiteral("P"), QStringLiteral("Pe"));
    done(state, w);
}

void BM_NeedBookKeystroke(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = loaded<frmNeedBook>("frmNeedBook");
    keystrokes(state, *w->strip, MemberSearchStrip::PersonName, w->Grid1, QStringLiteral("P"), QStringLiteral("Pe"));
    done(state, w);
}

void yearBook(benchmark::State& state, MoneyBookFrame* w, const char* sql)
{
    // The window's dates must span the same days as yearStart() and yearEnd(), which the direct
    // query is bound to; otherwise the two would read different rows.
    w->dtpFromDate->setValue(QDate(2024, 4, 1));
    w->dtpToDate->setValue(QDate(2025, 3, 31));
    long rows = 0;
    // The query's time is taken before the book's loop, in the same run, so the ratio compares
    // times from one machine state rather than from separate runs.
    const double raw = rawQueryMs(connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb"), sql,
                                  {yearStart(), yearEnd()}, &rows);
    const double ms = meanMs(state, [&] { w->ShowBook(); });
    // A fixed 20 comes off the list's row count before it is reported beside raw_rows. The two are
    // only reported, so compare them before reading the ratio.
    state.counters["rows"] = w->LV1->Rows() - 20;
    state.counters["raw_rows"] = double(rows);
    state.counters["raw_ms"] = raw;
    // Both times are in milliseconds: a book of 60 ms against a query of 20 ms gives 3, just the
    // target.
    state.counters["ratio"] = ms / raw;
    done(state, w);
}

void BM_GivingBookYear(benchmark::State& state)
{
    if (!open(state))
        return;
    // DESC applies to VoucherID alone: days ascend, and within a day the highest number comes
    // first, 5000007 before 5000003.
    yearBook(state, loaded<frmGivingBook>("frmGivingBook"),
             "SELECT VoucherID, Date, EnvNo, PersonName, BasicAmount, BillSundryAmount, PartyName, AccountName, LongNarration,"
             " ChequeNo, ChequeDate, BankName FROM Voucher WHERE Date BETWEEN ?1 AND ?2 AND TransactionType = 'Giving'"
             " ORDER BY Date, VoucherID DESC");
}

void BM_PledgeBookYear(benchmark::State& state)
{
    if (!open(state))
        return;
    // The period is tested on the pledge's own Date. FromDate and ToDate are returned but do not
    // filter.
    yearBook(state, loaded<frmPledgeBook>("frmPledgeBook"),
             "SELECT VoucherID, EnvNo, PersonName, TotalAmount, AccountName, Frequency, FromDate, ToDate, LongNarration"
             " FROM Pledge WHERE Date BETWEEN ?1 AND ?2 AND TransactionType = 'Pledge' ORDER BY Date, VoucherID DESC");
}

} // namespace

BENCHMARK(BM_FamilyBookKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FamilyBookPersonKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonBookKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeedBookKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GivingBookYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PledgeBookYear)->Unit(benchmark::kMillisecond);

// loaded makes its windows by name, so the members' forms have to be registered; the callback
// passed here does it.
int main(int argc, char** argv) { return palvo::bench::runBenchmarks(argc, argv, [] { palvo::registerMembersForms(); }); }
