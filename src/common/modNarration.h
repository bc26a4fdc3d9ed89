#pragma once

// The narration a statement or day book shows beside a posting, composed by
// the voucher's kind from its bill number, party, cheque particulars, receipt
// numbers, amounts and long narration.

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QString>

namespace palvo {

// `tranRs` stands on the posting being described (only read, never moved);
// `db` holds the voucher. Never Null, possibly empty. Traps nothing: a
// voucher without a row raises 3021 to the caller.
QString BuildNarration(double VoucherID, dao::Recordset& tranRs, dao::Database& db);

} // namespace palvo
