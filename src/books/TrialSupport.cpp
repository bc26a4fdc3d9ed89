#include "books/TrialSupport.h"

#include "common/FormatValue.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/vb/vb.h"

#include <cmath>

namespace palvo::trial {

using namespace vb;

void addBeginsWith(QStringList& conditions, QVariantList& params, const QString& column, const QString& typed)
{
    if (typed.isEmpty())
        return;
    conditions << column + QStringLiteral(" Like ?");
    params << typed + u'*';
}

QString whereClause(const QStringList& conditions)
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" Where ") + conditions.join(QStringLiteral(" And "));
}

double num(const QVariant& v) { return IsNullOrEmpty(v) ? 0.0 : CDbl(v); }

QString text(const QVariant& v) { return IsNullOrEmpty(v) ? QString() : CStr(v); }

QString plainAmount(double x) { return FormatValue(Round(std::fabs(x), 2), QStringLiteral("0.00")).toString(); }

QString groupedAmount(double x) { return FormatValue(Round(std::fabs(x), 2), QStringLiteral("#,##0.00")).toString(); }

double readGrouped(const QString& shown)
{
    QString t = shown;
    t.remove(u',');
    return Val(t.trimmed());
}

QString inList(const std::vector<double>& ids, QVariantList& params)
{
    if (ids.empty())
        return QStringLiteral(" IN (-1)");
    QStringList marks;
    for (double id : ids) {
        marks << QStringLiteral("?");
        params << id;
    }
    return QStringLiteral(" IN (") + marks.join(u',') + u')';
}

std::vector<std::pair<QString, QVariant>> companyHeader(dao::Database& db)
{
    static const char* const from[] = {"CompanyName", "Address", "Address2", "City", "Phone",
                                       "Mobile",      "Email",   "TINNo",    "CSTNo"};
    static const char* const to[] = {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "C8", "C9"};
    auto rs = db.OpenRecordset(QStringLiteral("Select * From Company"));
    if (rs->Eof())
        Raise(dao::jet::NoCurrentRecord, QStringLiteral("No current record."));
    std::vector<std::pair<QString, QVariant>> out;
    for (int i = 0; i < 9; ++i)
        out.emplace_back(QString::fromLatin1(to[i]), rs->Fields(QString::fromLatin1(from[i])).Value());
    return out;
}

void refillPrinting(dao::Database& db, const std::vector<StagedRow>& rows)
{
    const auto company = companyHeader(db);
    dao::Transaction tx(db);
    db.Execute(QStringLiteral("Delete From Printing"));
    for (const StagedRow& r : rows) {
        QStringList columns = r.columns;
        QVariantList values = r.values;
        for (const auto& [c, v] : company) {
            columns << c;
            values << v;
        }
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db.Execute(QStringLiteral("Insert Into Printing (%1) Values (%2)").arg(columns.join(u','), marks.join(u',')),
                   values);
    }
    tx.Commit();
}

} // namespace palvo::trial
