#include "common/modBalances.h"

#include "common/QuerySupport.h"
#include "platform/vb/vb.h"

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

} // namespace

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

} // namespace palvo
