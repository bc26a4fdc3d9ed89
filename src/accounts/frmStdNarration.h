#pragma once

// Standard narrations: ready-made narration texts kept for one kind of
// entry each, which the entry windows offer in their narration lists.

#include "common/StoredRecord.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
class ZeroDave;
}

class frmStdNarration : public forms::Form {
    Q_OBJECT
public:
    frmStdNarration();

    // The kinds of entry offered, in the list's order.
    static const QStringList& entryKinds();

    void ModifyFields(double vStdNarrationID);
    void cmdSave_Click();
    void DeleteNarration(double id);
    void LV1_DblClick();
    void FillNarrationList();

    QLineEdit* txtStdNarrationName;
    QComboBox* cboEntry;
    controls::DrawnButton* cmdSave;
    controls::ZeroDave* LV1;
    QLineEdit* txtSearch;
    controls::DrawnButton* cmdClose;
    controls::DrawnButton* cmdDelete;
    QLineEdit* txtSearch1;
    QLineEdit* txtStdNarrationID;

    void showError(long number, const QString& description) override;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ClearNarrationFields();
    void ResetNarrationColours();
    void finishSave();

    // The narration shown as stored when the window read it: an update over
    // another desk's change or deletion is caught.
    StoredRecord read_;
};

} // namespace palvo
