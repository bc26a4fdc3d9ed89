#pragma once

// Key filters of the entry fields, proper case for names and addresses, and
// the entry windows' load and unload hooks. A filter keeps a key by leaving
// the code as it is and drops it by setting it to 0.

#include <QString>

class QLineEdit;

namespace palvo {

namespace forms {
class Form;
}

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
// Digits (of every script), the point, the comma, Backspace and the
// clipboard keys (Ctrl+C, Ctrl+V, Ctrl+X), so that every paste key pastes as
// the context menu does. A second point or a comma that groups nothing is
// kept as typed: the text is judged whole where it is read ("12,50" is no
// amount, "1,250.00" is 1250), never turned into another by a dropped key.
void KeyPressDecimal(int& KeyAscii);
// The same for a key typed into `box`; a key dropped is told at the box. A
// paste meets it with its grouping commas dropped, so a comma left in it
// groups nothing and refuses the paste whole.
void KeyPressDecimal(int& KeyAscii, const QLineEdit* box);
// An amount box of `form`: its keys pass KeyPressDecimal with the box, and a
// paste drops the grouping commas (those CommasGroup takes), which the amount
// is read without.
void SetAmountKeys(forms::Form& form, QLineEdit* box);
// Digits, the comma, the minus sign, the point, Backspace and the clipboard
// keys.
void KeyPressNumberList(int& KeyAscii);

// Lower case with a capital at the start and after every blank, blanks off
// both ends as NameText takes them: "JOHN o'BRIEN-SMITH" gives
// "John O'brien-smith".
QString ProperCase(const QString& text);

// The text without what shows as nothing at its ends: blanks of every kind
// (the no-break space among them), zero-width characters, joiners,
// direction marks and control codes. "" for a name made of nothing else,
// which a name box refuses as it refuses an empty one.
QString NameText(const QString& text);

// Called by the entry windows as they load and unload; nothing to do.
void EntryFormLoadHook();
void EntryFormUnloadHook();

} // namespace palvo
