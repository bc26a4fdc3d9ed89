/*
 * Turns a typed filter into one SQL condition by looking at its first characters, then for a dash,
 * then for a comma; a text with none of these is an equality. The order decides mixed input, and N
 * rewrites each typed number before it joins the text.
 */
#include "common/BuildNumericFilter.h"

#include "platform/vb/vb.h"

#include <QRegularExpression>
#include <QStringList>

namespace palvo {

namespace {

// The leading number of a piece, written back as plain decimal text.
QString N(const QString& piece) { return vb::CStr(vb::Val(piece)); }

} // namespace

QString BuildNumericFilter(const QString& column, const QString& filter)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The column goes into the statement as it stands, so it is checked first, even when the
    // filter is empty.
    if (!plainName.match(column).hasMatch())
        vb::Raise(vb::err::InvalidProcedureCall);

    const QString& T = filter;
    const QString F = column;
    const QString end = QStringLiteral("  ");
    if (T.isEmpty())
        return QString();

    const QChar first = T[0];
    if (first == QLatin1Char('='))
        return QStringLiteral(" AND ") + F + QStringLiteral(" =") + N(T.mid(1)) + end;
    if (first == QLatin1Char('>') || first == QLatin1Char('<')) {
        const QChar second = T.size() > 1 ? T[1] : QChar();
        if (second == QLatin1Char('='))
            return QStringLiteral(" AND ") + F + QLatin1Char(' ') + T.left(2) + N(T.mid(2)) + end;
        // Either angle bracket in second place means not equal, so "<>" and "><" give the same
        // condition.
        if (second == QLatin1Char('>') || second == QLatin1Char('<'))
            return QStringLiteral(" AND ") + F + QStringLiteral(" <> ") + N(T.mid(2)) + end;
        return QStringLiteral(" AND ") + F + QLatin1Char(' ') + first + N(T.mid(1)) + end;
    }
    // "100-200" becomes >= 100 AND <= 200. A dash in first place also makes a range, from 0, so a
    // negative number needs an operator, as in "=-5".
    const qsizetype dash = T.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        return QStringLiteral(" AND (") + F + QStringLiteral(" >= ") + N(T.left(dash + 1)) + QStringLiteral(" AND ") + F
               + QStringLiteral(" <= ") + N(T.mid(dash + 1)) + QLatin1Char(')') + end;
    if (T.contains(QLatin1Char(','))) {
        QStringList numbers;
        for (const QString& element : T.split(QLatin1Char(',')))
            numbers.append(N(element));
        return QStringLiteral(" AND ") + F + QStringLiteral(" IN (") + numbers.join(QLatin1Char(',')) + QLatin1Char(')')
               + end;
    }
    return QStringLiteral(" AND ") + F + QStringLiteral(" = ") + N(T) + end;
}

} // namespace palvo
