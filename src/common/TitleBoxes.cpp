/*
 * Replaces a form's MDI child window flags with a dialog title bar's, keeping the window active if
 * it was.
 */
#include "common/TitleBoxes.h"

#include "platform/forms/Form.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace palvo {

void useDialogTitleBar(forms::Form* form, bool minimiseBox)
{
    QMdiSubWindow* sub = form ? form->subWindow() : nullptr;
    if (!sub)
        return;
    Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimiseBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (sub->windowFlags() == flags)
        return;
    // Read before the flags change: setWindowFlags hides the window, which can cost it its
    // activation.
    const bool active = sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    sub->setWindowFlags(flags);
    // Without this the window would stay hidden.
    sub->show();
    if (active)
        sub->mdiArea()->setActiveSubWindow(sub);
}

} // namespace palvo
