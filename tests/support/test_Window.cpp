/*
 * Plays a user's input into Qt widgets and reads back what they show. Keys go to the widget that
 * keyTarget() names at that moment, clicks to a widget, an item view's viewport or the native
 * window. The input helpers end in settle(), so that the work they queued has run before the test
 * looks. What cannot be done is reported with ADD_FAILURE and the helper returns, so the test
 * itself goes on. replaceText leaves its outcome in file-level variables that hold until its next
 * call.
 */
#include "support/WindowTest.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QDir>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>

namespace palvo::test {

namespace {

QWidget* windowOf(QWidget* w)
{
    QWidget* top = w->window();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(top))
        top = sub->window();
    return top;
}

// QPoint(-1, -1) stands for "no position given", so that very point cannot be asked for.
QPoint centreOr(QWidget* w, QPoint pos) { return pos == QPoint(-1, -1) ? w->rect().center() : pos; }

} // namespace

// Loaded forms come first, so that both findWindow functions prefer them to other top-level
// widgets. A form that is itself top-level is listed once.
QList<QWidget*> allWindows()
{
    QList<QWidget*> windows;
    for (forms::Form* f : forms::loadedForms())
        windows.append(f);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!windows.contains(w))
            windows.append(w);
    return windows;
}

QWidget* findWindow(const QString& name)
{
    for (QWidget* w : allWindows()) {
        QString cls = QString::fromLatin1(w->metaObject()->className());
        // Without a colon lastIndexOf gives -1, so mid(0) keeps the whole name; "a::B" gives "B".
        const QString shortName = cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1);
        if (cls == name || shortName == name || w->objectName() == name)
            return w;
        if (auto* f = qobject_cast<forms::Form*>(w); f && f->formName() == name)
            return w;
    }
    return nullptr;
}

void unloadAllWindows()
{
    for (forms::Form* f : forms::loadedForms())
        f->Unload();
}

void settle()
{
    // Handling one event may queue another, so a single round would leave follow-up work behind.
    // The count bounds the wait: a longer chain of events is not followed to its end.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // processEvents leaves deferred deletes alone, so they are sent here; nullptr means for every
    // receiver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void showActive(QWidget* window)
{
    QWidget* top = windowOf(window);
    top->show();
    top->raise();
    top->activateWindow();
    // Activation comes back from the platform as an event, so it is waited for, two seconds at
    // most.
    if (!QTest::qWaitForWindowActive(top, 2000))
        ADD_FAILURE() << "The window did not become active";
    settle();
}

void focus(QWidget* w)
{
    QWidget* top = windowOf(w);
    if (!top->isActiveWindow())
        showActive(top);
    w->setFocus(Qt::OtherFocusReason);
    settle();
    // A child that holds the focus counts too, as when a compound control passes it on to its
    // inner editor.
    if (!w->hasFocus() && !w->isAncestorOf(QApplication::focusWidget()))
        ADD_FAILURE() << "Could not give the focus to \"" << w->objectName().toStdString() << "\"";
}

QWidget* keyTarget()
{
    // An open pop-up takes the keys before the focus widget of the window below it.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = keyTarget();
    if (!target) {
        ADD_FAILURE() << "No control has the focus for the key";
        return;
    }
    // A person releases the key only after the program has handled the press
    // (and the Tab that Enter queued has moved the focus).
    QTest::keyPress(target, key, modifiers);
    settle();
    // Asked anew, since the press may have moved the focus or destroyed the first target; with no
    // target left, no release is sent.
    if (QWidget* now = keyTarget())
        QTest::keyRelease(now, key, modifiers);
    settle();
}

void pressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    focus(w);
    pressKey(key, modifiers);
}

void typeText(const QString& text)
{
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            pressKey(Qt::Key_Return);
            continue;
        }
        if (ch == QLatin1Char('\t')) {
            pressKey(Qt::Key_Tab);
            continue;
        }
        QWidget* target = keyTarget();
        if (!target) {
            ADD_FAILURE() << "No control has the focus for typing";
            return;
        }
        const QChar upper = ch.toUpper();
        // Qt's key codes for printable ASCII equal the upper-case character: 'a' gives 0x41, which
        // is Key_A. Another character goes as Key_unknown, and the control reads it from the
        // event's text.
        const int key = upper.unicode() >= 0x20 && upper.unicode() <= 0x7e ? upper.unicode() : int(Qt::Key_unknown);
        // Shift is set for upper-case letters only; a sign such as '!' arrives without it.
        const Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, mods, QString(ch));
        QSpontaneKeyEvent::setSpontaneous(&press);
        // Sent through notify, because sendEvent would clear the spontaneous flag that marks the
        // event as coming from the window system.
        qApp->notify(target, &press);
        if (QWidget* now = keyTarget()) {
            QKeyEvent release(QEvent::KeyRelease, key, mods, QString(ch));
            QSpontaneKeyEvent::setSpontaneous(&release);
            qApp->notify(now, &release);
        }
        settle();
    }
}

void typeText(QWidget* w, const QString& text)
{
    focus(w);
    typeText(text);
}

// The outcome of the last replaceText, read through lastPasteRefused, lastPasteTip and
// lastTypedTips. A call that finds no text box returns before it touches them.
static bool pasteRefused = false;
static QString pasteTip;
static QStringList typedTips;

void replaceText(QWidget* w, const QString& text, bool typed)
{
    if (w)
        focus(w);
    auto* edit = qobject_cast<QLineEdit*>(keyTarget());
    if (!edit) {
        ADD_FAILURE() << "No text box has the focus";
        return;
    }
    // With everything selected, the first character typed or the paste takes the place of the old
    // text.
    edit->selectAll();
    pasteRefused = false;
    typedTips.clear();
    // A tip left from before must not be taken for one that this text caused.
    hideTip();
    if (typed) {
        // Key by key, each key's tip taken before the next.
        for (const QChar ch : text) {
            typeText(QString(ch));
            if (const QString tip = shownTip(); !tip.isEmpty())
                typedTips << tip;
            hideTip();
        }
    } else {
        const QString was = edit->text();
        QApplication::clipboard()->setText(text);
        edit->paste();
        // Pasting what the box already holds changes nothing and is no refusal: "12" over "12"
        // gives false, while "1a" over "12" that leaves "12" gives true.
        pasteRefused = was != text && edit->text() == was;
    }
    settle();
    // Read after settle, so that a tip shown by queued work is caught.
    pasteTip = typed ? QString() : shownTip();
}

bool lastPasteRefused() { return pasteRefused; }

QStringList lastTypedTips() { return typedTips; }

QString shownTip() { return QToolTip::isVisible() ? QToolTip::text() : QString(); }

QString lastPasteTip() { return pasteTip; }

// QTipLabel is a private class of Qt, so the tip's window can only be told by its class name.
void hideTip()
{
    // QToolTip::hideText lets the tip fade out later; a test wants it gone now.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qstrcmp(w->metaObject()->className(), "QTipLabel") == 0)
            w->hide();
}

void commitText(QWidget* w, const QString& text)
{
    if (w)
        focus(w);
    QWidget* target = keyTarget();
    if (!target) {
        ADD_FAILURE() << "No control has the focus for the input method";
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(target, &commit);
    settle();
}

void pasteText(QWidget* w, const QString& text)
{
    if (w)
        focus(w);
    QWidget* target = keyTarget();
    auto* edit = qobject_cast<QLineEdit*>(target);
    // A combo can be the focus widget itself. One that is not editable has no line edit, so it
    // ends in the failure below.
    if (auto* combo = qobject_cast<QComboBox*>(target))
        edit = combo->lineEdit();
    if (!edit) {
        ADD_FAILURE() << "No text box has the focus";
        return;
    }
    QApplication::clipboard()->setText(text);
    edit->paste();
    settle();
}

// The centre of what takes the click: a check box or option button only
// takes it on its box and caption.
static QPoint clickPoint(QWidget* w, QPoint pos)
{
    if (pos != QPoint(-1, -1))
        return pos;
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        // The style needs the widget's own rectangle and state to say where the indicator lies. In
        // a wide check box with a short caption the centre of the widget would miss both.
        option.initFrom(check);
        return check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check).center();
    }
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        return radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).center();
    }
    return w->rect().center();
}

void click(QWidget* w, QPoint pos, Qt::KeyboardModifiers modifiers)
{
    if (!windowOf(w)->isActiveWindow())
        showActive(w);
    QTest::mouseClick(w, Qt::LeftButton, modifiers, clickPoint(w, pos));
    settle();
}

void clickOnScreen(QWidget* w, QPoint pos)
{
    // Activating the window could close an open pop-up, which is just what should see this click
    // first.
    if (!windowOf(w)->isActiveWindow() && !QApplication::activePopupWidget())
        showActive(w);
    QWidget* top = w->window();
    QWindow* handle = top->windowHandle();
    // A top-level widget has no native window until it is created, usually when first shown.
    if (!handle) {
        ADD_FAILURE() << "\"" << w->objectName().toStdString() << "\" is in no window";
        return;
    }
    // The click goes to the whole window, so the point is mapped from the widget to its top-level
    // parent.
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, w->mapTo(top, clickPoint(w, pos)));
    settle();
}

void doubleClick(QWidget* w, QPoint pos)
{
    if (!windowOf(w)->isActiveWindow())
        showActive(w);
    const QPoint at = centreOr(w, pos);
    // A person's double click: press, release, double-click, release.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

void click(QTreeWidget* view, QTreeWidgetItem* item, int column)
{
    view->scrollToItem(item);
    const QRect r = view->visualItemRect(item);
    // The header's position allows for sideways scrolling and moved columns: a column that starts
    // at 100 and is 60 wide is hit at 130.
    const int x = view->header()->sectionViewportPosition(column) + view->columnWidth(column) / 2;
    click(view->viewport(), QPoint(x, r.center().y()));
}

void doubleClick(QTreeWidget* view, QTreeWidgetItem* item, int column)
{
    view->scrollToItem(item);
    const QRect r = view->visualItemRect(item);
    const int x = view->header()->sectionViewportPosition(column) + view->columnWidth(column) / 2;
    doubleClick(view->viewport(), QPoint(x, r.center().y()));
}

void clickCheck(QTreeWidget* view, QTreeWidgetItem* item)
{
    view->scrollToItem(item);
    clickCheck(view, view->indexFromItem(item, 0));
}

void clickCheck(QAbstractItemView* view, const QModelIndex& index)
{
    view->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    // Without this feature the style lays out no check box, and its rectangle would be empty. The
    // rectangle set above is the cell's, since initFrom filled in that of the whole view.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.state |= QStyle::State_Enabled;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    click(view->viewport(), box.center());
}

void chooseComboItem(QComboBox* combo, int index)
{
    if (index < 0 || index >= combo->count()) {
        ADD_FAILURE() << "Combo \"" << combo->objectName().toStdString() << "\" has no item " << index;
        return;
    }
    focus(combo);
    combo->showPopup();
    settle();
    QAbstractItemView* view = combo->view();
    // The combo's items are rows under the view's root index, in the model column that the combo
    // shows.
    const QModelIndex item = view->model()->index(index, combo->modelColumn(), view->rootIndex());
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    // The pointer moves onto the item first, as a person's does, so that the list has seen it
    // there before the press.
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
    // A list still open did not take the click; it is closed so that it does not swallow the input
    // of the next step.
    if (combo->view()->isVisible()) {
        combo->hidePopup();
        ADD_FAILURE() << "The list of \"" << combo->objectName().toStdString() << "\" did not take the click";
    }
}

void chooseComboItem(QComboBox* combo, const QString& text)
{
    // The whole text must match; among equal texts the first item is taken.
    const int index = combo->findText(text, Qt::MatchExactly);
    if (index < 0) {
        ADD_FAILURE() << "Combo \"" << combo->objectName().toStdString() << "\" has no item \"" << text.toStdString() << "\"";
        return;
    }
    chooseComboItem(combo, index);
}

QString grabToPng(QWidget* w, const QString& name)
{
    // For a control inside a window the whole window is grabbed.
    QWidget* shown = windowOf(w);
    const QString folder = QStringLiteral(PALVO_BUILD_DIR "/test-output");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    settle();
    return shown->grab().save(path, "PNG") ? path : QString();
}

// Only the last extension is cut off: "a.b.exe" gives "a.b".
QString executableName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

} // namespace palvo::test
