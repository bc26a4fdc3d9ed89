// The outstanding analysis' prints, party slips and balance text messages.
// Each fills its staging table or queue as one change; nothing is shown or
// started after a fill that failed, and the total and as-on date staged are
// those of the view's own last build.

#include "books/frmOutstanding.h"

#include "books/TrialSupport.h"

#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modRecordFields.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/Errors.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/Report.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Programs.h"
#include "platform/sys/Settings.h"
#include "platform/vb/vb.h"
#include "reports/ReportDesigns.h"

#include <QDir>
#include <QFrame>
#include <QLineEdit>

#include <set>

namespace palvo {

using controls::ZeroDave;
using namespace vb;
using trial::StagedRow;

namespace {

// The account fields a slip carries, and where.
const char* const kSlipFields[][2] = {
    {"T2", "Address"},   {"T3", "Address2"},      {"T4", "City"},           {"T5", "State"},
    {"T6", "Phone"},     {"T7", "Mobile"},        {"T8", "ContactPerson"},  {"T9", "Email"},
    {"T10", "TINNo"},    {"T11", "ITPAN"},        {"T12", "CSTNo"},         {"T13", "DLNo1"},
    {"T14", "DLNo2"},    {"T15", "CreditLimit"},  {"T18", "CreditDaysSale"}, {"T19", "CreditDaysPurchase"},
    {"T20", "PrintName"},
};

// The title of the receivable and payable prints and of every slip.
QString balanceTitle(frmOutstanding::View v)
{
    // The two payable views are the tested case, so slips made from a standard or classical
    // register carry the receivable title as well.
    return v == frmOutstanding::PayableGrouped || v == frmOutstanding::PayableAlphabetical
               ? QStringLiteral("OUTSTANDING PAYBLE REPORT AS ON ")
               : QStringLiteral("OUTSTANDING RECEIVABLE REPORT AS ON ");
}

// Depends on the order of the View enum: the four register views come last, and NoView (-1) falls
// below them and gives false. A view inserted among them would shift this test and the report
// number chosen in PrintView.
bool isRegister(frmOutstanding::View v) { return v >= frmOutstanding::StandardGrouped; }

QString asOnText(const QDateTime& d) { return FormatValue(d, QStringLiteral("dd-MM-yyyy")).toString(); }

} // namespace

// With no party checked, or with all of them checked, OnlyChecked is false and the whole view
// prints; a partial selection limits the print to the checked rows.
bool frmOutstanding::cmdPrint_Click()
{
    const View v = currentView();
    if (v == NoView)
        return false;
    return PrintView(v, OnlyChecked(grids[v]));
}

// Copies the grid as it stands into staged rows, with the total and date of that view's last
// build, so balances are not recalculated here. An empty grid returns false before a connection is
// required or the staging table is touched.
bool frmOutstanding::PrintView(View v, bool onlyChecked)
{
    ZeroDave* g = grids[v];
    if (g->Rows() == 0)
        return false;
    dao::Database& org = require(connections().OrganisationDatabase);
    const Built& b = built_[v];
    std::vector<StagedRow> rows;
    for (int r = 0; r < g->Rows(); ++r) {
        // Group headers are not singled out here: they print with the full view, and in a partial
        // print they need a check of their own.
        if (onlyChecked && !g->RowChecked(r))
            continue;
        StagedRow row;
        if (isRegister(v)) {
            row.set(QStringLiteral("T16"), QStringLiteral("OUTSTANDING RECEIVABLE REGISTER AS ON "));
            row.set(QStringLiteral("T17"), asOnText(b.asOn) + QStringLiteral(" FOR 7 DAYS BACK"));
            // Cells into T1.., captions into T21.., by name; the template
            // keeps the table's positions.
            for (int j = 0; j <= g->Cols() - 3; ++j) {
                // The last two grid columns are left out. With 12 columns j runs from 0 to 9,
                // filling T1 to T10 with cells and T21 to T30 with captions. Cells stay clear of
                // the title in T16 as long as the grid has at most 17 columns.
                row.set(QStringLiteral("T%1").arg(1 + j), g->CellText(r, j));
                row.set(QStringLiteral("T%1").arg(21 + j), g->ColHeading(j));
            }
        } else {
            row.set(QStringLiteral("T16"), balanceTitle(v));
            row.set(QStringLiteral("T17"), asOnText(b.asOn));
            row.set(QStringLiteral("T1"), g->CellText(r, 0));
            // The same total is repeated on each staged row, as the text kept by the build.
            row.set(QStringLiteral("T2"), b.total);
            row.set(QStringLiteral("T3"), g->CellText(r, 1));
            row.set(QStringLiteral("N1"), Val(g->CellText(r, 2)));
        }
        rows.push_back(std::move(row));
    }
    trial::refillPrinting(org, rows);
    // Tested from the highest view down: ClassicalGrouped (6) gives 40, StandardAlphabetical (5)
    // gives 39, PayableAlphabetical (3) gives 201. The viewer takes no argument, so the number
    // must be set before it opens, and the rows must be staged by then.
    session().ReportNumber = v >= ClassicalGrouped ? 40 : v >= StandardGrouped ? 39 : 201;
    ShowReportViewer();
    return true;
}

bool frmOutstanding::cmdSlips_Click()
{
    const View v = currentView();
    if (v == NoView)
        return false;
    return PrintSlips(v, OnlyChecked(grids[v]));
}

// Makes one slip per party. Name and balance come from the grid, while address, tax and credit
// fields are looked up in the account at the time of printing.
bool frmOutstanding::PrintSlips(View v, bool onlyChecked)
{
    ZeroDave* g = grids[v];
    if (g->Rows() == 0)
        return false;
    dao::Database& org = require(connections().OrganisationDatabase);
    OpenCompanyListDatabase();
    dao::Database& list = require(connections().CompanyListDatabase);
    // The registers hold the balance in the fourth column from the end, index 8 of 12; the
    // receivable and payable views hold it in column 2.
    const int amountColumn = isRegister(v) ? g->Cols() - 4 : 2;
    const Built& b = built_[v];
    std::vector<StagedRow> rows;
    std::set<int> seen;
    for (int r = 0; r < g->Rows(); ++r) {
        if (g->RowGroupHeader(r) || (onlyChecked && !g->RowChecked(r)))
            continue;
        // A classical credit row carries no balance: no slip of its own.
        if (g->RowTag(r).isEmpty() || !seen.insert(g->RowData(r)).second)
            continue;
        StagedRow row;
        row.set(QStringLiteral("T16"), balanceTitle(v));
        row.set(QStringLiteral("T17"), asOnText(b.asOn));
        row.set(QStringLiteral("T1"), g->CellText(r, 0));
        row.set(QStringLiteral("N1"), Val(g->CellText(r, amountColumn)));
        // RowData is the account's key. The pairs in kSlipFields leave out T1, T16 and T17, which
        // are filled above.
        for (const auto& [column, field] : kSlipFields)
            row.set(QString::fromLatin1(column), CStr(GetAccountField(double(g->RowData(r)), QString::fromLatin1(field))));
        rows.push_back(std::move(row));
    }
    trial::refillPrinting(list, rows, org);
    // The slips bypass ReportNumber and the shared viewer. The data set is read back from the
    // list's Printing table, so the refill has to come first.
    const report::Design design = loadReportFile(QStringLiteral("Slips.rpt"));
    report::run(design, std::make_shared<const report::DataSet>(report::readStagingTable(list, QStringLiteral("Printing"))),
                report::Destination::Preview);
    return true;
}

void frmOutstanding::cmdSMS_Click()
{
    if (fraSMS->isHidden()) {
        cmdSMS->setGradientColor(0xFFC0FF);
        fraSMS->show();
    } else {
        cmdSMS->setGradientColor(0xF3F3ED);
        fraSMS->hide();
    }
}

void frmOutstanding::cmdSendSMS_Click()
{
    const View v = currentView();
    if (v == NoView)
        return;
    QueueBalanceMessages(v);
}

QString frmOutstanding::senderProgram()
{
    const QString setting = sys::Setting(QStringLiteral("SmsSender"), QStringLiteral("SMS.exe")).toString();
    // A relative setting is resolved against the program folder, so the result does not depend on
    // the current directory.
    return QDir::isAbsolutePath(setting) ? setting : sys::ProgramFolder() + u'/' + setting;
}

// Unlike the prints and slips, this takes checked rows alone: no check does not mean the whole
// view.
bool frmOutstanding::QueueBalanceMessages(View v)
{
    ZeroDave* g = grids[v];
    if (g->Rows() == 0)
        return false;
    OpenSmsDatabase();
    dao::Database& sms = require(connections().SmsDatabase);
    std::vector<StagedRow> queue;
    std::set<int> seen;
    for (int r = 0; r < g->Rows(); ++r) {
        if (!g->RowChecked(r) || g->RowGroupHeader(r))
            continue;
        // A party gets one message, from the row that carries its balance.
        if (g->RowTag(r).isEmpty() || seen.count(g->RowData(r)))
            continue;
        const QString mobile = CStr(GetAccountField(double(g->RowData(r)), QStringLiteral("Mobile")));
        if (mobile.isEmpty())
            continue;
        seen.insert(g->RowData(r));
        StagedRow row;
        // The balance text is the row's tag, not a cell. A tag X and a typed message M give "Your
        // Account Balance is Rs. X M".
        row.set(QStringLiteral("T1"), QStringLiteral("Your Account Balance is Rs. ") + g->RowTag(r) + u' '
                                           + txtMessage->text());
        row.set(QStringLiteral("T2"), mobile);
        queue.push_back(std::move(row));
    }
    // The sender's settings, copied as they stand; never logged.
    auto options = require(connections().OrganisationDatabase)
                       .OpenRecordset(QStringLiteral("Select OT8, OT9, OT10, OT11, OT12, OM1 From Options"));
    // Raised before the transaction starts, so missing settings leave the previous queue as it
    // was.
    if (options->Eof())
        Raise(dao::jet::NoCurrentRecord, QStringLiteral("No current record."));
    StagedRow settings;
    const char* const from[] = {"OT8", "OT9", "OT10", "OT11", "OT12", "OM1"};
    const char* const to[] = {"T1", "T2", "T3", "T4", "T5", "M1"};
    // The two arrays pair by position, OT8 to T1 through OT12 to T5 and OM1 to M1; a new setting
    // needs an entry in both and a higher loop limit.
    for (int i = 0; i < 6; ++i)
        settings.set(QString::fromLatin1(to[i]), options->Fields(QString::fromLatin1(from[i])).Value());
    {
        // Messages and settings are replaced in one transaction, so that a new queue is not paired
        // with old settings.
        dao::Transaction tx(sms);
        sms.Execute(QStringLiteral("Delete From Printing"));
        for (const StagedRow& r : queue)
            r.insertInto(sms, QStringLiteral("Printing"));
        sms.Execute(QStringLiteral("Delete From Printing2"));
        settings.insertInto(sms, QStringLiteral("Printing2"));
        tx.Commit();
    }
    // Started after the commit because the sender is a separate program that works from the
    // database; started earlier, it could find the previous queue.
    sys::StartProgram(senderProgram());
    return true;
}

} // namespace palvo
