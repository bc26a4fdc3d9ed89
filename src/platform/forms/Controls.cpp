/*
 * Sets and reads Tab access through a widget's focus policy, and recognises and presses command
 * buttons given as plain QWidget pointers.
 */
#include "platform/forms/Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMetaObject>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

namespace palvo::forms {

void setTabStop(QWidget* control, bool tabStop)
{
    control->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// StrongFocus contains the TabFocus bit and ClickFocus lacks it, so this reads back what
// setTabStop set.
bool TabStop(const QWidget* control) { return control->focusPolicy() & Qt::TabFocus; }

bool isCommandButton(const QWidget* control)
{
    if (!qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QCheckBox*>(control)
        || qobject_cast<const QRadioButton*>(control))
        return false;
    const QVariant mode = control->property("Mode");
    return !mode.isValid() || mode.toInt() == 0;
}

void clickButton(QWidget* button)
{
    // invokeMethod finds the most derived "click()" first.
    QMetaObject::invokeMethod(button, "click", Qt::DirectConnection);
}

} // namespace palvo::forms
