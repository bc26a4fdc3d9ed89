#pragma once

// Qt keys as the event procedures see them: KeyDown/KeyUp get the key code
// (vb::vbKeyReturn 13, vb::vbKeyF3 114 ...) and the shift bits, KeyPress gets
// the character code (KeyAscii).

#include <QString>
#include <Qt>

class QKeyEvent;

namespace palvo::forms {

// The key code of a key that types a character the table below does not
// know (a letter of another script, a dead key's letter).
constexpr int vbKeyPacket = 231;

// The key code of a Qt key, 0 for a key that has none.
int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
// vb::vbShiftMask | vb::vbCtrlMask | vb::vbAltMask.
int vbShift(Qt::KeyboardModifiers modifiers);
// Mouse buttons as numbered for the event procedures (left 1, right 2,
// middle 4): the one button of a press or release, and the buttons held.
int vbButton(Qt::MouseButton button);
int vbButtons(Qt::MouseButtons buttons);
// The character code a key press types (Enter 13, Escape 27, Backspace 8,
// Ctrl+letter its control code); 0 for a key that types none (arrows,
// Delete, function keys, Alt combinations).
int vbKeyAscii(const QKeyEvent& event);

// The key stroke that types `keyAscii`, for a KeyPress handler that replaced
// the key; key 0 when the code types nothing.
struct KeyStroke {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
KeyStroke keyStrokeFor(int keyAscii);

} // namespace palvo::forms
