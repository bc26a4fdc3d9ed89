#pragma once

// Text box properties as the code uses them.

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace palvo::forms {

// MaxLength limits what the user types or pastes (a paste is cut to fit);
// text the code sets is kept whole. 0 means no limit. Uses the box's
// validator slot.
void setMaxLength(QLineEdit* box, int maxLength);
int MaxLength(const QLineEdit* box);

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
