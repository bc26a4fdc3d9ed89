#pragma once

// The group windows ("GROUP DETAILS"): what an account group's tree holds,
// by the accounting queries' group tree. The details windows list balances
// as on a date, the opening windows the masters' opening balances; the
// "Accounts" windows one line an account, the "Primary" windows each group
// of the tree by name with its own accounts under it. Lines open ledgers,
// masters or the group's own window.

#include "common/modOpeners.h"
#include "platform/forms/Form.h"

#include <QDateTime>

#include <vector>

class QFrame;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
}

namespace forms {
class CheckBox;
class DatePicker;
class ListView;
} // namespace forms

class GroupWindow : public forms::Form, public BookWindow {
    Q_OBJECT
public:
    enum Kind { AccountsDetails, PrimaryDetails, AccountsOpening, PrimaryOpening };

    explicit GroupWindow(Kind kind);
    ~GroupWindow() override;

    Kind kind() const { return kind_; }
    bool isDetails() const { return kind_ == AccountsDetails || kind_ == PrimaryDetails; }
    bool isPrimary() const { return kind_ == PrimaryDetails || kind_ == PrimaryOpening; }

    QFrame* fraHidden;
    QLineEdit* txtAccountsGroupID;
    QLineEdit* txtAccountsGroupName;
    QLineEdit* txtDC = nullptr;                   // details windows
    forms::DatePicker* dtpToDate = nullptr;       // details windows
    forms::CheckBox* chkShowZero = nullptr;       // frmAccountsGroupOpening
    forms::ListView* lv1;
    QLineEdit* txtTotalDr;
    QLineEdit* txtTotalCr;
    QLineEdit* txtBalance;
    controls::DrawnButton* cmdOK;
    controls::DrawnButton* cmdPrint = nullptr;    // not frmPrimaryGroupOpening
    controls::DrawnButton* cmdClose;
    QWidget* picGrdClr = nullptr;

    // Rebuilds the list from the group, the date and the side; errors go to
    // the error box.
    void cmdOK_Click() override;
    void lv1_DblClick();
    void cmdPrint_Click();

    // The date of the last build (details windows).
    QDateTime builtDate() const { return builtDate_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void run();
    void listAccounts(const std::vector<double>& tree);
    void listGroups(const std::vector<double>& tree);
    void finishTotals(double debit, double credit);

    Kind kind_;
    QDateTime builtDate_;
};

class frmAccountsGroupDetails final : public GroupWindow {
    Q_OBJECT
public:
    frmAccountsGroupDetails() : GroupWindow(AccountsDetails) {}
};

class frmPrimaryGroupDetails final : public GroupWindow {
    Q_OBJECT
public:
    frmPrimaryGroupDetails() : GroupWindow(PrimaryDetails) {}
};

class frmAccountsGroupOpening final : public GroupWindow {
    Q_OBJECT
public:
    frmAccountsGroupOpening() : GroupWindow(AccountsOpening) {}
};

class frmPrimaryGroupOpening final : public GroupWindow {
    Q_OBJECT
public:
    frmPrimaryGroupOpening() : GroupWindow(PrimaryOpening) {}
};

} // namespace palvo
