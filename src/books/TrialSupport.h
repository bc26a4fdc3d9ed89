#pragma once

// What the trial balance and the group windows share: the filters by the
// beginning of a name, the amount texts, and the fill of Printing with the
// organisation's letterhead on every row.

#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace palvo::trial {

// A typed filter as a condition on `column` ("column Like ?" with the text
// and "*" as a parameter); an empty box adds none, so a Null stored value
// drops no row when nothing is typed.
void addBeginsWith(QStringList& conditions, QVariantList& params, const QString& column, const QString& typed);
// " Where " and the conditions joined by " And "; "" without conditions.
QString whereClause(const QStringList& conditions);

// A number of a field, 0 for Null or Empty.
double num(const QVariant& v);
// The text of a field, "" for Null or Empty.
QString text(const QVariant& v);

// The absolute amount rounded to two decimals, "0.00" or "#,##0.00".
QString plainAmount(double x);
QString groupedAmount(double x);
// A grouped amount text back as a number.
double readGrouped(const QString& shown);

// " IN (?, ?, ...)" for `ids`, the ids appended to `params`; an empty list
// matches nothing.
QString inList(const std::vector<double>& ids, QVariantList& params);

// One row of Printing: column = value pairs.
struct StagedRow {
    QStringList columns;
    QVariantList values;
    void set(const QString& column, const QVariant& value)
    {
        columns << column;
        values << value;
    }
};

// The organisation's letterhead (c1 to c7, C8, C9) from the first Company
// row; no row is "no current record".
std::vector<std::pair<QString, QVariant>> companyHeader(dao::Database& db);

// Empties Printing and adds the rows, each with the letterhead, as one change.
void refillPrinting(dao::Database& db, const std::vector<StagedRow>& rows);

} // namespace palvo::trial
