/*
 * Registers the position window here as a single instance and leaves the login windows to
 * registerLoginForms.
 */
#include "shell/ShellWindows.h"

#include "shell/LoginForms.h"
#include "shell/frmPosition.h"

#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerShellForms()
{
    forms::registerForm<frmPosition>(QStringLiteral("frmPosition"), forms::Instancing::Single);
    registerLoginForms();
}

} // namespace palvo
