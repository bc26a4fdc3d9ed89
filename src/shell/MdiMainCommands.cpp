// What each menu item of the main window does. Almost every command opens a
// task window by its form name, a new instance or the one shared instance,
// having first written the window's kind where the window reads it.

#include "shell/MdiMain.h"
#include "shell/ShellWindows.h"

#include "common/Connections.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/modOpeners.h"
#include "organisation/modDesks.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/Guard.h"
#include "platform/forms/NoTab.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QHash>
#include <QLabel>

namespace palvo {

namespace {

// Turns the name of a chosen menu item into its action. menuCommand looks the name up in a table
// and passes the row's form name, instance rule and header to openWindow, which finds or creates
// the window, labels it, shows it and registers it for the tab strip. Other names go to the item
// arrays, which choose by index, or to handlers for opening, closing and leaving. Shared session
// and voucher values are written before the window opens, because the window reads them. Closing
// an organisation runs in a fixed order: windows, login, menus, user, databases.
enum class Before { Nothing, QuickPayment, QuickReceipt, NewBankEntry };

// One row ties a menu name to the window it opens. The strings are keys compared as spelled: menu
// must equal a control name of the menu tree, and form a name known to the form registry.
struct WindowCommand {
    const char* menu;
    const char* form;
    Instance instance;
    const char* header;   // "" leaves the header as the window has it
    Before before;
};

constexpr Instance New = Instance::New;
constexpr Instance Shared = Instance::Shared;

// Several rows may open the same form and differ only in header. With mnuPayment's window open,
// choosing mnuReceipt finds that same shared frmPayment and changes its header from PAYMENT to
// RECEIPT. A menu name should occur once, since the search stops at the first match.
constexpr WindowCommand kWindowCommands[] = {
    // Organisation
    {"mnuCreateCompany", "frmCreateCompany", Shared, "", Before::Nothing},
    {"mnuBackup", "frmBackup", Shared, "", Before::Nothing},
    {"mnuRestore", "frmRestore", Shared, "", Before::Nothing},
    {"mnuMapCompanyPath", "frmMapCompanyPath", Shared, "", Before::Nothing},
    {"mnuChangeFinancialYear", "frmChangeFinancialYear", Shared, "", Before::Nothing},
    {"mnuChangeSession", "frmChangeSession", Shared, "", Before::Nothing},
    {"mnuChangeDatabasePath", "frmChangeDatabasePath", Shared, "", Before::Nothing},
    {"mnuDeleteCompany", "frmDeleteCompany", Shared, "", Before::Nothing},
    // Masters
    {"mnuAccount", "frmAccountBook", New, "LIST OF ACCOUNTS", Before::Nothing},
    {"mnuAccountGroup", "frmAccountsGroup", Shared, "", Before::Nothing},
    {"mnuOpeningBalances", "frmOpeningBalances", Shared, "", Before::Nothing},
    {"mnuTalent", "frmTalent", New, "", Before::Nothing},
    {"mnuPersonGroup", "frmPersonGroup", New, "", Before::Nothing},
    {"mnuNeed", "frmNeed", New, "", Before::Nothing},
    {"mnuMembership", "frmMembership", New, "", Before::Nothing},
    {"mnuMaritalStatus", "frmMaritalStatus", New, "", Before::Nothing},
    {"mnuGroup", "frmGroup", New, "", Before::Nothing},
    {"mnuGroupDetails", "frmGroupDetails", New, "", Before::Nothing},
    {"mnuService", "frmService", New, "", Before::Nothing},
    {"mnuDocumentTemplates", "frmTemplate", New, "", Before::Nothing},
    {"mnuStdNarration", "frmStdNarration", Shared, "", Before::Nothing},
    {"mnuChargeHeads", "frmBillSundry", Shared, "", Before::Nothing},
    {"mnuItemSets", "frmDefaultBillSundry", Shared, "", Before::Nothing},
    {"mnuUser", "frmUsers", Shared, "", Before::Nothing},
    {"mnuUserProfile", "frmPosition", Shared, "", Before::Nothing},
    {"mnuCompanyInfo", "frmCompany", Shared, "", Before::Nothing},
    // Entries
    {"mnuFamily", "frmHousehold", New, "", Before::Nothing},
    {"mnuPledge", "frmPledge", New, "", Before::Nothing},
    {"mnuGiving", "frmGiving", New, "", Before::Nothing},
    {"mnuAttendance", "frmAttendance", New, "", Before::Nothing},
    {"mnuFeesReceipt", "frmMiscFeesReceipt", Shared, "", Before::Nothing},
    {"mnuDocumentsIssueBook", "frmManualInvoiceRegister", New, "", Before::Nothing},
    {"mnuPayment", "frmPayment", Shared, "PAYMENT", Before::Nothing},
    {"mnuReceipt", "frmPayment", Shared, "RECEIPT", Before::Nothing},
    {"mnuJournal", "frmPayment", Shared, "JOURNAL", Before::Nothing},
    {"mnuContra", "frmPayment", Shared, "CONTRA", Before::Nothing},
    {"mnuDebitNote", "frmPayment", Shared, "DEBIT NOTE", Before::Nothing},
    {"mnuCreditNote", "frmPayment", Shared, "CREDIT NOTE", Before::Nothing},
    {"mnuQuickPayment", "frmQuickPayment", New, "QUICK PAYMENT", Before::QuickPayment},
    {"mnuQuickReceipt", "frmQuickPayment", New, "QUICK RECEIPT", Before::QuickReceipt},
    {"mnuBankEntry", "frmBankEntry", Shared, "", Before::NewBankEntry},
    {"mnuStockPurchase", "frmPurchase", New, "", Before::Nothing},
    // Display
    {"mnuBalanceSheet", "frmBalanceSheet", Shared, "", Before::Nothing},
    {"mnuProfitLoss", "frmProfitLoss", Shared, "", Before::Nothing},
    {"mnuTradingAccount", "frmTradingAccount", Shared, "", Before::Nothing},
    {"mnuTrialBalance", "frmTrial", Shared, "", Before::Nothing},
    {"mnuOutstandingAnalysis", "frmOutstanding", Shared, "", Before::Nothing},
    {"mnuDayBookViewer", "frmDayBookTotal", Shared, "", Before::Nothing},
    {"mnuLedger", "frmLedger2", Shared, "", Before::Nothing},
    {"mnuCashViewer", "frmCashBook", Shared, "", Before::Nothing},
    {"mnuDayBookDetailed", "frmDayBookDetailed", Shared, "", Before::Nothing},
    {"mnuLogBook", "frmLogBook", Shared, "", Before::Nothing},
    {"mnuFamilyBook", "frmFamilyBook", New, "", Before::Nothing},
    {"mnuPersonBook", "frmPersonBook", New, "", Before::Nothing},
    {"mnuNeedsReport", "frmNeedBook", New, "", Before::Nothing},
    {"mnuPledgeBook", "frmPledgeBook", New, "", Before::Nothing},
    {"mnuPledgeSummary", "frmPledgeSummary", New, "", Before::Nothing},
    {"mnuGivingBook", "frmGivingBook", New, "", Before::Nothing},
    {"mnuFeesReceiptBook", "frmReceiptBook", New, "", Before::Nothing},
    {"mnuHandyCashBook", "frmHandyCashBook", Shared, "", Before::Nothing},
    {"mnuGroupLedger", "frmGroupLedger", Shared, "", Before::Nothing},
    // Help
    {"mnuReportBuilderTool", "frmDesign", Shared, "", Before::Nothing},
    {"mnuResetFinancialYear", "frmResetFinancialYear", Shared, "", Before::Nothing},
    {"mnuOptions", "frmOptions", Shared, "", Before::Nothing},
    // The desk tool the Utilities menu would offer, and the maintenance
    // window the error box sends users to (the command "Maintenance").
    {"mnuHelpConversion", "frmConversions", Shared, "", Before::Nothing},
    {"mnuRemoveNull", "frmRemoveNull", Shared, "", Before::Nothing},
    // Utilities (never usable)
    {"mnuPeriod", "frmPeriod", Shared, "", Before::Nothing},
    {"mnuSetting", "frmDefaultBillSundry", Shared, "", Before::Nothing},
    {"mnuAdditionalFields", "frmAdditional", Shared, "", Before::Nothing},
    {"mnuAddressBook", "frmAccountBook", Shared, "", Before::Nothing},
    {"mnuVoucherNumbering", "frmVoucherNumbering", Shared, "", Before::Nothing},
    {"mnuConversion", "frmConversions", Shared, "", Before::Nothing},
};

// Items that address a window the system does not have.
constexpr const char* kAbsentWindowItems[] = {
    "mnuScheduler", "mnuDiscountSetting", "mnuTradingSettings", "mnuPartyCompanyDiscount",
    "mnuGroupCompanyDiscount", "mnuPartyRates", "mnuFarmerBook", "mnuMultiCompany", "mnuTransferEntry",
    "mnuImportTally", "mnuImportBusy", "mnuFeature"};

// Linear, case-sensitive search. The pointer leads into the constant table, so it stays valid for
// the whole run; nullptr means the name is handled elsewhere or has no command.
const WindowCommand* findWindowCommand(const QString& menu)
{
    for (const WindowCommand& c : kWindowCommands)
        if (menu == QLatin1String(c.menu))
            return &c;
    return nullptr;
}

} // namespace

// The forms:: qualifier is needed: an unqualified call would also find this function, which has
// the same name and parameter.
void setTakesNoTab(forms::Form* form) { forms::setTakesNoTab(form); }

bool takesTab(const forms::Form* form) { return forms::takesTab(form); }

// Returns the window only if it is still loaded at the end, so a caller must expect nullptr: for
// an unregistered name, a failed factory, or a window that unloaded itself while loading or
// showing.
forms::Form* openWindow(const QString& formName, Instance instance, const QString& header)
{
    auto& registry = forms::FormRegistry::instance();
    // An unregistered name ends in a plain message and not in a raised error, so the caller's code
    // after this call still runs.
    if (!registry.isRegistered(formName)) {
        forms::dialogs().MsgBox(forms::notAvailableText(formName), vb::vbOKOnly);
        return nullptr;
    }
    forms::Form* form = nullptr;
    // Shared takes the first loaded window of that form name, even one that was opened as New.
    // With none loaded it falls through and creates one, just as New does.
    if (instance == Instance::Shared) {
        const QList<forms::Form*> open = registry.loadedForms(formName);
        if (!open.isEmpty())
            form = open.front();
    }
    if (!form) {
        // Only a new window is loaded here. A shared one that was found keeps its contents and
        // merely gets the header and is shown again.
        form = registry.newForm(formName);
        if (!form)
            return nullptr;   // its factory failed, in the error box
        form->Load();
        if (!form->isLoaded())
            return nullptr;   // unloaded by its own load
    }
    // The window reads its kind from the header when it becomes active, and
    // the tab strip shows it: so it is set before the window is shown.
    if (!header.isEmpty() && form->lblHeader)
        form->lblHeader->setText(header);
    // Showing can run the window's own code, which may unload it, so the loaded state is asked
    // again before the window gets a tab and once more for the result.
    form->Show();
    if (form->isLoaded())
        RegMDIChild(form);
    return form->isLoaded() ? form : nullptr;
}

// Shared keeps this to one list however often it is called, from mnuOpen_Click as well as from
// SetMenusOrganisationClosed.
void MdiMain::showOrganisationList() { openWindow(QStringLiteral("frmCompanyMaster"), Instance::Shared); }

// Tries the window table first, then the library, the items without a window, the item arrays and
// last the special handlers; the first match ends the search. It does not test whether the item is
// usable: chosen does that for the menus, so a direct caller gets the command whatever the menu
// state.
void MdiMain::menuCommand(const QString& name)
{
    forms::guard(nullptr, [&] {
        if (const WindowCommand* c = findWindowCommand(name)) {
            // These values must be in place before openWindow below, since loading and showing
            // happen inside that call. Quick payment and quick receipt open the same form, so
            // MenuEntryType and the header tell them apart.
            switch (c->before) {
            case Before::Nothing:
                break;
            case Before::QuickPayment:
                voucherHandOff().VoucherOpenedForModify = 0;
                session().MenuEntryType = QStringLiteral("Quick Payment");
                break;
            case Before::QuickReceipt:
                voucherHandOff().VoucherOpenedForModify = 0;
                session().MenuEntryType = QStringLiteral("Quick Receipt");
                break;
            case Before::NewBankEntry:
                voucherHandOff().VoucherOpenedForModify = 0;
                break;
            }
            openWindow(QString::fromLatin1(c->form), c->instance, QString::fromLatin1(c->header));
            return;
        }
        if (name == QLatin1String("mnuLibrary")) {
            otherCommand(QStringLiteral("Library"));
            return;
        }
        // Raise leaves the whole command through the guard, so neither the rest of the loop nor
        // the steps below run for these names.
        for (const char* absent : kAbsentWindowItems)
            if (name == QLatin1String(absent))
                vb::Raise(vb::err::ObjectRequired);
        // The index was parsed from the name when the menus were built: "mnuAB(7)" carries 7 and
        // reaches mnuAB_Click(7), which opens the payment register. Plain items carry -1. Whatever
        // indexed item is not mnuAB goes to mnuInt_Click, so a third item array would need its own
        // branch here.
        if (const MenuControl* c = findControl(name); c && c->index >= 0) {
            if (name.startsWith(QLatin1String("mnuAB(")))
                mnuAB_Click(c->index);
            else
                mnuInt_Click(c->index);
            return;
        }
        // Built once, on the first call that gets this far. The handlers take no arguments and run
        // inside this guard, so an error raised in one of them ends here too.
        static const QHash<QString, void (MdiMain::*)()> specials = {
            {QStringLiteral("mnuOpen"), &MdiMain::mnuOpen_Click},
            {QStringLiteral("mnuClose"), &MdiMain::mnuClose_Click},
            {QStringLiteral("mnuExit"), &MdiMain::mnuExit_Click},
            {QStringLiteral("mnuShowHomeScreen"), &MdiMain::mnuShowHomeScreen_Click},
            {QStringLiteral("mnuCalculator"), &MdiMain::startCalculator},
            {QStringLiteral("mnuBillFormatDesigner"), &MdiMain::startBillFormatDesigner},
        };
        if (const auto it = specials.constFind(name); it != specials.cend())
            (this->*(*it))();
        // Reminders, Call Recorder, Replacement, Barcode Labels: no command.
    });
}

// Ten indexes open one form, frmPaymentRegister, as a new window each time, and the header alone
// says which register it is: 9 gives JOURNAL REGISTER. The separators and the side bar, such as 6
// and 0, match nothing and do nothing. It has its own guard because it can also be called
// directly.
void MdiMain::mnuAB_Click(int Index)
{
    forms::guard(nullptr, [&] {
        static const QHash<int, const char*> registers = {
            {1, "QUICK PAYMENT REGISTER"}, {2, "QUICK RECEIPT REGISTER"}, {7, "PAYMENT REGISTER"},
            {8, "RECEIPT REGISTER"}, {9, "JOURNAL REGISTER"}, {10, "CONTRA REGISTER"},
            {11, "DEBIT NOTE REGISTER"}, {12, "CREDIT NOTE REGISTER"}, {14, "COMBINED PAYMENT REGISTER"},
            {15, "COMBINED RECEIPT REGISTER"}};
        if (const auto it = registers.constFind(Index); it != registers.cend()) {
            openWindow(QStringLiteral("frmPaymentRegister"), Instance::New, QString::fromLatin1(*it));
            return;
        }
        if (Index == 4 || Index == 5)   // the depreciation chart: no such window
            vb::Raise(vb::err::ObjectRequired);
        if (Index == 17)
            openWindow(QStringLiteral("frmLedgerContinous"), Instance::Shared);
    });
}

// Index 0 is the side bar row and finds no entry. The form names are registry keys and must keep
// the spelling used where the forms are registered.
void MdiMain::mnuInt_Click(int Index)
{
    forms::guard(nullptr, [&] {
        static const QHash<int, const char*> windows = {{1, "frmSimpleInterest"},
                                                        {2, "frmIntrestCalculationOnBalance"},
                                                        {3, "frmIntrestCalculation"},
                                                        {4, "frmIntrestCalculationRef"}};
        if (const auto it = windows.constFind(Index); it != windows.cend())
            openWindow(QString::fromLatin1(*it), Instance::New);
    });
}

// Only the item's own flag is cleared. SetMenusOrganisationClosed does not set mnuDeleteCompany,
// so it stays disabled until other code enables it.
void MdiMain::mnuOpen_Click()
{
    setMenuEnabled(QStringLiteral("mnuDeleteCompany"), false);
    showOrganisationList();
}

void MdiMain::mnuClose_Click()
{
    // Task windows left open would go on working, without a login, in
    // whichever organisation is chosen next: they are closed first, each
    // asking about an entry in progress; one that stays open keeps the
    // organisation open.
    if (!unloadAll())
        return;
    // Runs while the user's session values and the database connection are still in place; both
    // are cleared further down.
    desks::LogOut();
    SetMenusOrganisationClosed();
    // Has to follow SetMenusOrganisationClosed, which enables mnuRestore; in the other order the
    // item would end up enabled.
    setMenuEnabled(QStringLiteral("mnuRestore"), false);
    setMenuEnabled(QStringLiteral("mnuDeleteCompany"), false);
    // Nobody is logged in now: an organisation created next must not open
    // its menus to the rights of the user who left.
    session().CurrentUserPosition.clear();
    // Id, name and position are cleared together, so no part of the former user remains in the
    // session.
    session().CurrentUserId = 0;
    session().CurrentUserName.clear();
    Connections& c = connections();
    // Keeps its own hold on the database, so that it can still be closed after the shared
    // connection has been reset.
    auto db = c.OrganisationDatabase;
    // Dropped as well, so that the next open opens the file afresh.
    c.OrganisationDatabase.reset();
    // The other two connections are dropped along with the organisation's, so the next one does
    // not start with them.
    c.ExaminationDatabase.reset();
    c.MappedDatabase.reset();
    if (db)
        db->Close();
    setMenuEnabled(QStringLiteral("mnuShowHomeScreen"), false);
}

void MdiMain::refuseExitWhileOpen()
{
    forms::dialogs().MsgBox(QStringLiteral("First Close the Company"), vb::vbOKOnly | vb::vbCritical);
}

// The enabled flag of mnuClose serves as the sign that an organisation is open:
// SetMenusOrganisationOpen sets it and SetMenusOrganisationClosed clears it. Code that changes
// that flag for another reason also changes whether the program can be left from here.
void MdiMain::mnuExit_Click()
{
    if (menuEnabled(QStringLiteral("mnuClose"))) {
        refuseExitWhileOpen();
        return;
    }
    closeMainWindow();
}

// The comparison uses the stored caption, with its & mark. A caption other than these two makes
// the command do nothing.
void MdiMain::mnuShowHomeScreen_Click()
{
    const QString caption = menuCaption(QStringLiteral("mnuShowHomeScreen"));
    // The home screen it names is no window of the system.
    if (caption == QLatin1String("Show &Home Screen") || caption == QLatin1String("Hide &Home Screen"))
        vb::Raise(vb::err::ObjectRequired);
}

void MdiMain::startCalculator()
{
    startFromProgramFolder(QStringLiteral("calc.exe"));
}

// The file name is asked for at each start, whereas the menu caption was taken from it once, in
// buildMenus.
void MdiMain::startBillFormatDesigner() { startFromProgramFolder(billFormatDesignerFile()); }

// The folder is put in front of the name, so "calc.exe" becomes the program folder, a slash and
// calc.exe.
void MdiMain::startFromProgramFolder(const QString& file)
{
    // Never a program of that name found elsewhere on the path.
    sys::StartProgram(sys::ProgramFolder() + QLatin1Char('/') + file);
}

} // namespace palvo
