#pragma once

// The charge heads: each names its sign, how its amount is fed, a default
// value and the account its charges post to. One shared window lists, adds,
// changes and deletes them, and hands a head it adds back to the purchase
// window that asked for it with F3.

#include "common/StoredRecord.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace palvo {

namespace controls {
class DrawnButton;
class ZeroDave;
}

class frmBillSundry : public forms::Form {
    Q_OBJECT
public:
    frmBillSundry();

    QGroupBox* fraInformation;
    QLineEdit* txtBillSundryName;
    QRadioButton* optAdditive;
    QRadioButton* optSubtractive;
    QRadioButton* optAbsolute;
    QLineEdit* txtPercentage;
    QComboBox* cboAccountName;
    controls::ZeroDave* lv1;
    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdDelete;
    controls::DrawnButton* cmdClose;
    // The panel never shown: the identifier, type and symbol as text, the
    // other ways of feeding and the settings no bill computes with.
    QGroupBox* fraHidden;
    QLineEdit* txtBillSundryID;
    QLineEdit* txtType;
    QLineEdit* txtSymbol;
    QRadioButton* optPercentage;
    QRadioButton* optOnQty;
    QRadioButton* optOnBags;
    QRadioButton* optOnWeight;
    QComboBox* cboApplyOn;
    QLineEdit* txtPercentOf;
    QCheckBox* chkRoundOff;
    QComboBox* cboCosting;
    QComboBox* cboInclExcl;

    void ModifyFields(double ID);
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    // Marks the window as opened for a caller: its next new head goes back
    // to the caller and closes it.
    void markForCaller() { forCaller_ = true; }
    bool openedForCaller() const { return forCaller_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void SetupChargeHeadList();
    void FillChargeHeadList();
    void ClearTextBoxes();
    void ResetFieldColours();
    void fillAccountList();
    void startNewHead(bool fromCaller);
    void endEntry();
    bool fieldsRefused(QString& symbol, QString& type);
    void txtBillSundryName_KeyDown(int KeyCode);
    void lv1_DblClick();

    bool forCaller_ = false;
    QString loadedSymbol_;   // the symbol of the head loaded for change

    // The head shown as stored when the window read it: an update over
    // another desk's change or deletion is caught.
    StoredRecord read_;
};

// F3 on the charge-head list of an entry window: the shared charge-head
// window, opened in its add mode (or, open already, brought forward) and
// marked for `caller`, whose trip it is. Returns it (nullptr when it could not
// be opened).
forms::Form* OpenChargeHeadMasterToAdd(QObject* caller = nullptr);

} // namespace palvo
