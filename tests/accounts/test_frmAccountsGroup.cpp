// The account groups: a group added under a predefined one, a rename that
// reaches the accounts and the groups under it, and the refusals that keep
// the tree whole (predefined groups, parents, used groups, circles).

#include "AccountMastersFixture.h"

#include "accounts/frmAccountsGroup.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "shell/MdiMain.h"
#include "support/OtherDesk.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace palvo::test {
namespace {

// Every test here starts with the group window open and a list of the groups in it. Tests load a
// group through that list as a user does, by its row, and then save or delete it with the window's
// buttons.
class AccountGroups : public AccountMastersTest {
protected:
    // A test that closes the window has to point this at the new one, because rowOf and load work
    // through it.
    frmAccountsGroup* w = nullptr;
    // The base comes first, since the window fills its list from the database as it opens.
    void SetUp() override
    {
        AccountMastersTest::SetUp();
        w = openShown<frmAccountsGroup>("frmAccountsGroup");
    }
    // Column 0 holds the group's id as text, so Val turns it into a number to compare. The result
    // is -1 for a group that is not listed.
    int rowOf(double id)
    {
        for (int r = 0; r < w->lv1->Rows(); ++r)
            if (vb::Val(w->lv1->CellText(r, 0)) == id)
                return r;
        return -1;
    }
    // The double click opens whatever row is current, so the row is set first. It finds groups in
    // the list as last filled, which may still show one that has been deleted since.
    void load(double id)
    {
        w->lv1->setRow(rowOf(id));
        w->lv1_DblClick();
    }
};

// Adds one group under a parent and one without, and checks the number, the stored copy of the
// parent's name and the mark for a primary group.
TEST_F(AccountGroups, AddedUnderAPredefinedGroupWithTheNextNumber)
{
    EXPECT_EQ(w->lv1->Rows(), count(QStringLiteral("AccountsGroup")));
    w->cmdAdd_Click();
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Save"));
    // Only predefined groups are offered as parents.
    EXPECT_EQ(FindComboIndexById(w->cboUnderGroup, 210), -1);
    EXPECT_GE(FindComboIndexById(w->cboUnderGroup, 16), 0);
    boxes.answer(QStringLiteral("Fill up AccountsGroup Name"), vb::vbOK);
    w->cmdAdd_Click();
    w->txtAccountsGroupName->setText(QStringLiteral("cash AT bank"));
    // Enter in the name box is what puts a capital on each word and lowers the rest; setting the
    // text alone leaves "cash AT bank" as it is.
    pressKey(w->txtAccountsGroupName, Qt::Key_Return);
    settle();
    EXPECT_EQ(w->txtAccountsGroupName->text(), QStringLiteral("Cash At Bank"));
    forms::setListIndex(w->cboUnderGroup, FindComboIndexById(w->cboUnderGroup, 16));
    const double next = vb::CDbl(cell(QStringLiteral("Select Max(AccountsGroupID) From AccountsGroup"))) + 1;
    boxes.answer(QStringLiteral("New AccountsGroup has been Added."), vb::vbOK);
    w->cmdAdd_Click();
    auto rs = db().OpenRecordset(QStringLiteral("Select * From AccountsGroup Where AccountsGroupID = ?"), {next});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("AccountsGroupName").Value().toString(), QStringLiteral("Cash At Bank"));
    EXPECT_EQ(vb::CDbl(rs->Fields("UnderGroupID").Value()), 16);
    // The parent's name is stored beside its id, which is why a rename of the parent has to reach
    // this row too.
    EXPECT_EQ(rs->Fields("UnderGroup").Value().toString(), QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(rs->Fields("Tag").Value().toString(), QStringLiteral("Y"));
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Add"));

    // A primary group stands under nothing.
    w->cmdAdd_Click();
    w->txtAccountsGroupName->setText(QStringLiteral("Funds"));
    w->chkPrimaryGroup->setValue(1);
    w->chkPrimaryGroup_Click();
    boxes.answer(vb::vbOK);
    w->cmdAdd_Click();
    // No parent is stored as id 0, with PrimaryGroup set to Y.
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select UnderGroupID From AccountsGroup Where AccountsGroupName = 'Funds'"))), 0);
    EXPECT_EQ(text(QStringLiteral("Select PrimaryGroup From AccountsGroup Where AccountsGroupName = 'Funds'")),
              QStringLiteral("Y"));
}

// Group 210 is loaded first and then changed elsewhere, so the save meets a row that differs from
// the one the window read.
TEST_F(AccountGroups, AnUpdateOverAnotherDesksChangeOrDeletionIsTold)
{
    load(210);
    // The parent renamed at another desk: the group's own copy of that name
    // changed, and reloading keeps it.
    otherInstance()->Execute(QStringLiteral("Update AccountsGroup Set UnderGroup = 'Cash In Hand' Where UnderGroupID = 11"));
    w->txtAccountsGroupName->setText(QStringLiteral("Petty Box"));
    // No gives up the typed name: the stored group keeps "Petty" with the parent's new name, and
    // the box goes back to "Petty".
    boxes.answer(changedAtAnotherDesk(QStringLiteral("group")), vb::vbNo);
    w->cmdAdd_Click();
    EXPECT_EQ(text(QStringLiteral("Select AccountsGroupName & '|' & UnderGroup From AccountsGroup Where AccountsGroupID = 210")),
              QStringLiteral("Petty|Cash In Hand"));
    EXPECT_EQ(w->txtAccountsGroupName->text(), QStringLiteral("Petty"));
    otherInstance()->Execute(QStringLiteral("Delete From AccountsGroup Where AccountsGroupID = 210"));
    w->txtAccountsGroupName->setText(QStringLiteral("Petty Box"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("group")), vb::vbOK);
    w->cmdAdd_Click();
    EXPECT_EQ(count(QStringLiteral("AccountsGroup Where AccountsGroupID = 210")), 0);
    // The rename must not have reached the accounts either once the group itself was found
    // missing.
    EXPECT_EQ(count(QStringLiteral("Account Where AccountsGroupName = 'Petty Box'")), 0);
}

// A group listed before another desk deleted it: opening it says so, and
// the window is idle, ready for a new group.
TEST_F(AccountGroups, AGroupDeletedSinceItWasListedIsToldWhenOpened)
{
    load(210);
    const int listed = w->lv1->Rows();
    otherInstance()->Execute(QStringLiteral("Delete From AccountsGroup Where AccountsGroupID = 210"));
    boxes.answer(QStringLiteral("This group was deleted in another window or at another desk since it was listed."), vb::vbOK);
    // The list has not been refilled since the deletion, so the row can still be found and
    // double-clicked.
    load(210);
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Add"));
    EXPECT_TRUE(w->txtAccountsGroupID->text().isEmpty());
    EXPECT_FALSE(w->fraInformation->isEnabled());
    // Being told also refreshes the list, which loses the deleted group's row.
    EXPECT_EQ(w->lv1->Rows(), listed - 1);
}

// Account 1 belongs to group 11 and group 210 stands under it, so one rename has to change a name
// in two tables. The group's own Tag and side must come through a save unchanged.
TEST_F(AccountGroups, ARenameReachesAccountsAndSubGroupsAndKeepsTheGroupsSide)
{
    load(11);
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Update"));
    w->txtAccountsGroupName->setText(QStringLiteral("Cash In Hand"));
    boxes.answer(QStringLiteral("AccountsGroup Updated"), vb::vbOK);
    w->cmdAdd_Click();
    EXPECT_EQ(text(QStringLiteral("Select AccountsGroupName From Account Where AccountID = 1")), QStringLiteral("Cash In Hand"));
    EXPECT_EQ(text(QStringLiteral("Select UnderGroup From AccountsGroup Where AccountsGroupID = 210")),
              QStringLiteral("Cash In Hand"));
    // A group added in this window gets Y; this one keeps its N after the update.
    EXPECT_EQ(text(QStringLiteral("Select Tag From AccountsGroup Where AccountsGroupID = 11")), QStringLiteral("N"));
    // A credit-side group stays on the credit side.
    load(17);
    boxes.answer(vb::vbOK);
    w->cmdAdd_Click();
    EXPECT_EQ(text(QStringLiteral("Select DC From AccountsGroup Where AccountsGroupID = 17")), QStringLiteral("C"));
}

// Three reasons forbid a deletion, and one forbids a move. Group 212 has none of them and is the
// one that may go.
TEST_F(AccountGroups, RefusalsThatKeepTheTreeWhole)
{
    books().group(211, QStringLiteral("Empty Own"), 16);
    books().group(212, QStringLiteral("Below Own"), 211);
    // The two groups were written straight to the database, so the window is opened again to get
    // them into the list; load could not find them otherwise.
    w->cmdClose_Click();   // idle: closes
    settle();
    w = openShown<frmAccountsGroup>("frmAccountsGroup");
    // Group 211 has no account of its own and is not predefined, so only group 212 below it can
    // stop the deletion.
    const struct {
        double group;
        const char* message;
    } refusals[] = {{210, "This AccountsGroup has been used in Account and can not be deleted"},
                    {20, "This is a pre-defined AccountsGroup and can not be deleted"},
                    {211, "Other AccountsGroups stand under this AccountsGroup and it can not be deleted"}};
    for (const auto& r : refusals) {
        load(r.group);
        boxes.answer(QString::fromLatin1(r.message), vb::vbOK);
        w->cmdDelete_Click();
        EXPECT_EQ(boxes.last().title, QStringLiteral("Can Not Delete"));
        EXPECT_EQ(count(QStringLiteral("AccountsGroup Where AccountsGroupID = ") + QString::number(r.group)), 1);
    }
    // A predefined group can not be put under a group below it.
    load(2);
    // Group 16 stands somewhere below 2, so this choice would close a circle.
    forms::setListIndex(w->cboUnderGroup, FindComboIndexById(w->cboUnderGroup, 16));
    boxes.answer(vb::vbOK);
    w->cmdAdd_Click();
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("A group can not be placed under itself")));
    // Still 0: the refused save left the group without a parent, as before.
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select UnderGroupID From AccountsGroup Where AccountsGroupID = 2"))), 0);

    // No to the question changes nothing; Yes deletes.
    load(212);
    boxes.answer(vb::vbNo);
    w->cmdDelete_Click();
    EXPECT_EQ(count(QStringLiteral("AccountsGroup Where AccountsGroupID = 212")), 1);
    boxes.answer(vb::vbYes).answer(QStringLiteral("AccountsGroup Deleted"), vb::vbOK);
    w->cmdDelete_Click();
    EXPECT_EQ(count(QStringLiteral("AccountsGroup Where AccountsGroupID = 212")), 0);
}

// Two desks putting two groups under each other at the same moment: each
// save walks the tree again inside its own transaction, so the tree never
// goes round in a circle (its accounts would fall out of every statement).
TEST_F(AccountGroups, TwoGroupsPutUnderEachOtherAtTwoDesksNeverMakeACircle)
{
    // Holds back the other desk's write until this desk's save begins, which is after the parent
    // has been chosen but before anything is stored.
    AsThisDeskBegins moment;
    // Both groups start without a parent, so either could go under the other and each move is
    // harmless alone. This has to be in place before the window loads group 20.
    db().Execute(QStringLiteral("Update AccountsGroup Set PrimaryGroup = 'N', UnderGroupID = 0, UnderGroup = 'N.A.'"
                                " Where AccountsGroupID In (20, 21)"));
    const QString twenty = text(QStringLiteral("Select AccountsGroupName From AccountsGroup Where AccountsGroupID = 20"));
    const QString twentyOne = text(QStringLiteral("Select AccountsGroupName From AccountsGroup Where AccountsGroupID = 21"));
    load(20);
    forms::setListIndex(w->cboUnderGroup, FindComboIndexById(w->cboUnderGroup, 21));
    ASSERT_EQ(w->cboUnderGroup->currentText(), twentyOne);
    // The other desk's save of 21 under 20 found no circle either.
    moment.otherDesk([&] {
        otherInstance()->Execute(QStringLiteral("Update AccountsGroup Set UnderGroupID = 20, UnderGroup = ? Where AccountsGroupID = 21"),
                                 {twenty});
    });
    boxes.answer(twentyOne + QStringLiteral(" was placed below this group at another desk; nothing was saved."), vb::vbOK);
    w->cmdAdd_Click();
    // No longer waiting means the other desk's write did run; without this check the test could
    // pass with no clash at all.
    EXPECT_FALSE(moment.waiting());
    EXPECT_EQ(boxes.pending(), 0);
    // Only one of the two links may stand: 21 is under 20, and 20 still has no parent.
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select UnderGroupID From AccountsGroup Where AccountsGroupID = 20"))), 0);
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select UnderGroupID From AccountsGroup Where AccountsGroupID = 21"))), 20);
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Update"));
}

// Uses the base fixture and not AccountGroups, whose SetUp opens a group window that would already
// be there when the menu command is tried.
TEST_F(AccountMastersTest, TheMastersMenuCommandsOpenTheirWindows)
{
    forms::registerForm(QStringLiteral("frmCompanyMaster"), [] { return new forms::Form; });
    auto* main = new MdiMain;
    main->Load();
    main->SetMenusOrganisationOpen();
    // Each command twice: the account list is a new window each time, the
    // others one shared window.
    const struct {
        const char* item;
        const char* form;
        // How many windows should be loaded after the command has run twice.
        int open;
    } commands[] = {{"mnuAccount", "frmAccountBook", 2},
                    {"mnuAccountGroup", "frmAccountsGroup", 1},
                    {"mnuOpeningBalances", "frmOpeningBalances", 1},
                    {"mnuStdNarration", "frmStdNarration", 1}};
    for (const auto& c : commands) {
        for (int i = 0; i < 2; ++i) {
            main->menuAction(QString::fromLatin1(c.item))->trigger();
            settle();
        }
        const auto open = forms::FormRegistry::instance().loadedForms(QString::fromLatin1(c.form));
        EXPECT_EQ(open.size(), c.open) << c.item;
        // The emptiness test keeps a command that opened nothing from reading past the list; it
        // has already failed on the count above.
        if (!open.isEmpty() && QLatin1String(c.item) == QLatin1String("mnuAccount")) {
            EXPECT_EQ(open[0]->lblHeader->text(), QStringLiteral("LIST OF ACCOUNTS"));
        }
    }
    // The windows go before the main window they were opened from is deleted.
    unloadAllWindows();
    delete main;
    settle();
    // The registry is one shared instance, so the form registered at the start is taken out again
    // and does not reach later tests.
    forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmCompanyMaster"));
}

} // namespace
} // namespace palvo::test
