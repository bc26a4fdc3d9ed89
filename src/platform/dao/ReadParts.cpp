#include "platform/dao/ReadParts.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sched.h>
#include <thread>

namespace palvo::dao {

namespace {

std::atomic<int> partsForTests{0};
thread_local int lastParts = 0;

// The processors this process may run on, less those other work keeps busy
// now (the runnable tasks the kernel counts, this thread among them).
int freeCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                                   : int(std::thread::hardware_concurrency());
    long running = 1;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        double a = 0, b = 0, c = 0;
        long total = 0;
        if (std::fscanf(f, "%lf %lf %lf %ld/%ld", &a, &b, &c, &running, &total) != 5)
            running = 1;
        std::fclose(f);
    }
    return std::max(1, cores - int(std::max(0L, running - 1)));
}

// The file's first hundred bytes through the connection's own handle (the
// file it has open, whatever its path names now).
bool headerOf(sqlite3* db, unsigned char out[100])
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return false;
    return file->pMethods->xRead(file, out, 100, 0) == SQLITE_OK;
}

// Whether the path the connection opened no longer names the file it has open.
bool moved(sqlite3* db)
{
    int moved = 1;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved != 0;
}

} // namespace

void SetReadPartsForTests(int parts) { partsForTests.store(parts); }

int ReadParts::lastCount() { return lastParts; }

int ReadParts::worth(long rows)
{
    if (rows <= 0)
        return 1;
    if (const int forTests = partsForTests.load(); forTests > 0)
        return forTests;
    const long byRows = rows / kRowsPerPart;
    if (byRows < 2)
        return 1;
    return int(std::min<long>({byRows, long(kMostParts), long(freeCores())}));
}

bool ReadParts::worthAThread(long rows)
{
    if (rows <= 0)
        return false;
    return partsForTests.load() > 1 || rows >= kRowsForAThread;
}

long ReadParts::rowsOf(Database& db, const char* table)
{
    Connection& c = *db.conn_;
    c.ensureOpen();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT max(rowid) FROM \"") + table + '"';
    long rows = 0;
    if (sqlite3_prepare_v2(c.db(), sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        rows = long(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return rows;
}

ReadParts::ReadParts(Database& db, int wanted)
{
    parts_.push_back(&db);
    lastParts = 1;
    Connection& c = *db.conn_;
    if (wanted <= 1 || !c.isOpen() || c.exclusive || c.writeAheadLog || !c.writesRefused.isEmpty() ||
        c.transactionDepth > 0 || sqlite3_txn_state(c.db(), "main") == SQLITE_TXN_WRITE)
        return;
    std::vector<std::shared_ptr<Connection>> readers;
    const auto opened = [&] {
        unsigned char own[100], theirs[100];
        for (int i = 1; i < std::min(wanted, kMostParts); ++i) {
            readers.push_back(c.openReader());
            Connection& r = *readers.back();
            // The read begins with the first page read; from then on no
            // other connection commits until it ends.
            r.exec("BEGIN");
            r.exec("SELECT count(*) FROM sqlite_schema");
            if (moved(r.db()))
                return false;
        }
        // Every reader holds its read: the file stands still. Each has the
        // file db has open, as it stands for db: the path names db's file,
        // which keeps no log, and every reader reads the same first page.
        if (moved(c.db()) || !headerOf(c.db(), own) || own[18] != 1 || own[19] != 1)
            return false;
        for (auto& r : readers)
            if (!headerOf(r->db(), theirs) || std::memcmp(own, theirs, sizeof own) != 0)
                return false;
        return true;
    };
    bool sound = false;
    try {
        sound = opened();
    } catch (const std::exception&) {
        sound = false;
    }
    if (!sound) {
        for (auto& r : readers) {
            sqlite3_exec(r->db(), "ROLLBACK", nullptr, nullptr, nullptr);
            r->close();
        }
        return;
    }
    for (auto& r : readers) {
        readers_.push_back(std::shared_ptr<Database>(new Database(r)));
        // A part meets most pages once: a small cache faults in less memory.
        readers_.back()->SetPageCache(kReaderCacheKiB);
        parts_.push_back(readers_.back().get());
    }
    lastParts = count();
}

ReadParts::~ReadParts()
{
    for (auto& r : readers_) {
        if (r->conn_->isOpen())
            sqlite3_exec(r->conn_->db(), "ROLLBACK", nullptr, nullptr, nullptr);
        r->Close();
    }
}

void ReadParts::interrupt() const
{
    for (const auto& r : readers_)
        if (r->conn_->isOpen())
            sqlite3_interrupt(r->conn_->db());
}

void ReadParts::run(const std::function<void(int part)>& work) const
{
    std::vector<std::exception_ptr> errors(parts_.size());
    const auto part = [&](int i) {
        try {
            work(i);
        } catch (...) {
            errors[size_t(i)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    int onThisThread = int(parts_.size());
    for (int i = 1; i < int(parts_.size()); ++i) {
        try {
            threads.emplace_back(part, i);
        } catch (const std::system_error&) {
            // No thread to be had: the rest run here.
            onThisThread = i;
            break;
        }
    }
    part(0);
    for (int i = onThisThread; i < int(parts_.size()); ++i)
        part(i);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

} // namespace palvo::dao
