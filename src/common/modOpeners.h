#pragma once

// The openers that bring a stored voucher, pledge, account, group or
// document up in its own window from any list. Windows are opened by form
// name through the window registry, a new instance each time (the group
// opening window excepted); a name nothing registered yet shows the
// registry's "not available" box.
//
// Each opener checks the current user's "View" right of its target and
// returns silently when it is refused ("N"); errors go to the error box.
//
// What the target windows offer the openers:
// - a window that shows a stored record derives from RecordWindow
//   (frmGiving, frmPledge, frmPurchase, frmQuickPayment, frmBankEntry,
//   frmAccounts, frmManualInvoice);
// - a book or group window derives from BookWindow (frmCashBook, frmLedger2,
//   frmAccountsGroupDetails, frmPrimaryGroupDetails);
// - controls by objectName: lblHeader (the header label), txtAmount (focused
//   after a quick or bank entry opens), cboAccountName (QComboBox; cash book
//   and ledger), txtAccountsGroupID and txtDC (QLineEdit) and dtpToDate
//   (forms::DatePicker) of the group windows.

#include "platform/dao/Recordset.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace palvo {

class RecordWindow {
public:
    virtual ~RecordWindow() = default;
    // Fills the window with the stored record of that identifier.
    virtual void ModifyFields(double id) = 0;
};

class BookWindow {
public:
    virtual ~BookWindow() = default;
    // Computes and lists the book for the window's controls.
    virtual void cmdOK_Click() = 0;
};

// What the voucher openers hand to the entry windows.
struct VoucherHandOff {
    // The voucher's Tran rows joined with its Voucher row (VoucherID, Date,
    // TransactionType, VchNo, LongNarration, AccountID, AccountName, Amount,
    // DC, ShortNarration), read by the load of frmPaymentModify.
    std::shared_ptr<dao::Recordset> VoucherLinesRecordset;
    // The voucher's Voucher row, for the quick and bank entry windows.
    std::shared_ptr<dao::Recordset> VoucherRecordset;
    // 1 while a bank-entry window being loaded is to show VoucherRecordset;
    // its load sets it back to 0.
    int VoucherOpenedForModify = 0;
};

VoucherHandOff& voucherHandOff();
// Reads every row of a recordset a window keeps while its record is shown,
// and stands on the first again, so that the window holds no read of the
// file open.
void ReadWhole(dao::Recordset& rs);
// The recordset VoucherLinesRecordset holds, read afresh for the voucher.
std::shared_ptr<dao::Recordset> OpenVoucherLines(double VoucherID);
// Back to the state at program start (tests).
void resetVoucherHandOff();

// Opens the voucher in the entry window of its TransactionType (compared
// exactly). Clears BooksNeedRefresh once the row is found; a kind without a
// window opens nothing. Purchase bills need the "View" right of "Purchase",
// the other kinds that of "Account Vouchers".
void OpenVoucherForModify(double VoucherID);
// Opens a pledge (Pledge.TransactionType "Pledge") in frmPledge.
void OpenPledgeForModify(double VoucherID);

// The account's master for change (frmAccounts); needs "View" and "Modify"
// of "Account Vouchers". Nothing for an unknown account.
void OpenAccountForModify(double AccountID);
// The cash and bank book (accounts whose own group is 11, 12 or 28) or the
// ledger of the account, computed for the window's own default period. The
// books need the "View" right of "Display Menu"; so do the group windows.
void OpenAccountLedger(double AccountID);
// The group's accounts with their balances as on the day; SideFilter "" lists
// every non-zero balance, "D" debit and "C" credit balances only.
void OpenGroupDetails(double AccountsGroupID, const QDateTime& ToDate, const QString& SideFilter);
// The groups under a primary group and their accounts as on the day.
void OpenPrimaryGroupDetails(double AccountsGroupID, const QDateTime& ToDate);
// The opening balances of the group's accounts in the one shared
// frmAccountsGroupOpening window; a second call shows the second group there.
void OpenGroupOpening(double AccountsGroupID);
// No window shows an item's opening stock: does nothing.
void OpenItemOpening(double ItemID);
// The issued document in frmManualInvoice; needs the "View" right of
// "Documents". Nothing for an unknown document.
void OpenDocument(double DocumentID);

} // namespace palvo
