#pragma once

// The users window: adds users, looks one up by name to change or delete it,
// under the position rules (a user who is not "SUPER USER" gives no one that
// position and changes or deletes only users of his own position) and keeps
// at least one user.

#include "common/StoredRecord.h"
#include "platform/dao/Database.h"
#include "platform/forms/Form.h"

#include <QVariant>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace palvo {

class frmUsers : public forms::Form {
    Q_OBJECT
public:
    frmUsers();

    QGroupBox* fraUser;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QComboBox* cboPosition;
    QLineEdit* txtUserID;   // outside the visible area
    QPushButton* cmdNew;
    QPushButton* cmdUpdate;
    QPushButton* cmdDelete;
    QPushButton* cmdClose;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void showError(long number, const QString& description) override;

private:
    struct UserRow {
        QVariant UserID;
        QVariant UserName;
        QVariant UserPosition;
    };

    void ReadUsers();
    void ClearTextBoxes();
    // Fills the position list; false when it stays empty.
    bool FillPositions();
    void AddUserRow();
    void ShowUserForChange(const UserRow& user);
    // The user of that identifier shown for change, as the list read now has
    // him: false when he is not there.
    bool LoadUser(double id);
    void UpdateUserRow();
    // Back to the idle state after a save, update, delete or cancel.
    void EndEditing();
    bool NameExists(const QString& name);

    void cmdNew_Click();
    void NewUser();
    void SaveUser();
    void CancelNewUser();
    void cmdUpdate_Click();
    void SearchUser();
    void UpdateUser();
    void cmdDelete_Click();
    bool mayDeleteLoggedInElsewhere(const QString& name);

    std::vector<UserRow> users_;   // every row of Users, for Search
    dao::ChangeStamp usersStamp_;  // the file as they were read
    QString loadedUserName_;       // the user Search loaded
    StoredRecord read_;            // his row, as Search read it
    bool newUser_ = false;
};

} // namespace palvo
