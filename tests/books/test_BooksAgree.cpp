// On a generated organisation with every voucher kind, over several periods:
// the day book's totals equal the debit and credit sums of modAccounts over
// every account, and each cum-cash-book day opens and closes at the cash
// account's balances, its cash grand totals equal; the filtered and plain
// day pages give the OK build's figures, and the cash account's own book sums
// to the cash account's postings day by day.

#include "BooksFixture.h"
#include "GeneratedVouchers.h"

#include "books/frmDayBookDetailed.h"
#include "books/frmDayBookTotal.h"
#include "common/FormatValue.h"
#include "common/modAccounts.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"

#include <QLineEdit>

#include <utility>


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
    static QString shown(qint64 paise) { return QString::number(double(paise) / 100.0, 'f', 2); }

    // Day pages with their balance rows dropped and the balances taken out of
    // the totals: what the OK build shows with "Show Cash Entries" unticked.
    static QList<QStringList> withoutBalances(QList<QStringList> rows)
    {
        QList<QStringList> out;
        qint64 opening[2] = {0, 0}, closing[2] = {0, 0};   // by side: Cash column 3, 8
        for (QStringList& r : rows) {
            const bool left = r[1].endsWith(QLatin1String(" Balance")), right = r[6].endsWith(QLatin1String(" Balance"));
            if (r[1].startsWith(QLatin1String("Date:"))) {
                opening[0] = opening[1] = closing[0] = closing[1] = 0;
            } else if (left || right) {
                qint64* into = (left ? r[1] : r[6]).startsWith(QLatin1String("Opening")) ? opening : closing;
                into[left ? 0 : 1] = paiseOf(r[left ? 3 : 8]);
                continue;
            } else if (r[2] == QLatin1String("Total:") || r[2] == QLatin1String("Grand Total")) {
                const bool grand = r[2] == QLatin1String("Grand Total");
                for (int side = 0; side < 2; ++side)
                    r[side ? 8 : 3] = shown(paiseOf(r[side ? 8 : 3]) - opening[side] - (grand ? closing[side] : 0));
            }
            out << r;
        }
        return out;
    }

    // Each page opens at the cash account's balance before its day and closes
    // at its balance as on the day; returns the pages' days.
    QList<QDateTime> checkPages(forms::ModelListView* lv, bool cashTotalsAgree)
    {
        QList<QDateTime> days;
        for (int r = 0; r < lv->ListItemsCount(); ++r) {
            const QString left = lv->text(r, 1), right = lv->text(r, 6);
            if (left.startsWith(QLatin1String("Date:  ")))
                days << vb::MakeDate(QDate::fromString(left.mid(7), QStringLiteral("dd-MM-yyyy")));
            if (days.isEmpty())
                continue;
            const QDateTime current = days.back();
            const auto amount = [&](int column) { return paiseOf(lv->text(r, column)); };
            if (left == QLatin1String("Opening Balance")) {
                EXPECT_EQ(amount(3), paiseOf(GetBalanceBefore(1, current)));
            }
            if (right == QLatin1String("Opening Balance")) {
                EXPECT_EQ(-amount(8), paiseOf(GetBalanceBefore(1, current)));
            }
            if (right == QLatin1String("Closing Balance")) {
                EXPECT_EQ(amount(8), paiseOf(GetBalanceAsOn(1, current)));
            }
            if (left == QLatin1String("Closing Balance")) {
                EXPECT_EQ(-amount(3), paiseOf(GetBalanceAsOn(1, current)));
            }
            if (cashTotalsAgree && lv->text(r, 2) == QLatin1String("Grand Total")) {
                EXPECT_EQ(amount(3), amount(8)) << current.toString().toStdString();
            }
        }
        return days;
    }

    frmDayBookDetailed* cumCashBook(const QDateTime& from, const QDateTime& to)
    {
        auto* w = openWindow<frmDayBookDetailed>(QStringLiteral("frmDayBookDetailed"));
        setBookPeriod(w, from, to);
        w->chkDailySummary->setValue(0);
        return w;
    }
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
    EXPECT_GE(checkPages(w->lv1, true).size(), 15);
    for (int r = 0; r < w->lv1->ListItemsCount(); ++r) {
        if (w->lv1->text(r, 2) == QLatin1String("Grand Total")) {
            EXPECT_EQ(w->lv1->text(r, 4), w->lv1->text(r - 3, 4));   // the amount columns carry postings only
        }
    }
}

TEST_F(BooksAgree, TheFilteredAndPlainDayPagesGiveTheOkBuildsFigures)
{
    const struct {
        QDateTime from, to;
    } periods[] = {{day(2024, 5, 1), day(2024, 5, 21)}, {day(2024, 5, 3), day(2024, 5, 3)}, {day(2024, 5, 5), day(2024, 5, 12)}};
    for (const auto& p : periods) {
        auto* w = cumCashBook(p.from, p.to);
        w->cmdOK->click();
        const QList<QStringList> ok = everything(w->lv1);
        ASSERT_GT(ok.size(), 0);
        w->BuildDayBookCumCashBookPlain();
        EXPECT_EQ(everything(w->lv1), ok);
        checkPages(w->lv1, true);
        // Each filter mode: ticked "Show Cash Entries" gives the OK build's
        // rows; unticked, those rows with the balances added.
        for (const auto& [cash, credit] : {std::pair{1, 1}, std::pair{1, 0}, std::pair{0, 1}, std::pair{0, 0}}) {
            w->chkCash->setValue(cash);
            w->chkCredit->setValue(credit);
            w->cmdOK->click();
            const QList<QStringList> mode = everything(w->lv1);
            w->BuildDayBookCumCashBookFiltered();
            const QList<QStringList> filtered = everything(w->lv1);
            EXPECT_EQ(cash ? filtered : withoutBalances(filtered), mode) << cash << credit;
            EXPECT_FALSE(checkPages(w->lv1, cash && credit).isEmpty());
        }
        w->Unload();
    }
}

TEST_F(BooksAgree, TheCashAccountBookSumsToTheCashPostingsOfEachDay)
{
    // Quick entries name their party on the voucher, as the quick window saves them.
    db().Execute(QStringLiteral("Update Voucher Set PartyName = 'Party' Where TransactionType In ('Quick Receipt', 'Quick Payment')"));
    auto* w = cumCashBook(day(2024, 5, 1), day(2024, 5, 21));
    w->BuildCashAccountDayBook();
    forms::ModelListView* lv = w->LV2;
    const QList<QDateTime> days = checkPages(lv, true);
    EXPECT_GE(days.size(), 15);
    // A page's lines: the rows between its opening row and its first rule.
    int page = -1;
    qint64 in = 0, out = 0;
    bool lines = false;
    for (int r = 0; r < lv->ListItemsCount(); ++r) {
        if (lv->text(r, 1).startsWith(QLatin1String("Date:  "))) {
            ++page;
            in = out = 0;
        } else if (lv->text(r, 1) == QLatin1String("Opening Balance") || lv->text(r, 6) == QLatin1String("Opening Balance")) {
            lines = true;
        } else if (lines && lv->text(r, 3) == QLatin1String("------------")) {
            lines = false;
            EXPECT_EQ(in, paiseOf(GetDebitBetween(1, days[page], days[page]))) << days[page].toString().toStdString();
            EXPECT_EQ(out, paiseOf(GetCreditBetween(1, days[page], days[page])));
        } else if (lines) {
            in += paiseOf(lv->text(r, 3));
            out += paiseOf(lv->text(r, 8));
        }
    }
    EXPECT_EQ(page + 1, days.size());
}

} // namespace
} // namespace palvo::test::books
