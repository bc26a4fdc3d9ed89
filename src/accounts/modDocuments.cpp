/*
 * Decides from the current position's stored right whether the document windows may open, fills
 * their template list from the Template table, and opens a new template window on each call rather
 * than reusing one.
 */
#include "accounts/modDocuments.h"

#include "common/Session.h"
#include "common/modVoucherModify.h"
#include "platform/vb/vb.h"
#include "shell/ShellWindows.h"

namespace palvo {

const QString kReportFileFilter = QStringLiteral("Report files (*.rpt *.RPT *.json)");

bool documentsAllowed()
{
    return !IsRefused(GetUserRight(session().CurrentUserPosition, QStringLiteral("Documents"), QStringLiteral("View")));
}

void FillTemplateCombo(QComboBox* combo)
{
    FillCombo(combo, QStringLiteral("SELECT Distinct TemplateID, TemplateName From Template Order By TemplateName"), false,
              QString(), 0);
}

void OpenTemplateWindow() { openWindow(QStringLiteral("frmTemplate"), Instance::New); }

} // namespace palvo
