// The ledger window: its roads (menu, drill-down), the lines with the other
// side, particulars and running balance, photo and audit note, F1, the
// voucher behind a row, the rebuild on activation, the previous year of a
// mapped organisation, the date boxes, the builder with an opening row and
// both print routes.

#include "LedgerFixture.h"

#include "accounts/modMasterHandOff.h"
#include "books/frmLedger2.h"
#include "common/modDateFunctions.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/CheckBox.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

namespace palvo::test::books {
namespace {

// The account master of the other issue: notes what it was asked to change.
class AccountsStub : public forms::Form, public RecordWindow {
public:
    AccountsStub() { createHeader(QStringLiteral("ACCOUNT MASTER")); }
    // Notes the hand-off flag together with the account at the moment of the call. The flag is
    // back at 0 once the key has been handled, so reading it later would not show that the account
    // was opened for change.
    void ModifyFields(double id) override { seen().append({id, double(masterHandOff().AccountOpenedForUpdate)}); }
    // The list is static because the form is created by the registry, and the test holds no
    // pointer to the instance that was called.
    static QList<QPair<double, double>>& seen()
    {
        static QList<QPair<double, double>> s;
        return s;
    }
};

// Registers the stub under the name frmAccounts, so that F1 in the ledger reaches a recorder
// instead of the real account master.
class Ledger : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        forms::registerForm(QStringLiteral("frmAccounts"), [] { return static_cast<forms::Form*>(new AccountsStub); });
        // The record outlives a test because it is static. Without this, calls noted by an earlier
        // test in the same process would be counted again.
        AccountsStub::seen().clear();
    }
    void TearDown() override
    {
        LedgerTest::TearDown();
        // Takes the stub out of the registry again, since the registry is a single instance that
        // outlives the fixture.
        forms::FormRegistry::instance().unregisterForm(QStringLiteral("frmAccounts"));
    }

    // Sets May and June 2024 and the account but leaves OK to the caller, so a test can change the
    // window or the data before the first build.
    frmLedger2* open(const QString& account = QStringLiteral("Ram Traders"))
    {
        auto* w = openWindow<frmLedger2>(QStringLiteral("frmLedger2"));
        setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 5, 1), day(2024, 6, 30));
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(account));
        return w;
    }

    // Ram Traders opens at 1,000.00 Dr. The payment adds 1,000 to give 2,000, then credits of 300
    // and 50 bring it to 1,700 and 1,650. The particulars of the first row split its 1,000.00 into
    // 950 and 50.
    const QList<QStringList> ramsRows = {
        {"02-05-2024", "Pmnt", "3", "Cash", "{Amt:950 + CD:50}", "1,000.00", "", "2,000.00 Dr."},
        {"03-05-2024", "Jrnl", "5", "Cash", "", "", "300.00", "1,700.00 Dr."},
        {"01-06-2024", "Rcpt", "6", "Cash", "", "", "50.00", "1,650.00 Dr."},
    };
};

TEST_F(Ledger, ListsThePostingsWithTheOtherSideTotalsAuditNoteAndPhoto)
{
    const QString photo = programFolder.file(QStringLiteral("ram.png"));
    // The odd size of 5 by 7 is what identifies this picture later, when only the size of the
    // shown pixmap is compared.
    QImage(5, 7, QImage::Format_RGB32).save(photo);
    db().Execute(QStringLiteral("Update Account Set OM1 = ? Where AccountID = 203"), {photo});
    auto* w = open();
    w->cmdOK->click();
    EXPECT_EQ(cells(w->lv1, {0, 1, 2, 3, 4, 5, 6, 7}), ramsRows);
    EXPECT_EQ(w->txtOpBal->text(), QStringLiteral("1,000.00 Dr."));
    // The totals cover the period's postings without the opening: 1,000.00 opening + 1,000.00
    // debit - 350.00 credit gives the 1,650.00 Dr. below.
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(w->txtTotalCr->text(), QStringLiteral("350.00"));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("1,650.00 Dr."));
    EXPECT_EQ(w->lblReplacementBalance->text(), QStringLiteral("Audited Upto : 31-03-2024"));
    EXPECT_EQ(w->Image1->pixmap().size(), QSize(5, 7));
    // The box for last year's entries stays hidden because no previous year is mapped in this
    // test.
    EXPECT_FALSE(w->chkLastYear->isVisibleTo(w));

    // The photo follows the list's arrow keys; the ledger waits for OK.
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(QStringLiteral("Donations")) - 1);
    // The choice was put one entry above Donations so that a single Down key lands on it.
    keyOn(w->cboAccountName, Qt::Key_Down);
    ASSERT_EQ(w->cboAccountName->currentText(), QStringLiteral("Donations"));
    // Donations has no photo of its own, so the picture falls back to the logo, recognised here by
    // its size.
    EXPECT_EQ(w->Image1->pixmap().size(), w->imgLogo->pixmap().size());
    // Still Ram Traders' three rows: moving through the account list changes the photo but does
    // not rebuild the ledger.
    EXPECT_EQ(w->lv1->ListItemsCount(), 3);
    // No audit date, or the zero date, shows no note.
    w->cmdOK->click();
    EXPECT_EQ(w->lblReplacementBalance->text(), QString());
    // 30 December 1899 is day zero of the OLE date count, so a stored zero reads back as this date
    // and has to be treated like an empty one.
    db().Execute(QStringLiteral("Update Account Set OD1 = ? Where AccountID = 204"), {day(1899, 12, 30)});
    w->cmdOK->click();
    EXPECT_EQ(w->lblReplacementBalance->text(), QString());
    // A period without postings: the closing is the opening.
    setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 7, 1), day(2024, 7, 31));
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(QStringLiteral("Ram Traders")));
    w->cmdOK->click();
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    // With nothing to add up, the totals show 0.00 rather than blank, and the closing carries the
    // 1,650.00 Dr. reached in June.
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("1,650.00 Dr."));
}

// A posting stored with a time of day lists under its date's day, the time
// rounded to the millisecond as a date is read (a hair before midnight is
// the next day).
TEST_F(Ledger, APostingWithATimeOfDayListsUnderTheDayOfItsDate)
{
    VoucherWriter w = write();
    // Six in the evening of 4 May. The row must list under 04-05-2024 with no trace of the time.
    w.voucher(7, vb::MakeDateTime(QDate(2024, 5, 4), QTime(18, 0)), QStringLiteral("Receipt"),
              {{1, "Cash", "D", 10}, {203, "Ram Traders", "C", 10}});
    w.voucher(8, day(2024, 5, 5), QStringLiteral("Receipt"), {{1, "Cash", "D", 20}, {203, "Ram Traders", "C", 20}});
    // A billionth of a day is about 0.09 milliseconds, so this time lies closer to midnight than
    // to the millisecond before it and rounds up to 6 May. Only the posting is changed, not the
    // voucher's own date, which shows that the ledger takes its dates from the postings.
    db().Execute(QStringLiteral("Update Tran Set Date = ? Where VoucherID = 8"), {vb::ToOleDate(vb::MakeDate(2024, 5, 5)) + 0.999999999});
    auto* w2 = open();
    w2->cmdOK->click();
    // The two added credits run through the balance: 1,700 - 10 = 1,690, then - 20 = 1,670, and
    // the June receipt now ends at 1,620 instead of 1,650.
    const QList<QStringList> expected = {
        ramsRows[0], ramsRows[1],
        {"04-05-2024", "Rcpt", "7", "Cash", "", "", "10.00", "1,690.00 Dr."},
        {"06-05-2024", "Rcpt", "8", "Cash", "", "", "20.00", "1,670.00 Dr."},
        {"01-06-2024", "Rcpt", "6", "Cash", "", "", "50.00", "1,620.00 Dr."},
    };
    EXPECT_EQ(cells(w2->lv1, {0, 1, 2, 3, 4, 5, 6, 7}), expected);
}

TEST_F(Ledger, MenuShowsOneEmptyWindowAndEachDrillDownAnotherWithItsLedger)
{
    openMain();
    choose(QStringLiteral("mnuLedger"));
    // Chosen twice on purpose: the menu shares one window, while each drill-down further down
    // opens a window of its own.
    choose(QStringLiteral("mnuLedger"));
    auto open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmLedger2"));
    ASSERT_EQ(open.size(), 1);
    auto* shared = dynamic_cast<frmLedger2*>(open.front());
    EXPECT_EQ(shared->lblHeader->text(), QStringLiteral("LEDGER"));
    EXPECT_EQ(shared->lv1->ListItemsCount(), 0);
    EXPECT_EQ(shared->cboAccountName->currentIndex(), -1);
    EXPECT_NE(shared->cboAccountName->findText(QStringLiteral("Cash")), -1);   // any account, no "N.A."
    EXPECT_EQ(shared->cboAccountName->findText(QStringLiteral("N.A.")), -1);
    // Activation with the mark set builds nothing while no account is chosen.
    session().BooksNeedRefresh = true;
    switchBackTo(shared);
    EXPECT_EQ(shared->lv1->ListItemsCount(), 0);
    // The window leaves the mark set after activation, so the test clears it before the
    // drill-downs open their own ledgers.
    session().BooksNeedRefresh = false;

    OpenAccountLedger(203);
    OpenAccountLedger(204);
    settle();
    open = forms::FormRegistry::instance().loadedForms(QStringLiteral("frmLedger2"));
    // The shared window and two drill-downs. The forms come in the order they were loaded, so
    // index 1 is the ledger of account 203 and index 2 that of 204.
    ASSERT_EQ(open.size(), 3);
    auto* ram = dynamic_cast<frmLedger2*>(open.at(1));
    EXPECT_EQ(ram->cboAccountName->currentText(), QStringLiteral("Ram Traders"));
    // The default period: the earliest voucher to the latest.
    EXPECT_EQ(ram->dtpFromDate->Value(), day(2024, 5, 1));
    EXPECT_EQ(ram->dtpToDate->Value(), day(2024, 6, 1));
    EXPECT_EQ(cells(ram->lv1, {0, 1, 2, 3, 4, 5, 6, 7}), ramsRows);
    EXPECT_EQ(dynamic_cast<frmLedger2*>(open.at(2))->cboAccountName->currentText(), QStringLiteral("Donations"));
}

TEST_F(Ledger, F1OpensTheChosenAccountsMasterForChange)
{
    auto* w = openWindow<frmLedger2>(QStringLiteral("frmLedger2"));
    // With no account chosen F1 has nothing to open, and the stub must record no call.
    w->cboAccountName->setCurrentIndex(-1);
    showActive(w);
    QTest::keyClick(w->cboAccountName, Qt::Key_F1);
    settle();
    EXPECT_TRUE(AccountsStub::seen().isEmpty());
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(QStringLiteral("Ram Traders")));
    keyOn(w->cboAccountName, Qt::Key_F1);
    // The 1 beside the account is the update flag as the stub saw it during the call. The next
    // check finds it at 0, so it does not leak into a later opening of the master.
    EXPECT_EQ(AccountsStub::seen(), (QList<QPair<double, double>>{{203, 1}}));
    EXPECT_EQ(masterHandOff().AccountOpenedForUpdate, 0);
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);   // not rebuilt
}

TEST_F(Ledger, RowsOpenTheirVoucherAndActivationRebuildsWhileTheMarkStays)
{
    auto* w = open();
    showActive(w);
    pressKey(w->lv1, Qt::Key_Return);   // empty list
    EXPECT_TRUE(EntryStub::opened().isEmpty());
    w->cmdOK->click();
    // Row 1 is the journal of 3 May, voucher 5. Space has to open it just as Return would.
    w->lv1->setSelectedRow(1);
    pressKey(w->lv1, Qt::Key_Space);
    EXPECT_EQ(EntryStub::opened(), (QList<double>{5}));

    // Removes the June posting behind the window's back, so that only a real rebuild can bring the
    // list from three rows to two.
    db().Execute(QStringLiteral("Delete From Tran Where VoucherID = 6"));
    session().BooksNeedRefresh = true;
    switchBackTo(w);
    EXPECT_EQ(w->lv1->ListItemsCount(), 2);
    EXPECT_TRUE(session().BooksNeedRefresh);   // left set
}

TEST_F(Ledger, TheBuilderWithAnOpeningRowCountsTheOpeningInTheTotals)
{
    auto* w = open();
    // A marker text: this builder puts the opening into the list as a row and must not write to
    // the opening box, as the last check on Ram Traders confirms.
    w->txtOpBal->setText(QStringLiteral("untouched"));
    w->BuildLedgerWithOpeningRow();
    // The opening row carries the From date and no kind or number, and it starts the running
    // balance at 1,000.00 Dr.
    QList<QStringList> expected{{"01-05-2024", "", "", "Opening Balance", "", "1,000.00", "", "1,000.00 Dr."}};
    expected += ramsRows;
    EXPECT_EQ(cells(w->lv1, {0, 1, 2, 3, 4, 5, 6, 7}), expected);
    // The opening row counts as a debit here, 1,000 + 1,000 = 2,000. The balance is the same as
    // with OK, because 2,000 - 350 is again 1,650.
    EXPECT_EQ(w->txtTotalDr->text(), QStringLiteral("2,000.00"));
    EXPECT_EQ(w->txtTotalCr->text(), QStringLiteral("350.00"));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("1,650.00 Dr."));
    EXPECT_EQ(w->txtOpBal->text(), QStringLiteral("untouched"));
    // A credit opening stands in the credit column.
    db().Execute(QStringLiteral("Update Account Set OpBal = 250, DC = 'C' Where AccountID = 205"));
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(QStringLiteral("Electricity")));
    w->txtTotalDr->clear();
    w->txtTotalCr->clear();
    w->BuildLedgerWithOpeningRow();
    // The balance changes side within the list: 250.00 Cr. less the debit of 600.00 gives 350.00
    // Dr.
    EXPECT_EQ(cells(w->lv1, {3, 5, 6, 7}), (QList<QStringList>{{"Opening Balance", "", "250.00", "250.00 Cr."},
                                                                {"Cash", "600.00", "", "350.00 Dr."}}));
}

// The box for last year's entries stands clear of the account list, its
// caption whole, and the band of the window fits the size it opens with and
// a narrower one.
TEST_F(Ledger, TheLastYearBoxStandsClearOfTheAccountListWithItsCaptionWhole)
{
    // Only the mapping is wanted, because it is what makes the box visible. The returned database
    // is released at once.
    mapPreviousYear().reset();
    auto* w = open();
    ASSERT_TRUE(w->chkLastYear->isVisibleTo(w));
    for (const int width : {1100, 1024}) {
        SCOPED_TRACE(width);
        // Inside the main window's area it is the surrounding sub-window that sets the size, so
        // that one is resized. A window standing alone is resized itself.
        QWidget* frame = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
        frame->resize(width, 640);
        // The layout must have run before any position is read, or the old geometry would be
        // measured.
        settle();
        // The band fits the width: nothing pushed past the window's edge.
        EXPECT_LE(frame->width(), width);
        // Brings both controls into the window's own coordinates. Their own positions are relative
        // to their parents and could not be compared if those differ.
        const auto onWindow = [w](QWidget* c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
        const QRect box = onWindow(w->chkLastYear), list = onWindow(w->cboAccountName);
        EXPECT_FALSE(box.intersects(list)) << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
                                           << " list " << list.x() << "," << list.y() << " " << list.width() << "x" << list.height();
        // The size hint is the width the control needs for its caption, so anything narrower would
        // cut the text.
        EXPECT_GE(w->chkLastYear->width(), w->chkLastYear->sizeHint().width());
        // Saves a picture for each width when the environment variable names a folder. It has no
        // bearing on whether the test passes.
        if (const QString dir = qEnvironmentVariable("PALVO_PAGES_DIR"); !dir.isEmpty())
            w->grab().save(dir + QStringLiteral("/ledger-%1.png").arg(width));
    }
}

TEST_F(Ledger, APreviousYearIsListedOnlyWithItsOpening)
{
    auto old = mapPreviousYear();
    {
        // The writer works on the old database, so the block ends its life before that database is
        // released below.
        VoucherWriter ow(*old);
        ow.account(203, QStringLiteral("Ram Traders"), 16);
        ow.account(204, QStringLiteral("Donations"), 27);
        old->Execute(QStringLiteral("Update Account Set OpBal = 700 Where AccountID = 203"));
        // Voucher 2 is written before voucher 1 on the same day, yet the expected list puts
        // voucher 1, the journal, first. Rows in the order of writing would fail here.
        ow.voucher(2, day(2024, 3, 20), QStringLiteral("Receipt"), {{204, "Donations", "D", 100}, {203, "Ram Traders", "C", 100}});
        ow.voucher(1, day(2024, 3, 20), QStringLiteral("Journal"), {{203, "Ram Traders", "D", 400}, {204, "Donations", "C", 400}});
    }
    // Lets go of the test's hold on the old database before the window reads it.
    old.reset();
    auto* w = open();
    EXPECT_TRUE(w->chkLastYear->isVisibleTo(w));
    setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 3, 1), day(2024, 5, 31));
    w->cmdOK->click();
    // Without the tick the old year is left out even though From lies in March: the opening is the
    // current year's and only the two May rows appear.
    EXPECT_EQ(w->txtOpBal->text(), QStringLiteral("1,000.00 Dr."));
    EXPECT_EQ(w->lv1->ListItemsCount(), 2);
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("1,700.00 Dr."));

    w->chkLastYear->setValue(forms::vbChecked);
    w->cmdOK->click();
    // With the tick the old year's own opening is used: 700 + 400 - 100 = 1,000, exactly the
    // opening of the current year. That opening must therefore not be added again, and the May
    // rows run on to 2,000 and 1,700 as before.
    EXPECT_EQ(w->txtOpBal->text(), QStringLiteral("700.00 Dr."));
    EXPECT_EQ(cells(w->lv1, {0, 1, 2, 3, 5, 6, 7}),
              (QList<QStringList>{{"20-03-2024", "Jrnl", "", "Donations", "400.00", "", "1,100.00 Dr."},
                                  {"20-03-2024", "Rcpt", "", "Donations", "", "100.00", "1,000.00 Dr."},
                                  {"02-05-2024", "Pmnt", "3", "Cash", "1,000.00", "", "2,000.00 Dr."},
                                  {"03-05-2024", "Jrnl", "5", "Cash", "", "300.00", "1,700.00 Dr."}}));
    EXPECT_EQ(w->txtBalance->text(), QStringLiteral("1,700.00 Dr."));
    // A previous year's row opens nothing.
    showActive(w);
    // Row 0 is the journal of the old year. Return on it must neither open an entry window nor
    // raise a message.
    w->lv1->setSelectedRow(0);
    pressKey(w->lv1, Qt::Key_Return);
    EXPECT_TRUE(EntryStub::opened().isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // The From box reads its year from the previous year's financial year while ticked.
    focus(w->txtFromDate);
    w->txtFromDate->setText(QStringLiteral("15-06"));
    // Moving to the other box is what makes the window read the typed text, so nothing can be
    // checked before this step.
    focus(w->txtDate);
    settle();
    // June without a year becomes June 2023, the June inside the previous financial year that the
    // tick refers to.
    EXPECT_EQ(w->txtFromDate->text(), QStringLiteral("15/06/2023"));
    EXPECT_EQ(w->dtpFromDate->Value(), day(2023, 6, 15));
    w->chkLastYear->setValue(forms::vbUnchecked);
    focus(w->txtFromDate);
    w->txtFromDate->setText(QStringLiteral("15-06-2021"));
    focus(w->txtDate);
    settle();
    // Even a typed year gives way: 2021 is replaced by 2024, the year in which 15 June falls
    // within the current financial year.
    EXPECT_EQ(w->txtFromDate->text(), QStringLiteral("15/06/2024"));
}

// A box that gives no date is refused: it shows its picker's date again,
// the picker left as it was, so that the two agree.
TEST_F(Ledger, ABoxThatGivesNoDateShowsItsPickersDateAgain)
{
    auto* w = open();
    showActive(w);
    // Gives the picker a known date that differs from the period set by open(), so that the date
    // shown again can only come from the picker.
    w->dtpToDate->setValue(day(2024, 5, 10));
    focus(w->txtDate);
    w->txtDate->setText(QStringLiteral("99/99/9"));
    // Queued before the focus leaves the box, because the message comes up during that move.
    boxes.answer(QStringLiteral("Date not valid!!!"), vb::vbOK);
    focus(w->txtFromDate);
    settle();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("10/05/2024"));
    EXPECT_EQ(w->dtpToDate->Value(), day(2024, 5, 10));
    // A date chosen with the picker is written into its box.
    w->dtpToDate->setValue(day(2024, 5, 20));
    focus(w->dtpToDate);
    focus(w->txtFromDate);
    EXPECT_EQ(w->txtDate->text(), QStringLiteral("20/05/2024"));
}

TEST_F(Ledger, PrintStagesTheListUnderTheAccountAndPeriodOfTheBuild)
{
    // CSTNo is left empty to show that its line is staged as null, while the filled TINNo and
    // ITPAN get their captions.
    db().Execute(QStringLiteral("Update Company Set TINNo = 'T-1', CSTNo = '', ITPAN = 'P-9'"));
    OpenCompanyListDatabase();
    // A row left in the other staging table. It must survive the ordinary print, which uses only
    // the organisation's own table.
    connections().CompanyListDatabase->Execute(QStringLiteral("Insert Into Printing (T1) Values ('earlier')"));
    auto* w = open();
    w->cmdOK->click();
    w->dtpFromDate->setValue(day(2024, 4, 1));
    // Account and From date now disagree with the list on screen. The printed heading must still
    // name Ram Traders and 01-05-2024, as they were when OK was pressed.
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(QStringLiteral("Cash")));
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::shown(), 10);
    const QList<QStringList> rows = printing(db(), {"T1", "T2", "N1", "T3", "T6", "T4", "T5", "T7"});
    // N1 numbers the rows from 1. Particulars are put in brackets when there are any, and a row
    // without them stays null instead of showing an empty pair.
    EXPECT_EQ(rows, (QList<QStringList>{{"02-05-2024", "Pmnt", "1", "Cash", "({Amt:950 + CD:50})", "1,000.00", "", "2,000.00 Dr."},
                                        {"03-05-2024", "Jrnl", "2", "Cash", "<null>", "", "300.00", "1,700.00 Dr."},
                                        {"01-06-2024", "Rcpt", "3", "Cash", "<null>", "", "50.00", "1,650.00 Dr."}}));
    const QStringList head{"1,000.00", "350.00", "1,650.00 Dr.", "Cl. Bal.: 1,650.00 Dr.", "1,000.00 Dr.",
                           "Account of Ram Traders Pune", " From 01-05-2024 To 30-06-2024", "Ph. 2345 (M.) = 98765",
                           "St Mark's", "TIN No. T-1", "<null>", "PAN No. P-9"};
    // Totals, balances and headings are repeated on each staged row, so all three rows must give
    // the same values.
    for (const QStringList& r : printing(db(), {"T8", "T9", "T10", "T11", "T12", "T16", "T17", "T18", "c1", "C8", "C9", "C10"}))
        EXPECT_EQ(r, head);
    EXPECT_EQ(printing(*connections().CompanyListDatabase, {"T1"}), (QList<QStringList>{{"earlier"}}));

    // The own format: the company list's staging table and the report file.
    w->chkOpenSource->setValue(forms::vbChecked);
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::shown(), 1001);
    EXPECT_EQ(session().ExternalReportFile, QStringLiteral("Reports\\Ledger.rpt"));
    // Three rows, not four: this route clears the row left from before and then stages its own.
    EXPECT_EQ(printing(*connections().CompanyListDatabase, {"T1", "N1"}).size(), 3);
    // The organisation's table still holds the three rows of the first print, because the own
    // format does not touch it.
    EXPECT_EQ(printing(db(), {"T1"}).size(), 3);

    // An empty list empties the staging table and still shows the report.
    setPeriod(w->dtpFromDate, w->dtpToDate, day(2024, 7, 1), day(2024, 7, 2));
    w->cmdOK->click();
    w->chkOpenSource->setValue(forms::vbUnchecked);
    // The count is taken first because the viewer has already been opened by the prints above.
    const int shown = ViewerStub::opened();
    w->cmdPrint->click();
    EXPECT_EQ(ViewerStub::opened(), shown + 1);
    // The three earlier rows must be gone, otherwise the report would show the previous ledger
    // under an empty period.
    EXPECT_TRUE(printing(db(), {"T1"}).isEmpty());
}

} // namespace
} // namespace palvo::test::books
