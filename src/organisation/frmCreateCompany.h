#pragma once

// Makes a new organisation: the next register identifier, the folder
// "Data <id>" under the data root, the template unpacked into it as both
// databases, the register row, the organisation's own Company and
// FinancialYear rows; then the first-user window, or (masters copied from an
// existing organisation) the login window.

#include "organisation/clsHuffman.h"
#include "organisation/OrganisationDetailsForm.h"
#include "organisation/modPendingChanges.h"
#include "platform/forms/CheckBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/button/DrawnButton.h"

#include <memory>

namespace palvo {

class frmCreateCompany : public OrganisationDetailsForm {
    Q_OBJECT
public:
    frmCreateCompany();
    ~frmCreateCompany() override;

    QGroupBox* fra;               // hidden working fields
    QLineEdit* txtCompanyID;
    QLineEdit* txtPath;           // the data root, then the new organisation's folder
    QLabel* lblCopyHeading;
    forms::CheckBox* chkCopyMasters;
    QGroupBox* fraSelectCompany;
    QLineEdit* txtCompany;        // the organisation to copy masters from
    QPushButton* cmdSelectCompany;
    controls::DrawnButton* cmdAdd;
    controls::DrawnButton* cmdClose;

    // Replaces the masters and settings of the new organisation in `targetFolder`
    // (its staging folder) by those of the source (txtCompany). False when a
    // database could not be opened; nothing has then been written.
    bool CopyMasters(const QString& targetFolder);

protected:
    void Form_Load() override;

private:
    void CreateOrganisation();
    void handOverToLogin();
    void HideSelectCompanyFrame();
    void cmdClose_Click();
    void chkCopyMasters_Click();
    void dtpStartDate_Change();
    void txtCompanyName_KeyDown(int& KeyCode, int Shift);
    // The folder the new organisation will take, not yet made; its full path.
    QString chooseFolder();
    pending::Change registerRow(const QString& folder) const;
    bool fillStage(const pending::Change& change);
    static void releaseStage(const QString& stage);

    clsHuffman* Huffman = nullptr;
};

} // namespace palvo
