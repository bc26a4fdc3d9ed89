// The organisation list and the organisation picker: the walk of the data
// root, choosing, the typed folder, compaction, and the hand-over to callers.

#include "OrganisationFixture.h"

#include "common/ShowError.h"
#include "organisation/frmBackup.h"
#include "organisation/frmCompany.h"
#include "organisation/frmCompanyMaster.h"
#include "organisation/frmSelectCompany.h"
#include "organisation/modDesks.h"
#include "platform/forms/DatePicker.h"

#include <QProcess>
#include <QThread>

#include <QComboBox>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <sqlite3.h>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

// Fixture for the list window: a test builds folders under the data root, opens frmCompanyMaster
// and compares its rows, as plain strings, with what the walk should find.
class OrganisationList : public OrganisationTest {
protected:
    // Turns each row into "name|folder below the root|start date", so a whole list can be compared
    // at once. Sub-item 2 holds the absolute folder, shortened against root_; for example the
    // nested one gives "Second Old|Data 2/Old|01-04-2023". A row without a date ends in the bare
    // separator.
    static QStringList rows(const forms::ListView* lv)
    {
        QStringList out;
        // List items count from 1, so the loop runs up to and including the count.
        for (int i = 1; i <= lv->ListItemsCount(); ++i) {
            const forms::ListItem item = lv->ListItems(i);
            out << item.Text() + QLatin1Char('|') + QDir(root_).relativeFilePath(item.SubItems(2)) + QLatin1Char('|')
                    + item.SubItems(3);
        }
        return out;
    }
    void SetUp() override
    {
        // The base set-up has to run before root is copied, or rows() would shorten paths against
        // an outdated folder.
        OrganisationTest::SetUp();
        root_ = root;
    }
    // A static copy of root, because rows() is static and cannot reach the fixture object. SetUp
    // writes it afresh for each test.
    static inline QString root_;
};

// Data 1, Data 2 and Data 2/Old give rows, in the walk's order; the others
// are passed over without a word: a damaged file, a name in other letter
// case, an empty Company table, another password. A database without a
// financial year, or whose year cannot be read, gives a row with an empty date.
TEST_F(OrganisationList, WalksTheDataRootDepthFirstAndPassesOverWhatItCannotList)
{
    makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Ziruv Avozad"));
    makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Second"));
    makeOrganisation(QStringLiteral("Data 2/Old"), QStringLiteral("Second Old"));
    QDir().mkpath(root + QStringLiteral("/Data 3"));
    // 4096 bytes of 'x' have the right file name but no database header, so opening the file
    // fails.
    writeBytes(root + QStringLiteral("/Data 3/Dazozorovi12.mdb"), QByteArray(4096, 'x'));
    QDir().mkpath(root + QStringLiteral("/Data 4"));
    // The copy is a sound database that would be listed under the right name; only the small first
    // letter keeps it out.
    QFile::copy(root + QStringLiteral("/Data 1/Dazozorovi12.mdb"), root + QStringLiteral("/Data 4/dazozorovi12.mdb"));
    QDir().mkpath(root + QStringLiteral("/Data 5"));
    // The base database is copied as it is, without makeOrganisation naming an organisation in it,
    // so there is no Company row to show.
    QFile::copy(baseDatabase(), root + QStringLiteral("/Data 5/Dazozorovi12.mdb"));
    makeOrganisation(QStringLiteral("Data 6"), QStringLiteral("No Year"), 0, false);
    QDir().mkpath(root + QStringLiteral("/Data 7"));
    {
        // This one does hold a Company row, so the password alone is what keeps "Hidden" out of
        // the list. The block ends the handle's life before the window walks the folders.
        auto other = dao::CreateDatabase(root + QStringLiteral("/Data 7/Dazozorovi12.mdb"), QStringLiteral(";Pwd=another"));
        other->Execute(QStringLiteral("Create Table Company (CompanyName Text(255))"));
        other->Execute(QStringLiteral("Insert Into Company (CompanyName) Values ('Hidden')"));
    }

    const QString noTable = makeOrganisation(QStringLiteral("Data 8"), QStringLiteral("No Year Table"));
    // Together with Data 6 and Data 9 this covers three ways to have no date: no year entered, no
    // FinancialYear table, and a year whose StartDate is Null.
    execute(FileInFolder(noTable, OrganisationDatabaseName), QStringLiteral("Drop Table FinancialYear"));
    const QString noStart = makeOrganisation(QStringLiteral("Data 9"), QStringLiteral("No Start"));
    execute(FileInFolder(noStart, OrganisationDatabaseName), QStringLiteral("Update FinancialYear Set StartDate = Null"));

    auto* list = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_NE(list, nullptr);
    // Data 3, 4, 5 and 7 are missing here, and Data 2/Old comes straight after its parent and
    // before Data 6, which shows the depth-first order.
    EXPECT_EQ(rows(list->LV1), (QStringList{"Ziruv Avozad|Data 1|01-04-2023", "Second|Data 2|01-04-2023",
                                            "Second Old|Data 2/Old|01-04-2023", "No Year|Data 6|",
                                            "No Year Table|Data 8|", "No Start|Data 9|"}));
    // Sub-item 1 carries the full path of the database file, while the search box shows only the
    // folder of the first row.
    EXPECT_EQ(list->LV1->ListItems(1).SubItems(1), root + QStringLiteral("/Data 1/Dazozorovi12.mdb"));
    EXPECT_EQ(list->txtSearch->text(), root + QStringLiteral("/Data 1"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A database whose password verifier asks hours of work (made elsewhere,
// with the program's own password) is passed over at once, as another
// password is; the list names the folders that open.
TEST_F(OrganisationList, AVerifierWithAHugeCostIsPassedOverAtOnce)
{
    // A sound organisation beside the altered one, so that an empty list cannot pass for a correct
    // result.
    makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Ziruv Avozad"));
    const QString file = root + QStringLiteral("/Data 2/Dazozorovi12.mdb");
    QDir().mkpath(root + QStringLiteral("/Data 2"));
    {
        // Made with the program's own connect text and a filled Company table, so the verifier
        // edited below is the only thing that sets this database apart.
        auto hostile = dao::CreateDatabase(file, DatabaseConnectText());
        hostile->Execute(QStringLiteral("Create Table Company (CompanyName Text(255))"));
        hostile->Execute(QStringLiteral("Insert Into Company (CompanyName) Values ('Hostile')"));
    }
    // The verifier is edited through SQLite directly, in the palvo_meta table, since the database
    // has to be changed beneath the dao layer.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
    // The t figure goes from 2 to 4294967295, the largest unsigned 32-bit value, while m drops
    // from 65536 to 8. The load would then be held up by time and not by memory.
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE palvo_meta SET value = replace(value, 'm=65536,t=2,', 'm=8,t=4294967295,') "
                                "WHERE key = 'pwd'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The count is of rows matched by the WHERE clause, so 1 means there is exactly one 'pwd'
    // entry.
    EXPECT_EQ(sqlite3_changes(raw), 1);
    sqlite3_close(raw);

    // Timing starts after the preparation, so the five seconds cover only the opening of the
    // window with its walk. The bound is wide enough for a slow machine and still far below hours.
    QElapsedTimer clock;
    clock.start();
    auto* list = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_NE(list, nullptr);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(rows(list->LV1), QStringList{"Ziruv Avozad|Data 1|01-04-2023"});
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The wanted organisation is in the second row, so a window that took the first row whatever was
// clicked would set "Other" and fail. Choosing must set the folder and the name in the shared
// state, open the login and close the list.
TEST_F(OrganisationList, ChoosingSetsTheOrganisationAndOpensTheLogin)
{
    makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Other"));
    const QString folder = makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Ziruv Avozad"));
    auto* list = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_NE(list, nullptr);
    doubleClick(list->LV1, list->LV1->ListItems(2).item());
    settle();
    EXPECT_EQ(connections().OrganisationFolder, folder);
    EXPECT_EQ(session().SelectedOrganisationName, QStringLiteral("Ziruv Avozad"));
    EXPECT_TRUE(isOpen("frmLogin"));
    EXPECT_FALSE(isOpen("frmCompanyMaster"));
}

// Both the load and the first activation say so; Enter, a double click and
// F7 on the empty list then do nothing.
TEST_F(OrganisationList, AMissingDataRootIsReportedAtLoadAndActivationAndTheListStaysEmpty)
{
    // This folder is never created, so the path is invalid from the start.
    setDataRoot(root + QStringLiteral("/gone"));
    // Two answers are queued because the same message comes twice, once from the load and once
    // from the activation that follows it.
    boxes.answer(QStringLiteral("Path is not Valid\rPlease Enter a valid path"), vb::vbOK)
        .answer(QStringLiteral("Path is not Valid\rPlease Enter a valid path"), vb::vbOK);
    auto* list = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(list->LV1->ListItemsCount(), 0);
    pressKey(list->LV1, Qt::Key_Return);
    pressKey(list->LV1, Qt::Key_F7);
    settle();
    EXPECT_TRUE(isOpen("frmCompanyMaster"));
    EXPECT_FALSE(isOpen("frmLogin"));
    // Still two boxes: the keys pressed on the empty list brought up neither the refresh question
    // nor an error.
    EXPECT_EQ(boxes.boxes().size(), 2);
}

// F2 and a typed folder: a missing one is refused and the box stays
// editable; an existing one is listed, not stored, and the next activation
// lists the data root again.
TEST_F(OrganisationList, ATypedFolderIsListedUntilTheNextActivation)
{
    makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("In Root"));
    const QString elsewhere = programFolder.file(QStringLiteral("Elsewhere"));
    QDir().mkpath(elsewhere + QStringLiteral("/Data 9"));
    // Copying the database and then changing its CompanyName gives two valid organisations that
    // differ in name, so the row text tells which folder was walked.
    QFile::copy(root + QStringLiteral("/Data 1/Dazozorovi12.mdb"), elsewhere + QStringLiteral("/Data 9/Dazozorovi12.mdb"));
    execute(elsewhere + QStringLiteral("/Data 9/Dazozorovi12.mdb"), QStringLiteral("Update Company Set CompanyName = 'Elsewhere'"));

    auto* list = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_NE(list, nullptr);
    // F2 unlocks the path box, which is otherwise read-only; Enter in the box then submits what
    // was typed.
    pressKey(list->LV1, Qt::Key_F2);
    EXPECT_FALSE(list->txtDefaultPath->isReadOnly());
    list->txtDefaultPath->setText(elsewhere + QStringLiteral("/none"));
    boxes.answer(QStringLiteral("Path is not Valid\rPlease Enter a valid path"), vb::vbOK);
    pressKey(list->txtDefaultPath, Qt::Key_Return);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Path not Valid"));
    EXPECT_FALSE(list->txtDefaultPath->isReadOnly());

    list->txtDefaultPath->setText(elsewhere);
    pressKey(list->txtDefaultPath, Qt::Key_Return);
    ASSERT_EQ(list->LV1->ListItemsCount(), 1);
    EXPECT_EQ(list->LV1->ListItems(1).Text(), QStringLiteral("Elsewhere"));
    EXPECT_TRUE(list->txtDefaultPath->isReadOnly());
    // The stored default path is still the data root, which is why the next activation can go back
    // to it.
    EXPECT_EQ(value(companyList(), QStringLiteral("Select DefaultPath From Path")).toString(), root);

    // Showing another window and then the list again makes the list active a second time, which is
    // the event that walks the data root anew.
    auto* other = new StandIn(QStringLiteral("frmOther"));
    other->Show();
    list->Show();
    settle();
    ASSERT_EQ(list->LV1->ListItemsCount(), 1);
    EXPECT_EQ(list->LV1->ListItems(1).Text(), QStringLiteral("In Root"));
}

// Builds a file with many free pages, compacts it through F7 while this program itself holds a
// connection to it, and checks that the file shrank, that the data survived and that the temporary
// copy is gone.
TEST_F(OrganisationList, F7CompactsTheDatabaseInPlaceAndLeavesNoTemporaryFile)
{
    const QString folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Ziruv Avozad"));
    const QString file = FileInFolder(folder, OrganisationDatabaseName);
    execute(file, QStringLiteral("Delete From Account Where AccountID > 100"));
    // Pages left free by a dropped table: only a real compaction gives them back.
    execute(file, QStringLiteral("Create Table Filler (T Memo)"));
    // 200 rows of 4000 characters make at least 800,000 bytes, well over the 512,000 (500 * 1024)
    // that the file must lose below.
    for (int i = 0; i < 200; ++i)
        execute(file, QStringLiteral("Insert Into Filler (T) Values (?)"), {QString(4000, QLatin1Char('x'))});
    execute(file, QStringLiteral("Drop Table Filler"));
    // Measured after the drop: SQLite keeps the freed pages in the file, so the size is still that
    // of the filled database.
    const qint64 sizeBefore = QFileInfo(file).size();
    auto* list = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_NE(list, nullptr);
    // The folder has to be set before OpenOrganisationDatabase() is called, so that the connection
    // opened is to the very file about to be compacted.
    connections().OrganisationFolder = folder;
    OpenOrganisationDatabase();   // a connection of our own is let go first
    boxes.answer(QStringLiteral("Are you sure to refresh this company file"), vb::vbYes)
        .answer(QStringLiteral("Company has been refreshed successfully"), vb::vbOK);
    pressKey(list->LV1, Qt::Key_F7);
    EXPECT_EQ(boxes.boxes().first().title, QStringLiteral("Refresh Database"));
    EXPECT_FALSE(QFile::exists(FileInFolder(folder, QStringLiteral("tmpDazozorovi12.mdb"))));
    EXPECT_LT(QFileInfo(file).size(), sizeBefore - 500 * 1024);
    // Reading the name back proves that the smaller file is still a usable database with its
    // contents, not merely a short one.
    EXPECT_EQ(value(file, QStringLiteral("Select CompanyName From Company")).toString(), QStringLiteral("Ziruv Avozad"));
}

// A failed compaction (here a folder stands under the temporary name) leaves
// the database as it was; it is replaced only by a copy that was made and checked.
TEST_F(OrganisationList, AFailedCompactionLeavesTheDatabaseAsItWas)
{
    const QString folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Ziruv Avozad"));
    const QString file = FileInFolder(folder, OrganisationDatabaseName);
    // A directory already holding the temporary name means no file can be created there, so the
    // compaction fails before there is a copy to put in place.
    QDir().mkpath(FileInFolder(folder, QStringLiteral("tmpDazozorovi12.mdb")));
    const QByteArray before = bytes(file);
    auto* list = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_NE(list, nullptr);
    // Yes to the question, then OK to the error box. The texts are not given here because the
    // title is checked below.
    boxes.answer(vb::vbYes).answer(vb::vbOK);
    pressKey(list->LV1, Qt::Key_F7);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.last().title.startsWith(QStringLiteral("Info No. : 3204"))) << boxes.last().title.toStdString();
    // A byte comparison is stricter than reading a value back: it would also show a file that was
    // rewritten with the same contents.
    EXPECT_EQ(bytes(file), before);
}

// F7 while another desk is at work in the organisation: refused, naming
// that desk, the file untouched. A record that no longer counts (its desk
// logged out, died on this machine, or stopped renewing it on another)
// lets the compaction go ahead.
TEST_F(OrganisationList, F7WaitsForAnotherDeskAtWorkButNotForOneThatIsGone)
{
    const QString folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Ziruv Avozad"));
    const QString file = FileInFolder(folder, OrganisationDatabaseName);
    auto* list = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_NE(list, nullptr);
    // With a bound of two seconds a record set back by ten is stale, while one just written still
    // counts. The bound is shared by the whole program, so it is put back at the end.
    desks::SetStaleAfter(std::chrono::seconds(2));
    // Two real processes supply the identifiers: "sleep 30" outlasts the loop and stands for a
    // desk at work, "true" ends at once and stands for one that died.
    QProcess running, ended;
    running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(running.waitForStarted() && ended.waitForStarted());
    // The identifier must be read before the wait, because QProcess reports 0 once the process has
    // finished.
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString other = QStringLiteral("0123456789abcdef0123456789abcdef");
    // One row per state of a record. The waits field is the expected outcome: only a record that
    // is present, freshly renewed and not tied to a dead process on this machine holds the
    // compaction back.
    const struct {
        const char* desk;
        QString machine;
        QString id;
        qint64 process;
        int secondsSinceRenewed;
        bool loggedOut;
        bool waits;
    } cases[] = {
        {"another machine", QStringLiteral("DESK-A"), other, 4242, 0, false, true},
        {"another machine, logged out", QStringLiteral("DESK-A"), other, 4242, 0, true, false},
        {"another machine, not renewed", QStringLiteral("DESK-A"), other, 4242, 10, false, false},
        {"this machine, running", desks::ThisMachine(), desks::ThisMachineIdentity(), running.processId(), 0, false, true},
        {"this machine, process ended", desks::ThisMachine(), desks::ThisMachineIdentity(), endedPid, 0, false, false},
    };
    for (const auto& c : cases) {
        // The record is written as the other desk would leave it in the organisation's folder; the
        // cases then age it or remove it.
        const QString record = desks::WriteRecord(folder, {QStringLiteral("Asha"), c.machine, c.process, now,
                                                           QStringLiteral("logged in to it"), c.id});
        if (c.secondsSinceRenewed > 0) {
            // Age is judged by the file's modification time, so setting that back ten seconds
            // imitates a desk that stopped renewing, without having to wait. QFile can set the
            // time only while the file is open.
            QFile f(record);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addSecs(-c.secondsSinceRenewed), QFileDevice::FileModificationTime);
        }
        if (c.loggedOut)
            QFile::remove(record);
        // Taken anew for each case, because a compaction that went ahead in an earlier case may
        // have changed the file.
        const QByteArray before = bytes(file);
        // Cleared so that the box count and last() below speak of this case only.
        boxes.clear();
        boxes.answer(QStringLiteral("Are you sure to refresh this company file"), vb::vbYes);
        // A record no longer renewed is offered for removal first; kept, it still does not count.
        const bool stale = c.secondsSinceRenewed > 0;
        // The answers must be queued in the order the boxes appear: the refresh question, the
        // offer to remove a stale record, then the outcome. A stale case thus shows three boxes
        // and the others two.
        if (stale)
            boxes.answer(vb::vbNo);
        boxes.answer(vb::vbOK);
        pressKey(list->LV1, Qt::Key_F7);
        settle();
        ASSERT_EQ(boxes.boxes().size(), stale ? 3 : 2) << c.desk;
        if (stale)
            EXPECT_TRUE(boxes.boxes()[1].text.endsWith(QStringLiteral("Remove the record?"))) << boxes.boxes()[1].text.toStdString();
        const QString said = boxes.last().text;
        if (c.waits) {
            // A refusal must name both the user and the machine, so that the person at this desk
            // knows whom to ask.
            EXPECT_TRUE(said.contains(QStringLiteral("cannot be refreshed")) && said.contains(QStringLiteral("\"Asha\""))
                        && said.contains(QStringLiteral("\"%1\"").arg(c.machine)))
                << c.desk << ": " << said.toStdString();
            EXPECT_EQ(bytes(file), before) << c.desk;
        } else {
            EXPECT_EQ(said, QStringLiteral("Company has been refreshed successfully")) << c.desk;
        }
        EXPECT_FALSE(QFile::exists(FileInFolder(folder, QStringLiteral("tmpDazozorovi12.mdb")))) << c.desk;
        // A record left behind would hold back the next case. For the logged-out case the file is
        // already gone and remove() just returns false.
        QFile::remove(record);
    }
    // Ended here, as the process would otherwise run on for the rest of its 30 seconds.
    running.kill();
    running.waitForFinished();
    desks::SetStaleAfter(std::chrono::minutes(2));
}

// This desk's own record: written at login naming the user, machine and
// process, renewed while the desk runs (a record left at an old time is
// fresh again within the bound), gone at logout.
TEST_F(OrganisationList, ALoginIsRecordedKeptFreshAndRemovedAtLogout)
{
    const QString folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Ziruv Avozad"));
    connections().OrganisationFolder = folder;
    // Shortened before the login so that renewal falls due within the short time this test waits.
    desks::SetStaleAfter(std::chrono::milliseconds(400));
    desks::LogIn(folder, QStringLiteral("Asha"));
    // The record's name begins with a dot, so the Hidden filter is needed for it to be found on
    // Unix.
    const QStringList records = QDir(folder).entryList({QStringLiteral(".desk-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(records.size(), 1);
    const QString record = FileInFolder(folder, records.front());
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("user=Asha")) && text.contains(QStringLiteral("machine=") + desks::ThisMachine())
                && text.contains(QStringLiteral("process=%1").arg(QCoreApplication::applicationPid())))
        << text.toStdString();
    // A minute back is far beyond the 400 ms bound, so a recent time seen later can only come from
    // a renewal.
    f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    f.close();
    QDateTime renewed;
    // Waits for at most 100 rounds of 20 ms, about two seconds, and stops as soon as the file's
    // time is less than one whole second old. Events are processed in each round because the test
    // blocks the event loop and timers would not fire otherwise.
    for (int i = 0; i < 100 && !(renewed.isValid() && renewed.secsTo(QDateTime::currentDateTime()) < 1); ++i) {
        QThread::msleep(20);
        QCoreApplication::processEvents();
        renewed = QFileInfo(record).lastModified();
    }
    EXPECT_LT(renewed.secsTo(QDateTime::currentDateTime()), 1);
    desks::LogOut();
    // The shared bound is restored before the last check, so a failure there cannot leave it at
    // 400 ms for other tests.
    desks::SetStaleAfter(std::chrono::minutes(2));
    EXPECT_FALSE(QFile::exists(record));
}

// Fixture for the picker. A caller's window is opened first, then the picker with that caller's
// code, and choosing a row fills the window the code stands for.
class Picker : public OrganisationTest {
protected:
    // The code has to be in the session before the picker opens, since that is how it learns its
    // caller. The tests use 22 for the backup window, 23 for the new year, 28 for the new session
    // and 29 for the previous-year box.
    frmSelectCompany* pick(double code)
    {
        session().CallerFormCode = code;
        return openWindow<frmSelectCompany>("frmSelectCompany");
    }
    // Chooses as a user at the keyboard would: select the row, counted from 1, and press Enter.
    void choose(frmSelectCompany* picker, int row)
    {
        picker->LV1->setSelectedItem(picker->LV1->ListItems(row));
        pressKey(picker->LV1, Qt::Key_Return);
        settle();
    }
};

// The register row of the chosen folder gives the identifier (not "0"), so
// that delete and map act on that organisation's row.
TEST_F(Picker, HandsTheBackupWindowTheOrganisationWithItsRegisterIdentifier)
{
    // The third argument is the identifier in the register; Data 3 is made without one, so that
    // both outcomes can be checked.
    makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("First"), 1);
    const QString folder = makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Ziruv Avozad"), 2);
    makeOrganisation(QStringLiteral("Data 3"), QStringLiteral("Unregistered"));
    auto* backup = openWindow<frmBackup>("frmBackup");
    ASSERT_NE(backup, nullptr);
    auto* picker = pick(22);
    ASSERT_NE(picker, nullptr);
    choose(picker, 2);
    EXPECT_EQ(backup->txtCompanyID->text(), QStringLiteral("2"));
    EXPECT_EQ(backup->txtCompanyName->text(), QStringLiteral("Ziruv Avozad"));
    EXPECT_EQ(backup->txtCompany->text(), folder);
    EXPECT_EQ(connections().OrganisationFolder, folder);
    EXPECT_FALSE(isOpen("frmSelectCompany"));

    // The picker closed itself after the first choice, so it is opened again. An organisation
    // without a register row must overwrite the earlier "2" with "0", or the window would keep
    // pointing at another organisation's row.
    choose(pick(22), 3);
    EXPECT_EQ(backup->txtCompanyID->text(), QStringLiteral("0"));
}

TEST_F(Picker, ForThePreviousYearFillsOnlyThatBoxAndKeepsTheOpenOrganisation)
{
    const QString open = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Open"));
    const QString previous = makeOrganisation(QStringLiteral("Data 2"), QStringLiteral("Previous"));
    connections().OrganisationFolder = open;
    auto* details = openWindow<frmCompany>("frmCompany");
    ASSERT_NE(details, nullptr);
    // The picker is opened through the window's own label and not through pick(), so the test also
    // covers the label setting the caller code to 29.
    click(details->lblSelect);
    settle();
    auto* picker = findWindow<frmSelectCompany>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(session().CallerFormCode, 29);
    choose(picker, 2);
    EXPECT_EQ(details->txtPreviousYearPath->text(), previous);
    // The name box and the open folder stay with "Open": for this caller a choice must not switch
    // the organisation being worked on.
    EXPECT_EQ(details->txtCompanyName->text(), QStringLiteral("Open"));
    EXPECT_EQ(connections().OrganisationFolder, open);
}

// The roll-over windows are built later; the picker fills them by their
// controls' names.
TEST_F(Picker, GivesTheNewYearWindowThePeriodAndTheDatesAYearOn)
{
    const QString folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Ziruv Avozad"));
    forms::registerForm(QStringLiteral("frmChangeFinancialYear"), [] {
        auto* f = new StandIn(QStringLiteral("frmChangeFinancialYear"));
        auto* layout = new QVBoxLayout(f);
        for (const char* name : {"txtCompany", "txtCompanyName", "txtFY"}) {
            auto* box = new QLineEdit(f);
            box->setObjectName(QString::fromLatin1(name));
            layout->addWidget(box);
        }
        for (const char* name : {"dtpStartDate", "dtpEndDate"}) {
            auto* p = new forms::DatePicker(f);
            p->setObjectName(QString::fromLatin1(name));
            layout->addWidget(p);
        }
        return f;
    }, forms::Instancing::Single);
    // Opened before the picker, which hands its values to a window that already exists.
    forms::Form* year = forms::openForm(QStringLiteral("frmChangeFinancialYear"));
    ASSERT_NE(year, nullptr);
    choose(pick(23), 1);
    EXPECT_EQ(BoxText(year, QStringLiteral("txtFY")), QStringLiteral("From :  01-04-2023 To 31-03-2024"));
    EXPECT_EQ(BoxText(year, QStringLiteral("txtCompany")), folder);
    // Both dates move on by one year: the period 01-04-2023 to 31-03-2024 becomes 1 April 2024 to
    // 31 March 2025.
    EXPECT_EQ(year->findChild<forms::DatePicker*>(QStringLiteral("dtpStartDate"))->date(), QDate(2024, 4, 1));
    EXPECT_EQ(year->findChild<forms::DatePicker*>(QStringLiteral("dtpEndDate"))->date(), QDate(2025, 3, 31));
}

TEST_F(Picker, GivesTheNewSessionWindowItsYearAndTheClassesByName)
{
    const QString folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("School"));
    const QString db = FileInFolder(folder, OrganisationDatabaseName);
    // Identifier order and name order are opposed on purpose: "First" has ClassID 2, so it can
    // come out on top only if the list is sorted by name.
    execute(db, QStringLiteral("Insert Into Class (ClassID, ClassName) Values (1, 'Second')"));
    execute(db, QStringLiteral("Insert Into Class (ClassID, ClassName) Values (2, 'First')"));
    forms::registerForm(QStringLiteral("frmChangeSession"), [] {
        auto* f = new StandIn(QStringLiteral("frmChangeSession"));
        auto* layout = new QVBoxLayout(f);
        for (const char* name : {"txtCompany", "txtCompanyName", "txtFinancialYear"}) {
            auto* box = new QLineEdit(f);
            box->setObjectName(QString::fromLatin1(name));
            layout->addWidget(box);
        }
        // Both class boxes are provided under their names, and the second is the one examined
        // below.
        for (const char* name : {"cboClassName", "cboClassName1"}) {
            auto* c = new QComboBox(f);
            c->setObjectName(QString::fromLatin1(name));
            layout->addWidget(c);
        }
        return f;
    }, forms::Instancing::Single);
    forms::Form* sessionWindow = forms::openForm(QStringLiteral("frmChangeSession"));
    ASSERT_NE(sessionWindow, nullptr);
    choose(pick(28), 1);
    EXPECT_EQ(BoxText(sessionWindow, QStringLiteral("txtFinancialYear")), QStringLiteral("01-04-2023 To 31-03-2024"));
    auto* classes = sessionWindow->findChild<QComboBox*>(QStringLiteral("cboClassName1"));
    ASSERT_EQ(classes->count(), 2);
    EXPECT_EQ(classes->itemText(0), QStringLiteral("First"));
    // -1 means nothing is selected, so the user has to pick the class; filling a combo box would
    // otherwise select its first entry.
    EXPECT_EQ(classes->currentIndex(), -1);
    // The choice must also leave the shared connection open on the chosen organisation's database.
    EXPECT_TRUE(IsOpenOn(connections().OrganisationDatabase, db));
}

// Unlike the list, the picker reports a database it cannot open, once, and
// does not walk on inside that folder.
TEST_F(Picker, ReportsTheFirstFailureOfAFolderAndWalksOnWithTheNext)
{
    makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("One"));
    QDir().mkpath(root + QStringLiteral("/Data 2"));
    writeBytes(root + QStringLiteral("/Data 2/Dazozorovi12.mdb"), QByteArray(4096, 'x'));
    // A sound organisation below the damaged one. It would be listed if the walk went down into
    // Data 2, so its absence shows that the folder is left after the failure.
    makeOrganisation(QStringLiteral("Data 2/Inner"), QStringLiteral("Inner"));
    makeOrganisation(QStringLiteral("Data 3"), QStringLiteral("Three"));
    boxes.answer(vb::vbOK);
    auto* picker = pick(22);
    ASSERT_NE(picker, nullptr);
    // Exactly one box for the damaged folder, and the two rows below show that the walk still
    // reached Data 3.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().title.startsWith(QStringLiteral("Info No. : 3343"))) << boxes.last().title.toStdString();
    ASSERT_EQ(picker->LV1->ListItemsCount(), 2);
    EXPECT_EQ(picker->LV1->ListItems(1).Text(), QStringLiteral("One"));
    EXPECT_EQ(picker->LV1->ListItems(2).Text(), QStringLiteral("Three"));
    // The picker has a fourth sub-item, the end date of the year.
    EXPECT_EQ(picker->LV1->ListItems(2).SubItems(4), QStringLiteral("31-03-2024"));
}

// The buttons are the program's own: flat until the pointer is over one;
// the close button shows a picture and no caption.
TEST_F(OrganisationList, ItsButtonsAreDrawnButtons)
{
    makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("In Root"));
    auto* list = openWindow<frmCompanyMaster>("frmCompanyMaster");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cmdBackup->ButtonStyle(), controls::DrawnButton::HoverFlat);
    EXPECT_TRUE(list->cmdClose->Caption().isEmpty());
    EXPECT_FALSE(list->cmdClose->Picture().isNull());
    // The event is sent to the button directly, with its local, window and screen positions, so
    // the hover state does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), list->cmdBackup->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(list->cmdBackup, &enter);
    // Focus goes to a different button, so the picture shows a hovered button and a focused one
    // side by side.
    list->cmdCreateCompany->setFocus();
    settle();
    EXPECT_FALSE(grabToPng(list, QStringLiteral("organisation-list-buttons")).isEmpty());
}

} // namespace
