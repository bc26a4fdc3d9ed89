#pragma once

// Shows and changes the data root, Path.DefaultPath of the company-list
// database: the folder organisations are searched under and made in.

#include "organisation/modOrganisation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace palvo {

class frmChangeDatabasePath : public forms::Form {
    Q_OBJECT
public:
    frmChangeDatabasePath();
    ~frmChangeDatabasePath() override;

    QLineEdit* txtPath;
    QPushButton* cmdChange;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    // "Error No. : " with the number, a CR and the description.
    void showError(long number, const QString& description) override;

protected:
    void Form_Load() override;

private:
    void cmdChange_Click();
    void cmdSave_Click();
    void txtPath_KeyDown(int& KeyCode, int Shift);
    void checkFolder();
    void lockPath();

    std::unique_ptr<dao::Recordset> rsPath;
};

} // namespace palvo
