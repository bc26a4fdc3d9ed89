#pragma once

class QWidget;

namespace palvo::forms {

// TabStop off: the control is skipped by Tab (and by Enter's Tab) but still
// takes the focus when clicked.
void setTabStop(QWidget* control, bool tabStop);
bool TabStop(const QWidget* control);

} // namespace palvo::forms
