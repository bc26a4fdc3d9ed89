#include "members/MemberBookParts.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "members/HouseholdParts.h"
#include "platform/dao/dao.h"
#include "platform/vb/vb.h"

#include <QLabel>

namespace palvo {

namespace {

QString field(dao::Recordset& rs, const char* name) { return household::text(rs.Fields(QLatin1String(name)).Value()); }

QString dayText(dao::Recordset& rs, const char* name)
{
    const QVariant v = rs.Fields(QLatin1String(name)).Value();
    if (vb::IsNullOrEmpty(v))
        return {};
    return FormatValue(v, QStringLiteral("dd-MM-yyyy")).toString();
}

} // namespace

QString memberCell(const QVariant& v) { return household::text(v); }

int rowDataOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? 0 : int(vb::CDbl(v)); }

QStringList familyDetailLines(dao::Recordset& f)
{
    return {field(f, "FamilyName"),
            field(f, "FAddress1") + u' ' + field(f, "FAddress2"),
            field(f, "FCity") + QStringLiteral(" - ") + field(f, "FZipcode") + QStringLiteral(" (") + field(f, "FState") + u')',
            field(f, "FDistrict") + QStringLiteral(" - ") + field(f, "FCountry"),
            field(f, "FPhone1"),
            field(f, "FPhone2"),
            field(f, "FEmail")};
}

QStringList personDetailLines(dao::Recordset& p)
{
    const QString status = field(p, "MaritalStatusName");
    return {field(p, "PersonName"),
            field(p, "Employer") + QStringLiteral(" (") + field(p, "Occupation") + u')',
            field(p, "Mobile"),
            field(p, "EmailWork"),
            field(p, "Gender") + QStringLiteral("  ") + status,
            QStringLiteral("Date of Birth : ") + dayText(p, "DOB"),
            status == QLatin1String("Married") ? QStringLiteral("Married On : ") + dayText(p, "DOM") : field(p, "Authority")};
}

void ShowMemberPhoto(QLabel* image, const QString& path, bool family)
{
    image->setScaledContents(true);
    if (path.isEmpty()) {
        image->setPixmap(household::placeholderPicture(family));
        image->setToolTip(QStringLiteral("No Picture has been selected, Click here to select"));
        return;
    }
    const QPixmap picture = household::storedPhoto(path);
    image->setPixmap(picture.isNull() ? household::placeholderPicture(family) : picture);
    image->setToolTip(QStringLiteral("Picture located at : ") + path);
}

QList<QVariantList> readRows(const QString& sql, const QVariantList& params)
{
    auto rs = require(connections().OrganisationDatabase).OpenRecordset(sql, params);
    QList<QVariantList> rows;
    const int n = rs->FieldCount();
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << rs->Fields(i).Value();
        rows << row;
    }
    return rows;
}

} // namespace palvo
