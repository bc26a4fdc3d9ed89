#pragma once

// A database file. Statements are Jet SQL; values typed by a user go in as
// parameters (? or [name]), never as statement text.

#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

#include <QString>

#include <functional>
#include <memory>

namespace palvo::dao {

class Connection;
class Translator;

// Where this stamp is equal, the file holds for this connection what it held
// when the other was taken: it moves with every row changed on the connection
// (one undone later too), a rollback or schema change, a commit by any other
// connection, and another opening.
struct ChangeStamp {
    quint64 connection = 0;
    quint64 generation = 0;
    qint64 dataVersion = -1;
    qint64 changes = -1;
    bool inTransaction = true;   // taken outside one, it stands for committed contents

    bool sameContents(const ChangeStamp& o) const
    {
        return connection != 0 && connection == o.connection && generation == o.generation &&
               dataVersion == o.dataVersion && changes == o.changes;
    }
};

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, const Params& params = {});
    // Runs an action statement; returns the number of records affected.
    long Execute(const QString& sql, const Params& params = {});
    long RecordsAffected() const { return recordsAffected_; }
    // Runs one Insert, Update or Delete with each set of values that `next`
    // fills in (until it returns false), translated and prepared once: a
    // long staging write. Returns the number of records affected.
    long ExecuteEach(const QString& sql, const std::function<bool(Params&)>& next);
    // Translates a query or action statement and keeps it prepared for its
    // first run, running nothing: a window readies what its first command
    // runs. Other statements are only translated.
    void Prepare(const QString& sql);

    dao::TableDefs& TableDefs();
    TableDef& TableDefs(const QString& name) { return TableDefs().Item(name); }
    TableDef& TableDefs(int index) { return TableDefs().Item(index); }
    std::shared_ptr<TableDef> CreateTableDef(const QString& name);

    // Nested transactions are savepoints. CommitTrans or Rollback without a
    // BeginTrans raises 3034.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    // Runs `work` once the outermost transaction open now has committed (at
    // once outside one), and never when it rolls back: a box telling what a
    // save did waits for the save's whole write. Of the works of one `key`
    // waiting for one commit only the first runs.
    void AfterCommit(const QString& key, std::function<void()> work);
    // With a write-ahead log, commits from now on wait for the disk (the
    // default) or not: a scratch commit survives the program's end but may
    // be lost, never half kept, at a power cut. Without a log every commit
    // waits, since a rollback journal left unsynced can tear the file. A
    // scratch commit's pages stay in the log until the next scratch write
    // begins (or the file closes) and copies them into the file.
    void SetScratchCommits(bool scratch);
    // The connection's page cache, in KiB. A read that meets each page once
    // runs faster in a small cache than in the default one, which a book that
    // reads its pages twice needs.
    static constexpr int kDefaultPageCacheKiB = 16384;
    void SetPageCache(int kib);
    // The dirty pages a transaction holds before it writes them into the
    // file (or its log) ahead of its commit, in KiB, no fewer than the page
    // cache holds: a long write that spills as it goes leaves its commit
    // less to write.
    static constexpr int kDefaultSpillKiB = 32768;
    void SetSpill(int kib);

    QString Name() const { return name_; }
    void Close();
    // From now on every write on this connection raises 3027 with `reason`
    // (queries still run); an empty reason lets writes through again.
    void RefuseWrites(const QString& reason);

    ChangeStamp changeStamp();
    // The same without reading the file: no data version, and the schema as
    // the last statement found it.
    ChangeStamp knownStamp() const;
    // The file's stamp as this connection's last commit left it, read inside
    // that transaction as it ended (no read of the file after it): what a
    // changeStamp() gives as the commit returns, but for a commit elsewhere
    // since, which the next changeStamp() shows. None (connection 0) while
    // no commit went through, after a failed one, or once another row
    // changed on the connection since.
    ChangeStamp committedStamp() const;

    // The statement translator of this connection (tests, benchmarks).
    Translator& translator();

private:
    friend std::shared_ptr<Database> OpenDatabase(const QString&, bool, bool, const QString&);
    friend std::shared_ptr<Database> OpenLoggedDatabase(const QString&, const QString&);
    friend std::shared_ptr<Database> CreateDatabase(const QString&, const QString&);
    friend class ReadParts;
    explicit Database(std::shared_ptr<Connection> connection);
    long insertSelect(const Translation& tr, const Params& params);
    void alterAdd(const Translation& tr);

    std::shared_ptr<Connection> conn_;
    std::unique_ptr<dao::TableDefs> tableDefs_;
    QString name_;
    long recordsAffected_ = 0;
    ChangeStamp committed_;
};

// Opens an existing database. Missing file 3024, missing folder 3044, a file
// that is not a database 3343 (nothing is written to it), wrong password 3031.
std::shared_ptr<Database> OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                                       const QString& connect = QString());
// Opens an existing database that keeps a write-ahead log beside it while
// open (where the file system allows; else as OpenDatabase): a commit appends
// to the log, and a scratch commit waits for no disk. For a file whose staging
// tables are emptied and rewritten at every build of a book.
std::shared_ptr<Database> OpenLoggedDatabase(const QString& path, const QString& connect = QString());
// Creates a new database; `connect` may carry its password (";Pwd=...").
std::shared_ptr<Database> CreateDatabase(const QString& path, const QString& connect = QString());
// Writes a compacted copy of `source` to `destination` (3204 when it exists)
// and checks it; the copy appears under its name only once it checked sound.
// An empty destination, or the source itself, compacts in place: the
// original is replaced only after the copy checked sound.
void CompactDatabase(const QString& source, const QString& destination, const QString& connect = QString());
// True when SQLite's integrity check of the file (opened read-only) says "ok";
// false for a file that cannot be opened or read.
bool IntegrityCheck(const QString& path);

} // namespace palvo::dao
