#pragma once

// The numbering schemes: one mode per voucher kind in the one-row table
// VoucherNumbering, and the runs that rewrite the numbers of stored vouchers
// of a kind (Voucher.VchNo, and for the trading kinds their item rows).

#include <QString>
#include <QStringList>

namespace palvo {

namespace dao {
class Database;
}

struct NumberingKind {
    QString entry;      // the list entry: "PurchaseReturn"
    QString column;     // its column of VoucherNumbering ("OT1" for "Call Recorder")
    bool trading;       // item rows in Transaction
    bool sale;          // TypeWise by SaleType
    bool purchase;      // TypeWise by PurchaseType
};
// The thirteen kinds in the order of the window's list.
const QList<NumberingKind>& numberingKinds();
const NumberingKind* numberingKind(const QString& entry);

// "Automatic", "Manual", "Not Required", "Daily", "TypeWise", "Continuous",
// "Daily Continuous", in that order (the index is the mode's).
const QStringList& numberingModes();
// The modes the window offers for the kind: the first four for the six
// account kinds, all seven for the others.
QStringList modesOffered(const QString& entry);

// A blank between a small letter and a capital after it: "PurchaseReturn"
// gives "Purchase Return"; one-word entries and "Call Recorder" unchanged.
QString GetKindTransactionType(const QString& entry);

// The kind's stored mode; a Null column raises 94.
QString storedNumberingMode(dao::Database& db, const NumberingKind& kind);

// The kind's vouchers (by date, then identifier) numbered from `first`; the
// item rows of a trading kind follow their voucher.
void numberingRun(dao::Database& db, const QString& type, bool trading, double first = 1,
                  const QString& typeColumn = QString(), double typeId = 0);
// Every voucher of the kind gets 0, and for a trading kind with vouchers,
// every item row of the kind.
void clearingRun(dao::Database& db, const QString& type, bool trading);
// A series per sale type (from its ON1 when not 0) or per purchase type (from 1).
void typeWiseRuns(dao::Database& db, const NumberingKind& kind);

} // namespace palvo
