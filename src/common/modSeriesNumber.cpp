/*
 * Checks and proposes numbers in a series, which is a number column of a table, optionally
 * narrowed by a scope. SettleSeriesNumber applies the numbering mode and may pass to
 * TakeSeriesNumber, which keeps a free proposal or asks for the next number. Only queries run here
 * and nothing is reserved, so a number counts as taken once the caller has stored it.
 */
#include "common/modSeriesNumber.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace palvo {

namespace {

QString scoped(const NumberSeries& s, const QString& extra)
{
    // The brackets keep an Or inside the scope from escaping the condition joined on with And.
    QString where = s.scope.isEmpty() ? extra : QStringLiteral("(") + s.scope + QStringLiteral(")");
    if (!s.scope.isEmpty() && !extra.isEmpty())
        where += QStringLiteral(" And ") + extra;
    return where.isEmpty() ? QString() : QStringLiteral(" Where ") + where;
}

} // namespace

bool SeriesNumberTaken(dao::Database& db, const NumberSeries& s, double number, const QVariant& exceptId)
{
    // Parameters are matched by position: the scope's come first, then the number, then the
    // excepted row, as in the SQL text.
    dao::Params args = s.scopeArgs;
    QString extra = s.numberColumn + QStringLiteral(" = ?");
    args << number;
    if (!exceptId.isNull() && !s.idColumn.isEmpty()) {
        extra += QStringLiteral(" And ") + s.idColumn + QStringLiteral(" <> ?");
        args << exceptId;
    }
    auto rs = db.OpenRecordset(QStringLiteral("Select ") + s.numberColumn + QStringLiteral(" From ") + s.table +
                                   scoped(s, extra),
                               args);
    return !rs->Eof();
}

double NextSeriesNumber(dao::Database& db, const NumberSeries& s)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select Max(") + s.numberColumn + QStringLiteral(") From ") + s.table +
                                   scoped(s, QString()),
                               s.scopeArgs);
    const QVariant largest = rs->Eof() ? QVariant() : rs->Fields(0).Value();
    // Max over no rows is Null, so a new series starts at 1; a largest number of 41 gives 42.
    return largest.isNull() ? 1 : largest.toDouble() + 1;
}

double TakeSeriesNumber(dao::Database& db, const NumberSeries& s, double proposed, const QVariant& exceptId)
{
    if (proposed > 0 && !SeriesNumberTaken(db, s, proposed, exceptId))
        return proposed;
    return NextSeriesNumber(db, s);
}

std::optional<double> SettleSeriesNumber(dao::Database& db, const NumberSeries& s, const QString& mode,
                                         double proposed, const QVariant& exceptId)
{
    // Without numbering the proposal passes unchecked. Manual refuses a taken number with nullopt
    // but lets 0 through, and any other mode counts as automatic.
    if (mode.isEmpty() || mode == QLatin1String("Not Required"))
        return proposed;
    if (mode == QLatin1String("Manual")) {
        if (proposed != 0 && SeriesNumberTaken(db, s, proposed, exceptId))
            return std::nullopt;
        return proposed;
    }
    return TakeSeriesNumber(db, s, proposed, exceptId);
}

} // namespace palvo
