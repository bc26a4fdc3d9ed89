// The per-form event filter: maps Qt's key, focus and mouse events of the
// controls to the VB event procedures, in VB's order.

#include "platform/forms/Controls.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Keys.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Units.h"
#include "platform/vb/Constants.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

namespace palvo::forms {

namespace {

// The widget that receives the next key press, as QApplication delivers it.
QWidget* keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// Focus moved because another window (a box, another program) or a pop-up
// (combo list, calendar) became active: VB raises nothing for it.
bool ignoredReason(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// Controls built of inner widgets (line edit, list pop-up, calendar) that
// the program treats as one control.
bool isComposite(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QCalendarWidget*>(w);
}

bool isScrollAreaPart(const QWidget* w, const QWidget* parent)
{
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent))
        if (w == area->viewport() || w->objectName().startsWith(QLatin1String("qt_scrollarea")))
            return true;
    return qobject_cast<const QScrollBar*>(w) && parent->objectName().startsWith(QLatin1String("qt_scrollarea"));
}

// Controls whose Click comes from their own signal rather than from the mouse.
bool clickFromSignal(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QListWidget*>(w);
}

const char* const LastIndexProperty = "palvoHookedIndex";

// The key code the procedures see: a key outside the table that types a
// character (a letter of another script, a dead key's letter) has one too.
int keyCodeOf(const QKeyEvent* e)
{
    if (const int code = vbKeyCode(e->key(), e->modifiers()))
        return code;
    const QString text = e->text();
    if (!text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127)
        return vbKeyPacket;
    return 0;
}

// The line edit of a grid cell or of a date box keeps its own rules.
bool hasOwnRules(const QLineEdit* line)
{
    for (const QWidget* w = line->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(w))
            return true;
    const QWidget* parent = line->parentWidget();
    const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

const char* const FilteredProperty = "palvoKeyFilterSet";

// The control a click on `w` gives the focus to, as Qt picks it for a press
// that reaches the widget from the window system.
QWidget* clickFocusTarget(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        QWidget* proxy = w;
        while (proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus
            && (proxy->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            return w;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

// A press outside a dropped list (or another pop-up of a control) closes the
// pop-up and then reaches what it landed on, focus included: Qt would close
// the pop-up and drop the press, and the keys that follow would go to the
// control that dropped it. A press on that control itself only closes it.
bool pressOutsidePopup(QWidget* watched, QMouseEvent* e, const std::function<QWidget*(QWidget*)>& controlOf)
{
    QWidget* popup = watched->window();
    if (popup->windowType() != Qt::Popup || !popup->isVisible())
        return false;
    const QPoint global = e->globalPosition().toPoint();
    if (popup->geometry().contains(global))
        return false;
    QWidget* owner = popup->parentWidget();
    popup->setAttribute(Qt::WA_NoMouseReplay);   // the press is passed on here, once
    if (auto* combo = qobject_cast<QComboBox*>(owner))
        combo->hidePopup();
    else
        popup->close();
    QWidget* under = QApplication::widgetAt(global);
    if (!under || (owner && controlOf(under) == controlOf(owner)))
        return true;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != under->window() && !modal->isAncestorOf(under))
        return true;
    QWidget* top = under->window();
    QWindow* handle = top->windowHandle();
    if (!handle)
        return true;
    if (QWidget* f = clickFocusTarget(under))
        f->setFocus(Qt::MouseFocusReason);
    const QPointF local = handle->mapFromGlobal(e->globalPosition());
    QMouseEvent press(QEvent::MouseButtonPress, local, local, e->globalPosition(), e->button(), e->buttons(),
                      e->modifiers(), e->pointingDevice());
    press.setTimestamp(e->timestamp());
    QCoreApplication::sendEvent(handle, &press);
    return true;
}

bool isPlainEnter(const QKeyEvent* e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

void Form::watch(QWidget* w)
{
    if (w != this && qobject_cast<Form*>(w))
        return;   // a form inside a form filters its own controls
    w->installEventFilter(this);
    applyInputRules(w);
    for (QObject* child : w->children())
        if (child->isWidgetType())
            watch(static_cast<QWidget*>(child));
}

void Form::applyInputRules(QWidget* w)
{
    // A widget still being built (seen at ChildAdded) is no line edit yet:
    // its Polish, focus or a drop comes before any edit of the user.
    auto* line = qobject_cast<QLineEdit*>(w);
    if (!line || line->property(FilteredProperty).toBool() || hasOwnRules(line) || !keepOneLine(line))
        return;
    line->setProperty(FilteredProperty, true);
    // Pasted, dropped and committed text passes the control's KeyPress
    // procedure character by character, as typed text does.
    const QPointer<Form> self(this);
    setKeyFilter(line, [self, line](int keyAscii) {
        if (!self || self->keyPassing_)
            return keyAscii;   // a typed key: its procedures have run
        QWidget* control = self->controlOf(line);
        const auto h = control && control != self ? self->hooksOf(control) : nullptr;
        if (!h || !h->KeyPress)
            return keyAscii;
        const auto f = h->KeyPress;
        guard(self, [&] { f(keyAscii); });
        return keyAscii;
    });
}

ControlHooks& Form::hooks(QWidget* control)
{
    if (auto found = hooks_.value(control))
        return *found;
    auto created = std::make_shared<ControlHooks>();
    hooks_.insert(control, created);
    watch(control);
    control->setMouseTracking(true);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        area->viewport()->setMouseTracking(true);
    connectSignals(control);
    connect(control, &QObject::destroyed, this, [this, control] { hooks_.remove(control); });
    return *created;
}

std::shared_ptr<ControlHooks> Form::hooksOf(QWidget* control) const { return hooks_.value(control); }

void Form::fire(QWidget* control, std::function<void()> ControlHooks::*hook)
{
    const auto h = hooksOf(control);
    if (!h)
        return;
    const std::function<void()> f = (*h).*hook;   // a copy: the handler may replace its own hook
    if (f)
        guard(this, f);
}

void Form::connectSignals(QWidget* c)
{
    auto change = [this, c] { fire(c, &ControlHooks::Change); };
    auto click = [this, c] { fire(c, &ControlHooks::Click); };

    // Change: every change of the text, by the user or by the code; the date
    // picker's only for the user's changes.
    if (auto* picker = qobject_cast<DatePicker*>(c)) {
        connect(picker, &DatePicker::Change, this, change);
    } else if (auto* edit = qobject_cast<QDateTimeEdit*>(c)) {
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, change);
    } else if (auto* line = qobject_cast<QLineEdit*>(c)) {
        connect(line, &QLineEdit::textChanged, this, change);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(c)) {
        connect(plain, &QPlainTextEdit::textChanged, this, change);
    } else if (auto* text = qobject_cast<QTextEdit*>(c)) {
        connect(text, &QTextEdit::textChanged, this, change);
    } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
        // Choosing an item raises Click only, not Change as well.
        combo->setProperty(LastIndexProperty, combo->currentIndex());
        connect(combo, &QComboBox::editTextChanged, this, [this, combo, change](const QString& t) {
            const int i = combo->currentIndex();
            if (i >= 0 && i != combo->property(LastIndexProperty).toInt() && t == combo->itemText(i))
                return;
            change();
        });
        // Click: the selection changed, by the user or by the code.
        connect(combo, &QComboBox::currentIndexChanged, this, [combo, click](int i) {
            combo->setProperty(LastIndexProperty, i);
            click();
        });
    }

    // Click of check boxes and option buttons also follows the code setting their value.
    if (auto* check = qobject_cast<QCheckBox*>(c))
        connect(check, &QCheckBox::stateChanged, this, click);
    else if (auto* option = qobject_cast<QRadioButton*>(c))
        connect(option, &QRadioButton::toggled, this, [click](bool on) { if (on) click(); });
    else if (auto* button = qobject_cast<QAbstractButton*>(c))
        connect(button, &QAbstractButton::clicked, this, click);
    else if (auto* list = qobject_cast<QListWidget*>(c))
        connect(list, &QListWidget::currentRowChanged, this, click);
}

QWidget* Form::controlOf(QObject* obj) const
{
    QWidget* start = qobject_cast<QWidget*>(obj);
    if (!start)
        return nullptr;
    QWidget* composite = nullptr;
    for (QWidget* w = start; w && w != this; w = w->parentWidget())
        if (isComposite(w))
            composite = w;   // the outermost: a date picker's calendar belongs to the picker
    if (composite)
        return composite;
    QWidget* w = start;
    while (w != this) {
        QWidget* parent = w->parentWidget();
        if (!parent || !isScrollAreaPart(w, parent))
            break;
        w = parent;
    }
    return w;
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::InputMethod: case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: case QEvent::DragEnter: case QEvent::Drop: case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (!replaying_)
            keyPassing_ = false;   // what is put into a box from here on was not typed
        break;
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(static_cast<QWidget*>(child));
        break;
    }
    case QEvent::ShortcutOverride: {
        // A focused command button keeps Enter from the window's default button.
        auto* key = static_cast<QKeyEvent*>(event);
        if (isPlainEnter(key) && isKeyReceiver(watched) && isCommandButton(controlOf(watched))) {
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        return keyPress(watched, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return keyRelease(watched, static_cast<QKeyEvent*>(event));
    case QEvent::Polish:
    case QEvent::DragEnter:
        applyInputRules(qobject_cast<QWidget*>(watched));
        break;
    case QEvent::FocusIn:
        applyInputRules(qobject_cast<QWidget*>(watched));
        focusIn(watched, static_cast<QFocusEvent*>(event));
        break;
    case QEvent::FocusOut:
        focusOut(watched, static_cast<QFocusEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
        if (auto* w = qobject_cast<QWidget*>(watched);
            w && pressOutsidePopup(w, static_cast<QMouseEvent*>(event), [this](QWidget* c) { return controlOf(c); }))
            return true;
        mouse(watched, static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        mouse(watched, static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool Form::isKeyReceiver(QObject* obj) const
{
    QWidget* target = keyTarget();
    if (obj == target)
        return true;
    // A combo list closes on Enter's shortcut override, before the key
    // itself arrives; the key still goes to the list that had the focus.
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w || !target)
        return false;
    const QWidget* window = w->window();
    return window->windowType() == Qt::Popup && !window->isVisible() && window->focusWidget() == w
        && controlOf(w) == controlOf(target);
}

bool Form::keyPress(QObject* obj, QKeyEvent* e)
{
    if (replaying_ || !isKeyReceiver(obj))
        return false;   // our own replaced key, or the same event passed on to a parent
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return false;   // Tab moves the focus and reaches no key procedure

    const QPointer<Form> self(this);
    const QPointer<QObject> target(obj);
    QWidget* control = controlOf(obj);
    // A focused command button takes Enter as its click, before the window
    // sees the key (no Enter-as-Tab).
    if (isPlainEnter(e) && isCommandButton(control)) {
        if (!e->isAutoRepeat() && control->isEnabled())
            clickButton(control);
        return true;
    }
    const bool onControl = control && control != this;
    const auto h = onControl ? hooksOf(control) : nullptr;
    const bool preview = keyPreview_ || !onControl;
    const int shift = vbShift(e->modifiers());
    int code = keyCodeOf(e);
    int ascii = vbKeyAscii(*e);
    const int typed = ascii;
    bool codeCleared = false;

    if (code != 0) {
        if (preview)
            guard(this, [&] { Form_KeyDown(code, shift); });
        if (!self)
            return true;
        if (code == vb::vbKeyReturn && enterMovesFocus_ && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            queueTab();
        if (code != 0 && h && h->KeyDown) {
            const auto f = h->KeyDown;
            guard(this, [&] { f(code, shift); });
        }
        if (!self || !target)
            return true;
        codeCleared = code == 0;
    }
    if (ascii == 0)
        return codeCleared;

    if (preview)
        guard(this, [&] { Form_KeyPress(ascii); });
    if (!self || !target)
        return true;
    if (ascii != 0 && h && h->KeyPress) {
        const auto f = h->KeyPress;
        guard(this, [&] { f(ascii); });
    }
    if (!self || !target)
        return true;
    if (ascii == 0)
        return true;   // swallowed
    if (ascii == typed) {
        keyPassing_ = ascii >= 32;
        return false;  // the control types it
    }
    const KeyStroke stroke = keyStrokeFor(ascii);
    if (stroke.key != 0) {
        QKeyEvent replaced(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
        replaying_ = true;
        keyPassing_ = ascii >= 32;
        QCoreApplication::sendEvent(target, &replaced);
        if (self) {
            replaying_ = false;
            keyPassing_ = false;
        }
    }
    return true;
}

bool Form::keyRelease(QObject* obj, QKeyEvent* e)
{
    if (replaying_ || e->isAutoRepeat() || !isKeyReceiver(obj))
        return false;
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return false;
    int code = keyCodeOf(e);
    if (code == 0)
        return false;
    const QPointer<Form> self(this);
    QWidget* control = controlOf(obj);
    const bool onControl = control && control != this;
    const auto h = onControl ? hooksOf(control) : nullptr;
    const int shift = vbShift(e->modifiers());
    if (keyPreview_ || !onControl)
        guard(this, [&] { Form_KeyUp(code, shift); });
    if (self && code != 0 && h && h->KeyUp) {
        const auto f = h->KeyUp;
        guard(this, [&] { f(code, shift); });
    }
    return false;
}

void onUserEdit(Form* form, QLineEdit* box, std::function<void()> f)
{
    QObject::connect(box, &QLineEdit::textEdited, form, [form, f = std::move(f)] { guard(form, f); });
}

void Form::queueTab()
{
    const quint64 boxes = boxesShown();
    QTimer::singleShot(0, qApp, [boxes] {
        if (boxesShown() != boxes)
            return;   // a box came up meanwhile and took the keystroke
        QWidget* w = keyTarget();
        if (!w)
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCoreApplication::sendEvent(w, &press);
        if (QWidget* now = keyTarget()) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QCoreApplication::sendEvent(now, &release);
        }
    });
}

void Form::gotFocus(QWidget* control)
{
    // A multi-line box takes no Tab characters: Tab moves the focus.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setTabChangesFocus(true);
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        text->setTabChangesFocus(true);
    fire(control, &ControlHooks::GotFocus);
}

void Form::lostFocus(QWidget* control) { fire(control, &ControlHooks::LostFocus); }

void Form::focusIn(QObject* obj, QFocusEvent* e)
{
    Q_UNUSED(e);
    QWidget* control = controlOf(obj);
    if (!control || control == this)
        return;
    if (validateHeld_) {
        if (control == validateHeld_)
            validateHeld_ = nullptr;
        return;
    }
    if (control == focused_)
        return;   // an inner widget of the same control, or back after a box
    // The focus reached another control while it was elsewhere (moved
    // while another window was active): the old one loses it now.
    if (QWidget* old = focused_) {
        focused_ = nullptr;
        lostFocus(old);
    }
    focused_ = control;
    gotFocus(control);
}

void Form::focusOut(QObject* obj, QFocusEvent* e)
{
    if (ignoredReason(e->reason()))
        return;
    QWidget* control = controlOf(obj);
    if (!control || control != focused_)
        return;
    if (QWidget* next = QApplication::focusWidget()) {
        if (isAncestorOf(next) && controlOf(next) == control)
            return;   // the focus stays inside the control
        // The child window (or the form) takes the focus for a moment, as on
        // a click on a label; the focus comes back unless another control
        // takes it, whose GotFocus then raises this LostFocus first.
        if (next == this || next->isAncestorOf(this))
            return;
    }
    if (const auto h = hooksOf(control); h && h->Validate) {
        bool cancel = false;
        const auto f = h->Validate;
        guard(this, [&] { f(cancel); });
        if (cancel) {
            validateHeld_ = control;
            QPointer<QWidget> back(control);
            QTimer::singleShot(0, this, [back] {
                if (back)
                    back->setFocus(Qt::OtherFocusReason);
            });
            return;
        }
    }
    focused_ = nullptr;
    lostFocus(control);
}

void Form::mouse(QObject* obj, QMouseEvent* e)
{
    // Qt passes an event the widget did not take on to its parent as a copy;
    // only the first widget's copy counts.
    auto* w = qobject_cast<QWidget*>(obj);
    const MouseStamp stamp{int(e->type()), e->timestamp(), e->globalPosition(), w};
    // A copy goes up to a parent of the widget that had it; the press a
    // closed pop-up passes on reaches another widget with the same stamp.
    if (stamp.type == lastMouse_.type && stamp.timestamp == lastMouse_.timestamp && stamp.global == lastMouse_.global
        && w && lastMouse_.receiver && w->isAncestorOf(lastMouse_.receiver))
        return;
    lastMouse_ = stamp;

    if (!w || qobject_cast<QScrollBar*>(w))
        return;
    QWidget* control = controlOf(w);
    if (!control || control == this)
        return;
    const auto h = hooksOf(control);
    const QPointF local = control->mapFromGlobal(e->globalPosition());
    const double x = pixelsToTwips(local.x());
    const double y = pixelsToTwips(local.y());
    const int shift = vbShift(e->modifiers());
    auto call = [&](const std::function<void(int, int, double, double)>& f, int button) {
        if (f) {
            const auto copy = f;
            guard(this, [&] { copy(button, shift, x, y); });
        }
    };

    switch (e->type()) {
    case QEvent::MouseButtonPress:
        pressed_ = control;
        afterDblClick_ = false;
        if (h)
            call(h->MouseDown, vbButton(e->button()));
        break;
    case QEvent::MouseButtonRelease: {
        const bool clicked = e->button() == Qt::LeftButton && pressed_ == control && !afterDblClick_
            && control->rect().contains(local.toPoint());
        pressed_ = nullptr;
        afterDblClick_ = false;
        if (h)
            call(h->MouseUp, vbButton(e->button()));
        if (clicked && !clickFromSignal(control))
            fire(control, &ControlHooks::Click);
        break;
    }
    case QEvent::MouseButtonDblClick:
        afterDblClick_ = true;   // the release that follows raises MouseUp only
        if (e->button() == Qt::LeftButton)
            fire(control, &ControlHooks::DblClick);
        break;
    case QEvent::MouseMove:
        if (h)
            call(h->MouseMove, vbButtons(e->buttons()));
        break;
    default:
        break;
    }
}

} // namespace palvo::forms
