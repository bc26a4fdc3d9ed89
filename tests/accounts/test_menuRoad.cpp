// The roads to the voucher windows: the six Entries commands of the main
// window re-caption the one entry window; the voucher opener brings a stored
// voucher up in its modification window; the numbering command.

#include "VoucherFixture.h"

#include "accounts/frmPayment.h"
#include "accounts/frmPaymentModify.h"
#include "accounts/modVoucher.h"
#include "common/MainWindow.h"
#include "platform/forms/FormRegistry.h"
#include "shell/MdiMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include "platform/forms/ListView.h"
#include "platform/forms/ComboBox.h"
#include "controls/button/DrawnButton.h"

namespace palvo::test {
namespace {

using MenuRoad = OnMainWindow<VoucherTest>;

// Each command is chosen twice. The first choice must re-caption the window already open; the
// second comes after another form has been in front, so it also has to bring the entry window
// back, and only then is the debit or credit side read.
TEST_F(MenuRoad, TheSixCommandsShowTheOneEntryWindowUnderTheirKind)
{
    const struct {
        const char* menu;
        const char* header;
        const char* side;
    } commands[] = {{"mnuPayment", "PAYMENT", "D"},       {"mnuReceipt", "RECEIPT", "C"},
                    {"mnuJournal", "JOURNAL", "D"},       {"mnuContra", "CONTRA", "D"},
                    {"mnuDebitNote", "DEBIT NOTE", "D"}, {"mnuCreditNote", "CREDIT NOTE", "C"}};
    // Keeps the window the first command opened. Every later command must yield this same pointer,
    // so a window closed and opened anew fails as well as a second one beside it.
    frmPayment* first = nullptr;
    for (const auto& c : commands) {
        choose(QString::fromLatin1(c.menu));
        // Fatal, because the next line indexes the list of open windows and would read past an
        // empty one.
        ASSERT_EQ(open("frmPayment").size(), 1) << c.menu;
        auto* w = static_cast<frmPayment*>(open("frmPayment")[0]);
        if (!first)
            first = w;
        EXPECT_EQ(w, first);
        EXPECT_EQ(w->lblHeader->text(), QString::fromLatin1(c.header));
        EXPECT_EQ(main->activeForm(), w);
        // Another window between commands, so that the next one activates it again.
        first->txtDate->setFocus();
        forms::Form* other = forms::newForm(QStringLiteral("frmCompanyMaster"));
        other->Show();
        settle();
        choose(QString::fromLatin1(c.menu));
        EXPECT_EQ(w->cboDC->currentText(), QString::fromLatin1(c.side)) << c.menu;
        // The other form goes before the next command, so each round starts with the entry window
        // alone again.
        other->Unload();
        settle();
    }
}

// The identifier returned by the save is all the opener is given; kind, heading and lines must
// come from the stored rows. A Debit Note with one debit and one credit of 10 gives the heading
// DEBIT NOTE MODIFY and two list lines.
TEST_F(MenuRoad, AStoredVoucherOpensForChangeAndTheNumberingWindowOpens)
{
    VoucherEntry v;
    v.TransactionType = QStringLiteral("Debit Note");
    v.Date = day(2024, 8, 1);
    v.lines = {{101, QStringLiteral("D"), QStringLiteral("Ram Traders"), 10, QString()},
               {104, QStringLiteral("C"), QStringLiteral("Sales"), 10, QString()}};
    const double id = SaveVoucher(db(), v);
    OpenVoucherForModify(id);
    settle();
    ASSERT_EQ(open("frmPaymentModify").size(), 1);
    auto* w = static_cast<frmPaymentModify*>(open("frmPaymentModify")[0]);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("DEBIT NOTE MODIFY"));
    EXPECT_EQ(w->LVDr->ListItemsCount(), 2);

    // The Utilities menu is disabled in every state; its command still names the window.
    main->menuCommand(QStringLiteral("mnuVoucherNumbering"));
    settle();
    EXPECT_EQ(open("frmVoucherNumbering").size(), 1);
}

// The number is proposed while the window is a payment, and the window then becomes a receipt.
// Receipt 1 is already stored, so the proposed 1 is free among payments but taken among receipts,
// and the save must move to 2.
TEST_F(MenuRoad, AnEntryRelabelledToAnotherKindTakesThatKindsNumber)
{
    db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (1, 'Receipt', 1, ?)"),
                 {day(2024, 5, 1)});
    choose(QStringLiteral("mnuPayment"));
    ASSERT_EQ(open("frmPayment").size(), 1);
    auto* w = static_cast<frmPayment*>(open("frmPayment")[0]);
    focus(w->txtDate);
    typeText(QStringLiteral("15/5\r"));
    settle();
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("1"));   // the first payment
    addVoucherLineItem(w->LVDr, QStringLiteral("1"), QStringLiteral("D"), QStringLiteral("Cash"), QStringLiteral("50"), QString());
    addVoucherLineItem(w->LVDr, QStringLiteral("108"), QStringLiteral("C"), QStringLiteral("Donations"), QStringLiteral("50"), QString());
    // The lines were put straight into the list, so the totals are set by hand to agree with them,
    // 50 on each side.
    w->txtTotalDrAmount->setText(QStringLiteral("50"));
    w->txtTotalCrAmount->setText(QStringLiteral("50"));

    choose(QStringLiteral("mnuReceipt"));
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("RECEIPT"));
    // The save numbers it in the receipts' series and says so.
    boxes.answer(QStringLiteral("Receipt Transaction Saved\rSaved as No. 2 in place of No. 1"), vb::vbOK);
    click(w->cmdSave);
    settle();
    // The answer was queued before the click; nothing pending means the box with exactly that text
    // did come up.
    EXPECT_EQ(boxes.pending(), 0);
    // The receipt stored beforehand is still the one holder of number 1; a save that kept the
    // proposed number would make this 2.
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select Count(*) From Voucher Where TransactionType = 'Receipt' And VchNo = 1"))), 1);
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select Count(*) From Voucher Where TransactionType = 'Receipt' And VchNo = 2"))), 1);
}

} // namespace
} // namespace palvo::test
