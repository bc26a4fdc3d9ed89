#pragma once

// Small helpers the household window's files share.

#include <QString>
#include <QVariant>

class QComboBox;
class QLineEdit;

namespace palvo::household {

// A field value as a box shows it: Null and Empty give "".
QString text(const QVariant& v);
// An identifier or number box's text read as a number (its leading number, 0 for none).
double number(const QLineEdit* box);
// A whole number as the boxes show identifiers.
QString whole(double id);
// "Y" for a ticked box, "N" otherwise.
QString flag(int checkValue);

} // namespace palvo::household
