/*
 * Ties window names to form classes in the window registry and holds the one hand-off record the
 * program shares. The registrations fall into groups: registerAccountsForms takes in both the
 * quick-entry and the document group, so a program that calls it needs no other call, while each
 * group can also be registered by itself.
 */
#include "accounts/AccountsForms.h"

#include "accounts/frmBankEntry.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmDefaultBillSundry.h"
#include "accounts/frmManualInvoice.h"
#include "accounts/frmManualInvoiceRegister.h"
#include "accounts/frmPayment.h"
#include "accounts/frmPaymentModify.h"
#include "accounts/frmPurchase.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/frmTemplate.h"
#include "accounts/frmVoucherNumbering.h"
#include "accounts/modMasterHandOff.h"
#include "platform/forms/FormRegistry.h"

namespace palvo {

// Built on the first call and kept until the program ends; callers get a reference to the same
// object, so a change made through one is seen by the others.
MasterHandOff& masterHandOff()
{
    static MasterHandOff handOff;
    return handOff;
}

// Assigns default values into the same object, so references taken earlier stay valid.
void resetMasterHandOff() { masterHandOff() = MasterHandOff(); }

void registerQuickEntryForms()
{
    using forms::Instancing;
    forms::registerForm<frmQuickPayment>(QStringLiteral("frmQuickPayment"), Instancing::Multiple);
    forms::registerForm<frmBankEntry>(QStringLiteral("frmBankEntry"), Instancing::Single);
}

void registerAccountsForms()
{
    registerQuickEntryForms();
    using forms::Instancing;
    forms::registerForm<frmPayment>(QStringLiteral("frmPayment"), Instancing::Single);
    forms::registerForm<frmPaymentModify>(QStringLiteral("frmPaymentModify"), Instancing::Multiple);
    forms::registerForm<frmVoucherNumbering>(QStringLiteral("frmVoucherNumbering"), Instancing::Single);
    forms::registerForm<frmPurchase>(QStringLiteral("frmPurchase"), Instancing::Multiple);
    forms::registerForm<frmBillSundry>(QStringLiteral("frmBillSundry"), Instancing::Single);
    forms::registerForm<frmDefaultBillSundry>(QStringLiteral("frmDefaultBillSundry"), Instancing::Single);
    // The document windows are listed in one place only, so a window added there is registered by
    // this route too.
    registerDocumentForms();
}

void registerDocumentForms()
{
    using forms::Instancing;
    forms::registerForm<frmTemplate>(QStringLiteral("frmTemplate"), Instancing::Multiple);
    forms::registerForm<frmManualInvoice>(QStringLiteral("frmManualInvoice"), Instancing::Multiple);
    forms::registerForm<frmManualInvoiceRegister>(QStringLiteral("frmManualInvoiceRegister"), Instancing::Multiple);
}

} // namespace palvo
