// The quick payment and receipt window and the bank entry window driven as
// a user drives them: the amounts, the refusals, the rows each kind writes,
// the pending bills, the day list and its moves, the deletions, and the
// roads from the menu and the voucher opener.

#include "VoucherFixture.h"
#include "support/DrawnCaption.h"
#include "support/FailedStore.h"
#include "support/FileSizeLimit.h"

#include "accounts/frmBankEntry.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/modQuickEntry.h"
#include "accounts/modVoucher.h"
#include "common/MainWindow.h"
#include "common/Session.h"
#include "common/modBillRefs.h"
#include "common/modOpeners.h"
#include "controls/button/DrawnButton.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/ListView.h"
#include "platform/report/RecordsetSource.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFixtures.h"
#include "platform/sys/Folders.h"
#include "shell/MdiMain.h"
#include "support/OtherDesk.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QDir>
#include <QFrame>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

#include <sqlite3.h>

namespace palvo::test {
namespace {

// Drives the quick payment, quick receipt and bank entry windows and compares what they store in
// Voucher, Tran and Ref with what was typed. A test opens a window with quick() or bank(), fills
// it with choose(), enter() and enterKind(), and stores with save(), which queues the expected
// message before it clicks. The stored entry is then found by lastVoucher() and read back through
// lines(), refs() and voucherField(). SetUp leaves three bills of account 101 under vouchers 501
// to 503, so entries stored by a window get higher identifiers. QuickPrint and QuickRoad build on
// this fixture for printing and for the main window.
class QuickEntry : public VoucherTest {
protected:
    // Installed on the application object, so it sees the events of every widget. It has to be
    // removed before this member is destroyed, which TearDown does.
    ClosesDroppedLists closer;
    void SetUp() override
    {
        VoucherTest::SetUp();
        qApp->installEventFilter(&closer);
        // Ram Traders keeps bills: two receivable bills of 600, one payable of 300.
        db().Execute(QStringLiteral("Update Account Set BillByBill = True Where AccountID = 101"));
        // Bills 1 and 2 stand on side D and are settled by receipts, bill 3 on side C by payments.
        // Their due dates of 10 and 20 April decide which of the two receivable bills an amount
        // reaches first.
        bill(1, 501, day(2024, 4, 10), 600, "D", 11);
        bill(2, 502, day(2024, 4, 20), 600, "D", 12);
        bill(3, 503, day(2024, 4, 15), 300, "C", 13);
    }
    void TearDown() override
    {
        // The windows go first, while the event filter and the base fixture's databases are still
        // there for whatever their closing runs.
        unloadAllWindows();
        settle();
        qApp->removeEventFilter(&closer);
        VoucherTest::TearDown();
    }

    // A bill is two rows: a Sales voucher, and a 'New Ref' row in Ref for account 101. A
    // settlement later adds an 'Adjustment' row with the same RefID and leaves this row as it is,
    // so what is pending is the bill's amount less its adjustments. The ref argument is the
    // identifier, billNo the number the user sees.
    void bill(double ref, double voucher, const QDateTime& due, double amount, const char* dc, double billNo)
    {
        db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, [Date])"
                                    " Values (?, 'Sales', ?, ?, ?)"),
                     {voucher, billNo, QString::number(billNo), due});
        db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, [Date], AccountID, Method, RefNo, RefAmount,"
                                    " DueDate, DC) Values (?, ?, ?, 101, 'New Ref', ?, ?, ?, ?)"),
                     {ref, voucher, due, billNo, amount, due, QString::fromLatin1(dc)});
    }

    template <class W>
    W* openWindow(const char* name, const QString& header = {})
    {
        return openDayEntryWindow<W>(name, header);
    }
    // One window class serves payments and receipts; the header text passed here decides which of
    // the two it is.
    frmQuickPayment* quick(const char* kind) { return openWindow<frmQuickPayment>("frmQuickPayment", QString::fromLatin1(kind)); }
    frmBankEntry* bank() { return openWindow<frmBankEntry>("frmBankEntry"); }

    // A text that is not in the list fails the assertion, which leaves this helper but not the
    // test that called it.
    void choose(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        forms::setListIndex(combo, i);
    }
    // Types into a box and confirms with Enter.
    void enter(QWidget* box, const QString& text)
    {
        // The focus comes first, so that whatever the box does on being entered is over before the
        // typing starts. A line edit then has its old text selected and the typing replaces it; a
        // combo box fails the cast and is typed into as it stands.
        focus(box);
        settle();
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->selectAll();
        // The closing carriage return is the Enter key, and it matters: Enter in the amount box is
        // what lists the party's pending bills. Tests that call setText() on the amount instead
        // pass that step by.
        typeText(text + QStringLiteral("\r"));
        settle();
    }
    void closeLists(QWidget* w)
    {
        for (QComboBox* c : w->findChildren<QComboBox*>())
            c->hidePopup();
        settle();
    }
    // With no entries but the bills, a receipt window at its cash or bank
    // account: a quick receipt by cash, or a bank entry of cheques received.
    QuickEntryWindow* freshReceipt(bool bankEntry)
    {
        // The bills' own 'New Ref' rows and Sales vouchers stay, so both receivable bills are
        // pending in full again and numbering starts over at 1. Tran can be emptied altogether
        // because bill() writes nothing there.
        db().Execute(QStringLiteral("Delete From Ref Where Method = 'Adjustment'"));
        db().Execute(QStringLiteral("Delete From Voucher Where TransactionType <> 'Sales'"));
        db().Execute(QStringLiteral("Delete From Tran"));
        if (!bankEntry) {
            QuickEntryWindow* w = quick("Quick Receipt");
            choose(w->cboAccountName1, QStringLiteral("Cash"));
            return w;
        }
        frmBankEntry* b = bank();
        choose(b->cboAccountName1, QStringLiteral("Bank"));
        enterKind(b, QStringLiteral("Cheque / Draft / RTGS Received"));
        // Returned as the common base, so that one test body serves both windows. Members that
        // belong to the bank entry alone need a cast.
        return b;
    }
    // Choosing the text in the list is not enough. The frames for cheque and expenses have to
    // follow the kind, and the day list has to be loaded for it. A test that wants a new kind over
    // the old day list calls choose() alone.
    void enterKind(frmBankEntry* w, const QString& kind)
    {
        // What Enter in the kind list runs (its focus drops the list down,
        // which the offscreen platform cannot show).
        choose(w->cboEntryType, kind);
        w->ShowEntryTypeFrames();
        w->LoadDayEntries();
        settle();
    }

    // "AccountID DC Amount" of a voucher's postings, in the order written.
    QStringList lines(double id)
    {
        QStringList out;
        auto rs = db().OpenRecordset(QStringLiteral("Select AccountID, DC, Amount From Tran Where VoucherID = ?"), {id});
        for (; !rs->Eof(); rs->MoveNext())
            out << QStringLiteral("%1 %2 %3").arg(vb::CStr(rs->Fields(0).Value()), rs->Fields(1).Value().toString(),
                                                  vb::CStr(rs->Fields(2).Value()));
        return out;
    }
    // A sum over no rows is Null and is read as 0. An entry that was not stored therefore gives
    // equal sides of 0, so the postings themselves are compared as well.
    double sideTotal(double id, const char* dc)
    {
        return vb::CDbl(vb::Nz(value(QStringLiteral("Select Sum(Amount) From Tran Where VoucherID = ? And DC = ?"),
                                     {id, QString::fromLatin1(dc)}),
                               0));
    }
    // One text for each row, ordered by bill. "2 12 400 600 200 C 2024-04-20 Adjustment" is RefID
    // 2, bill No. 12, 400 adjusted of 600 pending with 200 left over (600 - 400), on side C, then
    // the due date and the method.
    QStringList refs(double id)
    {
        QStringList out;
        auto rs = db().OpenRecordset(
            QStringLiteral("Select RefID, RefNo, RefAmount, ON2, ON4, DC, DueDate, Method From Ref Where VoucherID = ?"
                           " Order By RefID"),
            {id});
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < 6; ++i)
                c << vb::CStr(rs->Fields(i).Value());
            // The date is taken apart from the loop so that it is written in ISO form whatever the
            // locale.
            c << rs->Fields(6).Value().toDateTime().date().toString(Qt::ISODate) << rs->Fields(7).Value().toString();
            out << c.join(u' ');
        }
        return out;
    }
    // A column name cannot be bound as a parameter, so it is put into the statement; the
    // identifier is bound.
    QString voucherField(double id, const char* field)
    {
        return vb::CStr(vb::Nz(value(QStringLiteral("Select ") + QLatin1String(field) +
                                         QStringLiteral(" From Voucher Where VoucherID = ?"),
                                     {id}),
                               QStringLiteral("<null>")));
    }
    // The newest entry is the one with the highest identifier. An update keeps its identifier, so
    // the result stays the same across it.
    double lastVoucher() { return vb::CDbl(value(QStringLiteral("Select Max(VoucherID) From Voucher"))); }
    // What the saved message adds for a box never visited: the number the save gave.
    QString emptyBoxNote(const char* type)
    {
        // This asks for the number the coming save will give, so it has to be worked out before
        // the save. As an argument of save() it is.
        return QStringLiteral("\rSaved as No. ") + QString::number(NextVoucherNumber(db(), QString::fromLatin1(type)));
    }
    void save(QuickEntryWindow* w, const QString& message)
    {
        // The answer is queued before the click because the message box opens inside it.
        boxes.answer(message, vb::vbOK);
        click(w->cmdSave);
        settle();
        settle();   // the list the focus went to drops down and is closed
    }
};

// A total of 1000 with a discount of 50 leaves 950 in cash. The payment debits the party with 1000
// against 950 from account 1 and 50 on account 42; the receipt posts the same amounts on the
// opposite sides. Either way both sides come to 1000.
TEST_F(QuickEntry, QuickEntriesWithADiscountPostTheirSidesAndTheCashAmountIsTotalLessDiscount)
{
    const struct {
        const char* kind;
        const char* party;
        QStringList lines;
    } cases[] = {{"Quick Payment", "Creditor A", {"103 D 1000", "1 C 950", "42 C 50"}},
                 {"Quick Receipt", "Sales", {"104 C 1000", "1 D 950", "42 D 50"}}};
    for (const auto& c : cases) {
        frmQuickPayment* w = quick(c.kind);
        EXPECT_EQ(w->lblHeader->text(), QString::fromLatin1(c.kind).toUpper());
        choose(w->cboAccountName1, QStringLiteral("Cash"));
        choose(w->cboAccountName, QString::fromLatin1(c.party));
        enter(w->txtAmount, QStringLiteral("1000"));
        enter(w->txtDiscountAmount, QStringLiteral("50"));
        EXPECT_EQ(w->txtPaymentAmount->text(), QStringLiteral("950"));
        w->cboShortNarration->setEditText(QStringLiteral("settled"));
        w->txtVchNo->setText(QStringLiteral("7"));
        save(w, QString::fromLatin1(c.kind) + QStringLiteral(" Saved Successfully"));
        const double id = lastVoucher();
        EXPECT_EQ(lines(id), c.lines) << c.kind;
        EXPECT_EQ(sideTotal(id, "D"), sideTotal(id, "C"));
        EXPECT_EQ(voucherField(id, "TransactionType"), QString::fromLatin1(c.kind));
        EXPECT_EQ(voucherField(id, "PurchaseBillNo"), QStringLiteral("7"));
        // The three amounts are run together without a separator: 1000, 950 and 50.
        EXPECT_EQ(voucherField(id, "TotalAmount") + voucherField(id, "BasicAmount") +
                      voucherField(id, "BillSundryAmount"),
                  QStringLiteral("100095050"));
        EXPECT_EQ(voucherField(id, "LongNarration"), QStringLiteral("settled"));
        // No cheque was entered, so the date column stays Null. An entry with a cheque date fills
        // it.
        EXPECT_EQ(voucherField(id, "OD1"), QStringLiteral("<null>"));
        // Leaving out accounts 1 and 42 leaves the party's own line. Its Amount is 1000, while ON2
        // carries the 950 after the discount.
        EXPECT_EQ(vb::CStr(value(QStringLiteral("Select ON2 From Tran Where VoucherID = ? And AccountID <> 1 And"
                                                " AccountID <> 42"),
                                 {id})),
                  QStringLiteral("950"));
        // Reset for the next entry: the party and the mode stay, the day list shows it.
        EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
        EXPECT_TRUE(w->txtAmount->text().isEmpty());
        EXPECT_EQ(w->cboAccountName->currentText(), QString::fromLatin1(c.party));
        ASSERT_EQ(w->LVDr->ListItemsCount(), 1);
        EXPECT_EQ(w->txtTotalAmount->text(), QStringLiteral("1000.00"));
        EXPECT_EQ(w->txtTotalPaymentAmt->text(), QStringLiteral("950.00"));
        w->Unload();
    }
}

TEST_F(QuickEntry, AQuickSaveIsRefusedWithItsMessageAndFocusAndWritesNothing)
{
    frmQuickPayment* w = quick("Quick Payment");
    // A null date stands for 15 May 2024, and a null party or mode for a list with nothing chosen.
    // The rows also fix the order of the checks: with no total and a discount of 10 the discount
    // message wins over "Amount can not be zero", because 10 is more than 0. The widgets are taken
    // from the window, so it has to be open before the table is built.
    const struct {
        const char* date;
        const char* total;
        const char* discount;
        const char* cash;
        const char* party;
        const char* mode;
        const char* message;
        QWidget* focus;
    } cases[] = {
        {nullptr, "50", "60", "", "Creditor A", "Cash", "Discount Amt. can not be more than Total Amount", w->txtAmount},
        {nullptr, "", "", "", "Creditor A", "Cash", "Amount can not be zero", w->txtAmount},
        {nullptr, "", "10", "", "Creditor A", "Cash", "Discount Amt. can not be more than Total Amount", w->txtAmount},
        {nullptr, "100", "", "", nullptr, "Cash", "Select a valid account name", w->cboAccountName},
        {nullptr, "100", "", "", "Creditor A", nullptr, "Select Payment Mode", w->cboAccountName1},
        {"2025-04-01", "100", "", "", "Creditor A", "Cash",
         "The selected Date does not fall within current Financial Year Limits.\rDate must be within 01-04-2024 and "
         "31-03-2025",
         w->txtDate},
    };
    // Taken once and compared once after the loop, so a single row written by any of the cases
    // makes the test fail.
    const QStringList before = everything();
    for (const auto& c : cases) {
        // Each case sets date, amounts, party and mode again, so that nothing left from the case
        // before can be the cause of a refusal.
        w->dtpDate->setValue(c.date ? QDateTime(QDate::fromString(QLatin1String(c.date), Qt::ISODate), QTime())
                                    : day(2024, 5, 15));
        w->txtAmount->setText(QLatin1String(c.total));
        w->txtDiscountAmount->setText(QLatin1String(c.discount));
        w->txtPaymentAmount->setText(QLatin1String(c.cash));
        if (c.party)
            choose(w->cboAccountName, QLatin1String(c.party));
        else
            forms::setListIndex(w->cboAccountName, -1);
        if (c.mode)
            choose(w->cboAccountName1, QLatin1String(c.mode));
        else
            forms::setListIndex(w->cboAccountName1, -1);
        w->cmdSave->setEnabled(true);
        // The handler is called directly in the next step, so the focus checked afterwards is the
        // one the refusal set and not the result of a mouse click.
        boxes.answer(QLatin1String(c.message), vb::vbOK);
        w->cmdSave_Click();
        settle();
        // No answer left over means that the expected message was really shown.
        EXPECT_EQ(boxes.pending(), 0) << c.message;
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.message;
    }
    EXPECT_EQ(everything(), before);
}

// First the cash amount of 250 stands alone: it becomes the total, and no discount line is
// written. Then a discount of 100 on a total of 100 leaves no cash, so account 1 gets no line and
// the two lines that remain still balance.
TEST_F(QuickEntry, AQuickEntryTakesItsTotalFromTheCashAmountAndAFullDiscountWritesNoCashLine)
{
    frmQuickPayment* w = quick("Quick Receipt");
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    choose(w->cboAccountName, QStringLiteral("Sales"));
    w->txtPaymentAmount->setText(QStringLiteral("250"));
    save(w, QStringLiteral("Quick Receipt Saved Successfully\rSaved as No. 1"));
    EXPECT_EQ(lines(lastVoucher()), (QStringList{"104 C 250", "1 D 250"}));

    choose(w->cboAccountName, QStringLiteral("Sales"));
    w->txtAmount->setText(QStringLiteral("100"));
    w->txtDiscountAmount->setText(QStringLiteral("100"));
    save(w, QStringLiteral("Quick Receipt Saved Successfully"));
    EXPECT_EQ(lines(lastVoucher()), (QStringList{"104 C 100", "42 D 100"}));
}

// The number is worked out when the number box gets the focus, under the mode of the plain
// "Receipt" series. That is why the test changes the mode with the window open, and why it moves
// the focus away and back before it reads a number again.
TEST_F(QuickEntry, QuickNumberingFollowsItsModeAndAnAutomaticNumberIsUniquePerParty)
{
    frmQuickPayment* w = quick("Quick Receipt");
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    mode(QStringLiteral("Receipt"), QStringLiteral("Automatic"));
    w->txtVchNo->setText(QStringLiteral("junk"));
    focus(w->txtVchNo);
    settle();
    // Under "Automatic" the typed text is not kept: entering the box replaces it with the next
    // number.
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("1"));
    choose(w->cboAccountName, QStringLiteral("Sales"));
    w->txtAmount->setText(QStringLiteral("10"));
    save(w, QStringLiteral("Quick Receipt Saved Successfully"));
    focus(w->txtAmount);
    focus(w->txtVchNo);
    settle();
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("2"));
    // The same number for the same party is refused under "Automatic".
    w->txtVchNo->setText(QStringLiteral("1"));
    w->txtAmount->setText(QStringLiteral("10"));
    boxes.answer(QStringLiteral("Receipt no. of this party already exists\rReceipt Date: 15-05-2024"), vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(QApplication::focusWidget(), w->txtVchNo);
    // Still one receipt, so the refusal stored nothing.
    EXPECT_EQ(count(QStringLiteral("Voucher Where TransactionType = 'Quick Receipt'")), 1);

    mode(QStringLiteral("Receipt"), QStringLiteral("Daily"));
    w->dtpDate->setValue(day(2024, 5, 16));
    focus(w->txtAmount);
    focus(w->txtVchNo);
    settle();
    EXPECT_EQ(w->txtVchNo->text(), QStringLiteral("1"));   // a new day starts at 1
    w->txtAmount->setText(QStringLiteral("10"));
    save(w, QStringLiteral("Quick Receipt Saved Successfully"));   // no per-party check under "Daily"

    mode(QStringLiteral("Receipt"), QStringLiteral("Not Required"));
    w->txtVchNo->setText(QStringLiteral("9"));
    focus(w->txtAmount);
    focus(w->txtVchNo);
    settle();
    // Entering the box under "Not Required" clears the 9 that was typed.
    EXPECT_TRUE(w->txtVchNo->text().isEmpty());
}

TEST_F(QuickEntry, ANumberTakenByAnotherInstanceGivesWayToTheNextInTheSave)
{
    auto other = otherInstance();
    // Raised by 100 for each row stored elsewhere, giving 1000 and 1100, so these rows collide
    // neither with the bills nor with the entries the windows store in between.
    double otherId = 900;
    // Writes through a second connection after the window has shown its number. The number on
    // screen is then out of date, and the window finds that out in the save.
    const auto storeElsewhere = [&](const char* type, double number) {
        other->Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, [Date]) Values (?, ?, ?, ?)"),
                       {otherId += 100, QString::fromLatin1(type), number, day(2024, 5, 15)});
    };
    mode(QStringLiteral("Receipt"), QStringLiteral("Automatic"));
    frmQuickPayment* q = quick("Quick Receipt");
    choose(q->cboAccountName1, QStringLiteral("Cash"));
    focus(q->txtVchNo);
    settle();
    ASSERT_EQ(q->txtVchNo->text(), QStringLiteral("1"));
    choose(q->cboAccountName, QStringLiteral("Sales"));
    q->txtAmount->setText(QStringLiteral("10"));
    storeElsewhere("Quick Receipt", 1);
    save(q, QStringLiteral("Quick Receipt Saved Successfully\rSaved as No. 2 in place of No. 1"));
    const double quickId = vb::CDbl(value(QStringLiteral("Select VoucherID From Voucher Where TransactionType = 'Quick Receipt' And VchNo = 2")));
    // The replacement number has to reach both columns. If PurchaseBillNo kept the typed 1, the
    // entry would carry two different numbers.
    EXPECT_EQ(voucherField(quickId, "PurchaseBillNo"), QStringLiteral("2"));
    q->Unload();
    settle();

    frmBankEntry* b = bank();
    choose(b->cboAccountName1, QStringLiteral("Bank"));
    enterKind(b, QStringLiteral("Deposit Cash Into Bank"));
    choose(b->cboAccountName, QStringLiteral("Cash"));
    focus(b->txtAmount);   // past the bank box, whose leaving numbers the entry
    settle();
    ASSERT_EQ(b->txtVchNo->text(), QStringLiteral("1"));
    b->txtAmount->setText(QStringLiteral("100"));
    storeElsewhere("Withdrawl", 1);   // the seven kinds share one series
    save(b, QStringLiteral("Deposit Saved Successfully\rSaved as No. 2 in place of No. 1"));
    EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select Count(*) From Voucher Where TransactionType = 'Deposit' And VchNo = 2"))), 1);
}

TEST_F(QuickEntry, AnEmptyNumberBoxTakesTheSeriesNextNumberInTheSave)
{
    mode(QStringLiteral("Payment"), QStringLiteral("Automatic"));
    // The stored payment is dated 1 May and the new one is saved on another day. The series runs
    // on across days under "Automatic", so 6 is followed by 7.
    db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, [Date]) Values (900, 'Quick Payment', 6, ?)"),
                 {day(2024, 5, 1)});
    frmQuickPayment* w = quick("Quick Payment");
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    choose(w->cboAccountName, QStringLiteral("Stationery"));
    w->txtVchNo->clear();
    w->txtAmount->setText(QStringLiteral("10"));
    save(w, QStringLiteral("Quick Payment Saved Successfully\rSaved as No. 7"));
    const double id = lastVoucher();
    EXPECT_EQ(voucherField(id, "VchNo"), QStringLiteral("7"));
    EXPECT_EQ(voucherField(id, "PurchaseBillNo"), QStringLiteral("7"));
    // Without numbering an empty box stays unnumbered.
    mode(QStringLiteral("Payment"), QStringLiteral("Not Required"));
    w->txtVchNo->clear();
    w->txtAmount->setText(QStringLiteral("10"));
    save(w, QStringLiteral("Quick Payment Saved Successfully"));
    // An unnumbered entry is stored with 0, and the message says nothing of a number.
    EXPECT_EQ(voucherField(lastVoucher(), "VchNo"), QStringLiteral("0"));
}

// The loaded entry's Delete checks what was read against another desk's
// change; deleted by the Delete key, it stays shown, and its save is told
// that it was deleted here.
TEST_F(QuickEntry, ADeleteOverAnotherDesksChangeAsksAndASaveAfterTheKeyIsToldItWentHere)
{
    frmQuickPayment* w = quick("Quick Receipt");
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    choose(w->cboAccountName, QStringLiteral("Sales"));
    w->txtAmount->setText(QStringLiteral("10"));
    save(w, QStringLiteral("Quick Receipt Saved Successfully\rSaved as No. 1"));
    const double id = lastVoucher();
    // Loads the stored entry into the window. From here on the save is an update, and what was
    // read now is what a later change is measured against.
    w->ModifyFields(id);
    settle();
    ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    otherInstance()->Execute(QStringLiteral("Update Voucher Set LongNarration = 'Theirs' Where VoucherID = ?"), {id});
    // Two boxes are expected in turn: the question whether to delete, answered Yes, and the
    // warning that the voucher was changed meanwhile, answered No. The second answer keeps the
    // entry.
    boxes.answer(vb::vbYes).answer(changedAtAnotherDeskAtDelete(QStringLiteral("voucher")), vb::vbNo);
    click(w->cmdDelete);
    settle();
    EXPECT_EQ(count(QStringLiteral("Voucher Where VoucherID = ") + vb::CStr(id)), 1);
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));

    // The rows of the list count from 1, so 0 means that the entry was not found. The first column
    // holds the voucher's identifier.
    int row = 0;
    for (int i = 1; i <= w->LVDr->ListItemsCount(); ++i)
        if (numericValue(w->LVDr->ListItems(i).Text()) == id)
            row = i;
    ASSERT_GT(row, 0);
    click(w->LVDr, w->LVDr->ListItems(row).item());
    boxes.answer(vb::vbYes).answer(QStringLiteral("Entry has been deleted successfully"), vb::vbOK);
    pressKey(w->LVDr, Qt::Key_Delete);
    settle();
    // Deleting by the key works on the list and leaves the form alone, so the form still offers an
    // update of a voucher that is gone. The save has to notice that and must not store the 30 as a
    // new entry.
    ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    w->txtAmount->setText(QStringLiteral("30"));
    boxes.answer(QStringLiteral("This voucher was deleted here.\rNothing was saved."), vb::vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(count(QStringLiteral("Voucher Where VoucherID = ") + vb::CStr(id)), 0);
    EXPECT_TRUE(lines(id).isEmpty());
}

TEST_F(QuickEntry, AnUpdateOverAnotherDesksChangeOrDeletionIsToldAndAFullDiskStoresNothing)
{
    frmQuickPayment* w = quick("Quick Receipt");
    // Stores a receipt and hands back its identifier, the key by which the other desk's statements
    // and the list rows are matched.
    const auto saveNew = [&](const char* amount) {
        choose(w->cboAccountName1, QStringLiteral("Cash"));
        choose(w->cboAccountName, QStringLiteral("Sales"));
        w->txtAmount->setText(QString::fromLatin1(amount));
        save(w, QStringLiteral("Quick Receipt Saved Successfully\rSaved as No. 1"));
        return lastVoucher();
    };
    // Opens the entry by a double click on its row. The double click does nothing if no row
    // carries the identifier, which the check of the button then shows.
    const auto reopen = [&](double id) {
        for (int i = 1; i <= w->LVDr->ListItemsCount(); ++i)
            if (numericValue(w->LVDr->ListItems(i).Text()) == id)
                doubleClick(w->LVDr, w->LVDr->ListItems(i).item());
        settle();
        ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    };
    // Changed at another desk, reloaded: the other desk's amount stays and shows.
    double id = saveNew("10");
    reopen(id);
    // The posting lines and the voucher's totals are changed together, so that the reloaded entry
    // is consistent and shows 25 wherever it reads the amount.
    otherInstance()->Execute(QStringLiteral("Update Tran Set Amount = 25 Where VoucherID = ?"), {id});
    otherInstance()->Execute(QStringLiteral("Update Voucher Set TotalAmount = 25, BasicAmount = 25 Where VoucherID = ?"), {id});
    w->txtAmount->setText(QStringLiteral("30"));
    // No gives up the typed 30 and brings the stored entry back, still as one to update.
    boxes.answer(changedAtAnotherDesk(QStringLiteral("voucher")), vb::vbNo);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(lines(id), (QStringList{"104 C 25", "1 D 25"}));
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("25"));
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));

    // Deleted at another desk: told, and not written back.
    DeleteQuickEntries(*otherInstance(), {id});
    // The window still offers an update of the deleted voucher. The 30 typed here is what must
    // outlive the refusal, so that the next save can store it.
    w->txtAmount->setText(QStringLiteral("30"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("voucher")), vb::vbOK);
    click(w->cmdSave);
    settle();
    EXPECT_EQ(count(QStringLiteral("Voucher Where VoucherID = ") + vb::CStr(id)), 0);
    EXPECT_TRUE(lines(id).isEmpty());
    // The window takes a new entry, as typed: the next Save stores it anew.
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(w->txtVoucherID->text().isEmpty());
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("30"));
    EXPECT_EQ(w->LVDr->ListItemsCount(), 0);
    save(w, QStringLiteral("Quick Receipt Saved Successfully"));
    id = lastVoucher();
    EXPECT_EQ(lines(id), (QStringList{"104 C 30", "1 D 30"}));

    // A row of the day list deleted since it was listed: told, nothing opened,
    // the window on a new entry.
    DeleteQuickEntries(*otherInstance(), {id});
    // The list does not follow the other desk's deletion by itself, so the row is still there to
    // be double-clicked.
    ASSERT_EQ(w->LVDr->ListItemsCount(), 1);
    boxes.answer(QStringLiteral("This voucher was deleted in another window or at another desk since it was listed."), vb::vbOK);
    doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
    settle();
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_EQ(w->LVDr->ListItemsCount(), 0);

    // A full disk at a new entry's save: told, nothing stored.
    w->Unload();
    settle();
    w = quick("Quick Receipt");
    const QStringList before = everything();
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    choose(w->cboAccountName, QStringLiteral("Sales"));
    w->txtAmount->setText(QStringLiteral("40"));
    boxes.answer(QStringLiteral("The disk is full: nothing was saved.\rMake room on the disk, then save again."), vb::vbOK);
    {
        // The limit lasts as long as this block and covers the click alone. Behind it the books
        // can be read and compared as usual.
        FileSizeLimit full(4096);
        click(w->cmdSave);
    }
    settle();
    EXPECT_EQ(everything(), before);
}

// A save whose commit another desk keeps out leaves the amounts as typed
// (not the total and cash amount the save works out), and the same click
// stores once that desk lets go.
TEST_F(QuickEntry, ASaveWhoseCommitFailsLeavesTheWindowAsItWas)
{
    // Let go at once, so that the window can be opened and filled. The object is then passed to
    // the check, which needs another desk's read to make the commit fail.
    ReadAtAnotherDesk desk;
    desk.letGo();
    // Declared outside the steps because the first one opens the window and the later ones click
    // on it.
    frmQuickPayment* w = nullptr;
    // The parts are, in order: a name for the failure output, the step that opens and fills the
    // window, the step that tries to store, the test whether the entry is stored, and the answer
    // to the box of a successful save.
    const FailedStore s{"a quick receipt from its cash amount",
                        [&] {
                            w = quick("Quick Receipt");
                            choose(w->cboAccountName1, QStringLiteral("Cash"));
                            choose(w->cboAccountName, QStringLiteral("Sales"));
                            w->txtAmount->clear();
                            w->txtDiscountAmount->clear();
                            w->txtPaymentAmount->setText(QStringLiteral("100"));
                            focus(w->cmdSave);   // the date box left, as the click on Save leaves it
                            closeLists(w);
                            return w;
                        },
                        [&] {
                            click(w->cmdSave);
                            closeLists(w);
                        },
                        [&] { return count(QStringLiteral("Voucher Where TransactionType = 'Quick Receipt'")) == 1; },
                        [&] { boxes.answer(vb::vbOK); }};
    expectFailedStoreLeavesWindow(s, desk, boxes);
    // The total box was left empty. The stored 100 is the total the save worked out from the cash
    // amount.
    EXPECT_EQ(voucherField(lastVoucher(), "TotalAmount"), QStringLiteral("100"));
}

// A bank entry whose write fails, at another desk's read or on a full disk,
// gives back the expenses its kind drops and the total the save works out;
// the same click stores once the write can go through.
TEST_F(QuickEntry, ABankSaveWhoseWriteFailsLeavesTheWindowAsItWas)
{
    frmBankEntry* w = nullptr;
    const FailedStore s{"a cheque issued with the expenses typed under a draft",
                        [&] {
                            w = bank();
                            choose(w->cboAccountName1, QStringLiteral("Bank"));
                            // A draft takes expenses, so 25 can be typed here. After the change to
                            // a cheque, which takes none, the 25 is a value the save has to drop,
                            // and one a failed save has to give back.
                            enterKind(w, QStringLiteral("Draft Issued"));
                            choose(w->cboAccountName, QStringLiteral("Creditor A"));
                            w->txtAmount->setText(QStringLiteral("1000"));
                            w->txtDiscountAmount->setText(QStringLiteral("25"));
                            enterKind(w, QStringLiteral("Cheque Issued"));
                            choose(w->cboAccountName, QStringLiteral("Creditor A"));
                            focus(w->cmdSave);
                            closeLists(w);
                            return w;
                        },
                        [&] {
                            click(w->cmdSave);
                            closeLists(w);
                        },
                        [&] { return count(QStringLiteral("Voucher Where TransactionType = 'Chq Issd'")) == 1; },
                        [&] { boxes.answer(QStringLiteral("Chq Issd Saved Successfully"), vb::vbOK); }};
    {
        // The block ends the other desk's part before the full disk is tried, so that the second
        // failure has one cause.
        ReadAtAnotherDesk desk;
        desk.letGo();
        expectFailedStoreLeavesWindow(s, desk, boxes);
    }
    // The cheque is stored at 1000 with 0 beside it: the 25 typed under the draft did not get in.
    EXPECT_EQ(voucherField(lastVoucher(), "BasicAmount") + "/" + voucherField(lastVoucher(), "BillSundryAmount"),
              QStringLiteral("1000/0"));
    // The stored test of the FailedStore asks for exactly one such voucher, so the one from the
    // first round has to go before the second.
    db().Execute(QStringLiteral("Delete From Voucher Where TransactionType = 'Chq Issd'"));
    // The same steps run again with the disk in place of the other desk; the helper takes either
    // as the cause of the failure.
    FullDisk disk;
    expectFailedStoreLeavesWindow(s, disk, boxes);
}

TEST_F(QuickEntry, CreditLimitAndNegativeCashWarnButDoNotRefuse)
{
    // With a limit of 500, a balance of 6000 after the entry is over by 6000 - 500 = 5500, the
    // figure in the message.
    db().Execute(QStringLiteral("Update Account Set CreditLimit = 500 Where AccountID = 103"));
    // Switched on for the negative cash warning further down, which by its own text can be turned
    // off in the options.
    books().option(QStringLiteral("ON7"), 1);
    frmQuickPayment* w = quick("Quick Payment");
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    choose(w->cboAccountName, QStringLiteral("Creditor A"));
    boxes.answer(QStringLiteral("Party's credit limit = 500.00 is over by Rs. 5500.00\r\rBalance after Entry = 6000.00"),
                 vb::vbOK);
    enter(w->txtAmount, QStringLiteral("6000"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Cr. Limit Over"));
    // The focus goes on to the next box: the warning informs the user and does not hold the entry
    // back.
    EXPECT_EQ(QApplication::focusWidget(), w->txtDiscountAmount);
    boxes.answer(QStringLiteral("Cash is going negative\r\rYou can disable this warning from options"), vb::vbOK);
    // The cash check belongs to Enter in the cash amount box, so the test goes there before the
    // save.
    focus(w->txtPaymentAmount);
    pressKey(w->txtPaymentAmount, Qt::Key_Return);
    settle();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Negative Cash Balance"));
    EXPECT_EQ(boxes.pending(), 0);
    save(w, QStringLiteral("Quick Payment Saved Successfully\rSaved as No. 1"));
}

// The receipt of 1000 goes to the older bill first: 600 to No. 11, then 400 to No. 12, of which
// 200 stays open. Ticking decides which bills take part, cmdContinue keeps the spread for the
// save, and cmdBack throws it away.
TEST_F(QuickEntry, BillsAreListedBySideSpreadRespreadByTickAndSavedForTheChosenPartyOnly)
{
    frmQuickPayment* w = quick("Quick Receipt");
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    choose(w->cboAccountName, QStringLiteral("Ram Traders"));
    enter(w->txtAmount, QStringLiteral("1000"));
    ASSERT_TRUE(w->fraBills->isVisible());
    ASSERT_EQ(w->lv1->ListItemsCount(), 2);   // the payable bill is not listed in a receipt
    // A row as text: due date, bill number, pending, adjusted, left over, and x for ticked. Rows
    // count from 1.
    auto row = [&](int i) {
        const forms::ListItem it = w->lv1->ListItems(i);
        return QStringList{it.Text(), it.SubItems(1), it.SubItems(3), it.SubItems(5), it.SubItems(6),
                           it.Checked() ? "x" : "-"}
            .join(u'|');
    };
    EXPECT_EQ(row(1), QStringLiteral("10-04-2024|11|600.00|600.00|0|x"));
    EXPECT_EQ(row(2), QStringLiteral("20-04-2024|12|600.00|400.00|200|x"));
    // Locked while the bills are shown, because the spread below was worked out from this amount.
    // cmdContinue unlocks it.
    EXPECT_TRUE(w->txtAmount->isReadOnly());
    // Unticking the first bill spreads the amount again over the second.
    clickCheck(w->lv1, w->lv1->ListItems(1).item());
    settle();
    // A bill takes no more than is pending on it: 600 of the 1000 go to the second bill, and 400
    // stay unadjusted.
    EXPECT_EQ(row(2), QStringLiteral("20-04-2024|12|600.00|600.00|0|x"));
    clickCheck(w->lv1, w->lv1->ListItems(1).item());
    settle();
    EXPECT_EQ(row(1), QStringLiteral("10-04-2024|11|600.00|600.00|0|x"));
    // The same split as at first. The part amount reads 400 after a new spread and 400.00 after
    // the first listing, so the text depends on the path although the value does not.
    EXPECT_EQ(row(2), QStringLiteral("20-04-2024|12|600.00|400|200|x"));
    click(w->cmdContinue);
    settle();
    EXPECT_FALSE(w->fraBills->isVisible());
    EXPECT_FALSE(w->txtAmount->isReadOnly());
    save(w, QStringLiteral("Quick Receipt Saved Successfully\rSaved as No. 1"));
    const double id = lastVoucher();
    // The adjustments are written on side C, opposite to the bills' D, and add up to the receipt:
    // 600 + 400 = 1000.
    EXPECT_EQ(refs(id), (QStringList{"1 11 600 600 0 C 2024-04-10 Adjustment", "2 12 400 600 200 C 2024-04-20 Adjustment"}));
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);   // emptied with the other fields

    // The bills listed for one party are dropped when another is chosen.
    choose(w->cboAccountName, QStringLiteral("Ram Traders"));
    enter(w->txtAmount, QStringLiteral("50"));
    ASSERT_EQ(w->lv1->ListItemsCount(), 1);   // the first bill is settled
    // The first receipt left 600 - 400 = 200 on this bill; another 50 would leave 150.
    EXPECT_EQ(row(1), QStringLiteral("20-04-2024|12|200.00|50.00|150|x"));
    click(w->cmdBack);
    settle();
    EXPECT_EQ(w->lv1->ListItemsCount(), 0);
    choose(w->cboAccountName, QStringLiteral("Sales"));
    // Set without Enter and for a party whose bills are not kept, so no list is offered. The save
    // must not pick up anything from the list shown for Ram Traders.
    w->txtAmount->setText(QStringLiteral("50"));
    save(w, QStringLiteral("Quick Receipt Saved Successfully"));
    EXPECT_TRUE(refs(lastVoucher()).isEmpty());

    // A payment lists the payable bill, positive.
    frmQuickPayment* p = quick("Quick Payment");
    choose(p->cboAccountName1, QStringLiteral("Cash"));
    choose(p->cboAccountName, QStringLiteral("Ram Traders"));
    enter(p->txtAmount, QStringLiteral("100"));
    ASSERT_EQ(p->lv1->ListItemsCount(), 1);
    // The bill stands on side C in the books. The payment shows its 300 without a sign, as a
    // receipt shows the D bills.
    EXPECT_EQ(p->lv1->ListItems(1).SubItems(3), QStringLiteral("300.00"));
    EXPECT_EQ(p->lv1->ListItems(1).SubItems(1), QStringLiteral("13"));
}

// The party changed after its bills were listed and ticked: by typing its
// name and Enter, new and on a loaded entry, in both windows; and in the bank
// entry by a change of kind, whose bills lie on the other side.
TEST_F(QuickEntry, APartyChangeEmptiesTheBillListSoNoOtherPartysBillIsSettled)
{
    enum class Change { Typed, Loaded, Kind };
    struct Case {
        bool bankEntry;
        Change change;
        const char* message;
    };
    const Case cases[] = {
        {false, Change::Typed, "Quick Receipt Saved Successfully\rSaved as No. 1"},
        {false, Change::Loaded, "Quick Receipt Updated Successfully"},
        {true, Change::Typed, "Chq Recd Saved Successfully"},
        {true, Change::Loaded, "Chq Recd Updated Successfully"},
        {true, Change::Kind, "Chq Issd Saved Successfully"},
    };
    for (const Case& c : cases) {
        // The trace number is the change, 0 to 2, plus 10 for the bank entry: 12 is the bank entry
        // with its kind changed.
        SCOPED_TRACE(int(c.change) + (c.bankEntry ? 10 : 0));
        QuickEntryWindow* w = freshReceipt(c.bankEntry);
        // Null in the quick window. It is used for the Kind case alone, and the table has that
        // case for the bank entry alone.
        auto* b = dynamic_cast<frmBankEntry*>(w);
        choose(w->cboAccountName, QStringLiteral("Ram Traders"));
        if (c.change == Change::Loaded) {
            // A stored receipt of Ram Traders' bills, loaded again.
            enter(w->txtAmount, QStringLiteral("700"));
            click(w->cmdContinue);
            // The case holds the message of the last save, so the first one is expected with
            // "Saved" in place of "Updated". The quick window adds its number because the number
            // box was not visited.
            save(w, QString::fromLatin1(c.message).replace(QStringLiteral("Updated"), QStringLiteral("Saved")) +
                        (c.bankEntry ? QString() : QStringLiteral("\rSaved as No. 1")));
            ASSERT_EQ(w->LVDr->ListItemsCount(), 1);
            doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
            settle();
            ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
        } else {
            enter(w->txtAmount, QStringLiteral("700"));
        }
        ASSERT_EQ(w->lv1->ListItemsCount(), 2);
        // 700 needs both bills: 600 from the first and 100 from the second.
        EXPECT_TRUE(w->lv1->ListItems(1).Checked() && w->lv1->ListItems(2).Checked());
        click(w->cmdContinue);
        settle();
        if (c.change == Change::Kind) {
            // Cheques issued settle bills on the other side, so the two receivable bills must go
            // although the same party is chosen again. The amount is then set without Enter, which
            // leaves the list empty.
            enterKind(b, QStringLiteral("Cheque Issued"));
            choose(w->cboAccountName, QStringLiteral("Ram Traders"));
            w->txtAmount->setText(QStringLiteral("700"));
        } else {
            enter(w->cboAccountName, QStringLiteral("Sales"));
            closeLists(w);
            // Makes sure that the typed name was taken over; otherwise the empty list checked next
            // would prove nothing about a change of party.
            ASSERT_EQ(w->cboAccountName->currentText(), QStringLiteral("Sales"));
        }
        EXPECT_EQ(w->lv1->ListItemsCount(), 0);
        EXPECT_FALSE(w->txtAmount->isReadOnly());
        save(w, QString::fromLatin1(c.message));
        // This counts across the whole table. For a loaded entry it also shows that the two
        // adjustments of its first save are gone, not just that no new ones came.
        EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select Count(*) From Ref Where Method = 'Adjustment'"))), 0);
        // The first bill is pending in full again, so it can be offered to a later receipt.
        EXPECT_EQ(vb::CDbl(GetRefBalance(1)), 600);
        unloadAllWindows();
        settle();
    }
}

// A loaded entry given another party, or in the bank entry another kind,
// lists the pending bills of its party and side, as a new entry does, ticked
// as the amount spreads; the update stores the adjustments of those bills
// only, and the bills the entry settled before are pending again.
TEST_F(QuickEntry, ALoadedEntryGivenAnotherPartyListsAndAdjustsThatPartysBills)
{
    // Creditor A keeps bills too: one receivable bill of 500.
    db().Execute(QStringLiteral("Update Account Set BillByBill = True Where AccountID = 103"));
    // Written out here because bill() writes for account 101 only. Bill 4 is No. 14 over 500, due
    // on 12 April.
    db().Execute(QStringLiteral("Insert Into Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, [Date])"
                                " Values (504, 'Sales', 14, '14', ?)"),
                 {day(2024, 4, 12)});
    db().Execute(QStringLiteral("Insert Into Ref (RefID, VoucherID, [Date], AccountID, Method, RefNo, RefAmount, DueDate, DC)"
                                " Values (4, 504, ?, 103, 'New Ref', 14, 500, ?, 'D')"),
                 {day(2024, 4, 12), day(2024, 4, 12)});
    const struct {
        bool bankEntry;
        const char* kind;   // the bank entry's kind changed to, if any
        const char* party;
        const char* amount;
        const char* message;
        // In the form refs() gives. Of 700 the 500 bill takes 500 and leaves 0, and the other 200
        // stays unadjusted. For the cheque issued, 100 of the 300 payable bill leaves 200, on side
        // D.
        const char* adjustment;
    } cases[] = {
        {false, nullptr, "Creditor A", "700", "Quick Receipt Updated Successfully", "4 14 500 500 0 C 2024-04-12 Adjustment"},
        {true, nullptr, "Creditor A", "700", "Chq Recd Updated Successfully", "4 14 500 500 0 C 2024-04-12 Adjustment"},
        {true, "Cheque Issued", "Ram Traders", "100", "Chq Issd Updated Successfully",
         "3 13 100 300 200 D 2024-04-15 Adjustment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bankEntry ? "bank entry " : "quick receipt ") + c.party);
        QuickEntryWindow* w = freshReceipt(c.bankEntry);
        choose(w->cboAccountName, QStringLiteral("Ram Traders"));
        enter(w->txtAmount, QStringLiteral("700"));
        click(w->cmdContinue);
        save(w, c.bankEntry ? QStringLiteral("Chq Recd Saved Successfully")
                            : QStringLiteral("Quick Receipt Saved Successfully\rSaved as No. 1"));
        const double id = lastVoucher();
        // The entry starts with two adjustments of Ram Traders' bills, 600 and 100. The update has
        // to replace them.
        ASSERT_EQ(refs(id).size(), 2);
        ASSERT_EQ(w->LVDr->ListItemsCount(), 1);
        doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
        settle();
        ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));

        if (c.kind)
            enterKind(dynamic_cast<frmBankEntry*>(w), QString::fromLatin1(c.kind));
        enter(w->cboAccountName, QString::fromLatin1(c.party));
        closeLists(w);
        ASSERT_EQ(w->cboAccountName->currentText(), QString::fromLatin1(c.party));
        // The change of party empties the list at once; the new party's bills come with Enter in
        // the amount box.
        EXPECT_EQ(w->lv1->ListItemsCount(), 0);
        enter(w->txtAmount, QString::fromLatin1(c.amount));
        ASSERT_EQ(w->lv1->ListItemsCount(), 1);
        // The second word of the expected adjustment is the bill number, which is also the list's
        // column 1.
        EXPECT_EQ(w->lv1->ListItems(1).SubItems(1), QString::fromLatin1(c.adjustment).section(u' ', 1, 1));
        EXPECT_TRUE(w->lv1->ListItems(1).Checked());
        EXPECT_TRUE(w->fraBills->isVisible());
        click(w->cmdContinue);
        save(w, QString::fromLatin1(c.message));
        // An update stores under the same identifier, so no second voucher appears.
        EXPECT_EQ(lastVoucher(), id);
        EXPECT_EQ(refs(id), QStringList{QString::fromLatin1(c.adjustment)});
        EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select Count(*) From Ref Where Method = 'Adjustment'"))), 1);
        EXPECT_EQ(vb::CDbl(GetRefBalance(1)), 600);
        unloadAllWindows();
        settle();
    }
}

// The save itself keeps a bill of another account out, whatever it is given.
TEST_F(QuickEntry, TheSaveStoresNoAdjustmentOfABillNotThePartys)
{
    // The namespace is needed because inside this test the plain name QuickEntry means the fixture
    // class.
    palvo::QuickEntry e;
    e.TransactionType = QStringLiteral("Quick Receipt");
    e.Date = day(2024, 5, 15);
    e.AccountID = 1;
    e.AccountName = QStringLiteral("Cash");
    e.PartyID = 104;
    e.PartyName = QStringLiteral("Sales");
    e.TotalAmount = e.BasicAmount = 700;
    e.refDC = QStringLiteral("C");
    // Two bills of account 101, adjusted by 600 and by 100 of 600 with 500 left, offered under the
    // party 104 that owns neither.
    e.refs = {QuickRef{1, 11, 600, {}, 0, 600, 0}, QuickRef{2, 12, 100, {}, 0, 600, 500}};
    // The entry is stored and gets an identifier; the foreign bills are left out without refusing
    // the save.
    const double id = SaveQuickEntry(db(), e);
    EXPECT_TRUE(refs(id).isEmpty());
    e.PartyID = 101;
    e.PartyName = QStringLiteral("Ram Traders");
    // The identifier as third argument makes this an update of the entry just stored. With the
    // bills' own account as the party, the same two adjustments are accepted, which shows that the
    // party was what kept them out.
    const double own = SaveQuickEntry(db(), e, id);
    EXPECT_EQ(refs(own).size(), 2);
}

TEST_F(QuickEntry, AnUnchangedUpdateWritesTheSameRowsUnderTheSameIdentifier)
{
    frmQuickPayment* w = quick("Quick Receipt");
    choose(w->cboAccountName1, QStringLiteral("Bank"));
    choose(w->cboAccountName, QStringLiteral("Ram Traders"));
    w->txtChequeNo->setText(QStringLiteral("445566"));
    w->txtChequeDt->setText(QStringLiteral("14-05-2024"));
    // The text box and the date picker are both given 14 May, so that the date stored in OD1 and
    // the text stored in ChequeDate agree.
    w->dtpChequeDt->setValue(day(2024, 5, 14));
    w->cboBankName->setEditText(QStringLiteral("State Bank"));
    enter(w->txtAmount, QStringLiteral("700"));
    click(w->cmdContinue);
    save(w, QStringLiteral("Quick Receipt Saved Successfully\rSaved as No. 1"));
    const double id = lastVoucher();
    const QStringList before = everything();
    const QStringList refsBefore = refs(id);
    // OD1 keeps the cheque date as a date, while ChequeDate, checked next, keeps the text as
    // typed.
    EXPECT_EQ(value(QStringLiteral("Select OD1 From Voucher Where VoucherID = ?"), {id}).toDateTime(), day(2024, 5, 14));
    EXPECT_EQ(voucherField(id, "BankName") + "|" + voucherField(id, "ChequeNo") + "|" + voucherField(id, "ChequeDate"),
              QStringLiteral("State Bank|445566|14-05-2024"));

    ASSERT_EQ(w->LVDr->ListItemsCount(), 1);
    doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
    settle();
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("700"));
    EXPECT_EQ(w->cboAccountName1->currentText(), QStringLiteral("Bank"));
    EXPECT_EQ(w->lv1->ListItemsCount(), 2);
    // Loading reads the bills of the entry into the list but does not open the bill frame, so an
    // unchanged update needs no cmdContinue.
    EXPECT_FALSE(w->fraBills->isVisible());
    save(w, QStringLiteral("Quick Receipt Updated Successfully"));   // nothing new: told as an update
    EXPECT_EQ(lastVoucher(), id);
    EXPECT_EQ(refs(id), refsBefore);
    QStringList after = everything();
    // Compared as sets: the update may write its rows again and so change their order, but not
    // their content.
    EXPECT_EQ(QSet<QString>(after.begin(), after.end()), QSet<QString>(before.begin(), before.end()));
}

// The save button of an entry opened again paints "&Update", as its text
// says, and "&Save" once the update is stored: the user is told which of the
// two the press will do.
TEST_F(QuickEntry, AnEntryOpenedAgainPaintsUpdateOnItsSaveButton)
{
    for (bool bankEntry : {false, true}) {
        SCOPED_TRACE(bankEntry ? "bank entry" : "quick receipt");
        QuickEntryWindow* w = freshReceipt(bankEntry);
        choose(w->cboAccountName, QStringLiteral("Sales"));
        enter(w->txtAmount, QStringLiteral("400"));
        const QString saved = bankEntry ? QStringLiteral("Chq Recd Saved Successfully")
                                        : QStringLiteral("Quick Receipt Saved Successfully") + emptyBoxNote("Quick Receipt");
        save(w, saved);
        // text() is the button's property, and drawnCaption() is what the button paints. Both are
        // checked because the painted one is what the user reads.
        EXPECT_EQ(w->cmdSave->drawnCaption().text, QStringLiteral("&Save"));
        ASSERT_EQ(w->LVDr->ListItemsCount(), 1);
        doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
        settle();
        ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
        EXPECT_EQ(w->cmdSave->drawnCaption().text, QStringLiteral("&Update"));
        EXPECT_EQ(drawnCaptionFault(*w->cmdSave), QString());
        // Another amount, so that the update has a change to store before the caption goes back.
        enter(w->txtAmount, QStringLiteral("999"));
        save(w, bankEntry ? QStringLiteral("Chq Recd Updated Successfully") : QStringLiteral("Quick Receipt Updated Successfully"));
        EXPECT_EQ(w->cmdSave->drawnCaption().text, QStringLiteral("&Save"));
        EXPECT_EQ(drawnCaptionFault(*w->cmdSave), QString());
        w->Unload();
        settle();
    }
}

TEST_F(QuickEntry, BankKindsPostTheirSidesAndKindsWithoutExpensesTakeNone)
{
    // Each row gives the kind's text, the other account, the code stored as TransactionType and
    // the postings. The bank is account 109. With 1000 and expenses of 25, a draft takes 1025 from
    // the bank and posts the 25 to account 7. A cheque takes 1000, although the same 25 is in the
    // box.
    const struct {
        const char* kind;
        const char* other;
        const char* code;
        QStringList lines;
    } cases[] = {
        {"Cheque Issued", "Creditor A", "Chq Issd", {"103 D 1000", "109 C 1000"}},
        {"Draft Issued", "Creditor A", "DD Issd", {"103 D 1000", "109 C 1025", "7 D 25"}},
        {"Cheque / Draft / RTGS Received", "Sales", "Chq Recd", {"104 C 1000", "109 D 1000"}},
        {"Deposit Cash Into Bank", "Cash", "Deposit", {"1 C 1000", "109 D 1000"}},
        {"Withdraw Cash From Bank", "Cash", "Withdrawl", {"1 D 1000", "109 C 1000"}},
        {"Bank Expenses", "Stationery", "Bank Exp.", {"106 D 1000", "109 C 1000"}},
        {"Online Transfer", "Creditor A", "Online Trf", {"103 D 1000", "109 C 1025", "7 D 25"}},
    };
    frmBankEntry* w = bank();
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("BANK ENTRY"));
    // Goes up by one with each case although the codes differ, so the seven entries are expected
    // to be numbered 1 to 7.
    double number = 0;
    for (const auto& c : cases) {
        choose(w->cboAccountName1, QStringLiteral("Bank"));
        enterKind(w, QLatin1String(c.kind));
        // The visible frame is compared with the kind's own entry in the table of kinds, so the
        // two cannot drift apart unnoticed.
        EXPECT_EQ(w->fraCheque->isVisible(), bankKindByText(QLatin1String(c.kind))->cheque) << c.kind;
        choose(w->cboAccountName, QLatin1String(c.other));
        w->txtAmount->setText(QStringLiteral("1000"));
        w->txtDiscountAmount->setText(QStringLiteral("25"));   // taken only by kinds with the expenses frame
        save(w, QLatin1String(c.code) + QStringLiteral(" Saved Successfully"));
        // The bills end at voucher 503, so the cases are stored as 504 to 510. The draft, the
        // second case, is 505, and the check behind the loop finds it by that sum.
        const double id = lastVoucher();
        EXPECT_EQ(lines(id), c.lines) << c.kind;
        EXPECT_EQ(sideTotal(id, "D"), sideTotal(id, "C")) << c.kind;
        EXPECT_EQ(voucherField(id, "TransactionType"), QLatin1String(c.code));
        EXPECT_EQ(voucherField(id, "AccountID") + voucherField(id, "PartyName"),
                  QStringLiteral("109") + QLatin1String(c.other));
        // One series over the seven codes.
        EXPECT_EQ(vb::CDbl(value(QStringLiteral("Select VchNo From Voucher Where VoucherID = ?"), {id})), ++number);
        // The lines are counted by their TranType too, so that each posting has to carry the code
        // of its voucher.
        EXPECT_EQ(vb::CStr(value(QStringLiteral("Select Count(*) From Tran Where VoucherID = ? And TranType = ?"),
                                 {id, QLatin1String(c.code)})),
                  QString::number(c.lines.size()));
    }
    // Draft Issued: Voucher amounts field by field.
    EXPECT_EQ(voucherField(2 + 503, "TotalAmount") + "/" + voucherField(2 + 503, "BasicAmount") + "/" +
                  voucherField(2 + 503, "BillSundryAmount"),
              QStringLiteral("1000/1025/25"));
}

// The cheque boxes carry their captions, each just left of its box: the
// bank entry's "Cheque / DD No." and "Dated", the quick window's own under
// its heading.
TEST_F(QuickEntry, TheChequeBoxesShowTheirCaptions)
{
    // A pair without a box is a heading: it has to be visible and uncut, but it has no buddy and
    // no position to compare. The assertions leave the lambda and not the test.
    auto check = [](QFrame* frame, std::initializer_list<std::pair<const char*, QWidget*>> captions) {
        ASSERT_TRUE(frame->isVisible());
        for (auto [caption, box] : captions) {
            SCOPED_TRACE(caption);
            QLabel* label = nullptr;
            for (QLabel* l : frame->findChildren<QLabel*>())
                if (l->text() == QLatin1String(caption))
                    label = l;
            ASSERT_TRUE(label);
            EXPECT_TRUE(label->isVisible());
            EXPECT_GE(label->width(), label->sizeHint().width());   // not cut
            if (box) {
                // The buddy ties the caption to its box, so a caption standing beside the wrong
                // box fails here. The positions compared next are relative to the parent widget,
                // which caption and box have to share for that.
                EXPECT_EQ(label->buddy(), box);
                EXPECT_LE(label->geometry().right(), box->geometry().left());
            }
        }
    };
    frmBankEntry* w = bank();
    choose(w->cboAccountName1, QStringLiteral("Bank"));
    enterKind(w, QLatin1String("Cheque Issued"));
    check(w->fraCheque, {{"Cheque / DD No.", w->txtChequeNo}, {"Dated", w->txtChequeDt}});

    frmQuickPayment* q = quick("Quick Payment");
    choose(q->cboAccountName1, QStringLiteral("Bank"));
    choose(q->cboAccountName, QStringLiteral("Creditor A"));
    // The quick window's cheque frame is looked at after Enter in the party box, with a bank and
    // not cash as the account.
    pressKey(q->cboAccountName, Qt::Key_Return);
    settle();
    check(q->fraCheque, {{"Enter Cheque Information", nullptr}, {"Cheque No.", q->txtChequeNo},
                         {"Cheque Dt.", q->txtChequeDt}, {"Bank Name", q->cboBankName}});
}

TEST_F(QuickEntry, ABankSaveIsRefusedWithoutKindBankOrPartyAndForADuplicateCheque)
{
    frmBankEntry* w = bank();
    const QStringList before = everything();
    enterKind(w, QStringLiteral("Cheque Issued"));
    w->txtAmount->setText(QStringLiteral("10"));
    boxes.answer(QStringLiteral("Select a valid account name"), vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(QApplication::focusWidget(), w->cboAccountName);
    choose(w->cboAccountName, QStringLiteral("Creditor A"));
    // The refusal for the missing party has to leave the books as they were read at the start.
    EXPECT_EQ(everything(), before);

    choose(w->cboAccountName1, QStringLiteral("Bank"));
    w->txtAmount->setText(QStringLiteral("20"));   // with a party chosen, a changed amount enables Save again
    w->txtChequeNo->setText(QStringLiteral("111"));
    save(w, QStringLiteral("Chq Issd Saved Successfully"));
    // Typing the number again warns; saving it again for the same bank refuses.
    boxes.answer(QStringLiteral("Cheque No. 111 has been already issued to \rParty : Creditor A\rChq Dt. : "), vb::vbOK);
    w->txtChequeNo->setText(QStringLiteral("111"));
    // The warning about a number already used belongs to Enter in the cheque box, so its handler
    // is called directly. It does not stop the user; the refusal comes with the save.
    w->txtChequeNo_Enter();
    settle();
    EXPECT_FALSE(boxes.last().ownTitle);
    w->txtAmount->setText(QStringLiteral("10"));
    closeLists(w);
    // The first cheque is stored under 111 for this bank, so a second one with that number is
    // refused, and the count below stays at 1.
    boxes.answer(QStringLiteral("Cheque No. already exist"), vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(QApplication::focusWidget(), w->txtChequeNo);
    EXPECT_EQ(count(QStringLiteral("Voucher Where TransactionType = 'Chq Issd'")), 1);

    // The cheque number is cleared as well, so that the missing kind is what the refusal is about
    // and not the duplicate number.
    forms::setListIndex(w->cboEntryType, -1);
    w->txtChequeNo->clear();
    closeLists(w);
    boxes.answer(QStringLiteral("Select Entry Type"), vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(QApplication::focusWidget(), w->cboEntryType);
    closeLists(w);   // its focus dropped the list down
    EXPECT_EQ(count(QStringLiteral("Voucher Where TransactionType = 'Chq Issd'")), 1);

    // Last: the bank list's focus drops it down too.
    choose(w->cboEntryType, QStringLiteral("Cheque Issued"));
    forms::setListIndex(w->cboAccountName1, -1);
    boxes.answer(QStringLiteral("Select Bank"), vb::vbOK);
    w->cmdSave_Click();
    EXPECT_EQ(QApplication::focusWidget(), w->cboAccountName1);
    closeLists(w);
    EXPECT_EQ(count(QStringLiteral("Voucher Where TransactionType = 'Chq Issd'")), 1);
}

TEST_F(QuickEntry, ABankEntryAdjustsBillsByItsSideAndAnUpdateKeepsThem)
{
    frmBankEntry* w = bank();
    choose(w->cboAccountName1, QStringLiteral("Bank"));
    enterKind(w, QStringLiteral("Cheque / Draft / RTGS Received"));
    choose(w->cboAccountName, QStringLiteral("Ram Traders"));
    enter(w->txtAmount, QStringLiteral("900"));
    ASSERT_EQ(w->lv1->ListItemsCount(), 2);
    EXPECT_EQ(w->lv1->ListItems(1).SubItems(1), QStringLiteral("11"));
    click(w->cmdContinue);
    save(w, QStringLiteral("Chq Recd Saved Successfully"));
    const double id = lastVoucher();
    // 900 covers the first bill with 600 and gives 300 to the second, which leaves 300 of it open.
    EXPECT_EQ(refs(id), (QStringList{"1 11 600 600 0 C 2024-04-10 Adjustment", "2 12 300 600 300 C 2024-04-20 Adjustment"}));
    // Cheque Issued settles the payable bill.
    enterKind(w, QStringLiteral("Cheque Issued"));
    choose(w->cboAccountName, QStringLiteral("Ram Traders"));
    enter(w->txtAmount, QStringLiteral("100"));
    ASSERT_EQ(w->lv1->ListItemsCount(), 1);
    EXPECT_EQ(w->lv1->ListItems(1).SubItems(3), QStringLiteral("300.00"));
    // The new entry is given up with its bill list, so the payable bill stays unadjusted when the
    // stored receipt is loaded next.
    click(w->cmdBack);

    // The window is on Cheque Issued now; loading the receipt has to bring back the receipt's own
    // kind, and with it the side its bills lie on.
    w->ModifyFields(id);
    EXPECT_EQ(w->cboEntryType->currentText(), QStringLiteral("Cheque / Draft / RTGS Received"));
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    const QStringList before = refs(id);
    save(w, QStringLiteral("Chq Recd Updated Successfully"));
    EXPECT_EQ(refs(id), before);
}

// The bills an entry adjusts, deleted or settled at another desk after the
// window listed them: the save reads each bill inside its transaction and is
// refused by the bill's number, nothing stored. A loaded entry (its bill
// list read from its own rows) is refused only where it would settle more
// than is pending now.
TEST_F(QuickEntry, ABillDeletedOrAdjustedAtAnotherDeskSinceItWasListedRefusesTheSave)
{
    // The other desk's adjustment is written under voucher 900, away from this window's entries.
    // It settles 500 of bill 2, which is No. 12.
    const char* const settledBy500 =
        "Insert Into Ref (RefID, VoucherID, AccountID, Method, RefNo, RefAmount, DC) Values (2, 900, 101, 'Adjustment', 12, 500, 'C')";
    // A new entry is refused when a bill is not as it was listed: with 250 adjusted elsewhere, 350
    // is still pending and would cover the 100 wanted, yet the save stops. A loaded entry is
    // refused for too little: 600 - 500 leaves 100 for it, which is enough for its own 100 but not
    // for the 200 it needs after the amount is raised to 800.
    const struct {
        const char* kind;
        bool bankEntry;
        bool loaded;
        const char* otherDesk;
        const char* amount;    // typed again into the loaded entry, if at all
        const char* refusal;   // none: saved
    } cases[] = {
        {"quick, bill deleted", false, false, "Delete From Ref Where RefID = 2", nullptr,
         "Bill No. 12 was deleted at another desk; nothing was saved."},
        {"quick, bill adjusted", false, false,
         "Insert Into Ref (RefID, VoucherID, AccountID, Method, RefNo, RefAmount, DC) Values (1, 900, 101, 'Adjustment', 11, 100, 'C')",
         nullptr, "Bill No. 11 is pending by 500.00 now: it was adjusted at another desk; nothing was saved."},
        {"bank, bill deleted", true, false, "Delete From Ref Where RefID = 1", nullptr,
         "Bill No. 11 was deleted at another desk; nothing was saved."},
        {"bank, bill adjusted", true, false,
         "Insert Into Ref (RefID, VoucherID, AccountID, Method, RefNo, RefAmount, DC) Values (2, 900, 101, 'Adjustment', 12, 250, 'C')",
         nullptr, "Bill No. 12 is pending by 350.00 now: it was adjusted at another desk; nothing was saved."},
        // The receipt adjusts 600 and 100; the other desk settles 500 of
        // the second bill, all that was left of it.
        {"quick loaded, raised over the bill settled meanwhile", false, true, settledBy500, "800",
         "Bill No. 12 is pending by 100.00 now: it was adjusted at another desk; nothing was saved."},
        {"quick loaded, unchanged", false, true, settledBy500, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both tables lose the bills before they are written again, because bill() uses the same
        // identifiers in each round. The adjustment of the other desk goes with them.
        db().Execute(QStringLiteral("Delete From Ref"));
        db().Execute(QStringLiteral("Delete From Voucher Where TransactionType = 'Sales'"));
        bill(1, 501, day(2024, 4, 10), 600, "D", 11);
        bill(2, 502, day(2024, 4, 20), 600, "D", 12);
        QuickEntryWindow* w = freshReceipt(c.bankEntry);
        choose(w->cboAccountName, QStringLiteral("Ram Traders"));
        enter(w->txtAmount, QStringLiteral("700"));
        ASSERT_EQ(w->lv1->ListItemsCount(), 2);
        click(w->cmdContinue);
        settle();
        if (c.loaded) {
            save(w, QStringLiteral("Quick Receipt Saved Successfully\rSaved as No. 1"));
            ASSERT_EQ(w->LVDr->ListItemsCount(), 1);
            doubleClick(w->LVDr, w->LVDr->ListItems(1).item());
            settle();
            ASSERT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
        }
        // Done after the bills were listed, or the entry loaded, and before the save, so the
        // window works on figures that are out of date.
        otherInstance()->Execute(QString::fromLatin1(c.otherDesk));
        if (c.amount)
            enter(w->txtAmount, QString::fromLatin1(c.amount));
        // Adds the rows of Ref to the snapshot, so that a refusal which had already changed an
        // adjustment would show.
        const auto stored = [&] { return everything() + storedRows(db(), {"Select * From Ref Order By RefID, VoucherID"}); };
        const QStringList before = stored();
        // Forgets the boxes of the steps before, so that the count of one message below speaks for
        // this save alone.
        boxes.clear();
        boxes.answer(c.refusal ? QString::fromLatin1(c.refusal)
                               : c.loaded ? QStringLiteral("Quick Receipt Updated Successfully")
                                          : QStringLiteral("Quick Receipt Saved Successfully"),
                     vb::vbOK);
        click(w->cmdSave);
        settle();
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(boxes.messages().size(), 1) << boxes.last().text.toStdString();
        if (c.refusal)
            EXPECT_EQ(stored(), before);
        unloadAllWindows();
        settle();
    }
}

TEST_F(QuickEntry, MovesGoBetweenDaysOfTheKindWithTheirMessages)
{
    frmQuickPayment* w = quick("Quick Payment");
    // Nothing is stored yet, so there is no day to move to.
    boxes.answer(QStringLiteral("No More Records"), vb::vbOK);
    click(w->cmdFirst);
    EXPECT_EQ(boxes.last().title, QStringLiteral("That's All"));
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    QString note = QStringLiteral("\rSaved as No. 1");   // the box was never visited; after a save it shows the next
    for (const QDateTime& d : {day(2024, 5, 10), day(2024, 5, 20)}) {
        w->dtpDate->setValue(d);
        choose(w->cboAccountName, QStringLiteral("Creditor A"));
        w->txtAmount->setText(QStringLiteral("5"));
        // The first round adds the number note and empties it in the same step, so the second
        // round expects the message without it.
        save(w, QStringLiteral("Quick Payment Saved Successfully") + std::exchange(note, QString()));
    }
    // A day between the two entries with none of its own: the move looks for the next day that has
    // entries and not for the next date.
    w->dtpDate->setValue(day(2024, 5, 15));
    click(w->cmdNext);
    EXPECT_EQ(w->dtpDate->Value(), day(2024, 5, 20));
    EXPECT_EQ(w->LVDr->ListItemsCount(), 1);
    // The window already stands on the last day with entries, so cmdLast has nowhere to go and
    // says so. cmdNext from the same day has its own message.
    boxes.answer(QStringLiteral("You are at Last date"), vb::vbOK);
    click(w->cmdLast);
    EXPECT_EQ(boxes.last().title, QStringLiteral("No more entries"));
    boxes.answer(QStringLiteral("No More Records"), vb::vbOK);
    click(w->cmdNext);
    // This move reaches another day, so no answer is queued for it. The answer after it belongs to
    // the second click, made on the first day.
    click(w->cmdFirst);
    EXPECT_EQ(w->dtpDate->Value(), day(2024, 5, 10));
    boxes.answer(QStringLiteral("You are at starting date"), vb::vbOK);
    click(w->cmdFirst);
    EXPECT_EQ(boxes.last().title, QStringLiteral("No Back entries"));
    click(w->cmdLast);
    EXPECT_EQ(w->dtpDate->Value(), day(2024, 5, 20));
    click(w->cmdPrev);
    EXPECT_EQ(w->dtpDate->Value(), day(2024, 5, 10));
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(QuickEntry, DeletionsRemoveEveryRowOfTheEntryAndMarkTheBooks)
{
    frmBankEntry* w = bank();
    choose(w->cboAccountName1, QStringLiteral("Bank"));
    enterKind(w, QStringLiteral("Cheque / Draft / RTGS Received"));
    // Three receipts of 100 against the same bill, each with one adjustment. Ref then holds the
    // three bills and three adjustments.
    for (int i = 0; i < 3; ++i) {
        choose(w->cboAccountName, QStringLiteral("Ram Traders"));
        enter(w->txtAmount, QStringLiteral("100"));
        click(w->cmdContinue);
        save(w, QStringLiteral("Chq Recd Saved Successfully"));
    }
    ASSERT_EQ(w->LVDr->ListItemsCount(), 3);
    const double refsAtStart = count(QStringLiteral("Ref"));
    // The Delete button: ticked rows, asked once; No keeps everything.
    w->LVDr->ListItems(1).setChecked(true);
    w->LVDr->ListItems(2).setChecked(true);
    boxes.answer(QStringLiteral("You have selected to delete 2 entries of Chq Recd\n\nAre you sure to Delete these entries?"),
                 vb::vbNo);
    // Answered No, so the three rows stay and the ticks can serve for the next click.
    click(w->cmdDelete);
    EXPECT_EQ(w->LVDr->ListItemsCount(), 3);
    // Cleared beforehand, since the saves may have set it too. Found set again, it shows that the
    // deletion marked the books.
    session().BooksNeedRefresh = false;
    boxes.answer(vb::vbYes).answer(QStringLiteral("2 Entries Deleted Succesfully"), vb::vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(w->LVDr->ListItemsCount(), 1);
    EXPECT_TRUE(session().BooksNeedRefresh);
    // One adjustment went with each of the two entries: 6 rows become 4.
    EXPECT_EQ(count(QStringLiteral("Ref")), refsAtStart - 2);
    // The Delete key names the entry's number.
    const double id = numericValue(w->LVDr->ListItems(1).Text());
    // Read before the deletion, because the question quotes the number and the row is gone
    // afterwards.
    const QString no = vb::CStr(value(QStringLiteral("Select VchNo From Voucher Where VoucherID = ?"), {id}));
    session().BooksNeedRefresh = false;
    // The key works on the selected row, the button on the ticked ones, so the row is selected
    // here and not ticked.
    w->LVDr->setSelectedItem(w->LVDr->ListItems(1));
    boxes.answer(QStringLiteral("Are you sure to delete this entry\nEntry No. : ") + no + QStringLiteral("\nName : Ram Traders"),
                 vb::vbYes)
        .answer(QStringLiteral("Entry has been deleted successfully"), vb::vbOK);
    focus(w->LVDr);
    pressKey(w->LVDr, Qt::Key_Delete);
    settle();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_TRUE(session().BooksNeedRefresh);
    EXPECT_EQ(count(QStringLiteral("Voucher Where TransactionType = 'Chq Recd'")), 0);
    EXPECT_EQ(count(QStringLiteral("Tran")), 0);
    EXPECT_EQ(count(QStringLiteral("Ref")), 3);   // only the bills remain

}

// Entries deleted at another desk since the day list showed them: a Delete
// of the ticked rows counts only what it deleted and names the ones gone,
// and the Delete key on a row gone says so and deletes nothing.
TEST_F(QuickEntry, ADeleteOfEntriesGoneSinceListedCountsWhatItDeletedAndNamesTheRest)
{
    const struct {
        const char* kind;
        // The two windows keep number and name in different columns: 1 and 2 in the quick window,
        // 8 and 1 in the bank entry.
        int number, name;   // the columns that name a row
        // Opening and entering are given as functions so that the checks below are written once
        // for both windows.
        std::function<QuickEntryWindow*()> open;
        std::function<void(QuickEntryWindow*)> enterOne;   // one entry, saved
    } kinds[] = {
        {"Quick Receipt", 1, 2, [this]() -> QuickEntryWindow* {
             frmQuickPayment* w = quick("Quick Receipt");
             choose(w->cboAccountName1, QStringLiteral("Cash"));
             return w;
         },
         [this](QuickEntryWindow* w) {
             choose(w->cboAccountName, QStringLiteral("Sales"));
             w->txtAmount->setText(QStringLiteral("10"));
             // Any text is accepted: the first save adds its number to the message and the later
             // ones do not.
             boxes.answer(vb::vbOK);
             click(w->cmdSave);
             settle();
             settle();
         }},
        {"Chq Recd", 8, 1, [this]() -> QuickEntryWindow* {
             frmBankEntry* w = bank();
             choose(w->cboAccountName1, QStringLiteral("Bank"));
             enterKind(w, QStringLiteral("Cheque / Draft / RTGS Received"));
             return w;
         },
         [this](QuickEntryWindow* w) {
             choose(w->cboAccountName, QStringLiteral("Ram Traders"));
             enter(w->txtAmount, QStringLiteral("100"));
             // The cast holds because this entry of the table opens a frmBankEntry itself.
             click(static_cast<frmBankEntry*>(w)->cmdContinue);
             save(w, QStringLiteral("Chq Recd Saved Successfully"));
         }},
    };
    // Gone: deleted, or another record under its identifier (an older
    // backup restored there), which stays.
    const char* const gones[] = {"Delete From Voucher Where VoucherID = ?",
                                 "Update Voucher Set TransactionType = 'Payment' Where VoucherID = ?"};
    const auto other = otherInstance();
    for (const auto& k : kinds) {
        for (const char* goneBy : gones) {
            SCOPED_TRACE(std::string(k.kind) + ": " + goneBy);
            const QString ofKind = QStringLiteral("Voucher Where TransactionType = '") + QLatin1String(k.kind) + u'\'';
            QuickEntryWindow* w = k.open();
            for (int i = 0; i < 3; ++i)
                k.enterOne(w);
            ASSERT_EQ(w->LVDr->ListItemsCount(), 3);
            const forms::ListItem gone = w->LVDr->ListItems(2);
            // The words that name the row are put together before the deletion, while the row is
            // still in the list.
            const QString named = QStringLiteral("Entry No. : ") + gone.SubItems(k.number) + QStringLiteral(", Name : ") +
                                  gone.SubItems(k.name);
            // The second of the three rows goes at the other desk. All three are ticked next, so
            // two can be deleted and one has to be named.
            other->Execute(QString::fromLatin1(goneBy), {numericValue(gone.Text())});
            for (int i = 1; i <= 3; ++i)
                w->LVDr->ListItems(i).setChecked(true);
            boxes.answer(vb::vbYes).answer(QStringLiteral("2 Entries Deleted Succesfully\r\r"
                                                          "Deleted in another window or at another desk since they were listed:\r") +
                                               named,
                                           vb::vbOK);
            click(w->cmdDelete);
            settle();
            EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
            // None of the kind is left either way. In the second variant the voucher still exists,
            // but as a Payment, which this count passes over.
            EXPECT_EQ(count(ofKind), 0);

            k.enterOne(w);
            ASSERT_EQ(w->LVDr->ListItemsCount(), 1);
            other->Execute(QString::fromLatin1(goneBy), {numericValue(w->LVDr->ListItems(1).Text())});
            w->LVDr->setSelectedItem(w->LVDr->ListItems(1));
            boxes.answer(vb::vbYes).answer(
                QStringLiteral("This voucher was deleted in another window or at another desk since it was listed."), vb::vbOK);
            focus(w->LVDr);
            pressKey(w->LVDr, Qt::Key_Delete);
            settle();
            // The row that turned out to be gone leaves the list as well, so the same message does
            // not come twice for it.
            EXPECT_EQ(w->LVDr->ListItemsCount(), 0);
            EXPECT_EQ(boxes.pending(), 0) << boxes.messages().join(u'|').toStdString();
            w->Unload();
            settle();
            // In the variant that changes the type, two vouchers became payments in this round:
            // one among the ticked rows and one under the Delete key. Both must survive, so 2 are
            // expected, and 0 in the other variant.
            const bool replaced = QLatin1String(goneBy).startsWith(QLatin1String("Update"));
            EXPECT_EQ(count(QStringLiteral("Voucher Where TransactionType = 'Payment'")), replaced ? 2 : 0);
            // Cleared so that the next round's count of payments starts from nothing.
            db().Execute(QStringLiteral("Delete From Voucher Where TransactionType = 'Payment'"));
        }
    }
}

TEST_F(QuickEntry, ASaveThatFailsHalfWayLeavesTheBooksUnchanged)
{
    frmQuickPayment* w = quick("Quick Receipt");
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    choose(w->cboAccountName, QStringLiteral("Ram Traders"));
    // Entered for a party with bills, because the save has to reach the adjustments for the
    // trigger to stop it.
    enter(w->txtAmount, QStringLiteral("700"));
    click(w->cmdContinue);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + QStringLiteral("/Dazozorovi12.mdb")).constData(), &h), SQLITE_OK);
    // The trigger is put into the database file through a connection of its own and stays there
    // after that is closed. It lets vouchers and postings through and stops the first adjustment,
    // so whatever the save wrote before that has to be undone.
    sqlite3_exec(h, "Create Trigger fail_ref Before Insert On Ref When NEW.Method = 'Adjustment'"
                    " Begin Select Raise(Abort, 'disk went away'); End;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
    const QStringList before = everything();
    const long refsBefore = count(QStringLiteral("Ref"));
    boxes.answer(vb::vbOK);
    click(w->cmdSave);
    settle();
    // The failure is told in the general error box, so its opening words are checked and not a
    // message of this window.
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : "))) << boxes.last().text.toStdString();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(count(QStringLiteral("Ref")), refsBefore);
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("700"));   // the entry stays on screen
}

// Neither of the two forms can be opened in this test program. The text naming the missing form
// therefore shows which one F3 asked for from each box.
TEST_F(QuickEntry, F3AndF1ReachTheMastersByNameAndSayNotAvailableUntilTheyLand)
{
    frmQuickPayment* w = quick("Quick Payment");
    focus(w->cboAccountName);
    boxes.answer(forms::notAvailableText(QStringLiteral("frmAccounts")), vb::vbOK);
    pressKey(w->cboAccountName, Qt::Key_F3);
    settle();
    focus(w->cboShortNarration);
    boxes.answer(forms::notAvailableText(QStringLiteral("frmStdNarration")), vb::vbOK);
    pressKey(w->cboShortNarration, Qt::Key_F3);
    settle();
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(QuickEntry, RightsHideTheButtonsAndTheirHandlersCheckThemAgain)
{
    frmQuickPayment* w = quick("Quick Payment");
    // Stored while the user still has full rights, so that there is an entry to list, print, load
    // and delete later.
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    choose(w->cboAccountName, QStringLiteral("Creditor A"));
    w->txtAmount->setText(QStringLiteral("40"));
    save(w, QStringLiteral("Quick Payment Saved Successfully\rSaved as No. 1"));
    const double id = lastVoucher();
    w->Unload();
    settle();
    // The profile refuses adding, changing, deleting and printing and grants viewing alone, so the
    // list may fill while the other actions must do nothing.
    db().Execute(QStringLiteral("Insert Into UserProfile (Position, Entry, [Add], Modify, [Delete], Print, View)"
                                " Values ('Clerk', 'Account Vouchers', 'N', 'N', 'N', 'N', 'Y')"));
    session().CurrentUserPosition = QStringLiteral("Clerk");
    const QStringList before = everything();
    // Cleared here, so that the check for no boxes at the end covers the clerk's part alone.
    boxes.clear();

    w = quick("Quick Payment");
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    w->LoadDayEntries();
    ASSERT_EQ(w->LVDr->ListItemsCount(), 1);
    // isVisibleTo() asks whether the button itself was hidden within the window, whatever the
    // state of the window on the screen.
    EXPECT_FALSE(w->cmdSave->isVisibleTo(w));
    EXPECT_FALSE(w->cmdDelete->isVisibleTo(w));
    EXPECT_FALSE(w->cmdPrint->isVisibleTo(w));
    // Reached another way, each handler refuses on its own, without a box.
    w->LVDr->ListItems(1).setChecked(true);
    // Hiding a button does not stop a key or a direct call from reaching its handler, so each
    // handler has to ask for the right itself.
    w->cmdDelete_Click();
    w->LVDr->setSelectedItem(w->LVDr->ListItems(1));
    focus(w->LVDr);
    pressKey(w->LVDr, Qt::Key_Delete);
    settle();
    choose(w->cboAccountName, QStringLiteral("Creditor A"));
    w->txtAmount->setText(QStringLiteral("70"));
    w->cmdSave_Click();
    w->cmdPrint_Click();
    EXPECT_FALSE(w->fraPrint->isVisible());
    w->printEntries(true);
    // A loaded entry: Modify "N" keeps Save hidden and refuses the update.
    w->ModifyFields(id);
    // View is granted, so the entry loads and the button's text changes, although the button stays
    // hidden.
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_FALSE(w->cmdSave->isVisibleTo(w));
    w->txtAmount->setText(QStringLiteral("55"));
    w->cmdSave_Click();
    w->cmdDelete_Click();
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.messages().join(u'|').toStdString();
    EXPECT_EQ(everything(), before);

    // View "N": nothing is loaded at all.
    db().Execute(QStringLiteral("Update UserProfile Set View = 'N' Where Position = 'Clerk'"));
    frmBankEntry* b = bank();
    // With viewing refused the call leaves the window as one for a new entry, without an
    // identifier.
    b->ModifyFields(id);
    EXPECT_EQ(b->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(b->txtVoucherID->text().isEmpty());
    // The session's user is put back before the tear-down closes the windows.
    session().CurrentUserPosition = QStringLiteral("SUPER USER");
}

TEST_F(QuickEntry, DayListColumnsFollowTheCashOrBankAccountAndTheBankKind)
{
    frmQuickPayment* w = quick("Quick Receipt");
    // Widths to the nearest pixel (15 twips); the first column keeps room for its tick box.
    auto widths = [](forms::ListView* list, int n) {
        // The width of the first column is not read but put in as 260. The others are rounded to
        // the nearest 100 twips: 1400 twips are 93.3 pixels, 93 pixels are 1395 twips, and that
        // rounds back to 1400.
        QList<double> out{260};
        for (int c = 2; c <= n; ++c)
            out << std::round(list->columnWidthTwips(c) / 100) * 100;
        return out;
    };
    // With cash the columns 4 to 6 are closed and the name gets their room; with a bank they are
    // opened at the cost of the name and the amounts.
    choose(w->cboAccountName1, QStringLiteral("Cash"));
    w->LoadDayEntries();
    EXPECT_EQ(widths(w->LVDr, 10), (QList<double>{260, 1200, 5900, 0, 0, 0, 2000, 2000, 2000, 3000}));
    choose(w->cboAccountName1, QStringLiteral("Bank"));
    w->LoadDayEntries();
    EXPECT_EQ(widths(w->LVDr, 10), (QList<double>{260, 1200, 3000, 1400, 1400, 1600, 1500, 1500, 1500, 3000}));
    // No account chosen: the widths stay.
    forms::setListIndex(w->cboAccountName1, -1);
    w->LoadDayEntries();
    // The index counts from 0, so this is column 4. Its 1400 is the width for the bank; with cash
    // it would be 0.
    EXPECT_EQ(widths(w->LVDr, 4)[3], 1400);

    frmBankEntry* b = bank();
    // The widths before a kind is chosen.
    EXPECT_EQ(widths(b->LVDr, 8), (QList<double>{260, 3000, 2000, 2000, 2000, 2000, 2000, 1500}));
    choose(b->cboAccountName1, QStringLiteral("Bank"));
    const struct {
        const char* kind;
        QList<double> widths;
    } cases[] = {
        {"Bank Expenses", {260, 5000, 0, 0, 2000, 2000, 2000, 3200}},
        {"Online Transfer", {260, 5000, 0, 0, 2000, 2000, 2000, 3200}},   // kept from before
        {"Cheque / Draft / RTGS Received", {260, 8000, 0, 0, 2000, 0, 0, 4200}},
        {"Withdraw Cash From Bank", {260, 8000, 0, 0, 2000, 0, 0, 4200}},
        {"Draft Issued", {260, 5000, 2500, 2000, 2000, 0, 0, 3000}},
    };
    for (const auto& c : cases) {
        enterKind(b, QString::fromLatin1(c.kind));
        EXPECT_EQ(widths(b->LVDr, 8), c.widths) << c.kind;
    }
    // The amounts as stored: Amount the amount with its charges, Total Amt. the amount typed.
    choose(b->cboAccountName, QStringLiteral("Creditor A"));
    b->txtAmount->setText(QStringLiteral("1000"));
    // The last case left Draft Issued chosen, a kind that takes expenses, so the list shows 1000 +
    // 25 = 1025.
    b->txtDiscountAmount->setText(QStringLiteral("25"));
    save(b, QStringLiteral("DD Issd Saved Successfully"));
    ASSERT_EQ(b->LVDr->ListItemsCount(), 1);
    const forms::ListItem row = b->LVDr->ListItems(1);
    EXPECT_EQ(row.SubItems(1), QStringLiteral("Creditor A"));
    EXPECT_EQ(row.SubItems(4), QStringLiteral("1025.00"));
    EXPECT_EQ(row.SubItems(5), QStringLiteral("25.00"));
    EXPECT_EQ(row.SubItems(6), QStringLiteral("1000.00"));
    EXPECT_EQ(b->txtTotalPaymentAmt->text(), QStringLiteral("1025.00"));
    EXPECT_EQ(b->txtTotalAmount->text(), QStringLiteral("1000.00"));
}

// Adds printing to the fixture. The printer becomes a PDF named after the test, the preview a
// captured document, and the Design table starts empty, so a test lists the layouts it needs
// itself. printedText() and previewedText() hand out a result and clear it, so the next check
// speaks for the next print.
class QuickPrint : public QuickEntry {
protected:
    void SetUp() override
    {
        QuickEntry::SetUp();
        QFile::copy(shareFolder() + QStringLiteral("/Rivaveved12.mdb"), programFolder.file(QStringLiteral("Rivaveved12.mdb")));
        // A copy takes over the permissions of its source, so write permission is given in case
        // the shared file is read-only.
        QFile::setPermissions(programFolder.file(QStringLiteral("Rivaveved12.mdb")), QFile::ReadOwner | QFile::WriteOwner);
        sys::EnsureProgramFolder(shareFolder());
        // Each column gets a value of its own, so that a staged or printed text tells which column
        // it came from: the cheque takes its payee from OT3, the advice its name from PrintName.
        db().Execute(QStringLiteral("Update Account Set PrintName = 'M/s Creditor A', City = 'Pune', OT3 = 'A. Creditor',"
                                    " OT2 = '0012-345' Where AccountID = 103"));
        db().Execute(QStringLiteral("Delete From Company"));
        db().Execute(QStringLiteral("Insert Into Company (CompanyName, City) Values ('St Mark', 'Pune')"));
        QDir().mkpath(QStringLiteral(PALVO_BUILD_DIR "/test-output"));
        // One file a test: the tests run side by side.
        printedPdf = QStringLiteral(PALVO_BUILD_DIR "/test-output/") +
                     QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     QStringLiteral("-printed.pdf");
        QFile::remove(printedPdf);
        report::setPrintRedirect(printedPdf);
        report::setPreviewHandler([this](std::shared_ptr<const report::Document> doc, std::shared_ptr<const report::DataSet>) {
            previewed = std::move(doc);
        });
        OpenCompanyListDatabase();
        list().Execute(QStringLiteral("Delete From Design"));
    }
    void TearDown() override
    {
        // Taken back before the base tear-down, since the preview handler points into this object.
        report::setPrintRedirect({});
        report::setPreviewHandler({});
        QuickEntry::TearDown();
    }
    dao::Database& list() { return *connections().CompanyListDatabase; }
    static QString pdfText(const QString& pdf)
    {
        QString text;
        // Reads the first four pages as one text, so an expected text may stand on any of them.
        for (int p = 1; p <= 4; ++p)
            text += report::test::pdfPageText(pdf, p);
        return text.simplified();
    }
    // What the printer got (the redirect file), and it is gone again.
    QString printedText()
    {
        EXPECT_TRUE(QFile::exists(printedPdf));
        const QString text = pdfText(printedPdf);
        // Removed after reading, so that a later check for the file tells of the next print.
        QFile::remove(printedPdf);
        return text;
    }
    QString previewedText(const QString& name)
    {
        // The function returns a value, so a fatal assertion cannot be used here. The failure is
        // noted and an empty text goes back to the caller.
        EXPECT_TRUE(previewed);
        if (!previewed)
            return {};
        const QString pdf = QStringLiteral(PALVO_BUILD_DIR "/test-output/") + name + QStringLiteral(".pdf");
        QString error;
        EXPECT_TRUE(report::writePdf(*previewed, pdf, &error)) << error.toStdString();
        previewed.reset();
        return pdfText(pdf);
    }
    QString staged(const char* column, int row = 0)
    {
        auto rs = list().OpenRecordset(QStringLiteral("Select * From Printing"));
        for (int i = 0; i < row; ++i)
            rs->MoveNext();
        return rs->Eof() ? QStringLiteral("<none>") : vb::CStr(vb::Nz(rs->Fields(QLatin1String(column)).Value(), QStringLiteral("<null>")));
    }
    int stagedRows()
    {
        auto rs = list().OpenRecordset(QStringLiteral("Select Count(*) From Printing"));
        return int(vb::CDbl(rs->Fields(0).Value()));
    }
    // Opens the frame, ticks the first entry and prints or previews it.
    void print(QuickEntryWindow* w, bool cheques, bool toPrinter)
    {
        // Opens the print frame, ticks the first row and prints. For cheques the choice is left as
        // the frame came up; vouchers are chosen explicitly. The frame has to be closed
        // afterwards, which is how a print that went through differs from a refused one.
        click(w->cmdPrint);
        settle();
        ASSERT_TRUE(w->fraPrint->isVisible());
        if (!cheques)
            w->optVoucher->setChecked(true);
        ASSERT_GT(w->LVDr->ListItemsCount(), 0);
        w->LVDr->ListItems(1).setChecked(true);
        click(toPrinter ? w->cmdPrint1 : w->cmdPreview);
        settle();
        EXPECT_FALSE(w->fraPrint->isVisible());
    }
    frmQuickPayment* paidByCheque()
    {
        frmQuickPayment* w = quick("Quick Payment");
        choose(w->cboAccountName1, QStringLiteral("Bank"));
        choose(w->cboAccountName, QStringLiteral("Creditor A"));
        // No cheque date is given, and the staged date is expected to fall back to the date of the
        // entry.
        w->txtAmount->setText(QStringLiteral("1500"));
        w->txtChequeNo->setText(QStringLiteral("445566"));
        save(w, QStringLiteral("Quick Payment Saved Successfully") + emptyBoxNote("Quick Payment"));
        return w;
    }
    QString printedPdf;
    std::shared_ptr<const report::Document> previewed;
};

TEST_F(QuickPrint, QuickChequesGoToThePrinterAndAdvicesToThePreviewWithTheirTexts)
{
    if (report::test::pdfTool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    frmQuickPayment* w = paidByCheque();
    // Nothing ticked: the table is emptied and no report runs.
    list().Execute(QStringLiteral("Insert Into Printing (T1) Values ('old')"));
    click(w->cmdPrint);
    // No row is ticked. The table is emptied all the same, which the old row put in above makes
    // visible, and no file appears.
    click(w->cmdPrint1);
    settle();
    EXPECT_EQ(stagedRows(), 0);
    EXPECT_FALSE(QFile::exists(printedPdf));

    // The first flag asks for cheques, the second for the printer and not the preview.
    print(w, true, true);
    EXPECT_FALSE(previewed);   // straight to the printer
    EXPECT_EQ(staged("T16"), QStringLiteral("A. Creditor"));   // the payee name of the account
    EXPECT_EQ(staged("T17"), QStringLiteral("1500.00"));
    EXPECT_EQ(staged("T23"), QStringLiteral("15-05-2024"));   // no cheque date: the entry's
    EXPECT_EQ(staged("T18"), QStringLiteral("0012-345"));
    EXPECT_EQ(staged("N1"), QStringLiteral("1"));
    EXPECT_EQ(staged("M1"), QStringLiteral("Rupees One Thousand Five Hundred Only"));
    QString text = printedText();
    EXPECT_TRUE(text.contains(QLatin1String("A. Creditor"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("1500.00")));
    EXPECT_TRUE(text.contains(QLatin1String("Rupees One Thousand Five Hundred Only")));

    print(w, false, false);
    EXPECT_FALSE(QFile::exists(printedPdf));
    text = previewedText(QStringLiteral("quick-advice"));
    EXPECT_TRUE(text.contains(QLatin1String("PAYMENT ADVICE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("enclosed herewith a sum of"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("M/s Creditor A")));
    EXPECT_TRUE(text.contains(QLatin1String("Rs. : 1500.00")));
    EXPECT_TRUE(text.contains(QLatin1String("Rupees One Thousand Five Hundred Only")));

    // A receipt offers vouchers only and prints as a receipt.
    frmQuickPayment* r = quick("Quick Receipt");
    choose(r->cboAccountName1, QStringLiteral("Bank"));
    choose(r->cboAccountName, QStringLiteral("Creditor A"));
    r->txtAmount->setText(QStringLiteral("75"));
    save(r, QStringLiteral("Quick Receipt Saved Successfully") + emptyBoxNote("Quick Receipt"));
    click(r->cmdPrint);
    settle();
    // A receipt has no cheque to write, so the cheque choice and its list of layouts are hidden
    // and the voucher choice is already set.
    EXPECT_FALSE(r->optCheques->isVisible());
    EXPECT_FALSE(r->cboPrint->isVisible());
    EXPECT_TRUE(r->optVoucher->isChecked());
    // A party without a print name is named by its account name.
    db().Execute(QStringLiteral("Update Account Set PrintName = Null Where AccountID = 103"));
    print(r, false, true);
    EXPECT_EQ(staged("T32"), QStringLiteral("RECEIPT"));
    EXPECT_EQ(staged("T11"), QStringLiteral("Received With Thanks from : "));
    EXPECT_EQ(staged("T1"), QStringLiteral("Creditor A"));
    EXPECT_EQ(staged("T15"), QStringLiteral("<null>"));
    text = printedText();
    EXPECT_TRUE(text.contains(QLatin1String("Cheques Subject to realisation"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Rupees Seventy Five Only")));
}

TEST_F(QuickPrint, ChequeLayoutsComeFromTheDesignTableDefaultFirstThroughTheCheckedPath)
{
    if (report::test::pdfTool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // A layout of our own beside the shipped one.
    QFile shipped(programFolder.file(QStringLiteral("Reports/Cheque.json")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray own = shipped.readAll();
    // The changed signatory line tells on paper which of the two layouts was used.
    own.replace("Authorised Signatory", "Zeta Signatory");
    QFile zeta(programFolder.file(QStringLiteral("Reports/ChequeZeta.json")));
    ASSERT_TRUE(zeta.open(QIODevice::WriteOnly));
    zeta.write(own);
    zeta.close();
    // The paths are stored with backslashes and the .rpt ending, while the file written above is
    // Reports/ChequeZeta.json. Finding the layout therefore depends on the stored path being
    // turned into the file's name.
    auto design = [&](const char* name, const char* path, const char* def) {
        list().Execute(QStringLiteral("Insert Into Design (DesignName, Path, TransactionType, SetDefault) Values (?, ?, 'Cheque', ?)"),
                       {QString::fromLatin1(name), QString::fromLatin1(path), QString::fromLatin1(def)});
    };
    design("Beta", "Reports\\Cheque.rpt", "N");
    design("Zeta", "Reports\\ChequeZeta.rpt", "Y");
    // This path leads out of the program folder. The layout is still offered in the list; it is
    // refused when it is to be printed.
    design("Alpha", "..\\Elsewhere\\Cheque.rpt", "N");
    // A layout for another kind of transaction, default or not, must not appear among the cheque
    // layouts.
    list().Execute(QStringLiteral("Insert Into Design (DesignName, Path, TransactionType, SetDefault) Values"
                                  " ('Bill', 'Reports\\Bill.rpt', 'Sales', 'Y')"));

    frmQuickPayment* w = paidByCheque();
    click(w->cmdPrint);
    click(w->cmdPrint);   // each opening lists each layout once
    settle();
    EXPECT_TRUE(w->optCheques->isChecked());
    QStringList names;
    for (int i = 0; i < w->cboPrint->count(); ++i)
        names << w->cboPrint->itemText(i);
    // The default comes first and the rest by name, although they were inserted as Beta, Zeta,
    // Alpha.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(w->cboPrint->currentText(), QStringLiteral("Zeta"));
    print(w, true, true);
    QString text = printedText();
    EXPECT_TRUE(text.contains(QLatin1String("Zeta Signatory"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("A. Creditor")));

    // A layout whose file lies outside the program folder is refused (75)
    // and nothing is printed; the cheque rows are staged all the same.
    click(w->cmdPrint);
    settle();
    choose(w->cboPrint, QStringLiteral("Alpha"));
    w->LVDr->ListItems(1).setChecked(true);
    boxes.answer(vb::vbOK);
    click(w->cmdPrint1);
    settle();
    EXPECT_TRUE(boxes.last().title.contains(QLatin1String("75"))) << boxes.last().title.toStdString();
    EXPECT_FALSE(QFile::exists(printedPdf));
    EXPECT_EQ(stagedRows(), 1);
    // After a refusal the frame stays open, so that another layout can be chosen.
    EXPECT_TRUE(w->fraPrint->isVisible());

    // With no layout of the kind the list is hidden and Cheque.rpt prints.
    list().Execute(QStringLiteral("Delete From Design Where TransactionType = 'Cheque'"));
    click(w->cmdPrint);
    settle();
    EXPECT_FALSE(w->cboPrint->isVisible());
    print(w, true, true);
    text = printedText();
    EXPECT_TRUE(text.contains(QLatin1String("Pay A. Creditor"))) << text.toStdString();
}

TEST_F(QuickPrint, BankAdvicesCarryTheirKindsTextsAndIssuedChequesPrint)
{
    // The kind's own texts, table by table.
    struct Case {
        // The index into bankKinds(). In the texts a null pointer means that the kind leaves the
        // field unset, while an empty text means that it sets the field to nothing.
        int kind;
        const char *title, *line, *t11, *t17, *t18;
    } cases[] = {
        {0, "CHEQUE ISSUE", "Issued Cheque No.: 004512 Dated: 03-04-2024", nullptr, "", nullptr},
        {1, "DARAFT ISSUED", "Issued Cheque No.: 004512 Dated: 03-04-2024", nullptr, "", nullptr},
        {2, "CHEQUE / DRAFT / RTGS RECEIVED", "Received Cheque No. 004512; Dated: 03-04-2024",
         "Received With Thanks from : ", nullptr, "Cheques Subject to realisation"},
        {3, "CASH DEPOSIT INTO BANK", "Deposit Cash Into Bank", "Received With Thanks from : ", nullptr, nullptr},
        {4, "Withdraw Cash From Bank", "Withdraw Cash From Bank", nullptr, nullptr, nullptr},
        {5, "BANK EXPENSES ENTRY", "", nullptr, nullptr, nullptr},
        {6, "ONLINE TRANSFER", "Payment Online Transfered", nullptr, nullptr, nullptr},
    };
    // An invalid variant and a Null both count as unset, so they are kept apart from an empty
    // text.
    auto text = [](const QVariant& v) { return !v.isValid() || vb::IsNull(v) ? QStringLiteral("<unset>") : v.toString(); };
    auto want = [](const char* t) { return t ? QString::fromLatin1(t) : QStringLiteral("<unset>"); };
    for (const Case& c : cases) {
        // The date goes in with slashes and is expected with dashes in the line.
        const AdviceTexts t =
            bankAdviceTexts(bankKinds()[c.kind], QStringLiteral("004512"), QStringLiteral("03/04/2024"));
        EXPECT_EQ(text(t.T32), want(c.title)) << c.kind;
        EXPECT_EQ(text(t.T15), want(c.line)) << c.kind;
        EXPECT_EQ(text(t.T11), want(c.t11)) << c.kind;
        EXPECT_EQ(text(t.T17), want(c.t17)) << c.kind;
        EXPECT_EQ(text(t.T18), want(c.t18)) << c.kind;
    }
    // Without a cheque number and date the fixed words of the line stay, with nothing filled in
    // behind them.
    EXPECT_EQ(text(bankAdviceTexts(bankKinds()[2], QVariant(), QString()).T15), QStringLiteral("Received Cheque No. ; Dated: "));

    // Skipped only from here on, so the texts above are checked even where the tool is not
    // installed.
    if (report::test::pdfTool("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    frmBankEntry* b = bank();
    choose(b->cboAccountName1, QStringLiteral("Bank"));
    enterKind(b, QStringLiteral("Cheque / Draft / RTGS Received"));
    choose(b->cboAccountName, QStringLiteral("Creditor A"));
    b->txtAmount->setText(QStringLiteral("250.5"));
    b->txtChequeNo->setText(QStringLiteral("3311"));
    save(b, QStringLiteral("Chq Recd Saved Successfully"));
    click(b->cmdPrint);
    settle();
    EXPECT_FALSE(b->optCheques->isVisible());   // only cheques issued print as cheques
    print(b, false, false);
    EXPECT_EQ(staged("T10"), QStringLiteral("<null>"));
    QString shown = previewedText(QStringLiteral("bank-advice"));
    EXPECT_TRUE(shown.contains(QLatin1String("CHEQUE / DRAFT / RTGS RECEIVED"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("Received Cheque No. 3311; Dated:")));
    // 250.5 is printed with two decimals, and its half rupee is spelled out as fifty paise.
    EXPECT_TRUE(shown.contains(QLatin1String("Rs. : 250.50")));
    EXPECT_TRUE(shown.contains(QLatin1String("Rupees Two Hundred Fifty & Fifty Paise Only")));

    // The kind shown when printing names every row's texts.
    choose(b->cboEntryType, QStringLiteral("Online Transfer"));
    print(b, false, true);
    // The stored row is still the cheque received from above: the kind was changed in the list
    // alone, without loading the day's entries of the new kind.
    EXPECT_EQ(staged("T32"), QStringLiteral("ONLINE TRANSFER"));

    // Here the full change of kind is needed, so that the day list shows the cheque and its first
    // row is the one printed.
    enterKind(b, QStringLiteral("Cheque Issued"));
    choose(b->cboAccountName, QStringLiteral("Creditor A"));
    b->txtAmount->setText(QStringLiteral("900"));
    b->txtChequeNo->setText(QStringLiteral("778899"));
    b->txtChequeDt->setText(QStringLiteral("20-05-2024"));
    b->dtpChequeDt->setValue(day(2024, 5, 20));
    save(b, QStringLiteral("Chq Issd Saved Successfully"));
    print(b, true, true);
    shown = printedText();
    EXPECT_TRUE(shown.contains(QLatin1String("A. Creditor"))) << shown.toStdString();
    // The cheque has a date of its own, and that is printed in place of the date of the entry.
    EXPECT_TRUE(shown.contains(QLatin1String("20-05-2024")));
    EXPECT_TRUE(shown.contains(QLatin1String("900.00")));
    EXPECT_TRUE(shown.contains(QLatin1String("Rupees Nine Hundred Only")));
}

using QuickRoad = OnMainWindow<QuickEntry>;

// The two quick commands open a window each, while the bank entry command used twice leaves one
// window. Opening a stored voucher always brings up a further window, so the counts go from 2 to 3
// and from 1 to 2. The windows are picked by their place in the order of opening.
TEST_F(QuickRoad, CommandsAndTheOpenerBringTheWindowsUp)
{
    main->menuAction(QStringLiteral("mnuQuickPayment"))->trigger();
    main->menuAction(QStringLiteral("mnuQuickReceipt"))->trigger();
    settle();
    ASSERT_EQ(open("frmQuickPayment").size(), 2);
    EXPECT_EQ(open("frmQuickPayment")[0]->lblHeader->text(), QStringLiteral("QUICK PAYMENT"));
    EXPECT_EQ(open("frmQuickPayment")[1]->lblHeader->text(), QStringLiteral("QUICK RECEIPT"));
    main->menuAction(QStringLiteral("mnuBankEntry"))->trigger();
    main->menuAction(QStringLiteral("mnuBankEntry"))->trigger();
    settle();
    ASSERT_EQ(open("frmBankEntry").size(), 1);

    auto* b = static_cast<frmBankEntry*>(open("frmBankEntry")[0]);
    // The window came from the menu and not through the fixture's openWindow(), so the test sets
    // the day of the entry itself.
    b->dtpDate->setValue(day(2024, 5, 15));
    forms::setListIndex(b->cboAccountName1, b->cboAccountName1->findText(QStringLiteral("Bank")));
    // Index 3 is Deposit Cash Into Bank, as the saved message and the reopened window confirm.
    forms::setListIndex(b->cboEntryType, 3);
    b->ShowEntryTypeFrames();
    forms::setListIndex(b->cboAccountName, b->cboAccountName->findText(QStringLiteral("Cash")));
    b->txtAmount->setText(QStringLiteral("300"));
    save(b, QStringLiteral("Deposit Saved Successfully"));
    const double bankId = lastVoucher();
    // The second quick window, the one opened by the receipt command.
    auto* q = static_cast<frmQuickPayment*>(open("frmQuickPayment")[1]);
    q->dtpDate->setValue(day(2024, 5, 15));
    forms::setListIndex(q->cboAccountName, q->cboAccountName->findText(QStringLiteral("Sales")));
    q->txtAmount->setText(QStringLiteral("40"));
    save(q, QStringLiteral("Quick Receipt Saved Successfully") + emptyBoxNote("Quick Receipt"));
    const double quickId = lastVoucher();

    // The opener gets nothing but the identifier. Window, heading and kind have to come from the
    // stored voucher.
    OpenVoucherForModify(quickId);
    settle();
    ASSERT_EQ(open("frmQuickPayment").size(), 3);
    auto* shown = static_cast<frmQuickPayment*>(open("frmQuickPayment")[2]);
    EXPECT_EQ(shown->lblHeader->text(), QStringLiteral("QUICK RECEIPT"));
    EXPECT_EQ(shown->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_EQ(shown->txtAmount->text(), QStringLiteral("40"));
    OpenVoucherForModify(bankId);
    settle();
    ASSERT_EQ(open("frmBankEntry").size(), 2);
    auto* shownBank = static_cast<frmBankEntry*>(open("frmBankEntry")[1]);
    EXPECT_EQ(shownBank->cboEntryType->currentText(), QStringLiteral("Deposit Cash Into Bank"));
    EXPECT_EQ(shownBank->cboAccountName->currentText(), QStringLiteral("Cash"));
    EXPECT_EQ(shownBank->txtAmount->text(), QStringLiteral("300"));
}

} // namespace
} // namespace palvo::test
