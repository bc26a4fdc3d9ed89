#pragma once

// Small helpers the household window's files share.

#include "members/memberWidgets.h"

#include <QPixmap>
#include <QString>
#include <QVariant>

#include <QList>

class QComboBox;
class QLineEdit;

namespace palvo {
namespace dao {
class Database;
}
}

namespace palvo::household {

using memberWidgets::text;
using memberWidgets::whole;
// An identifier or number box's text read as a number (its leading number, 0 for none).
double number(const QLineEdit* box);
// A stored identifier as a grid row's data: 0 for Null, as for a row the
// window has not stored yet.
int wholeId(const QVariant& v);
// "Y" for a ticked box, "N" otherwise.
QString flag(int checkValue);
// The stock picture: a house for a family, a head for a person.
QPixmap placeholderPicture(bool family);
// The picture file a stored PhotoPath names (backslashes read as folder
// separators); a null picture when the file is missing or no picture.
QPixmap storedPhoto(const QString& path);
// The persons of the family as stored now, by identifier.
QList<double> personsOfFamily(dao::Database& db, double FamilyID);

} // namespace palvo::household
