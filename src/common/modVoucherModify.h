#pragma once

// Shared helpers of the entry windows: the rights lookup, the combo-box
// convention (each item carries its record identifier; "N.A." stands for 0),
// the field colours, centring a window and the date key filter of the
// account master.

#include <QPointF>
#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QWidget;

namespace palvo {

// ---- rights ----

// What UserProfile says about one action of one entry for one position:
// "" when no row of the entry exists, "N" when the position has no rights
// rows at all (deleted, or never stored; not "SUPER USER"); the flag as stored ("Y", "N", or Null) when the action
// is exactly "Add", "Modify", "Delete", "View" or "Print"; Empty for any other
// action name (which is also logged as a warning: a misspelt action must not
// pass unseen). Only "N" refuses. Runs on OrganisationDatabase as the caller
// left it; errors reach the caller.
QVariant GetUserRight(const QString& Position, const QString& Entry, const QString& Action);

// True when GetUserRight gives exactly "N".
bool IsRefused(const QVariant& right);

// ---- combo boxes ----
// The failures of FillCombo, FillComboText, GetComboId, the two searches and
// ComboGotFocus show a box of the error number, a CR and the description
// (no icon) and end the call; what was done before stays.

// Fills the box from `sql` on OrganisationDatabase: column 0 the identifier,
// column 1 the text (rows whose text is Null add nothing), after an optional
// first item with identifier 0. An identifier to select other than 0 selects
// its item; when no item carries it nothing is selected. Then widens the
// drop-down list to its longest item.
void FillCombo(QComboBox* combo, const QString& sql, bool addFirstItem, const QString& firstItemText,
               double idToSelect);
// Fills the box with the texts of column 0, after "N.A." when asked; no
// identifiers, no selection.
void FillComboText(QComboBox* combo, const QString& sql, bool addNotApplicable);
// The identifier of the selected item, 0 when none is selected.
double GetComboId(QComboBox* combo);
// The last item carrying the identifier, -1 when none does.
int FindComboIndexById(QComboBox* combo, double id);
// The first item whose text is exactly `text` (case counts), -1 when none is.
int FindComboIndexByText(QComboBox* combo, const QString& text);
// Focus colour; the first item selected when none is; the list dropped down.
void ComboGotFocus(QComboBox* combo);
// Opens the list of a box that has items.
void DropDownCombo(QComboBox* combo);
// The same for a box whose text is typed (a narration): the keys typed still
// go into the box, and an item enters it only when the user picks one (the
// arrow keys and Enter, or a click). Nothing is chosen as it opens.
void DropDownTypedList(QComboBox* combo);
// For the Change of an editable box: completes the typed text from the first
// item that begins with it (ignoring case), the completed tail selected. Does
// nothing, once, after SkipAutoComplete was set (Delete, Backspace, or its own
// completion), and nothing for an empty text.
void ComboAutoComplete(QComboBox* combo);

// ---- fields and windows ----

// Every text box and combo box of the window, also inside frames, takes the
// field colour; labels become transparent; other controls stay as they are.
// A failure goes to the error box.
void ApplyFormColours(QWidget* window);
// Selects the box's whole text and gives it the focus colour.
void SelectAllAndFocusColour(QLineEdit* box);
// Moves the window so that it would stand in the middle of the screen, in the
// screen's units (a task window measures from the main window's work area,
// as child windows are placed); its size stays. A window larger than the
// screen gets negative coordinates.
void CenterForm(QWidget* window);
// Where CenterForm puts the window's top left, in twips.
QPointF CentredPosition(const QWidget* window);
// Keeps digits (of every script), "-", "/", Backspace, Enter, Esc and the
// clipboard keys (Ctrl+C, Ctrl+V, Ctrl+X); on Enter a box whose text
// is not empty and is no date shows "Date not valid!!!" and takes the focus
// back. The key stays 13.
void DateKeyPress(int& KeyAscii, QLineEdit* box);

// The colour numbers of Session's FocusColour and FieldColour texts.
long FocusColourValue();
long FieldColourValue();

} // namespace palvo
