#pragma once

// The capital accounts statement: the ledger of every account of group 1
// over a period, each closed with that partner's share of the net profit or
// loss as on the To date. The print is report 171.

#include "books/LedgerWindow.h"

#include <QDateTime>

namespace palvo {

class frmCapitalLedger : public LedgerWindow {
    Q_OBJECT
public:
    frmCapitalLedger();

    QLabel* lblGroup;   // the header
    QLineEdit* txtTotalDr;
    QLineEdit* txtTotalCr;
    QLineEdit* txtBalance;

    void cmdOK_Click() override;
    void cmdPrint_Click();

protected:
    void Form_Load() override;
    // No tab of its own and no build on activation.
    void Form_Activate() override {}

private:
    // The period the list was built for, which its print names.
    QDateTime builtFrom_;
    QDateTime builtTo_;
};

} // namespace palvo
