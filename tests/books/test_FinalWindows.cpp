// The final accounts as windows: the roads from the menu, the drill-downs
// between them and to the windows of other issues (with the closing date),
// their rebuild on return while the books changed, and the closing stock entry.

#include "FinalFixture.h"

#include "common/modStock.h"
#include "support/AmountInputs.h"

namespace palvo::test::books {
namespace {

class FinalWindows : public FinalTest {
protected:
    void SetUp() override
    {
        FinalTest::SetUp();
        openMain();
    }
};

TEST_F(FinalWindows, EachMenuCommandShowsItsOneWindow)
{
    choose(QStringLiteral("mnuBalanceSheet"));
    auto* bs = shown<frmBalanceSheet>(QStringLiteral("frmBalanceSheet"));
    ASSERT_TRUE(bs);
    EXPECT_EQ(bs->lblHeader->text(), QStringLiteral("BALANCE SHEET"));
    // Nothing is computed at loading.
    EXPECT_EQ(bs->lv1->rowCount(), 0);
    EXPECT_EQ(bs->txtAssetsTotal->text(), QString());
    EXPECT_EQ(bs->dtpToDate->Value(), day(2024, 11, 1));   // the latest voucher
    bs->cmdOK->click();
    ASSERT_GT(bs->lv1->rowCount(), 0);
    choose(QStringLiteral("mnuBalanceSheet"));
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmBalanceSheet")).size(), 1);
    EXPECT_GT(bs->lv1->rowCount(), 0);

    choose(QStringLiteral("mnuProfitLoss"));
    auto* pl = shown<frmProfitLoss>(QStringLiteral("frmProfitLoss"));
    ASSERT_TRUE(pl);
    // Built at loading, as at the default date.
    EXPECT_EQ(pl->txtDate->text(), QStringLiteral("01/11/2024"));
    EXPECT_GT(pl->lv1->rowCount(), 0);
    choose(QStringLiteral("mnuTradingAccount"));
    auto* trading = shown<frmTradingAccount>(QStringLiteral("frmTradingAccount"));
    ASSERT_TRUE(trading);
    EXPECT_EQ(trading->lblHeader->text(), QStringLiteral("TRADING ACCOUNT"));
    choose(QStringLiteral("mnuProfitLoss"));
    choose(QStringLiteral("mnuTradingAccount"));
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmProfitLoss")).size(), 1);
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmTradingAccount")).size(), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FinalWindows, TheBalanceSheetRowsOpenTheirWindowsWithTheClosingDate)
{
    frmBalanceSheet* w = balanceSheet(false, true, day(2025, 2, 28));
    const auto log = [] { return HandedWindow::log(); };

    // A group row: its primary group details as on the date; the advances open their group.
    drill(w->LV2, rowNamed(w->LV2, QStringLiteral("Loans (Liability)")));
    drill(w->LV2, rowNamed(w->LV2, QStringLiteral("Advance From Customers")));
    drill(w->lv1, rowNamed(w->lv1, QStringLiteral("Advance To Suppliers")));
    drill(w->LV2, rowNamed(w->LV2, QStringLiteral("Capital")));
    const QStringList loaded{"frmPrimaryGroupDetails", "loaded"};
    EXPECT_EQ(log(), (QList<QStringList>{loaded, {"frmPrimaryGroupDetails", "6", "", "28-02-2025"},
                                         loaded, {"frmPrimaryGroupDetails", "16", "", "28-02-2025"},
                                         loaded, {"frmPrimaryGroupDetails", "17", "", "28-02-2025"},
                                         loaded, {"frmPrimaryGroupDetails", "1", "", "28-02-2025"}}));
    HandedWindow::log().clear();

    // An account row: its ledger, or its cash and bank book; an account of the
    // capital group itself opens nothing; the opening difference nothing.
    drill(w->LV2, rowNamed(w->LV2, QStringLiteral("      Fay")));
    drill(w->lv1, rowNamed(w->lv1, QStringLiteral("      Cash")));
    drill(w->LV2, rowNamed(w->LV2, QStringLiteral("      Capital A")));
    ASSERT_EQ(log().size(), 4);
    EXPECT_EQ(log()[0][0], QStringLiteral("frmLedger2"));
    EXPECT_EQ(log()[1][2], QStringLiteral("205"));
    EXPECT_EQ(log()[2][0], QStringLiteral("frmCashBook"));
    EXPECT_EQ(log()[3][2], QStringLiteral("1"));
    HandedWindow::log().clear();
    db().Execute(QStringLiteral("Update Account Set OpBal = 510 Where AccountID = 2"));
    w->cmdOK_Click();
    drill(w->LV2, rowNamed(w->LV2, QStringLiteral("Difference in Opening Bal.")));
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // The capital row of the final balance sheet: the capital accounts
    // statement, "not available" until that window registers.
    w->chkFinalBalanceSheet->setValue(forms::vbChecked);
    drill(w->LV2, rowNamed(w->LV2, QStringLiteral("Capital")));
    EXPECT_EQ(log(), (QList<QStringList>{{"frmCapitalLedger", "loaded"}}));
    forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmCapitalLedger"));
    boxes.answer(vb::vbOK);
    drill(w->LV2, rowNamed(w->LV2, QStringLiteral("Capital")));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.last().text, forms::notAvailableText(QStringLiteral("frmCapitalLedger")));
}

TEST_F(FinalWindows, TheNetAndGrossRowsOpenTheOtherAccountsBuiltForTheDate)
{
    frmBalanceSheet* w = balanceSheet(false, false, day(2024, 6, 30));
    // Profit to 30 June: sales 11500.55, purchases 6000.10, charges 250.25, no stock.
    drill(w->LV2, rowNamed(w->LV2, QStringLiteral("Net Profit for the Period")));
    auto* pl = shown<frmProfitLoss>(QStringLiteral("frmProfitLoss"));
    ASSERT_TRUE(pl);
    EXPECT_EQ(pl->dtpToDate->Value(), day(2024, 6, 30));
    EXPECT_EQ(pl->txtDate->text(), QStringLiteral("30/06/2024"));
    EXPECT_EQ(pl->txtTotalDr->text(), groupedAmount(11500.55 - 500 - 6000.10));
    EXPECT_EQ(rows(pl->lv1).last(), (QStringList{"0", "Net Profit for the Period", groupedAmount(vb::CDbl(GetNetProfit(day(2024, 6, 30))))}));
    // Again from the balance sheet at another date: the same window, built again.
    w->dtpToDate->setValue(day(2024, 4, 30));
    w->txtDate->setText(FormatDisplayDate(day(2024, 4, 30)));
    drill(w->LV2, rowNamed(w->LV2, QStringLiteral("Net Profit for the Period")));
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmProfitLoss")).size(), 1);
    EXPECT_EQ(pl->txtDate->text(), QStringLiteral("30/04/2024"));

    // The gross row opens the trading account for the date, unless by the ratios.
    drill(pl->LV2, rowNamed(pl->LV2, QStringLiteral("Gross Profit for the Period")));
    auto* trading = shown<frmTradingAccount>(QStringLiteral("frmTradingAccount"));
    ASSERT_TRUE(trading);
    EXPECT_EQ(trading->dtpToDate->Value(), day(2024, 4, 30));
    EXPECT_EQ(rows(trading->lv1).last()[2], groupedAmount(vb::CDbl(GetGrossProfit(day(2024, 4, 30)))));
    trading->Unload();
    settle();
    option("ClosingStockValuation", "GP Ratio Wise");
    pl->cmdOK_Click();
    drill(pl->LV2, 0);
    EXPECT_FALSE(shown<frmTradingAccount>(QStringLiteral("frmTradingAccount")));
    // Net rows open nothing; an account row its ledger.
    pl->buildFor(day(2025, 3, 31));
    drill(pl->lv1, rowNamed(pl->lv1, QStringLiteral("Bank Charges")));
    EXPECT_EQ(HandedWindow::log().last()[2], QStringLiteral("7"));
    const qsizetype before = HandedWindow::log().size();
    drill(pl->lv1, rowNamed(pl->lv1, QStringLiteral("Net Profit for the Period")));
    EXPECT_EQ(HandedWindow::log().size(), before);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FinalWindows, TheStockRowsOpenTheirWindowsByTheValuation)
{
    struct Case {
        const char* valuation;
        bool fromBalanceSheet;
        bool fromTrading;
    } cases[] = {{"Manual", true, true}, {"", true, false}, {"Automatic", false, false}, {"GP Ratio Wise", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valuation);
        option("ClosingStockValuation", QString::fromLatin1(c.valuation));
        frmBalanceSheet* w = balanceSheet(false, false);
        drill(w->lv1, rowNamed(w->lv1, QStringLiteral("Closing Stock")));
        auto* stock = shown<frmClosingStock>(QStringLiteral("frmClosingStock"));
        EXPECT_EQ(bool(stock), c.fromBalanceSheet);
        if (stock)
            stock->Unload();
        settle();
        auto* trading = FinalAccountWindow::showAt(QStringLiteral("frmTradingAccount"), day(2025, 3, 31));
        drill(trading->LV2, rowNamed(trading->LV2, QStringLiteral("Closing Stock")));
        stock = shown<frmClosingStock>(QStringLiteral("frmClosingStock"));
        EXPECT_EQ(bool(stock), c.fromTrading);
        if (stock)
            stock->Unload();
        settle();
    }
    // The opening stock opens the stock group's openings only when kept by hand.
    auto* trading = shown<frmTradingAccount>(QStringLiteral("frmTradingAccount"));
    drill(trading->lv1, 0);
    EXPECT_EQ(HandedWindow::log(), (QList<QStringList>{{"frmAccountsGroupOpening", "loaded"}}));
    EXPECT_EQ(control<QLineEdit>(shown<forms::Form>(QStringLiteral("frmAccountsGroupOpening")), QStringLiteral("txtAccountsGroupID"))->text(),
              QStringLiteral("15"));
    option("BillFooter1", "Automatic");
    drill(trading->lv1, 0);
    EXPECT_EQ(HandedWindow::log().size(), 1);
    // Enter and a double-click on an account row open its ledger.
    trading->lv1->setSelectedRow(1);
    pressKey(trading->lv1, Qt::Key_Return);
    settle();
    const int sales = rowNamed(trading->LV2, QStringLiteral("Sales"));
    trading->LV2->setSelectedRow(sales);
    doubleClick(trading->LV2->viewport(), trading->LV2->visualRect(trading->LV2->lines()->index(sales, 1)).center());
    settle();
    ASSERT_EQ(HandedWindow::log().size(), 5);
    EXPECT_EQ(HandedWindow::log()[2][2], QStringLiteral("5"));
    EXPECT_EQ(HandedWindow::log()[4][2], QStringLiteral("207"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FinalWindows, ReturningWhileTheBooksChangedRebuildsOrEnablesOk)
{
    frmBalanceSheet* bs = balanceSheet(false, false);
    auto* pl = dynamic_cast<frmProfitLoss*>(FinalAccountWindow::showAt(QStringLiteral("frmProfitLoss"), day(2025, 3, 31)));
    settle();
    const auto net = [pl] { return pl->lv1->cell(pl->lv1->rowCount() - 1, 2); };
    const QString before = net();
    write().voucher(30, day(2025, 3, 1), QStringLiteral("Journal"), {{7, "Bank Charges", "D", 1000}, {1, "Cash", "C", 1000}});

    // Without the mark nothing changes.
    showActive(bs);
    bs->Show();
    settle();
    EXPECT_FALSE(bs->cmdOK->isEnabled());
    pl->Show();
    settle();
    EXPECT_EQ(net(), before);

    // With it the profit and loss account builds again; the balance sheet only enables OK.
    session().BooksNeedRefresh = true;
    const QString assets = bs->txtAssetsTotal->text();
    bs->Show();
    settle();
    EXPECT_TRUE(bs->cmdOK->isEnabled());
    EXPECT_EQ(bs->txtAssetsTotal->text(), assets);
    pl->Show();
    settle();
    EXPECT_EQ(net(), QStringLiteral("5,250.50"));
    EXPECT_TRUE(session().BooksNeedRefresh);
    // A check box or a new date enables OK again after a build.
    bs->cmdOK->click();
    EXPECT_FALSE(bs->cmdOK->isEnabled());
    click(bs->chkExpand);
    EXPECT_TRUE(bs->cmdOK->isEnabled());
    EXPECT_EQ(bs->lv1->columnWidthTwips(2), 0);   // nothing redrawn before OK
    bs->cmdOK->click();
    typeText(bs->txtDate, QStringLiteral("1"));
    EXPECT_TRUE(bs->cmdOK->isEnabled());
}

// --- The closing stock entry -------------------------------------------------------

class ClosingStock : public FinalWindows {
protected:
    frmClosingStock* open()
    {
        auto* w = dynamic_cast<frmClosingStock*>(forms::FormRegistry::instance().openForm(QStringLiteral("frmClosingStock")));
        settle();
        return w;
    }
    double stored(int month)
    {
        auto rs = db().OpenRecordset(QStringLiteral("Select ClosingStockValue From ClosingStock Where Month = ?"), {month});
        return vb::CDbl(rs->Fields(0).Value());
    }
};

TEST_F(ClosingStock, LoadsUpdatesAndFeedsTheManualClosingStock)
{
    closing(4, 1500);
    closing(5, 1499.5);
    frmClosingStock* w = open();
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("CLOSING STOCK ENTRY FORM"));
    EXPECT_EQ(w->Caption(), QStringLiteral("CLOSING STOCK VALUES"));
    EXPECT_EQ(w->months[0]->objectName(), QStringLiteral("txtApril"));
    EXPECT_EQ(w->months[0]->text(), QStringLiteral("1500"));
    EXPECT_EQ(w->months[1]->text(), QStringLiteral("1499.5"));
    EXPECT_EQ(w->box(3)->text(), QStringLiteral("800"));
    EXPECT_EQ(w->box(6)->text(), QStringLiteral("0"));

    // Typed values: the key filter, a grouping comma read through, a minus, an empty box.
    w->box(6)->clear();
    typeText(w->box(6), QStringLiteral("1,2x50"));
    EXPECT_EQ(w->box(6)->text(), QStringLiteral("1,250"));
    w->box(7)->setText(QStringLiteral("-250"));
    w->box(8)->setText(QString());
    boxes.answer(QStringLiteral("Closing Stock Values Updated"), vb::vbOK);
    w->cmdUpdate->click();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(stored(6), 1250);
    EXPECT_EQ(stored(7), -250);
    EXPECT_EQ(stored(8), 0);
    EXPECT_EQ(stored(4), 1500);
    // What the final accounts read under "Manual": the month's row.
    EXPECT_EQ(vb::CDbl(GetClosingStockValue(day(2024, 7, 15))), -250);
    EXPECT_EQ(vb::CDbl(GetClosingStockValue(day(2024, 6, 30))), 1250);
    // The side stays as the template keeps it.
    auto rs = db().OpenRecordset(QStringLiteral("Select DC From ClosingStock Where Month = 7"));
    EXPECT_EQ(vb::CStr(rs->Fields(0).Value()), QStringLiteral("D"));

    // A second request only brings it forward; Close drops what was typed.
    w->box(9)->setText(QStringLiteral("999"));
    EXPECT_EQ(open(), w);
    EXPECT_EQ(w->box(9)->text(), QStringLiteral("999"));
    w->cmdClose->click();
    settle();
    EXPECT_EQ(stored(9), 0);
    EXPECT_EQ(open()->box(9)->text(), QStringLiteral("0"));
}

TEST_F(ClosingStock, AutoFillTakesEachMonthEndOfTheYearLeapDayIncluded)
{
    db().Execute(QStringLiteral("Delete From FinancialYear"));
    db().Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"), {day(2023, 4, 1), day(2024, 3, 31)});
    option("ItemValuationPrice", "BasicPrice");
    db().Execute(QStringLiteral("Insert Into Items (ItemID, ItemName, PrimaryUnitID, AlternateUnitID, PerUnitID, ConversionFactor,"
                                " OpStock, OpStockValue, BasicPrice) Values (1, 'Candles', 1, 2, 1, 1, 1, 10, 10)"));
    const auto purchase = [&](const QDateTime& d) {
        db().Execute(QStringLiteral("Insert Into Transaction (VoucherID, Date, TransactionType, ItemID, Qty, Free, AltQty, per,"
                                    " SelectedPrice, BasicAmount) Values (1, ?, 'Purchase', 1, 1, 0, 0, 'Pcs', 10, 10)"),
                     {d});
    };
    purchase(day(2023, 4, 30));
    purchase(day(2024, 1, 1));
    purchase(day(2024, 2, 29));
    purchase(day(2024, 3, 1));
    frmClosingStock* w = open();
    boxes.answer(QStringLiteral("Auto Fill Complete....!"), vb::vbOK);
    click(w->lblAutofill);
    EXPECT_EQ(boxes.pending(), 0);
    QStringList values;
    for (QLineEdit* t : w->months)
        values << t->text();
    EXPECT_EQ(values, (QStringList{"20", "20", "20", "20", "20", "20", "20", "20", "20", "30", "40", "50"}));
    // Filled, not stored.
    EXPECT_EQ(stored(4), 0);
    w->cmdClose->click();
    settle();
    EXPECT_EQ(open()->box(2)->text(), QStringLiteral("0"));
}

TEST_F(ClosingStock, AMissingMonthRowIsReportedAndNothingIsWritten)
{
    frmClosingStock* w = open();
    db().Execute(QStringLiteral("Delete From ClosingStock Where Month = 2"));
    for (QLineEdit* t : w->months)
        t->setText(QStringLiteral("5"));
    boxes.answer(vb::vbOK).answer(vb::vbOK);
    w->cmdUpdate->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021")));
    EXPECT_EQ(stored(4), 0);
    EXPECT_EQ(stored(3), 800);
    EXPECT_TRUE(w->isLoaded());
    // Opened again: the load reports the missing row too.
    w->cmdClose->click();
    settle();
    open();
    EXPECT_EQ(boxes.boxes().size(), 2);
}

// A month's value beyond what the Currency type holds is refused with the
// month's name and nothing is stored; a grouped one is read as written.
TEST_F(ClosingStock, AMonthsValueTheCurrencyTypeCannotHoldIsRefused)
{
    const QList<AmountBox> april = {{"April", "April",
                                     [this](const QString& text, bool typed) {
                                         frmClosingStock* w = open();
                                         replaceText(w->box(4), text, typed);
                                         boxes.answer(vb::vbOK);
                                         w->cmdUpdate->click();
                                     },
                                     [this] { return storedValues(db(), "Select ClosingStockValue From ClosingStock"
                                                                        " Where Month = 4 And ClosingStockValue <> 0"); },
                                     AmountBox::Keys::NumberList}};
    expectAmountBoxes(april, boxes, [this] {
        open()->cmdClose->click();
        settle();
        db().Execute(QStringLiteral("Update ClosingStock Set ClosingStockValue = 0"));
    });
}

} // namespace
} // namespace palvo::test::books
