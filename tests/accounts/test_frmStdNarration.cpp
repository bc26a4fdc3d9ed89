// Standard narrations and the additional field captions: added, refused as
// duplicates, changed, deleted; captions applied to one row per master type.

#include "AccountMastersFixture.h"

#include "accounts/frmAccountBook.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmAdditional.h"
#include "accounts/frmStdNarration.h"
#include "accounts/modMasterHandOff.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "support/OtherDesk.h"

#include <QComboBox>
#include <QLineEdit>

namespace palvo::test {
namespace {

// Each test starts with an open narration window in w and drives it through its own widgets and
// handlers. Replies to message boxes are queued in boxes before the action that raises them, so a
// test lists the boxes it expects in the order they appear.
class Narrations : public AccountMastersTest {
protected:
    frmStdNarration* w = nullptr;
    void SetUp() override
    {
        // The base set-up comes first, because the window is opened on what it prepares.
        AccountMastersTest::SetUp();
        w = openShown<frmStdNarration>("frmStdNarration");
    }
    // Runs one whole save, accepted or refused alike; only the expected message differs. The reply
    // is queued before cmdSave_Click because the box is answered while that call is still running.
    // The kind has to be in the combo's list: findText gives -1 for a text it cannot find.
    void add(const QString& text, const QString& kind, const QString& message)
    {
        w->txtStdNarrationName->setText(text);
        forms::setListIndex(w->cboEntry, w->cboEntry->findText(kind));
        boxes.answer(message, vb::vbOK);
        w->cmdSave_Click();
    }
};

TEST_F(Narrations, AddedChangedAndDeletedWithTheirChecks)
{
    // Nothing has been typed yet, so this save has to stop at the request to fill the form.
    boxes.answer(QStringLiteral("Fill up StdNarration"), vb::vbOK);
    w->cmdSave_Click();
    add(QStringLiteral("Paid for flowers"), QStringLiteral("Payment"), QStringLiteral("New StdNarration has been Added."));
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select StdNarrationID From StdNarration"))), 1);
    // The same words in capitals with the same kind are refused, so the comparison ignores case.
    // The next call saves the same words as a Receipt, so a duplicate means text and kind
    // together.
    add(QStringLiteral("PAID FOR FLOWERS"), QStringLiteral("Payment"), QStringLiteral("StdNarration already exists"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Duplicate StdNarration"));
    add(QStringLiteral("Paid for flowers"), QStringLiteral("Receipt"), QStringLiteral("New StdNarration has been Added."));
    // The kinds the givings and notes read can be kept too.
    add(QStringLiteral("Sunday offering"), QStringLiteral("Giving"), QStringLiteral("New StdNarration has been Added."));
    // Payment, Receipt and Giving make three rows; the empty save and the duplicate left none
    // behind. The grid has to show the same three without being reopened.
    EXPECT_EQ(count(QStringLiteral("StdNarration")), 3);
    EXPECT_EQ(w->LV1->Rows(), 3);

    // None of the three texts contains "rec"; only the kind Receipt does. One row left therefore
    // shows that the search also looks at the kind and ignores case.
    w->txtSearch1->setText(QStringLiteral("rec"));
    ASSERT_EQ(w->LV1->Rows(), 1);
    // The double-click handler takes no row of its own, so the current row is set first.
    w->LV1->setRow(0);
    w->LV1_DblClick();
    EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(w->cboEntry->currentText(), QStringLiteral("Receipt"));
    w->txtStdNarrationName->setText(QStringLiteral("Received for flowers"));
    boxes.answer(QStringLiteral("StdNarration Updated successfully"), vb::vbOK);
    w->cmdSave_Click();
    // Identifier 2 belongs to the Receipt narration, the second one accepted; the refused
    // duplicate before it used up no number.
    EXPECT_EQ(text(QStringLiteral("Select StdNarrationName From StdNarration Where StdNarrationID = 2")),
              QStringLiteral("Received for flowers"));
    EXPECT_EQ(w->txtSearch1->text(), QString());

    // A kind the list does not hold is kept through an update.
    db().Execute(QStringLiteral("Insert Into StdNarration (StdNarrationID, StdNarrationName, Entry) Values (9, 'Old', 'Tithe')"));
    // The row was put straight into the table, so it is opened by its identifier and not picked
    // from the grid.
    w->ModifyFields(9);
    EXPECT_EQ(w->cboEntry->currentText(), QStringLiteral("Tithe"));
    // A reply without a text accepts whatever message comes; here only the stored kind matters.
    boxes.answer(vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(text(QStringLiteral("Select Entry From StdNarration Where StdNarrationID = 9")), QStringLiteral("Tithe"));

    w->ModifyFields(1);
    // The No comes first, so that the same narration is still there for the Yes below.
    boxes.answer(vb::vbNo);
    w->cmdDelete->setEnabled(true);
    w->DeleteNarration(1);
    EXPECT_EQ(count(QStringLiteral("StdNarration Where StdNarrationID = 1")), 1);
    // Two boxes follow one another here: Yes answers the question, then OK closes the notice that
    // the row is gone.
    boxes.answer(vb::vbYes).answer(QStringLiteral("StdNarration Deleted"), vb::vbOK);
    w->DeleteNarration(1);
    EXPECT_EQ(count(QStringLiteral("StdNarration Where StdNarrationID = 1")), 0);
}

TEST_F(Narrations, AnUpdateOverAnotherDesksDeletionIsTold)
{
    db().Execute(QStringLiteral("Insert Into StdNarration (StdNarrationID, StdNarrationName, Entry) Values (9, 'Old', 'Receipt')"));
    // The narration has to be loaded before the other desk deletes it, otherwise there would be no
    // pending update to collide with the deletion.
    w->ModifyFields(9);
    otherInstance()->Execute(QStringLiteral("Delete From StdNarration Where StdNarrationID = 9"));
    w->txtStdNarrationName->setText(QStringLiteral("Older"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("narration")), vb::vbOK);
    w->cmdSave_Click();
    // Zero rows shows that the refused update did not put the narration back under its old
    // identifier.
    EXPECT_EQ(count(QStringLiteral("StdNarration Where StdNarrationID = 9")), 0);
}

// A narration of the text and kind saved at another desk after the window's
// own check, as the save begins: not saved twice.
TEST_F(Narrations, ANarrationSavedMeanwhileAtAnotherDeskIsNotSavedTwice)
{
    AsThisDeskBegins begins;
    const auto other = otherInstance();
    // The insert is held back until this desk's save begins. The window's first check therefore
    // finds no duplicate, and only a second look during the save can catch it, which is why the
    // message expected below is longer than the ordinary duplicate one.
    begins.otherDesk([&] {
        other->Execute(QStringLiteral("Insert Into StdNarration (StdNarrationID, StdNarrationName, Entry) Values (9, 'Hall rent', 'Receipt')"));
    });
    add(QStringLiteral("Hall rent"), QStringLiteral("Receipt"), QStringLiteral("StdNarration already exists; nothing was saved."));
    settle();
    // Proves that the other desk's insert really ran; without this the test could pass with no
    // collision at all.
    EXPECT_FALSE(begins.waiting());
    EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
    // The single row is the other desk's, number 9.
    EXPECT_EQ(count(QStringLiteral("StdNarration Where StdNarrationName = 'Hall rent'")), 1);
}

// A narration listed before another desk deleted it: opening it says so, and
// the window is ready for a new narration.
TEST_F(Narrations, ANarrationDeletedSinceItWasListedIsToldWhenOpened)
{
    add(QStringLiteral("Offering"), QStringLiteral("Receipt"), QStringLiteral("New StdNarration has been Added."));
    add(QStringLiteral("Flowers"), QStringLiteral("Receipt"), QStringLiteral("New StdNarration has been Added."));
    ASSERT_EQ(w->LV1->Rows(), 2);
    // The first narration is opened so that the window stands in update mode. The "&Save" caption
    // checked at the end then shows a real return to adding, not a mode that was never left.
    w->LV1->setRow(0);
    w->LV1_DblClick();
    ASSERT_EQ(w->cmdSave->Caption(), QStringLiteral("&Update"));
    // The name is read from the grid's second row, so the narration deleted is the one opened
    // next, whatever order the list uses. The grid itself still shows both.
    otherInstance()->Execute(QStringLiteral("Delete From StdNarration Where StdNarrationName = ?"), {w->LV1->CellText(1, 1)});
    boxes.answer(QStringLiteral("This narration was deleted in another window or at another desk since it was listed."), vb::vbOK);
    w->LV1->setRow(1);
    w->LV1_DblClick();
    EXPECT_EQ(w->cmdSave->Caption(), QStringLiteral("&Save"));
    EXPECT_TRUE(w->txtStdNarrationID->text().isEmpty());
    EXPECT_EQ(w->LV1->Rows(), 1);
}

TEST_F(Narrations, OpenedToAddForAGivingItClosesAfterTheAddition)
{
    EXPECT_EQ(OpenNarrationMaster(true), w);   // the one window, brought forward
    w->txtStdNarrationName->setText(QStringLiteral("Harvest festival"));
    forms::setListIndex(w->cboEntry, w->cboEntry->findText(QStringLiteral("Giving")));
    w->cmdSave_Click();   // no box
    // The window closes itself after the save; pending events have to run before the registry is
    // asked whether it is gone.
    settle();
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmStdNarration")).isEmpty());
    // The mark lives outside the window, so it has to be cleared when the window closes or it
    // would outlast it.
    EXPECT_EQ(masterHandOff().NarrationOpenedFromCaller, 0);
    EXPECT_EQ(count(QStringLiteral("StdNarration")), 1);
}

// A tab kept in a stored text stands inside its own cell in the masters'
// lists: the cells after it keep theirs.
TEST_F(AccountMastersTest, AStoredTabStaysInsideItsCell)
{
    // The tabs are written straight to the tables before any window opens, so the lists meet them
    // as stored data when they load.
    db().Execute(QStringLiteral("Update AccountsGroup Set AccountsGroupName = 'Bank\tCharges' Where AccountsGroupID = 210"));
    db().Execute(QStringLiteral("Update Account Set Address = 'Main\tRoad' Where AccountID = 1"));
    db().Execute(QStringLiteral(
        "Insert Into StdNarration (StdNarrationID, StdNarrationName, Entry) Values (1, 'Paid\tfor flowers', 'Payment')"));
    // One grid to check: the identifier to look for in column 0 and the texts expected in the
    // columns after it.
    struct Case {
        controls::ZeroDave* grid;
        double id;
        QStringList cells;   // from column 1 on
    };
    auto* groups = openShown<frmAccountsGroup>("frmAccountsGroup");
    auto* narrations = openShown<frmStdNarration>("frmStdNarration");
    auto* book = openShown<frmAccountBook>("frmAccountBook");
    ASSERT_TRUE(groups && narrations && book);
    // These neighbouring values are read from the tables, so the expectations do not depend on the
    // names the fixture stores.
    const QString under = text(QStringLiteral("Select UnderGroup From AccountsGroup Where AccountsGroupID = 210"));
    const QString bookName = text(QStringLiteral("Select AccountName From Account Where AccountID = 1"));
    const QString bookGroup = text(QStringLiteral("Select AccountsGroupName From Account Where AccountID = 1"));
    // If a tab split its cell, the group's row would read "Bank", "Charges", "False" from column 1
    // on, and the parent group would slip from column 3 to column 4.
    for (const Case& c : {Case{groups->lv1, 210, {"Bank\tCharges", "False", under}},
                          Case{narrations->LV1, 1, {"Paid\tfor flowers", "Payment"}},
                          Case{book->lv1, 1, {bookName, bookGroup, "Main\tRoad"}}}) {
        // The row is found by identifier because its place depends on the list's order. It stays
        // -1 when the identifier is missing, and the assertion below then stops before any cell is
        // read.
        int row = -1;
        for (int r = 0; r < c.grid->Rows(); ++r)
            if (vb::Val(c.grid->CellText(r, 0)) == c.id)
                row = r;
        ASSERT_GE(row, 0) << c.cells.join(u'|').toStdString();
        QStringList shown;
        for (int k = 1; k <= c.cells.size(); ++k)
            shown << c.grid->CellText(row, k);
        EXPECT_EQ(shown, c.cells);
    }
}

TEST_F(AccountMastersTest, AdditionalFieldCaptionsOneRowPerMasterType)
{
    auto* w = openShown<frmAdditional>("frmAdditional");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboMasterType->currentText(), QStringLiteral("Items"));
    EXPECT_EQ(w->cboNoOfFields->currentText(), QStringLiteral("0"));
    // isVisibleTo asks whether the box would show inside w, so the answer does not depend on the
    // window being on screen.
    EXPECT_FALSE(w->txtOT[0]->isVisibleTo(w));
    // The list starts at "0", so index 5 is the count 5: boxes 0 to 4 show and box 5 stays hidden.
    forms::setListIndex(w->cboNoOfFields, 5);
    w->cboNoOfFields_Click();
    EXPECT_TRUE(w->txtOT[4]->isVisibleTo(w));
    EXPECT_FALSE(w->txtOT[5]->isVisibleTo(w));
    for (int i = 0; i < 5; ++i)
        w->txtOT[i]->setText(QStringLiteral("Caption %1").arg(i + 1));
    boxes.answer(QStringLiteral("Additional Fields updated"), vb::vbOK);
    w->cmdUpdate_Click();
    forms::setListIndex(w->cboNoOfFields, 3);
    boxes.answer(vb::vbOK);
    w->cmdUpdate_Click();
    // Two updates have run for Items, so one row means that the second replaced the first. The
    // queries below can do without a Where for the same reason.
    EXPECT_EQ(count(QStringLiteral("Additional Where MasterType = 'Items'")), 1);
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select NoOfFields From Additional"))), 3);
    // Lowering the count from 5 to 3 does not erase the captions beyond it.
    EXPECT_EQ(text(QStringLiteral("Select OT5 From Additional")), QStringLiteral("Caption 5"));
    // The second type has nothing stored, so its captions must come up blank and not keep those of
    // Items. Going back has to fetch the stored count and captions again.
    forms::setListIndex(w->cboMasterType, 1);
    w->cboMasterType_Click();
    EXPECT_EQ(w->txtOT[0]->text(), QString());
    forms::setListIndex(w->cboMasterType, 0);
    w->cboMasterType_Click();
    EXPECT_EQ(w->cboNoOfFields->currentText(), QStringLiteral("3"));
    EXPECT_EQ(w->txtOT[4]->text(), QStringLiteral("Caption 5"));
}

// A type whose load stopped at a Null: Apply writes back what was loaded and
// what the user changed, and leaves every column it could not load as stored.
TEST_F(AccountMastersTest, AdditionalFieldsApplyKeepsWhatCouldNotBeLoaded)
{
    db().Execute(QStringLiteral("Insert Into Additional (MasterType, NoOfFields, OT1, OT2, OT3, OT4, OT5, OT6, OT7, OT8, OT9,"
                                " OT10) Values ('Items', 5, 'One', 'Two', Null, 'Four', 'Five', '', '', '', '', '')"));
    db().Execute(QStringLiteral("Insert Into Additional (MasterType, NoOfFields, OT1, OT2, OT3, OT4, OT5, OT6, OT7, OT8, OT9,"
                                " OT10) Values ('Sale', Null, 'S1', '', '', '', '', '', '', '', '', '')"));
    // Joins the count and the first five captions for one comparison. OT3 is spelled out as
    // '<null>', so that a Null can be told from an empty caption.
    const auto row = [&](const char* type) {
        return text(QStringLiteral("Select NoOfFields & '|' & OT1 & '|' & OT2 & '|' & IIf(OT3 Is Null, '<null>', OT3) & '|' & OT4"
                                   " & '|' & OT5 From Additional Where MasterType = '") +
                    QLatin1String(type) + u'\'');
    };
    // Queued before the window opens, because loading the first type already raises the box.
    boxes.answer(vb::vbOK);   // the Null's box
    auto* w = openShown<frmAdditional>("frmAdditional");
    ASSERT_TRUE(w);
    // Box 3 belongs to OT4, which holds 'Four' but comes after the Null in OT3, where loading
    // stopped.
    EXPECT_EQ(w->txtOT[3]->text(), QString());   // not loaded
    boxes.answer(QStringLiteral("Additional Fields updated"), vb::vbOK);
    click(w->cmdUpdate);
    // OT4 is blank on the screen at this point; writing every box back would have wiped out
    // 'Four'.
    EXPECT_EQ(row("Items"), QStringLiteral("5|One|Two|<null>|Four|Five"));
    // Typing makes OT3 the user's own change, so it is now written, while OT4 and OT5 still keep
    // their stored texts.
    typeText(w->txtOT[2], QStringLiteral("Three"));
    boxes.answer(QStringLiteral("Additional Fields updated"), vb::vbOK);
    click(w->cmdUpdate);
    EXPECT_EQ(row("Items"), QStringLiteral("5|One|Two|Three|Four|Five"));

    boxes.answer(vb::vbOK);   // the Null count's box
    chooseComboItem(w->cboMasterType, QStringLiteral("Sale"));
    settle();
    boxes.answer(QStringLiteral("Additional Fields updated"), vb::vbOK);
    click(w->cmdUpdate);
    // An update must not turn the Null count into a number, and 'S1' has to survive beside it.
    EXPECT_EQ(text(QStringLiteral("Select IIf(NoOfFields Is Null, '<null>', NoOfFields) & '|' & OT1 From Additional"
                                  " Where MasterType = 'Sale'")),
              QStringLiteral("<null>|S1"));
    // No reply is left over, so both Nulls did raise their boxes.
    EXPECT_EQ(boxes.pending(), 0);
}

} // namespace
} // namespace palvo::test
