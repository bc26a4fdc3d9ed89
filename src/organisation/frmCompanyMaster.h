#pragma once

// The organisation list, the program's home window: every organisation
// database below the data root, one row each with its name and the first day
// of its financial year. Choosing a row opens the login window for it.

#include "organisation/OrganisationListForm.h"

#include "controls/button/DrawnButton.h"

namespace palvo {

class frmCompanyMaster : public OrganisationListForm {
    Q_OBJECT
public:
    frmCompanyMaster();

    QLabel* Label1;
    QLineEdit* txtSearch;
    controls::DrawnButton* cmdCreateCompany;
    controls::DrawnButton* cmdSetDatabasePath;
    controls::DrawnButton* cmdBackup;
    controls::DrawnButton* cmdRestore;
    controls::DrawnButton* cmdClose;

    void ListFolders(const QString& strFolder) override;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void chooseOrganisation();
    void showCurrentFolder();
    void LV1_KeyDown(int& KeyCode, int Shift);
    void cmdClose_Click();
};

} // namespace palvo
