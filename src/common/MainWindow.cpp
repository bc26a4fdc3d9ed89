/*
 * Passes calls on to the main window through one shared set of function hooks. Each wrapper tests
 * its own hook first, since calling an empty std::function throws, so a link with some hooks unset
 * works too.
 */
#include "common/MainWindow.h"

namespace palvo {

MainWindowLink& mainWindow()
{
    static MainWindowLink link;
    return link;
}

// Assigning a fresh link empties all hooks at once, Host included.
void resetMainWindowLink() { mainWindow() = MainWindowLink(); }

void SetMenusOrganisationOpen()
{
    if (mainWindow().SetMenusOrganisationOpen)
        mainWindow().SetMenusOrganisationOpen();
}

void SetMenusOrganisationClosed()
{
    if (mainWindow().SetMenusOrganisationClosed)
        mainWindow().SetMenusOrganisationClosed();
}

QString MainCaption()
{
    return mainWindow().Caption ? mainWindow().Caption() : QString();
}

void SetMainCaption(const QString& caption)
{
    if (mainWindow().SetCaption)
        mainWindow().SetCaption(caption);
}

void SetMenuEnabled(const QString& menuName, bool enabled)
{
    if (mainWindow().SetMenuEnabled)
        mainWindow().SetMenuEnabled(menuName, enabled);
}

void RegMDIChild(forms::Form* form)
{
    if (mainWindow().RegMDIChild)
        mainWindow().RegMDIChild(form);
}

void CloseMainWindow()
{
    if (mainWindow().CloseMainWindow)
        mainWindow().CloseMainWindow();
}

} // namespace palvo
