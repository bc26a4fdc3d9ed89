/*
 * Sets and restores the application's override cursor.
 */
#include "platform/forms/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace palvo::forms {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { restore(); }

void WaitCursor::restore()
{
    // Qt stacks override cursors; a second restore would pop another owner's.
    if (!active_)
        return;
    active_ = false;
    QApplication::restoreOverrideCursor();
}

} // namespace palvo::forms
