#pragma once

// Key filters of the entry fields, proper case for names and addresses, and
// the entry windows' load and unload hooks. A filter keeps a key by leaving
// the code as it is and drops it by setting it to 0.

#include <QString>

class QLineEdit;

namespace palvo {

// Every Text column of the program's databases is Text(255).
constexpr int TextColumnSize = 255;
// A box whose text goes into a Text(n) column takes at most n characters as
// they are typed or pasted; longer text would only be refused by the
// database when it is saved.
void LimitToTextColumn(QLineEdit* box, int size = TextColumnSize);

// "Y", "y", "N", "n" and Backspace.
void KeyPressYesNo(int& KeyAscii);
// "D", "C", "d", "c" and Backspace.
void KeyPressDrCr(int& KeyAscii);
// The text boxes' filter: everything but "#", "[" and "]", control codes
// included. The apostrophe of D'Souza and St Mary's is kept: typed text
// reaches statements as bound parameters, and a search box's text becomes a
// Like pattern, which reads those three as wildcards.
void KeyPressNameText(int& KeyAscii);
// Digits, the point and Backspace.
void KeyPressDecimal(int& KeyAscii);
// Digits, the comma, the minus sign, the point and Backspace.
void KeyPressNumberList(int& KeyAscii);

// Lower case with a capital at the start and after every blank, blanks off
// both ends: "JOHN o'BRIEN-SMITH" gives "John O'brien-smith".
QString ProperCase(const QString& text);

// Called by the entry windows as they load and unload; nothing to do.
void EntryFormLoadHook();
void EntryFormUnloadHook();

} // namespace palvo
