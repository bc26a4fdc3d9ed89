// The stock purchase register: opened by the shell's opener, its live
// filters and totals, and its print through the external design.

#include "BooksFixture.h"

#include "accounts/frmPurchase.h"
#include "accounts/modPurchase.h"
#include "books/frmPurchaseRegister.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>

#include "platform/report/RecordsetSource.h"
#include "platform/report/Report.h"

namespace palvo::test::books {
namespace {

// Checks the stock purchase register from the shell command that opens it to the printed page. One
// fixture inserts Voucher, Transaction and Items rows directly, so that awkward data such as Null
// names and lines out of order reach the list. The other saves bills through SavePurchaseBill and
// follows a listed line back to the purchase window. In both, the period must be set before OK
// runs the register. The list, the totals and the staged print rows are then compared with amounts
// worked out from the same bills.
class PurchaseRegister : public BooksTest {
protected:
    // Three bills cover the edge cases. Their totals of 210.5, 200 and 17.5 make the 428.00 that
    // an unfiltered run shows, and their charges of 10, 0 and 2.5 make 12.50.
    void SetUp() override
    {
        BooksTest::SetUp();
        const auto bill = [&](double id, const QDateTime& date, double no, double items, double charges, double total) {
            db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, ItemsAmount, BillSundryAmount, TotalAmount)"
                                        " Values (?, 'Purchase', ?, ?, ?, ?, ?)"),
                         {id, no, date, items, charges, total});
        };
        // The last argument goes to ON1, the line's place within its bill. Party, item name and
        // remark are variants so that a line can hold Null in them.
        const auto line = [&](double id, const QDateTime& date, double no, const QVariant& party, double item, const QVariant& name,
                              const QVariant& remark, double qty, double price, double sub, double n) {
            db().Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, Date, VchNo, TransactionType, AccountName, ItemID, ItemName,"
                                        " ShortNarration, Qty, Price, Subtotal, ON1) Values (?, ?, ?, 'Purchase', ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {id, date, no, party, item, name, remark, qty, price, sub, n});
        };
        const QVariant null = vb::Null();
        bill(10, day(2024, 5, 1), 12, 200.5, 10, 210.5);
        // Oil goes in first but has ON1 2, while Rice has 1. The register must therefore list Rice
        // first, which insertion order would not give.
        line(10, day(2024, 5, 1), 12, QStringLiteral("Ram's Stores"), 2, QStringLiteral("Oil"), null, 1, 120.5, 120.5, 2);
        line(10, day(2024, 5, 1), 12, QStringLiteral("Ram's Stores"), 1, QStringLiteral("Rice"), QStringLiteral("bag"), 2, 40, 80, 1);
        // Number 120 starts with the 12 of the bill before it, so a search for 12 shows whether
        // the number is matched whole.
        bill(11, day(2024, 5, 1), 120, 200, 0, 200);
        line(11, day(2024, 5, 1), 120, null, 1, QStringLiteral("Rice"), QString(), 5, 40, 200, 1);
        bill(12, day(2024, 5, 2), 15, 15, 2.5, 17.5);
        // The item name is Null but ItemID 3 is Salt by Tata. A company search that finds this
        // line has to go through the ItemID, not the name.
        line(12, day(2024, 5, 2), 15, QStringLiteral("Ram's Stores"), 3, null, QString(), 3, 5, 15, 1);
        for (const char* item : {"1, 'Rice', 'Tata'", "2, 'Oil', 'Dhara'", "3, 'Salt', 'Tata'"})
            db().Execute(QStringLiteral("Insert Into Items (ItemID, ItemName, ItemCompanyName) Values (") + QLatin1String(item) + QLatin1Char(')'));
    }

    // Opens the register by the shell's own command and sets its period to the whole of May 2024.
    // It does not press OK, so the list is still empty when it returns.
    frmPurchaseRegister* open()
    {
        openMain();
        main->otherCommand(QStringLiteral("StockPurchaseRegister"), 0);
        settle();
        const auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPurchaseRegister"));
        EXPECT_EQ(open.size(), 1);
        auto* w = dynamic_cast<frmPurchaseRegister*>(open.value(0));
        // As the user leaves them: a box losing the focus sets its picker.
        w->txtFromDate->setText(QStringLiteral("01/05/2024"));
        w->txtDate->setText(QStringLiteral("31/05/2024"));
        // Box and picker get the same date, so a box that loses the focus later in a test cannot
        // change the period.
        w->dtpFromDate->setValue(day(2024, 5, 1));
        w->dtpToDate->setValue(day(2024, 5, 31));
        return w;
    }

    // The four totals in the order quantity, subtotal, charges, bill total, as the texts on
    // screen, so their formatting is compared too.
    static QStringList totals(frmPurchaseRegister* w)
    {
        return {w->txtQty->text(), w->txtSubTotal->text(), w->txtCharges->text(), w->txtTotalAmt->text()};
    }
};

TEST_F(PurchaseRegister, OpensOnOneDayAndListsBillsLineByLine)
{
    auto* w = open();
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("STOCK PURCHASE REGISTER"));
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    // Nothing is listed until this click. The second line of bill 10 then leaves date, number,
    // party and the three bill amounts blank, because the first line already carries them. Only
    // the VoucherID in column 0 is repeated.
    w->cmdOK->click();
    EXPECT_EQ(cells(w->lv1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
              (QList<QStringList>{{"10", "01-05-2024", "12", "Ram's Stores", "Rice", "bag", "2", "40.00", "80.00", "200.5", "10", "210.5"},
                                  {"10", "", "", "", "Oil", "", "1", "120.50", "120.50", "", "", ""},
                                  {"11", "01-05-2024", "120", "", "Rice", "", "5", "40.00", "200.00", "200", "0", "200"},
                                  {"12", "02-05-2024", "15", "Ram's Stores", "", "", "3", "5.00", "15.00", "15", "2.5", "17.5"}}));
    // Lines without a party, item or remark are listed and counted.
    EXPECT_EQ(totals(w), (QStringList{"11", "415.50", "12.50", "428.00"}));
}

TEST_F(PurchaseRegister, FiltersApplyAsTheUserTypes)
{
    auto* w = open();
    // Quantity and subtotal add up the lines that pass the filter, but charges and bill total
    // count whole bills, once each. Oil alone gives 120.50 for its line, yet 10.00 and 210.50 for
    // bill 10. Tata drops only the Oil line, so the subtotal is 80 + 200 + 15 = 295.00 while the
    // bill total stays 428.00. With nothing found the quantity is blank and the others read 0.00.
    const struct {
        QLineEdit* frmPurchaseRegister::*box;
        const char* text;
        QList<double> lines;   // the VoucherID of each listed line
        QStringList totals;
    } cases[] = {
        {&frmPurchaseRegister::txtSearch, "12", {10, 10}, {"3", "200.50", "10.00", "210.50"}},
        {&frmPurchaseRegister::txtSearch, "1*", {10, 10, 11, 12}, {"11", "415.50", "12.50", "428.00"}},
        {&frmPurchaseRegister::txtSearch1, "ram's", {10, 10, 12}, {"6", "215.50", "12.50", "228.00"}},
        {&frmPurchaseRegister::txtSearch2, "Oil", {10}, {"1", "120.50", "10.00", "210.50"}},
        {&frmPurchaseRegister::txtSearch3, "b", {10}, {"2", "80.00", "10.00", "210.50"}},
        {&frmPurchaseRegister::txtSearch4, "Tata", {10, 11, 12}, {"10", "295.00", "12.50", "428.00"}},
        {&frmPurchaseRegister::txtSearch4, "Nobody", {}, {"", "0.00", "0.00", "0.00"}},
    };
    for (const auto& c : cases) {
        // The boxes filter together, so what the previous case typed must go before the next one
        // starts.
        for (QLineEdit* b : {w->txtSearch, w->txtSearch1, w->txtSearch2, w->txtSearch3, w->txtSearch4})
            b->clear();
        // The typing itself has to run the register, as OK is not pressed anywhere in this test.
        typeText(w->*c.box, QString::fromUtf8(c.text));
        QList<double> lines;
        for (int r = 0; r < w->lv1->ListItemsCount(); ++r)
            lines << w->lv1->text(r, 0).toDouble();
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(totals(w), c.totals) << c.text;
        EXPECT_FALSE(w->ProgressBar1->isVisible());
    }
    // Oil alone is the bill's second line: its first listed line carries the bill.
    w->txtSearch4->clear();
    typeText(w->txtSearch2, QStringLiteral("Oil"));
    EXPECT_EQ(w->lv1->text(0, 2), QStringLiteral("12"));
    EXPECT_EQ(w->lv1->text(0, 11), QStringLiteral("210.5"));
}

// The click on Print writes rows to the Printing table of the company list database, and the
// design is laid out from that table. The second half therefore depends on the first having staged
// its rows.
TEST_F(PurchaseRegister, APrintStagesTheLinesAndAClosingRowInTheCompanyList)
{
    auto* w = open();
    // The register has not been run yet, so there is nothing to print and no viewer may open.
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::opened(), 0);
    w->cmdOK->click();
    w->dtpFromDate->setValue(day(2024, 4, 1));   // after the run: not the printed period
    w->cmdPrint->click();
    // Printing twice must leave one set of rows. If the second print added to the first, the table
    // would hold ten rows and not five.
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::shown(), 1001);
    EXPECT_EQ(session().ExternalReportFile, QStringLiteral("Reports\\PurchaseRegister.rpt"));
    EXPECT_EQ(session().ExternalReportTable, QStringLiteral("Printing"));
    const QString title = QStringLiteral("STOCK PURCHASE REGISTER FROM 01-05-2024 TO 31-05-2024");
    // The order of these columns is the order of the values in each wanted row: the fourteen of
    // the head first, then the eight of the tail.
    const QStringList cols = {"T16", "N7", "N8", "T1", "T2", "T3", "T4", "T5", "N1", "N2", "N3", "N4", "N5", "N6",
                              "T26", "T27", "T28", "T29", "c1", "c4", "T6", "N9"};
    // The totals and the company's fields are repeated on every staged row, the closing row
    // included.
    const QStringList tail{"11", "415.50", "12.50", "428.00", "St Mark's", "Pune", "<null>", "<null>"};
    const auto row = [&](QStringList head) { return head + tail; };
    // Amounts that are blank on screen for a bill's second line are staged as 0. The closing row
    // has voucher 0 and the serial 6, so 5 is skipped after the four lines.
    const QList<QStringList> want = {
        row({title, "10", "1", "01-05-2024", "12", "Ram's Stores", "Rice", "bag", "2", "40", "80", "200.5", "10", "210.5"}),
        row({title, "10", "2", "", "", "", "Oil", "", "1", "120.5", "120.5", "0", "0", "0"}),
        row({title, "11", "3", "01-05-2024", "120", "", "Rice", "", "5", "40", "200", "200", "0", "200"}),
        row({title, "12", "4", "02-05-2024", "15", "Ram's Stores", "", "", "3", "5", "15", "15", "2.5", "17.5"}),
        row({title, "0", "6", "", "", "", "", "", "0", "0", "0", "0", "0", "0"}),
    };
    EXPECT_EQ(printing(*connections().CompanyListDatabase, cols), want);

    const report::Design d = report::loadDesignFile(QStringLiteral(PALVO_SOURCE_DIR "/src/books/designs/PurchaseRegister.json"));
    const report::Document doc = report::layout(d, report::readStagingTable(*connections().CompanyListDatabase, QStringLiteral("Printing")));
    const QString pdf = programFolder.file(QStringLiteral("register.pdf"));
    ASSERT_TRUE(report::writePdf(doc, pdf));
    QProcess p;
    // The lone "-" sends the text to standard output, where it is read below. If the tool cannot
    // be started the text stays empty and each of the checks fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The price staged as 120.5 must be printed as 120.50, so the two decimals come from the
    // design and not from the table.
    for (const char* s : {"STOCK PURCHASE REGISTER FROM 01-05-2024 TO 31-05-2024", "Ram's Stores", "120.50", "210.5", "Total", "415.50", "428.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

// Bills saved as the purchase window saves them, the register run over them
// and one reopened from it in the purchase window itself.
class PurchaseRegisterToBill : public BooksTest {
protected:
    // Accounts, unit, items and the charge must exist before the bills that refer to them are
    // saved.
    void SetUp() override
    {
        BooksTest::SetUp();
        // The registry is one shared instance. The purchase window is entered here so that the
        // register can open it by name, and TearDown takes the name out again.
        forms::registerForm<frmPurchase>(QStringLiteral("frmPurchase"), forms::Instancing::Multiple);
        write().account(200, QStringLiteral("Supplier A"), 17);
        write().account(201, QStringLiteral("Supplier B"), 17);
        db().Execute(QStringLiteral("Insert Into Unit (UnitID, UnitName) Values (1, 'Kg')"));
        for (const char* item : {"1, 'Rice', 'Tata'", "2, 'Oil', 'Dhara'"})
            db().Execute(QStringLiteral("Insert Into Items (ItemID, ItemName, ItemCompanyName, PrimaryUnitID, OpStock, OpStockValue)"
                                        " Values (") + QLatin1String(item) + QStringLiteral(", 1, 0, 0)"));
        db().Execute(QStringLiteral("Insert Into BillSundry (BillSundryID, BillSundryName, BillSundryType, Symbol, ApplyOn, Percentage,"
                                    " AccountID, AccountName, IE) Values (1, 'Cartage', '+', '0', 'Net', 0, 1, 'Cash', 'E')"));
        // The first bill gives one listed line and the second gives two, so rows 1 and 2 of the
        // register both belong to the second bill.
        first = bill(200, QStringLiteral("Supplier A"), day(2024, 5, 1), {{1, "Rice", 2, 40}});
        second = bill(201, QStringLiteral("Supplier B"), day(2024, 5, 3), {{2, "Oil", 1, 120.5}, {1, "Rice", 3, 41}});
    }
    void TearDown() override
    {
        BooksTest::TearDown();
        forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmPurchase"));
    }

    struct Item {
        double id;
        const char* name;
        double qty, price;
    };
    // Saves one bill with the given items and a fixed Cartage charge of 5, and returns the
    // VoucherID it was saved under. The sums are built up here because the bill carries its own
    // totals: for the second bill 120.5 + 3 * 41 = 243.5 for the items and 248.5 in all.
    double bill(double party, const QString& name, const QDateTime& date, std::initializer_list<Item> items)
    {
        PurchaseBill b;
        b.Date = date;
        b.AccountID = party;
        b.AccountName = name;
        b.Transport = QStringLiteral("Roadways");
        int row = 0;
        for (const Item& i : items) {
            b.items << PurchaseItemLine{row++, i.id, QLatin1String(i.name), QString(), i.qty, i.price, i.qty * i.price};
            b.TotalNug += i.qty;
            b.ItemsAmount += i.qty * i.price;
        }
        b.charges << PurchaseChargeLine{1, QStringLiteral("Cartage"), 0, 0, QStringLiteral("+"), 5};
        b.BillSundryAmount = 5;
        b.TotalAmount = b.ItemsAmount + 5;
        return SavePurchaseBill(db(), b, QStringLiteral("Automatic"));
    }

    // The VoucherIDs of the two saved bills, used to recognise them in the list and in the opened
    // windows.
    double first = 0, second = 0;
};

TEST_F(PurchaseRegisterToBill, EnterOnALineOfABillShowsThatBillInThePurchaseWindow)
{
    openMain();
    main->otherCommand(QStringLiteral("StockPurchaseRegister"), 0);
    settle();
    auto* w = dynamic_cast<frmPurchaseRegister*>(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPurchaseRegister")).value(0));
    ASSERT_TRUE(w);
    w->dtpFromDate->setValue(day(2024, 5, 1));
    w->dtpToDate->setValue(day(2024, 5, 31));
    w->cmdOK->click();
    ASSERT_EQ(w->lv1->ListItemsCount(), 3);
    ASSERT_EQ(w->lv1->text(2, 0).toDouble(), second);   // the second bill's other line
    showActive(w);
    // Row 2 shows no number or party of its own, so the bill can be found only by the VoucherID in
    // its column 0.
    w->lv1->setSelectedRow(2);
    pressKey(w->lv1, Qt::Key_Return);
    settle();

    const auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPurchase"));
    ASSERT_EQ(open.size(), 1);
    auto* bill = static_cast<frmPurchase*>(open.value(0));
    EXPECT_TRUE(bill->isVisible());
    EXPECT_EQ(bill->txtVoucherID->text().toDouble(), second);
    // The number was given by the automatic numbering: this is the second bill saved.
    EXPECT_EQ(bill->txtVchNo->text(), QStringLiteral("2"));
    EXPECT_EQ(bill->dtpDate->Value(), day(2024, 5, 3));
    EXPECT_EQ(bill->cboAccountName->currentText(), QStringLiteral("Supplier B"));
    EXPECT_EQ(bill->cboTransport->currentText(), QStringLiteral("Roadways"));
    // The caption tells that the window holds a saved bill to be changed, not a new one to be
    // added.
    EXPECT_EQ(bill->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(bill->Grid->CellText(0, frmPurchase::icName), QStringLiteral("Oil"));
    EXPECT_EQ(bill->Grid->CellText(1, frmPurchase::icName), QStringLiteral("Rice"));
    EXPECT_EQ(bill->Grid->CellText(1, frmPurchase::icQty), QStringLiteral("3"));
    EXPECT_EQ(bill->Grid2->CellText(0, frmPurchase::ccName), QStringLiteral("Cartage"));
    EXPECT_EQ(bill->lblBasic->text(), QStringLiteral("243.50"));
    EXPECT_EQ(bill->lblTotalAmount->text(), QStringLiteral("248.50"));

    // A double-click on the first bill's line opens that one in a window of its own.
    w->lv1->setSelectedRow(0);
    // The click has to land on a cell of the viewport, so its centre is worked out from the index
    // of row 0, column 4.
    doubleClick(w->lv1->viewport(), w->lv1->visualRect(w->lv1->lines()->index(0, 4)).center());
    settle();
    QList<double> shown;
    for (forms::Form* f : forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPurchase")))
        shown << static_cast<frmPurchase*>(f)->txtVoucherID->text().toDouble();
    // Sorting makes the comparison independent of the order in which the registry returns the
    // windows.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (QList<double>{first, second}));
}

} // namespace
} // namespace palvo::test::books
