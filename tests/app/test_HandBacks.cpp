// Every window that takes an account back from the account master (F3 on
// one of its lists), with every window registered as the program has them:
// the account added there is chosen once, on the return; a later choice of
// the user is what later activations keep, through a tab change and back.

#include "ProgramFixture.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmPayment.h"
#include "common/Connections.h"
#include "common/Session.h"
#include "common/ShowError.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/vb/vb.h"
#include "shell/MdiMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace palvo::test {
namespace {

// Runs each window in a table through one round trip: focus an account list, press F3, add an
// account in the master, return, and expect the list to show it. It then picks another row,
// switches to a different window and back, and expects that pick to remain. The fixture supplies
// scripted answers to message boxes, queued before the click that needs them. All cases run in one
// test body, so each ends by unloading its windows and clearing the script.
class HandBacks : public ProgramTest {
protected:
    ScriptedDialogs boxes;
    // Declared after boxes because it holds a reference to it: members are built in this order and
    // destroyed in reverse.
    ScopedDialogs installBoxes{boxes};

    // Closes a list the focus dropped.
    static void closePopup()
    {
        // Closing one popup can leave another active, so this repeats until Qt reports none.
        while (QWidget* p = QApplication::activePopupWidget())
            p->close();
        settle();
    }

    static forms::Form* opened(const char* name)
    {
        forms::Form* w = forms::openForm(QString::fromLatin1(name));
        settle();
        return w;
    }
};

TEST_F(HandBacks, EveryWindowTakesTheAccountAddedOnceAndKeepsTheUsersChoiceAfter)
{
    const struct {
        const char* window;
        std::function<forms::Form*()> open;
        const char* list;
    } cases[] = {
        {"giving, on account of", [] { return opened("frmGiving"); }, "cboAccountName"},
        {"giving, payment mode", [] { return opened("frmGiving"); }, "cboAccountName1"},
        {"pledge", [] { return opened("frmPledge"); }, "cboAccountName"},
        {"payment voucher",
         [] {
             // Set before opening, so the value is already in place while the window loads.
             session().MenuEntryType = QStringLiteral("Payment");
             auto* w = static_cast<frmPayment*>(opened("frmPayment"));
             if (w)
                 w->lblHeader->setText(QStringLiteral("PAYMENT"));
             return w;
         },
         "cboAccountName"},
        {"quick receipt, party",
         [] {
             session().MenuEntryType = QStringLiteral("Quick Receipt");
             return opened("frmQuickPayment");
         },
         "cboAccountName"},
        {"quick receipt, cash or bank",
         [] {
             session().MenuEntryType = QStringLiteral("Quick Receipt");
             return opened("frmQuickPayment");
         },
         "cboAccountName1"},
        {"bank entry, party", [] { return opened("frmBankEntry"); }, "cboAccountName"},
        {"purchase, party", [] { return opened("frmPurchase"); }, "cboAccountName"},
        {"charge heads",
         [] {
             // The cast is unchecked, so the name must match the type; a null result stays null
             // and is caught below.
             auto* w = static_cast<frmBillSundry*>(opened("frmBillSundry"));
             if (w)
                 click(w->cmdNew);   // the head's fields open
             return w;
         },
         "cboAccountName"},
    };
    // Runs on across the cases, giving Harvest Fund 1 to Harvest Fund 9, so a name left by an
    // earlier case cannot satisfy a later check.
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        forms::Form* w = c.open();
        ASSERT_TRUE(w && w->isLoaded());
        showActive(w);
        settle();
        auto* list = control<QComboBox>(w, QString::fromLatin1(c.list));
        ASSERT_TRUE(list);
        list->setFocus(Qt::OtherFocusReason);
        settle();
        // An open popup would receive the key in place of the list, so it is closed before F3.
        closePopup();
        pressKey(Qt::Key_F3);
        settle();
        const auto masters = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts"));
        ASSERT_EQ(masters.size(), 1);
        auto* m = static_cast<frmAccounts*>(masters.front());
        const QString name = QStringLiteral("Harvest Fund %1").arg(++added);
        m->txtAccountName->setText(name);
        boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK);
        click(m->cmdAdd);
        settle();
        // The test never closes the master itself; adding the account must unload it.
        ASSERT_FALSE(m->isLoaded());
        showActive(w);
        settle();
        closePopup();
        EXPECT_EQ(list->currentText(), name);

        // The user's own choice stays through a tab change and back.
        const int other = list->currentIndex() == 0 ? 1 : 0;
        // With the new account at row 0 the other row is 1, otherwise it is 0; two rows are needed
        // for both to exist.
        ASSERT_GT(list->count(), 1);
        const QString chosen = list->itemText(other);
        chooseComboItem(list, chosen);
        closePopup();
        forms::Form* elsewhere = opened("frmStdNarration");
        ASSERT_TRUE(elsewhere);
        showActive(elsewhere);
        settle();
        showActive(w);
        settle();
        closePopup();
        EXPECT_EQ(list->currentText(), chosen);
        // findText gives -1 for a missing name, so this catches the added account dropping out of
        // the list.
        EXPECT_EQ(list->findText(name) >= 0, true);
        unloadAllWindows();
        settle();
        // Zero pending shows the confirmation box really appeared; a failure here does not stop
        // the loop, hence the clear that follows.
        EXPECT_EQ(boxes.pending(), 0);
        boxes.clear();
    }
}

} // namespace
} // namespace palvo::test
