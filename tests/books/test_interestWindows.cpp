// The interest windows driven as the user drives them: opened from the menu's
// road (a new window each time) and from the chooser (the shared one), the
// simple interest list with its ticks, F4 and totals, the journal handed to
// the voucher window and saved there, and the recomputation on activation.

#include "accounts/VoucherFixture.h"

#include "accounts/frmPayment.h"
#include "books/InterestForms.h"
#include "books/frmInterest.h"
#include "books/frmPeriodFrame.h"
#include "books/frmIntrestCalculation.h"
#include "books/frmIntrestCalculationOnBalance.h"
#include "books/frmSimpleInterest.h"
#include "common/Session.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"
#include "shell/ShellWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace palvo::test {
namespace {

class InterestWindows : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        registerInterestForms();
        Books b = books();
        b.opening(101, 1000.0, QStringLiteral("D"));
        b.voucher(1, day(2024, 4, 10), QStringLiteral("Journal"), {{101, "D", 500}, {104, "C", 500}});
        b.voucher(2, day(2024, 4, 20), QStringLiteral("Receipt"), {{1, "D", 200}, {101, "C", 200}});
        db().Execute(QStringLiteral("Update Voucher Set LongNarration = ''"));
        db().Execute(QStringLiteral("Update Tran Set ShortNarration = ''"));
    }

    template <class W>
    W* open(const char* name)
    {
        auto* w = dynamic_cast<W*>(openWindow(QString::fromLatin1(name), Instance::New));
        EXPECT_TRUE(w);
        if (w)
            showActive(w);
        settle();
        // The account list takes the focus first and drops its list down.
        if (w)
            w->cboAccountName->hidePopup();
        settle();
        return w;
    }

    static void choose(QComboBox* combo, double id) { forms::setListIndex(combo, FindComboIndexById(combo, id)); }

    // Ram Traders (its first bill, where the window has bills) at 12 and 6 %
    // from 1 April to 1 May, computed.
    static void compute(PeriodFrame* w)
    {
        choose(w->cboAccountName, 101);
        if (auto* bills = w->findChild<QComboBox*>(QStringLiteral("cboRefNo")))
            forms::setListIndex(bills, 0);
        w->txtInterestRate->setText(QStringLiteral("12"));
        w->txtInterestRate1->setText(QStringLiteral("6"));
        w->dtpFromDate->setValue(day(2024, 4, 1));
        w->dtpToDate->setValue(day(2024, 5, 1));
        w->cmdOK->click();
        settle();
    }

    frmSimpleInterest* simple()
    {
        auto* w = open<frmSimpleInterest>("frmSimpleInterest");
        compute(w);
        return w;
    }

    static QStringList totals(frmSimpleInterest* w)
    {
        return {w->txtTotalDr->text(), w->txtTotalCr->text(), w->txtIntDr->text(), w->txtIntCr->text(),
                w->txtNetInterest->text()};
    }
};

TEST_F(InterestWindows, MenuOpensNewWindowsAndTheChooserTheSharedOne)
{
    for (const char* name : {"frmSimpleInterest", "frmIntrestCalculationOnBalance", "frmIntrestCalculation",
                             "frmIntrestCalculationRef"}) {
        forms::Form* a = openWindow(QString::fromLatin1(name), Instance::New);
        forms::Form* b = openWindow(QString::fromLatin1(name), Instance::New);
        ASSERT_TRUE(a && b) << name;
        EXPECT_NE(a, b) << name;
    }
    auto* w = open<frmSimpleInterest>("frmSimpleInterest");
    EXPECT_EQ(w->headerText(), QStringLiteral("SIMPLE INTEREST"));
    EXPECT_EQ(w->lblGroup, w->lblHeader);

    auto* chooser = dynamic_cast<frmInterest*>(openWindow(QStringLiteral("frmInterest"), Instance::Shared));
    ASSERT_TRUE(chooser);
    const int before = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmIntrestCalculation")).size();
    chooser->cmdCumulative->click();
    settle();
    const QList<forms::Form*> after = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmIntrestCalculation"));
    ASSERT_EQ(after.size(), before + 1);
    forms::Form* shared = after.last();
    chooser->cmdCumulative->click();
    settle();
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmIntrestCalculation")).size(), before + 1);
    chooser->cmdClose->click();
    settle();
    EXPECT_TRUE(shared->isLoaded());
    EXPECT_EQ(showSharedInterestWindow(QStringLiteral("frmIntrestCalculation")), shared);
}

TEST_F(InterestWindows, TicksSelectAllAndF4UpdateTheTotals)
{
    frmSimpleInterest* w = simple();
    forms::ModelListView* list = w->lvLines;
    ASSERT_EQ(list->ListItemsCount(), 3);
    EXPECT_EQ(totals(w), (QStringList{"1500.00", "200.00", "13.31", "0.36", "12.95 Dr."}));
    EXPECT_TRUE(w->lblPost->isEnabled());

    clickCheck(list, list->lines()->index(0, 0));   // the opening row out
    settle();
    EXPECT_FALSE(list->Checked(0));
    EXPECT_EQ(totals(w), (QStringList{"500.00", "200.00", "3.45", "0.36", "3.09 Dr."}));
    // Space ticks the current row back, whichever cell has the focus.
    list->setCurrentIndex(list->lines()->index(0, 3));
    focus(list);
    pressKey(Qt::Key_Space);
    settle();
    EXPECT_TRUE(list->Checked(0));
    EXPECT_EQ(totals(w), (QStringList{"1500.00", "200.00", "13.31", "0.36", "12.95 Dr."}));
    pressKey(Qt::Key_Space);
    settle();
    EXPECT_EQ(totals(w), (QStringList{"500.00", "200.00", "3.45", "0.36", "3.09 Dr."}));

    w->chkSelectAll->click();   // unticks every row
    settle();
    EXPECT_EQ(totals(w), (QStringList{"0.00", "0.00", "0.00", "0.00", "0.00 Dr."}));
    w->chkSelectAll->click();
    settle();

    // F4 on the opening row (30 days, no grace): 10 grace days leave 20.
    list->setSelectedRow(0);
    boxes.input(QStringLiteral("10"));
    focus(list);
    settle();
    pressKey(Qt::Key_F4);
    settle();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Enter Grace Days (Dr. Balance)"));
    EXPECT_EQ(list->text(0, 6), QStringLiteral("20"));
    EXPECT_EQ(list->text(0, 7), QStringLiteral("6.58"));
    EXPECT_EQ(w->txtIntDr->text(), QStringLiteral("10.03"));
    // -3 moves the row's date three days earlier; nothing floors the days.
    boxes.input(QStringLiteral("-3"));
    pressKey(Qt::Key_F4);
    settle();
    EXPECT_EQ(list->text(0, 0), QStringLiteral("29-03-2024"));
    EXPECT_EQ(list->text(0, 6), QStringLiteral("33"));

    // Cr. rate, year days and the Dr. boxes empty the list and the posting.
    w->txtInterestRate1->setText(QStringLiteral("7"));
    EXPECT_EQ(list->ListItemsCount(), 0);
    EXPECT_FALSE(w->lblPost->isEnabled());
}

TEST_F(InterestWindows, JournalReachesTheVoucherWindowAndSavesThere)
{
    frmSimpleInterest* w = simple();
    w->lblPost_Click();
    settle();
    auto* v = findWindow<frmPayment>();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->lblHeader->text(), QStringLiteral("JOURNAL"));
    EXPECT_EQ(v->dtpDate->Value(), day(2024, 5, 1));
    ASSERT_EQ(v->LVDr->ListItemsCount(), 2);
    const auto line = [&](int i) {
        const forms::ListItem it = v->LVDr->ListItems(i);
        return QStringList{it.Text(), it.SubItems(1), it.SubItems(2), it.SubItems(3), it.SubItems(4)}.join(u'|');
    };
    EXPECT_EQ(line(1), QStringLiteral("101|D|Ram Traders|12.95|"));
    EXPECT_EQ(line(2), QStringLiteral("990|C|Interest Receivable A/c||12.95"));
    EXPECT_EQ(v->txtTotalDrAmount->text(), QStringLiteral("12.95"));

    // A second click asks, and No leaves the lines; Yes replaces them.
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbNo);
    w->lblPost_Click();
    EXPECT_EQ(v->LVDr->ListItemsCount(), 2);
    w->txtInterestRate->setText(QStringLiteral("0"));   // only the credit interest is left
    w->cmdOK->click();
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYes);
    w->lblPost_Click();
    ASSERT_EQ(v->LVDr->ListItemsCount(), 2);
    EXPECT_EQ(line(1), QStringLiteral("991|D|Interest Payable A/c|0.36|"));
    EXPECT_EQ(line(2), QStringLiteral("101|C|Ram Traders||0.36"));

    // Numbered in the journals' series, as a typed journal is.
    const double next = vb::CDbl(vb::Nz(value(QStringLiteral("Select Max(VchNo) From Voucher Where TransactionType = 'Journal'")), 0)) + 1;
    EXPECT_EQ(v->txtVchNo->text(), vb::CStr(next));
    boxes.answer(QStringLiteral("Journal Transaction Saved"), vb::vbOK);
    v->cmdSave_Click();
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Voucher Where TransactionType = 'Journal'")).toInt(), 2);
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select VchNo From Voucher Where VoucherID = (Select Max(VoucherID) From Voucher)"))), next);
    EXPECT_EQ(postings(vb::CDbl(value(QStringLiteral("Select Max(VoucherID) From Voucher")))),
              (QStringList{"991 D 0.36 Interest Payable A/c / ", "101 C 0.36 Ram Traders / "}));
}

TEST_F(InterestWindows, EnterOnARowOpensItsVoucherAndActivationRecomputes)
{
    frmSimpleInterest* w = simple();
    w->lvLines->setSelectedRow(1);
    focus(w->lvLines);
    settle();
    pressKey(Qt::Key_Return);
    settle();
    QList<forms::Form*> modify = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPaymentModify"));
    ASSERT_EQ(modify.size(), 1);

    // The simple interest window computes on every activation, which throws
    // away ticks; the cumulative one only while the books need it.
    showActive(w);
    settle();
    clickCheck(w->lvLines, w->lvLines->lines()->index(0, 0));
    settle();
    ASSERT_FALSE(w->lvLines->Checked(0));
    showActive(modify.front());
    showActive(w);
    settle();
    EXPECT_TRUE(w->lvLines->Checked(0));

    auto* c = open<frmIntrestCalculation>("frmIntrestCalculation");
    choose(c->cboAccountName, 101);
    showActive(modify.front());
    session().BooksNeedRefresh = false;
    showActive(c);
    settle();
    EXPECT_EQ(c->lvLines->ListItemsCount(), 0);
    showActive(modify.front());
    session().BooksNeedRefresh = true;
    showActive(c);
    settle();
    EXPECT_GT(c->lvLines->ListItemsCount(), 0);
}

// A rate that does not read whole ("12.5.0" pasted past the key filter, "1,2"
// typed where the box takes any key) computes nothing: OK names the box once
// and gives it the focus, the OK an activation runs says nothing, and the
// list stays empty until the rate reads whole.
TEST_F(InterestWindows, ARateThatDoesNotReadWholeIsToldAtOKAndComputesNothing)
{
    const struct {
        const char* form;
        bool credit;
        const char* text;
        bool typed;
        const char* caption;
        bool rows;   // at a sound rate; the bill-wise window has no bill chosen
    } cases[] = {
        {"frmSimpleInterest", false, "12.5.0", false, "Dr. Interest % (p.a.)", true},
        {"frmSimpleInterest", true, "1,2", true, "Cr. Interest % (p.a.)", true},
        {"frmIntrestCalculation", true, "2.5.0", false, "Cr. Interest % (p.a.)", true},
        // A comma typed into a box of the amount keys goes in: "1,2" is not 12.
        {"frmIntrestCalculation", false, "1,2", true, "Dr. Interest % (p.a.)", true},
        {"frmIntrestCalculationRef", false, "12.5.0", false, "Dr. Interest % (p.a.)", false},
        {"frmIntrestCalculationOnBalance", false, "12.5.0", false, "Dr. Side Interest %", true},
    };
    auto* other = dynamic_cast<forms::Form*>(openWindow(QStringLiteral("frmInterest"), Instance::Shared));
    ASSERT_TRUE(other);
    session().BooksNeedRefresh = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.text);
        auto* w = open<PeriodFrame>(c.form);
        ASSERT_TRUE(w);
        choose(w->cboAccountName, 101);
        w->dtpFromDate->setValue(day(2024, 4, 1));
        w->dtpToDate->setValue(day(2024, 5, 1));
        QLineEdit* bad = c.credit ? w->txtInterestRate1 : w->txtInterestRate;
        (c.credit ? w->txtInterestRate : w->txtInterestRate1)->setText(QStringLiteral("12"));
        const QString text = QString::fromLatin1(c.text);
        replaceText(bad, text, c.typed);
        ASSERT_EQ(bad->text(), text);
        boxes.answer(QStringLiteral("%1: \"%2\" is not a rate").arg(QLatin1String(c.caption), text), vb::vbOK);
        w->cmdOK->click();
        settle();
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(w->lvLines->ListItemsCount(), 0);
        EXPECT_EQ(keyTarget(), bad);
        showActive(other);
        showActive(w);
        settle();
        EXPECT_EQ(w->lvLines->ListItemsCount(), 0);
        bad->setText(QStringLiteral("6"));
        w->cmdOK->click();
        settle();
        EXPECT_EQ(w->lvLines->ListItemsCount() > 0, c.rows);
        w->Unload();
        settle();
        boxes.clear();
    }
    session().BooksNeedRefresh = false;
}

// Grace days are a number read whole: "1,5" typed (the Dr. box takes the
// amount keys) is named at OK and computes nothing, never 15 or 1 days;
// digits of another script are days as well.
TEST_F(InterestWindows, GraceDaysThatDoNotReadWholeAreToldAtOK)
{
    auto* w = open<frmSimpleInterest>("frmSimpleInterest");
    ASSERT_TRUE(w);
    for (auto [box, caption] : {std::pair{w->txtGraceDays, "Grace Days (Dr.)"}, std::pair{w->txtGraceDays1, "Grace Days(Cr.)"}}) {
        SCOPED_TRACE(caption);
        replaceText(box, QStringLiteral("1,5"), true);
        ASSERT_EQ(box->text(), QStringLiteral("1,5"));
        boxes.answer(QStringLiteral("%1: \"1,5\" is not a number").arg(QLatin1String(caption)), vb::vbOK);
        compute(w);
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(w->lvLines->ListItemsCount(), 0);
        EXPECT_EQ(keyTarget(), box);
        box->clear();
    }
    replaceText(w->txtGraceDays, QString::fromUtf8("५"), true);
    compute(w);
    EXPECT_GT(w->lvLines->ListItemsCount(), 0);
    const QStringList withFive = totals(w);
    w->txtGraceDays->setText(QStringLiteral("5"));
    compute(w);
    EXPECT_EQ(totals(w), withFive);
}

// What the list was computed for is what its print and posting name: a date
// typed into a box and another account chosen empty it as a picked date does.
TEST_F(InterestWindows, ATypedDateOrAnotherAccountEmptiesTheList)
{
    db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, Date, AccountID, Method, RefNo, RefAmount, DC,"
                                " TransactionType) Values (7, 1, ?, 101, 'New Ref', 1, 500, 'D', 'Sale')"),
                 {day(2024, 4, 10)});
    for (const char* form : {"frmSimpleInterest", "frmIntrestCalculation", "frmIntrestCalculationRef",
                             "frmIntrestCalculationOnBalance"}) {
        SCOPED_TRACE(form);
        auto* w = open<PeriodFrame>(form);
        ASSERT_TRUE(w);
        compute(w);
        ASSERT_GT(w->lvLines->ListItemsCount(), 0);

        // The box of the To date typed over and left.
        replaceText(w->txtDate, QStringLiteral("25/04/2024"), true);
        typeText(QStringLiteral("\t"));
        settle();
        EXPECT_EQ(w->dtpToDate->Value(), day(2024, 4, 25));
        EXPECT_EQ(w->lvLines->ListItemsCount(), 0);
        EXPECT_TRUE(w->cmdOK->isEnabled());
        // Left as it stands, the box empties nothing.
        w->cmdOK->click();
        settle();
        ASSERT_GT(w->lvLines->ListItemsCount(), 0);
        focus(w->txtDate);
        typeText(QStringLiteral("\t"));
        settle();
        EXPECT_GT(w->lvLines->ListItemsCount(), 0);

        auto* simple = dynamic_cast<frmSimpleInterest*>(w);
        if (simple)
            EXPECT_TRUE(simple->lblPost->isEnabled());
        choose(w->cboAccountName, 104);
        settle();
        EXPECT_EQ(w->lvLines->ListItemsCount(), 0);
        if (simple)
            EXPECT_FALSE(simple->lblPost->isEnabled());
        w->Unload();
        settle();
    }
}

TEST_F(InterestWindows, BillWiseRefillsItsBillsOnEveryChangeOfAccount)
{
    db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, Date, AccountID, Method, RefNo, RefAmount, DC,"
                                " TransactionType) Values (7, 1, ?, 101, 'New Ref', 1, 500, 'D', 'Sale')"),
                 {day(2024, 4, 10)});
    auto* w = open<frmIntrestCalculationRef>("frmIntrestCalculationRef");
    chooseComboItem(w->cboAccountName, QStringLiteral("Ram Traders"));
    settle();
    ASSERT_EQ(w->cboRefNo->count(), 1);
    EXPECT_EQ(w->cboRefNo->itemText(0), QStringLiteral(", Sale, Dt.:10-04"));
    chooseComboItem(w->cboAccountName, QStringLiteral("Sales"));
    settle();
    EXPECT_EQ(w->cboRefNo->count(), 0);
}

} // namespace
} // namespace palvo::test
