/*
 * Keeps the copies of an account's name in step, tells why an account may not be deleted, and lets
 * an entry window open a master and get back the identifier of what was added there. Such a trip
 * starts with BeginMasterTrip when the master opens, receives its identifier through
 * HandBackToCaller and is collected by the caller with TakeMasterTrip. The trips and the flags
 * that tell a master how it was opened live in the shared masterHandOff(), so flags are set around
 * the opening and reset afterwards where they must not reach another window.
 */
#include "accounts/modAccountMasters.h"

#include "accounts/frmAccountBook.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmAdditional.h"
#include "accounts/frmOpeningBalances.h"
#include "accounts/frmStdNarration.h"
#include "accounts/modMasterHandOff.h"
#include "common/Connections.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormRegistry.h"
#include "platform/vb/vb.h"

#include <QPointer>

namespace palvo {

namespace {

// The tables that copy an account's identifier and name, in the order the
// rename writes them, with the message a deletion gives for each.
struct AccountCopy {
    const char* table;
    const char* idColumn;
    const char* nameColumn;
};
constexpr AccountCopy kRenamed[] = {
    {"Tran", "AccountID", "AccountName"},
    {"[Transaction]", "AccountID", "AccountName"},
    {"[Transaction]", "PartyID", "PartyName"},
    {"Transaction1", "FarmerID", "FarmerName"},
    {"Transaction1", "AccountID", "AccountName"},
    {"Voucher", "AccountID", "AccountName"},
    {"Voucher", "PartyID", "PartyName"},
    {"BillSundry", "AccountID", "AccountName"},
    {"SaleType", "AccountID", "AccountName"},
    {"PurchaseType", "AccountID", "AccountName"},
    {"DiscountSetting", "AccountID1", "AccountName1"},
    {"DiscountSetting", "AccountID2", "AccountName2"},
    {"DiscountSetting", "AccountID3", "AccountName3"},
    {"DiscountSetting", "AccountID4", "AccountName4"},
    {"DiscountSetting", "AccountID5", "AccountName5"},
    {"ItemGroup", "ON1", "OT1"},
    {"ItemGroup", "ON2", "OT2"},
    // The copies the lists and slips show outside the books: a pledge's
    // account, a fee head's, a fees receipt's payment mode and a bill's
    // party follow the rename as the postings do.
    {"Pledge", "AccountID", "AccountName"},
    {"Fees", "AccountID", "AccountName"},
    {"Voucher", "PaymentModeID", "PaymentMode"},
    {"Ref", "AccountID", "AccountName"},
};

struct AccountUse {
    const char* table;
    const char* column;
    const char* message;
};
// The order decides the message: an account found in both Tran and Voucher is reported as used in
// Ledgers. The id columns of kRenamed all stand here too, so a new table that copies an account's
// name needs an entry in both lists. BookVoucher.CardID stands only here.
constexpr AccountUse kUses[] = {
    {"Tran", "AccountID", "This master has been used in Ledgers and can not be deleted"},
    {"SaleType", "AccountID", "This master has been used in Sale Type and can not be deleted"},
    {"PurchaseType", "AccountID", "This master has been used in PurchaseType and can not be deleted"},
    {"BillSundry", "AccountID", "This master has been used in BillSundry and can not be deleted"},
    {"[Transaction]", "AccountID", "This master has been used in transaction and can not be deleted"},
    {"[Transaction]", "PartyID", "This party has been used in transaction and can not be deleted"},
    {"Transaction1", "AccountID", "This master has been used in transaction1 and can not be deleted"},
    {"Transaction1", "FarmerID", "This master has been used in I-Form / JForm and can not be deleted"},
    {"Voucher", "AccountID", "This master has been used in Voucher and can not be deleted"},
    {"Voucher", "PartyID", "This Party has been used in Voucher and can not be deleted"},
    {"DiscountSetting", "AccountID1", "This Party has been used in DiscountSettings and can not be deleted"},
    {"DiscountSetting", "AccountID2", "This Party has been used in DiscountSettings and can not be deleted"},
    {"DiscountSetting", "AccountID3", "This Party has been used in DiscountSettings and can not be deleted"},
    {"DiscountSetting", "AccountID4", "This Party has been used in DiscountSettings and can not be deleted"},
    {"DiscountSetting", "AccountID5", "This Party has been used in DiscountSettings and can not be deleted"},
    {"ItemGroup", "ON1", "This Party has been used in ItemGroup and can not be deleted"},
    {"ItemGroup", "ON2", "This Party has been used in ItemGroup and can not be deleted"},
    // Rows read back by the account's identifier elsewhere: without the
    // account a fee head's fees, a pledge, a bill or a library member's
    // entries would name nothing, and the next account given the identifier
    // would take them over.
    {"Voucher", "PaymentModeID", "This master has been used in Fees Receipt and can not be deleted"},
    {"Fees", "AccountID", "This master has been used in Fees Head and can not be deleted"},
    {"Pledge", "AccountID", "This master has been used in Pledge and can not be deleted"},
    {"Ref", "AccountID", "This Party has been used in Bills and can not be deleted"},
    {"BookVoucher", "CardID", "This member has been used in Library and can not be deleted"},
};

// A table or column this organisation lacks (an older or trimmed template).
bool isMissing(const vb::Error& e)
{
    // The Jet engine takes a column name it does not know for a parameter without a value, so a
    // missing column shows up as too few parameters.
    return e.Number() == vb::err::TableNotFound || e.Number() == vb::err::TooFewParameters;
}

// The window for adding accounts that callers share. The QPointer turns null when the window is
// destroyed, and the reference lets callers replace it.
QPointer<forms::Form>& sharedAccountMaster()
{
    static QPointer<forms::Form> master;
    return master;
}

} // namespace

dao::Database& accountsDb() { return require(connections().OrganisationDatabase); }

// Case is ignored as well. exceptId leaves out the account being edited, which would otherwise
// clash with its own stored name.
bool accountNameExists(const QString& name, double exceptId)
{
    // Blanks around a name do not make it another name.
    auto rs = accountsDb().OpenRecordset(
        QStringLiteral("Select AccountID From Account Where UCase(Trim(AccountName)) = ? And AccountID <> ?"),
        {vb::UCase(vb::Trim(name)), exceptId});
    return !rs->Eof();
}

// Writes the name into the copies only; the row in Account is not touched. It begins no
// transaction, so the caller has to hold one if an error halfway is to undo the updates already
// made.
void renameAccountEverywhere(dao::Database& db, double AccountID, const QString& name)
{
    const auto rename = [&](const QString& sql) {
        try {
            db.Execute(sql, {name, AccountID});
        } catch (const vb::Error& e) {
            if (!isMissing(e))
                throw;
        }
    };
    for (const AccountCopy& c : kRenamed)
        rename(QStringLiteral("Update %1 Set %2 = ? Where %3 = ?")
                   .arg(QLatin1String(c.table), QLatin1String(c.nameColumn), QLatin1String(c.idColumn)));
    // A fees receipt's lines copy its payment mode under the receipt's key.
    rename(QStringLiteral("Update FeesTransaction Set PaymentMode = ? Where VoucherID In"
                          " (Select VoucherID From Voucher Where PaymentModeID = ?)"));
}

// Stops at the first use found. Empty text means that nothing checked here stands against deleting
// the account.
QString accountUseMessage(dao::Database& db, double AccountID)
{
    for (const AccountUse& u : kUses) {
        try {
            auto rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where %2 = ?")
                                           .arg(QLatin1String(u.table), QLatin1String(u.column)),
                                       {AccountID});
            if (!rs->Eof())
                return QLatin1String(u.message);
        } catch (const vb::Error& e) {
            if (!isMissing(e))
                throw;
        }
    }
    // An opening balance is part of the books' figures as a posting is: the
    // openings would no longer balance without it.
    auto rs = db.OpenRecordset(QStringLiteral("Select OpBal From Account Where AccountID = ?"), {AccountID});
    if (!rs->Eof() && !vb::IsNullOrEmpty(rs->Fields(0).Value()) && vb::CDbl(rs->Fields(0).Value()) != 0)
        return QStringLiteral("This master has an Opening Balance and can not be deleted");
    return {};
}

// Gives the opening with its sign, debit above zero: 500 with D in DC counts as 500, with any
// other value or Null as -500. A missing amount is 0.
double countedOpening(dao::Recordset& account)
{
    const QVariant opBal = account.Fields(QStringLiteral("OpBal")).Value();
    const double amount = vb::IsNullOrEmpty(opBal) ? 0 : vb::CDbl(opBal);
    const QVariant dc = account.Fields(QStringLiteral("DC")).Value();
    return !vb::IsNull(dc) && vb::CStr(dc) == QLatin1String("D") ? amount : -amount;
}

QString accountFieldColumn(const QString& item)
{
    if (item == QLatin1String("Group"))
        return QStringLiteral("AccountsGroupName");
    if (item == QLatin1String("BankName"))
        return QStringLiteral("OT1");
    if (item == QLatin1String("BankAccountNo"))
        return QStringLiteral("OT2");
    return item;
}

// Builds conditions and parameters in step, skipping empty texts: AccountName with Ra and City
// with nothing give "AccountName Like ?" and the one value "Ra*". The values are appended to
// params, so these conditions must follow those whose parameters are already there. If every text
// is empty so is the result, and the caller must then leave out the Where.
QString prefixConditions(const QList<QPair<QString, QString>>& columnAndText, QVariantList& params)
{
    QStringList parts;
    for (const auto& [column, text] : columnAndText) {
        if (text.isEmpty())
            continue;
        parts << column + QStringLiteral(" Like ?");
        params << QVariant(text + QStringLiteral("*"));
    }
    return parts.join(QStringLiteral(" And "));
}

// ---- the exchange with the entry windows ----

void accountMasterUnloaded(forms::Form* master)
{
    // Account windows opened for changing unload too, and must not make the shared one forgotten.
    if (sharedAccountMaster() == master)
        sharedAccountMaster() = nullptr;
}

// A new trip replaces those of the same kind that share its caller or its master, so neither has
// two of a kind at once and an answer goes to the latest caller. A null caller or master only
// clears old trips.
void BeginMasterTrip(MasterKind kind, QObject* caller, forms::Form* master)
{
    QList<MasterTrip>& trips = masterHandOff().trips;
    trips.removeIf([&](const MasterTrip& t) {
        // Trips whose window or master has gone are dropped on the way.
        return !t.caller || !t.master || (t.kind == kind && (t.caller == caller || t.master == master));
    });
    if (caller && master)
        trips.append({kind, caller, master, 0});
}

// Only notes the identifier in the trip, where the caller fetches it later. 0 stands for nothing
// returned, so id has to be a real identifier.
void HandBackToCaller(MasterKind kind, QObject* master, double id)
{
    for (MasterTrip& t : masterHandOff().trips)
        if (t.kind == kind && t.master == master && t.caller)
            t.returned = id;
}

// An identifier handed back, say 57, is returned and ends the trip. With none and the master still
// loaded, goesOn is true and the trip stays for a later call; with the master closed, the trip
// ends with 0. Without a trip the result is a default TripBack.
TripBack TakeMasterTrip(MasterKind kind, QObject* caller)
{
    QList<MasterTrip>& trips = masterHandOff().trips;
    for (qsizetype i = 0; i < trips.size(); ++i) {
        const MasterTrip& t = trips[i];
        if (t.kind != kind || t.caller != caller)
            continue;
        auto* master = qobject_cast<forms::Form*>(t.master.data());
        const bool open = master && master->isLoaded();
        // Copied out of the trip, because removeAt below makes t invalid.
        TripBack back{true, t.returned, open && t.returned == 0};
        if (back.id != 0) {
            // Taken: what the master last handed back is nobody's any more.
            MasterHandOff& h = masterHandOff();
            // Charge heads have their own field for the last identifier. It is cleared only if it
            // still holds this one, so a different, newer value survives.
            double& last = kind == MasterKind::ChargeHead ? h.ReturnedBillSundryId : h.ReturnedMasterId;
            if (last == back.id)
                last = 0;
        }
        if (!back.goesOn)
            trips.removeAt(i);
        return back;
    }
    return {};
}

// The identifier just handed back wins over the one chosen before. With 57 handed back and 12
// chosen, 12 is selected only if 57 is not in the list; if neither is found the selection stays as
// it was.
void SelectHandedBack(QComboBox* list, double handedBack, double chosen)
{
    int found = handedBack != 0 ? FindComboIndexById(list, handedBack) : -1;
    if (found < 0 && chosen != 0)
        found = FindComboIndexById(list, chosen);
    if (found >= 0)
        forms::setListIndex(list, found);
}

// Keeps to one shared window for adding: if it is still loaded it is shown again and its trip
// passes to the new caller, with groupId left unused.
forms::Form* OpenAccountMasterToAdd(double groupId, QObject* caller)
{
    if (forms::Form* open = sharedAccountMaster(); open && open->isLoaded()) {
        open->Show();
        BeginMasterTrip(MasterKind::Account, caller, open);
        return open;
    }
    MasterHandOff& h = masterHandOff();
    h.PreselectGroupId = groupId;
    auto& registry = forms::FormRegistry::instance();
    if (!registry.isRegistered(QStringLiteral("frmAccounts")))
        return forms::openForm(QStringLiteral("frmAccounts"));   // says it is not available
    forms::Form* form = registry.newForm(QStringLiteral("frmAccounts"));
    if (!form)
        return nullptr;
    h.MasterOpenedFromCaller = 1;
    form->Show();
    h.MasterOpenedFromCaller = 0;   // taken by the master's load, or never to be taken
    if (!form->isLoaded())
        return nullptr;
    sharedAccountMaster() = form;
    BeginMasterTrip(MasterKind::Account, caller, form);
    return form;
}

void OpenAccountMasterToChange(double AccountID, QObject* caller)
{
    auto& registry = forms::FormRegistry::instance();
    // The call below yields no window, so the new one is found by comparing the loaded windows
    // before and after. If none was added, opened stays null and BeginMasterTrip just drops the
    // caller's old trip.
    const QList<forms::Form*> before = registry.loadedForms(QStringLiteral("frmAccounts"));
    masterHandOff().AccountOpenedForUpdate = 1;
    OpenAccountForModify(AccountID);
    masterHandOff().AccountOpenedForUpdate = 0;
    forms::Form* opened = nullptr;
    for (forms::Form* f : registry.loadedForms(QStringLiteral("frmAccounts")))
        if (!before.contains(f))
            opened = f;
    BeginMasterTrip(MasterKind::Account, caller, opened);
}

forms::Form* OpenNarrationMaster(bool closeAfterAdd, QObject* caller)
{
    forms::Form* form = forms::openForm(QStringLiteral("frmStdNarration"));
    // The narration window is registered as a single one, so 0 is written too; otherwise a 1 from
    // an earlier caller would stay in force for this one.
    if (form)
        masterHandOff().NarrationOpenedFromCaller = closeAfterAdd ? 1 : 0;
    BeginMasterTrip(MasterKind::Narration, caller, form && form->isLoaded() ? form : nullptr);
    return form;
}

// frmAccounts has to be Multiple: OpenAccountMasterToChange looks for an added window, and the
// shared one may be open at the same time. The names are the keys by which the functions above
// open the forms.
void registerAccountMasterForms()
{
    using forms::Instancing;
    forms::registerForm<frmAccounts>(QStringLiteral("frmAccounts"), Instancing::Multiple);
    forms::registerForm<frmAccountsGroup>(QStringLiteral("frmAccountsGroup"), Instancing::Single);
    forms::registerForm<frmAccountBook>(QStringLiteral("frmAccountBook"), Instancing::Multiple);
    forms::registerForm<frmOpeningBalances>(QStringLiteral("frmOpeningBalances"), Instancing::Single);
    forms::registerForm<frmStdNarration>(QStringLiteral("frmStdNarration"), Instancing::Single);
    forms::registerForm<frmAdditional>(QStringLiteral("frmAdditional"), Instancing::Single);
}

} // namespace palvo
