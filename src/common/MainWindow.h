#pragma once

// What the windows below the shell reach of the main window `MdiMain`: its
// menu states, caption, tab strip and close. The shell installs the real
// link when the main window loads; until then (and in tests that do not
// install one) every call does nothing.

#include <QString>
#include <functional>

namespace palvo {

namespace forms {
class Form;
class MdiHost;
}

struct MainWindowLink {
    std::function<void()> SetMenusOrganisationOpen;
    std::function<void()> SetMenusOrganisationClosed;
    std::function<QString()> Caption;
    std::function<void(const QString&)> SetCaption;
    // Enables or disables one menu item by its name ("mnuDeleteCompany").
    std::function<void(const QString&, bool)> SetMenuEnabled;
    std::function<void(forms::Form*)> RegMDIChild;
    // Closes the main window, which ends the program.
    std::function<void()> CloseMainWindow;
    std::function<forms::MdiHost*()> Host;
};

MainWindowLink& mainWindow();
void resetMainWindowLink();

// The calls the Parts make on MdiMain; each is a no-op without a link.
void SetMenusOrganisationOpen();
void SetMenusOrganisationClosed();
QString MainCaption();
void SetMainCaption(const QString& caption);
void SetMenuEnabled(const QString& menuName, bool enabled);
void RegMDIChild(forms::Form* form);
void CloseMainWindow();

} // namespace palvo
