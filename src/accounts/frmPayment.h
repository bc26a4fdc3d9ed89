#pragma once

// The one entry window of payments, receipts, journals, contras and debit
// and credit notes. Its kind is the caption of lblHeader, read afresh by
// every handler, so a menu command relabels the open window. Lines are
// entered one by one; Save checks and stores the voucher.

#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
namespace palvo::controls {
class DrawnButton;
}

namespace palvo {

namespace forms {
class DatePicker;
class ListView;
}

class frmPayment : public forms::Form {
    Q_OBJECT
public:
    frmPayment();

    QLineEdit* txtDate;
    forms::DatePicker* dtpDate;
    QLabel* lblDay;
    QLineEdit* txtVchNo;
    QComboBox* cboDC;
    QComboBox* cboAccountName;
    QLineEdit* txtAmount;
    QComboBox* cboShortNarration;
    QLabel* lblBalance;
    forms::ListView* LVDr;
    QLineEdit* txtLongNarration;
    QLineEdit* txtTotalDrAmount;
    QLineEdit* txtTotalCrAmount;
    controls::DrawnButton* cmdSave;
    controls::DrawnButton* cmdClose;
    QLineEdit* txtTranType;
    QLineEdit* txtVoucherID;

    void LoadVoucherAccounts();
    void LoadShortNarrations();
    void AddVoucherLine();
    void cmdSave_Click();
    void cmdClose_Click();
    // The next number of the kind the header names, under automatic modes;
    // the save settles it again.
    void proposeNumber();

    bool reloadAccounts() const { return reloadAccounts_; }
    bool entryStarted() const { return entryStarted_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload() override;

private:
    enum class Master { None, Accounts, Narrations };

    QString header() const;
    void clearFields();
    void resetForNext();
    void showBalance();
    void recomputeSide(const QString& side);
    void startSide();

    void cboAccountName_KeyDown(int& KeyCode);
    void cboShortNarration_KeyDown(int& KeyCode);
    void txtAmount_GotFocus();
    void txtAmount_LostFocus();
    void LVDr_DblClick();
    void LVDr_KeyDown(int KeyCode);
    void txtDate_LostFocus();
    void dtpDate_GotFocus();
    void txtVchNo_GotFocus();
    void txtVchNo_LostFocus();

    bool reloadAccounts_ = true;
    // The header whose series the number box holds a number of.
    QString numberedFor_;
    bool entryStarted_ = false;
    Master lastMaster_ = Master::None;
};

} // namespace palvo
