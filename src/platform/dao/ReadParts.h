#pragma once

// A long read shared out over a few connections, so that a large book reads
// on several cores: the file a database has open, read in parts by that
// database and by read-only connections of its own, all of one state of the
// file. Where that state cannot be made sure the read stays on the one
// database: the figures are the same, only slower.

#include <functional>
#include <memory>
#include <vector>

namespace palvo::dao {

class Database;

class ReadParts {
public:
    // The most parts a read is shared into.
    static constexpr int kMostParts = 8;
    // A part reads no fewer rows than this (its connection costs about a
    // thousand rows' time to open).
    static constexpr long kRowsPerPart = 10000;
    // A read of this many rows or more is worth a thread of its own while
    // the window answers.
    static constexpr long kRowsForAThread = 100000;
    // The page cache of a reader, in KiB.
    static constexpr int kReaderCacheKiB = 4096;

    // Up to `wanted` parts: `db` itself and read-only connections on its
    // file, each holding a read from before the state of the file is
    // compared, so that no other desk commits while they read. One part
    // alone (db) when db is in a write of its own, keeps a write-ahead log
    // or holds its file alone, when writes are refused on it (its books were
    // replaced), when its file was moved or the path now names another, and
    // when a connection does not get its read at once.
    ReadParts(Database& db, int wanted);
    ~ReadParts();
    ReadParts(const ReadParts&) = delete;
    ReadParts& operator=(const ReadParts&) = delete;

    int count() const { return int(parts_.size()); }
    Database& operator[](int part) const { return *parts_.at(size_t(part)); }

    // Runs work(part) for every part, the first on this thread, every other
    // on a thread of its own, and waits for all. An error a part raised is
    // raised here once every part has ended: the first part's that failed.
    void run(const std::function<void(int part)>& work) const;
    // Stops the statements the readers are stepping (from any thread): they
    // raise, as a cancelled read does.
    void interrupt() const;

    // How many parts a read of about `rows` rows is worth on this machine now:
    // no more than the free cores (those not busy with other work), none
    // reading fewer than kRowsPerPart.
    static int worth(long rows);
    // Whether a read of about `rows` rows is long enough to be read on a
    // thread of its own while the window answers, whatever the cores.
    static bool worthAThread(long rows);
    // The rows of a table of db, as its largest row number tells them (no count).
    static long rowsOf(Database& db, const char* table);
    // How many parts the last read made on this thread was shared into.
    static int lastCount();

private:
    std::vector<Database*> parts_;
    std::vector<std::shared_ptr<Database>> readers_;
};

// Tests: every read of some rows is shared into `parts` (0: as worth() says).
void SetReadPartsForTests(int parts);

} // namespace palvo::dao
