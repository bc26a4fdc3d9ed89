#pragma once

// Text box properties as the code uses them.

#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace palvo::forms {

// The rules every edit of the user passes, typed, pasted, dropped or
// committed by an input method; text the code sets is kept whole. They use
// the box's validator slot, and each box of a window has them:
// - a line break or tab becomes a blank (a one-line box holds one line);
// - the key filter (a KeyPress procedure: the character code in, 0 to
//   refuse it or another code to put instead) sees each character; a paste
//   holding a character the filter refuses is refused whole, so that a
//   pasted "-100" or "1e3" never becomes another number, and a tip at the
//   box tells the user which character it does not take;
// - MaxLength: what would lengthen the text past it is cut to fit. 0 means
//   no limit.
using KeyFilter = std::function<int(int keyAscii)>;
void setKeyFilter(QLineEdit* box, KeyFilter filter);
// An amount box, read without its grouping commas: a paste whose text then
// passes `grouping` (the commas stand where grouping puts them) drops the
// commas between digits before the filter sees it ("1,250.00" goes in as
// 1250.00); one that does not ("12,50") meets the filter with its commas.
void setGroupingCommas(QLineEdit* box, std::function<bool(const QString& text)> grouping);
// Tells the user at the box that it does not take `what` (a character in
// quotes, or a phrase such as a second "."): a tip below it, which takes no
// focus and needs no answer, shown once the edit is over, "Not pasted: ..."
// or "Not typed: ...". Each refusal shows it anew.
void tellNotTaken(const QLineEdit* box, const QString& what, bool pasted);
// The same for the character `refused`.
void tellNotTaken(const QLineEdit* box, QChar refused, bool pasted);
// Such a tip with `text` of its own.
void tellAtBox(const QLineEdit* box, const QString& text);
// True while the box's filter judges, character by character, an edit of
// more than one character that came without keys (a paste, a drop, an input
// method's commit); one character is judged as a typed key is.
bool FilteringPaste(const QLineEdit* box);
void setMaxLength(QLineEdit* box, int maxLength);
int MaxLength(const QLineEdit* box);
// Gives the box the rules (without filter or limit) unless it has a
// validator of another kind; true when the box has the rules then.
bool keepOneLine(QLineEdit* box);
// The text as a one-line box takes it: each line break (CR LF counts as
// one) and each tab a blank.
QString oneLine(const QString& text);

// A locked box keeps its text but takes the focus and the keys.
void setLocked(QLineEdit* box, bool locked);
void setLocked(QPlainTextEdit* box, bool locked);
bool Locked(const QLineEdit* box);

// The selection: SelStart is the caret (or the selection's start), SelLength
// its length. Setting SelStart clears the selection; values beyond the text
// are cut to it; negative ones are error 380.
int SelStart(const QLineEdit* box);
int SelLength(const QLineEdit* box);
QString SelText(const QLineEdit* box);
void setSelStart(QLineEdit* box, int start);
void setSelLength(QLineEdit* box, int length);
void setSelText(QLineEdit* box, const QString& text);

// The same for the text part of a combo box (0 / "" for a choose-only one).
int SelStart(const QComboBox* combo);
int SelLength(const QComboBox* combo);
void setSelStart(QComboBox* combo, int start);
void setSelLength(QComboBox* combo, int length);

} // namespace palvo::forms
