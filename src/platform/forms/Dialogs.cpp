/*
 * Keeps the installed dialog service, the box count and the hook run at each box as file-wide
 * state; dialogs() falls back on one QtDialogs, built when first needed.
 */
#include "platform/forms/Dialogs.h"
#include "platform/forms/QtDialogs.h"

namespace palvo::forms {

namespace {
Dialogs* g_installed = nullptr;
quint64 g_boxesShown = 0;
void (*g_beforeBox)() = nullptr;
} // namespace

Dialogs& dialogs()
{
    static QtDialogs real;
    return g_installed ? *g_installed : real;
}

void setDialogs(Dialogs* d) { g_installed = d; }

Dialogs* installedDialogs() { return g_installed; }

void noteBoxShown()
{
    ++g_boxesShown;
    if (g_beforeBox)
        g_beforeBox();
}

void setBeforeBox(void (*hook)()) { g_beforeBox = hook; }

quint64 boxesShown() { return g_boxesShown; }

} // namespace palvo::forms
