#pragma once

// The restore window: walks drives, folders and files, and unpacks the
// chosen backup over both database files of the chosen organisation.

#include "organisation/DatabaseInstall.h"
#include "organisation/FileListBoxes.h"
#include "organisation/OrganisationCodecForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
    // The books earlier restores kept in the chosen organisation's folder,
    // newest first, and the button that puts the chosen ones back.
    QLabel* lblKept;
    QListWidget* lstKept;
    QPushButton* cmdRestoreKept;
    // Removes the chosen kept books, after asking: the room a full disk needs.
    QPushButton* cmdRemoveKept;

protected:
    void Form_Load() override;

private:
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void cmdSelectCompany_Click();
    void cmdRestore_Click();
    void cmdRestoreKept_Click();
    void cmdRemoveKept_Click();
    // Runs a restore; a disk without room for it is told as such, with the
    // room the kept books take.
    void restoreOrTellFullDisk(const std::function<bool()>& work);
    // The kept books chosen in the list, or nullptr after the box that asks for them.
    const KeptBooks* chosenKept(const QString& action);
    // False while the codec runs, and after its box when no organisation is chosen.
    bool companyChosen();
    void fillKept();
    // True when the incoming database holds the organisation and year
    // chosen, or the user agrees to replace them with what it holds.
    bool replaceWith(const QString& what, const QString& incoming, const QString& keptAs);
    QList<KeptBooks> kept_;
    void backToHomeFolder();
};

// Unpacks `backupFile` over <folder>/Dazozorovi12.mdb and ExaminationDB.mdb,
// both at once as a kill sees it. A backup whose database is damaged or is
// no organisation database is refused with nothing changed; one of a newer
// program is restored only when the user agrees. `confirm`, when given, is
// then asked with the unpacked database and the file the present books
// will be kept as; false leaves everything as it was and gives false. The
// files there are kept beside them under BeforeRestoreSuffix and the date
// and time, as the way back; no earlier kept copy is touched. When another
// desk holds one of the files nothing is replaced. Errors reach the caller.
using RestoreQuestion = std::function<bool(const QString& incoming, const QString& keptAs)>;
bool RestoreOrganisationFiles(clsHuffman& codec, const QString& backupFile, const QString& folder,
                              const RestoreQuestion& confirm = {});
// Puts books an earlier restore kept back in place, as a backup is restored.
bool RestoreKeptBooks(const KeptBooks& kept, const QString& folder, const RestoreQuestion& confirm = {});

// The name in the Company row of a database, "" when it has none or cannot
// be read.
QString BackupOrganisationName(const QString& unpacked);
// The financial year a database holds, as "dd/MM/yyyy - dd/MM/yyyy"; "" when
// it cannot be read.
QString DatabaseFinancialYear(const QString& database);

} // namespace palvo
