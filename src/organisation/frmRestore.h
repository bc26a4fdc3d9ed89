#pragma once

// The restore window: walks drives, folders and files, and unpacks the
// chosen backup over both database files of the chosen organisation.

#include "organisation/FileListBoxes.h"
#include "organisation/OrganisationCodecForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace palvo {

class frmRestore : public OrganisationCodecForm {
    Q_OBJECT
public:
    frmRestore();

    std::array<QLabel*, 6> Label1{};   // Label1(0) .. Label1(5); Label1(1) holds the chosen file
    QPushButton* cmdSelectCompany;
    QLineEdit* txtCompanyName;
    QLineEdit* txtCompany;
    QLineEdit* txtCompanyID;
    DriveListBox* Drive1;
    DirListBox* Dir1;
    FileListBox* File1;
    QPushButton* cmdRestore;
    QPushButton* cmdExit;

protected:
    void Form_Load() override;

private:
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void cmdSelectCompany_Click();
    void cmdRestore_Click();
    // True when the unpacked backup holds the organisation chosen, or the
    // user agrees to replace the chosen one with the other it holds.
    bool replaceWith(const QString& unpacked);
    void backToHomeFolder();
};

// Unpacks `backupFile` over <folder>/Dazozorovi12.mdb and ExaminationDB.mdb,
// both at once as a kill sees it. A backup whose database is damaged or is
// no organisation database is refused with nothing changed; one of a newer
// program is restored only when the user agrees. `confirm`, when given, is
// then asked with the unpacked database; false leaves everything as it was
// and gives false. The files there are then copied to "<name>.before-restore",
// which stay as the way back. Errors reach the caller.
bool RestoreOrganisationFiles(clsHuffman& codec, const QString& backupFile, const QString& folder,
                              const std::function<bool(const QString& unpacked)>& confirm = {});

// The name in the Company row of a database, "" when it has none or cannot
// be read.
QString BackupOrganisationName(const QString& unpacked);

// The suffix of the safety copies a restore leaves beside the files it replaced.
inline const QString BeforeRestoreSuffix = QStringLiteral(".before-restore");

} // namespace palvo
