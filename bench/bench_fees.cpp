// The fees windows on the generated organisation of 1,000,000 vouchers with
// 5,000 students and a year of 60,000 fees receipts (two fee lines and three
// postings each): New in the receipt window, a receipt's save, a lookup by
// admission number with its fees balance, a keystroke in the search panel
// and in the student search window, and the year's receipt book against its
// statement straight on SQLite.
// Targets: New 200 ms; save and lookup 20 ms each; a keystroke's list 100 ms;
// the book within 3 times the plain statement.

#include "GeneratedOrganisation.h"

#include "common/PageStrip.h"
#include "common/Session.h"
#include "platform/dao/Transaction.h"
#include "platform/vb/vb.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"
#include "reports/ReportsForms.h"
#include "school/SchoolForms.h"
#include "school/frmMiscFeesReceipt.h"
#include "school/frmReceiptBook.h"
#include "school/frmSearch.h"
#include "school/modFeesReceipt.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <string>

namespace {

using namespace palvo;
using namespace palvo::bench;

// Vouchers is part of the generated folder's name in feesOrganisation(). Students and Receipts are
// not, so changing those two does not by itself lead to a new folder.
constexpr int Vouchers = 1000000;
constexpr int Students = 5000;
constexpr int Receipts = 60000;

// Owns one prepared statement and finalizes it when it goes out of scope, so it must not be copied
// and must end before its connection is closed. bind() returns the object so that calls chain up
// to run(); whole numbers go through the double overload and literals through the string one.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    Statement& bind(int i, double v) { sqlite3_bind_double(st, i, v); return *this; }
    Statement& bind(int i, const std::string& v)
    {
        // SQLite takes its own copy, because the string is often a temporary of the calling
        // expression while a binding outlives the reset in run().
        sqlite3_bind_text(st, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // The reset readies the statement for the next row but keeps the old bindings, so a parameter
    // left unbound would repeat the previous row's value.
    void run() { sqlite3_step(st); sqlite3_reset(st); }
};

// ClassID is the index here plus 1, so "IV" at index 3 is stored as class 4.
const char* const kClasses[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
// Only Ravi and Rani begin with R, and both begin with "Ra", so the two texts typed in
// BM_PanelKeystroke fit the same first names.
const char* const kNames[] = {"Ravi", "Rani", "Arun", "Asha", "Binu", "Bala", "Chitra", "Deepa", "Esha", "Farid",
                              "Gita", "Hari", "Indu", "Jaya", "Kiran", "Lata", "Manu", "Nina", "Omar", "Priya"};

// Adds two fee heads with their accounts, the students and then the year's receipts, continuing
// the voucher numbers already in the file. The ids of the fees and accounts are fixed, so it must
// run only once on a file. The caller keeps the connection and closes it.
void addSchool(sqlite3* db)
{
    // The fixed seed yields the same data on every generation. Each pick() takes the next number
    // of one sequence, so adding or moving a call changes all the values drawn after it.
    std::mt19937 rng(20240403);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    exec(db, "BEGIN");
    // The credit postings below use these two account numbers. They lie above the students' range
    // of 800000 to 804999, so the two cannot collide.
    exec(db, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) VALUES"
             " (900001, 'Tuition Fees', 27, 0, 'C'), (900002, 'Library Fees', 27, 0, 'C')");
    exec(db, "INSERT INTO Fees (FeesID, FeesName, AccountID, AccountName) VALUES"
             " (1, 'Tuition Fees', 900001, 'Tuition Fees'), (2, 'Library Fees', 900002, 'Library Fees')");
    // Only the question marks count as parameters, not the literals between them: ClassID is 6,
    // RollNo is 8 and ON1 is 9.
    Statement s(db, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC, RegnNo,"
                    " FirstName, LastName, FName, ClassID, ClassName, SectionID, SectionName, RollNo, City1, ON1)"
                    " VALUES (?, ?, 97, 'Students', 0, 'D', ?, ?, 'K', ?, ?, ?, 1, 'A', ?, 'Pune', ?)");
    for (int i = 0; i < Students; ++i) {
        const int c = pick(12);
        const std::string name = std::string(kNames[pick(20)]) + " " + std::to_string(i);
        // Student 17 becomes account 800017 with number R10017, the one used by enteredReceipt()
        // and BM_FeesSave. About three students in four get 0 in ON1, the others a multiple of 100
        // up to 900.
        s.bind(1, 800000 + i).bind(2, name + " K").bind(3, "R" + std::to_string(10000 + i)).bind(4, name)
            .bind(5, std::string("Mr ") + kNames[pick(20)]).bind(6, c + 1).bind(7, kClasses[c])
            .bind(8, std::to_string(1 + pick(60))).bind(9, pick(4) == 0 ? 100 * pick(10) : 0).run();
    }
    double id = 0;
    {
        // New vouchers follow the highest existing number; on an empty table Max gives NULL, read
        // as 0, and the first receipt is 1. The block finalizes this query before the inserts into
        // the same table begin.
        Statement m(db, "SELECT Max(VoucherID) FROM Voucher");
        sqlite3_step(m.st);
        id = sqlite3_column_double(m.st, 0);
    }
    Statement v(db, "INSERT INTO Voucher (VoucherID, TransactionType, SubType, Date, ReceiptNo, AccountID, RegnNo, FirstName,"
                    " LastName, FName, ClassName, SectionName, RouteName, RollNo, TotalFees, NetFees, ReceiptAmt, BalAmt,"
                    " OldBalance, PaymentModeID, PaymentMode, BankName, ChequeNo, ChequeDate, reason, MonthsSelected)"
                    " VALUES (?, 'Fees Receipt', 'Misc', ?, ?, ?, ?, ?, 'K', 'Mr A', ?, 'A', 'North', '7', ?, ?, ?, 0, 0,"
                    " 1, 'Cash', '', '', '', '', 'Apr')");
    Statement f(db, "INSERT INTO FeesTransaction (VoucherID, Date, TransactionType, SubType, ReceiptNo, AccountID, FeesID,"
                    " FeesName, FeesValue) VALUES (?, ?, 'Fees Receipt', 'Misc', ?, ?, ?, ?, ?)");
    Statement t(db, "INSERT INTO Tran (VoucherID, Date, TranType, SubType, AccountID, AccountName, DC, Amount)"
                    " VALUES (?, ?, 'Fees Receipt', 'Misc', ?, ?, ?, ?)");
    // The day is the start plus 0 to 364, drawn at random, so the receipt numbers rise in
    // insertion order while the dates do not. The book therefore has real sorting to do.
    const double start = yearStart();
    for (int r = 1; r <= Receipts; ++r) {
        ++id;
        const int st = pick(Students);
        const double date = start + pick(365);
        // Tuition is 500 to 2400 in hundreds. A draw of 3 gives 800, so the receipt is 850: a
        // debit of 850 to Cash against credits of 800 and 50. Debits and credits must stay equal
        // if a fee line is added here.
        const double tuition = 100 * (5 + pick(20)), library = 50;
        const std::string name = std::string(kNames[st % 20]) + " " + std::to_string(st);
        v.bind(1, id).bind(2, date).bind(3, r).bind(4, 800000 + st).bind(5, "R" + std::to_string(10000 + st)).bind(6, name)
            .bind(7, kClasses[st % 12]).bind(8, tuition + library).bind(9, tuition + library).bind(10, tuition + library).run();
        f.bind(1, id).bind(2, date).bind(3, r).bind(4, 800000 + st).bind(5, 1).bind(6, "Tuition Fees").bind(7, tuition).run();
        f.bind(1, id).bind(2, date).bind(3, r).bind(4, 800000 + st).bind(5, 2).bind(6, "Library Fees").bind(7, library).run();
        t.bind(1, id).bind(2, date).bind(3, 1).bind(4, "Cash").bind(5, "D").bind(6, tuition + library).run();
        t.bind(1, id).bind(2, date).bind(3, 900001).bind(4, "Tuition Fees").bind(5, "C").bind(6, tuition).run();
        t.bind(1, id).bind(2, date).bind(3, 900002).bind(4, "Library Fees").bind(5, "C").bind(6, library).run();
    }
    exec(db, "COMMIT");
}

// Returns the folder of the fees organisation, generating it only if no current one is there, or
// an empty string without a base template. addSchool() is reached only on a fresh start, which
// keeps its fixed ids from being inserted twice.
QString feesOrganisation()
{
    if (baseTemplate().isEmpty())
        return {};
    const GeneratedFolder made(QStringLiteral("fees-data/N%1").arg(Vouchers));
    if (made.current())
        return made.folder();
    made.start(organisation(Vouchers, false) + QStringLiteral("/Dazozorovi12.mdb"));
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(made.file()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    addSchool(db);
    // The template's indexes, for an organisation generated before they were there.
    exec(db, "CREATE INDEX IF NOT EXISTS \"Voucher_AccountID\" ON \"Voucher\" (\"AccountID\")");
    exec(db, "CREATE INDEX IF NOT EXISTS \"Voucher_ReceiptNo\" ON \"Voucher\" (\"ReceiptNo\")");
    // Fits the receipt book's filter: one TransactionType, then a range of dates within it.
    exec(db, "CREATE INDEX IF NOT EXISTS \"Voucher_TransactionType_Date\" ON \"Voucher\" (\"TransactionType\", \"Date\")");
    // Run after the rows and indexes are in, so the planner's statistics describe the data the
    // benchmarks will query.
    exec(db, "ANALYZE");
    // The connection is closed before finish() completes the folder, so nothing is still writing
    // to the file.
    sqlite3_close(db);
    return made.finish();
}

// A false result means the benchmark must return at once; after true it has to end with
// closeOrganisation().
bool open(benchmark::State& state) { return openOrganisation(state, feesOrganisation()); }

template <class T>
T* loaded(const char* name)
{
    // The cast is unchecked: the name must be the one under which exactly this type T was
    // registered, or the pointer is used as the wrong class.
    auto* w = static_cast<T*>(forms::newForm(QLatin1String(name)));
    w->Load();
    return w;
}

void unload(forms::Form* w)
{
    w->Unload();
    // No event loop runs between benchmarks, so deletions put off with deleteLater are carried out
    // here. The window must not be touched afterwards, which is why counters are read before this
    // call.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A receipt window with a new receipt of student 800017 and two lines.
frmMiscFeesReceipt* enteredReceipt()
{
    auto* w = loaded<frmMiscFeesReceipt>("frmMiscFeesReceipt");
    w->cmdNew_Click();
    w->txtRegnNo->setText(QStringLiteral("R10017"));
    w->LookUpStudent();
    return w;
}

void BM_FeesNew(benchmark::State& state)
{
    if (!open(state))
        return;
    unload(loaded<frmMiscFeesReceipt>("frmMiscFeesReceipt"));   // styles and fonts once, not counted
    auto* w = loaded<frmMiscFeesReceipt>("frmMiscFeesReceipt");
    for (auto _ : state) {
        w->cmdNew_Click();
        state.PauseTiming();
        // Puts the caption back to "&New" off the clock, so that every click starts from the same
        // caption.
        w->cmdNew->setCaption(QStringLiteral("&New"));
        state.ResumeTiming();
    }
    state.counters["receipt_no"] = w->txtReceiptNo->text().toDouble();
    unload(w);
    closeOrganisation(state);
}

void BM_FeesSave(benchmark::State& state)
{
    if (!open(state))
        return;
    dao::Database& db = *connections().OrganisationDatabase;
    FeesReceipt r;
    r.Date = vb::MakeDate(2024, 6, 3);
    r.AccountID = 800017;
    r.RegnNo = QStringLiteral("R10017");
    r.FirstName = QStringLiteral("Bench");
    // The student's class as stored: the save refuses a receipt naming another.
    {
        // The recordset is confined to this block and so is gone before the first save.
        auto student = db.OpenRecordset(QStringLiteral("Select ClassID, ClassName From Account Where AccountID = ?"), {r.AccountID});
        r.ClassID = student->Fields(0).Value().toDouble();
        r.ClassName = student->Fields(1).Value().toString();
    }
    r.PaymentModeID = 1;
    r.PaymentMode = QStringLiteral("Cash");
    // The lines add up to 1000 + 50 + 300 = 1350, the figure set for all three totals below;
    // change them together. The transport line has fee id 0 and goes by its name.
    r.lines = {{1, QStringLiteral("Tuition Fees"), 1000}, {2, QStringLiteral("Library Fees"), 50}, {0, kTransportFees, 300}};
    r.TotalFees = r.NetFees = r.ReceiptAmt = 1350;
    QList<double> written;
    for (auto _ : state) {
        // Each pass starts from the same entered receipt and takes a new number; finding that
        // number is part of the measured save.
        FeesReceipt copy = r;
        copy.ReceiptNo = NextReceiptNo(db);
        copy.ReceiptNoText = vb::CStr(copy.ReceiptNo);
        copy.takeReceiptNo = true;
        written << SaveFeesReceipt(db, copy);
    }
    // The disk's floor under the save: one transaction changing one row, for
    // comparing the save's wall time on a loaded machine.
    QElapsedTimer t;
    // This runs after the benchmark loop, so it does not count in the reported time. The counter
    // is the mean of 20 commits in milliseconds: 40,000,000 ns in total would show as 2.
    t.start();
    for (int i = 0; i < 20; ++i) {
        dao::Transaction tx(db);
        // Setting the column to itself still makes SQLite write the row, yet leaves the data as it
        // was.
        db.Execute(QStringLiteral("Update Voucher Set ReceiptNo = ReceiptNo Where VoucherID = ?"), {written.first()});
        tx.Commit();
    }
    state.counters["one_row_commit_ms"] = double(t.nsecsElapsed()) / 1e6 / 20;
    // Takes out every receipt saved above. The library may call this function several times while
    // it settles on a pass count, and the organisation is kept for later runs, so leftovers would
    // pile up.
    for (double id : written)
        DeleteFeesReceipt(db, id);
    closeOrganisation(state);
}

void BM_FeesLookupWithBalance(benchmark::State& state)
{
    if (!open(state))
        return;
    frmMiscFeesReceipt* w = enteredReceipt();
    for (auto _ : state) {
        // The remainder is padded to four digits, so 17 gives R10017 and the text stays within
        // R10000 to R14999, the numbers addSchool() handed out.
        w->txtRegnNo->setText(QStringLiteral("R1%1").arg(state.iterations() % Students, 4, 10, QLatin1Char('0')));
        w->LookUpStudent();
    }
    state.counters["old_balance"] = w->txtOldBalance->text().toDouble();
    unload(w);
    closeOrganisation(state);
}

// A keystroke in the panel's name box and in the search window's: arg 0 the
// first letter (a twentieth of the students), arg 1 two letters.
void BM_PanelKeystroke(benchmark::State& state)
{
    if (!open(state))
        return;
    frmMiscFeesReceipt* w = enteredReceipt();
    const QString typed = state.range(0) == 0 ? QStringLiteral("R") : QStringLiteral("Ra");
    for (auto _ : state) {
        w->txtSearch->setText(typed);
        // The list is filled by a direct call, so its time is counted whether or not the box
        // itself starts a search on a change of text.
        w->FillStudentSearchList();
    }
    state.counters["listed"] = w->lvSearch->ListItemsCount();
    unload(w);
    closeOrganisation(state);
}

void BM_SearchWindowPage(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* s = loaded<frmSearch>("frmSearch");
    s->chkEnableFastSearch->setChecked(true);
    {
        // Signals are held back so that setting the text cannot start a search of its own; the one
        // search before the loop is the explicit call below. The page link case needs that
        // search's result.
        const QSignalBlocker quiet(s->txtSearch);
        s->txtSearch->setText(QStringLiteral("R"));
    }
    s->SearchStudents();
    // 0: a keystroke's search and its first page; 1: a page link of that search.
    for (auto _ : state) {
        if (state.range(0) == 0)
            s->SearchStudents();
        else
            s->ShowStudentsPage(3);
    }
    // "found" is the total the window reports for the search, "listed" the rows actually in the
    // list.
    state.counters["found"] = s->fraWindow->T_Results->text().toDouble();
    state.counters["listed"] = s->lv1->ListItemsCount();
    unload(s);
    closeOrganisation(state);
}

// Both dates are inclusive. VoucherID comes last in the order to settle ties, so the sequence of
// rows is fully determined.
const char* const kBookSql = "SELECT VoucherID, Date, ReceiptNo, FirstName, LastName, FName, ClassName, SectionName, RegnNo,"
                             " RollNo, ReceiptAmt, PaymentMode, BankName, ChequeNo, ChequeDate, reason FROM Voucher"
                             " WHERE Date BETWEEN ?1 AND ?2 AND TransactionType = 'Fees Receipt'"
                             " ORDER BY Date, ReceiptNo, ClassName, RegnNo, VoucherID";

void BM_ReceiptBookYear(benchmark::State& state)
{
    if (!open(state))
        return;
    auto* w = loaded<frmReceiptBook>("frmReceiptBook");
    // The two dates must span the same year as the yearStart() and yearEnd() bound to the plain
    // statement, or the two sides would read different rows.
    w->dtpFromDate->setValue(QDate(2024, 4, 1));
    w->dtpToDate->setValue(QDate(2025, 3, 31));
    // The first lambda is the timed work and the second gives the number of rows listed. Both hold
    // w by reference, so the window is unloaded only after the call returns.
    measureAgainstRaw(
        state, connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb"), kBookSql, {yearStart(), yearEnd()},
        [&] { w->cmdOK_Click(); }, [&] { return w->LV1->ListItemsCount(); });
    unload(w);
    closeOrganisation(state);
}

// Without a fixed count the library chooses the passes and may call a function repeatedly, so each
// benchmark opens and closes the organisation itself. The year's book is long enough to be held to
// three passes.
BENCHMARK(BM_FeesNew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeesSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeesLookupWithBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWindowPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptBookYear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // loaded() finds windows by their registered names, so a benchmark on a window of another
    // module needs that module's registration added here.
    return runBenchmarks(argc, argv, [] {
        registerSchoolForms();
        registerReportsForms();
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
    });
}
