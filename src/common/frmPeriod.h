#pragma once

// The working period dialog "Select Date Range": the From and To dates that
// every window takes as its default dates. It stores both when the To date
// is left, and closes.

#include "platform/forms/DatePicker.h"
#include "platform/forms/Form.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include "controls/button/DrawnButton.h"

namespace palvo {

class frmPeriod : public forms::Form {
    Q_OBJECT
public:
    frmPeriod();

    controls::DrawnButton* cmdClose;
    QFrame* Frame2;
    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label8;
    QLineEdit* txtFromDate;
    QLineEdit* txtDate;
    forms::DatePicker* dtpFromDate;
    forms::DatePicker* dtpToDate;

    void showError(long number, const QString& description) override;
    // The fixed size: the window has no layout to tell its child window.
    QSize sizeHint() const override;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void dateBox_GotFocus(QLineEdit* box);
    void txtFromDate_LostFocus();
    void dtpFromDate_LostFocus();
    void txtDate_LostFocus();
    void dtpToDate_LostFocus();
    void cmdClose_Click();
    // Stores both working dates and closes.
    void storePeriod();

    bool closing_ = false;
};

} // namespace palvo
