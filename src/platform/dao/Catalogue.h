#pragma once

// What the layer knows of each table: its columns in order with their DAO type,
// size, zero-length rule, Required, default and auto-number attribute. All of it
// lives in the schema (declared type, NOT NULL, DEFAULT, a "zls_<column>" check
// constraint), so nothing can drift from the file; cached per connection.

#include "platform/dao/Types.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct sqlite3;

namespace palvo::dao {

struct TableInfo {
    QString name;                       // as created
    std::vector<ColumnInfo> columns;    // table order
    QString rowidName;                  // "rowid", or an alias when a column has that name

    const ColumnInfo* column(QStringView name) const;
    int columnIndex(QStringView name) const;

private:
    friend class Catalogue;
    QHash<QString, int> index_;         // case-folded name -> position
};

class Catalogue {
public:
    explicit Catalogue(sqlite3* db) : db_(db) {}

    // nullptr when the table does not exist. `schema` is "main" or an attached name.
    const TableInfo* table(const QString& name, const QString& schema = QStringLiteral("main"));
    QStringList tableNames(const QString& schema = QStringLiteral("main"));
    void clear() { tables_.clear(); }

private:
    std::shared_ptr<TableInfo> load(const QString& name, const QString& schema);

    sqlite3* db_;
    QHash<QString, std::shared_ptr<TableInfo>> tables_;   // "schema.folded name"; null for a missing table
};

// The internal table that holds the password verifier; hidden from TableDefs.
inline const QString& metaTableName()
{
    static const QString name = QStringLiteral("palvo_meta");
    return name;
}
bool isHiddenTable(const QString& name);

// A column definition for CREATE TABLE / ADD COLUMN: declared type, NOCASE for
// text, NOT NULL, DEFAULT and the zero-length check.
QString columnDefinition(const ColumnInfo& column);
QString quoteIdentifier(const QString& name);
QString quoteLiteral(const QString& text);
// A default value as an SQL literal (DAO keeps defaults as expression texts).
QString defaultLiteral(const QVariant& value);
// Plain decimal text with a point, whatever the locale, up to 17 digits.
QString numberLiteral(double value);

} // namespace palvo::dao
