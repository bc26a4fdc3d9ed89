/*
 * Enters the book windows in the form registry, pairing each class with the text name by which it
 * is looked up. The compiler does not compare the two, so a renamed class needs its string changed
 * by hand. Registration has to come before a lookup: FinalAccountWindow::showAt, for one, takes
 * another path for a name the registry does not know.
 */
#include "books/BooksForms.h"

#include "books/frmBalanceSheet.h"
#include "books/frmCashBook.h"
#include "books/frmClosingStock.h"
#include "books/frmCapitalLedger.h"
#include "books/frmDayBookDetailed.h"
#include "books/frmDayBookTotal.h"
#include "books/frmGroupLedger.h"
#include "books/frmHandyCashBook.h"
#include "books/frmLedger2.h"
#include "books/frmLedgerContinous.h"
#include "books/frmLogBook.h"
#include "books/frmPaymentRegister.h"
#include "books/frmProfitLoss.h"
#include "books/frmPurchaseRegister.h"
#include "books/frmTrial.h"
#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerBooksForms()
{
    using forms::Instancing;
    forms::registerForm<frmDayBookTotal>(QStringLiteral("frmDayBookTotal"), Instancing::Single);
    forms::registerForm<frmDayBookDetailed>(QStringLiteral("frmDayBookDetailed"), Instancing::Single);
    // Without an Instancing argument a form gets registerForm's default, unlike the lines that ask
    // for Single.
    forms::registerForm<frmPaymentRegister>(QStringLiteral("frmPaymentRegister"));
    forms::registerForm<frmPurchaseRegister>(QStringLiteral("frmPurchaseRegister"));
    // The menus show one of each; every drill-down opens another ledger or cash book.
    forms::registerForm<frmLedger2>(QStringLiteral("frmLedger2"));
    forms::registerForm<frmCashBook>(QStringLiteral("frmCashBook"));
    forms::registerForm<frmHandyCashBook>(QStringLiteral("frmHandyCashBook"));
    // Makes its own registrations, so a change to those forms' names or instancing belongs in that
    // function and not in this list.
    registerTrialForms();
    forms::registerForm<frmBalanceSheet>(QStringLiteral("frmBalanceSheet"), Instancing::Single);
    forms::registerForm<frmProfitLoss>(QStringLiteral("frmProfitLoss"), Instancing::Single);
    forms::registerForm<frmTradingAccount>(QStringLiteral("frmTradingAccount"), Instancing::Single);
    forms::registerForm<frmClosingStock>(QStringLiteral("frmClosingStock"), Instancing::Single);
    forms::registerForm<frmGroupLedger>(QStringLiteral("frmGroupLedger"), Instancing::Single);
    forms::registerForm<frmLedgerContinous>(QStringLiteral("frmLedgerContinous"), Instancing::Single);
    forms::registerForm<frmCapitalLedger>(QStringLiteral("frmCapitalLedger"), Instancing::Single);
    forms::registerForm<frmLogBook>(QStringLiteral("frmLogBook"), Instancing::Single);
}

} // namespace palvo
