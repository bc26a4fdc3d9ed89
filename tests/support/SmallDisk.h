#pragma once

// A disk of a few megabytes that fills up as a real one does (a write past
// its room fails with "no space left"), for a test run in a child process:
// the child gets a mount namespace of its own, in which any user may mount
// a small memory file system over an empty folder.

#include <QString>

#include <functional>

namespace palvo::test {

enum class SmallDiskRun {
    Passed,    // `body` ran to its end without a failed expectation
    Failed,    // the child's failures are printed as it met them
    NotHere,   // this system lets no user mount one: the test is skipped
};

// Runs `body` in a child process that sees a file system of `bytes` mounted
// over the empty folder `folder`.
SmallDiskRun onSmallDisk(const QString& folder, qint64 bytes, const std::function<void()>& body);

// In a test: runs `body` on the small disk, skips the test where none can be had.
#define PALVO_ON_SMALL_DISK(folder, bytes, ...)                                                          \
    do {                                                                                                 \
        const auto run_ = ::palvo::test::onSmallDisk(folder, bytes, __VA_ARGS__);                             \
        if (run_ == ::palvo::test::SmallDiskRun::NotHere)                                                \
            GTEST_SKIP() << "this system lets no user mount a file system in a namespace of its own";   \
        EXPECT_EQ(run_, ::palvo::test::SmallDiskRun::Passed) << "the child on the small disk failed";   \
    } while (false)

} // namespace palvo::test
