#pragma once

// A control given its object name as it is built: windows find their
// controls, and tests reach them, by these names.

#include <QLatin1String>

namespace palvo::forms {

template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace palvo::forms
