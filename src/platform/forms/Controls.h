#pragma once

class QWidget;

namespace palvo::forms {

// TabStop off: the control is skipped by Tab (and by Enter's Tab) but still
// takes the focus when clicked.
void setTabStop(QWidget* control, bool tabStop);
bool TabStop(const QWidget* control);

// A command button: a push button, not a check box or option button (a
// button with a "Mode" property is one only in mode 0).
bool isCommandButton(const QWidget* control);
// Clicks it as the user's click would: a subclass's own click() when it
// declares one invokable, else QAbstractButton's.
void clickButton(QWidget* button);

} // namespace palvo::forms
