#pragma once

// A small task window built the way every window of the program is: named
// controls, one procedure per event, each logging itself so that tests can
// read the order in which they ran.

#include "platform/forms/CheckBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace palvo::test {

class frmSample : public forms::Form {
    Q_OBJECT
public:
    frmSample();

    QStringList events;   // "txtName_KeyDown 65" ...
    bool cancelUnload = false;
    int loads = 0;
    int activations = 0;

    QLineEdit* txtName;
    QLineEdit* txtCode;
    QLineEdit* txtAmount;
    QComboBox* cboGroup;
    forms::CheckBox* chkActive;
    forms::DatePicker* dtpDate;
    forms::ListView* LV1;
    QPushButton* cmdSave;
    QPushButton* cmdDelete;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;
    void Form_QueryUnload(bool& Cancel) override;
    void Form_Unload() override;

private:
    void txtCode_KeyDown(int& KeyCode, int Shift);
    void txtCode_KeyPress(int& KeyAscii);
    void cmdSave_Click();
    void cmdDelete_Click();
    void log(const QString& event) { events.append(event); }
    void logHooks(QWidget* control, const QString& name);
};

} // namespace palvo::test
