#include "members/memberWidgets.h"

#include "platform/dao/dao.h"
#include "platform/vb/vb.h"

namespace palvo::memberWidgets {

double nextNumber(dao::Database& db, const QString& table, const QString& column)
{
    auto top = db.OpenRecordset(QStringLiteral("SELECT MAX(") + column + QStringLiteral(") as a from ") + table);
    const QVariant a = top->Fields(0).Value();
    return vb::IsNullOrEmpty(a) ? 1.0 : vb::Fix(vb::CDbl(a)) + 1;
}

} // namespace palvo::memberWidgets
