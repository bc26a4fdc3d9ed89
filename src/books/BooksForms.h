#pragma once

namespace palvo {

// Registers the day books', registers' and final accounts' windows under their
// form names.
void registerBooksForms();

} // namespace palvo
