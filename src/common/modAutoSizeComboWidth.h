#pragma once

class QWidget;

namespace palvo {

// Widens a combo box's drop-down list to its widest item (text width + 20
// pixels), at most the screen width less 20; never narrows it. True when the
// list is at least that wide afterwards; false for a control that is no
// combo box, an empty list, or a failure.
bool AutoSizeComboDropDown(QWidget* control);

} // namespace palvo
