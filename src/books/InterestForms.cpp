/*
 * Binds five interest window classes to the names by which the form registry makes and finds them.
 */
#include "books/InterestForms.h"

#include "books/frmIntrestCalculation.h"
#include "books/frmIntrestCalculationOnBalance.h"
#include "books/frmInterest.h"
#include "books/frmSimpleInterest.h"
#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerInterestForms()
{
    using forms::Instancing;
    // These strings are lookup keys, so a name keeps its spelling here, "Intrest" included, as
    // long as callers ask for it that way.
    forms::registerForm<frmSimpleInterest>(QStringLiteral("frmSimpleInterest"), Instancing::Multiple);
    forms::registerForm<frmIntrestCalculationOnBalance>(QStringLiteral("frmIntrestCalculationOnBalance"),
                                                        Instancing::Multiple);
    forms::registerForm<frmIntrestCalculation>(QStringLiteral("frmIntrestCalculation"), Instancing::Multiple);
    forms::registerForm<frmIntrestCalculationRef>(QStringLiteral("frmIntrestCalculationRef"), Instancing::Multiple);
    forms::registerForm<frmInterest>(QStringLiteral("frmInterest"), Instancing::Single);
}

} // namespace palvo
