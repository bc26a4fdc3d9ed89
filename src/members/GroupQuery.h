#pragma once

// A group's stored statement: the criteria rows and shown fields of the
// group manager turned into the select list, the whole statement and its
// where part, exactly as the group details and attendance windows run them.
// Typed values enter only as a quote-doubled literal or as a number; a field
// enters only when it is a column of the group's table, a bracket only as
// "(" or ")", a joiner only as "AND" or "OR".

#include <QString>
#include <QStringList>

namespace palvo::groups {

// One row of the criteria grid, its cells as they stand.
struct Criterion {
    QString firstBracket;   // "(" or ""
    QString field;
    QString howToSearch;    // one of the operator names
    QString value;          // as typed
    QString lastBracket;    // ")" or ""
    QString andOr;          // "AND", "OR" or ""
};

struct GroupTexts {
    QString fieldNames;   // the select list
    QString fullQuery;    // head + where part
    QString whereClause;  // OM1: " Where " + criteria, or ""
};

// The operator names of a DAO field type: number (Long, Double, Date),
// yes/no (Byte) or text (every other code, 0 included).
QStringList operatorsFor(int daoType);

// The number a value's text begins with, in plain decimal form: "12.50"
// gives "12.5", "15abc" "15", "" and "abc" "0".
QString leadingNumber(const QString& value);

// The fragment of one criterion; "" for an operator that is none of the sixteen.
QString operatorFragment(const QString& howToSearch, const QString& field, const QString& value);

// Why the query of `table` cannot hold what the window shows: the first
// criterion or shown field that would enter it as nothing (a field that is
// no column of the table, a way to search that is none of the sixteen),
// named as the window shows it; "" when everything enters. A criterion row
// left wholly empty (no field, way or value) is no criterion.
QString unfitForQuery(const QString& table, const QStringList& shownFields, const QList<Criterion>& criteria,
                      const QStringList& columns);

// The three texts for `table` ("Person" or "Family", key "<table>ID").
// `columns` are the table's column names: a criterion or shown field naming
// anything else adds nothing.
GroupTexts buildGroupTexts(const QString& table, const QStringList& shownFields, const QList<Criterion>& criteria,
                           const QStringList& columns);

} // namespace palvo::groups
