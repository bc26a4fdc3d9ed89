/*
 * Works out a bill reference's debit, credit, balance and interest from the Ref table. One helper
 * sums a single side, optionally up to a day, and the balance functions subtract its credit result
 * from its debit result. The interest function gathers the due dates first, then takes the as-on
 * balance at each and charges it up to the next movement. Nothing is kept between calls, so each
 * balance costs two queries.
 */
#include "common/modBillRefs.h"

#include "common/QuerySupport.h"
#include "platform/vb/vb.h"

#include <set>

namespace palvo {

using namespace queries;

namespace {

// The reference's total of one side; no row gives 0, a Null total 94.
double side(const QString& dc, double refId, const QDateTime* asOn)
{
    QString sql = QStringLiteral("Select Sum(RefAmount) as a from Ref Where DC = '") + dc + QStringLiteral("'");
    dao::Params params;
    if (asOn) {
        sql += QStringLiteral(" AND Date <= ?");
        params << dayOf(*asOn);
    }
    // Grouping makes an unknown RefID return no row; a plain Sum would return one row holding
    // Null. The placeholders are positional, so the date has to be added before refId.
    sql += QStringLiteral(" Group by RefID Having RefID = ?");
    params << refId;
    auto rs = organisationDb().OpenRecordset(sql, params);
    if (rs->Eof())
        return 0;
    return vb::CDbl(rs->Fields(0).Value());
}

} // namespace

QVariant GetRefBalance(double RefID)
{
    return trapped([&] {
        const double credit = side(QStringLiteral("C"), RefID, nullptr);
        const double debit = side(QStringLiteral("D"), RefID, nullptr);
        return QVariant(debit - credit);
    });
}

QVariant GetRefDebit(double RefID)
{
    return trapped([&] { return QVariant(side(QStringLiteral("D"), RefID, nullptr)); });
}

QVariant GetRefCredit(double RefID)
{
    return trapped([&] { return QVariant(side(QStringLiteral("C"), RefID, nullptr)); });
}

QVariant GetRefBalanceAsOn(double RefID, const QDateTime& AsOnDate)
{
    return trapped([&] {
        const double credit = side(QStringLiteral("C"), RefID, &AsOnDate);
        const double debit = side(QStringLiteral("D"), RefID, &AsOnDate);
        return QVariant(debit - credit);
    });
}

double GetRefInterest(double AccountID, double RefID, const QDateTime& AsOnDate, double Rate)
{
    dao::Database& db = organisationDb();
    // A row without a due date falls due on its own date, as the bill-wise
    // view shows it.
    auto rows = db.OpenRecordset(QStringLiteral("SELECT DueDate, Date from Ref Where ((AccountID = ?) AND (RefID = ?))"),
                                 {AccountID, RefID});
    // The set drops repeats, so rows sharing a due date are charged once.
    std::set<QDateTime> dues;
    for (; !rows->Eof(); rows->MoveNext()) {
        const QVariant due = rows->Fields(0).Value();
        const QVariant date = rows->Fields(1).Value();
        if (!vb::IsNull(due))
            dues.insert(vb::CDate(due));
        else if (!vb::IsNull(date))
            dues.insert(vb::CDate(date));
    }
    double debit = 0, credit = 0;
    for (const QDateTime& due : dues) {
        const double balance = vb::CDbl(GetRefBalanceAsOn(RefID, due));
        // The strict comparison leaves out movements on the due day itself, which the balance
        // already includes.
        auto next = db.OpenRecordset(
            QStringLiteral("Select Distinct Date From Ref Where Date > ? AND (Date Between ? AND ?) AND (AccountID = ?)"
                           " AND RefID = ? Order By Date"),
            {dayOf(due), dayOf(due), dayOf(AsOnDate), AccountID, RefID});
        const QDateTime end = next->Eof() ? AsOnDate : vb::CDate(next->Fields(0).Value());
        double days = vb::ToOleDate(end) - vb::ToOleDate(due);
        // A due date after AsOnDate has no later movement in range, so the difference is negative
        // and earns nothing.
        if (days < 0)
            days = 0;
        // A balance of 10000 at 12 percent for 73 days gives 10000 * 0.12 * 0.2 = 240.
        const double amount = vb::Round(balance * (Rate / 100) * (days / 365), 2);
        if (amount >= 0)
            debit += amount;
        else
            credit += -amount;
    }
    return debit - credit;
}

} // namespace palvo
