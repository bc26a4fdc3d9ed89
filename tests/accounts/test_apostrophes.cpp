// Names with an apostrophe typed key by key into the masters' boxes are
// stored as typed and found again.

#include "PurchaseFixture.h"

#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmDefaultBillSundry.h"
#include "accounts/frmStdNarration.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ListView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace palvo::test {
namespace {

using Apostrophes = PurchaseTest;

// Opens the window by its registered name and gives it as W. The name and W have to agree:
// dynamic_cast gives null for a window of another class, and the failure then prints the name. The
// window is made active and its waiting events are handled before the caller types into it.
template <class W>
W* shown(const char* name)
{
    auto* w = dynamic_cast<W*>(forms::openForm(QString::fromLatin1(name)));
    EXPECT_TRUE(w) << name;
    showActive(w);
    settle();
    return w;
}

TEST_F(Apostrophes, NamesAreStoredAndFoundAsTyped)
{
    // typeAndSave gets its text from the loop, so one string goes into the box, into the query's
    // parameter and into the expected row. The box field only names the case in the trace.
    const struct {
        const char* box;
        const char* typed;
        std::function<void(const QString&)> typeAndSave;
        const char* found;   // the statement finding the stored name by it
    } cases[] = {
        {"account name", "Mary D'Souza",
         [this](const QString& s) {
             auto* w = shown<frmAccounts>("frmAccounts");
             // The same handler runs twice: here before the fields are filled, and again once they
             // are, with the answer to the "has been Added" box already queued for that second
             // call.
             w->cmdAdd_Click();
             typeText(w->txtAccountName, s);
             // The group is chosen by its ID, 16, which FindComboIndexById turns into a list
             // position, so the order of the list does not matter.
             forms::setListIndex(w->cboAccountsGroupName, FindComboIndexById(w->cboAccountsGroupName, 16));
             boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK);
             w->cmdAdd_Click();
         },
         "Select AccountName From Account Where AccountName = ?"},
        {"account's address", "St Mary's Road",
         [this](const QString& s) {
             auto* w = shown<frmAccounts>("frmAccounts");
             w->cmdAdd_Click();
             // Only the address goes in key by key. The name is set directly and has no
             // apostrophe, so a failure here points at the address.
             w->txtAccountName->setText(QStringLiteral("Parish Hall"));
             typeText(w->txtAddress, s);
             forms::setListIndex(w->cboAccountsGroupName, FindComboIndexById(w->cboAccountsGroupName, 16));
             boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK);
             w->cmdAdd_Click();
         },
         "Select Address From Account Where Address = ?"},
        {"group name", "St Mary's Fund",
         [this](const QString& s) {
             auto* w = shown<frmAccountsGroup>("frmAccountsGroup");
             w->cmdAdd_Click();
             typeText(w->txtAccountsGroupName, s);
             forms::setListIndex(w->cboUnderGroup, FindComboIndexById(w->cboUnderGroup, 16));
             boxes.answer(QStringLiteral("New AccountsGroup has been Added."), vb::vbOK);
             w->cmdAdd_Click();
         },
         "Select AccountsGroupName From AccountsGroup Where AccountsGroupName = ?"},
        {"charge head", "Father's Day Cartage",
         [this](const QString& s) {
             auto* w = shown<frmBillSundry>("frmBillSundry");
             w->cmdNew->click();
             typeText(w->txtBillSundryName, s);
             w->optAdditive->setChecked(true);
             w->txtPercentage->setText(QStringLiteral("5"));
             forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Freight Inward")));
             boxes.answer(QStringLiteral("New BillSundry has been Added."), vb::vbOK);
             w->cmdNew->click();
         },
         "Select BillSundryName From BillSundry Where BillSundryName = ?"},
        {"standard narration", "Paid St Mary's choir",
         [this](const QString& s) {
             auto* w = shown<frmStdNarration>("frmStdNarration");
             // Nothing is pressed before typing in this window; a single cmdSave_Click stores the
             // narration.
             typeText(w->txtStdNarrationName, s);
             forms::setListIndex(w->cboEntry, w->cboEntry->findText(QStringLiteral("Payment")));
             boxes.answer(QStringLiteral("New StdNarration has been Added."), vb::vbOK);
             w->cmdSave_Click();
         },
         "Select StdNarrationName From StdNarration Where StdNarrationName = ?"},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        SCOPED_TRACE(c.box);
        c.typeAndSave(typed);
        settle();
        // The statement gives back the column it searches, so "Mary D'Souza" must come back as a
        // list of exactly that one name. A dropped or doubled apostrophe would give an empty list,
        // and a name stored twice a list of two.
        EXPECT_EQ(rows(QString::fromLatin1(c.found), {typed}), QStringList{typed});
        unloadAllWindows();
        settle();
    }

    // A search box takes the apostrophe into its pattern and finds the set.
    db().Execute(QStringLiteral("Insert Into Setting (SettingID, SettingName, ON1, OT1, ON2, ON3, SerialOrder)"
                                " Values (7, 'St Mary''s Kit', 1, 'Rice', 1, 40, 1)"));
    // The two apostrophes in the insert above are SQL's way of writing one inside a literal, so
    // the stored name is St Mary's Kit. The search types only the first part of it.
    auto* sets = shown<frmDefaultBillSundry>("frmDefaultBillSundry");
    typeText(sets->txtSearch, QStringLiteral("St Mary's"));
    settle();
    // The count is asserted, not just expected, because the next line reads item 1, which is there
    // only if the search found the set.
    ASSERT_EQ(sets->lv1->ListItemsCount(), 1);
    EXPECT_EQ(sets->lv1->ListItems(1).SubItems(1), QStringLiteral("St Mary's Kit"));
}

} // namespace
} // namespace palvo::test
