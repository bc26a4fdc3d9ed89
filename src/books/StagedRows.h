#pragma once

// A print's rows staged for the report window: column = value pairs, and the
// refill of a staging table as one change.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace palvo::dao {
class Database;
}

namespace palvo::books {

struct StagedRow {
    QStringList columns;
    QVariantList values;
    void set(const QString& column, const QVariant& value)
    {
        columns << column;
        values << value;
    }
    void insertInto(dao::Database& db, const QString& table) const;
};

// Empties the table and adds the rows, in one transaction: the previous
// rows stay unless the whole new set is written.
void restage(dao::Database& db, const QString& table, const std::vector<StagedRow>& rows);

} // namespace palvo::books
