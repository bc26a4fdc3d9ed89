#pragma once

// The item sets: named lists of stock items, each with a default quantity
// and rate, listed and searched by name, created, changed and deleted.

#include "common/StoredRecord.h"
#include "platform/forms/Form.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
}
namespace forms {
class ListView;
}

class frmDefaultBillSundry : public forms::Form {
    Q_OBJECT
public:
    frmDefaultBillSundry();

    QGroupBox* fraDefaultSetting;
    QLineEdit* txtSettingName;
    QComboBox* cboItemName;
    QLineEdit* txtQty;
    QLineEdit* txtRate;
    controls::DrawnButton* cmdAddItem;
    forms::ListView* lv2;
    QLineEdit* txtSearch;
    forms::ListView* lv1;
    controls::DrawnButton* cmdNew;
    controls::DrawnButton* cmdDelete;
    controls::DrawnButton* cmdClose;
    QLineEdit* txtSettingID;

    int EditedItemIndex = 0;   // the lv2 row being edited, from 1; 0 for none

    void cmdNew_Click();
    void cmdAddItem_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void LoadSet(double SettingID);
    void FillSetList();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ClearSetEntry();
    // Back to idle, the list of sets read again: after a delete, and when the
    // set shown was found gone.
    void backToIdle();
    void fillItemList();
    void chooseItem();
    void editItemLine();
    void removeItemLine();
    void loadSelectedSet();

    StoredRecord read_;   // the loaded set's rows, as read
};

} // namespace palvo
