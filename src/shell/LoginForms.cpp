#include "shell/LoginForms.h"

#include "platform/forms/FormRegistry.h"
#include "shell/frmHome1.h"
#include "shell/frmLogin.h"
#include "shell/frmSuperUser.h"
#include "shell/frmUsers.h"

namespace palvo {

void registerLoginForms()
{
    using forms::Instancing;
    // Each opening loads the login afresh for the organisation just chosen;
    // its load closes a login window left open for another.
    forms::registerForm<frmLogin>(QStringLiteral("frmLogin"), Instancing::Multiple);
    forms::registerForm<frmUsers>(QStringLiteral("frmUsers"), Instancing::Single);
    forms::registerForm<frmSuperUser>(QStringLiteral("frmSuperUser"), Instancing::Single);
    forms::registerForm<frmHome1>(QStringLiteral("frmHome1"), Instancing::Single);
}

} // namespace palvo
