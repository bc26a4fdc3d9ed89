#include "common/modAccounts.h"

#include "common/QuerySupport.h"
#include "common/modStock.h"
#include "platform/vb/vb.h"

#include <QMultiHash>

#include <cmath>

namespace palvo {

using namespace queries;

namespace {

// --- Account balances --------------------------------------------------------

enum class Span { All, AsOn, Before };

// The debit and credit totals of an account's postings in one grouped query;
// a side without postings yields no group and counts 0, a side whose amounts
// are all Null yields a Null total (94). Sides compare as the database
// compares them, without regard to case.
void sideTotals(dao::Database& db, double accountId, Span span, const QDateTime& date, double& debit, double& credit)
{
    static const QString all =
        QStringLiteral("Select DC, Sum(Amount) as a From Tran Where AccountID = ? Group By DC");
    static const QString asOn =
        QStringLiteral("Select DC, Sum(Amount) as a From Tran Where AccountID = ? And Date <= ? Group By DC");
    static const QString before =
        QStringLiteral("Select DC, Sum(Amount) as a From Tran Where AccountID = ? And Date < ? Group By DC");
    std::unique_ptr<dao::Recordset> rs;
    if (span == Span::All)
        rs = db.OpenRecordset(all, {accountId});
    else
        rs = db.OpenRecordset(span == Span::AsOn ? asOn : before, {accountId, dayOf(date)});
    debit = 0;
    credit = 0;
    QVariant debitSum, creditSum;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant side = rs->Fields(0).Value();
        if (!vb::IsStringValue(side))
            continue;
        if (side.toString().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
            creditSum = rs->Fields(1).Value();
        else if (side.toString().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
            debitSum = rs->Fields(1).Value();
    }
    // Credit first, as the totals are taken.
    if (creditSum.isValid())
        credit = significant15(vb::CDbl(creditSum));
    if (debitSum.isValid())
        debit = significant15(vb::CDbl(debitSum));
}

// OpBal as stored (Null included) and DC as text (94 when Null); 3021 when
// the account has no row.
void accountOpening(dao::Database& db, double accountId, QVariant& opBal, QString& dc)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select OpBal, DC From Account Where AccountID = ?"), {accountId});
    opBal = rs->Fields(QStringLiteral("OpBal")).Value();
    dc = vb::CStr(rs->Fields(QStringLiteral("DC")).Value());
}

QVariant signedOpening(double movement, const QVariant& opBal, const QString& dc)
{
    if (vb::IsNull(opBal))
        return vb::Null();
    const double op = vb::CDbl(opBal);
    return dc == QLatin1String("D") ? movement + op : movement - op;
}

QVariant balance(dao::Database& db, double accountId, Span span, const QDateTime& date)
{
    QVariant opBal;
    QString dc;
    accountOpening(db, accountId, opBal, dc);
    double debit = 0, credit = 0;
    sideTotals(db, accountId, span, date, debit, credit);
    return signedOpening(debit - credit, opBal, dc);
}

QVariant sideBetween(dao::Database& db, const QString& side, double accountId, const QDateTime& from, const QDateTime& to)
{
    const QString sql = QStringLiteral("Select Sum(Amount) as a From Tran Where DC = '") + side
                        + QStringLiteral("' And AccountID = ? And Date Between ? And ? Group By AccountID");
    auto rs = db.OpenRecordset(sql, {accountId, dayOf(from), dayOf(to)});
    if (rs->Eof())
        return 0.0;
    return significant15(vb::CDbl(rs->Fields(0).Value()));
}

double openingSide(dao::Database& db, const QString& side)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select Sum(OpBal) as a from Account Group By DC Having DC = '") + side
                               + QStringLiteral("'"));
    if (rs->Eof())
        return 0;
    return significant15(vb::CDbl(rs->Fields(0).Value()));
}

// --- Groups ------------------------------------------------------------------

const QString ownAccounts = QStringLiteral("Select AccountID From Account Where AccountsGroupID = ?");

// Statements over the accounts of group trees read to any depth.
QString idList(const QList<double>& ids)
{
    QStringList parts;
    for (double id : ids)
        parts << vb::CStr(id);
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
    QList<double> tree = groupTreeOf(db, group);
    for (double g : leftOut)
        for (double x : groupTreeOf(db, g))
            tree.removeAll(x);
    return QStringLiteral("Select AccountID From Account Where AccountsGroupID IN (") + idList(tree) + QStringLiteral(")");
}

struct Split {
    double debit = 0;
    double credit = 0;
};

// Debit and credit balances of the selected accounts as on the day; an
// account whose balance is zero, Empty or Null is passed over.
Split splitBalances(dao::Database& db, const QString& sql, const dao::Params& params, const QDateTime& date)
{
    Split s;
    auto rs = db.OpenRecordset(sql, params);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant b = balanceAsOnIn(db, vb::CDbl(rs->Fields(0).Value()), date);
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

double sideResult(const Split& s, const QString& side)
{
    return side == QLatin1String("L") ? s.credit - s.debit : s.debit - s.credit;
}


// --- Trading titles ------------------------------------------------------------

// Sum of the absolute balances as on the day of a title's accounts of one side.
double titleSide(dao::Database& titles, dao::Database& balances, const QString& side, const QVariant& titleId,
                 const QDateTime& date)
{
    auto rs = titles.OpenRecordset(
        QStringLiteral("Select AccountID From TradingSettings Where Side = '") + side + QStringLiteral("' AND TitleID = ?"),
        {titleId});
    double total = 0;
    for (; !rs->Eof(); rs->MoveNext())
        total += std::fabs(vb::CDbl(balanceAsOnIn(balances, vb::CDbl(rs->Fields(0).Value()), date)));
    return total;
}

double titleGrossProfit(double right, const QVariant& gpRatio)
{
    const double ratio = vb::CDbl(gpRatio);
    if (100 + ratio == 0)
        vb::Raise(vb::err::DivisionByZero);
    return significant15(right * ratio / (100 + ratio));
}

} // namespace

// --- Group trees ---------------------------------------------------------------

QList<double> groupTreeOf(dao::Database& db, double AccountsGroupID, bool includeGroup)
{
    QMultiHash<double, double> children;
    auto rs = db.OpenRecordset(QStringLiteral("Select AccountsGroupID, UnderGroupID From AccountsGroup"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant id = rs->Fields(0).Value();
        const QVariant under = rs->Fields(1).Value();
        if (!vb::IsNullOrEmpty(id) && !vb::IsNullOrEmpty(under))
            children.insert(vb::CDbl(under), vb::CDbl(id));
    }
    rs->Close();
    QList<double> tree{AccountsGroupID};
    // Breadth first; a group met again (a tree that runs in a circle) is not followed twice.
    for (qsizetype i = 0; i < tree.size(); ++i)
        for (double child : children.values(tree[i]))
            if (!tree.contains(child))
                tree << child;
    if (!includeGroup)
        tree.removeFirst();
    return tree;
}

QList<double> treesOf(dao::Database& db, std::initializer_list<double> roots)
{
    QList<double> all;
    for (double r : roots)
        for (double g : groupTreeOf(db, r))
            if (!all.contains(g))
                all << g;
    return all;
}

// --- Account balances --------------------------------------------------------

QVariant GetOpeningBalance(double AccountID)
{
    return trapped([&] {
        QVariant opBal;
        QString dc;
        accountOpening(organisationDb(), AccountID, opBal, dc);
        return signedOpening(0, opBal, dc);
    });
}

QVariant GetAccountBalance(double AccountID)
{
    return trapped([&] { return balance(organisationDb(), AccountID, Span::All, QDateTime()); });
}

QVariant GetAccountBalance2(double AccountID, dao::Database& db)
{
    return trapped([&] { return balance(db, AccountID, Span::All, QDateTime()); });
}

QVariant GetBalanceAsOn(double AccountID, const QDateTime& AsOnDate)
{
    return trapped([&] { return balance(organisationDb(), AccountID, Span::AsOn, AsOnDate); });
}

QVariant GetBalanceBefore(double AccountID, const QDateTime& Date)
{
    return trapped([&] { return balance(organisationDb(), AccountID, Span::Before, Date); });
}

QVariant balanceAsOnIn(dao::Database& db, double AccountID, const QDateTime& AsOnDate)
{
    return trapped([&] { return balance(db, AccountID, Span::AsOn, AsOnDate); });
}

QVariant balanceBeforeIn(dao::Database& db, double AccountID, const QDateTime& Date)
{
    return trapped([&] { return balance(db, AccountID, Span::Before, Date); });
}

QVariant GetDebitBetween(double AccountID, const QDateTime& FromDate, const QDateTime& ToDate)
{
    return trapped([&] { return sideBetween(organisationDb(), QStringLiteral("D"), AccountID, FromDate, ToDate); });
}

QVariant GetCreditBetween(double AccountID, const QDateTime& FromDate, const QDateTime& ToDate)
{
    return trapped([&] { return sideBetween(organisationDb(), QStringLiteral("C"), AccountID, FromDate, ToDate); });
}

QVariant GetOpeningDifference()
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        const double credit = openingSide(db, QStringLiteral("C"));
        const double debit = openingSide(db, QStringLiteral("D"));
        return QVariant(debit - credit);
    });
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
        const Split s = splitBalances(organisationDb(), ownAccounts, {AccountsGroupID}, AsOnDate);
        return QVariant(s.debit - s.credit);
    });
}

QVariant GetGroupTreeBalance(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side)
{
    return trapped([&] {
        return QVariant(sideResult(splitBalances(organisationDb(), treeAccountsSql(organisationDb(), AccountsGroupID), {}, AsOnDate), Side));
    });
}

QVariant GetGroupTreeDebitTotal(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side)
{
    Q_UNUSED(Side);
    return trapped([&] {
        return QVariant(splitBalances(organisationDb(), treeAccountsSql(organisationDb(), AccountsGroupID), {}, AsOnDate).debit);
    });
}

QVariant GetGroupTreeCreditTotal(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side)
{
    Q_UNUSED(Side);
    return trapped([&] {
        return QVariant(splitBalances(organisationDb(), treeAccountsSql(organisationDb(), AccountsGroupID), {}, AsOnDate).credit);
    });
}

QVariant GetGroupTreeBalanceNoStockDebtors(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side)
{
    return trapped([&] {
        const QString sql = treeLessSql(organisationDb(), AccountsGroupID, {15, 16});
        return QVariant(sideResult(splitBalances(organisationDb(), sql, {}, AsOnDate), Side));
    });
}

QVariant GetGroupTreeBalanceNoCreditors(double AccountsGroupID, const QDateTime& AsOnDate, const QString& Side)
{
    return trapped([&] {
        const QString sql = treeLessSql(organisationDb(), AccountsGroupID, {17});
        return QVariant(sideResult(splitBalances(organisationDb(), sql, {}, AsOnDate), Side));
    });
}

bool AreGroupBalancesZero(double AccountsGroupID, const QDateTime& AsOnDate)
{
    dao::Database& db = organisationDb();
    bool zero = true;
    auto rs = db.OpenRecordset(ownAccounts + QStringLiteral(" Order By AccountName"), {AccountsGroupID});
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant b = balanceAsOnIn(db, vb::CDbl(rs->Fields(0).Value()), AsOnDate);
        if (!vb::IsNullOrEmpty(b) && vb::CDbl(b) != 0)
            zero = false;
    }
    return zero;
}

// --- Gross and net profit ---------------------------------------------------

QVariant grossProfitIn(dao::Database& db, const QDateTime& AsOnDate)
{
    return trapped([&]() -> QVariant {
        if (isText(optionsSetting(db, QStringLiteral("ClosingStockValuation")), QStringLiteral("GP Ratio Wise")))
            return grossProfitByRatioIn(db, AsOnDate);
        Split s;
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
        const double g = vb::CDbl(grossProfitIn(db, AsOnDate));
        Split s;
        if (g >= 0)
            s.credit = g;
        else
            s.debit = -g;
        // Every group below group 9 but the trading groups' trees.
        QList<double> pl = groupTreeOf(db, 9, false);
        for (double g : treesOf(db, {22, 23, 24, 26}))
            pl.removeAll(g);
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

// --- Trading titles ------------------------------------------------------------

QVariant grossProfitByRatioIn(dao::Database& db, const QDateTime& AsOnDate)
{
    return trapped([&] {
        double total = 0;
        auto titles = db.OpenRecordset(QStringLiteral("Select TitleID, GPRatio from Title Order By TitleID"));
        for (; !titles->Eof(); titles->MoveNext()) {
            const QVariant id = titles->Fields(0).Value();
            const double right = titleSide(db, db, QStringLiteral("Right"), id, AsOnDate);
            total += titleGrossProfit(right, titles->Fields(1).Value());
        }
        return QVariant(total);
    });
}

QVariant closingStockByRatioIn(dao::Database& titlesDb, dao::Database& balances, const QDateTime& AsOnDate)
{
    return trapped([&] {
        QVariant total;   // Empty without titles
        auto titles = titlesDb.OpenRecordset(QStringLiteral("Select TitleID, GPRatio from Title Order By TitleID"));
        for (; !titles->Eof(); titles->MoveNext()) {
            const QVariant id = titles->Fields(0).Value();
            const double left = titleSide(titlesDb, balances, QStringLiteral("Left"), id, AsOnDate);
            const double right = titleSide(titlesDb, balances, QStringLiteral("Right"), id, AsOnDate);
            const double gp = titleGrossProfit(right, titles->Fields(1).Value());
            total = vb::CDbl(total) + (left + gp - right);
        }
        return total;
    });
}

QVariant GetGrossProfitByRatio(const QDateTime& AsOnDate)
{
    return trapped([&] { return grossProfitByRatioIn(organisationDb(), AsOnDate); });
}

QVariant GetClosingStockByRatio(const QDateTime& AsOnDate)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        return closingStockByRatioIn(db, db, AsOnDate);
    });
}

} // namespace palvo
