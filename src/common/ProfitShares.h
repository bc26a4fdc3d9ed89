#pragma once

// The split of a year's net result among the capital accounts (the accounts
// directly in group 1): by their percentages when these add up to exactly
// 100, otherwise in equal parts. The balance sheet, the capital accounts
// statement and the roll-over all split through here, so that the lines add
// up to their head and the new year opens where the balance sheet closed.

#include <vector>

namespace palvo {

namespace dao {
class Database;
}

struct CapitalShare {
    double AccountID = 0;
    double percent = 0;   // an empty percentage counts 0
    double share = 0;     // in whole paise
};

// Each share is rounded to the paisa and together they are exactly the
// result rounded to the paisa: the shares are cut down to the paisa and the
// paise left over go one each to the shares that lost the most, the lower
// AccountID first where they lost the same. A loss splits as a profit does,
// with negative shares.
void SplitNetResult(std::vector<CapitalShare>& accounts, double result);

// The capital accounts of the database with their shares of the result.
std::vector<CapitalShare> CapitalShares(dao::Database& db, double result);

// Where a year's net result opens the next year: each account's part, to be
// taken off its closing balance (debit positive). The capital accounts share
// it as SplitNetResult splits it; with none, the profit and loss account (3)
// takes it whole when the year has one. The roll-over and the opening
// balance editor's pick from last year both open the year so.
std::vector<CapitalShare> NetResultOpenings(std::vector<CapitalShare> capital, bool hasProfitAndLossAccount, double result);
// The same read from the year's database.
std::vector<CapitalShare> NetResultOpenings(dao::Database& year, double result);

} // namespace palvo
