#pragma once

// What the member windows build their forms with: the widget makers (every
// widget carries its form name, by which the rights and the tests find it),
// the captions of the New/Save/Update button and a stored value as a box
// shows it.

#include "controls/button/DrawnButton.h"

#include <QString>
#include <QVariant>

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

// A stored value as a box shows it: Null and Empty give "".
QString text(const QVariant& v);
// A whole number as the boxes show identifiers.
QString whole(double id);

// A Like pattern of the values beginning with `typed`: its pattern
// characters stand for themselves.
QString beginsWithPattern(const QString& typed);

} // namespace palvo::memberWidgets
