/*
 * Turns a voucher open in a modify window into rows of the Printing table and opens the report on
 * them. The caption picks an entry of kAdviceKinds, whose side decides which lines are printed,
 * one row each. Accounts and letterhead are read from the organisation database, while Printing
 * lies in the company list database, where the transaction runs. PrintVoucherAdvice stages first,
 * then sets the report fields of the session, which must be in place before the viewer is shown.
 */
#include "accounts/modVoucherAdvice.h"

#include "accounts/modVoucher.h"
#include "common/AmountInWords.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/Letterhead.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modRecordFields.h"
#include "platform/dao/dao.h"
#include "platform/forms/ListView.h"
#include "platform/vb/vb.h"

namespace palvo {

namespace {

struct AdviceKind {
    const char* caption;
    const char* side;
    const char* lead;     // T15
    const char* label;    // T17
    const char* title;    // T32
};

// Journal and contra have no entry, so printsAdvice is false for them. The captions are those with
// "MODIFY" at the end, not the captions of voucherKinds.
constexpr AdviceKind kAdviceKinds[] = {
    {"PAYMENT MODIFY", "D", "Please find enclosed herewith a sum of ", "Pmnt No.", "PAYMENT ADVICE"},
    {"RECEIPT MODIFY", "C", "", "Receipt No.", "RECEIPT"},
    {"DEBIT NOTE MODIFY", "D", "We hereby debit your account by a sum of ", "Dr. Note No.", "DEBIT NOTE"},
    {"CREDIT NOTE MODIFY", "C", "We hereby credit your account by a sum of ", "Cr. Note No.", "CREDIT NOTE"},
};

const AdviceKind* adviceKind(const QString& caption)
{
    for (const AdviceKind& k : kAdviceKinds)
        if (caption == QLatin1String(k.caption))
            return &k;
    return nullptr;
}

// Turns Null into an empty text, so that the insert receives a string for each field passed
// through here.
QVariant text(const QVariant& v) { return vb::IsNullOrEmpty(v) ? QVariant(QString()) : QVariant(vb::CStr(v)); }

} // namespace

bool printsAdvice(const QString& caption) { return adviceKind(caption) != nullptr; }

// Returns -1 for a list without lines, otherwise the number of rows staged, which is 0 when no
// line is on the advice's side.
int StageVoucherAdvice(const AdviceSource& v)
{
    OpenCompanyListDatabase();
    // Leaves before the transaction starts, so the rows of an earlier print stay in Printing.
    if (v.lines->ListItemsCount() == 0)
        return -1;
    const AdviceKind* kind = adviceKind(v.caption);
    dao::Database& list = require(connections().CompanyListDatabase);
    dao::Database& org = require(connections().OrganisationDatabase);
    // Emptied and filled at once, so that another print never sees half.
    dao::Transaction tx(list);
    list.Execute(QStringLiteral("Delete From Printing"));
    int staged = 0;
    for (int i = 1; i <= v.lines->ListItemsCount(); ++i) {
        const forms::ListItem line = v.lines->ListItems(i);
        // The test of kind comes first because the comparison reads through it; with an unknown
        // caption every line is skipped, and Printing ends up empty.
        if (!kind || line.SubItems(lines::DC) != QLatin1String(kind->side))
            continue;
        auto account = org.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"),
                                         {numericValue(line.Text())});
        // Values go in by position, so they must be appended in the column order of the insert
        // below. The thirty placeholders take fifteen values built here, from T1 to M7, and
        // fifteen from letterheadValues: ten for the columns letterheadColumnList names, five for
        // C10 to C13 and M1.
        QVariantList row{PrintedAccountName(numericValue(line.Text()))};
        for (const char* f : {"Address", "Address2", "City", "State"})
            row << text(account->Fields(QLatin1String(f)).Value());   // 3021 for an account gone
        account->Close();
        const bool debit = QLatin1String(kind->side) == QLatin1String("D");
        const double amount = numericValue(line.SubItems(debit ? lines::Debit : lines::Credit));
        // Receipts alone fill T11 and T18; the other kinds put empty texts there, which keeps the
        // positions in step.
        const bool receipt = v.caption == QLatin1String("RECEIPT MODIFY");
        row << FormatValue(v.Date, QStringLiteral("dd-mmm-yyyy")).toString() << v.VchNo
            << (receipt ? QStringLiteral("Received With Thanks from : ") : QString())
            << QString::fromLatin1(kind->lead)
            << QStringLiteral("Rs. : ") + FormatValue(amount, QStringLiteral("0.00")).toString()
            << QString::fromLatin1(kind->label)
            << (receipt ? QStringLiteral("Cheques Subject to realisation") : QString())
            << QString::fromLatin1(kind->title) << v.LongNarration << AmountInWords(vb::CStr(amount));
        for (const QVariant& c : letterheadValues(org, NoCompany::Raise,
                                                  {QStringLiteral("DLNo1"), QStringLiteral("DLNo2"), QStringLiteral("SubName"),
                                                   QStringLiteral("DealsIn"), QStringLiteral("Stockist")}))
            row << text(c);
        list.Execute(QStringLiteral("Insert Into Printing (T1, T2, T3, T4, T5, T9, T10, T11, T15, T16, T17, T18, T32,"
                                    " M4, M7, ") +
                         letterheadColumnList() +
                         QStringLiteral(", C10, C11, C12, C13, M1) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                        " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     row);
        ++staged;
    }
    tx.Commit();
    return staged;
}

void PrintVoucherAdvice(const AdviceSource& v)
{
    // Only -1 stops the print: with 0 rows staged the viewer still opens, on an empty table.
    if (StageVoucherAdvice(v) < 0)
        return;
    session().ReportNumber = 1001;
    session().ExternalReportFile = QStringLiteral("Tran.rpt");
    session().ExternalReportTable = QStringLiteral("Printing");
    ShowReportViewer();
}

} // namespace palvo
