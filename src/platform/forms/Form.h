#pragma once

// The base of every task window: a QWidget shown in a QMdiSubWindow of the
// MdiHost, with VB-style event procedures. One event filter per form delivers
// the controls' events in VB's order:
//   key press:   Form_KeyDown (key preview), control KeyDown,
//                Form_KeyPress, control KeyPress, the control's own handling
//                (Change), and on release Form_KeyUp, control KeyUp;
//   focus:       Validate and LostFocus of the old control, GotFocus of the new;
//   mouse:       MouseDown, MouseUp, Click, DblClick, MouseUp.
// Tab and Shift+Tab move the focus and reach no key procedure. Focus changes
// caused by another window becoming active or by a pop-up (a message box, a
// combo list, the calendar) raise no GotFocus/LostFocus.

#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>

class QLabel;
class QLineEdit;

class QKeyEvent;
class QFocusEvent;
class QMouseEvent;

namespace palvo::forms {

// The event procedures of one control. Each runs inside guard(); an unset
// one is skipped. KeyCode and KeyAscii may be changed by the procedure:
// KeyAscii 0 swallows the key, another code types that character instead;
// KeyCode 0 keeps the control from acting on a key that types no character.
// Mouse X and Y are in twips from the control's top left; Button is 1 left,
// 2 right, 4 middle.
struct ControlHooks {
    std::function<void(int& KeyCode, int Shift)> KeyDown;
    std::function<void(int& KeyAscii)> KeyPress;
    std::function<void(int& KeyCode, int Shift)> KeyUp;
    std::function<void()> Change;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(bool& Cancel)> Validate;
    std::function<void(int Button, int Shift, double X, double Y)> MouseDown;
    std::function<void(int Button, int Shift, double X, double Y)> MouseUp;
    std::function<void(int Button, int Shift, double X, double Y)> MouseMove;
};

class Form : public QWidget {
    Q_OBJECT
public:
    // Forms are created with new: the MDI child window (or, shown on its own,
    // the form itself) deletes the form after it is unloaded.
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    QString Caption() const;
    void setCaption(const QString& caption);

    // The name the window registry knows this form by (else its class name).
    QString formName() const;
    // The caption of lblHeader, else the Caption: the text of the window's tab.
    QString headerText() const;

    // Runs Form_Load the first time; later calls do nothing.
    void Load();
    // Loads, then shows the form as a child of the MdiHost (on its own when
    // there is no host) and makes it the active child.
    void Show();
    // Form_QueryUnload, then (unless cancelled) Form_Unload and close.
    // Returns true when the form is unloaded.
    bool Unload();
    // Why the form is being closed, while Form_QueryUnload runs: the title
    // bar's close button (or the window system), the code's Unload, or the
    // main window closing with every window in it.
    enum UnloadModes { vbFormControlMenu = 0, vbFormCode = 1, vbFormMDIForm = 4 };
    int UnloadMode() const { return unloadMode_; }
    // The title bar's close button (the window system's close) runs `close`
    // instead, as the window's own Close button: a window whose Close asks
    // before it drops what was entered asks there too. The code's Unload and
    // the main window's closing go as before.
    void setTitleBarClose(std::function<void()> close) { titleBarClose_ = std::move(close); }
    bool isLoaded() const { return state_ == State::Loaded; }

    // The MDI child window showing this form; nullptr before Show.
    QMdiSubWindow* subWindow() const { return subWindow_; }
    // Position of the child window in the MDI area, in twips (default 0, 12).
    void Move(double leftTwips, double topTwips);
    // A child window without border and title bar; set before Show.
    void setFrameless(bool frameless) { frameless_ = frameless; }
    // Off: Show makes a window of its own (over the MdiHost when there is
    // one), not a child window; set before Show.
    void setMdiChild(bool child) { mdiChild_ = child; }
    bool isMdiChild() const { return mdiChild_; }

    // The form sees each key before its controls (on by default).
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }
    // Enter moves the focus to the next control in the tab order (on by
    // default): a Tab is queued before the control's own Enter handling and
    // goes to whichever control has the focus when it runs; a box shown in
    // between takes it.
    bool enterMovesFocus() const { return enterMovesFocus_; }
    void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }

    // The event procedures of `control` (a widget of this form).
    ControlHooks& hooks(QWidget* control);
    // The tab order: each control follows the one before it.
    void setTabOrder(std::initializer_list<QWidget*> order);
    using QWidget::setTabOrder;

    // The window's error box, used by guard(this, ...). By default the
    // installed error handler; windows with a box of their own override it.
    virtual void showError(long number, const QString& description);

    // The header label, when the window has one (createHeader).
    QLabel* lblHeader = nullptr;

signals:
    void loaded();
    void activated();
    void unloaded();

protected:
    virtual void Form_Load() {}
    // Each time the form becomes the active child (not when the same child
    // is merely re-activated after a box or on return to the program).
    virtual void Form_Activate() {}
    virtual void Form_KeyDown(int& KeyCode, int Shift) { Q_UNUSED(KeyCode); Q_UNUSED(Shift); }
    virtual void Form_KeyPress(int& KeyAscii) { Q_UNUSED(KeyAscii); }
    virtual void Form_KeyUp(int& KeyCode, int Shift) { Q_UNUSED(KeyCode); Q_UNUSED(Shift); }
    virtual void Form_QueryUnload(bool& Cancel) { Q_UNUSED(Cancel); }
    virtual void Form_Unload() {}

    // Creates lblHeader with its caption.
    QLabel* createHeader(const QString& caption);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class MdiHost;
    friend class FormRegistry;
    enum class State { Created, Loaded, Unloaded };

    // Raises Form_Activate when this form differs from `last`; returns true then.
    bool becomeActive(QPointer<Form>& last);
    bool queryUnload();

    void watch(QWidget* w);
    void applyInputRules(QWidget* w);
    void connectSignals(QWidget* control);
    QWidget* controlOf(QObject* obj) const;
    std::shared_ptr<ControlHooks> hooksOf(QWidget* control) const;
    void fire(QWidget* control, std::function<void()> ControlHooks::*hook);
    bool isKeyReceiver(QObject* obj) const;
    bool keyPress(QObject* obj, QKeyEvent* e);
    bool keyRelease(QObject* obj, QKeyEvent* e);
    void focusIn(QObject* obj, QFocusEvent* e);
    void focusOut(QObject* obj, QFocusEvent* e);
    void mouse(QObject* obj, QMouseEvent* e);
    void queueTab();
    void gotFocus(QWidget* control);
    void lostFocus(QWidget* control);

    State state_ = State::Created;
    QString registeredName_;
    QPointer<QMdiSubWindow> subWindow_;
    double leftTwips_ = 0;
    double topTwips_ = 12;
    bool frameless_ = false;
    bool mdiChild_ = true;
    bool keyPreview_ = true;
    bool enterMovesFocus_ = true;
    bool skipQuery_ = false;
    int unloadMode_ = vbFormControlMenu;
    std::function<void()> titleBarClose_;
    bool replaying_ = false;
    bool keyPassing_ = false;            // the key being delivered has been through the procedures

    QHash<QWidget*, std::shared_ptr<ControlHooks>> hooks_;
    QPointer<QWidget> focused_;          // the control that last got the focus
    QPointer<QWidget> validateHeld_;     // focus sent back by Validate's Cancel
    QPointer<QWidget> pressed_;          // the control a mouse press began on
    bool afterDblClick_ = false;
    struct MouseStamp {
        int type = 0;
        quint64 timestamp = 0;
        QPointF global;
        QPointer<QWidget> receiver;
    } lastMouse_;
};

// Runs `f` (inside guard) after each change of the box's text by the user,
// however it came: typed in any script, pasted, dropped, or committed by an
// input method, which sends no keys. Not for the code's own setText.
void onUserEdit(Form* form, QLineEdit* box, std::function<void()> f);

} // namespace palvo::forms
