#pragma once

// The Jet functions that statements call, registered on every connection:
// jet_like (Jet's Like, run at run time so that patterns in parameters keep
// their wild cards), the date parts, the text and conversion functions and
// First/Last. A runtime error inside one is kept here and raised with its own
// number once SQLite has stopped the statement.

#include "platform/vb/Error.h"

#include <QByteArray>

#include <optional>

struct sqlite3;

namespace palvo::dao {

struct FunctionErrors {
    std::optional<vb::Error> pending;
};

void registerFunctions(sqlite3* db, FunctionErrors* errors);

// Jet's Like on texts: * ? # [set] [!set] [a-z], case-insensitive over Latin-1,
// the whole text must match. Raises 93 for a malformed pattern.
bool jetLike(const QString& text, const QString& pattern);

// SideSums(DC, Amount), an aggregate of our own: in one call per posting what
// Sum(IIf(DC = 'D', Amount, Null)) and the same for 'C' give (each side
// added in the rows' order as Sum adds, so to the same value), and each
// side's postings counted, with and without an amount. DC compares as the
// NOCASE column does. The result is a blob that sideSumsOf reads back.
struct SideSums {
    enum Side { Debit, Credit };
    double sum[2] = {0, 0};          // 0 where a side has no amount
    double postings[2] = {0, 0};
    double withAmount[2] = {0, 0};
};
// The sums of a SideSums result; a Null result (no rows) reads as none.
SideSums sideSumsOf(const QByteArray& result);

} // namespace palvo::dao
