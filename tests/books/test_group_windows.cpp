// The group details and group opening windows, reached through their openers
// (the primary opening window directly): the group's tree, the side filter,
// totals and the net balance, drill-down, the shared opening window, the
// rebuild on activation and the prints of report 8.

#include "TrialFixture.h"

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::books;
using palvo::report::test::containsInOrder;

namespace {

// Opens the group windows over the trial books and compares what they list, total and print with
// fixed figures. A test opens a window, calls settle(), and reads the list back through dump(),
// which gives one string per row with its columns joined by bars. Details windows show balances as
// on a date, while opening windows show the opening balances kept in the Account table. The books,
// the session's refresh mark and report number and the queued box answers are shared between
// windows, so the order of steps within a test matters.
class GroupWindows : public TrialTest {
protected:
    // The window opens as on D, and what last() finds under the name is returned. A name other
    // than frmAccountsGroupDetails goes to the primary opener, which takes no side, so a side
    // given with it is dropped. T must be the class that belongs to the name.
    template <class T>
    T* details(const QString& name, double group, const QString& side = QString())
    {
        if (name == QLatin1String("frmAccountsGroupDetails"))
            OpenGroupDetails(group, D, side);
        else
            OpenPrimaryGroupDetails(group, D);
        settle();
        return last<T>(name);
    }
    // For lists whose row order a test does not fix. Rows compare as text, not by number, so 92
    // comes after 505.
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }
    static QStringList totals(const GroupWindow* g)
    {
        return {g->txtTotalDr->text(), g->txtTotalCr->text(), g->txtBalance->text()};
    }
};

} // namespace

TEST_F(GroupWindows, DetailsListTheAccountsOfTheTreeByNameWithTheSideFilter)
{
    auto* g = details<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"), 16);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->headerText(), QStringLiteral("SUNDRY DEBTORS"));
    EXPECT_EQ(g->txtAccountsGroupName->text(), QStringLiteral("Sundry Debtors"));
    // The tree is that of the accounting queries: Esha, three levels down, is in it.
    EXPECT_EQ(dump(g->lv1), QStringList({"501|Anand|1,300.60|", "502|Bala|120.35|", "503|Chitra||295.70",
                                         "505|Esha|45.45|", "92|Old Balance A/c||"}));
    // Debits are 1,300.60 + 120.35 + 45.45 = 1,466.40; less Chitra's credit of 295.70 that leaves
    // 1,170.70 Dr. Old Balance A/c stands at zero, so it has a line but adds nothing.
    EXPECT_EQ(totals(g), QStringList({"1,466.40", "295.70", "1,170.70 Dr."}));
    // The tree query has to agree with the window. Comparing whole paise, 1,170.70 as 117070,
    // keeps floating-point remainders out of the check.
    EXPECT_EQ(paise(vb::CDbl(GetGroupTreeBalance(16, D, QString()))), 117070);
    EXPECT_TRUE(g->cmdOK->isEnabled());

    // Another date and OK again; a posting on the date counts.
    g->dtpToDate->setValue(From);
    g->cmdOK_Click();
    // Rows count from 1 and SubItems(2) is the debit column. Anand opens at 1,000.50, so 300.10 of
    // this was posted up to and including From.
    EXPECT_EQ(g->lv1->ListItems(1).SubItems(2), QStringLiteral("1,300.60"));
    EXPECT_EQ(g->lv1->ListItems(2).SubItems(2), QString());

    // A side keeps only the accounts whose balance lies on it, so Old Balance A/c, at zero, drops
    // out under D and under C alike.
    g = details<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"), 16, QStringLiteral("D"));
    EXPECT_EQ(dump(g->lv1), QStringList({"501|Anand|1,300.60|", "502|Bala|120.35|", "505|Esha|45.45|"}));
    g = details<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"), 16, QStringLiteral("C"));
    EXPECT_EQ(dump(g->lv1), QStringList({"503|Chitra||295.70"}));
    EXPECT_EQ(totals(g), QStringList({"0.00", "295.70", "295.70 Cr."}));
    // A side that is neither D nor C matches no account; it is not taken as "no filter".
    g = details<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"), 16, QStringLiteral("X"));
    EXPECT_EQ(g->lv1->ListItemsCount(), 0);
    // A group without accounts in its tree.
    g = details<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"), 97);
    EXPECT_EQ(g->lv1->ListItemsCount(), 0);
    // A net of exactly zero is written with Dr.
    EXPECT_EQ(totals(g), QStringList({"0.00", "0.00", "0.00 Dr."}));
    // Each call of the opener made a new window and none was reused: group 16 without a side, with
    // D, C and X, and then group 97.
    EXPECT_EQ(openCount(QStringLiteral("frmAccountsGroupDetails")), 5);
}

TEST_F(GroupWindows, PrimaryDetailsListEachGroupByNameWithItsOwnNonZeroAccounts)
{
    auto* g = details<frmPrimaryGroupDetails>(QStringLiteral("frmPrimaryGroupDetails"), 16);
    ASSERT_TRUE(g);
    const QString b(15, u' ');
    // Groups run by name whatever their depth, each followed by its own accounts, indented by 15
    // spaces. Old Balance A/c is left out here because it is zero, yet groups without such
    // accounts keep their line, with no amounts.
    EXPECT_EQ(dump(g->lv1), QStringList({"G 302|Deep Parish||", "505|" + b + "Esha|45.45|", "G 300|Parish Debtors||",
                                         "502|" + b + "Bala|120.35|", "G 99|Parties||", "G 97|Students||",
                                         "G 16|Sundry Debtors||", "501|" + b + "Anand|1,300.60|", "G 301|Town Parish||",
                                         "503|" + b + "Chitra||295.70"}));
    EXPECT_EQ(totals(g), QStringList({"1,466.40", "295.70", "1,170.70 Dr."}));
    // OK is spent until another date is picked.
    EXPECT_FALSE(g->cmdOK->isEnabled());
    g->dtpToDate->setValue(From);
    emit g->dtpToDate->Change();   // as the user's pick raises it
    EXPECT_TRUE(g->cmdOK->isEnabled());

    // A group line opens that group's details as on the picked date; an
    // account line its ledger; by double-click, Enter and Space.
    g->lv1->setSelectedItem(g->lv1->ListItems(3));
    g->lv1->setFocus();
    // Group and account lines share one count, so item 3 is G 300, after G 302 and Esha.
    pressKey(g->lv1, Qt::Key_Return);
    settle();
    auto* sub = last<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"));
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->txtAccountsGroupID->text(), QStringLiteral("300"));
    // OK was not pressed after the date was picked, so the list still shows the figures of D.
    // Drill-down takes its date from the picker, not from the list.
    EXPECT_EQ(sub->dtpToDate->Value(), From);
    // The tree of 300 takes in Chitra from Town Parish and Esha from Deep Parish. On From, Chitra
    // still has just the opening 250.25, and the other two are listed without an amount.
    EXPECT_EQ(dump(sub->lv1), QStringList({"502|Bala||", "503|Chitra||250.25", "505|Esha||"}));
    // The details window opened on top; the primary one must be active again before its list can
    // take the next key.
    showActive(g);
    g->lv1->setSelectedItem(g->lv1->ListItems(8));
    g->lv1->setFocus();
    pressKey(g->lv1, Qt::Key_Space);
    settle();
    ASSERT_TRUE(last<LedgerStub>(QStringLiteral("frmLedger2")));
    EXPECT_EQ(last<LedgerStub>(QStringLiteral("frmLedger2"))->account, 501);
    doubleClick(sub->lv1, sub->lv1->ListItems(2).item(), 1);
    settle();
    EXPECT_EQ(last<LedgerStub>(QStringLiteral("frmLedger2"))->account, 503);

    // A group whose tree holds no account still lists its group line.
    g = details<frmPrimaryGroupDetails>(QStringLiteral("frmPrimaryGroupDetails"), 97);
    EXPECT_EQ(dump(g->lv1), QStringList({"G 97|Students||"}));
    EXPECT_EQ(totals(g), QStringList({"0.00", "0.00", "0.00 Dr."}));
}

TEST_F(GroupWindows, DetailsRebuildOnActivationOnlyWhileTheBooksAreMarked)
{
    auto* g = details<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"), 300);
    ASSERT_TRUE(g);
    EXPECT_EQ(dump(g->lv1).front(), QStringLiteral("502|Bala|120.35|"));
    // A debit of 9.65 takes Bala from 120.35 to 130.00 in the books, while the open window still
    // holds the old figure.
    voucher(60, D, 502, 1, 9.65);
    // A plain window to take the activation away, so that showing the details window again really
    // activates it.
    auto* other = new forms::Form;
    other->setCaption(QStringLiteral("OTHER"));
    other->Show();
    settle();
    showActive(g);
    settle();
    EXPECT_EQ(dump(g->lv1).front(), QStringLiteral("502|Bala|120.35|"));
    // The same round trip as before, now with the mark up, so the mark alone accounts for the
    // rebuild.
    session().BooksNeedRefresh = true;
    other->Show();
    settle();
    g->Show();
    settle();
    EXPECT_EQ(dump(g->lv1).front(), QStringLiteral("502|Bala|130.00|"));
    // The mark belongs to the session and not to the window, so the test takes it down again.
    session().BooksNeedRefresh = false;
}

TEST_F(GroupWindows, AnUnknownGroupEndsInTheErrorBoxAndKeepsTheList)
{
    auto* g = details<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"), 300);
    ASSERT_TRUE(g);
    const QStringList before = dump(g->lv1);
    boxes.clear();
    // The answer has to be queued before the click that raises the box.
    boxes.answer(vb::vbOK);
    g->txtAccountsGroupID->setText(QStringLiteral("999"));
    g->cmdOK_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021"))) << boxes.last().text.toStdString();
    // The rows must survive a failed lookup, so a rebuild may not lose them when the group is not
    // found.
    EXPECT_EQ(dump(g->lv1), before);
}

TEST_F(GroupWindows, TheOneOpeningWindowListsOpeningsAndFollowsItsOpener)
{
    OpenGroupOpening(16);
    settle();
    auto* g = last<frmAccountsGroupOpening>(QStringLiteral("frmAccountsGroupOpening"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->headerText(), QStringLiteral("SUNDRY DEBTORS"));
    EXPECT_EQ(sorted(dump(g->lv1)), QStringList({"501|Anand|1,000.50|", "503|Chitra||250.25"}));
    EXPECT_EQ(totals(g), QStringList({"1,000.50", "250.25", "750.25 Dr."}));
    EXPECT_FALSE(g->cmdOK->isEnabled());
    // Ticking the box refills the list at once, without OK. Accounts opening at zero join with
    // 0.00 in the debit column, and the totals stay as they were.
    g->chkShowZero->setValue(1);
    EXPECT_EQ(sorted(dump(g->lv1)), QStringList({"501|Anand|1,000.50|", "502|Bala|0.00|", "503|Chitra||250.25",
                                                 "505|Esha|0.00|", "92|Old Balance A/c|0.00|"}));
    EXPECT_EQ(totals(g), QStringList({"1,000.50", "250.25", "750.25 Dr."}));

    // An opening with an unknown side counts nowhere.
    org().Execute(QStringLiteral("Update Account Set OpBal = 70, DC = 'X' Where AccountID = 502"));
    // The master opens from a line; coming back shows its change.
    const int anand = int(sorted(dump(g->lv1)).indexOf(QStringLiteral("501|Anand|1,000.50|")));
    Q_UNUSED(anand);
    // The row is found by its ID because the order of this list is not relied on.
    for (int i = 1; i <= g->lv1->ListItemsCount(); ++i)
        if (g->lv1->ListItems(i).Text() == QLatin1String("501"))
            g->lv1->setSelectedItem(g->lv1->ListItems(i));
    g->lv1->setFocus();
    pressKey(g->lv1, Qt::Key_Return);
    settle();
    ASSERT_TRUE(last<MasterStub>(QStringLiteral("frmAccounts")));
    EXPECT_EQ(last<MasterStub>(QStringLiteral("frmAccounts"))->account, 501);
    // Written straight to the books in place of a save in the master, which is a stub here.
    org().Execute(QStringLiteral("Update Account Set OpBal = 1250.25 Where AccountID = 501"));
    g->Show();
    settle();
    // 1,250.25 less 250.25 leaves 1,000.00 Dr. Had Bala's 70 counted as a debit, the first total
    // would read 1,320.25.
    EXPECT_EQ(totals(g), QStringList({"1,250.25", "250.25", "1,000.00 Dr."}));
    // Zero openings are still being shown, so Bala's old line goes because the opening is now 70.
    // How an unknown side is listed is left open.
    EXPECT_FALSE(dump(g->lv1).contains(QStringLiteral("502|Bala|0.00|")));

    // Opening another group reuses the one window.
    OpenGroupOpening(17);
    settle();
    EXPECT_EQ(openCount(QStringLiteral("frmAccountsGroupOpening")), 1);
    EXPECT_EQ(last<frmAccountsGroupOpening>(QStringLiteral("frmAccountsGroupOpening")), g);
    EXPECT_EQ(dump(g->lv1), QStringList({"504|Devi||2,000.00"}));
    EXPECT_EQ(totals(g), QStringList({"0.00", "2,000.00", "2,000.00 Cr."}));
}

TEST_F(GroupWindows, ThePrimaryOpeningWindowOpensMastersAndTheSharedOpeningWindow)
{
    auto* p = dynamic_cast<frmPrimaryGroupOpening*>(forms::FormRegistry::instance().newForm(QStringLiteral("frmPrimaryGroupOpening")));
    ASSERT_TRUE(p);
    // No opener is used here, so the test takes its steps itself: load, name the group, show. The
    // list then fills without a click on OK.
    p->Load();
    p->txtAccountsGroupID->setText(QStringLiteral("16"));
    p->Show();
    settle();
    const QString b(15, u' ');
    // Bala and Esha open at zero, so Parish Debtors and Deep Parish stand without account lines.
    EXPECT_EQ(dump(p->lv1), QStringList({"G 302|Deep Parish||", "G 300|Parish Debtors||", "G 99|Parties||",
                                         "G 97|Students||", "G 16|Sundry Debtors||", "501|" + b + "Anand|1,000.50|",
                                         "G 301|Town Parish||", "503|" + b + "Chitra||250.25"}));
    EXPECT_EQ(totals(p), QStringList({"1,000.50", "250.25", "750.25 Dr."}));
    // The pointer itself is tested: this window has no print button.
    EXPECT_FALSE(p->cmdPrint);

    doubleClick(p->lv1, p->lv1->ListItems(6).item(), 1);
    settle();
    EXPECT_EQ(last<MasterStub>(QStringLiteral("frmAccounts"))->account, 501);
    showActive(p);
    // Item 7 is G 301, whose only listed account is Chitra; item 5 below is G 16, which must turn
    // the same window to another group.
    doubleClick(p->lv1, p->lv1->ListItems(7).item(), 1);
    settle();
    auto* shared = last<frmAccountsGroupOpening>(QStringLiteral("frmAccountsGroupOpening"));
    ASSERT_TRUE(shared);
    EXPECT_EQ(dump(shared->lv1), QStringList({"503|Chitra||250.25"}));
    showActive(p);
    doubleClick(p->lv1, p->lv1->ListItems(5).item(), 1);
    settle();
    EXPECT_EQ(openCount(QStringLiteral("frmAccountsGroupOpening")), 1);
    EXPECT_EQ(shared->txtAccountsGroupID->text(), QStringLiteral("16"));
    EXPECT_EQ(shared->headerText(), QStringLiteral("SUNDRY DEBTORS"));
}

TEST_F(GroupWindows, PrintsStageTheLinesAsShownAndShowReport8)
{
    auto* g = details<frmPrimaryGroupDetails>(QStringLiteral("frmPrimaryGroupDetails"), 300);
    ASSERT_TRUE(g);
    // The title keeps the date of the figures, not a date picked since.
    g->dtpToDate->setValue(From);
    g->cmdPrint_Click();
    settle();
    const QString b(15, u' ');
    // Title and totals repeat on each staged row: 120.35 + 45.45 = 165.80 debit, and 295.70
    // credit. The IDs of the first list column are not among these fields.
    EXPECT_EQ(staged({"T17", "T1", "T2", "T3", "T11", "T12", "c1", "c4"}),
              QStringList({"PARISH DEBTORS AS ON 30-06-2024|Deep Parish|||165.80|295.70|St Mark Church|Pune",
                           "PARISH DEBTORS AS ON 30-06-2024|" + b + "Esha|45.45||165.80|295.70|St Mark Church|Pune",
                           "PARISH DEBTORS AS ON 30-06-2024|Parish Debtors|||165.80|295.70|St Mark Church|Pune",
                           "PARISH DEBTORS AS ON 30-06-2024|" + b + "Bala|120.35||165.80|295.70|St Mark Church|Pune",
                           "PARISH DEBTORS AS ON 30-06-2024|Town Parish|||165.80|295.70|St Mark Church|Pune",
                           "PARISH DEBTORS AS ON 30-06-2024|" + b + "Chitra||295.70|165.80|295.70|St Mark Church|Pune"}));
    EXPECT_EQ(session().ReportNumber, 8);
    const QString shown = shownText();
    // 295.70 is looked for twice, first on Chitra's line and then as the credit total after
    // 165.80.
    EXPECT_TRUE(containsInOrder(shown, {"St Mark Church", "PARISH DEBTORS AS ON 30-06-2024", "Deep Parish", "Esha",
                                        "45.45", "Parish Debtors", "Bala", "120.35", "Town Parish", "Chitra", "295.70",
                                        "165.80", "295.70"}))
        << shown.toStdString();

    OpenGroupOpening(17);
    settle();
    auto* o = last<frmAccountsGroupOpening>(QStringLiteral("frmAccountsGroupOpening"));
    ASSERT_TRUE(o);
    o->cmdPrint_Click();
    settle();
    // The six rows of the details print are gone, so a print replaces what was staged before. The
    // title of an opening print has no date.
    EXPECT_EQ(staged({"T17", "T1", "T2", "T3", "T11", "T12"}),
              QStringList({"SUNDRY CREDITORS|Devi||2,000.00|0.00|2,000.00"}));

    // An empty list stages nothing and shows nothing.
    session().ReportNumber = 0;
    auto* empty = details<frmAccountsGroupDetails>(QStringLiteral("frmAccountsGroupDetails"), 97);
    empty->cmdPrint_Click();
    EXPECT_EQ(session().ReportNumber, 0);
    // The one row left is Devi's from the print before: an empty list returns without clearing the
    // staging.
    EXPECT_EQ(staged({"T1"}).size(), 1);
}
