// The maintenance window's two repairs on generated data.
//
// RemoveNull: the whole Remove Null run on a copy of the generated
// organisation (300 accounts, N vouchers; GeneratedOrganisation.h), N =
// 10,000 and 1,000,000, set against the same fills on another copy by one
// "Update <table> Set <field> = ? Where <field> Is Null" per field straight
// on SQLite in the same run ("ratio").
//
// StudentCopy: 5,000 students copied into the examination database, set
// against the same rows written straight on SQLite, one prepared insert per
// row ("ratio").

#include "BenchSupport.h"
#include "GeneratedOrganisation.h"

#include "common/Connections.h"
#include "organisation/modMaintenance.h"
#include "platform/dao/dao.h"
#include "platform/sys/sys.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace {

using namespace palvo;
using namespace palvo::bench;

// Visited in this order. A name that the database lacks gives no rows from table_info, so that
// table is passed over without an update.
const char* const kTables[] = {"Voucher", "Additional", "Account", "Options", "PurchaseType", "SaleType", "Tran",
                               "Transaction", "Items", "Serials", "VAT", "BillSundry", "BillSundryTransaction",
                               "ItemGroup", "ItemCompany"};

double elapsedMs(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Every column but the first of each table, filled where Null by one
// statement per column: numbers and dates 0, everything else "".
double rawFills(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return -1;
    // Started after the file is open: the time covers reading the column lists, the updates and
    // the commit, but neither opening nor closing.
    QElapsedTimer t;
    t.start();
    // One transaction round all the updates. Without it SQLite would commit each statement on its
    // own, and the yardstick would mostly measure those commits.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const char* table : kTables) {
        sqlite3_stmt* info = nullptr;
        const QByteArray pragma = QByteArray("PRAGMA table_info(\"") + table + "\")";
        sqlite3_prepare_v2(db, pragma.constData(), -1, &info, nullptr);
        std::vector<std::pair<QByteArray, bool>> columns;   // name, numeric
        // table_info gives one row per column in table order, row 0 being the first column, which
        // is left alone. If the prepare failed, info is null and the loop ends at once.
        for (int i = 0; info && sqlite3_step(info) == SQLITE_ROW; ++i) {
            if (i == 0)
                continue;
            // Copied into a QByteArray because SQLite's text pointer is good only until the next
            // step.
            const QByteArray name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
            const QByteArray type = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(info, 2))).toUpper();
            // The declared type decides by its prefix, after upper-casing: "varchar(50)" counts as
            // text, while "Double", "DateTime" or an empty type counts as numeric.
            columns.push_back({name, !(type.startsWith("TEXT") || type.startsWith("MEMO") || type.startsWith("VARCHAR"))});
        }
        sqlite3_finalize(info);
        for (const auto& [name, numeric] : columns) {
            // Table and column names cannot be bound as parameters, so they are pasted in between
            // double quotes. The quotes are needed: Transaction, for one, is an SQL keyword.
            const QByteArray sql = QByteArray("UPDATE \"") + table + "\" SET \"" + name + "\" = ? WHERE \"" + name
                + "\" IS NULL";
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
                continue;
            // The text is bound with a real pointer and length 0, which stores an empty string; a
            // null pointer would bind Null again and fill nothing.
            if (numeric)
                sqlite3_bind_double(st, 1, 0);
            else
                sqlite3_bind_text(st, 1, "", 0, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = elapsedMs(t);
    sqlite3_close(db);
    return ms;
}

void BM_RemoveNull(benchmark::State& state)
{
    OrganisationCopy run;
    OrganisationCopy raw;
    if (!run.make(state, int(state.range(0))))
        return;
    // The second copy is taken before RemoveNullValues touches the first, so both sides start from
    // the same Nulls.
    QTemporaryDir rawHome;
    const QString rawFile = rawHome.filePath(QStringLiteral("raw.mdb"));
    if (!QFile::copy(run.file(), rawFile)) {
        state.SkipWithError("the second copy could not be made");
        return;
    }
    connections().OrganisationFolder = run.folder;
    const double ms = meanMs(state, [] { RemoveNullValues(QString()); });
    const double rawMs = rawFills(rawFile);
    state.counters["raw_ms"] = rawMs;
    // Above 1 the repair is slower than the plain statements: 300 ms against 200 ms gives 1.5.
    state.counters["ratio"] = ms / rawMs;
    resetConnections();
}

// Answers the password box with the maintenance password; counts the rest.
class PasswordDialogs final : public forms::Dialogs {
public:
    int shown = 0;
    // The comma expression counts the box and then answers 1, so a message cannot halt an
    // unattended run.
    int MsgBox(const QString&, int, const std::optional<QString>&) override { return ++shown, 1; }
    QString InputBox(const QString&, const QString&, const QString&, bool) override { return QStringLiteral("GRENTH"); }
    QString GetOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString BrowseForFolder(const QString&, const QString&) override { return {}; }
    QColor ChooseColor(const QColor&) override { return {}; }
    bool PrintDialog(QPrinter&) override { return false; }
};

// The order matters: one index serves the select list, the insert list and the bound parameter
// alike. Apart from StudentID, each name must be a column of both Account and Student.
const char* const kStudentColumns[] = {
    "FormNo", "RegnNo", "RollNo", "StudentID", "FirstName", "Sex", "DOB", "CasteID", "CasteName", "HouseID",
    "HouseName", "SectionID", "SectionName", "CategoryID", "CategoryName", "RouteID", "RouteName", "ClassID",
    "ClassName", "Address1", "Address2", "City1", "Phone1", "Email", "DOR", "ReportC", "CC", "TC", "DobCertificate",
    "Remarks1", "FName", "FQualification", "FOccupation", "FMobile", "MName", "MQualification", "MOccupation",
    "MMobile", "SName", "Remarks2", "LastExam", "Year", "Status", "Marks", "Board", "Photo", "FPhoto", "MPhoto",
    "OT1", "OT2", "OT3", "OT4", "OT5", "OT6", "OT7"};

// The students read from the organisation and written one prepared insert
// per row into the examination database, in one transaction.
double rawStudents(const QString& orgFile, const QString& examFile)
{
    sqlite3* org = nullptr;
    sqlite3* exam = nullptr;
    sqlite3_open(orgFile.toUtf8().constData(), &org);
    sqlite3_open(examFile.toUtf8().constData(), &exam);
    QStringList sources, targets, marks;
    for (const char* c : kStudentColumns) {
        const QString name = QString::fromLatin1(c);
        targets << QLatin1Char('"') + name + QLatin1Char('"');
        // StudentID is filled from the account's AccountID; the other columns keep one name on
        // both sides.
        sources << QLatin1Char('"') + (name == QLatin1String("StudentID") ? QStringLiteral("AccountID") : name) + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(org, ("SELECT " + sources.join(u',') + " FROM Account WHERE AccountsGroupID = 97").toUtf8().constData(),
                       -1, &read, nullptr);
    sqlite3_prepare_v2(exam, ("INSERT INTO Student (" + targets.join(u',') + ") VALUES (" + marks.join(u',') + ")")
                                 .toUtf8().constData(), -1, &write, nullptr);
    sqlite3_exec(exam, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // If either prepare failed its pointer is null and no row is copied.
    while (read && write && sqlite3_step(read) == SQLITE_ROW) {
        // Result columns count from 0 and parameters from 1, hence i + 1. Binding the value itself
        // keeps its type, so a Null stays Null.
        for (int i = 0; i < sqlite3_column_count(read); ++i)
            sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
        sqlite3_step(write);
        // Makes the insert ready for the next row. The old bindings need no clearing, as the loop
        // above binds every parameter again.
        sqlite3_reset(write);
    }
    sqlite3_exec(exam, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = elapsedMs(t);
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(org);
    sqlite3_close(exam);
    return ms;
}

void BM_StudentCopy(benchmark::State& state)
{
    const int students = int(state.range(0));
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Data 1"));
    if (baseTemplate().isEmpty() || !copyIntoProgramFolder(home, 10000, folder)) {
        state.SkipWithError("the generated organisation could not be laid out");
        return;
    }
    const QString orgFile = folder + QStringLiteral("/Dazozorovi12.mdb");
    const QString examFile = folder + QStringLiteral("/ExaminationDB.mdb");
    const QString rawExam = home.filePath(QStringLiteral("raw.mdb"));
    {
        // The block ends the transaction and lets go of this handle before anything is timed.
        auto db = dao::OpenDatabase(orgFile, false, false, DatabaseConnectText());
        dao::Transaction tx(*db);
        // For i = 13 this gives AccountID 100013, "Student 13", class 1 + 13 % 12 = 2 and a birth
        // date of 14 January 2010. The dates start over after 1,500 students. Group 97 is the one
        // rawStudents selects.
        for (int i = 0; i < students; ++i)
            db->Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, FirstName, RegnNo, "
                                       "ClassID, ClassName, FName, DOB) Values (?, ?, 97, ?, ?, ?, ?, ?, ?)"),
                        {100000 + i, QStringLiteral("Student %1").arg(i), QStringLiteral("Student %1").arg(i),
                         QStringLiteral("R%1").arg(i), 1 + i % 12, QStringLiteral("Class %1").arg(1 + i % 12),
                         QStringLiteral("Father %1").arg(i), QDateTime(QDate(2010, 1, 1).addDays(i % 1500), QTime(0, 0))});
        tx.Commit();
    }
    // Both examination files start as the same template, so the two copies write into equal
    // tables.
    QFile::copy(baseTemplate(), examFile);
    QFile::copy(baseTemplate(), rawExam);
    // QFile::copy carries over the source's permissions, so copies of a read-only template could
    // not be written without this.
    for (const QString& f : {examFile, rawExam})
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);

    PasswordDialogs dialogs;
    // Only the address of a local object is handed over, so it is taken back with nullptr before
    // this function returns.
    forms::setDialogs(&dialogs);
    resetConnections();
    connections().OrganisationFolder = folder;
    OpenOrganisationDatabase();
    MaintenancePasswordMatches(QStringLiteral("GRENTH"));   // the verifier made and checked once, outside the time
    const double ms = meanMs(state, [] { SynchroniseStudents(); });
    const double rawMs = rawStudents(orgFile, rawExam);
    state.counters["raw_ms"] = rawMs;
    state.counters["ratio"] = ms / rawMs;
    resetConnections();
    forms::setDialogs(nullptr);
}

BENCHMARK(BM_RemoveNull)->Apply(bookSizes);
// One iteration, since a second would meet the students already copied by the first.
BENCHMARK(BM_StudentCopy)->Arg(5000)->ArgNames({"students"})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The maintenance password's verifier is written at first use: into
    // settings of this run, never the user's.
    QTemporaryDir config;
    // Set before the benchmarks start, so that it is in place when settings are first looked up.
    // The folder belongs to main and lasts until the run has returned.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    return runBenchmarks(argc, argv);
}
