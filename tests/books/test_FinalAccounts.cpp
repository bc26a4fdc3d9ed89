// The balance sheet's four builders, the profit and loss account and the
// trading account: their rows, that they agree with the accounting queries to
// the paisa and that the balance sheet balances, on a small fixture and on a
// generated organisation.

#include "FinalFixture.h"

#include "common/modStock.h"

#include <random>

namespace palvo::test::books {
namespace {

// Drops the account rows, whose key is "A" and the account id, and appends the others to kept as
// key, name and group amount. The account amount, index 2, is left out because it is blank on
// these rows. kept is not cleared first, so a caller passes a new list.
QStringList noAccounts(const QList<QStringList>& rows, QList<QStringList>& kept)
{
    QStringList ids;
    for (const QStringList& r : rows)
        if (!r[0].startsWith(u'A')) {
            kept << QStringList{r[0], r[1], r[3]};
            ids << r[0];
        }
    return ids;
}

// One combination of the balance sheet test: the sign of the net result, and whether group 1 has
// accounts of its own to take it up.
struct Case {
    bool loss;
    bool direct;   // the capital accounts directly in group 1
};

// Joins the accounts of the fixture with the parameter, so that each combination starts from newly
// set up data.
class BalanceSheet : public FinalTest, public ::testing::WithParamInterface<Case> {};

TEST_P(BalanceSheet, BalancesInEveryBuilderAndCarriesTheNetProfitOnce)
{
    const Case c = GetParam();
    if (c.loss)
        makeLoss();
    // Moves both capital accounts into 401, a sub-group of group 1. The capital row still adds up
    // to 500, but no account is left directly in group 1 to share the result, so the final view
    // cannot merge it.
    if (!c.direct)
        db().Execute(QStringLiteral("Update Account Set AccountsGroupID = 401 Where AccountID IN (201, 202)"));
    const double p = vb::CDbl(GetNetProfit(day(2025, 3, 31)));
    // The exact figures are pinned first, since the totals and the capital row below are worked
    // out from them.
    EXPECT_DOUBLE_EQ(p, c.loss ? -1549.50 : 6250.50);

    // Filled by the pass without accounts and compared in the pass with them, so expand has to run
    // from 0 to 1 within each final.
    QList<QStringList> plain[2];
    for (int final = 0; final < 2; ++final)
        for (int expand = 0; expand < 2; ++expand) {
            SCOPED_TRACE(testing::Message() << "final " << final << " expand " << expand);
            frmBalanceSheet* w = balanceSheet(final, expand);
            // The result goes into the capital only in the final view and only with accounts
            // directly in group 1.
            const bool merged = final && c.direct;
            // A merged loss lowers the capital instead of standing among the assets.
            const QString total = !c.loss ? QStringLiteral("12050.50") : merged ? QStringLiteral("4250.50") : QStringLiteral("5800.00");
            EXPECT_EQ(w->txtAssetsTotal->text(), total);
            EXPECT_EQ(w->txtLiabilitiesTotal->text(), total);
            EXPECT_FALSE(w->cmdOK->isEnabled());
            EXPECT_TRUE(w->ProgressBar1->isHidden());
            // A sheet that balances is built without a message.
            EXPECT_TRUE(boxes.boxes().isEmpty());
            // The net profit once: in the capital row when merged, else on group 9's row.
            const int capital = rowNamed(w->LV2, QStringLiteral("Capital"));
            ASSERT_GE(capital, 0);
            // Merged, the capital is 500 + 6250.50 = 6750.50 with the profit and 500 - 1549.50 =
            // -1049.50 with the loss; a negative capital stays among the liabilities.
            EXPECT_EQ(w->LV2->cell(capital, 3), plainAmount(merged ? 500 + p : 500));
            // Counts the two possible rows, a profit among the liabilities and a loss among the
            // assets. A merged result must leave neither, or it would count twice.
            const int profitRows = (rowNamed(w->LV2, QStringLiteral("Net Profit for the Period")) >= 0)
                                   + (rowNamed(w->lv1, QStringLiteral("Net Loss for the Period")) >= 0);
            EXPECT_EQ(profitRows, merged ? 0 : 1);
            // The expanded group rows are the plain ones.
            QList<QStringList> kept;
            // Both sides in one list, assets first, so a group that changed sides between the two
            // views would show up as well.
            noAccounts(rows(w->lv1) + rows(w->LV2), kept);
            if (!expand)
                plain[final] = kept;
            else
                EXPECT_EQ(kept, plain[final]);
        }
}

// The four combinations of profit or loss with capital accounts directly in group 1 or below it.
INSTANTIATE_TEST_SUITE_P(Cases, BalanceSheet,
                         ::testing::Values(Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}));

TEST_F(FinalTest, ThePlainBalanceSheetListsEachGroupInItsOrderWithTheSpecialRows)
{
    frmBalanceSheet* w = balanceSheet(false, false);
    // A row is key, name, account amount and group amount. Groups with nothing in them are still
    // listed with 0.00. Keys 16 and 17 occur on both sides: customers who owe are debtors among
    // the assets, those in credit are advances here, and the reverse for suppliers.
    EXPECT_EQ(rows(w->LV2), (QList<QStringList>{{"1", "Capital", "", "500.00"},
                                                {"3", "Current Liabilities", "", "0.00"},
                                                {"6", "Loans (Liability)", "", "3000.00"},
                                                {"7", "Other Liabilities", "", "0.00"},
                                                {"9", "Net Profit for the Period", "", "6250.50"},
                                                {"16", "Advance From Customers", "", "300.00"},
                                                {"17", "Sundry Creditors", "", "2000.00"}}));
    // The assets come to 4620.09 + 5000 + 1500 + 120.40 + 10.01 + 800 = 12050.50, the same as the
    // liabilities. Closing stock is not a group, so it has the key 0 and comes after the groups.
    EXPECT_EQ(rows(w->lv1), (QList<QStringList>{{"2", "Current Assets", "", "4620.09"},
                                                {"4", "Fixed Assets", "", "5000.00"},
                                                {"5", "Investments", "", "0.00"},
                                                {"16", "Sundry Debtors", "", "1500.00"},
                                                {"17", "Advance To Suppliers", "", "120.40"},
                                                {"400", "Suspense", "", "10.01"},
                                                {"0", "Closing Stock", "", "800.00"}}));
    // The key column is hidden at width 0, and so is the account column, which is blank in the
    // plain view.
    EXPECT_EQ(w->lv1->columnWidthTwips(0), 0);
    EXPECT_EQ(w->lv1->columnWidthTwips(2), 0);

    // A net result of 0 stands as a loss of 0.00 among the assets.
    db().Execute(QStringLiteral("Delete From Tran"));
    // With the postings gone only stock is left to make a result. A closing stock of 500 equals
    // the opening stock, so the net result is exactly 0.
    closing(3, 500);
    w = balanceSheet(false, false);
    // Zero falls on the loss side: the row is there with 0.00 and is not dropped.
    EXPECT_EQ(rows(w->lv1)[rowNamed(w->lv1, QStringLiteral("Net Loss for the Period"))],
              (QStringList{"9", "Net Loss for the Period", "", "0.00"}));
    EXPECT_EQ(rows(w->lv1).last(), (QStringList{"0", "Closing Stock", "", "500.00"}));
    // Openings that differ, a primary group with a credit balance, a negative closing stock.
    db().Execute(QStringLiteral("Update Account Set OpBal = 520.5 Where AccountID = 2"));
    // Raising the opening stock by 20.50 with no counterpart gives the difference row of that
    // amount. The journal credits the suspense account with 40, so its group, an asset before, has
    // to move to the liabilities.
    write().voucher(20, day(2025, 2, 1), QStringLiteral("Journal"), {{1, "Cash", "D", 40}, {211, "Suspense A/c", "C", 40}});
    closing(3, -25);
    w = balanceSheet(false, false);
    EXPECT_EQ(w->LV2->cell(rowNamed(w->LV2, QStringLiteral("Suspense")), 3), QStringLiteral("40.00"));
    // A negative closing stock keeps its place among the assets with a minus sign and, unlike the
    // suspense group, does not change sides.
    EXPECT_EQ(w->lv1->cell(rowNamed(w->lv1, QStringLiteral("Closing Stock")), 3), QStringLiteral("-25.00"));
    EXPECT_EQ(rows(w->LV2).last(), (QStringList{"0", "Difference in Opening Bal.", "", "20.50"}));
    EXPECT_EQ(w->txtAssetsTotal->text(), w->txtLiabilitiesTotal->text());
}

TEST_F(FinalTest, TheExpandedBalanceSheetListsTheAccountsBesideTheGroupAmounts)
{
    // Pays back 3100 on a loan of 3000. The loan is overpaid by 100 and cash falls from 4620.09 to
    // 1520.09.
    write().voucher(20, day(2025, 2, 1), QStringLiteral("Journal"), {{210, "Loan", "D", 3100}, {1, "Cash", "C", 3100}});
    frmBalanceSheet* w = balanceSheet(false, true);
    // Widths are asked for in twips but kept in pixels; 15 twips are one pixel at 96 dpi, hence
    // the margin.
    EXPECT_NEAR(w->lv1->columnWidthTwips(1), 3500, 15);
    // Each account follows its group, indented by six spaces, with its amount one column to the
    // left of the group amounts so that the two are not added together. The overpaid loan stays
    // among the liabilities as -100.00. Groups without a balance have no account rows here.
    EXPECT_EQ(rows(w->LV2), (QList<QStringList>{{"1", "Capital", "", "500.00"},
                                                {"A201", "      Capital A", "300.00", ""},
                                                {"A202", "      Capital B", "200.00", ""},
                                                {"3", "Current Liabilities", "", "0.00"},
                                                {"6", "Loans (Liability)", "", "-100.00"},
                                                {"A210", "      Loan", "-100.00", ""},
                                                {"7", "Other Liabilities", "", "0.00"},
                                                {"9", "Net Profit for the Period", "", "6250.50"},
                                                {"16", "Advance From Customers", "", "300.00"},
                                                {"A204", "      Eve", "300.00", ""},
                                                {"17", "Sundry Creditors", "", "2000.00"},
                                                {"A205", "      Fay", "2000.00", ""}}));
    EXPECT_EQ(rows(w->lv1).mid(0, 2), (QList<QStringList>{{"2", "Current Assets", "", "1520.09"},
                                                          {"A1", "      Cash", "1520.09", ""}}));
    EXPECT_EQ(w->txtAssetsTotal->text(), w->txtLiabilitiesTotal->text());
}

TEST_F(FinalTest, TheExpandedFinalBalanceSheetSharesTheNetProfitByPercentages)
{
    // p = 6250.50; 60/40 by the percentages, 50/30 and 0/0 equally.
    const struct {
        double a, b;
        const char* rowA;
        // The capital accounts start at 300 and 200. With 60/40 they get 3750.30 and 2500.20,
        // giving 4050.30 and 2700.20. 50/30 adds up to 80 and not to 100, so the percentages are
        // set aside and each gets half, 3125.25, just as with 0/0.
        const char* rowB;
    } cases[] = {{60, 40, "4050.30", "2700.20"}, {50, 30, "3425.25", "3325.25"}, {0, 0, "3425.25", "3325.25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        // HalfYearlyDR is the column from which the balance sheet takes the percentage of a
        // capital account.
        db().Execute(QStringLiteral("Update Account Set HalfYearlyDR = ? Where AccountID = 201"), {c.a});
        db().Execute(QStringLiteral("Update Account Set HalfYearlyDR = ? Where AccountID = 202"), {c.b});
        frmBalanceSheet* w = balanceSheet(true, true);
        // The group row is 500 + 6250.50 whatever the split; only the account rows depend on the
        // percentages.
        EXPECT_EQ(rows(w->LV2).mid(0, 3), (QList<QStringList>{{"1", "Capital", "", "6750.50"},
                                                              {"A201", "      Capital A", c.rowA, ""},
                                                              {"A202", "      Capital B", c.rowB, ""}}));
        EXPECT_EQ(rowNamed(w->LV2, QStringLiteral("Net Profit for the Period")), -1);
        EXPECT_EQ(w->txtAssetsTotal->text(), w->txtLiabilitiesTotal->text());
    }
    // A loss lowers each share (0/0: equally) and a capital drawn below
    // nothing shows "-"; an account of a sub-group of group 1 takes no share.
    makeLoss();
    // Sits in the sub-group 401, so its 75 counts towards the capital of group 1 but takes none of
    // the loss.
    account(212, "Partner C", 401, 75, "C");
    frmBalanceSheet* w = balanceSheet(true, true);
    // The percentages are still 0/0 from the last case, so each account bears 774.75 of the loss:
    // 300 - 774.75 = -474.75 and 200 - 774.75 = -574.75. With the untouched 75 the group is at
    // -974.50.
    EXPECT_EQ(rows(w->LV2).mid(0, 4), (QList<QStringList>{{"1", "Capital", "", "-974.50"},
                                                          {"A201", "      Capital A", "-474.75", ""},
                                                          {"A202", "      Capital B", "-574.75", ""},
                                                          {"A212", "      Partner C", "75.00", ""}}));
    EXPECT_EQ(w->txtAssetsTotal->text(), w->txtLiabilitiesTotal->text());
    // A Null percentage counts 0; an account whose balance is its share gets no row.
    db().Execute(QStringLiteral("Update Account Set HalfYearlyDR = Null Where AccountID = 201"));
    // Null and 100 add up to 100, so the whole loss falls on account 202. Its opening of 1549.50
    // is used up exactly, its balance becomes 0 and its row goes. What is left is 300 + 75 = 375.
    db().Execute(QStringLiteral("Update Account Set HalfYearlyDR = 100, OpBal = 1549.5 Where AccountID = 202"));
    w = balanceSheet(true, true);
    EXPECT_EQ(rows(w->LV2).mid(0, 3), (QList<QStringList>{{"1", "Capital", "", "375.00"},
                                                          {"A201", "      Capital A", "300.00", ""},
                                                          {"A212", "      Partner C", "75.00", ""}}));
    EXPECT_EQ(w->txtAssetsTotal->text(), w->txtLiabilitiesTotal->text());
}

TEST_F(FinalTest, TheProfitAndLossAccountCarriesTheGrossResultAndNetsToTheQueries)
{
    // Rent hangs two groups below group 25, so it is listed only if the account walks the whole
    // tree and not just the accounts directly in the group.
    group(410, "Deep Expenses", 25);
    group(411, "Deeper", 410);
    account(213, "Rent", 411);
    account(214, "Refund", 25);
    write().voucher(20, day(2025, 2, 1), QStringLiteral("Journal"), {{213, "Rent", "D", 99.99}, {1, "Cash", "C", 99.99}});
    // Gives an account of group 25 a credit balance. It has to appear on the right as 12.00, not
    // on the left with a minus.
    write().voucher(21, day(2025, 2, 1), QStringLiteral("Journal"), {{1, "Cash", "D", 12}, {214, "Refund", "C", 12}});
    auto* w = dynamic_cast<frmProfitLoss*>(forms::FormRegistry::instance().openForm(QStringLiteral("frmProfitLoss")));
    w->buildFor(day(2025, 3, 31));
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("PROFIT & LOSS"));
    const double net = vb::CDbl(GetNetProfit(day(2025, 3, 31)));
    // The net result closes the shorter side: 6250.50 - 99.99 + 12 = 6162.51, and with 250.25 and
    // 99.99 the left comes to 6512.75.
    EXPECT_EQ(rows(w->lv1), (QList<QStringList>{{"7", "Bank Charges", "250.25"},
                                                {"213", "Rent", "99.99"},
                                                {"0", "Net Profit for the Period", groupedAmount(net)}}));
    // The gross profit carried over from trading comes first, 5800.45, and with 700.30 and 12.00
    // the right also makes 6512.75.
    EXPECT_EQ(rows(w->LV2), (QList<QStringList>{{"0", "Gross Profit for the Period", groupedAmount(vb::CDbl(GetGrossProfit(day(2025, 3, 31))))},
                                                {"208", "Donations", "700.30"},
                                                {"214", "Refund", "12.00"}}));
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("6,512.75"));
    EXPECT_EQ(w->txtTotalCr->text(), QStringLiteral("6,512.75"));

    // A loss: the gross loss on the left, the net loss on the right.
    makeLoss();
    // A closing stock of -6000 in place of 800 takes 6800 off the gross profit of 5800.45, which
    // gives the gross loss of 999.55.
    closing(3, -6000);
    // Rebuilds the window that is already open, for the date it was given before.
    w->cmdOK_Click();
    EXPECT_EQ(rows(w->lv1).first(), (QStringList{"0", "Gross Loss for the Period", "999.55"}));
    // The query gives a loss as a negative number, while the row shows it without the sign, so it
    // is turned round here.
    EXPECT_EQ(rows(w->LV2).last(), (QStringList{"0", "Net Loss for the Period", groupedAmount(-vb::CDbl(GetNetProfit(day(2025, 3, 31))))}));
    EXPECT_EQ(w->txtTotalDr->text(), w->txtTotalCr->text());
}

TEST_F(FinalTest, AnEmptyProfitAndLossAccountHoldsAGrossProfitOfNothing)
{
    db().Execute(QStringLiteral("Delete From Tran"));
    // Postings, openings and closing stock must all go, since each of them alone would still give
    // a result.
    db().Execute(QStringLiteral("Update Account Set OpBal = 0"));
    closing(3, 0);
    auto* w = dynamic_cast<frmProfitLoss*>(forms::FormRegistry::instance().openForm(QStringLiteral("frmProfitLoss")));
    w->buildFor(day(2025, 3, 31));
    // A gross result of 0 counts as a profit and keeps its row on the right. A net result of 0
    // gets no row at all, which is why the left is empty; the balance sheet, in contrast, shows a
    // net loss of 0.00.
    EXPECT_EQ(rows(w->LV2), (QList<QStringList>{{"0", "Gross Profit for the Period", "0.00"}}));
    EXPECT_EQ(w->lv1->rowCount(), 0);
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtTotalCr->text(), QStringLiteral("0.00"));
}

TEST_F(FinalTest, TheTradingAccountSignsBalancesOnTheOtherSideAndGivesTheGrossProfit)
{
    // Opening and closing stock are raised to the same figure, so they cancel out in the gross
    // profit but are large enough to show how each is grouped.
    db().Execute(QStringLiteral("Update Account Set OpBal = 123456.5 Where AccountID = 2"));
    closing(3, 123456.5);
    // Group 22 belongs to the left side and 26 to the right. Each gets an account with a balance
    // of 500 the wrong way round, which must stay on its own side with a minus.
    account(215, "Returns Outward", 22);
    account(216, "Freight Income", 26);
    write().voucher(20, day(2025, 2, 1), QStringLiteral("Journal"), {{1, "Cash", "D", 500}, {215, "Returns Outward", "C", 500}});
    write().voucher(21, day(2025, 2, 1), QStringLiteral("Journal"), {{216, "Freight Income", "D", 500}, {1, "Cash", "C", 500}});
    auto* w = dynamic_cast<frmTradingAccount*>(forms::FormRegistry::instance().openForm(QStringLiteral("frmTradingAccount")));
    w->buildFor(day(2025, 3, 31));
    const double gross = vb::CDbl(GetGrossProfit(day(2025, 3, 31)));
    // 11500.55 - 6000.10 = 5500.45; the stocks cancel out, and so do the two amounts of 500.
    EXPECT_NEAR(gross, 5500.45, 1e-9);
    // The opening stock is printed without separators, the other amounts with them, and a negative
    // one has a space before the sign. The left adds up to 123456.50 + 6000.10 - 500 + 5500.45 =
    // 134457.05.
    EXPECT_EQ(rows(w->lv1), (QList<QStringList>{{"0", "Opening Stock", "123456.50"},
                                                {"5", "Purchases", "6,000.10"},
                                                {"215", "Returns Outward", " -500.00"},
                                                {"0", "Gross Profit for the Period", groupedAmount(gross)}}));
    EXPECT_EQ(rows(w->LV2), (QList<QStringList>{{"207", "Sales", "11,500.55"},
                                                {"216", "Freight Income", " -500.00"},
                                                {"0", "Closing Stock", "1,23,456.50"}}));
    // Digits are grouped the Indian way, by three and then by twos, so 134457.05 reads
    // 1,34,457.05.
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("1,34,457.05"));
    EXPECT_EQ(w->txtTotalDr->text(), w->txtTotalCr->text());

    // No stock and no trading balances: the two stock rows alone.
    db().Execute(QStringLiteral("Delete From Tran"));
    db().Execute(QStringLiteral("Update Account Set OpBal = 0"));
    closing(3, 0);
    w->cmdOK_Click();
    // The stock rows stay at 0.00, but a gross result of 0 gets no row here, although the profit
    // and loss account carries one.
    EXPECT_EQ(rows(w->lv1), (QList<QStringList>{{"0", "Opening Stock", "0.00"}}));
    EXPECT_EQ(rows(w->LV2), (QList<QStringList>{{"0", "Closing Stock", "0.00"}}));
    EXPECT_EQ(w->txtTotalCr->text(), QStringLiteral("0.00"));
}

// A generated organisation: random balanced vouchers over every group, a
// deep debtors tree, capital accounts with percentages, stock without postings.
TEST_F(FinalTest, OnGeneratedDataTheBooksAgreeAndTheBalanceSheetBalances)
{
    // Local, Town and Street form a chain three deep below group 16, and Office and Desk one of
    // two below 25, so the sums must follow sub-groups at more than one level.
    group(300, "Local", 16);
    group(301, "Town", 300);
    group(302, "Street", 301);
    group(303, "Office", 25);
    group(304, "Desk", 303);
    group(305, "Sales Town", 23);
    const double groups[] = {1, 1, 401, 4, 5, 6, 7, 11, 12, 14, 16, 99, 300, 301, 302, 17, 20, 21, 22, 23, 24, 25, 26, 27, 303, 304, 305, 400, 100};
    // A fixed seed, so that a failure comes back with the same data on the next run.
    std::mt19937 rng(29);
    std::vector<double> ids;
    // Whole paise from 1 to 2,000,000, divided by 100 to give 0.01 to 20,000.00; no amount has a
    // fraction of a paisa.
    std::uniform_int_distribution<int> paise(1, 2000000);
    for (int i = 0; i < 90; ++i) {
        const double id = 1000 + i;
        const double g = groups[i % std::size(groups)];
        // The groups are dealt out in turn, 29 of them over 90 accounts, so each gets at least
        // three entries. Accounts 0, 3, 6 and so on open in credit and the rest in debit, so the
        // openings do not balance and the sheet has to carry the difference.
        account(id, QStringLiteral("Gen %1").arg(i).toUtf8().constData(), g, paise(rng) / 100.0, i % 3 ? "D" : "C",
                g == 1 ? 25.0 : 0.0);
        ids.push_back(id);
    }
    // The 1500 vouchers are written in one transaction, which has to be committed before the
    // windows are built from them.
    dao::Transaction tx(db());
    std::uniform_int_distribution<size_t> pick(0, ids.size() - 1);
    // 1 April 2024 plus 0 to 364 days ends on 31 March 2025. The first date checked below
    // therefore leaves later vouchers out, and the second takes in the whole year.
    std::uniform_int_distribution<int> dayOfYear(0, 364);
    for (int v = 0; v < 1500; ++v) {
        const double a = paise(rng) / 100.0, b = paise(rng) / 100.0;
        const QDateTime d = day(2024, 4, 1).addDays(dayOfYear(rng));
        const double x = ids[pick(rng)], y = ids[pick(rng)], z = ids[pick(rng)];
        // The debit of a + b against credits of a and b keeps each voucher balanced. The three
        // accounts are drawn separately and may coincide, so an account can be posted to twice in
        // one voucher.
        write().voucher(100 + v, d, QStringLiteral("Journal"),
                        {{x, "", "D", a + b}, {y, "", "C", a}, {z, "", "C", b}});
    }
    tx.Commit();
    for (const QDateTime& on : {day(2024, 9, 30), day(2025, 3, 31)}) {
        SCOPED_TRACE(on.toString().toStdString());
        auto* pl = FinalAccountWindow::showAt(QStringLiteral("frmProfitLoss"), on);
        const double net = vb::CDbl(GetNetProfit(on));
        // A net profit closes the left side and a net loss the right, so the sign decides the list
        // as well as the name to look for.
        const int netRow = rowNamed(net > 0 ? pl->lv1 : pl->LV2, net > 0 ? QStringLiteral("Net Profit for the Period")
                                                                          : QStringLiteral("Net Loss for the Period"));
        ASSERT_GE(netRow, 0);
        EXPECT_EQ((net > 0 ? pl->lv1 : pl->LV2)->cell(netRow, 2), groupedAmount(std::fabs(net)));
        auto* trading = FinalAccountWindow::showAt(QStringLiteral("frmTradingAccount"), on);
        const double gross = vb::CDbl(GetGrossProfit(on));
        // The trading account closes the same way, a gross profit on the left and a gross loss on
        // the right.
        const int grossRow = rowNamed(gross > 0 ? trading->lv1 : trading->LV2,
                                      gross > 0 ? QStringLiteral("Gross Profit for the Period") : QStringLiteral("Gross Loss for the Period"));
        ASSERT_GE(grossRow, 0);
        EXPECT_EQ((gross > 0 ? trading->lv1 : trading->LV2)->cell(grossRow, 2), groupedAmount(std::fabs(gross)));
        // Carried into the profit and loss account, the gross result changes sides and is the
        // first row there. The test is >= here because that account shows a gross result of 0 as a
        // profit, on the right.
        EXPECT_EQ((gross >= 0 ? pl->LV2 : pl->lv1)->cell(0, 2), groupedAmount(std::fabs(gross)));
        QList<QStringList> plain[2];
        for (int final = 0; final < 2; ++final)
            for (int expand = 0; expand < 2; ++expand) {
                frmBalanceSheet* w = balanceSheet(final, expand, on);
                // The totals are compared as printed, so they must agree to the paisa, whatever
                // small remainders the sums of doubles leave.
                EXPECT_EQ(w->txtAssetsTotal->text(), w->txtLiabilitiesTotal->text()) << final << expand;
                QList<QStringList> kept;
                noAccounts(rows(w->lv1) + rows(w->LV2), kept);
                if (!expand)
                    plain[final] = kept;
                else
                    EXPECT_EQ(kept, plain[final]);
                // Each group row of the plain view is its tree's balance.
                if (!expand && !final) {
                    const int g4 = rowNamed(w->lv1, QStringLiteral("Fixed Assets"));
                    EXPECT_EQ(w->lv1->cell(g4, 3), plainAmount(vb::CDbl(GetGroupTreeBalance(4, on, QStringLiteral("A")))));
                }
            }
    }
    // Neither date nor view may have brought up a message on the way.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
} // namespace palvo::test::books
