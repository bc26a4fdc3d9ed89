#include "platform/sys/Files.h"

#include "platform/sys/KillSteps.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace palvo::sys {

using vb::Raise;
namespace err = vb::err;

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

void CreateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        Raise(err::FileAlreadyExists);
    if (!QFileInfo(info.absolutePath()).isDir())
        Raise(err::PathNotFound);
    if (!QDir().mkdir(path))
        Raise(err::PermissionDenied);
}

// Read-only: the owner may not write it (the file's read-only mark), whoever
// is running; root would otherwise remove it anyway.
static bool IsReadOnly(const QFileInfo& file) { return !file.isSymLink() && !(file.permissions() & QFile::WriteOwner); }

void DeleteFile(const QString& path)
{
    if (!FileExists(path))
        Raise(err::FileNotFound);
    if (IsReadOnly(QFileInfo(path)) || !QFile::remove(path))
        Raise(err::PermissionDenied);
}

void DeleteFolder(const QString& path)
{
    if (!FolderExists(path))
        Raise(err::PathNotFound);
    // Deepest first, files before their folder. A read-only file is not
    // forced: it stops the deletion with 70 and what remains stays.
    const QDir dir(path);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.isDir() && !entry.isSymLink()) {
            DeleteFolder(entry.filePath());
            continue;
        }
        if (IsReadOnly(entry) || !QFile::remove(entry.filePath()))
            Raise(err::PermissionDenied);
    }
    if (!QDir().rmdir(path))
        Raise(err::PermissionDenied);
}

// A copy whose bytes are on the disk before it is closed.
static bool copyToDisk(const QString& source, const QString& target)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(block.constData(), n) != n)
            return false;
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return false;
    out.setPermissions(in.permissions());
    return true;
}

void CopyFile(const QString& source, const QString& destination, bool overwrite)
{
    if (!FileExists(source))
        Raise(err::FileNotFound);
    const QFileInfo dest(destination);
    if (!QFileInfo(dest.absolutePath()).isDir())
        Raise(err::PathNotFound);
    if (dest.isDir())
        Raise(err::PermissionDenied);
    if (dest.exists()) {
        if (!overwrite)
            Raise(err::FileAlreadyExists);
        if (QFileInfo(source).canonicalFilePath() == dest.canonicalFilePath())
            Raise(err::PermissionDenied);
    }
    // Copy beside the destination, on the disk, then rename over it: at every
    // moment the destination's name holds the whole old file or the whole new one.
    QString temp;
    for (int i = 0;; ++i) {
        temp = dest.absolutePath() + QStringLiteral("/.%1.copy%2").arg(dest.fileName()).arg(i);
        if (!QFileInfo::exists(temp))
            break;
    }
    if (!copyToDisk(source, temp)) {
        QFile::remove(temp);
        Raise(err::PermissionDenied);
    }
    if (!overwrite && QFileInfo::exists(destination)) {
        QFile::remove(temp);
        Raise(err::FileAlreadyExists);
    }
    ReplaceFile(temp, destination);
}

void ReplaceFile(const QString& written, const QString& destination)
{
    killStep("replace file");
    if (::rename(QFile::encodeName(written).constData(), QFile::encodeName(destination).constData()) != 0) {
        QFile::remove(written);
        Raise(err::PermissionDenied);
    }
    SyncFolder(QFileInfo(destination).absolutePath());
}

void WriteReplacing(const QString& written, const QString& destination, const QByteArray& bytes)
{
    {
        QFile f(written);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Raise(err::PermissionDenied);
        if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
            f.close();
            QFile::remove(written);
            Raise(err::PermissionDenied);
        }
    }
    ReplaceFile(written, destination);
}

void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

qint64 FreeDiskSpace(const QString& path)
{
    if (!QFileInfo::exists(path))
        Raise(err::PathNotFound);
    const QStorageInfo storage(path);
    if (!storage.isValid())
        Raise(err::PathNotFound);
    return storage.bytesAvailable();
}

namespace {
QStringList Entries(const QString& folder, QDir::Filters kind)
{
    if (!FolderExists(folder))
        Raise(err::PathNotFound);
    return QDir(folder).entryList(kind | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}
} // namespace

QStringList FilesIn(const QString& folder) { return Entries(folder, QDir::Files); }
QStringList SubFoldersOf(const QString& folder) { return Entries(folder, QDir::Dirs); }

} // namespace palvo::sys
