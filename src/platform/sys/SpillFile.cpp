/*
 * Keeps blocks of bytes in a temporary file that is made at the first append and removed by the
 * destructor. Blocks lie end to end without any header, so offsets_ in memory is the only record
 * of where each one starts and ends. Both append and read find their place through it.
 */
#include "platform/sys/SpillFile.h"

#include "platform/sys/Files.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace palvo::sys {

namespace {

constexpr long kDeviceError = 57;

QString notKept(const QString& what, const QString& folder)
{
    return QStringLiteral("Device I/O error: %1 could not be kept in a temporary file in %2.")
        .arg(what, QDir::toNativeSeparators(folder));
}

} // namespace

SpillFile::SpillFile(const QString& prefix, const QString& what) : prefix_(prefix), what_(what) {}

SpillFile::~SpillFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(QFile::encodeName(path_).constData());
    }
}

void SpillFile::append(const QByteArray& block)
{
    const QString folder = QDir::tempPath();
    if (fd_ < 0) {
        // mkostemp makes it for its user alone (0600).
        QByteArray name = QFile::encodeName(folder + u'/' + prefix_ + QStringLiteral("-XXXXXX"));
        // mkostemp writes the chosen letters over the X's in `name`, so path_ can be taken from it
        // only afterwards.
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            RaiseWriteError(errno, folder + u'/' + prefix_, kDeviceError, notKept(what_, folder));
        fd_ = fd;
        path_ = QFile::decodeName(name);
    }
    // The file ends at the last block written whole: a block cut short by a
    // full disk is written over by the next.
    const int error = ::lseek(fd_, offsets_.back(), SEEK_SET) < 0 ? errno : WriteAll(fd_, block.constData(), block.size());
    if (error != 0)
        RaiseWriteError(error, path_, kDeviceError, notKept(what_, folder));
    // Reached only after a whole write, so a failed block is not counted and cannot be read.
    offsets_.push_back(offsets_.back() + block.size());
}

QByteArray SpillFile::read(size_t block) const
{
    if (block + 1 >= offsets_.size())
        RaiseSpillReadError(what_, path_);
    // Blocks of 100 and 40 bytes leave offsets_ as 0, 100, 140: block 1 is 40 bytes from 100, and
    // block 2 was refused above.
    const qint64 from = offsets_[block], size = offsets_[block + 1] - from;
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, bytes.data() + done, size_t(size - done), off_t(from + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ends before the block does, which is as much a failure as an error
        // from pread.
        if (n <= 0)
            RaiseSpillReadError(what_, path_);
        done += n;
    }
    return bytes;
}

void RaiseSpillReadError(const QString& what, const QString& path)
{
    vb::Raise(kDeviceError, QStringLiteral("Device I/O error: %1 could not be read back from the temporary file %2.")
                                .arg(what, QDir::toNativeSeparators(path)));
}

} // namespace palvo::sys
