#include "common/ShowReportViewer.h"

#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"

#include <QCoreApplication>

namespace palvo {

void ShowReportViewer()
{
    const QString name = QStringLiteral("frmCRViewer");
    // An open viewer keeps the report it was loaded with: make it load anew.
    for (forms::Form* open : forms::FormRegistry::instance().loadedForms(name))
        open->Unload();
    forms::openForm(name);
}

} // namespace palvo
