#pragma once

#include <QString>

namespace palvo::vb {

// Raises 3021 with the engine's own text, "No current record.", and on a
// line of its own what the code looked for and did not find, when it knows
// ("Missing: voucher 12 of a posting.").
[[noreturn]] void RaiseNoCurrentRecord(const QString& missing = {});

} // namespace palvo::vb
