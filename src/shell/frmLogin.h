#pragma once

// The login window: choosing an organisation's user, then typing the
// password. Its load makes the weekday backup, lists the users and brings
// both databases of the organisation to the current structure.

#include "platform/forms/Form.h"
#include "platform/forms/ListView.h"

#include <QHash>
#include <QIcon>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace palvo {

namespace forms {
class CheckBox;
}
class clsHuffman;

class frmLogin : public forms::Form {
    Q_OBJECT
public:
    frmLogin();

    // The key of the image a user's item carries: "admin" or "user".
    static QString imageKey(const forms::ListItem& item);

    QWidget* bgUserList;
    QWidget* bgUP;
    QLabel* imgL1Bg;
    QLabel* imgL2BG;
    forms::ListView* listUser;
    QPushButton* cmdNext;
    QPushButton* cmdCancel;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    forms::CheckBox* chkRemeberUserName;
    QPushButton* cmdBack;
    QPushButton* cmdLogin;
    QHash<QString, QIcon> imglistUser;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void showError(long number, const QString& description) override;

private:
    void LoadUserList();
    void ShowPasswordStep();
    void ShowUserStep();
    void MakeWeekdayBackup();
    bool MayOpenOrganisation();
    // False, having said which desk, while another desk's whole-file work
    // claims the organisation.
    bool NotClaimedElsewhere(const QString& folder);
    // An organisation without users would be locked out: offer its first user.
    void OfferFirstUser();

    void cmdNext_Click();
    void cmdLogin_Click();
    void cmdCancel_Click();

    clsHuffman* huffman_ = nullptr;
};

} // namespace palvo
