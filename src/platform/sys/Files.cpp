#include "platform/sys/Files.h"

#include "platform/sys/KillSteps.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo::sys {

using vb::Raise;
namespace err = vb::err;

namespace {

// A write the disk had no room for: the volume is full, the user's quota is
// used up, or the file may grow no further there. The engine counts the
// same three as a full disk.
bool noRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

} // namespace

int WriteAll(int fd, const char* data, qint64 n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, data, size_t(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (w == 0)
            return ENOSPC;
        data += w;
        n -= w;
    }
    return 0;
}

namespace {

// Puts what was written to `fd` on the disk and closes it; 0, or the error.
int syncAndClose(int fd)
{
    int error = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

bool IsNoRoom(int error) { return noRoom(error); }

QString DiskFullText(const QString& path, qint64 needed)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (needed < 0)
        return QStringLiteral("The disk of the folder \"%1\" is full.").arg(folder);
    return QStringLiteral("The disk of the folder \"%1\" is full: %2 are needed there.")
        .arg(folder, QLocale::c().formattedDataSize(needed, 1, QLocale::DataSizeTraditionalFormat));
}

void RaiseWriteError(int error, const QString& path, long otherwise, const QString& description)
{
    if (noRoom(error))
        Raise(err::DiskFull, DiskFullText(path));
    if (description.isEmpty())
        Raise(otherwise);
    Raise(otherwise, description);
}

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

void CreateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        Raise(err::FileAlreadyExists);
    if (!QFileInfo(info.absolutePath()).isDir())
        Raise(err::PathNotFound);
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        RaiseWriteError(errno, path, err::PermissionDenied);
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

bool ReadSmallFile(const QString& path, qint64 largest, QByteArray& bytes, QDateTime* modified)
{
    // Never a wait on a pipe's writer, nor a read through a link to a
    // device; a device is not even opened.
    const QByteArray name = QFile::encodeName(path);
    struct stat st{};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= largest;
    if (ok) {
        qint64 got = 0;
        // One byte more than it holds: a file grown meanwhile past the bound is refused too.
        QByteArray buffer(qsizetype(largest) + 1, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data() + got, size_t(buffer.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += n;
            if (got > largest) {
                ok = false;
                break;
            }
        }
        if (ok)
            bytes = buffer.left(qsizetype(got));
        if (ok && modified)
            *modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000,
                                                       Qt::UTC);
    }
    ::close(fd);
    return ok;
}

namespace {

// A copy whose bytes are on the disk before it is closed; 0, or the error
// that stopped it (EIO when the source could not be read).
int copyToDisk(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return EIO;
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0) {
            ::close(fd);
            return EIO;
        }
        if (n == 0)
            break;
        if (const int error = WriteAll(fd, block.constData(), n)) {
            ::close(fd);
            return error;
        }
    }
    if (const int error = syncAndClose(fd))
        return error;
    QFile::setPermissions(target, in.permissions());
    return 0;
}

} // namespace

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
    if (const int error = copyToDisk(source, temp)) {
        QFile::remove(temp);
        RaiseWriteError(error, destination, err::PermissionDenied);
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
        const int error = errno;
        QFile::remove(written);
        RaiseWriteError(error, destination, err::PermissionDenied);
    }
    SyncFolder(QFileInfo(destination).absolutePath());
}

void WriteReplacing(const QString& written, const QString& destination, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(written).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        RaiseWriteError(errno, written, err::PermissionDenied);
    int error = WriteAll(fd, bytes.constData(), bytes.size());
    if (error != 0)
        ::close(fd);
    else
        error = syncAndClose(fd);
    if (error != 0) {
        QFile::remove(written);
        RaiseWriteError(error, written, err::PermissionDenied);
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

FileId FileIdOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino)};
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
