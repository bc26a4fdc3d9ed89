/*
 * Prefixes text that a spreadsheet could take for a formula, letting signed numbers such as
 * "-1,250" through.
 */
#include "platform/office/SpreadsheetText.h"

namespace palvo::office {

namespace {

bool isNumber(const QString& text)
{
    QString t = text.trimmed();
    t.remove(u',');
    bool ok = false;
    const double x = t.toDouble(&ok);
    return ok && x == x && !t.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

} // namespace

QString SpreadsheetText(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QChar c = text.front();
    const bool starter = c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
    if (!starter || isNumber(text))
        return text;
    return u'\'' + text;
}

} // namespace palvo::office
