#pragma once

// Group balances and group trees, and gross and net profit. The account
// balances come from modBalances.h and the stock values (the trading titles
// by gross-profit ratio among them) from modStock.h; both are included here,
// so that this header still offers everything the books ask of it.
//
// Results are variants: a Double; Null where a Null opening balance runs
// through the arithmetic; Empty after an error, which has then been shown in
// the error box. Callers take Empty as 0. Balances are debit-positive.
// Everything reads OrganisationDatabase as the calling window left it; the
// "In" forms read the database they are given instead. Nothing is cached.

#include "common/modBalances.h"
#include "common/modStock.h"
#include "platform/dao/Database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace palvo {

// --- Group balances and group trees ------------------------------------------
// A group's own accounts are those whose AccountsGroupID is the group; its
// tree adds the accounts of every group below it, at any depth.

// The group and every group below it, read in one query of AccountsGroup
// (each group once, also where the tree runs in a circle); without the
// group itself when `includeGroup` is off.
QList<double> groupTreeOf(dao::Database& db, double AccountsGroupID, bool includeGroup = true);
// The trees of the roots together, each group once, in the order met.
QList<double> treesOf(dao::Database& db, std::initializer_list<double> roots);
// Side "L" (exactly) asks for a credit-positive result, any other side for a
// debit-positive one.

// Total of the balances as on the day of the group's own accounts.
QVariant GetGroupBalance(double AccountsGroupID, const QDateTime& AsOnDate);
// Total of their signed opening balances.
QVariant GetGroupOpeningBalance(double AccountsGroupID);
// Debit balances minus credit balances of the group's own accounts.
QVariant GetGroupBalanceAsOn(double AccountsGroupID, const QDateTime& AsOnDate);
QVariant GetGroupTreeBalance(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side);
// The total of the debit (credit, as a positive number) balances of the tree;
// the side has no effect.
QVariant GetGroupTreeDebitTotal(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side);
QVariant GetGroupTreeCreditTotal(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side);
// The tree less the trees of groups 15 and 16.
QVariant GetGroupTreeBalanceNoStockDebtors(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side);
// The tree less the tree of group 17.
QVariant GetGroupTreeBalanceNoCreditors(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side);
// The five figures above with each account's balance taken from `balanceOf`
// instead of read as on a day: a window that has read every account once
// gives them. A Null or Empty balance is passed over.
using AccountBalanceOf = std::function<QVariant(double AccountID)>;
QVariant groupTreeBalanceBy(double AccountsGroupID, const QString& Side, const AccountBalanceOf& balanceOf);
QVariant groupTreeDebitTotalBy(double AccountsGroupID, const AccountBalanceOf& balanceOf);
QVariant groupTreeCreditTotalBy(double AccountsGroupID, const AccountBalanceOf& balanceOf);
QVariant groupTreeBalanceNoStockDebtorsBy(double AccountsGroupID, const QString& Side, const AccountBalanceOf& balanceOf);
QVariant groupTreeBalanceNoCreditorsBy(double AccountsGroupID, const QString& Side, const AccountBalanceOf& balanceOf);
// True when no account of the group stands other than zero on the day.
// Errors reading the group's accounts reach the caller.
bool AreGroupBalancesZero(double AccountsGroupID, const QDateTime& AsOnDate);
// The same, each account's balance as on the day asked of `balanceOf` (by
// AccountID; Empty after an error shown), for a caller that keeps what it
// reads for the list it builds after.
bool AreGroupBalancesZero(double AccountsGroupID, const QDateTime& AsOnDate,
                          const std::function<QVariant(double)>& balanceOf);

// --- Gross and net profit ---------------------------------------------------

// The trading accounts (the trees of groups 22, 23, 24 and 26) with the
// opening and closing stock; by the trading titles when the
// closing stock is valued "GP Ratio Wise".
QVariant GetGrossProfit(const QDateTime& AsOnDate);
// The gross profit with the accounts of the rest of group 9's tree.
QVariant GetNetProfit(const QDateTime& AsOnDate);

QVariant grossProfitIn(dao::Database& db, const QDateTime& AsOnDate);
QVariant netProfitIn(dao::Database& db, const QDateTime& AsOnDate);

} // namespace palvo
