/*
 * Binds each window class of this folder to a string name in the form registry, in one function
 * that consists of one call per window. The headers of all these windows are included because each
 * class is a template argument of its call. A window added to the folder needs both its include
 * and its own call here before the registry knows it.
 */
#include "organisation/OrganisationForms.h"

#include "organisation/frmBackup.h"
#include "organisation/frmChangeDatabasePath.h"
#include "organisation/frmChangeFinancialYear.h"
#include "organisation/frmChangeSession.h"
#include "organisation/frmCompany.h"
#include "organisation/frmCompanyMaster.h"
#include "organisation/frmCreateCompany.h"
#include "organisation/frmDeleteCompany.h"
#include "organisation/frmMapCompanyPath.h"
#include "organisation/frmRemoveNull.h"
#include "organisation/frmResetFinancialYear.h"
#include "organisation/frmRestore.h"
#include "organisation/frmSelectCompany.h"
#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerOrganisationForms()
{
    using forms::Instancing;
    // The compiler checks the class in the angle brackets but not the string beside it. A misspelt
    // name, or one left behind when a class is renamed, still compiles and differs only in what
    // the registry holds.
    forms::registerForm<frmCompanyMaster>(QStringLiteral("frmCompanyMaster"), Instancing::Single);
    forms::registerForm<frmSelectCompany>(QStringLiteral("frmSelectCompany"), Instancing::Single);
    forms::registerForm<frmCreateCompany>(QStringLiteral("frmCreateCompany"), Instancing::Single);
    forms::registerForm<frmCompany>(QStringLiteral("frmCompany"), Instancing::Single);
    forms::registerForm<frmDeleteCompany>(QStringLiteral("frmDeleteCompany"), Instancing::Single);
    forms::registerForm<frmChangeDatabasePath>(QStringLiteral("frmChangeDatabasePath"), Instancing::Single);
    forms::registerForm<frmMapCompanyPath>(QStringLiteral("frmMapCompanyPath"), Instancing::Single);
    forms::registerForm<frmBackup>(QStringLiteral("frmBackup"), Instancing::Single);
    forms::registerForm<frmRestore>(QStringLiteral("frmRestore"), Instancing::Single);
    forms::registerForm<frmChangeFinancialYear>(QStringLiteral("frmChangeFinancialYear"), Instancing::Single);
    forms::registerForm<frmChangeSession>(QStringLiteral("frmChangeSession"), Instancing::Single);
    forms::registerForm<frmResetFinancialYear>(QStringLiteral("frmResetFinancialYear"), Instancing::Single);
    forms::registerForm<frmRemoveNull>(QStringLiteral("frmRemoveNull"), Instancing::Single);
}

} // namespace palvo
