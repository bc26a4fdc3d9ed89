#include "books/BooksForms.h"

#include "books/frmDayBookDetailed.h"
#include "books/frmDayBookTotal.h"
#include "books/frmPaymentRegister.h"
#include "books/frmPurchaseRegister.h"
#include "books/frmTrial.h"
#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerBooksForms()
{
    using forms::Instancing;
    forms::registerForm<frmDayBookTotal>(QStringLiteral("frmDayBookTotal"), Instancing::Single);
    forms::registerForm<frmDayBookDetailed>(QStringLiteral("frmDayBookDetailed"), Instancing::Single);
    forms::registerForm<frmPaymentRegister>(QStringLiteral("frmPaymentRegister"));
    forms::registerForm<frmPurchaseRegister>(QStringLiteral("frmPurchaseRegister"));
    registerTrialForms();
}

} // namespace palvo
