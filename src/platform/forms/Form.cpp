/*
 * Takes a form from Created through Loaded to Unloaded and runs its event procedures inside
 * guard() on the way. Show calls Load first, then hands the form to the MdiHost or opens it as a
 * window of its own. Unload of a loaded form and the window system's close both end in closeEvent,
 * where Form_QueryUnload can still refuse. state_ records how far the form has come, and the other
 * methods check it before they act.
 */
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/Units.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>

namespace palvo::forms {

Form::Form(QWidget* parent)
    : QWidget(parent)
{
    installEventFilter(this);   // sees ChildAdded, so every control gets the filter
}

Form::~Form()
{
    // The controls are deleted after this body runs; their signals must not
    // reach this half-destroyed form.
    for (auto it = hooks_.cbegin(); it != hooks_.cend(); ++it)
        QObject::disconnect(it.key(), nullptr, this, nullptr);
    // A form that closed normally was taken out of the registry by closeEvent; this covers one
    // deleted while still loaded.
    if (state_ == State::Loaded)
        FormRegistry::instance().remove(this);
}

QString Form::Caption() const { return windowTitle(); }

void Form::setCaption(const QString& caption) { setWindowTitle(caption); }

QString Form::formName() const
{
    if (!registeredName_.isEmpty())
        return registeredName_;
    if (!objectName().isEmpty())
        return objectName();
    QString name = QString::fromLatin1(metaObject()->className());
    // className() carries the namespace: "palvo::forms::Form" gives "Form". Without a colon
    // lastIndexOf returns -1, and mid(0) keeps the whole name.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

QString Form::headerText() const { return lblHeader ? lblHeader->text() : Caption(); }

QLabel* Form::createHeader(const QString& caption)
{
    lblHeader = new QLabel(caption, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont f = lblHeader->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 4);
    lblHeader->setFont(f);
    return lblHeader;
}

void Form::Load()
{
    if (state_ != State::Created)
        return;
    // Set before Form_Load runs, so that a Load or Show called from inside it does not start it
    // again.
    state_ = State::Loaded;
    FormRegistry::instance().add(this);
    guard(this, [this] { Form_Load(); });
    if (state_ == State::Loaded)
        emit loaded();
}

void Form::Show()
{
    Load();
    if (state_ != State::Loaded)
        return;   // unloaded by its own Form_Load
    MdiHost* host = MdiHost::current();
    if (host && mdiChild_) {
        host->showForm(this);
        return;
    }
    if (host && !parentWidget())
        setParent(host, windowFlags() | Qt::Window);   // stays over the main window
    setAttribute(Qt::WA_DeleteOnClose);
    show();
    raise();
    activateWindow();
}

bool Form::queryUnload()
{
    bool cancel = false;
    guard(this, [&] { Form_QueryUnload(cancel); });
    return !cancel;
}

bool Form::Unload()
{
    switch (state_) {
    case State::Unloaded:
        return true;
    case State::Created:
        state_ = State::Unloaded;
        deleteLater();
        return true;
    case State::Loaded:
        break;
    }
    // Besides telling Form_QueryUnload the reason, this mode makes closeEvent pass over
    // titleBarClose_, which answers only vbFormControlMenu.
    unloadMode_ = vbFormCode;
    if (subWindow_)
        subWindow_->close();
    else
        close();
    unloadMode_ = vbFormControlMenu;
    // close() may have been refused, so the answer comes from state_, which closeEvent changes
    // only once the close goes through.
    return state_ == State::Unloaded;
}

void Form::closeEvent(QCloseEvent* event)
{
    if (state_ != State::Loaded) {
        event->accept();
        return;
    }
    if (titleBarClose_ && !skipQuery_ && unloadMode_ == vbFormControlMenu) {
        // As the Close button: once the event has been answered, so that a
        // box it asks is not shown inside the closing.
        event->ignore();
        QMetaObject::invokeMethod(this, [this] { guard(this, titleBarClose_); }, Qt::QueuedConnection);
        return;
    }
    if (!skipQuery_ && !queryUnload()) {
        event->ignore();
        return;
    }
    skipQuery_ = false;
    guard(this, [this] { Form_Unload(); });
    state_ = State::Unloaded;
    FormRegistry::instance().remove(this);
    emit unloaded();
    event->accept();
    if (!subWindow_)
        deleteLater();
}

bool Form::event(QEvent* event)
{
    // A form shown on its own (not an MDI child) is activated as a window.
    if (event->type() == QEvent::WindowActivate && isWindow() && state_ == State::Loaded) {
        // Shared by all forms shown as windows: coming back to the same one after a box raises no
        // second Form_Activate.
        static QPointer<Form> lastTopLevel;
        becomeActive(lastTopLevel);
    }
    return QWidget::event(event);
}

bool Form::becomeActive(QPointer<Form>& last)
{
    if (last == this)
        return false;
    // Recorded before the procedure runs, so that a box shown by Form_Activate does not raise it
    // again on return.
    last = this;
    guard(this, [this] { Form_Activate(); });
    emit activated();
    return true;
}

void Form::Move(double leftTwips, double topTwips)
{
    leftTwips_ = leftTwips;
    topTwips_ = topTwips;
    // Without a child window the position is only remembered.
    if (subWindow_)
        subWindow_->move(twipsToPixels(leftTwips), twipsToPixels(topTwips));
}

void Form::setTabOrder(std::initializer_list<QWidget*> order)
{
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace palvo::forms
