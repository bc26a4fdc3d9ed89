#pragma once

// Record identifiers are never given twice in a database. A new one is one
// above both the largest stored and the highest ever given, which the
// database keeps in IdentifierSequence, one row a table (as SQLite keeps its
// own sequences). Without it, a record deleted at one desk hands its
// identifier to the next one saved, and a window at another desk that still
// shows the deleted record would change or delete the new one in its place.

#include <QList>
#include <QString>

namespace palvo {

namespace dao {
class Database;
}

// The keeping table: TableName, LastID (the highest identifier given).
inline constexpr const char* kIdentifierTable = "IdentifierSequence";

// A table whose records the program numbers: its identifier column, and a
// table whose rows keep identifiers of the same series ("" for none).
struct IdentifierSeries {
    QString table;
    QString column;
    QString alsoIn;
};

// The series of the organisation database and of the company list.
const QList<IdentifierSeries>& OrganisationIdentifiers();
const QList<IdentifierSeries>& CompanyListIdentifiers();

// The identifier the next new record of `table` takes, to be shown before it
// is saved; nothing is kept. The save takes its own with TakeIdentifier.
double NextIdentifier(dao::Database& db, const QString& table);

// Gives a new record of `table` its identifier and keeps it as the highest
// given. Called inside the save's transaction (a rolled-back save gives
// nothing); outside one it runs in one of its own. A table of neither list
// raises 3265.
double TakeIdentifier(dao::Database& db, const QString& table);

// Counts `id`, given to a record of `table` without TakeIdentifier (its row
// stored long after it was numbered), as given: inside the transaction that
// stores the row.
void KeepIdentifier(dao::Database& db, const QString& table, double id);

// Raises each kept highest of `series` to the largest stored, for the tables
// the database has: rows written before it kept them, or by a copy or
// import, are never numbered again after a delete. The structure upgrade's.
void KeepStoredIdentifiers(dao::Database& db, const QList<IdentifierSeries>& series);

} // namespace palvo
