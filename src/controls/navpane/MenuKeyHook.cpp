/*
 * Offers key strokes to the registered menu handlers through one event filter on the whole
 * application. The first HookMenuKeys creates the filter, and it goes again when an unhook leaves
 * the list empty; a handler unhooks itself on destruction. Each stroke is turned into an
 * accelerator text and offered to the handlers in the order they were hooked, until one takes it
 * and consumes it. The filter remembers its last answer, because Qt can send the same stroke as a
 * shortcut check, as a press and again to parent widgets.
 */
#include "controls/navpane/MenuKeyHook.h"

#include "controls/navpane/mGlobal.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

#include <memory>

namespace palvo::controls::navpane {

namespace {

class KeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QList<QPointer<MenuKeyHandler>> handlers;

private:
    bool offer(const QString& text);
    // The shortcut check comes before its key press; the press is then not
    // offered again, and is swallowed when the check was.
    bool offered_ = false;
    bool swallowed_ = false;
    // Kept only to recognise an event by its address and never dereferenced, as the event may be
    // gone by then.
    const QEvent* lastPress_ = nullptr;
    bool lastPressSwallowed_ = false;
};

std::unique_ptr<KeyFilter>& hook()
{
    static std::unique_ptr<KeyFilter> filter;
    return filter;
}

bool KeyFilter::offer(const QString& text)
{
    // A handler's call can change the list, so the loop walks a copy and asks the live list before
    // each call. Handlers hooked meanwhile do not get this key.
    const QList<QPointer<MenuKeyHandler>> order = handlers;
    for (const QPointer<MenuKeyHandler>& h : order) {
        if (!h || !handlers.contains(h))
            continue; // left meanwhile
        bool taken = true;
        try {
            taken = h->KeyAccelPressed(text);
        } catch (...) {
            // A handler that throws counts as having taken the key; whether the key is consumed is
            // still asked below.
            taken = true;
        }
        // A handler may be deleted by the action it started. It can then no longer consume the
        // key, and the next one is asked.
        if (!taken || !h)
            continue;
        try {
            if (h->ConsumeKeys())
                return true;
        } catch (...) {
            return true;
        }
    }
    return false;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (offered_ && lastPress_ == event)
            return false; // the same check handed on to a parent
        offered_ = true;
        lastPress_ = event;
        swallowed_ = offer(keyAccelTextOf(*key));
        if (swallowed_)
            key->accept(); // keeps a window shortcut from taking it
        return swallowed_;
    }
    case QEvent::KeyPress: {
        if (event == lastPress_)
            return lastPressSwallowed_; // passed on to a parent
        lastPress_ = event;
        // Uses up the answer given to the shortcut check, so the handlers do not act twice on one
        // stroke. A press that came without a check is offered here.
        if (offered_) {
            offered_ = false;
            lastPressSwallowed_ = swallowed_;
        } else {
            lastPressSwallowed_ = offer(keyAccelTextOf(*static_cast<QKeyEvent*>(event)));
        }
        return lastPressSwallowed_;
    }
    case QEvent::KeyRelease:
        // Forgets the stroke, since a later event may be created at the same address and would be
        // mistaken for the old one.
        offered_ = false;
        lastPress_ = nullptr;
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace

MenuKeyHandler::~MenuKeyHandler() { UnhookMenuKeys(this); }

void HookMenuKeys(MenuKeyHandler* handler)
{
    if (!hook()) {
        hook() = std::make_unique<KeyFilter>();
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(hook().get());
    }
    // Hooking the same handler twice has no further effect, and a null handler adds no entry.
    if (handler && !hook()->handlers.contains(handler))
        hook()->handlers.append(handler);
}

void UnhookMenuKeys(MenuKeyHandler* handler)
{
    if (!hook())
        return;
    QList<QPointer<MenuKeyHandler>>& list = hook()->handlers;
    // The entry may already read null while its object is being destroyed.
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Entries whose object has gone are dropped as well; otherwise they would keep the list
        // from becoming empty and the filter alive.
        if (list[i].data() == handler || list[i].isNull()) {
            list.removeAt(i);
            // Removal moves the next entry into this place, so the index steps back to look at it
            // too.
            --i;
        }
    }
    if (list.isEmpty()) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(hook().get());
        hook().reset();
    }
}

bool MenuKeyHookInstalled() { return hook() != nullptr; }

int MenuKeyHandlerCount() { return hook() ? int(hook()->handlers.size()) : 0; }

int virtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Gives Windows virtual-key codes: F5 becomes 0x74. Letters need no change, because Qt uses
    // the same values for them.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return 0x70 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
    // The keypad digits have codes of their own: 5 on the keypad is 0x65, in the top row 0x35.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 0x60 + (key - Qt::Key_0) : key;
    switch (key) {
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; both are the same key here, and Shift is passed on
    // separately.
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Escape: return 0x1B;
    default: break;
    }
    if (event.modifiers() & Qt::ShiftModifier) {
        // A shifted digit arrives as its symbol; the digits' row of the
        // common layout gives it back.
        static const QString symbols = QStringLiteral(")!@#$%^&*(");
        // The place in the string is the digit: "%" is at 5 and gives 0x35. Keys from 0x80 up are
        // not looked up, and a key without a match ends as 0.
        const qsizetype digit = key < 0x80 ? symbols.indexOf(QChar(key)) : -1;
        if (digit >= 0)
            return 0x30 + int(digit);
    }
    return 0;
}

QString keyAccelTextOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    return BuildKeyAccelText(virtualKeyOf(event), m & Qt::AltModifier, m & Qt::ControlModifier,
                             m & Qt::ShiftModifier);
}

} // namespace palvo::controls::navpane
