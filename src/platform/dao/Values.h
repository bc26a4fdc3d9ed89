#pragma once

// Values between the program (QVariant, the runtime's Variant) and SQLite:
// reading a column by its DAO type, binding, and the engine's conversions
// when a value is written into a column.

#include "platform/dao/Types.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace palvo::dao {

// A column of the current row as the Variant kind of its DAO type (0: by the
// stored value): Null, Boolean, Byte, Integer, Long, Currency, Single,
// Double, Date (QDateTime, UTC), Text, bytes.
QVariant columnValue(sqlite3_stmt* st, int column, int type);
// The same for a cell as sqlite3_column_value gives it: one look-up of the
// cell where each sqlite3_column_* call would make its own.
QVariant columnValue(sqlite3_value* cell, int type);
// The Null Variant, shared.
const QVariant& nullValue();
// A value as stored or about to be stored (qint64, double, text, bytes, Null)
// as the Variant kind of a DAO type.
QVariant typedValue(const QVariant& stored, int type);
// A stored value (the natural kind of an SQL function's argument).
QVariant sqlValue(sqlite3_value* v, int typeHint = 0);
void setResult(sqlite3_context* ctx, const QVariant& v);

// Binds a value as SQLite keeps it: text as text, whole numbers as integers,
// dates as day numbers, True as -1, Null and Empty as NULL. Raises 13 for a
// kind the database cannot hold. With `text`, a text value's UTF-8 is kept
// there and bound without a copy of its own (kept by the caller until the
// statement has stepped).
void bindValue(sqlite3_stmt* st, int index, const QVariant& v, QByteArray* text = nullptr);

// A text bound by a long write: its UTF-8, kept while the statement steps,
// and the text it was made from. The next row's text, where it is that same
// text (a name or a kind repeated line after line), is bound again without
// converting it; another is converted into the same buffer.
struct BoundText {
    QByteArray bytes;
    QString from;
};

// Binds a value for storing into a column as convertForColumn and bindValue
// would bind it, for the kinds a long write mostly stores (Null, a Double
// into a number or date column, a date into a date column, a text into a
// text column) without building the converted value. False, binding
// nothing, for any other value or one the writing rules refuse: the caller
// takes the general path, which raises.
bool bindForColumn(sqlite3_stmt* st, int index, const QVariant& v, const ColumnInfo& column, BoundText* text);

// The value to store into a column (the writing rules): raises 3421 for a
// text that is no number or date, 3349 for a number out of range, 3163 for a
// text longer than the column. Zero-length and Required are checked by the
// caller when the row is written.
QVariant convertForColumn(const QVariant& v, const ColumnInfo& column);
// A value compared with a column: converted where that is how Jet compares it
// (a text against a date column, a number against a text column).
QVariant convertForCompare(const QVariant& v, int type);

} // namespace palvo::dao
