#include "platform/forms/MdiHost.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Units.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace palvo::forms {

namespace {
QList<MdiHost*>& hosts()
{
    static QList<MdiHost*> list;
    return list;
}
} // namespace

MdiHost::MdiHost(QWidget* parent)
    : QMainWindow(parent), area_(new QMdiArea(this))
{
    area_->setObjectName(QStringLiteral("mdiArea"));
    // A closed window hands back to the one active before it, as MDI
    // windows do on the desktop the program came from.
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(area_);
    connect(area_, &QMdiArea::subWindowActivated, this, &MdiHost::childActivated);
    hosts().append(this);
}

MdiHost::~MdiHost()
{
    // The area outlives this part of the object while the base class tears
    // down its children, and still reports activations then.
    disconnect(area_, nullptr, this, nullptr);
    hosts().removeAll(this);
}

MdiHost* MdiHost::current() { return hosts().isEmpty() ? nullptr : hosts().back(); }

QMdiSubWindow* MdiHost::showForm(Form* form)
{
    QMdiSubWindow* sub = form->subWindow_;
    if (!sub) {
        sub = new QMdiSubWindow;
        sub->setAttribute(Qt::WA_DeleteOnClose);
        if (form->frameless_)
            sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
        const bool sized = form->testAttribute(Qt::WA_Resized);
        const QSize wanted = form->size();
        sub->setWidget(form);
        area_->addSubWindow(sub);
        form->subWindow_ = sub;
        sub->adjustSize();
        if (sized) {   // the size the form gave itself, plus the child window's frame
            sub->resize(wanted + (sub->sizeHint() - form->sizeHint()));
        }
        sub->move(twipsToPixels(form->leftTwips_), twipsToPixels(form->topTwips_));
        connect(form, &Form::unloaded, this, [this, form] { emit formClosed(form); });
        sub->show();
        emit formOpened(form);
    } else if (sub->isMinimized()) {
        sub->showNormal();
    }
    area_->setActiveSubWindow(sub);
    return sub;
}

void MdiHost::childActivated(QMdiSubWindow* sub)
{
    // Qt activates the same child again after a box or when the program
    // regains the focus; only a change of child counts.
    Form* form = sub ? qobject_cast<Form*>(sub->widget()) : nullptr;
    if (!form || !form->isLoaded())
        return;
    if (form->becomeActive(lastActive_))
        emit formActivated(form);
}

QList<Form*> MdiHost::forms() const
{
    QList<Form*> open;
    for (Form* f : FormRegistry::instance().loadedForms())
        if (f->subWindow_ && f->subWindow_->mdiArea() == area_)
            open.append(f);
    return open;
}

Form* MdiHost::activeForm() const
{
    QMdiSubWindow* sub = area_->currentSubWindow();
    return sub ? qobject_cast<Form*>(sub->widget()) : nullptr;
}

bool MdiHost::unloadAll()
{
    const QList<Form*> open = forms();
    for (Form* f : open) {
        f->unloadMode_ = Form::vbFormMDIForm;
        const bool agreed = f->queryUnload();
        f->unloadMode_ = Form::vbFormControlMenu;
        if (!agreed)
            return false;
    }
    for (Form* f : open) {
        f->skipQuery_ = true;
        f->Unload();
    }
    return forms().isEmpty();
}

void MdiHost::closeEvent(QCloseEvent* event)
{
    if (!unloadAll()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace palvo::forms
