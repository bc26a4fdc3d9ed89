#pragma once

namespace palvo {

// Registers the unit converter frmConversions, a single instance. Calling
// it again changes nothing.
void registerToolsForms();

} // namespace palvo
