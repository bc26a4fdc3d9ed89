// The seven trial balance prints: what each stages in Printing, the report it
// shows, what that report renders to PDF, and the prints that stage nothing.

#include "TrialFixture.h"

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::books;
using palvo::report::test::containsInOrder;

namespace {

// print() works on whatever view is current, so a test has to call build() first. In build() the
// second argument sets the Groups tick, and the optional third one the hide-zero box, which is
// ticked when left out.
class TrialPrints : public TrialOpenTest {
protected:
    // Prints the view on show and returns the PDF text of the report.
    QString print()
    {
        w->cmdPrint_Click();
        settle();
        return shownText();
    }
};

} // namespace

TEST_F(TrialPrints, ClosingPrintsStageEveryLineButTheHeadersWithTheTotals)
{
    build(w->cmdClosingTrial, false);
    // A date picked after the build does not reach the title.
    w->dtpToDate->setValue(From);
    // The title still says 30-06-2024, so the print takes its date from what was built and not
    // from the picker, which now holds the From date.
    QString shown = print();
    EXPECT_EQ(session().ReportNumber, 8);
    // staged() gives one string per staged row, with the named fields joined by bars in the order
    // asked for. The eight rows are six accounts, the difference and the end row.
    const QStringList alphabetical = staged({"T17", "T1", "T2", "T3", "T4", "N2", "N3", "N4", "T11", "T12", "c1"});
    ASSERT_EQ(alphabetical.size(), 8);
    // Amounts are staged twice: T2 holds the text of the cell, 1300.60, and N2 the number, 1300.6.
    // The title, both totals and the letterhead name are repeated on the row.
    EXPECT_EQ(alphabetical[0],
              QStringLiteral("CLOSING TRIAL BALANCE AS ON : 30-06-2024|Anand|1300.60|||1300.6|0|0|2716.15|2716.15|St Mark Church"));
    EXPECT_EQ(alphabetical[6], QStringLiteral("CLOSING TRIAL BALANCE AS ON : 30-06-2024|Difference in Op. Balances|1249.75|||"
                                              "1249.75|0|0|2716.15|2716.15|St Mark Church"));
    // The end row has no name and no amount texts. Its numbers are staged as 0, and it still
    // carries the title and the totals.
    EXPECT_EQ(alphabetical[7], QStringLiteral("CLOSING TRIAL BALANCE AS ON : 30-06-2024|||||0|0|0|2716.15|2716.15|St Mark Church"));
    // The search text begins at "erence", so the match does not depend on how the PDF text gives
    // the letters before it.
    EXPECT_TRUE(containsInOrder(shown, {"St Mark Church", "CLOSING TRIAL BALANCE AS ON : 30-06-2024", "Anand", "1300.60",
                                        "Bala", "120.35", "Cash", "1620.35", "Chitra", "295.70", "Esha", "45.45", "Gopal",
                                        "800.10", "erence in Op. Balances", "1249.75", "2716.15", "2716.15"}))
        << shown.toStdString();

    // The next build reads the picker again, so the To date must be put back first or the grouped
    // figures would be those of the From date.
    w->dtpToDate->setValue(D);
    build(w->cmdClosingTrial, true);
    shown = print();
    EXPECT_EQ(session().ReportNumber, 226);
    // The grouped grid has fourteen rows, six of them headers. The headers are left out, and each
    // staged row names its group in T1 and its account in T4 instead.
    const QStringList grouped = staged({"T1", "T4", "N2", "N3"});
    EXPECT_EQ(grouped.size(), 8);   // six accounts, the difference and the end row
    EXPECT_EQ(grouped[0], QStringLiteral("Cash|Cash|0|1620.35"));
    EXPECT_EQ(grouped[6], QStringLiteral("Difference in Op. Balances||1249.75|0"));
    EXPECT_TRUE(containsInOrder(shown, {"CLOSING TRIAL BALANCE (Group Wise) AS ON : 30-06-2024", "Cash", "1620.35",
                                        "Deep Parish", "Esha", "45.45", "Income (Indirect)", "Gopal", "800.10",
                                        "Parish Debtors", "Bala", "Sundry Debtors", "Anand", "1300.60", "Town Parish",
                                        "Chitra", "295.70", "erence in Op. Balances", "1249.75", "2716.15"}))
        << shown.toStdString();
}

TEST_F(TrialPrints, OpeningPrintsCarryTitlesWithoutDates)
{
    build(w->cmdOpeningTrial, false);
    QString shown = print();
    EXPECT_EQ(session().ReportNumber, 8);
    // The bar straight after the title shows that no date was added. T3 is empty because Anand's
    // 1000.50 is a debit.
    EXPECT_EQ(staged({"T17", "T1", "T3"}).front(), QStringLiteral("OPENING TRIAL BALANCE|Anand|"));
    EXPECT_TRUE(containsInOrder(shown, {"OPENING TRIAL BALANCE", "Anand", "1000.50", "Chitra", "250.25", "Devi", "2000.00",
                                        "erence in Op. Balances", "1249.75", "2250.25", "2250.25"}))
        << shown.toStdString();
    build(w->cmdOpeningTrial, true);
    shown = print();
    EXPECT_EQ(session().ReportNumber, 226);
    EXPECT_TRUE(containsInOrder(shown, {"OPENING TRIAL BALANCE (GROUP WISE)", "Sundry Creditors", "Devi", "2000.00",
                                        "Sundry Debtors", "Anand", "1000.50", "Town Parish", "Chitra", "250.25",
                                        "2250.25"}))
        << shown.toStdString();
}

TEST_F(TrialPrints, SummaryPrintsNumberTheirLinesAndFollowTheGroupsTick)
{
    build(w->cmdSummary, false);
    QString shown = print();
    EXPECT_EQ(session().ReportNumber, 197);
    const QStringList rows = staged({"T17", "N1", "T1", "T2", "T3", "N2", "N3", "N4", "N5", "N6", "N7"});
    // Six accounts and the difference make seven rows; the summary has no end row. N1 numbers them
    // from 1, and the difference line takes the next number, 7.
    ASSERT_EQ(rows.size(), 7);   // Devi, closing at 0, is hidden
    EXPECT_EQ(rows[0], QStringLiteral("TRIAL BALANCE - SUMMARY FROM 01-05-2024 TO 30-06-2024|1|Anand|Pune|Sundry Debtors|"
                                      "1000.5|0|300.1|0|1300.6|0"));
    EXPECT_EQ(rows[6], QStringLiteral("TRIAL BALANCE - SUMMARY FROM 01-05-2024 TO 30-06-2024|7|Difference in Opening Bal.|||"
                                      "1249.75|0|0|0|1249.75|0"));
    EXPECT_TRUE(containsInOrder(shown, {"TRIAL BALANCE - SUMMARY FROM 01-05-2024 TO 30-06-2024", "Anand", "1000.50",
                                        "300.10", "1300.60", "Gopal", "800.10", "erence in Opening Bal.", "1249.75",
                                        "2750.25", "750.25", "465.90", "2465.90", "2716.15", "2716.15"}))
        << shown.toStdString();
    // Only the tick changes here, with no new build. The same list is printed, but report 198 sets
    // the accounts under their groups where 197 listed them by name.
    w->chkGroups->setValue(1);
    shown = print();
    EXPECT_EQ(session().ReportNumber, 198);
    EXPECT_TRUE(containsInOrder(shown, {"TRIAL BALANCE - SUMMARY FROM", "Sundry Debtors", "Anand", "1300.60", "Parish Debtors",
                                        "Bala", "120.35", "Cash", "1620.35", "Town Parish", "Chitra", "Deep Parish", "Esha", "Income (Indirect)", "Gopal", "2716.15"}))
        << shown.toStdString();
}

TEST_F(TrialPrints, ConsolidatedPrintsStageTheShownTextsWithTheirHeaders)
{
    build(w->cmdConsolidated, true);
    QString shown = print();
    EXPECT_EQ(session().ReportNumber, 127);
    // Unlike the closing print, this one stages the group headers as rows of their own, with empty
    // amounts. The texts keep their thousands separators and the five blanks before an account
    // name, and N2 stays null.
    const QStringList rows = staged({"T17", "T1", "T3", "T4", "T5", "T6", "T11", "T12", "T13", "T14", "N2"});
    EXPECT_TRUE(rows.contains(QStringLiteral("CONSOLIDATED TRIAL BALANCE (GROUP WISE) FROM 01-05-2024 TO 30-06-2024|"
                                             "Sundry Debtors|||||3,050.35|3,050.35|2,716.15|2,716.15|<null>")));
    EXPECT_TRUE(rows.contains(QStringLiteral("CONSOLIDATED TRIAL BALANCE (GROUP WISE) FROM 01-05-2024 TO 30-06-2024|"
                                             "     Anand|1,300.60||1,300.60||3,050.35|3,050.35|2,716.15|2,716.15|<null>")));
    EXPECT_TRUE(containsInOrder(shown, {"CONSOLIDATED TRIAL BALANCE (GROUP WISE) FROM 01-05-2024 TO 30-06-2024", "Cash",
                                        "500.00", "1,620.35", "Sundry Debtors", "Anand", "1,300.60",
                                        "erence in Opening Bal.", "1,249.75", "3,050.35", "2,716.15"}))
        << shown.toStdString();
    build(w->cmdConsolidated, false);
    shown = print();
    // Seven accounts and the difference. Devi counts here although she closes at 0, because her
    // opening balance is 2,000.00. The exact count also shows that the rows of the grouped print
    // before it are gone.
    EXPECT_EQ(staged({"T1"}).size(), 8);
    EXPECT_TRUE(containsInOrder(shown, {"CONSOLIDATED TRIAL BALANCE FROM 01-05-2024 TO 30-06-2024", "Anand", "Bala",
                                        "120.35", "Cash", "Chitra", "Devi", "2,000.00", "Esha", "Gopal",
                                        "erence in Opening Bal.", "3,050.35", "3,050.35", "2,716.15", "2,716.15"}))
        << shown.toStdString();
}

TEST_F(TrialPrints, AViewNotBuiltPrintsNothingAndAMissingLetterheadShowsTheErrorBox)
{
    build(w->cmdClosingTrial, false);
    w->cmdPrint_Click();
    settle();
    // These rows of a successful print are the yardstick: both refused prints below must leave
    // them as they are.
    const QStringList before = staged({"T1"});
    // Set to 0 so that a report shown by mistake would be noticed; the first print left its own
    // number here.
    session().ReportNumber = 0;
    // This switches to the summary without building it, so there is nothing to print although the
    // closing view still holds its rows.
    w->cmdSummary->setValue(true);
    w->cmdPrint_Click();
    EXPECT_EQ(session().ReportNumber, 0);
    EXPECT_EQ(staged({"T1"}), before);

    org().Execute(QStringLiteral("Delete From Company"));
    boxes.clear();
    boxes.answer(vb::vbOK);
    // Back to the view built at the start. Its rows are still there, so this print gets as far as
    // the letterhead and fails on that alone.
    w->cmdClosingTrial->setValue(true);
    w->cmdPrint_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021")));
    EXPECT_EQ(session().ReportNumber, 0);
    EXPECT_EQ(staged({"T1"}), before);
}

