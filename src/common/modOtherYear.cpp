/*
 * Works out profit and stock figures from the database of a year in another folder. The functions
 * build on one another: GetLastYearNetProfit2 takes in the opening and closing stock, and the
 * closing stock may pass to the ratio version, with a fresh connection opened at each step. Work
 * runs inside trapped, so an error in a nested call is dealt with there and the outer call goes on
 * with the result.
 */
#include "common/modOtherYear.h"

#include "common/Connections.h"
#include "common/QuerySupport.h"
#include "common/modAccounts.h"
#include "common/modStock.h"
#include "platform/sys/Folders.h"
#include "platform/vb/vb.h"

#include <memory>

namespace palvo {

using namespace queries;

namespace {

// The folder's database on a connection of this call's own, and its
// FinancialYear row's EndDate (3021 without a row).
struct Year {
    std::shared_ptr<dao::Database> db;
    QVariant endDate;

    // Converted only when asked for, so the opening stock does not depend on EndDate being a
    // usable date.
    QDateTime end() const { return vb::CDate(endDate); }
};

Year openYear(const QString& folder)
{
    Year y;
    const QString file = sys::MapStoredPath(folder + QStringLiteral("/Dazozorovi12.mdb"));
    y.db = dao::OpenDatabase(file, false, false, DatabaseConnectText());
    auto rs = y.db->OpenRecordset(QStringLiteral("Select * From FinancialYear"));
    // Read for every caller, so a folder without a FinancialYear row fails in functions that never
    // use the date as well.
    y.endDate = rs->Fields(QStringLiteral("EndDate")).Value();
    return y;
}

} // namespace

QVariant GetLastYearNetProfit(const QString& Folder)
{
    return trapped([&] {
        const Year y = openYear(Folder);
        return netProfitIn(*y.db, y.end());
    });
}

QVariant GetLastYearNetProfit2(const QString& Folder)
{
    return trapped([&] {
        const Year y = openYear(Folder);
        // An Empty stock figure becomes 0 here. With opening stock 100, closing stock 150 and
        // account balances of 400 and -500, debit reaches 500 and credit 650, and the result is
        // 150, a surplus of credits.
        double debit = vb::CDbl(GetLastYearOpeningStock(Folder));
        double credit = vb::CDbl(GetLastYearClosingStock(Folder));
        // Every group below group 9, at any depth.
        QStringList groups;
        for (double g : groupTreeOf(*y.db, 9, false))
            groups << vb::CStr(g);
        // An empty IN list is not valid SQL, so without groups the list becomes -1 and the query
        // still runs.
        auto rs = y.db->OpenRecordset(QStringLiteral("Select AccountID from Account where AccountsGroupID IN (")
                                      + (groups.isEmpty() ? QStringLiteral("-1") : groups.join(u','))
                                      + QStringLiteral(")"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const double b = vb::CDbl(GetAccountBalance2(vb::CDbl(rs->Fields(0).Value()), *y.db));
            if (b > 0)
                debit += b;
            else if (b < 0)
                credit += -b;
        }
        return QVariant(credit - debit);
    });
}

QVariant GetLastYearOpeningStock(const QString& Folder)
{
    return trapped([&] {
        const Year y = openYear(Folder);
        return manualOpeningStockIn(*y.db);
    });
}

QVariant GetLastYearClosingStock(const QString& Folder)
{
    return trapped([&]() -> QVariant {
        const Year y = openYear(Folder);
        const QDateTime end = y.end();
        // Taken from the folder's own database, so the valuation is the one chosen for that year,
        // not for the open one.
        const QVariant setting = optionsSetting(*y.db, QStringLiteral("ClosingStockValuation"));
        if (isText(setting, QStringLiteral("Manual"))) {
            // Rows are found by month number alone: a year ending on 31 March reads the row with
            // Month = 3.
            auto rs = y.db->OpenRecordset(QStringLiteral("Select ClosingStockValue, DC from ClosingStock Where Month = ?"),
                                          {end.date().month()});
            const Num value = num(rs->Fields(0).Value());
            const QVariant dc = rs->Fields(1).Value();
            if (isText(dc, QStringLiteral("D")))
                return variantOf(value);
            if (isText(dc, QStringLiteral("C")))
                return variantOf(Num(0.0) - value);
            return vb::Empty();
        }
        if (isText(setting, QStringLiteral("GP Ratio Wise")))
            return GetLastYearClosingStockByRatio(Folder);
        // The items valued as the open year values them, so that the year
        // carried forward keeps its closing stock.
        if (isText(setting, QStringLiteral("Automatic")))
            return automaticClosingStockIn(*y.db, end);
        return vb::Empty();
    });
}

QVariant GetLastYearClosingStockByRatio(const QString& Folder)
{
    return trapped([&] {
        const Year y = openYear(Folder);
        // Both databases have the same type, so the compiler would not notice a swap: the folder's
        // year goes first, the open organisation's second.
        return closingStockByRatioIn(*y.db, organisationDb(), y.end());
    });
}

} // namespace palvo
