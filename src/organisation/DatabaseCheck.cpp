#include "organisation/DatabaseCheck.h"

#include "platform/forms/Dialogs.h"
#include "platform/vb/Constants.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QtEndian>

#include <sqlite3.h>

#include <array>
#include <cstring>

namespace palvo {

namespace {

constexpr qsizetype kHeaderSize = 100;

struct Header {
    bool readable = false;   // 100 bytes with the engine's mark
    quint32 pageSize = 0;
    uchar writeVersion = 0, readVersion = 0;
    quint32 changeCounter = 0, pages = 0, schemaFormat = 0, userVersion = 0, validFor = 0;
    qint64 fileSize = 0;
};

Header readHeader(const QString& path)
{
    Header h;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return h;
    h.fileSize = f.size();
    std::array<uchar, kHeaderSize> b{};
    if (f.read(reinterpret_cast<char*>(b.data()), kHeaderSize) != kHeaderSize)
        return h;
    if (std::memcmp(b.data(), "SQLite format 3", 16) != 0)
        return h;
    h.readable = true;
    const quint32 size = qFromBigEndian<quint16>(b.data() + 16);
    h.pageSize = size == 1 ? 65536 : size;
    h.writeVersion = b[18];
    h.readVersion = b[19];
    h.changeCounter = qFromBigEndian<quint32>(b.data() + 24);
    h.pages = qFromBigEndian<quint32>(b.data() + 28);
    h.schemaFormat = qFromBigEndian<quint32>(b.data() + 44);
    h.userVersion = qFromBigEndian<quint32>(b.data() + 60);
    h.validFor = qFromBigEndian<quint32>(b.data() + 92);
    return h;
}

bool newer(const Header& h)
{
    return h.writeVersion > 2 || h.readVersion > 2 || h.schemaFormat > 4 || h.userVersion > quint32(OrganisationFormat);
}

// Whole pages, and at least the pages the header counts when its count is
// current: a file cut short shows here before any page is read.
bool wholeFile(const Header& h)
{
    if (h.pageSize < 512 || h.pageSize > 65536 || (h.pageSize & (h.pageSize - 1)) != 0)
        return false;
    if (h.fileSize < qint64(h.pageSize) || h.fileSize % h.pageSize != 0)
        return false;
    if (h.changeCounter == h.validFor && h.pages > 0 && qint64(h.pages) * h.pageSize > h.fileSize)
        return false;
    return true;
}

enum class Outcome { Yes, No, Locked, Broken };

Outcome classify(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:   // another desk's journal to roll back first: not damage
    case SQLITE_NOMEM: return Outcome::Locked;
    default: return Outcome::Broken;
    }
}

// The first column of the first row of `sql` as text.
Outcome firstText(sqlite3* db, const char* sql, QByteArray& text)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return classify(rc);
    }
    rc = sqlite3_step(st);
    Outcome out = Outcome::Yes;
    if (rc == SQLITE_ROW)
        text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else if (rc != SQLITE_DONE)
        out = classify(rc);
    sqlite3_finalize(st);
    return out;
}

// Count of the entries of one table or index, "" when the engine finds no
// way to count through the index (a partial one).
Outcome countOf(sqlite3* db, const QByteArray& sql, QByteArray& count)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        count.clear();
        return (rc & 0xFF) == SQLITE_ERROR ? Outcome::Yes : classify(rc);
    }
    rc = sqlite3_step(st);
    Outcome out = Outcome::Yes;
    if (rc == SQLITE_ROW)
        count = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        out = classify(rc);
    sqlite3_finalize(st);
    return out;
}

QByteArray quoted(const QByteArray& name)
{
    QByteArray q = name;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

// Every b-tree walked page by page (the cells of each page measured), and
// every index as long as its table.
Outcome structureSound(sqlite3* db)
{
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('table', 'index') "
                                "AND rootpage > 0 AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type DESC",
                                -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return classify(rc);
    }
    QHash<QByteArray, QByteArray> rows;   // table -> its row count
    Outcome out = Outcome::Yes;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW && out == Outcome::Yes) {
        const QByteArray type(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QByteArray name(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        const QByteArray table(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        QByteArray count;
        if (type == "table") {
            out = countOf(db, "SELECT count(*) FROM " + quoted(name) + " NOT INDEXED", count);
            rows.insert(name.toLower(), count);
        } else {
            out = countOf(db, "SELECT count(*) FROM " + quoted(table) + " INDEXED BY " + quoted(name), count);
            const QByteArray expected = rows.value(table.toLower());
            if (out == Outcome::Yes && !count.isEmpty() && !expected.isEmpty() && count != expected)
                out = Outcome::No;
        }
    }
    if (out == Outcome::Yes && rc != SQLITE_DONE)
        out = classify(rc);
    sqlite3_finalize(st);
    return out;
}

} // namespace

DatabaseCondition CheckDatabaseFile(const QString& path, bool alone, bool organisation, CheckDepth depth)
{
    const Header h = readHeader(path);
    if (!h.readable || !wholeFile(h))
        return DatabaseCondition::Damaged;
    if (h.readVersion > 2 || h.schemaFormat > 4)
        return organisation ? DatabaseCondition::Newer : DatabaseCondition::Sound;   // the engine cannot read it

    sqlite3* db = nullptr;
    int rc;
    if (alone) {
        // No locks and no side files: nobody else has the file.
        const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
        rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    DatabaseCondition result = DatabaseCondition::Sound;
    if (rc != SQLITE_OK) {
        result = classify(rc) == Outcome::Locked ? DatabaseCondition::Sound : DatabaseCondition::Damaged;
    } else {
        QByteArray verdict = "ok";
        const Outcome checked =
            depth == CheckDepth::Engine ? firstText(db, "PRAGMA quick_check", verdict) : structureSound(db);
        if (checked == Outcome::Broken || checked == Outcome::No || (checked == Outcome::Yes && verdict != "ok")) {
            result = DatabaseCondition::Damaged;
        } else if (organisation && checked == Outcome::Yes) {
            QByteArray count;
            const Outcome tables = firstText(db,
                                             "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) IN "
                                             "('company', 'financialyear', 'account')",
                                             count);
            if (tables == Outcome::Broken)
                result = DatabaseCondition::Damaged;
            else if (tables == Outcome::Yes && count != "3")
                result = DatabaseCondition::NotOrganisation;
            else if (newer(h))
                result = DatabaseCondition::Newer;
        }
    }
    sqlite3_close_v2(db);
    return result;
}

bool HasSideFiles(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal"}) {
        const QFileInfo side(path + QLatin1String(suffix));
        if (side.exists() && side.size() > 0)
            return true;
    }
    return false;
}

Settled SettleDatabaseFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return Settled::Yes;
    if (!HasSideFiles(path))
        return Settled::Yes;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Settled result = Settled::Yes;
    if (rc == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        sqlite3_busy_timeout(db, 2000);
        // The first read takes the shared lock, and with it the engine rolls
        // a hot journal back.
        QByteArray count;
        const Outcome read = firstText(db, "SELECT count(*) FROM sqlite_master", count);
        if (read == Outcome::Locked)
            result = Settled::Busy;
        else if (read != Outcome::Yes)
            result = Settled::Damaged;
    } else {
        result = classify(rc) == Outcome::Locked ? Settled::Busy : Settled::Damaged;
    }
    // The last connection to close folds a write-ahead log back into the file.
    sqlite3_close_v2(db);
    if (result == Settled::Yes && HasSideFiles(path))
        result = Settled::Busy;
    return result;
}

bool IsFromNewerProgram(const QString& path)
{
    const Header h = readHeader(path);
    return h.readable && newer(h);
}

void DropWriteAheadLogMark(const QString& path)
{
    const Header h = readHeader(path);
    if (!h.readable || h.writeVersion != 2 || h.readVersion != 2)
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(18))
        return;
    const char plain[2] = {1, 1};
    f.write(plain, 2);
    f.flush();
}

bool AgreeToNewerDatabase(const QString& text)
{
    return forms::dialogs().MsgBox(text + QStringLiteral("\rIts tables and columns may be ones this program does not know, "
                                                         "and this program changes the database when it opens it.\r"
                                                         "Go on all the same?"),
                                   vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2, QStringLiteral("Newer program"))
        == vb::vbYes;
}

} // namespace palvo
