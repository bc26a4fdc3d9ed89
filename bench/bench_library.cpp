// The library window on the base template with 5,000 students, 20,000 books
// and a year of 20,000 issues and 20,000 returns: the window opening with
// every book listed (target 500 ms, and within 2 times the fastest plain
// statement giving the list's rows), a keystroke's refill of the list of
// books and of the year's issue register (target 200 ms), each against one
// query straight on SQLite giving the same rows ("ratio", measured in one
// run; target 3); an issue's save (target 20 ms).

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "common/Connections.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ModelListView.h"
#include "school/frmLibrary.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <random>

namespace {

using namespace palvo;
using namespace palvo::bench;

constexpr int kStudents = 5000;
constexpr int kBooks = 20000;
constexpr int kIssues = 20000;

QString libraryOrganisation()
{
    GeneratedFolder made(QStringLiteral("library-data"));
    if (made.current())
        return made.folder();
    if (baseTemplate().isEmpty())
        return {};
    made.start(baseTemplate());
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(made.file()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    exec(db, "BEGIN");
    std::mt19937 rng(31);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, RegnNo, FirstName, ClassName,"
                           " SectionName, RollNo, FName, FMobile, Remarks1) VALUES (?1, ?2, 97, ?3, ?2, ?4, 'A', ?5,"
                           " 'Father', '98470', '')",
                       -1, &st, nullptr);
    for (int i = 1; i <= kStudents; ++i) {
        const QByteArray name = "Student " + QByteArray::number(i);
        const QByteArray regn = "R" + QByteArray::number(i);
        const QByteArray cls = "Class " + QByteArray::number(1 + i % 12);
        const QByteArray roll = QByteArray::number(i % 60);
        sqlite3_bind_double(st, 1, 100000 + i);
        sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, regn.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, cls.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, roll.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    static const char* const authors[] = {"Tagore", "Kalam", "Austen", "Tolstoy", "Basheer", "Narayan", "Orwell", "Dickens"};
    sqlite3_prepare_v2(db, "INSERT INTO Book (BookID, [Date], AccessionNo, Barcode, Title, Author, Subject, Publisher,"
                           " Edition, [Year], Pages, Vol, [Source], BillNo, Cost, [Class], BookNo, WithdrawlNo, Remarks,"
                           " Status, IssueID, Name, RollNo, CardID, CardNo, Location, Topic, ISBN, IssueDate) VALUES (?1,"
                           " '01-04-2024', ?2, ?2, ?3, ?4, 'General', 'NBT', '1st', '2001', '200', '1', 'Bought', 'B1',"
                           " 250, '800', ?2, '', '', 'Available', 0, '', '', 0, 0, 'Rack', 'Topic', '', '')",
                       -1, &st, nullptr);
    for (int i = 1; i <= kBooks; ++i) {
        const QByteArray acc = "AC" + QByteArray::number(i);
        const QByteArray title = "Title " + QByteArray::number(rng() % 100000);
        sqlite3_bind_double(st, 1, i);
        sqlite3_bind_text(st, 2, acc.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, title.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, authors[rng() % 8], -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // Every issue of the year returned within a fortnight.
    sqlite3_prepare_v2(db, "INSERT INTO BookVoucher (BookVoucherID, SrNo, [Date], TransactionType, CardID, CardNo,"
                           " AccessionNo, Name, GroupName, RollNo, Contact1, Contact2, Remarks, BookID, Title, Author,"
                           " Subject, Publisher, TotalFine, IssueID) VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6, ?7, 'Class 1',"
                           " '4', 'Father', '98470', '', ?8, 'Title', 'Author', 'General', 'NBT', ?9, ?10)",
                       -1, &st, nullptr);
    double id = 0;
    for (int i = 1; i <= kIssues; ++i) {
        const int book = 1 + int(rng() % kBooks);
        const int member = 1 + int(rng() % kStudents);
        const double on = yearStart() + double(rng() % 350);
        const QByteArray acc = "AC" + QByteArray::number(book);
        const QByteArray name = "Student " + QByteArray::number(member);
        const double issueId = ++id;
        for (int kind = 0; kind < 2; ++kind) {
            sqlite3_bind_double(st, 1, kind == 0 ? issueId : ++id);
            sqlite3_bind_double(st, 2, i);
            sqlite3_bind_double(st, 3, kind == 0 ? on : on + double(rng() % 14));
            sqlite3_bind_text(st, 4, kind == 0 ? "Issue" : "Receive", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 5, 100000 + member);
            sqlite3_bind_text(st, 6, acc.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 7, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 8, book);
            if (kind == 0) {
                sqlite3_bind_null(st, 9);
                sqlite3_bind_null(st, 10);
            } else {
                sqlite3_bind_double(st, 9, double(rng() % 3) * 5);
                sqlite3_bind_double(st, 10, issueId);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
    sqlite3_close(db);
    return made.finish();
}

QString file() { return libraryOrganisation() + QStringLiteral("/Dazozorovi12.mdb"); }

const char* const kBookListSql =
    "SELECT BookID, AccessionNo, Barcode, Title, Author, Subject, Publisher, Edition, [Year], Pages, Vol, [Source],"
    " BillNo, [Date], Cost, BookNo, [Class], WithdrawlNo, Remarks, Location, Topic, ISBN FROM Book";

// The list of books in its order, the only list the opening fills, in three
// forms. The first walks the AccessionNo index and sorts each run of equal
// numbers by title (the window's plan); the second (the index turned off by
// the +) and the third scan the table and sort it whole. The yardstick is
// the fastest of them in the same run ("raw_form" names it, from 0): which
// one wins changes from run to run.
const char* const kBookListOrders[] = {" ORDER BY AccessionNo, Title", " ORDER BY +AccessionNo, Title",
                                       " NOT INDEXED ORDER BY AccessionNo, Title"};

void BM_LibraryOpen(benchmark::State& state)
{
    if (!openOrganisation(state, libraryOrganisation()))
        return;
    int lines = 0;
    double fastestMs = 0;
    long rows = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string sql = std::string(kBookListSql) + kBookListOrders[i];
        long n = 0;
        const double ms = rawQueryMs(file(), sql.c_str(), {}, &n);
        if (i == 0 || ms < fastestMs) {
            fastestMs = ms;
            rows = n;
            state.counters["raw_form"] = i;
        }
    }
    const double ms = meanMs(state, [&] {
        auto* w = new frmLibrary;
        w->Load();
        lines = w->lv1->ListItemsCount();
        w->Unload();
        delete w;
    });
    state.counters["lines"] = lines;
    state.counters["raw_rows"] = double(rows);
    state.counters["raw_ms"] = fastestMs;
    state.counters["ratio"] = ms / fastestMs;
}
BENCHMARK(BM_LibraryOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// One letter in the author box: the books of one author.
void BM_BookListKeystroke(benchmark::State& state)
{
    if (!openOrganisation(state, libraryOrganisation()))
        return;
    auto* w = new frmLibrary;
    w->Load();
    const std::string sql = std::string(kBookListSql) + " WHERE Author LIKE 'T%' ORDER BY AccessionNo, Title";
    measureAgainstRaw(
        state, file(), sql.c_str(), {},
        [&] {
            // One refill a keystroke: the letter typed in the other case lists the same books.
            w->txtSearch1->setText(w->txtSearch1->text() == QLatin1String("T") ? QStringLiteral("t") : QStringLiteral("T"));
        },
        [&] { return w->lv1->ListItemsCount(); });
    w->Unload();
    delete w;
}
BENCHMARK(BM_BookListKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);

// The year's issue register refilled by a keystroke in its name box.
void BM_IssueRegisterKeystroke(benchmark::State& state)
{
    if (!openOrganisation(state, libraryOrganisation()))
        return;
    auto* w = new frmLibrary;
    w->Load();
    w->dtpFromDate->setValue(QDate(2024, 4, 1));
    w->dtpToDate->setValue(QDate(2025, 3, 31));
    w->cmdBookIssueRegister->setValue(true);
    w->ShowLibraryPanel();
    measureAgainstRaw(
        state, file(),
        "SELECT BookVoucherID, [Date], SrNo, CardNo, AccessionNo, Name, RollNo, Title, Author, Subject, Publisher, TotalFine,"
        " Remarks FROM BookVoucher WHERE [Date] BETWEEN ?1 AND ?2 AND TransactionType = 'Issue' AND Name LIKE 'S%'"
        " ORDER BY [Date], SrNo, BookVoucherID",
        {yearStart(), yearEnd()},
        [&] {
            w->txtSearch3->setText(w->txtSearch3->text() == QLatin1String("S") ? QStringLiteral("s") : QStringLiteral("S"));
        },
        [&] { return w->lv2->ListItemsCount(); });
    w->Unload();
    delete w;
}
BENCHMARK(BM_IssueRegisterKeystroke)->Unit(benchmark::kMillisecond)->Iterations(3);

// An issue saved: the member and book looked up, the entry and the book's
// issue columns written in one transaction. The entries are taken back after.
void BM_IssueSave(benchmark::State& state)
{
    if (!openOrganisation(state, libraryOrganisation()))
        return;
    auto* w = new frmLibrary;
    w->Load();
    w->cmdIssueBook->setValue(true);
    w->ShowLibraryPanel();
    dao::Database& db = *connections().OrganisationDatabase;
    const double firstNew = db.OpenRecordset(QStringLiteral("Select Max(BookVoucherID) From BookVoucher"))->Fields(0).Value().toDouble() + 1;
    int book = 0;
    const double ms = meanMs(state, [&] {
        ++book;
        w->txtAdmissionNo->setText(QStringLiteral("R%1").arg(book));
        w->txtCardID2->setText(QStringLiteral("x"));
        w->txtAccessionNo1->setText(QStringLiteral("AC%1").arg(book));
        w->txtBookID2->setText(QStringLiteral("x"));
        w->cmdIssue->click();
    });
    state.counters["save_ms"] = ms;
    state.counters["saved"] = db.OpenRecordset(QStringLiteral("Select Count(*) From BookVoucher Where BookVoucherID >= ?"),
                                                {firstNew})
                                  ->Fields(0)
                                  .Value()
                                  .toDouble();
    db.Execute(QStringLiteral("Delete From BookVoucher Where BookVoucherID >= ?"), {firstNew});
    db.Execute(QStringLiteral("Update Book Set Status = 'Available', IssueID = 0, Name = '', RollNo = '', CardID = 0,"
                              " CardNo = 0, IssueDate = '' Where IssueID >= ?"),
               {firstNew});
    w->Unload();
    delete w;
}
BENCHMARK(BM_IssueSave)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
