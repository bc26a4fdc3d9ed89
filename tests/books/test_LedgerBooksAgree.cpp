// On a generated organisation with every voucher kind (cash and bank debited
// together, discounted quick entries, givings, bank entries, notes), for
// every account and several periods: the ledger, the cash and bank book and
// the handy cash book open, run and close at the balances modAccounts gives,
// to the paisa; and a mapped organisation's ledger over both years.

#include "LedgerFixture.h"

#include "books/frmCashBook.h"
#include "books/frmHandyCashBook.h"
#include "books/frmLedger2.h"
#include "common/FormatValue.h"
#include "common/modAccounts.h"
#include "common/modMapped.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"

#include <QComboBox>
#include <QLineEdit>

#include <random>

namespace palvo::test::books {
namespace {

// The accounts through which the generated vouchers move money, and the ones the cash book test
// walks. The random index runs from 0 to 2, so a change in length must be matched in generate().
const double kCash[] = {1, 201, 208};

// Writes `count` vouchers from `first` on, dated from `start` over `days` days.
void generate(dao::Database& db, double first, int count, const QDateTime& start, int days, unsigned seed)
{
    // A fixed seed repeats the engine's sequence, but the distributions may turn it into other
    // numbers with another standard library. The tests therefore compare with computed balances
    // and not with fixed figures.
    std::mt19937 rng(seed);
    // Amounts are drawn as whole paise, 100 to 500000, and then divided, so each lies between 1.00
    // and 5,000.00 with at most two decimals.
    std::uniform_int_distribution<int> paise(100, 500000), cashOf(0, 2), kindOf(0, 9), dayOf(0, days - 1), partyOf(0, 1);
    const auto amount = [&] { return paise(rng) / 100.0; };
    const QString voucherSql = QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, LongNarration) Values (?, ?, ?, ?, ?)");
    const QString tranSql = QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount, ON2, ON3)"
                                           " Values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // All the vouchers go in under one transaction, and nothing is kept unless the Commit at the
    // end is reached.
    dao::Transaction tx(db);
    for (int i = 0; i < count; ++i) {
        const double id = first + i;
        const QDateTime date = start.addDays(dayOf(rng));
        // The second account always differs from the first: 201 when the first is account 1,
        // otherwise account 1. A contra or deposit can so never post both sides to the same
        // account.
        const double cash = kCash[cashOf(rng)], bank = cash == 1 ? 201 : 1;
        const double party = partyOf(rng) ? 203 : 209;
        QString kind;
        // One posting. on2 and on3 stay null except on the party's line of a quick entry, which
        // stores the net amount and the discount there.
        struct P {
            double account;
            const char* dc;
            double amount;
            QVariant on2 = vb::Null(), on3 = vb::Null();
        };
        std::vector<P> posts;
        // Five per cent of a, rounded to a whole paisa: 123.45 * 5 = 617.25, which rounds to 617
        // and gives 6.17.
        const double a = amount(), b = amount(), d = std::round(a * 5) / 100.0;
        switch (kindOf(rng)) {
        case 0:
            kind = QStringLiteral("Payment");
            posts = {{205, "D", a}, {206, "D", b}, {cash, "C", a + b}};
            break;
        case 1:
            kind = QStringLiteral("Receipt");
            posts = {{cash, "D", a}, {204, "C", a}};
            break;
        case 2:   // cash and bank together on one side
            kind = QStringLiteral("Journal");
            // Two postings stand against one credit, so the party's other side is not a single
            // account, and each of the two books sees only its own part of the voucher.
            posts = {{cash, "D", a}, {bank, "D", b}, {party, "C", a + b}};
            break;
        case 3:
            kind = QStringLiteral("Contra");
            posts = {{bank, "D", a}, {cash, "C", a}};
            break;
        case 4:
            kind = QStringLiteral("Quick Payment");
            // The party is debited in full while cash pays the net and account 207 takes the rest:
            // for 100.00 that is 95.00 + 5.00. The quick receipt below mirrors it.
            posts = {{party, "D", a, a - d, d}, {cash, "C", a - d}, {207, "C", d}};
            break;
        case 5:
            kind = QStringLiteral("Quick Receipt");
            posts = {{cash, "D", a - d}, {207, "D", d}, {party, "C", a, a - d, d}};
            break;
        case 6:   // a giving with an advantage
            kind = QStringLiteral("Giving");
            // Here the discount comes on top: the credit is a + d, so that the two debits and the
            // credit agree.
            posts = {{cash, "D", a}, {207, "D", d}, {210, "C", a + d}};
            break;
        case 7:
            kind = QStringLiteral("Deposit");
            posts = {{bank, "D", a}, {cash, "C", a}};
            break;
        case 8:
            kind = QStringLiteral("Debit Note");
            posts = {{party, "D", a}, {204, "C", a}};
            break;
        // Reached for 9, the one value of the draw without a case of its own.
        default:
            kind = QStringLiteral("Fees Receipt");
            posts = {{cash, "D", a}, {210, "C", a}};
        }
        db.Execute(voucherSql, {id, kind, id, date, QStringLiteral("Voucher %1").arg(id)});
        // The date and kind are repeated on each posting. Debits and credits of a voucher agree by
        // the way the cases are built; nothing here checks it.
        for (const P& p : posts)
            db.Execute(tranSql, {id, date, kind, p.account, QStringLiteral("Account %1").arg(p.account), QString::fromLatin1(p.dc),
                                 p.amount, p.on2, p.on3});
    }
    tx.Commit();
}

// Writes the same accounts into either database, so that the old and the new year can be matched
// by account number.
void chart(dao::Database& db)
{
    VoucherWriter w(db);
    const struct {
        double id;
        double group;
    } accounts[] = {{201, 12}, {208, 28}, {203, 16}, {209, 16}, {204, 27}, {210, 27}, {205, 25}, {206, 25}, {207, 27}};
    for (const auto& a : accounts)
        w.account(a.id, QStringLiteral("Account %1").arg(a.id), a.group);
    // Account 1 is only updated, not created, so it must already be in the database. Its debit
    // opening and the credit opening of 203 give the tests a start on either side.
    db.Execute(QStringLiteral("Update Account Set OpBal = 5000, DC = 'D' Where AccountID = 1"));
    db.Execute(QStringLiteral("Update Account Set OpBal = 1234.56, DC = 'C' Where AccountID = 203"));
}

// Whole paise let amounts be compared exactly, without the small errors that sums of doubles
// collect. Null or empty counts as zero.
qint64 paiseOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? 0 : qRound64(vb::CDbl(v) * 100); }
// "1,234.50 Dr." / "0.00 Cr." / "12.00" as signed paise.
qint64 signedPaise(const QString& shown)
{
    // The sign comes from the ending alone: "500.00 Cr." gives -50000, while "500.00 Dr." and a
    // plain "500.00" both give 50000.
    const qint64 p = qRound64(ReadAmount(shown) * 100);
    return shown.endsWith(QLatin1String(" Cr.")) ? -p : p;
}
qint64 cell(forms::ModelListView* lv, int r, int c) { return signedPaise(lv->text(r, c)); }
// Expects the day-month-year form used in the lists. Handy cash book headings need their prefix
// cut off first.
QDateTime dayOfText(const QString& t) { return vb::MakeDate(QDate::fromString(t, QStringLiteral("dd-MM-yyyy"))); }

class LedgerBooksAgree : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        chart(db());
        // 75 days from 1 April end on 14 June, the same span as the first period below, so that
        // period takes in all the generated vouchers.
        generate(db(), 1, 400, day(2024, 4, 1), 75, 11);
        // Reads the accounts back from the table instead of listing them, so any account the base
        // data brings is tested too.
        for (auto rs = db().OpenRecordset(QStringLiteral("Select AccountID From Account Order By AccountID")); !rs->Eof(); rs->MoveNext())
            accounts.push_back(vb::CDbl(rs->Fields(0).Value()));
    }
    std::vector<double> accounts;
    // The whole span, a stretch inside it with postings before and after, and a single day.
    const std::vector<std::pair<QDateTime, QDateTime>> periods = {
        {day(2024, 4, 1), day(2024, 6, 14)}, {day(2024, 4, 20), day(2024, 5, 10)}, {day(2024, 5, 5), day(2024, 5, 5)}};

    // Chooses by the id stored with the entry, not by its text. An id that is not in the list
    // leaves the previous choice standing.
    static void choose(QComboBox* c, double id)
    {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemData(i).toDouble() == id)
                c->setCurrentIndex(i);
    }

    // Each day's last running balance is the balance at the end of that day.
    void checkDays(forms::ModelListView* lv, int dateColumn, int balanceColumn, double account, bool carryDate)
    {
        QDateTime current;
        for (int r = 0; r < lv->ListItemsCount(); ++r) {
            // An empty date means the row belongs to the day above it, so the last date read stays
            // in force.
            if (!lv->text(r, dateColumn).isEmpty())
                current = dayOfText(lv->text(r, dateColumn));
            // A day ends at the end of the list or where the next row shows a different date. A
            // next row with an empty date still belongs to this day, and its balance is not yet
            // the day's last.
            const bool lastOfDay = r + 1 == lv->ListItemsCount() ||
                                   (!lv->text(r + 1, dateColumn).isEmpty() && dayOfText(lv->text(r + 1, dateColumn)) != current);
            if (lastOfDay) {
                EXPECT_EQ(cell(lv, r, balanceColumn), paiseOf(GetBalanceAsOn(account, current)))
                    << account << " " << current.toString().toStdString();
            }
        }
        Q_UNUSED(carryDate);
    }
};

TEST_F(LedgerBooksAgree, EveryLedgerOpensRunsAndClosesAtTheAccountsBalances)
{
    auto* w = openWindow<frmLedger2>(QStringLiteral("frmLedger2"));
    // Counts the rows over all builds, because checkDays passes on an empty list without comparing
    // anything.
    int lines = 0;
    for (const auto& [from, to] : periods) {
        for (double a : accounts) {
            setPeriod(w->dtpFromDate, w->dtpToDate, from, to);
            choose(w->cboAccountName, a);
            w->cmdOK->click();
            // Opening, both totals and closing are each compared with their own function in
            // modAccounts, so an error in one cannot be hidden by another that makes up for it.
            EXPECT_EQ(signedPaise(w->txtOpBal->text()), paiseOf(GetBalanceBefore(a, from))) << a;
            EXPECT_EQ(signedPaise(w->txtTotalDr->text()), paiseOf(GetDebitBetween(a, from, to))) << a;
            EXPECT_EQ(signedPaise(w->txtTotalCr->text()), paiseOf(GetCreditBetween(a, from, to))) << a;
            EXPECT_EQ(signedPaise(w->txtBalance->text()), paiseOf(GetBalanceAsOn(a, to))) << a;
            checkDays(w->lv1, 0, 7, a, false);
            lines += w->lv1->ListItemsCount();
        }
    }
    EXPECT_GT(lines, 1000);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(LedgerBooksAgree, EveryCashBookAndHandyCashBookDayStandsAtTheAccountsBalances)
{
    auto* w = openWindow<frmCashBook>(QStringLiteral("frmCashBook"));
    auto* h = openWindow<frmHandyCashBook>(QStringLiteral("frmHandyCashBook"));
    for (const auto& [from, to] : periods) {
        for (double a : kCash) {
            setPeriod(w->dtpFromDate, w->dtpToDate, from, to);
            choose(w->cboAccountName, a);
            w->cmdOK->click();
            const qint64 opening = paiseOf(GetBalanceBefore(a, from));
            // The opening is compared without its side here. The side is checked row by row
            // through columns 8 to 10.
            EXPECT_EQ(qRound64(ReadAmount(w->txtOpBal->text()) * 100), std::abs(opening));
            EXPECT_EQ(signedPaise(w->txtBalance->text()), paiseOf(GetBalanceAsOn(a, to))) << a;
            qint64 receipts = 0, payments = 0;
            QDateTime current;
            for (int r = 0; r < w->lv1->ListItemsCount(); ++r) {
                receipts += signedPaise(w->lv1->text(r, 4));
                payments += signedPaise(w->lv1->text(r, 5));
                if (!w->lv1->text(r, 1).isEmpty())
                    current = dayOfText(w->lv1->text(r, 1));
                // Columns 8 and 9 hold the day's opening split by side, so their difference is the
                // signed balance. Column 10 gives the same balance in one figure, and columns 11
                // and 12 split the closing in the same way.
                EXPECT_EQ(signedPaise(w->lv1->text(r, 8)) - signedPaise(w->lv1->text(r, 9)), paiseOf(GetBalanceBefore(a, current)));
                EXPECT_EQ(signedPaise(w->lv1->text(r, 10)), paiseOf(GetBalanceBefore(a, current)));
                EXPECT_EQ(signedPaise(w->lv1->text(r, 11)) - signedPaise(w->lv1->text(r, 12)), paiseOf(GetBalanceAsOn(a, current)));
            }
            // A debit to the account is a receipt and a credit a payment, so the column sums must
            // match the account's debits and credits for the period.
            EXPECT_EQ(receipts, paiseOf(GetDebitBetween(a, from, to))) << a;
            EXPECT_EQ(payments, paiseOf(GetCreditBetween(a, from, to))) << a;
            checkDays(w->lv1, 1, 6, a, true);

            setPeriod(h->dtpFromDate, h->dtpToDate, from, to);
            choose(h->cboAccountName, a);
            // Days without postings must be shown as well, or the count of days at the end would
            // fall short of the period.
            h->chkShow->setValue(forms::vbChecked);
            h->cmdOK->click();
            int days = 0;
            for (int r = 0; r < h->lv1->ListItemsCount(); ++r) {
                if (h->lv1->text(r, 1).startsWith(QLatin1String("Date:  "))) {
                    // The prefix "Date:  " with its two spaces is seven characters long, and the
                    // date starts right after it.
                    current = dayOfText(h->lv1->text(r, 1).mid(7));
                    ++days;
                }
                // Gives the signed amount when the row carries the wanted label on the wanted
                // side, and nothing otherwise. A label on the wrong side is thus compared with the
                // wrong sign and fails, unless the balance is zero.
                const auto side = [&](int text, int amount, const char* what) -> std::optional<qint64> {
                    if (h->lv1->text(r, text) != QLatin1String(what))
                        return std::nullopt;
                    return signedPaise(h->lv1->text(r, amount));
                };
                if (auto v = side(1, 2, "Opening Balance")) {
                    EXPECT_EQ(*v, paiseOf(GetBalanceBefore(a, current)));
                }
                if (auto v = side(4, 5, "Opening Balance")) {
                    EXPECT_EQ(-*v, paiseOf(GetBalanceBefore(a, current)));
                }
                // The closing stands opposite to the opening, since it is what evens out the two
                // sides: a debit balance of 500.00 is shown under payments and a credit balance
                // under receipts, hence the minus below.
                if (auto v = side(4, 5, "Closing Balance")) {
                    EXPECT_EQ(*v, paiseOf(GetBalanceAsOn(a, current)));
                }
                if (auto v = side(1, 2, "Closing Balance")) {
                    EXPECT_EQ(-*v, paiseOf(GetBalanceAsOn(a, current)));
                }
                if (auto v = side(1, 2, "Total Dr. Side")) {
                    EXPECT_EQ(*v, signedPaise(h->lv1->text(r, 5)));
                }
            }
            // daysTo leaves out the first day: from 5 May to 5 May it gives 0, but the book shows
            // one day.
            EXPECT_EQ(days, int(from.daysTo(to)) + 1);
        }
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(LedgerBooksAgree, AMappedLedgerOverBothYearsOpensInTheOldYearAndClosesInTheNew)
{
    const QString previous = programFolder.path() + QStringLiteral("/Data 0");
    ASSERT_TRUE(placeTemplate(previous));
    {
        auto old = dao::OpenDatabase(previous + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
        chart(*old);
        // The old year runs from 1 April 2023 to 31 March 2024 and contains 29 February, hence 366
        // days.
        generate(*old, 1, 300, day(2023, 4, 1), 366, 5);
        // The new year opens at the old year's closing balances.
        for (double a : accounts) {
            // The signed closing is stored as a positive amount and a letter: -250.00 becomes
            // 250.00 with C. This replaces the openings chart() gave the new year, and both years
            // can only join without a gap because of it.
            const double close = vb::CDbl(balanceAsOnIn(*old, a, day(2024, 3, 31)));
            db().Execute(QStringLiteral("Update Account Set OpBal = ?, DC = ? Where AccountID = ?"),
                         {std::abs(close), close >= 0 ? QStringLiteral("D") : QStringLiteral("C"), a});
        }
    }
    // Maps the old folder to the current organisation. The box for last year's entries is expected
    // to show only after this, so the window is opened afterwards.
    db().Execute(QStringLiteral("Update Company Set OM1 = ?, ON1 = 1"), {previous});
    auto* w = openWindow<frmLedger2>(QStringLiteral("frmLedger2"));
    ASSERT_TRUE(w->chkLastYear->isVisibleTo(w));
    w->chkLastYear->setValue(forms::vbChecked);
    int lines = 0;
    for (double a : accounts) {
        // The period crosses 1 April 2024, so each ledger has to take rows from both databases.
        const QDateTime from = day(2023, 11, 15), to = day(2024, 5, 20);
        setPeriod(w->dtpFromDate, w->dtpToDate, from, to);
        choose(w->cboAccountName, a);
        w->cmdOK->click();
        EXPECT_EQ(signedPaise(w->txtOpBal->text()), paiseOf(GetMappedBalanceBefore(a, from))) << a;
        // The opening comes from the old year and the closing from the new one. They agree with
        // the listed rows only if the carried balance is counted once.
        EXPECT_EQ(signedPaise(w->txtBalance->text()), paiseOf(GetBalanceAsOn(a, to))) << a;
        lines += w->lv1->ListItemsCount();
    }
    // Makes sure that the agreement was reached over a good number of rows and not over empty
    // ledgers.
    EXPECT_GT(lines, 700);
}

} // namespace
} // namespace palvo::test::books
