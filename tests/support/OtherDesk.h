#pragma once

// Another program instance on the same organisation file, and the boxes a
// modify window shows when that other desk changed or deleted its record.

#include "common/Connections.h"
#include "platform/dao/Connection.h"
#include "platform/dao/dao.h"
#include "platform/sys/Folders.h"

#include <QFile>
#include <QString>

#include <memory>

#include <sqlite3.h>

namespace palvo::test {

// A connection of its own on the shared organisation database.
inline std::shared_ptr<dao::Database> otherDesk()
{
    return dao::OpenDatabase(connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb"), false, false,
                             DatabaseConnectText());
}

// Another desk part way through a read of the organisation file, which keeps
// every commit here out for as long as it lasts; this desk's connection,
// opened again, waits only a moment for it.
class ReadAtAnotherDesk {
public:
    explicit ReadAtAnotherDesk(const char* sql = "SELECT * FROM sqlite_schema")
    {
        dao::SetBusyTimeoutForTests(50);
        connections().OrganisationDatabase.reset();
        OpenOrganisationDatabase();
        const QByteArray file = QFile::encodeName(connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb"));
        if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db_, sql, -1, &st_, nullptr) == SQLITE_OK)
            holding_ = sqlite3_step(st_) == SQLITE_ROW;
    }
    ~ReadAtAnotherDesk()
    {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
        dao::SetBusyTimeoutForTests(0);
    }
    ReadAtAnotherDesk(const ReadAtAnotherDesk&) = delete;
    ReadAtAnotherDesk& operator=(const ReadAtAnotherDesk&) = delete;
    bool holding() const { return holding_; }
    void hold()
    {
        sqlite3_reset(st_);
        holding_ = sqlite3_step(st_) == SQLITE_ROW;
    }
    void letGo()
    {
        sqlite3_reset(st_);
        holding_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    bool holding_ = false;
};

// Another desk part way through a write of the program folder's register of
// organisations and designs, which keeps a log (a read there stops no
// commit): every write here meets its lock for as long as it lasts, and this
// desk's connection, opened again, waits only a moment for it.
class WriteAtAnotherDesk {
public:
    WriteAtAnotherDesk()
    {
        dao::SetBusyTimeoutForTests(50);
        connections().CompanyListDatabase.reset();
        OpenCompanyListDatabase();
        const QByteArray file = QFile::encodeName(sys::ProgramFolder() + QStringLiteral("/Rivaveved12.mdb"));
        if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~WriteAtAnotherDesk()
    {
        letGo();
        sqlite3_close(db_);
        dao::SetBusyTimeoutForTests(0);
    }
    WriteAtAnotherDesk(const WriteAtAnotherDesk&) = delete;
    WriteAtAnotherDesk& operator=(const WriteAtAnotherDesk&) = delete;
    bool holding() const { return holding_; }
    void hold() { holding_ = db_ && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
    void letGo()
    {
        if (holding_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        holding_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool holding_ = false;
};

inline QString changedAtAnotherDesk(const QString& noun)
{
    return QStringLiteral("This ") + noun + QStringLiteral(" was changed at another desk since it was opened.\r\r"
                                                           "Yes: keep yours, saved over the other desk's changes.\r"
                                                           "No: reload it as it is stored now; your changes are dropped.");
}

inline QString deletedAtAnotherDesk(const QString& noun)
{
    return QStringLiteral("This ") + noun + QStringLiteral(" was deleted at another desk since it was opened.\rNothing was saved.");
}

// The boxes of a Delete over another desk's change or deletion.
inline QString changedAtAnotherDeskAtDelete(const QString& noun)
{
    return QStringLiteral("This ") + noun + QStringLiteral(" was changed at another desk since it was opened.\r\r"
                                                           "Yes: delete it all the same.\r"
                                                           "No: reload it as it is stored now; nothing is deleted.");
}

inline QString deletedAtAnotherDeskAtDelete(const QString& noun)
{
    return QStringLiteral("This ") + noun + QStringLiteral(" was deleted at another desk since it was opened.\rNothing was deleted.");
}

} // namespace palvo::test
