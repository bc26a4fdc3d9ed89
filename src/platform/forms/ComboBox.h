#pragma once

// A combo box as the code uses it: items with a record identifier beside the
// text (ItemData), the selection as ListIndex (-1 for none) and NewIndex, the
// index of the item added last. Filling leaves no selection (a non-editable
// QComboBox would otherwise select its first item).

#include <QString>
#include <QStringList>

class QComboBox;

namespace palvo::forms {

enum class ComboStyle {
    DropdownCombo = 0,   // typed text and a list
    SimpleCombo = 1,
    DropdownList = 2,    // choose only
};
// Sets the style; typed-text styles get no completer of Qt's own and never
// insert the typed text as an item.
void setComboStyle(QComboBox* combo, ComboStyle style);

// Adds an item at the end and returns its index (NewIndex). The selection
// stays as it was, and no Click is raised.
int AddItem(QComboBox* combo, const QString& text);
int AddItem(QComboBox* combo, const QString& text, long itemData);
// Error 5 for an index out of range.
void RemoveItem(QComboBox* combo, int index);
// Removes every item without raising Click; nothing is selected afterwards.
void Clear(QComboBox* combo);
// Clear, then AddItem of each text (item data 0), with the box left as they
// leave it; a box that holds those items already is not rebuilt. True when
// the items changed.
bool SetTextItems(QComboBox* combo, const QStringList& texts);
// The box as SetTextItems leaves one that holds its texts already: nothing
// chosen or typed, the last item the newest.
void ClearTextSelection(QComboBox* combo);

int ListCount(const QComboBox* combo);
// The text of item `index`; "" outside the list.
QString List(const QComboBox* combo, int index);

// The identifier of item `index` (0 when none was given); error 381 for an
// index out of range. Identifiers are 32-bit: a larger one is error 6.
long ItemData(const QComboBox* combo, int index);
void setItemData(QComboBox* combo, int index, long itemData);

// The selected item, -1 for none. A typed text that is not the selected
// item's reads as the item with that text, else as no selection.
int ListIndex(const QComboBox* combo);
// Selects item `index` (-1: none) and raises Click; error 380 out of range.
void setListIndex(QComboBox* combo, int index);
// The index of the item added last, -1 when none.
int NewIndex(const QComboBox* combo);

} // namespace palvo::forms
