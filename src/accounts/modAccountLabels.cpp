/*
 * Prints address labels by way of a staging table: each listed account found becomes one row of
 * Printing, filled with the account's fields and the company's, and the report viewer is then
 * opened over that table. Accounts and company are read from the organisation's database while
 * Printing lies in the company list's, so only the second is in the transaction. The viewer gets
 * no arguments; it is steered through three session() fields, which have to be set before it is
 * shown.
 */
#include "accounts/modAccountLabels.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "grid/ZeroDave.h"
#include "platform/dao/dao.h"
#include "platform/vb/vb.h"

#include <utility>

namespace palvo {

namespace {

bool isZeroDateValue(const QVariant& v)
{
    return !vb::IsNullOrEmpty(v) && v.typeId() == QMetaType::QDateTime && vb::IsZeroDate(v.toDateTime());
}

} // namespace

void PrintAccountLabels(const controls::ZeroDave& list)
{
    OpenCompanyListDatabase();
    const int rows = list.Rows();
    if (rows == 0)
        return;
    dao::Database& staging = require(connections().CompanyListDatabase);
    dao::Database& org = require(connections().OrganisationDatabase);
    {
        dao::Transaction tx(staging);
        // The rows staged here carry no mark of the print they belong to, so those of the last
        // print have to go first.
        staging.Execute(QStringLiteral("Delete From Printing"));
        auto printing = staging.OpenRecordset(QStringLiteral("Select * From Printing"));
        for (int r = 0; r < rows; ++r) {
            const QString id = list.CellText(r, 0).trimmed();
            if (id.isEmpty())
                continue;   // a blank row
            auto account = org.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {vb::Val(id)});
            if (account->Eof())
                continue;
            printing->AddNew();
            // Null is skipped, leaving the target as AddNew made it. Other types go in as text: a
            // numeric credit limit of 5000 is stored as "5000".
            auto copy = [&](dao::Recordset& from, const char* source, const char* target) {
                const QVariant v = from.Fields(QLatin1String(source)).Value();
                if (!vb::IsNull(v))
                    printing->Fields(QLatin1String(target)).SetValue(v.typeId() == QMetaType::QString ? v : QVariant(vb::CStr(v)));
            };
            const char* texts[][2] = {{"AccountName", "T1"},      {"PrintName", "T2"},      {"Address", "T3"},
                                      {"Address2", "T4"},         {"City", "T5"},           {"State", "T6"},
                                      {"Phone", "T7"},            {"Mobile", "T8"},         {"Email", "T9"},
                                      {"ContactPerson", "T10"},   {"OT1", "T13"},           {"OT2", "T14"},
                                      {"OT3", "T15"},             {"TINNo", "T17"},         {"CSTNo", "T18"},
                                      {"ITPAN", "T19"},           {"DLNo1", "T20"},         {"DLNo2", "T21"},
                                      {"CreditLimit", "T22"},     {"CreditDaysSale", "T23"}, {"CreditDaysPurchase", "T24"}};
            for (const auto& t : texts)
                copy(*account, t[0], t[1]);
            // The dates stand apart from the table above because they need a fixed form, 5 March
            // 1980 becoming 05-03-1980. Null, empty and zero dates leave T11 and T12 unset.
            for (const auto& d : {std::pair{"Birthday", "T11"}, std::pair{"Anniversary", "T12"}}) {
                const QVariant v = account->Fields(QLatin1String(d.first)).Value();
                if (!vb::IsNullOrEmpty(v) && !isZeroDateValue(v))
                    printing->Fields(QLatin1String(d.second)).SetValue(FormatValue(v, QStringLiteral("dd-MM-yyyy")).toString());
            }
            // Only the first Company row is used, and its fields are repeated on every staged row,
            // since the report is given this one table.
            auto company = org.OpenRecordset(QStringLiteral("Select * From Company"));
            if (!company->Eof()) {
                const char* header[][2] = {{"CompanyName", "c1"}, {"Address", "c2"}, {"Address2", "c3"}, {"City", "c4"},
                                           {"Phone", "c5"},       {"Mobile", "c6"},  {"Email", "c7"},    {"TINNo", "C8"},
                                           {"CSTNo", "C9"},       {"DLNo1", "C10"},  {"DLNo2", "C11"},   {"SubName", "C12"},
                                           {"DealsIn", "C13"},    {"Stockist", "M1"}};
                for (const auto& h : header)
                    copy(*company, h[0], h[1]);
            }
            printing->Update();
        }
        // Committed before the viewer opens, so the report finds the new rows.
        tx.Commit();
    }
    session().ReportNumber = 1001;
    session().ExternalReportFile = QStringLiteral("Labels.rpt");
    session().ExternalReportTable = QStringLiteral("Printing");
    ShowReportViewer();
}

} // namespace palvo
