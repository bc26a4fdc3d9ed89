#include "accounts/modDocuments.h"

#include "common/Session.h"
#include "common/modVoucherModify.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/vb.h"
#include "shell/ShellWindows.h"

#include <algorithm>

namespace palvo {

const QString kReportFileFilter = QStringLiteral("Report files (*.rpt *.RPT *.json)");

bool documentsAllowed()
{
    return !IsRefused(GetUserRight(session().CurrentUserPosition, QStringLiteral("Documents"), QStringLiteral("View")));
}

double NewTemplateID(dao::Database& db)
{
    double largest = 0;
    for (const char* table : {"Template", "Document"}) {
        auto rs = db.OpenRecordset(QStringLiteral("Select Max(TemplateID) From ") + QLatin1String(table));
        if (!rs->Eof() && !vb::IsNull(rs->Fields(0).Value()))
            largest = std::max(largest, rs->Fields(0).Value().toDouble());
    }
    return double(vb::CLng(largest) + 1);
}

void FillTemplateCombo(QComboBox* combo)
{
    FillCombo(combo, QStringLiteral("SELECT Distinct TemplateID, TemplateName From Template Order By TemplateName"), false,
              QString(), 0);
}

void OpenTemplateWindow() { openWindow(QStringLiteral("frmTemplate"), Instance::New); }

} // namespace palvo
