// A year's figures from the database in a folder, and the organisation
// mapped to its earlier year.

#include "AccountsFixture.h"

#include "common/modAccounts.h"
#include "common/modMapped.h"
#include "common/modOtherYear.h"

#include <QLabel>
#include <QPixmap>

namespace palvo {
namespace {

using test::amount;
using test::day;

class OtherYear : public test::OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        books().addKnownBooks();
    }

    // A second organisation database in its own folder.
    std::shared_ptr<dao::Database> makeYear(const QString& name)
    {
        const QString path = programFolder.path() + QLatin1Char('/') + name;
        test::copyTemplate(path);
        return dao::OpenDatabase(path + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
    }
};

TEST_F(OtherYear, NetProfitsOfTheOrganisationFolder)
{
    // The roll-over passes the organisation's own folder: the carried profit
    // is the profit and loss account's as on the year end.
    EXPECT_DOUBLE_EQ(amount(GetLastYearNetProfit(folder)), amount(GetNetProfit(day(2025, 3, 31))));
    EXPECT_DOUBLE_EQ(amount(GetLastYearNetProfit(folder)), 1501);   // Deep Expense 999 counts at its depth
    // The second form counts every posting (Sales 8050 with April's 50), the
    // manual opening stock (1000) and the closing stock (2000).
    EXPECT_DOUBLE_EQ(amount(GetLastYearNetProfit2(folder)), (2000 + 8050 + 300) - (1000 + 5000 + 200 + 1500 + 100 + 999));
    EXPECT_DOUBLE_EQ(amount(GetLastYearOpeningStock(folder)), 1000);
    EXPECT_DOUBLE_EQ(amount(GetLastYearClosingStock(folder)), 2000);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(OtherYear, CarriedProfitFollowsTheStockSettings)
{
    // Items valued automatically: 10 at 30 at the start, 8 at the end. The
    // carried profit keeps the items' stock as the profit and loss account does.
    books().option(QStringLiteral("BillFooter1"), QStringLiteral("Automatic"));
    books().option(QStringLiteral("ClosingStockValuation"), QStringLiteral("Automatic"));
    books().option(QStringLiteral("ItemValuationPrice"), QStringLiteral("BasicPrice"));
    db().Execute(QStringLiteral("Insert Into Items (ItemID, PrimaryUnitID, AlternateUnitID, PerUnitID, ConversionFactor,"
                                " OpStock, BasicPrice) Values (1, 1, 2, 1, 1, 10, 30)"));
    db().Execute(QStringLiteral("Insert Into Transaction (VoucherID, Date, TransactionType, ItemID, Qty, Free)"
                                " Values (1, ?, 'Sale', 1, 2, 0)"),
                 {day(2024, 9, 1)});
    EXPECT_DOUBLE_EQ(amount(GetLastYearClosingStock(folder)), 240);
    EXPECT_DOUBLE_EQ(amount(GetLastYearNetProfit(folder)), amount(GetNetProfit(day(2025, 3, 31))));
    EXPECT_DOUBLE_EQ(amount(GetLastYearNetProfit(folder)), (8000 + 240 - 300 - 5000 - 200) - 1500 - 100 - 999 + 300);

    // By trading titles: the profit of the ratio and the closing stock of the titles.
    books().option(QStringLiteral("ClosingStockValuation"), QStringLiteral("GP Ratio Wise"));
    db().Execute(QStringLiteral("Insert Into Title (TitleID, GPRatio) Values (1, 25)"));
    db().Execute(QStringLiteral("Insert Into TradingSettings (TitleID, Side, AccountID) Values (1, 'Right', 104)"));
    db().Execute(QStringLiteral("Insert Into TradingSettings (TitleID, Side, AccountID) Values (1, 'Left', 5)"));
    EXPECT_DOUBLE_EQ(amount(GetLastYearClosingStockByRatio(folder)), 5000 + 1600 - 8000);
    EXPECT_DOUBLE_EQ(amount(GetLastYearClosingStock(folder)), -1400);
    EXPECT_DOUBLE_EQ(amount(GetLastYearNetProfit(folder)), 1600 - 1500 - 100 - 999 + 300);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(OtherYear, ClosingAndOpeningStockRules)
{
    auto last = makeYear(QStringLiteral("Last"));
    test::Books year(*last);
    year.financialYear(day(2023, 4, 1), day(2024, 3, 31));
    year.option(QStringLiteral("ClosingStockValuation"), QStringLiteral("Manual"));
    const QString lastFolder = programFolder.path() + QStringLiteral("/Last");
    // The month of the end date, signed by its side.
    year.closingStock(3, 600, QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(amount(GetLastYearClosingStock(lastFolder)), -600);
    year.closingStock(3, 600, QStringLiteral("X"));
    EXPECT_TRUE(test::isEmptyResult(GetLastYearClosingStock(lastFolder)));
    year.option(QStringLiteral("ClosingStockValuation"), vb::Null());
    EXPECT_TRUE(test::isEmptyResult(GetLastYearClosingStock(lastFolder)));
    // Titles of an empty Title table: nothing.
    test::Books(*last).addUpgradeTables();
    EXPECT_TRUE(test::isEmptyResult(GetLastYearClosingStockByRatio(lastFolder)));
    // Opening stock: group 15 only, sides "D" and "C" only.
    year.opening(2, 400.0, QStringLiteral("D"));
    year.account(50, QStringLiteral("Stock C"), 15, 150.0, QStringLiteral("C"));
    year.account(51, QStringLiteral("Stock X"), 15, 900.0, QStringLiteral(""));
    EXPECT_DOUBLE_EQ(amount(GetLastYearOpeningStock(lastFolder)), 250);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // Without accounts under group 9 moving, the profit is closing less opening stock.
    year.option(QStringLiteral("ClosingStockValuation"), QStringLiteral("Manual"));
    year.closingStock(3, 1000, QStringLiteral("D"));
    EXPECT_DOUBLE_EQ(amount(GetLastYearNetProfit2(lastFolder)), 1000 - 250);

    // The manual closing stock without its month's row: its box, counted 0.
    last->Execute(QStringLiteral("Delete From ClosingStock Where Month = 3"));
    expectBox();
    EXPECT_DOUBLE_EQ(amount(GetLastYearNetProfit2(lastFolder)), -250);
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST_F(OtherYear, FolderFailures)
{
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetLastYearNetProfit(programFolder.path() + QStringLiteral("/Nowhere"))));
    EXPECT_EQ(boxes.boxes().size(), 1);

    auto last = makeYear(QStringLiteral("Empty Year"));
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetLastYearOpeningStock(programFolder.path() + QStringLiteral("/Empty Year"))));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021")));
}

// --- Mapped organisation ----------------------------------------------------------

class Mapped : public OtherYear {
protected:
    void company(const QVariant& on1, const QVariant& om1)
    {
        db().Execute(QStringLiteral("Delete From Company"));
        db().Execute(QStringLiteral("Insert Into Company (CompanyName, ON1, OM1) Values ('Church', ?, ?)"), {on1, om1});
    }
};

TEST_F(Mapped, MappingTest)
{
    auto last = makeYear(QStringLiteral("Last"));
    const QString lastFolder = programFolder.path() + QStringLiteral("/Last");
    QDir().mkpath(programFolder.path() + QStringLiteral("/Bare"));
    EXPECT_FALSE(IsMappedOrganisation());   // no Company row
    struct Case {
        QVariant on1, om1;
        bool mapped;
    };
    const Case cases[] = {
        {1.0, lastFolder, true},
        {1.0, QString(QLatin1String("")), false},
        {1.0, vb::Null(), false},
        {1.0, programFolder.path() + QStringLiteral("/Bare"), false},
        {2.0, lastFolder, false},
        {vb::Null(), lastFolder, false},
    };
    for (const Case& c : cases) {
        company(c.on1, c.om1);
        EXPECT_EQ(IsMappedOrganisation(), c.mapped) << c.om1.toString().toStdString();
    }
}

TEST_F(Mapped, BalanceBeforeInTheMappedYear)
{
    // Not mapped: the organisation's own balance brought forward.
    EXPECT_DOUBLE_EQ(amount(GetMappedBalanceBefore(1, day(2024, 5, 15))), amount(GetBalanceBefore(1, day(2024, 5, 15))));
    EXPECT_DOUBLE_EQ(amount(GetMappedBalanceBefore(1, day(2024, 5, 15))), 1000);

    auto last = makeYear(QStringLiteral("Last"));
    test::Books year(*last);
    year.opening(1, 200.0, QStringLiteral("D"));
    year.voucher(1, day(2023, 5, 1), QStringLiteral("Receipt"), {{1, "D", 40}});
    year.voucher(2, day(2023, 6, 1), QStringLiteral("Payment"), {{1, "C", 15}});
    company(1.0, programFolder.path() + QStringLiteral("/Last"));
    // Postings on the day itself are not counted.
    EXPECT_DOUBLE_EQ(amount(GetMappedBalanceBefore(1, day(2023, 6, 1))), 240);
    EXPECT_DOUBLE_EQ(amount(GetMappedBalanceBefore(1, day(2023, 6, 2))), 225);
    // An account opened this year stood at nothing in the mapped year.
    EXPECT_DOUBLE_EQ(amount(GetMappedBalanceBefore(101, day(2023, 6, 2))), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // A mapped database that does not open: one box, empty.
    last->Execute(QStringLiteral("Drop Table Tran"));
    expectBox();
    EXPECT_TRUE(test::isEmptyResult(GetMappedBalanceBefore(1, day(2023, 6, 2))));
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST_F(Mapped, AccountPhoto)
{
    QPixmap red(4, 4), blue(8, 8);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    const QString photo = programFolder.path() + QStringLiteral("/ram.png");
    ASSERT_TRUE(red.save(photo));
    const QString broken = programFolder.path() + QStringLiteral("/broken.png");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture");
    }
    QLabel target, fallback;
    fallback.setPixmap(blue);
    db().Execute(QStringLiteral("Update Account Set OM1 = ? Where AccountID = 101"), {photo});
    db().Execute(QStringLiteral("Update Account Set OM1 = ? Where AccountID = 102"), {broken});

    LoadAccountPhoto(101, &target, &fallback);
    EXPECT_EQ(target.pixmap().size(), QSize(4, 4));
    // Account 0 and an unknown account leave the photo as it is.
    LoadAccountPhoto(0, &target, &fallback);
    LoadAccountPhoto(999, &target, &fallback);
    EXPECT_EQ(target.pixmap().size(), QSize(4, 4));
    // No photo: the default picture.
    LoadAccountPhoto(1, &target, &fallback);
    EXPECT_EQ(target.pixmap().size(), QSize(8, 8));
    // A photo that does not load does not leave the last account's photo up.
    LoadAccountPhoto(101, &target, &fallback);
    LoadAccountPhoto(102, &target, &fallback);
    EXPECT_EQ(target.pixmap().size(), QSize(8, 8));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
} // namespace palvo
