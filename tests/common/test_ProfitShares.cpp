// The net result's split among the capital accounts: to the paisa, adding up
// to the result, the paise left over with the accounts that lost the most.

#include "common/ProfitShares.h"

#include <gtest/gtest.h>

namespace palvo::test {
namespace {

TEST(ProfitShares, SharesAreWholePaiseAndAddUpToTheResult)
{
    struct Case {
        const char* what;
        double result;
        std::vector<double> percents;   // of accounts 10, 20, 30 .. in that order
        std::vector<double> shares;
    };
    const Case cases[] = {
        {"halves of an odd paisa", 23898.71, {0, 0}, {11949.36, 11949.35}},
        {"a loss alike", -23898.71, {0, 0}, {-11949.36, -11949.35}},
        {"thirds", 100, {0, 0, 0}, {33.34, 33.33, 33.33}},
        {"percents of 100", 1000.01, {60, 40}, {600.01, 400}},
        {"the largest cut first", 0.1, {33.3, 33.3, 33.4}, {0.03, 0.03, 0.04}},
        {"percents not 100 share equally", 10, {50, 30}, {5, 5}},
        {"noise in the result", 0.1 + 0.2, {0, 0}, {0.15, 0.15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CapitalShare> accounts;
        for (size_t i = 0; i < c.percents.size(); ++i)
            accounts.push_back({double(10 * (i + 1)), c.percents[i], 0});
        SplitNetResult(accounts, c.result);
        ASSERT_EQ(accounts.size(), c.shares.size());
        for (size_t i = 0; i < accounts.size(); ++i)
            EXPECT_DOUBLE_EQ(accounts[i].share, c.shares[i]) << i;
    }
}

TEST(ProfitShares, ThePaisaGoesByAccountNotByListOrder)
{
    std::vector<CapitalShare> accounts{{20, 0, 0}, {10, 0, 0}};
    SplitNetResult(accounts, 0.01);
    EXPECT_DOUBLE_EQ(accounts[0].share, 0);
    EXPECT_DOUBLE_EQ(accounts[1].share, 0.01);
}

} // namespace
} // namespace palvo::test
