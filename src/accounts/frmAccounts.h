#pragma once

// The account master: one Account row at a time, created, loaded for change
// (with the new name carried into every table that copies it) and deleted
// when nothing refers to it. The trade and tax details sit in a holder the
// user never sees, but are cleared, loaded and written like the rest.

#include "common/StoredRecord.h"
#include "common/modOpeners.h"
#include "platform/forms/Form.h"

#include <QVariant>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace palvo {

namespace controls {
class DrawnButton;
}
namespace forms {
class CheckBox;
}

class frmAccounts : public forms::Form, public RecordWindow {
    Q_OBJECT
public:
    frmAccounts();

    // The Add button's action; on a fresh window it starts a new account.
    void cmdAdd_Click();
    // Loads the account for change (the Add button then reads "&Update").
    void ModifyFields(double AccountID) override;
    // Writes the fields as a new Account row; false after its error box.
    bool AddFields();
    void LoadcboAccountsGroupName();
    long GenerateNewAccountID();

    // True while this window hands what it saves back to an entry window.
    bool handsBackNew() const { return handBackNew_; }
    bool handsBackUpdate() const { return handBackUpdate_; }

    QGroupBox* fraCreateAccount;
    QLineEdit* txtAccountName;
    QLineEdit* txtPrintName;
    QComboBox* cboAccountsGroupName;
    QLineEdit* txtOPBal;
    QComboBox* cboDC;
    QLineEdit* txtAddress;
    QLineEdit* txtAddress2;
    QComboBox* cboCity;
    QComboBox* cboState;
    QLineEdit* txtEmail;
    QLineEdit* txtPhone;
    QLineEdit* txtMobile;
    QLineEdit* txtContactPerson;
    QLineEdit* txtBirthday;
    QLineEdit* txtAnniversary;
    QComboBox* cboBankName;
    QLineEdit* txtBankAccountNo;
    QLineEdit* txtChequePrintingName;
    controls::DrawnButton* cmdAdd;
    controls::DrawnButton* cmdDelete;
    controls::DrawnButton* cmdList;
    controls::DrawnButton* cmdClose;

    // The details holder (never shown).
    QWidget* Frame1;
    QLineEdit* txtAccountID;
    QLineEdit* txtTag;
    QLineEdit* txtPhoto;
    QLineEdit* txtPartyCode;
    QLineEdit* txtAuditDt;
    QComboBox* cboPartyType;
    QLineEdit* txtITPAN;
    QLineEdit* txtCSTNo;
    QLineEdit* txtTinNo;
    QLineEdit* txtDLNo1;
    QLineEdit* txtDLNo2;
    forms::CheckBox* chkBillByBill;
    QLineEdit* txtCreditLimit;
    QLineEdit* txtCreditDaysPurchase;
    QLineEdit* txtCreditDaysSale;
    QLineEdit* txtBillLimit;
    QComboBox* cboTDSCategoryName;
    forms::CheckBox* chkTDSApplicable1;
    QComboBox* cboPayeeName;
    forms::CheckBox* chkTDSApplicable;
    QLineEdit* txtHalfYearlyDR;
    QLineEdit* txtAnnualDR;
    QGroupBox* fraPayee;
    QGroupBox* fraTDSCategory;
    QGroupBox* fraCapital;
    QGroupBox* fraDepriciation;
    QLabel* imgPhoto;

    int ListToReload = 0;

    void ShowGroupSpecificFrames();
    void ShowAccountPhoto(const QString& path);
    void cmdDelete_Click();
    void cmdClose_Click();
    void txtTinNo_KeyDown(int& KeyCode);
    void txtPartyCode_KeyDown(int& KeyCode);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

private:
    void ClearAccountFields();
    void ResetFieldColours();
    void LockAccountEntry();
    void UnlockAccountEntry();
    void hideGroupFrames();
    long GenerateNewPartyCode();
    void loadAllLists();
    void SetEmptyFieldDefaults();
    // The boxes SetEmptyFieldDefaults fills in, given back as typed when the
    // save fails.
    QList<QLineEdit*> defaultedBoxes() const;
    long GetSelectedGroupId();
    void applyTdsRule(forms::CheckBox* box, QComboBox* list);
    void focusField(QWidget* field);
    void txtAccountName_Enter();
    void txtAccountName_LostFocus();
    void cboAccountsGroupName_Enter();
    void UpdateAccount();
    void finishIdle();

    bool handBackNew_ = false;
    bool handBackUpdate_ = false;
    QString nameOnEntry_;   // the account name as the box had it when it took the focus
    QString proposedPartyCode_;   // the party code New proposed, taken again at save
    QString loadedName_;          // the account's name as ModifyFields loaded it
    // The loaded account as stored when the window read it: an update over
    // another desk's change or deletion is caught.
    StoredRecord read_;
};

} // namespace palvo
