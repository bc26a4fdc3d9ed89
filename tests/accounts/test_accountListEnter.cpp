// Enter on the dropped account list of an entry window takes the highlighted
// account, as a double-click does: the box names it and the balance line
// shows its balance, in every entry window with an account list.

#include "VoucherFixture.h"

#include "accounts/frmBankEntry.h"
#include "accounts/frmPayment.h"
#include "accounts/frmPaymentModify.h"
#include "accounts/frmPurchase.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/modVoucher.h"
#include "common/modOpeners.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace palvo::test {
namespace {

class AccountListEnter : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        Books b = books();
        b.account(130, QStringLiteral("Sunday Collection"), 27, 250.0, QStringLiteral("C"));
        b.account(131, QStringLiteral("காணிக்கை"), 17, 40.0, QStringLiteral("C"));
    }
    void TearDown() override
    {
        unloadAllWindows();
        settle();
        VoucherTest::TearDown();
    }
    static forms::Form* lastOpen(const char* name)
    {
        return forms::FormRegistry::instance().loadedForms(QString::fromLatin1(name)).back();
    }
};

TEST_F(AccountListEnter, EnterOnTheListTakesTheHighlightedAccount)
{
    const QString tamil = QStringLiteral("காணி");
    const struct {
        const char* window;
        std::function<forms::Form*()> open;
        const char* list;
        const char* balanceLabel;
        QString typed;
        const char* chosen;
        const char* balance;
    } cases[] = {
        {"payment",
         [] {
             auto* w = static_cast<frmPayment*>(forms::newForm(QStringLiteral("frmPayment")));
             w->Load();
             w->lblHeader->setText(QStringLiteral("RECEIPT"));
             w->Show();
             showActive(w);
             pressKey(w->cboDC, Qt::Key_Return);   // on to the account list, dropped
             return w;
         },
         "cboAccountName", "lblBalance", tamil, "காணிக்கை", "(Cur. Bal. = Rs. 40.00 Cr.)"},
        {"quick receipt, party",
         [] { return openDayEntryWindow<frmQuickPayment>("frmQuickPayment", QStringLiteral("QUICK RECEIPT")); },
         "cboAccountName", "lblBalance", QStringLiteral("Sunday Coll"), "Sunday Collection", "(Cur. Bal. = Rs. 250.00 Cr.)"},
        {"quick receipt, cash or bank",
         [] { return openDayEntryWindow<frmQuickPayment>("frmQuickPayment", QStringLiteral("QUICK RECEIPT")); },
         "cboAccountName1", "lblBalance1", QStringLiteral("Petty"), "Petty Cash", "(Cur. Bal. = Rs. 0.00 Dr.)"},
        {"purchase, party",
         [] {
             forms::openForm(QStringLiteral("frmPurchase"));
             settle();
             return lastOpen("frmPurchase");
         },
         "cboAccountName", "lblOPBal", tamil, "காணிக்கை", "(Bal. = Rs. 40.00 Cr.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        forms::Form* w = c.open();
        settle();
        auto* list = control<QComboBox>(w, QString::fromLatin1(c.list));
        if (keyTarget() != list->view())
            list->setFocus(Qt::OtherFocusReason);   // the list drops as it takes the focus
        settle();
        ASSERT_TRUE(list->view()->isVisible());
        typeText(c.typed);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(list->currentText(), QString::fromUtf8(c.chosen));
        EXPECT_EQ(control<QLabel>(w, QString::fromLatin1(c.balanceLabel))->text(), QString::fromUtf8(c.balance));
        w->Unload();
        settle();
    }
}

// A narration box with standard narrations listed drops its list as it
// takes the focus, and still takes the keys typed into it; a text typed or
// loaded stays through Enter: a standard narration enters only when the user
// picks one with the arrow keys and Enter.
TEST_F(AccountListEnter, ANarrationBoxTakesTheKeysTypedAndKeepsWhatItHolds)
{
    const QString standard = QStringLiteral("Sunday offertory, 9.30 am Holy Mass");
    int id = 0;
    for (const char* entry : {"Receipt", "Cheque / Draft / RTGS Received"})
        db().Execute(QStringLiteral("Insert Into StdNarration (StdNarrationID, StdNarrationName, Entry) Values (?, ?, ?)"),
                     {++id, standard, QString::fromLatin1(entry)});
    const struct {
        const char* window;
        std::function<QComboBox*()> open;
        bool enterAddsALine;   // the voucher's Enter in the box adds its line
    } cases[] = {
        {"quick receipt",
         [] { return openDayEntryWindow<frmQuickPayment>("frmQuickPayment", QStringLiteral("Quick Receipt"))->cboShortNarration; },
         false},
        {"bank entry",
         [] {
             auto* w = openDayEntryWindow<frmBankEntry>("frmBankEntry");
             forms::setListIndex(w->cboEntryType, w->cboEntryType->findText(QStringLiteral("Cheque / Draft / RTGS Received")));
             w->ShowEntryTypeFrames();   // as Enter in the kind list does
             return w->cboShortNarration;
         },
         false},
        {"receipt voucher",
         [] {
             auto* w = static_cast<frmPayment*>(forms::newForm(QStringLiteral("frmPayment")));
             w->Load();
             w->lblHeader->setText(QStringLiteral("RECEIPT"));
             w->Show();
             showActive(w);
             w->LoadShortNarrations();
             return w->cboShortNarration;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QComboBox* box = c.open();
        settle();
        ASSERT_EQ(box->findText(standard), 0);
        box->setEditText(QString());
        box->setFocus(Qt::OtherFocusReason);
        settle();
        ASSERT_TRUE(box->view()->isVisible());   // the list drops down
        typeText(QStringLiteral("Second collection for seminary"));
        EXPECT_EQ(box->currentText(), QStringLiteral("Second collection for seminary"));
        if (!c.enterAddsALine) {
            pressKey(Qt::Key_Return);
            settle();
            EXPECT_EQ(box->currentText(), QStringLiteral("Second collection for seminary"));
        }
        // A narration as a load puts it: the focus and Enter keep it.
        box->window()->setFocus();
        settle();
        box->setEditText(QStringLiteral("Hall rent, April"));
        box->setFocus(Qt::OtherFocusReason);
        settle();
        EXPECT_EQ(box->currentText(), QStringLiteral("Hall rent, April"));
        if (!c.enterAddsALine) {
            pressKey(Qt::Key_Return);
            settle();
            EXPECT_EQ(box->currentText(), QStringLiteral("Hall rent, April"));
            // Picked with the arrow keys and Enter, the standard one enters.
            box->setFocus(Qt::OtherFocusReason);
            settle();
            pressKey(Qt::Key_Down);
            pressKey(Qt::Key_Return);
            settle();
            EXPECT_EQ(box->currentText(), standard);
        }
        unloadAllWindows();
        settle();
    }
}

} // namespace
} // namespace palvo::test
