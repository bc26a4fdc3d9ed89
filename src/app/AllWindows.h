#pragma once

namespace palvo {

// Registers the windows of every library: what the program opens at its start.
// A library with new windows adds its registration here.
void registerAllWindows();

} // namespace palvo
