// The voucher registers: one window class per kind by its header caption,
// reached from the Account Books items, searched live.

#include "BooksFixture.h"

#include "books/frmPaymentRegister.h"
#include "controls/button/DrawnButton.h"

#include <QComboBox>
#include <QLineEdit>

namespace palvo::test::books {
namespace {

// Checks the voucher registers that share the class frmPaymentRegister, where the header caption
// alone decides which kind of voucher a window lists. The fixture writes six vouchers of three
// kinds over the same few accounts, so a register that mixed up the kinds would show it. The tests
// open windows from the menu or directly, set the period, run the register by OK or by typing, and
// compare the VoucherIDs or the cells listed.
class Registers : public BooksTest {
protected:
    // Four payments, one receipt and one cash payment. Payment 1 and the receipt share the number
    // 12, payment 2 has 120 and payment 4 has none. In voucher 2 the Repairs posting has an empty
    // short narration and the Cash posting has its own, while the other postings are given none.
    void SetUp() override
    {
        BooksTest::SetUp();
        VoucherWriter w = write();
        w.voucher(1, day(2024, 5, 1), QStringLiteral("Payment"), {{106, "Rent", "D", 100}, {1, "Cash", "C", 100}},
                  QStringLiteral("May rent"), 12.0);
        w.voucher(2, day(2024, 5, 2), QStringLiteral("Payment"),
                  {{107, "Repairs", "D", 40, QString()}, {1, "Cash", "C", 40, QStringLiteral("Roof")}}, QStringLiteral("Roof work"), 120.0);
        w.voucher(3, day(2024, 5, 3), QStringLiteral("Payment"), {{106, "Rent", "D", 2500}, {109, "Bank", "C", 2500}},
                  QStringLiteral("June rent"), 1.0);
        w.voucher(4, day(2024, 5, 3), QStringLiteral("Payment"), {{108, "O'Brien", "D", 5}, {1, "Cash", "C", 5}}, QString(), vb::Null());
        w.voucher(5, day(2024, 5, 2), QStringLiteral("Receipt"), {{1, "Cash", "D", 70}, {106, "Rent", "C", 70}}, QStringLiteral("Refund"), 12.0);
        w.voucher(6, day(2024, 5, 2), QStringLiteral("Cash Payment"), {{106, "Rent", "D", 8}, {1, "Cash", "C", 8}}, QString(), 30.0);
    }

    // Opens one register directly, with the header that selects its kind, and sets the period to
    // May 2024. The caller still has to run it.
    frmPaymentRegister* open(const QString& header)
    {
        auto* w = openWindow<frmPaymentRegister>(QStringLiteral("frmPaymentRegister"), header);
        w->dtpFromDate->setValue(day(2024, 5, 1));
        w->dtpToDate->setValue(day(2024, 5, 31));
        return w;
    }

    // The VoucherIDs in listed order, with neighbouring rows of one voucher taken as one: rows 1,
    // 1, 2, 2 give 1, 2. A voucher whose lines were split by another would appear twice and fail
    // the comparison.
    static QList<double> vouchers(frmPaymentRegister* w)
    {
        QList<double> ids;
        for (int r = 0; r < w->lv1->ListItemsCount(); ++r)
            if (ids.isEmpty() || ids.back() != w->lv1->text(r, 0).toDouble())
                ids << w->lv1->text(r, 0).toDouble();
        return ids;
    }
};

TEST_F(Registers, TwoMenuItemsGiveTwoWindowsEachOfItsKind)
{
    openMain();
    choose(QStringLiteral("mnuAB(7)"));
    choose(QStringLiteral("mnuAB(8)"));
    const auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPaymentRegister"));
    // The second menu item must open a window of its own and not reuse the first, although both
    // have the same form name.
    ASSERT_EQ(open.size(), 2);
    auto* payments = dynamic_cast<frmPaymentRegister*>(open[0]);
    auto* receipts = dynamic_cast<frmPaymentRegister*>(open[1]);
    EXPECT_EQ(payments->lblHeader->text(), QStringLiteral("PAYMENT REGISTER"));
    EXPECT_EQ(receipts->lblHeader->text(), QStringLiteral("RECEIPT REGISTER"));
    for (auto* w : {payments, receipts}) {
        w->dtpFromDate->setValue(day(2024, 5, 1));
        w->dtpToDate->setValue(day(2024, 5, 31));
        w->cmdOK->click();
    }
    EXPECT_EQ(vouchers(payments), (QList<double>{1, 2, 3, 4}));
    EXPECT_EQ(vouchers(receipts), (QList<double>{5}));
    // The credit line comes before the debit line, though the voucher was written debit first.
    // Date and type stand on the first line only, the narration on both.
    EXPECT_EQ(cells(receipts->lv1, {1, 2, 4, 5, 6, 7}),
              (QList<QStringList>{{"02-05-2024", "Rcpt", "Rent", "", "70.00", "Refund"}, {"", "", "Cash", "70.00", "", "Refund"}}));
    EXPECT_EQ(receipts->txtTotalDr->text(), QStringLiteral("70.00"));
}

TEST_F(Registers, CaptionsMapToTheirTransactionTypes)
{
    const struct {
        const char* caption;
        const char* type;
    } cases[] = {{"QUICK PAYMENT REGISTER", "Quick Payment"}, {"QUICK RECEIPT REGISTER", "Quick Receipt"},
                 {"PAYMENT REGISTER", "Payment"},             {"RECEIPT REGISTER", "Receipt"},
                 {"JOURNAL REGISTER", "Journal"},             {"CONTRA REGISTER", "Contra"},
                 {"DEBIT NOTE REGISTER", "Debit Note"},       {"CREDIT NOTE REGISTER", "Credit Note"},
                 {"CASH PAYMENT REGISTER", "Cash Payment"},   {"CASH RECEIPT REGISTER", "Cash Receipt"},
                 {"COMBINED PAYMENT REGISTER", "Combined Payment"}, {"COMBINED RECEIPT REGISTER", "Combined Receipt"},
                 {"Payment Register", ""}};
    // The match is exact to the letter case: "Payment Register" gives no type at all.
    for (const auto& c : cases)
        EXPECT_EQ(frmPaymentRegister::registerType(QLatin1String(c.caption)), QLatin1String(c.type)) << c.caption;
    // The caption is read at every run.
    auto* w = open(QStringLiteral("CASH PAYMENT REGISTER"));
    w->cmdOK->click();
    EXPECT_EQ(vouchers(w), (QList<double>{6}));
    // Changing the caption of the open window changes what the next run lists. The fixture has no
    // journal, so the list empties and both totals return to 0.00.
    w->lblHeader->setText(QStringLiteral("JOURNAL REGISTER"));
    w->cmdOK->click();
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtTotalCr->text(), QStringLiteral("0.00"));
}

TEST_F(Registers, EachKeystrokeRunsTheSearch)
{
    auto* w = open(QStringLiteral("PAYMENT REGISTER"));
    // Field 0 searches the accounts, 1 the narration and 2 the number. Account and narration match
    // from the start of the text, and a star stands for any run of characters. Condition 1 keeps
    // amounts above the one given: Rent over 1000 leaves voucher 3 with 2500 and drops voucher 1
    // with 100. Condition 2 keeps those below it: of 100, 40 and 2500 only the 40 of voucher 2 is
    // under 50.
    const struct {
        int field;
        const char* text;
        int condition;
        const char* amount;
        QList<double> vouchers;
    } cases[] = {
        {0, "Re", 0, "", {1, 2, 3}},
        {0, "O'B", 0, "", {4}},
        {0, "R*s", 0, "", {2}},
        {0, "Rent", 1, "1000", {3}},
        {1, "May", 0, "", {1}},
        {1, "*rent", 0, "", {1, 3}},
        {2, "", 0, "", {1, 2, 3}},       // every voucher that has a number
        {2, "12", 0, "", {1}},           // exactly 12, not 120
        {2, "1*", 0, "", {1, 2, 3}},
        {2, "1*", 2, "50", {2}},         // with an amount condition on a posting of the voucher
    };
    for (const auto& c : cases) {
        // Field, condition and amount are set before the text, so that the run started by the last
        // keystroke sees all of them.
        w->cboSearch->setCurrentIndex(c.field);
        w->cboSearch2->setCurrentIndex(c.condition);
        w->txtSearch2->setText(QString::fromUtf8(c.amount));
        w->txtSearch->clear();
        // Typing runs the register; no OK is pressed.
        typeText(w->txtSearch, QString::fromUtf8(c.text));
        // An empty text sends no keystroke that could run the register, so OK has to do it.
        if (c.field == 2 && QByteArray(c.text).isEmpty())
            w->cmdOK->click();
        EXPECT_EQ(vouchers(w), c.vouchers) << c.field << " " << c.text;
    }
}

TEST_F(Registers, TheNarrationColumnShowsAPostingsOwnShortNarrationElseTheVouchers)
{
    auto* w = open(QStringLiteral("PAYMENT REGISTER"));
    w->cmdOK->click();
    EXPECT_EQ(w->lv1->lines()->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Long Narration"));
    // Voucher 2 shows the rule. Cash has its own "Roof", and the empty text of Repairs also counts
    // as its own, so "Roof work" appears on neither line. In vouchers 1 and 3 both postings fall
    // back to the voucher's narration.
    EXPECT_EQ(cells(w->lv1, {0, 4, 7}),
              (QList<QStringList>{{"1", "Cash", "May rent"},
                                  {"1", "Rent", "May rent"},
                                  {"2", "Cash", "Roof"},
                                  {"2", "Repairs", ""},   // empty but not Null
                                  {"3", "Bank", "June rent"},
                                  {"3", "Rent", "June rent"},
                                  {"4", "Cash", ""},
                                  {"4", "O'Brien", ""}}));
}

} // namespace
} // namespace palvo::test::books
