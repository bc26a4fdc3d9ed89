// The desks' records of an organisation as the other desks read them: a
// machine told by its identity, never by a host name two machines share; a
// record's age judged by the folder's clock within the bound on both sides,
// a stale one offered for removal; only small regular files read; a record
// that cannot be written told once; a claim naming the system user while
// nobody is logged in.

#include "OrganisationFixture.h"

#include "organisation/modCarriedForward.h"
#include "organisation/modDesks.h"
#include "organisation/modPendingChanges.h"
#include "support/FileSizeLimit.h"
#include "support/InAnotherProcess.h"

#include <QProcess>
#include <QThread>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

// Another machine's identity.
const QString OtherIdentity = QStringLiteral("0123456789abcdef0123456789abcdef");

class Desks : public OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("St Mark"), 1);
        connections().OrganisationFolder = folder;
        staleAfter = desks::StaleAfter();
        desks::SetStaleAfter(std::chrono::minutes(5));
    }
    void TearDown() override
    {
        desks::LogOut();
        desks::SetStaleAfter(staleAfter);
        OrganisationTest::TearDown();
    }

    // A record of Asha's desk, its time set so many seconds from now.
    QString plant(const QString& machine, const QString& id, qint64 process, qint64 secondsFromNow = 0,
                  const QString& doing = desks::LoggedInToIt)
    {
        const QString record = desks::WriteRecord(
            folder, {QStringLiteral("Asha"), machine, process, QDateTime::currentDateTimeUtc(), doing, id});
        setTime(record, QDateTime::currentDateTime().addSecs(secondsFromNow));
        return record;
    }
    static void setTime(const QString& file, const QDateTime& when)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    static QString refusal(const QString& folder)
    {
        try {
            desks::RefuseWhileOtherDesks(folder, QStringLiteral("restored"));
        } catch (const vb::Error& e) {
            return e.Description();
        }
        return QString();
    }
    // A process number that ran here and has ended.
    static qint64 endedProcess()
    {
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        EXPECT_TRUE(ended.waitForFinished());
        return ended.processId();
    }

    QString folder;
    std::chrono::milliseconds staleAfter{};
};

TEST_F(Desks, AMachineIsToldByItsIdentityNotByItsHostName)
{
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    const qint64 ended = endedProcess();
    const QString here = desks::ThisMachineIdentity();
    EXPECT_TRUE(desks::IsMachineIdentity(here)) << here.toStdString();
    const struct {
        const char* desk;
        QString id;
        qint64 process;
        bool counts;   // else it is this machine's dead desk, and removed
    } cases[] = {
        {"this machine, its process running", here, running.processId(), true},
        {"this machine, its process gone", here, ended, false},
        {"another machine of this host name, a process not running here", OtherIdentity, ended, true},
        {"an older version's, naming this host and no identity", QString(), ended, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desk);
        const QString record = plant(desks::ThisMachine(), c.id, c.process);
        EXPECT_EQ(desks::OtherDesks(folder).size(), c.counts ? 1 : 0);
        EXPECT_EQ(QFile::exists(record), c.counts);
        QFile::remove(record);
    }
    running.kill();
    running.waitForFinished();

    // A change noted by a process of that other machine is left to it, as
    // long as its note is renewed; one of this machine's dead process is
    // finished. (The deletion's register row went first: a deletion whose
    // row is still there was never begun, and nothing of it is done.)
    execute(companyList(), QStringLiteral("Delete From Company Where CompanyID = 1"));
    for (const bool ours : {false, true}) {
        SCOPED_TRACE(ours ? "the note of this machine's dead process" : "the note of the other machine's process");
        pending::Change deletion;
        deletion.kind = pending::Change::Kind::DeleteOrganisation;
        deletion.folder = folder;
        deletion.registerId = 1;
        deletion.machine = desks::ThisMachine();
        deletion.machineId = ours ? here : OtherIdentity;
        deletion.process = ended;
        const QString marker = pending::Note(deletion);
        desks::StopRenewing(marker);
        pending::FinishInterruptedChanges();
        EXPECT_EQ(QFile::exists(FileInFolder(folder, OrganisationDatabaseName)), !ours);
        EXPECT_EQ(QFile::exists(marker), !ours);
        QFile::remove(marker);
    }
}

// A record counts while its time lies within the bound of the folder's
// clock, behind or ahead: a desk whose clock ran ahead and died, or a record
// stamped 2100, holds nothing up. The refusal tells when the record was last
// renewed, and that a record no longer renewed stops counting.
TEST_F(Desks, ARecordCountsOnlyWithinTheBoundOfTheFoldersClockOnEitherSide)
{
    const struct {
        const char* time;
        qint64 secondsFromNow;
        bool counts;
        const char* said;
    } cases[] = {
        {"renewed just now", 0, true, "(its record last renewed just now)"},
        {"renewed two and a half minutes ago", -150, true, "(its record last renewed 2 minutes ago by the folder's clock)"},
        {"two and a half minutes ahead", 150, true, "(its record renewed at a time 2 minutes ahead of the folder's clock)"},
        {"renewed ten minutes ago", -600, false, nullptr},
        {"a day ahead", 86400, false, nullptr},
        {"stamped 2100", QDateTime::currentDateTime().secsTo(QDateTime(QDate(2100, 1, 1), QTime(0, 0))), false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        for (const QString& doing : {desks::LoggedInToIt, QStringLiteral("restoring it")}) {
            const QString record = plant(QStringLiteral("DESK-A"), OtherIdentity, 4242, c.secondsFromNow, doing);
            EXPECT_EQ(desks::OtherDesks(folder).size(), c.counts ? 1 : 0) << doing.toStdString();
            const QString said = refusal(folder);
            EXPECT_EQ(!said.isEmpty(), c.counts) << said.toStdString();
            if (c.said)
                EXPECT_TRUE(said.contains(QLatin1String(c.said))
                            && said.contains(QStringLiteral("counts until its record has not been renewed for 5 minutes")))
                    << said.toStdString();
            // A login is refused only by a claim of whole-file work.
            bool loginRefused = false;
            try {
                desks::RefuseWhileClaimed(folder, QStringLiteral("opened"));
            } catch (const vb::Error&) {
                loginRefused = true;
            }
            EXPECT_EQ(loginRefused, c.counts && doing != desks::LoggedInToIt);
            EXPECT_TRUE(QFile::exists(record));   // another machine's: never removed unasked
            QFile::remove(record);
        }
    }
}

// A record that no longer counts is offered for removal before whole-file
// work, asking first: No keeps it and asks no more, Yes removes it. A
// record that counts is never offered.
TEST_F(Desks, ARecordThatNoLongerCountsIsRemovedOnlyWhenTheUserSaysSo)
{
    const QString live = plant(QStringLiteral("DESK-B"), OtherIdentity, 4343);
    const QString ahead = plant(QStringLiteral("DESK-A"), OtherIdentity, 4242, 2 * 86400 + 3600);
    boxes.answer(vb::vbNo);
    desks::OfferToRemoveStale(folder);
    ASSERT_EQ(boxes.boxes().size(), 1);
    const ShownBox asked = boxes.last();
    EXPECT_EQ(asked.title, QStringLiteral("Desks"));
    EXPECT_EQ(asked.buttons(), vb::vbYesNo);
    EXPECT_TRUE(asked.text.contains(QStringLiteral("the user \"Asha\" on the machine \"DESK-A\", logged in to it since"))
                && asked.text.contains(QStringLiteral("renewed at a time 2 days ahead of the folder's clock"))
                && asked.text.contains(QStringLiteral("It no longer counts")) && asked.text.endsWith(QStringLiteral("Remove the record?")))
        << asked.text.toStdString();
    EXPECT_TRUE(QFile::exists(ahead));
    desks::OfferToRemoveStale(folder);   // declined: not asked again
    EXPECT_EQ(boxes.boxes().size(), 1);

    const QString old = plant(QStringLiteral("DESK-C"), OtherIdentity, 4444, -3 * 3600 - 60);
    boxes.answer(vb::vbYes);
    desks::OfferToRemoveStale(folder);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("on the machine \"DESK-C\"")) && boxes.last().text.contains(QStringLiteral("last renewed 3 hours ago")))
        << boxes.last().text.toStdString();
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(live) && QFile::exists(ahead));
    EXPECT_EQ(boxes.pending(), 0);
}

// Only a small regular file is read as a record (or as the note of a year
// carried forward): a pipe, a link to a device, a link to a record, a large
// file, each named as one, is left alone and not counted, and nothing waits
// on it or reads it whole.
TEST_F(Desks, OnlySmallRegularFilesAreReadAsRecords)
{
    const QString elsewhere = desks::WriteRecord(programFolder.path(), {QStringLiteral("Asha"), QStringLiteral("DESK-A"), 4242,
                                                                         QDateTime::currentDateTimeUtc(), desks::LoggedInToIt});
    const QString pipe = FileInFolder(folder, desks::RecordPrefix + QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(FileInFolder(folder, carried::NoteName)).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), FileInFolder(folder, desks::RecordPrefix + QStringLiteral("zero"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), FileInFolder(folder, desks::RecordPrefix + QStringLiteral("zero.tmp"))));
    ASSERT_TRUE(QFile::link(elsewhere, FileInFolder(folder, desks::RecordPrefix + QStringLiteral("link"))));
    {
        QFile large(FileInFolder(folder, desks::RecordPrefix + QStringLiteral("large")));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        large.write(QByteArray("user=Asha\nmachine=DESK-A\nprocess=4242\ndoing=logged in to it\n").append(QByteArray(8192, ' ')));
    }
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // In a child, stopped after ten seconds, with little more memory than it has.
    const QString said = InAnotherProcess(
        [&] {
            QFile statm(QStringLiteral("/proc/self/statm"));
            if (statm.open(QIODevice::ReadOnly)) {
                const rlim_t pages = statm.readLine().split(' ').value(0).toULongLong();
                const rlim_t limit = pages * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
                const struct rlimit r{limit, limit};
                ::setrlimit(RLIMIT_AS, &r);
            }
            const qsizetype desks = desks::OtherDesks(folder).size();
            const qsizetype years = carried::NextYearsOf(folder).size();
            return QStringLiteral("%1 desks, %2 years").arg(desks).arg(years);
        },
        10);
    EXPECT_EQ(said, QStringLiteral("0 desks, 0 years"));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
}

// A record that cannot be written (here the disk is full) is told once, at
// the login or at a renewal, and the desk works on; once there is room, the
// renewal writes it.
TEST_F(Desks, ARecordThatCannotBeWrittenIsToldOnce)
{
    desks::SetStaleAfter(std::chrono::milliseconds(200));
    const auto records = [&] { return QDir(folder).entryList({desks::RecordPrefix + u'*'}, QDir::Files | QDir::Hidden); };
    const auto renewals = [] {
        for (int i = 0; i < 10; ++i) {
            QThread::msleep(30);
            QCoreApplication::processEvents();
        }
    };
    boxes.answer(vb::vbOK);
    {
        const FileSizeLimit full(1);
        desks::LogIn(folder, QStringLiteral("Asha"));
        renewals();
    }
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Desks"));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("The record of this desk could not be written in the folder \"%1\"")
                                                 .arg(QDir::toNativeSeparators(folder)))
                && boxes.last().text.contains(QStringLiteral("will not wait for you")))
        << boxes.last().text.toStdString();
    renewals();
    ASSERT_EQ(records().size(), 1);   // written once there was room

    // The next login writes it; then it is gone and cannot be written again.
    desks::LogOut();
    desks::LogIn(folder, QStringLiteral("Asha"));
    ASSERT_EQ(records().size(), 1);
    QFile::remove(FileInFolder(folder, records().value(0)));
    boxes.answer(vb::vbOK);
    {
        const FileSizeLimit full(1);
        renewals();
        renewals();
    }
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("The record of this desk could not be written")));
    EXPECT_EQ(boxes.pending(), 0);
    desks::LogOut();
    EXPECT_TRUE(records().isEmpty());
}

// Whole-file work claimed while nobody is logged in names the system user
// the program runs as, also where no variable names it.
TEST_F(Desks, AClaimWhileNobodyIsLoggedInNamesTheSystemUser)
{
    session().CurrentUserName.clear();
    const struct passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    // As a desk started by a service has it: no user in its surroundings.
    const QByteArray user = qgetenv("USER");
    qunsetenv("USER");
    const desks::Claim claim(folder, QStringLiteral("carrying it forward"));
    qputenv("USER", user);
    const QString said = InAnotherProcess([&] { return refusal(folder); });
    EXPECT_TRUE(said.contains(QStringLiteral("the system user \"%1\" on the machine \"%2\" is carrying it forward")
                                  .arg(QString::fromLocal8Bit(pw->pw_name), desks::ThisMachine())))
        << said.toStdString();
}

} // namespace
