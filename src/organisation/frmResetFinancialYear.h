#pragma once

// Changes the start and end dates of the open organisation's financial year
// in place; nothing else moves.

#include "common/StoredRecord.h"
#include "controls/button/DrawnButton.h"
#include "organisation/modOrganisation.h"
#include "platform/forms/DatePicker.h"

#include <QLabel>

namespace palvo {

class frmResetFinancialYear : public OrganisationForm {
    Q_OBJECT
public:
    frmResetFinancialYear();

    QLabel* Label4;
    forms::DatePicker* dtpStartDate;
    forms::DatePicker* dtpEndDate;
    controls::DrawnButton* cmdCreateCompany;
    controls::DrawnButton* cmdClose;

protected:
    void Form_Load() override;

private:
    void cmdCreateCompany_Click();
    // The pickers take the stored dates, and what a change checks is read.
    void loadDates();

    StoredRecord read_;   // the year's dates as loaded
};

} // namespace palvo
