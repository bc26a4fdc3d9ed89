#pragma once

// The fees receipt book: the fees receipts of a period, narrowed by eight
// boxes (each the beginning of its column), with the total received; a row
// opens its receipt, and the list prints as report 922 or, with the bank
// details shown, goes to a workbook. A year of receipts is kept as compact
// rows behind the list.

#include "platform/forms/Form.h"

#include <QStringList>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
}
namespace forms {
class DatePicker;
class ModelListView;
}

class frmReceiptBook : public forms::Form {
    Q_OBJECT
public:
    frmReceiptBook();

    forms::DatePicker* dtpFromDate;
    forms::DatePicker* dtpToDate;
    controls::DrawnButton* cmdOK;
    controls::DrawnButton* cmdPrint;
    controls::DrawnButton* cmdClose;
    forms::ModelListView* LV1;
    QCheckBox* chkBankDetails;
    QLineEdit* txtSearch;    // Class
    QLineEdit* txtSearch1;   // Adm. No.
    QLineEdit* txtSearch2;   // Route
    QLineEdit* txtSearch3;   // Name
    QLineEdit* txtSearch4;   // Section
    QLineEdit* txtSearch5;   // Mode
    QLineEdit* txtSearch6;   // Bank
    QLineEdit* txtSearch7;   // Chq No.
    QLineEdit* txtTotalDr;
    QLabel* picGrdClr;

    void cmdOK_Click();
    void cmdPrint_Click();
    void FillReceiptBookPrinting();

    void showError(long number, const QString& description) override;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void chkBankDetails_Click();
    void LV1_Open();

    // The listed rows: fifteen texts each, in column order.
    std::vector<QStringList> rows_;
};

} // namespace palvo
