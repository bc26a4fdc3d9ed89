// The books that read in parts on several connections (the trial balance's
// views, the final accounts, the group books, the ledger) show, on a
// generated organisation, every row, figure and error box that they show
// reading on the window's connection alone; and a read in parts keeps to the
// state of the file the window reads: not when the window's own write is
// open, not on books replaced under it or whose writes are refused, and not
// after another desk has committed. The day book and the registers of a
// large organisation read on a thread of their own: the first lines show at
// once, the window answers meanwhile, the list's view meets the lines only
// as it scrolls, and the lines, totals and boxes come out as on the
// window's connection.

#include "BooksFixture.h"

#include "books/FinalAccounts.h"
#include "books/GroupWindows.h"
#include "books/frmBalanceSheet.h"
#include "books/frmCashBook.h"
#include "books/frmDayBookTotal.h"
#include "books/frmLedger2.h"
#include "books/frmPaymentRegister.h"
#include "books/frmProfitLoss.h"
#include "books/frmTrial.h"
#include "common/FormatValue.h"
#include "common/modAccounts.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/dao/ReadParts.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ListView.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>
#include <random>

namespace palvo::test::books {
namespace {

// Accounts in the cash, bank, party, trading, profit and loss and capital
// groups and a debtors tree three levels deep, openings on both sides, one
// account whose side is Null (its balance is an error box), and 1,500
// vouchers of two to four postings over the financial year.
void generateBooks(dao::Database& db)
{
    db.Execute(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID, Tag, DC)"
                              " Values (300, 'Town Debtors', 'N', 16, 'Y', 'D')"));
    db.Execute(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID, Tag, DC)"
                              " Values (301, 'Ward Debtors', 'N', 300, 'Y', 'D')"));
    const double groups[] = {12, 16, 300, 301, 17, 22, 23, 24, 25, 26, 27, 1, 4, 6};
    std::mt19937 rng(20240401);
    std::uniform_int_distribution<int> paise(100, 2500000), opening(0, 400000), side(0, 1);
    std::vector<double> accounts{1};
    dao::Transaction tx(db);
    for (int i = 0; i < 42; ++i) {
        const double id = 201 + i;
        db.Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC,"
                                  " City, OM1) Values (?, ?, ?, 'Group', ?, ?, 'Pune', '')"),
                   {id, QStringLiteral("Account %1").arg(id), groups[size_t(i) % std::size(groups)], opening(rng) / 100.0,
                    side(rng) ? QStringLiteral("D") : QStringLiteral("C")});
        accounts.push_back(id);
    }
    db.Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC, City, OM1)"
                              " Values (250, 'Unsided', 27, 'Group', 10, Null, 'Pune', '')"));
    accounts.push_back(250);
    std::uniform_int_distribution<size_t> pick(0, accounts.size() - 1);
    std::uniform_int_distribution<int> dayOf(0, 364), others(1, 3);
    const char* kinds[] = {"Payment", "Receipt", "Journal", "Contra", "Sales"};
    const QDateTime start = day(2024, 4, 1);
    for (int v = 1; v <= 1500; ++v) {
        const QDateTime date = start.addDays(dayOf(rng));
        const QString kind = QString::fromLatin1(kinds[size_t(v) % std::size(kinds)]);
        db.Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, LongNarration) Values (?, ?, ?, ?, ?)"),
                   {double(v), kind, double(v), date, QStringLiteral("Entry %1").arg(v)});
        const auto post = [&](double account, const char* dc, double amount) {
            db.Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                      " Values (?, ?, ?, ?, ?, ?, ?)"),
                       {double(v), date, kind, account, QStringLiteral("Account %1").arg(account), QString::fromLatin1(dc),
                        amount});
        };
        // One side of one posting against one to three of the other.
        const bool debitFirst = side(rng);
        double total = 0;
        for (int k = others(rng); k > 0; --k) {
            const double amount = paise(rng) / 100.0;
            post(accounts[pick(rng)], debitFirst ? "C" : "D", amount);
            total += amount;
        }
        post(accounts[pick(rng)], debitFirst ? "D" : "C", std::round(total * 100) / 100);
    }
    tx.Commit();
}

// Every text a window shows: its boxes, its lists and its grids, by name.
QStringList shownBy(QWidget* w)
{
    QStringList out;
    for (const QLineEdit* e : w->findChildren<QLineEdit*>())
        out << e->objectName() + QStringLiteral(": ") + e->text();
    for (const forms::ModelListView* lv : w->findChildren<forms::ModelListView*>())
        for (int r = 0; r < lv->ListItemsCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < lv->columnHeaderCount(); ++c)
                cells << lv->text(r, c);
            out << lv->objectName() + QStringLiteral("| ") + cells.join(u'|');
        }
    for (const forms::ListView* lv : w->findChildren<forms::ListView*>())
        for (int i = 1; i <= lv->ListItemsCount(); ++i) {
            const forms::ListItem item = lv->ListItems(i);
            QStringList cells{item.Text()};
            for (int c = 1; c < lv->columnHeaderCount(); ++c)
                cells << item.SubItems(c);
            out << lv->objectName() + QStringLiteral("| ") + cells.join(u'|');
        }
    for (const controls::ZeroDave* g : w->findChildren<controls::ZeroDave*>())
        for (int r = 0; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->Cols(); ++c)
                cells << g->CellText(r, c);
            out << g->objectName() + QStringLiteral("| ") + cells.join(u'|');
        }
    return out;
}

class PartedBooks : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        registerTrialForms();
        generateBooks(db());
        session().BooksNeedRefresh = 0;   // no window builds as it is shown
    }
    void TearDown() override
    {
        dao::SetReadPartsForTests(0);
        BooksTest::TearDown();
    }

    struct Seen {
        QStringList shown, boxes;
        int parts = 0;
    };
    // What `build` leaves the window showing, and the boxes it showed, read
    // in `parts` parts.
    Seen run(int parts, QWidget* w, const std::function<void()>& build)
    {
        dao::SetReadPartsForTests(parts);
        { const dao::ReadParts none(db(), 1); }   // the count from this build on
        boxes.clear();
        for (int i = 0; i < 40; ++i)
            boxes.answer(vb::vbOK);
        build();
        settle();
        Seen s{shownBy(w), boxes.messages(), dao::ReadParts::lastCount()};
        boxes.clear();
        return s;
    }
    // The build read in one part and in four shows the same.
    void sameInParts(QWidget* w, const std::function<void()>& build, const char* what, bool parted = true)
    {
        const Seen one = run(1, w, build);
        const Seen four = run(4, w, build);
        if (parted)
            EXPECT_EQ(four.parts, 4) << what;
        EXPECT_FALSE(one.shown.isEmpty()) << what;
        EXPECT_EQ(four.shown, one.shown) << what;
        EXPECT_EQ(four.boxes, one.boxes) << what;
    }
};

TEST_F(PartedBooks, TheTrialBalanceViewsShowInPartsWhatTheyShowOnOneConnection)
{
    auto* w = dynamic_cast<frmTrial*>(forms::openForm(QStringLiteral("frmTrial")));
    ASSERT_TRUE(w);
    settle();
    w->dtpFromDate->setValue(day(2024, 7, 1));
    w->dtpToDate->setValue(day(2025, 1, 31));
    const struct {
        controls::DrawnButton* view;
        bool grouped;
        const char* name;
    } views[] = {{w->cmdClosingTrial, false, "closing"},   {w->cmdClosingTrial, true, "closing in groups"},
                 {w->cmdSummary, false, "summary"},         {w->cmdConsolidated, false, "consolidated"},
                 {w->cmdConsolidated, true, "consolidated in groups"}};
    for (const auto& v : views) {
        v.view->setValue(true);
        w->chkGroups->setValue(v.grouped ? 1 : 0);
        w->chkHideZero->setValue(0);
        sameInParts(w, [&] { w->cmdOK_Click(); }, v.name);
    }
    // The unsided account's box comes where its balance is taken.
    w->cmdClosingTrial->setValue(true);
    w->chkGroups->setValue(0);
    const Seen closing = run(4, w, [&] { w->cmdOK_Click(); });
    ASSERT_EQ(closing.boxes.size(), 1);
    EXPECT_TRUE(closing.boxes[0].contains(QLatin1String("94"))) << closing.boxes[0].toStdString();
}

TEST_F(PartedBooks, TheFinalAccountsAndGroupBooksShowInPartsWhatTheyShowOnOneConnection)
{
    // The accounts build as they load, the unsided account's box among them.
    for (int i = 0; i < 20; ++i)
        boxes.answer(vb::vbOK);
    auto* pl = openWindow<frmProfitLoss>(QStringLiteral("frmProfitLoss"));
    boxes.clear();
    pl->dtpToDate->setValue(day(2025, 3, 31));
    sameInParts(pl, [&] { pl->cmdOK_Click(); }, "profit and loss");
    for (int i = 0; i < 20; ++i)
        boxes.answer(vb::vbOK);
    auto* trading = openWindow<frmTradingAccount>(QStringLiteral("frmTradingAccount"));
    boxes.clear();
    trading->dtpToDate->setValue(day(2024, 12, 31));
    sameInParts(trading, [&] { trading->cmdOK_Click(); }, "trading account");
    auto* bs = openWindow<frmBalanceSheet>(QStringLiteral("frmBalanceSheet"));
    bs->dtpToDate->setValue(day(2025, 3, 31));
    for (int expand : {0, 1}) {
        bs->chkExpand->setValue(expand);
        sameInParts(bs, [&] { bs->cmdOK_Click(); }, expand ? "balance sheet expanded" : "balance sheet");
    }
}

TEST_F(PartedBooks, EveryLedgerShowsInPartsWhatItShowsOnOneConnection)
{
    auto* w = openWindow<frmLedger2>(QStringLiteral("frmLedger2"));
    int lines = 0;
    for (const auto& [from, to] : {std::pair{day(2024, 4, 1), day(2025, 3, 31)}, std::pair{day(2024, 9, 10), day(2024, 11, 3)}}) {
        for (int i = 0; i < w->cboAccountName->count(); ++i) {
            w->cboAccountName->setCurrentIndex(i);
            setPeriod(w->dtpFromDate, w->dtpToDate, from, to);
            const double account = w->cboAccountName->itemData(i).toDouble();
            auto n = db().OpenRecordset(QStringLiteral("Select Count(*) From Tran Where AccountID = ? And Date Between ? And ?"),
                                        {account, from, to});
            // The unsided account's build ends at its opening balance, before its postings.
            const bool parted = vb::CDbl(n->Fields(0).Value()) > 0 && account != 250;
            n->Close();
            sameInParts(w, [&] { w->cmdOK_Click(); }, qPrintable(QStringLiteral("ledger of %1").arg(account)), parted);
            lines += w->lv1->ListItemsCount();
            // The closing balance is the account's, to the paisa.
            if (account == 250)
                continue;   // its balance is an error box
            const QVariant closing = GetBalanceAsOn(account, to);
            {
                const QString t = w->txtBalance->text();
                const double shown = ReadAmount(t) * (t.endsWith(QLatin1String("Cr.")) ? -1 : 1);
                EXPECT_EQ(qRound64(shown * 100), qRound64(vb::CDbl(closing) * 100)) << account;
            }
        }
    }
    EXPECT_GT(lines, 4000);
}

TEST_F(PartedBooks, EveryCashAndBankBookShowsInPartsWhatItShowsOnOneConnection)
{
    auto* w = openWindow<frmCashBook>(QStringLiteral("frmCashBook"));
    ASSERT_GT(w->cboAccountName->count(), 1);
    int lines = 0;
    for (const auto& [from, to] : {std::pair{day(2024, 4, 1), day(2025, 3, 31)}, std::pair{day(2024, 6, 30), day(2024, 12, 1)}}) {
        for (int i = 0; i < w->cboAccountName->count(); ++i) {
            w->cboAccountName->setCurrentIndex(i);
            setPeriod(w->dtpFromDate, w->dtpToDate, from, to);
            sameInParts(w, [&] { w->cmdOK_Click(); },
                        qPrintable(QStringLiteral("cash book of %1").arg(w->cboAccountName->itemData(i).toDouble())));
            lines += w->lv1->ListItemsCount();
        }
    }
    EXPECT_GT(lines, 500);
}

TEST_F(PartedBooks, ALedgerThatFailsPartWayKeepsTheSameLinesInParts)
{
    // A posting in the autumn whose voucher is gone stops the build there.
    db().Execute(QStringLiteral("Delete From Voucher Where VoucherID = (Select Min(VoucherID) From Tran Where AccountID = 1"
                                " And Date >= ?)"),
                 {day(2024, 10, 1)});
    auto* w = openWindow<frmLedger2>(QStringLiteral("frmLedger2"));
    for (int i = 0; i < w->cboAccountName->count(); ++i)
        if (w->cboAccountName->itemData(i).toDouble() == 1)
            w->cboAccountName->setCurrentIndex(i);
    setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 4, 1), day(2025, 3, 31));
    const Seen one = run(1, w, [&] { w->cmdOK_Click(); });
    const Seen four = run(4, w, [&] { w->cmdOK_Click(); });
    EXPECT_EQ(four.parts, 4);
    ASSERT_EQ(one.boxes.size(), 1);
    EXPECT_TRUE(one.boxes[0].contains(QLatin1String("3021"))) << one.boxes[0].toStdString();
    EXPECT_EQ(four.boxes, one.boxes);
    EXPECT_EQ(four.shown, one.shown);
    EXPECT_GT(w->lv1->ListItemsCount(), 20);

    // The cash book of the same account stops at the same posting.
    auto* c = openWindow<frmCashBook>(QStringLiteral("frmCashBook"));
    for (int i = 0; i < c->cboAccountName->count(); ++i)
        if (c->cboAccountName->itemData(i).toDouble() == 1)
            c->cboAccountName->setCurrentIndex(i);
    setPeriod(c->dtpFromDate, c->dtpToDate, day(2024, 4, 1), day(2025, 3, 31));
    const Seen cashOne = run(1, c, [&] { c->cmdOK_Click(); });
    const Seen cashFour = run(4, c, [&] { c->cmdOK_Click(); });
    EXPECT_EQ(cashFour.parts, 4);
    ASSERT_EQ(cashOne.boxes.size(), 1);
    EXPECT_EQ(cashFour.boxes, cashOne.boxes);
    EXPECT_EQ(cashFour.shown, cashOne.shown);
    EXPECT_GT(c->lv1->ListItemsCount(), 20);
}

class PartedReads : public PartedBooks {
protected:
    std::vector<double> accounts;
    void SetUp() override
    {
        PartedBooks::SetUp();
        accounts = everyAccountIn(db());
        accounts.erase(std::remove(accounts.begin(), accounts.end(), 250.0), accounts.end());
        dao::SetReadPartsForTests(4);
    }
    // Every account's balance on the year end as the books take it while a
    // read of them in parts lives; the parts it made in *parts.
    std::vector<qint64> balances(int* parts)
    {
        const AccountsRead read = AccountsRead::balancesAsOn(db(), accounts, day(2025, 3, 31));
        *parts = read.parts();
        return taken();
    }
    std::vector<qint64> taken()
    {
        std::vector<qint64> out;
        for (double a : accounts)
            out.push_back(qRound64(vb::CDbl(GetBalanceAsOn(a, day(2025, 3, 31))) * 100));
        return out;
    }
    // A posting to every account, so that each part reads one.
    void post(dao::Database& on, double amount)
    {
        for (double a : accounts)
            on.Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                      " Values (9999, ?, 'Journal', ?, 'Any', 'D', ?)"),
                       {day(2024, 6, 1), a, amount});
    }
    static std::vector<qint64> plus(std::vector<qint64> v, qint64 paise)
    {
        for (qint64& x : v)
            x += paise;
        return v;
    }
};

TEST_F(PartedReads, ReadInPartsOnlyWhereThePartsReadTheWindowsFileAsItStands)
{
    int parts = 0;
    const std::vector<qint64> before = balances(&parts);
    EXPECT_EQ(parts, 4);
    EXPECT_EQ(before, taken());

    // The window's own write, not yet committed: only its connection sees it.
    db().BeginTrans();
    post(db(), 1000);
    std::vector<qint64> written = balances(&parts);
    EXPECT_EQ(parts, 1);
    EXPECT_EQ(written, plus(before, 100000));
    db().Rollback();

    // Writes refused on books replaced under the desk: the parts stay unread.
    db().RefuseWrites(QStringLiteral("replaced"));
    EXPECT_EQ(balances(&parts), before);
    EXPECT_EQ(parts, 1);
    db().RefuseWrites(QString());

    // Another desk commits after the read: the figures taken then are its.
    {
        const AccountsRead read = AccountsRead::balancesAsOn(db(), accounts, day(2025, 3, 31));
        EXPECT_EQ(read.parts(), 4);
        auto other = dao::OpenDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
        post(*other, 500);
        other->Close();
        written = taken();
    }
    EXPECT_EQ(written, plus(before, 50000));
}

TEST_F(PartedReads, BooksReplacedAtTheirPathAreNotReadInParts)
{
    int parts = 0;
    const std::vector<qint64> before = balances(&parts);
    // A restore at another desk: a changed copy renamed over the open file.
    const QString file = folder + QStringLiteral("/Dazozorovi12.mdb");
    const QString copy = folder + QStringLiteral("/restored.mdb");
    ASSERT_TRUE(QFile::copy(file, copy));
    {
        auto other = dao::OpenDatabase(copy, false, false, DatabaseConnectText());
        post(*other, 700);
        other->Close();
    }
    ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
    EXPECT_EQ(balances(&parts), before);
    EXPECT_EQ(parts, 1);
}

class BooksOnAThread : public PartedBooks {
protected:
    // What the book shows once every line is read; `thread`: read on a
    // thread of its own (the window's events run meanwhile).
    QStringList readWhole(VoucherBookWindow* w, bool thread)
    {
        dao::SetReadPartsForTests(thread ? 2 : 0);
        w->cmdOK_Click();
        EXPECT_EQ(w->filling(), thread);
        pumpUntilRead(w);
        return shownBy(w);
    }
    static void pumpUntilRead(VoucherBookWindow* w)
    {
        QElapsedTimer t;
        t.start();
        while (w->filling() && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(w->filling());
    }
};

TEST_F(BooksOnAThread, TheDayBookShowsItsFirstLinesAtOnceAndTheViewMeetsTheRestAsItScrolls)
{
    auto* w = openWindow<frmDayBookTotal>(QStringLiteral("frmDayBookTotal"));
    setBookPeriod(w, day(2024, 4, 1), day(2025, 3, 31));
    const QStringList alone = readWhole(w, false);
    dao::SetReadPartsForTests(2);
    w->cmdOK_Click();
    ASSERT_TRUE(w->filling());
    EXPECT_FALSE(w->cmdOK->isEnabled());
    QElapsedTimer t;
    t.start();
    while (w->lv1->ListItemsCount() == 0 && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GT(w->lv1->ListItemsCount(), 0);
    pumpUntilRead(w);
    EXPECT_TRUE(w->cmdOK->isEnabled());
    EXPECT_EQ(shownBy(w), alone);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // The view holds the rows up to the screen's; scrolled to their end, more.
    const int lines = w->lv1->ListItemsCount();
    const int inView = w->lv1->model()->rowCount();
    EXPECT_LT(inView, lines);
    w->lv1->scrollToBottom();
    settle();
    EXPECT_GT(w->lv1->model()->rowCount(), inView);
}

TEST_F(BooksOnAThread, ANewRunStopsTheReadStillGoingAndAPrintWaitsForEveryLine)
{
    auto* w = openWindow<frmPaymentRegister>(QStringLiteral("frmPaymentRegister"), QStringLiteral("JOURNAL REGISTER"));
    setBookPeriod(w, day(2024, 4, 1), day(2025, 3, 31));
    w->cboSearch->setCurrentIndex(2);
    const QStringList every = readWhole(w, false);
    typeText(w->txtSearch, QStringLiteral("1002"));
    const QStringList one = shownBy(w);
    ASSERT_GT(w->lv1->ListItemsCount(), 0);
    w->txtSearch->clear();

    // The whole register reads on; a number typed meanwhile is the register shown.
    dao::SetReadPartsForTests(2);
    w->cmdOK_Click();
    ASSERT_TRUE(w->filling());
    typeText(w->txtSearch, QStringLiteral("1002"));
    pumpUntilRead(w);
    EXPECT_EQ(shownBy(w), one);

    // Print while it reads: every line goes into Printing.
    w->txtSearch->clear();
    ASSERT_TRUE(w->filling());
    w->cmdPrint->click();
    EXPECT_FALSE(w->filling());
    EXPECT_EQ(shownBy(w), every);
    auto n = db().OpenRecordset(QStringLiteral("Select Count(*) From Printing"));
    EXPECT_EQ(vb::CDbl(n->Fields(0).Value()), w->lv1->ListItemsCount());
}

TEST_F(BooksOnAThread, ALineThatCannotBeReadStopsTheReadWithTheSameBoxAndLines)
{
    // A posting whose voucher is a text, not a number, in the autumn.
    db().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                " Values ('x', ?, 'Journal', 1, 'Cash', 'D', 5)"),
                 {day(2024, 10, 2)});
    auto* w = openWindow<frmDayBookTotal>(QStringLiteral("frmDayBookTotal"));
    setBookPeriod(w, day(2024, 4, 1), day(2025, 3, 31));
    boxes.answer(vb::vbOK);
    const QStringList alone = readWhole(w, false);
    const QStringList shown = boxes.messages();
    ASSERT_EQ(shown.size(), 1);
    boxes.clear();
    boxes.answer(vb::vbOK);
    EXPECT_EQ(readWhole(w, true), alone);
    EXPECT_EQ(boxes.messages(), shown);
    EXPECT_TRUE(w->txtTotalDr->text().isEmpty());
    EXPECT_GT(w->lv1->ListItemsCount(), 100);
}

TEST_F(BooksOnAThread, ANumberTypedFindsItsVoucherWhateverTheVoucherRowsOwnKind)
{
    // The register goes by its postings' kind: a voucher row of another kind,
    // or of none, with payment postings is a payment's.
    VoucherWriter write(db());
    write.voucher(7001, day(2024, 8, 1), QStringLiteral("Payment"), {{1, "Cash", "C", 10}, {201, "A", "D", 10}}, QString(), 7001);
    write.voucher(7002, day(2024, 8, 2), QStringLiteral("Payment"), {{1, "Cash", "C", 20}, {201, "A", "D", 20}}, QString(), 7002);
    db().Execute(QStringLiteral("Update Voucher Set TransactionType = 'Journal' Where VoucherID = 7001"));
    db().Execute(QStringLiteral("Update Voucher Set TransactionType = Null Where VoucherID = 7002"));
    auto* w = openWindow<frmPaymentRegister>(QStringLiteral("frmPaymentRegister"), QStringLiteral("PAYMENT REGISTER"));
    setBookPeriod(w, day(2024, 4, 1), day(2025, 3, 31));
    w->cboSearch->setCurrentIndex(2);
    for (const char* typed : {"7001", "7002"}) {
        w->txtSearch->clear();
        pumpUntilRead(w);
        typeText(w->txtSearch, QString::fromLatin1(typed));
        pumpUntilRead(w);
        ASSERT_EQ(w->lv1->ListItemsCount(), 2) << typed;
        EXPECT_EQ(w->lv1->text(0, 0), QString::fromLatin1(typed));
    }
}

} // namespace
} // namespace palvo::test::books
