#pragma once

// The login window: choosing an organisation's user, then typing the
// password. Its load makes the weekday backup, lists the users and brings
// both databases of the organisation to the current structure; the backup
// runs on a thread of its own while the user picks a name and types, the
// upgrades once it is made, and Login waits for both.

#include "platform/forms/Form.h"
#include "platform/forms/ListView.h"

#include <QHash>
#include <QIcon>

#include "platform/sys/Files.h"

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace palvo {

namespace forms {
class CheckBox;
}
namespace dao {
class Recordset;
}
namespace desks {
class Claim;
}
class clsHuffman;
class WeekdayBackup;

class frmLogin : public forms::Form {
    Q_OBJECT
public:
    frmLogin();
    ~frmLogin() override;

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
    // Today's backup while it is made: what it does and how far.
    QWidget* bgBackup;
    QLabel* lblBackupProgress;
    QProgressBar* barBackupProgress;

    // False while the load's backup, and the upgrades after it, are still
    // to end; loadFinished() is signalled once they have.
    bool LoadFinished() const { return loadFinished_; }

signals:
    void loadFinished();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void showError(long number, const QString& description) override;

private:
    void LoadUserList();
    void ShowPasswordStep();
    void ShowUserStep();
    bool MakeWeekdayBackup();
    bool MayOpenOrganisation();
    // The end of the load, once the backup has ended: its boxes, then the
    // upgrades of both databases. Waits for the backup when it still runs.
    void FinishLoad(bool offerFirstUser = true);
    void UpgradeDatabases();
    // Whether the organisation database in the folder is still the file the
    // load checked and upgraded; the load's check, upgrade and user list
    // again when it is not. False when the check refused (the window is
    // closed then).
    void NoteCheckedBooks();
    bool SameBooksAsChecked() const;
    bool CheckBooksAgain();
    // The user's row when the typed name and password match one.
    std::unique_ptr<dao::Recordset> MatchingUser();
    void ShowBackupProgress();
    // False, having said which desk, while another desk's whole-file work
    // claims the organisation.
    bool NotClaimedElsewhere(const QString& folder);
    // An organisation without users would be locked out: offer its first user.
    void OfferFirstUser();

    void cmdNext_Click();
    void cmdLogin_Click();
    void cmdCancel_Click();

    clsHuffman* huffman_ = nullptr;
    // Held from the load to the end of Login: other desks' whole-file work
    // waits for this one (a restore does not replace the books it checks).
    std::unique_ptr<desks::Claim> opening_;
    std::unique_ptr<WeekdayBackup> backup_;
    QTimer* timerBackup = nullptr;
    QString folder_;
    sys::FileId checked_;   // the books the load checked and upgraded
    bool finishing_ = false;
    bool loadFinished_ = false;
};

} // namespace palvo
