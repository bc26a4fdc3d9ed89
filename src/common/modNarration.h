#pragma once

// The narration a statement or day book shows beside a posting, composed by
// the voucher's kind from its bill number, party, cheque particulars, receipt
// numbers, amounts and long narration.

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace palvo {

// A text value equal to one of the kinds (Null, a number or a date is none).
bool isKind(const QVariant& v, std::initializer_list<const char*> kinds);
// Not Null and its text not empty (a number always is, a date unless it is
// the zero date that Remove Null leaves for none).
bool isFilled(const QVariant& v);

// `tranRs` stands on the posting being described (only read, never moved);
// `db` holds the voucher. Never Null, possibly empty. Traps nothing: a
// voucher without a row raises 3021 to the caller.
QString BuildNarration(double VoucherID, dao::Recordset& tranRs, dao::Database& db);

// The same from a voucher row already read: `posting` gives the posting's
// ON1, ShortNarration, ON2, ON3 and OT4 by name.
struct NarrationVoucher {
    QVariant kind, subType, farmer, billNo, billDate, longNarration, chequeNo, chequeDate, bank, on1;
};
QString BuildNarration(const NarrationVoucher& voucher, const std::function<QVariant(const QString&)>& posting);
// The same with the voucher's fields read through `voucher` as the kind's
// narration asks for them (each at most once): a long read gives a value
// only for the few fields a posting's narration shows.
enum class VoucherField { Kind, SubType, Farmer, BillNo, BillDate, LongNarration, ChequeNo, ChequeDate, Bank, ON1, Count };
QString BuildNarration(const std::function<QVariant(VoucherField)>& voucher,
                       const std::function<QVariant(const QString&)>& posting);
// The rule a voucher's kind composes its narration by, for a long read that
// meets the same few kinds on every line: told once a kind, then handed to
// the narration of each of its postings.
enum class NarrationRule { Trading, CashEntry, ChequePayment, LongNarration, Quick, BankEntry, Bill };
NarrationRule narrationRuleOf(const QVariant& kind);
QString BuildNarration(NarrationRule rule, const std::function<QVariant(VoucherField)>& voucher,
                       const std::function<QVariant(const QString&)>& posting);
// The fields of the Voucher row `rs` stands on; past its end raises 3021.
NarrationVoucher narrationVoucherOf(dao::Recordset& rs);

} // namespace palvo
