#pragma once

// The ledgers of every account directly in one account group, one after
// another under their headings, for a period; the print is report 38.

#include "books/LedgerWindow.h"

#include <QDateTime>

class QFrame;
class QProgressBar;

namespace palvo {

class frmGroupLedger : public LedgerWindow {
    Q_OBJECT
public:
    frmGroupLedger();

    QProgressBar* ProgressBar1;
    QLabel* Image1;
    QFrame* Frame1;   // hidden: the last account's figures
    QLineEdit* txtOpBal;
    QLineEdit* txtTotalDr;
    QLineEdit* txtTotalCr;
    QLineEdit* txtBalance;
    QLabel* imgLogo;

    void cmdOK_Click() override;
    void cmdPrint_Click();
    // Appends one account's rows (the opening row and its postings).
    // False when it failed, its box shown.
    bool BuildLedger(double AccountID);

protected:
    void Form_Load() override;

private:
    // What the last OK listed, which the print names.
    double builtGroup_ = 0;
    QString builtGroupName_;
    QDateTime builtFrom_, builtTo_;
};

} // namespace palvo
