/*
 * Runs a callback in a forked child that first mounts a tmpfs over the given folder, and turns the
 * child's exit status into a SmallDiskRun. The parent's file system stays as it was; it only waits
 * and reads the status.
 */
#include "support/SmallDisk.h"

#include "support/ForkAlone.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace palvo::test {

namespace {

// Must differ from 0 and 1, with which the child reports how the body went.
constexpr int kCannotMount = 77;

bool writeText(const char* file, const QByteArray& text)
{
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// In the child: a user namespace in which this user is root, so that it may
// mount, and a mount namespace of its own, so that nothing it mounts is seen
// outside.
bool mountSmallDisk(const QString& folder, qint64 bytes)
{
    // Read before unshare: in the new namespace the ids are unmapped until the maps below are
    // written.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // An unprivileged process may write gid_map only after setgroups is denied. A map of "0 1000
    // 1" makes outside id 1000 root inside, for one id.
    if (!writeText("/proc/self/setgroups", "deny") || !writeText("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
        || !writeText("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
        return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

} // namespace

SmallDiskRun onSmallDisk(const QString& folder, qint64 bytes, const std::function<void()>& body)
{
    // A fork copies only the calling thread, so a lock held by another would stay locked in the
    // child.
    if (const long others = WaitUntilAlone(); others != 0) {
        ADD_FAILURE() << others << " other threads still run before the fork";
        return SmallDiskRun::Failed;
    }
    // Else text still buffered here would be printed by both processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (!mountSmallDisk(folder, bytes))
            ::_exit(kCannotMount);
        try {
            body();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "raised on the small disk: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "raised on the small disk";
        }
        // _exit flushes no stdio buffers and runs no exit handlers.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return SmallDiskRun::Failed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount)
        return SmallDiskRun::NotHere;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? SmallDiskRun::Passed : SmallDiskRun::Failed;
}

} // namespace palvo::test
