/*
 * Puts the converter window in the form registry under its class name.
 */
#include "tools/ToolsForms.h"

#include "platform/forms/FormRegistry.h"
#include "tools/frmConversions.h"

namespace palvo {

void registerToolsForms()
{
    forms::registerForm<frmConversions>(QStringLiteral("frmConversions"), forms::Instancing::Single);
}

} // namespace palvo
