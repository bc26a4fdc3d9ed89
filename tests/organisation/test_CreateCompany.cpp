// Creating an organisation from the template, and copying masters into it.

#include "OrganisationFixture.h"

#include "organisation/frmCreateCompany.h"
#include "organisation/modPendingChanges.h"
#include "support/FailedStore.h"
#include "support/OtherDesk.h"

#include <QApplication>
#include <QFileInfo>

#include <functional>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

class CreateCompany : public OrganisationTest {
protected:
    frmCreateCompany* openCreate() { return openWindow<frmCreateCompany>("frmCreateCompany"); }
    void fill(frmCreateCompany* w)
    {
        typeText(w->txtCompanyName, QStringLiteral("st. mary's CHURCH\r"));
        w->txtCity->setText(QStringLiteral("Madurai"));
        w->txtDealsIn->setText(QStringLiteral("Tamil Nadu"));
        w->txtTinNo->setText(QStringLiteral("India"));
        w->dtpStartDate->setValue(QDate(2024, 4, 1));
        w->dtpEndDate->setValue(QDate(2025, 3, 31));
    }
};

// Register identifiers up to 7 and the folders of 8 and 9 taken: the new
// organisation is number 10, with both databases from the template, its
// register row, its own Company and FinancialYear rows, both databases
// upgraded and the first-user window next; the menus stay as they are
// (nobody has logged in) and the organisation list goes.
TEST_F(CreateCompany, MakesTheOrganisationFromTheTemplateAndGoesOnToTheFirstUser)
{
    execute(companyList(), QStringLiteral("Insert Into Company (CompanyID, CompanyName) Values (7, 'Old')"));
    QDir().mkpath(root + QStringLiteral("/Data 8"));
    QDir().mkpath(root + QStringLiteral("/Data 9"));
    session().SelectedOrganisationName = QStringLiteral("Old");   // chosen from the list before
    ASSERT_TRUE(forms::openForm(QStringLiteral("frmCompanyMaster")));
    auto* w = openCreate();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(session().CallerFormCode, 24);
    EXPECT_EQ(w->txtPath->text(), root);
    fill(w);
    EXPECT_EQ(w->txtCompanyName->text(), QStringLiteral("St. Mary's Church"));   // capitals after blanks
    click(w->cmdAdd);
    settle();

    const QString folder = root + QStringLiteral("/Data 10");
    const QString db = FileInFolder(folder, OrganisationDatabaseName);
    const QString exam = FileInFolder(folder, ExaminationDatabaseName);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QFile::exists(db));
    EXPECT_TRUE(QFile::exists(exam));
    EXPECT_FALSE(QFile::exists(FileInFolder(folder, QStringLiteral("Dazozorovi12_bk.mdb"))));
    EXPECT_EQ(value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 10")).toString(), folder);
    EXPECT_EQ(value(companyList(), QStringLiteral("Select CompanyName From Company Where CompanyID = 10")).toString(),
              QStringLiteral("St. Mary's Church"));
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Company")), 1);
    EXPECT_EQ(value(db, QStringLiteral("Select TINNo From Company")).toString(), QStringLiteral("India"));
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From FinancialYear")), 1);
    EXPECT_EQ(value(db, QStringLiteral("Select EndDate From FinancialYear")).toDateTime().date(), QDate(2025, 3, 31));
    for (const QString& file : {db, exam})   // the upgrade adds the fixed interest account
        EXPECT_EQ(count(file, QStringLiteral("Select Count(*) From Account Where AccountID = 990")), 1);
    EXPECT_EQ(connections().OrganisationFolder, folder);
    // The weekday backup at its login goes under the new organisation's name.
    EXPECT_EQ(session().SelectedOrganisationName, QStringLiteral("St. Mary's Church"));
    EXPECT_EQ(menusOpened, 0);
    EXPECT_FALSE(isOpen("frmCompanyMaster"));
    EXPECT_TRUE(isOpen("frmSuperUser"));
    EXPECT_FALSE(isOpen("frmCreateCompany"));
}

// The register never gives a number twice: once the organisation with the
// largest is deleted (its row and its folder), the next one created takes
// the number after it.
TEST_F(CreateCompany, ANumberTheRegisterGaveIsNotGivenAgainAfterItsOrganisationIsDeleted)
{
    execute(companyList(), QStringLiteral("Insert Into Company (CompanyID, CompanyName) Values (1, 'Old')"));
    for (int id : {2, 3}) {
        auto* w = openCreate();
        ASSERT_NE(w, nullptr);
        fill(w);
        click(w->cmdAdd);
        settle();
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(QLatin1Char('|')).toStdString();
        const QString folder = root + QStringLiteral("/Data %1").arg(id);
        EXPECT_EQ(value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = ?"), {id}).toString(), folder);
        unloadAllWindows();
        settle();
        resetConnections();
        execute(companyList(), QStringLiteral("Delete From Company Where CompanyID = ?"), {id});
        QDir(folder).removeRecursively();
    }
}

TEST_F(CreateCompany, ChecksTheNameFirstAndMakesNothingWithoutIt)
{
    auto* w = openCreate();
    ASSERT_NE(w, nullptr);
    boxes.answer(QStringLiteral("Fill up Company Name"), vb::vbOK);
    click(w->cmdAdd);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Enter Company Name"));
    EXPECT_TRUE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 0);
    EXPECT_TRUE(isOpen("frmCreateCompany"));
}

// The name goes into file names, which the disk holds to 255 bytes: 84
// Devanagari letters (252 bytes) are refused with nothing made, 77 (231
// bytes) are taken.
TEST_F(CreateCompany, ANameTooLongForFileNamesIsRefusedByItsBytes)
{
    const QString letter = QString::fromUtf8("\xE0\xA4\x95");   // three bytes
    auto* w = openCreate();
    ASSERT_NE(w, nullptr);
    fill(w);
    replaceText(w->txtCompanyName, letter.repeated(84), false);
    boxes.answer(vb::vbOK);
    click(w->cmdAdd);
    settle();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("The Organisation Name is too long"))) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("252 bytes")));
    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);
    EXPECT_EQ(QApplication::focusWidget(), w->txtCompanyName);
    EXPECT_TRUE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 0);

    replaceText(w->txtCompanyName, letter.repeated(77), false);
    click(w->cmdAdd);
    settle();
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(value(companyList(), QStringLiteral("Select CompanyName From Company")).toString(), letter.repeated(77));
    EXPECT_TRUE(isOpen("frmSuperUser"));
}

// A year that ends before it starts holds no date: refused, nothing made.
TEST_F(CreateCompany, AClosingDateBeforeTheStartingDateIsRefused)
{
    auto* w = openCreate();
    ASSERT_NE(w, nullptr);
    fill(w);
    w->dtpEndDate->setValue(QDate(2024, 3, 31));
    boxes.answer(vb::vbOK);
    click(w->cmdAdd);
    settle();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("The Financial Year's Closing Date is before its Starting Date.")));
    EXPECT_EQ(boxes.last().icon(), vb::vbInformation);
    EXPECT_TRUE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 0);
    EXPECT_TRUE(isOpen("frmCreateCompany"));

    // A one-day year is a year.
    w->dtpEndDate->setValue(QDate(2024, 4, 1));
    click(w->cmdAdd);
    settle();
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(isOpen("frmSuperUser"));
}

TEST_F(CreateCompany, ClosingWithANameTypedAsksFirst)
{
    auto* w = openCreate();
    ASSERT_NE(w, nullptr);
    w->txtCompanyName->setText(QStringLiteral("Half Typed"));
    boxes.answer(QStringLiteral("Do you want to Cancel ..?"), vb::vbNo);
    click(w->cmdClose);
    settle();
    EXPECT_TRUE(isOpen("frmCreateCompany"));
    EXPECT_EQ(w->txtCompanyName->text(), QStringLiteral("Half Typed"));
    boxes.answer(vb::vbYes);
    click(w->cmdClose);
    settle();
    EXPECT_FALSE(isOpen("frmCreateCompany"));
    EXPECT_EQ(session().CallerFormCode, 24);
}

// When the new organisation's database cannot be opened, its rows go nowhere:
// not into the organisation whose connection was open before, and nothing of
// it is made.
TEST_F(CreateCompany, AFailedOpenOfTheNewDatabaseStopsBeforeAnyRowIsWritten)
{
    const QString other = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Other"), 1);
    connections().OrganisationFolder = other;
    OpenOrganisationDatabase();
    auto* w = openCreate();
    ASSERT_NE(w, nullptr);
    fill(w);
    connections().DatabasePassword = QStringLiteral("not the password");
    boxes.answer(vb::vbOK);
    click(w->cmdAdd);
    settle();
    connections().DatabasePassword = QStringLiteral("quietorbit");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().title.startsWith(QStringLiteral("Info No. : 3031"))) << boxes.last().title.toStdString();
    EXPECT_EQ(count(FileInFolder(other, OrganisationDatabaseName), QStringLiteral("Select Count(*) From Company")), 1);
    // Nothing of the new organisation is left: no folder, no register row.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Data 2")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Data 2.new")));
    EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 1);
    EXPECT_EQ(menusOpened, 0);
    EXPECT_FALSE(isOpen("frmSuperUser"));
    EXPECT_TRUE(isOpen("frmCreateCompany"));
}

// The new organisation's entry in the register kept out by another desk: it
// is taken out of its place again and the window is left as it stood, for
// the same click to make it, once, when that desk lets go.
TEST_F(CreateCompany, ARegisterEntryThatFailsLeavesTheWindowAsItWas)
{
    const long listed = count(companyList(), QStringLiteral("Select Count(*) From Company"));
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    WriteAtAnotherDesk desk;
    frmCreateCompany* w = nullptr;
    const FailedStore s{"the new organisation entered in the register",
                        [&] {
                            w = openCreate();
                            fill(w);
                            return w;
                        },
                        [&] { click(w->cmdAdd); },
                        [&] { return count(companyList(), QStringLiteral("Select Count(*) From Company")) == listed + 1; }};
    expectFailedStoreLeavesWindow(s, desk, boxes);
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders + QStringList{QStringLiteral("Data 1")});
    EXPECT_TRUE(QDir(pending::MarkerFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(isOpen("frmSuperUser"));
}

// Each way a click can stop short of the new organisation's first user or
// login: the program goes on with the organisation it had (its folders and
// its open databases), the window stands as before the click, and the same
// click, once the cause has gone, makes the organisation in the data root.
TEST_F(CreateCompany, AFailedCreationLeavesTheSessionAndTheWindowAsTheyStood)
{
    const QString other = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("Other"), 1);
    const QString lastYear = makeOrganisation(QStringLiteral("Last Year"), QStringLiteral("Other"));
    const QString templateFile = programFolder.file(QStringLiteral("DB/Dazozorovi12_Backup.bk"));
    const QString source = root + QStringLiteral("/Source");
    const QString sourceDb = FileInFolder(source, OrganisationDatabaseName);
    QDir().mkpath(source);
    WriteAtAnotherDesk desk;
    const struct {
        const char* what;
        bool copying;
        std::function<void()> cause;
        std::function<void()> cure;
        const char* next;
    } cases[] = {
        {"the template missing", false, [&] { QFile::rename(templateFile, templateFile + QStringLiteral(".away")); },
         [&] { QFile::rename(templateFile + QStringLiteral(".away"), templateFile); }, "frmSuperUser"},
        {"the new database refused at its open", false,
         [] { connections().DatabasePassword = QStringLiteral("not the password"); },
         [] { connections().DatabasePassword = QStringLiteral("quietorbit"); }, "frmSuperUser"},
        {"the register entry kept out by another desk", false, [&] { desk.hold(); }, [&] { desk.letGo(); }, "frmSuperUser"},
        // The organisation itself is made, as the template made it.
        {"a masters' source that cannot be opened", true, [&] { writeBytes(sourceDb, QByteArray(4096, 'x')); },
         [&] {
             QFile::remove(sourceDb);
             QFile::copy(baseDatabase(), sourceDb);
         },
         "frmLogin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Connections& con = connections();
        con.OrganisationFolder = other;
        con.OtherYearFolder = lastYear;
        OpenOrganisationDatabase();
        OpenExaminationDatabase();
        OpenOtherYearDatabase();
        auto* w = openCreate();
        ASSERT_NE(w, nullptr);
        fill(w);
        if (c.copying) {
            w->chkCopyMasters->setChecked(true);
            w->txtCompany->setText(source);
        }
        settle();
        const QStringList shown = shownState(w);
        c.cause();
        boxes.answer(vb::vbOK);
        click(w->cmdAdd);
        settle();
        c.cure();
        EXPECT_EQ(boxes.pending(), 0) << "the error is told";
        EXPECT_EQ(con.OrganisationFolder, other);
        EXPECT_EQ(con.OtherYearFolder, lastYear);
        EXPECT_TRUE(IsOpenOn(con.OrganisationDatabase, FileInFolder(other, OrganisationDatabaseName)));
        EXPECT_TRUE(IsOpenOn(con.ExaminationDatabase, FileInFolder(other, ExaminationDatabaseName)));
        EXPECT_TRUE(IsOpenOn(con.OtherYearDatabase, FileInFolder(lastYear, OrganisationDatabaseName)));
        EXPECT_EQ(changedWidgets(shown, shownState(w)), QStringList());
        EXPECT_FALSE(isOpen(c.next));

        click(w->cmdAdd);
        settle();
        EXPECT_EQ(boxes.pending(), 0);
        ASSERT_TRUE(isOpen(c.next));
        const QString made = value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = "
                                                                 "(Select Max(CompanyID) From Company)"))
                                 .toString();
        EXPECT_EQ(QFileInfo(made).absolutePath(), root);
        EXPECT_EQ(con.OrganisationFolder, made);
        LoadedForm(QString::fromLatin1(c.next))->Unload();
        settle();
    }
}

TEST_F(CreateCompany, TheDataRootDataMeansAFolderInTheProgramFolder)
{
    setDataRoot(QStringLiteral("Data"));
    auto* w = openCreate();
    ASSERT_NE(w, nullptr);
    fill(w);
    click(w->cmdAdd);
    settle();
    EXPECT_TRUE(QFile::exists(programFolder.file(QStringLiteral("Data/Data 1/Dazozorovi12.mdb"))));
    EXPECT_EQ(value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 1")).toString(),
              programFolder.file(QStringLiteral("Data/Data 1")));
}

class CopyMasters : public CreateCompany {
protected:
    // A source organisation with changed accounts, its own users and
    // positions, and a voucher.
    QString makeSource()
    {
        const QString folder = makeOrganisation(QStringLiteral("Source"), QStringLiteral("Source"), 3);
        const QString db = FileInFolder(folder, OrganisationDatabaseName);
        execute(db, QStringLiteral("Update Account Set OpBal = 5000, DC = 'C', PrintName = 'Printed', CreditLimit = 9"));
        execute(db, QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) "
                                   "Values (5001, 'Copied Party', 16, 5000, 'C')"));
        execute(db, QStringLiteral("Delete From Users"));
        for (int i = 1; i <= 3; ++i)
            execute(db, QStringLiteral("Insert Into Users (UserID, UserName, UserPosition, Password) Values (?, ?, 'Clerk', ?)"),
                    {i, QStringLiteral("user%1").arg(i), QStringLiteral("secret%1").arg(i)});
        execute(db, QStringLiteral("Delete From [Position]"));
        execute(db, QStringLiteral("Insert Into [Position] (PositionID, PositionName) Values (1, 'Clerk')"));
        execute(db, QStringLiteral("Insert Into [Position] (PositionID, PositionName) Values (2, 'Pastor')"));
        execute(db, QStringLiteral("Insert Into Voucher (VoucherID, TransactionType) Values (1, 'Payment')"));
        return folder;
    }
};

TEST_F(CopyMasters, CopiesTheMastersWithZeroOpeningBalancesAndGoesToTheLogin)
{
    const QString source = makeSource();
    const QString sourceDb = FileInFolder(source, OrganisationDatabaseName);
    auto* w = openCreate();
    ASSERT_NE(w, nullptr);
    fill(w);
    w->chkCopyMasters->setChecked(true);
    EXPECT_FALSE(w->fraSelectCompany->isHidden());
    w->txtCompany->setText(source);
    click(w->cmdAdd);
    settle();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(QLatin1Char('|')).toStdString();

    const QString db = FileInFolder(root + QStringLiteral("/Data 4"), OrganisationDatabaseName);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Account")), count(sourceDb, QStringLiteral("Select Count(*) From Account")));
    EXPECT_EQ(value(db, QStringLiteral("Select AccountName From Account Where AccountID = 5001")).toString(),
              QStringLiteral("Copied Party"));
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Account Where OpBal <> 0 Or DC <> 'D'")), 0);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Account Where PrintName Is Not Null Or CreditLimit Is Not Null")), 0);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Users")), 3);
    EXPECT_EQ(value(db, QStringLiteral("Select Password From Users Where UserID = 2")).toString(), QStringLiteral("secret2"));
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From [Position]")), 2);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Voucher")), 0);
    EXPECT_EQ(connections().OrganisationFolder, root + QStringLiteral("/Data 4"));
    // The copy's second folder is the new organisation's, not its staging folder.
    EXPECT_EQ(connections().OtherYearFolder, root + QStringLiteral("/Data 4"));
    EXPECT_EQ(menusOpened, 0);   // the login opens them
    EXPECT_TRUE(isOpen("frmLogin"));
    EXPECT_FALSE(isOpen("frmSuperUser"));
}

// A source that cannot be opened stops the copy before the new
// organisation's tables are emptied; no other database is read or written.
TEST_F(CopyMasters, ASourceThatCannotBeOpenedStopsTheCopyWithNothingEmptied)
{
    const QString source = root + QStringLiteral("/Broken");
    QDir().mkpath(source);
    writeBytes(FileInFolder(source, OrganisationDatabaseName), QByteArray(4096, 'x'));
    auto* w = openCreate();
    ASSERT_NE(w, nullptr);
    fill(w);
    w->chkCopyMasters->setChecked(true);
    w->txtCompany->setText(source);
    boxes.answer(vb::vbOK);
    click(w->cmdAdd);
    settle();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().title.startsWith(QStringLiteral("Info No. : 3343"))) << boxes.last().title.toStdString();
    const QString db = FileInFolder(root + QStringLiteral("/Data 1"), OrganisationDatabaseName);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Account")), count(baseDatabase(), QStringLiteral("Select Count(*) From Account")));
    EXPECT_FALSE(isOpen("frmLogin"));
    EXPECT_TRUE(isOpen("frmCreateCompany"));
}

} // namespace
