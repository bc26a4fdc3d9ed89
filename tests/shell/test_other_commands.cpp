// The main window's commands that no menu item reaches.

#include "ShellFixture.h"

#include "controls/navpane/ZodEdadoru.h"
#include "platform/sys/sys.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>

namespace palvo::test::shell {
namespace {

// Runs main-window commands by name, through otherCommand() and NavigationPane_ItemSelected(), and
// checks which windows open, what is refused and what shared state is left behind. The fixture
// opens an organisation, passes seven window names to stub() and logs in as SUPER USER. Expected
// message boxes are queued with boxes.answer() ahead of the command that raises them, so a step's
// answer must come before the step.
const QString kObjectRequired = QStringLiteral("Info No. : 424\r\rObject required");

class OtherCommands : public OrganisationOpen {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp(), so the organisation is opened only because it
        // is called here.
        OrganisationOpen::SetUp();
        for (const char* name : {"frmLibrary", "frmLogBook", "frmPaymentRegister", "frmRemoveNull", "frmDayBookTotal",
                                 "frmSimpleInterest", "frmAccountBook"})
            stub(name);
        openMain();
        login("SUPER USER");
    }
};

TEST_F(OtherCommands, OpenersOfWindowsWithNoMenuItem)
{
    // Each command is given twice to tell the two policies apart: Library opens a new window per
    // call and ends with two, while LogBook reuses its window and ends with one.
    main->otherCommand("Library");
    main->otherCommand("Library");
    main->otherCommand("LogBook");
    main->otherCommand("LogBook");
    settle();
    EXPECT_EQ(windows("frmLibrary").size(), 2);
    EXPECT_EQ(windows("frmLogBook").size(), 1);

    // The register commands share one register window and change its kind.
    main->otherCommand("PaymentRegister");
    main->otherCommand("ReceiptRegister");
    settle();
    // ASSERT rather than EXPECT, because the next lines index element 0 and an empty list must
    // stop the test here.
    ASSERT_EQ(windows("frmPaymentRegister").size(), 1);
    EXPECT_EQ(windows("frmPaymentRegister")[0]->headerText(), QStringLiteral("RECEIPT REGISTER"));
    EXPECT_EQ(main->activeForm(), windows("frmPaymentRegister")[0]);

    // The navigation pane's keys, exactly as written.
    main->NavigationPane_ItemSelected("Payment Book");
    // Neither of these keys adds a window or raises a box: the count below stays at two, the
    // register from before plus the one "Payment Book" opened.
    main->NavigationPane_ItemSelected("payment");
    main->NavigationPane_ItemSelected("Sale");
    settle();
    ASSERT_EQ(windows("frmPaymentRegister").size(), 2);
    // The quick register is a second window; it does not take over the one that shows RECEIPT
    // REGISTER.
    EXPECT_EQ(windows("frmPaymentRegister")[1]->headerText(), QStringLiteral("QUICK PAYMENT REGISTER"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(OtherCommands, TheNavigationPaneRunsOnlyWhatTheUsersMenusOffer)
{
    // A position refused every voucher right: the accounting items are
    // hidden, the account masters stay.
    rights("CLERK", "Account Vouchers", {"N", "N", "N", "N", "N"});
    login("CLERK");
    // Both preconditions must hold, or the checks below would prove nothing: one item has to be
    // hidden and one still usable for the same user.
    ASSERT_FALSE(main->menuUsable("mnuDayBookViewer"));
    ASSERT_TRUE(main->menuUsable("mnuAccount"));
    for (const char* key : {"Day Book", "Payment Book", "Log Book", "Simple Interest", "Cash Book"})
        main->NavigationPane_ItemSelected(key);
    settle();
    // Five refused keys leave no form loaded and raise no message. The main window is open at this
    // point, so it is not counted among the loaded forms.
    EXPECT_TRUE(forms::loadedForms().isEmpty());
    main->NavigationPane_ItemSelected("Account");
    settle();
    EXPECT_EQ(windows("frmAccountBook").size(), 1);

    // The same keys for a user who has the items.
    login("SUPER USER");
    // Given twice on purpose; the count of one below shows that the second call reuses the window.
    main->NavigationPane_ItemSelected("Day Book");
    main->NavigationPane_ItemSelected("Day Book");
    main->NavigationPane_ItemSelected("Log Book");
    main->NavigationPane_ItemSelected("Simple Interest");
    main->NavigationPane_ItemSelected("Payment Book");
    settle();
    EXPECT_EQ(windows("frmDayBookTotal").size(), 1);
    EXPECT_EQ(windows("frmLogBook").size(), 1);
    EXPECT_EQ(windows("frmSimpleInterest").size(), 1);
    ASSERT_EQ(windows("frmPaymentRegister").size(), 1);
    EXPECT_EQ(windows("frmPaymentRegister")[0]->headerText(), QStringLiteral("QUICK PAYMENT REGISTER"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(OtherCommands, CommandsForAbsentWindowsKeepWhatTheyStoredAndFail)
{
    // The command stores its selection before it fails with error 424, so the stored voucher type
    // can be checked although no window opens.
    boxes.answer(kObjectRequired, vb::vbOK);
    main->otherCommand("SaleRegister");
    EXPECT_EQ(registerSelection().RegisterVoucherType, QStringLiteral("Sale"));

    boxes.answer(kObjectRequired, vb::vbOK);
    main->otherCommand("CashPurchaseRegister");
    EXPECT_EQ(registerSelection().RegisterVoucherType, QStringLiteral("Purchase"));
    EXPECT_EQ(registerSelection().RegisterPaymentMode, QStringLiteral("Cash"));

    // Set to 1 first so that the 0 read afterwards proves the command cleared it, rather than
    // finding it clear already.
    voucherHandOff().VoucherOpenedForModify = 1;
    boxes.answer(kObjectRequired, vb::vbOK);
    main->otherCommand("PurchaseEntry");
    EXPECT_EQ(voucherHandOff().VoucherOpenedForModify, 0);
    EXPECT_EQ(session().MenuEntryType, QStringLiteral("Purchase"));

    voucherHandOff().VoucherOpenedForModify = 1;
    boxes.answer(kObjectRequired, vb::vbOK);
    main->otherCommand("EntryWindowBySetting");   // reads Options first
    EXPECT_EQ(voucherHandOff().VoucherOpenedForModify, 0);

    main->otherCommand("ItemArrayOfTen", 2);   // not one of its items: nothing
    boxes.answer(kObjectRequired, vb::vbOK);
    main->otherCommand("ItemArrayOfTen", 14);
    // One 424 for each failing command: SaleRegister, CashPurchaseRegister, PurchaseEntry,
    // EntryWindowBySetting and ItemArrayOfTen with 14. Index 2 added none, or there would be six.
    EXPECT_EQ(infoNumbers(), QStringList(5, QStringLiteral("424")));
    EXPECT_EQ(forms::loadedForms().size(), 0);
}

TEST_F(OtherCommands, MailToSupportThenTheMaintenanceWindow)
{
    sys::SetSetting("SupportEmailAddress", "help@example.org");
    QList<QUrl> asked;
    bool works = false;
    // Both locals are captured by reference, so the test can turn a refused address into an
    // accepted one by changing works between the two calls.
    MdiMain::setUrlOpener([&](const QUrl& url) {
        asked << url;
        return works;
    });
    boxes.answer(QStringLiteral("Info No. : 53\r\rFile not found"), vb::vbOK);
    main->otherCommand("MailToSupport");
    // The maintenance window follows only a mail address that could be opened; the failure ends
    // the command before it.
    EXPECT_TRUE(windows("frmRemoveNull").isEmpty());

    works = true;
    main->otherCommand("MailToSupport");
    settle();
    EXPECT_EQ(windows("frmRemoveNull").size(), 1);
    // The failed attempt was recorded as well, so the successful one is at index 1.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].toString(), QStringLiteral("mailto:help@example.org"));
}

TEST_F(OtherCommands, TheExaminationHandOffLeavesOneRowEvenWhenTheProgramIsMissing)
{
    ASSERT_TRUE(QFile::copy(shareFolder() + "/Rivaveved12.mdb", programFolder.file("Rivaveved12.mdb")));
    // QFile::copy carries over the source's permissions, so a read-only source would give a copy
    // that the inserts below could not write to.
    QFile::setPermissions(programFolder.file("Rivaveved12.mdb"), QFile::ReadOwner | QFile::WriteOwner);
    OpenCompanyListDatabase();
    dao::Database& list = *connections().CompanyListDatabase;
    // Two old rows are planted so that the single row found later shows they were replaced, not
    // added to.
    list.Execute("Insert Into ExamDBPath (ExamDBPath) Values ('one')");
    list.Execute("Insert Into ExamDBPath (ExamDBPath) Values ('two')");

    boxes.answer(QStringLiteral("Info No. : 53\r\rFile not found"), vb::vbOK);
    main->mnuExamination_Click();
    auto rs = list.OpenRecordset("Select * From ExamDBPath");
    ASSERT_FALSE(rs->Eof());
    // The row holds the organisation's folder even though starting the program failed, so it is
    // written before the start is tried.
    EXPECT_EQ(rs->Fields("ExamDBPath").Value().toString(), folder);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());

    // With the program in place it is started.
    QFile program(programFolder.file("ExamEvaluation"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(programFolder.file("exam-ran")).toUtf8());
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    main->mnuExamination_Click();
    // The script runs as a process of its own, so its file may appear after the click returns; the
    // wait polls for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(programFolder.file("exam-ran")); }, 5000));
}

TEST_F(OtherCommands, ANavigationPaneOpensTheWindowsItsItemsName)
{
    using namespace controls::navpane;
    // Nothing in the program places a pane: a host of the test's own does.
    QWidget host;
    host.resize(250, 400);
    auto* pane = new ZodEdadoru(&host);
    pane->setGeometry(0, 0, 250, 400);
    QPixmap icon(32, 32);
    icon.fill(Qt::darkCyan);
    for (const char* key : {"Day Book", "Payment Book"})
        pane->ZodEdadoruItems().Add(QString::fromLatin1(key), QString::fromLatin1(key), NavPicture{icon, 3});
    host.show();
    settle();
    pane->setVisibleItems(2); // big buttons at rows 290-330 and 330-370
    QObject::connect(pane, &ZodEdadoru::ItemSelected, main,
                     [this](EDItem* item) { main->NavigationPane_ItemSelected(item->Key()); });
    // Sends the pane a move, a press and a release at height y. Qt reports the buttons still held
    // after the event, so the left button is in that state for the press but not for the release,
    // and a move has no button of its own.
    auto click = [pane](int y) {
        const QPointF at(100, y);
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, at, pane->mapToGlobal(at), button,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(pane, &e);
        }
    };

    // Heights 300 and 305 both fall on the first big button, so this is the same item clicked
    // twice and must give one window. Height 340 below falls on the second.
    click(300);
    click(305);
    settle();
    EXPECT_EQ(windows("frmDayBookTotal").size(), 1);
    click(340);
    settle();
    ASSERT_EQ(windows("frmPaymentRegister").size(), 1);
    EXPECT_EQ(windows("frmPaymentRegister")[0]->headerText(), QStringLiteral("QUICK PAYMENT REGISTER"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
} // namespace palvo::test::shell
