#pragma once

// A fees receipt as the books keep it: one "Fees Receipt" voucher with its
// fee lines (FeesTransaction) and its postings (Tran), written, rewritten and
// deleted each in one transaction, so a failure leaves the books as they were.
// Also the checks that keep a receipt's postings balanced.

#include "platform/dao/dao.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace palvo {

class StoredRecord;

// Fixed accounts of the fees postings.
inline constexpr double TransportFeesAccountID = 86;
inline constexpr double LateFeesAccountID = 90;
inline constexpr double FeesConcessionAccountID = 91;
inline constexpr double CashAccountID = 1;
// The name a fee line without a head carries when it is the transport fees.
inline const QString kTransportFees = QStringLiteral("Transport Fees");

struct FeesLine {
    double FeesID = 0;
    QString FeesName;
    double FeesValue = 0;
};

struct FeesReceipt {
    double VoucherID = 0;   // the receipt rewritten; 0 for a new one
    QDateTime Date;
    double ReceiptNo = 0;
    QString ReceiptNoText;  // as the box shows it: Tran.ReceiptNo and the narrations
    bool takeReceiptNo = false;   // settle the number in the series (it was proposed, not typed)
    double AccountID = 0;
    QString FirstName, LastName;
    double ClassID = 0;
    QString ClassName;
    double CategoryID = 0;
    QString CategoryName;
    double RouteID = 0;
    QString RouteName;
    QString RegnNo, FName, RollNo;
    double TotalFees = 0, LateFees = 0, ConcessionRate = 0, ConcessionAmt = 0, NetFees = 0;
    QString reason;
    double PaymentModeID = 0;
    QString PaymentMode;
    QString BankName, ChequeNo, ChequeDate;
    double ReceiptAmt = 0, BalAmt = 0, OldBalance = 0;
    QString NetFeesText, ReceiptAmtText;   // the boxes' texts, for the balance posting's narration
    QList<FeesLine> lines;
};

// The receipt month: "Apr" for April, in English whatever the machine's locale.
QString ReceiptMonth(const QDateTime& date);

// Why the receipt cannot be posted, "" when it can: a line without a head
// other than the transport fees (it would be posted nowhere), money received
// without a payment account, or debits that differ from the credits.
QString FeesReceiptRefusal(const FeesReceipt& r);

// The next receipt number: the largest ReceiptNo of every voucher plus 1, 1
// when there is none.
double NextReceiptNo(dao::Database& db);

// Writes the receipt (a rewrite first deletes the old rows) in one
// transaction and returns its VoucherID; a new receipt takes a VoucherID
// never given before, and a proposed receipt number is settled against
// receipts saved meanwhile (r.ReceiptNo and r.ReceiptNoText then hold the
// number stored). A rewrite checks `read`, what its window read of the
// receipt, inside the transaction (StoredRecord::check); a new receipt
// whose old balance is no longer the student's raises 3201
// (RefuseReferred). Errors reach the caller with nothing written.
double SaveFeesReceipt(dao::Database& db, FeesReceipt& r, const StoredRecord* read = nullptr);

// Deletes the receipt's Voucher, FeesTransaction and Tran rows in one transaction.
void DeleteFeesReceipt(dao::Database& db, double VoucherID);

} // namespace palvo
