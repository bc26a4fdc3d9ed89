#pragma once

// Event procedures trap their runtime errors and hand number and description
// to the window's error box. guard() does that around a handler.

#include <QString>
#include <functional>

namespace palvo::forms {

class Form;

// The error box: (the window the handler belongs to or nullptr, number, description).
using ErrorHandler = std::function<void(Form* form, long number, const QString& description)>;

// Installs the error box; an empty handler puts the plain box back.
void setErrorHandler(ErrorHandler handler);

// The plain box: "Error " + number + CR + description, OK, no icon.
void showPlainErrorBox(long number, const QString& description);

// Hands an error to `form`'s own box (Form::showError) or, without a form,
// to the installed handler. A box that fails itself falls back to the plain box.
void reportError(Form* form, long number, const QString& description);

// Runs `body`; a vb::Error goes to the error box with its number and
// description, any other exception as error 51 ("Internal error", or the
// exception's text; 7 "Out of memory" for an allocation failure).
// Returns true when `body` ran to its end.
bool guard(Form* form, const std::function<void()>& body);

} // namespace palvo::forms
