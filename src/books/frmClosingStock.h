#pragma once

// The twelve month-end closing stock values that the final accounts take when
// the closing stock is valued by hand, typed or filled from the stock records,
// April to March. Update writes all twelve as one change.

#include "platform/forms/Form.h"

#include <array>

class QLabel;
class QLineEdit;
class QGroupBox;

namespace palvo {

namespace controls {
class DrawnButton;
}
using controls::DrawnButton;

class frmClosingStock : public forms::Form {
    Q_OBJECT
public:
    frmClosingStock();

    void ClearClosingStockBoxes();
    void LoadClosingStock();
    void SaveClosingStock();

    void cmdUpdate_Click();
    void lblAutofill_Click();

    // The month boxes in financial-year order, April first.
    std::array<QLineEdit*, 12> months{};
    // The month (1 = January) of each box.
    static int monthOf(int box) { return box < 9 ? box + 4 : box - 8; }
    QLineEdit* box(int month) const { return months[size_t(month >= 4 ? month - 4 : month + 8)]; }

    QGroupBox* fraClosingStockInformation = nullptr;
    DrawnButton* cmdUpdate = nullptr;
    DrawnButton* cmdClose = nullptr;
    QLabel* lblAutofill = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

} // namespace palvo
