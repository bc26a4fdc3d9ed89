#pragma once

// The ledgers of ticked accounts, or of the accounts of ticked groups, one
// below the other for a period; idle accounts can be left out. The print is
// report 38 or 93 (a page per account), or one of the two report files of
// the program folder over the company list's staging table.

#include "books/LedgerWindow.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace palvo {

class frmLedgerContinous : public LedgerWindow {
    Q_OBJECT
public:
    frmLedgerContinous();

    QRadioButton* optSelectAccounts;
    QRadioButton* optSelectGroups;
    controls::DrawnButton* cmdOK1;
    QCheckBox* chkSelectAll;
    QCheckBox* chkRemove;
    forms::ListView* lvwTemp;
    QCheckBox* chkNewPage;
    QCheckBox* chkOpenSource;
    QLineEdit* txtAccountName;
    QLineEdit* txtOpBal;
    QLineEdit* txtTotalDr;
    QLineEdit* txtTotalCr;
    QLineEdit* txtBalance;
    QLabel* lblDC;

    // 0 nothing listed yet, 1 accounts, 2 account groups.
    int SelectionMode = 0;

    void cmdOK_Click() override;
    void cmdOK1_Click();
    void chkSelectAll_Click();
    void chkRemove_Click();
    void lvwTemp_Click();
    void cmdPrint_Click();
    // Appends the block of the account in txtAccountID and txtAccountName.
    // False when it failed, its box shown.
    bool AppendAccountLedger();

protected:
    void Form_Load() override;

private:
    void FillSelectionList(const QString& sql);
    void RemoveIdleAccounts();
    void invalidate();
};

} // namespace palvo
