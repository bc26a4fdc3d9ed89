/*
 * Passes the key and the box straight on to DateKeyPress.
 */
#include "common/DateBoxKeyPress.h"

#include "common/modVoucherModify.h"

namespace palvo {

void DateBoxKeyPress(int& KeyAscii, QLineEdit* box) { DateKeyPress(KeyAscii, box); }

} // namespace palvo
