// The party log book: reached from Display's "Log Book" and from the shell's
// command; its views held against modAccounts on generated vouchers; the
// cache of its toggles; the ledger's remarks and the statement's texts; the
// interest rows, F4 and the journals handed to the voucher window; the
// nutshell; drill-down and activation; the seven prints read back from PDF.

#include "BooksFixture.h"
#include "GeneratedVouchers.h"

#include "accounts/frmPayment.h"
#include "books/VoucherParticulars.h"
#include "books/frmDayBookTotal.h"
#include "books/frmLedger2.h"
#include "books/frmLogBook.h"
#include "books/frmTrial.h"
#include "common/FormatValue.h"
#include "common/modDateFunctions.h"
#include "common/modMapped.h"
#include "common/modNarration.h"
#include "common/modAccounts.h"
#include "common/modBillRefs.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "organisation/modMaintenance.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <QtCharts/QChartView>
#include <QtCharts/QXYSeries>

#include <sqlite3.h>

namespace palvo::test::books {
namespace {

using palvo::frmLogBook;

// A shown amount with its side as a signed number of paise.
qint64 signedPaise(const QString& shown)
{
    // Amounts are compared as whole paise so that no test depends on how a double is rounded:
    // 1,500.00 Dr. becomes 150000 and 200.00 Cr. becomes -20000. A text without a side counts as a
    // debit.
    const qint64 p = qRound64(ReadAmount(shown) * 100);
    return shown.endsWith(QLatin1String("Cr.")) ? -p : p;
}
// Reads the first column of the first row. Max over no rows gives Null, which is read as 0, so a
// caller that adds 1 gets 1 for the first number of a series.
double firstNumber(dao::Database& db, const QString& sql)
{
    auto rs = db.OpenRecordset(sql);
    return vb::CDbl(vb::Nz(rs->Fields(0).Value(), 0));
}
// Brings a balance from modAccounts to the same scale as signedPaise, with Null or empty as 0. The
// sign is kept, so a credit balance has to arrive here as a negative number.
qint64 paiseOf(const QVariant& v) { return vb::IsNullOrEmpty(v) ? 0 : qRound64(vb::CDbl(v) * 100); }

// Adds the journal window and the steps shared by the tests: open the window, choose an account
// and a period, switch views, and write a balanced voucher of two postings.
class LogBookTest : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        // The interest postings open frmPayment and save through it, so the real window is
        // registered here instead of leaving the name unknown.
        forms::registerForm<frmPayment>(QStringLiteral("frmPayment"), forms::Instancing::Single);
    }
    void TearDown() override
    {
        // The base class tears down first, while frmPayment is still registered; the registration
        // made in SetUp is then taken back so that it does not last into another test.
        BooksTest::TearDown();
        forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmPayment"));
    }

    frmLogBook* open()
    {
        auto* w = openWindow<frmLogBook>(QStringLiteral("frmLogBook"));
        // Closes the account list in case opening the window dropped it down, so that it does not
        // stay open over the controls the tests click.
        w->cboAccountName->hidePopup();
        return w;
    }
    // Chooses the account by its id, not by its text, so two accounts with similar names cannot be
    // mixed up.
    static void account(frmLogBook* w, double id) { forms::setListIndex(w->cboAccountName, FindComboIndexById(w->cboAccountName, id)); }
    static void period(frmLogBook* w, const QDateTime& from, const QDateTime& to)
    {
        w->dtpFromDate->setValue(from);
        w->dtpToDate->setValue(to);
    }
    static void view(frmLogBook* w, frmLogBook::View v)
    {
        // The toggles are stored in the order of the View values, so the enum value is also the
        // index. A change in one order needs the same change in the other.
        w->toggles[size_t(v)]->click();
        settle();
    }
    // The view shown and current: its toggle, or OK when it is down already.
    static void show(frmLogBook* w, frmLogBook::View v)
    {
        view(w, v);
        if (!w->isCurrent(v))
            w->cmdOK->click();
        settle();
    }
    // A voucher of two postings on `party` and the cash account.
    void pair(double id, const QDateTime& date, const QString& type, double party, const char* dc, double amount)
    {
        // The cash posting takes the opposite side, so the voucher balances: D on the party gives
        // C on cash. The letter goes through QByteArray so that the characters are compared and
        // not the pointers. The party's posting is always written with the name Ram Traders,
        // whatever account id is given.
        const char* other = QByteArray(dc) == "D" ? "C" : "D";
        write().voucher(id, date, type, {{party, "Ram Traders", dc, amount}, {1, "Cash", other, amount}});
    }
};

// ---- reach ----

TEST_F(LogBookTest, DisplayMenuAndTheShellCommandOpenTheOneWindow)
{
    openMain();
    QAction* item = main->menuAction(QStringLiteral("mnuLogBook"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("Log Book"));
    EXPECT_TRUE(item->isVisible());
    choose(QStringLiteral("mnuLogBook"));
    // Asks the registry again at each call, so the second count shows whether the shell's command
    // opened another window or came back to the one already loaded.
    const auto open = [] { return forms::FormRegistry::instance().loadedForms(QStringLiteral("frmLogBook")); };
    ASSERT_EQ(open().size(), 1);
    auto* w = dynamic_cast<frmLogBook*>(open().front());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("LOG BOOK"));
    // The same window is now reached by the shell's command; the count must stay at one.
    main->otherCommand(QStringLiteral("LogBook"));
    settle();
    EXPECT_EQ(open().size(), 1);

    // As it opens: the ledger shown, every list empty, no account, 365 days.
    EXPECT_TRUE(w->frames[frmLogBook::Ledger]->isVisible());
    EXPECT_TRUE(w->cmdPrint->isVisible());
    EXPECT_EQ(w->cboYearDays->currentText(), QStringLiteral("365"));
    for (auto* lv : {w->lv1, w->lv2, w->lv3, w->lv4, w->lv5, w->lv6, w->lv7, w->lv8, w->lv14, w->lv15})
        EXPECT_EQ(lv->ListItemsCount(), 0);
    // These boxes belong to the previous year's data. No such data is set here, so they are
    // hidden; a later test sets OM1 in Company and finds them shown.
    for (auto* b : {w->chkLastYear, w->chkLastYear1, w->chkLastYear2})
        EXPECT_TRUE(b->isHidden());

    // The menu item goes with the other books when vouchers are refused.
    for (const char* action : {"Add", "Modify", "Delete", "View", "Print"})
        db().Execute(QStringLiteral("Update UserProfile Set [%1] = 'N' Where Entry = 'Account Vouchers'").arg(QLatin1String(action)));
    // The rights were changed behind the menu's back, so the menu is worked out again. The item is
    // compared with the ledger's own item and not with a fixed answer, which keeps the two
    // together whatever the rule is.
    main->SetMenusOrganisationOpen();
    EXPECT_EQ(item->isVisible(), main->menuAction(QStringLiteral("mnuLedger"))->isVisible());
}

// ---- the books agree ----

class LogBookAgree : public LogBookTest {
protected:
    // Gives cash an opening balance of 2500 Dr. and account 202 one of 730.25 Cr., so both sides
    // are tried. The generated vouchers supply the bulk of the postings, and four purchase bills
    // on account 205 supply the bill references.
    void SetUp() override
    {
        LogBookTest::SetUp();
        db().Execute(QStringLiteral("Update Account Set OpBal = 2500, DC = 'D' Where AccountID = 1"));
        VoucherWriter w = write();
        writeGeneratedVouchers(db(), w);
        db().Execute(QStringLiteral("Update Account Set OpBal = 730.25, DC = 'C' Where AccountID = 202"));
        // Purchase bills as the purchase bill window writes them: the party in
        // AccountID, a bill reference, a part payment against it.
        for (int i = 0; i < 4; ++i) {
            // The bills are numbered 900 to 903 and dated 3, 7, 11 and 15 May, with amounts from
            // 1000 to 1003. Together they come to 4006, a total that a later test looks for.
            const double id = 900 + i;
            const QDateTime date = day(2024, 5, 3 + 4 * i);
            db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, AccountID, TotalAmount)"
                                        " Values (?, 'Purchase', ?, ?, 205, ?)"),
                         {id, double(i + 1), date, 1000.0 + i});
            // The supplier 205 is credited and account 206 debited with the same amount, so each
            // bill balances.
            for (auto [a, dc] : {std::pair{205.0, "C"}, {206.0, "D"}})
                db().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                            " Values (?, ?, 'Purchase', ?, 'Account', ?, ?)"),
                             {id, date, a, QString::fromLatin1(dc), 1000.0 + i});
            db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, Date, AccountID, Method, RefAmount, DC, DueDate, TransactionType)"
                                        " Values (?, ?, ?, 205, 'New Ref', ?, 'C', ?, 'Purchase')"),
                         {double(i + 1), id, date, 1000.0 + i, date.addDays(15)});
            // The first and third bills get an adjustment of 400 on the other side under the same
            // RefID, which leaves 600 and 602 open. The other two stay wholly unpaid.
            if (i % 2 == 0)
                db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, Date, AccountID, Method, RefAmount, DC, TransactionType)"
                                            " Values (?, 0, ?, 205, 'Adjustment', 400, 'D', 'Payment')"),
                             {double(i + 1), date.addDays(2)});
        }
    }
};

// Takes the opening, the closing, the debits and the credits from modAccounts, then requires each
// view's boxes and rows to agree with them. A difference between two views therefore shows up as a
// difference from the common source, with the account and period named in the message.
TEST_F(LogBookAgree, EveryViewMeetsModAccountsForEveryAccountAndPeriod)
{
    frmLogBook* w = open();
    // A whole year, a single day and part of a month. The single day checks that both ends of the
    // period are included.
    const struct {
        QDateTime from, to;
    } periods[] = {{day(2024, 4, 1), day(2025, 3, 31)}, {day(2024, 5, 6), day(2024, 5, 6)}, {day(2024, 5, 9), day(2024, 5, 17)}};
    // The accounts come from the postings themselves, so an account that was never posted to is
    // left out. The minimum of seven guards against a run over next to nothing.
    std::vector<double> accounts;
    for (auto rs = db().OpenRecordset(QStringLiteral("Select Distinct AccountID From Tran")); !rs->Eof(); rs->MoveNext())
        accounts.push_back(vb::CDbl(rs->Fields(0).Value()));
    ASSERT_GE(accounts.size(), 7u);
    for (double a : accounts) {
        account(w, a);
        for (const auto& p : periods) {
            const std::string at = QStringLiteral("account %1 from %2").arg(a).arg(p.from.toString()).toStdString();
            period(w, p.from, p.to);
            // Both balances are signed, with a credit negative. The opening stops before the first
            // day and the closing includes the last.
            const qint64 before = paiseOf(GetBalanceBefore(a, p.from)), asOn = paiseOf(GetBalanceAsOn(a, p.to));
            const qint64 debit = paiseOf(GetDebitBetween(a, p.from, p.to)), credit = paiseOf(GetCreditBetween(a, p.from, p.to));

            show(w, frmLogBook::Ledger);
            EXPECT_EQ(signedPaise(w->txtOpBal->text()), before) << at;
            EXPECT_EQ(signedPaise(w->txtBalance->text()), asOn) << at;
            EXPECT_EQ(signedPaise(w->txtTotalDr->text()), debit) << at;
            EXPECT_EQ(signedPaise(w->txtTotalCr->text()), credit) << at;
            // The ledger has no opening row, so an account without postings in the period has no
            // last row to check. Otherwise the running balance of the last row must be the closing
            // balance.
            if (const int n = w->lv1->ListItemsCount()) {
                EXPECT_EQ(signedPaise(w->lv1->text(n - 1, 7)), asOn) << at;
            }

            show(w, frmLogBook::Statement);
            // The statement starts with its opening balance, so it has at least one row. Without
            // postings the first row is also the last, and the opening and closing balances are
            // the same.
            const int s = w->lv2->ListItemsCount();
            ASSERT_GE(s, 1);
            EXPECT_EQ(signedPaise(w->lv2->text(0, 9)), before) << at;
            EXPECT_EQ(signedPaise(w->lv2->text(s - 1, 9)), asOn) << at;
            EXPECT_EQ(signedPaise(w->txtBalance2->text()), asOn) << at;
            EXPECT_EQ(signedPaise(w->txtTotalDr2->text()), debit) << at;
            EXPECT_EQ(signedPaise(w->txtTotalCr2->text()), credit) << at;

            show(w, frmLogBook::HandyLedger);
            EXPECT_EQ(signedPaise(w->txtOpBal3->text()), before) << at;
            EXPECT_EQ(signedPaise(w->txtBalance3->text()), asOn) << at;
            EXPECT_EQ(signedPaise(w->txtTotalDr3->text()), debit) << at;
            EXPECT_EQ(signedPaise(w->txtTotalCr3->text()), credit) << at;

            show(w, frmLogBook::Interest);
            // The interest view counts the opening balance as a row of its own, so it goes into
            // the total of its side: an opening of 2500.00 Dr. adds 250000 paise to the debits,
            // and one of 730.25 Cr. adds 73025 to the credits. The max calls make the other side's
            // share 0.
            EXPECT_EQ(signedPaise(w->txtTotalDr7->text()), debit + std::max<qint64>(before, 0)) << at;
            EXPECT_EQ(signedPaise(w->txtTotalCr7->text()), credit + std::max<qint64>(-before, 0)) << at;

            show(w, frmLogBook::DailyBalance);
            for (int r = 0; r < w->lv5->ListItemsCount(); ++r) {
                // The date is read back from the shown text, so a row carrying the wrong day fails
                // as surely as one with the wrong balance.
                const QDateTime d = vb::MakeDate(QDate::fromString(w->lv5->text(r, 0), QStringLiteral("dd-MM-yyyy")));
                EXPECT_EQ(signedPaise(w->lv5->text(r, 1)), paiseOf(GetBalanceAsOn(a, d))) << at << " " << r;
            }

            show(w, frmLogBook::BillWise);
            qint64 bills = 0;
            for (int r = 0; r < w->lv15->ListItemsCount(); ++r) {
                // A row shows its voucher and not its reference, so the reference is looked up by
                // the voucher. Asking for New Ref finds the bill itself and not an adjustment made
                // against it.
                auto ref = db().OpenRecordset(QStringLiteral("Select RefID From Ref Where VoucherID = ? And Method = 'New Ref'"),
                                              {vb::Val(w->lv15->text(r, 0))});
                const qint64 b = paiseOf(GetRefBalance(vb::CDbl(ref->Fields(0).Value())));
                EXPECT_EQ(qRound64(ReadAmount(w->lv15->text(r, 8)) * 100), b);
                bills += b;
            }
            // The total box must equal the sum of the bills just listed, and 0 when none are.
            EXPECT_EQ(signedPaise(w->txtBalance15->text()), bills) << at;
        }
        // The daily balance of every day, and the months, over the year.
        period(w, day(2024, 4, 1), day(2024, 6, 30));
        // Unticked, the view lists every day and not merely the days with postings, so days
        // between postings must repeat the balance carried to them.
        w->chkShowDate->setValue(forms::vbUnchecked);
        show(w, frmLogBook::DailyBalance);
        for (int r = 0; r < w->lv5->ListItemsCount(); ++r) {
            const QDateTime d = vb::MakeDate(QDate::fromString(w->lv5->text(r, 0), QStringLiteral("dd-MM-yyyy")));
            EXPECT_EQ(signedPaise(w->lv5->text(r, 1)), paiseOf(GetBalanceAsOn(a, d))) << a;
        }
        w->chkShowDate->setValue(forms::vbChecked);
        show(w, frmLogBook::MonthlySummary);
        ASSERT_GE(w->lv6->ListItemsCount(), 1);
        // The monthly summary does not follow the period, so it is held against the account's
        // whole balance and not against the balance at the end of June.
        EXPECT_EQ(signedPaise(w->txtBalance6->text()), paiseOf(GetAccountBalance(a))) << a;
        EXPECT_EQ(w->lv6->text(w->lv6->ListItemsCount() - 1, 3).endsWith(QLatin1String("Cr.")),
                  w->txtBalance6->text().endsWith(QLatin1String("Cr.")));
    }
    // No message box may have appeared in the whole run; the messages are printed if one did.
    EXPECT_EQ(boxes.boxes().size(), 0) << boxes.messages().join(u'\n').toStdString();
}

// Sets up a previous year's database, ticks the boxes that bring it in, and checks that the
// openings come from GetMappedBalanceBefore and that the old postings are listed before the
// current ones.
TEST_F(LogBookAgree, TickedMappedViewsOpenAtThePreviousYearsBalance)
{
    const QString previous = programFolder.path() + QStringLiteral("/Data 0");
    ASSERT_TRUE(placeTemplate(previous));
    {
        // The block ends the writer and this handle on the previous year's file before the log
        // book opens the same file for itself.
        auto old = dao::OpenDatabase(previous + QStringLiteral("/Dazozorovi12.mdb"), false, false, DatabaseConnectText());
        VoucherWriter w(*old);
        writeGeneratedVouchers(*old, w, 120);
        old->Execute(QStringLiteral("Update Account Set OpBal = 400, DC = 'C' Where AccountID = 1"));
    }
    // Points the organisation at the previous year's folder. This must come before open(), since
    // the boxes tested next are expected to be visible as soon as the window is there.
    db().Execute(QStringLiteral("Update Company Set OM1 = ?, ON1 = 1"), {previous});
    frmLogBook* w = open();
    for (auto* b : {w->chkLastYear, w->chkLastYear1, w->chkLastYear2}) {
        ASSERT_FALSE(b->isHidden());
        b->setValue(forms::vbChecked);
    }
    const QDateTime from = day(2024, 5, 5), to = day(2024, 5, 20);
    period(w, from, to);
    for (double a : {1.0, 201.0, 204.0, 206.0}) {
        account(w, a);
        const qint64 opening = paiseOf(GetMappedBalanceBefore(a, from));
        show(w, frmLogBook::Ledger);
        EXPECT_EQ(signedPaise(w->txtOpBal->text()), opening) << a;
        // The previous year's postings first, without a voucher number.
        const auto count = [&](dao::Database& d) {
            // Counts one account's postings within the period, both ends included, in whichever
            // database it is given.
            return vb::CDbl(d.OpenRecordset(QStringLiteral("Select Count(*) From Tran Where AccountID = ? And Date Between ? And ?"),
                                            {a, from, to})->Fields(0).Value());
        };
        // The mapped connection is opened here because the count reads it directly and should not
        // depend on the state the build left it in.
        OpenMappedDatabase();
        const int old = int(count(*connections().MappedDatabase));
        // Postings of both years are listed, so the number of rows is the sum of the two counts.
        ASSERT_EQ(w->lv1->ListItemsCount(), old + int(count(db()))) << a;
        // The row at old - 1 is the last one taken from the previous year. Its empty voucher
        // number shows that the old postings fill the first rows.
        EXPECT_TRUE(old == 0 || w->lv1->text(old - 1, 2).isEmpty());
        show(w, frmLogBook::Statement);
        EXPECT_EQ(signedPaise(w->lv2->text(0, 9)), opening) << a;
        show(w, frmLogBook::Interest);
        // The opening row is expected where there is an opening balance. The amount stands without
        // a side, in column 4 for a debit and in column 5 for a credit, so it is compared with the
        // absolute value.
        if (opening != 0) {
            EXPECT_EQ(w->lv7->text(0, 3), QStringLiteral("Opening Balance"));
            EXPECT_EQ(qRound64(ReadAmount(w->lv7->text(0, opening > 0 ? 4 : 5)) * 100), std::abs(opening)) << a;
        }
    }
    // Unticked, the previous year's postings are not listed: its opening already holds them.
    w->chkLastYear->setValue(forms::vbUnchecked);
    // Account 206 is still chosen from the last round of the loop. The figures must now be those
    // of the current database alone.
    show(w, frmLogBook::Ledger);
    EXPECT_EQ(signedPaise(w->txtOpBal->text()), paiseOf(GetBalanceBefore(206, from)));
    EXPECT_EQ(signedPaise(w->txtBalance->text()), paiseOf(GetBalanceAsOn(206, to)));
}

// Every box, list and grid a window shows, each line named by its control.
QStringList shownTexts(QWidget* w)
{
    // Hidden controls are included, since findChildren does not ask whether a control is visible.
    // Each line carries the control's name and, for cells, the row and column, so a difference
    // between two snapshots tells where it is.
    QStringList out;
    for (auto* b : w->findChildren<QLineEdit*>())
        out << b->objectName() + QLatin1Char('=') + b->text();
    for (auto* l : w->findChildren<QLabel*>())
        out << l->objectName() + QLatin1Char('=') + l->text();
    for (auto* lv : w->findChildren<forms::ModelListView*>())
        for (int r = 0; r < lv->ListItemsCount(); ++r)
            for (int c = 0; c < lv->columnHeaderCount(); ++c)
                out << QStringLiteral("%1 %2,%3=%4").arg(lv->objectName()).arg(r).arg(c).arg(lv->text(r, c));
    // This kind of list counts its items from 1. The first cell is the item's own text and the
    // others are sub-items, so the columns after it also start from 1.
    for (auto* lv : w->findChildren<forms::ListView*>())
        for (int i = 1; i <= lv->ListItemsCount(); ++i) {
            QStringList cells{lv->ListItems(i).Text()};
            for (int c = 1; c < lv->columnHeaderCount(); ++c)
                cells << lv->ListItems(i).SubItems(c);
            out << lv->objectName() + QLatin1Char('=') + cells.join(u'|');
        }
    for (auto* g : w->findChildren<controls::ZeroDave*>())
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                out << QStringLiteral("%1 %2,%3=%4").arg(g->objectName()).arg(r).arg(c).arg(g->CellText(r, c));
    return out;
}

// Takes a snapshot of the log book, the trial balance, the ledger and the day book, runs
// RemoveNullValues, takes the snapshot again and compares the two line by line.
TEST_F(LogBookAgree, RemoveNullLeavesEveryBookAsItWas)
{
    // The purchase bills' item rows and a VAT row as an older file holds
    // them: no party, sub-type or taxation type; a supplier with no dates.
    db().Execute(QStringLiteral("Insert Into Items (ItemID, ItemName) Values (7, 'Candles')"));
    // The amount columns agree with the bills written in SetUp: a quantity of 10 at 100.1 gives
    // 1001. BasicAmount is filled for the second and fourth bills and Null for the others, so both
    // forms pass through the books.
    for (int i = 0; i < 4; ++i)
        db().Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, Date, TransactionType, AccountID, ItemID, ItemName,"
                                    " Qty, Price, Subtotal, BasicAmount) Values (?, ?, 'Purchase', 205, 7, 'Candles', 10, ?, ?, ?)"),
                     {900.0 + i, day(2024, 5, 3 + 4 * i), 100.0 + i / 10.0, 1000.0 + i, i % 2 ? QVariant(1000.0 + i) : vb::Null()});
    db().Execute(QStringLiteral("Insert Into VAT (Date, TransactionType, Region, PartyID, TaxationType, VatPercentage, TaxableAmt,"
                                " VatAmt) Values (?, 'Purchase', 'Local', 205, Null, 5, 400, 20)"), {day(2024, 5, 4)});
    // Interest runs from each entry's due date.
    db().Execute(QStringLiteral("Update Ref Set DueDate = Date Where DueDate Is Null"));
    const QDateTime from = day(2024, 4, 1), to = day(2025, 3, 31);
    // Each window is unloaded once its texts are taken. The second call then starts with new
    // windows that read the database, and not with rows kept from the first call.
    const auto books = [&] {
        QStringList out;
        frmLogBook* w = open();
        period(w, from, to);
        for (double a : {205.0, 201.0, 1.0}) {
            account(w, a);
            for (int v = 0; v < frmLogBook::ViewCount; ++v)
                for (const int interest : {0, 1}) {
                    // The interest box is tried both ways on the bill-wise view alone; the other
                    // views are read once, with it unticked.
                    if (interest && v != frmLogBook::BillWise)
                        continue;
                    w->chkInterest->setValue(interest ? forms::vbChecked : forms::vbUnchecked);
                    show(w, frmLogBook::View(v));
                    out << QStringLiteral("log book %1 view %2").arg(a).arg(v) << shownTexts(w->frames[size_t(v)]);
                }
        }
        w->Unload();
        auto* trial = openWindow<frmTrial>(QStringLiteral("frmTrial"));
        trial->dtpFromDate->setValue(from);
        // The trial window keeps each date in a picker and in a text box, so both are set to the
        // same day.
        trial->txtFromDate->setText(FormatDisplayDate(from));
        trial->dtpToDate->setValue(to);
        trial->txtDate->setText(FormatDisplayDate(to));
        // Covers the closing trial with and without groups and the opening trial without them,
        // each built in the same window.
        for (auto [view, grouped] : {std::pair{trial->cmdClosingTrial, 0}, {trial->cmdClosingTrial, 1}, {trial->cmdOpeningTrial, 0}}) {
            view->setValue(true);
            trial->chkGroups->setValue(grouped);
            trial->cmdOK_Click();
            settle();
            out << QStringLiteral("trial") << shownTexts(trial);
        }
        trial->Unload();
        auto* ledger = openWindow<frmLedger2>(QStringLiteral("frmLedger2"));
        setPeriod(ledger->dtpFromDate, ledger->dtpToDate, from, to);
        for (double a : {205.0, 1.0}) {
            forms::setListIndex(ledger->cboAccountName, FindComboIndexById(ledger->cboAccountName, a));
            ledger->cmdOK->click();
            out << QStringLiteral("ledger %1").arg(a) << shownTexts(ledger);
        }
        ledger->Unload();
        auto* dayBook = openWindow<frmDayBookTotal>(QStringLiteral("frmDayBookTotal"));
        // The day book gets a shorter period, 1 to 21 May, which still holds the four purchase
        // bills dated 3 to 15 May.
        setPeriod(dayBook->dtpFromDate, dayBook->dtpToDate, day(2024, 5, 1), day(2024, 5, 21));
        dayBook->cmdOK->click();
        out << QStringLiteral("day book") << shownTexts(dayBook);
        dayBook->Unload();
        settle();
        return out;
    };
    const QStringList before = books();
    // Two snapshots of empty books would also be equal, so the first one must hold known content:
    // the supplier's purchases of 4006.00, the item Candles, and rows far down the trial grids and
    // the ledger list.
    ASSERT_TRUE(before.contains(QStringLiteral("lv11 0,1=4006.00")));
    ASSERT_TRUE(before.contains(QStringLiteral("lv12 0,0=Candles")));
    for (const char* shown : {"GridClosingAlphabetical 7,", "GridClosingGrouped 7,", "GridOpeningAlphabetical 1,", "lv1 200,"})
        ASSERT_GT(before.filter(QLatin1String(shown)).size(), 0) << shown;
    EXPECT_EQ(boxes.boxes().size(), 0) << boxes.messages().join(u'\n').toStdString();

    // Sound data: only "OK".
    boxes.answer(QStringLiteral("OK"), vb::vbOK);
    RemoveNullValues(QString());
    EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("OK")});
    // SetUp wrote its purchase bills without PartyID and SubType, so a count of 0 shows that those
    // rows were really changed and the comparison below has something to prove.
    ASSERT_EQ(vb::CDbl(db().OpenRecordset(QStringLiteral("Select Count(*) From Voucher Where PartyID Is Null Or SubType Is Null"))
                           ->Fields(0).Value()), 0);
    boxes.clear();

    // The one change is the supplier's missing credit limit, now 0: the
    // nutshell shows a limit of 0 as 0.00 and a missing one blank.
    QStringList expected = before;
    ASSERT_TRUE(expected.contains(QStringLiteral("lv14 2,0=Cr. Limit: ")));
    // The pattern is tied to both ends of the line, so it changes a blank credit limit alone and
    // leaves a line that already shows an amount as it is.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^lv14 2,0=Cr. Limit: $")),
                              QStringLiteral("lv14 2,0=Cr. Limit: 0.00"));
    const QStringList after = books();
    // The sizes are asserted first because the loop indexes both lists by the same number.
    // Comparing line by line then names the cells that differ.
    ASSERT_EQ(after.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), expected[i].toStdString());
}

// ---- the frame ----

class LogBookWindow : public LogBookTest {
protected:
    // Account 101 opens at 1000 Dr.; the payment of 500 takes it to 1500 and the receipt of 200 to
    // 1300. Account 102 has one receipt of 75. Many rows and balances expected below rest on these
    // figures, so a change here reaches most of the tests.
    void SetUp() override
    {
        LogBookTest::SetUp();
        VoucherWriter w = write();
        w.account(101, QStringLiteral("Ram Traders"), 25);
        w.account(102, QStringLiteral("Shyam Stores"), 25);
        db().Execute(QStringLiteral("Update Account Set OpBal = 1000, DC = 'D' Where AccountID = 101"));
        pair(1, day(2024, 4, 10), QStringLiteral("Payment"), 101, "D", 500);
        pair(2, day(2024, 4, 20), QStringLiteral("Receipt"), 101, "C", 200);
        pair(3, day(2024, 4, 12), QStringLiteral("Receipt"), 102, "C", 75);
    }

    // One payment of the party a voucher (from 100 on) over June, and the
    // window on June's statement.
    frmLogBook* juneStatement(int lines)
    {
        // One transaction covers the whole batch, which keeps thousands of inserts from being
        // committed one by one.
        dao::Transaction tx(db());
        // The vouchers are numbered from 100 and spread over 1 to 28 June: number 127 falls on the
        // 28th and number 128 on the 1st again. The statement goes by date, so its order is not
        // the order of writing. Each payment is 1, so the total debit equals the number of lines.
        for (int i = 0; i < lines; ++i)
            write().voucher(100 + i, day(2024, 6, 1 + i % 28), QStringLiteral("Payment"),
                            {{101, "Ram Traders", "D", 1}, {1, "Cash", "C", 1}});
        tx.Commit();
        frmLogBook* w = open();
        period(w, day(2024, 6, 1), day(2024, 6, 30));
        account(w, 101);
        view(w, frmLogBook::Statement);
        return w;
    }
    // Printing3's rows and the sum of their vouchers.
    static QStringList staged()
    {
        // The count and the sum of the voucher ids together serve as a short mark of which
        // statement is staged: a missing, repeated or foreign line changes at least one of them in
        // these tests.
        auto rs = connections().CompanyListDatabase->OpenRecordset(QStringLiteral("Select Count(*), Sum(N1) From Printing3"));
        return QStringList{vb::CStr(rs->Fields(0).Value()), vb::CStr(rs->Fields(1).Value())};
    }
};

TEST_F(LogBookWindow, PeriodCheckAccountRowAndAuditLine)
{
    frmLogBook* w = open();
    // The start is one day after the end. OK must refuse and list nothing.
    period(w, day(2024, 4, 2), day(2024, 4, 1));
    account(w, 101);
    // The answer is queued before the click because the box opens, and has to be answered, while
    // the click is still being handled.
    boxes.answer(QStringLiteral("Start Date Can not be greater than end Date"), vb::vbOK);
    w->cmdOK->click();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Invalid Date Selection"));
    EXPECT_EQ(boxes.last().icon(), vb::vbCritical);
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);

    // No account: the error box, nothing built.
    period(w, day(2024, 4, 1), day(2024, 4, 1));
    forms::setListIndex(w->cboAccountName, -1);
    boxes.answer(vb::vbOK);
    w->cmdOK->click();
    EXPECT_TRUE(boxes.last().title.startsWith(QLatin1String("Info No. : ")));
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);

    // A missing audit date and 30-12-1899, the day that stands for zero among OLE dates, both
    // leave the line empty; a real date is shown.
    const struct {
        QVariant audited;
        QString shown;
    } audits[] = {{vb::Null(), QString()}, {vb::MakeDate(1899, 12, 30), QString()},
                  {day(2024, 3, 31), QStringLiteral("Audited Upto : 31-03-2024")}};
    account(w, 101);
    period(w, day(2024, 4, 10), day(2024, 4, 10));   // equal dates pass
    for (const auto& a : audits) {
        db().Execute(QStringLiteral("Update Account Set OD1 = ? Where AccountID = 101"), {a.audited});
        w->cmdOK->click();
        EXPECT_EQ(w->lblReplacementBalance->text(), a.shown);
    }
    // The period is the single day 10 April, which holds one posting of account 101.
    EXPECT_EQ(w->lv1->ListItemsCount(), 1);
}

// Changes the account, the period and the data in turn, and tells from the number of rows whether
// a switch of view built the list again or showed the rows it already had.
TEST_F(LogBookWindow, TogglesRebuildOnlyWhatIsNoLongerCurrent)
{
    frmLogBook* w = open();
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    w->cmdOK->click();
    ASSERT_EQ(w->lv1->ListItemsCount(), 2);
    account(w, 102);
    view(w, frmLogBook::Statement);   // empty: built for 102
    EXPECT_EQ(w->lv2->text(1, 0), QStringLiteral("3"));
    view(w, frmLogBook::Ledger);   // built for 101: rebuilt
    ASSERT_EQ(w->lv1->ListItemsCount(), 1);
    EXPECT_EQ(w->lv1->text(0, 2), QStringLiteral("3"));

    // Current for account, period and options: a switch shows the rows as they were.
    pair(4, day(2024, 4, 15), QStringLiteral("Receipt"), 102, "C", 5);
    view(w, frmLogBook::Statement);
    // Two rows are the opening and voucher 3. Voucher 4 has been written since but does not show,
    // because neither the account nor the period has changed and the kept rows still count as
    // current.
    EXPECT_EQ(w->lv2->ListItemsCount(), 2);
    // Another period is not current.
    w->dtpToDate->setValue(day(2024, 4, 29));
    view(w, frmLogBook::Ledger);
    // Both views were built for another end date, so both are built again and take in voucher 4:
    // two ledger rows, and three in the statement with its opening row.
    EXPECT_EQ(w->lv1->ListItemsCount(), 2);
    view(w, frmLogBook::Statement);
    EXPECT_EQ(w->lv2->ListItemsCount(), 3);
    // A build that failed is not kept: the next visit tries again.
    w->dtpToDate->setValue(day(2024, 4, 30));
    // Removes the voucher but leaves its postings, so a view that needs the voucher's own row
    // fails, while the handy ledger opened next can still be built.
    db().Execute(QStringLiteral("Delete From Voucher Where VoucherID = 4"));
    view(w, frmLogBook::HandyLedger);
    boxes.answer(vb::vbOK);
    view(w, frmLogBook::Ledger);
    // 3021 is the DAO error for reading a record where there is none. The message goes on to name
    // the voucher and the account at fault.
    EXPECT_TRUE(boxes.last().title.startsWith(QLatin1String("Info No. : 3021")));
    EXPECT_TRUE(boxes.last().text.endsWith(QLatin1String("\r\rNo current record.\rMissing: voucher 4 of a posting of account 102.")))
        << boxes.last().text.toStdString();
    EXPECT_FALSE(w->isCurrent(frmLogBook::Ledger));
    // Counts the boxes shown so far. Leaving the view and coming back must add exactly one: the
    // handy ledger in between is silent and the ledger fails anew.
    const int shown = int(boxes.boxes().size());
    view(w, frmLogBook::HandyLedger);
    boxes.answer(vb::vbOK);
    view(w, frmLogBook::Ledger);
    EXPECT_EQ(int(boxes.boxes().size()), shown + 1);

    // The Print button goes with the daily balance and the nutshell.
    for (auto [v, printed] : {std::pair{frmLogBook::DailyBalance, false}, {frmLogBook::Nutshell, false},
                              {frmLogBook::MonthlySummary, true}}) {
        view(w, v);
        EXPECT_EQ(w->cmdPrint->isVisible(), printed) << v;
        EXPECT_TRUE(w->frames[v]->isVisible());
    }
}

// ---- ledger remarks ----

TEST(LogBookRemarks, RulesByTheVouchersKind)
{
    using palvo::books::ParticularsPosting;
    using palvo::books::ParticularsVoucher;
    const QVariant null = vb::Null();
    const QString none;
    // Each case gives a voucher, one posting and the remark expected from the two. Null and empty
    // text are told apart in several cases, so keep the one written: an empty bank name still
    // brings its caption or separator.
    struct Case {
        const char* what;
        ParticularsVoucher v;
        // Cases that write {} here take their whole remark from the voucher, so the posting is
        // left with its default values.
        ParticularsPosting t;
        QString remarks;
    } cases[] = {
        {"commodity without a bill number", {"Sale", "Commodity", null, null, null, null, null, null, null, null}, {}, "Bill No. "},
        {"multi sale", {"Sale", "Multi Sale", null, "B7", "02-04-2024", "goods", null, null, null, null}, {},
         "Bill No. B7 Dt: 02-04-2024\rgoods"},
        {"target with a farmer", {"Purchase", "Target", "Mohan", "B1", null, "rice", null, null, null, null}, {},
         "Bill No. B1 Name: Mohan;   rice"},
        {"cash payment, bank empty", {"Cash Payment", null, null, null, null, null, "111", "01-04-2024", "", null}, {},
         "Chq No. 111 Dated: 01-04-2024 Bank: "},
        {"payment without narrations", {"Payment", null, null, null, null, null, null, null, null, null},
         {"Payment", null, null, null, null, null, null, null, null}, none},
        {"quick receipt, receipt number only", {"Quick Receipt", null, null, null, null, null, null, null, null, null},
         {"Quick Receipt", null, null, null, 0.0, null, null, null, "45"}, "By Rcpt. No.: 45; "},
        {"quick payment with a cheque, empty bank", {"Quick Payment", null, null, null, null, null, null, null, null, null},
         {"Quick Payment", null, null, null, null, "900", "05-04-2024", "", null}, "Chq No.: 900, Dt.05-04-2024; ;"},
        {"bank entry, narration only", {"Deposit", null, null, null, null, "cash in", null, null, null, null}, {}, "cash in"},
        {"other kind without a bill", {"Giving", null, null, null, null, null, null, null, null, null},
         {"Giving", "Sunday", null, null, null, null, null, null, null}, "Sunday"},
    };
    // The LogBook rule set is named explicitly because GetVoucherParticulars takes the rules as a
    // parameter. The case's description is printed on failure, since the cases share one line of
    // checking.
    for (const Case& c : cases)
        EXPECT_EQ(palvo::books::GetVoucherParticulars(c.v, c.t, palvo::books::ParticularsRules::LogBook), c.remarks) << c.what;
}

TEST_F(LogBookWindow, LedgerRowsNameTheOtherSideAndANullNarrationEndsNothing)
{
    frmLogBook* w = open();
    // Voucher 5 has a Null narration and a kind of its own: its row names the kind in place of the
    // other account.
    write().voucher(5, day(2024, 4, 25), QStringLiteral("I Form"), {{101, "Ram Traders", "D", 10}, {102, "Shyam Stores", "C", 10}},
                    vb::Null());
    db().Execute(QStringLiteral("Update Voucher Set LongNarration = Null Where VoucherID In (1, 2)"));
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    w->cmdOK->click();
    // The last column is the running balance: 1000 and 500 make 1,500.00, less 200 is 1,300.00,
    // and 10 more make 1,310.00. The row after a Null narration must still be there, with its
    // remark empty.
    EXPECT_EQ(cells(w->lv1, {0, 1, 2, 3, 4, 5, 6, 7}),
              (QList<QStringList>{{"10-04-2024", "Pmnt", "1", "Cash", "", "500.00", "", "1,500.00 Dr."},
                                  {"20-04-2024", "Rcpt", "2", "Cash", "", "", "200.00", "1,300.00 Dr."},
                                  {"25-04-2024", "I Form", "5", "I Form", "", "10.00", "", "1,310.00 Dr."}}));
    EXPECT_EQ(w->txtOpBal->text(), QStringLiteral("1,000.00 Dr."));
    EXPECT_EQ(boxes.boxes().size(), 0);
}

// ---- statement ----

TEST_F(LogBookWindow, StatementListsEveryPostingWithItemLinesAndCashBills)
{
    // The vouchers below are written straight into the tables, because each one needs fields that
    // the two-posting helper does not set.
    dao::Database& d = db();
    // A purchase on credit with two items, discount, VAT and charges.
    d.Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, PartyID, MarginDiscountAmount,"
                             " VatAmount, LongNarration) Values (10, 'Purchase', 31, ?, 101, 12.5, 4, 'april stock')"),
              {day(2024, 4, 22)});
    // The party is credited with the bill's 500 and the next insert debits the purchase account.
    // The statement names that second account as the other side.
    d.Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount) Values"
                             " (10, ?, 'Purchase', 101, 'Ram Traders', 'C', 500)"), {day(2024, 4, 22)});
    d.Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount) Values"
                             " (10, ?, 'Purchase', 30, 'Purchase A/c', 'D', 500)"), {day(2024, 4, 22)});
    // This line fills SelectedPrice and BasicAmount, the next one Price and Subtotal. Both must
    // show as 10.00 and 50.00.
    d.Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, ItemName, Qty, Free, SelectedPrice, BasicAmount, Surcharge)"
                             " Values (10, 'Rice', 5, 0, 10, 50, 1.5)"));
    // The purchase bill window writes Price and Subtotal only.
    d.Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, ItemName, Qty, Free, Price, Subtotal) Values (10, 'Dal', 5, 1, 10, 50)"));
    // The charges are the additions less the deductions: 20 less 5 gives the 15 shown in the last
    // column.
    d.Execute(QStringLiteral("Insert Into BillSundryTransaction (VoucherID, BillSundryType, Amount) Values (10, '+', 20)"));
    d.Execute(QStringLiteral("Insert Into BillSundryTransaction (VoucherID, BillSundryType, Amount) Values (10, '-', 5)"));
    // A giving: listed as an account row.
    write().voucher(11, day(2024, 4, 23), QStringLiteral("Giving"), {{101, "Ram Traders", "C", 50}, {1, "Cash", "D", 50}});
    // A cash sale challan of the party.
    d.Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, PartyID, PaymentTerms, TotalAmount,"
                             " ShortNarration) Values (12, 'Sale Challan', 7, ?, 101, 'Cash', 99.5, 'counter')"),
              {day(2024, 4, 24)});

    frmLogBook* w = open();
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    view(w, frmLogBook::Statement);
    // The balance runs 1000, 1500, 1300, 800 and 750. The cash challan at the end has its amount
    // in the cash column and leaves the balance at 750, since it was paid at once and has no
    // posting on the account.
    EXPECT_EQ(cells(w->lv2, {0, 1, 2, 3, 6, 7, 8, 9}),
              (QList<QStringList>{{"", "01-04-2024", "", "Opening Balance", "", "", "", "1000.00 Dr."},
                                  {"1", "10-04-2024", "Pmnt", "Cash", "", "500.00", "", "1500.00 Dr."},
                                  {"2", "20-04-2024", "Rcpt", "Cash", "", "", "200.00", "1300.00 Dr."},
                                  {"10", "22-04-2024", "Prch", "Purchase A/c [Bill No.: 31]", "", "", "500.00", "800.00 Dr."},
                                  {"11", "23-04-2024", "Giving", "Cash", "", "", "50.00", "750.00 Dr."},
                                  {"12", "24-04-2024", "Sale Challan", "Cash counter", "99.50", "", "", "750.00 Dr."}}));
    EXPECT_EQ(w->lv2->text(3, 4), QStringLiteral("Rice\rDal\r"));
    // A free quantity is joined to the billed one, as in 5+1 for Dal; with none, the bare quantity
    // stands, as for Rice. Each item line ends in a carriage return, the last one too.
    EXPECT_EQ(w->lv2->text(3, 5), QStringLiteral("(5 x 10.00 = 50.00)\r(5+1 x 10.00 = 50.00)\r"));
    EXPECT_EQ(w->lv2->text(3, 10), QStringLiteral("(-) Discount =  12.5\r(+) VAT = 4\r(+) Srch = 1.5\r(+) Charges : 15"));
    // The cash bill is totalled apart from the debits and credits. The credits are 200, 500 and
    // 50, which make 750, and 1000 plus 500 less 750 leaves 750.00 Dr.
    EXPECT_EQ(w->txtTotalCash->text(), QStringLiteral("99.50"));
    EXPECT_EQ(w->txtTotalDr2->text(), QStringLiteral("500.00"));
    EXPECT_EQ(w->txtTotalCr2->text(), QStringLiteral("750.00"));
    EXPECT_EQ(w->txtBalance2->text(), QStringLiteral("750.00 Dr."));
    // The table behind it holds 0, never Null, in its amounts.
    auto rs = connections().CompanyListDatabase->OpenRecordset(
        QStringLiteral("Select Count(*) From Printing3 Where N2 Is Null Or N3 Is Null Or N4 Is Null"));
    EXPECT_EQ(vb::CDbl(rs->Fields(0).Value()), 0);
    // It holds the lines listed, in their order.
    const auto staged = [] {
        // Inside this test the name stands for this lambda, which gives the staged lines
        // themselves, and not for the fixture's count and sum.
        QStringList out;
        auto r = connections().CompanyListDatabase->OpenRecordset(
            QStringLiteral("Select N1, T2, N2, N3, N4 From Printing3 Order By FromDate, N1"));
        for (; !r->Eof(); r->MoveNext())
            out << QStringList{vb::CStr(r->Fields(0).Value()), vb::CStr(r->Fields(1).Value()),
                               vb::CStr(r->Fields(2).Value()), vb::CStr(r->Fields(3).Value()),
                               vb::CStr(r->Fields(4).Value())}
                       .join(u'|');
        return out;
    };
    // Each line is the voucher, the text, the debit, the credit and the cash amount. The opening
    // balance is listed on screen but is not among the staged rows.
    const QStringList written{"1|Cash|500|0|0", "2|Cash|0|200|0", "10|Purchase A/c [Bill No.: 31]|0|500|0",
                              "11|Cash|0|50|0", "12|Cash counter|0|0|99.5"};
    EXPECT_EQ(staged(), written);

    // A posting whose voucher is missing: the window's own box, nothing
    // listed, and the table keeps the last statement.
    d.Execute(QStringLiteral("Delete From Voucher Where VoucherID = 11"));
    boxes.answer(vb::vbOK);
    w->cmdOK->click();
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Error No. : 3021\rNo current record.\rMissing: voucher 11 of a posting.")))
        << boxes.last().text.toStdString();
    // The screen and the table part here: the list is emptied while Printing3 keeps the five lines
    // from before, because a failed build must not replace a good statement.
    EXPECT_EQ(w->lv2->ListItemsCount(), 0);
    EXPECT_EQ(staged(), written);
    // Its debit, credit and balance boxes go with the list; the cash total stands.
    for (QLineEdit* b : {w->txtTotalDr2, w->txtTotalCr2, w->txtBalance2})
        EXPECT_EQ(b->text(), QString()) << b->objectName().toStdString();
    EXPECT_EQ(w->txtTotalCash->text(), QStringLiteral("99.50"));
}

// A statement that fails after hundreds of its lines were written: the
// table keeps the last statement whole.
TEST_F(LogBookWindow, AStatementFailingLateLeavesTheLastOneStaged)
{
    // Numbers 100 to 399 are staged, so the ids add up to 300 times 100 plus 44850, which is
    // 74850.
    frmLogBook* w = juneStatement(300);
    const QStringList all{QStringLiteral("300"), QString::number(300 * 100 + 299 * 300 / 2)};
    // Checked before anything is broken, so the same check after the failure proves that the rows
    // survived and not merely that they match by chance.
    ASSERT_EQ(staged(), all);
    // The first voucher of the last day: 290 lines come before it.
    db().Execute(QStringLiteral("Delete From Voucher Where VoucherID = 127"));
    boxes.answer(vb::vbOK);
    w->cmdOK->click();
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Error No. : 3021\r")));
    // Lines were read before the missing voucher was reached, yet the count and sum are those of
    // the earlier statement.
    EXPECT_EQ(staged(), all);
}

// A long statement is staged while it is read: a failure of either the
// staging write or the read, after thousands of lines were handed on, shows
// its box, lists nothing and leaves the last statement staged whole; the
// build tried again then stages and lists the new one.
TEST_F(LogBookWindow, AStatementFailingInEitherHalfLeavesTheLastOneStaged)
{
    // The size matters: the failures below must strike while the read and the staging write are
    // both under way, which a short statement would not show.
    constexpr int kLines = 9000;
    frmLogBook* w = juneStatement(kLines);
    // The sum of n ids counted from 100. The products are taken in qint64, because the total for
    // 9000 lines is above 41 million and the halved product is larger still.
    const auto sumOfIds = [](int n) { return QString::number(qint64(n) * 100 + qint64(n) * (n - 1) / 2); };
    const QStringList all{QString::number(kLines), sumOfIds(kLines)};
    ASSERT_EQ(staged(), all);
    // One row more than the postings, for the opening balance.
    ASSERT_EQ(w->lv2->ListItemsCount(), kLines + 1);

    // Works on the file through a SQLite connection of its own, so a trigger can be planted
    // without going through the program's database layer. The connection is closed at once and
    // does not hold the file while the window builds.
    const auto sqlOn = [](const QString& file, const char* sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    };
    const QString list = connections().CompanyListDatabase->Name();
    // Presses OK and checks what each kind of failure must leave: a box starting with the given
    // text, an empty list, empty total boxes, and the earlier statement still staged. The label
    // tells the callers apart in the messages.
    const auto failedAsBefore = [&](const char* what, const QString& box) {
        boxes.answer(vb::vbOK);
        w->cmdOK->click();
        EXPECT_TRUE(boxes.last().text.startsWith(box)) << what << ": " << boxes.last().text.toStdString();
        EXPECT_EQ(w->lv2->ListItemsCount(), 0) << what;
        for (QLineEdit* b : {w->txtTotalDr2, w->txtTotalCr2, w->txtBalance2})
            EXPECT_EQ(b->text(), QString()) << what;
        EXPECT_EQ(staged(), all) << what;
    };
    // The write fails with thousands of lines still to be read.
    sqlOn(list, "CREATE TRIGGER Full BEFORE INSERT ON Printing3 WHEN (SELECT count(*) FROM Printing3) >= 2000"
                " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The text raised by the trigger comes back in the window's box under number 3000, which shows
    // that the failure came from the write and not from the read.
    failedAsBefore("write", QStringLiteral("Error No. : 3000\rdisk full"));
    // The write fails at its last line, once the read has ended.
    sqlOn(list, "DROP TRIGGER Full");
    sqlOn(list, "CREATE TRIGGER Full BEFORE INSERT ON Printing3 WHEN NEW.N1 = 9099"
                " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    failedAsBefore("last line", QStringLiteral("Error No. : 3000\rdisk full"));
    // The trigger is dropped before the next failure is set up, so that the read alone can fail
    // there.
    sqlOn(list, "DROP TRIGGER Full");
    // The read fails after thousands of lines went to the write: a voucher
    // of the last day is missing.
    db().Execute(QStringLiteral("Delete From Voucher Where VoucherID = 9087"));
    // Voucher 9087 is number 8987 of the batch counted from 0. That falls on 28 June and has the
    // highest id of that day, so it is the last posting by date and id, and the failure comes at
    // the very end of the read.
    failedAsBefore("read", QStringLiteral("Error No. : 3021\r"));

    // Tried again, the build stages and lists the statement as it stands.
    db().Execute(QStringLiteral("Delete From Tran Where VoucherID = 9087"));
    w->cmdOK->click();
    // The postings without a voucher are gone too, so the build succeeds with one line fewer, and
    // the sum of the ids is lower by 9087.
    EXPECT_EQ(staged(), (QStringList{QString::number(kLines - 1), QString::number(sumOfIds(kLines).toLongLong() - 9087)}));
    // Still 9000 rows: 8999 postings and the opening balance.
    EXPECT_EQ(w->lv2->ListItemsCount(), kLines);
    EXPECT_EQ(w->txtTotalDr2->text(), QStringLiteral("8999.00"));
}

// Each account row's narration as the statement reads it from its one pass
// over the postings and their vouchers is the narration built from the
// voucher's whole row and the posting's: every voucher kind and sub-type,
// with its bill, party, cheque, receipt and narration fields filled or empty.
TEST_F(LogBookWindow, StatementNarrationsMatchThoseBuiltFromTheWholeVoucher)
{
    dao::Database& d = db();
    // The 20 kinds, 6 sub-types and 16 ways of filling the fields are combined in full, which
    // makes 1920 vouchers, numbered from 1001.
    const QStringList kinds{"Sale", "Purchase", "Sale Return", "Purchase Return", "Cash Payment", "Cash Receipt",
                            "Cheque Payment", "Payment", "Receipt", "Quick Receipt", "Quick Payment", "Chq Issd",
                            "Chq Recd", "Deposit", "Withdrawl", "Bank Exp.", "Online Trf", "DD Issd", "Journal", "Giving"};
    const QList<QVariant> subTypes{vb::Null(), "Target", "Retail", "Commodity", "Multi", "Multi Sale"};
    double id = 1000;
    {
        dao::Transaction tx(d);
        for (const QString& kind : kinds)
            for (const QVariant& subType : subTypes)
                for (int filled = 0; filled < 16; ++filled) {
                    ++id;
                    // The bits of filled decide which fields hold a value: a field is filled when
                    // at least one of its bits is set and is Null otherwise. With filled at 5,
                    // which is 4 and 1, the farmer, bill number 45 and the long narration are
                    // there, while the cheque number, on bit 8, is Null.
                    const auto on = [&](int bit, const QVariant& v) { return filled & bit ? v : vb::Null(); };
                    d.Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, SubType, VchNo, Date, FarmerName,"
                                             " PurchaseBillNo, PurchaseBillDate, LongNarration, ChequeNo, ChequeDate, BankName,"
                                             " ON1) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {id, kind, subType, id, day(2024, 7, 1), on(1, "Ramesh"), on(1 | 2, QVariant(40 + filled)),
                               on(2, day(2024, 6, 30)), on(4, "long text"), on(8, "CH-7"), on(8 | 1, day(2024, 6, 29)),
                               on(8, "State Bank"), on(8 | 4, 5)});
                    // The posting is an account row whatever its voucher's kind.
                    d.Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount,"
                                             " ShortNarration, ON1, ON2, ON3, OT4) Values (?, ?, 'Journal', 101, 'Ram Traders',"
                                             " 'D', 1, ?, ?, ?, ?, ?)"),
                              {id, day(2024, 7, 1), on(2, "short"), on(4, 77), on(1, 250), on(2 | 8, QVariant(filled & 1 ? 0 : 12.5)),
                               on(4 | 1, "R-9")});
                    // Cash takes the other side so that each voucher balances and its party has an
                    // account opposite.
                    d.Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                             " Values (?, ?, 'Journal', 1, 'Cash', 'C', 1)"),
                              {id, day(2024, 7, 1)});
                }
        tx.Commit();
    }
    QStringList expected;
    // Select * gives BuildNarration the posting's whole row, and the function is given the
    // voucher's id and the database as well. This is the separate route that the statement's text
    // is held against.
    auto posting = d.OpenRecordset(QStringLiteral("Select * From Tran Where AccountID = 101 And VoucherID > 1000 Order By VoucherID"));
    for (; !posting->Eof(); posting->MoveNext())
        expected << BuildNarration(vb::CDbl(posting->Fields(QStringLiteral("VoucherID")).Value()), *posting, d);
    // Asserted so that a voucher lost in writing cannot shrink both sides of the comparison
    // unseen.
    ASSERT_EQ(expected.size(), kinds.size() * subTypes.size() * 16);

    frmLogBook* w = open();
    period(w, day(2024, 7, 1), day(2024, 7, 1));
    account(w, 101);
    view(w, frmLogBook::Statement);
    ASSERT_EQ(w->lv2->ListItemsCount(), expected.size() + 1);
    QStringList shown;
    // Starts at 1 to pass over the opening row. The vouchers share one day, so the list and the
    // expected texts are both in the order of their ids.
    for (int r = 1; r <= expected.size(); ++r)
        shown << w->lv2->text(r, 10);
    EXPECT_EQ(shown, expected);
    // Equal lists of blanks would prove little, so more than half of the narrations must hold
    // text.
    EXPECT_GT(std::count_if(expected.cbegin(), expected.cend(), [](const QString& n) { return !n.isEmpty(); }), expected.size() / 2);
}

// The other side named is the voucher's first posting, as written, to another
// account on the other side; none leaves the text empty.
TEST_F(LogBookWindow, StatementNamesTheFirstOtherSideOfEachVoucher)
{
    // Rent is on the party's own side and is passed over. Bank B is the first posting opposite,
    // although Bank A has the lower account number, so the order of writing decides.
    write().voucher(20, day(2024, 5, 2), QStringLiteral("Journal"),
                    {{101, "Ram Traders", "D", 200}, {40, "Rent", "D", 100}, {42, "Bank B", "C", 250}, {41, "Bank A", "C", 50}});
    // Both postings are on the same account. The voucher gives two rows, and neither has another
    // account to name.
    write().voucher(21, day(2024, 5, 3), QStringLiteral("Journal"), {{101, "Ram Traders", "C", 80}, {101, "Ram Traders", "D", 80}});
    // Wages is written before the party's own posting and still counts, so the search must not
    // start from the party. Tea is on the party's side.
    write().voucher(22, day(2024, 5, 4), QStringLiteral("Journal"),
                    {{43, "Wages", "D", 70}, {101, "Ram Traders", "C", 30}, {44, "Tea", "C", 40}});

    frmLogBook* w = open();
    period(w, day(2024, 5, 1), day(2024, 5, 31));
    account(w, 101);
    view(w, frmLogBook::Statement);
    EXPECT_EQ(cells(w->lv2, {0, 3}), (QList<QStringList>{{"", "Opening Balance"},
                                                         {"20", "Bank B"},
                                                         {"21", ""},
                                                         {"21", ""},
                                                         {"22", "Wages"}}));
}

// The dates and amounts as the statement reads them are those its fields
// give: whole days and times of day (a cash bill between two postings of
// its day), amounts of 0, every kind of row; listed in date order and
// staged as they were read, each stored as its source holds it.
TEST_F(LogBookWindow, StatementDatesAndAmountsAreThoseOfTheirFields)
{
    dao::Database& d = db();
    const QStringList kinds{"Payment", "Receipt", "Journal", "Contra", "Sale", "Purchase", "Sale Return", "Giving"};
    // The date is held as an OLE number, so a day is 1 and a fraction is the time of day: 0.25 is
    // 06:00, 0.5 is noon and 0.75 is 18:00.
    const double june = vb::ToOleDate(QDate(2024, 6, 1));
    {
        dao::Transaction tx(d);
        for (int i = 0; i < 48; ++i) {
            const double id = 300 + i;
            // Spreads the vouchers over nine days out of order and gives a third of them no time
            // of day. With i at 1 the day offset is 7 and the time 0.75, which is 8 June at 18:00.
            const double date = june + (i * 7) % 9 + (i % 3 == 0 ? 0 : i % 3 == 1 ? 0.75 : 0.25);
            const QString kind = kinds[i % kinds.size()];
            const char* dc = i % 2 ? "D" : "C";
            d.Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, PartyID) Values (?, ?, ?, ?, 101)"),
                      {id, kind, id, date});
            // Every fifth amount is 0, which has to be listed as a row with blank amounts and not
            // left out.
            d.Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                     " Values (?, ?, ?, 101, 'Ram Traders', ?, ?)"),
                      {id, date, kind, dc, i % 5 == 0 ? 0.0 : 10.25 * i});
            d.Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                     " Values (?, ?, ?, 1, 'Cash', ?, ?)"),
                      {id, date, kind, i % 2 ? "C" : "D", 10.25 * i});
        }
        // Four cash bills on 1, 3, 5 and 7 June, the second and fourth of them at noon. Their
        // amounts run 1, 8.5, 16 and 23.5.
        for (int i = 0; i < 4; ++i)
            d.Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, PartyID, PaymentTerms, TotalAmount)"
                                     " Values (?, 'Sale', ?, ?, 101, 'Cash', ?)"),
                      {400 + i, 400 + i, june + i * 2 + (i % 2 ? 0.5 : 0), 7.5 * i + 1});
        tx.Commit();
    }

    // What the fields give, read apart from the statement: the postings in
    // the statement's order, then the cash bills.
    struct Line {
        qint64 ms;
        double id;
        QStringList cells;
    };
    std::vector<Line> read;
    // The list leaves a 0 or a missing amount blank, so the expected cell is made blank in the
    // same way.
    const auto amount = [](const QVariant& v) { return vb::IsNull(v) || vb::CDbl(v) == 0 ? QString() : QString::number(vb::CDbl(v), 'f', 2); };
    // Stores the time in milliseconds and the id for sorting, and the cells in the order of the
    // list columns compared later: id, date, cash, debit, credit.
    const auto add = [&](dao::Recordset& r, const QVariant& debit, const QVariant& credit, const QVariant& cash) {
        const QDateTime date = r.Fields(QStringLiteral("Date")).Value().toDateTime();
        const double id = vb::CDbl(r.Fields(QStringLiteral("VoucherID")).Value());
        read.push_back({date.toMSecsSinceEpoch(), id,
                        {QString::number(id), date.date().toString(QStringLiteral("dd-MM-yyyy")), amount(cash), amount(debit), amount(credit)}});
    };
    // Ids from 300 leave out the fixture's own April vouchers on the same account.
    auto postings = d.OpenRecordset(QStringLiteral("Select VoucherID, Date, DC, Amount From Tran Where AccountID = 101 And VoucherID >= 300"
                                                   " Order By Date, VoucherID, DC"));
    for (; !postings->Eof(); postings->MoveNext()) {
        const bool debit = postings->Fields(QStringLiteral("DC")).Value().toString() == QLatin1String("D");
        const QVariant a = postings->Fields(QStringLiteral("Amount")).Value();
        add(*postings, debit ? a : QVariant(), debit ? QVariant() : a, QVariant());
    }
    auto bills = d.OpenRecordset(QStringLiteral("Select VoucherID, Date, TotalAmount From Voucher Where PaymentTerms = 'Cash' Order By Date"));
    for (; !bills->Eof(); bills->MoveNext())
        add(*bills, QVariant(), QVariant(), bills->Fields(QStringLiteral("TotalAmount")).Value());
    // 48 postings and 4 cash bills.
    ASSERT_EQ(read.size(), 52u);
    std::vector<Line> listed = read;
    // Sorts by moment and then by voucher id. The sort is stable, so lines equal in both stay in
    // the order in which they were read.
    std::stable_sort(listed.begin(), listed.end(), [](const Line& a, const Line& b) { return a.ms != b.ms ? a.ms < b.ms : a.id < b.id; });
    QList<QStringList> expected;
    for (const Line& l : listed)
        expected << l.cells;

    frmLogBook* w = open();
    period(w, day(2024, 6, 1), day(2024, 6, 30));
    account(w, 101);
    view(w, frmLogBook::Statement);
    // Columns 6, 7 and 8 are the cash, the debit and the credit, matching the order in which the
    // expected cells were put together.
    QList<QStringList> shown = cells(w->lv2, {0, 1, 6, 7, 8});
    ASSERT_FALSE(shown.isEmpty());
    shown.removeFirst();   // the opening row
    EXPECT_EQ(shown, expected);
    // A cash bill at noon comes between its day's postings at 06:00 and 18:00.
    ASSERT_GT(std::adjacent_find(listed.begin(), listed.end(), [](const Line& a, const Line& b) { return a.id > b.id; }) - listed.begin(), 0);

    // Staged as read, each date and amount stored as its source holds it.
    const auto rowsOf = [](const QString& file, const char* sql) {
        // Reads the file through SQLite itself, read-only, and takes the first column of each row
        // as text. The queries wrap the values in quote(), which writes a whole number and a real
        // differently, so a change of storage type shows as well as a change of value.
        QStringList out;
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(raw, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(raw);
        return out;
    };
    // Puts the postings first and the cash bills after them, as they are read and not by date. The
    // side a posting does not have is written as 0.0, the value expected in the table.
    const QStringList source =
        rowsOf(d.Name(), "SELECT quote(Date) || '|' || quote(VoucherID) || '|' || CASE DC WHEN 'D' THEN quote(Amount) ELSE '0.0' END"
                         " || '|' || CASE DC WHEN 'C' THEN quote(Amount) ELSE '0.0' END || '|0.0' FROM Tran WHERE AccountID = 101"
                         " AND VoucherID >= 300 ORDER BY Date, VoucherID, DC")
        + rowsOf(d.Name(), "SELECT quote(Date) || '|' || quote(VoucherID) || '|0.0|0.0|' || quote(TotalAmount) FROM Voucher"
                           " WHERE PaymentTerms = 'Cash' ORDER BY Date");
    // Ordered by rowid, so the rows come in the order in which they were inserted. Comparing the
    // whole lists checks that order along with the values.
    const QStringList stagedRows = rowsOf(connections().CompanyListDatabase->Name(),
                                          "SELECT quote(FromDate) || '|' || quote(N1) || '|' || quote(N2) || '|' || quote(N3)"
                                          " || '|' || quote(N4) FROM Printing3 ORDER BY rowid");
    ASSERT_EQ(source.size(), 52);
    EXPECT_EQ(stagedRows, source);
    EXPECT_GT(source.filter(QStringLiteral(".75|")).size(), 0);
}

// ---- handy ledger and monthly summary ----

TEST_F(LogBookWindow, HandyLedgerAndMonthlySummaryRows)
{
    // Has the date and kind of voucher 1, so the handy ledger joins the two into one row. 500 and
    // 10.125 make 510.125, which lies halfway between two paise and is shown as 510.12.
    pair(6, day(2024, 4, 10), QStringLiteral("Payment"), 101, "D", 10.125);
    // Lies in February of the next calendar year, well outside the period, to show that the
    // monthly summary takes it in while the handy ledger does not.
    pair(7, day(2025, 2, 3), QStringLiteral("Receipt"), 101, "C", 1234.5);
    frmLogBook* w = open();
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    view(w, frmLogBook::HandyLedger);
    EXPECT_EQ(cells(w->lv3, {0, 1, 2, 3, 4}),
              (QList<QStringList>{{"10-04-2024", "Payment", "510.12", "", "1510.12 Dr."},
                                  {"20-04-2024", "Receipt", "", "200.00", "1310.12 Dr."}}));
    EXPECT_EQ(w->txtOpBal3->text(), QStringLiteral("1000 Dr."));
    // An empty period: the balance is the opening balance.
    period(w, day(2024, 4, 21), day(2024, 4, 22));
    w->cmdOK->click();
    EXPECT_EQ(w->lv3->ListItemsCount(), 0);
    // With no rows to take a balance from, the box shows what came before 21 April: 1000 and
    // 510.125 less 200, shown as 1310.12.
    EXPECT_EQ(w->txtBalance3->text(), QStringLiteral("1310.12 Dr."));

    // The months from April, whatever the period.
    view(w, frmLogBook::MonthlySummary);
    // February follows April because the year runs from April, and months without postings have no
    // row. The balance of 1310.125 less 1234.5 is 75.625, shown as 75.62.
    EXPECT_EQ(cells(w->lv6, {0, 1, 2, 3}),
              (QList<QStringList>{{"April", "510.12", "200.00", "1310.12 Dr."}, {"February", "0.00", "1234.50", "75.62 Dr."}}));
    // The opening box keeps the start of the year although the period begins on 21 April.
    EXPECT_EQ(w->txtOpBal6->text(), QStringLiteral("1000 Dr."));
    EXPECT_EQ(w->txtBalance6->text(), QStringLiteral("75.62 Dr."));
}

// ---- daily balance ----

TEST_F(LogBookWindow, DailyBalanceFiltersAndChart)
{
    // Brings the account down in steps: 1500 after 10 April, 200 after the 15th and 0 after the
    // 20th, so there is a day for the debit filter and one for the zero filter.
    pair(8, day(2024, 4, 15), QStringLiteral("Receipt"), 101, "C", 1300);
    frmLogBook* w = open();
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    view(w, frmLogBook::DailyBalance);
    // The view starts with the debit balances of the days that have postings, so 20 April, when
    // the balance is 0, is missing. The third column repeats the amount without its side.
    EXPECT_EQ(cells(w->lv5, {0, 1, 2}), (QList<QStringList>{{"10-04-2024", "1,500.00 Dr.", "1500.00"},
                                                           {"15-04-2024", "200.00 Dr.", "200.00"}}));
    EXPECT_TRUE(w->MSChart4->isVisibleTo(w));
    // Reads the points of the chart's first series at each call, so the values are those of the
    // latest build.
    const auto points = [w] {
        QList<double> ys;
        for (const QPointF& p : static_cast<QXYSeries*>(w->MSChart4->chart()->series().constFirst())->points())
            ys.append(p.y());
        return ys;
    };
    EXPECT_EQ(points(), (QList<double>{1500, 200}));
    w->optZeroBalance->click();
    EXPECT_EQ(cells(w->lv5, {0, 1}), (QList<QStringList>{{"20-04-2024", "0.00 Dr."}}));
    EXPECT_EQ(points(), (QList<double>{0}));   // the chart follows each build
    w->chkShowDate->click();   // every day
    // With every day listed, the zero filter finds the 20th to the 30th of April, which is 11
    // days.
    EXPECT_EQ(w->lv5->ListItemsCount(), 11);
    EXPECT_EQ(w->lv5->text(10, 0), QStringLiteral("30-04-2024"));
    w->OptCrBalance->click();
    EXPECT_EQ(w->lv5->ListItemsCount(), 0);
    // The balance is never a credit in this period, so the list is empty, and a chart without
    // points is hidden.
    EXPECT_FALSE(w->MSChart4->isVisibleTo(w));
}

// The Type column of every list that shows an entry's type holds the
// longest real type whole (a bank entry's, a fees receipt's).
TEST_F(LogBookWindow, EveryTypeColumnHoldsTheLongestTypeWhole)
{
    frmLogBook* w = open();
    // The lists of the ledger, the statement, both bill-wise forms and the interest view.
    for (forms::ModelListView* lv : {w->lv1, w->lv2, w->lv4, w->lv7, w->lv15}) {
        int type = -1;
        // The column is found by its title, so the test still holds if columns are moved. A list
        // without such a column fails at the assertion below.
        for (int c = 0; c < lv->columnHeaderCount(); ++c)
            if (lv->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Type"))
                type = c;
        ASSERT_GE(type, 0) << lv->objectName().toStdString();
        // The width is measured with the list's own font, and 12 pixels are added so that a text
        // that just fits does not touch the edge of its cell.
        const QFontMetrics fm(lv->font());
        for (const char* longest : {"Fees Receipt", "Online Trf", "Chq Issd", "Withdrawl", "Bank Exp."})
            EXPECT_GE(lv->columnWidth(type), fm.horizontalAdvance(QLatin1String(longest)) + 12)
                << lv->objectName().toStdString() << ": " << longest;
    }
}

// A build whose reads fail says so in one box: the postings table gone, or
// every account's side Null (no balance can be read, the postings can). The
// balances read in it do not show boxes of their own first and let the build
// go on from nothing.
TEST_F(LogBookWindow, AFailedBuildShowsOneErrorBox)
{
    // Beside the program's connection, as another program would.
    const auto rawSql = [this](const char* sql) {
        // A fresh connection for each statement, closed at once, so that no lock of the test's own
        // can be the cause of the failure being tested.
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(h);
    };
    // Keeps a copy of every account's side, because the second failure sets them all to Null and
    // the mending statement needs the old values back.
    rawSql("Create Table SidesAway As Select AccountID, DC From Account");
    const struct {
        const char* breakSql;
        const char* mendSql;
        bool balances;   // only the views that read a balance fail
    } failures[] = {
        {"Alter Table Tran Rename To TranAway", "Alter Table TranAway Rename To Tran", false},
        {"Update Account Set DC = Null",
         "Update Account Set DC = (Select s.DC From SidesAway s Where s.AccountID = Account.AccountID)", true},
    };
    // Both failures are tried on seven views, except that the overview sits out the one in which
    // balances fail. That makes 13 rounds, each with its own window.
    for (const auto& f : failures)
        for (const frmLogBook::View v : {frmLogBook::DailyBalance, frmLogBook::Ledger, frmLogBook::HandyLedger,
                                         frmLogBook::Statement, frmLogBook::MonthlySummary, frmLogBook::Interest,
                                         frmLogBook::Nutshell}) {
            if (f.balances && v == frmLogBook::Nutshell)
                continue;   // the overview reads no balance
            SCOPED_TRACE(std::string(f.breakSql) + " / view " + std::to_string(int(v)));
            frmLogBook* w = open();
            period(w, day(2024, 4, 1), day(2024, 4, 30));
            account(w, 101);
            // The view is built while the data is still sound, so the lists hold rows and the
            // failed build has something to clear.
            view(w, v);
            rawSql(f.breakSql);
            boxes.clear();
            // Far more answers are queued than should be needed. If a build shows several boxes,
            // they are all answered and counted, and the test fails at the count instead of
            // hanging on a box without an answer.
            for (int i = 0; i < 20; ++i)
                boxes.answer(vb::vbOK);
            w->cmdOK->click();
            settle();
            EXPECT_EQ(boxes.boxes().size(), 1) << boxes.messages().join(u'|').toStdString();
            // No view lists lines made from nothing (the overview lists the
            // account's own details before it reads a posting).
            if (v != frmLogBook::Nutshell) {
                // Every list in the window is checked, not just that of the view being built.
                for (const forms::ModelListView* lv : w->findChildren<forms::ModelListView*>())
                    EXPECT_EQ(lv->ListItemsCount(), 0) << lv->objectName().toStdString();
            }
            // The data is mended before the window is unloaded, so the next round starts from
            // sound tables.
            rawSql(f.mendSql);
            boxes.clear();
            w->Unload();
            settle();
        }
}

// ---- interest ----

TEST_F(LogBookWindow, InterestRowsF4AndTheNetInterestJournal)
{
    // Account 101 again: opening 1000 Dr., a payment of 500 and a receipt of 200, now with 12 per
    // cent on debits and 6 on credits.
    frmLogBook* w = open();
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    w->txtInterestRate->setText(QStringLiteral("12"));
    w->txtInterestRate1->setText(QStringLiteral("6"));
    view(w, frmLogBook::Interest);
    // Interest is the amount times the rate times the days over 365: 1000 at 12 per cent for 29
    // days gives 9.53, 500 for 20 days gives 3.29, and 200 at 6 per cent for 10 days gives 0.33.
    // The days run from the entry to 30 April.
    EXPECT_EQ(cells(w->lv7, {0, 2, 3, 4, 5, 6, 7, 8}),
              (QList<QStringList>{{"01-04-2024", "0", "Opening Balance", "1000.00", "", "29", "9.53", ""},
                                  {"10-04-2024", "1", "Cash", "500.00", "", "20", "3.29", ""},
                                  {"20-04-2024", "2", "Cash", "", "200.00", "10", "", "0.33"}}));
    // The debit interest less the credit interest: 9.53 and 3.29 less 0.33.
    EXPECT_EQ(w->txtNetInterest->text(), QStringLiteral("12.49 Dr."));

    // F4: 5 days on a row of 20 with 3 grace days gives 18; -3 moves the date; Cancel counts 0.
    w->txtGraceDays->setText(QStringLiteral("3"));
    w->lv7->setSelectedRow(1);
    boxes.input(QStringLiteral("5"));
    w->ApplyRowGraceDays();
    // The selected row has a debit amount, so the title names the debit side and the box offers
    // the value of txtGraceDays.
    EXPECT_EQ(boxes.last().title, QStringLiteral("Enter Grace Days (Dr. Balance)"));
    EXPECT_EQ(boxes.last().defaultText, QStringLiteral("3"));
    EXPECT_EQ(w->lv7->text(1, 6), QStringLiteral("18"));
    w->txtGraceDays->setText(QStringLiteral("0"));
    boxes.input(QStringLiteral("-3"));
    w->ApplyRowGraceDays();
    // Three days before 10 April is 7 April, and from there to 30 April is 23 days. The result
    // follows from the entry's own date and not from the 18 that the first change left behind.
    EXPECT_EQ(w->lv7->text(1, 0), QStringLiteral("07-04-2024"));
    EXPECT_EQ(w->lv7->text(1, 6), QStringLiteral("23"));
    // The credit side has its own grace days. They are 5 here and are taken off the 10 days of the
    // credit row.
    w->txtGraceDays1->setText(QStringLiteral("5"));
    w->lv7->setSelectedRow(2);
    boxes.input(QString());
    w->ApplyRowGraceDays();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Enter Grace Days (Cr. Balance)"));
    // An empty answer stands for Cancel: the date stays as it was, and the days are still worked
    // out.
    EXPECT_EQ(w->lv7->text(2, 0), QStringLiteral("20-04-2024"));
    EXPECT_EQ(w->lv7->text(2, 6), QStringLiteral("5"));

    // Unticking a row takes it out of the totals.
    clickCheck(w->lv7, w->lv7->lines()->index(0, 0));
    settle();
    // The opening row's 1000 leaves the total, which was 1500 with it.
    EXPECT_EQ(w->txtTotalDr7->text(), QStringLiteral("500.00"));
    // Taken after the row was unticked, so the journal below is checked against the ticked rows
    // and not against the first net figure.
    const double net = w->NetInterestAmount;

    // The journal: party debited, 990 credited, on the To date; over an
    // unsaved entry it asks and replaces the lines; saved as one journal.
    w->lblPost1_Click();
    settle();
    auto* v = dynamic_cast<frmPayment*>(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPayment")).value(0));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->lblHeader->text(), QStringLiteral("JOURNAL"));
    EXPECT_EQ(v->dtpDate->Value(), day(2024, 4, 30));
    // Joins the five columns of a line: account, side, name, debit and credit. The items are
    // counted from 1.
    const auto line = [&](int i) {
        const forms::ListItem it = v->LVDr->ListItems(i);
        return QStringList{it.Text(), it.SubItems(1), it.SubItems(2), it.SubItems(3), it.SubItems(4)}.join(u'|');
    };
    // The net interest is kept unrounded, so it is rounded to two decimals here, as the journal's
    // lines are.
    const QString amount = FormatValue(vb::Round(net, 2), QStringLiteral("0.00")).toString();
    ASSERT_EQ(v->LVDr->ListItemsCount(), 2);
    EXPECT_EQ(line(1), QStringLiteral("101|D|Ram Traders|") + amount + QLatin1Char('|'));
    EXPECT_EQ(line(2), QStringLiteral("990|C|Interest Receivable A/c||") + amount);
    boxes.answer(QStringLiteral("Do you want to Cancel Transaction?"), vb::vbYes);
    w->lblPost1_Click();
    // Still two lines: after Yes the new posting takes the place of the unsaved one and does not
    // add to it.
    ASSERT_EQ(v->LVDr->ListItemsCount(), 2);
    db().Execute(QStringLiteral("Update Account Set OpBal = 10000, DC = 'D' Where AccountID = 1"));
    // Read before saving, so it is the number the journal should get: one more than the highest
    // journal number, or 1 when there is none.
    const double next = firstNumber(db(), QStringLiteral("Select Max(VchNo) From Voucher Where TransactionType = 'Journal'")) + 1;
    EXPECT_EQ(v->txtVchNo->text(), vb::CStr(next));   // numbered in the journals' series
    boxes.answer(QStringLiteral("Journal Transaction Saved"), vb::vbOK);
    v->cmdSave_Click();
    EXPECT_EQ(firstNumber(db(), QStringLiteral("Select VchNo From Voucher Where VoucherID = (Select Max(VoucherID) From Voucher)")), next);
    auto rs = db().OpenRecordset(QStringLiteral("Select Count(*) From Tran Where TranType = 'Journal' And VoucherID ="
                                                " (Select Max(VoucherID) From Voucher Where TransactionType = 'Journal')"));
    // The party and account 990, one posting each.
    EXPECT_EQ(vb::CDbl(rs->Fields(0).Value()), 2);
}

// ---- bill-wise ----

// A rate that does not read whole computes no interest, in the interest view
// and in the bill-wise view with interest: OK names the box, and the OK the
// window's activation runs says nothing and computes nothing.
TEST_F(LogBookWindow, ARateThatDoesNotReadWholeComputesNoInterest)
{
    // One bill of 1000 on voucher 1, due on 15 April, so the bill-wise view also has something to
    // work out interest on.
    db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, Date, AccountID, Method, RefAmount, DC, DueDate,"
                                " TransactionType) Values (1, 1, ?, 101, 'New Ref', 1000, 'D', ?, 'Sale')"),
                 {day(2024, 4, 5), day(2024, 4, 15)});
    frmLogBook* w = open();
    // The window must be the active one for switchBackTo to bring about a new activation later.
    showActive(w);
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    w->txtInterestRate1->setText(QStringLiteral("6"));
    view(w, frmLogBook::Interest);   // built with no Dr. rate, as 0
    // The opening balance and two postings. An empty rate is accepted, so this build succeeds.
    ASSERT_EQ(w->lv7->ListItemsCount(), 3);
    // A rate typed after: back on the view, its build refuses it, though it reads 0 like the empty box.
    w->txtInterestRate->setText(QStringLiteral("1,2"));
    // The ledger is shown in between so that the next click on the interest toggle is a real
    // change of view and leads to a build.
    view(w, frmLogBook::Ledger);
    boxes.answer(QStringLiteral("Dr. Interest % (p.a.): \"1,2\" is not a rate"), vb::vbOK);
    view(w, frmLogBook::Interest);
    // Nothing pending means that the queued answer was used, so the box did appear.
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(w->lv7->ListItemsCount(), 0);
    // Marks the books as changed, which makes the next activation run the build by itself. No
    // answer is queued, so a box at that point would not go unnoticed.
    session().BooksNeedRefresh = true;
    switchBackTo(w);
    EXPECT_EQ(w->lv7->ListItemsCount(), 0);
    w->txtInterestRate->setText(QStringLiteral("12"));
    w->cmdOK->click();
    settle();
    EXPECT_EQ(w->lv7->ListItemsCount(), 3);

    view(w, frmLogBook::BillWise);
    w->txtInterestRate2->setText(QStringLiteral("36.5"));
    w->chkInterest->click();
    settle();
    ASSERT_EQ(w->lv4->ListItemsCount(), 1);
    // The same refusal in the bill-wise view, which has its own rate box and names it in the
    // message.
    w->txtInterestRate2->setText(QStringLiteral("36.5.0"));
    boxes.answer(QStringLiteral("Interest Rate (%) p.a.: \"36.5.0\" is not a rate"), vb::vbOK);
    w->cmdOK->click();
    settle();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(w->lv4->ListItemsCount(), 0);
    switchBackTo(w);
    EXPECT_EQ(w->lv4->ListItemsCount(), 0);
    // The flag belongs to the session and not to the window, so it is put back for the tests that
    // follow.
    session().BooksNeedRefresh = false;
}

TEST_F(LogBookWindow, BillWiseTicksMakeTheTotalsAndThePosting)
{
    dao::Database& d = db();
    // Two equal bills of 1000 dated 5 April and due on the 15th. The first has the bill number S-1
    // and the second has Null.
    for (int i = 0; i < 2; ++i) {
        const double id = 20 + i;
        d.Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, PurchaseBillNo, DueDate)"
                                 " Values (?, 'Sale', ?, ?, ?, ?)"),
                  {id, id, day(2024, 4, 5), i == 0 ? QVariant(QStringLiteral("S-1")) : vb::Null(), day(2024, 4, 15)});
        d.Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, Date, AccountID, Method, RefAmount, DC, DueDate, TransactionType)"
                                 " Values (?, ?, ?, 101, 'New Ref', 1000, 'D', ?, 'Sale')"),
                  {double(i + 1), id, day(2024, 4, 5), day(2024, 4, 15)});
    }
    frmLogBook* w = open();
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    view(w, frmLogBook::BillWise);
    // A Null bill number shows empty.
    EXPECT_EQ(cells(w->lv15, {0, 3, 6, 7, 8, 9, 10}),
              (QList<QStringList>{{"20", "S-1", "1000.00", "0.00", "1000.00", "15-04-2024", "-15"},
                                  {"21", "", "1000.00", "0.00", "1000.00", "15-04-2024", "-15"}}));
    w->chkInterest->click();
    settle();
    ASSERT_EQ(w->lv4->ListItemsCount(), 2);
    // Without a rate the interest is zero and cannot be posted.
    boxes.answer(QStringLiteral("Interest Calculation is Zero\rJournal Entry can not be posted"), vb::vbOK);
    w->lblPost_Click();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Interest = 0"));
    // 36.5 per cent a year is a tenth of a per cent a day, which makes the figures easy to follow:
    // 1000 for 15 days gives 15.00, and the two bills 30.00.
    w->txtInterestRate2->setText(QStringLiteral("36.5"));
    w->cmdOK->click();
    EXPECT_EQ(w->lv4->text(0, 10), QStringLiteral("15.00 Dr."));
    EXPECT_EQ(w->txtInterest4->text(), QStringLiteral("30.00 Dr."));
    // Unticks the second bill, so the balance, the interest and the amount to post fall back to
    // those of one bill.
    clickCheck(w->lv4, w->lv4->lines()->index(1, 0));
    settle();
    EXPECT_EQ(w->txtInterest4->text(), QStringLiteral("15.00 Dr."));
    EXPECT_EQ(w->txtBalance4->text(), QStringLiteral("1,000.00 Dr."));
    EXPECT_EQ(w->txtInterestBalance->text(), QStringLiteral("15"));
    // The posting takes the ticked interest and the account it was built for.
    account(w, 102);
    w->lblPost_Click();
    auto* v = dynamic_cast<frmPayment*>(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPayment")).value(0));
    ASSERT_TRUE(v);
    ASSERT_EQ(v->LVDr->ListItemsCount(), 2);
    // Account 101 and not the 102 now chosen in the box: the interest was worked out for 101 and
    // must be posted there.
    EXPECT_EQ(v->LVDr->ListItems(1).Text(), QStringLiteral("101"));
    EXPECT_EQ(v->LVDr->ListItems(1).SubItems(3), QStringLiteral("15.00"));
    // The journal is dated to the end of the period, the day up to which the interest was counted.
    EXPECT_EQ(v->txtDate->text(), FormatDisplayDate(day(2024, 4, 30)));
    db().Execute(QStringLiteral("Update Account Set OpBal = 10000, DC = 'D' Where AccountID = 1"));
    const double next = firstNumber(db(), QStringLiteral("Select Max(VchNo) From Voucher Where TransactionType = 'Journal'")) + 1;
    EXPECT_EQ(v->txtVchNo->text(), vb::CStr(next));   // numbered in the journals' series
    boxes.answer(QStringLiteral("Journal Transaction Saved"), vb::vbOK);
    v->cmdSave_Click();
    EXPECT_EQ(firstNumber(db(), QStringLiteral("Select VchNo From Voucher Where VoucherID = (Select Max(VoucherID) From Voucher)")), next);
    auto rs = db().OpenRecordset(QStringLiteral("Select AccountID, DC, Amount From Tran Where VoucherID ="
                                                " (Select Max(VoucherID) From Voucher Where TransactionType = 'Journal')"
                                                " Order By DC Desc"));
    // The rows come by side in falling order, which puts D before C, so the debit is expected
    // first.
    QStringList saved;
    for (; !rs->Eof(); rs->MoveNext())
        saved << vb::CStr(rs->Fields(0).Value()) + QLatin1Char(' ') + vb::CStr(rs->Fields(1).Value()) + QLatin1Char(' ') +
                     vb::CStr(rs->Fields(2).Value());
    EXPECT_EQ(saved, (QStringList{"101 D 15", "990 C 15"}));
}

// A bill without a due date falls due on its own date: listed with its
// interest, no error box.
TEST_F(LogBookWindow, BillWiseInterestOfABillWithoutADueDate)
{
    db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (20, 'Sale', 20, ?)"),
                 {day(2024, 4, 5)});
    db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, Date, AccountID, Method, RefAmount, DC, DueDate, TransactionType)"
                                " Values (1, 20, ?, 101, 'New Ref', 1000, 'D', Null, 'Sale')"),
                 {day(2024, 4, 5)});
    frmLogBook* w = open();
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    // Both are set before the view is shown for the first time, so one build does the whole work.
    w->chkInterest->setValue(forms::vbChecked);
    w->txtInterestRate2->setText(QStringLiteral("36.5"));
    show(w, frmLogBook::BillWise);
    ASSERT_EQ(w->lv4->ListItemsCount(), 1);
    // The bill's date stands in the due date column. From 5 to 30 April is 25 days, and at a tenth
    // of a per cent a day 1000 gives 25.00.
    EXPECT_EQ(cells(w->lv4, {9, 10, 11}), (QList<QStringList>{{"05-04-2024", "25.00 Dr.", "1025.00 Dr."}}));
    EXPECT_EQ(w->txtInterest4->text(), QStringLiteral("25.00 Dr."));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(LogBookWindow, BillWiseInterestRowsComeTickedAndEachClickCountsBothWays)
{
    // Three bills, part paid: balances a Double cannot hold exactly.
    const double amounts[] = {25293.88, 1200.10, 730.45}, paid[] = {25205.83, 1000.05, 0.15};
    // Each bill is written as a reference with a part payment a day later, and the same amounts
    // are posted to the account. What stays open is 88.05, 200.05 and 730.30.
    for (int i = 0; i < 3; ++i) {
        const QDateTime date = day(2024, 4, 3 + i);
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (?, 'Sale', ?, ?)"),
                     {40.0 + i, 40.0 + i, date});
        db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, Date, AccountID, Method, RefAmount, DC, DueDate, TransactionType)"
                                    " Values (?, ?, ?, 101, 'New Ref', ?, 'D', ?, 'Sale')"),
                     {double(i + 1), 40.0 + i, date, amounts[i], date});
        db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, Date, AccountID, Method, RefAmount, DC, DueDate, TransactionType)"
                                    " Values (?, 0, ?, 101, 'Adjustment', ?, 'C', ?, 'Receipt')"),
                     {double(i + 1), date.addDays(1), paid[i], date.addDays(1)});
        pair(50 + i, date, QStringLiteral("Sale"), 101, "D", amounts[i]);
        pair(60 + i, date.addDays(1), QStringLiteral("Receipt"), 101, "C", paid[i]);
    }
    // Gives the account a balance that differs from the open bills: 1300 from the fixture and
    // 1018.40 from the bills, less 1930.50, is 387.90.
    pair(70, day(2024, 4, 2), QStringLiteral("Receipt"), 101, "C", 1930.50);
    frmLogBook* w = open();
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    w->chkInterest->setValue(forms::vbChecked);
    w->txtInterestRate2->setText(QStringLiteral("18"));
    show(w, frmLogBook::BillWise);
    ASSERT_EQ(w->lv4->ListItemsCount(), 3);
    // Plain amounts to the paisa.
    EXPECT_EQ(cells(w->lv4, {8}), (QList<QStringList>{{"88.05 Dr."}, {"200.05 Dr."}, {"730.3 Dr."}}));
    // The balance is written without trailing zeros, so 387.90 shows as 387.9. A stray digit from
    // the subtraction of doubles would show up here.
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("Account Bal. = 387.9 Dr."));
    const auto ticked = [&] {
        QList<bool> t;
        for (int r = 0; r < w->lv4->ListItemsCount(); ++r)
            t << w->lv4->Checked(r);
        return t;
    };
    EXPECT_EQ(ticked(), (QList<bool>{true, true, true}));
    // 88.05, 200.05 and 730.30 make 1,018.40.
    EXPECT_EQ(w->txtBalance4->text(), QStringLiteral("1,018.40 Dr."));
    // A click unticks its bill and takes it out of the totals; a second puts it back.
    const struct {
        int row;
        QList<bool> ticks;
        // Each click starts from the ticks the previous one left. Without the first bill 930.35
        // remains; without the third as well, 200.05; with the first one back, 288.10.
        const char* balance;
    } clicks[] = {{0, {false, true, true}, "930.35 Dr."}, {2, {false, true, false}, "200.05 Dr."},
                  {0, {true, true, false}, "288.10 Dr."}, {2, {true, true, true}, "1,018.40 Dr."}};
    for (const auto& c : clicks) {
        clickCheck(w->lv4, w->lv4->lines()->index(c.row, 0));
        settle();
        EXPECT_EQ(ticked(), c.ticks) << c.row;
        EXPECT_EQ(w->txtBalance4->text(), QString::fromLatin1(c.balance)) << c.row;
    }
    // The other views' plain amounts.
    show(w, frmLogBook::HandyLedger);
    period(w, day(2024, 4, 6), day(2024, 4, 30));
    w->cmdOK->click();
    // Before 6 April the account holds the fixture's 1000 opening, the receipt of 1930.50, the
    // three bills and the first two part payments, which comes to 88.05. The third payment is
    // dated the 6th and is not yet in it.
    EXPECT_EQ(w->txtOpBal3->text(), QStringLiteral("88.05 Dr."));
    w->chkInterest->setValue(forms::vbUnchecked);
    show(w, frmLogBook::BillWise);
    // The form without interest has its own label, and it shows the same account balance although
    // the period now starts later.
    EXPECT_EQ(w->lblBalance15->text(), QStringLiteral("Account Bal. = 387.9 Dr."));
}

// ---- nutshell ----

TEST_F(LogBookWindow, NutshellOfAnEmptyPartyAndOfAPurchaseBill)
{
    // A party without vouchers, bills or reminders, so the overview must cope with empty totals
    // and lists.
    write().account(103, QStringLiteral("New Party"), 25);
    db().Execute(QStringLiteral("Update Account Set CreditLimit = 0 Where AccountID = 103"));
    frmLogBook* w = open();
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 103);
    view(w, frmLogBook::Nutshell);
    const QString dashes = QStringLiteral("---------------------------");
    // A credit limit of 0 shows as 0.00; a missing one stays blank.
    EXPECT_EQ(cells(w->lv14, {0}), (QList<QStringList>{{dashes}, {dashes}, {"Cr. Limit: 0.00"}, {""}, {dashes}, {dashes},
                                                       {dashes}, {dashes}}));
    db().Execute(QStringLiteral("Update Account Set CreditLimit = Null Where AccountID = 103"));
    // The change was made in the database behind the window, and the account and period are the
    // same, so OK is needed to build the view again.
    w->cmdOK->click();
    EXPECT_EQ(cells(w->lv14, {0}).value(2), QStringList{QStringLiteral("Cr. Limit: ")});
    // Inside this test the name stands for the dividing row and not for the fixture's voucher
    // helper.
    const QStringList pair{QStringLiteral("----------------------"), QStringLiteral("---------------")};
    EXPECT_EQ(cells(w->lv8, {0, 1}), (QList<QStringList>{{"Total Sale: ", "0.00"}, {"No. of Bills: ", "0"}, pair,
                                                        {"This Month: ", "0.00"}, {"No. of Bills: ", "0"}, pair}));

    // A bill of the purchase bill window: the party in AccountID, no bill number.
    db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date, AccountID, TotalAmount)"
                                " Values (30, 'Purchase', 14, ?, 101, 640)"), {day(2024, 4, 25)});
    db().Execute(QStringLiteral("Insert Into Items (ItemID, ItemName) Values (7, 'Sugar')"));
    db().Execute(QStringLiteral("Insert Into [Transaction] (VoucherID, Date, TransactionType, AccountID, ItemID, ItemName, Qty,"
                                " Free, Price, Subtotal) Values (30, ?, 'Purchase', 101, 7, 'Sugar', 16, 0, 40, 640)"),
                 {day(2024, 4, 25)});
    db().Execute(QStringLiteral("Insert Into Reminder (ReminderID, AccountID, Subject, ReminderDate, Notes, Completed)"
                                " Values (1, 101, 'Call back', ?, 'about rates', 'No')"), {day(2024, 5, 2)});
    db().Execute(QStringLiteral("Insert Into Reminder (ReminderID, AccountID, Subject, ReminderDate, Notes, Completed)"
                                " Values (2, 101, 'Done', ?, '', 'Yes')"), {day(2024, 5, 3)});
    account(w, 101);
    w->cmdOK->click();
    // The first two rows alone are compared here; the bill is looked for further down the list.
    EXPECT_EQ(cells(w->lv11, {0, 1}).mid(0, 2),
              (QList<QStringList>{{"Total Purchase: ", "640.00"}, {"No. of Bills: ", "1"}}));
    // The bill has no bill number, so it is listed by its voucher number with the day and month.
    EXPECT_TRUE(cells(w->lv11, {0, 1}).contains(QStringList{"14 (25-04)", "640.00"}));
    EXPECT_EQ(cells(w->lv12, {0, 1, 2}), (QList<QStringList>{{"Sugar", "16", "640.00"}}));
    EXPECT_TRUE(cells(w->lv14, {0}).contains(QStringList{"02-05-2024 Call back"}));
    // The second reminder is marked as completed and must not be listed, while the open one above
    // is.
    EXPECT_FALSE(cells(w->lv14, {0}).contains(QStringList{"03-05-2024 Done"}));
}

TEST_F(LogBookWindow, NutshellShowsOnlyRealDatesAndItsValuesInSight)
{
    frmLogBook* w = open();
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    // Null and the zero date both mean that no date is known, and no line is expected for them.
    // For a real date the year is left out: 7 March 1990 shows as 07-03.
    const struct {
        QVariant date;
        const char* shown;
    } dates[] = {{vb::Null(), nullptr}, {vb::ZeroDate(), nullptr}, {day(1990, 3, 7), "07-03"}};
    for (const auto& d : dates) {
        db().Execute(QStringLiteral("Update Account Set Birthday = ?, Anniversary = ?, CreditLimit = 2500 Where AccountID = 101"),
                     {d.date, d.date});
        show(w, frmLogBook::Nutshell);
        // After the first round the view counts as current, since neither the account nor the
        // period changes, so OK is pressed to read the new dates.
        w->cmdOK->click();
        const QList<QStringList> lines = cells(w->lv14, {0});
        for (const char* caption : {"Birthday On: ", "Anniversary On: "}) {
            // Looks for the caption alone, so a line with a wrong date after it also counts as
            // listed and fails in the rounds that expect none.
            const bool listed = std::any_of(lines.begin(), lines.end(), [&](const QStringList& l) {
                return l.front().startsWith(QLatin1String(caption));
            });
            EXPECT_EQ(listed, d.shown != nullptr) << caption;
            if (d.shown) {
                EXPECT_TRUE(lines.contains(QStringList{QLatin1String(caption) + QLatin1String(d.shown)}));
            }
        }
        EXPECT_TRUE(lines.contains(QStringList{QStringLiteral("Cr. Limit: 2500.00")}));
    }
    // Every list's columns within its width, nothing past a sideways scroll.
    for (forms::ModelListView* lv : w->nutshell) {
        int width = 0;
        // Hidden columns take no room and count as 0.
        for (int c = 0; c < lv->columnHeaderCount(); ++c)
            width += lv->isColumnHidden(c) ? 0 : lv->columnWidth(c);
        EXPECT_LE(width, lv->viewport()->width()) << lv->objectName().toStdString();
        // The columns must also fill more than nine tenths of the width, so narrow columns beside
        // an empty strip fail as well as columns that are too wide.
        EXPECT_GT(width, lv->viewport()->width() * 9 / 10) << lv->objectName().toStdString();
        EXPECT_EQ(lv->horizontalScrollBar()->maximum(), 0) << lv->objectName().toStdString();
    }
}

// ---- drill-down and activation ----

TEST_F(LogBookWindow, RowsOpenTheirVouchersAndActivationRebuildsAfterAChange)
{
    frmLogBook* w = open();
    // The key presses and the later return to the window need it to be shown and active.
    showActive(w);
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    w->cmdOK->click();
    settle();
    w->lv1->setSelectedRow(1);
    // The click goes to the middle of the second row on the viewport, where the list takes its
    // mouse events.
    doubleClick(w->lv1->viewport(), w->lv1->visualRect(w->lv1->lines()->index(1, 0)).center());
    settle();
    w->lv1->setSelectedRow(0);
    pressKey(w->lv1, Qt::Key_Space);
    settle();
    pressKey(w->lv1, Qt::Key_Return);
    settle();
    // The double click opened voucher 2 from the second row; Space and Return each opened voucher
    // 1 from the first.
    EXPECT_EQ(EntryStub::opened(), (QList<double>{2, 1, 1}));

    // The statement's opening row opens nothing.
    view(w, frmLogBook::Statement);
    w->lv2->setSelectedRow(0);
    pressKey(w->lv2, Qt::Key_Return);
    settle();
    // The count is still that of the three vouchers opened from the ledger.
    EXPECT_EQ(EntryStub::opened().size(), 3);

    // A deletion elsewhere marks the books: the next activation rebuilds.
    db().Execute(QStringLiteral("Delete From Tran Where VoucherID = 2"));
    session().BooksNeedRefresh = true;
    switchBackTo(w);
    // The opening row and voucher 1 remain. The window itself was not touched, so the row of
    // voucher 2 can only have gone through the rebuild on activation.
    EXPECT_EQ(w->lv2->ListItemsCount(), 2);
    session().BooksNeedRefresh = false;
}

// ---- prints ----

TEST_F(LogBookWindow, SevenPrintsStagedAndLaidOut)
{
    // Short values that are easy to find again in the printed text, and in the two forms in which
    // the tax number is staged.
    db().Execute(QStringLiteral("Update Company Set Phone = '020-1', TINNo = 'T9', ITPAN = 'AAAT9' "));
    db().Execute(QStringLiteral("Update Account Set City = 'Pune', Phone = '555', Mobile = '98' Where AccountID = 101"));
    // Makes voucher 1 a bill of 500, so the two bill-wise prints have a row; its bill number
    // follows in the next update.
    db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, Date, AccountID, Method, RefAmount, DC, DueDate, TransactionType)"
                                " Values (1, 1, ?, 101, 'New Ref', 500, 'D', ?, 'Payment')"),
                 {day(2024, 4, 10), day(2024, 4, 20)});
    db().Execute(QStringLiteral("Update Voucher Set PurchaseBillNo = 'P-1' Where VoucherID = 1"));
    QTemporaryDir dir;
    frmLogBook* w = open();
    period(w, day(2024, 4, 1), day(2024, 4, 30));
    account(w, 101);
    // Each entry names the view and its interest setting, the report number the viewer must be
    // given, the design, the staged columns with their first row, and a text that must be found in
    // the PDF.
    struct Print {
        frmLogBook::View view;
        bool interest;
        double report;
        const char* design;
        QStringList columns;
        QStringList firstRow;
        QString readBack;
    } prints[] = {
        {frmLogBook::Ledger, false, 10, "crtLedger2.json", {"T16", "T17", "T18", "T1", "T7", "N1", "C8"},
         {"Account of Ram Traders Pune", " From 01-04-2024 To 30-04-2024", "Ph. 555 (M.) = 98", "10-04-2024", "1,500.00 Dr.", "1",
          "TIN No. T9"}, "1,500.00 Dr."},
        {frmLogBook::Statement, false, 15, "crtAccountStatementDOS.json", {"T16", "T17", "T3", "T8", "N1"},
         {"Account Statement of Ram Traders Pune 555", "From: 01-04-2024 To 30-04-2024", "Opening Balance", "1000.00 Dr.", "1"},
         "Opening Balance"},
        {frmLogBook::HandyLedger, false, 122, "crtHandyLedger.json", {"T16", "T17", "T1", "T3", "T4", "T7", "C8"},
         {"Account of Ram Traders From ", "01-04-2024 To 30-04-2024", "10-04-2024", "Payment", "500.00", "1500.00 Dr.", "T9"},
         "1500.00 Dr."},
        {frmLogBook::MonthlySummary, false, 22, "crtMonthlySummary.json", {"T16", "T1", "T2", "T23", "T17"},
         {"Monthly Summary of Ram Traders", "April", "500.00", "Month", "<null>"}, "April"},
        {frmLogBook::Interest, false, 48, "crtSimpleInterest.json", {"T16", "T3", "N1"},
         {"Interest Report of Ram Traders From ", "Opening Balance", "0"}, "Opening Balance"},
        {frmLogBook::BillWise, false, 27, "crtLedgerBillWise.json", {"T16", "T1", "T3", "N1", "T7", "T10"},
         {"BILL WISE LOG OF Ram Traders From ", "10-04-2024", "P-1", "1", "500.00", "Account Bal. = 1300 Dr."}, "P-1"},
        {frmLogBook::BillWise, true, 238, "crtLedgerBillWise2.json", {"T1", "T3", "N1", "T7", "T12"},
         {"1", "P-1", "1", "500 Dr.", "Account Bal. = 1300 Dr."}, "500.00 Dr."},   // printed in two decimals
    };
    // The seven prints share one window and one staging place, so each is staged, checked and read
    // back before the next one replaces it.
    for (const Print& p : prints) {
        w->chkInterest->setValue(p.interest ? forms::vbChecked : forms::vbUnchecked);
        show(w, p.view);
        // The viewer's count is taken before the click, so the check is for exactly one more
        // report and not for a total.
        const int before = ViewerStub::opened();
        boxes.answer(vb::vbYes);   // the statement asks about item details
        w->cmdPrint->click();
        settle();
        EXPECT_EQ(ViewerStub::opened(), before + 1) << p.design;
        EXPECT_EQ(ViewerStub::shown(), p.report);
        const QList<QStringList> staged = printing(db(), p.columns);
        // Asserted because the next line takes the first row, which an empty list does not have.
        ASSERT_FALSE(staged.isEmpty()) << p.design;
        EXPECT_EQ(staged.front(), p.firstRow) << p.design;
        const QString text = pdfText(QString::fromLatin1(p.design), db(), dir.path());
        EXPECT_TRUE(text.contains(p.readBack)) << p.design;
        // One letterhead, whichever form the print stages it in.
        EXPECT_TRUE(text.contains(QLatin1String("Country: T9")) && text.contains(QLatin1String("Tax ID: AAAT9")))
            << p.design << "\n" << text.toStdString();
        // The ledger stages the number with its prefix, as TIN No. T9, and the handy ledger stages
        // the bare T9. The prefix must not reach the page in either case.
        EXPECT_FALSE(text.contains(QLatin1String("No. T9")) || text.contains(QLatin1String("No. AAAT9"))) << p.design;
        // The Yes was queued for each print, although it is meant for the statement's question.
        // Clearing drops what was not used, so it cannot answer a later box.
        boxes.clear();
    }
    // The print names the account the list was built for.
    account(w, 102);
    w->chkInterest->setValue(forms::vbUnchecked);
    view(w, frmLogBook::HandyLedger);
    // Account 102 has a single receipt, so this row shows that the list now belongs to it before
    // the print's heading is checked.
    EXPECT_EQ(w->lv3->text(0, 1), QStringLiteral("Receipt"));
    w->cmdPrint->click();
    EXPECT_EQ(printing(db(), {QStringLiteral("T16")}).front().front(), QStringLiteral("Account of Shyam Stores From "));
}

} // namespace
} // namespace palvo::test::books
