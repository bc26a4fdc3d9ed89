#pragma once

// The profit and loss account as at a closing date: the gross result carried
// in from the trading account, the accounts of the profit and loss groups on
// the side of their balances, and the net profit or loss that makes the two
// sides equal.

#include "books/FinalAccounts.h"

namespace palvo {

class frmProfitLoss : public DebitCreditWindow {
    Q_OBJECT
public:
    frmProfitLoss();

    void BuildProfitLossAccount() { cmdOK_Click(); }

protected:
    void buildAccount(double& debit, double& credit) override;
    void drillDown(FinalList* list) override;
    void dateChanged() override;
};

// The trading account as at a closing date: opening stock and the purchase
// and direct expense accounts against the sales and direct income accounts
// and the closing stock, with the gross profit or loss.
class frmTradingAccount : public DebitCreditWindow {
    Q_OBJECT
public:
    frmTradingAccount();

    void BuildTradingAccount() { cmdOK_Click(); }

protected:
    void buildAccount(double& debit, double& credit) override;
    void drillDown(FinalList* list) override;
    void dateChanged() override;
};

} // namespace palvo
