// The outstanding analysis window and its eight views: rows, cells, tags,
// day captions and totals; filters and bounds; the selection rule; the
// drill-down; and the totals against the accounting queries.

#include "OutstandingFixture.h"

#include <QProgressBar>

#include <random>
#include <tuple>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::books;
using palvo::vb::CDbl;

// The default date comes from the data: 04/03/2024 is day first and lies one day after D, the date
// the registers below end on, since their last column is 03-03. So the window proposes the latest
// voucher's date even when the later tests work with an earlier one.
TEST_F(OutstandingTest, OpensOnTheReceivableAlphabeticalViewWithTheDefaultDateAndNothingBuilt)
{
    // The default date is that of the latest voucher, in the display format.
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("04/03/2024"));
    EXPECT_TRUE(w->cmdReceivable->Value());
    EXPECT_EQ(w->currentView(), frmOutstanding::ReceivableAlphabetical);
    // Each view has its own frame and grid under the same index, so exactly one frame may be
    // visible. Zero rows in each grid proves that opening the window runs no build; a build has to
    // be asked for.
    for (int v = 0; v < frmOutstanding::ViewCount; ++v) {
        EXPECT_EQ(w->frames[v]->isVisible(), v == frmOutstanding::ReceivableAlphabetical) << v;
        EXPECT_EQ(w->grids[v]->Rows(), 0);
    }
    // isHidden() tells whether the widget itself was hidden, whatever its parents do, while
    // isVisible() above also needs every parent to be shown.
    EXPECT_TRUE(w->fraSMS->isHidden());
    EXPECT_TRUE(w->ProgressBar1->isHidden());
    EXPECT_TRUE(w->txtBalance->isReadOnly());
    EXPECT_EQ(w->txtMessage->maxLength(), 50);
    EXPECT_EQ(w->headerText(), QStringLiteral("OUTSTANDING ANALYSIS"));
}

// The side a party is listed on follows the sign of its balance, not its group. Farid sits under
// Sundry Creditors but owes 300, so he is receivable; Devi sits under Sundry Debtors with 800 in
// credit, so she is payable.
TEST_F(OutstandingTest, ReceivableAndPayableViewsListTheirSideWithTagsAndTotals)
{
    build(w->cmdReceivable, false);
    // A dumped row is its cells joined by bars, then the row's tag in braces, then the number kept
    // with the row after the @. For a party that number is the account, for a group header the
    // group. Bala's empty second cell is a missing mobile number.
    EXPECT_EQ(dump(w->grids[frmOutstanding::ReceivableAlphabetical]),
              QStringList({"Anand|98001|1700|101 {1700.00 Dr.} @101", "Bala||500|102 {500.00 Dr.} @102",
                           "Chitra|98003|250.25|103 {250.25 Dr.} @103", "Farid|98006|300|106 {300.00 Dr.} @106",
                           "Gopal|98008|500|108 {500.00 Dr.} @108"}));
    // The total is the sum of the listed balances: 1700 + 500 + 250.25 + 300 + 500 = 3250.25. The
    // grouped layout must reach the same figure, as headers add nothing to it.
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("3250.25"));

    // Groups by name, a sub-group in its own place; a group with a non-zero
    // balance keeps its header even when none of its parties is listed; a
    // group whose balances are all zero has none.
    build(w->cmdReceivable, true);
    EXPECT_EQ(dump(w->grids[frmOutstanding::ReceivableGrouped]),
              QStringList({"# Local Debtors||||| {} @200", "Bala||500|102|200|Local Debtors {500.00 Dr.} @102",
                           "# Sundry Creditors||||| {} @17", "Farid|98006|300|106|17|Sundry Creditors {300.00 Dr.} @106",
                           "# Sundry Debtors||||| {} @16", "Anand|98001|1700|101|16|Sundry Debtors {1700.00 Dr.} @101",
                           "Gopal|98008|500|108|16|Sundry Debtors {500.00 Dr.} @108", "# Town Debtors||||| {} @201",
                           "Chitra|98003|250.25|103|201|Town Debtors {250.25 Dr.} @103"}));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("3250.25"));

    // Local Debtors and Town Debtors hold only debit balances, so no payable party stands under
    // them, yet their headers stay because the group balance is not zero. The total is 1200 + 800
    // = 2000.
    build(w->cmdPayable, true);
    EXPECT_EQ(dump(w->grids[frmOutstanding::PayableGrouped]),
              QStringList({"# Local Debtors||||| {} @200", "# Sundry Creditors||||| {} @17",
                           "Esha|98005|1200|105|17|Sundry Creditors {1200.00 Cr.} @105", "# Sundry Debtors||||| {} @16",
                           "Devi|98004|800|104|16|Sundry Debtors {800.00 Cr.} @104", "# Town Debtors||||| {} @201"}));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("2000.00"));
    build(w->cmdPayable, false);
    EXPECT_EQ(names(w->grids[frmOutstanding::PayableAlphabetical]), QStringList({"Devi", "Esha"}));

    // Building one view left the others as they were.
    EXPECT_EQ(w->grids[frmOutstanding::ReceivableAlphabetical]->Rows(), 5);
    EXPECT_TRUE(w->ProgressBar1->isHidden());
    EXPECT_TRUE(w->grids[frmOutstanding::PayableAlphabetical]->Redraw());
}

// The window of days ends on D, 3 March 2024, and starts seven days earlier on 25 February, so it
// crosses the leap day. Movements before it are folded into the opening balance and later ones are
// left out.
TEST_F(OutstandingTest, TheRegistersShowTheEightDaysOldestFirst)
{
    // In the standard register the day columns hold debits only, Total is the opening plus those
    // days, and Receipt gathers the credits. Anand: 1600 + 200 + 300 = 2100, less 400 received,
    // closes at 1700. Gopal's opening is a credit shown without its side, so his Total is 2000 -
    // 1500 = 500.
    build(w->cmdStandard, false);
    const controls::ZeroDave* g = w->grids[frmOutstanding::StandardAlphabetical];
    QStringList captions;
    for (int c = 0; c < g->Cols(); ++c)
        captions << g->ColHeading(c);
    EXPECT_EQ(captions.join(u'|'), QStringLiteral("Account Head|Op Bal.|25-02|26-02|27-02|28-02|29-02|01-03|02-03|03-03|"
                                                  "Total|Receipt|Cl. Bal.|AccountID|AccountsGroupID|AccountsGroupName"));
    // D - 8 only in the opening, D - 7 in the first day, D in the last, D + 1 nowhere.
    EXPECT_EQ(dump(g),
              QStringList({"Anand|1600|200.00|0.00|0.00|0.00|0.00|0.00|0.00|300.00|2100|400|1700|101|16|Sundry Debtors {1700.00 Dr.} @101",
                           "Bala|0|0.00|0.00|0.00|0.00|0.00|0.00|500.00|0.00|500|0|500|102|200|Local Debtors {500.00 Dr.} @102",
                           "Chitra|0|250.25|0.00|0.00|0.00|0.00|0.00|0.00|0.00|250.25|0|250.25|103|201|Town Debtors {250.25 Dr.} @103",
                           "Farid|0|0.00|0.00|300.00|0.00|0.00|0.00|0.00|0.00|300|0|300|106|17|Sundry Creditors {300.00 Dr.} @106",
                           "Gopal|1500|0.00|2000.00|0.00|0.00|0.00|0.00|0.00|0.00|500|0|500|108|16|Sundry Debtors {500.00 Dr.} @108"}));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("3250.25"));

    // The classical register gives each party two rows, debits then credits, so five parties make
    // ten rows. The extra Dr./Cr. column moves the days to columns 3 to 10, and the opening
    // heading is spelt with one more full stop than in the standard register.
    build(w->cmdClassical, false);
    const controls::ZeroDave* c = w->grids[frmOutstanding::ClassicalAlphabetical];
    EXPECT_EQ(c->ColHeading(1), QStringLiteral("Op. Bal."));
    EXPECT_EQ(c->ColHeading(2), QStringLiteral("Dr./Cr."));
    EXPECT_EQ(c->ColHeading(3), QStringLiteral("25-02"));
    EXPECT_EQ(c->ColHeading(10), QStringLiteral("03-03"));
    const QStringList rows = dump(c);
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0], QStringLiteral("Anand|1600.00 Dr.|Dr.|200.00|0.00|0.00|0.00|0.00|0.00|0.00|300.00|2100|1700|101|16|Sundry Debtors {1700.00 Dr.} @101"));
    // The credit row leaves name, opening and closing blank and has an empty tag, but still
    // carries the account number, so it can be traced to its party. Anand's 400 stands under
    // 29-02, the fifth day; the standard register shows it only as a Receipt.
    EXPECT_EQ(rows[1], QStringLiteral("||Cr.|0.00|0.00|0.00|0.00|400.00|0.00|0.00|0.00|400||101|16|Sundry Debtors {} @101"));
    // Unlike the standard register, this one names the side of the opening. The 1500.00 Cr. counts
    // against the debit row: 2000 - 1500 = 500.
    EXPECT_EQ(rows[8], QStringLiteral("Gopal|1500.00 Cr.|Dr.|0.00|2000.00|0.00|0.00|0.00|0.00|0.00|0.00|500|500|108|16|Sundry Debtors {500.00 Dr.} @108"));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("3250.25"));

    build(w->cmdClassical, true);
    EXPECT_EQ(names(w->grids[frmOutstanding::ClassicalGrouped]),
              QStringList({"# Local Debtors", "Bala", "", "# Sundry Creditors", "Farid", "", "# Sundry Debtors", "Anand", "",
                           "Gopal", "", "# Town Debtors", "Chitra", ""}));
}

TEST_F(OutstandingTest, TheRegistersShowPlainAmountsToThePaisa)
{
    // A balance a Double cannot hold exactly.
    account(109, "Hari", 16, "Sundry Debtors", 0, "D", QStringLiteral("91"));
    // Both amounts fall before the first day shown, so only their difference, 25293.88 - 25205.83
    // = 88.05, reaches the opening cell. Subtracting two rounded binary numbers can leave a long
    // tail of digits, which must not show. The 0.10 lands on D - 2, the sixth day, and makes the
    // total 88.15.
    post(109, "D", 25293.88, D.addDays(-20));
    post(109, "C", 25205.83, D.addDays(-19));
    post(109, "D", 0.1, D.addDays(-2));
    const auto row = [&](controls::DrawnButton* kind, int grid) {
        build(kind, false);
        for (const QString& r : dump(w->grids[size_t(grid)]))
            if (r.startsWith(QLatin1String("Hari|")))
                return r;
        // With no such row the result is an empty string, so the prefix checks below fail with a
        // plain mismatch.
        return QString();
    };
    EXPECT_TRUE(row(w->cmdStandard, frmOutstanding::StandardAlphabetical).startsWith(QLatin1String(
        "Hari|88.05|0.00|0.00|0.00|0.00|0.00|0.10|0.00|0.00|88.15|0|88.15|109|")));
    EXPECT_TRUE(row(w->cmdClassical, frmOutstanding::ClassicalAlphabetical).startsWith(QLatin1String(
        "Hari|88.05 Dr.|Dr.|0.00|0.00|0.00|0.00|0.00|0.10|0.00|0.00|88.15|88.15|109|")));
}

// A tab in a party's name stands inside its cell in every kind of view,
// the cells after it (balances, identifiers, group) in their own.
TEST_F(OutstandingTest, ATabInAPartysNameStaysInsideItsCell)
{
    account(109, "Hari\tSons", 16, "Sundry Debtors", 0, "D", QStringLiteral("91"));
    post(109, "D", 10, D.addDays(-2));
    struct Case {
        controls::DrawnButton* kind;
        int grid;
        int idColumn;
    };
    // The identifier column is the one to watch: a tab taken as a cell separator would push the
    // number one place to the right. It is column 3 after name, mobile and balance, and column 13
    // in both registers, where eight days and the totals come first.
    for (const Case& c : {Case{w->cmdReceivable, frmOutstanding::ReceivableAlphabetical, 3},
                          Case{w->cmdStandard, frmOutstanding::StandardAlphabetical, 13},
                          Case{w->cmdClassical, frmOutstanding::ClassicalAlphabetical, 13}}) {
        build(c.kind, false);
        const controls::ZeroDave* g = w->grids[size_t(c.grid)];
        int row = -1;
        for (int r = 0; r < g->Rows(); ++r)
            if (g->CellText(r, 0).startsWith(QLatin1String("Hari")))
                row = r;
        // This must be an ASSERT, since the lines after it would otherwise read cells of row -1.
        ASSERT_GE(row, 0) << c.grid;
        EXPECT_EQ(g->CellText(row, 0), QStringLiteral("Hari\tSons")) << c.grid;
        EXPECT_EQ(g->CellText(row, c.idColumn), QStringLiteral("109")) << c.grid;
    }
}

TEST_F(OutstandingTest, TheTotalsAgreeWithTheGroupTreesOfTheQueries)
{
    // The expected sums come from the accounting queries, apart from the window's own building
    // code. A group's figure covers its whole tree, so 16 includes Bala in group 200 and Chitra in
    // group 201.
    const double debit16 = CDbl(GetGroupTreeDebitTotal(16, D, QString()));
    const double debit17 = CDbl(GetGroupTreeDebitTotal(17, D, QString()));
    const double credit16 = CDbl(GetGroupTreeCreditTotal(16, D, QString()));
    const double credit17 = CDbl(GetGroupTreeCreditTotal(17, D, QString()));
    // Ticking neither box means the same as ticking both: customers and suppliers together. One
    // box alone narrows the view to the tree under 16 or under 17.
    const struct {
        int customers, suppliers;
        double receivable, payable;
    } cases[] = {
        {0, 0, debit16 + debit17, credit16 + credit17},
        {1, 1, debit16 + debit17, credit16 + credit17},
        {1, 0, debit16, credit16},
        {0, 1, debit17, credit17},
    };
    for (const auto& c : cases) {
        w->chkCustomer->setValue(c.customers);
        w->chkSupplier->setValue(c.suppliers);
        for (bool grouped : {false, true}) {
            build(w->cmdReceivable, grouped);
            EXPECT_EQ(w->txtBalance->text(), FormatValue(c.receivable, QStringLiteral("0.00")).toString());
            build(w->cmdPayable, grouped);
            EXPECT_EQ(w->txtBalance->text(), FormatValue(c.payable, QStringLiteral("0.00")).toString());
            // A standard register is checked against the receivable sum, because it lists the
            // parties with a debit closing balance.
            build(w->cmdStandard, grouped);
            EXPECT_EQ(w->txtBalance->text(), FormatValue(c.receivable, QStringLiteral("0.00")).toString());
        }
    }
    // A fixed figure anchors the comparison, which would also hold if window and queries were both
    // zero. It is the full 3250.25 less Farid's 300, who belongs to group 17.
    EXPECT_EQ(FormatValue(debit16, QStringLiteral("0.00")).toString(), QStringLiteral("2950.25"));
}

TEST_F(OutstandingTest, GeneratedPartiesAgreeWithTheQueriesToThePaisa)
{
    // The fixed seed makes a failing run repeatable. Amounts are drawn as whole paise and divided
    // by 100, so each has at most two decimals and none exceeds 5000.00.
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> cents(-500000, 500000);
    const double groups[] = {16, 200, 201, 17, 210};
    for (int i = 0; i < 60; ++i) {
        const double id = 500 + i;
        const double g = groups[i % 5];
        account(id, "Generated", g, "", 0, "D", QStringLiteral("9"));
        // The four postings fall on D, D - 5, D - 10 and D - 15, so each party has two inside the
        // eight days of a register and two in its opening balance.
        for (int k = 0; k < 4; ++k)
            post(id, cents(rng) < 0 ? "C" : "D", std::abs(cents(rng)) / 100.0, D.addDays(-(k * 5)));
    }
    for (bool grouped : {false, true}) {
        build(w->cmdReceivable, grouped);
        EXPECT_EQ(w->txtBalance->text(),
                  FormatValue(CDbl(GetGroupTreeDebitTotal(16, D, QString())) + CDbl(GetGroupTreeDebitTotal(17, D, QString())),
                              QStringLiteral("0.00"))
                      .toString());
        build(w->cmdPayable, grouped);
        EXPECT_EQ(w->txtBalance->text(),
                  FormatValue(CDbl(GetGroupTreeCreditTotal(16, D, QString())) + CDbl(GetGroupTreeCreditTotal(17, D, QString())),
                              QStringLiteral("0.00"))
                      .toString());
    }
    // A register in groups lists each party's lines as the plain register does.
    const auto lines = [&](controls::DrawnButton* kind, bool grouped, int grid) {
        build(kind, grouped);
        QStringList out;
        // Group headers are dropped and the rest sorted, because the two layouts order the same
        // parties differently. Sorting keeps duplicates, so a line listed twice in one layout
        // still shows as a difference.
        for (const QString& r : dump(w->grids[size_t(grid)]))
            if (!r.startsWith(QLatin1String("# ")))
                out << r;
        out.sort();
        return out;
    };
    for (const auto& [kind, inGroups, plain] :
         {std::tuple{w->cmdStandard, frmOutstanding::StandardGrouped, frmOutstanding::StandardAlphabetical},
          std::tuple{w->cmdClassical, frmOutstanding::ClassicalGrouped, frmOutstanding::ClassicalAlphabetical}}) {
        const QStringList grouped = lines(kind, true, inGroups);
        // Without a minimum size, two empty lists would compare equal and prove nothing.
        EXPECT_GT(grouped.size(), 20);
        EXPECT_EQ(grouped, lines(kind, false, plain));
    }
}

TEST_F(OutstandingTest, BoundsAreInclusiveAndReadAsTheNumberTheTextBeginsWith)
{
    // Text is read as a number up to the first character that does not fit: "1,500" is 1, "12abc"
    // is 12 and "abc" is 0. The smallest balance is 250.25, so these three drop nobody; read as
    // 1500, the first would leave only Anand. An empty box sets no bound on its side, and a lower
    // bound above the upper one lists nobody.
    const struct {
        const char* lower;
        const char* upper;
        QStringList names;
        const char* total;
    } cases[] = {
        {"300", "500", {"Bala", "Farid", "Gopal"}, "1300.00"},
        {"", "500", {"Bala", "Chitra", "Farid", "Gopal"}, "1550.25"},
        {"1700", "", {"Anand"}, "1700.00"},
        {"250.25", "250.25", {"Chitra"}, "250.25"},
        {"abc", "", {"Anand", "Bala", "Chitra", "Farid", "Gopal"}, "3250.25"},
        {"1,500", "", {"Anand", "Bala", "Chitra", "Farid", "Gopal"}, "3250.25"},
        {"12abc", "", {"Anand", "Bala", "Chitra", "Farid", "Gopal"}, "3250.25"},
        {"2000", "100", {}, "0.00"},
    };
    for (const auto& c : cases) {
        w->txtMin->setText(QString::fromLatin1(c.lower));
        w->txtMax->setText(QString::fromLatin1(c.upper));
        build(w->cmdReceivable, false);
        EXPECT_EQ(names(w->grids[frmOutstanding::ReceivableAlphabetical]), c.names) << c.lower << " " << c.upper;
        EXPECT_EQ(w->txtBalance->text(), QString::fromLatin1(c.total)) << c.lower << " " << c.upper;
        // A register applies the bounds to the closing balance. Anand's opening of 1600 plays no
        // part when 1700 lists him.
        build(w->cmdStandard, false);
        EXPECT_EQ(names(w->grids[frmOutstanding::StandardAlphabetical]), c.names) << c.lower << " " << c.upper;
    }
    // The payable views bound the amount, not the signed balance.
    w->txtMin->setText(QStringLiteral("500"));
    // Devi's 800 in credit lies between 500 and 1000 and Esha's 1200 does not. Compared as a
    // signed balance, -800 would miss the range.
    w->txtMax->setText(QStringLiteral("1000"));
    build(w->cmdPayable, false);
    EXPECT_EQ(dump(w->grids[frmOutstanding::PayableAlphabetical]), QStringList({"Devi|98004|800|104 {800.00 Cr.} @104"}));
    // Bounds that list nothing still leave the grouped headers.
    w->txtMin->setText(QStringLiteral("2000"));
    w->txtMax->setText(QStringLiteral("100"));
    build(w->cmdReceivable, true);
    EXPECT_EQ(names(w->grids[frmOutstanding::ReceivableGrouped]),
              QStringList({"# Local Debtors", "# Sundry Creditors", "# Sundry Debtors", "# Town Debtors"}));
}

TEST_F(OutstandingTest, FiltersMatchBeginningsAndAnEmptyBoxDropsNoParty)
{
    // Matching ignores case, as "b" finds Bala. The group box also decides which headers appear,
    // while the account and mobile boxes only thin out the parties: "98003" lists Chitra alone but
    // keeps all four headers. Any mobile text drops Bala, who has no number to match.
    const struct {
        const char* account;
        const char* group;
        const char* mobile;
        bool grouped;
        QStringList names;
    } cases[] = {
        // Bala has no mobile number and is still listed with an empty box.
        {"", "", "", false, {"Anand", "Bala", "Chitra", "Farid", "Gopal"}},
        {"", "", "9800", false, {"Anand", "Chitra", "Farid", "Gopal"}},
        {"b", "", "", false, {"Bala"}},
        {"", "Town", "", false, {"Chitra"}},
        {"", "Sundry D", "", true, {"# Sundry Debtors", "Anand", "Gopal"}},
        {"G", "Sundry", "", true, {"# Sundry Creditors", "# Sundry Debtors", "Gopal"}},
        {"", "", "98003", true, {"# Local Debtors", "# Sundry Creditors", "# Sundry Debtors", "# Town Debtors", "Chitra"}},
        // Typed pattern characters and quotes are matched as they stand.
        {"A*", "", "", false, {}},
        {"?", "", "", false, {}},
        {"O'", "", "", false, {}},
    };
    for (const auto& c : cases) {
        w->txtSearch->setText(QString::fromLatin1(c.account));
        w->txtSearch1->setText(QString::fromLatin1(c.group));
        w->txtSearch2->setText(QString::fromLatin1(c.mobile));
        build(w->cmdReceivable, c.grouped);
        EXPECT_EQ(names(w->grids[c.grouped ? frmOutstanding::ReceivableGrouped : frmOutstanding::ReceivableAlphabetical]),
                  c.names)
            << c.account << "/" << c.group << "/" << c.mobile;
    }
    // No message box in any case shows that the quote in "O'" was searched for as text and did not
    // break the query.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(OutstandingTest, KindButtonsAndShowInGroupsShowAViewAsItWasLastBuilt)
{
    build(w->cmdReceivable, false);
    click(w->cmdPayable);
    EXPECT_FALSE(w->cmdReceivable->Value());
    EXPECT_TRUE(w->frames[frmOutstanding::PayableAlphabetical]->isVisible());
    EXPECT_EQ(w->grids[frmOutstanding::PayableAlphabetical]->Rows(), 0);
    // Switching the view does not touch the total. The box still shows the sum of the last build,
    // here the receivable one, although the empty payable grid is on screen.
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("3250.25"));
    click(w->cmdReceivable);
    EXPECT_TRUE(w->frames[frmOutstanding::ReceivableAlphabetical]->isVisible());
    EXPECT_EQ(w->grids[frmOutstanding::ReceivableAlphabetical]->Rows(), 5);
    click(w->chkGroups);
    EXPECT_TRUE(w->frames[frmOutstanding::ReceivableGrouped]->isVisible());
    EXPECT_FALSE(w->frames[frmOutstanding::ReceivableAlphabetical]->isVisible());
    // OK builds only the view on screen.
    click(w->cmdStandard);
    // Show in groups is still on from the click above, so OK fills the grouped standard grid and
    // leaves the plain one empty.
    click(w->cmdOK);
    EXPECT_GT(w->grids[frmOutstanding::StandardGrouped]->Rows(), 0);
    EXPECT_EQ(w->grids[frmOutstanding::StandardAlphabetical]->Rows(), 0);
    EXPECT_EQ(w->grids[frmOutstanding::ReceivableGrouped]->Rows(), 0);
}

TEST_F(OutstandingTest, PartyGroupListAndSelectionRule)
{
    // The list is written in brackets, ready for an SQL In clause. Only the value 1 counts as
    // ticked: a customer box at 2 with suppliers at 0 gives both groups, just as if neither were
    // ticked.
    const struct {
        int customers, suppliers;
        const char* list;
    } lists[] = {{0, 0, "(16,17)"}, {1, 1, "(16,17)"}, {1, 0, "(16)"}, {0, 1, "(17)"}, {2, 0, "(16,17)"}};
    for (const auto& l : lists) {
        w->chkCustomer->setValue(l.customers);
        w->chkSupplier->setValue(l.suppliers);
        EXPECT_EQ(w->GetPartyGroupList(), QString::fromLatin1(l.list));
    }
    // Both boxes go back to 0 so that the next build covers both groups, which the row numbers and
    // the count of five parties below depend on.
    w->chkCustomer->setValue(0);
    w->chkSupplier->setValue(0);

    build(w->cmdReceivable, true);
    controls::ZeroDave* g = w->grids[frmOutstanding::ReceivableGrouped];
    // OnlyChecked is true when some parties are checked but not all of them. Here it is false with
    // none checked, true with one of five, and false again once select all has checked every row.
    EXPECT_FALSE(frmOutstanding::OnlyChecked(g));
    g->setRowChecked(0, true);   // a header's check never counts
    EXPECT_FALSE(frmOutstanding::OnlyChecked(g));
    g->setRowChecked(1, true);
    EXPECT_TRUE(frmOutstanding::OnlyChecked(g));
    EXPECT_EQ(frmOutstanding::CountCheckedRows(g), 1);
    EXPECT_EQ(frmOutstanding::CountPartyRows(g), 5);

    click(w->chkSelectAll);
    // Select all checks the headers too, though the counts pass over them: the grid has nine rows
    // but only five parties.
    for (int r = 0; r < g->Rows(); ++r)
        EXPECT_TRUE(g->RowChecked(r)) << r;
    EXPECT_FALSE(frmOutstanding::OnlyChecked(g));
    // A later build adds its rows unchecked; the box keeps its state.
    w->cmdOK_Click();
    EXPECT_EQ(frmOutstanding::CountCheckedRows(g), 0);
    EXPECT_EQ(w->chkSelectAll->Value(), 1);
    // The box was still at 1 after the build, so this click clears it, although no party row was
    // checked any more.
    click(w->chkSelectAll);
    EXPECT_EQ(w->chkSelectAll->Value(), 0);
}

TEST_F(OutstandingTest, DoubleClickEnterAndSpaceOpenTheLedgerOrTheGroupDetails)
{
    build(w->cmdReceivable, true);
    controls::ZeroDave* g = w->grids[frmOutstanding::ReceivableGrouped];
    g->setFocus();
    // Rows follow the grouped receivable listing: 0 is the header of Local Debtors, 1 Bala, 2 and
    // 3 Sundry Creditors with Farid, 4 the header of Sundry Debtors and 5 Anand. A party row opens
    // its ledger, a header row the details of its group.
    g->setRow(1);   // Bala
    emit g->DblClick();
    settle();
    StubBook* ledger = lastBook(QStringLiteral("frmLedger2"));
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->account, 102);

    g->setRow(4);   // the header of Sundry Debtors, by Enter
    pressKey(g, Qt::Key_Return);
    settle();
    StubBook* details = lastBook(QStringLiteral("frmAccountsGroupDetails"));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->group, QStringLiteral("16"));
    EXPECT_EQ(details->side, QString());
    EXPECT_EQ(details->date, D);

    g->setRow(5);   // Anand, by Space
    pressKey(g, Qt::Key_Space);
    settle();
    EXPECT_EQ(lastBook(QStringLiteral("frmLedger2"))->account, 101);
    // Two loaded ledgers show that a second party gets a window of its own and does not replace
    // the first.
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmLedger2")).size(), 2);

    // Another key, and an empty grid, open nothing.
    pressKey(g, Qt::Key_A);
    // The payable grid was never built, so its double click has no row to act on.
    emit w->grids[frmOutstanding::PayableGrouped]->DblClick();
    settle();
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmLedger2")).size(), 2);
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccountsGroupDetails")).size(), 1);
}

TEST_F(OutstandingTest, AFailedBuildShowsTheWindowsOwnBoxAndLeavesTheGridDrawn)
{
    build(w->cmdReceivable, false);
    // Without this table the build's query fails, which forces the error path. The answer is set
    // before the build because the box comes up while it runs.
    org().Execute(QStringLiteral("Drop Table AccountsGroup"));
    boxes.answer(vb::vbOK);
    build(w->cmdReceivable, false);
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error No. : ")));
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("please contact your Program vendor.")));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("3250.25"));   // kept
    // Drawing has to be switched on again and the progress bar hidden on the failing path as well,
    // or the grid would stay frozen after the box is closed.
    EXPECT_TRUE(w->grids[frmOutstanding::ReceivableAlphabetical]->Redraw());
    EXPECT_TRUE(w->ProgressBar1->isHidden());
}

// A balance is read once a build: a party whose balance fails ends the build
// in one box in the grouped layouts too, where the group's zero test reads
// it; the view lists no party and the total stays as it was.
TEST_F(OutstandingTest, ABalanceThatFailsShowsItsBoxOnceInEitherLayout)
{
    account(109, "Hari", 16, "Sundry Debtors", 0, "D", QStringLiteral("98009"));
    // The Null amount is what makes Hari's balance fail: error 94 is Visual Basic's invalid use of
    // Null. The posting is dated D - 1, so it counts towards the balance at D.
    org().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                 " Values (2000, ?, 'Journal', 109, '', 'D', Null)"),
                  {D.addDays(-1)});
    const QString before = w->txtBalance->text();
    for (const bool grouped : {true, false}) {
        // Clearing the recorded boxes on each pass makes the count of one apply to that layout
        // alone.
        boxes.clear();
        boxes.answer(vb::vbOK);
        build(w->cmdReceivable, grouped);
        ASSERT_EQ(boxes.boxes().size(), 1) << grouped;
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error No. : 94"))) << grouped;
        const auto v = grouped ? frmOutstanding::ReceivableGrouped : frmOutstanding::ReceivableAlphabetical;
        // Hari comes last by name, so the other parties could have been listed before his balance
        // failed. Zero rows means that no partial list is left behind.
        EXPECT_EQ(w->grids[v]->Rows(), 0) << grouped;
        EXPECT_EQ(w->txtBalance->text(), before) << grouped;
    }
}

TEST_F(OutstandingTest, TheDateBoxTakesDigitsDashesAndSlashesAndSetsThePickerWhenLeft)
{
    focus(w->txtDate);
    EXPECT_EQ(w->txtDate->selectedText(), w->txtDate->text());
    w->txtDate->clear();
    // The full stop and the x are refused as they are typed, which leaves 53/2024. That is not a
    // date, so the test puts in a proper one before leaving the box.
    typeText(w->txtDate, QStringLiteral("5.3/2024x"));
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("53/2024"));
    w->txtDate->setText(QStringLiteral("5-3-2024"));
    // Enter moves the focus to OK, and leaving the box is what rewrites the text and sets the
    // picker. 5-3-2024 is read day first, as 5 March, and comes back padded with slashes.
    pressKey(w->txtDate, Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOK);
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(w->dtpToDate->Value(), vb::MakeDate(2024, 3, 5));
}
