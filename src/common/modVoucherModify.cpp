#include "common/modVoucherModify.h"

#include "common/Connections.h"
#include "platform/vb/Variant.h"

namespace palvo {

QVariant GetUserRight(const QString& Position, const QString& Entry, const QString& Action)
{
    auto rs = require(connections().OrganisationDatabase)
                  .OpenRecordset(QStringLiteral("Select * From UserProfile Where Position = ? And Entry = ?"),
                                 {Position, Entry});
    if (rs->Eof())
        return QString(QLatin1String(""));
    static const QStringList actions = {QStringLiteral("Add"), QStringLiteral("Modify"), QStringLiteral("Delete"),
                                        QStringLiteral("View"), QStringLiteral("Print")};
    if (!actions.contains(Action))   // exact, case included
        return vb::Empty();
    return rs->Fields(Action).Value();
}

bool IsRefused(const QVariant& right)
{
    return vb::IsStringValue(right) && right.toString() == QLatin1String("N");
}

} // namespace palvo
