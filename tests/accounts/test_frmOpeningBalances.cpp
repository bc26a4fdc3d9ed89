// The opening balance editor: balances typed into the grid and saved all
// at once (grouping commas read, rows with both sides named and left), the
// totals, the trial balance figures the saved balances give, and the pick
// from last year's closing balances.

#include "AccountMastersFixture.h"

#include "accounts/frmOpeningBalances.h"
#include "common/modAccounts.h"
#include "grid/ZeroDave.h"
#include "platform/forms/ComboBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScrollBar>

namespace palvo::test {
namespace {

class OpeningBalances : public AccountMastersTest {
protected:
    frmOpeningBalances* w = nullptr;
    void SetUp() override
    {
        AccountMastersTest::SetUp();
        w = openShown<frmOpeningBalances>("frmOpeningBalances");
    }
    int rowOf(double id)
    {
        for (int r = 0; r < w->Grid->Rows(); ++r)
            if (vb::Val(w->Grid->CellText(r, 6)) == id)
                return r;
        return -1;
    }
    void type(double id, const QString& dr, const QString& cr)
    {
        const int r = rowOf(id);
        ASSERT_GE(r, 0) << id;
        w->Grid->setCellText(r, 4, dr);
        w->Grid->setCellText(r, 5, cr);
    }
    QString side(double id) { return text(QStringLiteral("Select DC From Account Where AccountID = ?"), {id}); }
    double opBal(double id) { return vb::CDbl(cell(QStringLiteral("Select OpBal From Account Where AccountID = ?"), {id})); }

    // Last year's books in a folder of their own: the same chart, Ram Traders
    // closing at 1200 in debit, Donations (an income account under group 9)
    // at 300 in credit.
    QString lastYear()
    {
        const QString last = programFolder.file(QStringLiteral("Last Year"));
        copyTemplate(last);
        auto old = dao::OpenDatabase(last + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
        Books ob(*old);
        ob.addUpgradeTables();
        addVoucherChart(ob);
        ob.voucher(1, day(2024, 4, 10), QStringLiteral("Journal"), {{101, "D", 1200}, {104, "C", 900}, {108, "C", 300}});
        // The bank nets 1006.46 less 1000: a Double's 6.460000000000036.
        ob.voucher(2, day(2024, 5, 10), QStringLiteral("Journal"), {{109, "D", 1006.46}, {109, "C", 1000}, {103, "C", 6.46}});
        ob.option(QStringLiteral("ClosingStockValuation"), QStringLiteral("Manual"));
        return last;
    }
};

// Balances typed row after row with Enter: the keys stay in the grid, each
// balance lands on its row, and the grid never scrolls sideways, so the
// account names stay in view.
TEST_F(OpeningBalances, EnterMovesOnWithTheNamesInView)
{
    focus(w->Grid);
    w->Grid->ForceCellEdit(0, 4);   // as the window opens the first balance
    settle();
    for (int r = 0; r < 3; ++r) {
        typeText(QString::number(100 * (r + 1)) + QStringLiteral("\r"));
        settle();
        EXPECT_EQ(w->Grid->horizontalScrollBar()->value(), 0) << r;
        EXPECT_EQ(w->Grid->Row(), r + 1);
        EXPECT_EQ(w->Grid->Col(), 4);
    }
    EXPECT_EQ((QStringList{w->Grid->CellText(0, 4), w->Grid->CellText(1, 4), w->Grid->CellText(2, 4)}),
              (QStringList{"100", "200", "300"}));
}

TEST_F(OpeningBalances, EveryAccountListedAndSavedOnItsSide)
{
    // No account has a City, yet all are listed.
    EXPECT_EQ(w->Grid->Rows(), count(QStringLiteral("Account")));
    EXPECT_EQ(w->Grid->CellText(rowOf(1), 4), QStringLiteral("5000"));
    EXPECT_EQ(w->txtV1->text(), QStringLiteral("5000.00"));
    EXPECT_FALSE(w->lblAutoUpdate->isVisible());

    type(101, QStringLiteral("1,000"), QString());
    type(103, QString(), QStringLiteral("250.5"));
    type(104, QStringLiteral("-20"), QString());
    type(106, QString(), QString());
    type(108, QStringLiteral("10"), QStringLiteral("5"));
    boxes.answer(QStringLiteral("Opening Balances Updated, except these accounts, which have both a Dr. and a Cr. Balance:\r"
                                "Donations"),
                 vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(opBal(101), 1000);
    EXPECT_EQ(side(101), QStringLiteral("D"));
    EXPECT_EQ(opBal(103), 250.5);
    EXPECT_EQ(side(103), QStringLiteral("C"));
    EXPECT_EQ(opBal(104), -20);
    EXPECT_EQ(side(104), QStringLiteral("D"));
    EXPECT_EQ(opBal(106), 0);
    EXPECT_EQ(side(106), QStringLiteral("D"));
    EXPECT_EQ(opBal(108), 0);   // left as it was
    EXPECT_EQ(side(108), QStringLiteral("C"));
    EXPECT_EQ(w->txtV1->text(), QStringLiteral("5990.00"));
    EXPECT_EQ(w->txtV2->text(), QStringLiteral("255.50"));

    // The trial balance's opening difference is what was saved.
    EXPECT_DOUBLE_EQ(vb::CDbl(GetOpeningDifference()), 5000 + 1000 - 20 - 250.5);
    boxes.answer(QStringLiteral("Opening Balances Updated Successfully"), vb::vbOK);
    type(108, QString(), QString());
    w->cmdSave_Click();
}

// Two desks on one file: a save writes only what this desk changed, over
// balances still as listed, and tells what the other desk changed since.
TEST_F(OpeningBalances, AnotherDesksBalancesAreKeptAndTold)
{
    auto other = otherInstance();
    other->Execute(QStringLiteral("Update Account Set OpBal = 50500, DC = 'C' Where AccountID = 108"));
    // Stationery deleted there and another account saved under its number.
    other->Execute(QStringLiteral("Delete From Account Where AccountID = 106"));
    books().account(106, QStringLiteral("Hall Rent"), 27, 10.0, QStringLiteral("C"));
    type(1, QStringLiteral("6000"), QString());
    type(106, QStringLiteral("99"), QString());
    boxes.answer(QStringLiteral("Opening Balances Updated Successfully\r\r"
                                "Changed at another desk since they were listed, and shown now as stored:\r"
                                "Donations: 50500.00 Cr.\r"
                                "Stationery: deleted or renamed at another desk"),
                 vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(opBal(1), 6000);
    EXPECT_EQ(opBal(108), 50500);
    EXPECT_EQ(side(108), QStringLiteral("C"));
    EXPECT_EQ(opBal(106), 10);
    EXPECT_EQ(text(QStringLiteral("Select AccountName From Account Where AccountID = 106")), QStringLiteral("Hall Rent"));
    EXPECT_EQ(w->Grid->CellText(rowOf(108), 5), QStringLiteral("50500"));
    EXPECT_EQ(w->txtV2->text(), QStringLiteral("50500.00"));

    // Changed at both desks: asked. No takes the stored balance.
    other->Execute(QStringLiteral("Update Account Set OpBal = 7000 Where AccountID = 1"));
    type(1, QStringLiteral("6500"), QString());
    const QString both = QStringLiteral("These balances were changed at another desk since they were listed:\r"
                                        "Cash: 7000.00 Dr. there, 6500.00 Dr. here\r\r"
                                        "Yes: keep yours, saved over the other desk's changes.\r"
                                        "No: take the stored ones; your changes to them are dropped.");
    boxes.answer(both, vb::vbNo).answer(QStringLiteral("Opening Balances Updated Successfully"), vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(opBal(1), 7000);
    EXPECT_EQ(w->Grid->CellText(rowOf(1), 4), QStringLiteral("7000"));
    // Yes keeps this desk's.
    other->Execute(QStringLiteral("Update Account Set OpBal = 8000 Where AccountID = 1"));
    type(1, QStringLiteral("6500"), QString());
    boxes.answer(QString(both).replace(QStringLiteral("7000.00"), QStringLiteral("8000.00")), vb::vbYes)
        .answer(QStringLiteral("Opening Balances Updated Successfully"), vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(opBal(1), 6500);
}

// A zero is the same on either side: the accounts listed at 0 Cr. (Creditor
// A, Sales, Donations) are neither written again by a save that changed
// another row, nor told changed when the other desk stored them at 0 Dr.
TEST_F(OpeningBalances, AZeroOnEitherSideIsNoChange)
{
    const QList<double> zeroCredits{103, 104, 108};
    type(1, QStringLiteral("5100"), QString());
    boxes.answer(QStringLiteral("Opening Balances Updated Successfully"), vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(opBal(1), 5100);
    for (double id : zeroCredits)
        EXPECT_EQ(side(id), QStringLiteral("C")) << id;

    // The other desk stores the same zeros on the Dr. side; this desk's next
    // save is told nothing of them.
    otherInstance()->Execute(QStringLiteral("Update Account Set DC = 'D' Where AccountID In (103, 104, 108)"));
    type(1, QStringLiteral("5200"), QString());
    boxes.answer(QStringLiteral("Opening Balances Updated Successfully"), vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(opBal(1), 5200);
    for (double id : zeroCredits)
        EXPECT_EQ(side(id), QStringLiteral("D")) << id;
    // A zero typed over a stored non-zero is a change, written on the Dr. side.
    otherInstance()->Execute(QStringLiteral("Update Account Set OpBal = 40, DC = 'C' Where AccountID = 108"));
    w->txtSearch->setText(QStringLiteral("Donations"));
    type(108, QString(), QString());
    boxes.answer(QStringLiteral("Opening Balances Updated Successfully"), vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(opBal(108), 0);
    EXPECT_EQ(side(108), QStringLiteral("D"));
}

TEST_F(OpeningBalances, EnterMovesAlongTheRowAndRefusesBothSides)
{
    w->txtSearch->setText(QStringLiteral("Petty"));
    ASSERT_EQ(w->Grid->Rows(), 1);
    w->Grid->RowColSet(0, 4);
    w->Grid->setCellText(0, 4, QStringLiteral("10"));
    w->Grid->setCellText(0, 5, QStringLiteral("10"));
    boxes.answer(QStringLiteral("Please specify only one Balance {Dr. or Cr.)"), vb::vbOK);
    w->Grid_KeyDown(vb::vbKeyReturn);
    EXPECT_EQ(w->Grid->Col(), 4);
    w->Grid->setCellText(0, 4, QString());
    w->Grid_KeyDown(vb::vbKeyReturn);
    EXPECT_EQ(w->Grid->Col(), 5);
    EXPECT_EQ(w->txtV2->text(), QStringLiteral("10.00"));
}

// Any depth of group: the trees of the primary groups count every account
// once, so their total is the total of all balances.
TEST_F(OpeningBalances, GroupsOfAnyDepthCountInTheTrialBalanceFigures)
{
    Books b = books();
    b.group(300, QStringLiteral("Level 2"), 16);
    b.group(301, QStringLiteral("Level 3"), 300);
    b.group(302, QStringLiteral("Level 4"), 301);
    b.account(700, QStringLiteral("Deep Party"), 302, 0.0, QStringLiteral("D"));
    w->txtSearch->setText(QStringLiteral("Deep"));
    type(700, QStringLiteral("321.45"), QString());
    boxes.answer(vb::vbOK);
    w->cmdSave_Click();
    const QDateTime end = day(2025, 3, 31);
    EXPECT_DOUBLE_EQ(vb::CDbl(GetGroupTreeBalance(16, end, QStringLiteral("A"))), 321.45);
    EXPECT_DOUBLE_EQ(vb::CDbl(GetGroupTreeBalance(2, end, QStringLiteral("A"))), 5000 + 321.45);

    // Generated trees: groups up to six levels under the primary groups,
    // accounts with random balances and postings.
    QRandomGenerator rng(2107);
    dao::Transaction tx(db());
    QList<double> groups;
    auto primaries = db().OpenRecordset(QStringLiteral("Select AccountsGroupID From AccountsGroup"));
    for (; !primaries->Eof(); primaries->MoveNext())
        groups << vb::CDbl(primaries->Fields(0).Value());
    for (int g = 0; g < 40; ++g) {
        const double id = 400 + g;
        b.group(id, QStringLiteral("G%1").arg(g), groups[int(rng.bounded(int(groups.size())))]);
        groups << id;
    }
    for (int a = 0; a < 120; ++a) {
        const double id = 800 + a;
        b.account(id, QStringLiteral("A%1").arg(a), groups[int(rng.bounded(int(groups.size())))],
                  double(rng.bounded(100000)) / 100, rng.bounded(2) ? QStringLiteral("D") : QStringLiteral("C"));
        b.voucher(1000 + a, day(2024, 6, 1), QStringLiteral("Journal"),
                  {{id, "D", double(rng.bounded(5000))}, {1, "C", double(rng.bounded(5000))}});
    }
    tx.Commit();
    double all = 0;
    auto accounts = db().OpenRecordset(QStringLiteral("Select AccountID From Account"));
    for (; !accounts->Eof(); accounts->MoveNext())
        all += vb::CDbl(GetBalanceAsOn(vb::CDbl(accounts->Fields(0).Value()), end));
    double trees = 0;
    auto roots = db().OpenRecordset(QStringLiteral("Select AccountsGroupID From AccountsGroup Where UnderGroupID = 0"));
    for (; !roots->Eof(); roots->MoveNext())
        trees += vb::CDbl(GetGroupTreeBalance(vb::CDbl(roots->Fields(0).Value()), end, QStringLiteral("A")));
    EXPECT_NEAR(trees, all, 0.005);
}

TEST_F(OpeningBalances, PickedFromLastYearsClosingBalances)
{
    const QString last = lastYear();
    db().Execute(QStringLiteral("Insert Into Company (CompanyName, ON1, OM1) Values ('St Mark', 1, ?)"), {last});
    db().Execute(QStringLiteral("Update Account Set AccountName = 'Renamed' Where AccountID = 106"));
    w->Unload();
    settle();
    w = openShown<frmOpeningBalances>("frmOpeningBalances");
    EXPECT_TRUE(w->lblAutoUpdate->isVisibleTo(w));
    type(106, QStringLiteral("7"), QString());
    boxes.answer(vb::vbNo);
    w->lblAutoUpdate_Click();
    EXPECT_EQ(w->Grid->CellText(rowOf(101), 4), QStringLiteral("0"));
    boxes.answer(vb::vbYes).answer(QStringLiteral("Opening Balances has been successfully picked from Last year's Closing Balances"),
                                   vb::vbOK);
    w->lblAutoUpdate_Click();
    EXPECT_EQ(w->Grid->CellText(rowOf(101), 4), QStringLiteral("1200"));
    EXPECT_EQ(w->Grid->CellText(rowOf(109), 4), QStringLiteral("6.46"));   // to the paisa
    EXPECT_EQ(w->Grid->CellText(rowOf(108), 5), QStringLiteral("0"));   // income: kept as it was
    EXPECT_EQ(w->Grid->CellText(rowOf(106), 4), QStringLiteral("7"));   // renamed since: kept
    // Profit and loss: last year's net profit 1200 as a credit.
    EXPECT_EQ(w->Grid->CellText(rowOf(3), 5), QStringLiteral("1200"));
    // Nothing is written before Save.
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select OpBal From Account Where AccountID = 101"))), 0);
}

// Last year's postings unreadable: one box, no balance picked into the grid,
// and no word of success.
TEST_F(OpeningBalances, APickThatCannotReadLastYearChangesNothing)
{
    const QString last = lastYear();
    {
        auto old = dao::OpenDatabase(last + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
        old->Execute(QStringLiteral("Drop Table Tran"));
    }
    db().Execute(QStringLiteral("Insert Into Company (CompanyName, ON1, OM1) Values ('St Mark', 1, ?)"), {last});
    w->Unload();
    settle();
    w = openShown<frmOpeningBalances>("frmOpeningBalances");
    type(101, QStringLiteral("5"), QString());
    boxes.answer(vb::vbYes);
    for (int i = 0; i < 20; ++i)
        boxes.answer(vb::vbOK);
    w->lblAutoUpdate_Click();
    const QStringList shown = boxes.messages();
    boxes.clear();
    // The question, then the one error box.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.join(u'|').contains(QStringLiteral("successfully picked")));
    EXPECT_EQ(w->Grid->CellText(rowOf(101), 4), QStringLiteral("5"));
    EXPECT_EQ(w->Grid->CellText(rowOf(109), 4), QStringLiteral("0"));
    EXPECT_TRUE(w->ProgressBar1->isHidden());
}

} // namespace
} // namespace palvo::test
