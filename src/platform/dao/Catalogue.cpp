/*
 * Reads table structures out of the SQLite schema into TableInfo and, in the other direction,
 * writes a ColumnInfo as the SQL text of a column. Catalogue::table loads a table at its first
 * request and answers from the cache until clear(), so a structure changed in between shows only
 * after clear(). Loading recognises auto-number columns and the zero-length rule by the very words
 * columnDefinition writes, so the two must change together.
 */
#include "platform/dao/Catalogue.h"

#include "platform/dao/Errors.h"
#include "platform/vb/Date.h"
#include "platform/vb/Variant.h"

#include <sqlite3.h>

#include <cmath>

namespace palvo::dao {

namespace {

QString folded(QStringView s) { return s.toString().toCaseFolded(); }

QString columnText(sqlite3_stmt* st, int col)
{
    // sqlite3_column_text comes before sqlite3_column_bytes, since the first may convert the value
    // and the second then gives the length of the converted text. An SQL NULL becomes a null
    // QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, col)) : QString();
}

QVariant parseDefault(const QString& text)
{
    if (text.isEmpty() || text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    // The schema keeps a text default as its SQL literal: 'it''s' becomes it's. Quotes are tested
    // before numbers, so '12' stays text while a bare 12 becomes a double.
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        return text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (ok)
        return d;
    return text;
}

} // namespace

const ColumnInfo* TableInfo::column(QStringView name) const
{
    const int i = columnIndex(name);
    return i < 0 ? nullptr : &columns[size_t(i)];
}

int TableInfo::columnIndex(QStringView name) const
{
    return index_.value(folded(name), -1);
}

bool isHiddenTable(const QString& name)
{
    // The sqlite_ prefix covers SQLite's own tables, such as sqlite_sequence, which AUTOINCREMENT
    // brings into being.
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
        || name.compare(metaTableName(), Qt::CaseInsensitive) == 0;
}

const TableInfo* Catalogue::table(const QString& name, const QString& schema)
{
    // A missing table is cached too, as null, so one created later stays unknown until clear().
    const QString key = schema + u'.' + folded(name);
    auto it = tables_.find(key);
    if (it == tables_.end())
        it = tables_.insert(key, load(name, schema));
    // The cache owns the object; the caller's pointer is good only until clear().
    return it->get();
}

QStringList Catalogue::tableNames(const QString& schema)
{
    QStringList names;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT name FROM " + quoteIdentifier(schema).toUtf8()
        + ".sqlite_schema WHERE type = 'table' ORDER BY rowid";
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        raiseSqlite(db_, sqlite3_errcode(db_));
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString n = columnText(st, 0);
        if (!isHiddenTable(n))
            names << n;
    }
    sqlite3_finalize(st);
    return names;
}

std::shared_ptr<TableInfo> Catalogue::load(const QString& name, const QString& schema)
{
    sqlite3_stmt* st = nullptr;
    // The table name is bound as a parameter, but a schema name cannot be, hence the quoting.
    const QByteArray findSql = "SELECT name, sql FROM " + quoteIdentifier(schema).toUtf8()
        + ".sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
    if (sqlite3_prepare_v2(db_, findSql.constData(), -1, &st, nullptr) != SQLITE_OK)
        raiseSqlite(db_, sqlite3_errcode(db_));
    const QByteArray nameUtf8 = name.toUtf8();
    sqlite3_bind_text(st, 1, nameUtf8.constData(), int(nameUtf8.size()), SQLITE_TRANSIENT);
    QString realName, createSql;
    if (sqlite3_step(st) == SQLITE_ROW) {
        realName = columnText(st, 0);
        createSql = columnText(st, 1);
    }
    sqlite3_finalize(st);
    if (realName.isEmpty() || isHiddenTable(realName))
        return nullptr;

    auto info = std::make_shared<TableInfo>();
    info->name = realName;
    // The pragma itself, in the order of the columns: as a table-valued
    // function, filtered and sorted, it costs twice as much.
    const QByteArray colSql = "PRAGMA " + quoteIdentifier(schema).toUtf8() + ".table_xinfo(" + quoteIdentifier(realName).toUtf8() + ')';
    if (sqlite3_prepare_v2(db_, colSql.constData(), -1, &st, nullptr) != SQLITE_OK)
        raiseSqlite(db_, sqlite3_errcode(db_));
    // table_xinfo does not report AUTOINCREMENT, so it is looked for in the CREATE statement.
    const bool autoIncrement = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    // Each text column's zero-length marker is looked for in the statement
    // folded once, where it has any (a search without regard to case for
    // each column costs more than all else the loading does).
    const bool anyMarker = createSql.contains(QLatin1String("CONSTRAINT \"zls_"), Qt::CaseInsensitive);
    const QString foldedSql = anyMarker ? createSql.toCaseFolded() : QString();
    // cid, name, type, notnull, dflt_value, pk, hidden (generated columns are no fields).
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (sqlite3_column_int(st, 6) != 0)
            continue;
        ColumnInfo c;
        c.name = columnText(st, 1);
        const QString decl = columnText(st, 2);
        typeFromDeclared(decl, c.type, c.size);
        c.required = sqlite3_column_int(st, 3) != 0;
        c.defaultValue = parseDefault(columnText(st, 4));
        // The pk field is the column's place in the primary key counted from 1, and 0 outside it.
        if (sqlite3_column_int(st, 5) == 1 && autoIncrement && decl.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            c.attributes |= dbAutoIncrField;
        else if (c.type == dbText)
            c.attributes |= dbVariableField;
        else
            c.attributes |= dbFixedField;
        if (isTextType(c.type)) {
            // Both sides are folded, and the closing quote belongs to the search, so the marker
            // "zls_name2" does not count for a column Name.
            c.allowZeroLength =
                !anyMarker || !foldedSql.contains((QStringLiteral("CONSTRAINT ") + quoteIdentifier(QStringLiteral("zls_") + c.name)).toCaseFolded());
        } else {
            c.allowZeroLength = false;
        }
        info->index_.insert(folded(c.name), int(info->columns.size()));
        info->columns.push_back(std::move(c));
    }
    sqlite3_finalize(st);
    // A real column called rowid hides SQLite's own, so the first name no column uses is taken. If
    // all three are used, rowidName stays empty.
    for (const char* candidate : {"rowid", "_rowid_", "oid"}) {
        if (info->columnIndex(QString::fromLatin1(candidate)) < 0) {
            info->rowidName = QLatin1String(candidate);
            break;
        }
    }
    return info;
}

QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

QString quoteLiteral(const QString& text)
{
    QString q = text;
    q.replace(u'\'', QLatin1String("''"));
    return u'\'' + q + u'\'';
}

QString numberLiteral(double value)
{
    // Below 9.0e15 a double holds whole numbers exactly and the cast fits: 45000.0 gives 45000.
    // Other finite values get 17 digits, enough to read the same double back.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 17);
}

QString defaultLiteral(const QVariant& value)
{
    // An empty result means no DEFAULT clause; an empty text default gives '' instead, which is
    // not empty.
    if (!value.isValid() || vb::IsNull(value))
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // True is stored as -1, as in Visual Basic.
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return numberLiteral(vb::ToOleDate(value.toDateTime()));
    case QMetaType::QDate:
        return numberLiteral(vb::ToOleDate(value.toDate()));
    case QMetaType::QString: {
        QString s = value.toString().trimmed();
        // The equals sign of an expression goes first, then quotes decide before numbers: ="12"
        // gives '12', but =12 gives 12.
        if (s.startsWith(u'=')) s = s.mid(1).trimmed();
        if (s.size() >= 2 && ((s.startsWith(u'"') && s.endsWith(u'"')) || (s.startsWith(u'\'') && s.endsWith(u'\''))))
            return quoteLiteral(s.mid(1, s.size() - 2));
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok)
            return numberLiteral(d);
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return QStringLiteral("-1");
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
        return quoteLiteral(s);
    }
    default:
        if (vb::IsNumberValue(value))
            return numberLiteral(value.toDouble());
        return quoteLiteral(value.toString());
    }
}

QString columnDefinition(const ColumnInfo& c)
{
    const QString name = quoteIdentifier(c.name);
    // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY, so the declared type, NOT NULL
    // and default are left out here.
    if (c.attributes & dbAutoIncrField)
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString def = name + u' ' + declaredType(c.type, c.size);
    if (isTextType(c.type))
        def += QStringLiteral(" COLLATE NOCASE");
    if (c.required)
        def += QStringLiteral(" NOT NULL");
    const QString dflt = defaultLiteral(c.defaultValue);
    if (!dflt.isEmpty())
        def += QStringLiteral(" DEFAULT ") + dflt;
    // For a column Name this adds CONSTRAINT "zls_Name" CHECK ("Name" <> ''). A NULL passes, since
    // a CHECK fails only on false; NOT NULL alone refuses it.
    if (isTextType(c.type) && !c.allowZeroLength)
        def += QStringLiteral(" CONSTRAINT %1 CHECK (%2 <> '')").arg(quoteIdentifier(QStringLiteral("zls_") + c.name), name);
    return def;
}

} // namespace palvo::dao
