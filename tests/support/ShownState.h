#pragma once

// What a window shows, widget by widget, to hold a window to how it stood
// before a store that failed.

#include <QStringList>

class QWidget;

namespace palvo::test {

// Each child widget's enabled and hidden state, and what a box (with its
// cursor and selection), list, tick, button, bar, text or label holds.
QStringList shownState(QWidget* w);

// The entries that differ, "before -> after".
QStringList changedWidgets(const QStringList& before, const QStringList& after);

} // namespace palvo::test
