#pragma once

// The outstanding analysis over a small organisation: debtors and creditors
// on both sides, a party without a mobile number, a group two levels under
// Sundry Debtors, postings on D - 8, D - 7, D and D + 1 (D = 3 March 2024),
// stand-in ledger and group windows, and a dump of a grid's rows.

#include "reports/ReportsFixture.h"

#include "books/frmOutstanding.h"
#include "common/FormatValue.h"
#include "common/modAccounts.h"
#include "common/modOpeners.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "support/BookStandIn.h"

#include <QComboBox>
#include <QLineEdit>

namespace palvo::test::books {

// A ledger or group window: what its OK saw.
class StubBook : public BookStandIn {
public:
    StubBook() : BookStandIn(QStringLiteral("BOOK")) {}
    void cmdOK_Click() override
    {
        account = chosenAccount();
        group = txtAccountsGroupID->text();
        side = txtDC->text();
        date = dtpToDate->Value();
    }
    double account = -1;
    QString group, side;
    QDateTime date;
};

inline const QStringList& bookWindows()
{
    static const QStringList names{"frmCashBook", "frmLedger2", "frmAccountsGroupDetails"};
    return names;
}

class OutstandingTest : public reports::ReportsTest {
protected:
    frmOutstanding* w = nullptr;
    const QDateTime D = vb::MakeDate(2024, 3, 3);

    void SetUp() override
    {
        ReportsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registerOutstandingForms();
        // Logged in: a position with no rights rows is given none.
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
        for (const QString& name : bookWindows())
            forms::registerForm(name, [] { return static_cast<forms::Form*>(new StubBook); });
        addParties();
        w = open();
        ASSERT_TRUE(w);
        w->dtpToDate->setValue(D);
    }

    void TearDown() override
    {
        ReportsTest::TearDown();
        for (const QString& name : bookWindows())
            forms::FormRegistry::instance().unregisterForm(name);
    }

    static frmOutstanding* open()
    {
        auto* f = dynamic_cast<frmOutstanding*>(forms::openForm(QStringLiteral("frmOutstanding")));
        settle();
        return f;
    }

    static void group(double id, const char* name, double under)
    {
        org().Execute(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup,"
                                     " UnderGroupID, Tag, DC) Values (?, ?, 'N', ?, 'Y', 'D')"),
                      {id, QString::fromLatin1(name), under});
    }
    static void account(double id, const char* name, double groupId, const char* groupName, double opBal,
                        const char* dc, const QVariant& mobile)
    {
        org().Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, PrintName, AccountsGroupID,"
                                     " AccountsGroupName, OpBal, DC, Mobile, Address, City, CreditLimit)"
                                     " Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Pune', 5000)"),
                      {id, QString::fromLatin1(name), QString::fromLatin1(name) + QStringLiteral(" & Sons"), groupId,
                       QString::fromLatin1(groupName), opBal, QString::fromLatin1(dc), mobile,
                       QString::fromLatin1(name) + QStringLiteral(" Street")});
    }
    static void post(double account, const char* dc, double amount, const QDateTime& date)
    {
        static int voucher = 1000;
        ++voucher;
        org().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (?, 'Journal', ?, ?)"),
                      {voucher, voucher, date});
        org().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                     " Values (?, ?, 'Journal', ?, '', ?, ?)"),
                      {voucher, date, account, QString::fromLatin1(dc), amount});
    }

    // Balances as on D: Anand 1700 Dr (opening 1600 before D - 7), Bala 500
    // Dr (no mobile), Chitra 250.25 Dr (two levels under 16), Devi 800 Cr (a
    // debtor in credit), Esha 1200 Cr, Farid 300 Dr (a creditor in debit),
    // Gopal 500 Dr (opening 1500 Cr), Zero 0 in a group of its own.
    void addParties()
    {
        org().Execute(QStringLiteral("Delete From FinancialYear"));
        org().Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
                      {vb::MakeDate(2023, 4, 1), vb::MakeDate(2024, 3, 31)});
        group(200, "Local Debtors", 16);
        group(201, "Town Debtors", 200);
        group(210, "Zero Group", 17);
        account(101, "Anand", 16, "Sundry Debtors", 1500, "D", QStringLiteral("98001"));
        account(102, "Bala", 200, "Local Debtors", 0, "D", vb::Null());
        account(103, "Chitra", 201, "Town Debtors", 0, "D", QStringLiteral("98003"));
        account(104, "Devi", 16, "Sundry Debtors", 800, "C", QStringLiteral("98004"));
        account(105, "Esha", 17, "Sundry Creditors", 0, "C", QStringLiteral("98005"));
        account(106, "Farid", 17, "Sundry Creditors", 0, "C", QStringLiteral("98006"));
        account(107, "Zero", 210, "Zero Group", 0, "D", QStringLiteral("98007"));
        account(108, "Gopal", 16, "Sundry Debtors", 1500, "C", QStringLiteral("98008"));
        post(101, "D", 100, D.addDays(-8));
        post(101, "D", 200, D.addDays(-7));
        post(101, "D", 300, D);
        post(101, "D", 1000, D.addDays(1));
        post(101, "C", 400, D.addDays(-3));
        post(102, "D", 500, D.addDays(-1));
        post(103, "D", 250.25, D.addDays(-7));
        post(105, "C", 1200, D.addDays(-2));
        post(106, "D", 300, D.addDays(-5));
        post(108, "D", 2000, D.addDays(-6));
    }

    // Chooses the view as the user does and presses OK.
    void build(controls::DrawnButton* kind, bool grouped)
    {
        kind->setValue(true);
        w->chkGroups->setValue(grouped ? 1 : 0);
        w->cmdOK_Click();
    }

    // "# " for a header row, the cells joined by "|", the tag in braces and
    // the row data after "@".
    static QStringList dump(const controls::ZeroDave* g)
    {
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->Cols(); ++c)
                cells << g->CellText(r, c);
            out << (g->RowGroupHeader(r) ? QStringLiteral("# ") : QString()) + cells.join(u'|')
                       + QStringLiteral(" {%1} @%2").arg(g->RowTag(r)).arg(g->RowData(r));
        }
        return out;
    }
    static QStringList names(const controls::ZeroDave* g)
    {
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r)
            out << (g->RowGroupHeader(r) ? QStringLiteral("# ") : QString()) + g->CellText(r, 0);
        return out;
    }

    StubBook* lastBook(const QString& name)
    {
        const QList<forms::Form*> open = forms::FormRegistry::instance().loadedForms(name);
        return open.isEmpty() ? nullptr : dynamic_cast<StubBook*>(open.back());
    }
};

} // namespace palvo::test::books
