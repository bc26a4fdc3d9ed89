#pragma once

// The main window's frame: a QMainWindow with a QMdiArea whose children are
// the Forms. Activation is reported only when the active child changes.

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

namespace palvo::forms {

class Form;

class MdiHost : public QMainWindow {
    Q_OBJECT
public:
    explicit MdiHost(QWidget* parent = nullptr);
    ~MdiHost() override;

    // The host forms open in: the one made last that still exists.
    static MdiHost* current();

    QMdiArea* mdiArea() const { return area_; }
    // Puts `form` into a child window (once) and makes it the active child.
    QMdiSubWindow* showForm(Form* form);
    // The open children, in load order.
    QList<Form*> forms() const;
    Form* activeForm() const;
    // Asks every child's Form_QueryUnload first; when none cancels, unloads
    // them all. Returns true when no child is left.
    bool unloadAll();

signals:
    void formOpened(palvo::forms::Form* form);
    void formActivated(palvo::forms::Form* form);   // the active child changed to `form`
    void formClosed(palvo::forms::Form* form);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void childActivated(QMdiSubWindow* sub);

    QMdiArea* area_;
    QPointer<Form> lastActive_;
};

} // namespace palvo::forms
