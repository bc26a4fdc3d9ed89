#pragma once

// Another program instance on the same organisation file, and the boxes a
// modify window shows when that other desk changed or deleted its record.

#include "common/Connections.h"
#include "platform/dao/Connection.h"
#include "platform/dao/dao.h"
#include "platform/sys/Folders.h"
#include "platform/vb/vb.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTest.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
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

// Another desk's write landing the moment this desk begins its next
// transaction: after all this desk read before it (a look-up at the start of
// a save), before all it reads inside it. The organisation's connection here
// is opened again, watched for its transactions.
class AsThisDeskBegins {
public:
    AsThisDeskBegins()
    {
        using Entry = void (*)();
        sqlite3_auto_extension(reinterpret_cast<Entry>(&AsThisDeskBegins::watch));
        connections().OrganisationDatabase.reset();
        OpenOrganisationDatabase();
        sqlite3_cancel_auto_extension(reinterpret_cast<Entry>(&AsThisDeskBegins::watch));
    }
    ~AsThisDeskBegins() { pending() = {}; }
    AsThisDeskBegins(const AsThisDeskBegins&) = delete;
    AsThisDeskBegins& operator=(const AsThisDeskBegins&) = delete;
    // `write` runs once, as the next transaction here begins.
    void otherDesk(std::function<void()> write) { pending() = std::move(write); }
    bool waiting() const { return bool(pending()); }

private:
    static std::function<void()>& pending()
    {
        static std::function<void()> write;
        return write;
    }
    static int began(unsigned, void*, void* statement, void*)
    {
        if (pending() && QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).startsWith("BEGIN IMMEDIATE")) {
            const std::function<void()> write = std::move(pending());
            pending() = {};
            write();
        }
        return 0;
    }
    static int watch(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &AsThisDeskBegins::began, nullptr);
        return SQLITE_OK;
    }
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

// The boxes of a save and a Delete over a record another window of this
// program deleted.
inline QString deletedInAnotherWindow(const QString& noun)
{
    return QStringLiteral("This ") + noun + QStringLiteral(" was deleted in another window since it was opened.\rNothing was saved.");
}

inline QString deletedInAnotherWindowAtDelete(const QString& noun)
{
    return QStringLiteral("This ") + noun + QStringLiteral(" was deleted in another window since it was opened.\rNothing was deleted.");
}

// The box of a save that names a record another desk deleted meanwhile.
inline QString goneAtAnotherDesk(const QString& named)
{
    return named + QStringLiteral(" was deleted at another desk; nothing was saved.");
}

// Every row the statements read, a line a row, for "nothing stored" checks.
inline QStringList storedRows(dao::Database& db, std::initializer_list<const char*> statements)
{
    QStringList out;
    for (const char* sql : statements) {
        auto rs = db.OpenRecordset(QString::fromLatin1(sql));
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i)
                cells << vb::CStr(vb::Nz(rs->Fields(i).Value(), QStringLiteral("<null>")));
            out << cells.join(u'|');
        }
    }
    return out;
}

// One save of a window that names a record another desk deletes while the
// entry is on screen.
template <class Fixture>
struct GoneMeanwhile {
    const char* kind;
    const char* gone;    // the other desk's delete
    const char* named;   // what the refusal names
    std::function<std::function<void()>(Fixture&)> enter;   // fills the window; gives its save
};

// The other desk runs `gone`; `save` is then refused by the one box that
// names `named`, and `stored` reads the same after it as before.
inline void expectSaveRefused(ScriptedDialogs& boxes, dao::Database& desk, const char* gone, const char* named,
                              const std::function<void()>& save, const std::function<QStringList()>& stored)
{
    desk.Execute(QString::fromLatin1(gone));
    const QStringList before = stored();
    boxes.clear();
    boxes.answer(goneAtAnotherDesk(QString::fromLatin1(named)), vb::vbOK);
    save();
    settle();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(boxes.messages().size(), 1) << boxes.last().text.toStdString();
    EXPECT_EQ(stored(), before);
}

} // namespace palvo::test
