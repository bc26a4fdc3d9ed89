#pragma once

// The shell's windows in the window registry, and the one way the shell's
// commands open a task window.

#include <QString>

namespace palvo {

namespace forms {
class Form;
}

// Registers the shell's windows: "frmPosition" and the login, users,
// first-user and home windows, each one instance. Calling it again changes
// nothing.
void registerShellForms();

enum class Instance {
    New,      // a new instance each time
    Shared,   // the one instance, created on first use, brought forward after
};

// Opens the registered window `formName`: a new instance, or the shared one.
// A header other than "" is written into the window's lblHeader before the
// window is shown, since the window takes its kind from it. A name nothing
// registered shows the "not available" box. Returns the window shown, or
// nullptr.
forms::Form* openWindow(const QString& formName, Instance instance, const QString& header = QString());

// A window that takes no tab in the main window's strip says so once,
// before it is shown; the strip then leaves it out however it is opened.
void setTakesNoTab(forms::Form* form);
bool takesTab(const forms::Form* form);

// The file name of the bill-format designer in the program folder (the
// setting "BillFormatDesignerFile").
QString billFormatDesignerFile();

} // namespace palvo
