#pragma once

namespace palvo {

// Registers the four interest windows (a new instance at every opening) and
// the chooser "frmInterest". Calling it again changes nothing.
void registerInterestForms();

} // namespace palvo
