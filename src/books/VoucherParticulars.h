#pragma once

// The particulars a ledger or cash book line shows beside a posting: bill
// number and date, the party, the cheque, the receipt number and the amount
// and discount of a quick entry, or the narration, chosen by the voucher's
// kind. One set of rules with the few points where the books differ.

#include <QString>
#include <QVariant>

namespace palvo::books {

// The voucher row's columns the rules read.
struct ParticularsVoucher {
    QVariant kind;   // TransactionType
    QVariant subType, farmer, billNo, billDate, longNarration, chequeNo, chequeDate, bank, on1;
};

// The book's own posting row.
struct ParticularsPosting {
    QVariant tranType, shortNarration, on1, on2, on3, ot1, ot2, ot3, ot4;
};

enum class ParticularsRules {
    CashBook,             // the cash and bank book
    Ledger,               // the ledger's postings of the organisation database
    LedgerPreviousYear,   // the ledger's postings of the previous year's database
    LedgerOpeningRow,     // the ledger built with an opening row
    LogBook,              // the log book's ledger, of either database
};

// Never Null; empty when the rule gives nothing.
QString GetVoucherParticulars(const ParticularsVoucher& voucher, const ParticularsPosting& posting, ParticularsRules rules);

} // namespace palvo::books
