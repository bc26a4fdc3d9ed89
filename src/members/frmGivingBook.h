#pragma once

// The giving book: the givings dated in a period, narrowed by envelope,
// person, amount, income account and payment mode, with the totals of the
// amounts and of the advantages.

#include "members/MoneyBookFrame.h"

namespace palvo {

class frmGivingBook : public MoneyBookFrame {
    Q_OBJECT
public:
    frmGivingBook();

    QComboBox* cboPaymentMode;

    void SetUpGivingList();
    void ShowGivings();

    void ShowBook() override { ShowGivings(); }
    void cmdNew_Click() override;

protected:
    void FillOwnCombo() override;
};

} // namespace palvo
