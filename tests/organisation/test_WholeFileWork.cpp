// Whole-file work on an organisation another desk is logged in to: the
// restore, the roll-over, the compaction, Remove Null, the delete and the map
// path each refuse, naming that desk, and change nothing; once that desk has
// logged out, or its record is no longer renewed (it died), each goes ahead.

#include "RollOverFixture.h"

#include "organisation/clsHuffman.h"
#include "organisation/frmChangeFinancialYear.h"
#include "organisation/frmCompanyMaster.h"
#include "organisation/frmDeleteCompany.h"
#include "organisation/frmMapCompanyPath.h"
#include "organisation/frmRemoveNull.h"
#include "organisation/frmRestore.h"
#include "organisation/modDesks.h"

#include <QListWidget>

#include <functional>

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

} // namespace
