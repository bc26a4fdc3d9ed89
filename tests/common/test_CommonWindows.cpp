/*
 * Opens the period dialog and the calendar by name and drives them with typing, clicks and key
 * presses. The dialog hands its result on through the session's working From and To dates, which
 * the next opening shows again, while the calendar keeps its chosen day only for as long as it is
 * open. The windows have to be registered before they can be opened by name, and a main window
 * host has to be showing. The expected dates rest on a test day of 15 June 2023 and a financial
 * year from 1 April 2023.
 */
#include "HelpersFixture.h"

#include "common/CommonWindows.h"
#include "common/MainWindow.h"
#include "common/frmCalendar.h"
#include "common/frmPeriod.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/MdiHost.h"
#include "support/WindowTest.h"

using namespace palvo;
using namespace palvo::test;
using namespace palvo::test::helpers;

namespace {

// Gives the dialog and calendar tests a database, registered windows and a visible host, set up
// anew for each test.
class CommonWindows : public HelperOrganisation {
protected:
    void SetUp() override
    {
        // The base comes first because the windows read the organisation's data when they open;
        // the host must be active before a form is opened into it.
        HelperOrganisation::SetUp();
        registerCommonWindows();
        host = new forms::MdiHost;
        host->resize(900, 700);
        host->show();
        showActive(host);
    }
    void TearDown() override
    {
        HelperOrganisation::TearDown();
        // A test may have put a lambda into the link that refers to its own local list, so the
        // link is cleared before another test opens a form.
        resetMainWindowLink();
        delete host;
        settle();
    }
    // Gives null when the name yields no such form. Settling lets the queued activation and focus
    // events run, which the checks on tabs and focus depend on.
    frmPeriod* openPeriod()
    {
        auto* f = dynamic_cast<frmPeriod*>(forms::openForm(QStringLiteral("frmPeriod")));
        settle();
        return f;
    }
    frmCalendar* openCalendar()
    {
        auto* f = dynamic_cast<frmCalendar*>(forms::openForm(QStringLiteral("frmCalendar")));
        if (f)
            showActive(f);
        return f;
    }
    // Asks the registry by name, since a pointer to a form that has closed may no longer be valid.
    bool isOpen(const char* name) { return !forms::FormRegistry::instance().loadedForms(QString::fromLatin1(name)).isEmpty(); }

    forms::MdiHost* host = nullptr;
};

class PeriodDialog : public CommonWindows {};
class Calendar : public CommonWindows {
protected:
    // The visible cells' captions, trimmed, from the first to the last.
    QPair<int, int> visibleRange(frmCalendar* c)
    {
        // The results are cell indices from 0 to 41, six weeks of seven days; both stay -1 if no
        // cell is shown. Hidden cells between the two would go unnoticed.
        int first = -1, last = -1;
        for (int i = 0; i < 42; ++i)
            if (!c->dateLabel[size_t(i)]->isHidden()) {
                if (first < 0)
                    first = i;
                last = i;
            }
        return {first, last};
    }
    // The year list begins with 1899 at index 0, so 2023 is index 124, and June is index 5. The
    // year is set first, so the calendar briefly shows the old month in the new year.
    void show(frmCalendar* c, int month, int year)
    {
        forms::setListIndex(c->YearList, year - 1899);
        forms::setListIndex(c->MonthList, month - 1);
    }
    // Counts frames on cells in use, so a frame left on a hidden cell does not count.
    int framedCount(frmCalendar* c)
    {
        int n = 0;
        for (int i = 0; i < 42; ++i)
            if (!c->dateLabel[size_t(i)]->isHidden() && c->cellFramed(i))
                ++n;
        return n;
    }
};

} // namespace

TEST_F(PeriodDialog, OpensOnTheDefaultDatesWithTheFromBoxSelected)
{
    QList<forms::Form*> tabs;
    // Set before the dialog opens, because the registration happens during its activation.
    mainWindow().RegMDIChild = [&](forms::Form* form) { tabs << form; };
    frmPeriod* f = openPeriod();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(tabs, QList<forms::Form*>{f});   // its activation registers its tab
    EXPECT_EQ(f->lblHeader->text(), QStringLiteral("Select Date Range"));
    EXPECT_EQ(f->txtFromDate->text(), QStringLiteral("01/04/2023"));
    EXPECT_EQ(f->txtDate->text(), QStringLiteral("01/04/2023"));
    EXPECT_EQ(f->dtpFromDate->MinDate(), forms::picker::earliest());   // not limited to the year
    EXPECT_TRUE(f->txtFromDate->hasFocus());
    EXPECT_EQ(f->txtFromDate->selectedText(), QStringLiteral("01/04/2023"));
    EXPECT_EQ(openPeriod(), f);   // one instance
}

TEST_F(PeriodDialog, LeavingTheToDateStoresBothAndCloses)
{
    frmPeriod* f = openPeriod();
    // The carriage return acts as Enter: it fills in the missing year and moves to the To box.
    // Storing waits until the To date is left as well.
    typeText(f->txtFromDate, QStringLiteral("5/5\r"));
    EXPECT_EQ(f->txtFromDate->text(), QStringLiteral("05/05/2023"));
    EXPECT_TRUE(f->txtDate->hasFocus());
    EXPECT_TRUE(vb::IsZeroDate(session().WorkingFromDate));   // nothing stored yet
    typeText(QStringLiteral("20/6\r"));
    settle();
    EXPECT_EQ(session().WorkingFromDate, date(2023, 5, 5));
    EXPECT_EQ(session().WorkingToDate, date(2023, 6, 20));
    EXPECT_FALSE(isOpen("frmPeriod"));

    // The form was closed, so the pointer has to be fetched again before it is used.
    f = openPeriod();
    EXPECT_EQ(f->txtFromDate->text(), QStringLiteral("05/05/2023"));
    EXPECT_EQ(f->txtDate->text(), QStringLiteral("20/06/2023"));
}

TEST_F(PeriodDialog, AToDateChosenInTheCalendarIsStoredWhenTheFromBoxIsClicked)
{
    frmPeriod* f = openPeriod();
    // The picker needs the focus first; the click on the From box then counts as leaving the To
    // date, and that is what stores and closes.
    focus(f->dtpToDate);
    f->dtpToDate->setValue(QDate(2023, 8, 15));
    click(f->txtFromDate);
    settle();
    EXPECT_EQ(session().WorkingFromDate, date(2023, 4, 1));
    EXPECT_EQ(session().WorkingToDate, date(2023, 8, 15));
    EXPECT_FALSE(isOpen("frmPeriod"));
}

TEST_F(PeriodDialog, AFromDateAfterTheToDateIsRefused)
{
    frmPeriod* f = openPeriod();
    typeText(f->txtFromDate, QStringLiteral("9/9\r"));
    // 8 August lies before the 9 September typed in the From box, so the box is queued for the
    // moment the To date is left.
    boxes.answer(QStringLiteral("The From date lies after the To date."), vb::vbOK);
    typeText(QStringLiteral("8/8\r"));
    settle();
    EXPECT_TRUE(vb::IsZeroDate(session().WorkingFromDate));
    EXPECT_TRUE(vb::IsZeroDate(session().WorkingToDate));
    EXPECT_TRUE(isOpen("frmPeriod"));
    EXPECT_TRUE(f->txtFromDate->hasFocus());

    // The refusal puts the focus back in the From box, so this goes there. The To box still holds
    // 08/08/2023 and needs just an Enter to be left again.
    typeText(QStringLiteral("1/8\r"));
    focus(f->txtDate);
    typeText(QStringLiteral("\r"));
    settle();
    EXPECT_EQ(session().WorkingFromDate, date(2023, 8, 1));
    EXPECT_EQ(session().WorkingToDate, date(2023, 8, 8));
}

TEST_F(PeriodDialog, CloseButtonFromTheFromBoxStoresNothing)
{
    frmPeriod* f = openPeriod();
    typeText(f->txtFromDate, QStringLiteral("1a.5"));
    EXPECT_EQ(f->txtFromDate->text(), QStringLiteral("15"));   // letters and "." do not appear
    // The focus goes from the From box to the button without passing the To date, so nothing
    // triggers the storing.
    click(f->cmdClose);
    settle();
    EXPECT_FALSE(isOpen("frmPeriod"));
    EXPECT_TRUE(vb::IsZeroDate(session().WorkingFromDate));
    EXPECT_TRUE(vb::IsZeroDate(session().WorkingToDate));
}

TEST_F(Calendar, OpensOnTodayAsAWindowOfItsOwn)
{
    frmCalendar* c = openCalendar();
    ASSERT_NE(c, nullptr);
    // It stays outside the host although one is showing.
    EXPECT_EQ(c->subWindow(), nullptr);
    EXPECT_TRUE(c->isWindow());
    EXPECT_EQ(c->Caption(), QStringLiteral("Calendar"));
    EXPECT_EQ(c->MonthYearLabel->text(), QStringLiteral("June 2023"));
    EXPECT_EQ(c->YearList->count(), 203);
    // 1 June 2023 is a Thursday: day 15 in cell 5 + 15 - 2.
    EXPECT_EQ(c->cellBackColour(18), frmCalendar::TodayColour);
    EXPECT_EQ(c->dateLabel[18]->text(), QStringLiteral("15"));
    // One-digit days have two blanks in front, and chosenDay returns the caption with them.
    EXPECT_EQ(c->dateLabel[4]->text(), QStringLiteral("  1"));
    EXPECT_TRUE(c->cellFramed(18));
    EXPECT_EQ(framedCount(c), 1);
    EXPECT_EQ(c->chosenDay(), QStringLiteral("15"));
}

TEST_F(Calendar, MonthLayouts)
{
    frmCalendar* c = openCalendar();
    // Weeks start on Sunday in cell 0, and the last cell is the first plus the number of days less
    // one: July 2023 gives 6 + 31 - 1 = 36. 1900 and 2100 have 28 days in February because they
    // divide by 100 but not by 400.
    const struct {
        int month, year, first, last;
    } cases[] = {
        {2, 2015, 0, 27},   // starts on a Sunday, 28 days
        {7, 2023, 6, 36},   // starts on a Saturday, 31 days: six rows
        {2, 1900, 4, 31},   // 28 days
        {2, 2100, 1, 28},
        {2, 2000, 2, 30},   // 29 days
        {2, 2024, 4, 32},
    };
    // One calendar runs through the cases in turn, so a month must also hide the cells that the
    // month before it used.
    for (const auto& k : cases) {
        show(c, k.month, k.year);
        EXPECT_EQ(visibleRange(c), qMakePair(k.first, k.last)) << k.month << "/" << k.year;
    }
    EXPECT_EQ(c->MonthYearLabel->text(), QStringLiteral("February 2024"));
}

TEST_F(Calendar, TheChosenDayStaysFramedWhereTheMonthHasIt)
{
    frmCalendar* c = openCalendar();
    show(c, 7, 2023);
    EXPECT_NE(c->cellBackColour(6 + 15 - 1), frmCalendar::TodayColour);   // today is coloured in its own month only
    c->dateLabel_Click(36);   // 31 July
    EXPECT_EQ(c->chosenDay(), QStringLiteral("31"));
    EXPECT_EQ(framedCount(c), 1);
    // June has no day 31, so no cell is framed, but the choice is remembered and the frame returns
    // with July.
    show(c, 6, 2023);
    EXPECT_EQ(framedCount(c), 0);
    EXPECT_EQ(c->cellBackColour(18), frmCalendar::TodayColour);
    show(c, 7, 2023);
    EXPECT_TRUE(c->cellFramed(36));

    show(c, 6, 2023);
    // The frame moves to the chosen day while today's colour stays, so the two marks are
    // independent of each other.
    click(c->dateLabel[10]);   // 7 June
    EXPECT_EQ(c->chosenDay(), QStringLiteral("  7"));
    EXPECT_TRUE(c->cellFramed(10));
    EXPECT_FALSE(c->cellFramed(18));
    EXPECT_EQ(c->cellBackColour(18), frmCalendar::TodayColour);
}

TEST_F(Calendar, ArrowButtonsStepAndStopAtTheEnds)
{
    frmCalendar* c = openCalendar();
    show(c, 1, 2024);
    // Stepping back from January goes on into December of the year before.
    click(c->MonthDn);
    EXPECT_EQ(c->shownDate(), QDate(2023, 12, 1));
    EXPECT_TRUE(c->MonthList->hasFocus());
    c->Monthup_Click();
    EXPECT_EQ(c->shownDate(), QDate(2024, 1, 1));
    // 1899 and 2101 are the ends of the year list; at its first and last month the buttons leave
    // the date as it is.
    show(c, 1, 1899);
    c->MonthDn_Click();
    c->YearDn_Click();
    EXPECT_EQ(c->shownDate(), QDate(1899, 1, 1));
    show(c, 12, 2101);
    c->Monthup_Click();
    c->YearUp_Click();
    EXPECT_EQ(c->shownDate(), QDate(2101, 12, 1));
    c->YearDn_Click();
    EXPECT_EQ(c->shownDate(), QDate(2100, 12, 1));
    EXPECT_TRUE(c->YearList->hasFocus());
}

TEST_F(Calendar, EscapeClosesAndTheNextOpeningStartsOnToday)
{
    frmCalendar* c = openCalendar();
    // Another month and a chosen day are set so that anything carried over to the next opening
    // would show.
    show(c, 3, 2020);
    c->dateLabel_Click(20);
    focus(c->MonthList);
    pressKey(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(isOpen("frmCalendar"));
    c = openCalendar();
    EXPECT_EQ(c->MonthYearLabel->text(), QStringLiteral("June 2023"));
    EXPECT_TRUE(c->cellFramed(18));
    EXPECT_EQ(framedCount(c), 1);
}
