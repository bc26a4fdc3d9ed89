#pragma once

// The balance sheet as on a date: liabilities on the left (LV2), assets on the
// right (lv1), plain or final (the net profit merged into capital), with or
// without each group's accounts under it. It computes only on OK; on return
// while the books changed it only enables OK again.

#include "books/FinalAccounts.h"

namespace palvo {

namespace forms {
class CheckBox;
}

class frmBalanceSheet : public FinalAccountWindow {
    Q_OBJECT
public:
    frmBalanceSheet();

    void cmdOK_Click() override;

    void BuildBalanceSheet();
    void BuildFinalBalanceSheet();
    void BuildExpandedBalanceSheet();
    void BuildExpandedFinalBalanceSheet();
    void ShowBalanceSheetTotals();

    forms::CheckBox* chkFinalBalanceSheet = nullptr;
    forms::CheckBox* chkExpand = nullptr;
    QLineEdit* txtLiabilitiesTotal = nullptr;
    QLineEdit* txtAssetsTotal = nullptr;

    // The layout of the last build (what Print stages).
    bool builtExpanded() const { return builtExpanded_; }

protected:
    void Form_Activate() override;
    void cmdPrint_Click() override;
    void drillDown(FinalList* list) override;
    void dateChanged() override;

private:
    // One builder for the four forms.
    // False when it failed, its box shown.
    bool build(bool expand, bool final);
    void drillLiabilities();
    void drillAssets();

    bool builtExpanded_ = false;
    bool built_ = false;
};

} // namespace palvo
