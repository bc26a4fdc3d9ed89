// The new financial year, rolled over through its window as a user would.

#include "RollOverFixture.h"

#include "common/RecordIdentifiers.h"
#include "organisation/frmChangeFinancialYear.h"
#include "organisation/modDesks.h"
#include "support/FailedStore.h"
#include "support/InAnotherProcess.h"
#include "support/OtherDesk.h"
#include "support/SmallDisk.h"

#include <QLocale>

#include <cmath>
#include <functional>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

class ChangeFinancialYear : public RollOverTest {
protected:
    frmChangeFinancialYear* pickOldYear() { return openAndPick<frmChangeFinancialYear>("frmChangeFinancialYear"); }

    // Picks, presses the button, and expects the success message.
    void rollOver()
    {
        auto* w = pickOldYear();
        ASSERT_NE(w, nullptr);
        boxes.answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
        click(w->cmdCreateCompany);
        settle();
        ASSERT_TRUE(boxes.boxes().size() == 1) << messages().join(QLatin1Char('|')).toStdString();
    }
};

// A new install: the company list's data path is as the program folder
// came, empty, and nobody has set it; the new year goes beside the program.
TEST_F(ChangeFinancialYear, ANewInstallWithNoDataPathRollsOverIntoTheProgramFolder)
{
    makeOldYear();
    const QVariant fresh = value(FileInFolder(shareFolder(), QStringLiteral("Rivaveved12.mdb")),
                                 QStringLiteral("Select DefaultPath From Path"));
    ASSERT_TRUE(vb::IsNullOrEmpty(fresh) || fresh.toString().isEmpty()) << fresh.toString().toStdString();
    // The register never gives an identifier twice: the second run, after
    // the first one's row is gone, takes 3.
    int id = 2;
    for (const QVariant& path : {QVariant(QString()), vb::Null()}) {
        execute(companyList(), QStringLiteral("Update Path Set DefaultPath = ?"), {path});
        execute(companyList(), QStringLiteral("Delete From Company Where CompanyID <> 1"));
        rollOver();
        const QString made = programFolder.file(QStringLiteral("Data %1").arg(id));
        EXPECT_TRUE(QFile::exists(FileInFolder(made, OrganisationDatabaseName))) << messages().join(u'|').toStdString();
        EXPECT_EQ(value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = ?"), {id}).toString(), made);
        QDir(made).removeRecursively();
        boxes.clear();
        ++id;
    }
}

TEST_F(ChangeFinancialYear, ThePickerProposesTheSameDatesAYearOnAndTheStartMovesTheEnd)
{
    makeOldYear();
    auto* w = pickOldYear();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtFY->text(), QStringLiteral("From :  01-04-2023 To 31-03-2024"));
    EXPECT_EQ(w->txtCompany->text(), oldFolder);
    EXPECT_EQ(w->dtpStartDate->date(), QDate(2024, 4, 1));
    EXPECT_EQ(w->dtpEndDate->date(), QDate(2025, 3, 31));
    // A change the user makes: the end follows into the next year.
    focus(w->dtpStartDate);
    w->dtpStartDate->setCurrentSection(QDateTimeEdit::YearSection);
    pressKey(Qt::Key_Up);
    pressKey(Qt::Key_Up);
    EXPECT_EQ(w->dtpStartDate->date(), QDate(2026, 4, 1));
    EXPECT_EQ(w->dtpEndDate->date(), QDate(2027, 3, 31));
}

// The whole year: organisation row linked back, the new dates, every
// account at its closing balance, the profit shared 60/40, the trial
// balance tallying, the masters row for row, no voucher.
TEST_F(ChangeFinancialYear, CarriesTheYearIntoANewOrganisation)
{
    makeOldYear();
    makeBooks();
    sql(QStringLiteral("Update Company Set Phone = '0452 1234', OM1 = Null, ON1 = Null"));
    sql(QStringLiteral("Insert Into Users (UserID, UserName, UserPosition, Password) Values (1, 'clerk', 'Clerk', 'x')"));
    sql(QStringLiteral("Insert Into Class (ClassID, ClassName) Values (1, 'First')"));
    sql(QStringLiteral("Insert Into Barcode (BarcodeID) Values (4)"));
    sql(QStringLiteral("Insert Into Person (PersonID, PersonName) Values (3, 'Mary')"));
    const QByteArray before = bytes(oldDb);

    rollOver();

    EXPECT_FALSE(isOpen("frmChangeFinancialYear"));
    const QString db = newDb();
    ASSERT_TRUE(QFile::exists(db));
    EXPECT_FALSE(QDir(newFolder() + QStringLiteral(".new")).exists());
    EXPECT_EQ(bytes(oldDb), before);

    // The company list and the link back.
    EXPECT_EQ(value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 2")).toString(), newFolder());
    EXPECT_EQ(value(companyList(), QStringLiteral("Select TINNo From Company Where CompanyID = 2")).toString(), QStringLiteral("India"));
    EXPECT_EQ(value(companyList(), QStringLiteral("Select StartDate From Company Where CompanyID = 2")).toDateTime().date(),
              QDate(2024, 4, 1));
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Company")), 1);
    QVariantMap company = rowsOf(db, QStringLiteral("Company")).value(0);
    QVariantMap oldCompany = rowsOf(oldDb, QStringLiteral("Company")).value(0);
    EXPECT_EQ(company.take(QStringLiteral("om1")).toString(), oldFolder);
    EXPECT_EQ(company.take(QStringLiteral("on1")).toDouble(), 1);
    oldCompany.remove(QStringLiteral("om1"));
    oldCompany.remove(QStringLiteral("on1"));
    EXPECT_EQ(company, oldCompany);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From FinancialYear")), 1);
    EXPECT_EQ(value(db, QStringLiteral("Select EndDate From FinancialYear")).toDateTime().date(), QDate(2025, 3, 31));

    // Each account at its closing balance, rounded; profit and loss at 0
    // keeping its side; the capital with its share of the 8,000.
    struct Case {
        double id;
        double opBal;
        const char* dc;
    };
    const Case cases[] = {{1, 87265.43, "D"},  {1001, 1234.57, "D"}, {1002, 500, "C"},  {1003, 0, "D"},
                          {1010, 0, "C"},      {1011, 0, "D"},       {1020, 54800, "C"}, {1021, 33200, "C"},
                          {2, 0, "D"},         {3, 0, "D"}};
    for (const Case& k : cases) {
        const Open o = opening(k.id);
        EXPECT_DOUBLE_EQ(o.opBal, k.opBal) << k.id;
        EXPECT_EQ(o.dc, QString::fromLatin1(k.dc)) << k.id;
    }
    EXPECT_NEAR(std::fabs(closing(1001)), 1234.567, 1e-9);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Account")), count(oldDb, QStringLiteral("Select Count(*) From Account")));
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Account Where OpBal1 <> 0")), 0);
    const double debit = value(db, QStringLiteral("Select Sum(OpBal) From Account Where DC = 'D'")).toDouble();
    const double credit = value(db, QStringLiteral("Select Sum(OpBal) From Account Where DC = 'C'")).toDouble();
    EXPECT_NEAR(debit, credit, 0.001);

    // Masters as the old year had them; no voucher, no posting.
    for (const char* table : {"Users", "Class", "Barcode", "Person", "Options", "AccountsGroup", "VoucherNumbering", "Position"})
        EXPECT_EQ(rowsOf(db, QString::fromLatin1(table)), rowsOf(oldDb, QString::fromLatin1(table))) << table;
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Voucher")), 0);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Tran")), 0);
    EXPECT_EQ(connections().OrganisationFolder, oldFolder);
    EXPECT_EQ(connections().OtherYearFolder, newFolder());
}

// The data root's disk has no room for the new year's books: the roll-over
// says the disk of the new year's folder is full, with the room its books
// need, and nothing is made.
TEST_F(ChangeFinancialYear, ADiskWithoutRoomForTheNewYearSaysSoAndMakesNothing)
{
    const qint64 books = QFileInfo(baseDatabase()).size();
    resetConnections();
    PALVO_ON_SMALL_DISK(root, books * 5 / 2, [&] {
        makeOldYear();
        const QByteArray before = bytes(oldDb);
        auto* w = pickOldYear();
        ASSERT_NE(w, nullptr);
        boxes.answer(vb::vbOK).answer(vb::vbOK);
        click(w->cmdCreateCompany);
        settle();
        const QString words = QStringLiteral("The disk of the folder \"%1\" is full: %2 are needed there. Nothing has been changed.")
                                  .arg(QDir::toNativeSeparators(root + QStringLiteral("/Data 2.new")),
                                       QLocale::c().formattedDataSize(books, 1, QLocale::DataSizeTraditionalFormat));
        EXPECT_EQ(messages(), (QStringList{QStringLiteral("Info No. : 61\r\r") + words, QStringLiteral("Financial Year Not Changed: 1")}));
        EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Data 1")});
        EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 1);
        EXPECT_EQ(bytes(oldDb), before);
    });
}

// The new year numbers on from the highest identifier either year gave:
// the accounts copied into it, and the persons, families and users deleted
// in the old year, are never numbered again.
TEST_F(ChangeFinancialYear, TheNewYearNumbersOnFromTheHighestEitherYearGave)
{
    makeOldYear();
    makeBooks();
    sql(QStringLiteral("Insert Into Person (PersonID, PersonName) Values (3, 'Mary')"));
    sql(QStringLiteral("Insert Into Family (FamilyID, FamilyName) Values (5, 'Dsouza')"));
    sql(QStringLiteral("Insert Into Users (UserID, UserName, UserPosition, Password) Values (1, 'clerk', 'Clerk', 'x')"));
    // Given in the old year and deleted since: persons up to 9, accounts up to 1025.
    sql(QStringLiteral("Delete From IdentifierSequence Where TableName In ('Person', 'Account')"));
    sql(QStringLiteral("Insert Into IdentifierSequence (TableName, LastID) Values ('Person', 9)"));
    sql(QStringLiteral("Insert Into IdentifierSequence (TableName, LastID) Values ('Account', 1025)"));

    rollOver();

    const QString db = newDb();
    const struct {
        const char* table;
        double kept;
    } cases[] = {{"Person", 9}, {"Account", 1025}, {"Family", 5}, {"Users", 1}, {"AccountsGroup", 200}};
    for (const auto& c : cases)
        EXPECT_EQ(value(db, QStringLiteral("Select LastID From IdentifierSequence Where TableName = ?"), {QLatin1String(c.table)}).toDouble(),
                  c.kept)
            << c.table;
    auto year = dao::OpenDatabase(db, false, false, DatabaseConnectText());
    EXPECT_EQ(TakeIdentifier(*year, QStringLiteral("Person")), 10);
    EXPECT_EQ(TakeIdentifier(*year, QStringLiteral("Account")), 1026);
}

// Generated books: every account opens at its closing balance as the
// queries give it, to the paisa, and the opening trial balance tallies.
TEST_F(ChangeFinancialYear, OpeningBalancesAgreeWithTheQueriesOnGeneratedBooks)
{
    makeOldYear();
    std::mt19937 rng(34);
    const double groups[] = {11, 12, 16, 17, 4, 22, 23, 25, 27, 200, 1};
    sql(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID, Tag) Values (200, 'Office', 25, 'Y')"));
    std::vector<double> ids;
    for (int i = 0; i < 60; ++i) {
        const double group = groups[i % std::size(groups)];
        account(5000 + i, group, 0, group == 1 || group == 17 ? "C" : "D", group == 1 ? QVariant(i < 55 ? 25 : 50) : QVariant(0));
        ids.push_back(5000 + i);
    }
    std::uniform_int_distribution<size_t> pick(0, ids.size() - 1);
    std::uniform_int_distribution<int> paise(1, 9999999);
    {
        auto db = open(oldDb);
        dao::Transaction tx(*db);
        for (int v = 1; v <= 800; ++v) {
            const double amount = paise(rng) / 100.0;
            for (auto [id, dc] : {std::pair{ids[pick(rng)], "D"}, std::pair{ids[pick(rng)], "C"}})
                db->Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, AccountID, DC, Amount) Values (?, ?, ?, ?, ?)"),
                            {v, day(2023, 9, 1), id, QString::fromLatin1(dc), amount});
        }
        tx.Commit();
    }
    rollOver();
    connections().OrganisationFolder = oldFolder;
    OpenOrganisationDatabase();
    double debit = 0, credit = 0;
    for (double id : ids) {
        const double group = value(oldDb, QStringLiteral("Select AccountsGroupID From Account Where AccountID = ?"), {id}).toDouble();
        const Open o = opening(id);
        (o.dc == QLatin1String("D") ? debit : credit) += o.opBal;
        if (group == 1)
            continue;
        const double expected = group == 22 || group == 23 || group == 25 || group == 27 || group == 200
                                    ? 0
                                    : vb::Round(std::fabs(GetAccountBalance(id).toDouble()), 2);
        EXPECT_DOUBLE_EQ(o.opBal, expected) << id;
    }
    EXPECT_NEAR(debit, credit, 0.001);
}

// The balance stage sums both sides in one pass: a lower-case side still
// counts, and a posting without an amount is passed over as the balance
// passes it over.
TEST_F(ChangeFinancialYear, LowerCaseSidesAndPostingsWithoutAmountCarryAsTheBalancesGiveThem)
{
    makeOldYear();
    account(5100, 16, 100, "D");
    account(5101, 16, 0, "C");
    const struct {
        double id;
        const char* dc;
        QVariant amount;
    } postings[] = {{5100, "d", 50}, {5100, "D", 30}, {5100, "c", 20}, {5100, "C", 10}, {5100, "C", QVariant()},
                    {5101, "d", 40}};
    int v = 0;
    for (const auto& p : postings)
        sql(QStringLiteral("Insert Into Tran (VoucherID, Date, AccountID, DC, Amount) Values (?, ?, ?, ?, ?)"),
            {++v, day(2023, 9, 1), p.id, QString::fromLatin1(p.dc), p.amount.isValid() ? p.amount : vb::Null()});
    rollOver();
    for (const auto& [id, opBal] : {std::pair{5100.0, 150.0}, std::pair{5101.0, 40.0}}) {
        const Open o = opening(id);
        EXPECT_DOUBLE_EQ(o.opBal, opBal) << id;
        EXPECT_EQ(o.dc, QStringLiteral("D")) << id;
    }
}

// The net profit of 8,000 among the capital accounts by their shares, and
// without any, on account 3.
TEST_F(ChangeFinancialYear, SharesTheNetProfitAmongTheCapitalAccounts)
{
    struct Case {
        QVariant share1, share2;
        double first, second;   // credit openings of 1020 and 1021
    };
    const Case cases[] = {
        {60, 40, 54800, 33200},
        {50, 30, 54000, 34000},            // not 100: equal shares
        {vb::Null(), 100, 50000, 38000},   // an empty share counts 0
    };
    int year = 2;
    for (const Case& k : cases) {
        SCOPED_TRACE(year);
        makeOldYear();
        makeBooks(k.share1, k.share2);
        rollOver();
        EXPECT_EQ(opening(1020, year).opBal, k.first);
        EXPECT_EQ(opening(1021, year).opBal, k.second);
        EXPECT_EQ(opening(1020, year).dc, QStringLiteral("C"));
        dropOldYear(year);
        ++year;   // the next old year takes identifier 1 again; new years go on counting
    }
}

// Equal shares cut to the paisa add up to the result: the paise left over go
// to the accounts that lost the most, the lower AccountID first, as the
// balance sheet splits it.
TEST_F(ChangeFinancialYear, TheSharesAddUpToTheResultAsTheBalanceSheetSplitsIt)
{
    struct Case {
        double extra;   // income beyond the 8,000
        double first, second, third;
    };
    const Case cases[] = {
        {0, 52666.67, 32666.67, 2666.66},      // 2,666.666.. each: two paise over
        {0.02, 52666.68, 32666.67, 2666.67},   // 2,666.673.. each: one paisa over
    };
    int year = 2;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.extra);
        makeOldYear();
        makeBooks(0, 0);
        account(1022, 1, 0, "C", 0);
        if (k.extra != 0)
            post(5, 1, 1010, k.extra);
        rollOver();
        EXPECT_DOUBLE_EQ(opening(1020, year).opBal, k.first);
        EXPECT_DOUBLE_EQ(opening(1021, year).opBal, k.second);
        EXPECT_DOUBLE_EQ(opening(1022, year).opBal, k.third);
        dropOldYear(year);
        ++year;
    }
}

TEST_F(ChangeFinancialYear, WithoutCapitalAccountsAccountThreeTakesTheResult)
{
    makeOldYear();
    makeBooks();
    sql(QStringLiteral("Delete From Account Where AccountsGroupID = 1"));
    sql(QStringLiteral("Update Account Set OpBal = 1500, DC = 'C' Where AccountID = 3"));
    post(9, 1011, 1, 10000);   // a loss of 2,000
    rollOver();
    const Open three = opening(3);
    EXPECT_DOUBLE_EQ(three.opBal, 500);   // 1,500 credit brought forward less the loss
    EXPECT_EQ(three.dc, QStringLiteral("D"));
}

// Account 2 opens at the closing stock: "Manual" from the month of the
// year's end, "Automatic" the items valued as on the end date.
TEST_F(ChangeFinancialYear, TheClosingStockAccountTakesTheClosingStock)
{
    for (const char* valuation : {"Manual", "Automatic"}) {
        SCOPED_TRACE(valuation);
        makeOldYear();
        sql(QStringLiteral("Update Options Set ClosingStockValuation = ?, ItemValuationPrice = 'PurchasePrice'"),
            {QString::fromLatin1(valuation)});
        sql(QStringLiteral("Update ClosingStock Set ClosingStockValue = 12000, DC = 'D' Where Month = 3"));
        sql(QStringLiteral("Insert Into Items (ItemID, ItemName, OpStock, PurchasePrice, PerUnitID, PrimaryUnitID) Values (1, 'Rice', 9, 2.5, 1, 1)"));
        rollOver();
        const int year = QString::fromLatin1(valuation) == QLatin1String("Manual") ? 2 : 3;
        const Open two = opening(2, year);
        EXPECT_DOUBLE_EQ(two.opBal, year == 2 ? 12000 : 22);   // 9 x 2.5 to a whole number
        EXPECT_EQ(two.dc, QStringLiteral("D"));
        dropOldYear(year);
    }
}

// Items and batches open at their closing quantity and value; serial
// numbers are carried only while in stock, cut loose from their vouchers.
TEST_F(ChangeFinancialYear, CarriesTheStockOfItemsBatchesAndSerialNumbers)
{
    makeOldYear();
    sql(QStringLiteral("Update Options Set ItemValuationPrice = 'PurchasePrice'"));
    struct Item {
        double id, opStock, price, stock, value;
    };
    const Item items[] = {
        {1, 2, 2.5, 9, 22.5},           // bought 10 with 1 free, sold 4
        {2, 0, 2.5, 0, 0},              // no stock
        {3, 0, 2, -3, -6},              // sold beyond its stock
        {4, 2.5, 0.25, 2.5, 0.62},      // a half to the even paisa
        {5, 3.5, 0.25, 3.5, 0.88},
        {6, 1.0 / 3, 3, 1.0 / 3, 1},
    };
    for (const Item& i : items)
        sql(QStringLiteral("Insert Into Items (ItemID, ItemName, OpStock, OpStockValue, PurchasePrice) Values (?, ?, ?, 99, ?)"),
            {i.id, QStringLiteral("Item %1").arg(i.id), i.opStock, i.price});
    auto line = [&](double item, const char* type, double qty, double free, double batch) {
        sql(QStringLiteral("Insert Into [Transaction] (ItemID, TransactionType, Qty, Free, BatchID, Date) Values (?, ?, ?, ?, ?, ?)"),
            {item, QString::fromLatin1(type), qty, free, batch, day(2023, 6, 1)});
    };
    line(1, "Purchase", 10, 1, 1);
    line(1, "Sale", 4, 0, 0);
    line(3, "Sale", 3, 0, 0);
    sql(QStringLiteral("Insert Into Batch (BatchID, ItemID, OpStock) Values (1, 1, 5)"));
    sql(QStringLiteral("Insert Into Batch (BatchID, ItemID, OpStock) Values (2, 1, 7)"));
    auto serial = [&](const QVariant& id, const char* type, double voucher) {
        sql(QStringLiteral("Insert Into Serials (SerialID, SerialNo, TransactionType, VoucherID, TransactionID, Date, ItemID)"
                           " Values (?, 'SN', ?, ?, ?, ?, 1)"),
            {id, QString::fromLatin1(type), voucher, voucher + 100, day(2023, 5, int(voucher))});
    };
    serial(1, "Purchase", 1);   // bought, sold, taken back: in stock
    serial(1, "Sale", 2);
    serial(1, "Sale Return", 3);
    serial(2, "Purchase", 4);   // bought and sold: gone
    serial(2, "Sale", 5);
    serial(3, "Sale", 6);       // sold twice, bought once
    serial(3, "Sale", 7);
    serial(3, "Purchase", 8);
    serial(vb::Null(), "Purchase", 9);

    rollOver();
    const QString db = newDb();
    for (const Item& i : items) {
        SCOPED_TRACE(i.id);
        EXPECT_DOUBLE_EQ(value(db, QStringLiteral("Select OpStock From Items Where ItemID = ?"), {i.id}).toDouble(), i.stock);
        EXPECT_DOUBLE_EQ(value(db, QStringLiteral("Select OpStockValue From Items Where ItemID = ?"), {i.id}).toDouble(), i.value);
    }
    EXPECT_DOUBLE_EQ(value(db, QStringLiteral("Select OpStock From Batch Where BatchID = 1")).toDouble(), 16);
    EXPECT_DOUBLE_EQ(value(db, QStringLiteral("Select OpStock From Batch Where BatchID = 2")).toDouble(), 7);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Serials Where SerialID = 1")), 3);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Serials Where SerialID = 2")), 0);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Serials Where SerialID = 3")), 3);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Serials")), 6);
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From Serials Where VoucherID <> 0 Or TransactionID <> 0")), 0);
    EXPECT_EQ(value(db, QStringLiteral("Select Date From Serials Where SerialID = 1 And TransactionType = 'Sale'")).toDateTime().date(),
              QDate(2023, 5, 2));
    EXPECT_EQ(count(db, QStringLiteral("Select Count(*) From [Transaction]")), 0);
}

// One step fails (a listed table missing from the old year): the error is
// shown, nothing of the new year stays, and the old year is untouched.
TEST_F(ChangeFinancialYear, AFailedStepLeavesNothingAndTheOldYearAsItWas)
{
    makeOldYear();
    makeBooks();
    sql(QStringLiteral("Drop Table Barcode"));
    const QByteArray before = bytes(oldDb);
    const long listed = count(companyList(), QStringLiteral("Select Count(*) From Company"));
    auto* w = pickOldYear();
    ASSERT_NE(w, nullptr);
    const QString organisation = connections().OrganisationFolder, otherYear = connections().OtherYearFolder;
    boxes.answer(vb::vbOK);
    boxes.answer(QStringLiteral("Financial Year Not Changed: 1"), vb::vbOK);
    click(w->cmdCreateCompany);
    settle();
    ASSERT_EQ(boxes.boxes().size(), 2) << messages().join(QLatin1Char('|')).toStdString();
    // No folder is left naming the year that was not made.
    EXPECT_EQ(connections().OrganisationFolder, organisation);
    EXPECT_EQ(connections().OtherYearFolder, otherYear);
    EXPECT_TRUE(boxes.boxes()[0].title.startsWith(QStringLiteral("Info No. : 3078"))) << boxes.boxes()[0].title.toStdString();
    EXPECT_EQ(bytes(oldDb), before);
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Data 1")});
    EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), listed);
    EXPECT_TRUE(isOpen("frmChangeFinancialYear"));
}

// The new year's entry in the register kept out by another desk: the year
// is taken out of its place again and the window is left as it stood, for
// the same click to roll over once that desk lets go.
TEST_F(ChangeFinancialYear, ARegisterEntryThatFailsLeavesTheWindowAsItWas)
{
    makeOldYear();
    WriteAtAnotherDesk desk;
    frmChangeFinancialYear* w = nullptr;
    const FailedStore s{"the new year entered in the register",
                        [&] {
                            w = pickOldYear();
                            return w;
                        },
                        [&] { click(w->cmdCreateCompany); },
                        [&] { return count(companyList(), QStringLiteral("Select Count(*) From Company")) == 2; },
                        [&] { boxes.answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK); },
                        [&] { boxes.answer(vb::vbOK).answer(QStringLiteral("Financial Year Not Changed: 1"), vb::vbOK); }};
    expectFailedStoreLeavesWindow(s, desk, boxes);
    EXPECT_TRUE(QFile::exists(newDb(2)));
}

TEST_F(ChangeFinancialYear, NothingIsMadeWithoutAChosenOrganisation)
{
    makeOldYear();
    auto* w = openWindow<frmChangeFinancialYear>("frmChangeFinancialYear");
    ASSERT_NE(w, nullptr);
    boxes.answer(QStringLiteral("No company has been selected"), vb::vbOK);
    click(w->cmdCreateCompany);
    settle();
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Data 1")});
    EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 1);
}

// A left-over folder of the proposed number is passed over, for either
// kind of data root.
TEST_F(ChangeFinancialYear, TakesTheNextFreeFolderNumber)
{
    makeOldYear();
    QDir().mkpath(newFolder(2));
    rollOver();
    EXPECT_TRUE(QFile::exists(newDb(3)));
    EXPECT_EQ(value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 3")).toString(), newFolder(3));

    // The data root "Data" is the program folder's; the old year is typed
    // in, as the picker would not find it there.
    setDataRoot(QStringLiteral("Data"));
    QDir().mkpath(programFolder.file(QStringLiteral("Data/Data 4")));
    boxes.clear();
    auto* w = openWindow<frmChangeFinancialYear>("frmChangeFinancialYear");
    ASSERT_NE(w, nullptr);
    w->txtCompany->setText(oldFolder);
    // The same year a second time: asked, and agreed.
    boxes.answer(vb::vbYes).answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
    click(w->cmdCreateCompany);
    settle();
    EXPECT_EQ(value(companyList(), QStringLiteral("Select Path From Company Where CompanyID = 5")).toString(),
              programFolder.file(QStringLiteral("Data/Data 5")));
    EXPECT_TRUE(QFile::exists(programFolder.file(QStringLiteral("Data/Data 5/Dazozorovi12.mdb"))));
}

// A second roll-over of a year already carried forward, at the same or
// another desk: a question that names the next year already there; No makes
// nothing (the list would show two identical years), Yes a further one. A
// year carried forward by an older version, which left no note in it, or
// whose note is lost, is known by the next year's link back to it.
TEST_F(ChangeFinancialYear, AYearAlreadyCarriedForwardIsCarriedAgainOnlyWhenAgreed)
{
    makeOldYear();
    makeBooks();
    rollOver();
    auto* w = pickOldYear();
    ASSERT_NE(w, nullptr);
    for (const bool noteLost : {false, true}) {
        SCOPED_TRACE(noteLost ? "the note lost" : "noted");
        if (noteLost)
            ASSERT_TRUE(QFile::remove(FileInFolder(oldFolder, QStringLiteral(".carried-forward"))));
        boxes.clear();
        boxes.answer(vb::vbNo);
        click(w->cmdCreateCompany);
        settle();
        ASSERT_EQ(boxes.boxes().size(), 1);
        const QString asked = boxes.last().text;
        EXPECT_TRUE(asked.contains(QStringLiteral("already been carried forward to the year 01-04-2024 to 31-03-2025"))
                    && asked.contains(QDir::toNativeSeparators(newFolder())))
            << asked.toStdString();
        EXPECT_FALSE(QDir(newFolder(3)).exists());
        EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 2);
        EXPECT_TRUE(isOpen("frmChangeFinancialYear"));
    }

    boxes.clear();
    boxes.answer(vb::vbYes).answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
    click(w->cmdCreateCompany);
    settle();
    EXPECT_TRUE(QFile::exists(newDb(3))) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 3);
}

// Two roll-overs of one year at two desks. While one runs, another desk's
// start is refused, naming it (a desk that carries a year forward is not
// logged in to it). Of two started at the same moment, each sees the
// other's claim before its point of no return: the later one yields, the
// earlier makes the one next year.
TEST_F(ChangeFinancialYear, TwoRollOversOfOneYearAtTwoDesksMakeOneNextYear)
{
    makeOldYear();
    makeBooks();
    rollOver();   // so that the second asks, with this desk's claim held meanwhile
    auto otherClaim = [&](const QDateTime& since) {
        return desks::WriteRecord(oldFolder, {QStringLiteral("Ravi"), QStringLiteral("DESK-B"), 4242, since,
                                              QStringLiteral("carrying it forward")});
    };

    auto* w = pickOldYear();
    ASSERT_NE(w, nullptr);
    QString seen;
    boxes.clear();
    boxes.answer(vb::vbNo, [&] {
        seen = InAnotherProcess([&] {
            try {
                desks::RefuseWhileOtherDesks(oldFolder, QStringLiteral("carried forward"));
            } catch (const vb::Error& e) {
                return e.Description();
            }
            return QStringLiteral("not refused");
        });
    });
    click(w->cmdCreateCompany);
    settle();
    EXPECT_TRUE(seen.contains(QStringLiteral("cannot be carried forward now"))
                && seen.contains(QStringLiteral("on the machine \"%1\" is carrying it forward").arg(desks::ThisMachine())))
        << seen.toStdString();
    EXPECT_TRUE(desks::OtherDesks(oldFolder).isEmpty());   // its claim went with the run

    // The other desk claimed first: this one yields at its point of no return.
    QString record;
    boxes.clear();
    boxes.answer(vb::vbYes, [&] { record = otherClaim(QDateTime::currentDateTimeUtc().addSecs(-1)); })
        .answer(vb::vbOK)
        .answer(vb::vbOK);
    click(w->cmdCreateCompany);
    settle();
    ASSERT_EQ(boxes.boxes().size(), 3) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.boxes()[1].text.contains(QStringLiteral("the user \"Ravi\" on the machine \"DESK-B\" is carrying it forward")))
        << boxes.boxes()[1].text.toStdString();
    EXPECT_FALSE(QDir(newFolder(3)).exists());
    QFile::remove(record);

    // This desk claimed first: the other yields, this one goes on.
    boxes.clear();
    boxes.answer(vb::vbYes, [&] { record = otherClaim(QDateTime::currentDateTimeUtc().addSecs(1)); })
        .answer(QStringLiteral("Financial Year Changed Successfully"), vb::vbOK);
    click(w->cmdCreateCompany);
    settle();
    EXPECT_TRUE(QFile::exists(newDb(3))) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(companyList(), QStringLiteral("Select Count(*) From Company")), 3);
}

} // namespace
