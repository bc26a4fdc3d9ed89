#pragma once

// The pledge summary: for every income account with pledges, the sums
// pledged weekly, bi-weekly, monthly and yearly, and the four totals.

#include "members/MoneyBookFrame.h"

namespace palvo {

class frmPledgeSummary : public MoneyBookFrame {
    Q_OBJECT
public:
    frmPledgeSummary();

    void SetUpPledgeSummaryList();
    void ShowPledgeSummary();
    // The pledged sum of one account and frequency; 0 for none.
    double GetPledgeSum(double AccountID, const QString& Frequency);

    void ShowBook() override { ShowPledgeSummary(); }
    void cmdNew_Click() override;

private:
    // The "On Account Of" and "Amount Range" conditions of the last refresh.
    QString conditions_;
    QVariantList params_;
};

} // namespace palvo
