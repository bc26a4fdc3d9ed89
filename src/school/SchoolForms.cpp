/*
 * Enters the school's five windows in the registry, each under its class name; frmLibrary and
 * frmReceiptBook take the default instancing of registerForm, while the other three are registered
 * as Single.
 */
#include "school/SchoolForms.h"

#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "school/frmLibrary.h"
#include "school/frmMiscFeesReceipt.h"
#include "school/frmOptions.h"
#include "school/frmReceiptBook.h"
#include "school/frmSearch.h"

namespace palvo {

void registerSchoolForms()
{
    using forms::Instancing;
    forms::registerForm<frmLibrary>(QStringLiteral("frmLibrary"));
    forms::registerForm<frmMiscFeesReceipt>(QStringLiteral("frmMiscFeesReceipt"), Instancing::Single);
    forms::registerForm<frmOptions>(QStringLiteral("frmOptions"), Instancing::Single);
    forms::registerForm<frmReceiptBook>(QStringLiteral("frmReceiptBook"));
    forms::registerForm<frmSearch>(QStringLiteral("frmSearch"), Instancing::Single);
}

} // namespace palvo
