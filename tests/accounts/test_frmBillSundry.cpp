// The charge-head window and the item-set window: what each stores, its
// refusals, loading, changing and deleting, and the account master F3 opens.

#include "PurchaseFixture.h"

#include "accounts/frmAccounts.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmDefaultBillSundry.h"
#include "platform/forms/ListView.h"
#include "support/OtherDesk.h"

#include <QCheckBox>
#include <QRadioButton>

namespace palvo::test {
namespace {

// Drives the charge-head window through its own widgets and checks the outcome in the BillSundry
// table. One button, cmdNew, carries the whole flow: its first click starts an entry, and its next
// click saves or updates, as its caption shows. Message answers are queued in boxes before the
// click that raises them, in the order the messages will come, so an answer queued late would not
// meet its message.
class ChargeHeads : public PurchaseTest {
protected:
    frmBillSundry* openHeads()
    {
        forms::openForm(QStringLiteral("frmBillSundry"));
        settle();
        return static_cast<frmBillSundry*>(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmBillSundry")).value(0));
    }
    // Gives one head as its columns joined by '|', in the order of the Select, so tests can pick a
    // column by position: 0 is the name, 3 the percentage, 9 is YN1. An identifier with no row
    // gives an empty string, which is how tests check that a head does not exist.
    QString head(double id)
    {
        return rows(QStringLiteral("Select BillSundryName, BillSundryType, Symbol, Percentage, AccountID, AccountName,"
                                   " ApplyOn, IE, OT1, YN1, ON1 From BillSundry Where BillSundryID = ?"),
                    {id})
            .value(0);
    }
    // Fills an entry but does not save it: the click here starts the entry, and the caller queues
    // an answer and clicks cmdNew again. The window must be idle when this is called, since during
    // an entry the same click would save. The account has to be in the list by its exact text.
    void newHead(frmBillSundry* h, const QString& name, bool subtractive, const QString& rate, const QString& account)
    {
        h->cmdNew->click();
        h->txtBillSundryName->setText(name);
        (subtractive ? h->optSubtractive : h->optAdditive)->setChecked(true);
        h->txtPercentage->setText(rate);
        forms::setListIndex(h->cboAccountName, h->cboAccountName->findText(account));
    }
};

TEST_F(ChargeHeads, ANewHeadStoresItsFieldsAndTheHiddenDefaults)
{
    frmBillSundry* h = openHeads();
    EXPECT_EQ(h->Caption(), QStringLiteral("Other Charges Heading Entry"));
    EXPECT_EQ(h->lv1->Rows(), 9);
    EXPECT_FALSE(h->fraInformation->isEnabled());
    newHead(h, QStringLiteral("Weighing"), true, QStringLiteral("5"), QStringLiteral("Stationery"));
    boxes.answer(QStringLiteral("New BillSundry has been Added."), vb::vbOK);
    h->cmdNew->click();
    // The minus comes from the subtractive choice, and 5, 106 and Stationery from the rate and
    // account. The 0 and all that follows Stationery are set by the window itself, as newHead
    // touches none of those columns.
    EXPECT_EQ(head(10), QStringLiteral("Weighing|-|0|5|106|Stationery|Net|E|Party Cost|False|100"));
    EXPECT_EQ(h->lv1->Rows(), 10);
    EXPECT_EQ(h->cmdNew->Caption(), QStringLiteral("&New"));
    // Deleting the largest head does not give its identifier again.
    h->ModifyFields(10);
    boxes.answer(QStringLiteral("BillSundry Name: Weighing\rAre you sure you want to Delete this BillSundry?"), vb::vbYes)
        .answer(QStringLiteral("BillSundry Deleted"), vb::vbOK);
    h->cmdDelete->click();
    // The name may be used again because its earlier head is gone. The null rate leaves the
    // percentage box empty, which the save accepts.
    newHead(h, QStringLiteral("Weighing"), false, QString(), QStringLiteral("Stationery"));
    boxes.answer(vb::vbOK);
    h->cmdNew->click();
    // Nine heads remain after the delete, so a plain "largest plus one" would give 10 again. The
    // new head must take 11 and leave 10 without a row.
    EXPECT_EQ(head(10), QString());
    // Eleven characters cover just the name and the type: "Weighing" is 8, then '|', '+' and '|'.
    // The plus shows the additive choice was stored this time.
    EXPECT_EQ(head(11).left(11), QStringLiteral("Weighing|+|"));
}

TEST_F(ChargeHeads, TheSaveRefusesEmptyFieldsAndTheNameEnterChecksDuplicates)
{
    frmBillSundry* h = openHeads();
    h->cmdNew->click();
    boxes.answer(QStringLiteral("Fill up Bill Sundry Name"), vb::vbOK);
    h->cmdNew->click();
    h->txtBillSundryName->setText(QStringLiteral("x"));
    // With a name typed and the account cleared, the account check is the one left to refuse the
    // save.
    forms::setListIndex(h->cboAccountName, -1);
    boxes.answer(QStringLiteral("Fill up Account Name"), vb::vbOK);
    h->cmdNew->click();
    EXPECT_EQ(count(QStringLiteral("BillSundry")), 9);
    // The refused account dropped its list; the user comes back to the window.
    showActive(h);
    // Enter: proper case unless in capitals; an existing name is refused.
    for (const auto& [typed, shown] : {std::pair{"freight charges", "Freight Charges"}, std::pair{"FREIGHT", "FREIGHT"}}) {
        h->txtBillSundryName->setText(QLatin1String(typed));
        pressKey(h->txtBillSundryName, Qt::Key_Return);
        EXPECT_EQ(h->txtBillSundryName->text(), QLatin1String(shown));
    }
    // Typed in lower case, the name still meets the stored head. The refusal keeps the focus in
    // the name box, so the user can correct it at once.
    h->txtBillSundryName->setText(QStringLiteral("cartage"));
    boxes.answer(QStringLiteral("This Charges Heading already exists"), vb::vbOK);
    pressKey(h->txtBillSundryName, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), h->txtBillSundryName);
}

TEST_F(ChargeHeads, AnUpdateKeepsTheLoadedSymbolAndAStoredAccountOutsideTheList)
{
    // Prepares a head the window could not have produced from its own lists: an account that is
    // not offered, YN1 true as -1, and a Null ON1, which the window must show as 100.
    db().Execute(QStringLiteral("Update BillSundry Set AccountID = 999, AccountName = 'Gone', YN1 = -1, OT1 = 'Our Cost', ON1 = Null"
                                " Where BillSundryID = 3"));
    frmBillSundry* h = openHeads();
    h->ModifyFields(3);
    EXPECT_EQ(h->cmdNew->Caption(), QStringLiteral("&Update"));
    // The Absolute button is shown although the stored symbol is '%'. The update must write back
    // the symbol it loaded and not one worked out from the button, so '%' is still expected
    // afterwards.
    EXPECT_TRUE(h->optAbsolute->isChecked());
    EXPECT_EQ(h->cboAccountName->currentText(), QStringLiteral("Gone"));
    EXPECT_TRUE(h->chkRoundOff->isChecked());
    EXPECT_EQ(h->txtPercentOf->text(), QStringLiteral("100"));
    boxes.answer(QStringLiteral("BillSundry Updated"), vb::vbOK);
    h->cmdNew->click();
    // "BasicAmount" is none of the five bases the window offers: nothing is chosen.
    EXPECT_EQ(head(3), QStringLiteral("Tax|+|%|5|999|Gone||E|Our Cost|True|100"));
    EXPECT_TRUE(h->isLoaded());   // an update never closes the window
    // New after a round-off head keeps the box ticked.
    newHead(h, QStringLiteral("Hamali"), false, QStringLiteral("1"), QStringLiteral("Stationery"));
    boxes.answer(vb::vbOK);
    h->cmdNew->click();
    // Position 9 is YN1. newHead never touches the round-off box, so True can come only from the
    // head loaded before.
    EXPECT_EQ(head(10).section(u'|', 9, 9), QStringLiteral("True"));
}

TEST_F(ChargeHeads, AnUpdateOverAnotherDesksChangeAsksAndKeepsThisWindowsWhenToldTo)
{
    frmBillSundry* h = openHeads();
    h->ModifyFields(3);
    // This has to come after ModifyFields: the window then holds 5 while the table holds 12, and
    // that difference is what the update must notice.
    otherInstance()->Execute(QStringLiteral("Update BillSundry Set Percentage = 12 Where BillSundryID = 3"));
    h->txtBillSundryName->setText(QStringLiteral("Sales Tax"));
    // Yes lets this window's values win as a whole. The percentage was not edited here, yet its
    // loaded 5 replaces the other desk's 12.
    boxes.answer(changedAtAnotherDesk(QStringLiteral("bill sundry")), vb::vbYes)
        .answer(QStringLiteral("BillSundry Updated"), vb::vbOK);
    h->cmdNew->click();
    EXPECT_EQ(head(3).section(u'|', 0, 0), QStringLiteral("Sales Tax"));
    EXPECT_EQ(head(3).section(u'|', 3, 3), QStringLiteral("5"));   // the window's percentage, as chosen
}

// A head listed before another desk deleted it: opening it says so, and the
// window is ready for a new head.
TEST_F(ChargeHeads, AHeadDeletedSinceItWasListedIsToldWhenOpened)
{
    frmBillSundry* h = openHeads();
    // Counted before the other desk deletes, so the last check can show that opening the missing
    // head also refilled the list, one row shorter.
    const int listed = h->lv1->Rows();
    ASSERT_GT(listed, 0);
    // The first column of the list holds the identifier as text; Val turns it into the number the
    // delete needs.
    const double id = vb::Val(h->lv1->CellText(0, 0));
    otherInstance()->Execute(QStringLiteral("Delete From BillSundry Where BillSundryID = ?"), {id});
    boxes.answer(QStringLiteral("This bill sundry was deleted in another window or at another desk since it was listed."), vb::vbOK);
    // The signal carries no row, so the current row must be set before it is sent.
    h->lv1->setRow(0);
    emit h->lv1->DblClick();   // as the grid tells a double-click
    EXPECT_EQ(h->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(h->fraInformation->isEnabled());
    EXPECT_EQ(h->lv1->Rows(), listed - 1);
}

TEST_F(ChargeHeads, AHeadInUseIsNotDeletedAndCloseAsksDuringAnEntry)
{
    // A single transaction row naming head 1 is enough to make it count as used.
    db().Execute(QStringLiteral("Insert Into BillSundryTransaction (VoucherID, BillSundryID, BillSundryName, Amount) Values (1, 1, 'Cartage', 5)"));
    frmBillSundry* h = openHeads();
    // Nothing is loaded yet, so Delete has no head to act on and says so without asking for
    // confirmation.
    boxes.answer(QStringLiteral("No BillSundry to Delete."), vb::vbOK);
    h->cmdDelete->click();
    h->ModifyFields(1);
    boxes.answer(QStringLiteral("This BillSundry has been used in Transactions and can not be deleted"), vb::vbOK);
    h->cmdDelete->click();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Can Not Delete"));
    EXPECT_EQ(count(QStringLiteral("BillSundry")), 9);
    // During an entry, Yes gives up the entry but keeps the window open and idle. The second Close
    // finds no entry, asks nothing and unloads the window.
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYes);
    h->cmdClose->click();
    EXPECT_TRUE(h->isLoaded());
    EXPECT_EQ(h->cmdNew->Caption(), QStringLiteral("&New"));
    h->cmdClose->click();
    settle();
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmBillSundry")).isEmpty());
}

TEST_F(ChargeHeads, F3OnTheAccountListOffersGroup25AndTakesTheNewAccountOnce)
{
    frmBillSundry* h = openHeads();
    h->cmdNew->click();
    showActive(h);
    focus(h->cboAccountName);
    pressKey(h->cboAccountName, Qt::Key_F3);
    settle();
    const auto masters = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts"));
    ASSERT_EQ(masters.size(), 1);
    EXPECT_EQ(GetComboId(static_cast<frmAccounts*>(masters.front())->cboAccountsGroupName), 25);
    HandBackToCaller(MasterKind::Account, masters.front(), 110);   // as its save does
    masters.front()->Unload();
    // Coming back to the front is what makes the window take the handed account 110, Freight
    // Inward, into its list.
    showActive(h);
    settle();
    EXPECT_EQ(h->cboAccountName->currentText(), QStringLiteral("Freight Inward"));
    // Another account is chosen and the window is left and activated again. Had the hand-off not
    // been used up the first time, this second activation would put Freight Inward back over
    // Stationery.
    forms::setListIndex(h->cboAccountName, h->cboAccountName->findText(QStringLiteral("Stationery")));
    forms::openForm(QStringLiteral("frmPurchase"));
    settle();
    showActive(h);
    settle();
    EXPECT_EQ(h->cboAccountName->currentText(), QStringLiteral("Stationery"));
}

// Drives the item-set window, where lv1 lists the saved sets and lv2 the items of the set in hand.
// A set has no row of its own: the Setting table holds one row per item, and the rows of a set
// share its SettingID and name.
class ItemSets : public PurchaseTest {
protected:
    frmDefaultBillSundry* openSets()
    {
        forms::openForm(QStringLiteral("frmDefaultBillSundry"));
        settle();
        return static_cast<frmDefaultBillSundry*>(
            forms::FormRegistry::instance().loadedForms(QStringLiteral("frmDefaultBillSundry")).value(0));
    }
    // The order matters: Enter on the item fills in quantity 1, so a different quantity has to be
    // typed after it and before Add Item. An empty qty leaves the 1 in place.
    static void addItem(frmDefaultBillSundry* w, const QString& item, const QString& qty = QString())
    {
        forms::setListIndex(w->cboItemName, w->cboItemName->findText(item));
        pressKey(w->cboItemName, Qt::Key_Return);   // the item's sale price, quantity 1
        if (!qty.isEmpty())
            w->txtQty->setText(qty);
        w->cmdAddItem->click();
    }
    // Reads the set names as lv1 shows them, so a search filter narrows the result. List items
    // count from 1.
    QStringList listed(frmDefaultBillSundry* w)
    {
        QStringList out;
        for (int i = 1; i <= w->lv1->ListItemsCount(); ++i)
            out << w->lv1->ListItems(i).SubItems(1);
        return out;
    }
};

TEST_F(ItemSets, SetsAreSavedSearchedLoadedUpdatedAndDeleted)
{
    frmDefaultBillSundry* w = openSets();
    EXPECT_FALSE(w->fraDefaultSetting->isEnabled());
    w->cmdNew->click();
    boxes.answer(QStringLiteral("Please select a valid Set Name"), vb::vbOK);
    w->cmdNew->click();
    w->txtSettingName->setText(QStringLiteral("Class One"));
    boxes.answer(QStringLiteral("No Items has been configured to save..!\rChoose Items, Enter Default Values and Click on Add Item"), vb::vbOK);
    w->cmdNew->click();
    addItem(w, QStringLiteral("Rice"), QStringLiteral("2"));
    addItem(w, QStringLiteral("Salt"));
    addItem(w, QStringLiteral("Oil"));
    boxes.answer(QStringLiteral("Setting has been saved successfully"), vb::vbOK);
    w->cmdNew->click();
    // Each row holds the item's identifier, name, quantity and price, then its place. Salt is item
    // 3, quantity 1, price 5, in second place: SerialOrder follows the order of entry, not the
    // identifiers, which run 1, 3, 2.
    EXPECT_EQ(rows(QStringLiteral("Select SettingID, SettingName, ON1, OT1, ON2, ON3, SerialOrder From Setting Order By SerialOrder")),
              (QStringList{"1|Class One|1|Rice|2|40|1", "1|Class One|3|Salt|1|5|2", "1|Class One|2|Oil|1|120|3"}));
    w->cmdNew->click();
    w->txtSettingName->setText(QStringLiteral("Class Two"));
    addItem(w, QStringLiteral("Oil"));
    boxes.answer(vb::vbOK);
    w->cmdNew->click();
    EXPECT_EQ(listed(w), (QStringList{"Class One", "Class Two"}));
    // The search ignores case, and "class t" fits Class Two but not Class One.
    w->txtSearch->setText(QStringLiteral("class t"));
    EXPECT_EQ(listed(w), QStringList{"Class Two"});
    w->txtSearch->setText(QStringLiteral("x'"));   // a quote is only text
    EXPECT_TRUE(listed(w).isEmpty());
    w->txtSearch->clear();

    // Loading one set, then another, shows only the second; an update rewrites it.
    w->LoadSet(1);
    w->LoadSet(2);
    // Set 1 has three items and set 2 has one, so a load that added to the list without emptying
    // it would give 4.
    EXPECT_EQ(w->lv2->ListItemsCount(), 1);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    // The double-click takes the item back into the entry fields. Add Item then returns it to its
    // own row, which is why Oil ends up once, with quantity 4, and not twice.
    doubleClick(w->lv2, w->lv2->ListItems(1).item());
    w->txtQty->setText(QStringLiteral("4"));
    // Delete while an item is edited is refused.
    boxes.answer(QStringLiteral("Items are locked for editing, first update these Items and then try to delete again"), vb::vbOK);
    pressKey(w->lv2, Qt::Key_Delete);
    w->cmdAddItem->click();
    addItem(w, QStringLiteral("Rice"));
    boxes.answer(vb::vbOK);
    w->cmdNew->click();
    EXPECT_EQ(rows(QStringLiteral("Select ON1, ON2, SerialOrder From Setting Where SettingID = 2 Order By SerialOrder")),
              (QStringList{"2|4|1", "1|1|2"}));

    // The update left the window with no set in hand, so Delete has nothing to remove until a set
    // is loaded again.
    boxes.answer(QStringLiteral("No Setting to Delete."), vb::vbOK);
    w->cmdDelete->click();
    w->LoadSet(1);
    boxes.answer(QStringLiteral("Are you sure you want to Delete this Setting?"), vb::vbYes).answer(QStringLiteral("Setting Deleted"), vb::vbOK);
    w->cmdDelete->click();
    EXPECT_EQ(listed(w), QStringList{"Class Two"});
    // The count is of items, not sets: the two rows of Class Two stay and the three of Class One
    // are gone.
    EXPECT_EQ(count(QStringLiteral("Setting")), 2);
}

// A set changed or deleted at another desk while it is shown: the Update
// asks or tells and never writes a set gone again, the Delete of a set gone
// says so, and a set listed before it went says so when opened.
TEST_F(ItemSets, ASetChangedOrDeletedAtAnotherDeskIsToldAndNeverWrittenAgain)
{
    frmDefaultBillSundry* w = openSets();
    // Stores a set holding two of Rice. The window must be idle, as the first click has to start
    // an entry.
    const auto newSet = [&](const QString& name) {
        w->cmdNew->click();
        w->txtSettingName->setText(name);
        addItem(w, QStringLiteral("Rice"), QStringLiteral("2"));
        boxes.answer(vb::vbOK);
        w->cmdNew->click();
    };
    const auto open = [&](const QString& name) {
        // indexOf gives -1 for a missing name, so adding 1 yields 0, which is no valid row in a
        // list counted from 1. A failed ASSERT here leaves just the lambda, and the test itself
        // runs on.
        const int row = listed(w).indexOf(name) + 1;
        ASSERT_GT(row, 0) << name.toStdString();
        doubleClick(w->lv1, w->lv1->ListItems(row).item());
    };
    const auto other = otherInstance();
    newSet(QStringLiteral("Class One"));
    open(QStringLiteral("Class One"));
    ASSERT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    // Changed there, reloaded: the other desk's quantity stands and shows.
    other->Execute(QStringLiteral("Update Setting Set ON2 = 9 Where SettingID = 1"));
    w->txtSettingName->setText(QStringLiteral("Class One A"));
    // No means reload: the new name is dropped and the other desk's quantity 9 is both kept in the
    // table and shown in lv2.
    boxes.answer(changedAtAnotherDesk(QStringLiteral("item set")), vb::vbNo);
    w->cmdNew->click();
    EXPECT_EQ(rows(QStringLiteral("Select SettingName, ON2 From Setting")), QStringList{"Class One|9"});
    EXPECT_EQ(w->lv2->ListItems(1).SubItems(2), QStringLiteral("9"));
    // Deleted there: told, not written again, and the window is idle.
    other->Execute(QStringLiteral("Delete From Setting Where SettingID = 1"));
    w->txtSettingName->setText(QStringLiteral("Class One A"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("item set")), vb::vbOK);
    w->cmdNew->click();
    // An update that simply removed the old rows and wrote its own would bring the deleted set
    // back; zero rows shows that it did not.
    EXPECT_EQ(count(QStringLiteral("Setting")), 0);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraDefaultSetting->isEnabled());

    // A Delete of a set gone deletes nothing and says no "Setting Deleted".
    newSet(QStringLiteral("Class Two"));
    open(QStringLiteral("Class Two"));
    other->Execute(QStringLiteral("Delete From Setting"));
    // The user is still asked first. The missing set is noticed after the Yes, and its message
    // takes the place of "Setting Deleted".
    boxes.answer(vb::vbYes).answer(deletedAtAnotherDeskAtDelete(QStringLiteral("item set")), vb::vbOK);
    w->cmdDelete->click();
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_TRUE(listed(w).isEmpty());

    // Listed, then deleted there: opening it says so.
    newSet(QStringLiteral("Class Three"));
    other->Execute(QStringLiteral("Delete From Setting"));
    boxes.answer(QStringLiteral("This item set was deleted in another window or at another desk since it was listed."), vb::vbOK);
    open(QStringLiteral("Class Three"));
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_TRUE(listed(w).isEmpty());
    // No answer left over means each expected message did appear. On failure the messages shown
    // are printed.
    EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
}

// An item deleted at another desk while a set naming it is entered: the
// set is refused by the item's name and nothing is stored, new or changed.
TEST_F(ItemSets, AnItemDeletedAtAnotherDeskStopsTheSetAndIsNamed)
{
    frmDefaultBillSundry* w = openSets();
    const auto other = otherInstance();
    w->cmdNew->click();
    w->txtSettingName->setText(QStringLiteral("Class One"));
    addItem(w, QStringLiteral("Rice"), QStringLiteral("2"));
    addItem(w, QStringLiteral("Salt"));
    // Item 3 is Salt. It goes after it was added to the set, so the window still lists an item the
    // table has lost.
    other->Execute(QStringLiteral("Delete From Items Where ItemID = 3"));
    boxes.answer(goneAtAnotherDesk(QStringLiteral("Salt")), vb::vbOK);
    w->cmdNew->click();
    // Rice still exists, but it is not stored either: one missing item refuses the whole set.
    EXPECT_EQ(count(QStringLiteral("Setting")), 0);
    EXPECT_EQ(w->cmdNew->Caption(), QStringLiteral("&Save"));   // the entry stays, to be put right

    // The set saved without it, then changed to hold an item deleted meanwhile.
    w->lv2->setSelectedItem(w->lv2->ListItems(2));
    // The Delete key acts on the selected item of the list with the focus, so both are set before
    // the key is pressed.
    focus(w->lv2);
    pressKey(w->lv2, Qt::Key_Delete);
    ASSERT_EQ(w->lv2->ListItemsCount(), 1);
    boxes.answer(vb::vbOK);
    w->cmdNew->click();
    ASSERT_EQ(count(QStringLiteral("Setting")), 1);
    const int row = listed(w).indexOf(QStringLiteral("Class One")) + 1;
    ASSERT_GT(row, 0);
    doubleClick(w->lv1, w->lv1->ListItems(row).item());
    ASSERT_EQ(w->cmdNew->Caption(), QStringLiteral("&Update"));
    addItem(w, QStringLiteral("Oil"));
    other->Execute(QStringLiteral("Delete From Items Where ItemID = 2"));
    // Taken after the other desk's delete and just before the refused update. All columns are
    // read, so a partly rewritten set would show as a difference.
    const QStringList before = rows(QStringLiteral("Select * From Setting"));
    boxes.answer(goneAtAnotherDesk(QStringLiteral("Oil")), vb::vbOK);
    w->cmdNew->click();
    EXPECT_EQ(rows(QStringLiteral("Select * From Setting")), before);
    EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
}

} // namespace
} // namespace palvo::test
