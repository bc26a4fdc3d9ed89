// Builds the databases the program ships from the SQL beside this file:
//
//   maketemplate <templates folder> <share folder> <base folder>
//
//   <base folder>/Dazozorovi12.mdb          the base organisation database, unpacked
//                                          (packtemplate packs it into the template)
//   <base folder>/TemplateSchema.inc        its catalogue, for the program to compare
//                                          databases from elsewhere with
//   <share folder>/Rivaveved12.mdb           the empty company list
//   <share folder>/SMS.mdb, Package.mdb      the text-message queue, the branding database
//
// Each database is made from the *.sql files of one subfolder, in file-name
// order (their form: schema/TemplateSql.h); shared/ holds the layouts they
// take tables from. Every output is built in a staging folder and moved into
// its place only when it is complete.

#include "common/Connections.h"
#include "schema/TemplateSql.h"
#include "schema/UpdateDatabaseStructure.h"
#include "platform/dao/dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <vector>

#include <cstdio>
#include <stdexcept>

namespace {

// The database password of the program's settings, as its default stands.
// Every database opened through the database layer carries it.
const QString kDatabasePassword = QStringLiteral("quietorbit");
QString connectText() { return QStringLiteral(";Pwd=") + kDatabasePassword; }

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// Runs the SQL files of `folder` on `db`, in file-name order.
void runSqlFolder(palvo::dao::Database& db, const QString& folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        fail(QStringLiteral("no SQL in %1").arg(folder));
    for (const QString& file : files) {
        for (const QString& sql : palvo::templateStatements(QDir(folder).filePath(file))) {
            try {
                db.Execute(sql);
            } catch (const palvo::vb::Error& e) {
                fail(QStringLiteral("%1: %2\n  in: %3").arg(file, e.Description(), sql.left(200)));
            }
        }
    }
}

// Creates `path` afresh from the SQL files of `folder`, with the database
// password or without one.
void buildDatabase(const QString& folder, const QString& path, bool password)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto db = palvo::dao::CreateDatabase(path, password ? connectText() : QString());
    runSqlFolder(*db, folder);
    db->Close();
}

// Brings the base organisation database in `folder` to the current
// structure before it is packed, with the company list of the same build
// (the upgrade gives it its own Certificate table).
void upgradeBaseSchema(const QString& folder, const QString& companyList)
{
    using palvo::connections;
    palvo::resetConnections();
    connections().DatabasePassword = kDatabasePassword;
    connections().OrganisationFolder = folder;
    connections().CompanyListDatabase = palvo::dao::OpenDatabase(companyList, false, false, connectText());
    palvo::OpenOrganisationDatabase();
    if (!connections().OrganisationDatabase)
        fail(QStringLiteral("cannot open the base database in %1").arg(folder));
    palvo::UpdateDatabaseStructure(connections().OrganisationDatabase);
    palvo::resetConnections();
}

// Text columns that the upgrade adds refuse the empty text, as the engine's
// default is; in the shipped template every text column takes it, since the
// windows write empty texts into them (an account without a contact person).
// Dropping a CHECK constraint from the stored schema is a change SQLite
// allows without rewriting the table.
void allowEmptyTexts(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot open %1").arg(path));
    auto exec = [&](const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const QString text = QString::fromUtf8(message ? message : "");
            sqlite3_free(message);
            sqlite3_close(db);
            fail(QStringLiteral("allowing empty texts: %1").arg(text));
        }
    };
    std::vector<std::pair<QString, QString>> tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND sql LIKE '%\"zls_%'", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    sqlite3_finalize(st);
    if (tables.empty()) {
        sqlite3_close(db);
        return;
    }
    static const QRegularExpression constraint(QStringLiteral(R"re( CONSTRAINT "zls_[^"]*" CHECK \("[^"]*" <> ''\))re"));
    exec("PRAGMA writable_schema = ON");
    for (auto& [name, sql] : tables) {
        QString relaxed = sql;
        relaxed.remove(constraint);
        if (relaxed.contains(QLatin1String("\"zls_")))
            fail(QStringLiteral("unexpected zero-length constraint in %1").arg(name));
        sqlite3_prepare_v2(db, "UPDATE sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2", -1, &st, nullptr);
        const QByteArray a = relaxed.toUtf8(), b = name.toUtf8();
        sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            fail(QStringLiteral("cannot relax %1").arg(name));
    }
    // A new schema cookie makes every later connection read the changed schema.
    sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr);
    sqlite3_step(st);
    const int version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    exec(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1).toUtf8().constData());
    exec("PRAGMA writable_schema = OFF");
    sqlite3_close(db);

    // Checked on a fresh connection.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot reopen %1").arg(path));
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    const bool sound = sqlite3_step(st) == SQLITE_ROW
                       && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == QLatin1String("ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!sound)
        fail(QStringLiteral("%1 is not sound after allowing empty texts").arg(path));
}

// Nobody answers boxes during a build: a box fails it with its text.
class BuildDialogs final : public palvo::forms::Dialogs {
public:
    int MsgBox(const QString& prompt, int, const std::optional<QString>&) override { fail(QStringLiteral("box: ") + prompt); }
    QString InputBox(const QString& prompt, const QString&, const QString&, bool) override { fail(QStringLiteral("input box: ") + prompt); }
    QString GetOpenFileName(const QString& title, const QString&, const QString&) override { fail(QStringLiteral("file dialog: ") + title); }
    QString GetSaveFileName(const QString& title, const QString&, const QString&) override { fail(QStringLiteral("file dialog: ") + title); }
    QString BrowseForFolder(const QString& title, const QString&) override { fail(QStringLiteral("folder dialog: ") + title); }
    QColor ChooseColor(const QColor&) override { fail(QStringLiteral("colour dialog")); }
    bool PrintDialog(QPrinter&) override { fail(QStringLiteral("print dialog")); }
};

// A text as a C++ string literal: printable ASCII as it stands, every
// other byte as a three-digit octal escape.
QByteArray literal(const QByteArray& text)
{
    QByteArray out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\' || c == '?')
            out += '\\';
        if (c >= 0x20 && c < 0x7F)
            out += char(c);
        else
            out += '\\' + QByteArray::number(c, 8).rightJustified(3, '0');
    }
    return out + '"';
}

// The catalogue of the finished base database, one initialiser of
// { type, name, table, statement } a line, in the catalogue's order.
QByteArray schemaSource(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot open %1").arg(path));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema WHERE sql IS NOT NULL ORDER BY rowid", -1, &st,
                           nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        fail(QStringLiteral("cannot read the catalogue of %1").arg(path));
    }
    QByteArray out = "// Made by maketemplate from the base organisation database.\n";
    while (sqlite3_step(st) == SQLITE_ROW) {
        out += '{';
        for (int i = 0; i < 4; ++i)
            out += (i ? ", " : "") + literal(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
        out += "},\n";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Moves a finished database into its place.
void install(const QString& built, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::rename(built, path))
        fail(QStringLiteral("cannot move %1 to %2").arg(built, path));
}

void buildAll(const QString& templates, const QString& share, const QString& base)
{
    // The base database is built under its own name in a folder of its own,
    // the way an organisation folder holds it.
    QDir().mkpath(base);
    QTemporaryDir staging(base + QStringLiteral("/building-XXXXXX"));
    if (!staging.isValid())
        fail(QStringLiteral("cannot make a folder in %1").arg(base));
    // The company list first: the organisation's upgrade completes it too.
    const QString listBuilt = staging.filePath(QStringLiteral("Rivaveved12.mdb"));
    buildDatabase(templates + QStringLiteral("/list"), listBuilt, false);

    QDir(staging.path()).mkpath(QStringLiteral("org"));
    const QString built = staging.filePath(QStringLiteral("org/Dazozorovi12.mdb"));
    buildDatabase(templates + QStringLiteral("/org"), built, true);
    upgradeBaseSchema(staging.filePath(QStringLiteral("org")), listBuilt);
    allowEmptyTexts(built);
    // Values of the columns the upgrade added.
    {
        auto db = palvo::dao::OpenDatabase(built, false, false, connectText());
        runSqlFolder(*db, templates + QStringLiteral("/org-upgraded"));
        db->Close();
    }

    writeBytes(base + QStringLiteral("/TemplateSchema.inc"), schemaSource(built));
    install(built, base + QStringLiteral("/Dazozorovi12.mdb"));

    // The company list is also read by the report files' staging, which opens
    // it without a password; a file without one opens with any. The branding
    // database has none.
    const struct {
        const char* folder;
        const char* file;
        bool password;
    } others[] = {{"sms", "SMS.mdb", true}, {"package", "Package.mdb", false}};
    install(listBuilt, share + QStringLiteral("/Rivaveved12.mdb"));
    for (const auto& o : others) {
        const QString target = share + QLatin1Char('/') + QLatin1String(o.file);
        const QString next = staging.filePath(QLatin1String(o.file));
        buildDatabase(templates + QLatin1Char('/') + QLatin1String(o.folder), next, o.password);
        install(next, target);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: maketemplate <templates folder> <share folder> <base folder>\n");
        return 2;
    }
    BuildDialogs boxes;
    palvo::forms::setDialogs(&boxes);
    try {
        buildAll(args[1], args[2], args[3]);
    } catch (const std::exception& e) {
        palvo::forms::setDialogs(nullptr);
        std::fprintf(stderr, "maketemplate: %s\n", e.what());
        return 1;
    }
    palvo::forms::setDialogs(nullptr);
    return 0;
}
