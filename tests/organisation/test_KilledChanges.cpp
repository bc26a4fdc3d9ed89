// Organisation changes killed at each of their steps: after the next start
// every organisation folder opens whole, the company list names exactly the
// folders that open, and each change is all there or not there at all.

#include "RollOverFixture.h"

#include "organisation/DatabaseInstall.h"
#include "organisation/frmChangeFinancialYear.h"
#include "organisation/frmChangeSession.h"
#include "organisation/frmCompanyMaster.h"
#include "organisation/frmCreateCompany.h"
#include "organisation/frmDeleteCompany.h"
#include "organisation/frmMapCompanyPath.h"
#include "organisation/modCarriedForward.h"
#include "organisation/modDesks.h"
#include "organisation/modPendingChanges.h"
#include "support/ForkAlone.h"
#include "support/KillSteps.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <functional>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

class KilledChanges : public RollOverTest {
protected:
    static QString comparable(const QString& folder)
    {
        const QString c = QFileInfo(folder).canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : c;
    }

    // The next start, then what must hold after any kill. Returns the names
    // (below the data root) of the organisation folders that open.
    QStringList nextStart()
    {
        resetConnections();
        pending::FinishInterruptedChanges();
        resetConnections();
        QStringList opened;
        WalkOrganisations(root, WalkFailures::PassOver, [&](const OrganisationRow& row) { opened << comparable(row.folder); });
        for (const QString& folder : opened)
            for (const QString& file : {OrganisationDatabaseName, ExaminationDatabaseName})
                EXPECT_TRUE(dao::IntegrityCheck(FileInFolder(folder, file))) << folder.toStdString() << " " << file.toStdString();
        QStringList registered;
        auto list = open(companyList());
        for (auto rs = list->OpenRecordset(QStringLiteral("Select Path From Company")); !rs->Eof(); rs->MoveNext())
            registered << comparable(rs->Fields(0).Value().toString());
        list.reset();
        opened.sort();
        registered.sort();
        EXPECT_EQ(registered, opened) << "the company list names exactly the folders that open";
        // Nothing half made is left in sight, nor any change noted.
        for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_FALSE(name.startsWith(QLatin1String("Data ")) && name.endsWith(QLatin1String(".new"))) << name.toStdString();
        EXPECT_TRUE(QDir(pending::MarkerFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QStringList names;
        for (const QString& folder : opened)
            names << QDir(comparable(root)).relativeFilePath(folder);
        return names;
    }

    void fillCreate(frmCreateCompany* w)
    {
        typeText(w->txtCompanyName, QStringLiteral("st. mary's CHURCH\r"));
        w->txtCity->setText(QStringLiteral("Madurai"));
        w->dtpStartDate->setValue(QDate(2024, 4, 1));
        w->dtpEndDate->setValue(QDate(2025, 3, 31));
    }

    // The rows of the copied masters in the new organisation: all the
    // source's (copied), or else one and the same set every time.
    QList<long> masterRows(const QString& db)
    {
        QList<long> rows;
        for (const char* table : {"Account", "AccountsGroup", "Users", "Position", "Options", "VoucherType", "Items"})
            rows << count(db, QStringLiteral("Select Count(*) From [%1]").arg(QString::fromLatin1(table)));
        rows << count(db, QStringLiteral("Select Count(*) From Account Where AccountID = 5001"));
        return rows;
    }

    // The claim a killed roll-over left in the old year is a dead desk's:
    // nothing waits for it, and the first look removes it.
    void expectNoClaimLeft()
    {
        EXPECT_TRUE(desks::OtherDesks(oldFolder).isEmpty());
        EXPECT_TRUE(QDir(oldFolder).entryList({QStringLiteral(".desk-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // Boxes scripted for the child are never shown in this process.
    void forgetScript() { boxes.clear(); }

    static QString setAsideFolder() { return FileInFolder(pending::MarkerFolder(), QStringLiteral("Set aside")); }

    // `files` (as filesBelow gives them) once the start has set every marker aside.
    static QStringList withMarkersSetAside(const QStringList& files)
    {
        QStringList moved;
        for (const QString& f : files)
            moved << (f.startsWith(QStringLiteral("Pending changes/")) ? QStringLiteral("Pending changes/Set aside/") + f.mid(16) : f);
        moved.sort();
        return moved;
    }

    // The files below `folder`, relative to it, sorted; the company list's
    // log aside.
    static QStringList filesBelow(const QString& folder)
    {
        QStringList found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QString f = QDir(folder).relativeFilePath(it.next()); !f.startsWith(QLatin1String("Rivaveved12.mdb-")))
                found << f;
        found.sort();
        return found;
    }

    // `work` in a child process, which then ends: 0 when it ended normally
    // and `work` said so.
    static int inAChild(const std::function<bool()>& work)
    {
        if (const long others = WaitUntilAlone(); others != 0) {
            ADD_FAILURE() << others << " other threads still run before the fork";
            return -1;
        }
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(work() ? 0 : 3);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The next start in a child process, answering `boxesShown` boxes: 0 when
    // it ended normally with those boxes shown and nothing else failing.
    int startInAChild(int boxesShown)
    {
        return inAChild([&] {
            boxes.clear();
            for (int i = 0; i < boxesShown; ++i)
                boxes.answer(vb::vbOK);
            pending::FinishInterruptedChanges();
            return boxes.pending() == 0 && int(boxes.boxes().size()) == boxesShown;
        });
    }

    // Another instance of the program, sharing this program folder: `work`
    // runs in a child process, which then runs on until end().
    class RunningInstance {
    public:
        explicit RunningInstance(const std::function<void()>& work)
        {
            if (const long others = WaitUntilAlone(); others != 0) {
                ADD_FAILURE() << others << " other threads still run before the fork";
                return;
            }
            int ready[2], go[2];
            if (::pipe(ready) != 0 || ::pipe(go) != 0)
                return;
            pid_ = ::fork();
            if (pid_ == 0) {
                ::close(ready[0]);
                ::close(go[1]);
                work();
                char c = 1;
                [[maybe_unused]] auto n = ::write(ready[1], &c, 1);
                n = ::read(go[0], &c, 1);   // until the parent ends it
                ::_exit(0);
            }
            ::close(ready[1]);
            ::close(go[0]);
            goFd_ = go[1];
            char c = 0;
            [[maybe_unused]] auto n = ::read(ready[0], &c, 1);
            ::close(ready[0]);
        }
        ~RunningInstance() { end(); }
        RunningInstance(const RunningInstance&) = delete;
        RunningInstance& operator=(const RunningInstance&) = delete;

        bool runs() const { return pid_ > 0 && goFd_ >= 0; }
        // Its process ends and is gone.
        void end()
        {
            if (goFd_ < 0)
                return;
            ::close(goFd_);
            goFd_ = -1;
            ::waitpid(pid_, nullptr, 0);
        }

    private:
        pid_t pid_ = -1;
        int goFd_ = -1;
    };

    // `change` noted by a process that a kill then ended.
    static void notedByAKilledRun(const pending::Change& change)
    {
        ASSERT_EQ(inAChild([&] { return !pending::Note(change).isEmpty(); }), 0);
    }

    // In the child: the roll-overs repaint their bar at once, and a paint
    // after the fork would wait on drawing threads the child does not have.
    static void paintNothing()
    {
        struct NoPaint : QObject {
            bool eventFilter(QObject*, QEvent* e) override
            {
                return e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest;
            }
        };
        qApp->installEventFilter(new NoPaint);
    }
};

// Killed anywhere, then started again: no organisation or a whole one; and
// where none was made, the same again makes it as an uninterrupted run does.
TEST_F(KilledChanges, CreateLeavesNoOrganisationOrAWholeRegisteredOneAndCreatesItAgain)
{
    frmCreateCompany* w = nullptr;
    int none = 0;
    auto expectCreated = [&] {
        const QString db = FileInFolder(root + QStringLiteral("/Data 1"), OrganisationDatabaseName);
        EXPECT_EQ(value(db, QStringLiteral("Select CompanyName From Company")).toString(), QStringLiteral("St. Mary's Church"));
        EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From FinancialYear")), 1);
        for (const QString& file : {db, FileInFolder(root + QStringLiteral("/Data 1"), ExaminationDatabaseName)})
            EXPECT_EQ(count(file, QStringLiteral("Select Count(*) From Account Where AccountID = 990")), 1);
        EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company Where CompanyID = 1")), 1);
        EXPECT_EQ(QDir(root + QStringLiteral("/Data 1")).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{OrganisationDatabaseName, ExaminationDatabaseName}));
    };
    forEachKill(
        [&] {
            clearAll();
            w = openWindow<frmCreateCompany>("frmCreateCompany");
            fillCreate(w);
        },
        [&] {
            click(w->cmdAdd);
            settle();
        },
        [&](const KillRun& run) {
            const QStringList opened = nextStart();
            if (opened.isEmpty()) {
                EXPECT_FALSE(run.finished);
                EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
                ++none;
                w->Unload();
                auto* again = openWindow<frmCreateCompany>("frmCreateCompany");
                fillCreate(again);
                click(again->cmdAdd);
                settle();
                EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join('|').toStdString();
                ASSERT_EQ(nextStart(), QStringList{QStringLiteral("Data 1")});
                expectCreated();
                return;
            }
            ASSERT_EQ(opened, QStringList{QStringLiteral("Data 1")});
            expectCreated();
        });
    EXPECT_GE(none, 1);
}

// Created with the masters of another organisation: after a kill the new
// organisation is not there at all or holds all of them; and where it is
// not there, the same again makes it under the same folder, nothing left over.
TEST_F(KilledChanges, CopiedMastersAreAllThereOrNoOrganisationAndTheCopyAgainFinishes)
{
    frmCreateCompany* w = nullptr;
    QString source, sourceDb;
    int none = 0;
    auto create = [&](frmCreateCompany* window) {
        fillCreate(window);
        window->chkCopyMasters->setChecked(true);
        window->txtCompany->setText(source);
    };
    auto expectCopied = [&](const QStringList& opened) {
        ASSERT_EQ(opened, (QStringList{QStringLiteral("Data 4"), QStringLiteral("Source")}));
        EXPECT_EQ(masterRows(FileInFolder(root + QStringLiteral("/Data 4"), OrganisationDatabaseName)), masterRows(sourceDb));
        EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 2);
    };
    forEachKill(
        [&] {
            clearAll();
            source = makeOrganisation(QStringLiteral("Source"), QStringLiteral("Source"), 3);
            sourceDb = FileInFolder(source, OrganisationDatabaseName);
            execute(sourceDb, QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) "
                                             "Values (5001, 'Copied Party', 16, 5000, 'C')"));
            execute(sourceDb, QStringLiteral("Delete From Users"));
            for (int i = 1; i <= 3; ++i)
                execute(sourceDb, QStringLiteral("Insert Into Users (UserID, UserName, UserPosition) Values (?, ?, 'Clerk')"),
                        {i, QStringLiteral("user%1").arg(i)});
            w = openWindow<frmCreateCompany>("frmCreateCompany");
            create(w);
        },
        [&] {
            click(w->cmdAdd);
            settle();
        },
        [&](const KillRun& run) {
            const QStringList opened = nextStart();
            if (opened.size() == 1) {
                EXPECT_EQ(opened, QStringList{QStringLiteral("Source")});
                EXPECT_FALSE(run.finished);
                ++none;
                w->Unload();
                auto* again = openWindow<frmCreateCompany>("frmCreateCompany");
                create(again);
                click(again->cmdAdd);
                settle();
                EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join('|').toStdString();
                expectCopied(nextStart());
                EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                          (QStringList{QStringLiteral("Data 4"), QStringLiteral("Source")}));
                return;
            }
            expectCopied(opened);
        });
    forgetScript();
    EXPECT_GE(none, 2);
}

// A roll-over killed anywhere: the old year as it was, and either no new
// year or the whole new one, entered in the company list.
TEST_F(KilledChanges, ChangeFinancialYearLeavesTheOldYearAloneOrBothWholeAndRollsOverAgain)
{
    frmChangeFinancialYear* w = nullptr;
    QList<QVariantMap> oldAccounts;
    QList<QList<QVariantMap>> newAccounts;
    forEachKill(
        [&] {
            clearAll();
            makeOldYear();
            makeBooks();
            oldAccounts = rowsOf(oldDb, QStringLiteral("Account"));
            w = openAndPick<frmChangeFinancialYear>("frmChangeFinancialYear");
            boxes.answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
        },
        [&] {
            paintNothing();
            click(w->cmdCreateCompany);
            settle();
        },
        [&](const KillRun& run) {
            const QStringList opened = nextStart();
            expectNoClaimLeft();
            EXPECT_EQ(rowsOf(oldDb, QStringLiteral("Account")), oldAccounts);
            if (opened.size() == 1) {
                EXPECT_EQ(opened, QStringList{QStringLiteral("Data 1")});
                EXPECT_FALSE(run.finished);
                // The same again, answered as the first time.
                w->Unload();
                settle();
                auto* again = openAndPick<frmChangeFinancialYear>("frmChangeFinancialYear");
                click(again->cmdCreateCompany);
                settle();
                EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("Financial Year Changed Successfully")});
                ASSERT_EQ(nextStart(), (QStringList{QStringLiteral("Data 1"), QStringLiteral("Data 2")}));
                EXPECT_EQ(rowsOf(oldDb, QStringLiteral("Account")), oldAccounts);
                newAccounts << rowsOf(newDb(), QStringLiteral("Account"));
                return;
            }
            ASSERT_EQ(opened, (QStringList{QStringLiteral("Data 1"), QStringLiteral("Data 2")}));
            newAccounts << rowsOf(newDb(), QStringLiteral("Account"));
            EXPECT_EQ(value(newDb(), QStringLiteral("Select StartDate From FinancialYear")).toDateTime().date(), QDate(2024, 4, 1));
            if (run.finished)
                for (const auto& accounts : newAccounts)
                    EXPECT_EQ(accounts, newAccounts.back());
        });
    forgetScript();
    EXPECT_GE(newAccounts.size(), 2);   // the kill after the rename, and the end
}

TEST_F(KilledChanges, ChangeSessionLeavesTheOldSessionAloneOrBothWholeAndRollsOverAgain)
{
    frmChangeSession* w = nullptr;
    int both = 0;
    QList<QList<QVariantMap>> classes;
    forEachKill(
        [&] {
            clearAll();
            makeOldYear(QStringLiteral("St Mark School"));
            sql(QStringLiteral("Insert Into Class (ClassID, ClassName) Values (1, 'I')"));
            sql(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, ClassID, ClassName)"
                               " Values (2011, 'Student 11', 97, 0, 'D', 1, 'I')"));
            w = openAndPick<frmChangeSession>("frmChangeSession");
            boxes.answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
        },
        [&] {
            paintNothing();
            click(w->cmdCreateCompany);
            settle();
        },
        [&](const KillRun& run) {
            const QStringList opened = nextStart();
            expectNoClaimLeft();
            if (opened.size() == 1) {
                EXPECT_EQ(opened, QStringList{QStringLiteral("Data 1")});
                EXPECT_FALSE(run.finished);
                w->Unload();
                settle();
                auto* again = openAndPick<frmChangeSession>("frmChangeSession");
                click(again->cmdCreateCompany);
                settle();
                EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("Financial Year Changed Successfully")});
                ASSERT_EQ(nextStart(), (QStringList{QStringLiteral("Data 1"), QStringLiteral("Data 2")}));
                classes << rowsOf(newDb(), QStringLiteral("Class"));
                return;
            }
            ASSERT_EQ(opened, (QStringList{QStringLiteral("Data 1"), QStringLiteral("Data 2")}));
            classes << rowsOf(newDb(), QStringLiteral("Class"));
            EXPECT_EQ(classes.back().size(), 1);
            EXPECT_EQ(value(newDb(), QStringLiteral("Select CompanyName From Company")).toString(), QStringLiteral("St Mark School"));
            ++both;
            if (run.finished)
                for (const auto& c : classes)
                    EXPECT_EQ(c, classes.back());
        });
    forgetScript();
    EXPECT_GE(both, 2);
}

// Left by a run that ended before it could note itself: the next start
// removes it; one that another desk sharing the data root is filling stays,
// and so does one holding what the program does not put there.
TEST_F(KilledChanges, AStagingFolderNoChangeNamesGoesAtTheNextStart)
{
    makeOldYear();
    const QString stage = root + QStringLiteral("/Data 2.new");
    QDir().mkpath(stage);
    QFile::copy(FileInFolder(oldFolder, OrganisationDatabaseName), FileInFolder(stage, OrganisationDatabaseName));
    const QString kept = root + QStringLiteral("/Notes.new");
    QDir().mkpath(kept);
    const QString users = root + QStringLiteral("/Data 4.new");
    QDir().mkpath(users);
    writeBytes(users + QStringLiteral("/picture.jpg"), "a picture");
    // Another desk's, claimed by it and noted in its own program folder.
    pending::Change other;
    other.folder = root + QStringLiteral("/Data 3");
    other.stage = pending::StageOf(other.folder);
    pending::MakeStage(other);
    pending::FinishInterruptedChanges();
    EXPECT_FALSE(QFileInfo::exists(stage));
    EXPECT_TRUE(QFileInfo::exists(kept));   // not a name of ours
    EXPECT_TRUE(QFileInfo::exists(other.stage));
    EXPECT_EQ(bytes(users + QStringLiteral("/picture.jpg")), "a picture");
    QDir(other.stage).removeRecursively();
    QDir(users).removeRecursively();
    EXPECT_EQ(nextStart(), QStringList{QStringLiteral("Data 1")});
}

// Beside the books the program keeps the records of the desks logged in
// (one that died leaves its record) and the note of a year carried forward,
// each also as a kill leaves it half written. A deletion the next start
// finishes takes them with the folder, and a staging folder holding them
// goes, named by a marker or not.
TEST_F(KilledChanges, TheDesksRecordsAndTheCarriedForwardNoteGoWithTheFolderAtTheNextStart)
{
    auto besideTheBooks = [&](const QString& folder) {
        const QString record = desks::WriteRecord(
            folder, {QStringLiteral("Mary"), QStringLiteral("another desk"), 4242, day(2024, 5, 2), QStringLiteral("logged in to it")});
        QFile f(record);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));   // renewed no more
        f.close();
        QFile::copy(record, record + QStringLiteral(".tmp"));
        carried::NoteCarriedForward(folder, {root + QStringLiteral("/Data 9"), day(2024, 4, 1), day(2025, 3, 31)});
        QFile::copy(FileInFolder(folder, carried::NoteName), FileInFolder(folder, carried::NoteName + QStringLiteral(".tmp")));
    };
    auto stageOf = [&](const QString& relative) {
        const QString stage = root + u'/' + relative;
        QDir().mkpath(stage);
        QFile::copy(baseDatabase(), FileInFolder(stage, OrganisationDatabaseName));
        besideTheBooks(stage);
        return stage;
    };
    const struct {
        const char* what;
        std::function<QString()> leave;   // the folder a kill leaves
    } cases[] = {
        {"an organisation being deleted",
         [&] {
             const QString folder = makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Doomed"), 2);
             besideTheBooks(folder);
             pending::Change change;
             change.kind = pending::Change::Kind::DeleteOrganisation;
             change.folder = folder;
             change.registerId = 2;
             notedByAKilledRun(change);
             open(companyList())->Execute(QStringLiteral("Delete From Company Where CompanyID = 2"));   // its first step taken
             return folder;
         }},
        {"a new organisation's staging folder",
         [&] {
             pending::Change change;
             change.folder = root + QStringLiteral("/Data 3");
             change.stage = pending::StageOf(change.folder);
             change.columns = QStringList{QStringLiteral("CompanyID"), QStringLiteral("Path")};
             change.values = QVariantList{3.0, change.folder};
             notedByAKilledRun(change);
             pending::MakeStage(change);
             return stageOf(QStringLiteral("Data 3.new"));
         }},
        {"a staging folder no marker names", [&] { return stageOf(QStringLiteral("Data 4.new")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearAll();
        makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Kept"), 1);
        const QString folder = c.leave();
        resetConnections();
        EXPECT_EQ(startInAChild(0), 0);
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(nextStart(), QStringList{QStringLiteral("Data 1")});
    }
}

// A change another instance of the program is making, sharing this program
// folder (a new organisation half filled, a marker still being written, a
// deletion, an install with its copies staged; a change of another machine
// whose time is renewed), or a deletion a kill left in a folder a desk has
// logged in to since: the next start leaves it as it is, and so does it with
// a change a kill left in the same folder. Once that process or desk has
// gone, the next start finishes it as a kill leaves it.
TEST_F(KilledChanges, AChangeAnotherInstanceIsMakingIsLeftToItUntilItHasGone)
{
    using Kind = pending::Change::Kind;
    std::unique_ptr<RunningInstance> instance;
    // Its register row gone: the step the user sees was taken.
    auto deletion = [&] {
        pending::Change change;
        change.kind = Kind::DeleteOrganisation;
        change.folder = makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Doomed"), 2);
        change.registerId = 2;
        open(companyList())->Execute(QStringLiteral("Delete From Company Where CompanyID = 2"));
        return change;
    };
    auto endInstance = [&] { instance->end(); };
    auto deleted = [&] {
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Data 2")));
        EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company Where CompanyID = 2")), 0);
    };
    const QString staged = FileInFolder(root + QStringLiteral("/Data 1"), OrganisationDatabaseName) + InstallingSuffix;
    QString marker, record;
    const struct {
        const char* what;
        std::function<void()> lay;
        std::function<void()> gone;
        std::function<void()> finished;
    } cases[] = {
        {"a new organisation, with a marker being written",
         [&] {
             instance = std::make_unique<RunningInstance>([&] {
                 pending::Change change;
                 change.folder = root + QStringLiteral("/Data 3");
                 change.stage = pending::StageOf(change.folder);
                 change.columns = QStringList{QStringLiteral("CompanyID"), QStringLiteral("Path")};
                 change.values = QVariantList{3.0, change.folder};
                 const QString noted = pending::Note(change);
                 pending::MakeStage(change);
                 QFile::copy(baseDatabase(), FileInFolder(change.stage, OrganisationDatabaseName));
                 writeBytes(FileInFolder(pending::MarkerFolder(), u'.' + QFileInfo(noted).fileName() + QStringLiteral(".tmp")), "half");
             });
         },
         endInstance, [] {}},
        {"a deletion",
         [&] {
             const pending::Change change = deletion();
             instance = std::make_unique<RunningInstance>([&] { pending::Note(change); });
         },
         endInstance, deleted},
        {"an install, and one a kill left in the same folder",
         [&] {
             pending::Change change;
             change.kind = Kind::InstallDatabases;
             change.folder = root + QStringLiteral("/Data 1");
             notedByAKilledRun(change);
             instance = std::make_unique<RunningInstance>([&] {
                 pending::Note(change);
                 QFile::copy(baseDatabase(), staged);
             });
         },
         endInstance, [&] { EXPECT_FALSE(QFileInfo::exists(staged)); }},
        {"another machine's deletion",
         [&] {
             pending::Change change = deletion();
             change.machine = QStringLiteral("another desk");
             change.process = 4242;
             marker = pending::Note(change);
         },
         [&] {
             QFile f(marker);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-desks::StaleAfter().count() / 1000 - 60),
                                       QFileDevice::FileModificationTime));   // renewed no more
         },
         deleted},
        {"a deletion a kill left, in a folder a desk has logged in to since",
         [&] {
             const pending::Change change = deletion();
             notedByAKilledRun(change);
             record = desks::WriteRecord(change.folder, {QStringLiteral("Mary"), desks::ThisMachine(), qint64(::getpid()),
                                                         QDateTime::currentDateTimeUtc(), QStringLiteral("logged in to it")});
         },
         [&] { QFile::remove(record); }, deleted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearAll();
        makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Kept"), 1);
        c.lay();
        const QStringList files = filesBelow(programFolder.path());
        const long rows = count(companyList(), QStringLiteral("Select Count(*) From Company"));
        resetConnections();
        EXPECT_EQ(startInAChild(0), 0);
        EXPECT_EQ(filesBelow(programFolder.path()), files);
        EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), rows);
        c.gone();
        nextStart();
        c.finished();
        instance.reset();
    }
}

// A marker is read before anything is done by it: a damaged one, one of
// another format, or one naming a column that is not the company list's, is
// set aside once, with a word, and changes nothing.
TEST_F(KilledChanges, AMarkerThatIsNotWholeOrNotOursIsSetAsideAndDoesNothing)
{
    const QString folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Kept"));
    pending::Change change;
    change.folder = folder;
    change.stage = pending::StageOf(folder);
    change.columns = QStringList{QStringLiteral("CompanyID"), QStringLiteral("Path")};
    change.values = QVariantList{1, folder};
    const QByteArray whole = bytes(pending::Note(change));
    change.columns[0] = QStringLiteral("CompanyID) Select 1, 1 Union Select (1");
    const QByteArray foreignColumn = bytes(pending::Note(change));
    QDir(pending::MarkerFolder()).removeRecursively();
    QDir().mkpath(pending::MarkerFolder());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut short", whole.left(whole.size() - 3)},
        {"another format", QByteArray("XXXX") + whole.mid(4)},
        {"a foreign column", foreignColumn},
        {"a byte more", whole + QByteArray(1, '\0')},
    };
    const QString marker = FileInFolder(pending::MarkerFolder(), QStringLiteral("1-1.change"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(setAsideFolder()).removeRecursively();
        writeBytes(marker, c.bytes);
        resetConnections();
        boxes.answer(vb::vbOK);
        pending::FinishInterruptedChanges();
        EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("\"1-1.change\": it does not read as this program writes its notes")))
            << boxes.last().text.toStdString();
        EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 0);
        EXPECT_FALSE(QFile::exists(marker));
        EXPECT_EQ(bytes(FileInFolder(setAsideFolder(), QStringLiteral("1-1.change"))), c.bytes);
        EXPECT_TRUE(QFile::exists(FileInFolder(folder, OrganisationDatabaseName)));
        // Once: the next start has nothing to say.
        pending::FinishInterruptedChanges();
        EXPECT_EQ(boxes.boxes().size(), 1);
        boxes.clear();
    }
    // Whole, it registers the folder it names; so does one an older version
    // wrote, which names no process: a kill left it.
    writeBytes(marker, whole);
    EXPECT_EQ(nextStart(), QStringList{QStringLiteral("Data 1")});
    execute(companyList(), QStringLiteral("Delete From Company"));
    QByteArray older;
    {
        QDataStream out(&older, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        change.columns[0] = QStringLiteral("CompanyID");
        out << quint32(0x50434847) << qint32(1) << qint32(change.kind) << change.folder << change.stage << change.columns
            << change.values << change.registerId;
    }
    writeBytes(marker, older);
    EXPECT_EQ(startInAChild(0), 0);
    EXPECT_EQ(nextStart(), QStringList{QStringLiteral("Data 1")});
}

// Markers in the program's own format that name folders which are none of
// its organisations': the next start removes nothing there, says so once,
// and sets them aside.
TEST_F(KilledChanges, AMarkerNamingAFolderThatIsNoOrganisationsRemovesNothing)
{
    makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Kept"), 1);
    const QString other = makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Other"), 2);
    auto place = [&](const QString& file, const QByteArray& data) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        writeBytes(file, data);
    };
    auto books = [&](const QString& folder) {
        QDir().mkpath(folder);
        QFile::copy(baseDatabase(), FileInFolder(folder, OrganisationDatabaseName));
    };
    // A letter and a copy of the books; a picture beside a folder; a file
    // named as a restore's unpacked backup; the user's folder behind a link
    // named as an organisation; a staging folder's name over a picture.
    place(root + QStringLiteral("/Letters/letter.txt"), "Dear all");
    books(root + QStringLiteral("/Letters"));
    place(root + QStringLiteral("/Photos.new/picture.jpg"), "a picture");
    place(root + QStringLiteral("/Drafts/") + UnpackedName, "a draft");
    const QString elsewhere = programFolder.file(QStringLiteral("Elsewhere"));
    place(elsewhere + QStringLiteral("/letter.txt"), "Dear all");
    books(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere, root + QStringLiteral("/Data 5")));
    place(root + QStringLiteral("/Data 6.new/picture.jpg"), "a picture");

    using Kind = pending::Change::Kind;
    auto marker = [&](Kind kind, const QString& relative, double registerId = 0) {
        pending::Change c;
        c.kind = kind;
        c.folder = root + u'/' + relative;
        c.registerId = registerId;
        if (kind == Kind::NewOrganisation) {
            c.stage = pending::StageOf(c.folder);
            c.columns = QStringList{QStringLiteral("CompanyID"), QStringLiteral("CompanyName"), QStringLiteral("Path")};
            c.values = QVariantList{9.0, QStringLiteral("Planted"), c.folder};
        }
        pending::Note(c);
    };
    marker(Kind::DeleteOrganisation, QStringLiteral("Letters"));
    marker(Kind::NewOrganisation, QStringLiteral("Photos"));
    marker(Kind::InstallDatabases, QStringLiteral("Drafts"));
    marker(Kind::DeleteOrganisation, QStringLiteral("Data 5"));
    marker(Kind::InstallDatabases, QStringLiteral("Data 5"));
    marker(Kind::NewOrganisation, QStringLiteral("Data 6"));
    marker(Kind::DeleteOrganisation, QStringLiteral("Data 1"), 2);   // the row of another organisation
    const QStringList files = filesBelow(programFolder.path());

    resetConnections();
    boxes.answer(vb::vbOK);
    pending::FinishInterruptedChanges();
    ASSERT_EQ(boxes.boxes().size(), 1);
    const QString word = boxes.last().text;
    EXPECT_EQ(word.count(QStringLiteral("which this program cannot tell is one of its organisations")), 6) << word.toStdString();
    EXPECT_TRUE(word.contains(QStringLiteral("its staging folder \"%1\" holds what this program did not put there")
                                  .arg(QDir::toNativeSeparators(root + QStringLiteral("/Data 6.new")))))
        << word.toStdString();
    EXPECT_EQ(QDir(setAsideFolder()).entryList(QDir::Files).size(), 7);
    EXPECT_TRUE(QDir(pending::MarkerFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Every file stays where it was, the markers aside.
    const QStringList expected = withMarkersSetAside(files);
    EXPECT_EQ(filesBelow(programFolder.path()), expected);
    EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 2);
    EXPECT_TRUE(QFile::exists(FileInFolder(other, OrganisationDatabaseName)));
    // Once, and not again at every start.
    pending::FinishInterruptedChanges();
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(filesBelow(programFolder.path()), expected);
    forgetScript();
}

// A marker built to break the reading of it, under the size of one: a list
// nested a hundred thousand deep, a count of billions. Started in a child,
// the start ends normally, and sets it aside once.
TEST_F(KilledChanges, AMarkerThatCannotBeReadWithoutBoundsIsSetAsideAtTheFirstStart)
{
    auto head = [&](QDataStream& out) {
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(0x50434847) << qint32(1) << qint32(1) << root + QStringLiteral("/Data 1") << QString() << QStringList();
    };
    QByteArray nested;
    {
        QDataStream out(&nested, QIODevice::WriteOnly);
        head(out);
        out << quint32(1);
        for (int i = 0; i < 110000; ++i)
            out << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
        out << quint32(QMetaType::Int) << qint8(0) << qint32(1) << 0.0;
    }
    QByteArray counted;
    {
        QDataStream out(&counted, QIODevice::WriteOnly);
        head(out);
        out << quint32(0x7FFFFFF0) << quint32(QMetaType::Double) << qint8(0) << 1.0 << 0.0;
    }
    ASSERT_LT(nested.size(), 1 << 20);
    for (const auto& [what, data] : {std::pair{"nested", nested}, std::pair{"counted", counted}}) {
        SCOPED_TRACE(what);
        clearAll();
        const QString folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Kept"), 1);
        QDir().mkpath(pending::MarkerFolder());
        const QString marker = FileInFolder(pending::MarkerFolder(), QStringLiteral("7-1.change"));
        writeBytes(marker, data);
        resetConnections();
        EXPECT_EQ(startInAChild(1), 0);
        EXPECT_FALSE(QFile::exists(marker));
        EXPECT_TRUE(QFile::exists(FileInFolder(setAsideFolder(), QStringLiteral("7-1.change"))));
        EXPECT_TRUE(QFile::exists(FileInFolder(folder, OrganisationDatabaseName)));
        EXPECT_EQ(startInAChild(0), 0);
    }
}

TEST_F(KilledChanges, DeleteLeavesTheOrganisationWholeAndListedOrGoneAndDeletesItAgain)
{
    frmDeleteCompany* w = nullptr;
    QString doomed;
    int gone = 0, neverBegun = 0;
    auto fill = [&](frmDeleteCompany* window) {
        window->txtCompany->setText(doomed);
        window->txtCompanyID->setText(QStringLiteral("2"));
        typeText(window->txtPassword, QStringLiteral("tzw"));
    };
    forEachKill(
        [&] {
            clearAll();
            makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Kept"), 1);
            doomed = makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Doomed"), 2);
            w = openWindow<frmDeleteCompany>("frmDeleteCompany");
            fill(w);
            boxes.answer(QStringLiteral("Are you sure to delete the company\r\rThis Action will be irreversible"), vb::vbYes);
            boxes.answer(QStringLiteral("Company has been deleted successfully"), vb::vbOK);
        },
        [&] {
            click(w->cmdDelete);
            settle();
        },
        [&](const KillRun& run) {
            // Killed before its register row went, the deletion was never
            // begun: the next start sets its note aside, says so once and
            // deletes nothing.
            const bool noted = !QDir(pending::MarkerFolder()).entryList({QStringLiteral("*.change")}, QDir::Files).isEmpty();
            const bool listed = count(companyList(), QStringLiteral("Select Count(*) From Company Where CompanyID = 2")) > 0;
            boxes.clear();
            if (noted && listed)
                boxes.answer(vb::vbOK);
            const QStringList opened = nextStart();
            if (noted && listed) {
                ASSERT_EQ(boxes.messages().size(), 1);
                EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("which was never begun: its books are all there, and "
                                                                      "nothing of them has been deleted")))
                    << boxes.last().text.toStdString();
                EXPECT_EQ(opened, (QStringList{QStringLiteral("Data 1"), QStringLiteral("Data 2")}));
                ++neverBegun;
            }
            boxes.clear();
            boxes.answer(QStringLiteral("Are you sure to delete the company\r\rThis Action will be irreversible"), vb::vbYes);
            boxes.answer(QStringLiteral("Company has been deleted successfully"), vb::vbOK);
            if (opened == QStringList{QStringLiteral("Data 1")}) {
                EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Data 2")));
                ++gone;
                boxes.clear();
                return;
            }
            EXPECT_FALSE(run.finished);
            EXPECT_EQ(opened, (QStringList{QStringLiteral("Data 1"), QStringLiteral("Data 2")}));
            // The same again, answered as the first time.
            w->Unload();
            settle();
            auto* again = openWindow<frmDeleteCompany>("frmDeleteCompany");
            fill(again);
            click(again->cmdDelete);
            settle();
            EXPECT_EQ(boxes.messages(), (QStringList{QStringLiteral("Are you sure to delete the company\r\rThis Action will be irreversible"),
                                                     QStringLiteral("Company has been deleted successfully")}));
            EXPECT_EQ(nextStart(), QStringList{QStringLiteral("Data 1")});
            EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Data 2")));
        });
    forgetScript();
    EXPECT_GE(gone, 2);   // finished by the next start, and by the run itself
    EXPECT_GE(neverBegun, 1);
}

// A deletion noted as Note writes it (this machine, its process gone) whose
// visible step was never taken: its register row still names the folder,
// the row its number names has gone but another names the folder (one digit
// of the marker wrong), or a folder without a row still holds its books.
// The start deletes nothing (not the books, the examination database, the
// books kept before a restore, nor the row), sets the marker aside and says
// so, once. Once the row has gone, the start finishes the deletion, and the
// kept books stay with the folder: only the user removes them.
TEST_F(KilledChanges, ADeletionNeverBegunIsUndoneAtTheStartAndTheKeptBooksStay)
{
    using Kind = pending::Change::Kind;
    const struct {
        const char* what;
        const char* folder;
        int registerId;
    } cases[] = {
        {"its row naming its folder", "Data 2", 2},
        {"a number naming no row", "Data 2", 7},
        {"a folder without a row", "Data 3", 0},
    };
    const QString stamp = QStringLiteral(".before-restore-2024-05-02-101500");
    auto layOut = [&] {
        clearAll();
        makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Kept"), 1);
        const QString registered = makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Doomed"), 2);
        const QString unregistered = makeOrganisation(QStringLiteral("Data 3"), QStringLiteral("Unlisted"));
        for (const QString& folder : {registered, unregistered})
            for (const QString& file : {OrganisationDatabaseName, ExaminationDatabaseName})
                QFile::copy(baseDatabase(), FileInFolder(folder, file + stamp));
        EXPECT_EQ(KeptBooksIn(registered).size(), 1);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        layOut();
        pending::Change change;
        change.kind = Kind::DeleteOrganisation;
        change.folder = root + u'/' + QLatin1String(c.folder);
        change.registerId = c.registerId;
        notedByAKilledRun(change);
        const QStringList files = filesBelow(programFolder.path());
        resetConnections();
        boxes.answer(vb::vbOK);
        pending::FinishInterruptedChanges();
        ASSERT_EQ(boxes.messages().size(), 1);
        EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("it notes the deletion of the organisation in \"%1\", which was never "
                                                              "begun: its books are all there, and nothing of them has been deleted")
                                                   .arg(QDir::toNativeSeparators(change.folder))))
            << boxes.last().text.toStdString();
        EXPECT_EQ(filesBelow(programFolder.path()), withMarkersSetAside(files));
        EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 2);
        pending::FinishInterruptedChanges();
        EXPECT_EQ(boxes.messages().size(), 1);
        boxes.clear();
    }

    // Begun: the row went, then a kill.
    layOut();
    const QString doomed = root + QStringLiteral("/Data 2");
    pending::Change change;
    change.kind = Kind::DeleteOrganisation;
    change.folder = doomed;
    change.registerId = 2;
    notedByAKilledRun(change);
    open(companyList())->Execute(QStringLiteral("Delete From Company Where CompanyID = 2"));
    resetConnections();
    pending::FinishInterruptedChanges();
    EXPECT_TRUE(boxes.messages().isEmpty()) << boxes.messages().join(u'|').toStdString();
    EXPECT_TRUE(QDir(pending::MarkerFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(QDir(doomed).entryList(QDir::Files | QDir::Hidden),
              (QStringList{OrganisationDatabaseName + stamp, ExaminationDatabaseName + stamp}));
}

TEST_F(KilledChanges, MapPathLeavesTheOldPathOrTheNewAndMapsItAgain)
{
    frmMapCompanyPath* w = nullptr;
    const QString moved = root + QStringLiteral("/Moved/Data 1");
    int mapped = 0;
    auto fill = [&](frmMapCompanyPath* window) {
        window->txtCompanyName->setText(QStringLiteral("Kept"));
        window->txtCompany->setText(root + QStringLiteral("/Data 1"));
        window->txtCompanyID->setText(QStringLiteral("1"));
        window->txtPath->setText(moved);
    };
    forEachKill(
        [&] {
            clearAll();
            makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Kept"), 1);
            w = openWindow<frmMapCompanyPath>("frmMapCompanyPath");
            fill(w);
            boxes.answer(vb::vbYes);
            boxes.answer(QStringLiteral("Company has been mapped successfully"), vb::vbOK);
        },
        [&] {
            click(w->cmdMapPath);
            settle();
        },
        [&](const KillRun& run) {
            resetConnections();
            pending::FinishInterruptedChanges();
            resetConnections();
            EXPECT_TRUE(dao::IntegrityCheck(companyList()));
            const QString path = value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 1")).toString();
            EXPECT_TRUE(path == moved || path == root + QStringLiteral("/Data 1")) << path.toStdString();
            EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 1);
            if (path == moved)
                ++mapped;
            if (run.finished)
                EXPECT_EQ(path, moved);
            if (path == moved)
                return;
            w->Unload();
            settle();
            auto* again = openWindow<frmMapCompanyPath>("frmMapCompanyPath");
            fill(again);
            click(again->cmdMapPath);
            settle();
            ASSERT_EQ(boxes.messages().size(), 2);
            EXPECT_EQ(boxes.messages().back(), QStringLiteral("Company has been mapped successfully"));
            EXPECT_EQ(value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 1")).toString(), moved);
        });
    forgetScript();
    EXPECT_EQ(mapped, 1);
}

// A compaction (F7 in the organisation list) killed anywhere leaves the
// database whole, and F7 again compacts it with the same boxes, whatever
// copy the kill left beside it.
TEST_F(KilledChanges, CompactionKilledAnywhereIsDoneAgainWithTheSameBoxes)
{
    QString folder, file;
    QByteArray sparse;
    frmCompanyMaster* list = nullptr;
    const QStringList asked{QStringLiteral("Are you sure to refresh this company file"),
                            QStringLiteral("Company has been refreshed successfully")};
    auto answer = [&] { boxes.answer(asked[0], vb::vbYes).answer(asked[1], vb::vbOK); };
    forEachKill(
        [&] {
            clearAll();
            folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Kept"), 1);
            file = FileInFolder(folder, OrganisationDatabaseName);
            execute(file, QStringLiteral("Create Table Filler (T Memo)"));
            for (int i = 0; i < 50; ++i)
                execute(file, QStringLiteral("Insert Into Filler (T) Values (?)"), {QString(4000, QLatin1Char('x'))});
            execute(file, QStringLiteral("Drop Table Filler"));
            sparse = bytes(file);
            list = openWindow<frmCompanyMaster>("frmCompanyMaster");
            answer();
        },
        [&] {
            pressKey(list->LV1, Qt::Key_F7);
            settle();
        },
        [&](const KillRun& run) {
            EXPECT_EQ(nextStart(), QStringList{QStringLiteral("Data 1")});
            EXPECT_EQ(value(file, QStringLiteral("Select CompanyName From Company")).toString(), QStringLiteral("Kept"));
            if (run.finished)
                return;
            // The next start shows the list afresh; F7 again.
            list->Unload();
            settle();
            boxes.clear();
            answer();
            list = openWindow<frmCompanyMaster>("frmCompanyMaster");
            pressKey(list->LV1, Qt::Key_F7);
            settle();
            EXPECT_EQ(boxes.messages(), asked) << run.where;
            EXPECT_LT(QFileInfo(file).size(), sparse.size() - 100 * 1024);
            EXPECT_TRUE(dao::IntegrityCheck(file));
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                      (QStringList{OrganisationDatabaseName, ExaminationDatabaseName}));
        });
    forgetScript();
}

} // namespace
