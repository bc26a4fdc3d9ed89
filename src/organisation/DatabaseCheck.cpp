#include "organisation/DatabaseCheck.h"

#include "common/RecordIdentifiers.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Errors.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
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
    if (rc == SQLITE_OK) {
        openDefensively(*db);
        // Another desk's write holds the file a moment: waited for as a save waits.
        if (!alone)
            sqlite3_busy_timeout(*db, dao::BusyTimeout());
    }
    return rc;
}

QString textOf(sqlite3_stmt* st, int col)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, col)) : QString();
}

// A token of a CREATE statement as the catalogue keeps it.
struct Token {
    enum Kind { Word, Name, Text, Number, Mark } kind;
    QStringView text;   // a Name without its quotes
    qsizetype from, to; // where it stands in the statement
    bool is(const char* word) const { return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
    bool mark(char c) const { return kind == Mark && text == QLatin1Char(c); }
};

std::vector<Token> tokensOf(const QString& sql)
{
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] != close)
                    continue;
                if (close != u']' && j + 1 < n && sql[j + 1] == close) {
                    ++j;   // a doubled quote stands for itself
                    continue;
                }
                break;
            }
            const qsizetype to = std::min(j + 1, n);
            tokens.push_back({c == u'\'' ? Token::Text : Token::Name, QStringView(sql).mid(i + 1, std::max<qsizetype>(j - i - 1, 0)), i, to});
            i = to;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'.'
                             || ((sql[j] == u'+' || sql[j] == u'-') && (sql[j - 1] == u'e' || sql[j - 1] == u'E'))))
                ++j;
            tokens.push_back({Token::Number, QStringView(sql).mid(i, j - i), i, j});
            i = j;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            tokens.push_back({Token::Word, QStringView(sql).mid(i, j - i), i, j});
            i = j;
        } else {
            tokens.push_back({Token::Mark, QStringView(sql).mid(i, 1), i, i + 1});
            ++i;
        }
    }
    return tokens;
}

// The token just behind the parenthesis that closes the one at `open`.
size_t behindClose(const std::vector<Token>& t, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (t[i].mark('('))
            ++depth;
        else if (t[i].mark(')') && --depth == 0)
            return i + 1;
    }
    return t.size();
}

// The parts of the list in the parentheses opened at `open`, split at its
// own commas: [first, last) token ranges.
std::vector<std::pair<size_t, size_t>> listParts(const std::vector<Token>& t, size_t open)
{
    std::vector<std::pair<size_t, size_t>> parts;
    const size_t close = behindClose(t, open) - 1;
    size_t from = open + 1;
    int depth = 0;
    for (size_t i = open + 1; i < close; ++i) {
        if (t[i].mark('('))
            ++depth;
        else if (t[i].mark(')'))
            --depth;
        else if (depth == 0 && t[i].mark(',')) {
            parts.emplace_back(from, i);
            from = i + 1;
        }
    }
    if (from < close)
        parts.emplace_back(from, close);
    return parts;
}

bool plainCollation(QStringView name)
{
    return name.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0;
}

QString quotedName(const QString& name) { return u'"' + name + u'"'; }

// One part of a table's definition as compared: a constraint of a column or
// of the table, or what follows the column list.
struct Clause {
    QString canonical;    // its tokens, words and names folded, a constraint's own name left out
    qsizetype from = 0;   // where it stands in the statement
    qsizetype to = 0;
    size_t first = 0;     // its tokens, [first, last)
    size_t last = 0;
    bool is(const char* word) const
    {
        const QLatin1String w(word);
        return canonical.startsWith(w) && (canonical.size() == w.size() || canonical[w.size()] == u' ');
    }
};

struct ColumnDefinition {
    QString name;
    QString type;   // as declared, with its size
    std::vector<Clause> clauses;
};

struct TableDefinition {
    std::vector<ColumnDefinition> columns;
    std::vector<Clause> constraints;
    Clause options;   // WITHOUT ROWID, STRICT
};

QString canonicalOf(const std::vector<Token>& t, size_t first, size_t last)
{
    QStringList words;
    for (size_t i = first; i < last; ++i) {
        const Token& k = t[i];
        if (k.kind == Token::Text)
            words << u'\'' + k.text.toString() + u'\'';
        else if (k.kind == Token::Number)
            words << QString::number(k.text.toDouble(), 'g', 17);
        else
            words << k.text.toString().toCaseFolded();
    }
    return words.join(u' ');
}

Clause clauseOf(const std::vector<Token>& t, size_t first, size_t last)
{
    Clause c;
    c.first = first;
    c.last = last;
    if (first < last) {
        c.from = t[first].from;
        c.to = t[last - 1].to;
    }
    c.canonical = canonicalOf(t, first, last);
    return c;
}

// The words that begin a constraint of a column.
bool startsColumnClause(const std::vector<Token>& t, size_t i, size_t last)
{
    const Token& k = t[i];
    if (k.is("not"))
        return i + 1 < last && t[i + 1].is("null");
    for (const char* word : {"constraint", "primary", "null", "unique", "check", "default", "collate", "references", "generated", "as"})
        if (k.is(word))
            return true;
    return false;
}

// The end of the constraint of a column that begins at `i`.
size_t clauseEnd(const std::vector<Token>& t, size_t i, size_t last)
{
    const Token& k = t[i];
    if (k.is("references") || k.is("generated") || k.is("as"))
        return last;   // whatever follows belongs to it
    if (k.is("collate"))
        return std::min(i + 2, last);
    if (k.is("check"))
        return i + 1 < last && t[i + 1].mark('(') ? std::min(behindClose(t, i + 1), last) : i + 1;
    if (k.is("default")) {
        size_t v = i + 1;
        if (v < last && (t[v].mark('-') || t[v].mark('+')))
            ++v;
        if (v >= last)
            return last;
        return t[v].mark('(') ? std::min(behindClose(t, v), last) : v + 1;
    }
    size_t j = i + (k.is("not") ? 2 : 1);
    while (j < last && !startsColumnClause(t, j, last))
        ++j;
    return j;
}

TableDefinition definitionOf(const std::vector<Token>& t)
{
    TableDefinition d;
    size_t open = 0;
    while (open < t.size() && !t[open].mark('('))
        ++open;
    if (open == t.size())
        return d;
    for (const auto& [first, last] : listParts(t, open)) {
        const Token& head = t[first];
        if (head.is("constraint") || head.is("primary") || head.is("unique") || head.is("check") || head.is("foreign")) {
            const size_t body = head.is("constraint") ? std::min(first + 2, last) : first;
            Clause c = clauseOf(t, body, last);
            c.from = head.from;
            d.constraints.push_back(c);
            continue;
        }
        ColumnDefinition column;
        column.name = head.text.toString();
        size_t i = first + 1;
        int depth = 0;
        for (; i < last && (depth > 0 || !startsColumnClause(t, i, last)); ++i)
            depth += t[i].mark('(') ? 1 : t[i].mark(')') ? -1 : 0;   // the type, with its size
        column.type = canonicalOf(t, first + 1, i);
        while (i < last) {
            const size_t begin = i;
            if (t[i].is("constraint"))
                i = std::min(i + 2, last);
            if (i >= last)
                break;
            const size_t end = std::max(clauseEnd(t, i, last), i + 1);
            Clause c = clauseOf(t, i, end);
            c.from = t[begin].from;
            column.clauses.push_back(c);
            i = end;
        }
        d.columns.push_back(std::move(column));
    }
    const size_t behind = behindClose(t, open);
    d.options = clauseOf(t, behind, t.size());
    return d;
}

// ( "column" <> '' ): the check the program itself gives a text column that
// refuses the empty text.
bool ownCheck(const std::vector<Token>& t, const Clause& c)
{
    const size_t open = c.first + 1;
    return c.is("check") && c.last == open + 6 && open < t.size() && t[open].mark('(') && t[open + 1].kind == Token::Name
        && t[open + 2].mark('<') && t[open + 3].mark('>') && t[open + 3].from == t[open + 2].to && t[open + 4].kind == Token::Text
        && t[open + 4].text.isEmpty() && t[open + 5].mark(')');
}

// A default the engine takes as it stands: a number, a text, a word that is
// not a clock.
bool plainDefault(const std::vector<Token>& t, const Clause& c)
{
    size_t v = c.first + 1;
    if (v < c.last && (t[v].mark('-') || t[v].mark('+')) && v + 1 < c.last && t[v + 1].kind == Token::Number)
        ++v;
    if (v + 1 != c.last)
        return false;
    const Token& value = t[v];
    return value.kind == Token::Number || value.kind == Token::Text
        || (value.kind == Token::Word && !value.text.startsWith(QLatin1String("current_"), Qt::CaseInsensitive));
}

// The engine's reading of a declared type: what it turns a value stored in
// the column into. A column of numbers made one of texts keeps "9.0" above
// "10" and sums nothing.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity affinityOf(const QString& type)
{
    if (type.contains(QLatin1String("int")))
        return Affinity::Integer;
    if (type.contains(QLatin1String("char")) || type.contains(QLatin1String("clob")) || type.contains(QLatin1String("text")))
        return Affinity::Text;
    if (type.isEmpty() || type.contains(QLatin1String("blob")))
        return Affinity::Blob;
    if (type.contains(QLatin1String("real")) || type.contains(QLatin1String("floa")) || type.contains(QLatin1String("doub")))
        return Affinity::Real;
    return Affinity::Numeric;
}

// A declared type as it is written: "TEXT(255)".
QString shownType(const QString& canonical)
{
    if (canonical.isEmpty())
        return QStringLiteral("(none)");
    QString shown = canonical.toUpper();
    shown.replace(QLatin1String(" ( "), QLatin1String("(")).replace(QLatin1String(" )"), QLatin1String(")"));
    shown.replace(QLatin1String(" , "), QLatin1String(", "));
    return shown;
}

// A table as the template and the structure upgrade make it: each column's
// constraints and declared type, the table's constraints, and what follows
// its column list.
struct TableShape {
    QHash<QString, QStringList> columns;   // folded name
    QHash<QString, QString> types;         // folded name -> declared type, canonical
    QStringList constraints;
    QString options;
};

// What the template and the structure upgrade make, read once from the
// catalogue of the base organisation database the build makes.
struct ProgramSchema {
    QHash<QString, TableShape> tables;   // folded name
    QSet<QString> indexes;                // see indexKey
    // The unique ones, each with its table and its columns as written.
    struct UniqueIndex {
        QString key;
        QString table;
        QStringList columns;
    };
    std::vector<UniqueIndex> uniques;
    QSet<QString> statements;             // as the catalogue keeps them: a file of this build holds them word for word
};

// An index as compared: its uniqueness, its table and its columns.
QString indexKey(const std::vector<Token>& t)
{
    const bool unique = t.size() > 1 && t[1].is("unique");
    size_t on = 0;
    while (on < t.size() && !t[on].is("on"))
        ++on;
    if (on + 2 >= t.size() || !t[on + 2].mark('('))
        return QString();
    QStringList columns;
    for (const auto& [first, last] : listParts(t, on + 2))
        columns << canonicalOf(t, first, last);
    return QStringLiteral("%1%2 (%3)").arg(unique ? QStringLiteral("unique ") : QString(), t[on + 1].text.toString().toCaseFolded(),
                                          columns.join(QStringLiteral(", ")));
}

struct TemplateEntry {
    const char* type;
    const char* name;
    const char* table;
    const char* sql;
};
constexpr TemplateEntry kTemplateSchema[] = {
#include "TemplateSchema.inc"
};

const ProgramSchema& programSchema()
{
    static const ProgramSchema schema = [] {
        ProgramSchema s;
        for (const TemplateEntry& e : kTemplateSchema) {
            const QString sql = QString::fromUtf8(e.sql);
            s.statements.insert(sql);
            const std::vector<Token> t = tokensOf(sql);
            if (std::strcmp(e.type, "table") == 0) {
                const TableDefinition d = definitionOf(t);
                TableShape& shape = s.tables[QString::fromUtf8(e.name).toCaseFolded()];
                for (const ColumnDefinition& c : d.columns) {
                    QStringList& clauses = shape.columns[c.name.toCaseFolded()];
                    for (const Clause& k : c.clauses)
                        clauses << k.canonical;
                    shape.types.insert(c.name.toCaseFolded(), c.type);
                }
                for (const Clause& k : d.constraints)
                    shape.constraints << k.canonical;
                shape.options = d.options.canonical;
            } else if (std::strcmp(e.type, "index") == 0) {
                s.indexes.insert(indexKey(t));
                if (t.size() > 1 && t[1].is("unique")) {
                    size_t open = 0;
                    while (open < t.size() && !t[open].mark('('))
                        ++open;
                    QStringList columns;
                    for (const auto& [first, last] : listParts(t, open))
                        columns << t[first].text.toString();
                    s.uniques.push_back({indexKey(t), QString::fromUtf8(e.table), columns});
                }
            }
        }
        return s;
    }();
    return schema;
}

// What one CREATE TABLE statement holds beyond what the template and the
// upgrade make of that table: a computed column, a default that is no plain
// value or that the program does not give, a collation other than the plain
// ones, a check other than its own against the empty text, keys, uniqueness,
// references, conflict clauses, a table without row numbers. Columns and
// tables the program does not know may hold plain defaults, the plain
// collations and its own check, and nothing else.
void foreignInTable(const QString& table, const QString& sql, QStringList& found)
{
    const std::vector<Token> t = tokensOf(sql);
    const TableDefinition d = definitionOf(t);
    const auto& tables = programSchema().tables;
    const auto known = tables.constFind(table.toCaseFolded());
    const TableShape* expected = known == tables.constEnd() ? nullptr : &*known;
    auto text = [&](const Clause& c) { return QStringView(sql).mid(c.from, c.to - c.from).toString(); };

    if (!d.options.canonical.isEmpty() && (!expected || expected->options != d.options.canonical))
        found << QStringLiteral("table %1 made %2").arg(table, text(d.options));
    for (const Clause& c : d.constraints) {
        if (c.is("check")) {
            if (!ownCheck(t, c))
                found << QStringLiteral("check on the rows of table %1").arg(table);
        } else if (!expected || !expected->constraints.contains(c.canonical)) {
            found << QStringLiteral("constraint %1 on table %2").arg(text(c), table);
        }
    }
    for (const ColumnDefinition& column : d.columns) {
        const QString where = table + u'.' + column.name;
        const QStringList* wanted = nullptr;
        if (expected) {
            const auto it = expected->columns.constFind(column.name.toCaseFolded());
            if (it != expected->columns.constEnd())
                wanted = &*it;
            const auto type = expected->types.constFind(column.name.toCaseFolded());
            if (type != expected->types.constEnd() && affinityOf(*type) != affinityOf(column.type))
                found << QStringLiteral("column %1 of the type %2, where this program makes it %3")
                             .arg(where, shownType(column.type), shownType(*type));
        }
        for (const Clause& c : column.clauses) {
            if (wanted && wanted->contains(c.canonical))
                continue;
            if (c.is("check")) {
                if (!ownCheck(t, c))
                    found << QStringLiteral("check on the rows of table %1").arg(table);
            } else if (c.is("generated") || c.is("as")) {
                found << QStringLiteral("computed column %1").arg(where);
            } else if (c.is("collate")) {
                if (!plainCollation(t[std::min(c.first + 1, c.last - 1)].text) || wanted)
                    found << QStringLiteral("collation %1 of %2").arg(t[std::min(c.first + 1, c.last - 1)].text.toString(), where);
            } else if (c.is("default")) {
                if (!plainDefault(t, c))
                    found << QStringLiteral("default of %1 that is no plain value: %2")
                                 .arg(where, QStringView(sql).mid(t[c.first + 1].from, c.to - t[c.first + 1].from).toString());
                else if (wanted)
                    found << QStringLiteral("default of %1 that this program does not give: %2")
                                 .arg(where, QStringView(sql).mid(t[c.first + 1].from, c.to - t[c.first + 1].from).toString());
            } else if (c.canonical != QLatin1String("null")) {
                found << QStringLiteral("constraint %1 of %2").arg(text(c), where);
            }
        }
    }
}

// What one CREATE INDEX statement holds that the program never writes into
// one (an expression, a part of the rows, a collation other than the plain
// ones), or the index itself when it is unique and the template and the
// upgrade make none like it. A plain index over columns of its table only
// orders what is stored, and changes nothing of it: it passes (earlier
// builds made such ones the upgrade makes again as this build does).
// `columns` holds the folded column names of the index's table.
void foreignInIndex(const QString& index, const QString& table, const QString& sql, const QSet<QString>& columnsOfTable,
                    QStringList& found)
{
    const std::vector<Token> t = tokensOf(sql);
    size_t open = 0;
    while (open < t.size() && !t[open].mark('('))
        ++open;
    if (open == t.size())
        return;
    const qsizetype before = found.size();
    bool expression = false;
    QStringList columns, names;
    for (const auto& [first, last] : listParts(t, open)) {
        // A column, maybe with a collation and an order.
        size_t i = first + 1;
        if (i + 1 < last && t[i].is("collate")) {
            if (!plainCollation(t[i + 1].text))
                found << QStringLiteral("index %1 with the collation %2").arg(quotedName(index), t[i + 1].text.toString());
            i += 2;
        }
        if (i < last && (t[i].is("asc") || t[i].is("desc")))
            ++i;
        expression = expression || i != last || (t[first].kind != Token::Name && t[first].kind != Token::Word);
        columns << QStringView(sql).mid(t[first].from, t[last - 1].to - t[first].from).toString();
        names << t[first].text.toString().toCaseFolded();
    }
    if (expression)
        found << QStringLiteral("index %1 on an expression of table %2").arg(quotedName(index), table);
    const size_t behind = behindClose(t, open);
    if (behind < t.size() && t[behind].is("where"))
        found << QStringLiteral("index %1 on part of table %2").arg(quotedName(index), table);
    if (found.size() != before || programSchema().indexes.contains(indexKey(t)))
        return;
    const bool unique = t.size() > 1 && t[1].is("unique");
    const bool overColumns = !names.isEmpty() && std::all_of(names.cbegin(), names.cend(), [&](const QString& name) {
        return columnsOfTable.contains(name);
    });
    if (unique || !overColumns)
        found << QStringLiteral("%1index %2 on table %3 (%4)")
                     .arg(unique ? QStringLiteral("unique ") : QString(), quotedName(index), table, columns.join(QStringLiteral(", ")));
}

// One row of the catalogue.
struct CatalogueRow {
    QString type, name, table, sql;
};

Outcome readCatalogue(sqlite3* db, std::vector<CatalogueRow>& rows)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema WHERE sql IS NOT NULL ORDER BY rowid", -1, &st,
                                nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return classify(rc);
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        rows.push_back({textOf(st, 0), textOf(st, 1), textOf(st, 2), textOf(st, 3)});
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? Outcome::Yes : classify(rc);
}

QByteArray quotedName8(const QString& name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return (u'"' + q + u'"').toUtf8();
}

// The value a one-value query gives, as the program reads a stored value.
Outcome oneValue(sqlite3* db, const QByteArray& sql, QVariant& value)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return classify(rc);
    }
    rc = sqlite3_step(st);
    value = QVariant();
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_INTEGER: value = QVariant(qlonglong(sqlite3_column_int64(st, 0))); break;
        case SQLITE_FLOAT: value = QVariant(sqlite3_column_double(st, 0)); break;
        case SQLITE_TEXT: value = textOf(st, 0); break;
        case SQLITE_BLOB: value = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0)); break;
        default: value = QVariant(); break;
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? Outcome::Yes : classify(rc);
}

// What the stored identifiers hold that the program cannot number on from:
// a largest one that is no whole number below 2^53 (the next would be given
// twice, or be no number), or rows sharing one where the program keeps them
// unique and the file has lost the index that does (the upgrade makes a
// missing index again, and cannot over such rows). Read only in a file
// whose schema holds nothing foreign: what is read runs nothing.
Outcome identifierFaults(sqlite3* db, const QHash<QString, QSet<QString>>& columnsOf, const QSet<QString>& indexKeys,
                         QStringList& found)
{
    const auto has = [&](const QString& table, const QString& column) {
        const auto it = columnsOf.constFind(table.toCaseFolded());
        return it != columnsOf.constEnd() && it->contains(column.toCaseFolded());
    };
    for (const IdentifierSeries& s : OrganisationIdentifiers()) {
        for (const QString& table : {s.table, s.alsoIn}) {
            if (table.isEmpty() || !has(table, s.column))
                continue;
            QVariant largest;
            // Max of a column holding a text gives the text: texts sort above numbers.
            const Outcome read = oneValue(db, "SELECT max(" + quotedName8(s.column) + ") FROM " + quotedName8(table), largest);
            if (read != Outcome::Yes)
                return read;
            if (largest.isValid() && !WholeIdentifier(largest)) {
                found << QStringLiteral("the identifier \"%1\" in %2.%3, which is no whole number below 2^53 as this program gives")
                             .arg(ShownIdentifier(largest), table, s.column);
            }
        }
    }
    for (const ProgramSchema::UniqueIndex& u : programSchema().uniques) {
        if (indexKeys.contains(u.key)
            || !std::all_of(u.columns.cbegin(), u.columns.cend(), [&](const QString& c) { return has(u.table, c); }))
            continue;
        QByteArrayList columns, present;
        for (const QString& c : u.columns) {
            columns << quotedName8(c);
            present << quotedName8(c) + " IS NOT NULL";
        }
        QVariant shared;
        const Outcome read = oneValue(db,
                                      "SELECT 1 FROM " + quotedName8(u.table) + " WHERE " + present.join(" AND ") + " GROUP BY "
                                          + columns.join(", ") + " HAVING count(*) > 1 LIMIT 1",
                                      shared);
        if (read != Outcome::Yes)
            return read;
        if (shared.isValid())
            found << QStringLiteral("rows of table %1 that share one %2, which this program keeps unique")
                         .arg(u.table, u.columns.join(QStringLiteral(", ")));
    }
    return Outcome::Yes;
}

// See ForeignSchemaObjects. Read from the statements the catalogue keeps:
// one read of it, where the engine's own lists per table cost far more on
// the way into every login.
Outcome foreignObjects(sqlite3* db, QStringList& found)
{
    std::vector<CatalogueRow> rows;
    if (const Outcome read = readCatalogue(db, rows); read != Outcome::Yes)
        return read;
    const ProgramSchema& program = programSchema();
    const QSet<QString>& own = program.statements;
    // The columns of each table, for the indexes over them.
    QHash<QString, QSet<QString>> columnsOf;   // folded table -> folded columns
    QSet<QString> indexKeys;
    for (const CatalogueRow& r : rows) {
        if (r.type == QLatin1String("table")) {
            QSet<QString>& columns = columnsOf[r.name.toCaseFolded()];
            const auto shape = program.tables.constFind(r.name.toCaseFolded());
            if (own.contains(r.sql) && shape != program.tables.constEnd()) {
                for (auto it = shape->columns.cbegin(); it != shape->columns.cend(); ++it)
                    columns.insert(it.key());
            } else {
                for (const ColumnDefinition& c : definitionOf(tokensOf(r.sql)).columns)
                    columns.insert(c.name.toCaseFolded());
            }
        } else if (r.type == QLatin1String("index")) {
            indexKeys.insert(indexKey(tokensOf(r.sql)));
        }
    }
    QStringList virtualTables;
    auto shadowOfVirtual = [&](const QString& name) {
        return std::any_of(virtualTables.cbegin(), virtualTables.cend(), [&](const QString& v) {
            return name.startsWith(v + u'_', Qt::CaseInsensitive);
        });
    };
    for (const CatalogueRow& r : rows) {
        const QString &type = r.type, &name = r.name, &table = r.table, &sql = r.sql;
        if ((type == QLatin1String("table") || type == QLatin1String("index")) && own.contains(sql))
            continue;   // made as the template makes it
        if (type == QLatin1String("trigger")) {
            found << QStringLiteral("trigger %1 on table %2").arg(quotedName(name), table);
        } else if (type == QLatin1String("view")) {
            found << QStringLiteral("view %1").arg(quotedName(name));
        } else if (type == QLatin1String("table")) {
            if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                continue;   // the engine's own
            const QStringView head = QStringView(sql).trimmed();
            if (head.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
                found << QStringLiteral("virtual table %1").arg(quotedName(name));
                virtualTables << name;
            } else if (!shadowOfVirtual(name)) {   // the engine's tables behind one, named with it
                foreignInTable(name, sql, found);
            }
        } else if (type == QLatin1String("index")) {
            foreignInIndex(name, table, sql, columnsOf.value(table.toCaseFolded()), found);
        }
    }
    if (!found.isEmpty())
        return Outcome::Yes;
    return identifierFaults(db, columnsOf, indexKeys, found);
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
        result = opened == Outcome::Locked ? DatabaseCondition::Busy
               : opened == Outcome::Unsettled ? DatabaseCondition::Unsettled
                                              : DatabaseCondition::Damaged;
    } else {
        QByteArray verdict = "ok";
        const Outcome checked =
            depth == CheckDepth::Engine ? firstText(db, "PRAGMA quick_check", verdict) : structureSound(db);
        if (checked == Outcome::Unsettled) {
            result = DatabaseCondition::Unsettled;
        } else if (checked == Outcome::Locked) {
            result = DatabaseCondition::Busy;   // not checked: never taken for sound
        } else if (checked == Outcome::Broken || checked == Outcome::No || (checked == Outcome::Yes && verdict != "ok")) {
            result = DatabaseCondition::Damaged;
        } else if (organisation && checked == Outcome::Yes) {
            QByteArray count;
            const Outcome tables = firstText(db,
                                             "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) IN "
                                             "('company', 'financialyear', 'account')",
                                             count);
            QStringList foreign;
            const Outcome looked = tables == Outcome::Yes && count == "3" ? foreignObjects(db, foreign) : tables;
            if (tables == Outcome::Yes && count != "3")
                result = DatabaseCondition::NotOrganisation;
            else if (looked == Outcome::Locked)
                result = DatabaseCondition::Busy;
            else if (looked == Outcome::Unsettled)
                result = DatabaseCondition::Unsettled;
            else if (looked != Outcome::Yes)
                result = DatabaseCondition::Damaged;
            else if (!foreign.isEmpty())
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
    const Header h = readHeader(path);
    if (!h.readable)
        return {};   // no database: nothing of it can run, and no open takes it
    sqlite3* db = nullptr;
    QStringList found;
    int rc = openToLook(path, alone, &db);
    const Outcome looked = rc == SQLITE_OK ? foreignObjects(db, found) : classify(rc);
    sqlite3_close_v2(db);
    switch (looked) {
    case Outcome::Yes: return found;
    case Outcome::Locked:
    case Outcome::Unsettled:
        throw vb::Error(dao::jet::Locked, QStringLiteral("The books are busy at another desk, so what %1 holds could not be "
                                                         "checked. Try again in a moment.")
                                              .arg(QDir::toNativeSeparators(path)));
    default:
        throw vb::Error(dao::jet::Corrupt, QStringLiteral("%1 is damaged: what it holds could not be read, so it could not be "
                                                          "checked.")
                                               .arg(QDir::toNativeSeparators(path)));
    }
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
