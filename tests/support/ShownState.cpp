/*
 * Writes the state of a window's widgets as text, so that a test can compare it before and after
 * an action. shownState gives one line for each widget below the window, and changedWidgets pairs
 * two such lists by position, which relies on the widget tree keeping its order in between.
 */
#include "support/ShownState.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>

namespace palvo::test {

QStringList shownState(QWidget* w)
{
    QStringList out;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // isEnabled() also turns off when a parent is disabled, while isHidden() does not follow a
        // hidden parent.
        QString entry = QString::fromLatin1(c->metaObject()->className()) + u' ' + c->objectName() +
                        (c->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off")) +
                        (c->isHidden() ? QStringLiteral(" hidden") : QString());
        // The first matching class wins, so QCheckBox must come before its base QAbstractButton,
        // or its check state would be lost. A line edit holding "abc", cursor at the end and
        // nothing selected, reads "abc at 3/-1+0".
        if (auto* b = qobject_cast<QLineEdit*>(c))
            entry += u' ' + b->text() + QStringLiteral(" at %1/%2+%3")
                                            .arg(b->cursorPosition())
                                            .arg(b->selectionStart())
                                            .arg(b->selectedText().size());
        else if (auto* l = qobject_cast<QComboBox*>(c))
            entry += u' ' + QString::number(l->currentIndex()) + u' ' + l->currentText();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(c))
            entry += u' ' + t->toPlainText();
        else if (auto* k = qobject_cast<QCheckBox*>(c))
            entry += u' ' + QString::number(int(k->checkState()));
        else if (auto* p = qobject_cast<QAbstractButton*>(c))
            entry += u' ' + p->text() + (p->isChecked() ? QStringLiteral(" down") : QString());
        else if (auto* a = qobject_cast<QLabel*>(c))
            entry += u' ' + a->text();
        else if (auto* g = qobject_cast<QProgressBar*>(c))
            entry += u' ' + QString::number(g->value());
        else if (auto* v = qobject_cast<QAbstractItemView*>(c); v && v->model())
            entry += QStringLiteral(" rows %1").arg(v->model()->rowCount());
        out << entry;
    }
    return out;
}

QStringList changedWidgets(const QStringList& before, const QStringList& after)
{
    QStringList out;
    // value(i) gives an empty string past the end, so a widget added last reads " -> " and its
    // entry. One inserted earlier shifts those after it, which may then be listed too.
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
        if (before.value(i) != after.value(i))
            out << before.value(i) + QStringLiteral(" -> ") + after.value(i);
    return out;
}

} // namespace palvo::test
