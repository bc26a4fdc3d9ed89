#pragma once

// The keyboard hook through which menu handlers get their accelerators: one
// application event filter while at least one handler is registered. Every
// key press (and the shortcut check before it, so a window's own shortcut
// cannot hide a key) is turned into its accelerator text and offered to the
// handlers in registration order; the first that takes it while it consumes
// keys swallows it.

#include <QKeyEvent>
#include <QObject>
#include <QString>

namespace palvo::controls::navpane {

class MenuKeyHandler : public QObject {
public:
    using QObject::QObject;
    // Unregisters itself, so the hook never calls a destroyed handler.
    ~MenuKeyHandler() override;
    // True when the text is one of the handler's accelerators.
    virtual bool KeyAccelPressed(const QString& text) = 0;
    virtual bool ConsumeKeys() const = 0;
};

// Adds the handler once, installing the hook first when there is none.
void HookMenuKeys(MenuKeyHandler* handler);
// Removes it; the last one out removes the hook.
void UnhookMenuKeys(MenuKeyHandler* handler);
bool MenuKeyHookInstalled();
int MenuKeyHandlerCount();

// The virtual-key code of a Qt key press (0 for keys without one), and the
// accelerator text of the press.
int virtualKeyOf(const QKeyEvent& event);
QString keyAccelTextOf(const QKeyEvent& event);

} // namespace palvo::controls::navpane
