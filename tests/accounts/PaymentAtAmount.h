#pragma once

// A new payment voucher walked by the keyboard to the amount of its first
// line, as a user reaches it: the date typed, the number passed, the side
// and the account chosen.

#include "accounts/frmPayment.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormRegistry.h"
#include "support/WindowTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace palvo::test {

inline frmPayment* paymentAtAmount(const QString& account)
{
    auto* w = static_cast<frmPayment*>(forms::newForm(QStringLiteral("frmPayment")));
    w->Load();
    w->lblHeader->setText(QStringLiteral("PAYMENT"));
    w->Show();
    showActive(w);
    typeText(w->txtDate, QStringLiteral("15/5\r"));
    settle();
    pressKey(Qt::Key_Return);   // past the number
    settle();
    focus(w->cboDC);
    forms::setListIndex(w->cboDC, 0);
    pressKey(Qt::Key_Return);
    settle();
    chooseComboItem(w->cboAccountName, account);
    pressKey(Qt::Key_Return);
    settle();
    return w;
}

} // namespace palvo::test
