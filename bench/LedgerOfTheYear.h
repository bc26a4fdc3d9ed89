#pragma once

// The ledger window of one account of the generated organisation
// (GeneratedOrganisation.h) for its financial year, built as OK builds it.

#include "books/frmLedger2.h"
#include "platform/forms/DatePicker.h"

#include <QComboBox>
#include <QDate>

namespace palvo::bench {

inline frmLedger2* ledgerOfTheYear(double account)
{
    auto* w = new frmLedger2;
    w->Load();
    w->dtpFromDate->setValue(QDate(2024, 4, 1));
    w->dtpToDate->setValue(QDate(2025, 3, 31));
    for (int i = 0; i < w->cboAccountName->count(); ++i)
        if (w->cboAccountName->itemData(i).toDouble() == account)
            w->cboAccountName->setCurrentIndex(i);
    w->cmdOK_Click();
    return w;
}

} // namespace palvo::bench
