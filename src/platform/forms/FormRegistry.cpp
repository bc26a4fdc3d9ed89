/*
 * Maps form names to factories and keeps the list of loaded forms. openForm reuses a loaded
 * instance for a Single entry and otherwise goes through newForm, which runs the factory under
 * guard and stamps the name that loadedForms(name) later matches. The free functions forward to
 * the one shared registry.
 */
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Guard.h"
#include "platform/vb/Constants.h"

namespace palvo::forms {

FormRegistry& FormRegistry::instance()
{
    static FormRegistry registry;
    return registry;
}

void FormRegistry::registerForm(const QString& name, FormFactory factory, Instancing instancing)
{
    // Registering a name again replaces its earlier entry.
    entries_.insert(name, Entry{std::move(factory), instancing});
}

void FormRegistry::unregisterForm(const QString& name) { entries_.remove(name); }

bool FormRegistry::isRegistered(const QString& name) const { return entries_.contains(name); }

QStringList FormRegistry::registeredNames() const
{
    QStringList names = entries_.keys();
    names.sort();
    return names;
}

Form* FormRegistry::newForm(const QString& name)
{
    const auto it = entries_.constFind(name);
    if (it == entries_.cend())
        return nullptr;
    Form* form = nullptr;
    // Copied out of the entry because the factory may itself register or unregister names, which
    // would invalidate the iterator.
    const FormFactory factory = it->factory;
    // A factory that throws is reported by guard without a form, and form stays null.
    guard(nullptr, [&] { form = factory(); });
    if (form) {
        form->registeredName_ = name;
        if (form->objectName().isEmpty())
            form->setObjectName(name);
    }
    return form;
}

Form* FormRegistry::openForm(const QString& name)
{
    const auto it = entries_.constFind(name);
    if (it == entries_.cend()) {
        dialogs().MsgBox(notAvailableText(name), vb::vbOKOnly);
        return nullptr;
    }
    // Only forms in loaded_ count as open here, so an instance from newForm that hasn't loaded yet
    // doesn't stop a second one.
    if (it->instancing == Instancing::Single) {
        const QList<Form*> open = loadedForms(name);
        if (!open.isEmpty()) {
            open.front()->Show();
            return open.front();
        }
    }
    Form* form = newForm(name);
    if (!form)
        return nullptr;
    form->Show();
    // The form may not be loaded once Show returns; the caller then gets nullptr.
    return form->isLoaded() ? form : nullptr;
}

QList<Form*> FormRegistry::loadedForms() const { return loaded_; }

QList<Form*> FormRegistry::loadedForms(const QString& name) const
{
    QList<Form*> found;
    for (Form* f : loaded_)
        if (f->registeredName_ == name)
            found.append(f);
    return found;
}

void FormRegistry::add(Form* form)
{
    if (loaded_.contains(form))
        return;
    loaded_.append(form);
    emit formLoaded(form);
}

void FormRegistry::remove(Form* form)
{
    // The list shrinks before the signal, so slots no longer see the form in it; an unknown form
    // emits nothing.
    if (loaded_.removeAll(form) > 0)
        emit formUnloaded(form);
}

QString notAvailableText(const QString& name) { return name + QStringLiteral(" is not available."); }

void registerForm(const QString& name, FormFactory factory, Instancing instancing)
{
    FormRegistry::instance().registerForm(name, std::move(factory), instancing);
}

Form* newForm(const QString& name) { return FormRegistry::instance().newForm(name); }

Form* openForm(const QString& name) { return FormRegistry::instance().openForm(name); }

QList<Form*> loadedForms() { return FormRegistry::instance().loadedForms(); }

} // namespace palvo::forms
