#include "organisation/DatabaseCheck.h"

#include "platform/forms/Dialogs.h"
#include "platform/vb/Constants.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace palvo {

namespace {

constexpr qsizetype kHeaderSize = 100;

struct Header {
    bool readable = false;   // 100 bytes with the engine's mark
    quint32 pageSize = 0;
    uchar writeVersion = 0, readVersion = 0;
    quint32 changeCounter = 0, pages = 0, schemaFormat = 0, userVersion = 0, validFor = 0;
    qint64 fileSize = 0;
};

Header readHeader(const QString& path)
{
    Header h;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return h;
    h.fileSize = f.size();
    std::array<uchar, kHeaderSize> b{};
    if (f.read(reinterpret_cast<char*>(b.data()), kHeaderSize) != kHeaderSize)
        return h;
    if (std::memcmp(b.data(), "SQLite format 3", 16) != 0)
        return h;
    h.readable = true;
    const quint32 size = qFromBigEndian<quint16>(b.data() + 16);
    h.pageSize = size == 1 ? 65536 : size;
    h.writeVersion = b[18];
    h.readVersion = b[19];
    h.changeCounter = qFromBigEndian<quint32>(b.data() + 24);
    h.pages = qFromBigEndian<quint32>(b.data() + 28);
    h.schemaFormat = qFromBigEndian<quint32>(b.data() + 44);
    h.userVersion = qFromBigEndian<quint32>(b.data() + 60);
    h.validFor = qFromBigEndian<quint32>(b.data() + 92);
    return h;
}

bool newer(const Header& h)
{
    return h.writeVersion > 2 || h.readVersion > 2 || h.schemaFormat > 4 || h.userVersion > quint32(OrganisationFormat);
}

// Whole pages, and at least the pages the header counts when its count is
// current: a file cut short shows here before any page is read.
bool wholeFile(const Header& h)
{
    if (h.pageSize < 512 || h.pageSize > 65536 || (h.pageSize & (h.pageSize - 1)) != 0)
        return false;
    if (h.fileSize < qint64(h.pageSize) || h.fileSize % h.pageSize != 0)
        return false;
    if (h.changeCounter == h.validFor && h.pages > 0 && qint64(h.pages) * h.pageSize > h.fileSize)
        return false;
    return true;
}

enum class Outcome { Yes, No, Locked, Unsettled, Broken };

Outcome classify(int rc)
{
    // A read-only open finds a journal or log that must be rolled back
    // first: what the file's bytes hold is not what the next open shows.
    if (rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY)
        return Outcome::Unsettled;
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_NOMEM: return Outcome::Locked;
    default: return Outcome::Broken;
    }
}

// Whatever a file holds, nothing of it runs here: no trigger, no view, no
// function its schema names that could have side effects.
void openDefensively(sqlite3* db)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

// Opens a file to be looked at: `alone`, without locks or side files.
int openToLook(const QString& path, bool alone, sqlite3** db)
{
    int rc;
    if (alone) {
        const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
        rc = sqlite3_open_v2(uri.constData(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        rc = sqlite3_open_v2(QFile::encodeName(path).constData(), db, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc == SQLITE_OK)
        openDefensively(*db);
    return rc;
}

QString textOf(sqlite3_stmt* st, int col)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, col)) : QString();
}

// The index just behind the quoted name or text that starts at `i`.
qsizetype behindQuoted(const QString& sql, qsizetype i)
{
    const QChar close = sql[i] == u'[' ? QChar(u']') : sql[i];
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql[j] != close)
            continue;
        if (close != u']' && j + 1 < sql.size() && sql[j + 1] == close) {
            ++j;   // a doubled quote stands for itself
            continue;
        }
        return j + 1;
    }
    return sql.size();
}

bool opensQuote(QChar c) { return c == u'\'' || c == u'"' || c == u'`' || c == u'['; }

// How many CHECK constraints of a CREATE TABLE statement are other than the
// program's own, a text column held to more than the empty text.
int foreignChecks(const QString& sql)
{
    static const QRegularExpression own(QStringLiteral(R"(^\(\s*"(?:[^"]|"")+"\s*<>\s*''\s*\)$)"));
    int found = 0;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (opensQuote(c)) {
            i = behindQuoted(sql, i);
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            const bool check = QStringView(sql).mid(i, j - i).compare(QLatin1String("check"), Qt::CaseInsensitive) == 0;
            i = j;
            if (!check)
                continue;
            while (i < sql.size() && sql[i].isSpace())
                ++i;
            const qsizetype from = i;
            int depth = 0;
            while (i < sql.size()) {
                if (opensQuote(sql[i])) {
                    i = behindQuoted(sql, i);
                    continue;
                }
                if (sql[i] == u'(')
                    ++depth;
                else if (sql[i] == u')' && --depth == 0)
                    break;
                ++i;
            }
            if (!own.match(QStringView(sql).mid(from, i + 1 - from)).hasMatch())
                ++found;
        } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            while (i < sql.size() && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else {
            ++i;
        }
    }
    return found;
}

// A default the program writes: a number, a text, or none.
bool plainDefault(const QString& value)
{
    static const QRegularExpression plain(QStringLiteral(R"(^(?:NULL|TRUE|FALSE|[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?|'(?:[^']|'')*')$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return value.isEmpty() || plain.match(value).hasMatch();
}

bool plainCollation(const QString& name)
{
    return name.isEmpty() || name.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0;
}

// One statement of the catalogue's, run again for each name bound to it.
class Rows {
public:
    Rows(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st_);
            st_ = nullptr;
        }
    }
    ~Rows() { sqlite3_finalize(st_); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    // Hands each row to `row`, `first` (and `second`) bound; false when the
    // statement cannot be run.
    template <typename Row>
    bool each(const QString& first, const QString& second, Row row)
    {
        if (!st_)
            return false;
        const QByteArray a = first.toUtf8(), b = second.toUtf8();
        const int params = sqlite3_bind_parameter_count(st_);
        if (params > 0)
            sqlite3_bind_text(st_, 1, a.constData(), int(a.size()), SQLITE_STATIC);
        if (params > 1)
            sqlite3_bind_text(st_, 2, b.constData(), int(b.size()), SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW)
            row(st_);
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

QString quotedName(const QString& name) { return u'"' + name + u'"'; }

// See ForeignSchemaObjects.
QStringList foreignObjects(sqlite3* db)
{
    struct Entry {
        QString type, name, table, sql;
    };
    std::vector<Entry> entries;
    Rows(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY rowid").each(QString(), QString(), [&](sqlite3_stmt* st) {
        entries.push_back({textOf(st, 0), textOf(st, 1), textOf(st, 2), textOf(st, 3)});
    });
    Rows columns(db, "SELECT name, dflt_value, hidden FROM pragma_table_xinfo(?1)");
    Rows indexes(db, "SELECT partial FROM pragma_index_list(?1) WHERE name = ?2");
    Rows indexColumns(db, "SELECT cid, coll FROM pragma_index_xinfo(?1) WHERE key");
    QStringList found;
    auto own = [](const QString& name) { return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); };
    for (const Entry& e : entries) {
        if (e.type == QLatin1String("trigger")) {
            found << QStringLiteral("trigger %1 on table %2").arg(quotedName(e.name), e.table);
        } else if (e.type == QLatin1String("view")) {
            found << QStringLiteral("view %1").arg(quotedName(e.name));
        } else if (e.type == QLatin1String("table") && !own(e.name)) {
            if (e.sql.trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
                found << QStringLiteral("virtual table %1").arg(quotedName(e.name));
                continue;
            }
            const QByteArray table = e.name.toUtf8();
            columns.each(e.name, QString(), [&](sqlite3_stmt* st) {
                const QString column = textOf(st, 0);
                const QString where = e.name + u'.' + column;
                if (sqlite3_column_int(st, 2) >= 2)
                    found << QStringLiteral("computed column %1").arg(where);
                if (!plainDefault(textOf(st, 1)))
                    found << QStringLiteral("default of %1 that is no plain value (%2)").arg(where, textOf(st, 1));
                const char* collation = nullptr;
                if (sqlite3_table_column_metadata(db, "main", table.constData(), column.toUtf8().constData(), nullptr,
                                                  &collation, nullptr, nullptr, nullptr)
                        == SQLITE_OK
                    && !plainCollation(QString::fromUtf8(collation)))
                    found << QStringLiteral("collation %1 of %2").arg(QString::fromUtf8(collation), where);
            });
            if (foreignChecks(e.sql) > 0)
                found << QStringLiteral("check on the rows of table %1").arg(e.name);
        } else if (e.type == QLatin1String("index")) {
            bool partial = false;
            indexes.each(e.table, e.name, [&](sqlite3_stmt* st) { partial = sqlite3_column_int(st, 0) != 0; });
            bool expression = false;
            QString collation;
            indexColumns.each(e.name, QString(), [&](sqlite3_stmt* st) {
                expression = expression || sqlite3_column_int(st, 0) == -2;
                if (!plainCollation(textOf(st, 1)))
                    collation = textOf(st, 1);
            });
            if (partial)
                found << QStringLiteral("index %1 on part of table %2").arg(quotedName(e.name), e.table);
            if (expression)
                found << QStringLiteral("index %1 on an expression of table %2").arg(quotedName(e.name), e.table);
            if (!collation.isEmpty())
                found << QStringLiteral("index %1 with the collation %2").arg(quotedName(e.name), collation);
        }
    }
    return found;
}

// The first column of the first row of `sql` as text.
Outcome firstText(sqlite3* db, const char* sql, QByteArray& text)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return classify(rc);
    }
    rc = sqlite3_step(st);
    Outcome out = Outcome::Yes;
    if (rc == SQLITE_ROW)
        text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else if (rc != SQLITE_DONE)
        out = classify(rc);
    sqlite3_finalize(st);
    return out;
}

// Count of the entries of one table or index, "" when the engine finds no
// way to count through the index (a partial one).
Outcome countOf(sqlite3* db, const QByteArray& sql, QByteArray& count)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        count.clear();
        return (rc & 0xFF) == SQLITE_ERROR ? Outcome::Yes : classify(rc);
    }
    rc = sqlite3_step(st);
    Outcome out = Outcome::Yes;
    if (rc == SQLITE_ROW)
        count = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        out = classify(rc);
    sqlite3_finalize(st);
    return out;
}

QByteArray quoted(const QByteArray& name)
{
    QByteArray q = name;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

// Every b-tree walked page by page (the cells of each page measured), and
// every index as long as its table.
Outcome structureSound(sqlite3* db)
{
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('table', 'index') "
                                "AND rootpage > 0 AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type DESC",
                                -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return classify(rc);
    }
    QHash<QByteArray, QByteArray> rows;   // table -> its row count
    Outcome out = Outcome::Yes;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW && out == Outcome::Yes) {
        const QByteArray type(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QByteArray name(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        const QByteArray table(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        QByteArray count;
        if (type == "table") {
            out = countOf(db, "SELECT count(*) FROM " + quoted(name) + " NOT INDEXED", count);
            rows.insert(name.toLower(), count);
        } else {
            out = countOf(db, "SELECT count(*) FROM " + quoted(table) + " INDEXED BY " + quoted(name), count);
            const QByteArray expected = rows.value(table.toLower());
            if (out == Outcome::Yes && !count.isEmpty() && !expected.isEmpty() && count != expected)
                out = Outcome::No;
        }
    }
    if (out == Outcome::Yes && rc != SQLITE_DONE)
        out = classify(rc);
    sqlite3_finalize(st);
    return out;
}

} // namespace

DatabaseCondition CheckDatabaseFile(const QString& path, bool alone, bool organisation, CheckDepth depth)
{
    const Header h = readHeader(path);
    if (!h.readable || !wholeFile(h))
        return DatabaseCondition::Damaged;
    if (h.readVersion > 2 || h.schemaFormat > 4)
        return organisation ? DatabaseCondition::Newer : DatabaseCondition::Sound;   // the engine cannot read it

    sqlite3* db = nullptr;
    const int rc = openToLook(path, alone, &db);
    DatabaseCondition result = DatabaseCondition::Sound;
    if (rc != SQLITE_OK) {
        const Outcome opened = classify(rc);
        result = opened == Outcome::Locked ? DatabaseCondition::Sound
               : opened == Outcome::Unsettled ? DatabaseCondition::Unsettled
                                              : DatabaseCondition::Damaged;
    } else {
        QByteArray verdict = "ok";
        const Outcome checked =
            depth == CheckDepth::Engine ? firstText(db, "PRAGMA quick_check", verdict) : structureSound(db);
        if (checked == Outcome::Unsettled) {
            result = DatabaseCondition::Unsettled;
        } else if (checked == Outcome::Broken || checked == Outcome::No || (checked == Outcome::Yes && verdict != "ok")) {
            result = DatabaseCondition::Damaged;
        } else if (organisation && checked == Outcome::Yes) {
            QByteArray count;
            const Outcome tables = firstText(db,
                                             "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) IN "
                                             "('company', 'financialyear', 'account')",
                                             count);
            if (tables == Outcome::Broken)
                result = DatabaseCondition::Damaged;
            else if (tables == Outcome::Yes && count != "3")
                result = DatabaseCondition::NotOrganisation;
            else if (tables == Outcome::Yes && !foreignObjects(db).isEmpty())
                result = DatabaseCondition::Foreign;   // before Newer: a raised version must not let it through
            else if (newer(h))
                result = DatabaseCondition::Newer;
        }
    }
    sqlite3_close_v2(db);
    return result;
}

QStringList ForeignSchemaObjects(const QString& path, bool alone)
{
    if (!readHeader(path).readable)
        return {};
    sqlite3* db = nullptr;
    QStringList found;
    if (openToLook(path, alone, &db) == SQLITE_OK)
        found = foreignObjects(db);
    sqlite3_close_v2(db);
    return found;
}

QString ForeignSchemaText(const QString& whose, const QStringList& objects, const QString& outcome)
{
    // A planted schema may hold thousands: the first ones say enough.
    constexpr qsizetype kShown = 12;
    QString text = whose + QStringLiteral(" holds what this program never makes, and what could change what it stores:");
    for (qsizetype i = 0; i < std::min(objects.size(), kShown); ++i)
        text += QStringLiteral("\r- ") + objects[i];
    if (objects.size() > kShown)
        text += QStringLiteral("\r- and %1 more").arg(objects.size() - kShown);
    if (!outcome.isEmpty())
        text += u'\r' + outcome;
    return text;
}

bool HasSideFiles(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal"}) {
        const QFileInfo side(path + QLatin1String(suffix));
        if (side.exists() && side.size() > 0)
            return true;
    }
    return false;
}

Settled SettleDatabaseFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return Settled::Yes;
    if (!HasSideFiles(path))
        return Settled::Yes;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Settled result = Settled::Yes;
    if (rc == SQLITE_OK) {
        openDefensively(db);
        sqlite3_busy_timeout(db, 2000);
        // The first read takes the shared lock, and with it the engine rolls
        // a hot journal back.
        QByteArray count;
        const Outcome read = firstText(db, "SELECT count(*) FROM sqlite_master", count);
        if (read == Outcome::Locked || read == Outcome::Unsettled)
            result = Settled::Busy;
        else if (read != Outcome::Yes)
            result = Settled::Damaged;
    } else {
        result = classify(rc) == Outcome::Broken ? Settled::Damaged : Settled::Busy;
    }
    // The last connection to close folds a write-ahead log back into the file.
    sqlite3_close_v2(db);
    if (result == Settled::Yes && HasSideFiles(path))
        result = Settled::Busy;
    return result;
}

bool IsFromNewerProgram(const QString& path)
{
    const Header h = readHeader(path);
    return h.readable && newer(h);
}

void DropWriteAheadLogMark(const QString& path)
{
    const Header h = readHeader(path);
    if (!h.readable || h.writeVersion != 2 || h.readVersion != 2)
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(18))
        return;
    const char plain[2] = {1, 1};
    f.write(plain, 2);
    f.flush();
}

bool AgreeToNewerDatabase(const QString& text)
{
    return forms::dialogs().MsgBox(text + QStringLiteral("\rIts tables and columns may be ones this program does not know, "
                                                         "and this program changes the database when it opens it.\r"
                                                         "Go on all the same?"),
                                   vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2, QStringLiteral("Newer program"))
        == vb::vbYes;
}

} // namespace palvo
