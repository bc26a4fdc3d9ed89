#include "members/memberWidgets.h"

#include "platform/dao/dao.h"
#include "platform/vb/vb.h"

namespace palvo::memberWidgets {

QString text(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v); }

QString whole(double id) { return QString::number(id, 'f', 0); }

QString beginsWithPattern(const QString& typed)
{
    QString p;
    for (QChar c : typed) {
        if (c == u'[' || c == u'*' || c == u'?' || c == u'#')
            p += u'[' + QString(c) + u']';
        else
            p += c;
    }
    return p + u'*';
}

double nextNumber(dao::Database& db, const QString& table, const QString& column)
{
    auto top = db.OpenRecordset(QStringLiteral("SELECT MAX(") + column + QStringLiteral(") as a from ") + table);
    const QVariant a = top->Fields(0).Value();
    return vb::IsNullOrEmpty(a) ? 1.0 : vb::Fix(vb::CDbl(a)) + 1;
}

} // namespace palvo::memberWidgets
