#pragma once

class QLineEdit;

namespace palvo {

// The key filter of the date boxes: digits, "-", "/", Backspace, Enter and
// Esc. With a box given, Enter on a text that is not empty and is no date
// shows "Date not valid!!!" and gives the box the focus back; without one
// only the key is filtered.
void DateBoxKeyPress(int& KeyAscii, QLineEdit* box = nullptr);

} // namespace palvo
