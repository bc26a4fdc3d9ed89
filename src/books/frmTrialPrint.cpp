// The trial balance's prints: each copies what its view's last build shows,
// line by line, into Printing (one change) and shows report 8, 127, 197, 198
// or 226. Nothing is computed again.

#include "books/TrialSupport.h"
#include "books/frmTrial.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowReportViewer.h"
#include "grid/ZeroDave.h"
#include "platform/forms/Guard.h"
#include "platform/forms/ListView.h"
#include "platform/vb/vb.h"

#include <QLineEdit>

namespace palvo {

using controls::ZeroDave;
using namespace vb;
using namespace trial;

// One body serves four views. The View value indexes the three arrays below, so it must be one of
// the four grid views, and those must number 0 to 3 in the order the arrays list them. A new view
// or a changed order would pair a grid with another view's totals.
void frmTrial::printGrid(View v, const QString& title)
{
    forms::guard(this, [&] {
        const bool grouped = v == ClosingGrouped || v == OpeningGrouped;
        ZeroDave* const grids[] = {GridClosingGrouped, GridClosingAlphabetical, GridOpeningGrouped,
                                   GridOpeningAlphabetical};
        QLineEdit* const debit[] = {txtTotalDr, txtTotalDr1, txtTotalDr2, txtTotalDr3};
        QLineEdit* const credit[] = {txtTotalCr, txtTotalCr1, txtTotalCr2, txtTotalCr3};
        ZeroDave* g = grids[v];
        // Leaving here comes before refillPrinting, so an empty view neither touches Printing nor
        // opens the viewer.
        if (g->Rows() == 0)
            return;
        std::vector<StagedRow> rows;
        for (int r = 0; r < g->Rows(); ++r) {
            // Group headings are not staged as rows. The grouped print gets its group from column
            // 5 of each detail row instead, put into T4 below.
            if (g->RowGroupHeader(r))
                continue;
            StagedRow row;
            row.set(QStringLiteral("T17"), title);
            row.set(QStringLiteral("T1"), g->CellText(r, 0));
            row.set(QStringLiteral("T2"), g->CellText(r, 1));
            row.set(QStringLiteral("T3"), g->CellText(r, 2));
            row.set(QStringLiteral("T4"), grouped ? g->CellText(r, 5) : QString());
            // N2 and N3 hold the same cells as T2 and T3, but as numbers. Val stops at the first
            // character that can't belong to a number, so the cells must carry no grouping commas:
            // "1250.50" gives 1250.5, while "1,250.50" would give 1.
            row.set(QStringLiteral("N2"), Val(g->CellText(r, 1)));
            row.set(QStringLiteral("N3"), Val(g->CellText(r, 2)));
            if (!grouped)
                row.set(QStringLiteral("N4"), 0.0);
            // The totals are the text boxes' text as it stands, repeated on every row rather than
            // summed from the rows.
            row.set(QStringLiteral("T11"), debit[v]->text());
            row.set(QStringLiteral("T12"), credit[v]->text());
            rows.push_back(std::move(row));
        }
        refillPrinting(require(connections().OrganisationDatabase), rows);
        // ShowReportViewer takes no arguments, so the report is chosen through the session. The
        // rows and the number must both be in place before it is called.
        session().ReportNumber = grouped ? 226 : 8;
        ShowReportViewer();
    });
}

void frmTrial::PrintClosingGrouped(const QString& title) { printGrid(ClosingGrouped, title); }
void frmTrial::PrintClosingAlphabetical(const QString& title) { printGrid(ClosingAlphabetical, title); }
void frmTrial::PrintOpeningGrouped(const QString& title) { printGrid(OpeningGrouped, title); }
void frmTrial::PrintOpeningAlphabetical(const QString& title) { printGrid(OpeningAlphabetical, title); }

void frmTrial::PrintSummary(bool grouped)
{
    forms::guard(this, [&] {
        if (lv1->ListItemsCount() == 0)
            return;
        const QString title = printTitle(Summary);
        std::vector<StagedRow> rows;
        // List items count from 1, unlike the grid rows above, which count from 0.
        for (int i = 1; i <= lv1->ListItemsCount(); ++i) {
            const forms::ListItem item = lv1->ListItems(i);
            StagedRow row;
            row.set(QStringLiteral("T17"), title);
            row.set(QStringLiteral("T1"), item.SubItems(1));
            row.set(QStringLiteral("T2"), item.SubItems(2));
            row.set(QStringLiteral("T3"), item.SubItems(9));
            // The line's position goes in as a number, so the list's order can be told from the
            // stored rows.
            row.set(QStringLiteral("N1"), double(i));
            // Each number comes from the sub-item one further on: N2 reads sub-item 3 and N7 reads
            // sub-item 8. Sub-item 9 is text and has already gone into T3.
            for (int n = 2; n <= 7; ++n)
                row.set(QStringLiteral("N%1").arg(n), Val(item.SubItems(n + 1)));
            rows.push_back(std::move(row));
        }
        refillPrinting(require(connections().OrganisationDatabase), rows);
        // The flag picks only the report; the staged rows are the same for both.
        session().ReportNumber = grouped ? 198 : 197;
        ShowReportViewer();
    });
}

// A view other than ConsolidatedGrouped is taken as the alphabetical one.
void frmTrial::printConsolidated(View v, const QString& title)
{
    forms::guard(this, [&] {
        const bool grouped = v == ConsolidatedGrouped;
        forms::ListView* list = grouped ? lvConsolidatedGrouped : lvConsolidatedAlphabetical;
        if (list->ListItemsCount() == 0)
            return;
        // The order here fixes the fields: opening debit, opening credit, closing debit and
        // closing credit land in T11 to T14.
        QLineEdit* const totals[] = {grouped ? txtOpDebit1 : txtOpDebit2, grouped ? txtOpCredit1 : txtOpCredit2,
                                     grouped ? txtClDebit1 : txtClDebit2, grouped ? txtClCredit1 : txtClCredit2};
        std::vector<StagedRow> rows;
        for (int i = 1; i <= list->ListItemsCount(); ++i) {
            const forms::ListItem item = list->ListItems(i);
            StagedRow row;
            row.set(QStringLiteral("T17"), title);
            // All six columns go in as text, and no N field is set for this report.
            for (int c = 1; c <= 6; ++c)
                row.set(QStringLiteral("T%1").arg(c), item.SubItems(c));
            for (int t = 0; t < 4; ++t)
                row.set(QStringLiteral("T%1").arg(11 + t), totals[t]->text());
            rows.push_back(std::move(row));
        }
        refillPrinting(require(connections().OrganisationDatabase), rows);
        session().ReportNumber = 127;
        ShowReportViewer();
    });
}

void frmTrial::PrintConsolidatedGrouped(const QString& title) { printConsolidated(ConsolidatedGrouped, title); }
void frmTrial::PrintConsolidatedAlphabetical(const QString& title)
{
    printConsolidated(ConsolidatedAlphabetical, title);
}

} // namespace palvo
