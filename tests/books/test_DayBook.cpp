// The day book: reached by Ctrl+D, its voucher-grouped lines and totals, the
// search with amount conditions, drill-down and the rerun on activation.

#include "BooksFixture.h"

#include "books/frmDayBookTotal.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/DatePicker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>

namespace palvo::test::books {
namespace {

class DayBook : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        VoucherWriter w = write();
        w.account(104, QStringLiteral("Sales"), 23);
        w.voucher(1, day(2024, 5, 1), QStringLiteral("Receipt"), {{1, "Cash", "D", 200}, {104, "Sales", "C", 200}},
                  QStringLiteral("Offering received"));
        w.voucher(2, day(2024, 5, 1), QStringLiteral("Payment"),
                  {{1, "Cash", "C", 50.125}, {106, "Expenses", "D", 50.125, QStringLiteral("Bulb")}}, QStringLiteral("Electric"));
        w.voucher(3, day(2024, 5, 2), QStringLiteral("Journal"),
                  {{101, "Ram's Party", "D", 1500},
                   {104, "Sales", "C", 1000, QStringLiteral("Credit sale")},
                   {114, "Tax", "C", 500, QStringLiteral("Output tax")}},
                  QStringLiteral("Credit sale"));
        w.voucher(4, day(2024, 5, 3), QStringLiteral("Contra"), {{109, "Bank", "D", 1000}, {1, "Cash", "C", 1000}}, vb::Null());
        w.voucher(5, day(2024, 6, 1), QStringLiteral("Receipt"), {{1, "Cash", "D", 9}, {104, "Sales", "C", 9}});
    }

    frmDayBookTotal* open()
    {
        auto* w = openWindow<frmDayBookTotal>(QStringLiteral("frmDayBookTotal"));
        setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 5, 1), day(2024, 5, 3));
        return w;
    }

    void search(frmDayBookTotal* w, int field, const QString& text, int condition = 0, const QString& amount = QString())
    {
        w->cboSearch->setCurrentIndex(field);
        w->txtSearch->setText(text);
        w->cboSearch2->setCurrentIndex(condition);
        w->txtSearch2->setText(amount);
        w->cmdOK->click();
    }

    static QList<double> vouchers(frmDayBookTotal* w)
    {
        QList<double> ids;
        for (int r = 0; r < w->lv1->ListItemsCount(); ++r)
            if (ids.isEmpty() || ids.back() != w->lv1->text(r, 0).toDouble())
                ids << w->lv1->text(r, 0).toDouble();
        return ids;
    }
};

TEST_F(DayBook, CtrlDOpensOneSharedWindowWithItsDefaultPeriodAndAnEmptyList)
{
    openMain();
    QAction* a = main->menuAction(QStringLiteral("mnuDayBookViewer"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    choose(QStringLiteral("mnuDayBookViewer"));
    choose(QStringLiteral("mnuDayBookViewer"));
    const auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmDayBookTotal"));
    ASSERT_EQ(open.size(), 1);
    auto* w = dynamic_cast<frmDayBookTotal*>(open.front());
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("DAY BOOK"));
    // From the earliest voucher to the latest, in the display format.
    EXPECT_EQ(w->txtFromDate->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("01/06/2024"));
    EXPECT_EQ(w->dtpToDate->Value(), day(2024, 6, 1));
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    EXPECT_EQ(w->cboSearch->currentText(), QStringLiteral("AccountName"));
    EXPECT_EQ(w->cboSearch2->currentText(), QStringLiteral("Equal To [=]"));
}

TEST_F(DayBook, ListsEveryPostingVoucherByVoucherWithNarrationsAndTotals)
{
    auto* w = open();
    w->cmdOK->click();
    const QList<QStringList> expected = {
        {"1", "01-05-2024", "Rcpt", "1", "Sales", "", "200.00", "Offering received"},
        {"1", "", "", "", "Cash", "200.00", "", ""},
        {"2", "01-05-2024", "Pmnt", "2", "Cash", "", "50.12", "Electric"},
        {"2", "", "", "", "Expenses", "50.12", "", "Bulb"},
        {"3", "02-05-2024", "Jrnl", "3", "Sales", "", "1,000.00", "Credit sale"},
        {"3", "", "", "", "Tax", "", "500.00", "Output tax"},
        {"3", "", "", "", "Ram's Party", "1,500.00", "", ""},
        {"4", "03-05-2024", "Cntr", "4", "Cash", "", "1,000.00", ""},
        {"4", "", "", "", "Bank", "1,000.00", "", ""},
    };
    QList<QStringList> want;
    for (const QStringList& r : expected)
        want << r;
    EXPECT_EQ(cells(w->lv1, {0, 1, 2, 3, 4, 5, 6, 7}), want);
    // Each total is the sum of the rounded amounts shown.
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("2,750.12"));
    EXPECT_EQ(w->txtTotalCr->text(), QStringLiteral("2,750.12"));
    EXPECT_TRUE(w->cmdOK->isEnabled());
    EXPECT_FALSE(w->ProgressBar1->isVisible());
}

TEST_F(DayBook, AVoucherWithoutItsRowATimeOfDayAndOtherScriptsListAsTheyAre)
{
    VoucherWriter w = write();
    // Voucher 6 is dated with a time of day; its narrations are in Malayalam,
    // the second posting's the voucher's own, the third's another.
    const QString narration = QStringLiteral("\u0D38\u0D2E\u0D4D\u0D2E\u0D3E\u0D28\u0D02");
    w.voucher(6, day(2024, 5, 2).addSecs(18 * 3600), QStringLiteral("Journal"),
              {{104, "Sales", "C", 30, narration}, {1, "Cash", "D", 20, narration}, {109, "Bank", "D", 10, QStringLiteral("\u0D2C\u0D3E")}},
              narration);
    // Voucher 7's postings have no Voucher row: no long narration, and a short one always differs.
    db().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountName, DC, Amount, ShortNarration)"
                                " Values (7, ?, 'Journal', 'Cash', 'D', 5, 'Own')"),
                 {day(2024, 5, 3)});
    db().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountName, DC, Amount, ShortNarration)"
                                " Values (7, ?, 'Journal', 'Sales', 'C', 5, 'Own')"),
                 {day(2024, 5, 3)});
    auto* w1 = open();
    w1->cmdOK->click();
    const QList<QStringList> tail = {
        {"6", "02-05-2024", "Jrnl", "6", "Sales", "", "30.00", narration},
        {"6", "", "", "", "Bank", "10.00", "", QStringLiteral("\u0D2C\u0D3E")},
        {"6", "", "", "", "Cash", "20.00", "", ""},
        {"7", "03-05-2024", "Jrnl", "7", "Sales", "", "5.00", ""},
        {"7", "", "", "", "Cash", "5.00", "", "Own"},
    };
    const QList<QStringList> all = cells(w1->lv1, {0, 1, 2, 3, 4, 5, 6, 7});
    ASSERT_EQ(all.size(), 14);
    // After voucher 3 of the same day, and before the next day's.
    EXPECT_EQ(all[6][0], QStringLiteral("3"));
    EXPECT_EQ(all[7][0], QStringLiteral("6"));
    EXPECT_EQ(all[10][0], QStringLiteral("4"));
    // Within a voucher the credits come first; two debits keep no set order.
    QList<QStringList> got = all.mid(7, 3) + all.mid(12);
    if (got[1][4] == QStringLiteral("Cash"))
        std::swap(got[1], got[2]);
    EXPECT_EQ(got, tail);
    EXPECT_EQ(w1->txtTotalDr->text(), QStringLiteral("2,785.12"));
    EXPECT_EQ(w1->txtTotalCr->text(), QStringLiteral("2,785.12"));
}

TEST_F(DayBook, SearchesListWholeVouchersThatHaveAMatchingPosting)
{
    auto* w = open();
    const struct {
        int field;
        const char* text;
        int condition;
        const char* amount;
        QList<double> vouchers;
    } cases[] = {
        {0, "Cash", 0, "", {1, 2, 4}},
        {0, "cash", 0, "", {1, 2, 4}},         // without regard to case
        {0, "Ram's", 0, "", {3}},              // the apostrophe as typed
        {0, "T*x", 0, "", {3}},                // the user's wild card
        {0, "Nobody", 0, "", {}},
        {1, "Rec", 0, "", {1}},
        {1, "", 0, "", {1, 2, 3, 4}},
        {0, "", 1, "1000", {3}},               // > 1000: the 1500 posting
        {0, "", 3, "1000", {3, 4}},            // >=
        {0, "", 0, "1,500", {}},               // reads 1
        {0, "", 0, "1500.50", {}},
        {0, "", 0, "abc", {}},                 // reads 0
        {0, "", 2, "100", {2}},                // <
        {0, "Cash", 5, "200", {2, 4}},         // a Cash posting other than 200
        {0, "Sales", 4, "200", {1}},           // both conditions on the same posting
    };
    // A short period and one of more than a quarter, which reads the matching vouchers another way.
    for (const QDateTime& from : {day(2024, 5, 1), day(2024, 1, 1)}) {
        w->dtpFromDate->setValue(from);
        for (const auto& c : cases) {
            search(w, c.field, QString::fromUtf8(c.text), c.condition, QString::fromUtf8(c.amount));
            EXPECT_EQ(vouchers(w), c.vouchers) << c.text << " " << c.condition << " " << c.amount;
        }
    }
    // With the amount box empty the condition chosen makes no difference.
    search(w, 0, QStringLiteral("Sales"), 1, QString());
    EXPECT_EQ(vouchers(w), (QList<double>{1, 3}));
    EXPECT_EQ(w->lv1->ListItemsCount(), 5);
}

TEST_F(DayBook, AnOpenSearchKeepsOnlyVouchersWhoseSearchedFieldIsSet)
{
    // Voucher 7 has no account names at all; voucher 8 has one, on a posting outside the period.
    for (const char* sql : {"Insert Into Tran (VoucherID, Date, TranType, DC, Amount) Values (7, 45415, 'Journal', 'D', 5)",
                            "Insert Into Tran (VoucherID, Date, TranType, DC, Amount) Values (7, 45415, 'Journal', 'C', 5)",
                            "Insert Into Tran (VoucherID, Date, TranType, DC, Amount) Values (8, 45415, 'Journal', 'D', 6)",
                            "Insert Into Tran (VoucherID, Date, TranType, AccountName, DC, Amount) Values (8, 45500, 'Journal', 'X', 'C', 6)"})
        db().Execute(QString::fromLatin1(sql));
    auto* w = open();
    for (const QDateTime& from : {day(2024, 5, 1), day(2024, 1, 1)}) {
        w->dtpFromDate->setValue(from);
        search(w, 0, QString());
        EXPECT_EQ(vouchers(w), (QList<double>{1, 2, 3, 4, 8}));
        EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("2,756.12"));
        EXPECT_EQ(w->txtTotalCr->text(), QStringLiteral("2,750.12"));
        search(w, 1, QString());
        EXPECT_EQ(vouchers(w), (QList<double>{1, 2, 3, 4, 7, 8}));
    }
}

TEST_F(DayBook, AnEmptyPeriodShowsZeroTotalsAndNoProgress)
{
    auto* w = open();
    w->cmdOK->click();
    setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 7, 1), day(2024, 7, 31));
    w->cmdOK->click();
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtTotalCr->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(w->ProgressBar1->isVisible());
}

TEST_F(DayBook, DateBoxesFilterKeysAndCompleteADayNumber)
{
    auto* w = open();
    showActive(w);
    w->txtFromDate->clear();
    typeText(w->txtFromDate, QStringLiteral("ab7"));
    EXPECT_EQ(w->txtFromDate->text(), QStringLiteral("7"));
    focus(w->txtDate);
    settle();
    // Day 7 of the default From date's month and the financial year.
    EXPECT_EQ(w->txtFromDate->text(), QStringLiteral("07/05/2024"));
    EXPECT_EQ(w->dtpFromDate->Value(), day(2024, 5, 7));
}

TEST_F(DayBook, DrillDownOpensTheVoucherAndADeletionElsewhereRerunsTheBook)
{
    auto* w = open();
    showActive(w);
    // Nothing on an empty list.
    pressKey(w->lv1, Qt::Key_Return);
    pressKey(w->lv1, Qt::Key_Space);
    EXPECT_TRUE(EntryStub::opened().isEmpty());
    w->cmdOK->click();
    ASSERT_EQ(w->lv1->ListItemsCount(), 9);

    // A continuation line opens its voucher too; opening clears the mark.
    session().BooksNeedRefresh = true;
    w->lv1->setSelectedRow(5);
    pressKey(w->lv1, Qt::Key_Space);
    EXPECT_EQ(EntryStub::opened(), (QList<double>{3}));
    EXPECT_FALSE(session().BooksNeedRefresh);
    w->lv1->setSelectedRow(0);
    doubleClick(w->lv1->viewport(), w->lv1->visualRect(w->lv1->lines()->index(0, 4)).center());
    EXPECT_EQ(EntryStub::opened(), (QList<double>{3, 1}));

    // Switching back after a deletion elsewhere runs the book again ...
    db().Execute(QStringLiteral("Delete From Tran Where VoucherID = 3"));
    session().BooksNeedRefresh = true;
    switchBackTo(w);
    EXPECT_EQ(w->lv1->ListItemsCount(), 6);
    // ... and without the mark it leaves the list alone.
    session().BooksNeedRefresh = false;
    db().Execute(QStringLiteral("Delete From Tran Where VoucherID = 4"));
    otherWindow->Show();
    settle();
    w->Show();
    settle();
    EXPECT_EQ(w->lv1->ListItemsCount(), 6);
}

// The day book left open while another desk deletes a voucher it lists: a
// double-click on it says so and opens nothing; its neighbours still open.
TEST_F(DayBook, AVoucherDeletedAtAnotherDeskIsToldSoWhenOpened)
{
    auto* w = open();
    showActive(w);
    w->cmdOK->click();
    ASSERT_EQ(w->lv1->ListItemsCount(), 9);
    auto other = dao::OpenDatabase(folder + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
    other->Execute(QStringLiteral("Delete From Tran Where VoucherID = 1"));
    other->Execute(QStringLiteral("Delete From Voucher Where VoucherID = 1"));
    session().BooksNeedRefresh = false;
    boxes.answer(QStringLiteral("This voucher was deleted in another window or at another desk since it was listed."), vb::vbOK);
    w->lv1->setSelectedRow(0);
    doubleClick(w->lv1->viewport(), w->lv1->visualRect(w->lv1->lines()->index(0, 4)).center());
    EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
    EXPECT_TRUE(EntryStub::opened().isEmpty());
    w->lv1->setSelectedRow(2);
    pressKey(w->lv1, Qt::Key_Return);
    EXPECT_EQ(EntryStub::opened(), (QList<double>{2}));
}

} // namespace
} // namespace palvo::test::books
