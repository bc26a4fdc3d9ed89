/*
 * Turns exceptions from handler code into error boxes. guard picks a number and text for the
 * exception, and reportError chooses the box: the form's showError, the installed handler, or the
 * plain box when no handler is set.
 */
#include "platform/forms/Guard.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Error.h"

#include <new>

namespace palvo::forms {

namespace {

// A function-local static is built on first use, so a handler can be installed even during static
// initialization.
ErrorHandler& installedHandler()
{
    static ErrorHandler handler;
    return handler;
}

// Number for exceptions that carry none of their own.
constexpr long InternalError = 51;

} // namespace

void setErrorHandler(ErrorHandler handler) { installedHandler() = std::move(handler); }

void showPlainErrorBox(long number, const QString& description)
{
    dialogs().MsgBox(QStringLiteral("Error ") + QString::number(number) + QLatin1Char('\r') + description, vb::vbOKOnly);
}

void reportError(Form* form, long number, const QString& description)
{
    try {
        if (form)
            form->showError(number, description);
        else if (installedHandler())
            installedHandler()(nullptr, number, description);
        else
            showPlainErrorBox(number, description);
    } catch (...) {
        // The error box itself failed: never let an error escape into the event loop.
        try {
            showPlainErrorBox(number, description);
        } catch (...) {
        }
    }
}

void Form::showError(long number, const QString& description)
{
    if (installedHandler())
        installedHandler()(this, number, description);
    else
        showPlainErrorBox(number, description);
}

bool guard(Form* form, const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const vb::Error& e) {
        // Caught first so the error keeps its own number and description.
        reportError(form, e.Number(), e.Description());
    } catch (const std::bad_alloc&) {
        // Must precede std::exception, its base class, or an allocation failure would be reported
        // as 51.
        reportError(form, 7, vb::ErrorText(7));
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        reportError(form, InternalError, text.isEmpty() ? QStringLiteral("Internal error") : text);
    } catch (...) {
        reportError(form, InternalError, QStringLiteral("Internal error"));
    }
    // Reached only after an exception went to reportError, so callers needn't report it again.
    return false;
}

} // namespace palvo::forms
