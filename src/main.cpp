// The program's start: the program folder laid out, the error box installed,
// every library's windows registered, then the splash.

#include "app/AllWindows.h"
#include "common/ShowError.h"
#include "organisation/modPendingChanges.h"
#include "platform/dao/HeldReads.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Guard.h"
#include "platform/sys/sys.h"
#include "platform/vb/Error.h"
#include "shell/frmSplash.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Palvo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Palvo"));

    palvo::forms::setBeforeBox(palvo::dao::ReleaseHeldReads);
    palvo::forms::setErrorHandler([](palvo::forms::Form*, long number, const QString& description) {
        palvo::ShowError(double(number), description);
    });
    try {
        palvo::sys::EnsureProgramFolder();
        // Organisation changes a kill or a power cut caught half way.
        palvo::pending::FinishInterruptedChanges();
    } catch (const palvo::vb::Error& e) {
        palvo::ShowError(double(e.Number()), e.Description());
    }

    palvo::registerAllWindows();

    auto* splash = new palvo::frmSplash;
    splash->Show();
    return app.exec();
}
