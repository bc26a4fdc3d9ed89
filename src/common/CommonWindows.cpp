/*
 * Ties each form class to the text name under which the window registry knows it.
 */
#include "common/CommonWindows.h"

#include "common/frmCalendar.h"
#include "common/frmPeriod.h"
#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerCommonWindows()
{
    forms::registerForm<frmPeriod>(QStringLiteral("frmPeriod"), forms::Instancing::Single);
    forms::registerForm<frmCalendar>(QStringLiteral("frmCalendar"), forms::Instancing::Single);
}

} // namespace palvo
