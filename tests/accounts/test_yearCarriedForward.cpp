// Saves that change an opening balance of a year already carried forward
// change its closing balances as a voucher does: each says that the next
// year's openings no longer follow, as a voucher's save does. A save that
// leaves every opening as it was says nothing.

#include "AccountMastersFixture.h"

#include "accounts/frmAccountBook.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmOpeningBalances.h"
#include "common/modVoucherModify.h"
#include "grid/ZeroDave.h"
#include "platform/forms/ComboBox.h"

#include <QLineEdit>

#include <functional>

namespace palvo::test {
namespace {

class YearCarriedForward : public AccountMastersTest {
protected:
    // The cast is unchecked, so `T` has to be the class registered under `name`. Each call makes a
    // new window and nothing here unloads it.
    template <class T>
    T* fresh(const char* name)
    {
        auto* w = static_cast<T*>(forms::newForm(QString::fromLatin1(name)));
        w->Show();
        showActive(w);
        settle();
        return w;
    }

    // A new account of Sundry Debtors with the opening `opBal` Dr.
    void addAccount(const QString& name, const QString& opBal)
    {
        auto* w = fresh<frmAccounts>("frmAccounts");
        // The same button is clicked twice: this click starts a new entry, and the one after the
        // fields are filled saves it.
        w->cmdAdd_Click();
        w->txtAccountName->setText(name);
        // The group is found by its id, 16, so its place in the list doesn't matter.
        forms::setListIndex(w->cboAccountsGroupName, FindComboIndexById(w->cboAccountsGroupName, 16));
        w->txtOPBal->setText(opBal);
        w->cmdAdd_Click();
    }

    // Account `id` loaded, its opening and city as given, updated.
    void updateAccount(double id, const QString& opBal, const char* dc, const QString& city)
    {
        auto* w = fresh<frmAccounts>("frmAccounts");
        // The account is loaded before the fields are set, or loading would overwrite them. It
        // also makes the one click below an update of this account instead of a new entry.
        w->ModifyFields(id);
        w->txtOPBal->setText(opBal);
        // "D" picks the first entry of the list, and other text picks the second.
        forms::setListIndex(w->cboDC, QLatin1String(dc) == QLatin1String("D") ? 0 : 1);
        w->cboCity->setEditText(city);
        w->cmdAdd_Click();
    }
};

// The cases run in order on one database, and some build on others. The fourth sets account 103 to
// 250 Cr with the city Kochi; the sixth gives 250 Cr again with only the city changed to Kottayam,
// so it must stay silent. Moved ahead of the fourth, it could change the opening itself.
TEST_F(YearCarriedForward, ASaveThatChangesAnOpeningBalanceSaysTheNextYearsOpeningsNoLongerFollow)
{
    // The year is carried forward before any case runs, and `next` is what a warning is matched
    // against below.
    const QString next = carriedForward(false);
    const struct {
        const char* save;
        bool asks;      // a question answered Yes comes first
        QString told;   // the window's own message after the save
        // True when the save alters an opening balance. A zero moved from one side to the other is
        // still zero, so account 106 expects no warning.
        bool warns;
        std::function<void()> run;
    } cases[] = {
        {"the opening balance editor", false, QStringLiteral("Opening Balances Updated Successfully"), true,
         [&] {
             auto* w = openShown<frmOpeningBalances>("frmOpeningBalances");
             // The row is found by the account id in column 6, compared as a number, and its
             // amount in column 4 is replaced.
             for (int r = 0; r < w->Grid->Rows(); ++r)
                 if (vb::Val(w->Grid->CellText(r, 6)) == 101)
                     w->Grid->setCellText(r, 4, QStringLiteral("1000"));
             click(w->cmdSave);
             settle();
             w->Unload();
         }},
        {"a new account with an opening balance", false, QStringLiteral("New Account has been Added."), true,
         [&] { addAccount(QStringLiteral("Joseph Mathew"), QStringLiteral("1500")); }},
        {"a new account without one", false, QStringLiteral("New Account has been Added."), false,
         [&] { addAccount(QStringLiteral("Mary Joseph"), QString()); }},
        {"an account whose opening balance changes", false, QStringLiteral("Account updated"), true,
         [&] { updateAccount(103, QStringLiteral("250"), "C", QStringLiteral("Kochi")); }},
        {"an account whose zero opening turns to the other side", false, QStringLiteral("Account updated"), false,
         [&] { updateAccount(106, QStringLiteral("0"), "C", QStringLiteral("Kochi")); }},
        {"an account whose opening stays", false, QStringLiteral("Account updated"), false,
         [&] { updateAccount(103, QStringLiteral("250"), "C", QStringLiteral("Kottayam")); }},
        {"an import of accounts with opening balances", true, QStringLiteral("1 of 1 records successfully fetched"), true,
         [&] {
             auto* w = fresh<frmAccountBook>("frmAccountBook");
             w->cmdImport->click();
             settle();
             w->txtChallanDBPath->setText(sys::ProgramFolder() + QStringLiteral("/Account Data Import.xlsx"));
             // One record is asked for, which is why the message expected above reads "1 of 1".
             w->txtNoOfRecords->setText(QStringLiteral("1"));
             w->cmdImportData_Click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save);
        boxes.clear();
        // Answers are queued in the order the boxes must appear: question, warning, then the
        // window's own message. The import queues all three, while a new account without an
        // opening queues only the last.
        if (c.asks)
            boxes.answer(vb::vbYes);
        if (c.warns)
            boxes.answer(vb::vbOK);
        boxes.answer(c.told, vb::vbOK);
        c.run();
        settle();
        // No answer may be left over, since that would mean an expected box never came. It stops
        // the test because later cases rely on the saves before them.
        ASSERT_EQ(boxes.pending(), 0) << boxes.messages().join('|').toStdString();
        const QList<ShownBox>& shown = boxes.boxes();
        // The warning's answer was queued without its text, so the boxes shown are searched here.
        // Silent cases are searched too.
        const bool warned = std::any_of(shown.begin(), shown.end(), [&](const ShownBox& b) { return isCarriedForwardWarning(b, next); });
        EXPECT_EQ(warned, c.warns) << boxes.messages().join('|').toStdString();
    }
    // Shows that the silent sixth case did save: its city replaced the Kochi written by the
    // fourth.
    EXPECT_EQ(text(QStringLiteral("Select City From Account Where AccountID = 103")), QStringLiteral("Kottayam"));
}

} // namespace
} // namespace palvo::test
