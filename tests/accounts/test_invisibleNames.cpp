// Names that show as nothing: a name box that refuses an empty name refuses
// one made only of blanks and characters that take no room (other spaces,
// zero-width characters, joiners, direction marks), as the user pastes it.

#include "PurchaseFixture.h"

#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmBillSundry.h"
#include "common/dbModule.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

namespace palvo::test {
namespace {

using InvisibleNames = PurchaseTest;

// Checks that a name which shows as nothing is treated as empty, first in the text functions and
// then in three windows with a name box. Both tests run through this list, so an entry added here
// is tried in NameText and in each window. In the windows the name is pasted and saved; the
// refusal must appear and the row count must stay the same. Windows and boxes are cleared after
// each name, so that no case sees what the one before left behind.
const char16_t* const NothingNames[] = {
    u"   ",                  // blanks
    u"\u200B\u200B\u200B",   // zero-width spaces
    u"\u00A0\u00A0\u00A0",   // no-break spaces
    u"\u3000\u2003\t",       // wide spaces, a tab
    u"\u200D\u200C\u2060",   // joiners
    u"\u200E\u200F\uFEFF",   // direction marks, byte order mark
};

TEST_F(InvisibleNames, NameTextTrimsWhatShowsAsNothing)
{
    for (const char16_t* name : NothingNames)
        EXPECT_EQ(NameText(QString::fromUtf16(name)), QString()) << QString::fromUtf16(name).toStdString();
    // Only the ends are trimmed; the space between the two words stays.
    EXPECT_EQ(NameText(QString::fromUtf16(u"\u200B\u00A0Joseph Mathew \u200E")), QStringLiteral("Joseph Mathew"));
    // A joiner after a virama shapes the letter (an old-style Malayalam
    // chillu) and stays; one at the start shapes nothing.
    EXPECT_EQ(NameText(QString::fromUtf16(u"\u200D\u0D05\u0D35\u0D28\u0D4D\u200D ")),
              QString::fromUtf16(u"\u0D05\u0D35\u0D28\u0D4D\u200D"));
    // ProperCase drops the same characters at the ends and also raises the first letter of each
    // word.
    EXPECT_EQ(ProperCase(QString::fromUtf16(u" rose villa\u00A0\u200B")), QStringLiteral("Rose Villa"));
}

TEST_F(InvisibleNames, EveryNameBoxRefusesANameOfNothing)
{
    // One window under test: a label for failure messages, the text of its refusal, a count of its
    // table, and the steps that paste a name and try to save.
    struct NameBox {
        const char* name;
        const char* refusal;
        const char* countSql;
        std::function<void(const QString& name)> pasteAndSave;
    };
    const QList<NameBox> cases = {
        {"account master", "Fill up Account Name", "Select Count(*) From Account",
         [](const QString& name) {
             auto* w = static_cast<frmAccounts*>(forms::newForm(QStringLiteral("frmAccounts")));
             w->Show();
             showActive(w);
             w->cmdAdd_Click();
             pasteText(w->txtAccountName, name);
             // The group is filled in so that the name is the one thing left to refuse.
             forms::setListIndex(w->cboAccountsGroupName, FindComboIndexById(w->cboAccountsGroupName, 16));
             w->cmdAdd_Click();
             settle();
         }},
        {"accounts group", "Fill up AccountsGroup Name", "Select Count(*) From AccountsGroup",
         [](const QString& name) {
             auto* w = dynamic_cast<frmAccountsGroup*>(forms::openForm(QStringLiteral("frmAccountsGroup")));
             showActive(w);
             w->cmdAdd_Click();
             pasteText(w->txtAccountsGroupName, name);
             forms::setListIndex(w->cboUnderGroup, FindComboIndexById(w->cboUnderGroup, 16));
             w->cmdAdd_Click();
             settle();
         }},
        {"charge head", "Fill up Bill Sundry Name", "Select Count(*) From BillSundry",
         [](const QString& name) {
             auto* w = dynamic_cast<frmBillSundry*>(forms::openForm(QStringLiteral("frmBillSundry")));
             showActive(w);
             click(w->cmdNew);
             pasteText(w->txtBillSundryName, name);
             w->optAdditive->setChecked(true);
             forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Stationery")));
             click(w->cmdNew);
             settle();
         }},
    };
    for (const NameBox& b : cases)
        for (const char16_t* name : NothingNames) {
            const QString text = QString::fromUtf16(name);
            SCOPED_TRACE(std::string(b.name) + ", " + text.toStdString());
            // Queries afresh at each call, so the two counts really are from before and after the
            // attempt.
            const auto count = [&] { return vb::CDbl(db().OpenRecordset(QString::fromLatin1(b.countSql))->Fields(0).Value()); };
            const double before = count();
            boxes.answer(QLatin1String(b.refusal), vb::vbOK);
            b.pasteAndSave(text);
            // Nothing pending means that the refusal was shown, not merely that no row was added.
            EXPECT_EQ(boxes.pending(), 0);
            EXPECT_EQ(count(), before);
            unloadAllWindows();
            settle();
            boxes.clear();
        }
}

} // namespace
} // namespace palvo::test
