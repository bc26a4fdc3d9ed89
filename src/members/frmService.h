#pragma once

// The services, schools and activities of the three events: a name under
// an event, listed with two searches, added, changed and deleted.

#include "common/StoredRecord.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLineEdit;

namespace palvo::controls {
class DrawnButton;
class ZeroDave;
}

namespace palvo {

class frmService : public forms::Form {
    Q_OBJECT
public:
    frmService();

    // Loads one service for change.
    void ModifyFields(double ServiceID);

    QComboBox* cboEventName;
    QLineEdit *txtServiceName, *txtSearch, *txtSearch1, *txtServiceID;
    controls::DrawnButton *cmdSave, *cmdDelete, *cmdClose;
    controls::ZeroDave* LV1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void showError(long number, const QString& description) override;

private:
    void SetupServiceColumns();
    void ListServices();
    void ClearServiceFields();
    // Ready for a new service, every service listed as stored.
    void newService();
    void ResetFieldColours();
    void DeleteService(double ServiceID);
    void cmdSave_Click();
    void LV1_Choose();
    StoredRecord read_;
};

} // namespace palvo
