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

namespace palvo::test {
namespace {

using MenuRoad = OnMainWindow<VoucherTest>;

TEST_F(MenuRoad, TheSixCommandsShowTheOneEntryWindowUnderTheirKind)
{
    const struct {
        const char* menu;
        const char* header;
        const char* side;
    } commands[] = {{"mnuPayment", "PAYMENT", "D"},       {"mnuReceipt", "RECEIPT", "C"},
                    {"mnuJournal", "JOURNAL", "D"},       {"mnuContra", "CONTRA", "D"},
                    {"mnuDebitNote", "DEBIT NOTE", "D"}, {"mnuCreditNote", "CREDIT NOTE", "C"}};
    frmPayment* first = nullptr;
    for (const auto& c : commands) {
        choose(QString::fromLatin1(c.menu));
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
        other->Unload();
        settle();
    }
}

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

} // namespace
} // namespace palvo::test
