#pragma once

// The numbering window: the mode of each voucher kind shown and changed; OK
// stores a new mode (renumbering the kind's stored vouchers for the modes
// that number them), and Refresh renumbers every kind by its stored mode.

#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
namespace palvo::controls {
class DrawnButton;
}

namespace palvo {

class frmVoucherNumbering : public forms::Form {
    Q_OBJECT
public:
    frmVoucherNumbering();

    QLabel* Label4;
    QListWidget* lstVoucherType;
    QLineEdit* txtVoucherNumbering;
    QComboBox* cboVoucherNumbering;
    controls::DrawnButton* cmdChange;
    controls::DrawnButton* cmdOK;
    controls::DrawnButton* cmdRefreshNumbering;
    controls::DrawnButton* cmdClose;

    // The list entry last clicked.
    QString chosenKind() const { return chosenKind_; }

    void lstVoucherType_Click();
    void cmdChange_Click();
    void RenumberVouchers();
    void RefreshAllNumberings();

protected:
    void Form_Load() override;

private:
    QString chosenKind_;
    bool keyMove_ = false;
};

} // namespace palvo
