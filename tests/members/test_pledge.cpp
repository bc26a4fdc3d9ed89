// The pledge window from the menu and from the pledge opener: the row a
// pledge writes, its frequency and period, the refusals, the update under
// its identifier, and the deletions of the shared day list.

#include "GivingFixture.h"
#include "support/FileSizeLimit.h"

#include "members/modGiving.h"

#include <QRadioButton>

namespace palvo::test::members {
namespace {

using vb::vbNo;
using vb::vbOK;
using vb::vbYes;

// Drives the pledge window through its own boxes and buttons and compares three results: the rows
// of the Pledge table, the list in the window and the messages shown. A test fills the boxes,
// queues in boxes the answer a message will need, clicks, lets events settle, then reads table and
// window. The answer has to be queued before the click, because the message comes up while the
// save or deletion runs. Database, session and queued answers come from the fixture; in the last
// test a second connection plays another desk.
class Pledges : public GivingTest {};

// Null turns into the text <null>, so a comparison can tell a column left Null from one holding an
// empty text.
QString str(const QVariant& v) { return vb::CStr(vb::Nz(v, QStringLiteral("<null>"))); }

TEST_F(Pledges, APledgeIsSavedLoadedAndUpdatedWithItsFrequencyAndPeriod)
{
    frmPledge* w = openPledge();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(w->lblHeader->text(), QStringLiteral("PLEDGE"));
    EXPECT_TRUE(w->optWeekly->isChecked());
    EXPECT_EQ(w->dtpFromDate->Value().date(), today);
    // The period offered is one year from today; addYears turns 29 February into 28 February of
    // the next year.
    EXPECT_EQ(w->dtpToDate->Value().date(), today.addYears(1));
    EXPECT_EQ(w->cboAccountName->currentText(), QStringLiteral("Building Fund"));
    // isVisibleTo asks whether the box would show if the window did, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(w->txtDate->isVisibleTo(w));   // the pledge date is not shown
    EXPECT_EQ(keyTarget(), w->txtEnvNo);

    // Envelope 15 alone chooses the person: the row checked below holds PersonID 2 and Beena
    // Thomas, though nobody was picked by name.
    enter(w->txtEnvNo, QStringLiteral("15"));
    EXPECT_EQ(w->cboPersonName->currentText(), QStringLiteral("Beena Thomas"));
    w->txtAmount->setText(QStringLiteral("1200.50"));
    pick(w->cboAccountName, QStringLiteral("Offertory"));
    w->optMonthly->setChecked(true);
    w->dtpFromDate->setValue(QDate(2024, 4, 1));
    w->dtpToDate->setValue(QDate(2025, 3, 31));
    w->cboShortNarration->setEditText(QStringLiteral("Monthly tithe"));
    save(w, QStringLiteral("Pledge Saved Successfully"));

    // The expected values are the columns read back as text, so the amount typed as 1200.50 is
    // 1200.5 here, while the window's total below still shows two decimals.
    const QList<QPair<const char*, QString>> row{
        {"VoucherID", "1"}, {"TransactionType", "Pledge"}, {"EnvNo", "15"}, {"AccountID", "201"},
        {"AccountName", "Offertory"}, {"PersonID", "2"}, {"PersonName", "Beena Thomas"}, {"TotalAmount", "1200.5"},
        {"LongNarration", "Monthly tithe"}, {"Frequency", "Monthly"}};
    // The queries need no Where, as this is the single pledge in the table; the column name is
    // printed when a comparison fails.
    for (const auto& [column, expected] : row)
        EXPECT_EQ(str(value(QStringLiteral("Select ") + QLatin1String(column) + QStringLiteral(" From Pledge"))), expected)
            << column;
    // The pledge date is today even though its box is hidden. Just the date part is compared here,
    // whereas the two period dates below must match in their time part too.
    EXPECT_EQ(value(QStringLiteral("Select [Date] From Pledge")).toDateTime().date(), today);
    EXPECT_EQ(value(QStringLiteral("Select FromDate From Pledge")).toDateTime(), day(2024, 4, 1));
    EXPECT_EQ(value(QStringLiteral("Select ToDate From Pledge")).toDateTime(), day(2025, 3, 31));
    EXPECT_EQ(count(QStringLiteral("Voucher")), 0);   // a pledge is not posted

    // Ready for the next: the boxes empty, the choices, frequency and period kept.
    EXPECT_TRUE(w->txtEnvNo->text().isEmpty());
    EXPECT_TRUE(w->txtAmount->text().isEmpty());
    EXPECT_TRUE(w->cboShortNarration->currentText().isEmpty());
    EXPECT_EQ(w->cboPersonName->currentText(), QStringLiteral("Beena Thomas"));
    EXPECT_TRUE(w->optMonthly->isChecked());
    EXPECT_EQ(w->dtpToDate->Value(), day(2025, 3, 31));
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    // Asserted rather than expected, because the next lines read row 1, which must exist.
    // ListItems counts from 1.
    ASSERT_EQ(listedIds(w), QStringList{QStringLiteral("1")});
    EXPECT_EQ(w->LVDr->ListItems(1).SubItems(5), QStringLiteral("Monthly"));
    EXPECT_EQ(w->LVDr->ListItems(1).SubItems(6), QStringLiteral("01-04-2024"));
    EXPECT_EQ(w->txtTotalAmount->text(), QStringLiteral("1200.50"));

    // The pledge opener: a new window with the stored frequency, not the one chosen.
    w->optWeekly->setChecked(true);
    // Set to true first, so that finding it false afterwards proves that opening the pledge
    // cleared it.
    session().BooksNeedRefresh = true;
    OpenPledgeForModify(1);
    settle();
    frmPledge* u = newest<frmPledge>();
    // Without a second window the checks below would read the first one, whose boxes were emptied
    // by its save.
    ASSERT_NE(u, w);
    EXPECT_FALSE(session().BooksNeedRefresh);
    EXPECT_EQ(u->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(u->optMonthly->isChecked());
    // The box is filled from the stored number, so 1200.50 comes back without its last zero.
    EXPECT_EQ(u->txtAmount->text(), QStringLiteral("1200.5"));
    EXPECT_EQ(u->txtEnvNo->text(), QStringLiteral("15"));
    EXPECT_EQ(u->dtpFromDate->Value(), day(2024, 4, 1));
    EXPECT_EQ(u->cboShortNarration->currentText(), QStringLiteral("Monthly tithe"));
    u->optBiWeekly->setChecked(true);
    u->dtpToDate->setValue(QDate(2024, 12, 31));
    u->txtAmount->setText(QStringLiteral("900"));
    save(u, QStringLiteral("Pledge Saved Successfully"));
    // Still one row under identifier 1: the update replaced the pledge and did not add another.
    EXPECT_EQ(count(QStringLiteral("Pledge")), 1);
    EXPECT_EQ(str(value(QStringLiteral("Select VoucherID From Pledge"))), QStringLiteral("1"));
    EXPECT_EQ(str(value(QStringLiteral("Select Frequency From Pledge"))), QStringLiteral("BiWeekly"));
    EXPECT_EQ(str(value(QStringLiteral("Select TotalAmount From Pledge"))), QStringLiteral("900"));
    EXPECT_EQ(value(QStringLiteral("Select ToDate From Pledge")).toDateTime(), day(2024, 12, 31));
    ASSERT_EQ(listedIds(u), QStringList{QStringLiteral("1")});
    EXPECT_EQ(u->LVDr->ListItems(1).SubItems(5), QStringLiteral("BiWeekly"));

    // The next new pledge takes the next identifier; empty boxes store 0.
    save(u, QStringLiteral("Pledge Saved Successfully"));
    // After the update the window is back at a new pledge. The person and account stay chosen,
    // which lets this save through, and the emptied amount and envelope are stored as 0, not as
    // Null.
    EXPECT_EQ(str(value(QStringLiteral("Select TotalAmount From Pledge Where VoucherID = 2"))), QStringLiteral("0"));
    EXPECT_EQ(str(value(QStringLiteral("Select EnvNo From Pledge Where VoucherID = 2"))), QStringLiteral("0"));
}

// A new pledge and a changed one leave the day list as a refill shows it.
TEST_F(Pledges, TheListAfterASaveIsTheOneARefillShows)
{
    const QDateTime today(QDate::currentDate(), QTime(0, 0), Qt::UTC);
    // The amounts are 100.25, Null and 300.75: pledge 2 has no amount, so the list is also filled
    // from a Null.
    for (int id : {1, 2, 3})
        exec(QStringLiteral("Insert Into Pledge (VoucherID, TransactionType, EnvNo, [Date], AccountID, AccountName,"
                            " PersonID, PersonName, TotalAmount, Frequency) Values (?, 'Pledge', 12, ?, 201,"
                            " 'Offertory', 1, 'Anil Kumar', ?, 'Weekly')"),
             {id, today, id == 2 ? QVariant() : QVariant(100.25 * id)});
    frmPledge* w = openPledge();
    // The list runs from the highest identifier down, which the row positions used below rely on.
    ASSERT_EQ(listedIds(w), (QStringList{"3", "2", "1"}));
    // Row 1 is pledge 3; its tick is standing when the save adds pledge 4 to the list.
    w->LVDr->ListItems(1).setChecked(true);

    pick(w->cboPersonName, QStringLiteral("Beena Thomas"));
    w->txtAmount->setText(QStringLiteral("40.10"));
    save(w, QStringLiteral("Pledge Saved Successfully"));
    EXPECT_EQ(listedIds(w), (QStringList{"4", "3", "2", "1"}));
    expectAsRefilled(w, "new");

    // In the order 4, 3, 2, 1 the third row is pledge 2, the one stored without an amount. The
    // assertion on txtVoucherID makes sure that this pledge was loaded before it is changed.
    doubleClick(w->LVDr, w->LVDr->ListItems(3).item());
    settle();
    ASSERT_EQ(w->txtVoucherID->text(), QStringLiteral("2"));
    w->txtAmount->setText(QStringLiteral("75"));
    save(w, QStringLiteral("Pledge Saved Successfully"));
    // The changed pledge keeps its place in the list, and the amount typed as 75 is listed with
    // two decimals.
    EXPECT_EQ(w->LVDr->ListItems(3).SubItems(3), QStringLiteral("75.00"));
    expectAsRefilled(w, "change");
}

TEST_F(Pledges, ThePersonIsCheckedBeforeTheAccount)
{
    frmPledge* w = openPledge();
    // An account is chosen when the window opens, so it is cleared here. With person and account
    // both missing, the message that appears shows which is checked first.
    forms::setListIndex(w->cboAccountName, -1);
    boxes.answer(QStringLiteral("Select a valid Person name"), vbOK);
    click(w->cmdSave);
    settle();
    // In Qt an open popup takes the mouse and the keys, so it is closed before the focus is read
    // and the next box is used.
    closePopup();
    EXPECT_EQ(boxes.last().icon(), vb::vbExclamation);
    EXPECT_EQ(keyTarget(), w->cboPersonName);
    pick(w->cboPersonName, QStringLiteral("Anil Kumar"));
    boxes.answer(QStringLiteral("Select a valid account name"), vbOK);
    click(w->cmdSave);
    settle();
    closePopup();
    EXPECT_EQ(keyTarget(), w->cboAccountName);
    // Neither refusal left a row behind.
    EXPECT_EQ(count(QStringLiteral("Pledge")), 0);
}

TEST_F(Pledges, DeletingTickedPledgesKeepsTheDayAndTheLoadedOneNamesItsPerson)
{
    frmPledge* w = openPledge();
    pick(w->cboPersonName, QStringLiteral("Anil Kumar"));
    // One pick serves three saves because the person stays chosen after each; the pledges get
    // identifiers 1 to 3.
    for (int i = 0; i < 3; ++i)
        save(w, QStringLiteral("Pledge Saved Successfully"));
    ASSERT_EQ(listedIds(w), (QStringList{"3", "2", "1"}));
    const QDateTime shown = w->dtpDate->Value();
    // Row 2 of 3, 2, 1 is pledge 2. With a row ticked and no pledge loaded, the delete button asks
    // about the number of ticked entries.
    w->LVDr->ListItems(2).setChecked(true);
    boxes.answer(QStringLiteral("You have selected to delete 1 entries of Pledge\n\nAre you sure to Delete these entries?"), vbYes)
        .answer(QStringLiteral("1 Entries Deleted Succesfully"), vbOK);
    click(w->cmdDelete);
    settle();
    EXPECT_EQ(listedIds(w), (QStringList{"3", "1"}));
    EXPECT_EQ(w->dtpDate->Value(), shown);
    EXPECT_TRUE(session().BooksNeedRefresh);

    // No tick is left now, so the same button acts on the loaded pledge and its question names the
    // person.
    w->ModifyFields(3);
    boxes.answer(QStringLiteral("Person: Anil Kumar\n\n\nAre you sure to Delete this entry?"), vbYes)
        .answer(QStringLiteral("Pledge Deleted Succesfully"), vbOK);
    click(w->cmdDelete);
    settle();
    EXPECT_EQ(count(QStringLiteral("Pledge")), 1);
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    // Saving now writes a new pledge, never one under identifier 0.
    pick(w->cboPersonName, QStringLiteral("Anil Kumar"));
    save(w, QStringLiteral("Pledge Saved Successfully"));
    EXPECT_EQ(count(QStringLiteral("Pledge"), QStringLiteral("VoucherID = 0")), 0);
    // Pledge 1, which was neither ticked nor loaded, and the one just saved.
    EXPECT_EQ(count(QStringLiteral("Pledge")), 2);
}

TEST_F(Pledges, AnUpdateOverAnotherDesksChangeOrDeletionIsToldAndAFullDiskStoresNothing)
{
    frmPledge* w = openPledge();
    pick(w->cboPersonName, QStringLiteral("Anil Kumar"));
    w->txtAmount->setText(QStringLiteral("1000"));
    save(w, QStringLiteral("Pledge Saved Successfully"));
    const auto other = otherDesk();
    // Reads the whole table, each row as its columns joined by a bar, so that comparing two
    // readings shows a change in any column and also an added or missing row.
    const auto stored = [&] {
        QStringList out;
        auto rs = db().OpenRecordset(QStringLiteral("Select * From Pledge Order By VoucherID"));
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs->FieldCount(); ++i)
                row << str(rs->Fields(i).Value());
            out << row.join(u'|');
        }
        return out;
    };
    const QString changed = changedAtAnotherDesk(QStringLiteral("pledge"));

    // Changed at another desk, reloaded: the other desk's amount and frequency stay and show.
    OpenPledgeForModify(1);
    settle();
    frmPledge* u = newest<frmPledge>();
    ASSERT_NE(u, w);
    // The other desk writes after u has loaded the pledge; done earlier, u would simply load the
    // new values and there would be no conflict to ask about.
    other->Execute(QStringLiteral("Update Pledge Set TotalAmount = 1500, Frequency = 'Yearly' Where VoucherID = 1"));
    const QStringList theirs = stored();
    u->txtAmount->setText(QStringLiteral("2000"));
    // No means reload: the typed 2000 is dropped and the other desk's 1500 and Yearly fill the
    // window, which stays on the same pledge.
    boxes.answer(changed, vbNo);
    click(u->cmdSave);
    settle();
    EXPECT_EQ(stored(), theirs);
    EXPECT_EQ(u->txtAmount->text(), QStringLiteral("1500"));
    EXPECT_TRUE(u->optYearly->isChecked());
    EXPECT_EQ(u->cmdSave->text(), QStringLiteral("&Update"));

    // Changed again, kept: this window's pledge is stored over it.
    other->Execute(QStringLiteral("Update Pledge Set LongNarration = 'Theirs' Where VoucherID = 1"));
    u->txtAmount->setText(QStringLiteral("2000"));
    // Yes means keep: the question comes first, then the message of the successful save.
    boxes.answer(changed, vbYes);
    save(u, QStringLiteral("Pledge Saved Successfully"));
    EXPECT_EQ(str(value(QStringLiteral("Select TotalAmount From Pledge Where VoucherID = 1"))), QStringLiteral("2000"));
    // The narration box was empty, so the whole pledge is written and Theirs is replaced by an
    // empty text; a Null would read as <null>.
    EXPECT_EQ(str(value(QStringLiteral("Select LongNarration From Pledge Where VoucherID = 1"))), QString());
    EXPECT_EQ(u->cmdSave->text(), QStringLiteral("&Save"));

    // Deleted at another desk: told, and not stored again.
    u->ModifyFields(1);
    // The pledge is loaded again just before this, because the save above left the window at a new
    // pledge, and a save from there would not be an update.
    DeletePledges(*other, {1});
    u->txtAmount->setText(QStringLiteral("3000"));
    boxes.answer(deletedAtAnotherDesk(QStringLiteral("pledge")), vbOK);
    click(u->cmdSave);
    settle();
    EXPECT_EQ(count(QStringLiteral("Pledge")), 0);

    // A full disk, at an update and at a new pledge: told in words, nothing
    // stored. The new pledge does not take the deleted one's VoucherID.
    save(w, QStringLiteral("Pledge Saved Successfully"));
    // The table was empty, yet the number is 2: identifiers are not derived from the rows that
    // remain.
    EXPECT_EQ(str(value(QStringLiteral("Select VoucherID From Pledge"))), QStringLiteral("2"));
    u->ModifyFields(2);
    const QStringList before = stored();
    // u has pledge 2 loaded and w is at a new pledge, so one loop covers an update and an
    // insertion. The casts give both pointers the one type the braced list needs.
    for (DayEntriesWindow* x : {static_cast<DayEntriesWindow*>(u), static_cast<DayEntriesWindow*>(w)}) {
        x->txtAmount->setText(QStringLiteral("500"));
        boxes.answer(QStringLiteral("The disk is full: nothing was saved.\rMake room on the disk, then save again."), vbOK);
        {
            // The inner block ends the limit right after the click, before the table is read
            // again.
            FileSizeLimit full(4096);
            click(x->cmdSave);
        }
        settle();
        EXPECT_EQ(stored(), before) << x->cmdSave->text().toStdString();
        // The typed amount stays in the box, so the user can save again once there is room.
        EXPECT_EQ(x->txtAmount->text(), QStringLiteral("500"));
    }
    EXPECT_EQ(u->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&Save"));
    // An answer still waiting would mean that one of the two saves failed without telling.
    EXPECT_EQ(boxes.pending(), 0);
}

} // namespace
} // namespace palvo::test::members
