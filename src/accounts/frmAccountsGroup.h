#pragma once

// The account groups: groups of the user's own added under the predefined
// ones, any group renamed (the new name reaches its accounts and the groups
// under it), and groups deleted when nothing stands on them.

#include "common/StoredRecord.h"
#include "platform/forms/Form.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
class ZeroDave;
}
namespace forms {
class CheckBox;
}

class frmAccountsGroup : public forms::Form {
    Q_OBJECT
public:
    frmAccountsGroup();

    controls::DrawnButton* cmdClose;
    QGroupBox* fraInformation;
    QLineEdit* txtAccountsGroupName;
    forms::CheckBox* chkPrimaryGroup;
    QComboBox* cboUnderGroup;
    controls::ZeroDave* lv1;
    controls::DrawnButton* cmdAdd;
    controls::DrawnButton* cmdDelete;
    QLineEdit* txtAccountsGroupID;

    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void lv1_DblClick();
    void chkPrimaryGroup_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void FillGroupList();
    void ShowGroup(double id);
    void WriteGroupFields(bool adding);
    void fillUnderGroups(double leaveOut);
    void txtAccountsGroupName_Enter();
    void backToIdle();
    void resetColours();
    bool parentAllowed(dao::Database& db, double group, double parent);

    // The group shown as stored when the window read it: an update over
    // another desk's change or deletion is caught.
    StoredRecord read_;
};

} // namespace palvo
