#pragma once

// The backup window: packs the chosen organisation's database into
// <backup folder>/<identifier>_<organisation name>_Backup.bk.

#include "organisation/clsHuffman.h"
#include "organisation/modOrganisation.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <array>

namespace palvo {

class frmBackup : public OrganisationForm {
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
    QProgressBar* ProgressBar1;
    QLabel* Label3;

    // The file the backup goes to, from the window's boxes.
    QString BackupFileName() const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& Cancel) override;
    void Form_Unload() override;

private:
    void cmdSelectCompany_Click();
    void cmdBrowse_Click();
    void cmdCreateBackup_Click();
    void Huffman_Progress(int Procent);

    clsHuffman* Huffman = nullptr;
    bool running_ = false;
};

// The status line and bar while the codec works; lets pending events run.
void ShowCodecProgress(QLabel* status, QProgressBar* bar, int percent, bool userInput);

} // namespace palvo
