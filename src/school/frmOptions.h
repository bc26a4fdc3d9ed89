#pragma once

// The fees options: the printing head of one-time charges, their grouping,
// printing fees receipts straight to the printer and the receipt-number lock
// of the fees receipt window, kept in the Options row (OT6, OT8, OT9, OT10).

#include "platform/forms/Form.h"

class QCheckBox;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
}

class frmOptions : public forms::Form {
    Q_OBJECT
public:
    frmOptions();

    QLineEdit* txtOT6;
    QCheckBox* chkGroupAnnualCharges;
    QCheckBox* chkPrint;
    QCheckBox* chkLockReceipt;
    controls::DrawnButton* cmdUpdate;
    controls::DrawnButton* cmdClose;

    void showError(long number, const QString& description) override;

protected:
    void Form_Load() override;

private:
    void LoadFeesOptions();
    void cmdUpdate_Click();
};

} // namespace palvo
