// The account masters' saves whose write another desk keeps out: each
// window is left as it stood before the click, nothing is stored, and the
// same click stores once that desk lets go.

#include "AccountMastersFixture.h"

#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmStdNarration.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "support/FailedStore.h"
#include "support/OtherDesk.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>

namespace palvo::test {
namespace {

// Holds a second desk next to the usual fixture, so that the test can have a master's write kept
// out and then let through.
class FailedMasterStores : public AccountMastersTest {
protected:
    // Optional because the desk must be built after the base SetUp and be gone before the base
    // TearDown; a plain member would be built too early and destroyed too late.
    std::optional<ReadAtAnotherDesk> desk;
    void SetUp() override
    {
        AccountMastersTest::SetUp();
        desk.emplace();
        // Let go at once, so the direct insert and the opening of the windows in the test meet no
        // hold. The desk is handed to expectFailedStoreLeavesWindow.
        desk->letGo();
    }
    void TearDown() override
    {
        // Dropped first, so that the base fixture is not taken down while the other desk still
        // exists.
        desk.reset();
        AccountMastersTest::TearDown();
    }
    // Table and condition go into the SQL as written, so pass literals there and bind other values
    // through params, one for each question mark.
    long rows(const QString& table, const QString& where, const QVariantList& params = {})
    {
        return long(vb::CDbl(cell(QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ") + where, params)));
    }
};

TEST_F(FailedMasterStores, AMasterSaveWhoseWriteFailsLeavesTheWindowAsItWas)
{
    // Returns the form as newForm gives it, so the caller's cast must name the same class as the
    // string. The settle lets the window finish opening before anything is typed.
    const auto fresh = [](const char* name) {
        auto* w = forms::newForm(QString::fromLatin1(name));
        w->Show();
        settle();
        return w;
    };
    // Declared outside the table because the callbacks capture them by reference: the opening
    // callback sets the pointer that the click callback later uses. Two entries share account, so
    // an entry must be finished before the next one opens its window.
    frmStdNarration* narration = nullptr;
    frmAccountsGroup* group = nullptr;
    frmAccounts* account = nullptr;
    const double joseph = 500;
    db().Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC,"
                                " CreditLimit, Tag) Values (?, 'Joseph Mathew', 16, 'Sundry Debtors', 10, 'D', 0, 'Y')"),
                 {joseph});
    // An entry gives a label, the callback that opens and fills the window, the click that saves,
    // the test that the row is stored, and the answer to the box a successful save shows. The four
    // conditions look for different names, so a row stored by an earlier entry cannot satisfy a
    // later one.
    const FailedStore stores[] = {
        {"a narration added",
         [&] {
             narration = static_cast<frmStdNarration*>(fresh("frmStdNarration"));
             typeText(narration->txtStdNarrationName, QStringLiteral("Paid for flowers"));
             return narration;
         },
         [&] { click(narration->cmdSave); },
         [&] { return rows(QStringLiteral("StdNarration"), QStringLiteral("StdNarrationName = 'Paid for flowers'")) == 1; },
         [&] { boxes.answer(QStringLiteral("New StdNarration has been Added."), vb::vbOK); }},
        {"a group added",
         [&] {
             group = static_cast<frmAccountsGroup*>(fresh("frmAccountsGroup"));
             // This click starts a new entry; the same button then saves it, which is the click
             // under test.
             click(group->cmdAdd);
             typeText(group->txtAccountsGroupName, QStringLiteral("Choir Fund"));
             forms::setListIndex(group->cboUnderGroup, FindComboIndexById(group->cboUnderGroup, 16));
             return group;
         },
         [&] { click(group->cmdAdd); },
         [&] { return rows(QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupName = 'Choir Fund'")) == 1; },
         [&] { boxes.answer(QStringLiteral("New AccountsGroup has been Added."), vb::vbOK); }},
        // The empty amount boxes stay empty.
        {"an account added",
         [&] {
             account = static_cast<frmAccounts*>(fresh("frmAccounts"));
             click(account->cmdAdd);
             typeText(account->txtAccountName, QStringLiteral("Mary Thomas"));
             click(account->txtAddress);   // the name left: the print name takes it
             forms::setListIndex(account->cboAccountsGroupName, FindComboIndexById(account->cboAccountsGroupName, 16));
             return account;
         },
         [&] { click(account->cmdAdd); },
         [&] { return rows(QStringLiteral("Account"), QStringLiteral("AccountName = 'Mary Thomas' And OpBal = 0")) == 1; },
         [&] { boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK); }},
        {"an account changed",
         [&] {
             account = static_cast<frmAccounts*>(fresh("frmAccounts"));
             // Loads the account inserted above, so that the save is an update and not an insert.
             account->ModifyFields(joseph);
             replaceText(account->txtAccountName, QStringLiteral("Joseph Mathews"), true);
             return account;
         },
         [&] { click(account->cmdAdd); },
         [&] { return rows(QStringLiteral("Account"), QStringLiteral("AccountName = 'Joseph Mathews'")) == 1; },
         [&] { boxes.answer(QStringLiteral("Account updated"), vb::vbOK); }},
    };
    // One desk serves the whole table, so the entries run strictly one after another.
    for (const FailedStore& s : stores)
        expectFailedStoreLeavesWindow(s, *desk, boxes);
}

} // namespace
} // namespace palvo::test
