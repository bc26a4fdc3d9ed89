#pragma once

// The first-user window of a new organisation: creates its first user, of
// the position "SUPER USER", and hands over to the login window.

#include "platform/forms/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace palvo {

class frmSuperUser : public forms::Form {
    Q_OBJECT
public:
    frmSuperUser();

    QGroupBox* Frame1;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QLineEdit* txtUserID;   // outside the visible area
    QPushButton* cmdAdd;
    QPushButton* cmdClose;

protected:
    void Form_Load() override;
    void showError(long number, const QString& description) override;

private:
    void ClearTextBoxes();
    void AddSuperUserRow();
    void cmdAdd_Click();
    void cmdClose_Click();
};

} // namespace palvo
