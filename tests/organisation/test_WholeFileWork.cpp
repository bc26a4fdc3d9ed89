// Whole-file work on an organisation another desk is logged in to: the
// restore, the roll-over, the compaction, Remove Null, the delete and the map
// path each refuse, naming that desk, and change nothing; once that desk has
// logged out, or its record is no longer renewed (it died), each goes ahead.
// Each claims the organisation for its whole length, and the number of a new
// organisation is claimed against the other desks.

#include "RollOverFixture.h"

#include "organisation/clsHuffman.h"
#include "organisation/frmChangeFinancialYear.h"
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
};

TEST_F(WholeFileWork, EachRefusesWhileAnotherDeskIsLoggedInAndGoesAheadOnceItIsGone)
{
    const QString backup = programFolder.file(QStringLiteral("morning.bk"));
    frmRestore* restore = nullptr;
    frmChangeFinancialYear* rollOver = nullptr;
    frmCompanyMaster* list = nullptr;
    frmRemoveNull* maintenance = nullptr;
    frmDeleteCompany* deletion = nullptr;
    frmMapCompanyPath* map = nullptr;
    const QString savedSince = QStringLiteral("Select Count(*) From Voucher Where VoucherID = 7");
    const struct {
        const char* work;
        const char* refusal;
        QList<int> refused;   // the answers of its boxes when it is refused
        QList<int> ahead;     // ... and when it goes ahead
        std::function<void()> prepare;
        std::function<void()> start;
        std::function<bool()> done;
    } cases[] = {
        {"restore", "cannot be restored", {vb::vbOK}, {},
         [&] {
             clsHuffman().EncodeFile(oldDb, backup);
             // A receipt saved at the other desk since the backup.
             sql(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (7, 'Receipt', 7, ?)"),
                 {day(2023, 6, 1)});
             restore = openWindow<frmRestore>("frmRestore");
             pickFirst(restore->cmdSelectCompany);
             restore->Dir1->setPath(programFolder.path());
             ASSERT_TRUE(restore->File1->selectFile(QFileInfo(backup).fileName()));
             click(restore->File1->viewport(), restore->File1->visualItemRect(restore->File1->currentItem()).center());
         },
         [&] { click(restore->cmdRestore); },
         [&] { return count(oldDb, savedSince) == 0; }},
        {"roll-over", "cannot be carried forward", {vb::vbOK}, {vb::vbOK},
         [&] { rollOver = openAndPick<frmChangeFinancialYear>("frmChangeFinancialYear"); },
         [&] { click(rollOver->cmdCreateCompany); },
         [&] { return QFile::exists(newDb()); }},
        {"compaction", "cannot be refreshed", {vb::vbYes, vb::vbOK}, {vb::vbYes, vb::vbOK},
         [&] { list = openWindow<frmCompanyMaster>("frmCompanyMaster"); },
         [&] { pressKey(list->LV1, Qt::Key_F7); },
         [&] { return boxes.messages().contains(QStringLiteral("Company has been refreshed successfully")); }},
        {"Remove Null", "cannot be repaired", {vb::vbOK}, {vb::vbOK},
         [&] {
             connections().OrganisationFolder = oldFolder;
             maintenance = openWindow<frmRemoveNull>("frmRemoveNull");
         },
         [&] { click(maintenance->cmdRemoveNull); },
         [&] { return boxes.messages().contains(QStringLiteral("OK")); }},
        {"delete", "cannot be deleted", {vb::vbOK}, {vb::vbYes, vb::vbOK},
         [&] {
             deletion = openWindow<frmDeleteCompany>("frmDeleteCompany");
             pickFirst(deletion->cmdSelectCompany);
             typeText(deletion->txtPassword, QStringLiteral("tzw"));
         },
         [&] { click(deletion->cmdDelete); },
         [&] { return !QFileInfo::exists(oldFolder); }},
        {"map path", "cannot be mapped to another path", {vb::vbOK}, {vb::vbYes, vb::vbOK},
         [&] {
             map = openWindow<frmMapCompanyPath>("frmMapCompanyPath");
             pickFirst(map->cmdSelectCompany);
             map->txtPath->setText(moved());
         },
         [&] { click(map->cmdMapPath); },
         [&] {
             return value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 1")).toString() == moved();
         }},
    };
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
    for (const auto& c : cases)
        for (const auto& d : desks) {
            SCOPED_TRACE(std::string(c.work) + ", the other desk " + d.desk);
            clearAll();
            makeOldYear();
            makeBooks();
            const QString record = desks::WriteRecord(oldFolder, {QStringLiteral("Asha"), QStringLiteral("DESK-A"), 4242,
                                                                  QDateTime::currentDateTimeUtc(), QStringLiteral("logged in to it")});
            if (!d.renewed) {
                QFile f(record);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                f.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime);
            }
            if (d.loggedOut)
                QFile::remove(record);
            c.prepare();
            const QByteArray before = bytes(oldDb);
            boxes.clear();
            for (int answer : d.waits ? c.refused : c.ahead)
                boxes.answer(answer);
            c.start();
            settle();
            EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(QLatin1Char('|')).toStdString();
            if (d.waits) {
                const QString said = boxes.boxes().isEmpty() ? QString() : boxes.last().text;
                EXPECT_TRUE(said.contains(QLatin1String(c.refusal)) && said.contains(QStringLiteral("the user \"Asha\""))
                            && said.contains(QStringLiteral("on the machine \"DESK-A\"")))
                    << said.toStdString();
                EXPECT_FALSE(c.done());
                EXPECT_EQ(bytes(oldDb), before);
            } else {
                EXPECT_TRUE(c.done()) << boxes.messages().join(QLatin1Char('|')).toStdString();
            }
            QFile::remove(record);
        }
    desks::SetStaleAfter(staleAfter);
}

// The restore, the roll-over, the compaction and Remove Null each claim the
// organisation, saying what they do, from before they touch its files to
// their last step, and the claim goes with them: another desk's login, and
// its clearing of what a kill left, wait until they are done.
TEST_F(WholeFileWork, EachClaimsTheOrganisationForItsWholeLength)
{
    const QString backup = programFolder.file(QStringLiteral("morning.bk"));
    frmRestore* restore = nullptr;
    frmChangeFinancialYear* rollOver = nullptr;
    frmCompanyMaster* list = nullptr;
    frmRemoveNull* maintenance = nullptr;
    const struct {
        const char* work;
        const char* doing;
        QList<int> answers;
        std::function<void()> prepare;
        std::function<void()> start;
    } cases[] = {
        {"restore", "restoring it", {},
         [&] {
             clsHuffman().EncodeFile(oldDb, backup);
             restore = openWindow<frmRestore>("frmRestore");
             pickFirst(restore->cmdSelectCompany);
             restore->Dir1->setPath(programFolder.path());
             ASSERT_TRUE(restore->File1->selectFile(QFileInfo(backup).fileName()));
             click(restore->File1->viewport(), restore->File1->visualItemRect(restore->File1->currentItem()).center());
         },
         [&] { click(restore->cmdRestore); }},
        {"roll-over", "carrying it forward", {vb::vbOK},
         [&] { rollOver = openAndPick<frmChangeFinancialYear>("frmChangeFinancialYear"); },
         [&] { click(rollOver->cmdCreateCompany); }},
        {"compaction", "refreshing it", {vb::vbYes, vb::vbOK},
         [&] { list = openWindow<frmCompanyMaster>("frmCompanyMaster"); },
         [&] { pressKey(list->LV1, Qt::Key_F7); }},
        {"Remove Null", "repairing it", {vb::vbOK},
         [&] {
             connections().OrganisationFolder = oldFolder;
             maintenance = openWindow<frmRemoveNull>("frmRemoveNull");
         },
         [&] { click(maintenance->cmdRemoveNull); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        clearAll();
        makeOldYear();
        makeBooks();
        c.prepare();
        boxes.clear();
        for (int answer : c.answers)
            boxes.answer(answer);
        QList<bool> claimed;   // at each step
        sys::watchKillSteps([&](const char*) { claimed << (ownClaims(oldFolder) == QStringList{QString::fromLatin1(c.doing)}); });
        c.start();
        settle();
        sys::watchKillSteps({});
        EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(QLatin1Char('|')).toStdString();
        ASSERT_FALSE(claimed.isEmpty());
        const qsizetype first = claimed.indexOf(true);
        ASSERT_GE(first, 0);
        EXPECT_FALSE(claimed.mid(first).contains(false)) << "claimed from step " << first << " of " << claimed.size();
        EXPECT_TRUE(ownClaims(oldFolder).isEmpty());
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
