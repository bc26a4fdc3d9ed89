/*
 * Works out balances of account groups, and gross and net profit, from the balances of single
 * accounts. A positive balance is a debit and a negative one a credit; splitBalances adds the two
 * up apart, and the callers take one total or the difference. The tree functions first gather
 * group ids with groupTreeOf, put them into an IN list and run the accounts found through a
 * balance function, which the caller may supply. The plain group functions take only the accounts
 * directly in the group.
 */
#include "common/modAccounts.h"

#include "common/QuerySupport.h"
#include "common/modBalances.h"
#include "common/modStock.h"
#include "platform/vb/vb.h"

#include <QMultiHash>

namespace palvo {

using namespace queries;

namespace {

// --- Groups ------------------------------------------------------------------

const QString ownAccounts = QStringLiteral("Select AccountID From Account Where AccountsGroupID = ?");

// Statements over the accounts of group trees read to any depth.
QString idList(const QList<double>& ids)
{
    QStringList parts;
    for (double id : ids)
        parts << vb::CStr(id);
    // An empty IN () is not valid SQL, so an empty list becomes -1, which selects nothing as long
    // as no group has that id. The ids 22 and 23 give "22,23".
    return parts.isEmpty() ? QStringLiteral("-1") : parts.join(u',');
}

QString treeAccountsSql(dao::Database& db, double group)
{
    return QStringLiteral("Select AccountID From Account Where AccountsGroupID IN (") + idList(groupTreeOf(db, group))
           + QStringLiteral(")");
}

// The tree less the trees of `leftOut`.
QString treeLessSql(dao::Database& db, double group, std::initializer_list<double> leftOut)
{
    // Whole trees are taken out, subgroups included. If the group asked for is itself left out,
    // the list ends up empty and the statement selects no account.
    QList<double> tree = groupTreeOf(db, group);
    for (double g : leftOut)
        for (double x : groupTreeOf(db, g))
            tree.removeAll(x);
    return QStringLiteral("Select AccountID From Account Where AccountsGroupID IN (") + idList(tree) + QStringLiteral(")");
}

// Both totals are zero or more; the credit side is held without its minus sign.
struct Split {
    double debit = 0;
    double credit = 0;
};

// Debit and credit balances of the selected accounts; an account whose
// balance is zero, Empty or Null is passed over.
Split splitBalances(dao::Database& db, const QString& sql, const dao::Params& params, const AccountBalanceOf& balanceOf)
{
    Split s;
    auto rs = db.OpenRecordset(sql, params);
    for (; !rs->Eof(); rs->MoveNext()) {
        // The account id is read from the first column, so each statement passed in must select it
        // first. Balances of 500, -200 and 0 give debit 500 and credit 200.
        const QVariant b = balanceOf(vb::CDbl(rs->Fields(0).Value()));
        if (vb::IsNullOrEmpty(b))
            continue;
        const double x = vb::CDbl(b);
        if (x > 0)
            s.debit += x;
        else if (x < 0)
            s.credit += -x;
    }
    return s;
}

// The same as on the day.
Split splitBalances(dao::Database& db, const QString& sql, const dao::Params& params, const QDateTime& date)
{
    return splitBalances(db, sql, params, [&](double id) { return balanceAsOnIn(db, id, date); });
}

// The date is copied into the function returned, since that outlives this call; the database is
// held by reference and must stay open as long as the function is used.
AccountBalanceOf asOn(dao::Database& db, const QDateTime& date)
{
    return [&db, date](double id) { return balanceAsOnIn(db, id, date); };
}

double sideResult(const Split& s, const QString& side)
{
    // With debit 500 and credit 200, "L" gives -300 and any other text gives 300.
    return side == QLatin1String("L") ? s.credit - s.debit : s.debit - s.credit;
}


} // namespace

// --- Group trees ---------------------------------------------------------------

QList<double> groupTreeOf(dao::Database& db, double AccountsGroupID, bool includeGroup)
{
    // The whole table is read once and keyed by parent, so going down a level needs no further
    // query. A row without an id or a parent is left out and cannot be reached as a child.
    QMultiHash<double, double> children;
    auto rs = db.OpenRecordset(QStringLiteral("Select AccountsGroupID, UnderGroupID From AccountsGroup"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant id = rs->Fields(0).Value();
        const QVariant under = rs->Fields(1).Value();
        if (!vb::IsNullOrEmpty(id) && !vb::IsNullOrEmpty(under))
            children.insert(vb::CDbl(under), vb::CDbl(id));
    }
    rs->Close();
    // The group asked for goes in first, even if the table has no row for it. With 22 under 9, 30
    // under 22 and 9 under 30, the list grows to 9, 22, 30 and stops, as 9 is already there.
    QList<double> tree{AccountsGroupID};
    // Breadth first; a group met again (a tree that runs in a circle) is not followed twice.
    for (qsizetype i = 0; i < tree.size(); ++i)
        for (double child : children.values(tree[i]))
            if (!tree.contains(child))
                tree << child;
    // The group itself is always at the front, so dropping the first entry leaves just the groups
    // below it.
    if (!includeGroup)
        tree.removeFirst();
    return tree;
}

// Joins several trees, naming each group once even where one root lies inside another's tree.
QList<double> treesOf(dao::Database& db, std::initializer_list<double> roots)
{
    QList<double> all;
    for (double r : roots)
        for (double g : groupTreeOf(db, r))
            if (!all.contains(g))
                all << g;
    return all;
}

// --- Groups ------------------------------------------------------------------

QVariant GetGroupBalance(double AccountsGroupID, const QDateTime& AsOnDate)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        double total = 0;
        auto rs = db.OpenRecordset(ownAccounts, {AccountsGroupID});
        for (; !rs->Eof(); rs->MoveNext())
            total += vb::CDbl(balanceAsOnIn(db, vb::CDbl(rs->Fields(0).Value()), AsOnDate));
        return QVariant(total);
    });
}

QVariant GetGroupOpeningBalance(double AccountsGroupID)
{
    return trapped([&] {
        double total = 0;
        auto rs = organisationDb().OpenRecordset(ownAccounts, {AccountsGroupID});
        for (; !rs->Eof(); rs->MoveNext())
            total += vb::CDbl(GetOpeningBalance(vb::CDbl(rs->Fields(0).Value())));
        return QVariant(total);
    });
}

QVariant GetGroupBalanceAsOn(double AccountsGroupID, const QDateTime& AsOnDate)
{
    return trapped([&] {
        // An Empty or Null balance is passed over before it is converted, while GetGroupBalance
        // converts each one as it comes.
        const Split s = splitBalances(organisationDb(), ownAccounts, {AccountsGroupID}, AsOnDate);
        return QVariant(s.debit - s.credit);
    });
}

QVariant groupTreeBalanceBy(double AccountsGroupID, const QString& Side, const AccountBalanceOf& balanceOf)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        return QVariant(sideResult(splitBalances(db, treeAccountsSql(db, AccountsGroupID), {}, balanceOf), Side));
    });
}

QVariant groupTreeDebitTotalBy(double AccountsGroupID, const AccountBalanceOf& balanceOf)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        // The total of the debit balances alone, with nothing set off: 500 and -200 give 500 here
        // and 200 in groupTreeCreditTotalBy.
        return QVariant(splitBalances(db, treeAccountsSql(db, AccountsGroupID), {}, balanceOf).debit);
    });
}

QVariant groupTreeCreditTotalBy(double AccountsGroupID, const AccountBalanceOf& balanceOf)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        return QVariant(splitBalances(db, treeAccountsSql(db, AccountsGroupID), {}, balanceOf).credit);
    });
}

QVariant groupTreeBalanceNoStockDebtorsBy(double AccountsGroupID, const QString& Side, const AccountBalanceOf& balanceOf)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        // The ids 15 and 16 are fixed in the code, so the groups meant must keep these numbers in
        // AccountsGroup.
        return QVariant(sideResult(splitBalances(db, treeLessSql(db, AccountsGroupID, {15, 16}), {}, balanceOf), Side));
    });
}

QVariant groupTreeBalanceNoCreditorsBy(double AccountsGroupID, const QString& Side, const AccountBalanceOf& balanceOf)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        // Leaves out group 17 with all its subgroups; asked for 17 itself, the result is 0.
        return QVariant(sideResult(splitBalances(db, treeLessSql(db, AccountsGroupID, {17}), {}, balanceOf), Side));
    });
}

QVariant GetGroupTreeBalance(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side)
{
    return trapped([&] { return groupTreeBalanceBy(AccountsGroupID, Side, asOn(organisationDb(), AsOnDate)); });
}

QVariant GetGroupTreeDebitTotal(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side)
{
    // The debit total is the same whichever side the group stands on.
    Q_UNUSED(Side);
    return trapped([&] { return groupTreeDebitTotalBy(AccountsGroupID, asOn(organisationDb(), AsOnDate)); });
}

QVariant GetGroupTreeCreditTotal(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side)
{
    Q_UNUSED(Side);
    return trapped([&] { return groupTreeCreditTotalBy(AccountsGroupID, asOn(organisationDb(), AsOnDate)); });
}

QVariant GetGroupTreeBalanceNoStockDebtors(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side)
{
    return trapped([&] { return groupTreeBalanceNoStockDebtorsBy(AccountsGroupID, Side, asOn(organisationDb(), AsOnDate)); });
}

QVariant GetGroupTreeBalanceNoCreditors(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side)
{
    return trapped([&] { return groupTreeBalanceNoCreditorsBy(AccountsGroupID, Side, asOn(organisationDb(), AsOnDate)); });
}

bool AreGroupBalancesZero(double AccountsGroupID, const QDateTime& AsOnDate)
{
    dao::Database& db = organisationDb();
    return AreGroupBalancesZero(AccountsGroupID, AsOnDate, [&](double id) { return balanceAsOnIn(db, id, AsOnDate); });
}

// True only if every account directly in the group is at zero: 100 and -100 cancel out in a sum
// but give false here. Empty and Null count as zero, and a group without accounts gives true. The
// comparison is exact, so any remainder, however small, counts as a balance. The balances are for
// whatever day balanceOf works with.
bool AreGroupBalancesZero(double AccountsGroupID, const QDateTime& AsOnDate,
                          const std::function<QVariant(double)>& balanceOf)
{
    bool zero = true;
    auto rs = organisationDb().OpenRecordset(ownAccounts + QStringLiteral(" Order By AccountName"), {AccountsGroupID});
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant b = balanceOf(vb::CDbl(rs->Fields(0).Value()));
        if (!vb::IsNullOrEmpty(b) && vb::CDbl(b) != 0)
            zero = false;
    }
    return zero;
}

// --- Gross and net profit ---------------------------------------------------

QVariant grossProfitIn(dao::Database& db, const QDateTime& AsOnDate)
{
    return trapped([&]() -> QVariant {
        // With this setting the profit comes from grossProfitByRatioIn, and the sums below are not
        // run.
        if (isText(optionsSetting(db, QStringLiteral("ClosingStockValuation")), QStringLiteral("GP Ratio Wise")))
            return grossProfitByRatioIn(db, AsOnDate);
        Split s;
        // Opening stock stands on the debit side and closing stock on the credit side. Opening
        // stock 1000, debit balances 5000, credit balances 8000 and closing stock 1500 give 9500 -
        // 6000 = 3500.
        s.debit = vb::CDbl(openingStockValueIn(db));
        const Split trading = splitBalances(
            db,
            QStringLiteral("Select AccountID from Account where AccountsGroupID IN (")
                + idList(treesOf(db, {22, 23, 24, 26})) + QStringLiteral(")"),
            {}, AsOnDate);
        s.debit += trading.debit;
        s.credit += trading.credit;
        s.credit += vb::CDbl(closingStockValueIn(db, AsOnDate));
        return s.credit - s.debit;
    });
}

QVariant netProfitIn(dao::Database& db, const QDateTime& AsOnDate)
{
    return trapped([&] {
        // Gross profit is carried over as a credit and a gross loss as a debit without its sign. A
        // gross profit of 3500 with later balances of 1200 and -300 gives 3800 - 1200 = 2600.
        const double g = vb::CDbl(grossProfitIn(db, AsOnDate));
        Split s;
        if (g >= 0)
            s.credit = g;
        else
            s.debit = -g;
        // Every group below group 9 but the trading groups' trees.
        QList<double> pl = groupTreeOf(db, 9, false);
        // The trading groups are already in the gross profit and would be counted twice if they
        // stayed. The list must match the one in grossProfitIn.
        for (double g : treesOf(db, {22, 23, 24, 26}))
            pl.removeAll(g);
        // Group 9 itself was left out of the list, so accounts placed directly in it are not
        // counted.
        auto rs = db.OpenRecordset(QStringLiteral("Select AccountID from Account where AccountsGroupID IN (") + idList(pl)
                                   + QStringLiteral(")"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const double b = vb::CDbl(balanceAsOnIn(db, vb::CDbl(rs->Fields(0).Value()), AsOnDate));
            if (b > 0)
                s.debit += b;
            else if (b < 0)
                s.credit += -b;
        }
        return QVariant(s.credit - s.debit);
    });
}

QVariant GetGrossProfit(const QDateTime& AsOnDate)
{
    return trapped([&] { return grossProfitIn(organisationDb(), AsOnDate); });
}

QVariant GetNetProfit(const QDateTime& AsOnDate)
{
    return trapped([&] { return netProfitIn(organisationDb(), AsOnDate); });
}

} // namespace palvo
