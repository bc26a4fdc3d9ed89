/*
 * Creates, changes and deletes one account at a time through a single entry window. The caption of
 * cmdAdd is the state of the window: New means idle and locked, Save means a new account is being
 * typed, Update means ModifyFields has loaded a stored one, and cmdAdd_Click branches on it. Both
 * kinds of save fill empty number boxes, then write the row through writeAccountFields inside a
 * transaction; a failed one puts the boxes back. Fields that are not on screen live in a hidden
 * holder and are loaded and saved with the rest. Another window can open this one through
 * masterHandOff and gets the identifier back after the save.
 */
#include "accounts/frmAccounts.h"

#include "accounts/modAccountMasters.h"
#include "accounts/modMasterHandOff.h"
#include "common/modDateFunctions.h"
#include "common/modAmountText.h"
#include "common/Connections.h"
#include "common/FormatValue.h"
#include "common/MainWindow.h"
#include "common/RecordIdentifiers.h"
#include "common/Session.h"
#include "common/dbModule.h"
#include "common/modAutoSizeComboWidth.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "organisation/modCarriedForward.h"
#include "platform/dao/dao.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colours.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/KeptStates.h"
#include "platform/forms/Named.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>
#include <QStyle>

namespace palvo {

namespace {

// These three captions are compared as well as shown: the handlers test cmdAdd's caption against
// them to tell idle, adding and changing apart. A caption set from any other text would match no
// branch.
const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");
const QString CR = QStringLiteral("\r");

void inform(const QString& text) { forms::dialogs().MsgBox(text, vb::vbOKOnly | vb::vbInformation, QString()); }

using forms::named;

// Null becomes an empty string here, so callers can put a column straight into a box or a message
// without testing it first.
QString textOf(const QVariant& v) { return vb::IsNull(v) ? QString() : vb::CStr(v); }

// A date box's text as the column takes it: Null for an empty box, else the
// date it reads as (the save has refused a box that reads as none).
QVariant dateOf(const QString& text)
{
    // The empty box is tested first because it is a valid entry meaning no date, whereas text that
    // cannot be read is passed on unchanged by the last line.
    if (text.isEmpty())
        return QVariant();
    const std::optional<QDateTime> d = ReadTypedDate(text);
    return d ? QVariant(*d) : QVariant(text);
}

// Fills an editable list from the first column of a query. The city, state and bank lists use it,
// and their text is stored as typed, so no identifier is kept with the entries.
void fillTextList(QComboBox* list, const QString& sql)
{
    auto rs = accountsDb().OpenRecordset(sql);
    forms::Clear(list);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant v = rs->Fields(0).Value();
        // A Distinct query returns one Null row when some account has the column empty; it is
        // skipped so that the list gets no entry for it.
        if (!vb::IsNull(v))
            forms::AddItem(list, v.toString());
    }
    // No entry is chosen and the edit text is emptied, so a freshly filled list does not offer its
    // first city or bank as if the user had picked it.
    list->setCurrentIndex(-1);
    list->setEditText(QString());
}

// Fills a list whose entries carry an identifier beside the name, which GetComboId and selectById
// work with later. Rows without a name are left out, and the list ends with nothing selected, so a
// caller that wants a selection must make it after this call.
void fillIdList(QComboBox* list, const QString& sql, const char* idColumn, const char* nameColumn)
{
    auto rs = accountsDb().OpenRecordset(sql);
    forms::Clear(list);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant name = rs->Fields(QLatin1String(nameColumn)).Value();
        if (!vb::IsNull(name))
            forms::AddItem(list, name.toString(), long(vb::CDbl(rs->Fields(QLatin1String(idColumn)).Value())));
    }
    forms::setListIndex(list, -1);
    AutoSizeComboDropDown(list);
}

// Selects the entry with the given identifier. When the lookup gives a negative index the first
// entry is selected instead, and -1 is used just for an empty list: with three entries and an
// unknown identifier the result is index 0.
void selectById(QComboBox* list, double id)
{
    const int i = FindComboIndexById(list, id);
    forms::setListIndex(list, i < 0 ? (list->count() > 0 ? 0 : -1) : i);
}

} // namespace

// Builds the visible grid, the buttons and the hidden holder first, then attaches the key, focus
// and click handlers, which capture those widgets. No account data is read here; the lists are
// filled in Form_Load, once the database is open.
frmAccounts::frmAccounts()
{
    setObjectName(QStringLiteral("frmAccounts"));
    setCaption(QStringLiteral("Create Account"));
    auto* outer = new QVBoxLayout(this);
    auto* headerLayout = new QHBoxLayout;
    headerLayout->addWidget(createHeader(QStringLiteral("CREATE ACCOUNT")), 1);
    outer->addLayout(headerLayout);

    fraCreateAccount = named(new QGroupBox(QStringLiteral("Create Account"), this), "fraCreateAccount");
    auto* grid = new QGridLayout(fraCreateAccount);
    int row = 0;
    auto add = [&](const char* label, QWidget* w) {
        grid->addWidget(new QLabel(QLatin1String(label), fraCreateAccount), row / 2, (row % 2) * 2);
        grid->addWidget(w, row / 2, (row % 2) * 2 + 1);
        ++row;
        return w;
    };
    auto box = [&](const char* name, int maxLength) {
        auto* b = named(new QLineEdit(fraCreateAccount), name);
        // A length of 0 means that no limit is set, as for the opening balance, whose keys are
        // governed by SetAmountKeys instead.
        if (maxLength > 0)
            forms::setMaxLength(b, maxLength);
        return b;
    };
    auto combo = [&](const char* name, forms::ComboStyle style) {
        auto* c = named(new QComboBox(fraCreateAccount), name);
        forms::setComboStyle(c, style);
        return c;
    };
    txtAccountName = box("txtAccountName", 50);
    txtPrintName = box("txtPrintName", 50);
    cboAccountsGroupName = combo("cboAccountsGroupName", forms::ComboStyle::DropdownList);
    txtOPBal = box("txtOPBal", 0);
    cboDC = combo("cboDC", forms::ComboStyle::DropdownList);
    // The order matters: Form_Load, ModifyFields and the group's default side select by position,
    // 0 for Dr. and 1 for Cr., while the save compares the text.
    forms::AddItem(cboDC, QStringLiteral("Dr."));
    forms::AddItem(cboDC, QStringLiteral("Cr."));
    txtAddress = box("txtAddress", 250);
    txtAddress2 = box("txtAddress2", 250);
    cboCity = combo("cboCity", forms::ComboStyle::SimpleCombo);
    cboState = combo("cboState", forms::ComboStyle::SimpleCombo);
    txtEmail = box("txtEmail", 250);
    txtPhone = box("txtPhone", 50);
    txtMobile = box("txtMobile", 250);
    txtContactPerson = box("txtContactPerson", 250);
    txtBirthday = box("txtBirthday", 50);
    txtAnniversary = box("txtAnniversary", 50);
    cboBankName = combo("cboBankName", forms::ComboStyle::SimpleCombo);
    txtBankAccountNo = box("txtBankAccountNo", 50);
    txtChequePrintingName = box("txtChequePrintingName", 50);
    add("Account Name", txtAccountName);
    add("Print Name", txtPrintName);
    add("Group", cboAccountsGroupName);
    add("Op. Bal.", txtOPBal);
    add("Dr. / Cr.", cboDC);
    add("Address", txtAddress);
    add("Address2", txtAddress2);
    add("City", cboCity);
    add("State", cboState);
    add("Email", txtEmail);
    add("Phone", txtPhone);
    add("Mobile", txtMobile);
    add("Contact Person", txtContactPerson);
    add("Birthday On", txtBirthday);
    add("Anniversary On", txtAnniversary);
    add("Bank Name", cboBankName);
    add("Bank Account No.", txtBankAccountNo);
    add("Cheque Printing Name", txtChequePrintingName);
    outer->addWidget(fraCreateAccount, 1);

    auto* buttons = new QHBoxLayout;
    cmdAdd = named(new controls::DrawnButton(kNew, this), "cmdAdd");
    cmdDelete = named(new controls::DrawnButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdList = named(new controls::DrawnButton(QStringLiteral("L&ist"), this), "cmdList");
    cmdClose = named(new controls::DrawnButton(QString(), this), "cmdClose");
    controls::makePictureButton(cmdClose, style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    for (auto* b : {cmdAdd, cmdDelete, cmdList})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    outer->addLayout(buttons);

    // The details holder: never shown.
    Frame1 = named(new QWidget(this), "Frame1");
    // Hiding the holder hides everything inside it, so the payee, TDS, capital and depreciation
    // frames stay off the screen even after setVisible(true). Their boxes still hold text, and
    // that text is read by the save and filled by ModifyFields.
    Frame1->setVisible(false);
    auto hidden = [&](const char* name) { return named(new QLineEdit(Frame1), name); };
    txtAccountID = hidden("txtAccountID");
    txtTag = hidden("txtTag");
    txtPhoto = hidden("txtPhoto");
    txtPartyCode = hidden("txtPartyCode");
    forms::setMaxLength(txtPartyCode, 11);
    txtAuditDt = hidden("txtAuditDt");
    cboPartyType = named(new QComboBox(Frame1), "cboPartyType");
    forms::setComboStyle(cboPartyType, forms::ComboStyle::DropdownList);
    // ModifyFields finds a stored party type by its position in a list of the same four texts, and
    // Form_Load selects position 3, N.A. A change of order or wording here has to be made there
    // too.
    for (const char* t : {"Vat Party", "Retail Party", "Out of State Party", "N.A."})
        forms::AddItem(cboPartyType, QLatin1String(t));
    txtITPAN = hidden("txtITPAN");
    txtCSTNo = hidden("txtCSTNo");
    txtTinNo = hidden("txtTinNo");
    forms::setMaxLength(txtTinNo, 11);
    txtDLNo1 = hidden("txtDLNo1");
    txtDLNo2 = hidden("txtDLNo2");
    chkBillByBill = named(new forms::CheckBox(QStringLiteral("Maintain Bill-By-Bill Balance"), Frame1), "chkBillByBill");
    txtCreditLimit = hidden("txtCreditLimit");
    txtCreditDaysPurchase = hidden("txtCreditDaysPurchase");
    txtCreditDaysSale = hidden("txtCreditDaysSale");
    txtBillLimit = hidden("txtBillLimit");
    fraPayee = named(new QGroupBox(QStringLiteral("Payee"), Frame1), "fraPayee");
    cboPayeeName = named(new QComboBox(fraPayee), "cboPayeeName");
    forms::setComboStyle(cboPayeeName, forms::ComboStyle::DropdownList);
    chkTDSApplicable = named(new forms::CheckBox(QStringLiteral("TDS Applicable"), fraPayee), "chkTDSApplicable");
    fraTDSCategory = named(new QGroupBox(QStringLiteral("TDS Category"), Frame1), "fraTDSCategory");
    cboTDSCategoryName = named(new QComboBox(fraTDSCategory), "cboTDSCategoryName");
    forms::setComboStyle(cboTDSCategoryName, forms::ComboStyle::DropdownList);
    chkTDSApplicable1 = named(new forms::CheckBox(QStringLiteral("TDS Applicable"), fraTDSCategory), "chkTDSApplicable1");
    fraCapital = named(new QGroupBox(QStringLiteral("Profit Sharing (%)"), Frame1), "fraCapital");
    txtHalfYearlyDR = named(new QLineEdit(fraCapital), "txtHalfYearlyDR");
    fraDepriciation = named(new QGroupBox(QStringLiteral("Enter Depriciation Rate"), Frame1), "fraDepriciation");
    txtAnnualDR = named(new QLineEdit(fraDepriciation), "txtAnnualDR");
    imgPhoto = named(new QLabel(Frame1), "imgPhoto");

    setTabOrder({txtAccountName, txtPrintName, cboAccountsGroupName, txtOPBal, cboDC, txtAddress, txtAddress2, cboCity,
                 cboState, txtEmail, txtPhone, txtMobile, txtContactPerson, txtBirthday, txtAnniversary, cboBankName,
                 txtBankAccountNo, txtChequePrintingName, cmdAdd, cmdDelete, cmdList, cmdClose});
    resize(760, 520);

    hooks(cmdAdd).Click = [this] { cmdAdd_Click(); };
    hooks(cmdAdd).GotFocus = [this] { ApplyFormColours(this); };
    hooks(cmdDelete).Click = [this] { cmdDelete_Click(); };
    hooks(cmdClose).Click = [this] { cmdClose_Click(); };
    // The title bar's close takes the same path as the Close button, so an entry in progress gets
    // the same question before it is dropped.
    setTitleBarClose([this] { cmdClose_Click(); });
    hooks(cmdList).Click = [] { forms::openForm(QStringLiteral("frmAccountBook")); };

    for (QWidget* w : {static_cast<QWidget*>(txtAccountName), static_cast<QWidget*>(txtPrintName),
                       static_cast<QWidget*>(cboAccountsGroupName), static_cast<QWidget*>(txtAddress),
                       static_cast<QWidget*>(txtAddress2), static_cast<QWidget*>(txtEmail),
                       static_cast<QWidget*>(txtContactPerson), static_cast<QWidget*>(cboBankName),
                       static_cast<QWidget*>(txtBankAccountNo), static_cast<QWidget*>(txtChequePrintingName)})
        hooks(w).KeyPress = [](int& k) { KeyPressNameText(k); };
    SetAmountKeys(*this, txtOPBal);
    hooks(txtPhone).KeyPress = [](int& k) { KeyPressNumberList(k); };
    hooks(txtMobile).KeyPress = [](int& k) { KeyPressNumberList(k); };
    hooks(txtBirthday).KeyPress = [this](int& k) { DateKeyPress(k, txtBirthday); };
    hooks(txtAnniversary).KeyPress = [this](int& k) { DateKeyPress(k, txtAnniversary); };
    for (QLineEdit* b : {txtPartyCode, txtCreditLimit, txtCreditDaysPurchase, txtCreditDaysSale, txtBillLimit,
                         txtHalfYearlyDR, txtAnnualDR})
        SetAmountKeys(*this, b);
    hooks(txtAuditDt).KeyPress = [](int& k) { KeyPressNameText(k); };

    // Proper case on Enter (the account name has its own handling).
    for (QLineEdit* b : {txtAddress, txtAddress2, txtContactPerson, txtChequePrintingName})
        hooks(b).KeyDown = [b](int& k, int) {
            // Text typed entirely in capitals is taken as meant and left alone: "12 main road"
            // differs from its upper-case form and is recased, "12 MAIN ROAD" does not and stays.
            if (k == vb::vbKeyReturn && b->text() != b->text().toUpper())
                b->setText(ProperCase(b->text()));
        };
    for (QComboBox* c : {cboCity, cboState, cboBankName}) {
        hooks(c).KeyDown = [c](int& k, int) {
            if (k == vb::vbKeyReturn && c->currentText() != c->currentText().toUpper())
                c->setEditText(ProperCase(c->currentText()));
            else if (k == vb::vbKeyDelete || k == vb::vbKeyBack)
                session().SkipAutoComplete = true;
        };
        // Runs on each change of the edit text, including the changes made by code when an account
        // is loaded or the fields are cleared, if the hook reports those too.
        hooks(c).Change = [c] { ComboAutoComplete(c); };
    }
    hooks(txtAccountName).KeyDown = [this](int& k, int) {
        if (k == vb::vbKeyReturn)
            txtAccountName_Enter();
    };
    hooks(cboAccountsGroupName).KeyDown = [this](int& k, int) {
        // Tab counts as well as Enter, so leaving the group by either key sets the Dr./Cr. side
        // and the group's frames.
        if (k == vb::vbKeyReturn || k == vb::vbKeyTab) {
            cboAccountsGroupName_Enter();
        } else if (k == vb::vbKeyF3) {
            // Form_Activate reads this value: 2 makes it refill the group list when the user comes
            // back, so a group created in the other window can be chosen.
            ListToReload = 2;
            forms::openForm(QStringLiteral("frmAccountsGroup"));
        }
    };
    hooks(txtTinNo).KeyDown = [this](int& k, int) { txtTinNo_KeyDown(k); };
    hooks(txtPartyCode).KeyDown = [this](int& k, int) { txtPartyCode_KeyDown(k); };

    const QList<QWidget*> fields = {txtAccountName, txtPrintName, cboAccountsGroupName, txtOPBal, cboDC, txtAddress,
                                    txtAddress2, cboCity, cboState, txtEmail, txtPhone, txtMobile, txtContactPerson,
                                    txtBirthday, txtAnniversary, cboBankName, txtBankAccountNo, txtChequePrintingName};
    // Each visible field colours itself and selects its text on entry. The lambda copies the
    // pointer f, since the loop variable is gone by the time focus arrives.
    for (QWidget* f : fields)
        hooks(f).GotFocus = [this, f] { focusField(f); };
    // This assignment replaces the handler the loop has just given the name box, which is why it
    // calls focusField itself and must come after the loop. The name noted here lets
    // txtAccountName_LostFocus tell an edited name from one merely visited.
    hooks(txtAccountName).GotFocus = [this] {
        focusField(txtAccountName);
        nameOnEntry_ = txtAccountName->text();
    };
    hooks(txtAccountName).LostFocus = [this] { txtAccountName_LostFocus(); };
}

// ---- load, activation, unload ----

void frmAccounts::Form_Load()
{
    // Leaves the window idle and locked, unless another window asked for a new account. The
    // database is opened before loadAllLists, which queries it, and the lists are filled before a
    // group can be preselected from them.
    Move(0, 12);
    ClearAccountFields();
    OpenOrganisationDatabase();
    forms::setListIndex(cboPartyType, 3);
    forms::setListIndex(cboDC, 0);
    ResetFieldColours();
    LockAccountEntry();
    loadAllLists();
    // The flags are taken here, so that one left set by a master that was
    // never saved cannot reach another window.
    MasterHandOff& h = masterHandOff();
    // Remembered for the end of UpdateAccount, which then hands the identifier back and unloads
    // the window instead of returning it to idle.
    handBackUpdate_ = h.AccountOpenedForUpdate == 1;
    h.AccountOpenedForUpdate = 0;
    if (h.MasterOpenedFromCaller == 1) {
        h.MasterOpenedFromCaller = 0;
        // Puts the window straight into the adding state, as a click on New would, and has
        // cmdAdd_Click hand the new identifier back after the save.
        handBackNew_ = true;
        UnlockAccountEntry();
        cmdDelete->setEnabled(false);
        ClearAccountFields();
        cmdAdd->setCaption(kSave);
        ResetFieldColours();
        // Set after ClearAccountFields, which empties every plain text box including the hidden
        // ones. The tag marks an account made by a user; cmdDelete_Click refuses one tagged N.
        txtTag->setText(QStringLiteral("Y"));
        if (h.PreselectGroupId != 0) {
            // A caller that names a group needs a list to select from, so an empty list raises an
            // error rather than opening the window with no group.
            if (cboAccountsGroupName->count() == 0)
                vb::Raise(vb::err::InvalidPropertyValue, QStringLiteral("Invalid property value"));
            selectById(cboAccountsGroupName, h.PreselectGroupId);
        }
    }
}

void frmAccounts::Form_Activate()
{
    RegMDIChild(this);
    // The codes say which list another window may have changed: 2 for groups, 3 for TDS
    // categories, 4 for payees. Refilling a list drops its selection, because fillIdList ends with
    // nothing chosen.
    if (ListToReload == 2)
        LoadcboAccountsGroupName();
    else if (ListToReload == 3)
        fillIdList(cboTDSCategoryName,
                   QStringLiteral("SELECT TDSCategoryID, TDSCategoryName FROM TDSCategory ORDER BY TDSCategoryName"),
                   "TDSCategoryID", "TDSCategoryName");
    else if (ListToReload == 4)
        fillIdList(cboPayeeName, QStringLiteral("SELECT PayeeID, PayeeName FROM Payee ORDER BY PayeeName"), "PayeeID",
                   "PayeeName");
}

void frmAccounts::Form_Unload() { accountMasterUnloaded(this); }

// ---- lists ----

void frmAccounts::LoadcboAccountsGroupName()
{
    fillIdList(cboAccountsGroupName, QStringLiteral("SELECT * FROM AccountsGroup ORDER BY AccountsGroupName"),
               "AccountsGroupID", "AccountsGroupName");
}

// Every list is refilled from the database and comes back with nothing selected, so callers must
// run this before they put an account's values into the lists. ModifyFields depends on that order.
void frmAccounts::loadAllLists()
{
    LoadcboAccountsGroupName();
    fillIdList(cboPayeeName, QStringLiteral("SELECT PayeeID, PayeeName FROM Payee ORDER BY PayeeName"), "PayeeID",
               "PayeeName");
    fillIdList(cboTDSCategoryName,
               QStringLiteral("SELECT TDSCategoryID, TDSCategoryName FROM TDSCategory ORDER BY TDSCategoryName"),
               "TDSCategoryID", "TDSCategoryName");
    // Cities, states and banks have no table of their own here: the choices are the distinct
    // values that accounts already hold, so a newly typed city turns up after it has been saved
    // and the lists are filled again. The bank name is kept in column OT1.
    fillTextList(cboCity, QStringLiteral("SELECT Distinct City FROM Account ORDER BY City"));
    fillTextList(cboState, QStringLiteral("SELECT Distinct State FROM Account ORDER BY State"));
    fillTextList(cboBankName, QStringLiteral("SELECT Distinct OT1 FROM Account ORDER BY OT1"));
}

// ShowGroupSpecificFrames takes a result of 0 as no group chosen and leaves without a query.
long frmAccounts::GetSelectedGroupId() { return long(GetComboId(cboAccountsGroupName)); }

// ---- fields ----

void frmAccounts::ClearAccountFields()
{
    // An editable combo box contains a line edit of its own, which findChildren also returns.
    // Those are passed over here, and the three editable lists are emptied through the combo boxes
    // below.
    for (QLineEdit* b : findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(b->parentWidget()))
            b->clear();
    for (QComboBox* c : {cboCity, cboState, cboBankName})
        c->setEditText(QString());
    // The photo path has just been emptied, so this replaces the previous account's picture with
    // the "No Photo" text.
    ShowAccountPhoto(txtPhoto->text());
    ResetFieldColours();
}

// Paints all line edits and combo boxes with the plain field colour, wiping the focus colour
// wherever it was. That spares focusField from remembering which field was last highlighted.
void frmAccounts::ResetFieldColours()
{
    const long field = FieldColourValue();
    for (QLineEdit* b : findChildren<QLineEdit*>())
        forms::setBackColor(b, field);
    for (QComboBox* c : findChildren<QComboBox*>())
        forms::setBackColor(c, field);
}

// Resets all fields before colouring the new one; in the other order the reset would wipe the
// highlight at once. The text is then selected, so that typing replaces it.
void frmAccounts::focusField(QWidget* field)
{
    ResetFieldColours();
    forms::setBackColor(field, FocusColourValue());
    if (auto* b = qobject_cast<QLineEdit*>(field)) {
        b->selectAll();
    } else if (field == cboAccountsGroupName) {
        // The group is a pick-only list without an edit line to select, so it gets its own
        // treatment, and it is tested before the general combo box branch.
        ComboGotFocus(cboAccountsGroupName);
    } else if (auto* c = qobject_cast<QComboBox*>(field); c && c->isEditable() && c->lineEdit()) {
        c->lineEdit()->selectAll();
    }
}

void frmAccounts::hideGroupFrames()
{
    for (QGroupBox* f : {fraPayee, fraTDSCategory, fraCapital, fraDepriciation})
        f->setVisible(false);
}

void frmAccounts::LockAccountEntry()
{
    fraCreateAccount->setEnabled(false);
    hideGroupFrames();
    cmdDelete->setEnabled(false);
}

// Opens the entry frame but leaves Delete disabled, since a new account has nothing to delete.
// ModifyFields enables Delete after this call, so the order there must be kept.
void frmAccounts::UnlockAccountEntry()
{
    fraCreateAccount->setEnabled(true);
    hideGroupFrames();
    cmdDelete->setEnabled(false);
}

// Names the boxes SetEmptyFieldDefaults may fill. Both saves keep the texts of these boxes
// beforehand, so a failed save can show them empty again; a box given a default there must be
// listed here as well.
QList<QLineEdit*> frmAccounts::defaultedBoxes() const
{
    return {txtOPBal, txtCreditLimit, txtBillLimit, txtCreditDaysSale, txtCreditDaysPurchase};
}

// Fills empty boxes alone: a typed amount stays as it is, an empty opening balance or limit
// becomes 0.00, and an empty number of credit days becomes 0.
void frmAccounts::SetEmptyFieldDefaults()
{
    for (QLineEdit* b : {txtOPBal, txtCreditLimit, txtBillLimit})
        if (b->text().isEmpty())
            b->setText(QStringLiteral("0.00"));
    for (QLineEdit* b : {txtCreditDaysSale, txtCreditDaysPurchase})
        if (b->text().isEmpty())
            b->setText(QStringLiteral("0"));
}

// Ties a list to its check box: ticked makes the list usable and reachable by Tab, unticked greys
// it and takes it out of the tab order. The selection is not changed, so the save looks at the
// check box before it uses the list.
void frmAccounts::applyTdsRule(forms::CheckBox* box, QComboBox* list)
{
    if (box->Value() == forms::vbChecked) {
        list->setEnabled(true);
        forms::setBackColor(list, FieldColourValue());
        forms::setTabStop(list, true);
    } else if (box->Value() == forms::vbUnchecked) {
        list->setEnabled(false);
        forms::setBackColor(list, 0xE0E0E0);
        forms::setTabStop(list, false);
    }
}

// Chooses the frame that belongs to the selected group and hides the other three. The group's own
// identifier is tried first, then that of the group it stands under, one level up and no further.
void frmAccounts::ShowGroupSpecificFrames()
{
    const long group = GetSelectedGroupId();
    if (group == 0)
        return;
    auto show = [&](QGroupBox* only) {
        for (QGroupBox* f : {fraPayee, fraTDSCategory, fraCapital, fraDepriciation})
            f->setVisible(f == only);
    };
    // Returns whether the identifier has a frame, so the caller knows if the parent group must be
    // tried. Where the frame holds a check box and list, their state is brought into line at the
    // same time.
    auto test = [&](double id) {
        const long g = long(id);
        if (g == 16 || g == 17 || g == 28 || g == 14 || g == 6 || g == 20 || g == 21) {
            show(fraPayee);
            applyTdsRule(chkTDSApplicable, cboPayeeName);
        } else if (g == 1) {
            show(fraCapital);
        } else if (g == 24 || g == 25) {
            show(fraTDSCategory);
            applyTdsRule(chkTDSApplicable1, cboTDSCategoryName);
        } else if (g == 4) {
            show(fraDepriciation);
        } else {
            return false;
        }
        return true;
    };
    if (test(group))
        return;
    auto rs = accountsDb().OpenRecordset(QStringLiteral("Select * From AccountsGroup Where AccountsGroupID = ")
                                         + QString::number(group));
    // A group 40 standing under group 24, for example, fails the first test, is read here, and
    // shows the TDS category frame through its parent. A Null parent becomes 0, which matches no
    // frame.
    if (!rs->Eof())
        test(vb::CDbl(vb::Nz(rs->Fields(QStringLiteral("UnderGroupID")).Value(), 0)));
}

// An empty path or a file that is no longer on this machine shows the "No Photo" text in place of
// a picture.
void frmAccounts::ShowAccountPhoto(const QString& path)
{
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        QPixmap picture;
        if (picture.load(path))
            imgPhoto->setPixmap(picture);
        return;
    }
    imgPhoto->setPixmap(QPixmap());
    imgPhoto->setText(QStringLiteral("No Photo"));
}

// ---- Enter in the name and the group ----

void frmAccounts::txtAccountName_Enter()
{
    if (txtAccountName->text() != txtAccountName->text().toUpper())
        txtAccountName->setText(ProperCase(txtAccountName->text()));
    // When a stored account is being changed, Enter stops here: the name is recased but the print
    // name is not overwritten, and the duplicate check waits for the save.
    if (cmdAdd->Caption() != kSave)
        return;
    if (accountNameExists(txtAccountName->text(), 0)) {
        forms::dialogs().MsgBox(QStringLiteral("Account Already Exists"), vb::vbOKOnly | vb::vbInformation,
                                QStringLiteral("Can Not Create Account"));
        txtAccountName->setFocus();
    }
    // The print name starts as a copy of the account name and can be edited afterwards. With no
    // name typed, the focus goes back to the name box.
    if (!txtAccountName->text().isEmpty())
        txtPrintName->setText(txtAccountName->text());
    else
        txtAccountName->setFocus();
}

// A name left by a click or Tab gives the print name the name as Enter does:
// a receipt prints the print name. A name left as it was keeps the print
// name typed since.
void frmAccounts::txtAccountName_LostFocus()
{
    const QString name = txtAccountName->text();
    // Acts during adding alone, and when the name was really edited on this visit. Entering with
    // "City Stores" and leaving with the same text keeps a print name typed in between; leaving
    // with "City Stores North" replaces it.
    if (cmdAdd->Caption() != kSave || name.isEmpty() || name == nameOnEntry_)
        return;
    txtPrintName->setText(name);
    nameOnEntry_ = name;
}

// Proposes the side of the opening balance from the chosen group and then updates the frames. It
// is a proposal: the user can still change the Dr./Cr. box before saving.
void frmAccounts::cboAccountsGroupName_Enter()
{
    if (cboAccountsGroupName->currentIndex() < 0)
        return;
    auto rs = accountsDb().OpenRecordset(QStringLiteral("Select * From AccountsGroup Where AccountsGroupID = ")
                                         + QString::number(GetSelectedGroupId()));
    if (!rs->Eof()) {
        const QVariant dc = rs->Fields(QStringLiteral("DC")).Value();
        // Position 1 is Cr. and is taken for a stored "C" alone; a Null or any other value gives
        // Dr.
        forms::setListIndex(cboDC, !vb::IsNull(dc) && dc.toString() == QLatin1String("C") ? 1 : 0);
    }
    rs->Close();
    ShowGroupSpecificFrames();
}

// ---- the details holder's own checks ----

void frmAccounts::txtTinNo_KeyDown(int& KeyCode)
{
    if (KeyCode != vb::vbKeyReturn)
        return;
    const QString tin = txtTinNo->text();
    // An empty number is accepted, and the length is checked both when adding and when changing.
    if (!tin.isEmpty() && tin.size() != 11) {
        forms::dialogs().MsgBox(QStringLiteral("Tin No. is not Valid") + CR + QStringLiteral("Please Enter a Valid 11 digit Tin No."),
                                vb::vbOKOnly | vb::vbInformation, QStringLiteral("Invalid Tin No."));
        txtTinNo->setFocus();
        return;
    }
    // The search for the number in other accounts runs while adding. During a change it would also
    // find the account's own row.
    if (cmdAdd->Caption() != kSave || tin.isEmpty())
        return;
    auto rs = accountsDb().OpenRecordset(QStringLiteral("Select * From Account Where TINNo = ?"), {tin});
    if (!rs->Eof()) {
        forms::dialogs().MsgBox(QStringLiteral("Tin No. has been already assigned to ") + CR
                                    + textOf(rs->Fields(QStringLiteral("AccountName")).Value()) + CR
                                    + textOf(rs->Fields(QStringLiteral("City")).Value()),
                                vb::vbOKOnly | vb::vbInformation, QStringLiteral("Tin No. already exists"));
        txtTinNo->setFocus();
    }
}

void frmAccounts::txtPartyCode_KeyDown(int& KeyCode)
{
    if ((KeyCode != vb::vbKeyReturn && KeyCode != vb::vbKeyTab) || cmdAdd->Caption() != kSave
        || txtPartyCode->text().isEmpty())
        return;
    // The code is compared as a number, so "007" looks for party code 7.
    auto rs = accountsDb().OpenRecordset(QStringLiteral("Select * From Account Where PartyCode = ?"),
                                         {vb::Val(txtPartyCode->text())});
    if (!rs->Eof()) {
        forms::dialogs().MsgBox(QStringLiteral("Party Code has been already assigned to : ")
                                    + textOf(rs->Fields(QStringLiteral("AccountName")).Value()),
                                vb::vbOKOnly | vb::vbInformation, Caption());
        txtPartyCode->setFocus();
    }
}

// ---- numbers ----

// Inside the save's transaction: the identifier is given and kept with the row.
long frmAccounts::GenerateNewAccountID() { return long(TakeIdentifier(accountsDb(), QStringLiteral("Account"))); }

// Proposes one more than the highest code in use: with 57 as the highest it gives 58, and with no
// codes at all it gives 1. Gaps are not reused. Nothing is reserved by the call, so two desks can
// be shown the same code, and AddFields asks again inside its transaction.
long frmAccounts::GenerateNewPartyCode()
{
    auto rs = accountsDb().OpenRecordset(QStringLiteral("SELECT Max(PartyCode) as a from Account"));
    const QVariant max = rs->Eof() ? QVariant() : rs->Fields(0).Value();
    return vb::IsNull(max) ? 1 : long(vb::CDbl(max) + 1);
}

// ---- the Add button ----

void frmAccounts::cmdAdd_Click()
{
    guard(this, [&] {
        // The first click prepares an empty form and saves nothing; changing the caption to Save
        // is what turns the next click into the save below.
        if (cmdAdd->Caption() == kNew) {
            UnlockAccountEntry();
            cmdDelete->setEnabled(false);
            ClearAccountFields();
            cmdAdd->setCaption(kSave);
            ResetFieldColours();
            // Tag and party code are set after ClearAccountFields, which would otherwise empty
            // them again.
            txtTag->setText(QStringLiteral("Y"));
            loadAllLists();
            txtPartyCode->setText(QString::number(GenerateNewPartyCode()));
            // Kept so that AddFields can tell a code the user left alone, which it may renumber,
            // from one the user typed, which it must store as it is.
            proposedPartyCode_ = txtPartyCode->text();
            txtAccountName->setFocus();
            return;
        }
        ResetFieldColours();
        if (NameText(txtAccountName->text()).isEmpty()) {
            inform(QStringLiteral("Fill up Account Name"));
            txtAccountName->setFocus();
            return;
        }
        // Checked here too: Save may be clicked without Enter in the name box.
        if (accountNameExists(txtAccountName->text(),
                              cmdAdd->Caption() == kSave ? 0 : vb::Val(txtAccountID->text()))) {
            forms::dialogs().MsgBox(QStringLiteral("Account Already Exists"), vb::vbOKOnly | vb::vbInformation,
                                    QStringLiteral("Can Not Create Account"));
            txtAccountName->setFocus();
            return;
        }
        if (cboAccountsGroupName->currentText().isEmpty()) {
            inform(QStringLiteral("Choose Group Name"));
            cboAccountsGroupName->setFocus();
            return;
        }
        if (cboDC->currentText().isEmpty()) {
            forms::dialogs().MsgBox(
                QStringLiteral("Choose 'Dr.' or 'Cr.'") + CR
                    + QStringLiteral("[If amount is receivable Then Choose Dr., If Amount is payable then Choose Cr.]"),
                vb::vbOKOnly | vb::vbInformation, QStringLiteral("Choose 'Dr.' or 'Cr.'"));
            cboDC->setFocus();
            return;
        }
        if (!AmountsHeld({{txtOPBal, QStringLiteral("Op. Bal.")}}))
            return;
        // A date that reads as none gets the date boxes' own message.
        for (QLineEdit* box : {txtBirthday, txtAnniversary, txtAuditDt})
            if (!box->text().isEmpty() && !ReadTypedDate(box->text())) {
                forms::dialogs().MsgBox(QStringLiteral("Date not valid!!!"), vb::vbOKOnly | vb::vbInformation);
                // The audit date sits in the hidden holder and cannot take the focus; for that box
                // the message appears and the focus stays where it was.
                if (box->isVisible())
                    box->setFocus();
                return;
            }
        if (cmdAdd->Caption() == kSave) {
            // Taken before AddFields, which writes defaults, a new identifier and perhaps a new
            // code into these boxes. If a proposed 58 became 59 and the save failed, putting 58
            // back makes it equal the remembered proposal again, so the next attempt still
            // renumbers it.
            const forms::KeptTexts shown(defaultedBoxes() << txtAccountID << txtPartyCode);
            if (!AddFields()) {
                shown.restore();
                return;
            }
            inform(QStringLiteral("New Account has been Added."));
            if (handBackNew_) {
                // The identifier is read from its box before anything is cleared, and the flag is
                // dropped before Unload, so one request is answered once.
                masterHandOff().ReturnedMasterId = vb::Val(txtAccountID->text());
                HandBackToCaller(MasterKind::Account, this, masterHandOff().ReturnedMasterId);
                handBackNew_ = false;
                Unload();
                return;
            }
            // Back to idle: the form is emptied and locked, and the next account begins with New.
            ClearAccountFields();
            cmdAdd->setCaption(kNew);
            LockAccountEntry();
        } else if (cmdAdd->Caption() == kUpdate) {
            UpdateAccount();
        }
    });
}

// The 41 columns the window writes, in their order, inside the save's
// transaction: the group is read there, so that an account never stands
// under a group another desk deleted, and carries the group's name now.
static void writeAccountFields(frmAccounts& w, dao::Database& db, dao::Recordset& rs)
{
    auto set = [&](const char* column, const QVariant& v) { rs.Fields(QLatin1String(column)).SetValue(v); };
    // Empty number boxes outside the defaulted ones, such as the depreciation rates, are stored as
    // 0, because Val reads empty text as 0.
    const auto value = [](const QLineEdit* b) { return vb::Val(b->text()); };
    // The group is stored as a whole number, and the same value is used for the name lookup, so
    // the two group columns describe one group.
    const double group = double(long(GetComboId(w.cboAccountsGroupName)));
    // The window's own check of the name, made again here: another desk may
    // have saved an account of the name since.
    if (accountNameExists(w.txtAccountName->text(), value(w.txtAccountID)))
        RefuseReferred(w.txtAccountName->text() + QStringLiteral(": Account Already Exists; nothing was saved."));
    set("AccountID", value(w.txtAccountID));
    set("AccountName", w.txtAccountName->text());
    set("PrintName", w.txtPrintName->text());
    set("AccountsGroupID", group);
    set("AccountsGroupName", StoredName(db, kReferredGroup, group, w.cboAccountsGroupName->currentText()));
    set("PartyType", w.cboPartyType->currentText());
    set("OpBal", AmountValue(w.txtOPBal->text()));
    // The column holds one letter for the side. If the list shows neither text, the column is not
    // written, and a changed account keeps the letter it had.
    if (w.cboDC->currentText() == QLatin1String("Dr."))
        set("DC", QStringLiteral("D"));
    else if (w.cboDC->currentText() == QLatin1String("Cr."))
        set("DC", QStringLiteral("C"));
    set("Address", w.txtAddress->text());
    set("Address2", w.txtAddress2->text());
    set("City", w.cboCity->currentText());
    set("State", w.cboState->currentText());
    set("Phone", w.txtPhone->text());
    set("Mobile", w.txtMobile->text());
    set("Email", w.txtEmail->text());
    set("CSTNo", w.txtCSTNo->text());
    set("ITPAN", w.txtITPAN->text());
    set("TINNo", w.txtTinNo->text());
    set("Tag", w.txtTag->text());
    set("DLNo1", w.txtDLNo1->text());
    set("DLNo2", w.txtDLNo2->text());
    set("CreditLimit", value(w.txtCreditLimit));
    set("BillLimit", value(w.txtBillLimit));
    set("BillByBill", w.chkBillByBill->Value() == forms::vbChecked);
    set("CreditDaysSale", value(w.txtCreditDaysSale));
    set("CreditDaysPurchase", value(w.txtCreditDaysPurchase));
    // The check box decides, not the list: when it is not ticked, 0 and an empty name are written
    // even if a category is still selected. ModifyFields reads this back the same way, ticking the
    // box when the stored identifier is not 0.
    const bool tds = w.chkTDSApplicable1->Value() == forms::vbChecked;
    set("TDSCategoryID", tds ? GetComboId(w.cboTDSCategoryName) : 0.0);
    set("TDSCategoryName", tds ? w.cboTDSCategoryName->currentText() : QString());
    // The payee follows the same rule with the other check box. chkTDSApplicable belongs to the
    // payee list and chkTDSApplicable1 to the category list, and the similar names are easy to mix
    // up.
    const bool payee = w.chkTDSApplicable->Value() == forms::vbChecked;
    set("PayeeID", payee ? GetComboId(w.cboPayeeName) : 0.0);
    set("PayeeName", payee ? w.cboPayeeName->currentText() : QString());
    set("AnnualDR", value(w.txtAnnualDR));
    set("HalfYearlyDR", value(w.txtHalfYearlyDR));
    set("OT1", w.cboBankName->currentText());
    set("OT2", w.txtBankAccountNo->text());
    set("OT3", w.txtChequePrintingName->text());
    set("ContactPerson", w.txtContactPerson->text());
    set("Birthday", dateOf(w.txtBirthday->text()));
    set("Anniversary", dateOf(w.txtAnniversary->text()));
    set("OM1", w.txtPhoto->text());
    set("OD1", dateOf(w.txtAuditDt->text()));
    set("PartyCode", value(w.txtPartyCode));
}

// Writes the new account and tells the caller whether it was stored. On false, the caller must put
// back the boxes this method has filled in.
bool frmAccounts::AddFields()
{
    // Starts as false and is set from the result of the save, so a save that ends early is
    // reported as not written. A problem in the notice after the save does not change it.
    bool written = false;
    guard(this, [&] {
        SetEmptyFieldDefaults();
        dao::Database& db = accountsDb();
        bool opening = false;
        written = SavedUnlessDiskFull([&] {
            // No read held open as the write begins: another desk's write
            // is not kept waiting by it.
            dao::Transaction tx(db);
            auto rs = db.OpenRecordset(QStringLiteral("Select * From Account"));
            // The identifier goes into its box before writeAccountFields runs, because that
            // function reads it from there for both the name check and the column.
            txtAccountID->setText(QString::number(GenerateNewAccountID()));
            // The code New proposed, left as it was, is the next one now:
            // another desk may have given it since.
            if (!proposedPartyCode_.isEmpty() && txtPartyCode->text() == proposedPartyCode_)
                txtPartyCode->setText(QString::number(GenerateNewPartyCode()));
            rs->AddNew();
            writeAccountFields(*this, db, *rs);
            // Read after the fields are set and before Update, while the row being added is still
            // the current one.
            opening = countedOpening(*rs) != 0;
            rs->Update();
            tx.Commit();
        });
        // The notice about a year already carried forward comes after the commit, and just for an
        // account that brings an opening balance with it.
        if (written && opening)
            carried::TellIfYearCarriedForward(db);
    });
    return written;
}

// Rewrites the row in place, so that the columns the window does not hold
// keep their values, and carries the name into every copy, all or nothing.
void frmAccounts::UpdateAccount()
{
    if (txtAccountID->text().isEmpty()) {
        inform(QStringLiteral("No Account to update !"));
        return;
    }
    const double id = vb::Val(txtAccountID->text());
    // Taken before the print name and the defaults are touched, so a refused save shows what the
    // user typed. For example, an account loaded as "City Stores" with the same print name and
    // renamed "Town Stores" gets the new print name below, and gets the old one back if the save
    // fails.
    const forms::KeptTexts typed(defaultedBoxes() << txtPrintName);
    // A print name that was the account's name follows its rename: a
    // receipt would print the old name.
    if (txtPrintName->text() == loadedName_ && txtAccountName->text() != loadedName_)
        txtPrintName->setText(txtAccountName->text());
    SetEmptyFieldDefaults();
    dao::Database& db = accountsDb();
    const auto write = [&] {
        dao::Transaction tx(db);
        // The row read by ModifyFields is checked inside the transaction and ahead of Edit, so the
        // check and the write belong to one unit of work.
        read_.check(db);
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {id});
        // Without a row there is nothing to edit; raising here leaves the transaction before its
        // commit.
        if (rs->Eof())
            vb::Raise(vb::err::NoCurrentRecord, QStringLiteral("No current record."));
        // Must be read before writeAccountFields overwrites the row. An opening balance of 500
        // saved again as 500 gives no notice, while 500 changed to 800 does.
        const double opening = countedOpening(*rs);
        rs->Edit();
        writeAccountFields(*this, db, *rs);
        const bool openingChanged = countedOpening(*rs) != opening;
        rs->Update();
        rs->Close();
        // Runs in the same transaction as the row, so the account and the copies of its name in
        // other places change together.
        renameAccountEverywhere(db, id, txtAccountName->text());
        tx.Commit();
        if (openingChanged)
            carried::TellIfYearCarriedForward(db);
    };
    bool saved = false;
    // Tells apart two ways of not saving. If the account was loaded again, the boxes already hold
    // the stored values, and putting the typed texts back would mix old entries into them.
    bool reloaded = false;
    try {
        saved = SaveAtDesk(db, read_, write, [&] {
            reloaded = true;
            ModifyFields(id);
        });
    } catch (...) {
        // The boxes are put back first and the error is then passed on, so the caller's guard
        // still gets it.
        typed.restore();
        throw;
    }
    if (!saved) {
        if (!reloaded)
            typed.restore();
        return;
    }
    // The window was opened by another one for this change, so it hands back the identifier and
    // closes without showing the usual message.
    if (handBackUpdate_) {
        masterHandOff().ReturnedMasterId = id;
        HandBackToCaller(MasterKind::Account, this, id);
        handBackUpdate_ = false;
        Unload();
        return;
    }
    cmdAdd->setEnabled(true);
    inform(QStringLiteral("Account updated"));
    finishIdle();
}

// Leaves the window as Form_Load does when no other window asked for an account: empty, locked and
// with New on the button.
void frmAccounts::finishIdle()
{
    ClearAccountFields();
    cmdAdd->setCaption(kNew);
    LockAccountEntry();
}

// ---- loading for change ----

void frmAccounts::ModifyFields(double AccountID)
{
    guard(this, [&] {
        UnlockAccountEntry();
        auto rs = accountsDb().OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {AccountID});
        if (rs->Eof())
            return;
        // Describes the row by its query and keeps what it reads. UpdateAccount and
        // cmdDelete_Click use this record when they write, so it must belong to the account in the
        // boxes.
        read_ = StoredRecord(QStringLiteral("account"),
                             {{QStringLiteral("Select * From Account Where AccountID = ?"), {AccountID}}});
        read_.read(accountsDb());
        auto f = [&](const char* column) { return rs->Fields(QLatin1String(column)).Value(); };
        // Nulls load as empty boxes, so that a half-loaded account is never
        // written back.
        auto t = [&](const char* column) { return textOf(f(column)); };
        UnlockAccountEntry();
        cmdAdd->setEnabled(true);
        cmdAdd->setCaption(kUpdate);
        cmdDelete->setEnabled(true);
        ShowGroupSpecificFrames();
        // Comes before any value is put into a list, since refilling a list drops its selection.
        loadAllLists();
        txtAccountID->setText(t("AccountID"));
        txtAccountName->setText(t("AccountName"));
        // The name as stored, taken from the box so that later comparisons are made between box
        // texts. UpdateAccount uses it to see whether the account was renamed and whether the
        // print name had been the same.
        loadedName_ = txtAccountName->text();
        txtPrintName->setText(t("PrintName"));
        selectById(cboAccountsGroupName, vb::CDbl(vb::Nz(f("AccountsGroupID"), 0)));
        const int party = QStringList{QStringLiteral("Vat Party"), QStringLiteral("Retail Party"),
                                      QStringLiteral("Out of State Party"), QStringLiteral("N.A.")}
                              .indexOf(t("PartyType"));
        // A stored text outside the four known ones gives -1, and the list then keeps the
        // selection it has.
        if (party >= 0)
            forms::setListIndex(cboPartyType, party);
        txtOPBal->setText(t("OpBal"));
        if (t("DC") == QLatin1String("D"))
            forms::setListIndex(cboDC, 0);
        else if (t("DC") == QLatin1String("C"))
            forms::setListIndex(cboDC, 1);
        txtAddress->setText(t("Address"));
        txtAddress2->setText(t("Address2"));
        cboCity->setEditText(t("City"));
        txtMobile->setText(t("Mobile"));
        txtEmail->setText(t("Email"));
        cboState->setEditText(t("State"));
        txtPhone->setText(t("Phone"));
        txtCSTNo->setText(t("CSTNo"));
        txtITPAN->setText(t("ITPAN"));
        txtTinNo->setText(t("TINNo"));
        txtTag->setText(t("Tag"));
        txtDLNo1->setText(t("DLNo1"));
        txtDLNo2->setText(t("DLNo2"));
        txtCreditLimit->setText(t("CreditLimit"));
        txtBillLimit->setText(t("BillLimit"));
        // A Null is tested before the conversion and counts as not ticked.
        chkBillByBill->setValue(!vb::IsNull(f("BillByBill")) && vb::CBool(f("BillByBill")) ? 1 : 0);
        txtCreditDaysSale->setText(t("CreditDaysSale"));
        txtCreditDaysPurchase->setText(t("CreditDaysPurchase"));
        txtAnnualDR->setText(t("AnnualDR"));
        txtHalfYearlyDR->setText(t("HalfYearlyDR"));
        cboBankName->setEditText(t("OT1"));
        txtBankAccountNo->setText(t("OT2"));
        txtChequePrintingName->setText(t("OT3"));
        txtContactPerson->setText(t("ContactPerson"));
        auto date = [&](const char* column, QLineEdit* box) {
            const QVariant v = f(column);
            if (!vb::IsNullOrEmpty(v)) {
                const QString shown = FormatValue(v, QStringLiteral("dd-MM-yyyy")).toString();
                // 30-12-1899 is day zero of the date type, what a stored date of 0 turns into. It
                // is shown as an empty box, so the user does not see a birthday nobody entered.
                box->setText(shown == QLatin1String("30-12-1899") ? QString() : shown);
            }
        };
        date("Birthday", txtBirthday);
        date("Anniversary", txtAnniversary);
        date("OD1", txtAuditDt);
        const double tds = vb::CDbl(vb::Nz(f("TDSCategoryID"), 0));
        // An identifier of 0 means that none was stored, as writeAccountFields writes it. The list
        // and its tick are set together, since the save ignores the list without the tick.
        if (tds != 0) {
            selectById(cboTDSCategoryName, tds);
            chkTDSApplicable1->setValue(1);
        }
        const double payee = vb::CDbl(vb::Nz(f("PayeeID"), 0));
        if (payee != 0) {
            selectById(cboPayeeName, payee);
            chkTDSApplicable->setValue(1);
        }
        txtPhoto->setText(t("OM1"));
        if (!vb::IsNull(f("PartyCode")))
            txtPartyCode->setText(t("PartyCode"));
        txtAccountName->setFocus();
        SelectAllAndFocusColour(txtAccountName);
        // Run once more now that the stored group is selected and the check boxes are set, because
        // both decide which frame belongs and whether its list is usable.
        ShowGroupSpecificFrames();
        ShowAccountPhoto(txtPhoto->text());
    });
}

// ---- deletion and closing ----

void frmAccounts::cmdDelete_Click()
{
    guard(this, [&] {
        if (txtAccountID->text().isEmpty()) {
            inform(QStringLiteral("No Account to delete."));
            return;
        }
        const auto refuse = [](const QString& text) {
            forms::dialogs().MsgBox(text, vb::vbOKOnly | vb::vbCritical, QStringLiteral("Can Not Delete"));
        };
        if (txtTag->text() == QLatin1String("N")) {
            refuse(QStringLiteral("This is a pre-defined master and you can not delete it"));
            return;
        }
        const double id = vb::Val(txtAccountID->text());
        dao::Database& db = accountsDb();
        // An empty text means that no use was found; otherwise the text is the reason shown to the
        // user. It is asked for before the question, so nobody confirms a deletion that would be
        // refused.
        const QString use = accountUseMessage(db, id);
        if (!use.isEmpty()) {
            refuse(use);
            return;
        }
        auto rs = db.OpenRecordset(QStringLiteral("Select * From Account Where AccountID = ?"), {id});
        // Gone since it was read (deleted at another desk): asked about as
        // the window shows it, and the delete says it went.
        const auto stored = [&](const char* column, const QString& shown) {
            return rs->Eof() ? shown : textOf(rs->Fields(QLatin1String(column)).Value());
        };
        const QString question = QStringLiteral("Account Name: ") + stored("AccountName", txtAccountName->text()) + CR
                                 + QStringLiteral("Address: ") + stored("Address", txtAddress->text()) + CR
                                 + QStringLiteral("Account Group: ")
                                 + stored("AccountsGroupName", cboAccountsGroupName->currentText()) + CR
                                 + QStringLiteral("Are you sure you want to Delete this Contact?");
        // Closed before the question, which may stay open for as long as the user likes; the texts
        // needed are already in the string.
        rs->Close();
        if (forms::dialogs().MsgBox(question, vb::vbYesNo | vb::vbQuestion, QString()) != vb::vbYes)
            return;
        // The use check is handed over again, because entries may have been made for the account
        // while the question was on screen. On false, the form is not cleared and no success
        // message appears.
        if (!DeleteAtDesk(db, read_, id, [&] { db.Execute(QStringLiteral("Delete From Account Where AccountID = ?"), {id}); },
                          [&] { ModifyFields(id); }, [&] { return accountUseMessage(db, id); }, refuse))
            return;
        ClearAccountFields();
        cmdAdd->setEnabled(true);
        cmdDelete->setEnabled(false);
        cmdAdd->setCaption(kNew);
        LockAccountEntry();
        inform(QStringLiteral("Account deleted."));
    });
}

// During an entry, closing takes two steps: the first click asks, drops the entry and returns to
// idle, and the next one closes the window. When idle, it unloads at once.
void frmAccounts::cmdClose_Click()
{
    guard(this, [&] {
        if (cmdAdd->Caption() != kNew) {
            if (forms::dialogs().MsgBox(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYesNo | vb::vbQuestion,
                                        QString())
                != vb::vbYes)
                return;
            cmdAdd->setCaption(kNew);
            cmdAdd->setEnabled(true);
            // A cancelled trip hands nothing back.
            handBackNew_ = handBackUpdate_ = false;
            ClearAccountFields();
            LockAccountEntry();
            return;
        }
        Unload();
    });
}

} // namespace palvo
