#include "platform/dao/Connection.h"

#include "platform/dao/Database.h"
#include "platform/dao/HeldReads.h"

#include "platform/dao/Password.h"
#include "platform/dao/Values.h"
#include "platform/vb/Variant.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstring>

#include <sqlite3.h>

namespace palvo::dao {

namespace {

QHash<QString, int>& openFiles()
{
    // Never destroyed: a connection held in a static object closes at exit,
    // maybe after the statics of this file are gone.
    static auto* files = new QHash<QString, int>;
    return *files;
}

QSet<const Connection*>& openConnections()
{
    static auto* open = new QSet<const Connection*>;
    return *open;
}

QString canonical(const QString& path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

std::atomic<bool> triggersForTests{false};
std::atomic<int> busyTimeoutForTests{0};

// Missing file and missing folder are two errors in Jet.
void checkExists(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.exists() && !fi.isDir())
        return;
    if (!fi.absoluteDir().exists())
        raise(jet::NotValidPath, QDir::toNativeSeparators(fi.absolutePath()));
    raise(jet::FileNotFound, path);
}

} // namespace

void Connection::openFile(int flags)
{
    // The engine counts no memory it hands out: the count takes a lock that
    // readers on several threads would queue for. Only before the engine
    // starts; once it runs this changes nothing.
    static const bool uncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(uncounted);
    const int rc = sqlite3_open_v2(QFile::encodeName(path_).constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        raiseSqlite(nullptr, rc, Doing::Open, path_);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A file may come from elsewhere (a backup, a folder found under the data
    // root). The program makes no trigger and no view, so none in a file ever
    // runs; nothing its schema names may call a function with side effects or
    // write into the engine's own structures.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, triggersForTests.load() ? 1 : 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

void SetTriggersForTests(bool on) { triggersForTests.store(on); }

void SetBusyTimeoutForTests(int milliseconds) { busyTimeoutForTests.store(milliseconds); }

int BusyTimeout()
{
    const int forTests = busyTimeoutForTests.load();
    return forTests > 0 ? forTests : 5000;
}

std::shared_ptr<Connection> Connection::open(const QString& path, bool exclusive, bool readOnly, const QString& password,
                                            bool writeAheadLog)
{
    checkExists(path);
    // An empty file is no database either, and SQLite would write into it.
    if (QFileInfo(path).size() == 0)
        raise(jet::UnrecognizedFormat, path);

    std::shared_ptr<Connection> c(new Connection);
    c->path_ = path;
    c->password_ = password;
    c->readOnly = readOnly;
    c->exclusive = exclusive;
    c->writeAheadLog = writeAheadLog && !exclusive && !readOnly;
    c->openFile((readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX);
    // A file held exclusively elsewhere is refused after a short wait.
    sqlite3_busy_timeout(c->db_, 1000);

    try {
        c->checkPassword();
        c->configure(exclusive);
    } catch (...) {
        c->close();
        throw;
    }
    return c;
}

void Connection::checkPassword()
{
    // The first read tells a database from another file before anything could
    // be written; then the password.
    exec("SELECT count(*) FROM sqlite_schema", Doing::Open);
    sqlite3_stmt* st = nullptr;
    QByteArray verifier;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM palvo_meta WHERE key = 'pwd'", -1, &st, nullptr) == SQLITE_OK) {
        if (sqlite3_step(st) == SQLITE_ROW)
            verifier = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    if (!verifier.isEmpty() && !verifyPassword(verifier, password_))
        raise(jet::NotValidPassword);
}

std::shared_ptr<Connection> Connection::openReader() const
{
    ensureOpen();
    std::shared_ptr<Connection> c(new Connection);
    c->path_ = path_;
    c->password_ = password_;
    c->readOnly = true;
    // No busy handler yet: a lock not had at once raises.
    c->openFile(SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    try {
        c->checkPassword();
        c->configure(false);
    } catch (...) {
        c->close();
        throw;
    }
    sqlite3_busy_timeout(c->db_, 0);
    return c;
}

std::shared_ptr<Connection> Connection::create(const QString& path, const QString& password)
{
    const QFileInfo fi(path);
    if (fi.exists())
        raise(jet::DatabaseExists);
    if (!fi.absoluteDir().exists())
        raise(jet::NotValidPath, QDir::toNativeSeparators(fi.absolutePath()));

    std::shared_ptr<Connection> c(new Connection);
    c->path_ = path;
    c->openFile(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    try {
        c->configure(false);
        c->exec("BEGIN");
        c->exec("CREATE TABLE palvo_meta (key TEXT PRIMARY KEY, value TEXT)");
        c->exec("INSERT INTO palvo_meta VALUES ('format', '1')");
        if (!password.isEmpty()) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(c->db_, "INSERT INTO palvo_meta VALUES ('pwd', ?1)", -1, &st, nullptr);
            const QByteArray v = makeVerifier(password);
            sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            const int src = sqlite3_step(st);
            sqlite3_finalize(st);
            if (src != SQLITE_DONE)
                c->fail(src);
        }
        c->exec("COMMIT");
    } catch (...) {
        c->close();
        QFile::remove(path);
        throw;
    }
    return c;
}

int Connection::openCount(const QString& path) { return openFiles().value(canonical(path)); }

bool Connection::readsKeepWritersOut() const
{
    // Inside a transaction the lock is the transaction's, not a read's; with
    // a write-ahead log a read keeps no writer out.
    return db_ && !writeAheadLog && sqlite3_get_autocommit(db_);
}

QStringList HeldReads()
{
    QStringList held;
    for (const Connection* c : openConnections()) {
        if (!c->readsKeepWritersOut())
            continue;
        for (sqlite3_stmt* st = sqlite3_next_stmt(c->db(), nullptr); st; st = sqlite3_next_stmt(c->db(), st))
            if (sqlite3_stmt_busy(st))
                held << QString::fromUtf8(sqlite3_sql(st));
    }
    return held;
}

QStringList HeldTransactions()
{
    QStringList held;
    for (const Connection* c : openConnections()) {
        if (!c->db())
            continue;
        // A write keeps every other writer out; on a file without a
        // write-ahead log a read inside a transaction does too.
        const int state = sqlite3_txn_state(c->db(), nullptr);
        if (state == SQLITE_TXN_WRITE || (state == SQLITE_TXN_READ && !c->writeAheadLog))
            held << c->path();
    }
    return held;
}

quint64 Connection::nextSerial()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

void Connection::configure(bool exclusive)
{
    registered_ = canonical(path_);
    ++openFiles()[registered_];
    openConnections().insert(this);
    // Each database stays one file (the backups copy whole files), no relations.
    if (exclusive) {
        // Held from now until the connection closes, so that others are refused.
        exec("PRAGMA locking_mode = EXCLUSIVE");
        if (!readOnly) {
            exec("BEGIN EXCLUSIVE", Doing::Open);
            exec("COMMIT");
        }
    }
    exec("PRAGMA foreign_keys = OFF");
    // 16 MiB of page cache: a book that reads a table twice (a search, then
    // its rows) finds the pages of a few thousand documents kept, while the
    // first long read of a session faults in less fresh memory than with
    // 32 MiB (a page fault a page). A transaction may still hold 32 MiB of
    // dirty pages before it spills them into the file ahead of its commit
    // (with an extra disk sync). The spill threshold is in KiB: SQLite reads
    // a page count as a boolean by its low byte, so 8192 pages would turn
    // spilling off altogether.
    exec("PRAGMA cache_size = -" + QByteArray::number(Database::kDefaultPageCacheKiB));
    exec("PRAGMA cache_spill = -" + QByteArray::number(Database::kDefaultSpillKiB));
    if (!readOnly) {
        sqlite3_stmt* st = nullptr;
        QByteArray mode;
        if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (writeAheadLog) {
            // Where the file system cannot share the log's index, it stays
            // a plain rollback journal.
            if (mode.toLower() != "wal" && sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
                writeAheadLog = false;
            if (writeAheadLog) {
                mode.clear();
                if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                    mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                sqlite3_finalize(st);
                writeAheadLog = mode.toLower() == "wal";
            }
            // Every commit reaches the disk before it returns, as with the journal.
            exec("PRAGMA synchronous = FULL");
            if (writeAheadLog)
                sqlite3_wal_hook(db_, &Connection::committedToLog, this);
        } else if (mode.toLower() == "wal") {
            // Another connection may keep the log while it has the file
            // open: then the file is used with its log as it is.
            sqlite3_exec(db_, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        } else if (mode.toLower() != "delete") {
            exec("PRAGMA journal_mode = DELETE");
        }
    }
    sqlite3_busy_timeout(db_, BusyTimeout());
    registerFunctions(db_, &functionErrors_);
    catalogue_ = std::make_unique<Catalogue>(db_);
    translator_ = std::make_unique<Translator>(*catalogue_);
}

Connection::~Connection() { close(); }

int Connection::committedToLog(void* self, sqlite3*, const char* name, int pages)
{
    // SQLite's own copy back once the log holds that many pages, which a
    // hook of our own replaces; the count it is given also tells a scratch
    // write how much the log holds, where the log file's size tells only
    // how long it once grew. An attached file's log is copied back as
    // SQLite would and counts for nothing here.
    auto* c = static_cast<Connection*>(self);
    const bool main = std::strcmp(name, "main") == 0;
    if (main)
        c->logPagesPending = pages;
    if (!c->scratchCommits && pages >= kLogCopiedAt) {
        if (main)
            c->copyLogBack();
        else
            sqlite3_wal_checkpoint(c->db_, name);
    }
    return SQLITE_OK;
}

void Connection::copyLogBack()
{
    int log = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &copied) == SQLITE_OK && log >= 0)
        logPagesPending = std::max(0, log - copied);
}

void Connection::ensureOpen() const
{
    if (!db_)
        raise(jet::ObjectClosed);
}

void Connection::close()
{
    if (!db_)
        return;
    if (!registered_.isEmpty() && --openFiles()[registered_] <= 0)
        openFiles().remove(registered_);
    openConnections().remove(this);
    registered_.clear();
    for (auto& list : idle_)
        for (sqlite3_stmt* st : list)
            sqlite3_finalize(st);
    idle_.clear();
    if (schemaVersion_)
        sqlite3_finalize(schemaVersion_);
    schemaVersion_ = nullptr;
    if (versions_)
        sqlite3_finalize(versions_);
    versions_ = nullptr;
    for (sqlite3_stmt** st : {&beginRead_, &endRead_}) {
        if (*st)
            sqlite3_finalize(*st);
        *st = nullptr;
    }
    // Closing a database closes its recordsets: their statements stop reading
    // (so they hold no lock on the file) and are finalized when those go; the
    // connection closes then.
    for (sqlite3_stmt* st = sqlite3_next_stmt(db_, nullptr); st; st = sqlite3_next_stmt(db_, st))
        sqlite3_reset(st);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Connection::checkSchema()
{
    ensureOpen();
    if (!schemaVersion_ && sqlite3_prepare_v3(db_, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &schemaVersion_, nullptr) != SQLITE_OK)
        fail(sqlite3_errcode(db_));
    qint64 version = knownSchema_;
    if (sqlite3_step(schemaVersion_) == SQLITE_ROW)
        version = sqlite3_column_int64(schemaVersion_, 0);
    sqlite3_reset(schemaVersion_);
    noteSchema(version);
}

qint64 Connection::checkSchemaAndData()
{
    ensureOpen();
    // Two plain header reads cost a tenth of one statement joining the two
    // pragmas. The data version is read first: a commit between the two
    // reads shows as a change at the next stamp.
    if (!versions_ && sqlite3_prepare_v3(db_, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &versions_, nullptr) != SQLITE_OK)
        fail(sqlite3_errcode(db_));
    // Outside a transaction each read would take the file's lock and leave
    // it again on its own: both are read under one, half the cost.
    bool reading = false;
    if (transactionDepth == 0 && sqlite3_get_autocommit(db_)) {
        for (sqlite3_stmt** st : {&beginRead_, &endRead_})
            if (!*st && sqlite3_prepare_v3(db_, st == &beginRead_ ? "BEGIN" : "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, st,
                                           nullptr) != SQLITE_OK)
                fail(sqlite3_errcode(db_));
        reading = sqlite3_step(beginRead_) == SQLITE_DONE;
        sqlite3_reset(beginRead_);
    }
    const auto endRead = qScopeGuard([&] {
        if (!reading)
            return;
        sqlite3_step(endRead_);
        sqlite3_reset(endRead_);
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    qint64 data = -1;
    if (sqlite3_step(versions_) == SQLITE_ROW)
        data = sqlite3_column_int64(versions_, 0);
    sqlite3_reset(versions_);
    checkSchema();
    return data;
}

void Connection::noteSchema(qint64 version)
{
    if (version != knownSchema_) {
        if (knownSchema_ != -1)
            schemaChanged();
        knownSchema_ = version;
    }
}

void Connection::schemaChanged()
{
    if (catalogue_)
        catalogue_->clear();
    if (translator_)
        translator_->clear();
    // A pooled statement still describes the old columns until it is stepped:
    // reused, its fields and its hidden rowid column would be the old ones.
    for (auto& list : idle_)
        for (sqlite3_stmt* st : list)
            sqlite3_finalize(st);
    idle_.clear();
    ++generation_;
}

sqlite3_stmt* Connection::acquire(const QByteArray& sql, Doing doing)
{
    ensureOpen();
    auto it = idle_.find(sql);
    if (it != idle_.end() && !it->empty()) {
        sqlite3_stmt* st = it->back();
        it->pop_back();
        return st;
    }
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(rc, doing);
    }
    return st;
}

void Connection::release(sqlite3_stmt* st, const QByteArray& sql)
{
    if (!st)
        return;
    if (!db_) {
        sqlite3_finalize(st);
        return;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    auto& list = idle_[sql];
    if (list.size() < 4 && idle_.size() < 512)
        list.push_back(st);
    else
        sqlite3_finalize(st);
}

void Connection::noteTransactionEnded()
{
    if (transactionDepth > 0 && db_ && sqlite3_get_autocommit(db_))
        transactionLost = true;
}

void Connection::refuseWriteIfLost() const
{
    if (!writesRefused.isEmpty())
        throw vb::Error(jet::NotUpdatable, writesRefused, QStringLiteral("DAO"));
    if (transactionLost)
        throw vb::Error(3000,
                        QStringLiteral("The transaction was ended by an earlier failure and what it wrote is undone. "
                                       "Nothing more is written until it is rolled back."),
                        QStringLiteral("DAO"));
}

void Connection::fail(int rc, Doing doing)
{
    noteTransactionEnded();
    if (functionErrors_.pending) {
        vb::Error e = *functionErrors_.pending;
        functionErrors_.pending.reset();
        throw e;
    }
    raiseSqlite(db_, rc, doing, path_);
}

void Connection::exec(const QByteArray& sql, Doing doing) { run(sql, doing); }

long Connection::run(const QByteArray& sql, Doing doing, const QStringList& binds)
{
    ensureOpen();
    noteTransactionEnded();
    refuseWriteIfLost();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(rc, doing);
    }
    for (qsizetype i = 0; i < binds.size(); ++i) {
        const QByteArray text = binds[i].toUtf8();
        sqlite3_bind_text(st, int(i) + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    do
        rc = sqlite3_step(st);
    while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st);
        try {
            fail(rc, doing);
        } catch (...) {
            sqlite3_finalize(st);
            throw;
        }
    }
    sqlite3_finalize(st);
    return sqlite3_changes(db_);
}

Statement::Statement(std::shared_ptr<Connection> connection, QByteArray sql, Doing doing)
    : conn_(std::move(connection)), sql_(std::move(sql)), doing_(doing)
{
    st_ = conn_->acquire(sql_, doing);
    generation_ = conn_->generation();
}

Statement::~Statement() { giveBack(); }

Statement::Statement(Statement&& other) noexcept
    : conn_(std::move(other.conn_)), sql_(std::move(other.sql_)), st_(other.st_), doing_(other.doing_),
      generation_(other.generation_)
{
    other.st_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        giveBack();
        conn_ = std::move(other.conn_);
        sql_ = std::move(other.sql_);
        st_ = other.st_;
        doing_ = other.doing_;
        generation_ = other.generation_;
        other.st_ = nullptr;
    }
    return *this;
}

void Statement::giveBack()
{
    if (st_ && conn_ && conn_->generation() == generation_)
        conn_->release(st_, sql_);
    else if (st_)
        sqlite3_finalize(st_);
    st_ = nullptr;
}

int Statement::step()
{
    conn_->ensureOpen();
    if (!sqlite3_stmt_readonly(st_)) {
        conn_->noteTransactionEnded();
        conn_->refuseWriteIfLost();
    }
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return rc;
    conn_->fail(rc, doing_);
}

void Statement::reset()
{
    if (st_)
        sqlite3_reset(st_);
}

void bindParams(sqlite3_stmt* st, const Translation& tr, const Params& params, std::vector<BoundText>* texts)
{
    const qsizetype wanted = qsizetype(tr.params.size());
    if (params.size() < wanted)
        raise(jet::TooFewParameters, QString::number(wanted - params.size()));
    if (params.size() > wanted)
        throw vb::Error(jet::InvalidArgument,
                        QStringLiteral("Invalid argument. The statement takes %1 parameter(s); %2 were given.").arg(wanted).arg(params.size()),
                        QStringLiteral("DAO"));
    if (texts && qsizetype(texts->size()) < wanted)
        texts->resize(size_t(wanted));
    // Each value is bound where it stands: a row of a long write binds many.
    for (qsizetype i = 0; i < wanted; ++i) {
        BoundText* bound = texts ? &(*texts)[size_t(i)] : nullptr;
        QByteArray* text = bound ? &bound->bytes : nullptr;
        const Translation::Param& slot = tr.params[size_t(i)];
        const QVariant& given = params[i];
        if (slot.mode == Translation::Param::Assign && bindForColumn(st, int(i) + 1, given, slot.column, bound))
            continue;
        if (bound)
            bound->from = QString();   // its bytes may be rewritten below
        if (slot.mode == Translation::Param::Assign) {
            const QVariant v = convertForColumn(given, slot.column);
            if (isTextType(slot.column.type) && !slot.column.allowZeroLength && vb::IsStringValue(v) &&
                static_cast<const QString*>(v.constData())->isEmpty())
                raise(jet::ZeroLength, slot.table.isEmpty() ? slot.column.name : slot.table + u'.' + slot.column.name);
            bindValue(st, int(i) + 1, v, text);
        } else if (slot.mode == Translation::Param::Compare) {
            bindValue(st, int(i) + 1, convertForCompare(given, slot.column.type), text);
        } else {
            bindValue(st, int(i) + 1, given, text);
        }
    }
}

} // namespace palvo::dao
