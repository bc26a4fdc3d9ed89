#pragma once

// The opening balance editor: the listed accounts with a debit and a credit
// column, totals under them, and Save writing each account's OpBal and DC.
// It can also take each account's opening balance from last year's closing
// balance (the profit and loss account from last year's net profit).

#include "platform/forms/Form.h"

#include <QVariant>

#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace palvo {

namespace controls {
class DrawnButton;
class ZeroDave;
}
namespace forms {
class CheckBox;
}

class frmOpeningBalances : public forms::Form {
    Q_OBJECT
public:
    frmOpeningBalances();

    QComboBox* cboSearch;
    QComboBox* cboSearch1;
    QComboBox* cboSearch2;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    controls::ZeroDave* Grid;
    controls::DrawnButton* cmdSave;
    controls::DrawnButton* cmdClose;
    QLabel* lblAutoUpdate;
    QComboBox* cboSort1;
    QComboBox* cboSort2;
    forms::CheckBox* chkDesc1;
    forms::CheckBox* chkDesc2;
    QLineEdit* txtV1;
    QLineEdit* txtV2;
    QProgressBar* ProgressBar1;

    void LoadOpeningBalances();
    void ShowBalanceTotals();
    void Grid_KeyDown(int KeyCode);
    void cmdSave_Click();
    void ShowPickLabel();
    void lblAutoUpdate_Click();

    // A balance cell as a number: "1,000" reads 1000 (grouping commas are
    // passed over), empty text 0.
    static double balanceOf(const QString& cell);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void SetUpBalanceGrid();
    bool previousYearLinked(QString& folder);
    // A balance cell as the user is told of it: "Dr. Balance of Cash".
    QString balanceCaption(int Row, int Col) const;

    // What an account's row was filled from, by AccountID: Save writes only
    // the rows changed here and tells what another desk changed since.
    struct Listed {
        QVariant name, opBal, dc;
        bool gone = false;   // deleted at another desk, or another account under its id
    };
    std::map<double, Listed> listed_;
};

} // namespace palvo
