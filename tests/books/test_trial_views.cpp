// The trial balance window and its seven views: rows, cells, sides, the
// difference and end rows, totals against sums taken straight from Account
// and Tran, filters, the hide-zero box, drill-down and the rebuild on
// activation.

#include "TrialFixture.h"

#include <QProgressBar>

#include <random>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::books;

namespace {

using TrialViews = TrialOpenTest;

} // namespace

TEST_F(TrialViews, OpensOnTheClosingAlphabeticalViewWithOnlyTheToDateAndNothingBuilt)
{
    // The other tests work on the fixture's window with its dates already set. The default dates
    // can only be seen on a newly opened one, and w is pointed at it so that the helpers use the
    // live window.
    frmTrial* fresh = w;
    fresh->Unload();
    settle();
    w = dynamic_cast<frmTrial*>(forms::openForm(QStringLiteral("frmTrial")));
    settle();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->headerText(), QStringLiteral("TRIAL BALANCE"));
    // Default dates: the latest voucher and the earliest one, in the display format.
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("05/07/2024"));
    EXPECT_EQ(w->txtFromDate->text(), QStringLiteral("10/04/2024"));
    EXPECT_EQ(w->currentView(), frmTrial::ClosingAlphabetical);
    EXPECT_EQ(w->chkHideZero->Value(), 1);
    EXPECT_EQ(w->chkGroups->Value(), 0);
    EXPECT_TRUE(w->txtDate->isVisible());
    EXPECT_FALSE(w->txtFromDate->isVisible());
    EXPECT_TRUE(w->ProgressBar1->isHidden());
    // Exactly one frame may be visible at a time, the one whose index is the current view.
    for (int v = 0; v < frmTrial::ViewCount; ++v)
        EXPECT_EQ(w->frames[v]->isVisible(), v == frmTrial::ClosingAlphabetical) << v;
    EXPECT_EQ(w->GridClosingAlphabetical->Rows(), 0);

    // Switching shows frames and date fields but builds nothing.
    w->chkGroups->setValue(1);
    // The Groups tick picks between the two frames of a view. It stays set when the view changes,
    // which is why the click on the opening trial below lands on the grouped frame.
    EXPECT_TRUE(w->frames[frmTrial::ClosingGrouped]->isVisible());
    w->cmdOpeningTrial->click();
    EXPECT_TRUE(w->frames[frmTrial::OpeningGrouped]->isVisible());
    EXPECT_FALSE(w->cmdClosingTrial->Value());
    // Opening balances come from the account masters and depend on no date, so both date boxes are
    // hidden. The summary covers a period and shows both.
    EXPECT_FALSE(w->txtDate->isVisible());
    EXPECT_FALSE(w->txtFromDate->isVisible());
    w->cmdSummary->click();
    EXPECT_TRUE(w->frames[frmTrial::Summary]->isVisible());
    EXPECT_TRUE(w->txtDate->isVisible());
    EXPECT_TRUE(w->txtFromDate->isVisible());
    EXPECT_EQ(w->GridOpeningGrouped->Rows(), 0);
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
}

TEST_F(TrialViews, TypedDatesAndPickedDatesMeetInBoxAndPicker)
{
    focus(w->txtDate);
    w->txtDate->setText(QStringLiteral("15.6.24"));
    // Moving the focus away is what takes over the typed text. The dots, the single-digit month
    // and the two-digit year are accepted, and the box is rewritten in the display format.
    focus(w->txtSearch);
    EXPECT_EQ(w->dtpToDate->Value().date(), QDate(2024, 6, 15));
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("15/06/2024"));
    // Letters never reach a date box.
    focus(w->txtDate);
    // Real key presses are needed here, since setText would put the letters in without passing
    // through the box's key handling.
    typeText(w->txtDate, QStringLiteral("ab"));
    EXPECT_FALSE(w->txtDate->text().contains(u'a'));
}

TEST_F(TrialViews, ClosingViewsListEachBalanceOnItsSideWithTheDifferenceAndEndRows)
{
    build(w->cmdClosingTrial, false);
    // dump() joins the cells of a row with bars: name, debit, credit, account ID. The openings are
    // 1000.50 debit against 250.25 and 2000.00 credit, so the difference of 1249.75 stands on the
    // debit side and brings both totals to 2716.15.
    EXPECT_EQ(dump(w->GridClosingAlphabetical),
              QStringList({"Anand|1300.60||501", "Bala|120.35||502", "Cash||1620.35|1", "Chitra||295.70|503",
                           "Esha|45.45||505", "Gopal||800.10|507", "Difference in Op. Balances|1249.75||0", "|||0"}));
    EXPECT_EQ(w->txtTotalDr1->text(), QStringLiteral("2716.15"));
    EXPECT_EQ(w->txtTotalCr1->text(), QStringLiteral("2716.15"));
    EXPECT_EQ(w->GridClosingAlphabetical->Cols(), 4);
    EXPECT_TRUE(w->ProgressBar1->isHidden());

    // Header rows are dumped with a leading #. Account rows add the group's ID and name after the
    // account ID.
    build(w->cmdClosingTrial, true);
    // Groups by name; a group whose accounts are all zero (Sundry Creditors,
    // the expenses) gets no header; the group's own balance on its header.
    EXPECT_EQ(dump(w->GridClosingGrouped),
              QStringList({"# Cash||1620.35|||", "Cash||1620.35|1|11|Cash", "# Deep Parish|45.45||||",
                           "Esha|45.45||505|302|Deep Parish", "# Income (Indirect)||800.10|||",
                           "Gopal||800.10|507|27|Income (Indirect)", "# Parish Debtors|120.35||||",
                           "Bala|120.35||502|300|Parish Debtors", "# Sundry Debtors|1300.60||||",
                           "Anand|1300.60||501|16|Sundry Debtors", "# Town Parish||295.70|||",
                           "Chitra||295.70|503|301|Town Parish", "Difference in Op. Balances|1249.75||0|0|",
                           "|||0||"}));
    // A header keeps its group's ID as row data, here 11 for Cash, because its ID cells are empty.
    EXPECT_EQ(w->GridClosingGrouped->RowData(0), 11);
    // The totals equal those of the alphabetical view, so the header amounts, which repeat the
    // accounts below them, are not added in.
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("2716.15"));
    EXPECT_EQ(w->txtTotalCr->text(), QStringLiteral("2716.15"));

    // A zero balance: debit side alphabetically, credit side in groups.
    build(w->cmdClosingTrial, false, false);
    // The third argument unticks the hide-zero box. Devi's opening credit of 2000.00 is cancelled
    // by a debit of the same amount, so she appears with 0.00.
    EXPECT_TRUE(dump(w->GridClosingAlphabetical).contains(QStringLiteral("Devi|0.00||504")));
    build(w->cmdClosingTrial, true, false);
    const QStringList grouped = dump(w->GridClosingGrouped);
    EXPECT_TRUE(grouped.contains(QStringLiteral("Old Balance A/c||0.00|92|16|Sundry Debtors")));
    EXPECT_FALSE(grouped.contains(QStringLiteral("# Sundry Creditors||0.00|||")));

    // Entries after the To date change nothing; one on it counts.
    w->dtpToDate->setValue(D.addDays(-1));
    // A voucher of 2000.00 dated on the To date debits Devi and credits Cash. One day earlier Cash
    // is therefore still 379.65 debit, and 379.65 less 2000.00 gives the 1620.35 credit seen
    // above.
    build(w->cmdClosingTrial, false);
    EXPECT_TRUE(dump(w->GridClosingAlphabetical).contains(QStringLiteral("Cash|379.65||1")));
    EXPECT_TRUE(dump(w->GridClosingAlphabetical).contains(QStringLiteral("Devi||2000.00|504")));
}

TEST_F(TrialViews, OpeningViewsListTheMastersOpeningBalances)
{
    build(w->cmdOpeningTrial, false);
    EXPECT_EQ(dump(w->GridOpeningAlphabetical),
              QStringList({"Anand|1000.50||501", "Chitra||250.25|503", "Devi||2000.00|504",
                           "Difference in Op. Balances|1249.75||0", "|||0"}));
    EXPECT_EQ(w->txtTotalDr3->text(), QStringLiteral("2250.25"));
    EXPECT_EQ(w->txtTotalCr3->text(), QStringLiteral("2250.25"));
    build(w->cmdOpeningTrial, false, false);
    // In this view a zero goes to the credit side, the other way round from the closing
    // alphabetical view.
    EXPECT_TRUE(dump(w->GridOpeningAlphabetical).contains(QStringLiteral("Farid||0.00|506")));

    // Every group gets its header, zero ones on the debit side.
    build(w->cmdOpeningTrial, true);
    const QStringList rows = dump(w->GridOpeningGrouped);
    // The position of a header is looked up instead of being fixed, because the headers of zero
    // groups also take up rows. The account must follow directly after its header.
    const qsizetype debtors = rows.indexOf(QStringLiteral("# Sundry Debtors|1000.50||||"));
    ASSERT_GE(debtors, 0);
    EXPECT_EQ(rows[debtors + 1], QStringLiteral("Anand|1000.50||501|16|Sundry Debtors"));
    EXPECT_TRUE(rows.contains(QStringLiteral("# Sundry Creditors||2000.00|||")));
    const qsizetype expenses = rows.indexOf(QStringLiteral("# Expenses (Indirect/Admn.)|0.00||||"));
    ASSERT_GE(expenses, 0);
    // The row after the expenses header is already the next header. The accounts closing the gap
    // are zero and hidden, while their group's header stays.
    EXPECT_TRUE(w->GridOpeningGrouped->RowGroupHeader(int(expenses) + 1));
    EXPECT_EQ(w->txtTotalDr2->text(), QStringLiteral("2250.25"));
    EXPECT_EQ(w->txtTotalCr2->text(), QStringLiteral("2250.25"));

    // A group filter matching nothing leaves the difference and end rows.
    w->txtSearch1->setText(QStringLiteral("nothing"));
    build(w->cmdOpeningTrial, true);
    EXPECT_EQ(dump(w->GridOpeningGrouped), QStringList({"Difference in Op. Balances|1249.75||0|0|", "|||0||"}));
    // The totals cover only what is listed plus the difference. With no account left the debit
    // side is 1249.75 and the credit side 0.00, so a filtered view need not balance.
    EXPECT_EQ(w->txtTotalDr2->text(), QStringLiteral("1249.75"));
    EXPECT_EQ(w->txtTotalCr2->text(), QStringLiteral("0.00"));
}

TEST_F(TrialViews, SummaryShowsOpeningMovementsAndClosingOfThePeriod)
{
    // The cells are ID, name, city, opening debit and credit, period debit and credit, closing
    // debit and credit, and group. For Cash, 500.00 debit less 2120.35 credit gives 1620.35
    // credit.
    build(w->cmdSummary, false);
    // A posting on the From date is a movement, not part of the opening;
    // hiding zeros goes by the closing balance alone: Devi moved but closes
    // at 0 and is left out with her movements, as is Farid, who had nothing.
    EXPECT_EQ(dump(w->lv1),
              QStringList({"501|Anand|Pune|1000.50||300.10|0.00|1300.60||Sundry Debtors",
                           "502|Bala|Mumbai|0.00||120.35|0.00|120.35||Parish Debtors",
                           "1|Cash||500.00||0.00|2120.35||1620.35|Cash",
                           "503|Chitra|pune||250.25|0.00|45.45||295.70|Town Parish",
                           "505|Esha|Nagpur|0.00||45.45|0.00|45.45||Deep Parish",
                           "507|Gopal|Pune||500.00|0.00|300.10||800.10|Income (Indirect)",
                           "0|Difference in Opening Bal.||1249.75||||1249.75||"}));
    // The opening debits are 1000.50 and 500.00 plus the difference of 1249.75, which makes
    // 2750.25. The credit side is 2000.00 lower because Devi is left out, and the period debits
    // fall short of the credits by the same amount.
    EXPECT_EQ(w->txtOpDebit->text(), QStringLiteral("2750.25"));
    EXPECT_EQ(w->txtOpCredit->text(), QStringLiteral("750.25"));
    EXPECT_EQ(w->txtDr->text(), QStringLiteral("465.90"));
    EXPECT_EQ(w->txtCr->text(), QStringLiteral("2465.90"));
    EXPECT_EQ(w->txtClDebit->text(), QStringLiteral("2716.15"));
    EXPECT_EQ(w->txtClCredit->text(), QStringLiteral("2716.15"));
    const QStringList alphabetical = dump(w->lv1);
    // The Groups tick does not change the summary's list; it matters only when the summary is
    // printed.
    build(w->cmdSummary, true);
    EXPECT_EQ(dump(w->lv1), alphabetical);
    build(w->cmdSummary, false, false);
    EXPECT_TRUE(dump(w->lv1).contains(QStringLiteral("506|Farid|Pune|0.00||0.00|0.00|0.00||Expenses (Indirect/Admn.)")));
    EXPECT_TRUE(dump(w->lv1).contains(QStringLiteral("504|Devi|||2000.00|2000.00|0.00|0.00||Sundry Creditors")));
    // With Devi listed again, her 2000.00 comes back into the opening credits and the period
    // debits, and both pairs balance.
    EXPECT_EQ(w->txtOpCredit->text(), QStringLiteral("2750.25"));
    EXPECT_EQ(w->txtDr->text(), QStringLiteral("2465.90"));
}

TEST_F(TrialViews, ConsolidatedShowsBothBalancesAndKeepsTheFilters)
{
    // The opening pair here is the balance at the end of the From date, unlike the summary's.
    // Anand has 1,300.60 because the 300.10 posted that day is already in it. A row stays if
    // either balance is not zero, as Devi's does, and a zero is put on the credit side.
    build(w->cmdConsolidated, false);
    EXPECT_EQ(dump(w->lvConsolidatedAlphabetical),
              QStringList({"501|Anand|Pune|1,300.60||1,300.60|", "502|Bala|Mumbai||0.00|120.35|",
                           "1|Cash||500.00|||1,620.35", "503|Chitra|pune||250.25||295.70",
                           "504|Devi|||2,000.00||0.00", "505|Esha|Nagpur||0.00|45.45|",
                           "507|Gopal|Pune||800.10||800.10", "0|Difference in Opening Bal.||1,249.75||1,249.75|"}));
    EXPECT_EQ(w->txtOpDebit2->text(), QStringLiteral("3,050.35"));
    EXPECT_EQ(w->txtOpCredit2->text(), QStringLiteral("3,050.35"));
    EXPECT_EQ(w->txtClDebit2->text(), QStringLiteral("2,716.15"));
    EXPECT_EQ(w->txtClCredit2->text(), QStringLiteral("2,716.15"));

    // The alphabetical build clears only its own totals.
    w->txtSearch1->setText(QStringLiteral("Sundry"));
    // This box belongs to the closing grouped view. The marker text would be lost if the
    // consolidated build cleared the totals of other views.
    w->txtTotalDr->setText(QStringLiteral("kept"));
    build(w->cmdConsolidated, false);
    EXPECT_EQ(w->txtSearch1->text(), QStringLiteral("Sundry"));
    EXPECT_FALSE(w->txtFromDate->text().isEmpty());
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("kept"));
    EXPECT_EQ(dump(w->lvConsolidatedAlphabetical),
              QStringList({"501|Anand|Pune|1,300.60||1,300.60|", "504|Devi|||2,000.00||0.00",
                           "0|Difference in Opening Bal.||1,249.75||1,249.75|"}));

    // Grouped: every matching group's header, its accounts after five blanks.
    build(w->cmdConsolidated, true);
    // Group rows carry the letter G before their ID and no amounts. An account row has the bare
    // account ID, so the two kinds can be told apart even if the numbers are equal.
    EXPECT_EQ(dump(w->lvConsolidatedGrouped),
              QStringList({"G 17|Sundry Creditors|||||", "504|     Devi|||2,000.00||0.00", "G 16|Sundry Debtors|||||",
                           "501|     Anand|Pune|1,300.60||1,300.60|",
                           "0|Difference in Opening Bal.||1,249.75||1,249.75|"}));
    // Only the two listed accounts and the difference are counted: 1,300.60 and 1,249.75 make
    // 2,550.35, against Devi's 2,000.00.
    EXPECT_EQ(w->txtOpDebit1->text(), QStringLiteral("2,550.35"));
    EXPECT_EQ(w->txtOpCredit1->text(), QStringLiteral("2,000.00"));

    // From equal to To: both pairs agree.
    w->txtSearch1->clear();
    // With both dates equal, the opening and closing balances are taken at the same moment. Cells
    // 3 and 5 are the debits and 4 and 6 the credits, so zero balances must also land on the same
    // side in both pairs.
    w->dtpFromDate->setValue(D);
    build(w->cmdConsolidated, false, false);
    for (const QString& row : dump(w->lvConsolidatedAlphabetical)) {
        const QStringList c = row.split(u'|');
        EXPECT_EQ(c[3], c[5]) << row.toStdString();
        EXPECT_EQ(c[4], c[6]) << row.toStdString();
    }
}

TEST_F(TrialViews, FiltersMatchBeginningsInAnyCaseAndAnEmptyBoxKeepsCitylessAccounts)
{
    // Empty boxes: Devi, who has no city, is listed everywhere.
    build(w->cmdClosingTrial, false, false);
    EXPECT_TRUE(dump(w->GridClosingAlphabetical).contains(QStringLiteral("Devi|0.00||504")));
    build(w->cmdSummary, false, false);
    EXPECT_TRUE(dump(w->lv1).contains(QStringLiteral("504|Devi|||2000.00|2000.00|0.00|0.00||Sundry Creditors")));

    // A typed city never matches a missing one; beginnings in any case.
    w->txtSearch2->setText(QStringLiteral("PU"));
    build(w->cmdClosingTrial, false, false);
    EXPECT_EQ(dump(w->GridClosingAlphabetical),
              QStringList({"Anand|1300.60||501", "Chitra||295.70|503", "Farid|0.00||506", "Gopal||800.10|507",
                           "Difference in Op. Balances|1249.75||0", "|||0"}));
    w->txtSearch2->clear();
    // This box filters by account name, and the three names beginning with C are left. The city
    // filter is cleared first so that it does not cut the list as well.
    w->txtSearch->setText(QStringLiteral("c"));
    build(w->cmdOpeningTrial, false, false);
    EXPECT_EQ(dump(w->GridOpeningAlphabetical),
              QStringList({"Cash||0.00|1", "Chitra||250.25|503", "Closing Stock||0.00|2",
                           "Difference in Op. Balances|1249.75||0", "|||0"}));

    // In groups the account filter only chooses the groups: Cash lists all of its accounts.
    w->txtSearch->setText(QStringLiteral("cas"));
    build(w->cmdClosingTrial, true);
    EXPECT_EQ(dump(w->GridClosingGrouped),
              QStringList({"# Cash||1620.35|||", "Cash||1620.35|1|11|Cash", "Difference in Op. Balances|1249.75||0|0|",
                           "|||0||"}));
    w->txtSearch->clear();
    // The third filter goes by group name. The account box had to be emptied first, or "cas" would
    // still be choosing the groups.
    w->txtSearch1->setText(QStringLiteral("town"));
    build(w->cmdConsolidated, true);
    EXPECT_EQ(dump(w->lvConsolidatedGrouped),
              QStringList({"G 301|Town Parish|||||", "503|     Chitra|pune||250.25||295.70",
                           "0|Difference in Opening Bal.||1,249.75||1,249.75|"}));
}

TEST_F(TrialViews, EveryViewBalancesAndEachTotalIsTheSumStraightFromTheTables)
{
    // Amounts are compared as whole paise, so no rounding of doubles gets in. The second argument
    // of straightBalances leaves out postings on the date itself, and straightSides returns the
    // debit and credit sums with the opening difference included.
    const auto closing = straightSides(straightBalances(D, false));
    // This date lies before all the vouchers, so only the masters' opening balances are left.
    const auto opening = straightSides(straightBalances(vb::MakeDate(1990, 1, 1), true));
    // The summary needs the closing balance of each account, not just the sums, to know which
    // accounts it hides.
    const auto closingOf = straightBalances(D, false);
    const auto broughtInOf = straightBalances(From, true);
    const auto broughtIn = straightSides(broughtInOf);
    const auto atFrom = straightSides(straightBalances(From, false));
    // These sums cover all movements of the period, hidden accounts included, and are compared
    // with each other at the end.
    qint64 debits = 0, credits = 0;
    for (auto rs = org().OpenRecordset(QStringLiteral("Select DC, Amount From Tran Where Date >= ? And Date <= ?"), {From, D});
         !rs->Eof(); rs->MoveNext())
        (vb::CStr(rs->Fields(0).Value()) == QLatin1String("D") ? debits : credits) += paise(vb::CDbl(rs->Fields(1).Value()));
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hide zero" : "show zero");
        // The summary that hides zeros leaves out every account closing at 0,
        // its opening balance and movements with it.
        auto listed = [&](double id) { return !hide || closingOf.at(id) != 0; };
        // The opening balances are reduced to the listed accounts before they are summed. Without
        // Devi this must give 2750.25 and 750.25, the figures of the summary test.
        std::map<double, qint64> listedBroughtIn;
        for (const auto& [id, b] : broughtInOf)
            if (listed(id))
                listedBroughtIn[id] = b;
        const auto summaryIn = straightSides(listedBroughtIn);
        qint64 summaryDr = 0, summaryCr = 0;
        for (auto rs = org().OpenRecordset(
                 QStringLiteral("Select AccountID, DC, Amount From Tran Where Date >= ? And Date <= ?"), {From, D});
             !rs->Eof(); rs->MoveNext())
            if (listed(vb::CDbl(rs->Fields(0).Value())))
                (vb::CStr(rs->Fields(1).Value()) == QLatin1String("D") ? summaryDr : summaryCr) +=
                    paise(vb::CDbl(rs->Fields(2).Value()));
        // The same expected sums serve both passes for the closing and opening views, since
        // leaving out an account with a zero balance takes nothing from a total.
        build(w->cmdClosingTrial, false, hide);
        EXPECT_EQ(paiseOf(w->txtTotalDr1->text()), closing.first);
        EXPECT_EQ(paiseOf(w->txtTotalCr1->text()), closing.second);
        build(w->cmdClosingTrial, true, hide);
        EXPECT_EQ(paiseOf(w->txtTotalDr->text()), closing.first);
        EXPECT_EQ(paiseOf(w->txtTotalCr->text()), closing.second);
        build(w->cmdOpeningTrial, false, hide);
        EXPECT_EQ(paiseOf(w->txtTotalDr3->text()), opening.first);
        EXPECT_EQ(paiseOf(w->txtTotalCr3->text()), opening.second);
        build(w->cmdOpeningTrial, true, hide);
        EXPECT_EQ(paiseOf(w->txtTotalDr2->text()), opening.first);
        EXPECT_EQ(paiseOf(w->txtTotalCr2->text()), opening.second);
        // Only here do the expected sums depend on the hide-zero box: an account closing at 0 may
        // still have an opening balance and movements.
        build(w->cmdSummary, false, hide);
        EXPECT_EQ(paiseOf(w->txtOpDebit->text()), summaryIn.first);
        EXPECT_EQ(paiseOf(w->txtOpCredit->text()), summaryIn.second);
        EXPECT_EQ(paiseOf(w->txtDr->text()), summaryDr);
        EXPECT_EQ(paiseOf(w->txtCr->text()), summaryCr);
        EXPECT_EQ(paiseOf(w->txtClDebit->text()), closing.first);
        EXPECT_EQ(paiseOf(w->txtClCredit->text()), closing.second);
        for (bool grouped : {false, true}) {
            build(w->cmdConsolidated, grouped, hide);
            // The grouped and alphabetical lists have their own sets of total boxes. Both sets
            // must show the same four sums.
            const std::array<QLineEdit*, 4> b = grouped
                ? std::array<QLineEdit*, 4>{w->txtOpDebit1, w->txtOpCredit1, w->txtClDebit1, w->txtClCredit1}
                : std::array<QLineEdit*, 4>{w->txtOpDebit2, w->txtOpCredit2, w->txtClDebit2, w->txtClCredit2};
            EXPECT_EQ(paiseOf(b[0]->text()), atFrom.first);
            EXPECT_EQ(paiseOf(b[1]->text()), atFrom.second);
            EXPECT_EQ(paiseOf(b[2]->text()), closing.first);
            EXPECT_EQ(paiseOf(b[3]->text()), closing.second);
        }
    }
    // These checks leave the window out. If one fails, the test's own books do not balance, and
    // the fault is not in a view.
    EXPECT_EQ(closing.first, closing.second);
    EXPECT_EQ(broughtIn.first, broughtIn.second);
    EXPECT_EQ(debits, credits);
}

TEST_F(TrialViews, RowsOpenLedgersMastersAndGroupDetailsByDoubleClickEnterAndSpace)
{
    build(w->cmdClosingTrial, true);
    controls::ZeroDave* g = w->GridClosingGrouped;
    g->setFocus();
    // The rows are those of the grouped closing list shown in the closing views test, counted from
    // 0. The current row decides what a double-click opens.
    g->setRow(9);   // Anand
    emit g->DblClick();
    settle();
    ASSERT_TRUE(last<LedgerStub>(QStringLiteral("frmLedger2")));
    EXPECT_EQ(last<LedgerStub>(QStringLiteral("frmLedger2"))->account, 501);
    g->setRow(1);   // Cash, by Space: the cash and bank book
    pressKey(g, Qt::Key_Space);
    settle();
    ASSERT_TRUE(last<LedgerStub>(QStringLiteral("frmCashBook")));
    // Cash has its own kind of ledger window, so the count of frmLedger2 stays at one through the
    // next checks.
    EXPECT_EQ(last<LedgerStub>(QStringLiteral("frmCashBook"))->account, 1);
    // The difference and end rows open nothing.
    for (int r : {12, 13}) {
        g->setRow(r);
        emit g->DblClick();
    }
    settle();
    EXPECT_EQ(openCount(QStringLiteral("frmLedger2")), 1);
    // A header, by Enter: the group's details as on the To date.
    g->setFocus();
    g->setRow(8);   // Sundry Debtors
    pressKey(g, Qt::Key_Return);
    settle();
    auto* details = last<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->txtAccountsGroupID->text(), QStringLiteral("16"));
    EXPECT_EQ(details->dtpToDate->Value(), D);
    EXPECT_EQ(details->headerText(), QStringLiteral("SUNDRY DEBTORS"));
    // The details cover the whole group tree, while the grid header shows 1300.60 for the group's
    // own accounts. The three parish groups are added: 1300.60 + 120.35 + 45.45 - 295.70 =
    // 1170.70.
    EXPECT_EQ(details->txtBalance->text(), QStringLiteral("1,170.70 Dr."));

    // A To date past the year: the details open on it, with no error box,
    // and agree with the accounting queries.
    const QDateTime past = vb::MakeDate(2025, 4, 30);
    // The details window has taken the activation, so the trial balance is brought to the front
    // before it gets keys again.
    showActive(w);
    w->dtpToDate->setValue(past);
    build(w->cmdClosingTrial, true);
    g->setFocus();
    g->setRow(8);
    pressKey(g, Qt::Key_Return);
    settle();
    details = last<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->dtpToDate->Value(), past);
    EXPECT_EQ(details->txtBalance->text(), QStringLiteral("1,245.70 Dr."));   // the postings after the year count
    EXPECT_EQ(paise(vb::CDbl(GetGroupTreeBalance(16, past, QString()))), 124570);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(u'\n').toStdString();

    // The opening grids open the master, never from a header.
    showActive(w);
    build(w->cmdOpeningTrial, false);
    w->GridOpeningAlphabetical->setFocus();
    // Row 1 is Chitra, account 503. The same key that opens a ledger or the group's details in the
    // closing grid opens the account master here.
    w->GridOpeningAlphabetical->setRow(1);
    pressKey(w->GridOpeningAlphabetical, Qt::Key_Return);
    settle();
    ASSERT_TRUE(last<MasterStub>(QStringLiteral("frmAccounts")));
    EXPECT_EQ(last<MasterStub>(QStringLiteral("frmAccounts"))->account, 503);
    build(w->cmdOpeningTrial, true);
    w->GridOpeningGrouped->setRow(0);
    emit w->GridOpeningGrouped->DblClick();
    settle();
    EXPECT_EQ(openCount(QStringLiteral("frmAccounts")), 1);

    // The summary list by Space; its difference line opens nothing.
    showActive(w);
    build(w->cmdSummary, false);
    // List items count from 1, so item 2 is Bala, account 502, and the item at ListItemsCount() is
    // the difference line.
    w->lv1->setSelectedItem(w->lv1->ListItems(2));
    w->lv1->setFocus();
    pressKey(w->lv1, Qt::Key_Space);
    settle();
    EXPECT_EQ(last<LedgerStub>(QStringLiteral("frmLedger2"))->account, 502);
    w->lv1->setSelectedItem(w->lv1->ListItems(w->lv1->ListItemsCount()));
    doubleClick(w->lv1, w->lv1->ListItems(w->lv1->ListItemsCount()).item(), 1);
    settle();
    EXPECT_EQ(openCount(QStringLiteral("frmLedger2")), 2);

    // The consolidated lists open by double-click only; headers open nothing.
    showActive(w);
    build(w->cmdConsolidated, true);
    forms::ListView* c = w->lvConsolidatedGrouped;
    // indexOf counts from 0 and the list from 1, hence the added one. A row that is not found
    // gives -1 + 1 = 0, which the assertion below catches.
    const int anand = int(dump(c).indexOf(QStringLiteral("501|     Anand|Pune|1,300.60||1,300.60|"))) + 1;
    ASSERT_GT(anand, 0);
    c->setSelectedItem(c->ListItems(anand));
    c->setFocus();
    pressKey(c, Qt::Key_Space);
    settle();
    EXPECT_EQ(openCount(QStringLiteral("frmLedger2")), 2);
    doubleClick(c, c->ListItems(anand).item(), 1);
    settle();
    EXPECT_EQ(openCount(QStringLiteral("frmLedger2")), 3);
    EXPECT_EQ(last<LedgerStub>(QStringLiteral("frmLedger2"))->account, 501);
    showActive(w);
    // The item just before Anand is the header of Sundry Debtors. The count staying at 3 shows
    // that it opened nothing.
    doubleClick(c, c->ListItems(anand - 1).item(), 1);
    settle();
    EXPECT_EQ(openCount(QStringLiteral("frmLedger2")), 3);
}

TEST_F(TrialViews, AClickOnAGroupHeaderHidesAndShowsItsRows)
{
    build(w->cmdClosingTrial, true);
    controls::ZeroDave* g = w->GridClosingGrouped;
    g->setRow(8);   // Sundry Debtors, then Anand
    // After a build the first click leaves the rows shown and sets the header's image to 2. From
    // then on the clicks alternate: image 1 goes with hidden rows, image 2 with shown ones.
    emit g->Click();
    EXPECT_EQ(vb::CDbl(g->RowImage(8)), 2);
    EXPECT_TRUE(g->RowVisible(9));
    emit g->Click();
    EXPECT_EQ(vb::CDbl(g->RowImage(8)), 1);
    EXPECT_FALSE(g->RowVisible(9));
    // Hiding has to stop at the next header, so the Town Parish header and its account in row 11
    // stay visible.
    EXPECT_TRUE(g->RowVisible(10));   // the next group's header
    EXPECT_TRUE(g->RowVisible(11));
    EXPECT_TRUE(g->Redraw());
    emit g->Click();
    EXPECT_TRUE(g->RowVisible(9));
}

TEST_F(TrialViews, ActivationRebuildsTheCurrentViewWhileTheBooksAreMarked)
{
    build(w->cmdClosingTrial, false);
    // Posts 10.00 to Farid's debit and Cash's credit behind the window's back, so the grid is out
    // of date from here on.
    voucher(50, D, 506, 1, 10);
    // A second window is needed to take the activation away; without it, showing the trial balance
    // again would not activate it anew.
    auto* other = new forms::Form;
    other->setCaption(QStringLiteral("OTHER"));
    other->Show();
    settle();
    showActive(w);
    settle();
    // Activation alone does not rebuild. Farid's new balance stays out until the books are marked.
    EXPECT_FALSE(dump(w->GridClosingAlphabetical).contains(QStringLiteral("Farid|10.00||506")));
    session().BooksNeedRefresh = true;
    other->Show();
    settle();
    w->Show();
    settle();
    EXPECT_TRUE(dump(w->GridClosingAlphabetical).contains(QStringLiteral("Farid|10.00||506")));
    // The rebuild does not clear the mark, so the test takes it back itself before it closes the
    // other window.
    EXPECT_TRUE(session().BooksNeedRefresh);
    session().BooksNeedRefresh = false;
    other->Unload();
}

TEST_F(TrialViews, AFailedBuildShowsTheWindowsOwnBoxAndLeavesTheGridDrawn)
{
    build(w->cmdClosingTrial, false);
    // The first build must succeed so that there are rows and totals to keep. Without the table
    // the next build fails in its query.
    org().Execute(QStringLiteral("Drop Table Account"));
    boxes.clear();
    // The answer has to be in place before the build, because the box is opened and answered
    // inside the call.
    boxes.answer(vb::vbOK);
    w->chkHideZero->setValue(0);
    w->cmdOK_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error No. : "))) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("please contact your Program vendor.")));
    // Drawing must be on again and the progress bar gone even after a failure. The totals of the
    // last good build are still shown.
    EXPECT_TRUE(w->GridClosingAlphabetical->Redraw());
    EXPECT_TRUE(w->ProgressBar1->isHidden());
    EXPECT_EQ(w->txtTotalDr1->text(), QStringLiteral("2716.15"));
}

// Random balanced vouchers over thirty accounts in paise: every view's totals
// agree with the accounting queries and with the tables.
TEST_F(TrialViews, TotalsAgreeWithTheQueriesOnGeneratedBooks)
{
    // The seed is fixed so that a failure can be repeated. The standard leaves the distributions'
    // algorithms open, so another library may give other books; the checks hold for whatever
    // numbers come out.
    std::mt19937 rng(28);
    std::uniform_int_distribution<int> amount(1, 9999999), pick(0, 29), dayOf(0, 120), opening(0, 500000), side(0, 1);
    const double groups[] = {16, 17, 25, 27, 300, 301, 302, 11, 4, 14};
    {
        // The accounts and vouchers go in as one transaction, and the commit comes before any view
        // is built.
        dao::Transaction tx(org());
        // The accounts get the IDs 600 to 629, three to each of the ten groups. Every fourth one
        // has a null city, which an empty city box must not filter out.
        for (int i = 0; i < 30; ++i)
            account(600 + i, QStringLiteral("Gen %1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                    groups[i % 10], "", opening(rng) / 100.0, side(rng) ? "D" : "C",
                    i % 4 == 0 ? QVariant(vb::Null()) : QVariant(QStringLiteral("Town")));
        for (int v = 100; v < 500; ++v) {
            const int a = pick(rng);
            int b = pick(rng);
            // If both picks are equal, the credit moves to the next account, and 29 wraps to 0. No
            // voucher debits and credits the same account.
            if (b == a)
                b = (a + 1) % 30;
            // The dates run from 1 April to 30 July 2024. Some can fall before the From date, and
            // none is later than the second To date tested below.
            voucher(v, vb::MakeDate(2024, 4, 1).addDays(dayOf(rng)), 600 + a, 600 + b, amount(rng) / 100.0);
        }
        tx.Commit();
    }
    std::vector<double> ids;
    for (auto rs = org().OpenRecordset(QStringLiteral("Select AccountID From Account")); !rs->Eof(); rs->MoveNext())
        ids.push_back(vb::CDbl(rs->Fields(0).Value()));
    // Sums the balances that a query returns for the accepted accounts, positive ones as debits
    // and the others as credits.
    const auto fromQueries = [&](auto balance, auto listed) {
        qint64 dr = 0, cr = 0;
        for (double id : ids) {
            if (!listed(id))
                continue;
            const qint64 b = paise(vb::CDbl(balance(id)));
            (b > 0 ? dr : cr) += std::abs(b);
        }
        // The difference goes to the side opposite to its sign, because it makes up what that side
        // lacks: a surplus of credit openings comes as a negative number and is added to the
        // debits.
        const qint64 d = paise(vb::CDbl(GetOpeningDifference()));
        (d < 0 ? dr : cr) += std::abs(d);
        return std::pair{dr, cr};
    };
    // The first date falls inside the generated vouchers, so later ones must be left out. The
    // second takes them all in.
    for (const QDateTime& to : {vb::MakeDate(2024, 5, 20), vb::MakeDate(2024, 7, 31)}) {
        w->dtpToDate->setValue(to);
        const auto all = [](double) { return true; };
        // Hiding zeros (ticked) leaves out every account closing at 0.
        const auto notClosedAtZero = [&](double id) { return paise(vb::CDbl(GetBalanceAsOn(id, to))) != 0; };
        const auto expected = fromQueries([&](double id) { return GetBalanceAsOn(id, to); }, all);
        // Checks the queries against the tables before either is used to judge the window, so a
        // failure here points to the queries.
        EXPECT_EQ(expected, straightSides(straightBalances(to, false)));
        EXPECT_EQ(expected.first, expected.second);
        build(w->cmdClosingTrial, false);
        EXPECT_EQ(paiseOf(w->txtTotalDr1->text()), expected.first);
        EXPECT_EQ(paiseOf(w->txtTotalCr1->text()), expected.second);
        build(w->cmdClosingTrial, true);
        EXPECT_EQ(paiseOf(w->txtTotalDr->text()), expected.first);
        build(w->cmdSummary, false);
        EXPECT_EQ(paiseOf(w->txtClDebit->text()), expected.first);
        EXPECT_EQ(paiseOf(w->txtClCredit->text()), expected.second);
        // The builds in this loop hide zeros, so the opening sums must skip the accounts closing
        // at 0 on this To date, just as the summary does.
        const auto brought = fromQueries([&](double id) { return GetBalanceBefore(id, From); }, notClosedAtZero);
        EXPECT_EQ(paiseOf(w->txtOpDebit->text()), brought.first);
        EXPECT_EQ(paiseOf(w->txtOpCredit->text()), brought.second);
        qint64 debits = 0, credits = 0;
        for (double id : ids)
            if (notClosedAtZero(id)) {
                // Both ends of the period count: a posting on the From date is a movement here and
                // is not in the balance before it.
                debits += paise(vb::CDbl(GetDebitBetween(id, From, to)));
                credits += paise(vb::CDbl(GetCreditBetween(id, From, to)));
            }
        EXPECT_EQ(paiseOf(w->txtDr->text()), debits);
        EXPECT_EQ(paiseOf(w->txtCr->text()), credits);
        build(w->cmdConsolidated, false);
        EXPECT_EQ(paiseOf(w->txtClDebit2->text()), expected.first);
        EXPECT_EQ(paiseOf(w->txtClCredit2->text()), expected.second);
    }
    const auto openings = fromQueries([&](double id) { return GetOpeningBalance(id); }, [](double) { return true; });
    build(w->cmdOpeningTrial, true);
    EXPECT_EQ(paiseOf(w->txtTotalDr2->text()), openings.first);
    EXPECT_EQ(paiseOf(w->txtTotalCr2->text()), openings.second);
}

TEST_F(TrialViews, TheSummarysAmountsAreNeverCut)
{
    // Ten-digit sums in every amount column of the list.
    voucher(90, From, 501, 502, 2729776432.42);
    build(w->cmdSummary, false, false);
    showActive(w);
    // Rendering the list makes it lay itself out, so that the widths read below are those the user
    // sees.
    w->lv1->grab();
    settle();
    const QFontMetrics fm(w->lv1->font());
    int widest = 0;
    for (int i = 1; i <= w->lv1->ListItemsCount(); ++i)
        for (int c = 3; c <= 8; ++c) {
            // Columns 3 to 8 are the six amounts. The widths are measured in the list's own font,
            // as another font would make the comparison worthless.
            const QString text = w->lv1->ListItems(i).SubItems(c);
            widest = std::max(widest, fm.horizontalAdvance(text));
            EXPECT_GE(w->lv1->columnWidth(c), fm.horizontalAdvance(text)) << text.toStdString();
        }
    // Guards against an empty pass: with no rows or only empty cells, the width checks above would
    // hold without testing anything.
    EXPECT_GT(widest, 0);
}
