#pragma once

// What the family, person and need books share besides their search strip:
// the detail lines of a family and of a person, the photo, and reading a
// whole result before a list is touched (a failed search leaves it as it was).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QLabel;

namespace palvo {

namespace dao {
class Recordset;
}

// The seven detail lines of a family: name, address, city line, district
// line, the two phones and the e-mail.
QStringList familyDetailLines(dao::Recordset& family);
// The seven detail lines of a person: name, employer line, cell number,
// e-mail, gender and status, birth date, and the marriage date for exactly
// "Married" (else the authority).
QStringList personDetailLines(dao::Recordset& person);

// The stored picture, or the stock one of a family or person for an empty
// path or a file that is missing or no picture; with its tooltip.
void ShowMemberPhoto(QLabel* image, const QString& path, bool family);

// Every row of the statement, each its fields in order.
QList<QVariantList> readRows(const QString& sql, const QVariantList& params);

// A field as a list cell: Null is empty.
QString memberCell(const QVariant& v);
// An identifier as a list row's data: Null is 0.
int rowDataOf(const QVariant& v);

} // namespace palvo
