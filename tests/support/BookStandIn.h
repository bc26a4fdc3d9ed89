#pragma once

// A ledger, cash book or group window of another issue: the controls the
// book openers fill before they press its OK. What its OK notes is the
// test's own.

#include "common/modOpeners.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Form.h"

#include <QComboBox>
#include <QLineEdit>

namespace palvo::test {

class BookStandIn : public forms::Form, public BookWindow {
public:
    explicit BookStandIn(const QString& header)
    {
        createHeader(header);
        cboAccountName = new QComboBox(this);
        cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
        txtAccountsGroupID = new QLineEdit(this);
        txtAccountsGroupID->setObjectName(QStringLiteral("txtAccountsGroupID"));
        txtDC = new QLineEdit(this);
        txtDC->setObjectName(QStringLiteral("txtDC"));
        dtpToDate = new forms::DatePicker(this);
        dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    }

    // The AccountID of the chosen account; -1 when none is chosen.
    double chosenAccount() const
    {
        const int i = forms::ListIndex(cboAccountName);
        return i >= 0 ? double(forms::ItemData(cboAccountName, i)) : -1;
    }

    QComboBox* cboAccountName;
    QLineEdit* txtAccountsGroupID;
    QLineEdit* txtDC;
    forms::DatePicker* dtpToDate;
};

} // namespace palvo::test
