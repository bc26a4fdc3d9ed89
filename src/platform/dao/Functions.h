#pragma once

// The Jet functions that statements call, registered on every connection:
// jet_like (Jet's Like, run at run time so that patterns in parameters keep
// their wild cards), the date parts, the text and conversion functions and
// First/Last. A runtime error inside one is kept here and raised with its own
// number once SQLite has stopped the statement.

#include "platform/vb/Error.h"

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

} // namespace palvo::dao
