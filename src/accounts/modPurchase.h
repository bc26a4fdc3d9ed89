#pragma once

// The rows of a stock purchase bill, its charge heads and the item sets, as
// the purchase, charge-head and item-set windows write and remove them. Each
// write of one record runs in one transaction, its new identifier taken
// inside it, so a failure leaves the books as they were.

#include "common/QuerySupport.h"
#include "common/StoredRecord.h"
#include "common/modSeriesNumber.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace palvo {

namespace dao {
class Database;
}

// A stored value as the purchase windows show it: Null and Empty as "".
using queries::textOf;

struct PurchaseItemLine {
    int row = 0;            // the line's row in the item grid (Transaction.ON1)
    double itemId = 0;
    QString itemName;
    QString remark;
    double qty = 0;
    double price = 0;
    double amount = 0;      // as the line holds it
};

struct PurchaseChargeLine {
    double headId = 0;
    QString name;
    double onValue = 0;
    double rate = 0;
    QString sign;           // "+" or "-"
    double amount = 0;
};

struct PurchaseBill {
    double VoucherID = 0;   // 0: a new bill
    QString TransactionType = QStringLiteral("Purchase");
    double VchNo = 0;
    QDateTime Date;
    QString VehicleNo;
    double AccountID = 0;
    QString AccountName;
    double TotalNug = 0;
    double TotalKg = 0;
    double ItemsAmount = 0;
    double BillSundryAmount = 0;
    double TotalAmount = 0;
    QString Transport;
    QString GRRRNo;
    QString Freight;
    QString Station;
    QString PaymentTerms;
    QString LongNarration;
    QList<PurchaseItemLine> items;
    QList<PurchaseChargeLine> charges;
};

// The fixed purchases account every bill debits with its items total.
constexpr double PurchasesAccountID = 5;

// Two decimals, halves to the even neighbour.
double roundPaise(double x);

// The purchase bills' own number series ("Purchase" vouchers' VchNo).
NumberSeries purchaseSeries();

// Raised by SavePurchaseBill when, under "Manual" numbering, another bill took
// the bill number meanwhile; nothing is written.
struct PurchaseNumberTaken {
    double number = 0;
};

// Writes the bill: a bill with a VoucherID replaces its stored rows under it,
// a new one takes the largest VoucherID plus 1. Under "Automatic" numbering a
// bill number another bill took meanwhile becomes the next free one; under
// "Manual" it throws PurchaseNumberTaken. Each item row also carries the
// item's units and its price and amount as the stock valuation reads them.
// Returns the VoucherID (and leaves the number written in bill.VchNo).
// `read`, when given, is checked inside the transaction first
// (StoredRecord::check).
double SavePurchaseBill(dao::Database& db, PurchaseBill& bill, const QString& numberingMode,
                        const StoredRecord* read = nullptr);
// The bill's Voucher, Transaction, BillSundryTransaction and Tran rows.
void DeletePurchaseBill(dao::Database& db, double VoucherID);

// ---- charge heads ----

struct ChargeHead {
    double BillSundryID = 0;   // 0: a new head
    QString BillSundryName;
    QString BillSundryType;    // "+" or "-"
    QString Symbol = QStringLiteral("0");
    double Percentage = 0;
    double AccountID = 0;
    QString AccountName;
    QString ApplyOn;
    QString OT1;
    int YN1 = 0;
    double ON1 = 0;
};

// Adds the head (largest BillSundryID plus 1) or rewrites the stored one;
// returns its identifier.
double SaveChargeHead(dao::Database& db, const ChargeHead& head, const StoredRecord* read = nullptr);
// Whether any bill's charge line names the head.
bool ChargeHeadInUse(dao::Database& db, double BillSundryID);
void DeleteChargeHead(dao::Database& db, double BillSundryID);

// ---- item sets ----

struct ItemSetLine {
    double itemId = 0;
    QString itemName;
    double qty = 0;
    double rate = 0;
};

// Writes the set's rows in their order (SerialOrder from 1) in one
// transaction: a set with an identifier replaces its stored rows, checked
// first against `read`, what its window read (StoredRecord::check), and one
// no longer stored raises 3167 with nothing written; one without takes an
// identifier never given before. Returns the identifier.
double SaveItemSet(dao::Database& db, double SettingID, const QString& name, const QList<ItemSetLine>& lines,
                   const StoredRecord* read = nullptr);
void DeleteItemSet(dao::Database& db, double SettingID);

} // namespace palvo
