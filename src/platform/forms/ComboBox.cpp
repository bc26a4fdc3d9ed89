/*
 * Gives a plain QComboBox the behaviour of a VB list through free functions, with no subclass.
 * Identifiers live in each item's user data as 32-bit numbers, and the newest index in a dynamic
 * property on the box. AddItem and Clear block the box's signals while they work; setListIndex
 * leaves them on, so that a selection made by code is announced.
 */
#include "platform/forms/ComboBox.h"
#include "platform/vb/Error.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <limits>

namespace palvo::forms {

namespace {

const char* const NewIndexProperty = "palvoNewIndex";

// Matters where long has 64 bits: the cast to qint32 would otherwise cut the number silently.
void checkItemData(long itemData)
{
    if (itemData < std::numeric_limits<qint32>::min() || itemData > std::numeric_limits<qint32>::max())
        vb::Raise(vb::err::Overflow);
}

void checkIndex(const QComboBox* combo, int index)
{
    if (index < 0 || index >= combo->count())
        throw vb::Error(381, QStringLiteral("Invalid property array index"));
}

} // namespace

void setComboStyle(QComboBox* combo, ComboStyle style)
{
    combo->setEditable(style != ComboStyle::DropdownList);
    // The completer belongs to the line edit, which exists only once the box is editable.
    if (combo->isEditable()) {
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
}

int AddItem(QComboBox* combo, const QString& text) { return AddItem(combo, text, 0); }

int AddItem(QComboBox* combo, const QString& text, long itemData)
{
    // Checked first, so a refused identifier leaves the list untouched.
    checkItemData(itemData);
    const int selected = combo->currentIndex();
    const QString typed = combo->isEditable() ? combo->currentText() : QString();
    {
        const QSignalBlocker block(combo);
        combo->addItem(text, QVariant::fromValue<qint32>(qint32(itemData)));
        // Qt selects the first item added to an empty choose-only box. Restoring the index can
        // rewrite the edit box, so the typed text is put back after it.
        if (combo->currentIndex() != selected)
            combo->setCurrentIndex(selected);
        if (combo->isEditable() && combo->currentText() != typed)
            combo->setEditText(typed);
    }
    const int index = combo->count() - 1;
    combo->setProperty(NewIndexProperty, index);
    return index;
}

void RemoveItem(QComboBox* combo, int index)
{
    if (index < 0 || index >= combo->count())
        vb::Raise(vb::err::InvalidProcedureCall);
    combo->removeItem(index);
    // Reset whichever item was removed, even if the newest one is still there.
    combo->setProperty(NewIndexProperty, -1);
}

void Clear(QComboBox* combo)
{
    {
        const QSignalBlocker block(combo);
        combo->clear();
        combo->setCurrentIndex(-1);
    }
    combo->setProperty(NewIndexProperty, -1);
}

bool SetTextItems(QComboBox* combo, const QStringList& texts)
{
    bool same = combo->count() == texts.size();
    // The count is compared first, which keeps texts[i] in range. Item data must be 0 as well,
    // because a rebuild would leave it so.
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemText(i) == texts[i] && combo->itemData(i).toLongLong() == 0;
    if (!same) {
        Clear(combo);
        for (const QString& text : texts)
            AddItem(combo, text);
        return true;
    }
    ClearTextSelection(combo);
    return false;
}

void ClearTextSelection(QComboBox* combo)
{
    {
        const QSignalBlocker block(combo);
        // A list with nothing chosen only lays its edit box out again.
        if (combo->currentIndex() != -1)
            combo->setCurrentIndex(-1);
        if (combo->isEditable() && !combo->currentText().isEmpty())
            combo->setEditText(QString());
    }
    combo->setProperty(NewIndexProperty, combo->count() - 1);
}

int ListCount(const QComboBox* combo) { return combo->count(); }

QString List(const QComboBox* combo, int index)
{
    return index >= 0 && index < combo->count() ? combo->itemText(index) : QString();
}

long ItemData(const QComboBox* combo, int index)
{
    checkIndex(combo, index);
    return long(combo->itemData(index).toLongLong());
}

void setItemData(QComboBox* combo, int index, long itemData)
{
    checkIndex(combo, index);
    checkItemData(itemData);
    combo->setItemData(index, QVariant::fromValue<qint32>(qint32(itemData)));
}

int ListIndex(const QComboBox* combo)
{
    const int current = combo->currentIndex();
    if (!combo->isEditable())
        return current;
    const QString text = combo->currentText();
    // Tried before the search so that duplicates keep their place: with "Oil" twice and index 1
    // selected this gives 1, where findText would give 0.
    if (current >= 0 && combo->itemText(current) == text)
        return current;
    // MatchFixedString ignores case, so a typed "oil" finds "Oil".
    return combo->findText(text, Qt::MatchFixedString);   // -1 when no item has it
}

void setListIndex(QComboBox* combo, int index)
{
    if (index < -1 || index >= combo->count())
        vb::Raise(vb::err::InvalidPropertyValue);
    combo->setCurrentIndex(index);
    // ListIndex also reads the typed text, and text left here could still match an item.
    if (index == -1 && combo->isEditable())
        combo->setEditText(QString());
}

int NewIndex(const QComboBox* combo)
{
    const QVariant v = combo->property(NewIndexProperty);
    return v.isValid() ? v.toInt() : -1;
}

} // namespace palvo::forms
