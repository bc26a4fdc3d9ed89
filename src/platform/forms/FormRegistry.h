#pragma once

// The window registry: every place that opens a window (menus, drill-down
// openers, F3/F1) opens it by its form name, so a window starts working
// everywhere as soon as it registers. It also keeps the loaded forms in load
// order (the main window's tab strip reads it).

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace palvo::forms {

class Form;

using FormFactory = std::function<Form*()>;

enum class Instancing {
    Multiple,   // openForm makes a new instance each time
    Single,     // openForm brings the open instance forward
};

class FormRegistry : public QObject {
    Q_OBJECT
public:
    static FormRegistry& instance();

    void registerForm(const QString& name, FormFactory factory, Instancing instancing = Instancing::Multiple);
    void unregisterForm(const QString& name);
    bool isRegistered(const QString& name) const;
    // Every registered name, sorted.
    QStringList registeredNames() const;

    // A new instance, not yet loaded; nullptr for a name nothing registered.
    Form* newForm(const QString& name);
    // Shows the window: a new instance, or the open one of a single window.
    // For a name nothing registered shows the "not available" box and
    // returns nullptr.
    Form* openForm(const QString& name);

    // The loaded forms, in load order.
    QList<Form*> loadedForms() const;
    // The loaded instances of one registered name.
    QList<Form*> loadedForms(const QString& name) const;

signals:
    void formLoaded(palvo::forms::Form* form);
    void formUnloaded(palvo::forms::Form* form);

private:
    friend class Form;
    void add(Form* form);
    void remove(Form* form);

    struct Entry {
        FormFactory factory;
        Instancing instancing = Instancing::Multiple;
    };
    QHash<QString, Entry> entries_;
    QList<Form*> loaded_;
};

// The text of the box for a window nothing registered.
QString notAvailableText(const QString& name);

void registerForm(const QString& name, FormFactory factory, Instancing instancing = Instancing::Multiple);
template <class T>
void registerForm(const QString& name, Instancing instancing = Instancing::Multiple)
{
    registerForm(name, [] { return static_cast<Form*>(new T); }, instancing);
}
Form* newForm(const QString& name);
Form* openForm(const QString& name);
QList<Form*> loadedForms();

} // namespace palvo::forms
