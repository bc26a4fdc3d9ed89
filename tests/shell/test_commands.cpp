// The menu commands: each opens its window by form name, new or shared, with
// its kind written first; the outside programs; items without a window.

#include "ShellFixture.h"

#include "platform/sys/sys.h"

#include <QFileInfo>
#include <QTest>

namespace palvo::test::shell {
namespace {

// Drives the main window's menu commands and checks which windows, header texts, message boxes and
// outside programs come of them. The fixture puts stub windows behind the form names, so a test
// reads windows(name) to learn how many were opened and what they were told. Tests open the main
// window and log in before choosing from a menu, and queue the answer to an expected box before
// the command that shows it. Outside programs are scripts planted in the program folder,
// recognised by the marker file they leave.
const QString kObjectRequired = QStringLiteral("Info No. : 424\r\rObject required");

class Commands : public OrganisationOpen {
protected:
    void SetUp() override
    {
        OrganisationOpen::SetUp();
        // frmGiving has to stay out of this list: AWindowNotBuiltYetIsNamedAsNotAvailable relies
        // on that form not being there.
        for (const char* name : {"frmPledge", "frmTrial", "frmPayment", "frmQuickPayment", "frmBankEntry",
                                 "frmPaymentRegister", "frmLedgerContinous", "frmSimpleInterest",
                                 "frmIntrestCalculationOnBalance", "frmIntrestCalculation",
                                 "frmIntrestCalculationRef", "frmAccountBook"})
            stub(name);
    }

    // An executable script in the program folder that leaves `marker` when run.
    QString script(const QString& name, const QString& marker)
    {
        const QString path = programFolder.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The marker goes in with its full path, so the script works from whatever directory it is
        // started in; the quotes keep a path with spaces in one piece.
        f.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(programFolder.file(marker)).toUtf8());
        // Closed before anyone runs it: the text is then on disk, and Linux refuses to execute a
        // file still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    bool started(const QString& marker)
    {
        // The program runs in a process of its own, so its marker may appear after the command has
        // returned. The wait ends as soon as the file is there and gives up after five seconds.
        return QTest::qWaitFor([&] { return QFileInfo::exists(programFolder.file(marker)); }, 5000);
    }
};

TEST_F(Commands, NewWindowsEachTimeAndTheSharedOneBroughtForward)
{
    openMain();
    login("SUPER USER");
    for (int i = 0; i < 3; ++i)
        choose("mnuPledge");
    EXPECT_EQ(windows("frmPledge").size(), 3);
    choose("mnuTrialBalance");
    // A fourth pledge window takes the front, so that the next command has to bring the trial
    // balance back from behind it.
    choose("mnuPledge");
    choose("mnuTrialBalance");
    ASSERT_EQ(windows("frmTrial").size(), 1);
    EXPECT_EQ(main->activeForm(), windows("frmTrial")[0]);
    EXPECT_EQ(windows("frmTrial")[0]->activations, 2);
    // Tabs count from 0: three pledges at 0 to 2, the trial balance at 3, the fourth pledge at 4.
    // Nothing at 5 shows that the second mnuTrialBalance added no tab.
    EXPECT_EQ(main->tabWindow(3), windows("frmTrial")[0]);   // one tab each, in load order
    EXPECT_FALSE(main->tabWindow(5));
}

TEST_F(Commands, TheOneVoucherWindowTakesItsKindFromTheHeaderSetFirst)
{
    openMain();
    login("SUPER USER");
    choose("mnuCreditNote");
    ASSERT_EQ(windows("frmPayment").size(), 1);
    StubWindow* voucher = windows("frmPayment")[0];
    // Recorded at the first activation, so a header set only after the window was shown would fail
    // here.
    EXPECT_EQ(voucher->headerAtFirstActivation, QStringLiteral("CREDIT NOTE"));
    EXPECT_EQ(main->cmdOpenForms()[0]->Caption(), QStringLiteral("CREDIT NOTE"));

    choose("mnuReceipt");
    // Comparing the pointer as well as the count rules out a window closed and replaced by a new
    // one.
    EXPECT_EQ(windows("frmPayment"), QList<StubWindow*>{voucher});
    EXPECT_EQ(voucher->headerText(), QStringLiteral("RECEIPT"));
    EXPECT_EQ(main->cmdOpenForms()[0]->Caption(), QStringLiteral("RECEIPT"));
    choose("mnuJournal");
    EXPECT_EQ(voucher->headerText(), QStringLiteral("JOURNAL"));
}

TEST_F(Commands, QuickEntriesAndBankEntryAreToldWhatToStartBeforeTheyExist)
{
    openMain();
    login("SUPER USER");
    QStringList seen;
    // Runs while the window is being created and notes the shared state at that moment as
    // name:type:flag. A command that set its state afterwards would leave a different line.
    onCreate = [&](const QString& name) {
        seen << name + QLatin1Char(':') + session().MenuEntryType + QLatin1Char(':')
                    + QString::number(voucherHandOff().VoucherOpenedForModify);
    };
    // Raised again before each of the three commands, so the 0 recorded at creation proves that
    // the command itself cleared it.
    voucherHandOff().VoucherOpenedForModify = 1;
    choose("mnuQuickPayment");
    voucherHandOff().VoucherOpenedForModify = 1;
    choose("mnuQuickReceipt");
    voucherHandOff().VoucherOpenedForModify = 1;
    choose("mnuBankEntry");
    // mnuBankEntry does not touch MenuEntryType, so the third line still carries "Quick Receipt"
    // from the command before it.
    EXPECT_EQ(seen, (QStringList{"frmQuickPayment:Quick Payment:0", "frmQuickPayment:Quick Receipt:0",
                                 "frmBankEntry:Quick Receipt:0"}));
    const QList<StubWindow*> quick = windows("frmQuickPayment");
    ASSERT_EQ(quick.size(), 2);
    EXPECT_EQ(quick[0]->headerText(), QStringLiteral("QUICK PAYMENT"));
    EXPECT_EQ(quick[1]->headerText(), QStringLiteral("QUICK RECEIPT"));
}

TEST_F(Commands, AccountBooksAndInterestItemsByIndex)
{
    openMain();
    login("SUPER USER");
    choose("mnuAB(7)");
    choose("mnuAB(9)");
    main->mnuAB_Click(14);
    QStringList headers;
    for (StubWindow* w : windows("frmPaymentRegister"))
        headers << w->headerText();
    EXPECT_EQ(headers, (QStringList{"PAYMENT REGISTER", "JOURNAL REGISTER", "COMBINED PAYMENT REGISTER"}));
    choose("mnuAB(17)");
    choose("mnuAB(17)");
    EXPECT_EQ(windows("frmLedgerContinous").size(), 1);
    // Indexes without a command, including one far out of range, must pass quietly; the count of
    // registers stays at the three opened above.
    for (int nothing : {0, 3, 6, 13, 16, 18, 99})
        main->mnuAB_Click(nothing);
    EXPECT_EQ(windows("frmPaymentRegister").size(), 3);

    boxes.answer(kObjectRequired, vb::vbOK);
    choose("mnuAB(5)");   // the depreciation chart has no window
    EXPECT_EQ(boxes.last().title, QStringLiteral("Info No. : 424"));

    // Chosen twice in a row, so two windows per form show that these items open a new one every
    // time, unlike mnuAB(17) above.
    for (int i = 1; i <= 4; ++i) {
        choose(QStringLiteral("mnuInt(%1)").arg(i));
        choose(QStringLiteral("mnuInt(%1)").arg(i));
    }
    for (const char* form : {"frmSimpleInterest", "frmIntrestCalculationOnBalance", "frmIntrestCalculation",
                             "frmIntrestCalculationRef"})
        EXPECT_EQ(windows(form).size(), 2) << form;

    choose("mnuAccount");
    choose("mnuAccount");
    ASSERT_EQ(windows("frmAccountBook").size(), 2);
    EXPECT_EQ(windows("frmAccountBook")[1]->headerText(), QStringLiteral("LIST OF ACCOUNTS"));
}

TEST_F(Commands, AWindowNotBuiltYetIsNamedAsNotAvailable)
{
    openMain();
    login("SUPER USER");
    boxes.answer(QStringLiteral("frmGiving is not available."), vb::vbOK);
    choose("mnuGiving");
    EXPECT_EQ(boxes.messages(), QStringList{"frmGiving is not available."});

    // The commands of the hidden Utilities menu, called directly.
    boxes.answer(kObjectRequired, vb::vbOK);
    main->menuCommand("mnuScheduler");
    boxes.answer(kObjectRequired, vb::vbOK);
    main->menuCommand("mnuShowHomeScreen");
    EXPECT_EQ(main->menuCaption("mnuShowHomeScreen"), QStringLiteral("Show &Home Screen"));
    main->menuCommand("mnuReminders");   // no command at all
    // One box each from mnuGiving, mnuScheduler and mnuShowHomeScreen; mnuReminders adds none.
    EXPECT_EQ(boxes.boxes().size(), 3);
}

TEST_F(Commands, TheCalculatorAndTheDesignerStartFromTheProgramFolder)
{
    script("designer", "designer-ran");
    sys::SetSetting("BillFormatDesignerFile", "designer");
    openMain();
    // calc.exe does not exist yet, so a press that got through would bring up the "File not found"
    // box and spoil the count of one at the end.
    QTest::keyClick(main, Qt::Key_F11);   // no organisation: the Help menu is disabled
    settle();
    login("SUPER USER");
    EXPECT_EQ(main->menuCaption("mnuBillFormatDesigner"), QStringLiteral("designer"));
    choose("mnuBillFormatDesigner");
    EXPECT_TRUE(started("designer-ran"));

    script("calc.exe", "calc-ran");
    QTest::keyClick(main, Qt::Key_F11);
    settle();
    EXPECT_TRUE(started("calc-ran"));

    // Missing from the program folder: the error box, and no program of that
    // name found elsewhere on the path is run instead.
    QFile::remove(programFolder.file("calc.exe"));
    QDir().mkpath(programFolder.file("bin"));
    script("bin/calc.exe", "path-calc-ran");
    const QByteArray path = qgetenv("PATH");
    // Put in front of the old path, so a lookup by bare name would find this script first.
    qputenv("PATH", programFolder.file("bin").toLocal8Bit() + ':' + path);
    boxes.answer(QStringLiteral("Info No. : 53\r\rFile not found"), vb::vbOK);
    QTest::keyClick(main, Qt::Key_F11);
    settle();
    // The environment belongs to the whole process, so the old path goes back before the checks.
    qputenv("PATH", path);
    EXPECT_EQ(boxes.boxes().size(), 1);
    // Passes by running out of time, so it costs the full 300 ms on every good run.
    EXPECT_FALSE(QTest::qWaitFor([&] { return QFileInfo::exists(programFolder.file("path-calc-ran")); }, 300));
    sys::SetSetting("BillFormatDesignerFile", "BillFormatDesigner");
}

} // namespace
} // namespace palvo::test::shell
