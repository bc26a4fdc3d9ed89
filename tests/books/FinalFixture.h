/*
 * Builds a small set of books in the test database, runs the final account windows on it and reads
 * their lists back as text. SetUp writes groups, accounts, opening balances, closing stock and
 * vouchers once the base fixture is up, and registers a recording window under each drill-down
 * form name. A test then opens a balance sheet, finds a row by name and drills into it. What the
 * drilled-to window received lands in one static log shared by the recording windows, which SetUp
 * empties so entries from an earlier test don't linger.
 */
#pragma once

// A small organisation for the final accounts: balanced vouchers in paise,
// the stock valued by hand (the opening stock is the stock group's opening
// balance and has no postings), two capital accounts, debtors and creditors on
// both sides, and stand-ins for the group, ledger and capital windows of the
// other issues that note what they were handed.

#include "BooksFixture.h"

#include "books/FinalAccounts.h"
#include "books/frmBalanceSheet.h"
#include "books/frmClosingStock.h"
#include "books/frmProfitLoss.h"
#include "common/FormatValue.h"
#include "common/modAccounts.h"
#include "common/modDateFunctions.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "support/BookStandIn.h"

#include <QComboBox>
#include <QProgressBar>
#include <QLineEdit>

namespace palvo::test::books {

// A group, ledger or statement window of another issue: what it was handed.
class HandedWindow : public BookStandIn {
public:
    explicit HandedWindow(const QString& header) : BookStandIn(header) {}
    void cmdOK_Click() override
    {
        // Four strings per OK: header, group ID, account and date. The account is asked for only
        // when the combo has a selection; otherwise its place holds an empty string, so the
        // positions stay fixed.
        log().append({lblHeader->text(), txtAccountsGroupID->text(),
                      forms::ListIndex(cboAccountName) >= 0 ? vb::CStr(chosenAccount()) : QString(),
                      FormatValue(dtpToDate->Value(), QStringLiteral("dd-MM-yyyy")).toString()});
    }
    static QList<QStringList>& log()
    {
        static QList<QStringList> l;
        return l;
    }

protected:
    // Loading adds a shorter entry of two strings, so a test can tell a window that merely opened
    // from one whose OK also ran, and see the order of the two.
    void Form_Load() override { log().append({lblHeader->text(), QStringLiteral("loaded")}); }
};

inline const QStringList& handedWindows()
{
    static const QStringList names = {"frmPrimaryGroupDetails", "frmLedger2", "frmCashBook", "frmAccountsGroupOpening",
                                      "frmCapitalLedger"};
    return names;
}

class FinalTest : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        // The factory runs later, when a form is opened, so it captures the name by value instead
        // of referring to the loop variable.
        for (const QString& name : handedWindows())
            forms::registerForm(name, [name] { return static_cast<forms::Form*>(new HandedWindow(name)); });
        HandedWindow::log().clear();
        option("ClosingStockValuation", "Manual");
        option("BillFooter1", "Manual");
        // The stock: its opening balance is the opening stock.
        db().Execute(QStringLiteral("Update Account Set OpBal = 500, DC = 'D' Where AccountID = 2"));
        group(400, "Suspense", 0, "Y");
        group(401, "Partners", 1);
        // The capitals open at 300 + 200 = 500 in credit, matching the stock's 500 in debit, so
        // these opening balances cancel out. The last argument is the partner's percentage; 60 and
        // 40 make up the whole.
        account(201, "Capital A", 1, 300, "C", 60);
        account(202, "Capital B", 1, 200, "C", 40);
        account(203, "Dan", 16);
        account(204, "Eve", 99);
        account(205, "Fay", 17);
        account(206, "Gus", 17);
        account(207, "Sales", 23);
        account(208, "Donations", 27);
        account(209, "Building", 4);
        account(210, "Loan", 6);
        account(211, "Suspense A/c", 400);
        closing(3, 800);
        VoucherWriter w = write();
        // One amount goes to both sides, so each voucher balances. The month picks the calendar
        // year within April 2024 to March 2025: month 4 falls in 2024, month 3 would fall in 2025.
        const auto pair = [&](double id, int m, int d, double dr, const char* drName, double cr, const char* crName, double amount) {
            w.voucher(id, day(m >= 4 ? 2024 : 2025, m, d), QStringLiteral("Journal"),
                      {{dr, drName, "D", amount}, {cr, crName, "C", amount}});
        };
        // Over these eleven vouchers cash receives 14000.85 and pays 9380.76, which leaves 4620.09
        // in debit. The odd paise make rounding slips visible in totals.
        pair(1, 4, 5, 1, "Cash", 207, "Sales", 10000.55);
        pair(2, 4, 6, 5, "Purchases", 1, "Cash", 4000.10);
        pair(3, 5, 1, 7, "Bank Charges", 1, "Cash", 250.25);
        pair(4, 5, 2, 203, "Dan", 207, "Sales", 1500);
        pair(5, 6, 1, 1, "Cash", 204, "Eve", 300);
        // Fay and Gus share group 17 but end on opposite sides: 2000 in credit and 120.40 in
        // debit, a net credit of 1879.60.
        pair(6, 6, 2, 5, "Purchases", 205, "Fay", 2000);
        pair(7, 7, 1, 206, "Gus", 1, "Cash", 120.40);
        pair(8, 8, 1, 1, "Cash", 208, "Donations", 700.30);
        pair(9, 9, 1, 209, "Building", 1, "Cash", 5000);
        pair(10, 10, 1, 1, "Cash", 210, "Loan", 3000);
        pair(11, 11, 1, 211, "Suspense A/c", 1, "Cash", 10.01);
    }

    void TearDown() override
    {
        BooksTest::TearDown();
        for (const QString& name : handedWindows())
            forms::FormRegistry::instance().unregisterForm(name);
    }

    // The column name is spliced into the statement because SQL can't bind an identifier as a
    // parameter; the value is bound. There is no Where, so it applies to every Options row.
    void option(const char* column, const QVariant& value)
    {
        db().Execute(QStringLiteral("Update Options Set %1 = ?").arg(QLatin1String(column)), {value});
    }
    void group(double id, const char* name, double under, const char* primary = "N")
    {
        db().Execute(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID, Tag, DC)"
                                    " Values (?, ?, ?, ?, 'N', 'D')"),
                     {id, QString::fromUtf8(name), QString::fromLatin1(primary), under});
    }
    // Only updates: the month must already have its row in ClosingStock, or nothing changes.
    void closing(int month, double value)
    {
        db().Execute(QStringLiteral("Update ClosingStock Set ClosingStockValue = ? Where Month = ?"), {value, month});
    }
    // The percentage is stored in HalfYearlyDR; accounts that aren't partners keep 0.
    void account(double id, const char* name, double group, double opBal = 0, const char* dc = "D",
                 const QVariant& percent = 0.0)
    {
        db().Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, HalfYearlyDR, OM1)"
                                    " Values (?, ?, ?, ?, ?, ?, '')"),
                     {id, QString::fromUtf8(name), group, opBal, QString::fromLatin1(dc), percent});
    }
    // A net loss: no closing stock and a large expense.
    void makeLoss()
    {
        // With the vouchers of SetUp, income is 11500.55 + 700.30 = 12200.85, against 500 opening
        // stock, 6000.10 purchases and 7250.25 bank charges: a loss of 1549.50. Voucher 12 follows
        // the eleven already written.
        closing(3, 0);
        write().voucher(12, day(2025, 1, 5), QStringLiteral("Journal"),
                        {{7, "Bank Charges", "D", 7000}, {1, "Cash", "C", 7000}});
    }

    frmBalanceSheet* balanceSheet(bool final, bool expand, const QDateTime& on = day(2025, 3, 31))
    {
        auto* w = dynamic_cast<frmBalanceSheet*>(forms::FormRegistry::instance().openForm(QStringLiteral("frmBalanceSheet")));
        // The date goes into both the picker and the text box, so the two agree before OK runs.
        w->dtpToDate->setValue(on);
        w->txtDate->setText(FormatDisplayDate(on));
        w->chkFinalBalanceSheet->setValue(final ? forms::vbChecked : forms::vbUnchecked);
        w->chkExpand->setValue(expand ? forms::vbChecked : forms::vbUnchecked);
        w->cmdOK->setEnabled(true);
        w->cmdOK_Click();
        settle();
        return w;
    }

    template <class T>
    T* shown(const QString& name)
    {
        // Gives the first loaded window of that name, or null when none is open or it is of
        // another type.
        const auto open = forms::FormRegistry::instance().loadedForms(name);
        return open.isEmpty() ? nullptr : dynamic_cast<T*>(open.front());
    }

    // The row whose Name column reads `name`; -1 when none.
    static int rowNamed(const FinalList* l, const QString& name)
    {
        for (int r = 0; r < l->rowCount(); ++r)
            if (l->cell(r, 1) == name)
                return r;
        // Passing this result straight to drill fails the test there instead of selecting a wrong
        // row. If a name occurs twice, the first row wins.
        return -1;
    }
    static QList<QStringList> rows(const FinalList* l)
    {
        QList<QStringList> out;
        for (int r = 0; r < l->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < l->columnHeaderCount(); ++c)
                row << l->cell(r, c);
            out << row;
        }
        return out;
    }
    // Enter on the row, as the user would drill down.
    static void drill(FinalList* l, int row)
    {
        // A failed assertion leaves only this function, so the calling test goes on to its next
        // line. The key sent below is Space, and it acts on the row selected just before.
        ASSERT_GE(row, 0);
        l->setSelectedRow(row);
        pressKey(l, Qt::Key_Space);
        settle();
    }
};

} // namespace palvo::test::books
