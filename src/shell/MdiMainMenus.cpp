// The menu tree of the main window and its two states: no organisation
// open, and an organisation open with the items the user's position may use.

#include "shell/MdiMain.h"
#include "shell/ShellWindows.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "common/modVoucherModify.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include "controls/menus/DrawnMenus.h"

#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStyle>

namespace palvo {

namespace {

// Builds the menu tree from a constant table and keeps, for each entry, its own visible and
// enabled flags beside the Qt action that shows it. The setters change a flag and then
// refreshMenuStates derives the state of the actions from the flags, taking the menus above into
// account. SetMenusOrganisationClosed and SetMenusOrganisationOpen switch between the two states
// through these setters, the second by the rights of the logged-in user. The tree must be built
// before either runs, because setting an unknown name raises an error. A chosen item passes
// through chosen, which checks the flags again before the command starts.
struct MenuRow {
    // The parent's row must come earlier in the table and have isMenu true, because addMenuControl
    // looks its popup up while adding the child.
    const char* parent;     // "" for a menu of the bar
    // Unique key for lookups, commands and states. The form "name(n)" makes the entry a member of
    // an item array with index n.
    const char* name;
    const char* caption;    // as stored
    // Text that QKeySequence can parse, or "" for none. It takes effect only on items; for a menu
    // row it is merely stored.
    const char* shortcut;
    bool isMenu;
};

// Top to bottom, as the menus show them; a sub-menu's items follow its row.
constexpr MenuRow kMenuTree[] = {
    {"", "mnuCompany", "&Organisation", "", true},
    {"mnuCompany", "mnuSBar1", "{SIDEBAR:TEXT|CAPTION:Company|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", false},
    {"mnuCompany", "mnuCreateCompany", "&New", "", false},
    {"mnuCompany", "mnuOpen", "&Open", "Ctrl+F1", false},
    {"mnuCompany", "mnuBackup", "{IMG:7}&Backup", "", false},
    {"mnuCompany", "mnuRestore", "{IMG:25}&Restore", "", false},
    {"mnuCompany", "mnuMapCompanyPath", "Map Database Path", "", false},
    {"mnuCompany", "mnuChangeFinancialYear", "Change Financial &Year", "", false},
    {"mnuCompany", "mnuChangeSession", "Change Session", "", false},
    {"mnuCompany", "mnuChangeDatabasePath", "Set Database &Path", "", false},
    {"mnuCompany", "mnuDeleteCompany", "Delete Organisation", "", false},
    {"mnuCompany", "mnuExit", "{IMG:44}E&xit", "", false},

    {"", "mnuAdministration", "M&asters", "", true},
    {"mnuAdministration", "mnuSbar2", "{SIDEBAR:TEXT|CAPTION:Administration|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", false},
    {"mnuAdministration", "mnuAccount", "{IMG:1}&Account", "Ctrl+A", false},
    {"mnuAdministration", "mnuAccountGroup", "{IMG:40}Account &Group", "", false},
    {"mnuAdministration", "mnuOpeningBalances", "Opening Balances Editor", "", false},
    {"mnuAdministration", "mnuSep43", "-", "", false},
    {"mnuAdministration", "mnuTalent", "Talents", "", false},
    {"mnuAdministration", "mnuPersonGroup", "Person Groups", "", false},
    {"mnuAdministration", "mnuNeed", "Need", "", false},
    {"mnuAdministration", "mnuMembership", "Membership", "", false},
    {"mnuAdministration", "mnuMaritalStatus", "Marital Status", "", false},
    {"mnuAdministration", "mnuSep43445", "-", "", false},
    {"mnuAdministration", "mnuGroup", "Group Manager", "", false},
    {"mnuAdministration", "mnuGroupDetails", "Group Details", "", false},
    {"mnuAdministration", "mnuService", "Services && Activities", "", false},
    {"mnuAdministration", "mnuDocumentTemplates", "Document Templates", "", false},
    {"mnuAdministration", "mnuSep343", "-", "", false},
    {"mnuAdministration", "mnuStdNarration", "Std. Narration", "", false},
    {"mnuAdministration", "mnuChargeHeads", "Other Charges Head", "", false},
    {"mnuAdministration", "mnuItemSets", "Default Bill Sundry Setting", "", false},
    {"mnuAdministration", "mnuUser", "{IMG:19}&User", "", false},
    {"mnuAdministration", "mnuUserProfile", "User Profile", "", false},
    {"mnuAdministration", "mnuCompanyInfo", "Edit Organisation &Info", "", false},
    {"mnuAdministration", "mnuClose", "&Close Organisation", "", false},

    {"", "mnuTransaction", "En&tries", "", true},
    {"mnuTransaction", "mnuSBar3", "{SIDEBAR:TEXT|CAPTION:Transaction|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", false},
    {"mnuTransaction", "mnuFamily", "&Family Entry", "Ctrl+F", false},
    {"mnuTransaction", "mnuSeppff", "-", "", false},
    {"mnuTransaction", "mnuPledge", "Pledge", "Ctrl+P", false},
    {"mnuTransaction", "mnuGiving", "Giving", "Ctrl+G", false},
    {"mnuTransaction", "mnuDSd", "-", "", false},
    {"mnuTransaction", "mnuAttendance", "Attendance", "", false},
    {"mnuTransaction", "mnuDocumentsIssueBook", "Documents Issue Book", "", false},
    {"mnuTransaction", "mnuLibrary", "Library", "", false},
    {"mnuTransaction", "mnuFeesReceipt", "Fees Receipt", "", false},
    {"mnuTransaction", "mnuSep78232", "Financial &Accounting", "", true},
    {"mnuSep78232", "mnuFinAcc", "{SIDEBAR:TEXT|CAPTION:Financial|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", false},
    {"mnuSep78232", "mnuPayment", "Payment", "Ctrl+F5", false},
    {"mnuSep78232", "mnuReceipt", "Receipt", "Ctrl+F6", false},
    {"mnuSep78232", "mnuJournal", "{IMG:14}&Journal", "Ctrl+F7", false},
    {"mnuSep78232", "mnuContra", "&Contra", "", false},
    {"mnuSep78232", "mnuDebitNote", "{IMG:59}&Debit Note", "", false},
    {"mnuSep78232", "mnuCreditNote", "{IMG:60}Credit &Note", "", false},
    {"mnuTransaction", "mnuQuickPayment", "{IMG:35}Quick Payment", "F5", false},
    {"mnuTransaction", "mnuQuickReceipt", "{IMG:38}Quick Receipt", "F6", false},
    {"mnuTransaction", "mnuBankEntry", "{IMG:17}Ba&nk Entry", "Ctrl+N", false},
    {"mnuTransaction", "mnuStockPurchase", "Stock Purchase", "", false},

    {"", "mnuDisplay", "&Display", "", true},
    {"mnuDisplay", "mnuSBar4", "{SIDEBAR:TEXT|CAPTION:Display|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", false},
    {"mnuDisplay", "mnuSep123213", "-Final Accounts", "", false},
    {"mnuDisplay", "mnuBalanceSheet", "&Balance Sheet", "", false},
    {"mnuDisplay", "mnuProfitLoss", "&Profit and Loss", "", false},
    {"mnuDisplay", "mnuTradingAccount", "Tra&ding Account", "", false},
    {"mnuDisplay", "mnuTrialBalance", "&Trial Balance", "", false},
    {"mnuDisplay", "mnuOutstandingAnalysis", "Outstanding Anal&ysis", "Ctrl+Y", false},
    {"mnuDisplay", "mnuSep32323", "-Financial Accounting", "", false},
    {"mnuDisplay", "mnuDayBookViewer", "&Day Book", "Ctrl+D", false},
    {"mnuDisplay", "mnuLedger", "Ledger", "", false},
    {"mnuDisplay", "mnuCashViewer", "&Cash/Bank Book", "", false},
    {"mnuDisplay", "mnuDayBookDetailed", "Day &Book Cum Cash Book", "", false},
    {"mnuDisplay", "mnuLogBook", "Log Book", "", false},
    {"mnuDisplay", "mnuSDf", "-", "", false},
    {"mnuDisplay", "mnuFamilyBook", "Family Book", "", false},
    {"mnuDisplay", "mnuPersonBook", "List Of Persons", "", false},
    {"mnuDisplay", "mnuNeedsReport", "Needs Report", "", false},
    {"mnuDisplay", "mnuSepr334", "-", "", false},
    {"mnuDisplay", "mnuPledgeBook", "Pledge Book", "", false},
    {"mnuDisplay", "mnuPledgeSummary", "Pledge Summary", "", false},
    {"mnuDisplay", "mnuGivingBook", "Giving Book", "", false},
    {"mnuDisplay", "mnuFeesReceiptBook", "Fees Receipt Book", "", false},
    {"mnuDisplay", "mnuAccountBooks", "&Account Books", "", true},
    {"mnuAccountBooks", "mnuAB(0)", "{SIDEBAR:TEXT|CAPTION:Account Books|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", false},
    {"mnuAccountBooks", "mnuAB(1)", "Quick Payment Register", "", false},
    {"mnuAccountBooks", "mnuAB(2)", "Quick Receipt Register", "", false},
    {"mnuAccountBooks", "mnuAB(5)", "Depriciation Chart", "", false},
    {"mnuAccountBooks", "mnuAB(6)", "-", "", false},
    {"mnuAccountBooks", "mnuAB(7)", "Payment Register", "", false},
    {"mnuAccountBooks", "mnuAB(8)", "Receipt Register", "", false},
    {"mnuAccountBooks", "mnuAB(9)", "Journal Register", "", false},
    {"mnuAccountBooks", "mnuAB(10)", "Contra Register", "", false},
    {"mnuAccountBooks", "mnuAB(11)", "Debit Note Register", "", false},
    {"mnuAccountBooks", "mnuAB(12)", "Credit Note Register", "", false},
    {"mnuAccountBooks", "mnuAB(13)", "-", "", false},
    {"mnuAccountBooks", "mnuAB(17)", "Continuous Ledger", "", false},
    {"mnuAccountBooks", "mnuAB(18)", "-", "", false},
    {"mnuAccountBooks", "mnuHandyCashBook", "&Handy Cash Book", "", false},
    {"mnuAccountBooks", "mnuGroupLedger", "&Group Ledger", "", false},
    {"mnuDisplay", "mnuInterest", "Interest Calculation", "", true},
    {"mnuInterest", "mnuInt(0)", "{SIDEBAR:TEXT|CAPTION:Interest|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", false},
    {"mnuInterest", "mnuInt(1)", "Simple Interest Calculation", "", false},
    {"mnuInterest", "mnuInt(2)", "Interest On Balance", "", false},
    {"mnuInterest", "mnuInt(3)", "Cummulative Interest", "", false},
    {"mnuInterest", "mnuInt(4)", "Bill Wise Interest Calculation", "", false},

    {"", "mnuUtilities", "&Utilities", "", true},
    {"mnuUtilities", "mnuSBar6", "{SIDEBAR:TEXT|CAPTION:Utilities|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", false},
    {"mnuUtilities", "mnuShowHomeScreen", "Show &Home Screen", "", false},
    {"mnuUtilities", "mnuPeriod", "Select Date Range", "F7", false},
    {"mnuUtilities", "mnuReminders", "Reminders", "F8", false},
    {"mnuUtilities", "mnuScheduler", "Scheduler", "Ctrl+F8", false},
    {"mnuUtilities", "mnuCallRecorder", "Call Recorder", "", false},
    {"mnuUtilities", "mnuReplacement", "Replacement", "", false},
    {"mnuUtilities", "mnuBarcodeLabels", "Print Barcode Labels", "", false},
    {"mnuUtilities", "mnuSeps11", "-Settings", "", false},
    {"mnuUtilities", "mnuSetting", "{IMG:13}Default Bill Sundry Setting", "", false},
    {"mnuUtilities", "mnuAdditionalFields", "Additional Fields", "", false},
    {"mnuUtilities", "mnuDiscountSetting", "Discount Setting", "", false},
    {"mnuUtilities", "mnuTradingSettings", "Trading Account Settings", "", false},
    {"mnuUtilities", "mnuSep323s", "-Discount Settings", "", false},
    {"mnuUtilities", "mnuPartyCompanyDiscount", "Party / Company Wise Discount", "", false},
    {"mnuUtilities", "mnuGroupCompanyDiscount", "Group / Company Wise Discount", "", false},
    {"mnuUtilities", "mnuPartyRates", "Party Wise Rates", "", false},
    {"mnuUtilities", "mnuAddressBook", "Address Book", "", false},
    {"mnuUtilities", "mnuFarmerBook", "Farmer Book", "", false},
    {"mnuUtilities", "mnuMultiCompany", "Multi Company Reports", "", false},
    {"mnuUtilities", "mnuTransferEntry", "Transfer Entries to Another Company", "", false},
    {"mnuUtilities", "mnuImportTally", "Import Data From Tally", "", false},
    {"mnuUtilities", "mnuImportBusy", "Import Data From Busy", "", false},
    {"mnuUtilities", "mnuVoucherNumbering", "Voucher Numbering", "", false},
    {"mnuUtilities", "mnuFeature", "Features / Nature of Business", "", false},
    {"mnuUtilities", "mnuConversion", "{IMG:29}C&onversion House", "", false},

    {"", "mnuhelp", "&Help", "", true},
    {"mnuhelp", "mnuSBar7", "{SIDEBAR:TEXT|CAPTION:Help|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", false},
    {"mnuhelp", "mnuBillFormatDesigner", "", "", false},   // captioned with the designer's name
    {"mnuhelp", "mnuReportBuilderTool", "Report Builder Tool", "", false},
    {"mnuhelp", "mnuCalculator", "{IMG:8}&Calculator", "F11", false},
    {"mnuhelp", "mnuHelpConversion", "{IMG:29}C&onversion House", "", false},
    {"mnuhelp", "mnuResetFinancialYear", "Reset Financial Year", "", false},
    {"mnuhelp", "mnuOptions", "{IMG:61}&Options", "", false},
    {"mnuhelp", "mnuRemoveNull", "Remove Null", "", false},
};

// Compared with the user's position exactly, case included, to decide who sees mnuUserProfile.
const QString kSuperUser = QStringLiteral("SUPER USER");

} // namespace

// Used for both the menu caption and the program to start, so the two come from one setting.
// Without a stored setting the name is BillFormatDesigner.
QString billFormatDesignerFile()
{
    return sys::Setting(QStringLiteral("BillFormatDesignerFile"), QStringLiteral("BillFormatDesigner")).toString();
}

// Meant to run once, before the flags are read or set: a second run would append a second set of
// controls and menus.
void MdiMain::buildMenus()
{
    for (const MenuRow& row : kMenuTree) {
        const QString name = QString::fromLatin1(row.name);
        int index = -1;
        // Matches word characters followed by digits in brackets, over the whole name: "mnuAB(17)"
        // gives 17, while "mnuSep78232" has no brackets and keeps -1. The expression is static, so
        // it is compiled only once.
        static const QRegularExpression member(QStringLiteral("^\\w+\\((\\d+)\\)$"));
        if (const auto m = member.match(name); m.hasMatch())
            index = m.captured(1).toInt();
        QString caption = QString::fromLatin1(row.caption);
        // The table's caption is empty for this row. completeBaseName drops the folder and only
        // the last extension, so "Designer.v2.exe" would show as "Designer.v2".
        if (name == QLatin1String("mnuBillFormatDesigner"))
            caption = QFileInfo(billFormatDesignerFile()).completeBaseName();
        addMenuControl(name, caption, QString::fromLatin1(row.shortcut), QString::fromLatin1(row.parent), row.isMenu,
                       index);
    }
    // Hidden from the start, and never shown.
    control(QStringLiteral("mnuUtilities")).visible = false;
    // The two state methods still switch this item's enabled flag, but neither makes it visible,
    // so menuUsable stays false for it.
    control(QStringLiteral("mnuChangeFinancialYear")).visible = false;
    // The two flags above were written directly into the controls, which leaves the Qt actions
    // untouched until this pass.
    refreshMenuStates();
}

// Creates the Qt object for one row, links it under its parent and stores the control. Rows must
// arrive parent first, since an unknown parent raises an error in control.
void MdiMain::addMenuControl(const QString& name, const QString& caption, const QString& shortcut,
                             const QString& parent, bool isMenu, int index)
{
    MenuControl c;
    c.name = name;
    c.caption = caption;
    c.shortcut = shortcut;
    c.parent = parent;
    c.index = index;
    // Only the popup pointer is kept. A reference to the parent's control would not survive the
    // push_back below, which may move the vector's elements.
    QMenu* parentMenu = parent.isEmpty() ? nullptr : control(parent).menu;
    if (isMenu) {
        // The parent passed here owns the popup: the menu above it, or the main window for a menu
        // of the bar.
        c.menu = new controls::DrawnPopupMenu(parentMenu ? static_cast<QWidget*>(parentMenu) : this);
        if (parentMenu)
            parentMenu->addMenu(c.menu);
        else
            menuBar()->addMenu(c.menu);
        c.menu->setObjectName(name);
        // A menu is represented by its own menu action, so hiding or disabling that action does
        // the same to the menu's entry, and refreshMenuStates can treat menus and items alike.
        c.action = c.menu->menuAction();
    } else {
        c.action = new QAction(this);
        // An item row must name a parent menu, because parentMenu is used here without the branch
        // that menus have for the bar.
        parentMenu->addAction(c.action);
        if (!shortcut.isEmpty())
            c.action->setShortcut(QKeySequence(shortcut));
        // The name is captured by value, since the parameter is gone when the item is chosen. The
        // signal goes to chosen and not straight to menuCommand, so the usable test applies to
        // mouse, key and shortcut alike.
        connect(c.action, &QAction::triggered, this, [this, name] { chosen(name); });
    }
    c.action->setObjectName(name);
    // The size before the push_back is the position the new control will get: the first row is
    // stored under 0, the second under 1. The insert and the push_back must therefore stay in this
    // order.
    controlIndex_.insert(name, int(controls_.size()));
    controls_.push_back(c);
    // Called on the stored element; the local copy and the stored one point to the same action.
    showCaption(controls_.back());
}

// Hands over the stored caption with its mark-up, together with the list of small images. It must
// be called again whenever the caption changes, as setMenuCaption does.
void MdiMain::showCaption(MenuControl& c)
{
    controls::setMenuItemCaption(c.action, c.caption, &controls::smallImages());
}

// Climbs by parent name until it reaches "", the level of the bar. For mnuPayment it tests
// mnuSep78232 and then mnuTransaction; one hidden or disabled menu on the way makes the answer
// false. The control's own flags are not looked at, so callers add them, and a parent that cannot
// be found counts as unusable.
bool MdiMain::ancestorsUsable(const MenuControl& c) const
{
    QString parent = c.parent;
    while (!parent.isEmpty()) {
        const MenuControl* p = findControl(parent);
        if (!p || !p->visible || !p->enabled)
            return false;
        parent = p->parent;
    }
    return true;
}

// Derives all actions anew from the flags and never changes the flags themselves. So an item
// disabled for lack of a right stays disabled when its menu is enabled again, and an enabled one
// comes back by itself.
void MdiMain::refreshMenuStates()
{
    // A shortcut of a Qt action fires whatever its menus' state: so each
    // action is enabled only while every menu above it is usable too.
    for (MenuControl& c : controls_) {
        // Side bar rows remain in the tree and in the name list, but their actions are hidden
        // whatever their visible flag says.
        const bool sideBar = c.caption.startsWith(QLatin1String("{SIDEBAR:"));
        c.action->setVisible(c.visible && !sideBar);
        c.action->setEnabled(c.enabled && ancestorsUsable(c));
    }
}

// Lookup for code that requires the control: an unknown name raises an error. The reference is
// good only until another control is added, as the vector may then move its elements.
MdiMain::MenuControl& MdiMain::control(const QString& name)
{
    const auto it = controlIndex_.constFind(name);
    // Raise must not return, because the line below would otherwise dereference the end iterator.
    if (it == controlIndex_.cend())
        vb::Raise(vb::err::ObjectRequired);
    return controls_[size_t(*it)];
}

// Lookup for questions about a control: nullptr for an unknown name, which the readers below turn
// into nullptr, false or an empty string.
const MdiMain::MenuControl* MdiMain::findControl(const QString& name) const
{
    const auto it = controlIndex_.constFind(name);
    return it == controlIndex_.cend() ? nullptr : &controls_[size_t(*it)];
}

QAction* MdiMain::menuAction(const QString& name) const
{
    const MenuControl* c = findControl(name);
    return c ? c->action : nullptr;
}

// Also nullptr for a plain item, since only menus and sub-menus have a popup.
QMenu* MdiMain::menu(const QString& name) const
{
    const MenuControl* c = findControl(name);
    return c ? c->menu : nullptr;
}

// In the order of the table, with separators, side bars and hidden entries included.
QStringList MdiMain::menuNames() const
{
    QStringList names;
    for (const MenuControl& c : controls_)
        names << c.name;
    return names;
}

// Looks at the entry's own flag only. An item can be reported visible here while the menu above it
// is hidden; menuUsable gives the combined answer.
bool MdiMain::menuVisible(const QString& name) const
{
    const MenuControl* c = findControl(name);
    return c && c->visible;
}

// Own flag only, as with menuVisible, and false for an unknown name. mnuExit_Click depends on
// that: it asks for mnuClose without regard to the state of the Masters menu.
bool MdiMain::menuEnabled(const QString& name) const
{
    const MenuControl* c = findControl(name);
    return c && c->enabled;
}

// Refreshes the whole tree, not just this entry, because a change to a menu also affects the
// enabled state of the items below it. An unknown name raises an error and changes nothing.
void MdiMain::setMenuVisible(const QString& name, bool visible)
{
    control(name).visible = visible;
    refreshMenuStates();
}

// Disabling a menu reaches the shortcuts of the items below it: with mnuTransaction disabled, the
// action of mnuQuickPayment is disabled too and F5 does nothing, though the item's own flag is
// still true.
void MdiMain::setMenuEnabled(const QString& name, bool enabled)
{
    control(name).enabled = enabled;
    refreshMenuStates();
}

QString MdiMain::menuCaption(const QString& name) const
{
    const MenuControl* c = findControl(name);
    return c ? c->caption : QString();
}

// The refresh is needed because visibility also depends on the caption: text that begins with
// "{SIDEBAR:" hides the entry, and replacing such text can show it again.
void MdiMain::setMenuCaption(const QString& name, const QString& caption)
{
    MenuControl& c = control(name);
    c.caption = caption;
    showCaption(c);
    refreshMenuStates();
}

// Returns the text from the table, not what Qt displays for the key.
QString MdiMain::menuShortcut(const QString& name) const
{
    const MenuControl* c = findControl(name);
    return c ? c->shortcut : QString();
}

// Adds the entry's own two flags to the test of the menus above it. For mnuPayment that means the
// item, mnuSep78232 and mnuTransaction must all be visible and enabled.
bool MdiMain::menuUsable(const QString& name) const
{
    const MenuControl* c = findControl(name);
    return c && c->visible && c->enabled && ancestorsUsable(*c);
}

// The state is tested at the moment of the choice and from the flags, so the command does not
// depend on the Qt action alone being up to date.
void MdiMain::chosen(const QString& name)
{
    if (menuUsable(name))
        menuCommand(name);
}

// Goes through all loaded instances and does nothing when the list is not open.
void MdiMain::unloadOrganisationList()
{
    for (forms::Form* f : forms::FormRegistry::instance().loadedForms(QStringLiteral("frmCompanyMaster")))
        f->Unload();
}

// Each entry named here is set outright, whatever its state was before, so the method serves both
// at start and after an organisation is closed. mnuDeleteCompany is not among them and keeps its
// flag; mnuClose_Click sets that one itself.
void MdiMain::SetMenusOrganisationClosed()
{
    setMenuEnabled(QStringLiteral("mnuShowHomeScreen"), false);
    setMenuVisible(QStringLiteral("mnuCompany"), true);
    for (const char* n : {"mnuCreateCompany", "mnuOpen"})
        setMenuEnabled(QString::fromLatin1(n), true);
    // With mnuClose disabled, mnuExit_Click no longer refuses to leave the program.
    for (const char* n : {"mnuCompanyInfo", "mnuClose", "mnuUser"})
        setMenuEnabled(QString::fromLatin1(n), false);
    // mnuClose_Click disables mnuRestore again after this method, so the item is enabled here only
    // when the state is entered in another way.
    for (const char* n : {"mnuBackup", "mnuRestore"})
        setMenuEnabled(QString::fromLatin1(n), true);
    for (const char* n : {"mnuOptions", "mnuFeature", "mnuVoucherNumbering"})
        setMenuEnabled(QString::fromLatin1(n), false);
    setMenuVisible(QStringLiteral("mnuUserProfile"), false);
    setMenuEnabled(QStringLiteral("mnuMapCompanyPath"), true);
    setMenuEnabled(QStringLiteral("mnuResetFinancialYear"), false);
    // mnuChangeFinancialYear is enabled but was hidden in buildMenus, so it still cannot be
    // chosen.
    for (const char* n : {"mnuChangeDatabasePath", "mnuChangeFinancialYear", "mnuExit"})
        setMenuEnabled(QString::fromLatin1(n), true);
    // Disabling these five menus is enough to stop the items below them, including shortcuts such
    // as Ctrl+A for mnuAccount; the items' own flags need no change. Only the Organisation menu is
    // left to work with.
    for (const char* n : {"mnuAdministration", "mnuTransaction", "mnuDisplay", "mnuUtilities", "mnuhelp"})
        setMenuEnabled(QString::fromLatin1(n), false);
    setWindowTitle(exeName());
    // Comes last, so the list opens over menus that are already in their new state.
    showOrganisationList();
}

// The user's position must be in the session before this is called, because it decides the rights
// below. Entries that depend on rights are set in both directions, since flags left by the
// previous user would otherwise carry over.
void MdiMain::SetMenusOrganisationOpen()
{
    setMenuEnabled(QStringLiteral("mnuShowHomeScreen"), true);
    // Hiding the Organisation menu makes all its items unusable at once, mnuOpen with its Ctrl+F1
    // included. The flags set on those items below still matter to code that asks menuEnabled.
    setMenuVisible(QStringLiteral("mnuCompany"), false);
    unloadOrganisationList();
    for (const char* n : {"mnuCreateCompany", "mnuOpen"})
        setMenuEnabled(QString::fromLatin1(n), false);
    // mnuClose sits in the Masters menu, so it can be chosen only once mnuAdministration is
    // enabled further down. Its flag also makes mnuExit_Click refuse to leave.
    for (const char* n : {"mnuCompanyInfo", "mnuClose"})
        setMenuEnabled(QString::fromLatin1(n), true);

    // A copy, so that all the rights below are asked for one and the same position.
    const QString position = session().CurrentUserPosition;
    // The rights are read from the open organisation's own database.
    OpenOrganisationDatabase();
    // Answers for one entry and one action of the current position. The references it captures are
    // valid because the lambda is used only within this method.
    auto refused = [&](const char* entry, const char* action) {
        return IsRefused(GetUserRight(position, QString::fromLatin1(entry), QString::fromLatin1(action)));
    };
    // True only when all five actions are refused; the first one that is not refused ends the
    // search. If "Purchase" allows nothing but "Print", the result is false and the purchase items
    // are shown.
    auto allRefused = [&](const char* entry) {
        for (const char* action : {"Add", "Modify", "Delete", "Print", "View"})
            if (!refused(entry, action))
                return false;
        return true;
    };

    // Not part of the fixed list above: a user without the right to view users keeps a visible but
    // disabled item.
    setMenuEnabled(QStringLiteral("mnuUser"), !refused("User", "View"));
    // Decided by the position's name alone, without asking for a right.
    setMenuVisible(QStringLiteral("mnuUserProfile"), position == kSuperUser);
    for (const char* n : {"mnuBackup", "mnuRestore"})
        setMenuEnabled(QString::fromLatin1(n), false);
    for (const char* n : {"mnuOptions", "mnuFeature", "mnuVoucherNumbering"})
        setMenuEnabled(QString::fromLatin1(n), true);
    setMenuEnabled(QStringLiteral("mnuMapCompanyPath"), false);
    setMenuEnabled(QStringLiteral("mnuResetFinancialYear"), true);
    // These belong to the menu hidden above, so they are out of reach already; the flags make
    // menuEnabled say the same.
    for (const char* n : {"mnuDeleteCompany", "mnuChangeDatabasePath", "mnuChangeFinancialYear", "mnuExit"})
        setMenuEnabled(QString::fromLatin1(n), false);
    setMenuEnabled(QStringLiteral("mnuAdministration"), true);
    setMenuEnabled(QStringLiteral("mnuTransaction"), true);
    // This menu is also hidden from the start, so either flag alone keeps its items unusable.
    setMenuEnabled(QStringLiteral("mnuUtilities"), false);
    setMenuEnabled(QStringLiteral("mnuhelp"), true);
    // Without this right the whole Display menu is disabled, and the items shown further down stay
    // unusable in spite of their own visible flags.
    setMenuEnabled(QStringLiteral("mnuDisplay"), !refused("Display Menu", "View"));
    for (const char* n : {"mnuDocumentTemplates", "mnuDocumentsIssueBook"})
        setMenuVisible(QString::fromLatin1(n), !refused("Documents", "View"));
    // The one right the positions window stores for the library.
    setMenuVisible(QStringLiteral("mnuLibrary"), !refused("Library", "View"));
    // Entry and book follow different tests. Someone with only "Add" on "Fees Receipt" sees the
    // entry item, because not everything is refused, but not the book, which needs "View".
    setMenuVisible(QStringLiteral("mnuFeesReceipt"), !allRefused("Fees Receipt"));
    setMenuVisible(QStringLiteral("mnuFeesReceiptBook"), !refused("Fees Receipt", "View"));

    // All three items depend on the one entry "Purchase", and a single allowed action is enough to
    // show them.
    for (const char* n : {"mnuStockPurchase", "mnuChargeHeads", "mnuItemSets"})
        setMenuVisible(QString::fromLatin1(n), !allRefused("Purchase"));

    // Three of these are sub-menus: mnuSep78232, mnuAccountBooks and mnuInterest. Hiding one also
    // makes the items below it unusable through ancestorsUsable, so mnuPayment or mnuAB(7) need
    // not be listed.
    static const char* const accountingItems[] = {
        "mnuSep78232", "mnuQuickPayment", "mnuQuickReceipt", "mnuBankEntry", "mnuBalanceSheet", "mnuProfitLoss",
        "mnuTradingAccount", "mnuTrialBalance", "mnuOutstandingAnalysis", "mnuDayBookViewer", "mnuDayBookDetailed",
        "mnuLogBook", "mnuLedger", "mnuGroupLedger", "mnuCashViewer", "mnuHandyCashBook", "mnuAccountBooks", "mnuInterest"};
    // Kept apart from the accounting items because the right to "Fees" can also show them.
    static const char* const masterItems[] = {"mnuAccount", "mnuAccountGroup", "mnuOpeningBalances"};
    // One allowed action on "Account Vouchers" shows both groups. They are set to true explicitly,
    // as an earlier login may have hidden them.
    if (!allRefused("Account Vouchers")) {
        for (const char* n : accountingItems)
            setMenuVisible(QString::fromLatin1(n), true);
        for (const char* n : masterItems)
            setMenuVisible(QString::fromLatin1(n), true);
        // "Fees" is not consulted in this case, since the master items are already shown.
        return;
    }
    for (const char* n : accountingItems)
        setMenuVisible(QString::fromLatin1(n), false);
    // Reached only when "Account Vouchers" is refused altogether. A user who may do no more than
    // "View" on "Fees" then gets mnuAccount, mnuAccountGroup and mnuOpeningBalances, while the
    // accounting items stay hidden; with "Fees" refused as well, both groups are hidden.
    const bool noFees = allRefused("Fees");
    for (const char* n : masterItems)
        setMenuVisible(QString::fromLatin1(n), !noFees);
}

} // namespace palvo
