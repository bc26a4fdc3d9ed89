/*
 * Maps VB's three check values onto Qt's check states in both directions, and replaces the step
 * that a click takes.
 */
#include "platform/forms/CheckBox.h"
#include "platform/vb/Error.h"

namespace palvo::forms {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::setValue(int value)
{
    switch (value) {
    case vbUnchecked: setCheckState(Qt::Unchecked); break;
    case vbChecked: setCheckState(Qt::Checked); break;
    case vbGrayed: setCheckState(Qt::PartiallyChecked); break;   // turns tristate on; clicks still skip grey
    default: vb::Raise(vb::err::InvalidPropertyValue);
    }
}

// Tristate stays on once setValue has set grey, and QCheckBox's own step would then cycle through
// the partial state.
void CheckBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace palvo::forms
