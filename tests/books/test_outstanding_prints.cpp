// The outstanding prints (201, 39, 40), the party slips and the balance text
// messages: what is staged or queued, what the reports show, and the runs
// that write or start nothing.

#include "OutstandingFixture.h"

#include "platform/sys/Settings.h"

#include <QFileInfo>
#include <QTest>

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::books;
using palvo::report::test::containsInOrder;

namespace {

// Drives the outstanding window's print, slip and message buttons and then reads the staging
// tables those runs fill. A preview handler catches the slips' document, and a small script in the
// program folder takes the place of the message sender, so a test can count how often it was
// started.
class OutstandingPrints : public OutstandingTest {
protected:
    std::shared_ptr<const report::Document> previewed;

    void SetUp() override
    {
        OutstandingTest::SetUp();
        // A skip or fatal failure in the base SetUp returns here instead of ending this function,
        // so it has to be checked before going on with a fixture that is only half set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        report::setPreviewHandler([this](std::shared_ptr<const report::Document> doc,
                                         std::shared_ptr<const report::DataSet>) { previewed = doc; });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture, which is destroyed after the test, so it is
        // taken out before anything else.
        report::setPreviewHandler({});
        OutstandingTest::TearDown();
    }

    // A sender that notes each start in sent.log.
    void writeSender()
    {
        const QString path = programFolder.file(QStringLiteral("SMS.exe"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\n").arg(programFolder.file(QStringLiteral("sent.log"))).toUtf8());
        f.close();
        // The script can only be started as a program with the execute right set.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The sender runs as a process of its own, so it gets 300 ms to write its line. The log is not
    // emptied between calls, so the count is the total since the test began; no log file means no
    // start.
    int starts()
    {
        QTest::qWait(300);
        QFile f(programFolder.file(QStringLiteral("sent.log")));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(f.readAll().count('\n'));
    }
    dao::Database& sms()
    {
        // Opened on each use, before the pointer is followed.
        OpenSmsDatabase();
        return *connections().SmsDatabase;
    }
};

} // namespace

TEST_F(OutstandingPrints, ReceivableReportStagesEveryRowOrTheCheckedOnesAndShows201)
{
    build(w->cmdReceivable, true);
    const QStringList columns{"T16", "T17", "T1", "T2", "T3", "N1", "c1", "C9"};
    ASSERT_TRUE(w->cmdPrint_Click());
    EXPECT_EQ(session().ReportNumber, 201);
    const QStringList all = staged(org(), QStringLiteral("Printing"), columns);
    // Five parties and four group headers. A header is staged as a row too, with an amount of 0
    // and no mobile number, and each row repeats the view's total of 3250.25.
    ASSERT_EQ(all.size(), 9);
    EXPECT_EQ(all[0], QStringLiteral("OUTSTANDING RECEIVABLE REPORT AS ON |03-03-2024|Local Debtors|3250.25||0|St Mark Church|<null>"));
    EXPECT_EQ(all[1], QStringLiteral("OUTSTANDING RECEIVABLE REPORT AS ON |03-03-2024|Bala|3250.25||500|St Mark Church|<null>"));
    EXPECT_EQ(all[8], QStringLiteral("OUTSTANDING RECEIVABLE REPORT AS ON |03-03-2024|Chitra|3250.25|98003|250.25|St Mark Church|<null>"));
    const QString text = shownText();
    EXPECT_TRUE(containsInOrder(text, {"St Mark Church", "OUTSTANDING RECEIVABLE REPORT AS ON", "03-03-2024", "Account Head",
                                       "Local Debtors", "Bala", "500.00", "Sundry Debtors", "Anand", "98001", "1700.00",
                                       "Total", "3250.25"}))
        << text.toStdString();

    // Some parties checked: those rows, with a checked header, in grid order.
    controls::ZeroDave* g = w->grids[frmOutstanding::ReceivableGrouped];
    g->setRowChecked(4, true);   // the header of Sundry Debtors
    g->setRowChecked(6, true);   // Gopal
    g->setRowChecked(8, true);   // Chitra
    ASSERT_TRUE(w->cmdPrint_Click());
    // The total stays that of the whole view: 3250.25, although Gopal and Chitra together come to
    // 750.25.
    EXPECT_EQ(staged(org(), QStringLiteral("Printing"), {"T1", "T2"}),
              QStringList({"Sundry Debtors|3250.25", "Gopal|3250.25", "Chitra|3250.25"}));

    // Every party checked prints every row again, headers too.
    frmOutstanding::SetAllRowsChecked(g, false);
    // Checks the parties but none of the headers, yet the headers are expected in the print as
    // well, making nine rows again.
    for (int r = 0; r < g->Rows(); ++r)
        g->setRowChecked(r, !g->RowGroupHeader(r));
    ASSERT_TRUE(w->cmdPrint_Click());
    EXPECT_EQ(staged(org(), QStringLiteral("Printing"), {"T1"}).size(), 9);
}

TEST_F(OutstandingPrints, EachViewPrintsTheTotalAndDateOfItsOwnBuild)
{
    build(w->cmdPayable, false);
    build(w->cmdReceivable, false);
    // The date moves on after both builds, so it belongs to neither view; a print that read the
    // picker would show it.
    w->dtpToDate->setValue(D.addDays(5));
    w->cmdPayable->setValue(true);
    // Switches to the payable view without building it again.
    w->ShowSelectedView();
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("3250.25"));   // the last build's, as the Parts say
    ASSERT_TRUE(w->cmdPrint_Click());
    // The date is that of the build and the total is 800 + 1200 = 2000.00, neither the new date
    // nor the 3250.25 in the box.
    EXPECT_EQ(staged(org(), QStringLiteral("Printing"), {"T16", "T17", "T1", "T2", "N1"}),
              QStringList({"OUTSTANDING PAYBLE REPORT AS ON |03-03-2024|Devi|2000.00|800",
                           "OUTSTANDING PAYBLE REPORT AS ON |03-03-2024|Esha|2000.00|1200"}));
}

TEST_F(OutstandingPrints, RegistersStageCellsAndCaptionsAndShow39And40)
{
    build(w->cmdStandard, false);
    ASSERT_TRUE(w->cmdPrint_Click());
    EXPECT_EQ(session().ReportNumber, 39);
    QStringList cols{"T16", "T17"};
    for (int i = 1; i <= 15; ++i)
        cols << QStringLiteral("T%1").arg(i);
    // Captions lie twenty columns above their cells: T21 is the caption of T1, T35 that of T15.
    for (int i = 21; i <= 35; ++i)
        cols << QStringLiteral("T%1").arg(i);
    QStringList rows = staged(org(), QStringLiteral("Printing"), cols);
    ASSERT_EQ(rows.size(), 5);
    // Seven days back means eight day columns, 25-02 to 03-03. Anand's 1600 plus 200 and 300 gives
    // 2100, less the receipt of 400 leaves 1700. The grid has fourteen columns, so T15 and T35
    // stay Null.
    EXPECT_EQ(rows[0], QStringLiteral("OUTSTANDING RECEIVABLE REGISTER AS ON |03-03-2024 FOR 7 DAYS BACK|"
                                      "Anand|1600|200.00|0.00|0.00|0.00|0.00|0.00|0.00|300.00|2100|400|1700|101|<null>|"
                                      "Account Head|Op Bal.|25-02|26-02|27-02|28-02|29-02|01-03|02-03|03-03|Total|Receipt|"
                                      "Cl. Bal.|AccountID|<null>"));
    EXPECT_TRUE(containsInOrder(shownText(), {"OUTSTANDING RECEIVABLE REGISTER AS ON", "03-03-2024 FOR 7 DAYS BACK",
                                              "Account Head", "Op Bal.", "25-02", "03-03", "Receipt", "Cl. Bal.", "Anand",
                                              "1600", "200.00", "2100", "Gopal"}));

    build(w->cmdClassical, true);
    ASSERT_TRUE(w->cmdPrint_Click());
    EXPECT_EQ(session().ReportNumber, 40);
    rows = staged(org(), QStringLiteral("Printing"), {"T1", "T2", "T3", "T8", "T12", "T13", "T14", "T23", "T24"});
    // Five parties with a debit and a credit row each, plus four group headers.
    ASSERT_EQ(rows.size(), 14);
    EXPECT_EQ(rows[0], QStringLiteral("Local Debtors|||||||Dr./Cr.|25-02"));
    // The extra Dr./Cr. column pushes the days one place on, so the first day's caption is in T24,
    // not T23 as above. The credit row leaves name and opening balance blank but repeats the
    // account number 102.
    EXPECT_EQ(rows[1], QStringLiteral("Bala|0.00 Dr.|Dr.|0.00|500|500|102|Dr./Cr.|25-02"));
    EXPECT_EQ(rows[2], QStringLiteral("||Cr.|0.00|0||102|Dr./Cr.|25-02"));
    EXPECT_TRUE(containsInOrder(shownText(), {"Op. Bal.", "Dr./Cr.", "Local Debtors", "Bala", "0.00 Dr.", "Cr."}));
}

TEST_F(OutstandingPrints, NothingIsStagedForAnEmptyViewOrWithoutTheLetterhead)
{
    // A row and a report number from before are put in place so that a run that ought to do
    // nothing can be seen to leave them alone.
    stage(org(), QStringLiteral("Printing"), {{{QStringLiteral("T1"), QStringLiteral("earlier")}}});
    session().ReportNumber = 7;
    EXPECT_FALSE(w->cmdPrint_Click());
    EXPECT_FALSE(w->cmdSlips_Click());
    EXPECT_EQ(staged(org(), QStringLiteral("Printing"), {"T1"}), QStringList({"earlier"}));
    EXPECT_EQ(session().ReportNumber, 7);
    EXPECT_FALSE(viewer());

    build(w->cmdReceivable, false);
    org().Execute(QStringLiteral("Delete From Company"));
    boxes.answer(vb::vbOK);
    click(w->cmdPrint);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 3021")));
    // The earlier row is still there, so the missing letterhead is noticed before the table is
    // emptied.
    EXPECT_EQ(staged(org(), QStringLiteral("Printing"), {"T1"}), QStringList({"earlier"}));
    EXPECT_FALSE(viewer());
}

TEST_F(OutstandingPrints, SlipsGiveOnePerPartyWithItsAccountDetails)
{
    build(w->cmdReceivable, true);
    ASSERT_TRUE(w->cmdSlips_Click());
    const QStringList columns{"T16", "T17", "T1", "N1", "T2", "T4", "T7", "T8", "T15", "T20", "c1"};
    // Slips are staged in the company list's database, not the organisation's. They follow the
    // grid's order, and group headers give none. Bala has no mobile number but still gets a slip.
    EXPECT_EQ(staged(companyList(), QStringLiteral("Printing"), columns),
              QStringList({"OUTSTANDING RECEIVABLE REPORT AS ON |03-03-2024|Bala|500|Bala Street|Pune|||5000|Bala & Sons|St Mark Church",
                           "OUTSTANDING RECEIVABLE REPORT AS ON |03-03-2024|Farid|300|Farid Street|Pune|98006||5000|Farid & Sons|St Mark Church",
                           "OUTSTANDING RECEIVABLE REPORT AS ON |03-03-2024|Anand|1700|Anand Street|Pune|98001||5000|Anand & Sons|St Mark Church",
                           "OUTSTANDING RECEIVABLE REPORT AS ON |03-03-2024|Gopal|500|Gopal Street|Pune|98008||5000|Gopal & Sons|St Mark Church",
                           "OUTSTANDING RECEIVABLE REPORT AS ON |03-03-2024|Chitra|250.25|Chitra Street|Pune|98003||5000|Chitra & Sons|St Mark Church"}));
    ASSERT_TRUE(previewed);
    QString text = pdfText(*previewed);
    EXPECT_TRUE(containsInOrder(text, {"St Mark Church", "OUTSTANDING RECEIVABLE REPORT AS ON", "03-03-2024", "Bala",
                                       "Bala & Sons", "Bala Street", "Pune", "Credit Limit", "5,000.00", "500.00"}))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,700.00")));
    EXPECT_EQ(previewed->pageCount(), 2);
    // The letterhead of every other page, the tax ID with it.
    org().Execute(QStringLiteral("Update Company Set TINNo = 'India', ITPAN = 'AAAT1'"));
    // The changed company details appear without a new build, so the letterhead is read at each
    // print.
    ASSERT_TRUE(w->cmdSlips_Click());
    text = pdfText(*previewed);
    EXPECT_TRUE(text.contains(QStringLiteral("Country: India")) && text.contains(QStringLiteral("Tax ID: AAAT1"))) << text.toStdString();

    // Classical: the debit row's closing balance; a credit row gives no slip,
    // and a party gets one slip with both its rows checked.
    build(w->cmdClassical, false);
    controls::ZeroDave* g = w->grids[frmOutstanding::ClassicalAlphabetical];
    // Parties take two rows each, debit then credit: Anand 0 and 1, Bala 2 and 3, Chitra 4 and 5,
    // Farid 6 and 7.
    for (int r : {0, 1, 3, 7})   // Anand's two rows, Bala's credit row, Farid's credit row
        g->setRowChecked(r, true);
    // Cleared so that the check below sees a new document and not the one from the run before.
    previewed.reset();
    ASSERT_TRUE(w->cmdSlips_Click());
    EXPECT_EQ(staged(companyList(), QStringLiteral("Printing"), {"T1", "N1"}), QStringList({"Anand|1700"}));
    ASSERT_TRUE(previewed);

    // The payable title; a missing slip layout is reported after the rows are written.
    build(w->cmdPayable, false);
    QFile::remove(programFolder.file(QStringLiteral("Reports/Slips.json")));
    boxes.answer(vb::vbOK);
    click(w->cmdSlips);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 53")));
    EXPECT_EQ(staged(companyList(), QStringLiteral("Printing"), {"T16", "T1"}),
              QStringList({"OUTSTANDING PAYBLE REPORT AS ON |Devi", "OUTSTANDING PAYBLE REPORT AS ON |Esha"}));
}

TEST_F(OutstandingPrints, BalanceMessagesAreQueuedForCheckedPartiesWithAMobileAndTheSenderStarted)
{
    writeSender();
    // These settings are copied into the one row of Printing2: OT8 to OT12 into T1 to T5, OM1 into
    // M1. The Null in OT10 must arrive as Null and not as an empty text.
    org().Execute(QStringLiteral("Update Options Set OT8 = 'Y', OT9 = 'gateway', OT10 = Null, OT11 = 'user', "
                                 "OT12 = 'secret', OM1 = 'template'"));
    // The panel.
    click(w->cmdSMS);
    EXPECT_TRUE(w->fraSMS->isVisible());
    EXPECT_EQ(w->cmdSMS->GradientColor(), 0xFFC0FF);
    click(w->cmdSMS);
    EXPECT_TRUE(w->fraSMS->isHidden());
    EXPECT_EQ(w->cmdSMS->GradientColor(), 0xF3F3ED);

    // An empty view writes and starts nothing.
    stage(sms(), QStringLiteral("Printing"), {{{QStringLiteral("T1"), QStringLiteral("unsent")}}});
    // The row staged just before must survive the click: with no view built, the queue is not
    // emptied either.
    click(w->cmdSendSMS);
    EXPECT_EQ(staged(sms(), QStringLiteral("Printing"), {"T1"}), QStringList({"unsent"}));
    EXPECT_EQ(starts(), 0);

    build(w->cmdReceivable, true);
    controls::ZeroDave* g = w->grids[frmOutstanding::ReceivableGrouped];
    frmOutstanding::SetAllRowsChecked(g, true);
    // Gopal has a mobile number, so his missing message comes from the cleared check alone.
    g->setRowChecked(6, false);   // Gopal
    w->txtMessage->setText(QStringLiteral("Kindly pay."));
    click(w->cmdSendSMS);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // Headers and Bala (no mobile) are skipped.
    EXPECT_EQ(staged(sms(), QStringLiteral("Printing"), {"T1", "T2", "T3"}),
              QStringList({"Your Account Balance is Rs. 300.00 Dr. Kindly pay.|98006|<null>",
                           "Your Account Balance is Rs. 1700.00 Dr. Kindly pay.|98001|<null>",
                           "Your Account Balance is Rs. 250.25 Dr. Kindly pay.|98003|<null>"}));
    EXPECT_EQ(staged(sms(), QStringLiteral("Printing2"), {"T1", "T2", "T3", "T4", "T5", "M1", "T6"}),
              QStringList({"Y|gateway|<null>|user|secret|template|<null>"}));
    EXPECT_EQ(starts(), 1);

    // Classical: one message a party, from its debit row; an empty message
    // box leaves the trailing blank. The standard grids show no mobile.
    build(w->cmdClassical, false);
    g = w->grids[frmOutstanding::ClassicalAlphabetical];
    for (int r : {0, 1, 5})   // Anand's two rows, Chitra's credit row
        g->setRowChecked(r, true);
    w->txtMessage->clear();
    click(w->cmdSendSMS);
    // The earlier three messages are gone, as each run replaces the queue. Chitra has a mobile
    // number but only the credit row checked, and so gets none.
    EXPECT_EQ(staged(sms(), QStringLiteral("Printing"), {"T1", "T2"}),
              QStringList({"Your Account Balance is Rs. 1700.00 Dr. |98001"}));
    EXPECT_EQ(starts(), 2);

    // No row checked: the queue emptied, the settings written, the sender started.
    build(w->cmdPayable, false);
    // Unlike printing, where no check means the whole view, sending with no party checked queues
    // nobody.
    click(w->cmdSendSMS);
    EXPECT_TRUE(staged(sms(), QStringLiteral("Printing"), {"T1"}).isEmpty());
    EXPECT_EQ(staged(sms(), QStringLiteral("Printing2"), {"T1"}).size(), 1);
    EXPECT_EQ(starts(), 3);

    // A missing sender is reported; the queue is still written.
    QFile::remove(programFolder.file(QStringLiteral("SMS.exe")));
    frmOutstanding::SetAllRowsChecked(w->grids[frmOutstanding::PayableAlphabetical], true);
    boxes.answer(vb::vbOK);
    click(w->cmdSendSMS);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Info No. : 53")));
    // Both payable parties are queued before the failed start, and the count stays at 3.
    EXPECT_EQ(staged(sms(), QStringLiteral("Printing"), {"T2"}), QStringList({"98004", "98005"}));
    EXPECT_EQ(starts(), 3);
}
