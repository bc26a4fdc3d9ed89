// The main window's commands that no menu item, key or control reaches: the
// openers of windows that have no other way in, the commands that address
// windows the system does not have, the navigation-pane dispatcher and the
// hand-off to the examination-evaluation program.

#include "shell/MdiMain.h"
#include "shell/ShellWindows.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "common/modOpeners.h"
#include "common/modVoucherModify.h"
#include "platform/dao/dao.h"
#include "platform/forms/Guard.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QDesktopServices>
#include <QHash>

#include <functional>
#include <set>

namespace palvo {

// The one process-wide selection, built on the first call. It is returned by reference, so what
// absentWindow stores here stays in place after the command has failed.
RegisterSelection& registerSelection()
{
    static RegisterSelection s;
    return s;
}

namespace {

// The hook through which the support mail link is opened. It hands out a reference to a
// function-local static, which lets setUrlOpener replace the target for every later call and
// builds the default only on first use.
std::function<bool(const QUrl&)>& urlOpener()
{
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

// One row of the opener table: otherCommand matches name, then passes form, instance and header to
// openWindow unchanged.
struct OpenerCommand {
    const char* name;
    const char* form;
    Instance instance;
    // An empty text for windows that need no heading. The eight register rows share
    // frmPaymentRegister and differ only in this text, so it alone tells the registers apart.
    const char* header;
};

// Windows of the system: documents, library, log book, purchases, interest,
// maintenance, charge heads, the shared register window and the calendar.
constexpr OpenerCommand kOpeners[] = {
    {"DocumentsIssueBook", "frmManualInvoiceRegister", Instance::New, ""},
    {"DocumentTemplates", "frmTemplate", Instance::New, ""},
    {"Library", "frmLibrary", Instance::New, ""},
    {"LogBook", "frmLogBook", Instance::Shared, ""},
    {"StockPurchaseRegister", "frmPurchaseRegister", Instance::New, ""},
    {"StockPurchase", "frmPurchase", Instance::New, ""},
    {"ContinuousLedger", "frmLedgerContinous", Instance::Shared, ""},
    {"HomeScreen", "frmHome1", Instance::Shared, ""},
    {"CumulativeInterest", "frmIntrestCalculation", Instance::Shared, ""},
    {"InterestOnBalance", "frmIntrestCalculationOnBalance", Instance::Shared, ""},
    {"BillWiseInterest", "frmIntrestCalculationRef", Instance::Shared, ""},
    {"SimpleInterest", "frmSimpleInterest", Instance::Shared, ""},
    {"Maintenance", "frmRemoveNull", Instance::Shared, ""},
    {"ChargeHeads", "frmBillSundry", Instance::Shared, ""},
    {"PaymentRegister", "frmPaymentRegister", Instance::Shared, "PAYMENT REGISTER"},
    {"ReceiptRegister", "frmPaymentRegister", Instance::Shared, "RECEIPT REGISTER"},
    {"JournalRegister", "frmPaymentRegister", Instance::Shared, "JOURNAL REGISTER"},
    {"ContraRegister", "frmPaymentRegister", Instance::Shared, "CONTRA REGISTER"},
    {"CreditNoteRegister", "frmPaymentRegister", Instance::Shared, "CREDIT NOTE REGISTER"},
    {"DebitNoteRegister", "frmPaymentRegister", Instance::Shared, "DEBIT NOTE REGISTER"},
    {"CashPaymentRegister", "frmPaymentRegister", Instance::Shared, "CASH PAYMENT REGISTER"},
    {"CashReceiptRegister", "frmPaymentRegister", Instance::Shared, "CASH RECEIPT REGISTER"},
    {"Calendar", "frmCalendar", Instance::Shared, ""},
};

// What a command for an absent window stores before it fails.
struct AbsentCommand {
    const char* name;
    const char* voucherType;   // RegisterVoucherType, nullptr leaves it
    const char* paymentMode;   // RegisterPaymentMode, nullptr leaves it
    const char* entryType;     // MenuEntryType (with VoucherOpenedForModify 0), nullptr leaves both
    bool newVoucher;           // VoucherOpenedForModify 0 without an entry type
};

// A row with only null columns and false stores nothing and goes straight to the error.
// CashSaleRegister, by contrast, stores the mode "Cash" and the type "Sale" and leaves
// MenuEntryType and VoucherOpenedForModify as they were.
constexpr AbsentCommand kAbsent[] = {
    {"SaleRegister", "Sale", nullptr, nullptr, false},
    {"SaleReturnRegister", "Sale Return", nullptr, nullptr, false},
    {"PurchaseRegister", "Purchase", nullptr, nullptr, false},
    {"PurchaseReturnRegister", "Purchase Return", nullptr, nullptr, false},
    {"CashSaleRegister", "Sale", "Cash", nullptr, false},
    {"CreditSaleRegister", "Sale", "Credit", nullptr, false},
    {"CashPurchaseRegister", "Purchase", "Cash", nullptr, false},
    {"CreditPurchaseRegister", "Purchase", "Credit", nullptr, false},
    {"RateDifferenceRegister", "Sale", nullptr, nullptr, false},
    {"PurchaseDifferenceReport", "Purchase", nullptr, nullptr, false},
    {"PurchaseEntry", nullptr, nullptr, "Purchase", false},
    {"PurchaseReturnEntry", nullptr, nullptr, "Purchase Return", false},
    {"BijakEntry", nullptr, nullptr, "Bijak", false},
    {"ChequePaymentEntry", nullptr, nullptr, "Cheque Payment", false},
    {"IFormEntry", nullptr, nullptr, "I Form", false},
    {"BillsReceivablePending", nullptr, nullptr, nullptr, false},
    {"BillsReceivableClear", nullptr, nullptr, nullptr, false},
    {"BillsReceivableAll", nullptr, nullptr, nullptr, false},
    {"BillsPayablePending", nullptr, nullptr, nullptr, false},
    {"BillsPayableClear", nullptr, nullptr, nullptr, false},
    {"BillsPayableAll", nullptr, nullptr, nullptr, false},
    {"MarketFeesReport", nullptr, nullptr, nullptr, false},
    {"RdfReport", nullptr, nullptr, nullptr, false},
    {"MonthlySalesAnalysis", nullptr, nullptr, nullptr, false},
    {"MonthlyPurchaseAnalysis", nullptr, nullptr, nullptr, false},
    {"GroupWiseMonthlySales", nullptr, nullptr, nullptr, false},
    {"GroupWiseMonthlyPurchase", nullptr, nullptr, nullptr, false},
    {"SalesAnalysisChart", nullptr, nullptr, nullptr, false},
    {"PurchaseAnalysisChart", nullptr, nullptr, nullptr, false},
    {"OtherEntryWindow", nullptr, nullptr, nullptr, true},
    {"TabPageSelector", nullptr, nullptr, nullptr, false},
    {"PlainOpener", nullptr, nullptr, nullptr, false},
};

// The item numbers each item-array command answers; others do nothing.
const QHash<QString, std::set<int>>& itemArrays()
{
    // Built once and then shared. The numbers are sets and not ranges: ItemArrayOfFour answers 1,
    // 12, 13 and 14, but not 2.
    static const QHash<QString, std::set<int>> arrays = {
        {QStringLiteral("ItemArrayOfSeven"), {1, 2, 3, 4, 5, 6, 7}},
        {QStringLiteral("ItemArrayOfThree"), {1, 2, 3}},
        {QStringLiteral("ItemArrayOfFour"), {1, 12, 13, 14}},
        {QStringLiteral("ItemArrayOfTen"), {1, 3, 4, 6, 7, 9, 10, 12, 13, 14}},
    };
    return arrays;
}

// Named constants because otherCommandNames lists these two names and the dispatch compares
// against them; both must use the same spelling.
const QString kMailToSupport = QStringLiteral("MailToSupport");
const QString kEntryBySetting = QStringLiteral("EntryWindowBySetting");

} // namespace

// An empty function restores the desktop opener, so the hook can be called at any time without a
// test for emptiness.
void MdiMain::setUrlOpener(std::function<bool(const QUrl&)> opener)
{
    urlOpener() = opener ? std::move(opener)
                         : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

// Lists the names otherCommand acts on: the openers, the two special commands, the absent windows
// and the item arrays. The array names come from a QHash and so have no fixed order; callers must
// not rely on positions at the end of the list.
QStringList MdiMain::otherCommandNames()
{
    QStringList names;
    for (const OpenerCommand& c : kOpeners)
        names << QString::fromLatin1(c.name);
    names << kMailToSupport << kEntryBySetting;
    for (const AbsentCommand& c : kAbsent)
        names << QString::fromLatin1(c.name);
    names << itemArrays().keys();
    return names;
}

// Tries the opener table first, then the mail command, and leaves the rest to absentWindow, where
// an unknown name does nothing. Index matters only to the item-array commands. The work runs
// inside forms::guard, so errors raised further down pass through it.
void MdiMain::otherCommand(const QString& name, int Index)
{
    forms::guard(nullptr, [&] {
        // The right is looked up by the position of the current user. The test stands before the
        // table search because a match there opens the window at once.
        if (name == QLatin1String("Library") &&
            IsRefused(GetUserRight(session().CurrentUserPosition, QStringLiteral("Library"), QStringLiteral("View"))))
            return;
        for (const OpenerCommand& c : kOpeners)
            if (name == QLatin1String(c.name)) {
                openWindow(QString::fromLatin1(c.form), c.instance, QString::fromLatin1(c.header));
                return;
            }
        if (name == kMailToSupport) {
            mailSupportThenMaintenance();
            return;
        }
        absentWindow(name, Index);
    });
}

// The maintenance window follows only when the opener reports success; a false result raises an
// error and the window stays closed.
void MdiMain::mailSupportThenMaintenance()
{
    const QString address = sys::Setting(QStringLiteral("SupportEmailAddress")).toString();
    if (!urlOpener()(QUrl(QStringLiteral("mailto:") + address)))
        vb::Raise(vb::err::FileNotFound);
    openWindow(QStringLiteral("frmRemoveNull"), Instance::Shared);
}

// Handles item arrays, then the entry window chosen by setting, then the table of absent windows.
// A name found in none of them returns without an error.
void MdiMain::absentWindow(const QString& name, int Index)
{
    if (const auto it = itemArrays().constFind(name); it != itemArrays().cend()) {
        // For ItemArrayOfFour, Index 12 raises the error while Index 2 returns quietly.
        if (it->count(Index))
            vb::Raise(vb::err::ObjectRequired);
        return;
    }
    if (name == kEntryBySetting) {
        // Chooses between two entry windows by Options.OT55; neither exists.
        OpenOrganisationDatabase();
        // The organisation database has to be opened before this query, which runs on its
        // connection. A failure here is reported in place of the ObjectRequired error below.
        rsOptions_ = require(connections().OrganisationDatabase).OpenRecordset(QStringLiteral("Select * From Options"));
        // This reset and the recordset in rsOptions_ both remain after the error is raised.
        voucherHandOff().VoucherOpenedForModify = 0;
        vb::Raise(vb::err::ObjectRequired);
    }
    // The matching row stores its values before raising, so they outlast the failed command. Keep
    // the raise last, or the values would never be set.
    for (const AbsentCommand& c : kAbsent) {
        if (name != QLatin1String(c.name))
            continue;
        if (c.paymentMode)
            registerSelection().RegisterPaymentMode = QString::fromLatin1(c.paymentMode);
        if (c.voucherType)
            registerSelection().RegisterVoucherType = QString::fromLatin1(c.voucherType);
        // PurchaseEntry, for example, sets VoucherOpenedForModify to 0 and MenuEntryType to
        // "Purchase".
        if (c.entryType) {
            voucherHandOff().VoucherOpenedForModify = 0;
            session().MenuEntryType = QString::fromLatin1(c.entryType);
        }
        // Serves OtherEntryWindow, which clears the modify state but keeps the MenuEntryType
        // already stored.
        if (c.newVoucher)
            voucherHandOff().VoucherOpenedForModify = 0;
        vb::Raise(vb::err::ObjectRequired);
    }
}

// Looks up the key, asks menuUsable about the menu item paired with it, and only then runs the
// action on this window.
void MdiMain::NavigationPane_ItemSelected(const QString& Key)
{
    // Each key runs only while the menu item it stands for can be chosen, so
    // a pane offers no more than the menus do to the user logged in. The log
    // book and the simple interest run their own commands, behind the menu
    // items that open the same windows.
    struct Item {
        // The name given to menuUsable. For a member of a menu array it includes the index, as in
        // "mnuAB(1)".
        const char* menuItem;
        // Takes the window as an argument because the table is static: a captured this would tie
        // every later call to the first window that used it.
        std::function<void(MdiMain*)> run;
    };
    // The returned function keeps only the pointer to the name, which is sound for string literals
    // because they live as long as the program. Do not pass it a temporary buffer.
    auto command = [](const char* item) {
        return [item](MdiMain* m) { m->menuCommand(QString::fromLatin1(item)); };
    };
    static const QHash<QString, Item> items = {
        {QStringLiteral("Account"), {"mnuAccount", command("mnuAccount")}},
        {QStringLiteral("Payment"), {"mnuQuickPayment", command("mnuQuickPayment")}},
        {QStringLiteral("Receipt"), {"mnuQuickReceipt", command("mnuQuickReceipt")}},
        {QStringLiteral("Bank Entry"), {"mnuBankEntry", command("mnuBankEntry")}},
        {QStringLiteral("Log Book"), {"mnuLogBook", [](MdiMain* m) { m->otherCommand(QStringLiteral("LogBook")); }}},
        {QStringLiteral("Cash Book"), {"mnuCashViewer", command("mnuCashViewer")}},
        {QStringLiteral("Day Book"), {"mnuDayBookViewer", command("mnuDayBookViewer")}},
        {QStringLiteral("Payment Book"), {"mnuAB(1)", [](MdiMain* m) { m->mnuAB_Click(1); }}},
        {QStringLiteral("Receipt Book"), {"mnuAB(2)", [](MdiMain* m) { m->mnuAB_Click(2); }}},
        {QStringLiteral("Outstanding Analysis"), {"mnuOutstandingAnalysis", command("mnuOutstandingAnalysis")}},
        {QStringLiteral("Simple Interest"),
         {"mnuInt(1)", [](MdiMain* m) { m->otherCommand(QStringLiteral("SimpleInterest")); }}},
        {QStringLiteral("Options"), {"mnuOptions", command("mnuOptions")}},
    };
    // Exact keys only ("Purchase", "Sale" ... and any other key do nothing).
    if (const auto it = items.constFind(Key); it != items.cend() && menuUsable(QString::fromLatin1(it->menuItem)))
        it->run(this);
}

// Hands over the current organisation folder through a table in the company list database, then
// starts the evaluation program. The row must be committed before the start, since the other
// program reads it from there.
void MdiMain::mnuExamination_Click()
{
    forms::guard(nullptr, [&] {
        OpenCompanyListDatabase();
        dao::Database& db = require(connections().CompanyListDatabase);
        {
            // The one row the evaluation program reads: never left without it.
            dao::Transaction tx(db);
            // Clearing the table first keeps it at one row however often the command is run. Both
            // statements share the transaction, so the old row goes only if the new one arrives.
            db.Execute(QStringLiteral("Delete From ExamDBPath"));
            // The folder is bound as a parameter, so a quote character in the path cannot break
            // the statement.
            db.Execute(QStringLiteral("Insert Into ExamDBPath (ExamDBPath) Values (?)"),
                       {connections().OrganisationFolder});
            tx.Commit();
        }
        // The program name comes from a setting, with "ExamEvaluation" used when the setting is
        // absent.
        startFromProgramFolder(
            sys::Setting(QStringLiteral("ExaminationProgramFile"), QStringLiteral("ExamEvaluation")).toString());
    });
}

} // namespace palvo
