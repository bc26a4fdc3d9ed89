/*
 * Gathers the window registrations of the libraries into one function that runs them one after
 * another, common windows first. Including a library's header is not enough: its windows are
 * registered here only through the call in the body.
 */
#include "app/AllWindows.h"

#include "accounts/AccountsForms.h"
#include "accounts/modAccountMasters.h"
#include "books/BooksForms.h"
#include "books/InterestForms.h"
#include "books/frmOutstanding.h"
#include "common/CommonWindows.h"
#include "members/MembersForms.h"
#include "organisation/OrganisationForms.h"
#include "reports/ReportsForms.h"
#include "school/SchoolForms.h"
#include "shell/ShellWindows.h"
#include "tools/ToolsForms.h"

namespace palvo {

void registerAllWindows()
{
    registerCommonWindows();
    registerOrganisationForms();
    registerShellForms();
    registerReportsForms();
    registerAccountsForms();
    registerAccountMasterForms();
    registerMembersForms();
    registerOutstandingForms();
    registerInterestForms();
    registerBooksForms();
    registerSchoolForms();
    registerToolsForms();
}

} // namespace palvo
