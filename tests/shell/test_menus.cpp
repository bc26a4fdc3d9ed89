// The menu tree, its two states by the user's rights, shortcuts that follow
// the menus above them, closing the organisation and Exit.

#include "ShellFixture.h"

#include "support/PositionRights.h"
#include "controls/menus/DrawnMenus.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

namespace palvo::test::shell {
namespace {

// Checks the main window's menus as an organisation is opened, used by different positions and
// closed again. The tests write rights rows, call login to apply them and then ask about the items
// in three ways: menuVisible and menuEnabled give an item's own state, menuUsable also counts the
// menus above it, and menuAction gives the Qt action the user really sees. Items are run by
// choose, by their shortcut, or by menuCommand where the item itself is disabled. Tests on Menus
// start without an organisation; those on OpenState log in to one.
const QStringList kAccountingItems = {
    "mnuSep78232", "mnuQuickPayment", "mnuQuickReceipt", "mnuBankEntry", "mnuBalanceSheet", "mnuProfitLoss",
    "mnuTradingAccount", "mnuTrialBalance", "mnuOutstandingAnalysis", "mnuDayBookViewer", "mnuDayBookDetailed", "mnuLogBook",
    "mnuLedger", "mnuGroupLedger", "mnuCashViewer", "mnuHandyCashBook", "mnuAccountBooks", "mnuInterest"};
// Kept apart from the list above because these go by a stricter rule: they are hidden only when
// both "Account Vouchers" and "Fees" are refused, while the accounting items go as soon as the
// vouchers are.
const QStringList kAccountMasters = {"mnuAccount", "mnuAccountGroup", "mnuOpeningBalances"};

using Menus = ShellTest;

TEST_F(Menus, AtStartOnlyTheOrganisationMenuCanBeUsed)
{
    openMain();
    ASSERT_EQ(windows("frmCompanyMaster").size(), 1);   // the list comes up with the main window
    EXPECT_EQ(main->windowTitle(), executableName());
    // The two names must differ, otherwise the check above could not tell which of them the title
    // is made from.
    EXPECT_NE(executableName(), QCoreApplication::applicationName());

    // These menus stay in the bar but are greyed. The last check asks the Qt action as well, so
    // that the window's own record of the state and what is drawn cannot drift apart.
    for (const char* top : {"mnuAdministration", "mnuTransaction", "mnuDisplay", "mnuhelp"}) {
        EXPECT_TRUE(main->menuVisible(top)) << top;
        EXPECT_FALSE(main->menuEnabled(top)) << top;
        EXPECT_FALSE(main->menuAction(top)->isEnabled()) << top;
    }
    EXPECT_FALSE(main->menuAction("mnuUtilities")->isVisible());
    EXPECT_FALSE(main->menuAction("mnuChangeFinancialYear")->isVisible());
    EXPECT_TRUE(main->menuVisible("mnuOptions"));
    EXPECT_FALSE(main->menuUsable("mnuOptions"));
    for (const char* item : {"mnuCreateCompany", "mnuOpen", "mnuBackup", "mnuRestore", "mnuMapCompanyPath",
                             "mnuChangeSession", "mnuChangeDatabasePath", "mnuDeleteCompany", "mnuExit"})
        EXPECT_TRUE(main->menuUsable(item)) << item;
    // Items inside a disabled menu cannot be chosen, though their own state is untouched.
    EXPECT_TRUE(main->menuEnabled("mnuPledge"));
    EXPECT_FALSE(main->menuUsable("mnuPledge"));
    EXPECT_FALSE(main->menuUsable("mnuCalculator"));
    EXPECT_FALSE(main->menuUsable("mnuRemoveNull"));

    // Under the status bar's fixed panels; and no close box.
    QStringList panels;
    // The panels are labels placed in the status bar, so any further label put there would change
    // the count.
    for (QLabel* l : main->statusBar()->findChildren<QLabel*>())
        panels << l->text();
    EXPECT_EQ(panels.size(), 8);
    EXPECT_TRUE(panels.contains("Ctrl + Tab = Switch between windows"));
    EXPECT_FALSE(main->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(Menus, TheTreeKeepsItsCaptionsShortcutsAndArrayIndices)
{
    openMain();
    // The doubled ampersand is Qt's way of writing a plain one; a single one would be taken as the
    // mark of an access key. It therefore has to reach the action unchanged.
    EXPECT_EQ(main->menuCaption("mnuService"), QStringLiteral("Services && Activities"));
    EXPECT_EQ(main->menuAction("mnuService")->text(), QStringLiteral("Services && Activities"));
    // The caption keeps its "{IMG:7}" mark, while the action gets the text without it and an icon
    // in its place. Code that compares captions must expect the mark.
    EXPECT_EQ(main->menuCaption("mnuBackup"), QStringLiteral("{IMG:7}&Backup"));
    EXPECT_EQ(main->menuAction("mnuBackup")->text(), QStringLiteral("&Backup"));
    EXPECT_FALSE(main->menuAction("mnuBackup")->icon().isNull());
    EXPECT_TRUE(main->menuAction("mnuSep43")->isSeparator());
    EXPECT_TRUE(main->menuAction("mnuSep123213")->isSeparator());
    EXPECT_EQ(main->menuAction("mnuSep123213")->text(), QStringLiteral("Final Accounts"));
    // Here the two kinds of visibility differ: the item counts as visible in the menu tree, but
    // its action is hidden.
    EXPECT_FALSE(main->menuAction("mnuSBar4")->isVisible());   // side bars are not drawn as items
    EXPECT_TRUE(main->menuVisible("mnuSBar4"));

    const QList<std::pair<const char*, const char*>> shortcuts = {
        {"mnuOpen", "Ctrl+F1"},     {"mnuAccount", "Ctrl+A"},  {"mnuFamily", "Ctrl+F"},
        {"mnuPledge", "Ctrl+P"},    {"mnuGiving", "Ctrl+G"},   {"mnuPayment", "Ctrl+F5"},
        {"mnuReceipt", "Ctrl+F6"},  {"mnuJournal", "Ctrl+F7"}, {"mnuQuickPayment", "F5"},
        {"mnuQuickReceipt", "F6"},  {"mnuBankEntry", "Ctrl+N"}, {"mnuOutstandingAnalysis", "Ctrl+Y"},
        {"mnuDayBookViewer", "Ctrl+D"}, {"mnuPeriod", "F7"},   {"mnuReminders", "F8"},
        {"mnuScheduler", "Ctrl+F8"}, {"mnuCalculator", "F11"}};
    // The shortcuts are counted over the whole tree first, so an item that has gained a key
    // without being in the table fails the test; going through the table alone would miss it.
    int withShortcut = 0;
    for (const QString& name : main->menuNames())
        withShortcut += !main->menuShortcut(name).isEmpty();
    EXPECT_EQ(withShortcut, shortcuts.size());
    for (const auto& [name, keys] : shortcuts)
        EXPECT_EQ(main->menuAction(name)->shortcut(), QKeySequence(QString::fromLatin1(keys))) << name;

    QList<int> abIndices;
    // Takes the index out of the name: "mnuAB(12)" without its first six characters is "12)", and
    // without the last one "12".
    for (const QString& name : main->menuNames())
        if (name.startsWith("mnuAB("))
            abIndices << name.mid(6).chopped(1).toInt();
    // The indices have gaps, at 3 and 4 and from 14 to 16. They are part of the item names by
    // which commands are run, so they must not be renumbered to close up.
    EXPECT_EQ(abIndices, (QList<int>{0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 18}));
    // The menu bar, in order.
    QStringList bar;
    // The actions of the bar include hidden ones, which is why "&Utilities" is in the list
    // although it is not shown.
    for (QAction* a : main->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&Organisation", "M&asters", "En&tries", "&Display", "&Utilities", "&Help"}));
}

using OpenState = OrganisationOpen;

// Each case writes its rights rows, logs in and compares five results. An entry counts as refused
// only when its five flags are all "N": with the vouchers at N, N, N, N, Y the accounting items
// stay, and an empty fifth flag keeps them too. The Display menu and the User item go by the last
// flag alone, and a lower-case "n" does not refuse.
TEST_F(OpenState, MenusFollowThePositionsRights)
{
    struct Case {
        const char* what;
        QString position;
        // A case without rows leaves the table empty, which gives a super user everything and any
        // other position in the table nothing.
        QList<std::pair<QString, QStringList>> rows;   // entry, Add Modify Delete Print View
        bool displayEnabled, userEnabled, userProfile, accounting, accountMasters;
    };
    const QStringList allN{"N", "N", "N", "N", "N"};
    const QList<Case> cases = {
        {"super user without rows", "SUPER USER", {}, true, true, true, true, true},
        // A position without rights rows (deleted since its user logged in)
        // is given none; "Super User" is not the built-in position.
        {"no rows at all", "CLERK", {}, false, false, false, false, false},
        {"position name differs in case", "Super User", {}, false, false, false, false, false},
        {"display locked", "CLERK", {{"Display Menu", {"", "", "", "", "N"}}}, false, true, false, true, true},
        {"lower-case n allows", "CLERK", {{"Display Menu", {"", "", "", "", "n"}}}, true, true, false, true, true},
        {"users not viewable", "CLERK", {{"User", {"Y", "Y", "Y", "Y", "N"}}}, true, false, false, true, true},
        {"four of five refused", "CLERK", {{"Account Vouchers", {"N", "N", "N", "N", "Y"}}}, true, true, false, true, true},
        {"fifth empty", "CLERK", {{"Account Vouchers", {"N", "N", "N", "N", "<null>"}}}, true, true, false, true, true},
        {"all vouchers refused", "CLERK", {{"Account Vouchers", allN}, {"Fees", {"N", "N", "Y", "N", "N"}}},
         true, true, false, false, true},
        {"vouchers and fees refused", "CLERK", {{"Account Vouchers", allN}, {"Fees", allN}}, true, true, false, false, false},
    };
    openMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows of the case before would otherwise still count, as several cases use the same
        // position.
        db().Execute("Delete From UserProfile");
        for (const auto& [entry, flags] : c.rows)
            rights(c.position, entry, flags);
        login(c.position);

        EXPECT_FALSE(main->menuAction("mnuCompany")->isVisible());
        EXPECT_TRUE(windows("frmCompanyMaster").isEmpty());
        for (const char* top : {"mnuAdministration", "mnuTransaction", "mnuhelp"})
            EXPECT_TRUE(main->menuUsable(top)) << top;
        EXPECT_EQ(main->menuEnabled("mnuDisplay"), c.displayEnabled);
        EXPECT_EQ(main->menuEnabled("mnuUser"), c.userEnabled);
        EXPECT_EQ(main->menuVisible("mnuUserProfile"), c.userProfile);
        for (const QString& item : kAccountingItems)
            EXPECT_EQ(main->menuVisible(item), c.accounting) << item.toStdString();
        for (const QString& item : kAccountMasters)
            EXPECT_EQ(main->menuVisible(item), c.accountMasters) << item.toStdString();
        EXPECT_FALSE(main->menuAction("mnuUtilities")->isVisible());
        EXPECT_FALSE(main->menuEnabled("mnuUtilities"));
        for (const char* help : {"mnuBillFormatDesigner", "mnuReportBuilderTool", "mnuCalculator", "mnuHelpConversion",
                                 "mnuResetFinancialYear", "mnuRemoveNull", "mnuOptions"})
            EXPECT_TRUE(main->menuUsable(help)) << help;
        // With an organisation open these two are off for every position in the table, the super
        // user included.
        EXPECT_FALSE(main->menuEnabled("mnuExit"));
        EXPECT_FALSE(main->menuEnabled("mnuDeleteCompany"));
        // Back to the closed state for the next position.
        main->SetMenusOrganisationClosed();
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The stubs let the windows be counted: a key that wrongly gets through would open one. The same
// Ctrl+F5 is tried without an organisation, with refused rights and as a super user, and only the
// last may open the payment window.
TEST_F(OpenState, ShortcutsWorkOnlyWhileEveryMenuAboveIsUsable)
{
    for (const char* name : {"frmPayment", "frmOutstanding", "frmDayBookTotal", "frmAccountBook", "frmPosition"})
        stub(name);
    openMain();
    QTest::keyClick(main, Qt::Key_F5, Qt::ControlModifier);   // no organisation: Entries disabled
    settle();
    EXPECT_TRUE(windows("frmPayment").isEmpty());

    rights("CLERK", "Account Vouchers", {"N", "N", "N", "N", "N"});
    rights("CLERK", "Display Menu", {"", "", "", "", "N"});
    login("CLERK");
    // Ctrl+Y and Ctrl+D belong to items that the refused vouchers hide, so a hidden item must not
    // answer to its key either.
    for (auto [key, form] : {std::pair{Qt::Key_F5, "frmPayment"}, std::pair{Qt::Key_Y, "frmOutstanding"},
                             std::pair{Qt::Key_D, "frmDayBookTotal"}}) {
        QTest::keyClick(main, key, Qt::ControlModifier);
        settle();
        EXPECT_TRUE(windows(form).isEmpty()) << form;
    }

    // The organisation is closed and its database opened again before the second login, so the
    // menus are set afresh from rights that no longer include the refused rows.
    main->menuCommand("mnuClose");
    OpenOrganisationDatabase();
    db().Execute("Delete From UserProfile");
    login("SUPER USER");
    QTest::keyClick(main, Qt::Key_F5, Qt::ControlModifier);
    settle();
    ASSERT_EQ(windows("frmPayment").size(), 1);
    EXPECT_EQ(windows("frmPayment")[0]->headerText(), QStringLiteral("PAYMENT"));

    // The menu's key wins over a text box's own Ctrl+A.
    main->menuCommand("mnuUserProfile");
    settle();
    // A line edit takes Ctrl+A for "select all" by itself. With the focus in it, the key must
    // still reach the Accounts item and open its window.
    auto* box = new QLineEdit(windows("frmPosition").value(0));
    box->show();
    focus(box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    settle();
    EXPECT_EQ(windows("frmAccountBook").size(), 1);
}

// A login has to show the allowed items as well as hide the refused ones. If it only hid, the
// accountant would be left without the items hidden for the clerk before him, because closing the
// organisation does not bring them back.
TEST_F(OpenState, AnotherUserSeesTheItemsTheFirstOneHadHidden)
{
    rights("CLERK", "Account Vouchers", {"N", "N", "N", "N", "N"});
    rights("CLERK", "Fees", {"N", "N", "N", "N", "N"});
    openMain();
    login("CLERK");
    EXPECT_FALSE(main->menuVisible("mnuBankEntry"));
    EXPECT_FALSE(main->menuVisible("mnuAccount"));

    main->menuCommand("mnuClose");
    settle();
    // Hidden items stay hidden behind the disabled menus until the next login.
    EXPECT_FALSE(main->menuVisible("mnuBankEntry"));
    OpenOrganisationDatabase();
    // The new position needs rows of its own: one without any is given no rights, and its items
    // would stay hidden for that reason.
    holdRights(db(), QStringLiteral("ACCOUNTANT"));
    login("ACCOUNTANT");
    for (const QString& item : kAccountingItems + kAccountMasters)
        EXPECT_TRUE(main->menuVisible(item)) << item.toStdString();
}

TEST_F(OpenState, CloseOrganisationClosesTheTaskWindowsAndReturnsToTheList)
{
    stub("frmLedger2");
    stub("frmPledge");
    openMain();
    login("SUPER USER");
    choose("mnuLedger");
    choose("mnuPledge");
    ASSERT_EQ(windows("frmLedger2").size(), 1);

    // A window whose entry the user will not give up keeps the organisation open.
    windows("frmPledge")[0]->refuseToClose = true;
    choose("mnuClose");
    EXPECT_TRUE(main->menuEnabled("mnuClose"));
    EXPECT_TRUE(connections().OrganisationDatabase);
    EXPECT_EQ(windows("frmLedger2").size(), 1);

    windows("frmPledge")[0]->refuseToClose = false;
    choose("mnuClose");
    EXPECT_TRUE(windows("frmLedger2").isEmpty());
    EXPECT_TRUE(windows("frmPledge").isEmpty());
    EXPECT_EQ(windows("frmCompanyMaster").size(), 1);
    EXPECT_EQ(main->windowTitle(), executableName());
    EXPECT_TRUE(main->menuAction("mnuCompany")->isVisible());
    EXPECT_FALSE(main->menuEnabled("mnuClose"));
    // Straight after closing, Restore is disabled. The call further down, for a cancelled login,
    // enables it again, so the two ways into the closed state are not the same.
    EXPECT_FALSE(main->menuEnabled("mnuRestore"));
    EXPECT_FALSE(main->menuEnabled("mnuDeleteCompany"));
    EXPECT_FALSE(main->menuEnabled("mnuShowHomeScreen"));
    EXPECT_FALSE(connections().OrganisationDatabase);
    EXPECT_TRUE(session().CurrentUserPosition.isEmpty());   // nobody logged in
    // The next open opens the file again.
    OpenOrganisationDatabase();
    EXPECT_TRUE(connections().OrganisationDatabase);

    // A cancelled login enables Restore again, never Delete Organisation.
    SetMenusOrganisationClosed();
    EXPECT_TRUE(main->menuEnabled("mnuRestore"));
    EXPECT_FALSE(main->menuEnabled("mnuDeleteCompany"));
    choose("mnuOpen");
    EXPECT_FALSE(main->menuEnabled("mnuDeleteCompany"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(OpenState, ExitIsRefusedWhileAnOrganisationIsOpen)
{
    stub("frmTrial");
    openMain();
    login("SUPER USER");
    EXPECT_FALSE(main->menuUsable("mnuExit"));
    // The item is disabled, but menuCommand runs the command without asking that. The command has
    // its own check for an open organisation and answers with this box.
    boxes.answer(QStringLiteral("First Close the Company"), vb::vbOK);
    main->menuCommand("mnuExit");   // reached only by calling it
    ASSERT_EQ(boxes.messages(), QStringList{"First Close the Company"});
    EXPECT_EQ(boxes.last().icon(), vb::vbCritical);
    EXPECT_TRUE(main->isVisible());

    choose("mnuTrialBalance");
    choose("mnuClose");
    // Exit may destroy the main window, so the check after it goes through a guarded pointer and
    // accepts either a destroyed window or a hidden one.
    QPointer<MdiMain> watched = main;
    choose("mnuExit");
    settle();
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_TRUE(windows("frmTrial").isEmpty());
    EXPECT_TRUE(windows("frmCompanyMaster").isEmpty());
}

// The window manager's close (Alt+F4, a close button the title bar may
// still draw) is the Exit command.
TEST_F(OpenState, AWindowManagerCloseIsExit)
{
    stub("frmTrial");
    openMain();
    login("SUPER USER");
    choose("mnuTrialBalance");
    boxes.answer(QStringLiteral("First Close the Company"), vb::vbOK);
    // close() returns false when the window refuses, and the refusal shows the same box as the
    // Exit command. The open task window must survive it.
    EXPECT_FALSE(main->close());
    EXPECT_EQ(boxes.messages(), QStringList{"First Close the Company"});
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(windows("frmTrial").size(), 1);

    choose("mnuClose");
    EXPECT_TRUE(main->close());
    settle();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(windows("frmTrial").isEmpty());
    // Still the one box from the refused attempt: closing without an organisation asks nothing.
    EXPECT_EQ(boxes.boxes().size(), 1);
}

} // namespace
} // namespace palvo::test::shell

namespace palvo::test::shell {
namespace {

TEST_F(OpenState, TheMainWindowWithAnOrganisationOpen)
{
    registerShellForms();
    registered << QStringList{"frmPosition", "frmLogin", "frmUsers", "frmSuperUser", "frmHome1"};
    stub("frmGiving", "GIVING");
    stub("frmPaymentRegister");
    db().Execute("Insert Into Position (PositionID, PositionName) Values (1, 'Treasurer')");
    db().Execute("Insert Into Position (PositionID, PositionName) Values (2, 'Clerk')");
    openMain(1280, 760);
    login("SUPER USER");
    // Chosen twice to get two windows: the item opens another copy each time, so "GIVING" appears
    // on two tabs in the list below.
    choose("mnuGiving");
    choose("mnuGiving");
    choose("mnuAB(7)");
    choose("mnuUserProfile");
    QStringList captions;
    for (WindowTab* t : main->cmdOpenForms())
        if (t->isVisible())
            captions << t->Caption();
    EXPECT_EQ(captions, (QStringList{"GIVING", "GIVING", "PAYMENT REGISTER", "USER POSITION ENTRY FORM"}));
    EXPECT_EQ(main->windowTitle(), executableName() + QStringLiteral(" [Company Name: St Mark, Pune]"));
    // Only checks that a picture was made; what is on it is not compared.
    EXPECT_FALSE(grabToPng(main, "shell-main-organisation-open").isEmpty());

    // The Display menu as it drops down.
    QMenu* display = main->menu("mnuDisplay");
    // popup() returns at once and leaves the menu open, so it can be drawn to a file; exec() would
    // wait here for a choice.
    display->popup(main->mapToGlobal(QPoint(200, 30)));
    settle();
    EXPECT_FALSE(grabToPng(display, "shell-menu-display").isEmpty());
    display->hide();
}

TEST_F(Menus, TheMainWindowsPopupsAreDrawnWithTheirSideBars)
{
    openMain();
    auto* help = qobject_cast<controls::DrawnPopupMenu*>(main->menu("mnuhelp"));
    ASSERT_NE(help, nullptr);
    controls::DrawnMenuRecord* record = controls::menuRecordOf(main);
    ASSERT_NE(record, nullptr);
    // The popups of one main window share a single record, which the Organisation menu is checked
    // for as well further down.
    EXPECT_EQ(help->record(), record);
    EXPECT_EQ(record->TotalIcons(), 61);
    // Opening the popup prepares it: the "Help" side bar is 32 pixels wide.
    help->PreparePopupMenu();
    QAction* calculator = main->menuAction("mnuCalculator");
    // Makes the calculator item the current one of the shared record. The panel information and
    // item() read after it are about that item until another is set.
    ASSERT_TRUE(record->SetMenuID(quintptr(calculator), quintptr(help), false, false));
    QString text;
    const QVector<long> panel = record->GetPanelInformation(&text);
    EXPECT_EQ(panel[4], 32);
    EXPECT_EQ(text, QStringLiteral("Help"));
    EXPECT_EQ(record->item().Icon, 8);

    auto* company = qobject_cast<controls::DrawnPopupMenu*>(main->menu("mnuCompany"));
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->record(), record);
    company->popup(main->mapToGlobal(QPoint(0, 20)));
    settle();
    // Makes Backup the highlighted item, so the picture shows the menu with a selection.
    company->setActiveAction(main->menuAction("mnuBackup"));
    settle();
    EXPECT_FALSE(grabToPng(company, QStringLiteral("main-menu-organisation")).isEmpty());
    company->hide();
}

} // namespace
} // namespace palvo::test::shell
