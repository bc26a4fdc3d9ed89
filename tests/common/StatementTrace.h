#pragma once

// The statements SQLite starts on connections opened while tracing is set
// up: a test reopens the organisation traced and collects what a call runs.

#include <QByteArray>
#include <QList>

#include <sqlite3.h>

#include <functional>

namespace palvo::test {

inline QList<QByteArray>*& tracedStatements()
{
    static QList<QByteArray>* seen = nullptr;
    return seen;
}

inline int traceStatement(unsigned, void*, void* statement, void*)
{
    if (QList<QByteArray>* seen = tracedStatements())
        seen->append(QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
    return 0;
}

inline int traceConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, nullptr);
    return SQLITE_OK;
}

// Runs `open` with every connection it opens traced.
inline void openTraced(const std::function<void()>& open)
{
    using Entry = void (*)();
    sqlite3_auto_extension(reinterpret_cast<Entry>(traceConnection));
    open();
    sqlite3_cancel_auto_extension(reinterpret_cast<Entry>(traceConnection));
}

// The statements `body` has SQLite run on traced connections.
inline QList<QByteArray> statementsOf(const std::function<void()>& body)
{
    QList<QByteArray> statements;
    tracedStatements() = &statements;
    body();
    tracedStatements() = nullptr;
    return statements;
}

// How many of them read the postings (the layer's reading of the table's
// columns, a pragma, reads none).
inline int postingReads(const QList<QByteArray>& statements)
{
    int n = 0;
    for (const QByteArray& s : statements)
        n += s.contains("\"Tran\"") && !s.startsWith("PRAGMA") ? 1 : 0;
    return n;
}

} // namespace palvo::test
