#pragma once

namespace palvo {

namespace forms {
class Form;
}

// Gives the child window of `form` a fixed dialog title bar: a close box,
// a minimise box when asked, never a maximise box. The child window exists
// once the form is shown, so a form calls it from a zero timer in its load.
void useDialogTitleBar(forms::Form* form, bool minimiseBox);

} // namespace palvo
