/*
 * Converts between stored values and what the household window shows, supplies the pictures for
 * families and persons, and reads the identifiers of a family's members from the database.
 */
#include "members/HouseholdParts.h"

#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/vb/vb.h"

#include <QColor>
#include <QLineEdit>
#include <QPainter>
#include <QPen>

namespace palvo::household {

double number(const QLineEdit* box) { return vb::Val(box->text()); }

int wholeId(const QVariant& v) { return vb::IsNullOrEmpty(v) ? 0 : int(vb::CDbl(v)); }

QString flag(int checkValue) { return checkValue == forms::vbChecked ? QStringLiteral("Y") : QStringLiteral("N"); }

QPixmap placeholderPicture(bool family)
{
    QPixmap pm(96, 96);
    pm.fill(QColor(0xed, 0xf3, 0xf3));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1d, 0x65, 0xa0), 3));
    if (family) {
        p.drawRect(24, 46, 48, 34);
        p.drawLine(18, 50, 48, 20);
        p.drawLine(48, 20, 78, 50);
    } else {
        p.drawEllipse(34, 16, 28, 28);
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the
        // ellipse, drawn as shoulders under the head.
        p.drawArc(20, 50, 56, 50, 0, 180 * 16);
    }
    return pm;
}

QPixmap storedPhoto(const QString& path)
{
    QString file = path;
    file.replace(u'\\', u'/');
    QPixmap picture;
    // A load that fails leaves the pixmap null, which ShowMemberPhoto takes as the sign to draw
    // the placeholder.
    if (!file.isEmpty())
        picture.load(file);
    return picture;
}

QList<double> personsOfFamily(dao::Database& db, double FamilyID)
{
    QList<double> ids;
    auto persons = db.OpenRecordset(QStringLiteral("Select PersonID From Person Where FamilyID = ? Order By PersonID"), {FamilyID});
    for (; !persons->Eof(); persons->MoveNext())
        ids << vb::CDbl(persons->Fields(0).Value());
    return ids;
}

} // namespace palvo::household
