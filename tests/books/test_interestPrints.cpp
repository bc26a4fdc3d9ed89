// The interest prints: the staging rows each window writes and what reports
// 48, 114 and 115 show of them, read back from PDF.

#include "reports/ReportsFixture.h"

#include "books/InterestForms.h"
#include "books/frmIntrestCalculation.h"
#include "books/frmIntrestCalculationOnBalance.h"
#include "books/frmSimpleInterest.h"
#include "common/AccountsFixture.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace palvo::test::reports {
namespace {

// Prints the interest windows for one account and checks both the rows staged in the Printing
// table and the text of the report shown. SetUp() gives Ram Traders an opening debit of 10,000 and
// a journal debit of 2,000 on 20 April. A test then calls open(), which fills in a window and
// computes its list, presses print, and reads the session's report number and shownText(). Staged
// rows outlive a print until the next one replaces them, so the counts depend on the order of the
// prints.
class InterestPrints : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A skip raised in the base SetUp() ends only that function, so it has to be checked here
        // before the books are touched.
        if (IsSkipped())
            return;
        // Must come before open(), which asks for the windows by name.
        registerInterestForms();
        Books b(org());
        b.financialYear(day(2024, 4, 1), day(2025, 3, 31));
        b.account(101, QStringLiteral("Ram Traders"), 16, 10000.0, QStringLiteral("D"));
        b.account(104, QStringLiteral("Sales"), 23, 0.0, QStringLiteral("C"));
        b.voucher(1, day(2024, 4, 20), QStringLiteral("Journal"), {{101, "D", 2000}, {104, "C", 2000}});
        b.option(QStringLiteral("PrintCompanyName"), QStringLiteral("Y"));
        b.nameTranAccounts();
    }

    // The cast is unchecked, so W must be the class registered under the name. OK comes last
    // because the list is computed from the account, rates and dates set before it.
    template <class W>
    W* open(const char* name)
    {
        auto* w = static_cast<W*>(forms::newForm(QString::fromLatin1(name)));
        w->Load();
        w->Show();
        settle();
        forms::setListIndex(w->cboAccountName, FindComboIndexById(w->cboAccountName, 101));
        w->txtInterestRate->setText(QStringLiteral("12"));
        w->txtInterestRate1->setText(QStringLiteral("6"));
        w->dtpFromDate->setValue(day(2024, 4, 1));
        w->dtpToDate->setValue(day(2024, 5, 15));
        w->cmdOK_Click();
        return w;
    }

    // Counts the rows of the whole table, whichever window staged them.
    int staged() { return org().OpenRecordset(QStringLiteral("Select Count(*) From Printing"))->Fields(0).Value().toInt(); }
};

TEST_F(InterestPrints, SimpleInterestReport48)
{
    auto* w = open<frmSimpleInterest>("frmSimpleInterest");
    ASSERT_EQ(w->lvLines->ListItemsCount(), 2);
    // List rows count from 0 here, so this unticks the journal and leaves the opening. The totals
    // are then brought up to date by an explicit call, as no click has done it.
    w->lvLines->setChecked(1, false);
    w->UpdateInterestTotals();

    // No prints the unticked row too, with the totals of the ticked ones.
    boxes.answer(QStringLiteral("1 Entrie(s) are unselected in list. \r\rDo you wish to skip these entries in printing"),
                 vb::vbNo);
    w->cmdPrint_Click();
    settle();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Skip Unselected entries"));
    EXPECT_EQ(staged(), 2);
    EXPECT_EQ(session().ReportNumber, 48);
    const QString text = shownText();
    // 10,000 at 12 % for 44 days of a 365-day year is 144.66, and 2,000 for 25 days is 16.44. Both
    // rows print, but the totals hold just the ticked opening: 10000.00 and 144.66.
    EXPECT_TRUE(containsInOrder(text, {"St Mark Church", "Interest Report of Ram Traders From", "01-04-2024 To 15-05-2024",
                                       "Dr. Int. @ 12 % p.a.", "Cr. Int. @ 6 % p.a.", "0.5 %", "01-04-2024",
                                       "Opening Balance", "10000.00", "44", "144.66", "20-04-2024", "Jrnl", "Sales",
                                       "2000.00", "25", "16.44", "10000.00", "144.66", "Net Interst : 144.66 Dr."}))
        << text.toStdString();
    // The viewer read back only the columns the design shows (N1 is staged, not shown).
    ASSERT_TRUE(viewer() && viewer()->ReportRecordset);
    EXPECT_TRUE(viewer()->ReportRecordset->hasColumn(QStringLiteral("T16")));
    EXPECT_FALSE(viewer()->ReportRecordset->hasColumn(QStringLiteral("N1")));

    // Yes leaves the unticked row out.
    boxes.answer(vb::vbYes);
    w->cmdPrint_Click();
    // One row and not three: the new print replaced the two staged before.
    EXPECT_EQ(staged(), 1);
}

TEST_F(InterestPrints, CumulativeReport114AndOnBalanceReport115)
{
    auto* c = open<frmIntrestCalculation>("frmIntrestCalculation");
    ASSERT_EQ(c->lvLines->ListItemsCount(), 2);
    c->cmdPrint_Click();
    settle();
    EXPECT_EQ(session().ReportNumber, 114);
    QString text = shownText();
    // Interest is added to the balance here, and the figures fit a 360-day year: 10,000 for 19
    // days gives 63.33, then 10,063.33 + 2,000 = 12,063.33 for 25 days gives 100.53. Together that
    // is 163.86.
    EXPECT_TRUE(containsInOrder(text, {"St Mark Church", "Cumm. Int. Calcultion of Ram Traders @ 12% p.a. (Dr. Side), 6% p.a.",
                                       "From: 01-04-2024 TO 15-05-2024", "Balance", "Net Amount", "10000.00 Dr.",
                                       "63.33 Dr.", "10,063.33 Dr.", "12063.33 Dr.", "100.53 Dr.", "12,163.86 Dr.",
                                       "Interest Receivable", "163.86", "0.00"}))
        << text.toStdString();
    EXPECT_EQ(staged(), 2);

    auto* b = open<frmIntrestCalculationOnBalance>("frmIntrestCalculationOnBalance");
    ASSERT_EQ(b->lvLines->ListItemsCount(), 2);
    b->cmdPrint_Click();
    settle();
    EXPECT_EQ(session().ReportNumber, 115);
    text = shownText();
    // Without compounding and on 365 days, 10,000 for 19 days gives 62.47 and 12,000 for 25 days
    // gives 98.63, in all 161.10.
    EXPECT_TRUE(containsInOrder(text, {"Cumm. Int. Calcultion of Ram Traders", "01-04-2024", "10,000.00 Dr.", "19",
                                       "62.47", "20-04-2024", "12,000.00 Dr.", "25", "98.63", "161.10"}))
        << text.toStdString();

    // An empty list prints nothing and leaves the staging rows.
    b->lvLines->lines()->clear();
    b->cmdPrint_Click();
    // These are still the two rows of the print before.
    EXPECT_EQ(staged(), 2);
}

} // namespace
} // namespace palvo::test::reports
