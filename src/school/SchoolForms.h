#pragma once

// The school's windows (fees receipts, the library) in the window registry.

namespace palvo {

void registerSchoolForms();

} // namespace palvo
