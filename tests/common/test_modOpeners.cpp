// The openers, against small stand-in windows registered under the target
// names: which window opens, what it was handed and when, and the rights.

#include "AccountsFixture.h"

#include "common/modOpeners.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/MdiHost.h"
#include "support/BookStandIn.h"
#include "support/WindowTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace palvo {
namespace {

using test::day;

// A record window: notes what its load saw and what ModifyFields was given.
class StubRecord : public forms::Form, public RecordWindow {
public:
    explicit StubRecord(const QString& header)
    {
        createHeader(header);
        auto* amount = new QLineEdit(this);
        amount->setObjectName(QStringLiteral("txtAmount"));
    }
    void ModifyFields(double id) override
    {
        modified << id;
        headerAtModify = lblHeader->text();
    }

    QList<double> modified;
    QString headerAtModify;
    bool linesAtLoad = false;
    long lineRowsAtLoad = 0;
    int openedForModifyAtLoad = -1;

protected:
    void Form_Load() override
    {
        VoucherHandOff& h = voucherHandOff();
        linesAtLoad = bool(h.VoucherLinesRecordset);
        if (linesAtLoad)
            lineRowsAtLoad = h.VoucherLinesRecordset->RecordCount();
        openedForModifyAtLoad = h.VoucherOpenedForModify;
        if (h.VoucherOpenedForModify == 1)
            h.VoucherOpenedForModify = 0;
        // The quick entry window takes its own header from the menu.
        if (session().MenuEntryType == QLatin1String("Quick Payment"))
            lblHeader->setText(QStringLiteral("QUICK PAYMENT"));
    }
};

// A bank-entry window whose load fails before it takes the voucher.
class FailingLoad : public StubRecord {
public:
    FailingLoad() : StubRecord(QStringLiteral("BANK ENTRY")) {}

protected:
    void Form_Load() override { vb::Raise(vb::err::InvalidProcedureCall); }
};

// A book or group window: notes its controls when its OK runs.
class StubBook : public test::BookStandIn {
public:
    StubBook() : BookStandIn(QStringLiteral("BOOK")) {}
    void cmdOK_Click() override
    {
        ++okRuns;
        selectedAccount = chosenAccount();
        groupAtOk = txtAccountsGroupID->text();
        sideAtOk = txtDC->text();
        dateAtOk = dtpToDate->Value();
    }

    int okRuns = 0;
    double selectedAccount = -1;
    QString groupAtOk, sideAtOk;
    QDateTime dateAtOk;
};

const QStringList recordWindows = {"frmGiving",       "frmPaymentModify", "frmPurchase", "frmQuickPayment",
                                   "frmBankEntry",    "frmPledge",        "frmAccounts", "frmManualInvoice"};
const QStringList bookWindows = {"frmCashBook", "frmLedger2", "frmAccountsGroupDetails", "frmPrimaryGroupDetails",
                                 "frmAccountsGroupOpening"};

class Openers : public test::OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        books().addKnownBooks();
        // Logged in: a position with no rights rows is given none.
        session().CurrentUserPosition = QStringLiteral("SUPER USER");
        host = new forms::MdiHost;
        host->resize(900, 640);
        test::showActive(host);
        for (const QString& name : recordWindows)
            forms::registerForm(name, [name] { return static_cast<forms::Form*>(new StubRecord(name.toUpper())); });
        for (const QString& name : bookWindows)
            forms::registerForm(name, [] { return static_cast<forms::Form*>(new StubBook); });
    }
    void TearDown() override
    {
        OrganisationTest::TearDown();
        delete host;
        test::settle();
        for (const QString& name : recordWindows + bookWindows)
            forms::FormRegistry::instance().unregisterForm(name);
    }

    template <class T = StubRecord>
    QList<T*> open(const QString& name)
    {
        QList<T*> out;
        for (forms::Form* f : forms::FormRegistry::instance().loadedForms(name))
            out << dynamic_cast<T*>(f);
        return out;
    }
    int openCount() { return int(forms::loadedForms().size()); }

    void right(const QString& position, const QString& entry, const char* modify, const char* view)
    {
        db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], View, Print)"
                                    " Values (?, ?, 'Y', ?, 'Y', ?, 'Y')"),
                     {position, entry, QString::fromLatin1(modify), QString::fromLatin1(view)});
    }
    // A voucher of the kind with two postings.
    double voucherOf(const QVariant& kind)
    {
        const double id = ++nextId_;
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, Date) Values (?, ?, 1, ?)"),
                     {id, kind, day(2024, 6, 1)});
        books().post(id, day(2024, 6, 1), QStringLiteral("x"), 1, QStringLiteral("D"), 10);
        books().post(id, day(2024, 6, 1), QStringLiteral("x"), 7, QStringLiteral("C"), 10);
        return id;
    }

    forms::MdiHost* host = nullptr;
    double nextId_ = 100;
};

TEST_F(Openers, EachKindReachesItsWindow)
{
    struct Case {
        const char* kind;
        const char* window;
        const char* header;   // the header the window shows once open
    };
    const Case cases[] = {
        {"Giving", "frmGiving", "FRMGIVING"},
        {"Payment", "frmPaymentModify", "PAYMENT MODIFY"},
        {"Receipt", "frmPaymentModify", "RECEIPT MODIFY"},
        {"Journal", "frmPaymentModify", "JOURNAL MODIFY"},
        {"Contra", "frmPaymentModify", "CONTRA MODIFY"},
        {"Debit Note", "frmPaymentModify", "DEBIT NOTE MODIFY"},
        {"Credit Note", "frmPaymentModify", "CREDIT NOTE MODIFY"},
        {"Sales", "frmPaymentModify", "SALES MODIFY"},
        {"Purchases", "frmPaymentModify", "PURCHASES MODIFY"},
        {"Purchase", "frmPurchase", "FRMPURCHASE"},
        {"Quick Payment", "frmQuickPayment", "QUICK PAYMENT"},
        {"Quick Receipt", "frmQuickPayment", "QUICK RECEIPT"},
        {"Chq Issd", "frmBankEntry", "FRMBANKENTRY"},
        {"Withdrawl", "frmBankEntry", "FRMBANKENTRY"},
        {"Bank Exp.", "frmBankEntry", "FRMBANKENTRY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const double id = voucherOf(QString::fromLatin1(c.kind));
        session().BooksNeedRefresh = true;
        OpenVoucherForModify(id);
        EXPECT_FALSE(session().BooksNeedRefresh);
        const auto windows = open(QString::fromLatin1(c.window));
        ASSERT_EQ(windows.size(), 1);
        StubRecord* w = windows.front();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->lblHeader->text(), QString::fromLatin1(c.header));
        const bool family = QLatin1String(c.window) == QLatin1String("frmPaymentModify");
        if (family) {
            // The joined rows are in place before the load; the window has no ModifyFields call.
            EXPECT_TRUE(w->linesAtLoad);
            EXPECT_EQ(w->lineRowsAtLoad, 2);
            EXPECT_TRUE(w->modified.isEmpty());
            auto& lines = *voucherHandOff().VoucherLinesRecordset;
            lines.MoveFirst();
            EXPECT_EQ(lines.Fields(QStringLiteral("VoucherID")).Value().toDouble(), id);
            EXPECT_EQ(lines.Fields(QStringLiteral("TransactionType")).Value().toString(), QString::fromLatin1(c.kind));
        } else {
            EXPECT_EQ(w->modified, QList<double>{id});
        }
        w->Unload();
        resetVoucherHandOff();
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Openers, HandOverOrder)
{
    // The quick entry sees the voucher's own header before ModifyFields,
    // whatever the menu opened last.
    session().MenuEntryType = QStringLiteral("Quick Payment");
    OpenVoucherForModify(voucherOf(QStringLiteral("Quick Receipt")));
    ASSERT_EQ(open(QStringLiteral("frmQuickPayment")).size(), 1);
    EXPECT_EQ(open(QStringLiteral("frmQuickPayment")).front()->headerAtModify, QStringLiteral("QUICK RECEIPT"));

    // The bank entry's load is told to show the voucher; afterwards nothing is pending.
    const double id = voucherOf(QStringLiteral("Deposit"));
    OpenVoucherForModify(id);
    ASSERT_EQ(open(QStringLiteral("frmBankEntry")).size(), 1);
    EXPECT_EQ(open(QStringLiteral("frmBankEntry")).front()->openedForModifyAtLoad, 1);
    EXPECT_EQ(voucherHandOff().VoucherOpenedForModify, 0);
    EXPECT_EQ(voucherHandOff().VoucherRecordset->Fields(QStringLiteral("VoucherID")).Value().toDouble(), id);
    test::settle();
    EXPECT_EQ(QApplication::focusWidget(), open(QStringLiteral("frmBankEntry")).front()->findChild<QWidget*>("txtAmount"));

    // The same receipt twice: two windows, each with its header.
    const double receipt = voucherOf(QStringLiteral("Receipt"));
    OpenVoucherForModify(receipt);
    OpenVoucherForModify(receipt);
    const auto receipts = open(QStringLiteral("frmPaymentModify"));
    ASSERT_EQ(receipts.size(), 2);
    EXPECT_EQ(receipts[0]->lblHeader->text(), QStringLiteral("RECEIPT MODIFY"));
    EXPECT_EQ(receipts[1]->lblHeader->text(), QStringLiteral("RECEIPT MODIFY"));
}

TEST_F(Openers, FailedBankEntryLoadLeavesNothingPending)
{
    // Otherwise the next bank entry opened from the menu would show this voucher.
    forms::registerForm(QStringLiteral("frmBankEntry"), [] { return static_cast<forms::Form*>(new FailingLoad); });
    expectBox();
    OpenVoucherForModify(voucherOf(QStringLiteral("Chq Recd")));
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(voucherHandOff().VoucherOpenedForModify, 0);
}

TEST_F(Openers, NothingToOpen)
{
    // No row (a list's blank row gives 0): nothing, and the flag stays.
    session().BooksNeedRefresh = true;
    OpenVoucherForModify(0);
    OpenPledgeForModify(0);
    EXPECT_TRUE(session().BooksNeedRefresh);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // Any other identifier without its row was deleted since the list showed
    // it: told, and the flag stays.
    boxes.answer(QStringLiteral("This voucher was deleted in another window or at another desk since it was listed."), vb::vbOK)
        .answer(QStringLiteral("This pledge was deleted in another window or at another desk since it was listed."), vb::vbOK);
    OpenVoucherForModify(777);
    OpenPledgeForModify(777);
    EXPECT_TRUE(session().BooksNeedRefresh);
    EXPECT_EQ(boxes.pending(), 0);
    boxes.clear();
    // A kind without a window, in other letter case, or Null: nothing, but the flag is cleared.
    for (const QVariant& kind : {QVariant(QStringLiteral("Fees Receipt")), QVariant(QStringLiteral("payment")), vb::Null()}) {
        session().BooksNeedRefresh = true;
        OpenVoucherForModify(voucherOf(kind));
        EXPECT_FALSE(session().BooksNeedRefresh);
    }
    EXPECT_EQ(openCount(), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // A window nothing registered yet: the registry's box.
    forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmGiving"));
    boxes.answer(forms::notAvailableText(QStringLiteral("frmGiving")), vb::vbOK);
    OpenVoucherForModify(voucherOf(QStringLiteral("Giving")));
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST_F(Openers, VoucherRights)
{
    session().CurrentUserPosition = QStringLiteral("Clerk");
    right(QStringLiteral("Clerk"), QStringLiteral("Account Vouchers"), "Y", "N");
    const QStringList refused = {"Payment", "Giving", "Quick Receipt", "Chq Issd", "Debit Note"};
    for (const QString& kind : refused) {
        session().BooksNeedRefresh = true;
        OpenVoucherForModify(voucherOf(kind));
        EXPECT_FALSE(session().BooksNeedRefresh) << kind.toStdString();
    }
    db().Execute(QStringLiteral("Insert Into Pledge (VoucherID, TransactionType) Values (500, 'Pledge')"));
    OpenPledgeForModify(500);
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(voucherHandOff().VoucherOpenedForModify, 0);
    // "Purchase" is a rights entry of its own.
    OpenVoucherForModify(voucherOf(QStringLiteral("Purchase")));
    EXPECT_EQ(open(QStringLiteral("frmPurchase")).size(), 1);

    // The reverse: payments open, purchase bills do not.
    db().Execute(QStringLiteral("Delete From UserProfile"));
    right(QStringLiteral("Clerk"), QStringLiteral("Purchase"), "Y", "N");
    OpenVoucherForModify(voucherOf(QStringLiteral("Purchase")));
    EXPECT_EQ(open(QStringLiteral("frmPurchase")).size(), 1);
    OpenVoucherForModify(voucherOf(QStringLiteral("Payment")));
    OpenPledgeForModify(500);
    EXPECT_EQ(open(QStringLiteral("frmPaymentModify")).size(), 1);
    EXPECT_EQ(open(QStringLiteral("frmPledge")).size(), 1);
    EXPECT_EQ(open(QStringLiteral("frmPledge")).front()->modified, QList<double>{500});
    // A position without rights rows (deleted since) opens nothing.
    session().CurrentUserPosition = QStringLiteral("Visitor");
    OpenVoucherForModify(voucherOf(QStringLiteral("Purchase")));
    OpenVoucherForModify(voucherOf(QStringLiteral("Payment")));
    EXPECT_EQ(open(QStringLiteral("frmPurchase")).size(), 1);
    EXPECT_EQ(open(QStringLiteral("frmPaymentModify")).size(), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Openers, PledgeKind)
{
    db().Execute(QStringLiteral("Insert Into Pledge (VoucherID, TransactionType) Values (501, 'Giving')"));
    session().BooksNeedRefresh = true;
    OpenPledgeForModify(501);
    EXPECT_FALSE(session().BooksNeedRefresh);
    EXPECT_EQ(openCount(), 0);
}

// --- Drill-down ------------------------------------------------------------------

TEST_F(Openers, AccountForChange)
{
    OpenAccountForModify(101);
    ASSERT_EQ(open(QStringLiteral("frmAccounts")).size(), 1);
    EXPECT_EQ(open(QStringLiteral("frmAccounts")).front()->modified, QList<double>{101});
    OpenAccountForModify(0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // An account no longer stored: a list showed it, so it went since.
    boxes.answer(QStringLiteral("This account was deleted in another window or at another desk since it was listed."), vb::vbOK);
    OpenAccountForModify(999);
    EXPECT_EQ(open(QStringLiteral("frmAccounts")).size(), 1);
    EXPECT_EQ(boxes.pending(), 0);
    boxes.clear();

    // Refused "View" or "Modify": nothing, silently.
    session().CurrentUserPosition = QStringLiteral("Clerk");
    right(QStringLiteral("Clerk"), QStringLiteral("Account Vouchers"), "N", "Y");
    OpenAccountForModify(101);
    db().Execute(QStringLiteral("Update UserProfile Set Modify = 'Y', View = 'N'"));
    OpenAccountForModify(101);
    EXPECT_EQ(open(QStringLiteral("frmAccounts")).size(), 1);
    db().Execute(QStringLiteral("Update UserProfile Set View = 'Y'"));
    OpenAccountForModify(101);
    EXPECT_EQ(open(QStringLiteral("frmAccounts")).size(), 2);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Openers, AccountLedger)
{
    // Own group 12 or 28: the cash and bank book, its list the cash and bank
    // accounts (with those of groups under them), the account selected, its OK run.
    OpenAccountLedger(109);
    OpenAccountLedger(115);
    const auto cashBooks = open<StubBook>(QStringLiteral("frmCashBook"));
    ASSERT_EQ(cashBooks.size(), 2);
    EXPECT_EQ(cashBooks[0]->okRuns, 1);
    EXPECT_EQ(cashBooks[0]->selectedAccount, 109);
    EXPECT_EQ(cashBooks[1]->selectedAccount, 115);
    QStringList names;
    for (int i = 0; i < forms::ListCount(cashBooks[0]->cboAccountName); ++i)
        names << forms::List(cashBooks[0]->cboAccountName, i);
    EXPECT_EQ(names, (QStringList{"Bank", "Bank Sub Account", "Bank Two", "Cash"}));

    // An account of a group under group 12, and a debtor: the ledger, every account listed.
    OpenAccountLedger(110);
    OpenAccountLedger(101);
    const auto ledgers = open<StubBook>(QStringLiteral("frmLedger2"));
    ASSERT_EQ(ledgers.size(), 2);
    EXPECT_EQ(ledgers[0]->selectedAccount, 110);
    EXPECT_EQ(ledgers[1]->selectedAccount, 101);
    EXPECT_EQ(ledgers[0]->okRuns, 1);
    EXPECT_GT(forms::ListCount(ledgers[0]->cboAccountName), 20);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // An account no longer stored is told so.
    boxes.answer(QStringLiteral("This account was deleted in another window or at another desk since it was listed."), vb::vbOK);
    OpenAccountLedger(999);
    EXPECT_EQ(open<StubBook>(QStringLiteral("frmLedger2")).size(), 2);
    // The books are refused with the Display menu.
    session().CurrentUserPosition = QStringLiteral("Clerk");
    right(QStringLiteral("Clerk"), QStringLiteral("Display Menu"), "", "N");
    OpenAccountLedger(109);
    EXPECT_EQ(open<StubBook>(QStringLiteral("frmCashBook")).size(), 2);
}

TEST_F(Openers, GroupWindows)
{
    OpenGroupDetails(16, day(2024, 12, 31), QString());
    OpenGroupDetails(16, day(2025, 1, 31), QStringLiteral("D"));
    const auto details = open<StubBook>(QStringLiteral("frmAccountsGroupDetails"));
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details[0]->groupAtOk, QStringLiteral("16"));
    EXPECT_EQ(details[0]->dateAtOk, day(2024, 12, 31));
    EXPECT_EQ(details[0]->sideAtOk, QString());
    EXPECT_EQ(details[1]->dateAtOk, day(2025, 1, 31));
    EXPECT_EQ(details[1]->sideAtOk, QStringLiteral("D"));
    // The picker is limited to the financial year.
    EXPECT_EQ(details[0]->dtpToDate->MinDate(), QDate(2024, 4, 1));
    EXPECT_EQ(details[0]->dtpToDate->MaxDate(), QDate(2025, 3, 31));

    OpenPrimaryGroupDetails(2, day(2025, 3, 31));
    const auto primary = open<StubBook>(QStringLiteral("frmPrimaryGroupDetails"));
    ASSERT_EQ(primary.size(), 1);
    EXPECT_EQ(primary[0]->groupAtOk, QStringLiteral("2"));
    EXPECT_EQ(primary[0]->dateAtOk, day(2025, 3, 31));

    // One shared opening window: the second call shows the second group.
    OpenGroupOpening(15);
    OpenGroupOpening(17);
    const auto openings = open<StubBook>(QStringLiteral("frmAccountsGroupOpening"));
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings[0]->txtAccountsGroupID->text(), QStringLiteral("17"));
    EXPECT_EQ(openings[0]->okRuns, 0);

    OpenItemOpening(1);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // A date outside the year (a working period past it): the window opens
    // on that date and lists, without an error box.
    OpenGroupDetails(16, day(2026, 1, 1), QString());
    OpenPrimaryGroupDetails(2, day(2023, 6, 30));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    ASSERT_EQ(open<StubBook>(QStringLiteral("frmAccountsGroupDetails")).size(), 3);
    EXPECT_EQ(open<StubBook>(QStringLiteral("frmAccountsGroupDetails"))[2]->dateAtOk, day(2026, 1, 1));
    ASSERT_EQ(open<StubBook>(QStringLiteral("frmPrimaryGroupDetails")).size(), 2);
    EXPECT_EQ(open<StubBook>(QStringLiteral("frmPrimaryGroupDetails"))[1]->dateAtOk, day(2023, 6, 30));

    session().CurrentUserPosition = QStringLiteral("Clerk");
    right(QStringLiteral("Clerk"), QStringLiteral("Display Menu"), "", "N");
    OpenGroupDetails(16, day(2024, 12, 31), QString());
    OpenPrimaryGroupDetails(2, day(2025, 3, 31));
    OpenGroupOpening(15);
    EXPECT_EQ(open<StubBook>(QStringLiteral("frmAccountsGroupDetails")).size(), 3);
    EXPECT_EQ(open<StubBook>(QStringLiteral("frmPrimaryGroupDetails")).size(), 2);
    EXPECT_EQ(open<StubBook>(QStringLiteral("frmAccountsGroupOpening"))[0]->txtAccountsGroupID->text(), QStringLiteral("17"));
}

TEST_F(Openers, Documents)
{
    db().Execute(QStringLiteral("Insert Into Document (DocumentID, DocumentName) Values (5, 'Letter')"));
    OpenDocument(0);
    boxes.answer(QStringLiteral("This document was deleted in another window or at another desk since it was listed."), vb::vbOK);
    OpenDocument(6);
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(boxes.pending(), 0);
    boxes.clear();
    OpenDocument(5);
    ASSERT_EQ(open(QStringLiteral("frmManualInvoice")).size(), 1);
    EXPECT_EQ(open(QStringLiteral("frmManualInvoice")).front()->modified, QList<double>{5});
    session().CurrentUserPosition = QStringLiteral("Clerk");
    right(QStringLiteral("Clerk"), QStringLiteral("Documents"), "", "N");
    OpenDocument(5);
    EXPECT_EQ(open(QStringLiteral("frmManualInvoice")).size(), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
} // namespace palvo
