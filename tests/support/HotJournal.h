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

} // namespace palvo::test
