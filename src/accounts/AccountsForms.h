#pragma once

// The windows of the account vouchers in the window registry.

namespace palvo {

// Registers "frmPayment" (one window for the six kinds), "frmPaymentModify"
// (a new window for each stored voucher), "frmVoucherNumbering" (one),
// "frmPurchase" (a new window each time), "frmBillSundry" and
// "frmDefaultBillSundry" (one each).
// Calling it again changes nothing.
void registerAccountsForms();
// Registers "frmQuickPayment" (a new window each time) and "frmBankEntry"
// (one shared window; the voucher opener makes its own).
void registerQuickEntryForms();
// Registers the document windows "frmTemplate", "frmManualInvoice" and
// "frmManualInvoiceRegister", a new window each time (registerAccountsForms
// does this too).
void registerDocumentForms();

} // namespace palvo
