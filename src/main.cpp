// The program's start: the program folder laid out, the error box installed,
// every library's windows registered, then the splash.

#include "accounts/AccountsForms.h"
#include "accounts/modAccountMasters.h"
#include "books/BooksForms.h"
#include "books/InterestForms.h"
#include "books/frmOutstanding.h"
#include "common/CommonWindows.h"
#include "common/ShowError.h"
#include "members/MembersForms.h"
#include "organisation/OrganisationForms.h"
#include "platform/forms/Form.h"
#include "platform/forms/Guard.h"
#include "platform/sys/sys.h"
#include "platform/vb/Error.h"
#include "reports/ReportsForms.h"
#include "school/SchoolForms.h"
#include "shell/ShellWindows.h"
#include "shell/frmSplash.h"
#include "tools/ToolsForms.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Palvo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Palvo"));

    palvo::forms::setErrorHandler([](palvo::forms::Form*, long number, const QString& description) {
        palvo::ShowError(double(number), description);
    });
    try {
        palvo::sys::EnsureProgramFolder();
    } catch (const palvo::vb::Error& e) {
        palvo::ShowError(double(e.Number()), e.Description());
    }

    palvo::registerCommonWindows();
    palvo::registerOrganisationForms();
    palvo::registerShellForms();
    palvo::registerReportsForms();
    palvo::registerAccountsForms();
    palvo::registerAccountMasterForms();
    palvo::registerMembersForms();
    palvo::registerOutstandingForms();
    palvo::registerInterestForms();
    palvo::registerBooksForms();
    palvo::registerSchoolForms();
    palvo::registerToolsForms();

    auto* splash = new palvo::frmSplash;
    splash->Show();
    return app.exec();
}
