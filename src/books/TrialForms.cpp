/*
 * Binds five trial and group window classes to the names by which the form registry makes and
 * finds them.
 */
#include "books/GroupWindows.h"
#include "books/frmTrial.h"

#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerTrialForms()
{
    using forms::Instancing;
    forms::registerForm<frmTrial>(QStringLiteral("frmTrial"), Instancing::Single);
    // No instancing is given here, so registerForm's own default applies, as it does for two more
    // below.
    forms::registerForm<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"));
    forms::registerForm<frmPrimaryGroupDetails>(QStringLiteral("frmPrimaryGroupDetails"));
    forms::registerForm<frmAccountsGroupOpening>(QStringLiteral("frmAccountsGroupOpening"), Instancing::Single);
    forms::registerForm<frmPrimaryGroupOpening>(QStringLiteral("frmPrimaryGroupOpening"));
}

} // namespace palvo
