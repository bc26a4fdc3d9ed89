#pragma once

// The organisation details: edits the one Company row of the open
// organisation's own database, with the link to the previous year's folder.

#include "common/StoredRecord.h"
#include "organisation/OrganisationDetailsForm.h"

#include <QLabel>
#include <QLineEdit>
#include "controls/button/DrawnButton.h"

#include <memory>

namespace palvo {

class frmCompany : public OrganisationDetailsForm {
    Q_OBJECT
public:
    frmCompany();
    ~frmCompany() override;

    QLineEdit* txtPreviousYearPath;
    QLabel* lblSelect;
    QLineEdit* txtPath;
    QLineEdit* txtCompanyID;
    controls::DrawnButton* cmdUpdate;
    controls::DrawnButton* cmdClose;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void LoadCompanyDetails();
    void SaveCompanyDetails(dao::Recordset& rs);
    void cmdUpdate_Click();
    void readShown();

    std::unique_ptr<dao::Recordset> rsCompany;
    StoredRecord read_;
};

} // namespace palvo
