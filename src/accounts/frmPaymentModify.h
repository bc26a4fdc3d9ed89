#pragma once

// A stored payment, receipt, journal, contra, debit or credit note opened
// again from a book or register (a new window each time): its lines can be
// taken back into the entry row, changed, removed and added, with a search
// list of the accounts and their balances; Update rewrites the voucher under
// its identifier, Delete removes it and Print prints its advice.

#include "common/StoredRecord.h"
#include "platform/forms/Form.h"

class QCalendarWidget;
class QComboBox;
class QGroupBox;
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

class frmPaymentModify : public forms::Form {
    Q_OBJECT
public:
    frmPaymentModify();

    QGroupBox* fraVoucher;
    QLineEdit* txtDate;
    QLabel* lblDay;
    QLineEdit* txtVchNo;
    QLineEdit* txtAccountID;
    QLineEdit* txtVoucherID;
    QLineEdit* txtTranType;
    forms::DatePicker* dtpDate;
    QLineEdit* txtBalance;
    QGroupBox* fraDr;
    QLineEdit* txtAccountName;
    QComboBox* cboDC;
    QLineEdit* txtAmount;
    QLineEdit* txtShortNarration;
    QLabel* lblBalance;
    controls::DrawnButton* cmdAddItemDr;
    forms::ListView* LVDr;
    QLineEdit* txtTotalDrAmount;
    QLineEdit* txtTotalCrAmount;
    QLineEdit* txtLongNarration;
    forms::ListView* lvwTemp;
    QCalendarWidget* MonthView1;
    QLabel* lblPosition;
    QLabel* lblUserFullName;
    controls::DrawnButton* cmdPrint;
    controls::DrawnButton* cmdClose;
    controls::DrawnButton* cmdUpdate;
    controls::DrawnButton* cmdDelete;
    QLabel* lblOwner1;
    QLabel* lblOwner2;

    void cmdAddItemDr_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void ClearVoucherFields();

    bool searchOnNameChange() const { return searchOnNameChange_; }
    bool entryInProgress() const { return entryInProgress_; }

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    QString header() const;
    void LoadVoucherForModify();
    void accountSearch(const QString& text);
    void ShowAccountSearchList(const QList<QPair<double, QString>>& accounts);
    void chooseAccount();
    void refreshAddItem();
    void AddVoucherLine();
    void recomputeSide(const QString& side);
    void LVDr_DblClick();
    void LVDr_KeyDown(int KeyCode);
    void txtAccountName_Change();
    void txtAccountName_KeyDown(int& KeyCode);
    void closeAccountSearch();
    void txtLongNarration_KeyDown(int& KeyCode);
    void txtAmount_GotFocus();
    void txtAmount_LostFocus();
    void txtDate_LostFocus();
    void showBalance(double accountId);

    // The voucher as stored now, shown again in place of the window's changes.
    void reloadVoucher();

    double loadedNumber_ = 0;   // the voucher's number as stored, for the update's message
    bool searchOnNameChange_ = true;
    bool entryInProgress_ = false;
    // The stored voucher as the window read it: a save over another desk's
    // change or deletion is caught.
    StoredRecord read_;
};

} // namespace palvo
