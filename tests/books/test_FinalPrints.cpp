// What the three final accounts stage in Printing for reports 24, 108 and 25:
// pairs of rows side by side, the longer list's tail, the row tests, the
// company header's forms, the layout and date of the last build; and the
// designs rendered to PDF.

#include "FinalFixture.h"

#include "books/BookText.h"
#include "platform/report/RecordsetSource.h"
#include "platform/vb/vb.h"
#include "platform/report/Report.h"

#include <QProcess>

namespace palvo::test::books {
namespace {

// Each test builds a final accounts window, clicks its print button, then checks three results in
// turn: the report number the viewer stub received, the rows left in Printing, and the text of the
// design rendered from those rows. The PDF checks read the same table, so they depend on the print
// before them. Every print replaces the staged rows, so a later print in the same test compares
// against its own rows alone.
class FinalPrints : public FinalTest {
protected:
    void SetUp() override
    {
        FinalTest::SetUp();
        db().Execute(QStringLiteral("Update Company Set TINNo = 'T-1', Email = 'office@stmarks.example'"));
        // A row from an earlier print. It must survive a print that is refused, and be gone after
        // one that succeeds, since the row lists are compared whole.
        db().Execute(QStringLiteral("Insert Into Printing (T1) Values ('earlier')"));
    }

    // The qualification is needed: inside the class the member's name hides the free function of
    // the same name.
    QString pdfText(const QString& design) { return books::pdfText(design, db(), programFolder.path()); }
};

// Stands for a Null field in what printing() returns, which keeps a side with no row apart from a
// row whose column holds an empty string.
const QString N = QStringLiteral("<null>");

TEST_F(FinalPrints, ThePlainBalanceSheetPairsItsNonZeroRowsUnderTheLastBuild)
{
    auto* w = dynamic_cast<frmBalanceSheet*>(forms::FormRegistry::instance().openForm(QStringLiteral("frmBalanceSheet")));
    // Nothing built: nothing printed.
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::opened(), 0);
    EXPECT_EQ(printing(db(), {"T1"}), (QList<QStringList>{{"earlier"}}));

    // One more liability row than assets: a tail row without the header.
    db().Execute(QStringLiteral("Update Account Set OpBal = 510 Where AccountID = 2"));
    w = balanceSheet(false, false);
    // The last expected row below tests the tail only if the liabilities are longer by exactly
    // one.
    ASSERT_EQ(w->LV2->rowCount(), w->lv1->rowCount() + 1);
    // Ticking Expand and a new date after the build change nothing printed.
    w->chkExpand->setValue(forms::vbChecked);
    w->dtpToDate->setValue(day(2024, 12, 31));
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::opened(), 1);
    EXPECT_EQ(ViewerStub::shown(), 24);
    const QString t = QStringLiteral("BALANCE SHEET AS ON 31-03-2025");
    // Joins one asset pair and one liability pair in the order of the fields read below: title,
    // both sides, the two totals, then the company fields.
    const auto row = [&](QStringList a, QStringList b) {
        return QStringList{t} + a + b + QStringList{"12050.50", "12050.50", "St Mark's", "T-1", N};
    };
    const QStringList none{N, N};
    // Rows pair by their position in the two lists, and a zero row leaves its side Null instead of
    // letting later rows move up: Fixed Assets and Loans (Liability) therefore stand alone. Both
    // sides add up to 12050.50, the liabilities as 500 + 3000 + 6240.50 + 300 + 2000 + 10.
    EXPECT_EQ(printing(db(), {"T16", "T1", "T3", "T4", "T5", "T6", "T7", "c1", "C8", "C10"}),
              (QList<QStringList>{row({"Current Assets", "4620.09"}, {"Capital", "500.00"}),
                                  row({"Fixed Assets", "5000.00"}, none),
                                  row(none, {"Loans (Liability)", "3000.00"}),
                                  row({"Sundry Debtors", "1500.00"}, none),
                                  row({"Advance To Suppliers", "120.40"}, {"Net Profit for the Period", "6240.50"}),
                                  row({"Suspense", "10.01"}, {"Advance From Customers", "300.00"}),
                                  row({"Closing Stock", "800.00"}, {"Sundry Creditors", "2000.00"}),
                                  QStringList{t, N, N, "Difference in Opening Bal.", "10.00", "12050.50", "12050.50", N, N, N}}));
    EXPECT_EQ(printing(db(), {"T2", "T8", "c4", "c7"}).first(), (QStringList{N, N, "Pune", "office@stmarks.example"}));

    // The design shows the two equal totals, grouped as the profit and loss
    // account shows its amounts.
    const QString text = pdfText(QStringLiteral("crtBalanceSheet.json"));
    EXPECT_TRUE(text.contains(QStringLiteral("BALANCE SHEET AS ON 31-03-2025"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("12,050.50")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("in Opening Bal.")));
}

TEST_F(FinalPrints, TheExpandedBalanceSheetPrintsTheAccountRowsAndTheShortHeader)
{
    frmBalanceSheet* w = balanceSheet(true, true);
    // A plain build's print after unticking would still be this expanded one.
    w->chkExpand->setValue(forms::vbUnchecked);
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::shown(), 108);
    // Three columns a side: name, Amount, total. The liability side takes them from T4, T8 and T5,
    // so T8 sits between the other two here.
    const QList<QStringList> staged = printing(db(), {"T1", "T2", "T3", "T4", "T8", "T5", "c1", "C8", "C10"});
    // "0.00" group rows are left out; account rows, with an empty Amount, always print.
    EXPECT_EQ(staged.first(), (QStringList{"Current Assets", "", "4620.09", "Capital", "", "6750.50", "St Mark's", "T-1", N}));
    EXPECT_EQ(staged[1], (QStringList{"      Cash", "4620.09", "", "      Capital A", "4050.30", "", "St Mark's", "T-1", N}));
    EXPECT_EQ(staged[2], (QStringList{"Fixed Assets", "", "5000.00", "      Capital B", "2700.20", "", "St Mark's", "T-1", N}));
    // A side whose Amount reads "0.00" stays empty.
    EXPECT_EQ(staged[3], (QStringList{"      Building", "5000.00", "", N, N, N, "St Mark's", "T-1", N}));
    EXPECT_EQ(staged[4], (QStringList{N, N, N, "Loans (Liability)", "", "3000.00", "St Mark's", "T-1", N}));
    // Indexes 2 and 5 are the total columns T3 and T5. The loop also covers the rows not compared
    // one by one above.
    for (const QStringList& r : staged) {
        EXPECT_NE(r[2], QStringLiteral("0.00"));
        EXPECT_NE(r[5], QStringLiteral("0.00"));
    }
    const QString text = pdfText(QStringLiteral("crtBalanceSheetExpanded.json"));
    // Val stops reading at a comma, so this needs the total box to hold its amount ungrouped;
    // indianAmount then adds the grouping the design shows.
    EXPECT_EQ(text.count(palvo::books::indianAmount(palvo::books::toPaise(vb::Val(w->txtAssetsTotal->text())))), 2) << text.toStdString();
    // The count of two above holds only because both sides have the same total.
    EXPECT_EQ(w->txtAssetsTotal->text(), w->txtLiabilitiesTotal->text());
}

TEST_F(FinalPrints, TheProfitAndLossAndTradingAccountsPrintEveryRowUnderOneNumber)
{
    account(217, "Interest", 27);
    // Posted before the window is shown, because showAt builds the account. The extra income row
    // makes that list one longer than the expenses.
    write().voucher(20, day(2025, 2, 1), QStringLiteral("Journal"), {{1, "Cash", "D", 49.70}, {217, "Interest", "C", 49.70}});
    auto* pl = FinalAccountWindow::showAt(QStringLiteral("frmProfitLoss"), day(2025, 3, 31));
    // The date is changed after the build, so the title must still carry 31-03-2025.
    pl->dtpToDate->setValue(day(2025, 1, 1));
    pl->cmdPrint->click();
    EXPECT_EQ(ViewerStub::shown(), 25);
    const QString t = QStringLiteral("PROFIT & LOSS A/C AS ON 31-03-2025");
    const QStringList totals{"6,550.45", "6,550.45", "St Mark's", "T-1"};
    // Here the longer list is the left one, and its tail row keeps the company fields. The totals
    // repeat on each row: 5,800.45 + 700.30 + 49.70 = 6,550.45 = 250.25 + 6,300.20.
    EXPECT_EQ(printing(db(), {"T16", "T1", "T3", "T4", "T5", "T6", "T7", "c1", "C8"}),
              (QList<QStringList>{QStringList{t, "Gross Profit for the Period", "5,800.45", "Bank Charges", "250.25"} + totals,
                                  QStringList{t, "Donations", "700.30", "Net Profit for the Period", "6,300.20"} + totals,
                                  QStringList{t, "Interest", "49.70", N, N} + totals}));
    const QString text = pdfText(QStringLiteral("crtProfitLoss.json"));
    EXPECT_TRUE(text.contains(t)) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("6,550.45")), 2) << text.toStdString();

    auto* trading = FinalAccountWindow::showAt(QStringLiteral("frmTradingAccount"), day(2025, 3, 31));
    trading->cmdPrint->click();
    EXPECT_EQ(ViewerStub::shown(), 25);
    const QString tt = QStringLiteral("TRADING A/C AS ON 31-03-2025");
    const QStringList tradingTotals{"12,300.55", "12,300.55"};
    // The longer list is now the right one, so the tail row has the title and totals but Null
    // company fields. Sides: 11,500.55 + 800 = 500 + 6,000.10 + 5,800.45 = 12,300.55.
    EXPECT_EQ(printing(db(), {"T16", "T1", "T3", "T4", "T5", "T6", "T7", "c1", "C8"}),
              (QList<QStringList>{QStringList{tt, "Sales", "11,500.55", "Opening Stock", "500.00"} + tradingTotals + QStringList{"St Mark's", "T-1"},
                                  QStringList{tt, "Closing Stock", "800.00", "Purchases", "6,000.10"} + tradingTotals + QStringList{"St Mark's", "T-1"},
                                  QStringList{tt, N, N, "Gross Profit for the Period", "5,800.45"} + tradingTotals + QStringList{N, N}}));

    // An empty income list prints nothing; a company without its row stages nothing.
    trading->LV2->clearRows();
    const int before = ViewerStub::opened();
    trading->cmdPrint->click();
    EXPECT_EQ(ViewerStub::opened(), before);
    db().Execute(QStringLiteral("Delete From Company"));
    boxes.answer(vb::vbOK);
    // Printed from the profit and loss window because the trading window's income list is now
    // empty, and its print would stop before the missing company row mattered.
    pl->cmdPrint->click();
    EXPECT_EQ(ViewerStub::opened(), before);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021")));
    EXPECT_EQ(printing(db(), {"T16"}).size(), 3);
}

} // namespace
} // namespace palvo::test::books
