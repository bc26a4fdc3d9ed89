/*
 * Keeps the rows of the BillSundry table: a list to pick from, one entry panel, and a save that
 * both adds and rewrites. The caption of cmdNew is the state of the window: New is idle, Save is a
 * head being added, Update is a stored head being changed. startNewHead or ModifyFields opens the
 * panel, cmdNew_Click gathers it into a ChargeHead and saves, and endEntry returns to idle. For a
 * stored head, read_ and loadedSymbol_ carry what was read through to the save. A finished head
 * goes back to a waiting caller through masterHandOff.
 */
#include "accounts/frmBillSundry.h"

#include "accounts/modMasterHandOff.h"
#include "accounts/modPurchase.h"
#include "accounts/modVoucher.h"
#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/dbModule.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/dao/dao.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Named.h"
#include "platform/vb/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace palvo {

namespace {

const QString kTitle = QStringLiteral("Other Charges Heading Entry");
// These captions double as the window's state: cmdNew_Click, cmdClose_Click and the name check
// compare the button's caption with them, so a caption must be set from these constants and not
// from a literal.
const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");

using forms::named;

// Fetched anew at each call, so no reference to the database is kept between events. Form_Load
// opens the database before the first query.
dao::Database& orgDb() { return require(connections().OrganisationDatabase); }

void inform(const QString& text, const QString& title = kTitle)
{
    forms::dialogs().MsgBox(text, vb::vbInformation, title);
}

// A text that is not in the list makes findText return -1, the same index startNewHead passes to
// leave a combo without a choice.
void chooseText(QComboBox* combo, const QString& text) { forms::setListIndex(combo, combo->findText(text)); }

} // namespace

frmBillSundry::frmBillSundry()
{
    setObjectName(QStringLiteral("frmBillSundry"));
    setCaption(kTitle);
    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(createHeader(QStringLiteral(" OTHER CHARGES HEAD")), 1);
    cmdClose = named(new controls::DrawnButton(QStringLiteral("&Close"), this), "cmdClose");
    head->addWidget(cmdClose);
    outer->addLayout(head);

    fraInformation = named(new QGroupBox(this), "fraInformation");
    auto* l = new QGridLayout(fraInformation);
    txtBillSundryName = named(new QLineEdit(fraInformation), "txtBillSundryName");
    LimitToTextColumn(txtBillSundryName);
    // Qt makes radio buttons exclude each other within one parent, so the sign and the way of
    // feeding each get a group box of their own. In a single box, choosing Additive would uncheck
    // Absolute Amount.
    auto* typeBox = new QGroupBox(QStringLiteral("Type of Charges"), fraInformation);
    optAdditive = named(new QRadioButton(QStringLiteral("Additive (+)"), typeBox), "optAdditive");
    optSubtractive = named(new QRadioButton(QStringLiteral("Subtractive (-)"), typeBox), "optSubtractive");
    auto* tl = new QHBoxLayout(typeBox);
    tl->addWidget(optAdditive);
    tl->addWidget(optSubtractive);
    auto* fedBox = new QGroupBox(QStringLiteral("Amount of Charges to be fed as"), fraInformation);
    optAbsolute = named(new QRadioButton(QStringLiteral("Absolute Amount"), fedBox), "optAbsolute");
    (new QHBoxLayout(fedBox))->addWidget(optAbsolute);
    txtPercentage = named(new QLineEdit(fraInformation), "txtPercentage");
    cboAccountName = named(new QComboBox(fraInformation), "cboAccountName");
    forms::setComboStyle(cboAccountName, forms::ComboStyle::DropdownList);
    l->addWidget(new QLabel(QStringLiteral("Charges Heading"), fraInformation), 0, 0);
    l->addWidget(txtBillSundryName, 0, 1, 1, 2);
    l->addWidget(typeBox, 1, 0, 1, 3);
    l->addWidget(fedBox, 2, 0, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Calculate @"), fraInformation), 3, 0);
    l->addWidget(txtPercentage, 3, 1);
    l->addWidget(new QLabel(QStringLiteral("(Default Value)"), fraInformation), 3, 2);
    l->addWidget(new QLabel(QStringLiteral("Select Account to Post"), fraInformation), 4, 0);
    l->addWidget(cboAccountName, 4, 1, 1, 2);
    outer->addWidget(fraInformation);

    auto* buttons = new QHBoxLayout;
    cmdNew = named(new controls::DrawnButton(kNew, this), "cmdNew");
    cmdDelete = named(new controls::DrawnButton(QStringLiteral("De&lete"), this), "cmdDelete");
    buttons->addStretch(1);
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdDelete);
    outer->addLayout(buttons);
    lv1 = named(new controls::ZeroDave(this), "lv1");
    lv1->ReadProperties();
    outer->addWidget(lv1, 1);

    // The panel is hidden but its widgets are live: loading, saving and ClearTextBoxes use them
    // just like the visible ones.
    fraHidden = named(new QGroupBox(this), "fraHidden");
    txtBillSundryID = named(new QLineEdit(fraHidden), "txtBillSundryID");
    txtType = named(new QLineEdit(fraHidden), "txtType");
    txtSymbol = named(new QLineEdit(fraHidden), "txtSymbol");
    // These four options have another parent than optAbsolute, so checking one of them does not
    // uncheck it. ModifyFields and fieldsRefused have to allow for both being checked.
    auto* fed = new QGroupBox(fraHidden);
    optPercentage = named(new QRadioButton(QStringLiteral("Percentage"), fed), "optPercentage");
    optOnQty = named(new QRadioButton(QStringLiteral("On Qty"), fed), "optOnQty");
    optOnBags = named(new QRadioButton(QStringLiteral("On Bags"), fed), "optOnBags");
    optOnWeight = named(new QRadioButton(QStringLiteral("On Weight / Nugs"), fed), "optOnWeight");
    cboApplyOn = named(new QComboBox(fraHidden), "cboApplyOn");
    // Stored heads hold these texts themselves, and ModifyFields looks them up with findText.
    // Rewording an entry would leave heads saved with the old text without a match.
    for (const char* v : {"Net", "ItemsTotal", "Previous Bill Sundry Item", "Auto Round Off", "Freight Amount"})
        forms::AddItem(cboApplyOn, QLatin1String(v));
    txtPercentOf = named(new QLineEdit(fraHidden), "txtPercentOf");
    chkRoundOff = named(new QCheckBox(QStringLiteral("Round off Amount of charges"), fraHidden), "chkRoundOff");
    cboCosting = named(new QComboBox(fraHidden), "cboCosting");
    forms::AddItem(cboCosting, QStringLiteral("Our Cost"));
    forms::AddItem(cboCosting, QStringLiteral("Party Cost"));
    cboInclExcl = named(new QComboBox(fraHidden), "cboInclExcl");
    forms::AddItem(cboInclExcl, QStringLiteral("Inclusive"));
    forms::AddItem(cboInclExcl, QStringLiteral("Exclusive"));
    fraHidden->hide();

    setTabOrder({txtBillSundryName, optAdditive, optSubtractive, optAbsolute, txtPercentage, cboAccountName, cmdNew,
                 cmdDelete, lv1, cmdClose});
    resize(640, 560);

    hooks(cmdNew).Click = [this] { cmdNew_Click(); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // The title bar takes the same route as the Close button, so closing during an entry asks
    // first and then only cancels the entry.
    setTitleBarClose([this] { cmdClose_Click(); });
    for (QWidget* b : {static_cast<QWidget*>(cmdNew), static_cast<QWidget*>(cmdDelete)})
        hooks(b).GotFocus = [this] { ResetFieldColours(); };
    hooks(txtBillSundryName).KeyPress = [](int& k) { KeyPressNameText(k); };
    hooks(txtBillSundryName).KeyDown = [this](int& k, int) { txtBillSundryName_KeyDown(k); };
    for (QLineEdit* box : {txtBillSundryName, txtPercentage})
        hooks(box).GotFocus = [this, box] {
            ResetFieldColours();
            SelectAllAndFocusColour(box);
        };
    hooks(cboAccountName).GotFocus = [this] {
        ResetFieldColours();
        ComboGotFocus(cboAccountName);
    };
    // F3 opens the account window for a new account. The result does not arrive here:
    // Form_Activate collects it when this window becomes active again.
    hooks(cboAccountName).KeyDown = [this](int& k, int) {
        if (k != vb::vbKeyF3)
            return;
        OpenAccountMasterToAdd(25, this);
    };
    // The options write their codes into the hidden boxes, and back.
    connect(optAdditive, &QRadioButton::toggled, this, [this](bool on) { if (on) txtType->setText(QStringLiteral("+")); });
    // Choosing one option also unchecks its partner, and toggled fires for both. Testing the flag
    // lets only the newly checked one write its sign, whichever signal comes first.
    connect(optSubtractive, &QRadioButton::toggled, this, [this](bool on) { if (on) txtType->setText(QStringLiteral("-")); });
    connect(lv1, &controls::ZeroDave::DblClick, this, [this] { forms::guard(this, [this] { lv1_DblClick(); }); });
}

// ---- the list and the fields ----

void frmBillSundry::SetupChargeHeadList()
{
    // Redrawing stays off while the columns are rebuilt. The ID column has width 0: it keeps the
    // identifier out of sight in cell 0, where lv1_DblClick reads it.
    lv1->setRedraw(false);
    lv1->ClearAll();
    lv1->setAllowEdit(false);
    lv1->AddColumn(QStringLiteral("ID"), 0, 4, 1, QString(), QString(), 4, false, 0, false, true);
    lv1->AddColumn(QStringLiteral("Charge Head"), 5000);
    lv1->AddColumn(QStringLiteral("Account"), 4500);
    lv1->AddColumn(QStringLiteral("Type"), 1000, 5);
    lv1->ColForceFit();
    lv1->setRedraw(true);
}

void frmBillSundry::FillChargeHeadList()
{
    lv1->setRedraw(false);
    lv1->Clear();
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select * From BillSundry Order By BillSundryName"));
    for (; !rs->Eof(); rs->MoveNext()) {
        auto f = [&](const char* n) { return textOf(rs->Fields(QLatin1String(n)).Value()); };
        // The cells follow the column order of SetupChargeHeadList, identifier first. A column
        // added there needs its cell at the same place here.
        lv1->AddItemCells({f("BillSundryID"), f("BillSundryName"), f("AccountName"), f("BillSundryType")});
    }
    lv1->ColForceFit();
    lv1->setRedraw(true);
    lv1->Refresh();
}

// Searches the whole widget tree, so the boxes on the hidden panel are emptied too, including the
// identifier that update and delete depend on. The name prefix decides: a new box not named with
// "txt" would keep its old text. Options, combos and the check box are left as they are.
void frmBillSundry::ClearTextBoxes()
{
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (box->objectName().startsWith(QLatin1String("txt")))
            box->clear();
}

void frmBillSundry::ResetFieldColours() { ApplyFormColours(this); }

// Run at each start of an entry and after an account trip, so accounts added meanwhile can be
// chosen. It rebuilds the list, so callers set their selection afterwards.
void frmBillSundry::fillAccountList()
{
    FillCombo(cboAccountName, QStringLiteral("Select AccountID, AccountName From Account Order By AccountName"), false,
              QStringLiteral("N.A."), 0);
}

// The database has to be open before FillChargeHeadList queries it. The window then starts idle,
// with the panel and Delete disabled.
void frmBillSundry::Form_Load()
{
    CenterForm(this);
    SetupChargeHeadList();
    ClearTextBoxes();
    OpenOrganisationDatabase();
    FillChargeHeadList();
    fraInformation->setEnabled(false);
    cmdDelete->setEnabled(false);
    ResetFieldColours();
    // OpenChargeHeadMasterToAdd sets this flag to 1 just around Show, so it is seen only by a load
    // made for a caller. Such a window remembers the caller in forCaller_ and starts in Save at
    // once.
    if (masterHandOff().MasterOpenedFromCaller == 1) {
        forCaller_ = true;
        startNewHead(true);
    }
}

// Runs at each activation, but changes the fields only when an account trip begun with F3 has come
// back; otherwise a half-filled entry stays untouched.
void frmBillSundry::Form_Activate()
{
    RegMDIChild(this);
    const TripBack back = TakeMasterTrip(MasterKind::Account, this);
    if (!back.made)
        return;
    // The account chosen so far is read before the refill replaces the list, so that
    // SelectHandedBack receives both the new account's identifier and the earlier choice.
    const double chosen = GetComboId(cboAccountName);
    fillAccountList();
    SelectHandedBack(cboAccountName, back.id, chosen);
}

// Opens the panel for a new head. The boxes are cleared before the defaults go in, because
// txtSymbol and txtPercentOf are among those ClearTextBoxes empties.
void frmBillSundry::startNewHead(bool fromCaller)
{
    fraInformation->setEnabled(true);
    cmdNew->setCaption(kSave);
    cmdDelete->setEnabled(false);
    ClearTextBoxes();
    // Without this, a head added after another was loaded would be saved with the loaded one's
    // symbol, since fieldsRefused prefers loadedSymbol_ over the options.
    loadedSymbol_.clear();
    fillAccountList();
    ResetFieldColours();
    optAdditive->setChecked(true);
    optAbsolute->setChecked(true);
    txtSymbol->setText(QStringLiteral("0"));
    chooseText(cboApplyOn, QStringLiteral("Net"));
    // The defaults differ by origin. For a caller the costing combo has no choice and the percent
    // box stays empty, so the save gets an empty OT1 and an ON1 of 0; otherwise it gets "Party
    // Cost" and 100.
    if (fromCaller) {
        chooseText(cboInclExcl, QStringLiteral("Exclusive"));
        forms::setListIndex(cboCosting, -1);
    } else {
        chooseText(cboCosting, QStringLiteral("Party Cost"));
        txtPercentOf->setText(QStringLiteral("100"));
    }
}

// Returns to idle after a save or delete, or when a listed head turns out to be gone. The list is
// read again so that it shows the outcome.
void frmBillSundry::endEntry()
{
    ClearTextBoxes();
    FillChargeHeadList();
    cmdNew->setCaption(kNew);
    cmdDelete->setEnabled(false);
    fraInformation->setEnabled(false);
    loadedSymbol_.clear();
}

// ---- save, load, delete ----

bool frmBillSundry::fieldsRefused(QString& symbol, QString& type)
{
    // Each refusal tells the user why, puts the focus on the field at fault and returns true. Both
    // symbol and type are filled in only when the result is false, so the caller must not use them
    // otherwise.
    if (NameText(txtBillSundryName->text()).isEmpty()) {
        inform(QStringLiteral("Fill up Bill Sundry Name"));
        txtBillSundryName->setFocus();
        return true;
    }
    // An identifier of 0 counts as no account, even when the combo shows a text: fillAccountList
    // passes "N.A." together with 0.
    if (cboAccountName->currentText().isEmpty() || GetComboId(cboAccountName) == 0) {
        inform(QStringLiteral("Fill up Account Name"));
        cboAccountName->setFocus();
        return true;
    }
    // Turns the option into the stored code, the reverse of the mapping in ModifyFields.
    // optAbsolute is tested first and is also checked for a loaded head. A head loaded with "%"
    // therefore gives "0" here, and loadedSymbol_ then puts "%" back.
    if (optAbsolute->isChecked())
        symbol = QStringLiteral("0");
    else if (optPercentage->isChecked())
        symbol = QStringLiteral("%");
    else if (optOnQty->isChecked())
        symbol = QStringLiteral("1");
    else if (optOnBags->isChecked())
        symbol = QStringLiteral("2");
    else if (optOnWeight->isChecked())
        symbol = QStringLiteral("3");
    else {
        forms::dialogs().MsgBox(QStringLiteral("Please choose a value for (Amount of Charges to be fed as)"), vb::vbOKOnly);
        optAbsolute->setFocus();
        return true;
    }
    // A loaded head keeps its own way of feeding: the window offers no other.
    if (!loadedSymbol_.isEmpty())
        symbol = loadedSymbol_;
    // The sign is taken from the visible options, not from txtType, which merely mirrors them.
    if (optAdditive->isChecked())
        type = QStringLiteral("+");
    else if (optSubtractive->isChecked())
        type = QStringLiteral("-");
    else {
        forms::dialogs().MsgBox(QStringLiteral("Please choose Type of Charges"), vb::vbOKOnly);
        optAdditive->setFocus();
        return true;
    }
    return false;
}

// One button serves three steps, told apart by its caption. In New it opens an empty entry and
// writes nothing; in Save and Update it checks the fields, saves, and either hands the head back
// or returns to idle.
void frmBillSundry::cmdNew_Click()
{
    const QString mode = cmdNew->Caption();
    if (mode == kNew) {
        startNewHead(false);
        txtBillSundryName->setFocus();
        return;
    }
    QString symbol, type;
    // The amount check runs only once the other fields have passed, so the user gets one complaint
    // at a time. Nothing has been written when this returns.
    if (fieldsRefused(symbol, type) || !AmountsHeld({{txtPercentage, QStringLiteral("Calculate @")}}))
        return;
    if (mode == kUpdate && txtBillSundryID->text().isEmpty()) {
        forms::dialogs().MsgBox(QStringLiteral("No Charges to update"), vb::vbInformation, QString());
        return;
    }
    ResetFieldColours();
    ChargeHead h;
    // A new head goes to the save with identifier 0, and the number SaveChargeHead returns is the
    // one used from then on.
    h.BillSundryID = mode == kUpdate ? vb::Val(txtBillSundryID->text()) : 0;
    h.BillSundryName = txtBillSundryName->text();
    h.BillSundryType = type;
    h.Symbol = symbol;
    h.Percentage = AmountValue(txtPercentage->text());
    h.AccountID = GetComboId(cboAccountName);
    h.AccountName = cboAccountName->currentText();
    // A combo without a choice is passed on as a null string.
    h.ApplyOn = cboApplyOn->currentIndex() >= 0 ? cboApplyOn->currentText() : QString();
    h.OT1 = cboCosting->currentIndex() >= 0 ? cboCosting->currentText() : QString();
    // The tick is stored as -1 for yes and 0 for no, the usual Visual Basic values. ModifyFields
    // tests for exactly these two.
    h.YN1 = chkRoundOff->isChecked() ? -1 : 0;
    h.ON1 = vb::Val(txtPercentOf->text());
    double id = 0;
    if (mode == kUpdate) {
        dao::Database& db = orgDb();
        // An update passes read_ along, so the save can be held against the head as it was loaded,
        // and ModifyFields is supplied to show the stored head again. A new head has no earlier
        // state to compare. On failure the method returns before id is used, and the entry stays
        // open.
        if (!SaveAtDesk(db, read_, [&] { id = SaveChargeHead(db, h, &read_); }, [&] { ModifyFields(h.BillSundryID); }))
            return;
    } else if (!SavedUnlessDiskFull([&] { id = SaveChargeHead(orgDb(), h); })) {
        return;
    }
    txtBillSundryID->setText(vb::CStr(id));
    MasterHandOff& hand = masterHandOff();
    if (mode == kSave) {
        // The mark is dropped first, so one trip hands back one head. This path shows no message
        // and skips endEntry because the window closes.
        if (forCaller_) {
            forCaller_ = false;
            hand.ReturnedBillSundryId = id;
            HandBackToCaller(MasterKind::ChargeHead, this, id);
            hand.MasterOpenedFromCaller = 0;
            Unload();
            return;
        }
        inform(QStringLiteral("New BillSundry has been Added."), Caption());
        endEntry();
        return;
    }
    cmdNew->setCaption(kNew);
    cmdDelete->setEnabled(false);
    // A change made on behalf of another window is handed back in the same way, but under its own
    // flag, which is reset here once the head has been passed on.
    if (hand.AccountOpenedForUpdate == 1) {
        hand.ReturnedBillSundryId = id;
        HandBackToCaller(MasterKind::ChargeHead, this, id);
        hand.AccountOpenedForUpdate = 0;
        Unload();
        return;
    }
    endEntry();
    inform(QStringLiteral("BillSundry Updated"), Caption());
}

// Shows a stored head and switches the window to Update. If the row no longer exists it returns
// before touching any field, so the window keeps its present state.
void frmBillSundry::ModifyFields(double ID)
{
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select * From BillSundry Where BillSundryID = ?"), {ID});
    if (rs->Eof())
        return;
    // read_ is rebuilt with the query used above and read at once, so what SaveAtDesk and
    // DeleteAtDesk receive belongs to the head on the screen and not to one loaded earlier.
    read_ = StoredRecord(QStringLiteral("bill sundry"),
                         {{QStringLiteral("Select * From BillSundry Where BillSundryID = ?"), {ID}}});
    read_.read(orgDb());
    auto f = [&](const char* n) { return rs->Fields(QLatin1String(n)).Value(); };
    fraInformation->setEnabled(true);
    cmdNew->setCaption(kUpdate);
    cmdDelete->setEnabled(true);
    // The list must be filled before the stored account is looked up in it further down.
    fillAccountList();
    txtBillSundryID->setText(textOf(f("BillSundryID")));
    txtBillSundryName->setText(textOf(f("BillSundryName")));
    txtPercentage->setText(textOf(f("Percentage")));
    const QString symbol = textOf(f("Symbol"));
    // Kept because the visible panel cannot express symbols other than "0"; fieldsRefused writes
    // this one back on update.
    loadedSymbol_ = symbol;
    txtSymbol->setText(symbol);
    // Any stored type other than "+" checks Subtractive below, so an empty type is shown, and
    // saved on update, as "-".
    txtType->setText(textOf(f("BillSundryType")));
    if (symbol == QLatin1String("%"))
        optPercentage->setChecked(true);
    else if (symbol == QLatin1String("1"))
        optOnQty->setChecked(true);
    else if (symbol == QLatin1String("2"))
        optOnBags->setChecked(true);
    else if (symbol == QLatin1String("3"))
        optOnWeight->setChecked(true);
    (txtType->text() == QLatin1String("+") ? optAdditive : optSubtractive)->setChecked(true);
    // The only visible way of feeding is checked whatever the symbol is. The hidden option set
    // above stays checked too, as it belongs to another group.
    optAbsolute->setChecked(true);
    // A stored account missing from the list is shown as stored, not as the first.
    forms::setListIndex(cboAccountName,
                        FindStoredComboIndex(cboAccountName, vb::IsNullOrEmpty(f("AccountID")) ? 0 : vb::CDbl(f("AccountID")),
                                             f("AccountName")));
    // A Null, or a text the list does not hold, leaves the combo as it was before the load.
    if (const int i = cboApplyOn->findText(textOf(f("ApplyOn"))); i >= 0 && !vb::IsNull(f("ApplyOn")))
        forms::setListIndex(cboApplyOn, i);
    // Only -1 and 0 change the tick. A Null, an empty value or another number leaves it as it was.
    const QVariant yn1 = f("YN1");
    if (!vb::IsNullOrEmpty(yn1) && vb::CDbl(yn1) == -1)
        chkRoundOff->setChecked(true);
    else if (!vb::IsNullOrEmpty(yn1) && vb::CDbl(yn1) == 0)
        chkRoundOff->setChecked(false);
    // Everything except "Our Cost" is shown as "Party Cost". A head added for a caller, saved with
    // an empty OT1, therefore becomes "Party Cost" at its next update.
    chooseText(cboCosting, textOf(f("OT1")) == QLatin1String("Our Cost") ? QStringLiteral("Our Cost") : QStringLiteral("Party Cost"));
    // Only a Null turns into 100; a stored 0 is shown as 0.
    txtPercentOf->setText(vb::IsNull(f("ON1")) ? QStringLiteral("100") : textOf(f("ON1")));
    txtBillSundryName->setFocus();
    txtBillSundryName->selectAll();
}

// Loads the row under the cursor; an empty list or no current row does nothing.
void frmBillSundry::lv1_DblClick()
{
    if (lv1->Rows() == 0 || lv1->Row() < 0)
        return;
    const double id = vb::Val(lv1->CellText(lv1->Row(), 0));
    // The list may be older than the table. If the head is gone, endEntry reads the list again,
    // and the vanished row drops out.
    if (!StoredSinceListed(orgDb(), QStringLiteral("Select BillSundryID From BillSundry Where BillSundryID = ?"), id,
                           QStringLiteral("bill sundry"))) {
        endEntry();
        return;
    }
    ModifyFields(id);
}

// Refuses a head in use, asks the user, then deletes. The identifier is copied out of its box
// first, because a reload or endEntry rewrites that box while the steps still need the number.
void frmBillSundry::cmdDelete_Click()
{
    if (txtBillSundryID->text().isEmpty()) {
        inform(QStringLiteral("No BillSundry to Delete."), Caption());
        return;
    }
    const double id = vb::Val(txtBillSundryID->text());
    const auto refuse = [](const QString& text) {
        forms::dialogs().MsgBox(text, vb::vbCritical, QStringLiteral("Can Not Delete"));
    };
    // Asked again inside the delete: a bill may use it while the question is up.
    const auto inUse = [id]() -> QString {
        return ChargeHeadInUse(orgDb(), id) ? QStringLiteral("This BillSundry has been used in Transactions and can not be deleted")
                                            : QString();
    };
    // Checked before the question, so the user is not asked to confirm a deletion that would be
    // refused anyway.
    if (const QString use = inUse(); !use.isEmpty()) {
        refuse(use);
        return;
    }
    if (forms::dialogs().MsgBox(QStringLiteral("BillSundry Name: ") + txtBillSundryName->text() +
                                    QStringLiteral("\rAre you sure you want to Delete this BillSundry?"),
                                vb::vbYesNo | vb::vbQuestion, Caption()) != vb::vbYes)
        return;
    dao::Database& db = orgDb();
    // Receives the head as read, a reload, and the use check with its message. A false result
    // means the head was not deleted here, so the entry is left open and no success message
    // appears.
    if (!DeleteAtDesk(db, read_, id, [&] { DeleteChargeHead(db, id); }, [&] { ModifyFields(id); }, inUse, refuse))
        return;
    endEntry();
    inform(QStringLiteral("BillSundry Deleted"), Caption());
}

// Closes the window only when it is idle. During an entry it asks, and Yes merely drops the entry,
// so a second click is needed to close. forCaller_ is kept, so a head added after cancelling still
// goes back to the caller.
void frmBillSundry::cmdClose_Click()
{
    if (cmdNew->Caption() == kNew) {
        Unload();
        return;
    }
    if (forms::dialogs().MsgBox(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYesNo | vb::vbQuestion,
                                QString()) != vb::vbYes)
        return;
    // Does by hand what endEntry does, without reading the list again, since cancelling has
    // changed nothing in the table.
    cmdNew->setCaption(kNew);
    ClearTextBoxes();
    fraInformation->setEnabled(false);
    cmdDelete->setEnabled(false);
    loadedSymbol_.clear();
}

// Acts on Enter only, tidying the name and warning early about a duplicate.
void frmBillSundry::txtBillSundryName_KeyDown(int KeyCode)
{
    if (KeyCode != vb::vbKeyReturn)
        return;
    const QString t = txtBillSundryName->text();
    // A name typed wholly in capitals is left alone: "GST" equals its upper-case form and stays,
    // while "freight" differs from "FREIGHT" and goes through ProperCase.
    if (t != t.toUpper())
        txtBillSundryName->setText(ProperCase(t));
    if (txtBillSundryName->text().isEmpty()) {
        txtBillSundryName->setFocus();
        return;
    }
    // Only a new head is checked. During an update the query would find the head's own row and
    // report it as a duplicate.
    if (cmdNew->Caption() != kSave)
        return;
    auto rs = orgDb().OpenRecordset(QStringLiteral("Select BillSundryID From BillSundry Where BillSundryName = ?"),
                                    {txtBillSundryName->text()});
    if (!rs->Eof()) {
        inform(QStringLiteral("This Charges Heading already exists"), Caption());
        txtBillSundryName->setFocus();
    }
}

// Reuses a window that is already loaded, marking it for the caller and leaving its present entry
// as it is. Otherwise it creates one, which starts in Save by itself. In both cases the trip
// begins only after the window is shown.
forms::Form* OpenChargeHeadMasterToAdd(QObject* caller)
{
    auto& registry = forms::FormRegistry::instance();
    const QList<forms::Form*> open = registry.loadedForms(QStringLiteral("frmBillSundry"));
    if (!open.isEmpty()) {
        if (auto* w = dynamic_cast<frmBillSundry*>(open.front()))
            w->markForCaller();
        open.front()->Show();
        BeginMasterTrip(MasterKind::ChargeHead, caller, open.front());
        return open.front();
    }
    if (!registry.isRegistered(QStringLiteral("frmBillSundry")))
        return forms::openForm(QStringLiteral("frmBillSundry"));   // says it is not available
    forms::Form* form = registry.newForm(QStringLiteral("frmBillSundry"));
    if (!form)
        return nullptr;
    MasterHandOff& h = masterHandOff();
    // Set just for the duration of Show, during which Form_Load reads it. Left at 1, it would make
    // a later ordinary opening behave as if a caller were waiting.
    h.MasterOpenedFromCaller = 1;
    form->Show();
    h.MasterOpenedFromCaller = 0;   // taken by the load
    // A window that did not load begins no trip, so the caller is not left waiting for a head that
    // cannot come.
    if (!form->isLoaded())
        return nullptr;
    BeginMasterTrip(MasterKind::ChargeHead, caller, form);
    return form;
}

} // namespace palvo
