// The financial year's dates changed in place.

#include "OrganisationFixture.h"

#include "organisation/frmResetFinancialYear.h"
#include "support/OtherDesk.h"

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::org;

namespace {

// Each test opens the window on an organisation made for it, sets the pickers, queues the answers
// to the boxes and then clicks. The answers must be queued before the click that raises the boxes.
class ResetFinancialYear : public OrganisationTest {
protected:
    QString db;
    // `year` is run on the organisation's year row before the window opens.
    frmResetFinancialYear* openEditor(const QString& year = {})
    {
        const QString folder = makeOrganisation(QStringLiteral("Data 1"), QStringLiteral("St Mark"), 1);
        db = FileInFolder(folder, OrganisationDatabaseName);
        // This has to run before the window opens, because the window loads its dates then; a
        // later update would count as a change at another desk.
        if (!year.isEmpty())
            execute(db, year);
        connections().OrganisationFolder = folder;
        return openWindow<frmResetFinancialYear>("frmResetFinancialYear");
    }
    // Reads the date back from the file, not the window, so a date that is only shown in a picker
    // cannot pass for a saved one. The column name goes into the text because SQL cannot bind an
    // identifier. A Null gives an invalid QDate.
    QDate stored(const char* column) const
    {
        return value(db, QStringLiteral("Select %1 From FinancialYear").arg(QString::fromLatin1(column))).toDateTime().date();
    }
};

TEST_F(ResetFinancialYear, AsksThenWritesTheDatesAndStaysOpen)
{
    auto* w = openEditor();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dtpStartDate->date(), QDate(2023, 4, 1));
    EXPECT_EQ(w->dtpEndDate->date(), QDate(2024, 3, 31));
    w->dtpEndDate->setValue(QDate(2024, 6, 30));

    boxes.answer(QStringLiteral("Are you sure to reset financial year of current company"), vb::vbNo);
    click(w->cmdCreateCompany);
    EXPECT_EQ(stored("EndDate"), QDate(2024, 3, 31));

    // The picker still holds 30 June after the No, so a second click without a new entry is enough
    // to write it.
    boxes.answer(QStringLiteral("Are you sure to reset financial year of current company"), vb::vbYes);
    boxes.answer(QStringLiteral("Financial Year has been reset successfully"), vb::vbOK);
    click(w->cmdCreateCompany);
    EXPECT_EQ(boxes.boxes()[0].style, vb::vbYesNo | vb::vbQuestion);
    EXPECT_TRUE(boxes.last().ownTitle && boxes.last().title.isEmpty());
    EXPECT_EQ(stored("StartDate"), QDate(2023, 4, 1));
    EXPECT_EQ(stored("EndDate"), QDate(2024, 6, 30));
    EXPECT_TRUE(isOpen("frmResetFinancialYear"));
}

// A Null start is read as none and the end is read all the same: a change
// keeps the stored end.
TEST_F(ResetFinancialYear, ANullStartLeavesItsPickerAndTheEndLoads)
{
    auto* w = openEditor(QStringLiteral("Update FinancialYear Set StartDate = Null"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(boxes.messages(), QStringList());
    EXPECT_EQ(w->dtpEndDate->date(), QDate(2024, 3, 31));
    // With no start loaded, the test enters one. The end is left alone, so 31 March 2024 must
    // survive the write.
    w->dtpStartDate->setValue(QDate(2023, 4, 1));
    boxes.answer(QStringLiteral("Are you sure to reset financial year of current company"), vb::vbYes);
    boxes.answer(QStringLiteral("Financial Year has been reset successfully"), vb::vbOK);
    click(w->cmdCreateCompany);
    EXPECT_EQ(stored("StartDate"), QDate(2023, 4, 1));
    EXPECT_EQ(stored("EndDate"), QDate(2024, 3, 31));
}

// Another desk changed the year's dates since the window loaded them: the
// change asks first. No shows the stored dates and writes nothing; Yes, to a
// second change there, writes this window's dates over it.
TEST_F(ResetFinancialYear, AChangeAtAnotherDeskSinceTheLoadIsAskedAbout)
{
    auto* w = openEditor();
    ASSERT_NE(w, nullptr);
    const QString changed = changedAtAnotherDesk(QStringLiteral("financial year"));
    // Writes straight to the file behind the open window. Given a valid date and an invalid QTime,
    // QDateTime takes midnight.
    const auto atAnotherDesk = [&](const QDate& end) {
        execute(db, QStringLiteral("Update FinancialYear Set EndDate = ?"), {QDateTime(end, QTime(), Qt::UTC)});
    };
    atAnotherDesk(QDate(2024, 4, 30));
    w->dtpEndDate->setValue(QDate(2024, 6, 30));
    boxes.answer(QStringLiteral("Are you sure to reset financial year of current company"), vb::vbYes)
        .answer(changed, vb::vbNo);
    click(w->cmdCreateCompany);
    EXPECT_EQ(stored("EndDate"), QDate(2024, 4, 30));
    EXPECT_EQ(w->dtpEndDate->date(), QDate(2024, 4, 30));

    // The No loaded 30 April into the window, so that date no longer counts as a change. A further
    // one, to 31 May, brings the question up again, and the picker has to be set to 30 June once
    // more.
    atAnotherDesk(QDate(2024, 5, 31));
    w->dtpEndDate->setValue(QDate(2024, 6, 30));
    boxes.answer(QStringLiteral("Are you sure to reset financial year of current company"), vb::vbYes)
        .answer(changed, vb::vbYes)
        .answer(QStringLiteral("Financial Year has been reset successfully"), vb::vbOK);
    click(w->cmdCreateCompany);
    EXPECT_EQ(stored("EndDate"), QDate(2024, 6, 30));
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(ResetFinancialYear, RefusesAnEndBeforeTheStart)
{
    auto* w = openEditor();
    ASSERT_NE(w, nullptr);
    // One day before the start of 1 April 2023, so the nearest date that must be refused. No
    // confirmation is queued, as the refusal comes before it.
    w->dtpEndDate->setValue(QDate(2023, 3, 31));
    boxes.answer(QStringLiteral("End Date cannot be before Start Date"), vb::vbOK);
    click(w->cmdCreateCompany);
    EXPECT_EQ(stored("EndDate"), QDate(2024, 3, 31));
}

} // namespace
