#pragma once

// The interest chooser: four buttons, each showing the one shared window of
// its kind (separate from the windows the menu opens anew).

#include "platform/forms/Form.h"

class QPushButton;

namespace palvo {

class frmInterest : public forms::Form {
    Q_OBJECT
public:
    frmInterest();

    QPushButton* cmdSimpleInterest;
    QPushButton* cmdOnBalance;
    QPushButton* cmdCumulative;
    QPushButton* cmdBillWiseInterest;
    QPushButton* cmdClose;

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

// Shows the shared instance of an interest window: loaded on first use,
// brought forward while open, loaded afresh after it was closed.
forms::Form* showSharedInterestWindow(const QString& formName);

} // namespace palvo
