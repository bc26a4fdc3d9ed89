// A save that refers to a record another desk deleted or renamed after this
// window chose it: every account window reads what its save names inside the
// save, refuses with the name of what went and stores nothing, and writes
// the names as they are stored when it commits.

#include "AccountMastersFixture.h"
#include "PurchaseFixture.h"

#include "accounts/QuickEntryWindow.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmPayment.h"
#include "accounts/frmPaymentModify.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/modVoucher.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "platform/forms/ListView.h"
#include "support/OtherDesk.h"

#include <QRadioButton>

#include <functional>
#include <tuple>

namespace palvo::test {
namespace {

class ReferredAtTwoDesks : public PurchaseTest {
public:
    using PurchaseTest::books;
    using PurchaseTest::db;

    void SetUp() override
    {
        PurchaseTest::SetUp();
        addUpgradedAccountColumns(db());
        books().account(1004, QStringLiteral("Flower Decoration"), 25, 0.0, QStringLiteral("D"));
        books().group(220, QStringLiteral("Hall"), 27);
    }

    template <class T>
    T* openOne(const char* name)
    {
        forms::openForm(QString::fromLatin1(name));
        settle();
        return static_cast<T*>(forms::FormRegistry::instance().loadedForms(QString::fromLatin1(name)).value(0));
    }
    static void pick(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        forms::setListIndex(combo, i);
    }

    // The voucher window of `caption` on 15-05-2024.
    frmPayment* voucherWindow(const QString& caption)
    {
        auto* w = static_cast<frmPayment*>(forms::newForm(QStringLiteral("frmPayment")));
        w->Load();
        w->lblHeader->setText(caption);
        w->Show();
        showActive(w);
        w->dtpDate->setValue(day(2024, 5, 15));
        settle();
        return w;
    }
    // A line as Enter in the narration box adds it; the account list is
    // filled as the side box is left.
    static void addLine(frmPayment* w, int side, const QString& account, const QString& amount)
    {
        focus(w->cboDC);
        forms::setListIndex(w->cboDC, side);
        focus(w->cboAccountName);
        settle();
        pick(w->cboAccountName, account);
        w->txtAmount->setText(amount);
        pressKey(w->cboShortNarration, Qt::Key_Return);
        settle();
    }
    // Dr Flower Decoration 750.75 / Cr Cash, not saved.
    static std::function<void()> payment(ReferredAtTwoDesks& t)
    {
        frmPayment* w = t.voucherWindow(QStringLiteral("PAYMENT"));
        addLine(w, 0, QStringLiteral("Flower Decoration"), QStringLiteral("750.75"));
        addLine(w, 1, QStringLiteral("Cash"), QStringLiteral("750.75"));
        EXPECT_EQ(w->LVDr->ListItemsCount(), 2);
        return [w] { click(w->cmdSave); };
    }
    // A stored receipt opened for change, its credit line moved to Flower
    // Decoration through the entry row's account search.
    static std::function<void()> receiptModify(ReferredAtTwoDesks& t)
    {
        VoucherEntry v;
        v.TransactionType = QStringLiteral("Receipt");
        v.VchNo = 3;
        v.Date = day(2024, 6, 2);
        v.lines = {{1, QStringLiteral("D"), QStringLiteral("Cash"), 1100, QString()},
                   {108, QStringLiteral("C"), QStringLiteral("Donations"), 1100, QString()}};
        OpenVoucherForModify(SaveVoucher(t.db(), v));
        settle();
        auto* w = static_cast<frmPaymentModify*>(
            forms::FormRegistry::instance().loadedForms(QStringLiteral("frmPaymentModify")).value(0));
        doubleClick(w->LVDr, w->LVDr->ListItems(2).item());
        settle();
        w->txtAccountName->clear();
        typeText(w->txtAccountName, QStringLiteral("Flower"));
        settle();
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
        settle();
        EXPECT_EQ(w->txtAccountID->text(), QStringLiteral("1004"));
        focus(w->txtAmount);
        w->txtAmount->setText(QStringLiteral("1100"));
        click(w->cmdAddItemDr);
        settle();
        EXPECT_EQ(w->LVDr->ListItems(2).Text(), QStringLiteral("1004"));
        return [w] { click(w->cmdUpdate); };
    }
    static QuickEntryWindow* quickWindow(const char* name, const QString& header = {})
    {
        return openDayEntryWindow<QuickEntryWindow>(name, header);
    }
    // A quick payment of 200 by cash to Flower Decoration.
    static std::function<void()> quickPayment(ReferredAtTwoDesks&)
    {
        QuickEntryWindow* w = quickWindow("frmQuickPayment", QStringLiteral("Quick Payment"));
        pick(w->cboAccountName1, QStringLiteral("Cash"));
        pick(w->cboAccountName, QStringLiteral("Flower Decoration"));
        w->txtAmount->setText(QStringLiteral("200"));
        return [w] { click(w->cmdSave); };
    }
    // A cheque of 300 issued from the bank to Flower Decoration.
    static std::function<void()> bankEntry(ReferredAtTwoDesks&)
    {
        auto* w = static_cast<frmBankEntry*>(quickWindow("frmBankEntry"));
        pick(w->cboAccountName1, QStringLiteral("Bank"));
        pick(w->cboEntryType, QStringLiteral("Cheque Issued"));
        w->ShowEntryTypeFrames();
        w->LoadDayEntries();
        settle();
        pick(w->cboAccountName, QStringLiteral("Flower Decoration"));
        w->txtAmount->setText(QStringLiteral("300"));
        return [w] { click(w->cmdSave); };
    }
    // A bill of Creditor A: 3 Kg of rice at 12.5 with cartage of 10.
    static std::function<void()> purchase(ReferredAtTwoDesks& t)
    {
        frmPurchase* w = t.openNew();
        party(w, QStringLiteral("Creditor A"));
        toLines(w);
        line(w, QStringLiteral("Rice"), QString(), QStringLiteral("3"), QStringLiteral("12.5"));
        toCharges(w);
        charge(w, QStringLiteral("Cartage"), QStringLiteral("10"));
        return [w] { w->cmdNew->click(); };
    }
    // A new charge head posted to Flower Decoration.
    static std::function<void()> chargeHead(ReferredAtTwoDesks& t)
    {
        auto* h = t.openOne<frmBillSundry>("frmBillSundry");
        h->cmdNew->click();
        h->txtBillSundryName->setText(QStringLiteral("Flowers"));
        h->optAdditive->setChecked(true);
        pick(h->cboAccountName, QStringLiteral("Flower Decoration"));
        return [h] { h->cmdNew->click(); };
    }
    // A new account "Choir Fund" in the group Hall.
    static std::function<void()> accountInGroup(ReferredAtTwoDesks&)
    {
        auto* w = static_cast<frmAccounts*>(forms::newForm(QStringLiteral("frmAccounts")));
        w->Show();
        settle();
        w->cmdAdd_Click();
        w->txtAccountName->setText(QStringLiteral("Choir Fund"));
        pick(w->cboAccountsGroupName, QStringLiteral("Hall"));
        w->txtOPBal->setText(QStringLiteral("640"));
        pick(w->cboDC, QStringLiteral("Cr."));
        return [w] { w->cmdAdd_Click(); };
    }

    // What a refused save must leave as it was: the books and the masters
    // the saves write.
    QStringList stored()
    {
        return everything() + storedRows(db(), {"Select * From Account Order By AccountID",
                                                "Select * From AccountsGroup Order By AccountsGroupID",
                                                "Select * From BillSundry Order By BillSundryID", "Select * From [Transaction]",
                                                "Select * From BillSundryTransaction", "Select * From Ref"});
    }
};

// Every save kind of the account windows, over a record the other desk
// deleted while the entry was on screen: nothing is stored, not even under
// the identifier the next record of the kind would take.
TEST_F(ReferredAtTwoDesks, ASaveNamingARecordDeletedAtAnotherDeskIsRefusedWithItsName)
{
    const QList<GoneMeanwhile<ReferredAtTwoDesks>> saves = {
        {"payment", "Delete From Account Where AccountID = 1004", "Flower Decoration", &ReferredAtTwoDesks::payment},
        {"receipt modify", "Delete From Account Where AccountID = 1004", "Flower Decoration",
         &ReferredAtTwoDesks::receiptModify},
        {"quick payment", "Delete From Account Where AccountID = 1004", "Flower Decoration",
         &ReferredAtTwoDesks::quickPayment},
        {"bank entry", "Delete From Account Where AccountID = 1004", "Flower Decoration", &ReferredAtTwoDesks::bankEntry},
        {"bank entry's bank", "Delete From Account Where AccountID = 109", "Bank", &ReferredAtTwoDesks::bankEntry},
        {"purchase party", "Delete From Account Where AccountID = 103", "Creditor A", &ReferredAtTwoDesks::purchase},
        {"purchase charge", "Delete From BillSundry Where BillSundryID = 1", "Cartage", &ReferredAtTwoDesks::purchase},
        {"charge head", "Delete From Account Where AccountID = 1004", "Flower Decoration", &ReferredAtTwoDesks::chargeHead},
        {"account", "Delete From AccountsGroup Where AccountsGroupID = 220", "Hall", &ReferredAtTwoDesks::accountInGroup},
        {"purchase item", "Delete From Items Where ItemID = 1", "Rice", &ReferredAtTwoDesks::purchase},
    };
    const QStringList fixture = stored();
    for (const GoneMeanwhile<ReferredAtTwoDesks>& s : saves) {
        SCOPED_TRACE(s.kind);
        expectSaveRefused(boxes, *otherInstance(), s.gone, s.named, s.enter(*this), [&] { return stored(); });
        unloadAllWindows();
        settle();
        // The next case starts from the fixture's records.
        db().Execute(QStringLiteral("Delete From Tran"));
        db().Execute(QStringLiteral("Delete From Voucher"));
        db().Execute(QStringLiteral("Delete From Account Where AccountID In (103, 109, 1004)"));
        books().account(103, QStringLiteral("Creditor A"), 17, 0.0, QStringLiteral("C"));
        books().account(109, QStringLiteral("Bank"), 12, 0.0, QStringLiteral("D"));
        books().account(1004, QStringLiteral("Flower Decoration"), 25, 0.0, QStringLiteral("D"));
        if (count(QStringLiteral("BillSundry Where BillSundryID = 1")) == 0)
            db().Execute(QStringLiteral("Insert Into BillSundry (BillSundryID, BillSundryName, BillSundryType, Symbol, ApplyOn,"
                                        " Percentage, AccountID, AccountName, IE)"
                                        " Values (1, 'Cartage', '+', '0', 'Net', 0, 110, 'Freight Inward', 'E')"));
        if (count(QStringLiteral("AccountsGroup Where AccountsGroupID = 220")) == 0)
            books().group(220, QStringLiteral("Hall"), 27);
        if (count(QStringLiteral("Items Where ItemID = 1")) == 0)
            db().Execute(QStringLiteral("Insert Into Items (OpStock, OpStockValue, ItemID, ItemName, ItemCompanyName, PrimaryUnitID,"
                                        " AlternateUnitID, PerUnitID, SalePrice) Values (0, 0, 1, 'Rice', 'Tata', 1, 2, 1, 40)"));
        ASSERT_EQ(stored().size(), fixture.size());
    }
}

// The name a posting or a master copies is the one stored when the save
// commits: a rename at the other desk while the entry was on screen is what
// the books show.
TEST_F(ReferredAtTwoDesks, ACopiedNameIsTheOneStoredWhenTheSaveCommits)
{
    const auto rename = [&](double id, const QString& name) {
        auto other = otherInstance();
        other->Execute(QStringLiteral("Update Account Set AccountName = ? Where AccountID = ?"), {name, id});
        renameAccountEverywhere(*other, id, name);
    };
    std::function<void()> save = payment(*this);
    rename(1004, QStringLiteral("Altar Flowers"));
    boxes.answer(QStringLiteral("Payment Transaction Saved"), vb::vbOK);
    save();
    settle();
    EXPECT_EQ(postings(1), (QStringList{"1004 D 750.75 Altar Flowers / ", "1 C 750.75 Cash / "}));
    unloadAllWindows();
    settle();

    rename(1004, QStringLiteral("Flower Decoration"));
    save = quickPayment(*this);
    rename(1004, QStringLiteral("Chancel Flowers"));
    boxes.answer(QStringLiteral("Quick Payment Saved Successfully\rSaved as No. 1"), vb::vbOK);
    save();
    settle();
    EXPECT_EQ(value(QStringLiteral("Select PartyName From Voucher Where VoucherID = 2")).toString(),
              QStringLiteral("Chancel Flowers"));
    EXPECT_EQ(value(QStringLiteral("Select Count(*) From Tran Where VoucherID = 2 And AccountID = 1004"
                                   " And AccountName = 'Chancel Flowers'"))
                  .toInt(),
              1);
    unloadAllWindows();
    settle();

    // A group's name, as the groups window renames one, in the account and
    // the group that copy it.
    const auto renameGroup = [&](double id, const QString& name) {
        auto other = otherInstance();
        other->Execute(QStringLiteral("Update AccountsGroup Set AccountsGroupName = ? Where AccountsGroupID = ?"), {name, id});
        other->Execute(QStringLiteral("Update Account Set AccountsGroupName = ? Where AccountsGroupID = ?"), {name, id});
        other->Execute(QStringLiteral("Update AccountsGroup Set UnderGroup = ? Where UnderGroupID = ?"), {name, id});
    };
    save = accountInGroup(*this);
    renameGroup(220, QStringLiteral("Parish Hall"));
    boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK);
    save();
    settle();
    EXPECT_EQ(value(QStringLiteral("Select AccountsGroupName From Account Where AccountName = 'Choir Fund'")).toString(),
              QStringLiteral("Parish Hall"));

    auto* groups = openOne<frmAccountsGroup>("frmAccountsGroup");
    groups->cmdAdd_Click();
    groups->txtAccountsGroupName->setText(QStringLiteral("Choir"));
    forms::setListIndex(groups->cboUnderGroup, FindComboIndexById(groups->cboUnderGroup, 27));
    renameGroup(27, QStringLiteral("Other Income"));
    boxes.answer(QStringLiteral("New AccountsGroup has been Added."), vb::vbOK);
    groups->cmdAdd_Click();
    EXPECT_EQ(value(QStringLiteral("Select UnderGroup From AccountsGroup Where AccountsGroupName = 'Choir'")).toString(),
              QStringLiteral("Other Income"));
}

// The account window's own checks of the name and the party code, made
// again inside the save: another desk may have saved an account of the name,
// or given the code New proposed, after every check the window made.
TEST_F(ReferredAtTwoDesks, AnAccountSavedMeanwhileAtAnotherDeskKeepsItsNameAndCode)
{
    AsThisDeskBegins begins;
    const auto other = otherInstance();
    auto* w = static_cast<frmAccounts*>(forms::newForm(QStringLiteral("frmAccounts")));
    w->Show();
    settle();
    w->cmdAdd_Click();
    const QString proposed = w->txtPartyCode->text();
    w->txtAccountName->setText(QStringLiteral("Organ Fund"));
    pick(w->cboAccountsGroupName, QStringLiteral("Hall"));
    pick(w->cboDC, QStringLiteral("Cr."));
    const QString theirs = QStringLiteral("Insert Into Account (AccountID, AccountName, AccountsGroupID, PartyCode)"
                                          " Values (1200, ?, 220, ?)");

    // The name: refused, nothing stored, the entry still shown.
    begins.otherDesk([&] { other->Execute(theirs, {QStringLiteral("Organ Fund"), 0}); });
    boxes.clear();
    boxes.answer(QStringLiteral("Organ Fund: Account Already Exists; nothing was saved."), vb::vbOK);
    w->cmdAdd_Click();
    settle();
    EXPECT_FALSE(begins.waiting());
    EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("Account Where AccountName = 'Organ Fund'")), 1);
    EXPECT_EQ(w->txtPartyCode->text(), proposed);

    // The code New proposed: the account takes the next one.
    db().Execute(QStringLiteral("Delete From Account Where AccountID = 1200"));
    begins.otherDesk([&] { other->Execute(theirs, {QStringLiteral("Bell Fund"), vb::Val(proposed)}); });
    boxes.clear();
    boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK);
    w->cmdAdd_Click();
    settle();
    EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("Select PartyCode From Account Where AccountName = 'Organ Fund'")).toDouble(),
              vb::Val(proposed) + 1);
}

// A rename in the account window reaches every copy of the name outside the
// books too, and a print name that was the account's name follows it.
TEST_F(ReferredAtTwoDesks, ARenameReachesEveryCopyOfTheName)
{
    db().Execute(QStringLiteral("Update Account Set PrintName = 'Flower Decoration' Where AccountID = 1004"));
    books().account(1005, QStringLiteral("Hall Rent"), 25, 0.0, QStringLiteral("D"));
    db().Execute(QStringLiteral("Update Account Set PrintName = 'St. Mary Hall' Where AccountID = 1005"));
    const char* copies[] = {
        "Insert Into Pledge (VoucherID, TransactionType, AccountID, AccountName, PersonID, TotalAmount)"
        " Values (1, 'Pledge', ?, ?, 1, 500)",
        "Insert Into Fees (FeesID, FeesName, AccountID, AccountName) Values (?, 'Hall Fee', ?, ?)",
        "Insert Into Ref (RefID, VoucherID, AccountID, AccountName, Method, RefNo, RefAmount, DC)"
        " Values (1, 1, ?, ?, 'New Ref', 1, 500, 'D')",
        "Insert Into Voucher (VoucherID, TransactionType, PaymentModeID, PaymentMode, ReceiptAmt)"
        " Values (90, 'Fees Receipt', ?, ?, 0)",
        "Insert Into FeesTransaction (VoucherID, PaymentMode, FeesID, FeesValue) Values (90, ?, 1, 0)",
    };
    const QVariant id = 1004, name = QStringLiteral("Flower Decoration");
    db().Execute(QString::fromLatin1(copies[0]), {id, name});
    db().Execute(QString::fromLatin1(copies[1]), {1, id, name});
    db().Execute(QString::fromLatin1(copies[2]), {id, name});
    db().Execute(QString::fromLatin1(copies[3]), {id, name});
    db().Execute(QString::fromLatin1(copies[4]), {name});

    auto* w = static_cast<frmAccounts*>(forms::newForm(QStringLiteral("frmAccounts")));
    w->Show();
    settle();
    for (const auto& [account, renamed, printed] :
         {std::tuple{1004.0, "Altar Flowers", "Altar Flowers"}, std::tuple{1005.0, "Parish Hall Rent", "St. Mary Hall"}}) {
        SCOPED_TRACE(renamed);
        w->ModifyFields(account);
        w->txtAccountName->setText(QString::fromLatin1(renamed));
        boxes.answer(QStringLiteral("Account updated"), vb::vbOK);
        w->cmdAdd_Click();
        settle();
        EXPECT_EQ(value(QStringLiteral("Select PrintName From Account Where AccountID = ?"), {account}).toString(),
                  QString::fromLatin1(printed));
    }
    EXPECT_EQ(storedRows(db(), {"Select AccountName From Pledge", "Select AccountName From Fees", "Select AccountName From Ref",
                                "Select PaymentMode From Voucher Where VoucherID = 90",
                                "Select PaymentMode From FeesTransaction"}),
              QStringList(5, QStringLiteral("Altar Flowers")));
}

} // namespace
} // namespace palvo::test
