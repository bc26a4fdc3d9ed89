#pragma once

// Records a new folder for an organisation in the register (Company.Path of
// the company-list database). It moves, copies and opens no file.

#include "organisation/modOrganisation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace palvo {

class frmMapCompanyPath : public OrganisationForm {
    Q_OBJECT
public:
    frmMapCompanyPath();

    QPushButton* cmdSelectCompany;
    QLineEdit* txtCompanyName;
    QLineEdit* txtCompany;
    QLineEdit* txtCompanyID;
    QLineEdit* txtPath;
    QPushButton* cmdBrowse;
    QPushButton* cmdMapPath;
    QPushButton* Command1;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cmdMapPath_Click();
};

// Shown when the chosen organisation has no row in the register.
QString NotInRegisterText();

} // namespace palvo
