/*
 * Runs the palvo::sys functions for folders, files, stored paths, program starts and settings
 * against real temporary folders. WriteFile and ReadFile prepare and inspect contents through Qt
 * directly, so the functions under test do not vouch for themselves. Failures are compared as vb
 * error numbers, mostly through RaisedNumber, which runs a call and gives back the number it
 * raised. Tests that need a program folder create a TempProgramFolder first, since ProgramFolder
 * and the relative paths depend on it. The hardest cases cut a write short, by a full disk or by a
 * kill, and then look at what is left.
 */
#include "platform/sys/sys.h"
#include "platform/vb/Error.h"
#include "support/KillSteps.h"
#include "support/FileSizeLimit.h"
#include "support/RaisedNumber.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

using namespace palvo;
using namespace palvo::sys;

namespace {

// A failed ASSERT here leaves only this helper; the calling test goes on and fails at its own
// checks. The file is closed on return, so its contents can be read at once.
void WriteFile(const QString& path, const QByteArray& data)
{
    // Creates missing parent folders, which lets tests write paths such as "a/b/c.txt" in one
    // step.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A missing or unreadable file gives an empty array, just like an empty file, so compare with
// contents that are not empty.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ProgramFolder, FromPalvoHomeAndCreated)
{
    test::TempProgramFolder pf;
    EXPECT_EQ(ProgramFolder(), pf.path());

    const QString nested = pf.path() + QStringLiteral("/not/yet/there");
    // The variable is changed while the program runs, and ProgramFolder must follow it at the next
    // call, creating all the missing levels of the path.
    qputenv("PALVO_HOME", nested.toLocal8Bit());
    EXPECT_EQ(ProgramFolder(), nested);
    EXPECT_TRUE(QFileInfo(nested).isDir());
}

TEST(ProgramFolder, DefaultsToTheDataLocation)
{
    // The default applies only when PALVO_HOME is unset, so a value left behind by another test
    // stops this one here.
    ASSERT_FALSE(qEnvironmentVariableIsSet("PALVO_HOME"));
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Palvo");
    EXPECT_EQ(ProgramFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    EXPECT_TRUE(DesktopFolder().startsWith(QDir::homePath()));
}

// The test binary's home is a private temporary folder: its Documents and
// Desktop are laid out here, never the user's.
TEST(DocumentsFolder, DocumentsElseDesktopElseHome)
{
    const QString home = QDir::homePath();
    // The loop removes Documents and Desktop with everything in them, so the test must not go on
    // in any home but the one made for it.
    ASSERT_TRUE(home.contains(QStringLiteral("palvo-test-home"))) << home.toStdString();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(home));
    const QString desktop = DesktopFolder();
    // All four combinations of the two folders: Documents wins whenever it exists, and home is
    // used only when both are missing.
    const struct { bool documents; bool desktop; QString expected; } cases[] = {
        {true, true, documents},
        {false, true, desktop},
        {false, false, home},
        {true, false, documents},
    };
    for (const auto& c : cases) {
        // Both folders are removed on every turn, so no case sees what the case before it created.
        QDir(documents).removeRecursively();
        QDir(desktop).removeRecursively();
        if (c.documents)
            QDir().mkpath(documents);
        if (c.desktop)
            QDir().mkpath(desktop);
        EXPECT_EQ(DocumentsFolder(), c.expected) << c.documents << c.desktop;
    }
    // The last case leaves no Desktop, so it is made again for the tests that follow.
    QDir().mkpath(desktop);
}

TEST(ProgramFolder, ShareFolderBesideTheBuild)
{
    if (!QFileInfo(test::shareFolder()).isDir())
        GTEST_SKIP() << "share folder not built";
    // cleanPath resolves any ".." in the build path, because the two folders are compared as text.
    EXPECT_EQ(ShareFolder(), QDir::cleanPath(test::shareFolder()));
}

TEST(EnsureProgramFolder, CopiesMissingFilesOnly)
{
    QTemporaryDir share;
    WriteFile(share.filePath(QStringLiteral("DB/Dazozorovi12_Backup.bk")), "template");
    WriteFile(share.filePath(QStringLiteral("Reports/Bill.rpt")), "report");
    // This name also exists in the program folder below, with other contents, so copying it would
    // destroy the user's picture.
    WriteFile(share.filePath(QStringLiteral("1.jpg")), "shipped picture");
    // An installed share folder is read-only.
    QFile::setPermissions(share.filePath(QStringLiteral("DB/Dazozorovi12_Backup.bk")), QFileDevice::ReadOwner);

    test::TempProgramFolder pf;
    WriteFile(pf.file(QStringLiteral("1.jpg")), "user's picture");

    const QStringList copied = EnsureProgramFolder(share.path());
    // The result lists only what was really copied, as paths relative to the share folder; 1.jpg
    // is missing from it because the user's own was kept.
    EXPECT_EQ(copied, (QStringList{QStringLiteral("DB/Dazozorovi12_Backup.bk"), QStringLiteral("Reports/Bill.rpt")}));
    EXPECT_EQ(ReadFile(pf.file(QStringLiteral("DB/Dazozorovi12_Backup.bk"))), "template");
    EXPECT_EQ(ReadFile(pf.file(QStringLiteral("Reports/Bill.rpt"))), "report");
    EXPECT_EQ(ReadFile(pf.file(QStringLiteral("1.jpg"))), "user's picture");
    // The template was made read-only above, and QFile::copy carries permissions over, so the copy
    // has to be made writable or the user could not change it.
    EXPECT_TRUE(QFileInfo(pf.file(QStringLiteral("DB/Dazozorovi12_Backup.bk"))).isWritable());

    // A user's changed copy survives the next start.
    WriteFile(pf.file(QStringLiteral("Reports/Bill.rpt")), "changed");
    // An existing file is enough to skip the copy, whatever it contains, so a second run copies
    // nothing.
    EXPECT_TRUE(EnsureProgramFolder(share.path()).isEmpty());
    EXPECT_EQ(ReadFile(pf.file(QStringLiteral("Reports/Bill.rpt"))), "changed");

    EXPECT_TRUE(EnsureProgramFolder(QString()).isEmpty());   // no share folder: nothing to copy
}

TEST(MapStoredPath, MapsWindowsPaths)
{
    test::TempProgramFolder pf;
    QTemporaryDir driveC, driveD;
    // Drive C has its own key while other drives use "Paths/Drive" and their letter; different
    // folders show that the letter picks the right one.
    SetSetting(QLatin1StringView(kDrivePrefixKey), driveC.path());
    SetSetting(QStringLiteral("Paths/DriveD"), driveD.path());
    WriteFile(pf.file(QStringLiteral("Reports/Bill.rpt")), "x");
    WriteFile(driveC.filePath(QStringLiteral("Church Data/Data 1/Dazozorovi12.mdb")), "x");

    struct Case { QString stored; QString mapped; };
    // Relative paths land in the program folder and drive paths in that drive's folder. Doubled
    // and trailing backslashes vanish: "c:\Church Data\\Data 1\" gives "Church Data/Data 1". Parts
    // found on disk take their spelling from there and the rest keep their own, so
    // "reports\New.rpt" gives "Reports/New.rpt".
    const Case cases[] = {
        {QStringLiteral("Reports\\Bill.rpt"), pf.file(QStringLiteral("Reports/Bill.rpt"))},
        {QStringLiteral("Data"), pf.file(QStringLiteral("Data"))},
        {QStringLiteral("C:\\Church Data\\Data 1\\Dazozorovi12.mdb"), driveC.filePath(QStringLiteral("Church Data/Data 1/Dazozorovi12.mdb"))},
        {QStringLiteral("c:\\Church Data\\\\Data 1\\"), driveC.filePath(QStringLiteral("Church Data/Data 1"))},
        {QStringLiteral("c:"), driveC.path()},
        {QStringLiteral("D:\\Photos\\p.jpg"), driveD.filePath(QStringLiteral("Photos/p.jpg"))},
        // Letter case differs from the file on disk.
        {QStringLiteral("REPORTS\\bill.RPT"), pf.file(QStringLiteral("Reports/Bill.rpt"))},
        {QStringLiteral("c:\\church data\\DATA 1\\dazozorovi12.MDB"), driveC.filePath(QStringLiteral("Church Data/Data 1/Dazozorovi12.mdb"))},
        {QStringLiteral("reports\\New.rpt"), pf.file(QStringLiteral("Reports/New.rpt"))},   // missing file: its folder still found
        {QStringLiteral("Missing\\A.rpt"), pf.file(QStringLiteral("Missing/A.rpt"))},
        {pf.file(QStringLiteral("Reports/Bill.rpt")), pf.file(QStringLiteral("Reports/Bill.rpt"))},   // already a path here
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapStoredPath(c.stored), c.mapped) << c.stored.toStdString();

    // An empty folder joined with "\Dazozorovi12.mdb" must not reach the root.
    EXPECT_EQ(RaisedNumber([] { MapStoredPath(QStringLiteral("\\Dazozorovi12.mdb")); }), vb::err::FileNotFound);
    EXPECT_EQ(RaisedNumber([] { MapStoredPath(QStringLiteral("\\")); }), vb::err::FileNotFound);
    // A path starting with a forward slash is native and stays as it is; only the leading
    // backslash is refused.
    EXPECT_EQ(MapStoredPath(QStringLiteral("/data")), QStringLiteral("/data"));   // a real top-level folder

    // An empty QVariant takes the mapping away. Without one, drive C falls back to the home
    // folder, as the check below shows.
    SetSetting(QStringLiteral("Paths/DriveD"), QVariant());
    SetSetting(QLatin1StringView(kDrivePrefixKey), QVariant());
    EXPECT_EQ(MapStoredPath(QStringLiteral("C:\\x\\y.mdb")), QDir::homePath() + QStringLiteral("/x/y.mdb"));
}

TEST(Files, FoldersAndErrors)
{
    QTemporaryDir tmp;
    const QString a = tmp.filePath(QStringLiteral("a"));
    CreateFolder(a);
    EXPECT_TRUE(FolderExists(a));
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(RaisedNumber([&] { CreateFolder(a); }), vb::err::FileAlreadyExists);
    // CreateFolder makes one level only: "x" does not exist, so "x/y" is an error and not a reason
    // to create both.
    EXPECT_EQ(RaisedNumber([&] { CreateFolder(tmp.filePath(QStringLiteral("x/y"))); }), vb::err::PathNotFound);

    WriteFile(a + QStringLiteral("/b/c.txt"), "c");
    WriteFile(a + QStringLiteral("/B2.txt"), "b");
    WriteFile(a + QStringLiteral("/a1.txt"), "a");
    // The order ignores letter case: by character code "B2.txt" would come before "a1.txt". The
    // subfolder b and the file inside it are not listed.
    EXPECT_EQ(FilesIn(a), (QStringList{QStringLiteral("a1.txt"), QStringLiteral("B2.txt")}));
    EXPECT_EQ(SubFoldersOf(a), QStringList{QStringLiteral("b")});
    EXPECT_EQ(RaisedNumber([&] { FilesIn(tmp.filePath(QStringLiteral("none"))); }), vb::err::PathNotFound);

    EXPECT_TRUE(FileExists(a + QStringLiteral("/a1.txt")));
    DeleteFile(a + QStringLiteral("/a1.txt"));
    EXPECT_FALSE(FileExists(a + QStringLiteral("/a1.txt")));
    EXPECT_EQ(RaisedNumber([&] { DeleteFile(a + QStringLiteral("/a1.txt")); }), vb::err::FileNotFound);
    EXPECT_EQ(RaisedNumber([&] { DeleteFile(a); }), vb::err::FileNotFound);   // a folder is no file

    // The folder still holds B2.txt and b/c.txt, so DeleteFolder has to remove contents at every
    // depth.
    DeleteFolder(a);
    EXPECT_FALSE(FolderExists(a));
    EXPECT_EQ(RaisedNumber([&] { DeleteFolder(a); }), vb::err::PathNotFound);

    // A read-only file is not forced: 70, and it stays with its folder.
    const QString c = tmp.filePath(QStringLiteral("c"));
    CreateFolder(c);
    WriteFile(c + QStringLiteral("/kept.txt"), "k");
    // On Unix, deleting a file needs write permission on its folder, not on the file, so a plain
    // remove would succeed here; the error has to come from a check of the file itself.
    QFile::setPermissions(c + QStringLiteral("/kept.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(RaisedNumber([&] { DeleteFile(c + QStringLiteral("/kept.txt")); }), vb::err::PermissionDenied);
    EXPECT_EQ(RaisedNumber([&] { DeleteFolder(c); }), vb::err::PermissionDenied);
    EXPECT_TRUE(FileExists(c + QStringLiteral("/kept.txt")));
    // With write permission back, the same DeleteFolder call goes through, so the permission alone
    // caused the refusal.
    QFile::setPermissions(c + QStringLiteral("/kept.txt"), QFile::ReadOwner | QFile::WriteOwner);
    DeleteFolder(c);
    EXPECT_FALSE(FolderExists(c));

    EXPECT_GT(FreeDiskSpace(tmp.path()), 0);
    EXPECT_EQ(RaisedNumber([&] { FreeDiskSpace(tmp.filePath(QStringLiteral("none"))); }), vb::err::PathNotFound);
}

TEST(Files, CopyFile)
{
    QTemporaryDir tmp;
    const QString src = tmp.filePath(QStringLiteral("src.mdb"));
    const QString dst = tmp.filePath(QStringLiteral("dst.mdb"));
    WriteFile(src, "new");

    CopyFile(src, dst);
    EXPECT_EQ(ReadFile(dst), "new");
    WriteFile(dst, "old");
    CopyFile(src, dst, true);
    EXPECT_EQ(ReadFile(dst), "new");
    EXPECT_EQ(FilesIn(tmp.path()), (QStringList{QStringLiteral("dst.mdb"), QStringLiteral("src.mdb")}));   // no leftovers

    WriteFile(dst, "old");
    // With overwriting turned off, an existing destination is an error and keeps its contents.
    EXPECT_EQ(RaisedNumber([&] { CopyFile(src, dst, false); }), vb::err::FileAlreadyExists);
    EXPECT_EQ(ReadFile(dst), "old");
    // The destination exists here, so the error number can only be about the missing source.
    EXPECT_EQ(RaisedNumber([&] { CopyFile(tmp.filePath(QStringLiteral("none")), dst); }), vb::err::FileNotFound);
    EXPECT_EQ(RaisedNumber([&] { CopyFile(src, tmp.filePath(QStringLiteral("none/x"))); }), vb::err::PathNotFound);
    // Copying a file onto itself must not lose it.
    EXPECT_EQ(RaisedNumber([&] { CopyFile(src, src); }), vb::err::PermissionDenied);
    EXPECT_EQ(ReadFile(src), "new");
}

// A kill at any moment of a copy over a file leaves the whole old file or the
// whole new one under the destination's name, never nothing.
// A copy or a replacing write that the disk has no room for says the disk
// is full (61, the folder named), and leaves the destination
// as it was with nothing beside it: on a disk that is full, and where the
// file may grow no further.
TEST(Files, AWriteWithoutRoomSaysTheDiskIsFull)
{
    QTemporaryDir tmp;
    const QString disk = tmp.filePath(QStringLiteral("disk"));
    const QString big = tmp.filePath(QStringLiteral("big"));
    // 256 KB is more than either limit below, 64 KB per file and 128 KB for the whole disk, so
    // both kinds of write must run out of room.
    WriteFile(big, QByteArray(256 * 1024, 'b'));
    QDir().mkpath(disk);
    // Runs both kinds of write in the given folder, each over an existing "dst" that holds "old".
    // The same checks serve the limited file size and the small disk.
    auto expectFull = [&](const QString& folder) {
        const QString dst = folder + QStringLiteral("/dst");
        WriteFile(dst, "old");
        const QString full = QStringLiteral("The disk of the folder \"%1\" is full.").arg(QDir::toNativeSeparators(folder));
        for (const auto& [what, write] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
                 {"copy", [&] { CopyFile(big, dst); }},
                 {"replacing write", [&] { WriteReplacing(folder + QStringLiteral("/.dst.new"), dst, QByteArray(256 * 1024, 'n')); }},
             }) {
            SCOPED_TRACE(what);
            // Caught by hand and not through RaisedNumber, because the text has to be checked as
            // well as the number: it must name the folder.
            try {
                write();
                ADD_FAILURE() << "no error";
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.Number(), vb::err::DiskFull);
                EXPECT_EQ(e.Description(), full);
            }
            EXPECT_EQ(ReadFile(dst), "old");
            // The Hidden flag matters: the side file ".dst.new" starts with a dot, so without the
            // flag a leftover would go unnoticed.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("dst")});
        }
    };
    {
        // The inner block ends the file size limit before the small disk is tried, so each run
        // meets one cause only.
        const test::FileSizeLimit limit(64 * 1024);
        expectFull(disk);
    }
    PALVO_ON_SMALL_DISK(disk, 128 * 1024, [&] { expectFull(disk); });
}

TEST(Files, CopyFileKilledAtAnyStepLeavesOldOrNew)
{
    QTemporaryDir tmp;
    const QString src = tmp.filePath(QStringLiteral("src.mdb"));
    const QString dst = tmp.filePath(QStringLiteral("dst.mdb"));
    // 3 << 20 is 3,145,728 bytes against the three of "old", so a half-written copy cannot be
    // mistaken for either.
    const QByteArray fresh(3 << 20, 'n');
    int kills = 0;
    // Takes three steps: prepare, act and check. The first writes both files anew, so that every
    // run starts from the old destination.
    test::forEachKill(
        [&] {
            WriteFile(src, fresh);
            WriteFile(dst, "old");
        },
        [&] { CopyFile(src, dst); },
        [&](const test::KillRun& run) {
            const QByteArray now = ReadFile(dst);
            // On failure only the size is printed, not three megabytes of contents.
            EXPECT_TRUE(now == "old" || now == fresh) << now.size();
            // Only a run that reached its end must show the new file. A killed one may show
            // either, since the kill can fall before or after the destination changes over.
            if (run.finished)
                EXPECT_EQ(now, fresh);
            else
                ++kills;
        });
    // If no run had been killed, the checks above would have shown nothing about interrupted
    // copies.
    EXPECT_GE(kills, 1);
}

TEST(StartProgram, ArgumentsGoAsAListAndMissingProgramsAreErrors)
{
    test::TempProgramFolder pf;
    const QString out = pf.file(QStringLiteral("out.txt"));
    const QString script = pf.file(QStringLiteral("tool.sh"));
    // The script writes its arguments one per line to a side file and then renames it to out.txt.
    // The name therefore appears only once the contents are complete, and the waiting loop below
    // cannot read half of them.
    WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out.tmp\" && mv \"$0.out.tmp\" \"" +
                          out.toLocal8Bit() + "\"\n");
    // Without the execute permission the start is refused, as plain.txt shows at the end of this
    // test.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A shell would split the first argument at its spaces, run the second and treat the third as
    // a new command; all three must arrive unchanged.
    const QStringList args{QStringLiteral("Report File: a b.rpt"), QStringLiteral("$(touch hacked)"), QStringLiteral(";ls")};
    EXPECT_GT(StartProgram(QStringLiteral("tool.sh"), args), 0);   // relative: in the program folder
    // StartProgram does not wait for the script to end, so the test looks for the result every 20
    // ms for up to 10 seconds. If it never comes, ReadFile gives an empty array and the comparison
    // fails.
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(ReadFile(out), "Report File: a b.rpt\n$(touch hacked)\n;ls\n");
    EXPECT_FALSE(QFileInfo::exists(pf.file(QStringLiteral("hacked"))));

    // A bare name, a full path and an empty name must all give the same error when there is no
    // such program.
    EXPECT_EQ(RaisedNumber([] { StartProgram(QStringLiteral("calc.exe")); }), vb::err::FileNotFound);
    EXPECT_EQ(RaisedNumber([] { StartProgram(QStringLiteral("/no/such/program")); }), vb::err::FileNotFound);
    EXPECT_EQ(RaisedNumber([] { StartProgram(QString()); }), vb::err::FileNotFound);
    WriteFile(pf.file(QStringLiteral("plain.txt")), "x");
    EXPECT_EQ(RaisedNumber([&] { StartProgram(pf.file(QStringLiteral("plain.txt"))); }), vb::err::PermissionDenied);
}

TEST(Settings, RoundTripAndDefaults)
{
    // A key that was never set gives back the caller's default.
    EXPECT_EQ(Setting(QStringLiteral("Test/Missing"), QStringLiteral("quietorbit")), QVariant(QStringLiteral("quietorbit")));
    SetSetting(QStringLiteral("Test/Value"), 42);
    // Compared through toInt, so the check holds whether the stored number comes back as a number
    // or as text.
    EXPECT_EQ(Setting(QStringLiteral("Test/Value")).toInt(), 42);
}
