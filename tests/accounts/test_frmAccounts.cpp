// The account master: a new account with its checks and numbers, the update
// that keeps what the window does not hold and carries the name everywhere
// (or nothing), the guarded deletion, and the F3 and F1 trips from an entry
// window that hand the account back.

#include "AccountMastersFixture.h"

#include "accounts/frmAccountBook.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmPayment.h"
#include "accounts/modMasterHandOff.h"
#include "common/modVoucherModify.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "support/OtherDesk.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace palvo::test {
namespace {

// Drives the account window through its handlers and real keys and reads the outcome back from the
// database. The caption of cmdAdd stands for the window's state in these tests: "&New" when idle,
// "&Save" while adding, "&Update" with a stored account loaded. An expected message is queued with
// boxes.answer before the click that raises it, so the order of these two lines matters
// throughout.
class AccountMaster : public AccountMastersTest {
protected:
    // Makes another window on each call, so a test can hold one that saved and one that loads the
    // result. The cast relies on the name "frmAccounts" being registered for that class.
    frmAccounts* fresh()
    {
        auto* w = static_cast<frmAccounts*>(forms::newForm(QStringLiteral("frmAccounts")));
        w->Show();
        settle();
        return w;
    }
    // Picks a group by its id rather than its place in the list. An id the list lacks gives index
    // -1, which is no choice at all, and the save would then stop at the group check.
    void chooseGroup(frmAccounts* w, double id)
    {
        forms::setListIndex(w->cboAccountsGroupName, FindComboIndexById(w->cboAccountsGroupName, id));
    }
};

// Walks one new account from the idle window to the stored row, then loads that row in a second
// window to see that the stored forms turn back into what was typed.
TEST_F(AccountMaster, NewAccountIsWrittenWithItsNumbersAfterTheThreeChecks)
{
    frmAccounts* w = fresh();
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&New"));
    EXPECT_FALSE(w->fraCreateAccount->isEnabled());
    // Max gives Null when no account has a party code; Nz turns that into 0, so the first code
    // expected would be 1.
    const double maxParty = vb::CDbl(vb::Nz(cell(QStringLiteral("Select Max(PartyCode) From Account")), 0));
    w->cmdAdd_Click();
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Save"));
    // The cast to long drops the double's fraction, so the code is compared as plain digits, as
    // the box shows it.
    EXPECT_EQ(w->txtPartyCode->text(), QString::number(long(maxParty + 1)));
    EXPECT_EQ(w->cboAccountsGroupName->currentIndex(), -1);

    // One message per click, in this order.
    boxes.answer(QStringLiteral("Fill up Account Name"), vb::vbOK);
    // Name and group are both missing here, yet only the name message is queued: the name is
    // checked first and the click ends there.
    w->cmdAdd_Click();
    w->txtAccountName->setText(QStringLiteral("Joseph Mathew"));
    boxes.answer(QStringLiteral("Choose Group Name"), vb::vbOK);
    w->cmdAdd_Click();
    chooseGroup(w, 16);
    w->txtOPBal->setText(QStringLiteral("1500"));
    w->cboCity->setEditText(QStringLiteral("Kochi"));
    w->txtBirthday->setText(QStringLiteral("05-03-1980"));
    // Read just before the saving click, because the number to expect is one above the highest
    // AccountID at that moment.
    const double next = vb::CDbl(cell(QStringLiteral("Select Max(AccountID) From Account"))) + 1;
    boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK);
    w->cmdAdd_Click();
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&New"));

    auto rs = db().OpenRecordset(QStringLiteral("Select * From Account Where AccountName = 'Joseph Mathew'"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(vb::CDbl(rs->Fields("AccountID").Value()), next);
    EXPECT_EQ(vb::CDbl(rs->Fields("OpBal").Value()), 1500);
    // The test never picks a side; the 1500 typed for this debtor is stored as a debit.
    EXPECT_EQ(rs->Fields("DC").Value().toString(), QStringLiteral("D"));
    EXPECT_EQ(rs->Fields("AccountsGroupName").Value().toString(), QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(rs->Fields("Tag").Value().toString(), QStringLiteral("Y"));
    EXPECT_EQ(rs->Fields("City").Value().toString(), QStringLiteral("Kochi"));
    EXPECT_EQ(vb::CDbl(rs->Fields("PartyCode").Value()), maxParty + 1);
    // The day comes first: 05-03-1980 is 5 March, not 3 May.
    EXPECT_EQ(rs->Fields("Birthday").Value().toDateTime().date(), QDate(1980, 3, 5));
    // A date box left empty must be stored as Null, not as some default date.
    EXPECT_TRUE(vb::IsNull(rs->Fields("Anniversary").Value()));

    // Loaded again: the number without decimals and the date as typed.
    frmAccounts* again = fresh();
    again->ModifyFields(next);
    EXPECT_EQ(again->cmdAdd->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(again->txtOPBal->text(), QStringLiteral("1500"));
    EXPECT_EQ(again->txtBirthday->text(), QStringLiteral("05-03-1980"));
    EXPECT_EQ(GetComboId(again->cboAccountsGroupName), 16);
}

// A date that can not be stored stops the whole save: no row is added, and the window stays in its
// adding state with the name still there, so the user can correct the date and save again.
TEST_F(AccountMaster, AFailedWriteAddsNothingAndKeepsTheEntry)
{
    frmAccounts* w = fresh();
    w->cmdAdd_Click();
    w->txtAccountName->setText(QStringLiteral("Bad Date"));
    chooseGroup(w, 16);
    // The shape is right but February has no 31st day, so the name and group checks pass and the
    // date alone fails.
    w->txtBirthday->setText(QStringLiteral("31-02-2020"));
    const long before = count(QStringLiteral("Account"));
    boxes.answer(QStringLiteral("Date not valid!!!"), vb::vbOK);   // the date boxes' own message, no error number
    w->cmdAdd_Click();
    EXPECT_EQ(count(QStringLiteral("Account")), before);
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Save"));
    EXPECT_EQ(w->txtAccountName->text(), QStringLiteral("Bad Date"));
}

// The date boxes read six and eight digits as the voucher boxes do; a date
// that reads as none gets "Date not valid!!!" on Enter and on Update, and
// nothing is saved.
TEST_F(AccountMaster, TypedDatesReadSixAndEightDigitsAndAnUnreadableOneIsRefusedWithTheDateMessage)
{
    // Reads the stored date afresh on each call, so the checks see what was saved and not what the
    // box shows.
    const auto birthday = [&] { return cell(QStringLiteral("Select Birthday From Account Where AccountID = 101")); };
    // The day comes first in all four, and a two-digit year 75 is read as 1975. The last case
    // leaves 1 February 2001 in the account, which the refusal at the end of the test expects to
    // find untouched.
    const struct { const char* typed; QDate saved; } cases[] = {
        {"15081975", {1975, 8, 15}}, {"150875", {1975, 8, 15}}, {"15-8-1975", {1975, 8, 15}}, {"01/02/2001", {2001, 2, 1}}};
    for (const auto& c : cases) {
        frmAccounts* w = fresh();
        w->ModifyFields(101);
        replaceText(w->txtBirthday, QString::fromLatin1(c.typed), true);
        pressKey(Qt::Key_Return);   // no message
        boxes.answer(QStringLiteral("Account updated"), vb::vbOK);
        click(w->cmdAdd);
        EXPECT_EQ(vb::CDate(birthday()).date(), c.saved) << c.typed;
        // Each case starts from a new window, which loads account 101 as the case before it saved
        // it.
        w->Unload();
        settle();
    }
    frmAccounts* w = fresh();
    w->ModifyFields(101);
    // Eight digits, so the length is accepted, but day 32 of month 13 is no date.
    replaceText(w->txtBirthday, QStringLiteral("32131975"), true);
    boxes.answer(QStringLiteral("Date not valid!!!"), vb::vbOK);
    pressKey(Qt::Key_Return);
    // Queued a second time because the refusal on Enter does not settle the matter: the click on
    // Update checks the box again and must raise its own message.
    boxes.answer(QStringLiteral("Date not valid!!!"), vb::vbOK);
    click(w->cmdAdd);
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Update"));
    // The cursor ends in the refused box, ready for the correction.
    EXPECT_EQ(QApplication::focusWidget(), w->txtBirthday);
    EXPECT_EQ(vb::CDate(birthday()).date(), QDate(2001, 2, 1));
}

// The account's name is stored again beside its id in other tables. A rename has to rewrite those
// copies together with the account, and the update must not blank the columns that the window has
// no box for.
TEST_F(AccountMaster, UpdateKeepsHiddenColumnsAndRenamesEveryCopy)
{
    Books b = books();
    b.voucher(1, day(2024, 5, 1), QStringLiteral("Payment"), {{101, "D", 100}, {1, "C", 100}});
    // The copies are set to 'x' first, so finding the new name later proves that the rename wrote
    // them rather than that they held it already.
    db().Execute(QStringLiteral("Update Voucher Set PartyID = 101, PartyName = 'x', AccountID = 101, AccountName = 'x'"));
    // Three columns given values that differ from an empty default; an update that wrote the row
    // from the window's boxes alone would lose them.
    db().Execute(QStringLiteral("Update Account Set OpBal1 = 77, DC1 = 'C', TalentID = 5 Where AccountID = 101"));
    db().Execute(QStringLiteral("Insert Into DiscountSetting (AccountID2, AccountName2, AccountID5, AccountName5)"
                                " Values (101, 'x', 101, 'x')"));
    // The account ids sit in ON1 and ON2 and their names in OT1 and OT2. Both pairs point at
    // account 101, so both names must follow.
    db().Execute(QStringLiteral("Insert Into ItemGroup (ON1, OT1, ON2, OT2) Values (101, 'x', 101, 'x')"));

    frmAccounts* w = fresh();
    w->ModifyFields(101);
    w->txtAccountName->setText(QStringLiteral("Ram Traders And Sons"));
    boxes.answer(QStringLiteral("Account updated"), vb::vbOK);
    w->cmdAdd_Click();
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&New"));

    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select OpBal1 From Account Where AccountID = 101"))), 77);
    EXPECT_EQ(text(QStringLiteral("Select DC1 From Account Where AccountID = 101")), QStringLiteral("C"));
    EXPECT_EQ(vb::CDbl(cell(QStringLiteral("Select TalentID From Account Where AccountID = 101"))), 5);
    const QString name = QStringLiteral("Ram Traders And Sons");
    for (const char* sql : {"Select AccountName From Tran Where AccountID = 101", "Select PartyName From Voucher",
                            "Select AccountName From Voucher", "Select AccountName2 From DiscountSetting",
                            "Select AccountName5 From DiscountSetting", "Select OT1 From ItemGroup",
                            "Select OT2 From ItemGroup"})
        EXPECT_EQ(text(QString::fromLatin1(sql)), name) << sql;

    // A rewrite the database refuses changes nothing anywhere.
    frmAccounts* x = fresh();
    x->ModifyFields(101);
    x->txtAccountName->setText(QStringLiteral("Never Written"));
    // The new name is acceptable and the anniversary is not, so the update fails on the date.
    // Account and Tran must then both still carry the earlier name, with neither renamed alone.
    x->txtAnniversary->setText(QStringLiteral("99-99-9999"));
    expectBox();
    x->cmdAdd_Click();
    EXPECT_EQ(x->cmdAdd->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(text(QStringLiteral("Select AccountName From Account Where AccountID = 101")), name);
    EXPECT_EQ(text(QStringLiteral("Select AccountName From Tran Where AccountID = 101")), name);
}

// The window compares the account as it was loaded with the account as it stands at the save. The
// other desk's write therefore has to come after ModifyFields, or there would be no difference to
// notice.
TEST_F(AccountMaster, AnUpdateOverAnotherDesksChangeOrDeletionIsTold)
{
    frmAccounts* w = fresh();
    w->ModifyFields(101);
    otherInstance()->Execute(QStringLiteral("Update Account Set Mobile = '98450' Where AccountID = 101"));
    w->txtAccountName->setText(QStringLiteral("Ram Traders And Sons"));
    // Answering No gives up this desk's edit: the typed name is not written, and the window shows
    // the stored account again with the other desk's mobile number in it.
    boxes.answer(changedAtAnotherDesk(QStringLiteral("account")), vb::vbNo);
    w->cmdAdd_Click();
    // Joining both columns in one value checks that the other desk's change survived and this
    // desk's did not.
    EXPECT_EQ(text(QStringLiteral("Select AccountName & '|' & Mobile From Account Where AccountID = 101")),
              QStringLiteral("Ram Traders|98450"));
    EXPECT_EQ(w->txtAccountName->text(), QStringLiteral("Ram Traders"));
    EXPECT_EQ(w->txtMobile->text(), QStringLiteral("98450"));
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Update"));

    // The window was reloaded by the answer above and is still in its update state, so the next
    // click meets a row that has gone since.
    otherInstance()->Execute(QStringLiteral("Delete From Account Where AccountID = 101"));
    w->txtAccountName->setText(QStringLiteral("Ram Traders And Sons"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("account")), vb::vbOK);
    w->cmdAdd_Click();
    // The update must not bring the deleted account back as a new row.
    EXPECT_EQ(count(QStringLiteral("Account Where AccountID = 101")), 0);
}

// Save clicked without Enter in the name box: the name is checked all the same.
TEST_F(AccountMaster, ANameAnotherAccountHoldsIsRefusedAtSaveNewAndUpdate)
{
    const long before = count(QStringLiteral("Account"));
    // The three differ from the stored name only in letter case and outer blanks, and each counts
    // as the same name.
    for (const char* typed : {"cash", "CASH", " Cash "}) {
        frmAccounts* w = fresh();
        w->cmdAdd_Click();
        w->txtAccountName->setText(QLatin1String(typed));
        chooseGroup(w, 16);
        boxes.answer(QStringLiteral("Account Already Exists"), vb::vbOK);
        w->cmdAdd_Click();
        EXPECT_EQ(boxes.last().title, QStringLiteral("Can Not Create Account"));
        // The refusal leaves the entry open for another name.
        EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Save")) << typed;
        EXPECT_EQ(count(QStringLiteral("Account")), before) << typed;
        w->Unload();
    }
    // An update to another account's name is refused; to its own name, in other letters, taken.
    frmAccounts* w = fresh();
    w->ModifyFields(101);
    w->txtAccountName->setText(QStringLiteral("bank"));
    boxes.answer(QStringLiteral("Account Already Exists"), vb::vbOK);
    w->cmdAdd_Click();
    EXPECT_EQ(text(QStringLiteral("Select AccountName From Account Where AccountID = 101")), QStringLiteral("Ram Traders"));
    // The search for a clash has to leave out the account being changed. Otherwise 101 would meet
    // its own row here, and a change of letters alone could never be saved.
    w->txtAccountName->setText(QStringLiteral("RAM TRADERS"));
    boxes.answer(QStringLiteral("Account updated"), vb::vbOK);
    w->cmdAdd_Click();
    EXPECT_EQ(text(QStringLiteral("Select AccountName From Account Where AccountID = 101")), QStringLiteral("RAM TRADERS"));
}

// Each refused account is set up to meet its own reason, and the message tells which check stopped
// it. An account with no such tie is then kept on No and removed on Yes.
TEST_F(AccountMaster, DeletionIsRefusedWhereTheAccountIsUsedOrPredefined)
{
    Books b = books();
    // Account 1 is posted here as well, yet the predefined message is expected for it below, so
    // that check comes before the one on the ledgers.
    b.voucher(1, day(2024, 5, 1), QStringLiteral("Payment"), {{106, "D", 100}, {1, "C", 100}});
    // Account 108 is named only as the voucher's party and has no posting in this voucher, so the
    // ledger check alone would let it through.
    db().Execute(QStringLiteral("Update Voucher Set PartyID = 108"));
    // An opening balance is in the books' figures as a posting is.
    b.account(130, QStringLiteral("Hall Fund"), 27, 1000.0, QStringLiteral("C"));
    const struct {
        double account;
        const char* message;
    } refusals[] = {{1, "This is a pre-defined master and you can not delete it"},
                    {106, "This master has been used in Ledgers and can not be deleted"},
                    {108, "This Party has been used in Voucher and can not be deleted"},
                    {130, "This master has an Opening Balance and can not be deleted"}};
    for (const auto& r : refusals) {
        frmAccounts* w = fresh();
        w->ModifyFields(r.account);
        boxes.answer(QString::fromLatin1(r.message), vb::vbOK);
        w->cmdDelete_Click();
        EXPECT_EQ(boxes.last().title, QStringLiteral("Can Not Delete"));
        // A refused deletion leaves the account loaded, not an idle window.
        EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Update"));
        w->Unload();
    }
    frmAccounts* w = fresh();
    w->ModifyFields(103);
    // No text is given, so this answers the question whatever its wording; the wording is checked
    // further down.
    boxes.answer(vb::vbNo);
    w->cmdDelete_Click();
    EXPECT_EQ(count(QStringLiteral("Account Where AccountID = 103")), 1);
    // Two boxes follow one click: the question, then the notice that the account has gone.
    boxes.answer(vb::vbYes).answer(QStringLiteral("Account deleted."), vb::vbOK);
    w->cmdDelete_Click();
    // The notice is the last box, so the question is the one before it, hence size less 2. It has
    // to name the account about to be deleted.
    EXPECT_TRUE(boxes.boxes()[boxes.boxes().size() - 2].text.startsWith(QStringLiteral("Account Name: Creditor A\r")));
    EXPECT_EQ(count(QStringLiteral("Account Where AccountID = 103")), 0);
    EXPECT_EQ(w->cmdAdd->Caption(), QStringLiteral("&New"));
}

// Follows the whole trip: F3 opens the master in its adding state, the save closes it and leaves
// the new id in the hand-off, and the entry window takes the id from there to select the account.
TEST_F(AccountMaster, F3OnTheVoucherAccountListAddsAnAccountAndSelectsItThere)
{
    auto* entry = static_cast<frmPayment*>(forms::newForm(QStringLiteral("frmPayment")));
    entry->Load();
    entry->lblHeader->setText(QStringLiteral("PAYMENT"));
    entry->Show();
    showActive(entry);
    settle();
    pressKey(entry->cboAccountName, Qt::Key_F3);
    settle();
    auto masters = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts"));
    ASSERT_EQ(masters.size(), 1);
    auto* m = static_cast<frmAccounts*>(masters[0]);
    EXPECT_EQ(m->cmdAdd->Caption(), QStringLiteral("&Save"));
    // The group is chosen already, without the test touching the list; the F3 trip brings it
    // along.
    EXPECT_EQ(GetComboId(m->cboAccountsGroupName), 100);
    EXPECT_EQ(masterHandOff().MasterOpenedFromCaller, 0);   // taken by the master

    // A second F3 brings the same master forward unchanged.
    m->txtAccountName->setText(QStringLiteral("Typed"));
    showActive(entry);
    // The count of one and the surviving text together show that the open master was reused and
    // not started again.
    pressKey(entry->cboAccountName, Qt::Key_F3);
    settle();
    EXPECT_EQ(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts")).size(), 1);
    EXPECT_EQ(m->txtAccountName->text(), QStringLiteral("Typed"));

    m->txtAccountName->setText(QStringLiteral("Church Hall Fund"));
    boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK);
    m->cmdAdd_Click();
    settle();
    // On a trip the master closes itself after saving; one opened from the account list stays, as
    // the next test checks.
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts")).isEmpty());
    const double id = vb::CDbl(cell(QStringLiteral("Select AccountID From Account Where AccountName = 'Church Hall Fund'")));
    // The id waits in the hand-off while the entry window is in the background.
    EXPECT_EQ(masterHandOff().ReturnedMasterId, id);
    // Coming forward again is when the entry window must show the new account in its list.
    showActive(entry);
    settle();
    EXPECT_EQ(GetComboId(entry->cboAccountName), id);
}

// The hand-off is shared state that outlives a window. If a cancelled trip left its mark there,
// the next master would take itself for part of that trip, close after saving and return an id
// nobody asked for.
TEST_F(AccountMaster, ACancelledTripLeavesNothingForTheNextMaster)
{
    forms::Form* f = OpenAccountMasterToAdd(16);
    auto* m = static_cast<frmAccounts*>(f);
    // A null pointer stays null through static_cast, so this still catches a master that failed to
    // open.
    ASSERT_TRUE(m);
    // Closing with an entry under way asks first; Yes abandons it.
    boxes.answer(vb::vbYes);
    m->cmdClose_Click();
    m->Unload();
    settle();
    // The list's New now starts a blank account that stays open after saving.
    auto* list = openShown<frmAccountBook>("frmAccountBook");
    ASSERT_TRUE(list);
    list->cmdNew_Click();
    settle();
    auto masters = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts"));
    ASSERT_EQ(masters.size(), 1);
    auto* n = static_cast<frmAccounts*>(masters[0]);
    EXPECT_EQ(n->cmdAdd->Caption(), QStringLiteral("&Save"));
    n->txtAccountName->setText(QStringLiteral("Walk In"));
    // Which group is taken does not matter here, only that the group check passes.
    forms::setListIndex(n->cboAccountsGroupName, 0);
    boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK);
    n->cmdAdd_Click();
    EXPECT_TRUE(n->isLoaded());
    // Zero means that no id was handed back, since no entry window is waiting for one.
    EXPECT_EQ(masterHandOff().ReturnedMasterId, 0);
}

// On a trip to change an account, the id comes back as it does after adding, but the save is
// silent and the window closes by itself.
TEST_F(AccountMaster, F1ChangeHandsTheAccountBackWithoutAMessage)
{
    OpenAccountMasterToChange(104);
    settle();
    auto masters = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts"));
    ASSERT_EQ(masters.size(), 1);
    auto* m = static_cast<frmAccounts*>(masters[0]);
    // The request is cleared once the master has taken it, so a master opened later does not load
    // account 104 again.
    EXPECT_EQ(masterHandOff().AccountOpenedForUpdate, 0);
    m->txtAccountName->setText(QStringLiteral("Sales Account"));
    m->cmdAdd_Click();   // no box
    settle();
    EXPECT_TRUE(forms::FormRegistry::instance().loadedForms(QStringLiteral("frmAccounts")).isEmpty());
    EXPECT_EQ(masterHandOff().ReturnedMasterId, 104);
    EXPECT_EQ(text(QStringLiteral("Select AccountName From Account Where AccountID = 104")), QStringLiteral("Sales Account"));
}

// The details holder's two checks: they only warn, and only a new account
// is compared with the others.
TEST_F(AccountMaster, TinAndPartyCodeChecksWarnOnTheirKeys)
{
    // Gives account 101 the TIN, city and code that the later steps clash with.
    db().Execute(QStringLiteral("Update Account Set TINNo = '32010203040', City = 'Kottayam', PartyCode = 77"
                                " Where AccountID = 101"));
    frmAccounts* w = fresh();
    w->cmdAdd_Click();
    ASSERT_EQ(w->cmdAdd->Caption(), QStringLiteral("&Save"));
    // The holder is never shown, so its boxes take no real key: the handlers
    // are driven with the key they would get.
    auto enter = [](frmAccounts* m, QLineEdit* box, int key = vb::vbKeyReturn) {
        // A box other than the TIN box goes to the party code handler. The window is a parameter
        // because the last step uses a second one.
        if (box == m->txtTinNo)
            m->txtTinNo_KeyDown(key);
        else
            m->txtPartyCode_KeyDown(key);
    };

    const QString invalid = QStringLiteral("Tin No. is not Valid\rPlease Enter a Valid 11 digit Tin No.");
    const struct {
        const char* tin;
        // The first has ten digits, one short, and is refused. An empty box passes, and so do the
        // last two, which have eleven characters though not eleven digits: the check is on length
        // alone.
        bool invalid;
    } tins[] = {{"3201020304", true}, {"", false}, {"ABCDEFGHIJK", false}, {"1-2.3/4 x5y", false}};
    for (const auto& t : tins) {
        SCOPED_TRACE(t.tin);
        boxes.clear();
        w->txtTinNo->setText(QLatin1String(t.tin));
        if (t.invalid)
            boxes.answer(invalid, vb::vbOK);
        enter(w, w->txtTinNo);
        EXPECT_EQ(boxes.messages().size(), t.invalid ? 1 : 0);
        // Nothing left in the queue shows that the expected message really came.
        EXPECT_EQ(boxes.pending(), 0);
    }

    // A short one under Tab: the check is Enter's alone.
    boxes.clear();
    w->txtTinNo->setText(QStringLiteral("123"));
    enter(w, w->txtTinNo, vb::vbKeyTab);
    EXPECT_TRUE(boxes.messages().isEmpty());

    // Another account's TIN: named with its city while adding.
    boxes.clear();
    w->txtTinNo->setText(QStringLiteral("32010203040"));
    boxes.answer(QStringLiteral("Tin No. has been already assigned to \rRam Traders\rKottayam"), vb::vbOK);
    enter(w, w->txtTinNo);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Tin No. already exists"));
    EXPECT_EQ(boxes.pending(), 0);

    // The party code: Enter or Tab, only a stored one, never an empty box.
    for (int key : {vb::vbKeyReturn, vb::vbKeyTab}) {
        boxes.clear();
        w->txtPartyCode->setText(QStringLiteral("77"));
        boxes.answer(QStringLiteral("Party Code has been already assigned to : Ram Traders"), vb::vbOK);
        enter(w, w->txtPartyCode, key);
        // This warning carries the window's own caption, unlike the TIN warning with its separate
        // title.
        EXPECT_EQ(boxes.last().title, w->Caption());
        EXPECT_EQ(boxes.pending(), 0);
    }
    boxes.clear();
    // An empty box and a code that no account holds must both pass without a word.
    for (const char* code : {"", "78"}) {
        w->txtPartyCode->setText(QLatin1String(code));
        enter(w, w->txtPartyCode);
    }
    EXPECT_TRUE(boxes.messages().isEmpty());

    // The warnings keep nothing from being saved.
    w->txtAccountName->setText(QStringLiteral("Same Tin Traders"));
    chooseGroup(w, 16);
    // The TIN box still holds 32010203040 from the step above, so this account repeats both the
    // TIN and the code of account 101.
    w->txtPartyCode->setText(QStringLiteral("77"));
    boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK);
    w->cmdAdd_Click();
    EXPECT_EQ(text(QStringLiteral("Select TINNo From Account Where AccountName = 'Same Tin Traders'")),
              QStringLiteral("32010203040"));

    // Loaded for change, the account's own TIN and code pass.
    frmAccounts* u = fresh();
    // Same Tin Traders now holds the same TIN and code 77. The silence below therefore comes from
    // a loaded account not being compared at all, not from a lack of matches.
    u->ModifyFields(101);
    ASSERT_EQ(u->cmdAdd->Caption(), QStringLiteral("&Update"));
    boxes.clear();
    enter(u, u->txtTinNo);
    enter(u, u->txtPartyCode);
    EXPECT_TRUE(boxes.messages().isEmpty());
}

// City, state and bank name complete from what the accounts hold, stored
// after the window opened included (New fills the lists again).
TEST_F(AccountMaster, CityStateAndBankCompleteFromStoredValues)
{
    frmAccounts* w = fresh();
    db().Execute(QStringLiteral("Update Account Set City = 'Kochi', State = 'Kerala', OT1 = 'Federal Bank'"
                                " Where AccountID = 101"));
    showActive(w);
    w->cmdAdd_Click();
    settle();
    // The letters typed stay as typed, and the rest of the stored value follows them selected:
    // "ko" gains "chi" and shows "kochi". Enter then puts the stored spelling, "Kochi", in their
    // place. "Zz" matches nothing and stays as it is.
    const struct {
        QComboBox* box;
        const char* typed;
        const char* shown;
        const char* selected;
        const char* onEnter;
    } cases[] = {
        {w->cboCity, "ko", "kochi", "chi", "Kochi"},
        {w->cboState, "KE", "KErala", "rala", "Kerala"},
        {w->cboBankName, "fed", "federal Bank", "eral Bank", "Federal Bank"},
        {w->cboCity, "Zz", "Zz", "", "Zz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* edit = c.box->lineEdit();
        // This flag belongs to the session and not to a box, so it is reset before typing to give
        // each case the same start.
        session().SkipAutoComplete = false;
        typeText(c.box, QLatin1String(c.typed));
        EXPECT_EQ(edit->text(), QLatin1String(c.shown));
        EXPECT_EQ(edit->selectedText(), QLatin1String(c.selected));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(c.box->currentText(), QLatin1String(c.onEnter));
        // The city box is used again by a later case and has to start empty.
        edit->clear();
    }

    // Backspace takes the completion away and it does not come back.
    session().SkipAutoComplete = false;
    typeText(w->cboCity, QStringLiteral("ko"));
    // The completion is the selected part, so Backspace removes just "chi" and leaves the two
    // letters typed.
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(w->cboCity->currentText(), QStringLiteral("ko"));
    EXPECT_TRUE(w->cboCity->lineEdit()->selectedText().isEmpty());
}

// The print name follows the name however the box is left, as Enter does:
// by a click elsewhere or by Tab. A name left as it was keeps a print name
// typed since; an account being changed keeps its print name.
TEST_F(AccountMaster, ThePrintNameFollowsTheNameHoweverTheBoxIsLeft)
{
    frmAccounts* w = fresh();
    showActive(w);
    w->cmdAdd_Click();
    settle();
    typeText(w->txtAccountName, QStringLiteral("Anna Joseph"));
    // Leaving by mouse sends no key to the name box, so the copy can not depend on Enter or Tab.
    click(w->txtOPBal);
    EXPECT_EQ(w->txtPrintName->text(), QStringLiteral("Anna Joseph"));

    replaceText(w->txtPrintName, QStringLiteral("Mrs. Anna Joseph"), true);
    focus(w->txtAccountName);
    // The name was not edited during this visit, so the print name typed by hand must survive.
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(w->txtPrintName->text(), QStringLiteral("Mrs. Anna Joseph"));

    focus(w->txtAccountName);   // the name comes selected
    // End drops the selection; without it the typed " K" would replace the whole name instead of
    // extending it.
    pressKey(Qt::Key_End);
    typeText(QStringLiteral(" K"));
    pressKey(Qt::Key_Tab);
    settle();
    // The name did change this time, so it overwrites the hand-typed print name.
    EXPECT_EQ(w->txtPrintName->text(), QStringLiteral("Anna Joseph K"));
    chooseGroup(w, 16);
    boxes.answer(QStringLiteral("New Account has been Added."), vb::vbOK);
    w->cmdAdd_Click();
    EXPECT_EQ(cell(QStringLiteral("Select PrintName From Account Where AccountName = 'Anna Joseph K'")).toString(),
              QStringLiteral("Anna Joseph K"));

    frmAccounts* again = fresh();
    showActive(again);
    again->ModifyFields(vb::CDbl(cell(QStringLiteral("Select AccountID From Account Where AccountName = 'Anna Joseph K'"))));
    replaceText(again->txtPrintName, QStringLiteral("Mrs. Anna"), true);
    focus(again->txtAccountName);
    pressKey(Qt::Key_End);
    // The name really changes here, to "Anna Joseph Ka", so the print name stays because the
    // account is a loaded one and not because nothing was typed.
    typeText(QStringLiteral("a"));
    click(again->txtOPBal);
    EXPECT_EQ(again->txtPrintName->text(), QStringLiteral("Mrs. Anna"));
}

} // namespace
} // namespace palvo::test
