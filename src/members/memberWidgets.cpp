/*
 * Stateless conversions of stored values, identifiers and typed search text into strings.
 */
#include "members/memberWidgets.h"

#include "platform/vb/vb.h"

namespace palvo::memberWidgets {

QString text(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QString() : vb::CStr(v); }

// Format 'f' keeps 1234567 from turning into 1.23457e+06.
QString whole(double id) { return QString::number(id, 'f', 0); }

QString beginsWithPattern(const QString& typed)
{
    // Typed "5#" becomes "5[#]*"; empty input leaves just "*".
    QString p;
    for (QChar c : typed) {
        if (c == u'[' || c == u'*' || c == u'?' || c == u'#')
            p += u'[' + QString(c) + u']';
        else
            p += c;
    }
    return p + u'*';
}

} // namespace palvo::memberWidgets
