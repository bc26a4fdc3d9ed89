#include "platform/dao/Database.h"
#include "platform/sys/KillSteps.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Password.h"
#include "platform/dao/Translator.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

namespace palvo::dao {

namespace {

QString savepointName(int depth) { return QStringLiteral("dao_%1").arg(depth); }

} // namespace

Database::Database(std::shared_ptr<Connection> connection)
    : conn_(std::move(connection)), tableDefs_(new dao::TableDefs(conn_)), name_(conn_->path())
{
}

Database::~Database() = default;

std::shared_ptr<Database> OpenDatabase(const QString& path, bool exclusive, bool readOnly, const QString& connect)
{
    return std::shared_ptr<Database>(new Database(Connection::open(path, exclusive, readOnly, passwordFromConnect(connect))));
}

std::shared_ptr<Database> OpenLoggedDatabase(const QString& path, const QString& connect)
{
    return std::shared_ptr<Database>(new Database(Connection::open(path, false, false, passwordFromConnect(connect), true)));
}

std::shared_ptr<Database> CreateDatabase(const QString& path, const QString& connect)
{
    return std::shared_ptr<Database>(new Database(Connection::create(path, passwordFromConnect(connect))));
}

bool IntegrityCheck(const QString& path)
{
    bool sound = false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            sound = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return sound;
}

void CompactDatabase(const QString& source, const QString& destination, const QString& connect)
{
    const QFileInfo src(source);
    const bool inPlace = destination.isEmpty() || (QFileInfo(destination).exists() && QFileInfo(destination).canonicalFilePath() == src.canonicalFilePath());
    if (!inPlace) {
        const QFileInfo dst(destination);
        if (dst.exists())
            raise(jet::DatabaseExists);
        if (!dst.absoluteDir().exists())
            raise(jet::NotValidPath, QDir::toNativeSeparators(dst.absolutePath()));
    }
    // Like the engine, compaction wants the database closed everywhere else.
    if (Connection::openCount(source) > 0)
        raise(jet::FileInUse, source);
    const QString target = inPlace ? source : destination;
    const QString part = target + QStringLiteral(".compacting");
    QFile::remove(part);

    {
        auto c = Connection::open(source, false, true, passwordFromConnect(connect));
        c->run("VACUUM INTO ?1", Doing::Other, {part});
        c->close();
    }
    // The copy must check sound before it takes any name the caller sees.
    if (!IntegrityCheck(part)) {
        QFile::remove(part);
        raise(jet::Corrupt, source);
    }
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        QFile::remove(part);
        throw vb::Error(3000, QStringLiteral("The compacted copy could not replace '%1': %2").arg(target, QString::fromStdString(ec.message())),
                        QStringLiteral("DAO"));
    }
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sql, const Params& params)
{
    const auto open = [&] {
        auto tr = conn_->translator().translate(sql);
        if (tr->kind != Translation::Select)
            raise(jet::InvalidOperation);
        std::unique_ptr<Recordset> rs(new Recordset(conn_, std::move(tr), params));
        rs->open();
        return rs;
    };
    conn_->ensureOpen();
    if (!sqlite3_get_autocommit(conn_->db())) {
        conn_->checkSchema();
        return open();
    }
    // Outside a transaction a look at the schema before the statement would
    // be a read of the file of its own: it is taken while the statement's
    // first row holds the file open instead. A change found then, or a
    // statement the known schema could not translate, is opened again on the
    // schema as it stands.
    const quint64 generation = conn_->generation();
    std::unique_ptr<Recordset> rs;
    try {
        rs = open();
    } catch (const vb::Error&) {
        conn_->checkSchema();
        if (conn_->generation() == generation)
            throw;
        return open();
    }
    conn_->checkSchema();
    if (conn_->generation() == generation)
        return rs;
    rs.reset();
    return open();
}

long Database::Execute(const QString& sql, const Params& params)
{
    conn_->checkSchema();
    const auto tr = conn_->translator().translate(sql);
    long affected = 0;
    switch (tr->kind) {
    case Translation::Select:
        raise(jet::SelectNotExecutable);
    case Translation::Insert:
    case Translation::Update:
    case Translation::Delete: {
        // The texts bound from here without SQLite's own copy, kept until
        // the statement has gone back with its bindings cleared.
        std::vector<BoundText> texts;
        Statement st(conn_, tr->sql, tr->kind == Translation::Insert ? Doing::Insert : Doing::Query);
        bindParams(st.get(), *tr, params, &texts);
        st.step();
        affected = sqlite3_changes(conn_->db());
        break;
    }
    case Translation::InsertSelect:
        affected = insertSelect(*tr, params);
        break;
    case Translation::AlterAdd:
        alterAdd(*tr);
        break;
    case Translation::CreateTable:
    case Translation::CreateIndex:
    case Translation::DropIndex:
    case Translation::DropTable:
        if (!params.isEmpty())
            raise(jet::InvalidArgument);
        conn_->run(tr->sql, tr->kind == Translation::DropTable ? Doing::DropTable : Doing::Other);
        conn_->schemaChanged();
        break;
    }
    recordsAffected_ = affected;
    return affected;
}

long Database::ExecuteEach(const QString& sql, const std::function<bool(Params&)>& next)
{
    conn_->checkSchema();
    const auto tr = conn_->translator().translate(sql);
    if (tr->kind != Translation::Insert && tr->kind != Translation::Update && tr->kind != Translation::Delete)
        raise(jet::InvalidArgument);
    // Each row's texts bound from here, not copied again by SQLite: kept
    // until the statement has gone back with its bindings cleared.
    std::vector<BoundText> texts;
    Statement st(conn_, tr->sql, tr->kind == Translation::Insert ? Doing::Insert : Doing::Query);
    long affected = 0;
    Params params;
    while (next(params)) {
        bindParams(st.get(), *tr, params, &texts);
        st.step();
        st.reset();
        affected += sqlite3_changes(conn_->db());
    }
    recordsAffected_ = affected;
    return affected;
}

void Database::Prepare(const QString& sql)
{
    conn_->checkSchema();
    const auto tr = conn_->translator().translate(sql);
    switch (tr->kind) {
    case Translation::Select: {
        Statement st(conn_, tr->sql, Doing::Query);
        // The fields' layout too, which the first recordset would lay out.
        const int visible = sqlite3_column_count(st.get()) - (tr->hiddenRowid ? 1 : 0);
        if (!tr->fieldLayout || int(tr->fieldLayout->size()) != visible) {
            const Recordset probe(conn_, tr, {});
            tr->fieldLayout = std::make_shared<const std::vector<Field>>(probe.layoutOf(st.get(), visible));
        }
        break;
    }
    case Translation::Insert:
    case Translation::Update:
    case Translation::Delete: {
        // Back to the connection's pool as it goes out of scope.
        Statement st(conn_, tr->sql, tr->kind == Translation::Insert ? Doing::Insert : Doing::Query);
        break;
    }
    default:
        break;
    }
}

long Database::insertSelect(const Translation& tr, const Params& params)
{
    QString schema = QStringLiteral("main");
    const bool attach = tr.hasInFile;
    if (attach) {
        // SQLite cannot attach inside a transaction.
        if (sqlite3_get_autocommit(conn_->db()) == 0)
            raise(jet::NotInTransactions);
        const QFileInfo fi(tr.inFile);
        if (!fi.exists() || fi.isDir()) {
            if (!fi.absoluteDir().exists())
                raise(jet::NotValidPath, QDir::toNativeSeparators(fi.absolutePath()));
            raise(jet::FileNotFound, tr.inFile);
        }
        if (fi.size() == 0)
            raise(jet::UnrecognizedFormat, tr.inFile);
        // The path is bound, never spliced into the statement.
        conn_->run("ATTACH DATABASE ?1 AS jet_ext", Doing::Other, {tr.inFile});
        schema = QStringLiteral("jet_ext");
    }
    auto detach = [&] {
        if (!attach)
            return;
        conn_->catalogue().clear();
        sqlite3_exec(conn_->db(), "DETACH DATABASE jet_ext", nullptr, nullptr, nullptr);
    };
    try {
        if (attach)
            conn_->run("SELECT count(*) FROM jet_ext.sqlite_schema", Doing::Open);
        const TableInfo* target = conn_->catalogue().table(tr.targetTable, schema);
        if (!target)
            raise(jet::TableNotFound, tr.targetTable);

        // Jet matches the columns of the select to the target by name.
        QStringList names;
        {
            Statement probe(conn_, tr.sql);
            const int n = sqlite3_column_count(probe.get());
            for (int i = 0; i < n; ++i)
                names << QString::fromUtf8(sqlite3_column_name(probe.get(), i));
        }
        QStringList columns;
        if (!tr.targetColumns.isEmpty()) {
            if (tr.targetColumns.size() != names.size())
                raise(jet::SyntaxError, QStringLiteral("INSERT INTO %1").arg(tr.targetTable));
            for (const QString& c : tr.targetColumns) {
                const ColumnInfo* col = target->column(c);
                if (!col)
                    raise(jet::InsertUnknownField, c);
                columns << quoteIdentifier(col->name);
            }
        } else {
            for (const QString& n : names) {
                const ColumnInfo* col = target->column(n);
                if (!col)
                    raise(jet::InsertUnknownField, n);
                columns << quoteIdentifier(col->name);
            }
        }
        const QByteArray sql = "INSERT INTO " + quoteIdentifier(schema).toUtf8() + '.' + quoteIdentifier(target->name).toUtf8() + " ("
            + columns.join(QStringLiteral(", ")).toUtf8() + ") " + tr.sql;
        long affected = 0;
        {
            Statement st(conn_, sql, Doing::Insert);
            bindParams(st.get(), tr, params);
            st.step();
            affected = sqlite3_changes(conn_->db());
        }
        detach();
        return affected;
    } catch (...) {
        detach();
        throw;
    }
}

void Database::alterAdd(const Translation& tr)
{
    // All the columns go in or none does: every name is checked first, and
    // the ADD COLUMNs run inside one savepoint.
    const TableInfo* table = conn_->catalogue().table(tr.targetTable);
    if (!table)
        raise(jet::TableNotFound, tr.targetTable);
    QStringList seen;
    for (const auto& [name, statement] : tr.addColumns) {
        if (table->column(name) || seen.contains(name, Qt::CaseInsensitive))
            raise(jet::FieldDefinedTwice, name);
        seen << name;
    }
    conn_->exec("SAVEPOINT dao_alter");
    try {
        for (const auto& [name, statement] : tr.addColumns)
            conn_->run(statement, Doing::Other);
    } catch (...) {
        sqlite3_exec(conn_->db(), "ROLLBACK TO dao_alter; RELEASE dao_alter", nullptr, nullptr, nullptr);
        conn_->schemaChanged();
        throw;
    }
    conn_->exec("RELEASE dao_alter");
    conn_->schemaChanged();
}

dao::TableDefs& Database::TableDefs()
{
    conn_->checkSchema();
    return *tableDefs_;
}

std::shared_ptr<TableDef> Database::CreateTableDef(const QString& name)
{
    conn_->ensureOpen();
    return std::make_shared<TableDef>(name);
}

void Database::BeginTrans()
{
    conn_->ensureOpen();
    conn_->noteTransactionEnded();
    conn_->refuseWriteIfLost();
    if (conn_->transactionDepth == 0)
        conn_->exec(conn_->readOnly ? QByteArray("BEGIN") : QByteArray("BEGIN IMMEDIATE"));
    else
        conn_->exec("SAVEPOINT " + savepointName(conn_->transactionDepth).toUtf8());
    ++conn_->transactionDepth;
}

void Database::CommitTrans()
{
    conn_->ensureOpen();
    if (conn_->transactionDepth == 0)
        raise(jet::NoTransaction);
    conn_->noteTransactionEnded();
    conn_->refuseWriteIfLost();
    if (conn_->transactionDepth == 1) {
        sys::killStep("commit");
        // Read while the transaction still holds the file: no other
        // connection can commit before this one does.
        committed_ = {};
        ChangeStamp ending = changeStamp();
        conn_->exec("COMMIT");
        ending.changes = sqlite3_total_changes64(conn_->db());
        ending.inTransaction = false;
        committed_ = ending;
    } else
        conn_->exec("RELEASE " + savepointName(conn_->transactionDepth - 1).toUtf8());
    --conn_->transactionDepth;
    // A level released is part of the one around it now: undone with it.
    for (Connection::AfterCommit& a : conn_->afterCommit)
        a.depth = std::min(a.depth, conn_->transactionDepth);
    if (conn_->transactionDepth == 0 && !conn_->afterCommit.empty()) {
        const std::vector<Connection::AfterCommit> due = std::exchange(conn_->afterCommit, {});
        for (const Connection::AfterCommit& a : due)
            a.work();
    }
}

void Database::AfterCommit(const QString& key, std::function<void()> work)
{
    if (!conn_->isOpen() || conn_->transactionDepth == 0) {
        work();
        return;
    }
    for (const Connection::AfterCommit& a : conn_->afterCommit)
        if (a.key == key)
            return;
    conn_->afterCommit.push_back({conn_->transactionDepth, key, std::move(work)});
}

void Database::SetScratchCommits(bool scratch)
{
    conn_->ensureOpen();
    if (!conn_->writeAheadLog)
        return;
    // A scratch commit leaves its pages in the log, where copying them back
    // into the file (and waiting for the disk twice) would hold up its end;
    // the next scratch write copies them back as it begins once the log
    // holds more than SQLite's own threshold, so that it holds about one long
    // write at most. The log's pages as this connection last left them; the
    // log file's size before its first commit (the file keeps the length it
    // once grew to when the log starts again from its head). Best effort: a
    // reader of another desk may keep part of the log, which the next copy
    // takes.
    if (scratch && sqlite3_get_autocommit(conn_->db())) {
        const qint64 pending = conn_->logPagesPending >= 0
                                   ? conn_->logPagesPending
                                   : QFileInfo(conn_->path() + QStringLiteral("-wal")).size() / 4096;
        if (pending > Connection::kLogCopiedAt)
            conn_->copyLogBack();
    }
    conn_->exec(scratch ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
    conn_->scratchCommits = scratch;
}

void Database::SetPageCache(int kib)
{
    conn_->ensureOpen();
    conn_->exec("PRAGMA cache_size = -" + QByteArray::number(kib));
}

void Database::SetSpill(int kib)
{
    conn_->ensureOpen();
    conn_->exec("PRAGMA cache_spill = -" + QByteArray::number(kib));
}

void Database::Rollback()
{
    conn_->ensureOpen();
    if (conn_->transactionDepth == 0)
        raise(jet::NoTransaction);
    conn_->noteTransactionEnded();
    --conn_->transactionDepth;
    // What the undone levels were to tell goes with them.
    std::erase_if(conn_->afterCommit,
                  [&](const Connection::AfterCommit& a) { return a.depth > conn_->transactionDepth; });
    if (conn_->transactionDepth == 0)
        committed_ = {};
    if (conn_->transactionLost) {
        // Already undone by SQLite: each level unwinds without a statement.
        if (conn_->transactionDepth == 0)
            conn_->transactionLost = false;
    } else if (conn_->transactionDepth == 0) {
        conn_->exec("ROLLBACK");
    } else {
        const QByteArray sp = savepointName(conn_->transactionDepth).toUtf8();
        conn_->exec("ROLLBACK TO " + sp);
        conn_->exec("RELEASE " + sp);
    }
    // A rolled-back DDL must not linger in the catalogue.
    conn_->schemaChanged();
}

void Database::RefuseWrites(const QString& reason) { conn_->writesRefused = reason; }

void Database::Close()
{
    if (!conn_->isOpen())
        return;
    if (conn_->transactionDepth > 0)
        sqlite3_exec(conn_->db(), "ROLLBACK", nullptr, nullptr, nullptr);
    conn_->transactionDepth = 0;
    conn_->afterCommit.clear();
    conn_->transactionLost = false;
    conn_->close();
}

ChangeStamp Database::changeStamp()
{
    ChangeStamp s = knownStamp();
    s.dataVersion = conn_->checkSchemaAndData();
    s.generation = conn_->generation();
    return s;
}

ChangeStamp Database::knownStamp() const
{
    conn_->ensureOpen();
    ChangeStamp s;
    s.connection = conn_->serial();
    s.generation = conn_->generation();
    s.changes = sqlite3_total_changes64(conn_->db());
    s.inTransaction = sqlite3_get_autocommit(conn_->db()) == 0;
    return s;
}

ChangeStamp Database::committedStamp() const
{
    const ChangeStamp now = knownStamp();
    if (committed_.connection != now.connection || committed_.generation != now.generation ||
        committed_.changes != now.changes || now.inTransaction)
        return {};
    return committed_;
}

Translator& Database::translator()
{
    conn_->ensureOpen();
    return conn_->translator();
}

} // namespace palvo::dao
