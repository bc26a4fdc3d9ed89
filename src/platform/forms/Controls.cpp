#include "platform/forms/Controls.h"

#include <QWidget>

namespace palvo::forms {

void setTabStop(QWidget* control, bool tabStop)
{
    control->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TabStop(const QWidget* control) { return control->focusPolicy() & Qt::TabFocus; }

} // namespace palvo::forms
