/*
 * Translates Qt key and mouse input into VB's key codes, shift masks, button bits and KeyAscii
 * values. vbKeyCode identifies the physical key, while vbKeyAscii gives the character typed, so
 * the two differ for the same event. keyStrokeFor goes the other way, from a KeyAscii value to a
 * Qt key, modifiers and text.
 */
#include "platform/forms/Keys.h"
#include "platform/vb/Constants.h"

#include <QHash>
#include <QKeyEvent>

namespace palvo::forms {

namespace {

// Keys that need an explicit mapping; letters, unshifted digits, function keys and keypad
// characters are handled by vbKeyCode before it looks here.
const QHash<int, int>& keyTable()
{
    static const QHash<int, int> table = {
        {Qt::Key_Backspace, vb::vbKeyBack}, {Qt::Key_Tab, vb::vbKeyTab}, {Qt::Key_Backtab, vb::vbKeyTab},
        {Qt::Key_Clear, 12}, {Qt::Key_Return, vb::vbKeyReturn}, {Qt::Key_Enter, vb::vbKeyReturn},
        {Qt::Key_Shift, vb::vbKeyShift}, {Qt::Key_Control, vb::vbKeyControl}, {Qt::Key_Alt, vb::vbKeyMenu},
        {Qt::Key_AltGr, vb::vbKeyMenu}, {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20},
        {Qt::Key_Escape, vb::vbKeyEscape}, {Qt::Key_Space, vb::vbKeySpace},
        {Qt::Key_PageUp, vb::vbKeyPageUp}, {Qt::Key_PageDown, vb::vbKeyPageDown},
        {Qt::Key_End, vb::vbKeyEnd}, {Qt::Key_Home, vb::vbKeyHome},
        {Qt::Key_Left, vb::vbKeyLeft}, {Qt::Key_Up, vb::vbKeyUp}, {Qt::Key_Right, vb::vbKeyRight},
        {Qt::Key_Down, vb::vbKeyDown}, {Qt::Key_Select, 41}, {Qt::Key_Print, 44},
        {Qt::Key_Insert, vb::vbKeyInsert}, {Qt::Key_Delete, vb::vbKeyDelete}, {Qt::Key_Help, 47},
        {Qt::Key_Meta, 91}, {Qt::Key_Menu, 93}, {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
        // Punctuation keys, unshifted and shifted, by their place on a US keyboard.
        {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
        {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
        {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
        {Qt::Key_QuoteDbl, 222},
        // Shifted digits give the digit's code.
        {Qt::Key_ParenRight, 48}, {Qt::Key_Exclam, 49}, {Qt::Key_At, 50}, {Qt::Key_NumberSign, 51},
        {Qt::Key_Dollar, 52}, {Qt::Key_Percent, 53}, {Qt::Key_AsciiCircum, 54},
        {Qt::Key_Ampersand, 55}, {Qt::Key_Asterisk, 56}, {Qt::Key_ParenLeft, 57},
    };
    return table;
}

} // namespace

int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The keypad goes first because it shares Qt keys with the main block: an asterisk gives
    // vbKeyMultiply here but 56, the 8 key, from the table. Keypad 5 gives vbKeyNumpad0 + 5. Other
    // keypad keys, such as Enter or the arrows, fall through to the code below.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return vb::vbKeyNumpad0 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk: return vb::vbKeyMultiply;
        case Qt::Key_Plus: return vb::vbKeyAdd;
        case Qt::Key_Minus: return vb::vbKeySubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return vb::vbKeyDecimal;
        case Qt::Key_Slash: return vb::vbKeyDivide;
        default: break;
        }
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;   // the same codes
    // Function keys are consecutive in both sets, so F3 becomes vbKeyF1 + 2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return vb::vbKeyF1 + (qtKey - Qt::Key_F1);
    // A key missing from the table gives 0.
    return keyTable().value(qtKey, 0);
}

int vbShift(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= vb::vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= vb::vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= vb::vbAltMask;
    return shift;
}

// Each button has its own bit, so vbButtons can combine them: left and right held together give 3.
// Other buttons count as 0.
int vbButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int vbButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
        | (buttons & Qt::MiddleButton ? 4 : 0);
}

// The order matters: Alt combinations drop out first, then keys with fixed codes, then Ctrl
// combinations, and only what is left is read from the event's text.
int vbKeyAscii(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    // Ctrl with Alt is let through because Windows reports AltGr that way, and AltGr types real
    // characters on many keyboards.
    if (alt && !ctrl)
        return 0;   // Alt combinations are access keys
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return ctrl ? 10 : 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return ctrl ? 127 : 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Delete: return 0;
    default: break;
    }
    if (ctrl && !alt) {
        const int key = event.key();
        // Ctrl+A to Ctrl+Z give 1 to 26; Ctrl+C is 67 - 65 + 1 = 3.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return key - Qt::Key_A + 1;
        switch (key) {
        case Qt::Key_BracketLeft: return 27;
        case Qt::Key_Backslash: return 28;
        case Qt::Key_BracketRight: return 29;
        default: return 0;
        }
    }
    const QString text = event.text();
    if (!text.isEmpty()) {
        // Only the first UTF-16 unit is used. Control characters and 127 count as no character and
        // give 0.
        const char16_t c = text.at(0).unicode();
        if (c >= 32 && c != 127)
            return c;
    }
    return 0;
}

// Control codes other than these four, 127, and values that don't fit one UTF-16 unit give a
// default KeyStroke.
KeyStroke keyStrokeFor(int keyAscii)
{
    switch (keyAscii) {
    case 8: return {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")};
    case 9: return {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")};
    case 13: return {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
    case 27: return {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")};
    default: break;
    }
    if (keyAscii < 32 || keyAscii == 127 || keyAscii > 0xFFFF)
        return {};
    const QChar ch(keyAscii);
    // Qt's letter keys carry uppercase codes, so 97 (a) becomes 65, Key_A. A character whose
    // uppercase form lies outside printable ASCII, such as 233 (é), gets Key_unknown and is
    // carried by the text alone.
    int key = ch.toUpper().unicode();
    if (!(key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde))
        key = Qt::Key_unknown;
    // Shift is set for uppercase letters only; a shifted symbol such as ! is sent without it.
    const Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    return {key, mods, QString(ch)};
}

} // namespace palvo::forms
