// Every record kind of the library and fees receipt windows, in the
// two-desk scenario of support/IdentifiersAtTwoDesks.h.

#include "school/LibraryFixture.h"
#include "school/SchoolFixture.h"

#include "school/frmMiscFeesReceipt.h"

#include "support/IdentifiersAtTwoDesks.h"

namespace palvo::test::school {
namespace {

using namespace vb;

// Runs three shared two-desk scenarios over records made through the library window and the fees
// receipt window. Each kind in a list names a table and its key, carries one lambda that creates a
// record by pressing the window's own controls, and another that loads a record by identifier and
// pairs an update press with a delete press. Some kinds end in a statement that rewrites a stored
// row under its identifier. The tests hand a whole list to a scenario template. The lambdas share
// the fixture's counters and its queue of message box answers, which must be filled before the
// press that raises the box.
class IdentifiersAtTwoDesks : public WithDeskA<LibraryTest> {
public:
    using LibraryTest::boxes;
    using LibraryTest::enter;
    using LibraryTest::openLibrary;

    // The next of the books on the shelf, issued to A-101 by the issue panel.
    void issueNext(frmLibrary* w)
    {
        click(w->cmdIssueBook);
        settle();
        w->dtpDate->setValue(QDate::currentDate());
        w->txtAdmissionNo->setText(QStringLiteral("A-101"));
        enter(w->txtAdmissionNo);
        // Incremented before use, so the first call types B-1, the first book SetUp puts on the
        // shelf, and the fourth types B-4. A fifth call would type a number the shelf does not
        // hold.
        w->txtAccessionNo1->setText(QStringLiteral("B-%1").arg(++issued));
        enter(w->txtAccessionNo1);
        click(w->cmdIssue);
        settle();
    }
    int issued = 0;   // books of the shelf issued so far
    int added = 0;    // books added by the book panel

protected:
    void SetUp() override
    {
        WithDeskA::SetUp();
        // A fatal failure in the base SetUp returns from that method alone, so it is asked for
        // here; otherwise the shelf would be filled on a half-built fixture.
        if (HasFatalFailure())
            return;
        for (int i = 1; i <= 4; ++i)   // one issue and one return at each desk
            book(100 + i, QStringLiteral("B-%1").arg(i), QStringLiteral("Title %1").arg(i), QStringLiteral("Tagore"));
    }
};

using RecordKind = DeskRecordKind<IdentifiersAtTwoDesks>;

const QList<RecordKind>& recordKinds()
{
    // Built once and shared by the tests of this fixture. The lambdas therefore capture nothing
    // and take the fixture as a parameter: each test runs on a new fixture object, and a captured
    // one would be gone by the next test.
    static const QList<RecordKind> kinds = {
        {QStringLiteral("book"), QStringLiteral("Book"), QStringLiteral("BookID"), {},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vbOK);
             frmLibrary* w = t.openLibrary();
             click(w->cmdNewBook);
             // The panel may already stand at "&Save" with a new entry begun. Pressing the button
             // then would try to save the empty entry, so it is pressed only while it reads
             // "&New".
             if (w->cmdNew->Caption() == QLatin1String("&New"))
                 click(w->cmdNew);
             // N-1, N-2 and so on: distinct from each other and from the shelf's B- numbers,
             // because a save refuses an accession number that another book holds.
             w->txtAccessionNo->setText(QStringLiteral("N-%1").arg(++t.added));
             IdentifiersAtTwoDesks::enter(w->txtAccessionNo);
             w->txtTitle->setText(QStringLiteral("Gitanjali"));
             click(w->cmdNew);
             settle();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks& t, double id) {
             frmLibrary* w = t.openLibrary();
             click(w->cmdNewBook);
             // Loaded after the panel is chosen, since choosing the entry panel empties its fields
             // and would drop a book loaded earlier.
             w->ModifyFields(id);
             return pressesOn(w, [](auto* w) {
                                    w->txtTitle->setText(QStringLiteral("Gitanjali, revised"));
                                    click(w->cmdNew);
                                },
                                [](auto* w) { click(w->cmdDelete); });
         }},
        {QStringLiteral("entry"), QStringLiteral("BookVoucher"), QStringLiteral("BookVoucherID"), {},
         [](IdentifiersAtTwoDesks& t) {
             t.boxes.answer(vbOK);
             frmLibrary* w = t.openLibrary();
             t.issueNext(w);
             w->Unload();
         },
         [](IdentifiersAtTwoDesks& t, double id) {
             frmLibrary* w = t.openLibrary();
             click(w->cmdIssueBook);
             w->LoadIssueVoucher(id);
             return pressesOn(w, [](auto* w) {
                                    w->txtStudent[6]->setText(QStringLiteral("B's remark"));
                                    click(w->cmdIssue);
                                },
                                [](auto* w) { click(w->cmdDelete1); });
         },
         QStringLiteral("Update BookVoucher Set TransactionType = 'Receive' Where BookVoucherID = ?")},
        {QStringLiteral("entry"), QStringLiteral("BookVoucher"), QStringLiteral("BookVoucherID"), {},
         [](IdentifiersAtTwoDesks& t) {
             // Two saves follow, so two answers are queued: the first goes to the issue's message,
             // the second to the return's.
             t.boxes.answer(vbOK).answer(vbOK);
             frmLibrary* w = t.openLibrary();
             t.issueNext(w);
             // A return is accepted only for a book that is out with the same member, so this kind
             // first issues a book and then takes it back from A-101. Both steps add a row to
             // BookVoucher, the return last.
             click(w->cmdReceiveBook);
             settle();
             w->dtpDate1->setValue(QDate::currentDate());
             w->txtAdmissionNo2->setText(QStringLiteral("A-101"));
             IdentifiersAtTwoDesks::enter(w->txtAdmissionNo2);
             // The counter still holds the number issueNext has just typed, so after issuing B-3
             // this types B-3 again.
             w->txtAccessionNo2->setText(QStringLiteral("B-%1").arg(t.issued));
             IdentifiersAtTwoDesks::enter(w->txtAccessionNo2);
             click(w->cmdReceive);
             settle();
             w->Unload();
         },
         [](IdentifiersAtTwoDesks& t, double id) {
             frmLibrary* w = t.openLibrary();
             click(w->cmdReceiveBook);
             w->LoadReceiveVoucher(id);
             return pressesOn(w, [](auto* w) {
                                    w->txtFine->setText(QStringLiteral("5"));
                                    click(w->cmdReceive);
                                },
                                [](auto* w) { click(w->cmdDelete2); });
         },
         QStringLiteral("Update BookVoucher Set SrNo = SrNo + 50 Where BookVoucherID = ?")},
    };
    return kinds;
}

TEST_F(IdentifiersAtTwoDesks, ARecordDeletedAtOneDeskIsToldDeletedAtTheOtherAndTheNewOneIsLeftAlone)
{
    expectNoIdentifierGivenTwice<IdentifiersAtTwoDesks>(*this, boxes, deskA, recordKinds());
}

TEST_F(IdentifiersAtTwoDesks, ARecordDeletedInAnotherWindowIsToldSoAtItsDeleteAndUpdate)
{
    expectDeletedInAnotherWindowTold<IdentifiersAtTwoDesks>(*this, boxes, recordKinds());
}

TEST_F(IdentifiersAtTwoDesks, AnotherRecordUnderTheIdentifierReadIsToldDeletedAndLeftAlone)
{
    expectAnotherRecordUnderTheIdentifierTold<IdentifiersAtTwoDesks>(*this, boxes, deskA, recordKinds());
}

// The using declarations are public because the lambdas of receiptKinds are not members of the
// fixture and reach these names through a reference to it.
class FeesAtTwoDesks : public WithDeskA<SchoolTest> {
public:
    using SchoolTest::addLine;
    using SchoolTest::boxes;
    using SchoolTest::newReceipt;
};

// The receipt window serves every receipt of a desk: each desk has its own.
const QList<DeskRecordKind<FeesAtTwoDesks>>& receiptKinds()
{
    static const QList<DeskRecordKind<FeesAtTwoDesks>> kinds = {
        {QStringLiteral("fees receipt"), QStringLiteral("Voucher"), QStringLiteral("VoucherID"),
         {QStringLiteral("FeesTransaction"), QStringLiteral("Tran")},
         [](FeesAtTwoDesks& t) {
             t.boxes.answer(vbOK).answer(vbNo);   // saved; no slip
             auto* w = static_cast<frmMiscFeesReceipt*>(forms::newForm(QStringLiteral("frmMiscFeesReceipt")));
             w->Show();
             showActive(w);
             settle();
             t.newReceipt(w);
             FeesAtTwoDesks::addLine(w, QStringLiteral("Tuition Fees"), QStringLiteral("100"));
             click(w->cmdNew);
             settle();
             w->Unload();
         },
         [](FeesAtTwoDesks&, double id) {
             OpenFeesReceipt(id);
             settle();
             // OpenFeesReceipt hands back no window here, so the last one loaded under the form's
             // name is taken as the one it opened. This relies on loadedForms listing windows in
             // the order they were loaded.
             auto* w = static_cast<frmMiscFeesReceipt*>(
                 forms::FormRegistry::instance().loadedForms(QStringLiteral("frmMiscFeesReceipt")).back());
             return pressesOn(w, [](auto* w) {
                                    w->txtReason->setText(QStringLiteral("Sibling"));
                                    click(w->cmdNew);
                                },
                                [](auto* w) { click(w->cmdDelete); });
         },
         QStringLiteral("Update Voucher Set ReceiptNo = ReceiptNo + 50 Where VoucherID = ?")},
    };
    return kinds;
}

TEST_F(FeesAtTwoDesks, AReceiptDeletedAtOneDeskIsToldDeletedAtTheOtherAndTheNewOneIsLeftAlone)
{
    expectNoIdentifierGivenTwice<FeesAtTwoDesks>(*this, boxes, deskA, receiptKinds());
}

TEST_F(FeesAtTwoDesks, AReceiptDeletedInAnotherWindowIsToldSoAtItsDeleteAndUpdate)
{
    expectDeletedInAnotherWindowTold<FeesAtTwoDesks>(*this, boxes, receiptKinds());
}

TEST_F(FeesAtTwoDesks, AnotherRecordUnderTheIdentifierReadIsToldDeletedAndLeftAlone)
{
    expectAnotherRecordUnderTheIdentifierTold<FeesAtTwoDesks>(*this, boxes, deskA, receiptKinds());
}

} // namespace
} // namespace palvo::test::school
