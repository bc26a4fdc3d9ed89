#pragma once

// The trial balance and the group windows over a small organisation: balanced
// vouchers in paise, an account without a city, openings whose sides differ
// (debit 1,000.50, credit 2,250.25), a debtors tree three levels deep,
// postings on the From date, the To date and after it; stand-in ledger and
// master windows; dumps of grids and lists; sums straight from the tables.
//
// Balances as on D (30 June 2024): Anand 1300.60 Dr, Bala 120.35 Dr, Cash
// 1620.35 Cr, Chitra 295.70 Cr, Devi 0 (opened 2000 Cr), Esha 45.45 Dr (three
// levels under Sundry Debtors), Farid 0 (no postings), Gopal 800.10 Cr; the
// difference in opening balances 1249.75 on the debit side.

#include "reports/ReportsFixture.h"

#include "books/BooksForms.h"
#include "books/GroupWindows.h"
#include "books/frmTrial.h"
#include "common/FormatValue.h"
#include "common/modDateFunctions.h"
#include "common/modAccounts.h"
#include "common/modOpeners.h"
#include "grid/ZeroDave.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/ListView.h"
#include "support/BookStandIn.h"

#include <QComboBox>
#include <QLineEdit>

namespace palvo::test::books {

// A ledger or cash book: the account its OK saw.
class LedgerStub : public BookStandIn {
public:
    LedgerStub() : BookStandIn(QStringLiteral("LEDGER")) {}
    void cmdOK_Click() override { account = chosenAccount(); }
    double account = -1;
};

// The account master: the account it was handed.
class MasterStub : public forms::Form, public RecordWindow {
public:
    MasterStub() { createHeader(QStringLiteral("ACCOUNT")); }
    void ModifyFields(double id) override { account = id; }
    double account = -1;
};

inline const QStringList& stubWindows()
{
    static const QStringList names{"frmCashBook", "frmLedger2", "frmAccounts"};
    return names;
}

class TrialTest : public reports::ReportsTest {
protected:
    frmTrial* w = nullptr;
    const QDateTime From = vb::MakeDate(2024, 5, 1);
    const QDateTime D = vb::MakeDate(2024, 6, 30);

    void SetUp() override
    {
        ReportsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
        registerTrialForms();
        forms::registerForm(QStringLiteral("frmCashBook"), [] { return static_cast<forms::Form*>(new LedgerStub); });
        forms::registerForm(QStringLiteral("frmLedger2"), [] { return static_cast<forms::Form*>(new LedgerStub); });
        forms::registerForm(QStringLiteral("frmAccounts"), [] { return static_cast<forms::Form*>(new MasterStub); });
        addBooks();
    }

    void TearDown() override
    {
        ReportsTest::TearDown();
        for (const QString& name : stubWindows())
            forms::FormRegistry::instance().unregisterForm(name);
    }

    frmTrial* openTrial()
    {
        w = dynamic_cast<frmTrial*>(forms::openForm(QStringLiteral("frmTrial")));
        settle();
        if (w) {
            // Box and picker agree, as a date typed or picked leaves them.
            w->dtpFromDate->setValue(From);
            w->txtFromDate->setText(FormatDisplayDate(From));
            w->dtpToDate->setValue(D);
            w->txtDate->setText(FormatDisplayDate(D));
        }
        return w;
    }

    static void group(double id, const char* name, double under)
    {
        org().Execute(QStringLiteral("Insert Into AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup,"
                                     " UnderGroupID, Tag, DC) Values (?, ?, 'N', ?, 'Y', 'D')"),
                      {id, QString::fromLatin1(name), under});
    }
    static void account(double id, const char* name, double groupId, const char* groupName, double opBal,
                        const char* dc, const QVariant& city)
    {
        org().Execute(QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName,"
                                     " OpBal, DC, City, OM1) Values (?, ?, ?, ?, ?, ?, ?, '')"),
                      {id, QString::fromLatin1(name), groupId, QString::fromLatin1(groupName), opBal,
                       QString::fromLatin1(dc), city});
    }
    // One voucher: the first account debited, the second credited.
    static void voucher(double id, const QDateTime& date, double debit, double credit, double amount)
    {
        org().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (?, 'Journal', ?, ?)"),
                      {id, id, date});
        for (const auto& [a, dc] : {std::pair<double, const char*>{debit, "D"}, {credit, "C"}})
            org().Execute(QStringLiteral("Insert Into Tran (VoucherID, Date, TranType, AccountID, AccountName, DC, Amount)"
                                         " Values (?, ?, 'Journal', ?, '', ?, ?)"),
                          {id, date, a, QString::fromLatin1(dc), amount});
    }

    void addBooks()
    {
        org().Execute(QStringLiteral("Delete From FinancialYear"));
        org().Execute(QStringLiteral("Insert Into FinancialYear (StartDate, EndDate) Values (?, ?)"),
                      {vb::MakeDate(2024, 4, 1), vb::MakeDate(2025, 3, 31)});
        group(300, "Parish Debtors", 16);
        group(301, "Town Parish", 300);
        group(302, "Deep Parish", 301);
        account(501, "Anand", 16, "Sundry Debtors", 1000.50, "D", QStringLiteral("Pune"));
        account(502, "Bala", 300, "Parish Debtors", 0, "D", QStringLiteral("Mumbai"));
        account(503, "Chitra", 301, "Town Parish", 250.25, "C", QStringLiteral("pune"));
        account(504, "Devi", 17, "Sundry Creditors", 2000, "C", vb::Null());
        account(505, "Esha", 302, "Deep Parish", 0, "D", QStringLiteral("Nagpur"));
        account(506, "Farid", 25, "Expenses (Indirect/Admn.)", 0, "D", QStringLiteral("Pune"));
        account(507, "Gopal", 27, "Income (Indirect)", 0, "C", QStringLiteral("Pune"));
        voucher(1, vb::MakeDate(2024, 4, 10), 1, 507, 500);
        voucher(2, From, 501, 507, 300.10);
        voucher(3, vb::MakeDate(2024, 5, 15), 502, 1, 120.35);
        voucher(4, vb::MakeDate(2024, 6, 1), 505, 503, 45.45);
        voucher(5, D, 504, 1, 2000);
        voucher(6, D.addDays(5), 505, 1, 75);
    }

    // Cells joined by "|", "# " before a header row.
    static QStringList dump(const controls::ZeroDave* g)
    {
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->Cols(); ++c)
                cells << g->CellText(r, c);
            out << (g->RowGroupHeader(r) ? QStringLiteral("# ") : QString()) + cells.join(u'|');
        }
        return out;
    }
    static QStringList dump(const forms::ListView* lv)
    {
        QStringList out;
        for (int i = 1; i <= lv->ListItemsCount(); ++i) {
            const forms::ListItem item = lv->ListItems(i);
            QStringList cells{item.Text()};
            for (int c = 1; c < lv->columnHeaderCount(); ++c)
                cells << item.SubItems(c);
            out << cells.join(u'|');
        }
        return out;
    }
    // The rows staged in Printing.
    static QStringList staged(const QStringList& columns)
    {
        return ReportsTest::staged(org(), QStringLiteral("Printing"), columns);
    }

    // Sums straight from Account and Tran, in paise.
    static qint64 paise(double x) { return qRound64(x * 100); }
    static qint64 paiseOf(const QString& shown)
    {
        QString t = shown;
        t.remove(u',');
        return qRound64(vb::Val(t) * 100);
    }
    // Signed opening of every account with its postings up to (or before) the day.
    static std::map<double, qint64> straightBalances(const QDateTime& day, bool before)
    {
        std::map<double, qint64> out;
        for (auto rs = org().OpenRecordset(QStringLiteral("Select AccountID, OpBal, DC From Account")); !rs->Eof();
             rs->MoveNext()) {
            const double op = vb::IsNull(rs->Fields(1).Value()) ? 0 : vb::CDbl(rs->Fields(1).Value());
            out[vb::CDbl(rs->Fields(0).Value())] = vb::CStr(rs->Fields(2).Value()) == QLatin1String("D") ? paise(op) : -paise(op);
        }
        const QString sql = before ? QStringLiteral("Select AccountID, DC, Amount From Tran Where Date < ?")
                                   : QStringLiteral("Select AccountID, DC, Amount From Tran Where Date <= ?");
        for (auto rs = org().OpenRecordset(sql, {day}); !rs->Eof(); rs->MoveNext()) {
            const qint64 a = paise(vb::CDbl(rs->Fields(2).Value()));
            out[vb::CDbl(rs->Fields(0).Value())] += vb::CStr(rs->Fields(1).Value()) == QLatin1String("D") ? a : -a;
        }
        return out;
    }
    static qint64 straightDifference()
    {
        qint64 d = 0;
        for (auto rs = org().OpenRecordset(QStringLiteral("Select OpBal, DC From Account")); !rs->Eof(); rs->MoveNext()) {
            const double op = vb::IsNull(rs->Fields(0).Value()) ? 0 : vb::CDbl(rs->Fields(0).Value());
            const QString dc = vb::CStr(rs->Fields(1).Value());
            d += dc == QLatin1String("D") ? paise(op) : dc == QLatin1String("C") ? -paise(op) : 0;
        }
        return d;
    }
    // Debit and credit sides of the balances, the difference on the side that closes them.
    static std::pair<qint64, qint64> straightSides(const std::map<double, qint64>& balances)
    {
        qint64 dr = 0, cr = 0;
        for (const auto& [id, b] : balances)
            (b > 0 ? dr : cr) += std::abs(b);
        const qint64 d = straightDifference();
        (d < 0 ? dr : cr) += std::abs(d);
        return {dr, cr};
    }

    void choose(controls::DrawnButton* view, bool grouped, bool hideZero = true)
    {
        view->setValue(true);
        w->chkGroups->setValue(grouped ? 1 : 0);
        w->chkHideZero->setValue(hideZero ? 1 : 0);
    }
    void build(controls::DrawnButton* view, bool grouped, bool hideZero = true)
    {
        choose(view, grouped, hideZero);
        w->cmdOK_Click();
        settle();
    }

    template <class T>
    T* last(const QString& name)
    {
        const QList<forms::Form*> open = forms::FormRegistry::instance().loadedForms(name);
        return open.isEmpty() ? nullptr : dynamic_cast<T*>(open.back());
    }
    static int openCount(const QString& name) { return int(forms::FormRegistry::instance().loadedForms(name).size()); }
};

// The same with the trial balance open on the period From to D.
class TrialOpenTest : public TrialTest {
protected:
    void SetUp() override
    {
        TrialTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(openTrial());
    }
};

} // namespace palvo::test::books
