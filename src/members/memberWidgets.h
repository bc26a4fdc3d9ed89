#pragma once

// The widget makers the member windows build their forms with: every widget
// carries its form name, by which the rights and the tests find it.

#include "controls/button/DrawnButton.h"

#include <QString>

namespace palvo::memberWidgets {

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

} // namespace palvo::memberWidgets
