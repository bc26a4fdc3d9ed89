#include "members/HouseholdParts.h"

#include "platform/forms/CheckBox.h"
#include "platform/vb/vb.h"

#include <QLineEdit>

namespace palvo::household {

QString text(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v); }

double number(const QLineEdit* box) { return vb::Val(box->text()); }

QString whole(double id) { return QString::number(id, 'f', 0); }

QString flag(int checkValue) { return checkValue == forms::vbChecked ? QStringLiteral("Y") : QStringLiteral("N"); }

} // namespace palvo::household
