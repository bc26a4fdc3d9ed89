#include "organisation/DatabaseInstall.h"

#include "organisation/modOrganisation.h"
#include "platform/sys/Files.h"
#include "platform/sys/KillSteps.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace palvo {

namespace {

QStringList targetsIn(const QString& folder)
{
    return {FileInFolder(folder, OrganisationDatabaseName), FileInFolder(folder, ExaminationDatabaseName)};
}

// The marker, written beside and renamed into place so that it is whole or absent.
void writeMarker(const QString& folder)
{
    const QString marker = FileInFolder(folder, InstallMarkerName);
    sys::WriteReplacing(marker + QStringLiteral(".new"), marker,
                        (OrganisationDatabaseName + u'\n' + ExaminationDatabaseName + u'\n').toUtf8());
}

void removeStaged(const QString& folder)
{
    for (const QString& target : targetsIn(folder))
        QFile::remove(target + InstallingSuffix);
    QFile::remove(FileInFolder(folder, InstallMarkerName) + QStringLiteral(".new"));
    // Copies cut short inside sys::CopyFile: of the staged files, and of
    // the safety copies a restore makes beside the databases.
    const QDir dir(folder);
    const QStringList partial{u'.' + OrganisationDatabaseName + QStringLiteral("*.copy*"),
                              u'.' + ExaminationDatabaseName + QStringLiteral("*.copy*")};
    for (const QString& name : dir.entryList(partial, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
}

void finishRenames(const QString& folder)
{
    for (const QString& target : targetsIn(folder)) {
        const QString staged = target + InstallingSuffix;
        if (sys::FileExists(staged))
            sys::ReplaceFile(staged, target);
    }
    sys::killStep("install marker removed");
    const QString marker = FileInFolder(folder, InstallMarkerName);
    if (!QFile::remove(marker) && QFile::exists(marker))
        vb::Raise(vb::err::PermissionDenied);
    sys::SyncFolder(folder);
}

void recover(const QString& folder)
{
    if (sys::FileExists(FileInFolder(folder, InstallMarkerName)))
        finishRenames(folder);
    removeStaged(folder);
}

} // namespace

void InstallBothDatabases(const QString& unpacked, const QString& folder)
{
    recover(folder);
    const QStringList targets = targetsIn(folder);
    // A rename over a folder would fail half way, after the first file.
    for (const QString& target : targets)
        if (QFileInfo(target).exists() && !QFileInfo(target).isFile())
            vb::Raise(vb::err::PermissionDenied, QStringLiteral("%1: %2").arg(vb::ErrorText(vb::err::PermissionDenied),
                                                                               QDir::toNativeSeparators(target)));
    try {
        for (const QString& target : targets)
            sys::CopyFile(unpacked, target + InstallingSuffix, true);
        writeMarker(folder);
    } catch (...) {
        removeStaged(folder);
        throw;
    }
    finishRenames(folder);
}

void FinishInterruptedInstall(const QString& folder)
{
    if (folder.isEmpty() || !sys::FolderExists(folder))
        return;
    recover(folder);
    // What an unpacking cut short left: the unpacked file every caller
    // names so, and the partial file it was being written into.
    const QDir dir(folder);
    for (const QString& name : dir.entryList({UnpackedName, UnpackedName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
}

} // namespace palvo
