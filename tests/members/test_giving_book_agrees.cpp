/*
 * Drives the giving window and the giving book through one period and compares the two sides in
 * whole paise. Twelve givings with varied dates, amounts, incomes and payment modes are saved in
 * May 2024, and one more is stored in June. The book is then run unfiltered, once per payment mode
 * and once per income account, with its total boxes set against the posting queries for the same
 * dates. Only one of the two filters is narrowed at a time.
 */
#include "members/GivingFixture.h"

#include "common/modAccounts.h"
#include "members/frmGivingBook.h"

#include <random>

namespace palvo::test::members {

namespace {

class GivingBookAgrees : public GivingTest {};

// Sums of doubles can differ in their last bits, so both overloads round to whole paise before
// comparing; a null total counts as 0.
double paise(const QVariant& v) { return std::round(vb::CDbl(vb::Nz(v, 0)) * 100); }
double paise(const QLineEdit* box) { return std::round(vb::Val(box->text()) * 100); }

} // namespace

// Givings saved through the giving window, then read in the giving book:
// its totals are what the books post for the same period.
TEST_F(GivingBookAgrees, TotalsEqualThePostingsOfEachPaymentModeAdvantageAndIncomeAccount)
{
    frmGiving* w = openGiving();
    // The fixed seed gives the same sequence on every run. The checks compare two totals, so they
    // do not depend on which amounts are drawn.
    std::mt19937 rng(7);
    const QStringList persons{QStringLiteral("Anil Kumar"), QStringLiteral("Beena Thomas"), QStringLiteral("Deepa Nair")};
    const QStringList incomes{QStringLiteral("Offertory"), QStringLiteral("Building Fund")};
    const QStringList modes{QStringLiteral("Cash"), QStringLiteral("State Bank")};
    for (int i = 0; i < 12; ++i) {
        // Days run from 3 to 22, so each giving falls inside the May period.
        typeDate(w, QStringLiteral("%1/5").arg(3 + int(rng() % 20)));
        const QString amount = QString::number(100 + int(rng() % 900)) + QStringLiteral(".") + QString::number(10 + int(rng() % 89));
        // Rounds 0, 3, 6 and 9 carry an advantage, so four of the twelve givings do.
        const QString advantage = i % 3 == 0 ? QStringLiteral("12.50") : QStringLiteral("0");
        fillGiving(w, persons[i % 3], amount, advantage, incomes[int(rng() % 2)], modes[int(rng() % 2)]);
        save(w);
    }
    w->Unload();
    settle();
    // One giving outside the period, which neither side counts.
    storedGiving(900, day(2024, 6, 2), 12, QStringLiteral("Anil Kumar"), 77);

    choose(QStringLiteral("mnuGivingBook"));
    auto* book = newest<frmGivingBook>();
    ASSERT_TRUE(book);
    const QDateTime from = day(2024, 5, 1), to = day(2024, 5, 31);
    book->dtpFromDate->setValue(from);
    book->dtpToDate->setValue(to);
    click(book->cmdOK);
    ASSERT_EQ(book->LV1->Rows(), 12 + 20);
    EXPECT_EQ(paise(book->txtV2), paise(GetDebitBetween(42, from, to)));

    for (const QString& mode : modes) {
        SCOPED_TRACE(mode.toStdString());
        pick(book->cboPaymentMode, mode);
        // Back to the first entry, so that the payment mode alone narrows the book.
        book->cboAccountName->setCurrentIndex(0);
        click(book->cmdOK);
        const double id = GetComboId(book->cboPaymentMode);
        EXPECT_EQ(paise(book->txtV1), paise(GetDebitBetween(id, from, to)));
    }
    // The loop above leaves State Bank picked; without this reset the income totals would cover
    // that mode only.
    book->cboPaymentMode->setCurrentIndex(0);
    for (const QString& income : incomes) {
        SCOPED_TRACE(income.toStdString());
        pick(book->cboAccountName, income);
        click(book->cmdOK);
        const double id = GetComboId(book->cboAccountName);
        // An income account is credited with both parts of a giving, so its postings match the two
        // totals together, while a payment mode is debited with the first alone.
        EXPECT_EQ(paise(book->txtV1) + paise(book->txtV2), paise(GetCreditBetween(id, from, to)));
    }
}

} // namespace palvo::test::members
