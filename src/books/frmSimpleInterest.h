#pragma once

// Simple interest on one account over a period: the opening balance from
// the From date and each posting from its date earn to the To date, less
// grace days, at the debit or the credit rate. Ticked rows make the totals
// and the net interest, which can be handed to the voucher window as a
// journal against "Interest Receivable A/c" or "Interest Payable A/c".

#include "books/frmPeriodFrame.h"
#include "books/modInterest.h"

#include <vector>

namespace palvo {

class frmSimpleInterest : public PeriodFrame {
    Q_OBJECT
public:
    frmSimpleInterest();

    QLabel* lblGroup;   // the header
    QComboBox* cboYearDays;
    QCheckBox* chkSelectAll;
    QLineEdit* txtTotalDr;
    QLineEdit* txtTotalCr;
    QLineEdit* txtIntDr;
    QLineEdit* txtIntCr;
    QLineEdit* txtNetInterest;
    QLabel* lblPost;

    double NetInterest = 0;
    // The list's lines, as lv1 (lvLines) shows them: a line's cells by column from 0.
    std::vector<interest::SimpleRow> Lines;
    QString cell(int row, int column) const;

    void cmdOK_Click() override;
    void cmdPrint_Click();
    void lblPost_Click();
    void BuildSimpleInterestList();
    void UpdateInterestTotals();
    // F4 on the list: the selected row's own grace days.
    void ApplyRowGraceDays();

protected:
    void Form_Load() override;
    void clearList() override;

private:
    void cboYearDays_Click();
    void chkSelectAll_Click();
};

} // namespace palvo
