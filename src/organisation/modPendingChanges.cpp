#include "organisation/modPendingChanges.h"

#include "common/Connections.h"
#include "organisation/DatabaseInstall.h"
#include "organisation/OrganisationDetailsForm.h"
#include "organisation/modOrganisation.h"
#include "platform/dao/dao.h"
#include "platform/sys/KillSteps.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>
#include <unistd.h>

namespace palvo::pending {

namespace {

constexpr quint32 Magic = 0x50434847;   // "PCHG"
constexpr qint32 Version = 1;
constexpr qint64 LargestMarker = 1 << 20;
const QString MarkerSuffix = QStringLiteral(".change");
const QString StageClaim = QStringLiteral(".staged-by");

bool exists(const QString& path) { return QFileInfo::exists(path); }

// The columns a marker may name: those of a company-list row, nothing else
// reaches the statement.
const QSet<QString>& registerColumns()
{
    static const QSet<QString> columns = [] {
        QSet<QString> s{QStringLiteral("CompanyID"), QStringLiteral("Path"), QStringLiteral("StartDate"),
                        QStringLiteral("EndDate")};
        for (const char* c : OrganisationDetailsForm::CompanyTextColumns)
            s.insert(QString::fromLatin1(c));
        return s;
    }();
    return columns;
}

void removeFolder(const QString& folder)
{
    if (folder.isEmpty() || !exists(folder))
        return;
    sys::killStep("remove staging folder");
    QDir(folder).removeRecursively();
    sys::SyncFolder(QFileInfo(folder).absolutePath());
}

bool read(const QString& file, Change& change)
{
    QFile f(file);
    if (f.size() > LargestMarker || !f.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&f);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    qint32 version = 0, kind = -1;
    in >> magic >> version;
    if (magic != Magic || version != Version)
        return false;
    in >> kind >> change.folder >> change.stage >> change.columns >> change.values >> change.registerId;
    if (in.status() != QDataStream::Ok || kind < 0 || kind > 2)
        return false;
    change.kind = Change::Kind(kind);
    if (!QFileInfo(change.folder).isAbsolute() || change.columns.size() != change.values.size())
        return false;
    for (const QString& column : change.columns)
        if (!registerColumns().contains(column))
            return false;
    if (change.kind == Change::Kind::NewOrganisation && change.stage != StageOf(change.folder))
        return false;
    return true;
}

} // namespace

QString MarkerFolder() { return FileInFolder(sys::ProgramFolder(), QStringLiteral("Pending changes")); }

QString StageOf(const QString& folder) { return folder + QStringLiteral(".new"); }

QString Note(const Change& change)
{
    const QString folder = MarkerFolder();
    if (!sys::FolderExists(folder)) {
        sys::CreateFolder(folder);
        sys::SyncFolder(sys::ProgramFolder());
    }
    static int serial = 0;
    QString name;
    do {
        name = QStringLiteral("%1-%2%3").arg(::getpid()).arg(++serial).arg(MarkerSuffix);
    } while (exists(FileInFolder(folder, name)));
    const QString marker = FileInFolder(folder, name);
    const QString written = FileInFolder(folder, QStringLiteral(".") + name + QStringLiteral(".tmp"));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << Magic << Version << qint32(change.kind) << change.folder
            << change.stage << change.columns << change.values << change.registerId;
    }
    try {
        sys::WriteReplacing(written, marker, bytes);
    } catch (const vb::Error&) {
        vb::Raise(vb::err::PermissionDenied, QStringLiteral("The change could not be noted in %1").arg(folder));
    }
    return marker;
}

void Done(const QString& marker)
{
    if (marker.isEmpty())
        return;
    sys::killStep("change done");
    QFile::remove(marker);
    sys::SyncFolder(QFileInfo(marker).absolutePath());
}

void MakeStage(const Change& change)
{
    sys::CreateFolder(change.stage);
    QFile claim(FileInFolder(change.stage, StageClaim));
    if (claim.open(QIODevice::WriteOnly)) {
        claim.write(sys::ProgramFolder().toUtf8());
        claim.flush();
        ::fsync(claim.handle());
    }
    claim.close();
    sys::SyncFolder(change.stage);
    sys::SyncFolder(QFileInfo(change.stage).absolutePath());
}

void PutInPlace(const Change& change)
{
    if (exists(change.folder))
        vb::Raise(vb::err::FileAlreadyExists, change.folder);
    // The staging folder's own entries first, then the rename of it.
    sys::SyncFolder(change.stage);
    sys::killStep("stage into place");
    if (::rename(QFile::encodeName(change.stage).constData(), QFile::encodeName(change.folder).constData()) != 0)
        vb::Raise(vb::err::PermissionDenied, QStringLiteral("%1 could not be renamed to %2").arg(change.stage, change.folder));
    sys::SyncFolder(QFileInfo(change.folder).absolutePath());
    QFile::remove(FileInFolder(change.folder, StageClaim));
}

bool TakeOutOfPlace(const Change& change, const QString& marker)
{
    if (::rename(QFile::encodeName(change.folder).constData(), QFile::encodeName(change.stage).constData()) != 0)
        return false;
    sys::SyncFolder(QFileInfo(change.folder).absolutePath());
    QDir(change.stage).removeRecursively();
    Done(marker);
    return true;
}

void Register(const Change& change)
{
    if (RegisterIdForFolder(change.folder) != QLatin1String("0"))
        return;
    dao::Database& list = require(connections().CompanyListDatabase);
    QStringList marks(change.columns.size(), QStringLiteral("?"));
    QStringList quoted;
    for (const QString& c : change.columns)
        quoted << QLatin1Char('[') + c + QLatin1Char(']');
    dao::Transaction tx(list);
    list.Execute(QStringLiteral("Insert Into Company (%1) Values (%2)")
                     .arg(quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 change.values);
    tx.Commit();
}

void DeleteOrganisation(const Change& change)
{
    if (change.registerId != 0) {
        OpenCompanyListDatabase();
        dao::Database& list = require(connections().CompanyListDatabase);
        dao::Transaction tx(list);
        list.Execute(QStringLiteral("Delete From Company Where CompanyID = ?"), {change.registerId});
        tx.Commit();
    }
    const QString database = FileInFolder(change.folder, OrganisationDatabaseName);
    ReleaseConnectionsTo(database);
    ReleaseConnectionsTo(FileInFolder(change.folder, ExaminationDatabaseName));
    if (sys::FileExists(database)) {
        sys::killStep("delete database");
        sys::DeleteFile(database);
        sys::SyncFolder(change.folder);
    }
    if (sys::FolderExists(change.folder) && sys::SubFoldersOf(change.folder).isEmpty()) {
        sys::killStep("delete folder");
        sys::DeleteFolder(change.folder);
        sys::SyncFolder(QFileInfo(change.folder).absolutePath());
    }
}

void FinishInterruptedChanges()
{
    const QString folder = MarkerFolder();
    QSet<QString> namedStages;
    if (sys::FolderExists(folder)) {
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : files) {
            const QString file = FileInFolder(folder, name);
            if (name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".tmp"))) {
                QFile::remove(file);   // a marker never written whole: its change never began
                continue;
            }
            if (!name.endsWith(MarkerSuffix))
                continue;
            Change change;
            if (!read(file, change))
                continue;
            try {
                if (change.kind == Change::Kind::NewOrganisation) {
                    namedStages.insert(QDir::cleanPath(change.stage));
                    OpenCompanyListDatabase();
                    // Made visible: the rename was taken, so the row follows.
                    if (!exists(change.stage) && sys::FileExists(FileInFolder(change.folder, OrganisationDatabaseName)))
                        Register(change);
                    else
                        removeFolder(change.stage);
                } else if (change.kind == Change::Kind::DeleteOrganisation) {
                    DeleteOrganisation(change);
                } else {
                    FinishInterruptedInstall(change.folder);
                }
                Done(file);
            } catch (const vb::Error& e) {
                std::fprintf(stderr, "An interrupted change (%s) could not be settled: %s\n", qPrintable(name),
                             qPrintable(e.Description()));
            }
        }
    }
    // Staging folders that no marker names were left by a run that ended
    // before it could note itself: nothing in them was ever visible.
    const QString root = DataRootFolder();
    if (root.isEmpty() || !sys::FolderExists(root))
        return;
    static const QRegularExpression stageName(QStringLiteral("^Data \\d+\\.new$"));
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString stage = FileInFolder(root, name);
        if (stageName.match(name).hasMatch() && !namedStages.contains(QDir::cleanPath(stage)) && !QFileInfo(stage).isSymLink()
            && !QFileInfo::exists(FileInFolder(stage, StageClaim)))
            removeFolder(stage);
    }
}

} // namespace palvo::pending
