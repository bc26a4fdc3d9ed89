#include "organisation/DatabaseInstall.h"

#include "organisation/DatabaseCheck.h"
#include "organisation/modOrganisation.h"
#include "organisation/modPendingChanges.h"
#include "platform/sys/Files.h"
#include "platform/sys/KillSteps.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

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

// The kept copies of `target` still staged.
QStringList keepingOf(const QString& target)
{
    const QFileInfo t(target);
    const QDir dir(t.absolutePath());
    QStringList found;
    for (const QString& name : dir.entryList({t.fileName() + BeforeRestoreSuffix + u'*' + KeepingSuffix}, QDir::Files | QDir::Hidden))
        found << dir.filePath(name);
    return found;
}

void removeStaged(const QString& folder, bool keeping)
{
    for (const QString& target : targetsIn(folder)) {
        QFile::remove(target + InstallingSuffix);
        if (keeping)
            for (const QString& staged : keepingOf(target))
                QFile::remove(staged);
    }
    QFile::remove(FileInFolder(folder, InstallMarkerName) + QStringLiteral(".new"));
    // Copies cut short inside sys::CopyFile: of the staged files, and of
    // the safety copies a restore makes beside the databases.
    const QDir dir(folder);
    const QStringList partial{u'.' + OrganisationDatabaseName + QStringLiteral("*.copy*"),
                              u'.' + ExaminationDatabaseName + QStringLiteral("*.copy*")};
    for (const QString& name : dir.entryList(partial, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
}

[[noreturn]] void raiseHeldElsewhere(const QString& target)
{
    vb::Raise(vb::err::PermissionDenied,
              QStringLiteral("%1 is in use at another desk, so it cannot be replaced now. Nothing has been replaced.")
                  .arg(QDir::toNativeSeparators(target)));
}

// A journal that could not be rolled back into a target about to be
// replaced (the file is damaged) would be rolled into the new file by its
// first open: it goes with the kept copy of the old file, or else away.
void clearSideFiles(const QString& target, const QString& kept)
{
    if (!HasSideFiles(target))
        return;
    if (SettleDatabaseFile(target) == Settled::Busy)
        raiseHeldElsewhere(target);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = target + QLatin1String(suffix);
        if (!QFileInfo::exists(side))
            continue;
        if (kept.isEmpty() || ::rename(QFile::encodeName(side).constData(), QFile::encodeName(kept + QLatin1String(suffix)).constData()) != 0)
            QFile::remove(side);
    }
}

// The staged copies of a live install are all there; a kill part way through
// the renames leaves those not yet renamed, always the last ones. Any other
// set means that a copy was taken away before its turn, by something that
// did not see this install: no target has been replaced then, and the
// install is undone (the marker first, so that nothing reads it as done)
// and refused, never said to be done with a file missing.
void refuseWithACopyGone(const QString& folder, bool resuming)
{
    bool earlier = false;   // the copy of an earlier target is still staged
    QString gone;
    for (const QString& target : targetsIn(folder)) {
        const QString staged = target + InstallingSuffix;
        if (sys::FileExists(staged))
            earlier = true;
        else if ((!resuming || earlier) && gone.isEmpty())
            gone = staged;
    }
    if (gone.isEmpty())
        return;
    const QString marker = FileInFolder(folder, InstallMarkerName);
    if (!QFile::remove(marker) && QFile::exists(marker))
        vb::Raise(vb::err::PermissionDenied);
    sys::SyncFolder(folder);
    removeStaged(folder, true);
    vb::Raise(vb::err::FileNotFound,
              QStringLiteral("The databases could not be put in place: the copy staged as %1 has gone, taken away by "
                             "something that did not see this work. Nothing has been replaced.")
                  .arg(QDir::toNativeSeparators(gone)));
}

void finishRenames(const QString& folder, bool resuming)
{
    refuseWithACopyGone(folder, resuming);
    const QStringList targets = targetsIn(folder);
    // The kept copies first: once a target is replaced its books live only there.
    QStringList kept;
    for (const QString& target : targets) {
        QString newest;
        for (const QString& staged : keepingOf(target)) {
            newest = staged.chopped(KeepingSuffix.size());
            sys::ReplaceFile(staged, newest);
        }
        kept << newest;
    }
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString staged = targets[i] + InstallingSuffix;
        if (!sys::FileExists(staged))
            continue;
        clearSideFiles(targets[i], kept[i]);
        sys::ReplaceFile(staged, targets[i]);
    }
    sys::killStep("install marker removed");
    const QString marker = FileInFolder(folder, InstallMarkerName);
    if (!QFile::remove(marker) && QFile::exists(marker))
        vb::Raise(vb::err::PermissionDenied);
    sys::SyncFolder(folder);
}

bool settle(const QString& target) { return SettleDatabaseFile(target) != Settled::Busy; }

} // namespace

void InstallBothDatabases(const QString& unpacked, const QString& folder) { InstallDatabases(unpacked, unpacked, folder); }

void InstallDatabases(const QString& organisation, const QString& examination, const QString& folder)
{
    if (sys::FileExists(FileInFolder(folder, InstallMarkerName)))
        finishRenames(folder, true);
    removeStaged(folder, false);
    const QStringList targets = targetsIn(folder);
    const QStringList sources{organisation, examination};
    // A rename over a folder would fail half way, after the first file.
    for (const QString& target : targets)
        if (QFileInfo(target).exists() && !QFileInfo(target).isFile())
            vb::Raise(vb::err::PermissionDenied, QStringLiteral("%1: %2").arg(vb::ErrorText(vb::err::PermissionDenied),
                                                                               QDir::toNativeSeparators(target)));
    // Noted in the program folder too, so that the next start finishes it
    // before anything opens the organisation.
    pending::Change change;
    change.kind = pending::Change::Kind::InstallDatabases;
    change.folder = QFileInfo(folder).absoluteFilePath();
    const QString note = pending::Note(change);
    try {
        for (qsizetype i = 0; i < targets.size(); ++i)
            sys::CopyFile(sources[i], targets[i] + InstallingSuffix, true);
        // Never beside a journal of the file replaced: the next open would
        // roll it into the new file.
        for (const QString& target : targets)
            if (!settle(target))
                raiseHeldElsewhere(target);
        writeMarker(folder);
    } catch (...) {
        removeStaged(folder, true);
        pending::Done(note);
        throw;
    }
    finishRenames(folder, false);
    pending::Done(note);
}

void FinishInterruptedInstall(const QString& folder)
{
    if (folder.isEmpty() || !sys::FolderExists(folder))
        return;
    if (sys::FileExists(FileInFolder(folder, InstallMarkerName)))
        finishRenames(folder, true);
    removeStaged(folder, true);
    // What an unpacking cut short left: the unpacked file every caller
    // names so, and the partial file it was being written into.
    const QDir dir(folder);
    for (const QString& name : dir.entryList({UnpackedName, UnpackedName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
}

bool SettleBothDatabases(const QString& folder)
{
    for (const QString& target : targetsIn(folder))
        if (!settle(target))
            return false;
    return true;
}

QString KeptStamp(const QString& folder, const QDateTime& when)
{
    const QString base = when.toString(QStringLiteral("-yyyy-MM-dd-hhmmss"));
    for (int n = 1;; ++n) {
        const QString stamp = n == 1 ? base : base + u'-' + QString::number(n);
        bool taken = false;
        for (const QString& target : targetsIn(folder))
            taken = taken || QFileInfo::exists(target + BeforeRestoreSuffix + stamp)
                 || QFileInfo::exists(target + BeforeRestoreSuffix + stamp + KeepingSuffix);
        if (!taken)
            return stamp;
    }
}

void StageKeptCopies(const QString& folder, const QString& stamp)
{
    for (const QString& target : targetsIn(folder))
        if (sys::FileExists(target))
            sys::CopyFile(target, target + BeforeRestoreSuffix + stamp + KeepingSuffix, true);
}

QList<KeptBooks> KeptBooksIn(const QString& folder)
{
    static const QRegularExpression stampForm(QStringLiteral("^(?:-(\\d{4}-\\d{2}-\\d{2}-\\d{6})(?:-\\d+)?)?$"));
    QList<KeptBooks> found;
    const QDir dir(folder);
    const QString prefix = OrganisationDatabaseName + BeforeRestoreSuffix;
    for (const QString& name : dir.entryList({prefix + u'*'}, QDir::Files)) {
        const QString stamp = name.mid(prefix.size());
        const QRegularExpressionMatch m = stampForm.match(stamp);
        const QString partner = dir.filePath(ExaminationDatabaseName + BeforeRestoreSuffix + stamp);
        if (!m.hasMatch() || !QFileInfo(partner).isFile())
            continue;
        KeptBooks k;
        k.organisation = dir.filePath(name);
        k.examination = partner;
        // A copy kept before copies carried their time in the name.
        k.when = m.captured(1).isEmpty() ? QFileInfo(k.organisation).lastModified()
                                         : QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd-hhmmss"));
        found << k;
    }
    std::sort(found.begin(), found.end(), [](const KeptBooks& a, const KeptBooks& b) {
        return a.when != b.when ? a.when > b.when : a.organisation > b.organisation;
    });
    return found;
}

} // namespace palvo
