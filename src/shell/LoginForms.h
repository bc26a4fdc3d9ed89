#pragma once

namespace palvo {

// Registers the login, users, first-user and home-screen windows
// ("frmLogin", "frmUsers", "frmSuperUser", "frmHome1"). The login opens anew
// each time (one at a time); the others are single instances. Calling it
// again changes nothing.
void registerLoginForms();

} // namespace palvo
