// On a generated organisation with every voucher kind, over several periods:
// the day book's totals equal the debit and credit sums of modAccounts over
// every account, and each cum-cash-book day opens and closes at the cash
// account's balances, its cash grand totals equal.

#include "BooksFixture.h"
#include "GeneratedVouchers.h"

#include "books/frmDayBookDetailed.h"
#include "books/frmDayBookTotal.h"
#include "common/FormatValue.h"
#include "common/modAccounts.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"

#include <QLineEdit>


namespace palvo::test::books {
namespace {

class BooksAgree : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        db().Execute(QStringLiteral("Update Account Set OpBal = 2500, DC = 'D' Where AccountID = 1"));
        VoucherWriter w = write();
        writeGeneratedVouchers(db(), w);
    }

    static qint64 paiseOf(const QString& shown) { return qRound64(ReadAmount(shown) * 100); }
    static qint64 paiseOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? 0 : qRound64(vb::CDbl(v) * 100); }
};

TEST_F(BooksAgree, DayBookTotalsEqualTheDebitsAndCreditsOfEveryAccount)
{
    auto* w = openWindow<frmDayBookTotal>(QStringLiteral("frmDayBookTotal"));
    const struct {
        QDateTime from, to;
    } periods[] = {{day(2024, 5, 1), day(2024, 5, 21)}, {day(2024, 5, 3), day(2024, 5, 3)}, {day(2024, 5, 5), day(2024, 5, 12)}};
    std::vector<double> accounts;
    for (auto rs = db().OpenRecordset(QStringLiteral("Select AccountID From Account")); !rs->Eof(); rs->MoveNext())
        accounts.push_back(vb::CDbl(rs->Fields(0).Value()));
    for (const auto& p : periods) {
        w->dtpFromDate->setValue(p.from);
        w->dtpToDate->setValue(p.to);
        w->cmdOK->click();
        qint64 debit = 0, credit = 0;
        for (double a : accounts) {
            debit += paiseOf(GetDebitBetween(a, p.from, p.to));
            credit += paiseOf(GetCreditBetween(a, p.from, p.to));
        }
        EXPECT_GT(w->lv1->ListItemsCount(), 0);
        EXPECT_EQ(paiseOf(w->txtTotalDr->text()), debit) << p.from.toString().toStdString();
        EXPECT_EQ(paiseOf(w->txtTotalCr->text()), credit);
        EXPECT_EQ(debit, credit);
    }
}

TEST_F(BooksAgree, EachCashBookDayOpensAndClosesAtTheCashBalances)
{
    auto* w = openWindow<frmDayBookDetailed>(QStringLiteral("frmDayBookDetailed"));
    w->dtpFromDate->setValue(day(2024, 5, 1));
    w->dtpToDate->setValue(day(2024, 5, 21));
    w->chkDailySummary->setValue(0);
    w->cmdOK->click();
    int days = 0;
    QDateTime current;
    for (int r = 0; r < w->lv1->ListItemsCount(); ++r) {
        const QString left = w->lv1->text(r, 1), right = w->lv1->text(r, 6);
        if (left.startsWith(QLatin1String("Date:  "))) {
            current = vb::MakeDate(QDate::fromString(left.mid(7), QStringLiteral("dd-MM-yyyy")));
            ++days;
        }
        const auto shown = [&](int column) { return paiseOf(w->lv1->text(r, column)); };
        if (left == QLatin1String("Opening Balance")) {
            EXPECT_EQ(shown(3), paiseOf(GetBalanceBefore(1, current)));
        }
        if (right == QLatin1String("Opening Balance")) {
            EXPECT_EQ(-shown(8), paiseOf(GetBalanceBefore(1, current)));
        }
        if (right == QLatin1String("Closing Balance")) {
            EXPECT_EQ(shown(8), paiseOf(GetBalanceAsOn(1, current)));
        }
        if (left == QLatin1String("Closing Balance")) {
            EXPECT_EQ(-shown(3), paiseOf(GetBalanceAsOn(1, current)));
        }
        if (w->lv1->text(r, 2) == QLatin1String("Grand Total")) {
            EXPECT_EQ(shown(3), shown(8)) << current.toString().toStdString();
            EXPECT_EQ(w->lv1->text(r, 4), w->lv1->text(r - 3, 4));   // the amount columns carry postings only
        }
    }
    EXPECT_GE(days, 15);
}

} // namespace
} // namespace palvo::test::books
