#pragma once

// The pledge book: the pledges dated in a period, narrowed by envelope,
// person, amount, income account and frequency, with their total; a
// double-click opens a pledge for change.

#include "members/MoneyBookFrame.h"

namespace palvo {

class frmPledgeBook : public MoneyBookFrame {
    Q_OBJECT
public:
    frmPledgeBook();

    QComboBox* cboFrequency;

    void SetUpPledgeList();
    void ShowPledges();

    void ShowBook() override { ShowPledges(); }
    void LV1_DblClick() override;
    void cmdNew_Click() override;

protected:
    void FillOwnCombo() override;
};

} // namespace palvo
