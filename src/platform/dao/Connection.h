#pragma once

// One open SQLite file and what belongs to it: the catalogue, the translator
// and its cache, a pool of prepared statements, the transaction depth. Shared
// by the Database and every Recordset opened on it.

#include "platform/dao/Catalogue.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Functions.h"
#include "platform/dao/Translator.h"
#include "platform/dao/Values.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace palvo::dao {

class Connection {
public:
    static std::shared_ptr<Connection> open(const QString& path, bool exclusive, bool readOnly, const QString& password,
                                            bool writeAheadLog = false);
    // Another read-only connection on the file this one has open, by its
    // path and password; waits for no lock (SQLITE_BUSY raises at once).
    std::shared_ptr<Connection> openReader() const;
    static std::shared_ptr<Connection> create(const QString& path, const QString& password);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return db_; }
    // A statement stepped part way on this connection now keeps every other
    // desk from committing: no write-ahead log, and no transaction of its own.
    bool readsKeepWritersOut() const;
    const QString& path() const { return path_; }
    bool isOpen() const { return db_ != nullptr; }
    void ensureOpen() const;   // 3420 after Close
    void close();
    // How many connections of this process have the file open.
    static int openCount(const QString& path);

    Catalogue& catalogue() { return *catalogue_; }
    Translator& translator() { return *translator_; }

    // Drops catalogue and translations when the schema changed (also through
    // another connection); called before each statement.
    void checkSchema();
    // The same, giving the file's data version (PRAGMA data_version) read just ahead.
    qint64 checkSchemaAndData();
    void schemaChanged();
    quint64 generation() const { return generation_; }
    // Distinct for every connection this process opens.
    quint64 serial() const { return serial_; }

    sqlite3_stmt* acquire(const QByteArray& sql, Doing doing = Doing::Query);
    void release(sqlite3_stmt* st, const QByteArray& sql);

    // Raises the error of a failed prepare or step; an error raised inside an
    // SQL function keeps its own number.
    [[noreturn]] void fail(int rc, Doing doing = Doing::Query);
    void exec(const QByteArray& sql, Doing doing = Doing::Other);
    // Runs one statement outside the pool (DDL, ATTACH) with texts bound in
    // order; returns the rows changed.
    long run(const QByteArray& sql, Doing doing, const QStringList& binds = {});

    int transactionDepth = 0;
    // What waits for the outermost commit (Database::AfterCommit): the depth
    // it was asked at, its key, the work.
    struct AfterCommit {
        int depth;
        QString key;
        std::function<void()> work;
    };
    std::vector<AfterCommit> afterCommit;
    bool readOnly = false;
    bool exclusive = false;       // the file is held for this connection alone
    bool writeAheadLog = false;   // the file keeps a write-ahead log while open
    // The pages of the write-ahead log not yet copied back into the file, as
    // this connection's last commit or copy left them; -1 before either.
    int logPagesPending = -1;
    // Commits whose pages stay in the log (none copied back as the log grows).
    bool scratchCommits = false;
    // Copies the log back into the file as far as no reader holds it.
    void copyLogBack();
    // SQLite's own threshold for copying the log back after a commit.
    static constexpr int kLogCopiedAt = 1000;
    // SQLite ended the open transaction on its own (a full disk, an I/O
    // error): what it wrote is undone. Writes are refused until the caller
    // rolls back, so none lands outside the transaction it was meant for.
    bool transactionLost = false;
    // Notes a transaction SQLite has ended; raises before a write while one is.
    void noteTransactionEnded();
    void refuseWriteIfLost() const;
    // Set when the file is not the one its user may write to any more (the
    // books were replaced under the desk): every write raises it.
    QString writesRefused;

private:
    Connection() = default;
    static int committedToLog(void* self, sqlite3* db, const char* name, int pages);
    // Opens path_ with the SQLite `flags`, extended result codes on and a
    // double-quoted word always a name, never a text. Raises the open error.
    void openFile(int flags);
    void configure(bool exclusive);
    // Raises 3031 when the file carries a verifier the password does not meet.
    void checkPassword();
    void noteSchema(qint64 version);

    sqlite3* db_ = nullptr;
    QString path_;
    QString password_;   // what opened it, for a reader of the same file
    QString registered_;   // the canonical path counted in openCount
    std::unique_ptr<Catalogue> catalogue_;
    std::unique_ptr<Translator> translator_;
    FunctionErrors functionErrors_;
    QHash<QByteArray, std::vector<sqlite3_stmt*>> idle_;
    sqlite3_stmt* schemaVersion_ = nullptr;
    sqlite3_stmt* versions_ = nullptr;
    sqlite3_stmt* beginRead_ = nullptr;
    sqlite3_stmt* endRead_ = nullptr;
    qint64 knownSchema_ = -1;
    quint64 generation_ = 1;
    quint64 serial_ = nextSerial();
    static quint64 nextSerial();
};

// A prepared statement borrowed from the pool for as long as it lives.
class Statement {
public:
    Statement() = default;
    Statement(std::shared_ptr<Connection> connection, QByteArray sql, Doing doing = Doing::Query);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr; }
    // SQLITE_ROW or SQLITE_DONE; raises for anything else.
    int step();
    void reset();
    const QByteArray& sql() const { return sql_; }
    Connection* connection() const { return conn_.get(); }

private:
    void giveBack();

    std::shared_ptr<Connection> conn_;
    QByteArray sql_;
    sqlite3_stmt* st_ = nullptr;
    Doing doing_ = Doing::Query;
    quint64 generation_ = 0;   // the schema it was prepared on; another goes unpooled
};

// Tests that make a write fail half way plant a trigger that raises; every
// connection opened afterwards lets triggers run. Off in the program.
void SetTriggersForTests(bool on);
// Tests of a save that meets another desk's lock shorten the wait for it
// (the program waits 5 s) for connections opened afterwards; 0 restores it.
void SetBusyTimeoutForTests(int milliseconds);
// How long a statement waits for another desk's lock before it gives up, in
// milliseconds: 5 s, or what a test set.
int BusyTimeout();

// Binds the caller's values to a translated statement by the translation's
// rules; 3061 when fewer values than parameters are given. With `texts`, the
// text values are bound where they stand there, not copied again: the
// caller keeps them until the statement has stepped.
void bindParams(sqlite3_stmt* st, const Translation& tr, const Params& params,
                std::vector<BoundText>* texts = nullptr);

} // namespace palvo::dao
