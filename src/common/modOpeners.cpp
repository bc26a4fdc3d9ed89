/*
 * Turns an identifier picked in a list into an open window. The voucher, pledge, account, ledger
 * and document openers first look up the row, which shows that it still exists and, for a voucher
 * or a ledger, decides which form to open; the group openers start at the rights check. A form is
 * created by name, loaded, then given its record or its control values. Voucher entry windows also
 * get their rows through the shared VoucherHandOff, which has to be filled before Load because the
 * load reads it. Work that can fail runs inside trappedDo, where a raised error ends.
 */
#include "common/modOpeners.h"

#include "common/QuerySupport.h"
#include "common/Session.h"
#include "common/StoredRecord.h"
#include "common/modDateFunctions.h"
#include "common/modVoucherModify.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/vb/vb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace palvo {

using namespace queries;

namespace {

// Visual Basic's error number for an object without the requested property or method. Both part
// and control raise it when a form lacks what an opener needs.
constexpr long ObjectDoesntSupport = 438;

// The rights entry tested for every voucher kind except Purchase, and for pledges and account
// masters too.
const QString AccountVouchers = QStringLiteral("Account Vouchers");

// The right belongs to the user's position, not to the user. Nothing is shown here; callers simply
// return on true.
bool refused(const QString& entry, const QString& action)
{
    return IsRefused(GetUserRight(session().CurrentUserPosition, entry, action));
}

// A new, not yet loaded window; the registry's box for a name nothing registered.
forms::Form* newWindow(const QString& name)
{
    // Callers must test for the null that follows, but need not tell the user anything, as the box
    // has already done so.
    if (!forms::FormRegistry::instance().isRegistered(name)) {
        forms::dialogs().MsgBox(forms::notAvailableText(name), vb::vbOKOnly);
        return nullptr;
    }
    return forms::newForm(name);
}

// The registry knows forms by name only, so whether one offers the needed interface is found out
// at run time. A failed cast raises an error naming the form and the missing member, which lets
// callers use the result without a null test.
template <class T>
T* part(forms::Form* form, const char* what)
{
    T* p = dynamic_cast<T*>(form);
    if (!p)
        vb::Raise(ObjectDoesntSupport, form->formName() + QStringLiteral(" has no ") + QLatin1String(what));
    return p;
}

// Finds a child widget by object name and type together, so a widget of the right name but another
// class also counts as missing and raises.
template <class T>
T* control(forms::Form* form, const QString& name)
{
    T* c = form->findChild<T*>(name);
    if (!c)
        vb::Raise(ObjectDoesntSupport, form->formName() + QStringLiteral(" has no ") + name);
    return c;
}

void setHeader(forms::Form* form, const QString& caption)
{
    // A form may leave its lblHeader pointer unset. The label is then searched for by object name,
    // and a form with neither raises 438.
    QLabel* header = form->lblHeader ? form->lblHeader : control<QLabel>(form, QStringLiteral("lblHeader"));
    header->setText(caption);
}

void focusAmount(forms::Form* form)
{
    // Unlike control, a missing txtAmount is passed over, because the window is already showing
    // its voucher and only the cursor position is at stake.
    if (QWidget* amount = form->findChild<QWidget*>(QStringLiteral("txtAmount")))
        amount->setFocus();
}

// A window that takes the record's identifier: load, ModifyFields, show.
void openRecord(const QString& name, double id)
{
    forms::Form* form = newWindow(name);
    if (!form)
        return;
    form->Load();
    part<RecordWindow>(form, "ModifyFields")->ModifyFields(id);
    // Shown last, so the window appears with the record already in it.
    form->Show();
}

// The shared pointer lets an entry window keep the row after the opener has returned, which is why
// it is read whole before it is handed over.
std::shared_ptr<dao::Recordset> voucherRow(const QString& sql, double id)
{
    auto rs = std::shared_ptr<dao::Recordset>(organisationDb().OpenRecordset(sql, {id}));
    ReadWhole(*rs);
    return rs;
}

} // namespace

void ReadWhole(dao::Recordset& rs)
{
    // A read left part way holds the file's read lock while the window keeps
    // it, and no other desk could save meanwhile.
    if (!rs.Eof()) {
        // Going to the last row fetches the ones before it. An empty recordset is skipped, having
        // no row to move to.
        rs.MoveLast();
        rs.MoveFirst();
    }
}

// The inner join gives one row per Tran line with the Voucher columns repeated on it, so a voucher
// without Tran rows gives an empty recordset even though it exists.
std::shared_ptr<dao::Recordset> OpenVoucherLines(double VoucherID)
{
    return voucherRow(
        QStringLiteral("SELECT Voucher.VoucherID, Voucher.Date, Voucher.TransactionType, Voucher.VchNo,"
                       " Voucher.LongNarration, Tran.AccountID, Tran.AccountName, Tran.Amount, Tran.DC,"
                       " Tran.ShortNarration FROM Voucher INNER JOIN Tran ON Voucher.VoucherID = Tran.VoucherID"
                       " WHERE (((Voucher.VoucherID)= ?))"),
        VoucherID);
}

namespace {

// One form serves the whole payment family, and the caption is the only thing passed to tell the
// kinds apart. The lines go into the hand-off before Load, and no ModifyFields call follows,
// unlike the other voucher windows.
void openPaymentFamily(double id, const QString& caption)
{
    forms::Form* form = newWindow(QStringLiteral("frmPaymentModify"));
    if (!form)
        return;
    voucherHandOff().VoucherLinesRecordset = OpenVoucherLines(id);
    form->Load();
    setHeader(form, caption);
    form->Show();
}

// The voucher travels twice: its row through the hand-off, ready before Load, and its identifier
// through ModifyFields afterwards. VoucherOpenedForModify is left alone, as it concerns bank
// entries only.
void openQuick(double id, const QString& caption)
{
    forms::Form* form = newWindow(QStringLiteral("frmQuickPayment"));
    if (!form)
        return;
    voucherHandOff().VoucherRecordset = voucherRow(QStringLiteral("SELECT * From Voucher Where VoucherID= ?"), id);
    form->Load();
    setHeader(form, caption);
    part<RecordWindow>(form, "ModifyFields")->ModifyFields(id);
    form->Show();
    focusAmount(form);
}

// Follows openQuick but raises the flag around Load and sets no header, since the bank kinds have
// no caption in their table.
void openBankEntry(double id)
{
    forms::Form* form = newWindow(QStringLiteral("frmBankEntry"));
    if (!form)
        return;
    VoucherHandOff& handOff = voucherHandOff();
    handOff.VoucherRecordset = voucherRow(QStringLiteral("SELECT * From Voucher Where VoucherID = ?"), id);
    handOff.VoucherOpenedForModify = 1;
    form->Load();
    // Meant for this load only: a load that failed before taking it must not
    // hand the voucher to the next bank entry opened from the menu.
    handOff.VoucherOpenedForModify = 0;
    part<RecordWindow>(form, "ModifyFields")->ModifyFields(id);
    form->Show();
    focusAmount(form);
}

// Pairs a stored TransactionType with the heading its window is given.
struct Kind {
    const char* type;
    const char* caption;   // payment family and quick entries
};

// Purchases here is a different kind from Purchase, which openVoucher sends to frmPurchase under
// another right.
const Kind paymentFamily[] = {
    {"Payment", "PAYMENT MODIFY"},         {"Receipt", "RECEIPT MODIFY"},
    {"Journal", "JOURNAL MODIFY"},         {"Contra", "CONTRA MODIFY"},
    {"Debit Note", "DEBIT NOTE MODIFY"},   {"Credit Note", "CREDIT NOTE MODIFY"},
    {"Sales", "SALES MODIFY"},             {"Purchases", "PURCHASES MODIFY"},
};
const Kind quickEntries[] = {{"Quick Payment", "QUICK PAYMENT"}, {"Quick Receipt", "QUICK RECEIPT"}};
// These are matched letter for letter with the stored TransactionType, Withdrawl included. A
// respelled entry would no longer match rows stored with the present spelling.
const char* const bankEntries[] = {"Chq Issd", "Chq Recd", "Deposit", "Withdrawl", "Bank Exp.", "Online Trf", "DD Issd"};

// A list's blank or total row gives 0, and opens nothing; any other
// identifier without its row was deleted since the list showed it.
bool found(dao::Recordset& rs, double id, const char* noun)
{
    if (!rs.Eof())
        return true;
    if (id != 0)
        TellDeletedSinceListed(QLatin1String(noun));
    return false;
}

// Reads the row once to learn its kind, then tries the kinds in turn. No name appears in two
// places, so at most one window opens.
void openVoucher(double id)
{
    auto rs = organisationDb().OpenRecordset(QStringLiteral("SELECT * From Voucher Where VoucherID = ?"), {id});
    if (!found(*rs, id, "voucher"))
        return;
    // Cleared as soon as the row is known, so also when the right is then refused or the kind has
    // no window.
    session().BooksNeedRefresh = false;
    const QVariant type = rs->Fields(QStringLiteral("TransactionType")).Value();
    // Closed before a window opens, so that this read does not hold the file while the window
    // stays up.
    rs->Close();
    // A Null type is no string and ends here without a message, just as an unknown kind falls
    // through the tests below.
    if (!vb::IsStringValue(type))
        return;
    const QString kind = type.toString();

    if (kind == QLatin1String("Giving")) {
        if (!refused(AccountVouchers, QStringLiteral("View")))
            openRecord(QStringLiteral("frmGiving"), id);
        return;
    }
    for (const Kind& k : paymentFamily) {
        if (kind == QLatin1String(k.type)) {
            if (!refused(AccountVouchers, QStringLiteral("View")))
                openPaymentFamily(id, QString::fromLatin1(k.caption));
            return;
        }
    }
    if (kind == QLatin1String("Purchase")) {
        if (!refused(QStringLiteral("Purchase"), QStringLiteral("View")))
            openRecord(QStringLiteral("frmPurchase"), id);
        return;
    }
    for (const Kind& k : quickEntries) {
        if (kind == QLatin1String(k.type)) {
            if (!refused(AccountVouchers, QStringLiteral("View")))
                openQuick(id, QString::fromLatin1(k.caption));
            return;
        }
    }
    for (const char* bank : bankEntries) {
        if (kind == QLatin1String(bank)) {
            // The bank-entry window would refuse to show the voucher; it does
            // not open for a user refused "View" either.
            if (!refused(AccountVouchers, QStringLiteral("View")))
                openBankEntry(id);
            return;
        }
    }
}

// --- Drill-down ----------------------------------------------------------------

const QString DisplayMenu = QStringLiteral("Display Menu");

// Works the book window as a user would: chooses the account in the list, then presses OK.
void openLedger(double accountId)
{
    auto rs = organisationDb().OpenRecordset(QStringLiteral("SELECT AccountsGroupID from Account Where AccountID = ?"),
                                             {accountId});
    if (!found(*rs, accountId, "account"))
        return;
    const double group = vb::CDbl(rs->Fields(0).Value());
    rs->Close();
    if (refused(DisplayMenu, QStringLiteral("View")))
        return;
    // Only the account's own group counts. An account in group 40 that lies under group 11 is
    // offered in the cash book's list below, yet opened from here it goes to frmLedger2.
    const bool cashOrBank = group == 11 || group == 12 || group == 28;
    forms::Form* form = newWindow(cashOrBank ? QStringLiteral("frmCashBook") : QStringLiteral("frmLedger2"));
    if (!form)
        return;
    form->Load();
    QComboBox* accounts = control<QComboBox>(form, QStringLiteral("cboAccountName"));
    // Whichever form was chosen, its query covers the account being opened: the cash book's takes
    // in groups 11, 12 and 28 themselves, the ledger's has no filter. The list must be filled
    // before the account's index is looked up in it.
    FillCombo(accounts,
              cashOrBank ? QStringLiteral("SELECT AccountID, AccountName FROM Account Where AccountsGroupID IN(11,12,28) OR"
                                          " AccountsGroupID IN(Select AccountsGroupID From AccountsGroup Where UnderGroupID"
                                          " IN (11,12,28)) Order By AccountName")
                         : QStringLiteral("SELECT AccountID, AccountName FROM Account Order By AccountName"),
              false, QStringLiteral("N.A."), 0);
    forms::setListIndex(accounts, FindComboIndexById(accounts, accountId));
    form->Show();
    // The book is computed from the window's controls, so this has to follow the choice of
    // account.
    part<BookWindow>(form, "cmdOK_Click")->cmdOK_Click();
}

// Needs a loaded form. The picker is set up before it receives the caller's date, so the setup has
// no such date to overwrite.
void setGroupAndDate(forms::Form* form, double groupId, const QDateTime& toDate)
{
    control<QLineEdit>(form, QStringLiteral("txtAccountsGroupID"))->setText(vb::CStr(groupId));
    auto* picker = control<forms::DatePicker>(form, QStringLiteral("dtpToDate"));
    SetupDatePicker(picker);
    // The caller's date may lie outside the year (a working period beyond
    // it): the group shows its balances as on the date the caller's figures
    // were drawn to.
    SetPickerHeldDate(picker, toDate);
}

} // namespace

// One instance for the whole program, built on first use. Opening a second voucher replaces the
// recordset held here, while a window that took its own shared pointer keeps its rows.
VoucherHandOff& voucherHandOff()
{
    static VoucherHandOff handOff;
    return handOff;
}

void resetVoucherHandOff() { voucherHandOff() = VoucherHandOff(); }

void OpenVoucherForModify(double VoucherID)
{
    trappedDo([&] { openVoucher(VoucherID); });
}

// Pledges are stored in a table of their own but keyed by VoucherID. A row whose TransactionType
// is not Pledge opens nothing and gives no message, though BooksNeedRefresh has been cleared by
// then.
void OpenPledgeForModify(double VoucherID)
{
    trappedDo([&] {
        auto rs = organisationDb().OpenRecordset(QStringLiteral("SELECT * From Pledge Where VoucherID = ?"), {VoucherID});
        if (!found(*rs, VoucherID, "pledge"))
            return;
        session().BooksNeedRefresh = false;
        const bool pledge = isText(rs->Fields(QStringLiteral("TransactionType")).Value(), QStringLiteral("Pledge"));
        rs->Close();
        if (!pledge || refused(AccountVouchers, QStringLiteral("View")))
            return;
        openRecord(QStringLiteral("frmPledge"), VoucherID);
    });
}

// The row is read only to prove that the account exists. BooksNeedRefresh stays as it is, unlike
// for vouchers and pledges.
void OpenAccountForModify(double AccountID)
{
    trappedDo([&] {
        auto rs = organisationDb().OpenRecordset(QStringLiteral("SELECT AccountID From Account Where AccountID = ?"),
                                                 {AccountID});
        if (!found(*rs, AccountID, "account"))
            return;
        rs->Close();
        if (refused(AccountVouchers, QStringLiteral("View")) || refused(AccountVouchers, QStringLiteral("Modify")))
            return;
        openRecord(QStringLiteral("frmAccounts"), AccountID);
    });
}

void OpenAccountLedger(double AccountID)
{
    trappedDo([&] { openLedger(AccountID); });
}

// The group is not looked up first, so no deleted message can come from here. The filter must be
// in txtDC before cmdOK_Click, which works from the controls.
void OpenGroupDetails(double AccountsGroupID, const QDateTime& ToDate, const QString& SideFilter)
{
    trappedDo([&] {
        if (refused(DisplayMenu, QStringLiteral("View")))
            return;
        forms::Form* form = newWindow(QStringLiteral("frmAccountsGroupDetails"));
        if (!form)
            return;
        form->Load();
        setGroupAndDate(form, AccountsGroupID, ToDate);
        control<QLineEdit>(form, QStringLiteral("txtDC"))->setText(SideFilter);
        form->Show();
        part<BookWindow>(form, "cmdOK_Click")->cmdOK_Click();
    });
}

void OpenPrimaryGroupDetails(double AccountsGroupID, const QDateTime& ToDate)
{
    trappedDo([&] {
        if (refused(DisplayMenu, QStringLiteral("View")))
            return;
        forms::Form* form = newWindow(QStringLiteral("frmPrimaryGroupDetails"));
        if (!form)
            return;
        form->Load();
        setGroupAndDate(form, AccountsGroupID, ToDate);
        form->Show();
        part<BookWindow>(form, "cmdOK_Click")->cmdOK_Click();
    });
}

void OpenGroupOpening(double AccountsGroupID)
{
    trappedDo([&] {
        if (refused(DisplayMenu, QStringLiteral("View")))
            return;
        const QString name = QStringLiteral("frmAccountsGroupOpening");
        const QList<forms::Form*> open = forms::FormRegistry::instance().loadedForms(name);
        // A window already loaded is taken up again, and the identifier set below replaces the
        // group it showed. Only when none is loaded is a new one made.
        forms::Form* form = open.isEmpty() ? newWindow(name) : open.front();
        if (!form)
            return;
        form->Load();
        control<QLineEdit>(form, QStringLiteral("txtAccountsGroupID"))->setText(vb::CStr(AccountsGroupID));
        // No cmdOK_Click follows, unlike in the other group openers: setting the identifier and
        // showing the form is the whole request.
        form->Show();
    });
}

void OpenItemOpening(double ItemID)
{
    Q_UNUSED(ItemID);
}

// Existence is tested before the right, so a user refused Documents is still told when the
// document has been deleted.
void OpenDocument(double DocumentID)
{
    trappedDo([&] {
        auto rs = organisationDb().OpenRecordset(QStringLiteral("SELECT DocumentID From Document Where DocumentID = ?"),
                                                 {DocumentID});
        if (!found(*rs, DocumentID, "document"))
            return;
        rs->Close();
        if (refused(QStringLiteral("Documents"), QStringLiteral("View")))
            return;
        openRecord(QStringLiteral("frmManualInvoice"), DocumentID);
    });
}

} // namespace palvo
