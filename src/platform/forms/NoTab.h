#pragma once

// A window that takes no tab in the main window's strip says so once, before
// it is shown; the strip then leaves it out however it is opened. Here, below
// the shell, so that the windows of every library can say it.

#include "platform/forms/Form.h"

namespace palvo::forms {

inline void setTakesNoTab(Form* form) { form->setProperty("palvoTakesNoTab", true); }
inline bool takesTab(const Form* form) { return !form->property("palvoTakesNoTab").toBool(); }

} // namespace palvo::forms
