#include "reports/ReportsForms.h"

#include "reports/ReportSections.h"
#include "reports/frmCRViewer.h"
#include "reports/frmDesign.h"
#include "reports/frmPrintBill.h"
#include "reports/frmReport.h"

#include "platform/forms/FormRegistry.h"

namespace palvo {

void registerReportsForms()
{
    using forms::Instancing;
    registerReportHandlers();
    forms::registerForm<frmCRViewer>(QStringLiteral("frmCRViewer"), Instancing::Single);
    // The menu opens the shared instance, the print slip's link a new one.
    forms::registerForm<frmDesign>(QStringLiteral("frmDesign"));
    forms::registerForm<frmPrintBill>(QStringLiteral("frmPrintBill"));
    forms::registerForm<frmReport>(QStringLiteral("frmReport"), Instancing::Single);
    forms::registerForm<frmReport1>(QStringLiteral("frmReport1"), Instancing::Single);
}

} // namespace palvo
