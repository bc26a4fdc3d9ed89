#include "books/BooksForms.h"

#include "books/frmDayBookDetailed.h"
#include "books/frmCapitalLedger.h"
#include "books/frmDayBookTotal.h"
#include "books/frmGroupLedger.h"
#include "books/frmLedgerContinous.h"
#include "books/frmPaymentRegister.h"
#include "books/frmPurchaseRegister.h"
#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerBooksForms()
{
    using forms::Instancing;
    forms::registerForm<frmDayBookTotal>(QStringLiteral("frmDayBookTotal"), Instancing::Single);
    forms::registerForm<frmDayBookDetailed>(QStringLiteral("frmDayBookDetailed"), Instancing::Single);
    forms::registerForm<frmPaymentRegister>(QStringLiteral("frmPaymentRegister"));
    forms::registerForm<frmPurchaseRegister>(QStringLiteral("frmPurchaseRegister"));
    forms::registerForm<frmGroupLedger>(QStringLiteral("frmGroupLedger"), Instancing::Single);
    forms::registerForm<frmLedgerContinous>(QStringLiteral("frmLedgerContinous"), Instancing::Single);
    forms::registerForm<frmCapitalLedger>(QStringLiteral("frmCapitalLedger"), Instancing::Single);
}

} // namespace palvo
