#pragma once

// The ledger's yardstick, shared by the books that list an account's
// postings: each posting with its voucher's particulars columns, the first
// name on the other side and the running sum, for ?3 from ?1 to ?2.

#define POSTING_COLUMNS                                                                                              \
    "t.Date, t.TranType, t.VoucherID, t.DC, t.Amount, t.ShortNarration, t.ON1, t.ON2, t.ON3, t.OT1, t.OT2, t.OT3,"   \
    " t.OT4, v.TransactionType, v.SubType, v.FarmerName, v.PurchaseBillNo, v.PurchaseBillDate, v.LongNarration,"     \
    " v.ChequeNo, v.ChequeDate, v.BankName, v.ON1,"
#define RUNNING_SUM                                                                                                  \
    " SUM(CASE t.DC WHEN 'D' THEN t.Amount ELSE -t.Amount END) OVER (ORDER BY t.Date, t.DC DESC, t.VoucherID"         \
    " ROWS UNBOUNDED PRECEDING)"
#define PERIOD " WHERE t.AccountID = ?3 AND t.Date BETWEEN ?1 AND ?2 ORDER BY t.Date, t.DC DESC, t.VoucherID"

inline const char* const kLedgerSql = "SELECT " POSTING_COLUMNS
                         " (SELECT o.AccountName FROM Tran o WHERE o.VoucherID = t.VoucherID AND o.AccountID <> t.AccountID"
                         " AND o.DC <> t.DC LIMIT 1)," RUNNING_SUM
                         " FROM Tran t LEFT JOIN Voucher v ON v.VoucherID = t.VoucherID" PERIOD;
