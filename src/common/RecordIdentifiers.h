#pragma once

// Record identifiers are never given twice in a database. A new one is one
// above both the largest stored and the highest ever given, which the
// database keeps in IdentifierSequence, one row a table (as SQLite keeps its
// own sequences). Without it, a record deleted at one desk hands its
// identifier to the next one saved, and a window at another desk that still
// shows the deleted record would change or delete the new one in its place.
//
// Identifiers are whole numbers, counted in 64 bits. The identifier columns
// hold doubles, which keep every whole number below 2^53 exactly: none at or
// above it is given, and a file holding one is not numbered on from.

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace palvo {

namespace dao {
class Database;
}

// The keeping table: TableName, LastID (the highest identifier given).
inline constexpr const char* kIdentifierTable = "IdentifierSequence";

// The largest identifier the program gives.
inline constexpr qint64 kLargestIdentifier = (qint64(1) << 53) - 1;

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

// A stored or kept value as the identifier it stands for: none when it is
// not a whole number of at most kLargestIdentifier (a text, a fraction, one
// too large).
std::optional<qint64> WholeIdentifier(const QVariant& value);
// A stored value as the words about it show it: a number in full, with all
// its digits, a text cut short after 40 characters.
QString ShownIdentifier(const QVariant& value);

// The identifier the next new record of `table` takes, to be shown before it
// is saved; nothing is kept. The save takes its own with TakeIdentifier.
// Raises as TakeIdentifier does.
qint64 NextIdentifier(dao::Database& db, const QString& table);

// Gives a new record of `table` its identifier and keeps it as the highest
// given. Called inside the save's transaction (a rolled-back save gives
// nothing); outside one it runs in one of its own. No row of the table holds
// the identifier given. A table of neither list raises 3265; a stored or kept
// value that is no identifier the program gives, or none left below 2^53,
// raises 3349 naming the table, and nothing is kept.
qint64 TakeIdentifier(dao::Database& db, const QString& table);

// Counts `id`, given to a record of `table` without TakeIdentifier (its row
// stored long after it was numbered), as given: inside the transaction that
// stores the row.
void KeepIdentifier(dao::Database& db, const QString& table, qint64 id);

// Raises each kept highest of `series` to the largest stored, for the tables
// the database has: rows written before it kept them, or by a copy or
// import, are never numbered again after a delete. A kept value that is no
// identifier (a text, a fraction, one past 2^53) is made again from the
// stored rows. A table whose stored identifiers are not whole numbers in
// range is left as it is: nothing is numbered there (TakeIdentifier says
// so), and the login and the restore refuse such a file. The structure
// upgrade's.
void KeepStoredIdentifiers(dao::Database& db, const QList<IdentifierSeries>& series);

// The roll-over's: each kept highest of `series` in `to` becomes the largest
// of what `from` kept and stored and what `to` kept and stores, so that no
// identifier given in the old year is given again in the new one. Raises
// 3349 for a table whose stored identifiers are no identifiers.
void CarryIdentifiers(dao::Database& from, dao::Database& to, const QList<IdentifierSeries>& series);

} // namespace palvo
