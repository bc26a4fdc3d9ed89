#pragma once

// Leaves a database as a power cut in the middle of a large save leaves it: a
// child process begins a transaction, runs `sql` with a page cache so small
// that changed pages reach the file before any commit, and dies there. The
// file then holds half a transaction and its hot journal stands beside it.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace palvo::test {

// True when the journal stands beside the file afterwards.
inline bool LeaveHotJournal(const QString& path, const QByteArray& sql)
{
    const QByteArray file = QFile::encodeName(path);
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            _exit(2);
        sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; PRAGMA cache_spill = 1; BEGIN",
                     nullptr, nullptr, nullptr);
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(3);
        _exit(0);   // no commit, no rollback, no close
    }
    int status = 0;
    waitpid(child, &status, 0);
    const QFileInfo journal(path + QStringLiteral("-journal"));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && journal.exists() && journal.size() > 0;
}

// The first column of the first row of `sql` as the file's bytes hold it,
// read without letting the engine touch a journal beside it; -1 when it
// cannot be read.
inline int CountInFile(const QString& path, const char* sql)
{
    const QByteArray uri = "file:" + QFile::encodeName(path) + "?immutable=1";
    sqlite3* db = nullptr;
    sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* st = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

} // namespace palvo::test
