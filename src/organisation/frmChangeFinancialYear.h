#pragma once

// The new financial year: a further organisation in its own folder, made
// from the template, into which the old year's organisation row, the new
// dates, every account at its closing balance (the net result shared among
// the capital accounts), the opening stock of items and batches, the serial
// numbers still in stock and the master tables are carried. Vouchers stay
// in the old year.

#include "controls/button/DrawnButton.h"
#include "organisation/modOrganisation.h"
#include "organisation/modRollOver.h"
#include "platform/forms/DatePicker.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace palvo {

class clsHuffman;

class frmChangeFinancialYear : public OrganisationForm {
    Q_OBJECT
public:
    frmChangeFinancialYear();

    QLabel* Label6;
    QLabel* Label5;
    controls::DrawnButton* cmdSelectCompany;
    QLineEdit* txtCompanyName;
    QLineEdit* txtFY;
    QLineEdit* txtCompany;          // the old year's folder
    QLabel* Label7;
    QLabel* Label8;
    forms::DatePicker* dtpStartDate;
    forms::DatePicker* dtpEndDate;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label4;
    controls::DrawnButton* cmdCreateCompany;
    QGroupBox* fra;
    QLineEdit* txtCompanyID;
    QLineEdit* txtPath;             // the data root, then the new year's folder
    QProgressBar* ProgressBar1;
    controls::DrawnButton* cmdClose;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cmdCreateCompany_Click();
    void dtpStartDate_Change();
    void CreateNextYearCompany();
    void CarryForwardCompanyData(rollover::Carry& c);
    // A table of the closing list, with its progress step.
    void CopyTable(rollover::Carry& c, const QString& table);
    void BatchOpeningStock(rollover::Carry& c);
    void ItemOpeningStock(rollover::Carry& c);
    void SerialsInStock(rollover::Carry& c);

    clsHuffman* Huffman = nullptr;
};

} // namespace palvo
