#pragma once

// The captions of up to ten additional fields of items, sales and purchases.

#include "platform/forms/Form.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;

namespace palvo {

namespace controls {
class DrawnButton;
}

class frmAdditional : public forms::Form {
    Q_OBJECT
public:
    frmAdditional();

    QComboBox* cboMasterType;
    QComboBox* cboNoOfFields;
    QList<QLineEdit*> txtOT;   // txtOT1 ... txtOT10
    QList<QLabel*> lblF;       // lblF1 ... lblF10
    controls::DrawnButton* cmdUpdate;
    controls::DrawnButton* cmdClose;

    void cboMasterType_Click();
    void cboNoOfFields_Click();
    void cmdUpdate_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // What Apply may write: the number of fields and each caption, loaded
    // from the type's row or changed by the user since.
    bool numberKnown_ = false;
    QList<bool> captionsKnown_ = QList<bool>(10, false);
};

} // namespace palvo
