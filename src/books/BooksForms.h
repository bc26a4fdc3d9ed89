#pragma once

namespace palvo {

// Registers the day books' and registers' windows under their form names.
void registerBooksForms();

} // namespace palvo
