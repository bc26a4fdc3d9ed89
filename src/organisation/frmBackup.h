#pragma once

// The backup window: packs the chosen organisation's database into
// <backup folder>/<identifier>_<organisation name>_Backup.bk.

#include "organisation/OrganisationCodecForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace palvo {

class frmBackup : public OrganisationCodecForm {
    Q_OBJECT
public:
    frmBackup();

    std::array<QLabel*, 4> Label1{};   // Label1(0) .. Label1(3)
    QPushButton* cmdSelectCompany;
    QLineEdit* txtCompanyName;
    QLineEdit* txtCompany;
    QLineEdit* txtCompanyID;
    QLineEdit* txtPath;
    QPushButton* cmdBrowse;
    QLabel* Label2;
    QPushButton* cmdCreateBackup;
    QPushButton* Command1;

    // The file the backup goes to, from the window's boxes.
    QString BackupFileName() const;

private:
    void cmdSelectCompany_Click();
    void cmdBrowse_Click();
    void cmdCreateBackup_Click();
};

} // namespace palvo
