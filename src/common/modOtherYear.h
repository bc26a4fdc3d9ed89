#pragma once

// A year's net profit and stock figures from the organisation database in a
// folder the caller names (the year being closed, or the previous year), for
// the moves between years. Each call opens its own connection to
// <folder>/Dazozorovi12.mdb and closes it before it returns; nothing is written.
// Results are Doubles, or Empty after an error shown in the error box or when
// there is nothing to compute; callers take Empty as 0.

#include <QString>
#include <QVariant>

namespace palvo {

// The net profit of the folder's year as on its FinancialYear.EndDate, by the
// rules of the profit and loss account (GetNetProfit), in the folder's database.
QVariant GetLastYearNetProfit(const QString& Folder);
// The manual opening stock less the closing stock of the folder's year, plus
// the debits less credits of every posting of the accounts one and two levels
// under group 9, all counted in the folder's database with no date limit.
QVariant GetLastYearNetProfit2(const QString& Folder);
// The opening balances of the accounts directly in group 15.
QVariant GetLastYearOpeningStock(const QString& Folder);
// By the folder's ClosingStockValuation: "Manual" the ClosingStock row of the
// end date's month, negative when its DC is "C" (Empty when it is neither);
// "GP Ratio Wise" GetLastYearClosingStockByRatio; "Automatic" the items valued
// as on the end date; any other Empty.
QVariant GetLastYearClosingStock(const QString& Folder);
// The closing stock of the folder's trading titles as on its end date, the
// balances taken from OrganisationDatabase; Empty without titles.
QVariant GetLastYearClosingStockByRatio(const QString& Folder);

} // namespace palvo
