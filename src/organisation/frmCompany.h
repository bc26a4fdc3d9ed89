#pragma once

// The organisation details: edits the one Company row of the open
// organisation's own database, with the link to the previous year's folder.

#include "organisation/modOrganisation.h"
#include "platform/forms/DatePicker.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <memory>

namespace palvo {

class frmCompany : public OrganisationForm {
    Q_OBJECT
public:
    frmCompany();
    ~frmCompany() override;

    QLineEdit* txtCompanyName;
    QLineEdit* txtAddress;
    QLineEdit* txtAddress2;
    QLineEdit* txtCity;
    QLineEdit* txtDealsIn;
    QLineEdit* txtTinNo;
    QLineEdit* txtPhone;
    QLineEdit* txtMobile;
    QLineEdit* txtEmail;
    QLineEdit* txtWebsite;
    QLineEdit* txtCSTNo;
    QLineEdit* txtITPAN;
    forms::DatePicker* dtpStartDate;
    forms::DatePicker* dtpEndDate;
    QLineEdit* txtPreviousYearPath;
    QLabel* lblSelect;
    QLineEdit* txtPath;
    QLineEdit* txtCompanyID;
    QPushButton* cmdUpdate;
    QPushButton* cmdClose;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void LoadCompanyDetails();
    void SaveCompanyDetails();
    void ClearTextBoxes();
    void cmdUpdate_Click();
    // The boxes of the twelve text columns, in their reading order.
    std::array<QLineEdit*, 12> textColumns() const;

    std::unique_ptr<dao::Recordset> rsCompany;
};

} // namespace palvo
