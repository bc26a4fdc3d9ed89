// What each book's print stages in Printing, field by field, and the four
// report designs rendered over those rows to PDF and read back as text.

#include "BooksFixture.h"
#include "PageInk.h"

#include "books/frmDayBookDetailed.h"
#include "books/frmDayBookTotal.h"
#include "books/frmPaymentRegister.h"
#include "books/frmPurchaseRegister.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/report/Report.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/DesignFile.h"
#include "platform/report/Layout.h"
#include "reports/ReportDesigns.h"
#include "platform/sys/Folders.h"

#include <QLineEdit>
#include <QProcess>

namespace palvo::test::books {
namespace {

// Every test starts from the same books: receipt 1 (Cash debit and Sales credit of 1234.50, 1 May)
// and payment 2 (Expenses debit and Cash credit of 50, 2 May). The Printing table exists in both
// the company database and the company list, and each gets one row 'earlier'. If that row is gone,
// a print replaced the table's rows; if it is still there, the print left that table alone.
class Printing : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        VoucherWriter w = write();
        w.account(104, QStringLiteral("Sales"), 23);
        w.voucher(1, day(2024, 5, 1), QStringLiteral("Receipt"), {{1, "Cash", "D", 1234.5}, {104, "Sales", "C", 1234.5}},
                  QStringLiteral("Harvest offering"));
        w.voucher(2, day(2024, 5, 2), QStringLiteral("Payment"), {{106, "Expenses", "D", 50}, {1, "Cash", "C", 50}},
                  QStringLiteral("Candles"));
        db().Execute(QStringLiteral("Insert Into Printing (T1) Values ('earlier')"));
        OpenCompanyListDatabase();
        // A fatal check, because list() dereferences this pointer on the next line and in the
        // tests.
        ASSERT_TRUE(connections().CompanyListDatabase);
        list().Execute(QStringLiteral("Insert Into Printing (T1) Values ('earlier')"));
    }
    // Valid only once SetUp has opened the company list.
    dao::Database& list() { return *connections().CompanyListDatabase; }
};

// Covers three rules: printing before a listing stages nothing, a print replaces the table's old
// rows, and the staged period is the one in force when OK was clicked.
TEST_F(Printing, TheDayBookStagesItsLinesAsShownUnderThePeriodOfTheRun)
{
    auto* w = openWindow<frmDayBookTotal>(QStringLiteral("frmDayBookTotal"));
    // Nothing listed: nothing printed.
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::opened(), 0);
    EXPECT_EQ(printing(db(), {"T1"}), (QList<QStringList>{{"earlier"}}));

    w->dtpFromDate->setValue(day(2024, 5, 1));
    w->dtpToDate->setValue(day(2024, 5, 31));
    w->cmdOK->click();
    // A date changed after the run does not reach the print.
    w->dtpFromDate->setValue(day(2024, 4, 1));
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::opened(), 1);
    EXPECT_EQ(ViewerStub::shown(), 9);
    // The order here fixes the order of the expected cells: the period, then the seven cells that
    // differ per line, then the totals, the company and two fields that must stay null.
    const QList<QStringList> rows = printing(db(), {"T16", "T17", "N1", "T1", "T2", "T3", "T4", "T5", "T6", "T11", "T12", "c1", "c4", "T7", "N2"});
    // Wraps the seven varying cells in those repeated on every row. The total 1,284.50 is 1,234.50
    // + 50.00, the same on both sides.
    const auto row = [](QStringList line) {
        return QStringList{"01-05-2024", "31-05-2024"} + line + QStringList{"1,284.50", "1,284.50", "St Mark's", "Pune", "<null>", "<null>"};
    };
    // Each voucher gives two rows with its number in N1, the credit line first. Only the first row
    // carries date, short type and narration; the second leaves them as empty strings, not nulls.
    EXPECT_EQ(rows, (QList<QStringList>{row({"1", "01-05-2024", "Rcpt", "Sales", "", "1,234.50", "Harvest offering"}),
                                        row({"1", "", "", "Cash", "1,234.50", "", ""}),
                                        row({"2", "02-05-2024", "Pmnt", "Cash", "", "50.00", "Candles"}),
                                        row({"2", "", "", "Expenses", "50.00", "", ""})}));

    // Renders whatever the last print left in the table, so it has to follow the click on
    // cmdPrint.
    const QString text = pdfText(QStringLiteral("crtDayBook.json"), db(), programFolder.path());
    for (const char* want : {"St Mark's", "DAY BOOK", "01-05-2024", "31-05-2024", "Harvest", "Candles", "1,234.50", "Expenses", "Total", "1,284.50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

TEST_F(Printing, ARegisterPrintsTheSameReportWithItsOwnPostings)
{
    // Opened under this heading, the payment window lists the receipt: voucher 1 gives both rows
    // and payment 2 is absent, though its date is within the period.
    auto* w = openWindow<frmPaymentRegister>(QStringLiteral("frmPaymentRegister"), QStringLiteral("RECEIPT REGISTER"));
    w->dtpFromDate->setValue(day(2024, 5, 1));
    w->dtpToDate->setValue(day(2024, 5, 31));
    w->cmdOK->click();
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::shown(), 9);
    // T11 is the register's own total, 1,234.50, without the 50.00 that the day book adds for the
    // payment. Unlike the day book, both rows carry the narration.
    EXPECT_EQ(printing(db(), {"N1", "T3", "T6", "T11"}),
              (QList<QStringList>{{"1", "Sales", "Harvest offering", "1,234.50"}, {"1", "Cash", "Harvest offering", "1,234.50"}}));
}

TEST_F(Printing, AFailedPrintLeavesThePreviousRows)
{
    auto* w = openWindow<frmDayBookTotal>(QStringLiteral("frmDayBookTotal"));
    w->dtpFromDate->setValue(day(2024, 5, 1));
    w->cmdOK->click();
    // The row goes after the listing is built, so the listing has lines to print and the failure
    // comes from the print itself.
    db().Execute(QStringLiteral("Delete From Company"));
    // The answer is queued before the click because the message box comes up during it.
    boxes.answer(vb::vbOK);
    w->cmdPrint->click();
    // The engine's text, and what was not there.
    EXPECT_EQ(boxes.last().text, QLatin1String("Info No. : 3021\r\rNo current record.\rMissing: the Company row."));
    // The old row must survive a print that fails, so the table may not be left emptied or half
    // filled.
    EXPECT_EQ(printing(db(), {"T1"}), (QList<QStringList>{{"earlier"}}));
    EXPECT_EQ(ViewerStub::opened(), 0);
}

// Adds to voucher 1 the bill number, discount and item line that the detailed day book can show,
// and builds its listing for 1 May alone, which keeps payment 2 out.
class CumCashPrinting : public Printing {
protected:
    frmDayBookDetailed* build()
    {
        // These edits come before cmdOK, since the listing is built from the tables at that click;
        // later changes would not be in its rows.
        db().Execute(QStringLiteral("Update Voucher Set PurchaseBillNo = 'B-7', SubType = 'Target', MarginDiscountAmount = 5 Where VoucherID = 1"));
        db().Execute(QStringLiteral("Update Tran Set TranType = 'Purchase', SubType = 'Target' Where VoucherID = 1"));
        db().Execute(QStringLiteral("Update Voucher Set TransactionType = 'Purchase' Where VoucherID = 1"));
        db().Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, ItemName, Qty, SelectedPrice, BasicAmount) Values (1, 'Rice', 2, 40, 80)"));
        auto* w = openWindow<frmDayBookDetailed>(QStringLiteral("frmDayBookDetailed"));
        // The boxes too: the pickers take them again as the options panel hides.
        w->txtFromDate->setText(QStringLiteral("01/05/2024"));
        w->txtDate->setText(QStringLiteral("01/05/2024"));
        w->dtpFromDate->setValue(day(2024, 5, 1));
        w->dtpToDate->setValue(day(2024, 5, 1));
        w->chkDailySummary->setValue(0);
        w->cmdOK->click();
        return w;
    }
};

// Prints one listing four times under different options. Since each print must leave exactly n
// rows, it also shows that a print clears those of the one before.
TEST_F(CumCashPrinting, EachOptionChoosesTheFieldsWritten)
{
    auto* w = build();
    const int n = w->lv1->ListItemsCount();
    ASSERT_EQ(n, 12);
    // Row 3: Sales (a purchase posting, credit side) with its bill and items.
    EXPECT_EQ(w->lv1->text(3, 15), QStringLiteral(" [Bill No.: B-7 Dt. ]\rHarvest offering"));
    EXPECT_EQ(w->lv1->text(3, 13), QStringLiteral("Rice\r"));
    // The checks below address these by position, so a field inserted in the middle shifts every
    // index after it.
    const QStringList fields = {"T16", "N1", "M8", "T2", "T3", "T4", "T5", "M9", "T7", "T8", "T9", "T12", "T15",
                                "M2", "M3", "M4", "M5", "M6", "M7", "c1", "C9", "T1", "T6"};
    const struct {
        bool bill, items, company;
    } cases[] = {{true, true, true}, {false, false, false}, {true, false, false}, {false, true, true}};
    for (const auto& c : cases) {
        w->chkPrintBillNo->setValue(c.bill);
        w->chkPrintItemDetails->setValue(c.items);
        w->chkCompanyName->setValue(c.company);
        w->txtHeading->setText(QStringLiteral("MY HEADING"));
        w->cmdPrint->click();
        const QList<QStringList> rows = printing(db(), fields);
        ASSERT_EQ(rows.size(), n);
        for (int i = 0; i < n; ++i) {
            const QStringList& r = rows[i];
            EXPECT_EQ(r[0], QStringLiteral("MY HEADING"));
            EXPECT_EQ(r[1], QString::number(i + 1));
            // Listing columns 1 to 9 go to r[2] to r[10] whatever the options: column 1 is M8 and
            // column 9 is T9. An empty cell here is staged as an empty string.
            for (int k = 1; k <= 9; ++k)
                EXPECT_EQ(r[1 + k], w->lv1->text(i, k)) << i << " " << k;
            // T5 holds the bar between the two sides of the book; the last row has none.
            EXPECT_EQ(r[6], i + 1 < n ? QStringLiteral("|") : QString());
            // An optional column is null both when its option is off and when its cell is empty,
            // so an empty string would fail here.
            const auto staged = [&](int field, int column, bool on) {
                const QString t = w->lv1->text(i, column);
                EXPECT_EQ(r[field], on && !t.isEmpty() ? t : QStringLiteral("<null>")) << fields[field].toStdString() << " row " << i;
            };
            staged(11, 12, c.bill);
            staged(12, 15, c.bill);
            staged(13, 13, c.items);
            staged(15, 16, c.items);
            staged(16, 17, c.items);
            staged(17, 10, c.items);
            EXPECT_EQ(r[19], c.company ? QStringLiteral("St Mark's") : QStringLiteral("<null>"));
            EXPECT_EQ(r[21], QStringLiteral("<null>"));
            EXPECT_EQ(r[22], QStringLiteral("<null>"));
        }
        EXPECT_EQ(ViewerStub::shown(), 94);
        // The company list's table is not touched by this route.
        EXPECT_EQ(printing(list(), {"T1"}), (QList<QStringList>{{"earlier"}}));
    }
    // The 5.00 is the MarginDiscountAmount that build() wrote to the voucher.
    EXPECT_EQ(w->lv1->text(3, 16), QStringLiteral("(-) Discount = 5.00;  "));
    const QString text = pdfText(QStringLiteral("crtDayBookDetailed.json"), db(), programFolder.path());
    // The table still holds the last case, with items and company on and the bill off, so no bill
    // text is looked for. The item line reads 2 x 40 = 80 from Qty, SelectedPrice and BasicAmount.
    for (const char* want : {"MY HEADING", "St Mark's", "Opening Balance", "Closing Balance", "Grand Total", "Rice", "(2 x 40 = 80)", "Discount"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

// Bill number and narration on two lines, two items, the discount line:
// each drawn below the one before, nothing over anything.
TEST_F(CumCashPrinting, TheBillAndItemLinesPrintEachBelowTheOther)
{
    // Inserted ahead of build(), which adds Rice, so Bible is the first item of the voucher, as in
    // the expected text.
    db().Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, ItemName, Qty, SelectedPrice, BasicAmount) Values (1, 'Bible', 1, 250, 250)"));
    db().Execute(QStringLiteral("Update Voucher Set VatAmount = 18 Where VoucherID = 1"));
    auto* w = build();
    w->chkPrintBillNo->setValue(1);
    w->chkPrintItemDetails->setValue(1);
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::shown(), 94);
    registerReportHandlers();
    const report::Document doc = report::layout(
        report::loadDesignFile(QStringLiteral(PALVO_SOURCE_DIR "/src/books/designs/crtDayBookDetailed.json")),
        report::readStagingTable(db(), QStringLiteral("Printing")));
    // Joining with bars lets the bars around each expected string pin a whole text, not a fragment
    // of a longer one. The line breaks staged as \r come out of the layout as \n.
    const QString texts = doc.texts(0).join(u'|');
    for (const char* want : {"| [Bill No.: B-7 Dt. ]\nHarvest offering|", "|Bible\nRice\n|", "|(-) Discount = 5.00;  (+) VAT = 18.00;  |"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(want))) << want << "\n" << texts.toStdString();
    const QStringList found = overprints(doc);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

// The rows from the day's totals to its closing rule are marked to go on
// the page of its entries; the date, the balances brought in and the
// entries are not.
TEST_F(CumCashPrinting, TheDaysClosingRowsKeepToThePageOfItsEntries)
{
    auto* w = build();
    w->cmdPrint->click();
    const QList<QStringList> rows = printing(db(), {"M8", "T2", "N2"});
    ASSERT_EQ(rows.size(), 12);
    QStringList marked;
    // Writes a row as M8/T2=N2: "/Total:=1" is an empty M8, "Total:" in T2 and the mark 1 in N2.
    for (const QStringList& r : rows)
        marked << r[0] + u'/' + r[1] + u'=' + r[2];
    // The first four rows are unmarked and the other eight marked. The two adjacent literals join
    // into one string, the second being the separator and the mark after a T2 made of equals
    // signs.
    EXPECT_EQ(marked, (QStringList{"Date:  01-05-2024/=<null>", "/=<null>", "Opening Balance/=<null>", "Sales/Prch=<null>",
                                   "/=1", "/=1", "/Total:=1", "/=1", "/=1", "/Grand Total=1", "==================/=========" "=1", "/=1"}));
}

TEST_F(CumCashPrinting, ThePlainBuildPrintsAsTheOkBuildWithBothBoxesAndNoSummary)
{
    auto* w = build();
    const QStringList fields = {"T16", "N1", "M8", "T2", "T3", "T4", "T5", "M9", "T7", "T8", "T9", "T12", "T15", "M2", "M3", "M4", "M5", "M6", "M7"};
    w->txtHeading->setText(QStringLiteral("PLAIN PAGES"));
    w->cmdPrint->click();
    // The print of the OK build serves as the expected value, so the plain build is compared with
    // it cell by cell.
    const QList<QStringList> ok = printing(db(), fields);
    ASSERT_EQ(ok.size(), 12);
    // The cash account's book in LV2 is never what prints.
    w->BuildCashAccountDayBook();
    w->BuildDayBookCumCashBookPlain();
    w->cmdPrint->click();
    EXPECT_EQ(printing(db(), fields), ok);
    const QString text = pdfText(QStringLiteral("crtDayBookDetailed.json"), db(), programFolder.path());
    // This book prints amounts without a thousands separator, 1234.50 where the day book has
    // 1,234.50.
    for (const char* want : {"PLAIN PAGES", "Opening Balance", "1234.50", "Closing Balance", "Grand Total", "Rice"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

// With chkOpenSource set, the rows go to the company list's table instead of the company
// database's, and the session carries the report file and table names for the viewer.
TEST_F(CumCashPrinting, TheOpenSourceFormatGoesToTheCompanyListThroughTheExternalDesign)
{
    auto* w = build();
    w->chkOpenSource->setValue(1);
    w->txtHeading->setText(QStringLiteral("CASH BOOK OF MAY"));
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::shown(), 1001);
    EXPECT_EQ(session().ExternalReportFile, QStringLiteral("Reports\\DayBookCumCashBook.rpt"));
    EXPECT_EQ(session().ExternalReportTable, QStringLiteral("Printing"));
    EXPECT_EQ(printing(list(), {"N1"}).size(), w->lv1->ListItemsCount());
    // value() gives an empty string when there is no row, so an empty table fails the comparison
    // instead of indexing out of range.
    EXPECT_EQ(printing(list(), {"c1"}).value(0).value(0), QStringLiteral("St Mark's"));
    EXPECT_EQ(printing(db(), {"T1"}), (QList<QStringList>{{"earlier"}}));
    const QString text = pdfText(QStringLiteral("DayBookCumCashBook.json"), list(), programFolder.path());
    for (const char* want : {"CASH BOOK OF MAY", "Opening Balance", "Bill No.: B-7", "Grand Total"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

TEST_F(Printing, TheReportWindowFindsTheShippedDesignsByTheirNames)
{
    // QFile::copy does not create folders, so Reports has to exist before the designs are copied
    // in.
    ASSERT_TRUE(QDir().mkpath(programFolder.file(QStringLiteral("Reports"))));
    for (const char* name : {"crtDayBook", "crtDayBookDetailed", "DayBookCumCashBook", "PurchaseRegister"}) {
        const QString file = QStringLiteral("/Reports/") + QLatin1String(name) + QStringLiteral(".json");
        ASSERT_TRUE(QFile::copy(shareFolder() + file, programFolder.path() + file)) << name;
    }
    for (const char* name : {"crtDayBook", "crtDayBookDetailed"}) {
        const auto design = findReportDesign(QLatin1String(name));
        ASSERT_TRUE(design.has_value()) << name;
        EXPECT_EQ(design->name, QLatin1String(name));
    }
    // The caller passes a .rpt name with a backslash, yet what loads is the .json design of the
    // same base name.
    EXPECT_EQ(loadReportFile(QStringLiteral("Reports\\DayBookCumCashBook.rpt")).name, QStringLiteral("DayBookCumCashBook"));
    EXPECT_EQ(loadReportFile(QStringLiteral("Reports\\PurchaseRegister.rpt")).name, QStringLiteral("PurchaseRegister"));
}

} // namespace
} // namespace palvo::test::books
