#pragma once

// Driving windows as a person would, offscreen: find a window and its
// controls, type, press keys, click, choose a combo item, and grab a window
// to a PNG to look at it.

#include <QApplication>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

class QComboBox;
class QAbstractItemView;
class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;

namespace palvo::forms {
class Form;
}

namespace palvo::test {

// Every loaded form and top-level widget.
QList<QWidget*> allWindows();

// The first loaded form (else top-level widget) of class T; nullptr when none.
template <class T>
T* findWindow()
{
    for (QWidget* w : allWindows())
        if (auto* t = dynamic_cast<T*>(w))
            return t;
    return nullptr;
}

// A window by its class name (with or without namespace), registered form
// name or objectName; nullptr when none.
QWidget* findWindow(const QString& name);

// The control `objectName` inside `window`; fails the test when there is none.
template <class T = QWidget>
T* control(const QWidget* window, const QString& objectName)
{
    T* found = window ? window->findChild<T*>(objectName) : nullptr;
    if (!found)
        ADD_FAILURE() << "No control \"" << objectName.toStdString() << "\" of the wanted kind";
    return found;
}

// Lets the queued work run: Enter's Tab, zero timers, deferred deletes.
void settle();

// Unloads every loaded window, as a test's tear-down does.
void unloadAllWindows();

// Shows the window (an MDI child: its host) and makes it the active window.
void showActive(QWidget* window);

// Gives `w` the focus, as a click or Tab would.
void focus(QWidget* w);

// The widget that takes the next key, as the application delivers keys.
QWidget* keyTarget();

// Types `text` into the focused control, key by key ("\r" is Enter, "\t" Tab).
void typeText(const QString& text);
// Focuses `w` first.
void typeText(QWidget* w, const QString& text);
// Replaces the whole text of the box `w` (nullptr: the focused box, a grid's
// editor too) by `text`, typed key by key or pasted as the context menu's
// Paste does, which no key filter sees.
void replaceText(QWidget* w, const QString& text, bool typed);
// The last paste of replaceText left the box as it was: its key filter
// refused a character of the text.
bool lastPasteRefused();
// The tips the keys of the last typed replaceText left, one for each key
// that showed one.
QStringList lastTypedTips();
// The tip shown at a box (a refused paste says why there), "" for none.
QString shownTip();
// The tip the last paste of replaceText left at the box, "" for none.
QString lastPasteTip();
// Hides the tip at once.
void hideTip();

// Commits `text` into the focused control (`w` focused first) as an input
// method does: no key event at all.
void commitText(QWidget* w, const QString& text);
// Pastes `text` at the caret of the box `w` (focused first), as the context
// menu's Paste does.
void pasteText(QWidget* w, const QString& text);

// Presses and releases a key on the focused control.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Focuses `w` first.
void pressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Left click and double click, at `pos` or the centre.
void click(QWidget* w, QPoint pos = QPoint(-1, -1), Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void doubleClick(QWidget* w, QPoint pos = QPoint(-1, -1));
// A left click as the window system delivers it, through the window: a
// dropped list or another pop-up that is open sees it first.
void clickOnScreen(QWidget* w, QPoint pos = QPoint(-1, -1));
// On a row of a list view (`column` 0-based), through its viewport.
void click(QTreeWidget* view, QTreeWidgetItem* item, int column = 0);
void doubleClick(QTreeWidget* view, QTreeWidgetItem* item, int column = 0);
// Clicks the check box of a row, as the user ticks it.
void clickCheck(QTreeWidget* view, QTreeWidgetItem* item);
void clickCheck(QAbstractItemView* view, const QModelIndex& index);

// Opens the combo's list and clicks the item with `text` (or at `index`).
void chooseComboItem(QComboBox* combo, const QString& text);
void chooseComboItem(QComboBox* combo, int index);

// Grabs `w` (an MDI child: the whole host window) to <build>/test-output/<name>.png;
// returns the path, "" when saving failed.
QString grabToPng(QWidget* w, const QString& name);

// The running program's file name without folder and extension.
QString executableName();

} // namespace palvo::test
