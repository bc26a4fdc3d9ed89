// Whole-file work on an organisation another desk is logged in to: the
// restore, Restore Kept Books, the roll-overs, the compaction, Remove Null,
// the delete and the map path each refuse, naming that desk, and change
// nothing; once that desk has logged out, or its record is no longer renewed
// (it died), each goes ahead. Each claims the organisation from its first
// step to before its last box, and the number of a new organisation is
// claimed against the other desks.

#include "RollOverFixture.h"

#include "organisation/clsHuffman.h"
#include "organisation/frmChangeFinancialYear.h"
#include "organisation/frmChangeSession.h"
#include "organisation/frmCompanyMaster.h"
#include "organisation/frmCreateCompany.h"
#include "organisation/frmDeleteCompany.h"
#include "organisation/frmMapCompanyPath.h"
#include "organisation/frmRemoveNull.h"
#include "organisation/frmRestore.h"
#include "organisation/modDesks.h"
#include "organisation/modPendingChanges.h"
#include "platform/sys/KillSteps.h"
#include "support/OwnDeskRecords.h"

#include <QListWidget>

#include <functional>

#include <unistd.h>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

class WholeFileWork : public RollOverTest {
protected:
    void SetUp() override
    {
        RollOverTest::SetUp();
        sys::SetSetting(QStringLiteral("MaintenancePassword"), QString());
    }

    QString moved() const { return root + QStringLiteral("/Moved"); }

    // What this process's claims on `folder` say it does.
    static QStringList ownClaims(const QString& folder) { return OwnDeskRecords(folder); }

    static QStringList ownRecordsBeingWritten(const QString& folder)
    {
        return QDir(folder).entryList({desks::RecordPrefix + QStringLiteral("*-%1-*.tmp").arg(::getpid())},
                                      QDir::Files | QDir::Hidden);
    }

    // One whole-file operation, driven through its window.
    struct Work {
        const char* work;
        const char* doing;     // what its claim says
        const char* refusal;   // what its refusal says it cannot be
        QList<int> asked;      // the answers of the boxes before its first check
        QList<int> ahead;      // ... of all its boxes when it goes ahead
        // Whether the claim is held while each of those boxes is up: none
        // before the first check, every one after it but the last.
        QList<bool> claimedAtBoxes;
        std::function<void()> prepare;
        std::function<void()> start;
        std::function<bool()> done;
    };

    // Every operation that replaces, rewrites or removes an organisation's
    // files whole, or moves where it lies.
    QList<Work> works()
    {
        const QString backup = programFolder.file(QStringLiteral("morning.bk"));
        const QString savedSince = QStringLiteral("Select Count(*) From Voucher Where VoucherID = 7");
        // A receipt saved at the other desk since the morning's backup.
        const auto savedAfterTheBackup = [this, backup] {
            clsHuffman().EncodeFile(oldDb, backup);
            sql(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (7, 'Receipt', 7, ?)"),
                {day(2023, 6, 1)});
        };
        const auto restoreWindow = [this] {
            restore = openWindow<frmRestore>("frmRestore");
            pickFirst(restore->cmdSelectCompany);
        };
        return {
            {"restore", "restoring it", "cannot be restored", {}, {}, {},
             [=, this] {
                 savedAfterTheBackup();
                 restoreWindow();
                 restore->Dir1->setPath(programFolder.path());
                 ASSERT_TRUE(restore->File1->selectFile(QFileInfo(backup).fileName()));
                 click(restore->File1->viewport(), restore->File1->visualItemRect(restore->File1->currentItem()).center());
             },
             [this] { click(restore->cmdRestore); },
             [=, this] { return count(oldDb, savedSince) == 0; }},
            {"Restore Kept Books", "restoring it", "cannot be restored", {}, {}, {},
             [=, this] {
                 savedAfterTheBackup();
                 clsHuffman codec;
                 ASSERT_TRUE(RestoreOrganisationFiles(codec, backup, oldFolder, {}));
                 ASSERT_EQ(count(oldDb, savedSince), 0);
                 restoreWindow();
                 ASSERT_EQ(restore->lstKept->count(), 1);
                 restore->lstKept->setCurrentRow(0);
             },
             [this] { click(restore->cmdRestoreKept); },
             [=, this] { return count(oldDb, savedSince) == 1; }},
            {"roll-over", "carrying it forward", "cannot be carried forward", {}, {vb::vbOK}, {false},
             [this] { rollOver = openAndPick<frmChangeFinancialYear>("frmChangeFinancialYear"); },
             [this] { click(rollOver->cmdCreateCompany); },
             [this] { return QFile::exists(newDb()); }},
            {"session roll-over", "carrying it forward", "cannot be carried forward", {}, {vb::vbOK}, {false},
             [this] { sessionWindow = openAndPick<frmChangeSession>("frmChangeSession"); },
             [this] { click(sessionWindow->cmdCreateCompany); },
             [this] { return QFile::exists(newDb()); }},
            {"compaction", "refreshing it", "cannot be refreshed", {vb::vbYes}, {vb::vbYes, vb::vbOK}, {false, false},
             [this] { list = openWindow<frmCompanyMaster>("frmCompanyMaster"); },
             [this] { pressKey(list->LV1, Qt::Key_F7); },
             [this] { return boxes.messages().contains(QStringLiteral("Company has been refreshed successfully")); }},
            {"Remove Null", "repairing it", "cannot be repaired", {}, {vb::vbOK}, {false},
             [this] {
                 connections().OrganisationFolder = oldFolder;
                 maintenance = openWindow<frmRemoveNull>("frmRemoveNull");
             },
             [this] { click(maintenance->cmdRemoveNull); },
             [this] { return boxes.messages().contains(QStringLiteral("OK")); }},
            {"delete", "deleting it", "cannot be deleted", {}, {vb::vbYes, vb::vbOK}, {true, false},
             [this] {
                 deletion = openWindow<frmDeleteCompany>("frmDeleteCompany");
                 pickFirst(deletion->cmdSelectCompany);
                 typeText(deletion->txtPassword, QStringLiteral("tzw"));
             },
             [this] { click(deletion->cmdDelete); },
             [this] { return !QFileInfo::exists(oldFolder); }},
            {"map path", "mapping it to another path", "cannot be mapped to another path", {}, {vb::vbYes, vb::vbOK},
             {true, false},
             [this] {
                 map = openWindow<frmMapCompanyPath>("frmMapCompanyPath");
                 pickFirst(map->cmdSelectCompany);
                 map->txtPath->setText(moved());
             },
             [this] { click(map->cmdMapPath); },
             [this] {
                 return value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 1")).toString() == moved();
             }},
        };
    }

    frmRestore* restore = nullptr;
    frmChangeFinancialYear* rollOver = nullptr;
    frmChangeSession* sessionWindow = nullptr;
    frmCompanyMaster* list = nullptr;
    frmRemoveNull* maintenance = nullptr;
    frmDeleteCompany* deletion = nullptr;
    frmMapCompanyPath* map = nullptr;
};

// Each refuses under a desk logged in, naming it, with its own claim gone
// before the refusal waits for OK, and changes nothing. Once that desk has
// logged out, or its record is no longer renewed (it died), each goes ahead;
// a record no longer renewed is offered for removal first.
TEST_F(WholeFileWork, EachRefusesWhileAnotherDeskIsLoggedInAndGoesAheadOnceItIsGone)
{
    const struct {
        const char* desk;
        bool loggedOut;
        bool renewed;
        bool waits;
    } desks[] = {
        {"logged in", false, true, true},
        {"logged out", true, true, false},
        {"died, its record no longer renewed", false, false, false},
    };
    const auto staleAfter = desks::StaleAfter();
    desks::SetStaleAfter(std::chrono::seconds(2));
    for (const Work& c : works())
        for (const auto& d : desks) {
            SCOPED_TRACE(std::string(c.work) + ", the other desk " + d.desk);
            clearAll();
            makeOldYear();
            makeBooks();
            c.prepare();
            const QString record = desks::WriteRecord(oldFolder, {QStringLiteral("Asha"), QStringLiteral("DESK-A"), 4242,
                                                                  QDateTime::currentDateTimeUtc(), QStringLiteral("logged in to it")});
            if (!d.renewed) {
                QFile f(record);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                f.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime);
            }
            if (d.loggedOut)
                QFile::remove(record);
            const QByteArray before = bytes(oldDb);
            boxes.clear();
            QStringList claimedAtRefusal;
            if (d.waits) {
                for (int answer : c.asked)
                    boxes.answer(answer);
                boxes.answer(vb::vbOK, [&] { claimedAtRefusal = ownClaims(oldFolder); });
            } else {
                QList<int> answers = c.ahead;
                // The offer to remove the record, kept: it comes before the first check.
                if (!d.renewed)
                    answers.insert(c.asked.size(), vb::vbNo);
                for (int answer : answers)
                    boxes.answer(answer);
            }
            c.start();
            settle();
            EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(QLatin1Char('|')).toStdString();
            if (d.waits) {
                const QString said = boxes.boxes().isEmpty() ? QString() : boxes.last().text;
                EXPECT_TRUE(said.contains(QLatin1String(c.refusal)) && said.contains(QStringLiteral("the user \"Asha\""))
                            && said.contains(QStringLiteral("on the machine \"DESK-A\"")))
                    << said.toStdString();
                EXPECT_TRUE(claimedAtRefusal.isEmpty()) << claimedAtRefusal.join(u',').toStdString();
                EXPECT_FALSE(c.done());
                EXPECT_EQ(bytes(oldDb), before);
            } else {
                EXPECT_TRUE(c.done()) << boxes.messages().join(QLatin1Char('|')).toStdString();
                if (!d.renewed && !boxes.boxes().isEmpty())
                    EXPECT_TRUE(boxes.boxes()[c.asked.size()].text.contains(QStringLiteral("on the machine \"DESK-A\"")))
                        << boxes.messages().join(QLatin1Char('|')).toStdString();
            }
            QFile::remove(record);
            unloadAllWindows();
            settle();
        }
    desks::SetStaleAfter(staleAfter);
}

// Each claims the organisation, saying what it does, from its first step
// (before it touches a file) to its last, and lets the claim go before the
// box that ends it: another desk's login, and its clearing of what a kill
// left, wait only while the work runs.
TEST_F(WholeFileWork, EachClaimsTheOrganisationFromItsFirstStepToBeforeItsLastBox)
{
    for (const Work& c : works()) {
        SCOPED_TRACE(c.work);
        clearAll();
        makeOldYear();
        makeBooks();
        c.prepare();
        boxes.clear();
        const QStringList claim{QString::fromLatin1(c.doing)};
        QList<bool> claimedAtBoxes;
        for (int answer : c.ahead)
            boxes.answer(answer, [&] { claimedAtBoxes << (ownClaims(oldFolder) == claim); });
        // At each step but the claim's own record being put in place; a
        // folder deleted holds no claim, and needs none.
        QList<bool> claimed;
        sys::watchKillSteps([&](const char*) {
            if (!ownRecordsBeingWritten(oldFolder).isEmpty())
                return;
            claimed << (!QFileInfo::exists(oldFolder) || ownClaims(oldFolder) == claim);
        });
        c.start();
        settle();
        sys::watchKillSteps({});
        EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(c.done()) << boxes.messages().join(QLatin1Char('|')).toStdString();
        ASSERT_FALSE(claimed.isEmpty());
        EXPECT_FALSE(claimed.contains(false)) << "claimed at the steps " << ::testing::PrintToString(claimed);
        EXPECT_EQ(claimedAtBoxes, c.claimedAtBoxes) << boxes.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ownClaims(QFileInfo::exists(oldFolder) ? oldFolder : root).isEmpty());
        unloadAllWindows();
        settle();
    }
}

// A roll-over or a new organisation here, and another desk that takes the
// same free number at the same moment (its staging folder made, or its
// folder already put in place, once this desk has chosen the number and
// before it makes its folder): this one goes ahead under the next number,
// its folder, register row and identifier all of it, and the other desk's
// folder is left as it is.
TEST_F(WholeFileWork, ANumberAnotherDeskTakesMeanwhileLeavesThisOneTheNext)
{
    const QString taken = newFolder(2);
    const struct {
        const char* there;
        std::function<void()> take;
        QString left;   // what the other desk has there afterwards
    } others[] = {
        {"its staging folder made",
         [&] {
             pending::Change change;
             change.folder = taken;
             change.stage = pending::StageOf(taken);
             pending::MakeStage(change);
             ASSERT_TRUE(QFileInfo(change.stage).isDir());
         },
         FileInFolder(pending::StageOf(taken), pending::StageClaim)},
        {"its folder put in place",
         [&] {
             ASSERT_TRUE(QDir().mkpath(taken));
             ASSERT_TRUE(QFile::copy(baseDatabase(), FileInFolder(taken, OrganisationDatabaseName)));
         },
         FileInFolder(taken, OrganisationDatabaseName)},
    };
    const struct {
        const char* here;
        qsizetype boxesShown;
        std::function<void()> run;
    } works[] = {
        {"a roll-over", 1,
         [&] {
             auto* w = openAndPick<frmChangeFinancialYear>("frmChangeFinancialYear");
             ASSERT_NE(w, nullptr);
             boxes.answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
             click(w->cmdCreateCompany);
             settle();
         }},
        {"a new organisation", 0,
         [&] {
             auto* w = openWindow<frmCreateCompany>("frmCreateCompany");
             ASSERT_NE(w, nullptr);
             typeText(w->txtCompanyName, QStringLiteral("Grace Chapel"));
             click(w->cmdAdd);
             settle();
             EXPECT_TRUE(isOpen("frmSuperUser"));
         }},
    };
    for (const auto& work : works)
        for (const auto& other : others) {
            SCOPED_TRACE(std::string(work.here) + " here, the other desk with " + other.there);
            clearAll();
            makeOldYear();
            makeBooks();
            bool took = false;
            sys::watchKillSteps([&](const char*) {
                // This desk's note of its new organisation being written: its number is chosen.
                const QStringList noting =
                    QDir(pending::MarkerFolder()).entryList({QStringLiteral(".*.change.tmp")}, QDir::Files | QDir::Hidden);
                if (!took && !noting.isEmpty()) {
                    took = true;
                    other.take();
                }
            });
            work.run();
            sys::watchKillSteps({});
            EXPECT_TRUE(took);
            EXPECT_EQ(boxes.pending(), 0);
            EXPECT_EQ(boxes.boxes().size(), work.boxesShown) << messages().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(QFile::exists(newDb(3))) << messages().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 3")).toString(), newFolder(3));
            EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company Where CompanyID = 2")), 0);
            EXPECT_TRUE(QFile::exists(other.left));
            EXPECT_FALSE(QFileInfo::exists(pending::StageOf(newFolder(3))));
            EXPECT_TRUE(QDir(pending::MarkerFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
            unloadAllWindows();
            settle();
        }
}

} // namespace
