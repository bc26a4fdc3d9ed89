/*
 * Divides an amount among accounts in whole paise without losing or gaining one. CapitalShares
 * reads the accounts and has SplitNetResult fill in their shares. The NetResultOpenings that reads
 * the database loads them with a result of 0, just for the accounts and percentages, and leaves
 * the real split to the other overload, which overwrites the shares.
 */
#include "common/ProfitShares.h"

#include "platform/dao/dao.h"
#include "platform/vb/vb.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace palvo {

void SplitNetResult(std::vector<CapitalShare>& accounts, double result)
{
    if (accounts.empty())
        return;
    double percentTotal = 0;
    for (const CapitalShare& a : accounts)
        percentTotal += a.percent;
    // Typed percentages such as 33.3 carry binary noise in their sum.
    const bool byPercent = std::fabs(percentTotal - 100) < 1e-9;
    // From here the sum is in whole paise with the sign set aside, so that floor cuts a loss
    // towards zero just as it cuts a profit.
    const double paise = std::round(vb::Round(result, 2) * 100);
    const double sign = paise < 0 ? -1 : 1;
    const double whole = std::fabs(paise);
    std::vector<double> lost(accounts.size());
    double given = 0;
    for (size_t i = 0; i < accounts.size(); ++i) {
        double exact = byPercent ? whole * accounts[i].percent / 100 : whole / double(accounts.size());
        exact = std::round(exact * 1e6) / 1e6;   // noise below a millionth of a paisa
        const double cut = std::floor(exact);
        lost[i] = exact - cut;
        accounts[i].share = cut;
        given += cut;
    }
    // Sorts indexes and not the accounts, so the caller's order stays as it was.
    std::vector<size_t> order(accounts.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (lost[a] != lost[b])
            return lost[a] > lost[b];
        return accounts[a].AccountID < accounts[b].AccountID;
    });
    // The cut parts lost less than a paisa each: fewer paise are left than
    // there are accounts.
    const auto left = size_t(std::llround(whole - given));
    // For 100.00 in three equal parts, 10000 paise are cut to 3333 each, 9999 are given and 1 is
    // left: the lowest AccountID gets 33.34, the others 33.33.
    for (size_t k = 0; k < left && k < order.size(); ++k)
        accounts[order[k]].share += 1;
    for (CapitalShare& a : accounts)
        a.share = sign * a.share / 100;
}

std::vector<CapitalShare> CapitalShares(dao::Database& db, double result)
{
    std::vector<CapitalShare> out;
    auto rs = db.OpenRecordset(
        QStringLiteral("Select AccountID, HalfYearlyDR From Account Where AccountsGroupID = 1 Order By AccountID"));
    for (; !rs->Eof(); rs->MoveNext()) {
        // The percentage of an account is read from its HalfYearlyDR column.
        const QVariant percent = rs->Fields(1).Value();
        out.push_back({vb::CDbl(rs->Fields(0).Value()), vb::IsNullOrEmpty(percent) ? 0.0 : vb::CDbl(percent), 0});
    }
    SplitNetResult(out, result);
    return out;
}

std::vector<CapitalShare> NetResultOpenings(std::vector<CapitalShare> capital, bool hasProfitAndLossAccount, double result)
{
    if (capital.empty()) {
        // With neither capital accounts nor account 3 the list stays empty, and no account takes
        // the result.
        if (hasProfitAndLossAccount)
            capital.push_back({3, 0, result});
        return capital;
    }
    SplitNetResult(capital, result);
    return capital;
}

std::vector<CapitalShare> NetResultOpenings(dao::Database& year, double result)
{
    std::vector<CapitalShare> capital = CapitalShares(year, 0);
    auto three = year.OpenRecordset(QStringLiteral("SELECT AccountID FROM Account where AccountID IN(3)"));
    return NetResultOpenings(std::move(capital), !three->Eof(), result);
}

} // namespace palvo
