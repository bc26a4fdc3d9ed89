// Every record kind of the accounts windows, in the two-desk scenario of
// support/IdentifiersAtTwoDesks.h.

#include "PurchaseFixture.h"

#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmManualInvoice.h"
#include "accounts/frmPaymentModify.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/frmStdNarration.h"
#include "accounts/frmTemplate.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "grid/ZeroDave.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormRegistry.h"
#include "support/IdentifiersAtTwoDesks.h"
#include "PaymentAtAmount.h"

#include <QRadioButton>

#include <functional>

namespace palvo::test {
namespace {

// Holds, for each kind of record, how its window saves a new one and how it opens a stored one for
// a later Update or Delete. Three tests hand this table to the shared two-desk checks, and a
// fourth plays one case out by hand with two account windows. The savers queue the answers to
// their message boxes before they save, and unload their window afterwards. The openers leave the
// window up and return the two presses, so that a check can remove or replace the record between
// reading and pressing. The using declarations are public because the savers and openers are free
// functions and lambdas outside the class.
class IdentifiersAtTwoDesks : public WithDeskA<PurchaseTest> {
public:
    using PurchaseTest::boxes;
    using PurchaseTest::db;
    using PurchaseTest::openNew;
    using PurchaseTest::windows;

    // A window of its own, shown.
    template <class T>
    static T* fresh(const char* name)
    {
        // newForm gives a further window even when one of the kind is already up, which the test
        // with two account windows relies on. The cast is unchecked, so T must be the class
        // registered under the name.
        auto* w = static_cast<T*>(forms::newForm(QString::fromLatin1(name)));
        w->Show();
        showActive(w);
        settle();
        return w;
    }
    // The newest window of a kind that opens one for each record.
    template <class T>
    static T* newest(const char* name)
    {
        // Takes the last of the loaded windows, so one of this name must be up: back() on an empty
        // list is undefined.
        return static_cast<T*>(forms::FormRegistry::instance().loadedForms(QString::fromLatin1(name)).back());
    }
};

using RecordKind = DeskRecordKind<IdentifiersAtTwoDesks>;

// Names of the masters saved, one of each at each desk.
int made = 0;

// Payment Stationery 100 / Cash, entered by keys.
void newPayment(IdentifiersAtTwoDesks& t)
{
    // Queued first, because the box comes up inside the save at the end. An answer queued after it
    // would be too late.
    t.boxes.answer(vb::vbOK);
    // The keys below name no target and go to whatever has the focus, so they rely on this window
    // standing at the amount. Each settle() lets the window move on before the next key is sent.
    frmPayment* w = paymentAtAmount(QStringLiteral("Stationery"));
    typeText(QStringLiteral("100\r"));
    settle();
    typeText(QStringLiteral("\r"));   // no short narration: the side turns to credit
    settle();
    focus(w->cboDC);
    settle();
    // The side is set by index before Return confirms it, and only then is the account for that
    // side picked.
    forms::setListIndex(w->cboDC, 1);
    pressKey(Qt::Key_Return);
    settle();
    forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Cash")));
    pressKey(Qt::Key_Return);
    settle();
    typeText(QStringLiteral("\r"));   // the proposed amount
    settle();
    typeText(QStringLiteral("\r"));
    settle();
    click(w->cmdSave);
    settle();
    w->Unload();
}

// Each row gives the word used in the messages, the table, its identifier column, the tables with
// dependent rows, the saver and the opener. Vouchers, bill and document end with a statement that
// rewrites the stored row under the same identifier, for example number 3 to 53 with VchNo + 50.
// The masters have none. Two rows are called "voucher", so the word alone does not identify a row.
const QList<RecordKind>& recordKinds()
{
    // Built once at the first call and shared by the tests. The account row must stay at index 3,
    // because the last test picks it by position.
    static const QList<RecordKind> kinds = {
        {QStringLiteral("voucher"), QStringLiteral("Voucher"), QStringLiteral("VoucherID"), {QStringLiteral("Tran")},
         &newPayment,
         [](IdentifiersAtTwoDesks&, double id) {
             OpenVoucherForModify(id);
             settle();
             // The window is opened elsewhere and not returned, so it is fetched as the newest of
             // its kind once settle() has let it appear.
             auto* w = IdentifiersAtTwoDesks::newest<frmPaymentModify>("frmPaymentModify");
             // The first callback changes a field and saves, the second deletes. Both get the
             // window as an argument and capture nothing, so they do not depend on the locals of
             // this opener, which has returned by the time they run.
             return pressesOn(w, [](auto* w) {
                                w->txtLongNarration->setText(QStringLiteral("B's change"));
                                click(w->cmdUpdate);
                            },
                            [](auto* w) { w->cmdDelete_Click(); });
         },
         QStringLiteral("Update Voucher Set TransactionType = 'Receipt', VchNo = 7 Where VoucherID = ?")},
        {QStringLiteral("voucher"), QStringLiteral("Voucher"), QStringLiteral("VoucherID"), {QStringLiteral("Tran")},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vb::vbOK);
             auto* w = openDayEntryWindow<frmQuickPayment>("frmQuickPayment", QStringLiteral("Quick Receipt"));
             forms::setListIndex(w->cboAccountName1, w->cboAccountName1->findText(QStringLiteral("Cash")));
             forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Sales")));
             w->txtAmount->setText(QStringLiteral("10"));
             click(w->cmdSave);
             settle();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks&, double id) {
             auto* w = openDayEntryWindow<frmQuickPayment>("frmQuickPayment", QStringLiteral("Quick Receipt"));
             // The quick window is opened first and then told which voucher to load, where the
             // ordinary payment above is opened through its identifier.
             w->ModifyFields(id);
             settle();
             return pressesOn(w, [](auto* w) {
                                // Differs from the 10 saved above, so an update that did reach a
                                // row would show in it.
                                w->txtAmount->setText(QStringLiteral("30"));
                                click(w->cmdSave);
                            },
                            [](auto* w) { click(w->cmdDelete); });
         },
         QStringLiteral("Update Voucher Set VchNo = VchNo + 50 Where VoucherID = ?")},
        {QStringLiteral("bill"), QStringLiteral("Voucher"), QStringLiteral("VoucherID"),
         {QStringLiteral("[Transaction]"), QStringLiteral("Tran")},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vb::vbOK);
             frmPurchase* w = t.openNew();
             w->dtpDate->setValue(day(2024, 5, 3));
             forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Ram Traders")));
             // The cells are written directly, so the row has to be made consistent by hand:
             // identifier and name of the same item, and the amount as 1 times 10.
             w->Grid->setCellText(0, frmPurchase::icID, QStringLiteral("2"));
             w->Grid->setCellText(0, frmPurchase::icName, QStringLiteral("Oil"));
             w->Grid->setCellText(0, frmPurchase::icQty, QStringLiteral("1"));
             w->Grid->setCellText(0, frmPurchase::icRate, QStringLiteral("10"));
             w->Grid->setCellText(0, frmPurchase::icAmount, QStringLiteral("10"));
             w->cmdNew->click();
             settle();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks&, double id) {
             OpenVoucherForModify(id);
             settle();
             frmPurchase* w = IdentifiersAtTwoDesks::windows().back();
             return pressesOn(w, [](auto* w) {
                                w->cboLongNarration->setEditText(QStringLiteral("B's note"));
                                w->cmdNew->click();
                            },
                            [](auto* w) { w->cmdDelete->click(); });
         },
         QStringLiteral("Update Voucher Set TransactionType = 'Sales' Where VoucherID = ?")},
        {QStringLiteral("account"), QStringLiteral("Account"), QStringLiteral("AccountID"), {},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vb::vbOK);
             auto* w = IdentifiersAtTwoDesks::fresh<frmAccounts>("frmAccounts");
             // The same button begins an entry and saves it: this press starts a new account, the
             // one after the fields are filled stores it. When a stored record has been loaded, a
             // single press saves.
             w->cmdAdd_Click();
             // The counter is shared by the masters that use it and goes up with each save, so a
             // second save at the other desk does not meet a name already taken.
             w->txtAccountName->setText(QStringLiteral("Flower Decoration %1").arg(++made));
             // The group is looked up by its identifier, so the order of the list does not matter.
             forms::setListIndex(w->cboAccountsGroupName, FindComboIndexById(w->cboAccountsGroupName, 25));
             w->cmdAdd_Click();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks&, double id) {
             auto* w = IdentifiersAtTwoDesks::fresh<frmAccounts>("frmAccounts");
             w->ModifyFields(id);
             return pressesOn(w, [](auto* w) {
                                w->txtMobile->setText(QStringLiteral("98450"));
                                w->cmdAdd_Click();
                            },
                            [](auto* w) { w->cmdDelete_Click(); });
         }},
        {QStringLiteral("group"), QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"), {},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vb::vbOK);
             auto* w = IdentifiersAtTwoDesks::fresh<frmAccountsGroup>("frmAccountsGroup");
             w->cmdAdd_Click();
             w->txtAccountsGroupName->setText(QStringLiteral("Festival %1").arg(++made));
             forms::setListIndex(w->cboUnderGroup, FindComboIndexById(w->cboUnderGroup, 25));
             w->cmdAdd_Click();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks&, double id) {
             auto* w = IdentifiersAtTwoDesks::fresh<frmAccountsGroup>("frmAccountsGroup");
             // This window is led through its list: the row whose first column holds the
             // identifier is made current and then double-clicked. The record must be listed,
             // because without a match the double-click acts on the row that was current before.
             for (int r = 0; r < w->lv1->Rows(); ++r)
                 if (vb::Val(w->lv1->CellText(r, 0)) == id)
                     w->lv1->setRow(r);
             w->lv1_DblClick();
             return pressesOn(w, [](auto* w) {
                                w->txtAccountsGroupName->setText(QStringLiteral("B's group"));
                                w->cmdAdd_Click();
                            },
                            [](auto* w) { w->cmdDelete_Click(); });
         }},
        {QStringLiteral("narration"), QStringLiteral("StdNarration"), QStringLiteral("StdNarrationID"), {},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vb::vbOK);
             auto* w = IdentifiersAtTwoDesks::fresh<frmStdNarration>("frmStdNarration");
             w->txtStdNarrationName->setText(QStringLiteral("Paid for flowers %1").arg(++made));
             forms::setListIndex(w->cboEntry, w->cboEntry->findText(QStringLiteral("Payment")));
             w->cmdSave_Click();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks&, double id) {
             auto* w = IdentifiersAtTwoDesks::fresh<frmStdNarration>("frmStdNarration");
             w->ModifyFields(id);
             return pressesOn(w, [](auto* w) {
                                w->txtStdNarrationName->setText(QStringLiteral("B's narration"));
                                // The narration is deleted by identifier, so this callback copies
                                // id. A reference would dangle once the opener has returned.
                                w->cmdSave_Click();
                            },
                            [id](auto* w) { w->DeleteNarration(id); });
         }},
        {QStringLiteral("bill sundry"), QStringLiteral("BillSundry"), QStringLiteral("BillSundryID"), {},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vb::vbOK);
             auto* w = IdentifiersAtTwoDesks::fresh<frmBillSundry>("frmBillSundry");
             // Begins the new charge head; the second click, after the fields, saves it.
             w->cmdNew->click();
             w->txtBillSundryName->setText(QStringLiteral("Weighing %1").arg(++made));
             w->optAdditive->setChecked(true);
             forms::setListIndex(w->cboAccountName, w->cboAccountName->findText(QStringLiteral("Stationery")));
             w->cmdNew->click();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks&, double id) {
             auto* w = IdentifiersAtTwoDesks::fresh<frmBillSundry>("frmBillSundry");
             w->ModifyFields(id);
             return pressesOn(w, [](auto* w) {
                                w->txtPercentage->setText(QStringLiteral("7"));
                                w->cmdNew->click();
                            },
                            [](auto* w) { w->cmdDelete->click(); });
         }},
        {QStringLiteral("template"), QStringLiteral("Template"), QStringLiteral("TemplateID"), {},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vb::vbOK);
             auto* w = IdentifiersAtTwoDesks::fresh<frmTemplate>("frmTemplate");
             click(w->cmdNew);
             w->txtTemplateName->setText(QStringLiteral("Baptism"));
             w->txtColumnName->setText(QStringLiteral("Name"));
             // The column has to be added to the template before the second press of New saves it.
             click(w->cmdAddItem);
             click(w->cmdNew);
             w->Unload();
         },
         [](IdentifiersAtTwoDesks&, double id) {
             auto* w = IdentifiersAtTwoDesks::fresh<frmTemplate>("frmTemplate");
             w->LoadTemplate(id);
             return pressesOn(w, [](auto* w) {
                                w->txtTemplateName->setText(QStringLiteral("B's template"));
                                click(w->cmdNew);
                            },
                            [](auto* w) { click(w->cmdDelete); });
         }},
        {QStringLiteral("document"), QStringLiteral("Document"), QStringLiteral("DocumentID"), {QStringLiteral("DocumentDetails")},
         [](IdentifiersAtTwoDesks& t) {
             // The saver runs more than once, so the fixed template 900 is removed before it is
             // inserted again; otherwise it would be there twice or be refused.
             t.db().Execute(QStringLiteral("Delete From Template Where TemplateID = 900"));
             t.db().Execute(QStringLiteral("Insert Into Template (TemplateID, TemplateName, OT1, SerialOrder) Values (900, 'Letter', 'Name', 1)"));
             // Saving a document raises two boxes, and the answers are used in this order.
             t.boxes.answer(vb::vbOK).answer(vb::vbNo);   // saved; not printed
             auto* w = IdentifiersAtTwoDesks::fresh<frmManualInvoice>("frmManualInvoice");
             forms::setListIndex(w->cboTemplateName, w->cboTemplateName->findText(QStringLiteral("Letter")));
             // The template is confirmed with Return and given time to take effect before the grid
             // is filled.
             pressKey(w->cboTemplateName, Qt::Key_Return);
             settle();
             w->Grid->setCellText(0, 1, QStringLiteral("Anil"));
             click(w->cmdNew);
             settle();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks&, double id) {
             OpenDocument(id);
             settle();
             auto* w = IdentifiersAtTwoDesks::newest<frmManualInvoice>("frmManualInvoice");
             return pressesOn(w, [](auto* w) {
                                w->Grid->setCellText(0, 1, QStringLiteral("Beena"));
                                click(w->cmdNew);
                            },
                            [](auto* w) { click(w->cmdDelete); });
         },
         QStringLiteral("Update Document Set VchNo = VchNo + 50 Where DocumentID = ?")},
    };
    return kinds;
}

TEST_F(IdentifiersAtTwoDesks, ARecordDeletedAtOneDeskIsToldDeletedAtTheOtherAndTheNewOneIsLeftAlone)
{
    expectNoIdentifierGivenTwice<IdentifiersAtTwoDesks>(*this, boxes, deskA, recordKinds());
}

TEST_F(IdentifiersAtTwoDesks, ARecordDeletedInAnotherWindowIsToldSoAtItsDeleteAndUpdate)
{
    // No second desk is passed here: the record goes in another window of the same program, and
    // the message differs accordingly.
    expectDeletedInAnotherWindowTold<IdentifiersAtTwoDesks>(*this, boxes, recordKinds());
}

TEST_F(IdentifiersAtTwoDesks, AnotherRecordUnderTheIdentifierReadIsToldDeletedAndLeftAlone)
{
    // The identifier still exists in this case, so finding a row under it is not enough to tell
    // that it is the record that was read.
    expectAnotherRecordUnderTheIdentifierTold<IdentifiersAtTwoDesks>(*this, boxes, deskA, recordKinds());
}

// Two account windows of this program on one account: the one deletes it,
// the other's Update and Delete are told it went in another window.
TEST_F(IdentifiersAtTwoDesks, AnAccountDeletedInOneWindowIsToldSoInTheOther)
{
    recordKinds()[3].saveNew(*this);
    // The account just saved is taken to be the one with the highest identifier.
    auto rs = db().OpenRecordset(QStringLiteral("Select Max(AccountID) From Account"));
    const double id = vb::CDbl(rs->Fields(0).Value());
    // Lets go of the recordset before the windows start to work on the same table.
    rs.reset();
    auto* shown = fresh<frmAccounts>("frmAccounts");
    shown->ModifyFields(id);
    auto* other = fresh<frmAccounts>("frmAccounts");
    // Both windows must have read the account before either deletes it; the first would otherwise
    // have nothing outdated to show.
    other->ModifyFields(id);
    boxes.answer(vb::vbYes).answer(QStringLiteral("Account deleted."), vb::vbOK);
    other->cmdDelete_Click();
    // If the account were still there, the checks below would prove nothing, so the test stops
    // here.
    ASSERT_EQ(count(QStringLiteral("Account Where AccountID = ") + vb::CStr(id)), 0);

    boxes.answer(deletedInAnotherWindow(QStringLiteral("account")), vb::vbOK);
    shown->txtMobile->setText(QStringLiteral("98450"));
    shown->cmdAdd_Click();
    // An update that fell back to inserting would bring the account back and make this 1.
    EXPECT_EQ(count(QStringLiteral("Account Where AccountID = ") + vb::CStr(id)), 0);
    EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
}

} // namespace
} // namespace palvo::test
