#pragma once

// The windows of the shared helpers in the window registry.

namespace palvo {

// Registers "frmPeriod" and "frmCalendar", each a single instance. The shell
// calls it at start-up; calling it again changes nothing.
void registerCommonWindows();

} // namespace palvo
