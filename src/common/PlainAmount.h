#pragma once

#include "platform/vb/vb.h"

#include <QString>

namespace palvo {

// An amount as plain text rounded to the paisa (halves to even), in the
// shortest form: "88.05", "100", "-6.5"; a sum's Double noise never shows.
inline QString PlainAmount(double amount) { return vb::CStr(vb::Round(amount, 2)); }

} // namespace palvo
