#pragma once

// Interest on the running balance of one account: the balance at the From
// date and after each posting date, the days each stood, and its interest at
// the debit or the credit rate on a year of 365 days.

#include "books/frmPeriodFrame.h"
#include "books/modInterest.h"

#include <vector>

namespace palvo {

class frmIntrestCalculationOnBalance : public PeriodFrame {
    Q_OBJECT
public:
    frmIntrestCalculationOnBalance();

    QLineEdit* txtIntrestReceivable;
    QLineEdit* txtIntrestPayble;

    void cmdOK_Click() override;
    void cmdPrint_Click();

protected:
    void Form_Load() override;

private:
    // The days listed; their texts are made as the list shows them.
    std::vector<interest::BalanceLine> lines_;
};

} // namespace palvo
