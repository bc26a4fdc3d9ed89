// The log book's prints: a view's rows, as its list shows them, staged in
// Printing with a title, the period, the view's totals and the letterhead,
// for the account and period the list was built for.

#include "books/InterestJournal.h"
#include "books/LogBookText.h"
#include "books/StagedRows.h"
#include "books/frmLogBook.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "common/modNarration.h"
#include "platform/dao/dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ModelListView.h"
#include "platform/vb/NoCurrentRecord.h"

#include <QLabel>
#include <QLineEdit>

namespace palvo {

using namespace logbook;
using books::StagedRow;
using books::TaxLines;
using books::append;
using books::letterhead;

// The frame every print shares: nothing for an empty list; the rows staged
// as one change; the report of `number`.
static void stagePrint(frmLogBook* w, const books::RowSource& rows, double number)
{
    // The rows and the report number are in place before the viewer opens. If staging throws, the
    // number keeps its former value and no viewer is shown.
    books::restage(require(connections().OrganisationDatabase), QStringLiteral("Printing"), rows);
    session().ReportNumber = number;
    ShowReportViewer();
    Q_UNUSED(w);
}

// Prints the ledger list lv1. Unlike the other prints it builds no rows of its own:
// ledgerPrintRows reads the list and hands each row to the sink it is given.
void frmLogBook::PrintLogBookLedger()
{
    if (lv1->ListItemsCount() == 0)
        return;
    forms::guard(this, [&] {
        // Account, name and dates come from the stored build and not from the form's controls, so
        // changing the selection without rebuilding does not put a new heading over old rows.
        const Build& b = builds_[Ledger];
        const books::LedgerPrintTotals totals{txtTotalDr->text(), txtTotalCr->text(), txtBalance->text(), txtOpBal->text()};
        // This lambda only describes how to produce the rows; nothing is read until it is called
        // through stagePrint. It holds b and totals by reference, so it must not be kept beyond
        // this block.
        const books::RowSource rows = [&](const books::RowSink& put) {
            books::ledgerPrintRows(require(connections().OrganisationDatabase), lv1, b.account, b.accountName, b.from,
                                   b.to, totals, put);
        };
        stagePrint(this, rows, 10);
    });
}

// Prints the statement list lv2, with the item details if the user wants them. Title, period,
// totals and letterhead are repeated on each staged row, so any single row of Printing carries the
// whole frame.
void frmLogBook::PrintLogBookStatement()
{
    const int n = lv2->ListItemsCount();
    if (n == 0)
        return;
    // Asked once, after the check for an empty list and before any database work. Any answer but
    // Yes prints the rows without columns 4, 5 and 10.
    const bool items = forms::dialogs().MsgBox(QStringLiteral("Do you wish to print Item details also..?"),
                                               vb::vbYesNo | vb::vbQuestion, QStringLiteral("Print Item Details....?")) ==
                       vb::vbYes;
    forms::guard(this, [&] {
        dao::Database& db = require(connections().OrganisationDatabase);
        const Build& b = builds_[Statement];
        auto account = db.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {b.account});
        // City and phone are needed for the title, so a missing account stops the print before
        // anything is staged.
        if (account->Eof())
            vb::RaiseNoCurrentRecord(QStringLiteral("account %1 of the statement").arg(vb::CStr(b.account)));
        const QString title = QStringLiteral("Account Statement of ") + b.accountName + QLatin1Char(' ') +
                              text(account->Fields(QStringLiteral("City")).Value()) + QLatin1Char(' ') +
                              text(account->Fields(QStringLiteral("Phone")).Value());
        const QString period = QStringLiteral("From: ") + dmy(b.from) + QStringLiteral(" To ") + dmy(b.to);
        // Read once and copied into every row below, which saves a read per row.
        const StagedRow head = letterhead(db, TaxLines::Prefixed);
        std::vector<StagedRow> rows;
        for (int i = 0; i < n; ++i) {
            StagedRow r;
            r.set(QStringLiteral("T16"), title);
            r.set(QStringLiteral("T17"), period);
            r.set(QStringLiteral("N1"), double(i + 1));
            // The two arrays are read in step: list column 6 goes to T4, 7 to T5 and 8 to T7. T6
            // is passed over, and columns 4, 5 and 10 are dealt with below because they depend on
            // the answer above. A new column needs an entry in both arrays and a higher loop
            // limit.
            const int columns[] = {1, 2, 3, 6, 7, 8, 9};
            const char* targets[] = {"T1", "T2", "T3", "T4", "T5", "T7", "T8"};
            for (int c = 0; c < 7; ++c)
                r.set(QLatin1String(targets[c]), lv2->text(i, columns[c]));
            // Column 4 decides for both fields: where it is empty, M6 and M7 are both left unset,
            // whatever column 5 holds.
            if (items && !lv2->text(i, 4).isEmpty()) {
                r.set(QStringLiteral("M6"), lv2->text(i, 4));
                r.set(QStringLiteral("M7"), lv2->text(i, 5));
            }
            if (items && !lv2->text(i, 10).isEmpty())
                r.set(QStringLiteral("T9"), lv2->text(i, 10));
            r.set(QStringLiteral("T10"), txtTotalDr2->text());
            r.set(QStringLiteral("T11"), txtTotalCr2->text());
            r.set(QStringLiteral("T12"), txtBalance2->text());
            r.set(QStringLiteral("T13"), txtTotalCash->text());
            append(r, head);
            rows.push_back(std::move(r));
        }
        stagePrint(this, books::rowsOf(rows), 15);
    });
}

// Prints the handy ledger list lv3 in the same way as the statement, but with no question to the
// user and with the opening balance among the repeated totals.
void frmLogBook::PrintLogBookHandyLedger()
{
    const int n = lv3->ListItemsCount();
    if (n == 0)
        return;
    forms::guard(this, [&] {
        dao::Database& db = require(connections().OrganisationDatabase);
        const Build& b = builds_[HandyLedger];
        const StagedRow head = letterhead(db, TaxLines::Bare);
        std::vector<StagedRow> rows;
        for (int i = 0; i < n; ++i) {
            StagedRow r;
            // The heading is split over two fields: T16 ends in " From " and T17 goes on with the
            // dates, so the two read as one sentence only when placed side by side.
            r.set(QStringLiteral("T16"), QStringLiteral("Account of ") + b.accountName + QStringLiteral(" From "));
            r.set(QStringLiteral("T17"), dmy(b.from) + QStringLiteral(" To ") + dmy(b.to));
            // List columns 0 to 4 go to these fields in turn, so column 1 lands in T3 and column 4
            // in T7; T2 and T6 are not set here.
            const char* targets[] = {"T1", "T3", "T4", "T5", "T7"};
            for (int c = 0; c < 5; ++c)
                r.set(QLatin1String(targets[c]), lv3->text(i, c));
            r.set(QStringLiteral("T11"), txtOpBal3->text());
            r.set(QStringLiteral("T12"), txtTotalDr3->text());
            r.set(QStringLiteral("T13"), txtTotalCr3->text());
            r.set(QStringLiteral("T14"), txtBalance3->text());
            append(r, head);
            rows.push_back(std::move(r));
        }
        stagePrint(this, books::rowsOf(rows), 122);
    });
}

// Prints the monthly summary list lv6. The heading names the account but no period, and the column
// captions travel with the rows.
void frmLogBook::PrintLogBookMonthlySummary()
{
    const int n = lv6->ListItemsCount();
    if (n == 0)
        return;
    forms::guard(this, [&] {
        dao::Database& db = require(connections().OrganisationDatabase);
        const StagedRow head = letterhead(db, TaxLines::Bare);
        std::vector<StagedRow> rows;
        for (int i = 0; i < n; ++i) {
            StagedRow r;
            r.set(QStringLiteral("T16"), QStringLiteral("Monthly Summary of ") + builds_[MonthlySummary].accountName);
            // Columns count from 0 and fields from 1, so column 0 goes to T1 and column 3 to T4.
            for (int c = 0; c < 4; ++c)
                r.set(QStringLiteral("T%1").arg(c + 1), lv6->text(i, c));
            // The captions fill T23 to T26, in the same order as the values in T1 to T4.
            const char* captions[] = {"Month", "Debit", "Credit", "Balance"};
            for (int c = 0; c < 4; ++c)
                r.set(QStringLiteral("T%1").arg(23 + c), QString::fromLatin1(captions[c]));
            append(r, head);
            rows.push_back(std::move(r));
        }
        stagePrint(this, books::rowsOf(rows), 22);
    });
}

// Prints the interest list lv7, leaving out unticked rows where that applies. The list supplies
// only the row count and the ticks; the figures come from InterestRows.
void frmLogBook::PrintLogBookInterest()
{
    const bool skip = books::skipUntickedInPrint(lv7);
    if (lv7->ListItemsCount() == 0)
        return;
    forms::guard(this, [&] {
        dao::Database& db = require(connections().OrganisationDatabase);
        const Build& b = builds_[Interest];
        // Starts without fields and stays so unless the Options row has PrintCompanyName set to Y,
        // in which case the rows below carry the letterhead.
        StagedRow head;
        {
            auto options = db.OpenRecordset(QStringLiteral("Select * From Options"));
            if (options->Eof())
                vb::RaiseNoCurrentRecord(QStringLiteral("the Options row"));
            if (isKind(options->Fields(QStringLiteral("PrintCompanyName")).Value(), {"Y"}))
                head = letterhead(db, TaxLines::Bare);
        }
        // The rates the rows were worked out at.
        const QString dr = interestRateTexts_.first, cr = interestRateTexts_.second;
        std::vector<StagedRow> rows;
        for (int i = 0; i < lv7->ListItemsCount(); ++i) {
            if (skip && !lv7->Checked(i))
                continue;
            // One index serves the list and InterestRows, so the two must have the same length and
            // order. Sorting or removing rows in only one of them would pair a tick with another
            // row's figures.
            const interest::SimpleRow& item = InterestRows[size_t(i)];
            StagedRow r;
            r.set(QStringLiteral("T16"), QStringLiteral("Interest Report of ") + b.accountName + QStringLiteral(" From "));
            r.set(QStringLiteral("T17"), dmy(b.from) + QStringLiteral(" To ") + dmy(b.to));
            const char* captions[] = {"Date", "Type", "Account", "Dr. Amount", "Cr. Amount", "Days"};
            // These six captions fill T23 to T28; the two interest captions follow in T29 and T30
            // because they include the rates.
            for (int c = 0; c < 6; ++c)
                r.set(QStringLiteral("T%1").arg(23 + c), QString::fromLatin1(captions[c]));
            r.set(QStringLiteral("T29"), QStringLiteral("Dr. Int. @ ") + dr + QStringLiteral(" % p.a."));
            r.set(QStringLiteral("T30"), QStringLiteral("Cr. Int. @ ") + cr + QStringLiteral(" % p.a."));
            // The yearly rate is shown per month as well: a text of "18" gives "1.5 %".
            r.set(QStringLiteral("T18"), vb::CStr(vb::Val(dr) / 12) + QStringLiteral(" %"));
            r.set(QStringLiteral("T19"), vb::CStr(vb::Val(cr) / 12) + QStringLiteral(" %"));
            r.set(QStringLiteral("T1"), item.date);
            r.set(QStringLiteral("T2"), item.type);
            // N1 holds the voucher's ID here, whereas the statement puts a running number in that
            // field.
            r.set(QStringLiteral("N1"), vb::Val(item.voucherId));
            r.set(QStringLiteral("T3"), item.name);
            r.set(QStringLiteral("T4"), item.debit);
            r.set(QStringLiteral("T5"), item.credit);
            r.set(QStringLiteral("T6"), item.days);
            r.set(QStringLiteral("T7"), item.drInterest);
            r.set(QStringLiteral("T8"), item.crInterest);
            r.set(QStringLiteral("T11"), txtTotalDr7->text());
            r.set(QStringLiteral("T12"), txtTotalCr7->text());
            r.set(QStringLiteral("T13"), txtIntDr->text());
            r.set(QStringLiteral("T14"), txtIntCr->text());
            r.set(QStringLiteral("T15"), QStringLiteral("Net Interst : ") + txtNetInterest->text());
            append(r, head);
            rows.push_back(std::move(r));
        }
        stagePrint(this, books::rowsOf(rows), 48);
    });
}

// The two bill-wise logs print alike: the list's columns from 5 on as T4
// onwards, the balance after them. The plain log numbers its lines by its
// column 4, the interest log by their places.
static void printBillWise(frmLogBook* w, forms::ModelListView* lv, const QString& accountName, const QDateTime& from,
                          const QDateTime& to, int lastColumn, bool numberByPlace, const QString& balance,
                          double report)
{
    // Each caller passes its own list, build and last column, and everything else is shared, so a
    // change here affects both bill-wise reports.
    const int n = lv->ListItemsCount();
    if (n == 0)
        return;
    forms::guard(w, [&] {
        dao::Database& db = require(connections().OrganisationDatabase);
        const StagedRow head = letterhead(db, TaxLines::Bare);
        std::vector<StagedRow> rows;
        for (int i = 0; i < n; ++i) {
            StagedRow r;
            r.set(QStringLiteral("T16"), QStringLiteral("BILL WISE LOG OF ") + accountName + QStringLiteral(" From "));
            r.set(QStringLiteral("T17"), dmy(from) + QStringLiteral(" To ") + dmy(to));
            r.set(QStringLiteral("T1"), lv->text(i, 1));
            r.set(QStringLiteral("T2"), lv->text(i, 2));
            r.set(QStringLiteral("T3"), lv->text(i, 3));
            // By place, the first row gets 1 and the next 2; otherwise the number is read from the
            // text in column 4.
            r.set(QStringLiteral("N1"), numberByPlace ? double(i + 1) : vb::Val(lv->text(i, 4)));
            // The target is one less than the column because column 4 has gone to N1 or is not
            // used. With a last column of 10, columns 5 to 10 fill T4 to T9.
            for (int c = 5; c <= lastColumn; ++c)
                r.set(QStringLiteral("T%1").arg(c - 1), lv->text(i, c));
            // The balance takes the next free field: T10 for a last column of 10, T12 for 12. A
            // last column of 16 or more would run into the heading in T16 and T17.
            r.set(QStringLiteral("T%1").arg(lastColumn), balance);
            append(r, head);
            rows.push_back(std::move(r));
        }
        stagePrint(w, books::rowsOf(rows), report);
    });
}

void frmLogBook::PrintLogBookBillWise()
{
    // The plain bill-wise log keeps its build at index ViewCount, so builds_ needs at least one
    // entry more than ViewCount.
    const Build& b = builds_[ViewCount];
    printBillWise(this, lv15, b.accountName, b.from, b.to, 10, false, lblBalance15->text(), 27);
}

void frmLogBook::PrintLogBookBillWiseInterest()
{
    const Build& b = builds_[BillWise];
    // Here the rows are numbered by place, so the list's column 4 is not printed. The last column,
    // 12, has to match the list's layout, as it also decides where the balance goes.
    printBillWise(this, lv4, b.accountName, b.from, b.to, 12, true, lblBalance->text(), 238);
}

} // namespace palvo
