#pragma once

// The fees receipt window: one student's fees (fee lines, late fees,
// concession, old balance, the money received and how it came) taken as a
// "Fees Receipt" voucher, a saved receipt shown for change, deletion and its
// slip, and the student found by admission number, the F4 search panel or
// the student search window. One instance serves all of them.

#include "common/StoredRecord.h"
#include "common/modOpeners.h"
#include "platform/forms/Form.h"

#include <QString>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
}
namespace forms {
class DatePicker;
class ListView;
}

struct FeesReceipt;

class frmMiscFeesReceipt : public forms::Form, public RecordWindow {
    Q_OBJECT
public:
    frmMiscFeesReceipt();

    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdAddItem;
    controls::DrawnButton* cmdDelete;
    controls::DrawnButton* cmdPrint;
    controls::DrawnButton* cmdClose;

    QGroupBox* fraFeesInformation;
    QLineEdit* txtReceiptNo;
    forms::DatePicker* dtpDate;
    QLineEdit* txtRegnNo;
    QLineEdit* txtStudent1;
    QLineEdit* txtStudent2;
    QLineEdit* txtStudent3;
    QLineEdit* txtStudent4;
    QLineEdit* txtRollNo;
    QFrame* fraPhoto;
    QLabel* imgPhoto;
    QLineEdit* txtOldBalance;
    QComboBox* cboFeesName;
    QLineEdit* txtAmount;
    forms::ListView* LV1;
    QLineEdit* txtTotalFees;
    QLineEdit* txtLateFees;
    QLineEdit* txtConcessionRate;
    QLineEdit* txtConcessionAmt;
    QLineEdit* txtNetFees;
    QLineEdit* txtReceiptAmt;
    QLineEdit* txtBalAmt;
    QLineEdit* txtReason;
    QComboBox* cboPaymentMode;
    QLineEdit* txtBankName;
    QLineEdit* txtChequeNo;
    QLineEdit* txtChequeDate;
    QLabel* picGrdClr;

    // Frame1: carried, not shown.
    QGroupBox* Frame1;
    QLineEdit* txtAccountID;
    QLineEdit* txtFirstName;
    QLineEdit* txtLastName;
    QLineEdit* txtClassID;
    QLineEdit* txtClassName;
    QLineEdit* txtCategoryID;
    QLineEdit* txtCategoryName;
    QLineEdit* txtRouteID;
    QLineEdit* txtRouteName;
    QLineEdit* txtVoucherID;
    QLineEdit* txtFeesID;
    QLineEdit* txtFeesConcessionID;

    // The student search panel (F4).
    QGroupBox* fraSearch;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch2;
    QLineEdit* txtSearch3;
    forms::ListView* lvSearch;

    // A saved receipt for change, deletion or its slip (nothing when the
    // "View" right is refused).
    void ModifyFields(double VoucherID) override;
    void ClearFeesReceiptFields();
    void RecalculateFeesTotals();
    void ResetReceiptFieldColours();
    void FillStudentSearchList();
    // Takes the student into a new receipt (the three pickers): false, and
    // nothing changed, when no receipt is being entered, the account does
    // not exist or the student is discontinued (with its message).
    bool PickStudent(double AccountID);
    // Enter in txtRegnNo: the student of that admission number.
    void LookUpStudent();
    // An entry in progress: a new receipt or a saved one shown.
    bool holdsEntry() const;

    void cmdNew_Click();
    void cmdAddItem_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void PrintFeesSlip();

    void showError(long number, const QString& description) override;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void NewReceipt();
    void SaveCommand();
    void reloadReceipt(double VoucherID);
    bool readReceipt(FeesReceipt& r) const;
    void applyReceiptLock();
    void fillPaymentModes(double select);
    void fillFeeHeads();
    void LV1_KeyDown(int KeyCode);
    void LV1_DblClick();
    void txtRegnNo_KeyDown(int KeyCode, int Shift);
    void txtConcessionRate_KeyUp();
    void txtConcessionAmt_KeyUp();
    void txtReceiptAmt_LostFocus();
    void lvSearch_Choose();
    void focusColour(QWidget* control);
    bool refused(const char* action) const;

    QString proposedReceiptNo_;   // what New put into txtReceiptNo
    StoredRecord read_;           // the receipt as ModifyFields read it
};

// A saved fees receipt in the fees receipt window, from a list: nothing when
// the "View" right of "Fees Receipt" is refused or no such receipt exists;
// an entry in progress there is first dropped on "Do you want to Cancel
// Transaction?" (No keeps it and shows nothing).
void OpenFeesReceipt(double VoucherID);

} // namespace palvo
