#pragma once

// One value of one row of the organisation database, found by the row's
// identifier. All run on OrganisationDatabase as the caller left it. The
// column must be a plain name of the table (a name that is none, or that the
// table lacks, raises); the identifier goes to the query as a parameter.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace palvo {

// The column's value; "" when no row has the identifier or the value is Null.
QVariant GetAccountField(double AccountID, const QString& column);
QVariant GetVoucherField(double VoucherID, const QString& column);
QVariant GetPersonField(double PersonID, const QString& column);
QVariant GetFamilyField(double FamilyID, const QString& column);
// The name a receipt or an advice prints for the account: its PrintName, or
// its AccountName when it has none; "" when no account has the identifier.
QString PrintedAccountName(double AccountID);
// The value, Null as stored; Empty when no item has the identifier.
QVariant GetItemField(double ItemID, const QString& column);
// The value, Null as stored; no charge head with the identifier raises 3021.
QVariant GetBillSundryField(double BillSundryID, const QString& column);

// The voucher's PurchaseBillNo; "" for a missing voucher; a Null bill number
// raises 94.
QString GetPurchaseBillNo(double VoucherID);
// For a challan, the bill number of the voucher it is linked to (StockID);
// for any other voucher the bill numbers of the challans linked to it, each
// followed by ", ", in the order of their VoucherID. Every failure (no such
// voucher, a Null link or bill number) goes to the error box and gives Empty.
QVariant GetChallanBillNos(double VoucherID);

// The AttachmentID a new attachment would take now: one above the largest
// stored and the highest given (1 for none). A store takes its own.
double GetNextAttachmentId();

} // namespace palvo
