#pragma once

// What the member windows build their forms with: the widget makers (every
// widget carries its form name, by which the rights and the tests find it),
// the captions of the New/Save/Update button, and the next record number.

#include "controls/button/DrawnButton.h"

#include <QString>

namespace palvo::dao {
class Database;
}

namespace palvo::memberWidgets {

// The button's caption is the window's mode: no record, a new one, a loaded one.
inline const QString kNew = QStringLiteral("&New");
inline const QString kSave = QStringLiteral("&Save");
inline const QString kUpdate = QStringLiteral("&Update");

template <class T>
T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

inline controls::DrawnButton* drawn(const QString& name, const QString& caption)
{
    return named(new controls::DrawnButton(caption), name);
}

// The largest whole number of `column` in `table` plus 1; 1 for an empty table.
double nextNumber(dao::Database& db, const QString& table, const QString& column);

} // namespace palvo::memberWidgets
