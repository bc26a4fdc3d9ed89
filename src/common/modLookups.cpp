/*
 * Answers small lookups, two from tables built into the code and two by parameterised queries on
 * the organisation database. The functions share no state and can be called in any order, though
 * the database ones need organisationDb() to be usable. GetBillSundryNet runs inside trapped,
 * whereas GetAccountName lets its errors through.
 */
#include "common/modLookups.h"

#include "common/QuerySupport.h"
#include "platform/vb/vb.h"

#include <utility>

namespace palvo {

using namespace queries;

QString GetVoucherTypeCode(const QString& TransactionType)
{
    static const std::pair<const char*, const char*> codes[] = {
        {"Payment", "Pmnt"},          {"Receipt", "Rcpt"},          {"Journal", "Jrnl"},
        {"Contra", "Cntr"},           {"Debit Note", "DrNt"},       {"Credit Note", "CrNt"},
        {"Sale", "Sale"},             {"Purchase", "Prch"},         {"Sale Return", "SlRt"},
        {"Purchase Return", "Pr Rt"}, {"PurchaseRB", "Pr RB"},      {"Cash Payment", "C.Pmt"},
        {"Cash Receipt", "C.Rec"},    {"Combined Payment", "Pmnt"}, {"Combined Receipt", "Rect"},
        {"Quick Payment", "Pmnt"},    {"Quick Receipt", "Rect"},    {"Milling Prod", "Prod"},
        {"Production", "Prod"},       {"Milling Cons", "Cons"},     {"Consumption", "Cons"},
    };
    // Several kinds share a code ("Payment", "Quick Payment" and "Combined Payment" all give
    // "Pmnt"), so a code cannot be turned back into its kind.
    for (const auto& [kind, code] : codes)
        if (TransactionType == QLatin1String(kind))
            return QString::fromLatin1(code);
    return TransactionType;
}

QVariant GetMonthName(qint16 Month)
{
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    // The range check also guards the array index below, where month 1 reads names[0].
    if (Month < 1 || Month > 12)
        return vb::Empty();
    return QString::fromLatin1(names[Month - 1]);
}

QVariant GetAccountName(double AccountID)
{
    auto rs = organisationDb().OpenRecordset(QStringLiteral("SELECT AccountName from Account Where AccountID = ?"),
                                             {AccountID});
    if (rs->Eof())
        return vb::Empty();
    return rs->Fields(0).Value();
}

QVariant GetBillSundryNet(double VoucherID)
{
    return trapped([&] {
        dao::Database& db = organisationDb();
        // Grouping gives no row at all for a voucher without "+" charges, and that counts as 0
        // below; the "-" query works the same way. Charges of +150 and -20 net to 130, and a lone
        // -20 nets to -20.
        auto plus = db.OpenRecordset(QStringLiteral("Select Sum(Amount) as a From BillSundryTransaction Where"
                                                    " BillSundryType = '+' Group By VoucherID having VoucherID = ?"),
                                     {VoucherID});
        const Num plusTotal = plus->Eof() ? Num(0.0) : num(plus->Fields(0).Value());
        plus->Close();
        auto minus = db.OpenRecordset(QStringLiteral("Select Sum(Amount) as a From BillSundryTransaction Where"
                                                     " BillSundryType = '-' Group By VoucherID having VoucherID = ?"),
                                      {VoucherID});
        const double minusTotal = minus->Eof() ? 0.0 : vb::CDbl(minus->Fields(0).Value());
        return variantOf(plusTotal - Num(minusTotal));
    });
}

} // namespace palvo
