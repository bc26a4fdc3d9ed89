/*
 * Drives the combo box helpers on a test form with a real database behind it: filling from a
 * query, finding items by identifier or text, reacting to focus and typing, and sizing the dropped
 * list. The tests share the form, the database and the session that the fixture provides. A test
 * that expects a message box has to queue its answer before the call that shows the box, and reads
 * the box's text afterwards.
 */
#include "HelperWindow.h"

#include "common/modAutoSizeComboWidth.h"
#include "platform/forms/Colours.h"

#include <QAbstractItemView>
#include <QScreen>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::helpers;

namespace {

// Adds a standard account query and a way to read a whole combo box to the window fixture; the
// tests rely on the accounts that fixture puts in the database, such as Discount under 42.
class ComboHelpers : public HelperWindowTest {
protected:
    const QString accounts = QStringLiteral("Select AccountID, AccountName From Account Order By AccountID");

    // Writes an item as text=identifier in list order, so one comparison covers the order, the
    // captions and the numbers behind them.
    QStringList items(QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << QStringLiteral("%1=%2").arg(combo->itemText(i)).arg(forms::ItemData(combo, i));
        return out;
    }
};

} // namespace

TEST_F(ComboHelpers, FillComboSelectsByIdentifier)
{
    FillCombo(form->cboAccount, accounts, true, QStringLiteral("N.A."), 42);
    EXPECT_EQ(form->cboAccount->itemText(0), QStringLiteral("N.A."));
    // The extra first item carries 0, which is why 0 cannot stand for a record in these lists.
    EXPECT_EQ(forms::ItemData(form->cboAccount, 0), 0);
    EXPECT_EQ(form->cboAccount->currentText(), QStringLiteral("Discount"));
    EXPECT_EQ(GetComboId(form->cboAccount), 42);

    // An identifier no item carries selects nothing (not the first record).
    FillCombo(form->cboAccount, accounts, false, QString(), 4242);
    EXPECT_EQ(forms::ListIndex(form->cboAccount), -1);
    EXPECT_EQ(GetComboId(form->cboAccount), 0);
    // The N.A. item does carry 0, yet asking for 0 selects nothing: 0 means that no choice was
    // made, and the box must stay blank rather than show N.A.
    FillCombo(form->cboAccount, accounts, true, QStringLiteral("N.A."), 0);
    EXPECT_EQ(forms::ListIndex(form->cboAccount), -1);
    EXPECT_EQ(GetComboId(form->cboAccount), 0);

    // A query without records still leaves the extra first item, and the wanted identifier 5 then
    // finds no match.
    FillCombo(form->cboAccount, QStringLiteral("Select AccountID, AccountName From Account Where AccountID < 0"), true,
              QStringLiteral("-----Payment Mode-----"), 5);
    EXPECT_EQ(items(form->cboAccount), QStringList{QStringLiteral("-----Payment Mode-----=0")});
}

TEST_F(ComboHelpers, RowsWithoutTextAddNoItem)
{
    db().Execute(QStringLiteral("Insert Into Account (AccountID, AccountName) Values (500, 'Alpha')"));
    db().Execute(QStringLiteral("Insert Into Account (AccountID, AccountName) Values (501, Null)"));
    db().Execute(QStringLiteral("Insert Into Account (AccountID, AccountName) Values (502, 'Zeta')"));
    const QString where = QStringLiteral(" From Account Where AccountID Between 500 And 599 Order By AccountID");
    // Record 501 has no name and is passed over. The identifiers must stay with their own texts,
    // so Zeta keeps 502 and does not slip to 501.
    FillCombo(form->cboAccount, QStringLiteral("Select AccountID, AccountName") + where, false, QString(), 0);
    EXPECT_EQ(items(form->cboAccount), (QStringList{QStringLiteral("Alpha=500"), QStringLiteral("Zeta=502")}));

    // This query has a single column, so there is no identifier to store and the items carry 0;
    // GetComboId cannot tell them apart.
    FillComboText(form->cboParty, QStringLiteral("Select AccountName") + where, true);
    EXPECT_EQ(items(form->cboParty),
              (QStringList{QStringLiteral("N.A.=0"), QStringLiteral("Alpha=0"), QStringLiteral("Zeta=0")}));
    EXPECT_EQ(forms::ListIndex(form->cboParty), -1);
}

TEST_F(ComboHelpers, FailuresShowNumberAndDescriptionAndKeepWhatWasDone)
{
    // The record without an identifier makes the fill fail on its way through the records, after
    // the N.A. item has gone in.
    db().Execute(QStringLiteral("Insert Into Account (AccountID, AccountName) Values (Null, 'Nobody')"));
    boxes.answer(vb::vbOK);
    FillCombo(form->cboAccount,
              QStringLiteral("Select AccountID, AccountName From Account Where AccountID Is Null Or AccountID < 3 Order By AccountID"),
              true, QStringLiteral("N.A."), 0);
    // 94 is Visual Basic's number for an invalid use of Null; the box text puts the number first,
    // then a carriage return and the description.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("94\r")));
    EXPECT_EQ(boxes.last().icon(), 0);
    EXPECT_FALSE(boxes.last().ownTitle);
    EXPECT_GE(form->cboAccount->count(), 1);

    // The count is taken before the call because a query on an unknown table fails before the list
    // is touched, unlike the failure above, which comes while items are being added.
    const int before = form->cboParty->count();
    boxes.answer(vb::vbOK);
    FillComboText(form->cboParty, QStringLiteral("Select Name From NoSuchTable"), true);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("3078\r")));
    EXPECT_EQ(form->cboParty->count(), before);   // the box is not even cleared
}

TEST_F(ComboHelpers, SearchesTellNotFoundFromTheFirstItem)
{
    forms::AddItem(form->cboAccount, QStringLiteral("Cash"), 7);
    forms::AddItem(form->cboAccount, QStringLiteral("Bank"), 9);
    forms::AddItem(form->cboAccount, QStringLiteral("Bank Again"), 9);
    EXPECT_EQ(FindComboIndexById(form->cboAccount, 7), 0);
    EXPECT_EQ(FindComboIndexById(form->cboAccount, 9), 2);   // the later of two
    // Not found is -1 because 0 is the index of a real item, here Cash.
    EXPECT_EQ(FindComboIndexById(form->cboAccount, 8), -1);
    EXPECT_EQ(FindComboIndexByText(form->cboAccount, QStringLiteral("Cash")), 0);
    // The text search minds upper and lower case, unlike the completion while typing.
    EXPECT_EQ(FindComboIndexByText(form->cboAccount, QStringLiteral("cash")), -1);
    // Neither adding nor searching moves the selection, so there is still no current item to read
    // an identifier from.
    EXPECT_EQ(GetComboId(form->cboAccount), 0);
    forms::setListIndex(form->cboAccount, 1);
    EXPECT_EQ(GetComboId(form->cboAccount), 9);
}

TEST_F(ComboHelpers, GotFocusColoursSelectsAndDropsDown)
{
    // Focus starts elsewhere so that entering the combo box is a real change of focus.
    focus(form->txtName);
    focus(form->cboAccount);   // empty: the colour only
    settle();
    EXPECT_EQ(forms::toVbColour(form->cboAccount->palette().color(QPalette::Button)), 0xFFFFFF);
    EXPECT_FALSE(form->cboAccount->view()->isVisible());
    EXPECT_EQ(form->accountClicks, 0);

    // Filling with 0 leaves nothing selected, which gives the focus handling something to do: it
    // selects the first item, and that selection counts as one click.
    FillCombo(form->cboAccount, accounts, true, QStringLiteral("N.A."), 0);
    focus(form->txtName);
    form->cboAccount->setFocus(Qt::TabFocusReason);   // the list that opens takes the keyboard
    settle();
    EXPECT_EQ(forms::ListIndex(form->cboAccount), 0);
    EXPECT_EQ(form->accountClicks, 1);
    EXPECT_TRUE(form->cboAccount->view()->isVisible());
    // An open list holds the keyboard, so it is closed before the fixture takes the form down.
    form->cboAccount->hidePopup();
}

TEST_F(ComboHelpers, CompletesWhileTypingAndNotAfterADeletion)
{
    // Cash Book stands before Cash on purpose: the first item in list order that begins with the
    // typed text is proposed, not the shortest.
    forms::AddItem(form->cboParty, QStringLiteral("Cash Book"));
    forms::AddItem(form->cboParty, QStringLiteral("Cash"));
    forms::AddItem(form->cboParty, QStringLiteral("Bank"));
    QLineEdit* edit = form->cboParty->lineEdit();
    // The typed letter keeps its case and the rest comes from the item: c plus ash Book. The added
    // tail is selected so that the next key overwrites it.
    typeText(form->cboParty, QStringLiteral("c"));
    EXPECT_EQ(edit->text(), QStringLiteral("cash Book"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("ash Book"));
    typeText(QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QStringLiteral("cash Book"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("sh Book"));
    EXPECT_FALSE(session().SkipAutoComplete);

    // Backspace removes the selected tail and leaves ca, which still matches Cash Book; completing
    // again at this point would bring the tail straight back and make deleting impossible.
    pressKey(Qt::Key_Backspace);   // takes the proposed tail away and stays so
    EXPECT_EQ(edit->text(), QStringLiteral("ca"));
    EXPECT_FALSE(session().SkipAutoComplete);

    edit->clear();
    // Set by hand so that the next typing completes normally, whatever the clearing did to the
    // flag.
    session().SkipAutoComplete = false;
    typeText(QStringLiteral("bank"));
    EXPECT_EQ(edit->text(), QStringLiteral("bank"));   // equal apart from case: nothing to add
    EXPECT_TRUE(edit->selectedText().isEmpty());
    typeText(QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("bankx"));
}

TEST_F(ComboHelpers, DropDownWidthFollowsTheWidestItem)
{
    EXPECT_FALSE(AutoSizeComboDropDown(form->txtName));
    EXPECT_FALSE(AutoSizeComboDropDown(form->cboAccount));   // empty
    forms::AddItem(form->cboAccount, QStringLiteral("A"));
    const int before = form->cboAccount->view()->minimumWidth();
    EXPECT_TRUE(AutoSizeComboDropDown(form->cboAccount));
    EXPECT_EQ(form->cboAccount->view()->minimumWidth(), before);   // narrower than the box: unchanged

    // 2000 letters are wider than the screen, so the width stops at the screen's width less 20.
    forms::AddItem(form->cboAccount, QString(2000, QLatin1Char('W')));
    EXPECT_TRUE(AutoSizeComboDropDown(form->cboAccount));
    EXPECT_EQ(form->cboAccount->view()->minimumWidth(), form->cboAccount->screen()->geometry().width() - 20);

    const QString wide = QString(60, QLatin1Char('W'));
    const int wanted = QFontMetrics(form->cboParty->font()).horizontalAdvance(wide) + 20;
    // These two conditions make sure that 60 letters are wider than the box and narrower than the
    // cap; outside that range the width would come from another rule and the last comparison would
    // prove nothing.
    ASSERT_GT(wanted, form->cboParty->width());
    ASSERT_LT(wanted, form->cboParty->screen()->geometry().width() - 20);
    forms::AddItem(form->cboParty, wide);
    EXPECT_TRUE(AutoSizeComboDropDown(form->cboParty));
    EXPECT_EQ(form->cboParty->view()->minimumWidth(), wanted);
}
