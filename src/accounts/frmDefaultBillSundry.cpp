/*
 * Maintains named sets of items, each with a default quantity and rate, stored in the Setting
 * table as one row per item under a shared SettingID. lv1 lists the sets that match the search
 * box, and lv2 holds the lines of the set being entered. Lines are added, changed and removed in
 * lv2 alone; nothing reaches the table until cmdNew_Click hands the whole list to SaveItemSet. The
 * caption of cmdNew tells idle, adding and changing apart, and the caption of cmdAddItem with
 * EditedItemIndex does the same for a single line. read_ holds the set as loaded, for the save and
 * the delete to compare.
 */
#include "accounts/frmDefaultBillSundry.h"

#include "accounts/modPurchase.h"
#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/dbModule.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/dao/dao.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ListView.h"
#include "platform/forms/Named.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace palvo {

namespace {

const QString kTitle = QStringLiteral("Default Bill Sundry Setting");
// Compared with the caption of cmdNew to tell which step the window is in, so the caption must be
// set from these constants. kAddItem does the same for cmdAddItem.
const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");
const QString kAddItem = QStringLiteral("Add &Item");

using forms::named;

dao::Database& orgDb() { return require(connections().OrganisationDatabase); }

} // namespace

frmDefaultBillSundry::frmDefaultBillSundry()
{
    setObjectName(QStringLiteral("frmDefaultBillSundry"));
    setCaption(kTitle);
    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(createHeader(QStringLiteral("SET ENTRY")), 1);
    head->addWidget(new QLabel(QStringLiteral("Set acts as a template for rapid sales entry to students"), this));
    outer->addLayout(head);

    fraDefaultSetting = named(new QGroupBox(QStringLiteral("Default Settings"), this), "fraDefaultSetting");
    auto* l = new QGridLayout(fraDefaultSetting);
    txtSettingName = named(new QLineEdit(fraDefaultSetting), "txtSettingName");
    LimitToTextColumn(txtSettingName);
    cboItemName = named(new QComboBox(fraDefaultSetting), "cboItemName");
    forms::setComboStyle(cboItemName, forms::ComboStyle::DropdownList);
    txtQty = named(new QLineEdit(fraDefaultSetting), "txtQty");
    txtRate = named(new QLineEdit(fraDefaultSetting), "txtRate");
    cmdAddItem = named(new controls::DrawnButton(kAddItem, fraDefaultSetting), "cmdAddItem");
    lv2 = named(new forms::ListView(fraDefaultSetting), "lv2");
    // The order matters to the rest of the code: a row's own text is the item identifier, and its
    // sub-items 1, 2 and 3 are name, quantity and rate.
    for (const char* c : {"ID", "Item Name", "Qty", "Rate"})
        lv2->addColumnHeader(QLatin1String(c), qstrcmp(c, "Item Name") == 0 ? 3000 : 1000);
    lv2->setColumnWidthTwips(1, 0);
    l->addWidget(new QLabel(QStringLiteral("Enter Set name"), fraDefaultSetting), 0, 0);
    l->addWidget(txtSettingName, 0, 1, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Item Name"), fraDefaultSetting), 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Qty (by Default)"), fraDefaultSetting), 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Rate"), fraDefaultSetting), 1, 2);
    l->addWidget(cboItemName, 2, 0);
    l->addWidget(txtQty, 2, 1);
    l->addWidget(txtRate, 2, 2);
    l->addWidget(cmdAddItem, 2, 3);
    l->addWidget(new QLabel(QStringLiteral("[Enter Items that appear by default in this set]"), fraDefaultSetting), 3, 0, 1, 4);
    l->addWidget(lv2, 4, 0, 1, 4);
    outer->addWidget(fraDefaultSetting, 1);

    auto* right = new QGridLayout;
    txtSearch = named(new QLineEdit(this), "txtSearch");
    lv1 = named(new forms::ListView(this), "lv1");
    lv1->addColumnHeader(QStringLiteral("SettingID"), 0);
    lv1->addColumnHeader(QStringLiteral("Set"), 3000);
    right->addWidget(new QLabel(QStringLiteral("Search Set name"), this), 0, 0);
    right->addWidget(txtSearch, 0, 1);
    right->addWidget(lv1, 1, 0, 1, 2);
    outer->addLayout(right, 1);

    auto* buttons = new QHBoxLayout;
    cmdNew = named(new controls::DrawnButton(kNew, this), "cmdNew");
    cmdDelete = named(new controls::DrawnButton(QStringLiteral("&Delete"), this), "cmdDelete");
    cmdClose = named(new controls::DrawnButton(QStringLiteral("&Close"), this), "cmdClose");
    buttons->addStretch(1);
    for (QWidget* b : {cmdNew, cmdDelete, cmdClose})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    // Holds the identifier of the loaded set out of sight. It is empty for a new set, which is how
    // cmdDelete_Click knows there is nothing to delete.
    auto* hidden = new QWidget(this);
    txtSettingID = named(new QLineEdit(hidden), "txtSettingID");
    hidden->hide();
    setTabOrder({txtSettingName, cboItemName, txtQty, txtRate, cmdAddItem, lv2, cmdNew, cmdDelete, cmdClose, txtSearch, lv1});
    resize(640, 560);

    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdAddItem).Click = [this] { cmdAddItem_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // Enter takes over the item's price and a quantity of 1. F2 or Space ends the adding of lines
    // by moving to the save button.
    hooks(cboItemName).KeyDown = [this](int& k, int) {
        if (k == vb::vbKeyReturn)
            chooseItem();
        else if (k == vb::vbKeyF2 || k == vb::vbKeySpace)
            cmdNew->setFocus();
        // F3: no item master exists; nothing is opened.
    };
    hooks(txtRate).KeyDown = [this](int& k, int) {
        if (k == vb::vbKeyF2 || k == vb::vbKeySpace)
            cmdNew->setFocus();
    };
    for (QLineEdit* box : {txtQty, txtRate})
        SetAmountKeys(*this, box);
    hooks(txtSearch).KeyPress = [](int& k) { KeyPressNameText(k); };
    // Each change of the search text runs the query again, so the list narrows while the user
    // types.
    hooks(txtSearch).Change = [this] { FillSetList(); };
    hooks(txtSearch).KeyDown = [this](int& k, int) {
        if (k == vb::vbKeyDown)
            lv1->setFocus();
    };
    // Together with the Down key in the search box this allows work without a mouse: Down enters
    // the list, Enter or Space loads the set, Backspace returns to the search.
    hooks(lv1).KeyDown = [this](int& k, int) {
        if (k == vb::vbKeyReturn || k == vb::vbKeySpace)
            loadSelectedSet();
        else if (k == vb::vbKeyBack)
            txtSearch->setFocus();
    };
    hooks(lv1).DblClick = [this] { loadSelectedSet(); };
    hooks(lv2).DblClick = [this] { editItemLine(); };
    hooks(lv2).KeyDown = [this](int& k, int) {
        if (k == vb::vbKeyDelete)
            removeItemLine();
    };
    hooks(txtSettingName).GotFocus = [this] {
        ApplyFormColours(this);
        SelectAllAndFocusColour(txtSettingName);
    };
    hooks(cboItemName).GotFocus = [this] {
        ApplyFormColours(this);
        ComboGotFocus(cboItemName);
    };
    hooks(txtQty).GotFocus = [this] {
        ApplyFormColours(this);
        SelectAllAndFocusColour(txtQty);
    };
}

// The database must be open before FillSetList queries it. The window starts idle, with the entry
// panel and Delete disabled.
void frmDefaultBillSundry::Form_Load()
{
    lv1->setBandColor(0xF3F3ED);
    lv2->setBandColor(0xF3F3ED);
    ApplyFormColours(this);
    Move(0, 12);
    ClearSetEntry();
    OpenOrganisationDatabase();
    FillSetList();
    fraDefaultSetting->setEnabled(false);
    cmdDelete->setEnabled(false);
}

void frmDefaultBillSundry::Form_Activate() { RegMDIChild(this); }

// Run whenever an entry starts or a set is loaded, so the combo offers the items as they are
// stored at that moment.
void frmDefaultBillSundry::fillItemList()
{
    FillCombo(cboItemName, QStringLiteral("Select ItemID, ItemName From Items Order By ItemName"), false,
              QStringLiteral("N.A."), 0);
}

// Empties the entry, the search text and the line being edited, and replaces read_ so that no
// earlier set is left to compare with. The caption of cmdNew is not touched: each caller sets it
// to suit the next step.
void frmDefaultBillSundry::ClearSetEntry()
{
    for (QLineEdit* box : {txtSettingName, txtQty, txtRate, txtSearch, txtSettingID})
        box->clear();
    lv2->clearItems();
    EditedItemIndex = 0;
    cmdAddItem->setCaption(kAddItem);
    read_ = StoredRecord();
}

// Returns to idle after a delete, or when the set turns out to be gone. The list is refilled last,
// when the search box is already empty, so all set names are shown again.
void frmDefaultBillSundry::backToIdle()
{
    ClearSetEntry();
    cmdNew->setCaption(kNew);
    cmdNew->setEnabled(true);
    cmdDelete->setEnabled(false);
    fraDefaultSetting->setEnabled(false);
    FillSetList();
}

void frmDefaultBillSundry::FillSetList()
{
    lv1->clearItems();
    // A set has one row per item, so Distinct lists a set of three items once instead of three
    // times. The star is the wildcard: "Ab" becomes "Ab*" and finds names that begin with it, and
    // an empty box gives "*", which matches every name.
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select Distinct SettingID, SettingName From Setting"
                                                   " Where SettingName Like ? Order By SettingName"),
                                    {txtSearch->text() + QStringLiteral("*")});
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem item = lv1->addItem(textOf(rs->Fields(0).Value()));
        item.setSubItems(1, textOf(rs->Fields(1).Value()));
    }
}

// In New it opens an empty entry. In Save and Update it checks the set, collects its lines and
// writes them in one call, then returns to idle.
void frmDefaultBillSundry::cmdNew_Click()
{
    const QString mode = cmdNew->Caption();
    if (mode == kNew) {
        fraDefaultSetting->setEnabled(true);
        ClearSetEntry();
        cmdNew->setCaption(kSave);
        fillItemList();
        txtSettingName->setFocus();
        return;
    }
    if (txtSettingName->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("Please select a valid Set Name"), vb::vbInformation, Caption());
        txtSettingName->setFocus();
        return;
    }
    // A set exists only through its item rows, so one without lines could be neither listed nor
    // loaded again.
    if (lv2->ListItemsCount() == 0) {
        forms::dialogs().MsgBox(QStringLiteral("No Items has been configured to save..!\r"
                                               "Choose Items, Enter Default Values and Click on Add Item"),
                                vb::vbInformation, Caption());
        cboItemName->setFocus();
        return;
    }
    QList<ItemSetLine> lines;
    // The list counts from 1, so the last line is ListItemsCount itself. The lines are taken from
    // top to bottom, in the order the user sees.
    for (int k = 1; k <= lv2->ListItemsCount(); ++k) {
        const forms::ListItem row = lv2->ListItems(k);
        lines << ItemSetLine{vb::Val(row.Text()), row.SubItems(1), AmountValue(row.SubItems(2)), AmountValue(row.SubItems(3))};
    }
    dao::Database& db = orgDb();
    double id = 0;
    if (mode == kUpdate) {
        // The rows the window read are checked inside the rewrite: another
        // desk may have changed or deleted the set since.
        const double shown = vb::Val(txtSettingID->text());
        // SaveItemSet gets the set's own identifier here and 0 for a new set, and returns the
        // identifier that was saved. LoadSet is supplied to show the stored rows again.
        if (!SaveAtDesk(db, read_, [&] { id = SaveItemSet(db, shown, txtSettingName->text(), lines, &read_); },
                        [&] { LoadSet(shown); })) {
            // When the save fails because the set has been deleted, there is nothing left to
            // update and the window goes idle. After another failure the entry stays open.
            if (read_.state(db) == StoredRecord::State::Deleted)
                backToIdle();
            return;
        }
    } else if (!SavedUnlessDiskFull([&] { id = SaveItemSet(db, 0, txtSettingName->text(), lines); })) {
        return;
    }
    txtSettingID->setText(vb::CStr(id));
    forms::dialogs().MsgBox(QStringLiteral("Setting has been saved successfully"), vb::vbInformation, Caption());
    ClearSetEntry();
    cmdNew->setCaption(kNew);
    fraDefaultSetting->setEnabled(false);
    cmdDelete->setEnabled(false);
    FillSetList();
}

// Proposes the stored sale price and a quantity of 1. An identifier without a row in Items leaves
// the rate box as it was, but the quantity is still set.
void frmDefaultBillSundry::chooseItem()
{
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select SalePrice From Items Where ItemID = ?"), {GetComboId(cboItemName)});
    if (!rs->Eof())
        txtRate->setText(textOf(rs->Fields(0).Value()));
    txtQty->setText(QStringLiteral("1"));
}

// Adds a line, or writes back the one opened by editItemLine, depending on the button's caption.
// An existing item is not looked for, so adding the same item twice gives two lines.
void frmDefaultBillSundry::cmdAddItem_Click()
{
    if (!AmountsHeld({{txtQty, QStringLiteral("Qty (by Default)")}, {txtRate, QStringLiteral("Rate")}}))
        return;
    const QString id = vb::CStr(GetComboId(cboItemName));
    forms::ListItem row;
    if (cmdAddItem->Caption() == kAddItem) {
        row = lv2->addItem(id);
    } else if (EditedItemIndex > 0 && EditedItemIndex <= lv2->ListItemsCount()) {
        // EditedItemIndex counts from 1, and 0 means no line is being edited. The identifier is
        // rewritten as well, so the item itself can be exchanged. With an index outside the list,
        // row stays null and no line is written.
        row = lv2->ListItems(EditedItemIndex);
        row.setText(id);
    }
    if (!row.isNull()) {
        row.setSubItems(1, cboItemName->currentText());
        row.setSubItems(2, vb::CStr(AmountValue(txtQty->text())));
        row.setSubItems(3, txtRate->text());
    }
    // The boxes and the edit state are reset in either case, ready for the next line.
    txtQty->clear();
    txtRate->clear();
    cboItemName->setFocus();
    cmdAddItem->setCaption(kAddItem);
    EditedItemIndex = 0;
}

// Copies the selected line into the boxes and remembers its place. The line stays in the list
// unchanged until cmdAddItem_Click writes it back.
void frmDefaultBillSundry::editItemLine()
{
    const forms::ListItem row = lv2->SelectedItem();
    if (lv2->ListItemsCount() == 0 || row.isNull())
        return;
    const int found = FindComboIndexById(cboItemName, vb::Val(row.Text()));
    // An item that is not in the combo selects the first entry, or none when the combo is empty.
    forms::setListIndex(cboItemName, found >= 0 ? found : (cboItemName->count() > 0 ? 0 : -1));
    txtQty->setText(vb::CStr(vb::Val(row.SubItems(2))));
    txtRate->setText(vb::CStr(vb::Val(row.SubItems(3))));
    EditedItemIndex = row.Index();
    cmdAddItem->setCaption(QStringLiteral("Update &Item"));
}

void frmDefaultBillSundry::removeItemLine()
{
    if (EditedItemIndex != 0) {
        forms::dialogs().MsgBox(QStringLiteral("Items are locked for editing, first update these Items and then try to delete again"),
                                vb::vbInformation);
        return;
    }
    const forms::ListItem row = lv2->SelectedItem();
    if (!row.isNull())
        lv2->removeItem(row.Index());
}

// Loads the set selected in lv1, after checking that it is still stored. If it is gone, backToIdle
// reads the list again.
void frmDefaultBillSundry::loadSelectedSet()
{
    const forms::ListItem row = lv1->SelectedItem();
    if (lv1->ListItemsCount() == 0 || row.isNull())
        return;
    const double id = vb::Val(row.Text());
    if (!StoredSinceListed(orgDb(), QStringLiteral("Select SettingID From Setting Where SettingID = ?"), id,
                           QStringLiteral("item set"))) {
        backToIdle();
        return;
    }
    LoadSet(id);
}

// Shows a stored set and switches to Update. It also serves as the reload handed to SaveAtDesk and
// DeleteAtDesk, so it may run for a set that has no rows left; lv2 is then empty, and the name and
// identifier keep their earlier text.
void frmDefaultBillSundry::LoadSet(double SettingID)
{
    static const QString kSetRows = QStringLiteral("SELECT * FROM Setting WHERE SettingID = ? Order By SerialOrder");
    auto rs = orgDb().OpenRecordset(kSetRows, {SettingID});
    // Uses the same query as the display, so the rows compared at save or delete time are those of
    // the set shown here.
    read_ = StoredRecord(QStringLiteral("item set"), {{kSetRows, {SettingID}}});
    read_.read(orgDb());
    cmdNew->setCaption(kUpdate);
    cmdDelete->setEnabled(true);
    EditedItemIndex = 0;
    cmdAddItem->setCaption(kAddItem);
    lv2->clearItems();
    // Each row repeats the set's identifier and name, so the first one is enough. The recordset is
    // not moved here, and the loop below still starts with that row.
    if (!rs->Eof()) {
        txtSettingID->setText(textOf(rs->Fields(QStringLiteral("SettingID")).Value()));
        txtSettingName->setText(textOf(rs->Fields(QStringLiteral("SettingName")).Value()));
    }
    fillItemList();
    for (; !rs->Eof(); rs->MoveNext()) {
        auto f = [&](const char* n) { return textOf(rs->Fields(QLatin1String(n)).Value()); };
        // ON1 is the item identifier, OT1 its name, ON2 the quantity and ON3 the rate, the order
        // in which cmdNew_Click collects them again.
        forms::ListItem row = lv2->addItem(f("ON1"));
        row.setSubItems(1, f("OT1"));
        row.setSubItems(2, f("ON2"));
        row.setSubItems(3, f("ON3"));
    }
    fraDefaultSetting->setEnabled(true);
    txtSettingName->setFocus();
}

// Deletes the loaded set after a question. The identifier is read into a local first, because the
// box holding it is cleared on the way back to idle.
void frmDefaultBillSundry::cmdDelete_Click()
{
    if (txtSettingID->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("No Setting to Delete."), vb::vbInformation, Caption());
        return;
    }
    if (forms::dialogs().MsgBox(QStringLiteral("Are you sure you want to Delete this Setting?"),
                                vb::vbQuestion | vb::vbYesNo, Caption()) != vb::vbYes)
        return;
    dao::Database& db = orgDb();
    const double id = vb::Val(txtSettingID->text());
    if (!DeleteAtDesk(db, read_, id, [&] { DeleteItemSet(db, id); }, [&] { LoadSet(id); })) {
        // A set already deleted elsewhere also returns the window to idle, but without the success
        // message. For other failures the entry stays open.
        if (read_.state(db) == StoredRecord::State::Deleted)
            backToIdle();
        return;
    }
    backToIdle();
    forms::dialogs().MsgBox(QStringLiteral("Setting Deleted"), vb::vbInformation, Caption());
}

// During an entry this drops the entry without asking and keeps the window open; only a click in
// the idle state closes it.
void frmDefaultBillSundry::cmdClose_Click()
{
    if (cmdNew->Caption() != kNew) {
        cmdNew->setCaption(kNew);
        cmdNew->setEnabled(true);
        ClearSetEntry();
        fraDefaultSetting->setEnabled(false);
        return;
    }
    Unload();
}

} // namespace palvo
