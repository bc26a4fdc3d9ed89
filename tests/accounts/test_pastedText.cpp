// What the user pastes into the masters and the entry windows passes the
// rules of what is typed: one line, the box's key filter, the column's size.

#include "AccountMastersFixture.h"
#include "PaymentAtAmount.h"

#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmPayment.h"
#include "common/modVoucherModify.h"
#include "platform/forms/ComboBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace palvo::test {
namespace {

using PastedText = AccountMastersTest;

TEST_F(PastedText, AnAccountTakesAPastedNameOnOneLineAndNoPastedMinus)
{
    auto* w = openShown<frmAccounts>("frmAccounts");
    w->cmdAdd_Click();
    pasteText(w->txtAccountName, QStringLiteral("Ram Traders\r\nAnd Sons"));
    EXPECT_EQ(w->txtAccountName->text(), QStringLiteral("Ram Traders And Sons"));
    forms::setListIndex(w->cboAccountsGroupName, FindComboIndexById(w->cboAccountsGroupName, 16));
    pasteText(w->txtOPBal, QStringLiteral("-250"));
    EXPECT_EQ(w->txtOPBal->text(), QString());   // as typing "-" is refused
    pasteText(w->txtOPBal, QStringLiteral("250"));
    pasteText(w->txtAddress, QString(10000, u'a'));
    boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK);
    w->cmdAdd_Click();

    auto rs = db().OpenRecordset(QStringLiteral("Select OpBal, Address From Account Where AccountName = ?"),
                                 {QStringLiteral("Ram Traders And Sons")});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(vb::CDbl(rs->Fields("OpBal").Value()), 250);
    EXPECT_EQ(rs->Fields("Address").Value().toString(), QString(250, u'a'));
}

TEST_F(PastedText, APaymentsAmountRefusesAPastedMinus)
{
    frmPayment* w = paymentAtAmount(QStringLiteral("Stationery"));
    ASSERT_EQ(keyTarget(), w->txtAmount);
    const struct { const char* pasted; const char* shown; } cases[] = {
        {"-100", ""}, {"1,500", "1500"}, {"1e3", ""}, {"100\t", ""}, {"100.50", "100.50"},
    };
    for (const auto& c : cases) {
        w->txtAmount->clear();
        hideTip();
        pasteText(w->txtAmount, QLatin1String(c.pasted));
        EXPECT_EQ(w->txtAmount->text(), QLatin1String(c.shown)) << c.pasted;
        // A refused paste says why at the box.
        EXPECT_EQ(shownTip().startsWith(QLatin1String("Not pasted:")), !*c.shown) << c.pasted;
    }
    w->txtAmount->clear();
    commitText(w->txtAmount, QStringLiteral("-100"));
    EXPECT_EQ(w->txtAmount->text(), QString());
}

// A group's name box holds no more than its column.
TEST_F(PastedText, AGroupNameTakesNoMoreThanItsColumn)
{
    auto* w = openShown<frmAccountsGroup>("frmAccountsGroup");
    w->cmdAdd_Click();
    pasteText(w->txtAccountsGroupName, QString(10000, u'x'));
    EXPECT_EQ(w->txtAccountsGroupName->text(), QString(255, u'x'));
}

} // namespace
} // namespace palvo::test
