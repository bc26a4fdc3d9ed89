/*
 * Reads the first row of the Company table and turns it into column and value pairs, or into plain
 * lists of values, for a page to print. The readers go through readCompany, which opens the
 * recordset and lends a field lookup to a callback. letterheadColumnNames and letterheadValues
 * walk the same table, kColumns, so their results match by position. letterheadTexts works on the
 * finished list of letterheadValues and turns it into texts or blanks.
 */
#include "common/Letterhead.h"

#include "platform/dao/Database.h"
#include "platform/vb/NoCurrentRecord.h"
#include "platform/vb/vb.h"

#include <functional>
#include <tuple>

namespace palvo {

namespace {

// Each pair is the staged column and the Company field that fills it. The spelling counts:
// letterheadColumns compares with "C8" and "C9" case-sensitively, so a lower-case entry here would
// stage the bare tax number under Prefixed too.
const char* const kColumns[][2] = {{"c1", "CompanyName"}, {"c2", "Address"}, {"c3", "Address2"}, {"c4", "City"},
                                   {"c5", "Phone"},       {"c6", "Mobile"},  {"c7", "Email"},    {"C8", "TINNo"},
                                   {"C9", "CSTNo"},       {"C15", "ITPAN"}};

// The Company row's fields by name, Null for each without a row.
using CompanyField = std::function<QVariant(const QString&)>;
// The lookup refers to the local recordset, so `use` must not keep it beyond its own call. Under
// Blank the callback still runs without a row, which keeps the number of values the same.
void readCompany(dao::Database& org, NoCompany missing, const std::function<void(const CompanyField&)>& use)
{
    auto rs = org.OpenRecordset(QStringLiteral("Select * From Company"));
    if (rs->Eof() && missing == NoCompany::Raise)
        vb::RaiseNoCurrentRecord(QStringLiteral("the Company row"));
    use([&](const QString& name) { return rs->Eof() ? QVariant() : rs->Fields(name).Value(); });
}

bool holdsText(const QVariant& v) { return !vb::IsNullOrEmpty(v) && !vb::CStr(v).isEmpty(); }

} // namespace

StagedColumns letterheadColumns(dao::Database& org, TaxLines tax, NoCompany missing)
{
    StagedColumns out;
    readCompany(org, missing, [&](const CompanyField& f) {
        for (const auto& [column, field] : kColumns) {
            // Prefixed leaves both tax columns to the second loop, while C15 is staged in either
            // form.
            const bool taxLine = QLatin1String(column) == QLatin1String("C8") || QLatin1String(column) == QLatin1String("C9");
            if (!taxLine || tax == TaxLines::Bare)
                out.emplace_back(QLatin1String(column), f(QLatin1String(field)));
        }
        if (tax == TaxLines::Bare)
            return;
        // A field without text adds no pair at all, so the result may lack C8, C9 or C10. A TINNo
        // of "123" gives C8 as "TIN No. 123".
        for (const auto& [column, prefix, field] : {std::tuple{"C8", "TIN No. ", "TINNo"}, {"C9", "CST No. ", "CSTNo"},
                                                    {"C10", "PAN No. ", "ITPAN"}}) {
            const QVariant v = f(QLatin1String(field));
            if (holdsText(v))
                out.emplace_back(QLatin1String(column), QString::fromLatin1(prefix) + vb::CStr(v));
        }
    });
    return out;
}

QStringList letterheadColumnNames()
{
    QStringList names;
    for (const auto& c : kColumns)
        names << QLatin1String(c[0]);
    return names;
}

QString letterheadColumnList() { return letterheadColumnNames().join(QStringLiteral(", ")); }

QVariantList letterheadValues(dao::Database& org, NoCompany missing, const QStringList& more)
{
    QVariantList values;
    readCompany(org, missing, [&](const CompanyField& f) {
        for (const auto& c : kColumns)
            values << f(QLatin1String(c[1]));
        for (const QString& field : more)
            values << f(field);
    });
    return values;
}

QVariantList letterheadTexts(dao::Database& org, bool onlyWithOption)
{
    bool header = true;
    if (onlyWithOption) {
        auto options = org.OpenRecordset(QStringLiteral("Select * From Options"));
        const QVariant print = options->Eof() ? QVariant() : options->Fields(QStringLiteral("PrintCompanyName")).Value();
        // The match is exact: "y", a Null or a missing Options row all turn the header off.
        header = !vb::IsNull(print) && print.isValid() && print.toString() == QLatin1String("Y");
    }
    // The values are read even with the header off, because the caller still needs one text per
    // column.
    QVariantList out = letterheadValues(org, NoCompany::Blank);
    for (QVariant& v : out)
        v = header && holdsText(v) ? QVariant(vb::CStr(v)) : QVariant(QString());
    return out;
}

} // namespace palvo
