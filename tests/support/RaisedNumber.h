#pragma once

#include "platform/vb/Error.h"

// Runs `f` and reports the runtime error number it raised (0 when none).
template <typename F>
long RaisedNumber(F&& f)
{
    try {
        f();
    } catch (const palvo::vb::Error& e) {
        return e.Number();
    }
    return 0;
}
