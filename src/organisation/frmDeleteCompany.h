#pragma once

// Deletes an organisation: its register row, its database file, and its
// folder with what is left in it when the folder has no subfolders.

#include "organisation/modOrganisation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace palvo {

class frmDeleteCompany : public OrganisationForm {
    Q_OBJECT
public:
    frmDeleteCompany();

    QPushButton* cmdSelectCompany;
    QLineEdit* txtCompany;
    QLineEdit* txtCompanyID;
    QLineEdit* txtPassword;   // the confirmation word
    QPushButton* cmdDelete;
    QPushButton* cmdClose;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cmdDelete_Click();
};

} // namespace palvo
