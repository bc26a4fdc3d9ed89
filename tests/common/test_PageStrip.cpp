// The page strip of the paged lists: counts, the range shown and the links in
// groups of five for any number of results; a click on a link, through a
// window's events and without one, asks for the right page.

#include "common/PageStrip.h"
#include "platform/forms/Form.h"
#include "platform/vb/vb.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTest.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace palvo;
using namespace palvo::test;

namespace {

// The page counts from 0 while the links count from 1, so page 4 is link 5. A star marks the page
// on display.
struct StripCase {
    long count;
    long page;
    const char* showing;
    QStringList links;
};

TEST(PageStrip, CountsRangeAndLinksForEachSize)
{
    // A page holds 18 results. 91 results need six pages, one more than a group holds, so an arrow
    // appears. Page 6 of 130 results starts at 6 * 18 + 1 = 109 and ends at 126.
    const StripCase cases[] = {
        {0, 0, "0", {}},
        {18, 0, "1 - 18", {"1*"}},
        {19, 0, "1 - 18", {"1*", "2"}},
        {19, 1, "19 - 19", {"1", "2*"}},
        {90, 4, "73 - 90", {"1", "2", "3", "4", "5*"}},
        {91, 0, "1 - 18", {"1*", "2", "3", "4", "5", "->>"}},
        {91, 5, "91 - 91", {"<<-", "6*"}},
        {130, 6, "109 - 126", {"<<-", "6", "7*", "8"}},
        {200, 5, "91 - 108", {"<<-", "6*", "7", "8", "9", "10", "->>"}},
    };
    forms::Form window;
    // One strip serves all cases, so links left over from the case before would be counted.
    PageStrip strip(&window, &window);
    for (const StripCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " results, page " << c.page);
        strip.showPage(c.count, c.page);
        EXPECT_EQ(strip.T_Results->text(), QString::number(c.count));
        EXPECT_EQ(strip.T_Showing_Records->text(), QLatin1String(c.showing));
        EXPECT_EQ(strip.linkTexts(), c.links);
        EXPECT_EQ(strip.T_Page.size(), c.links.size());   // the links of the display before are gone
    }
}

TEST(PageStrip, ArrowsStepToTheNeighbouringGroups)
{
    const QStringList forward{"1", "2", "3", "4", "5", "->>"};
    // The forward arrow goes to the first page after the group: the last number shown is 5, and
    // the page after it has index 5.
    EXPECT_EQ(PageStrip::pageForLink(forward, 5), 5);   // page 6
    EXPECT_EQ(PageStrip::pageForLink(forward, 2), 2);
    const QStringList back{"<<-", "6", "7", "->>"};
    // The back arrow goes to the last page of the group before: the first number shown is 6, and
    // link 5 has index 4.
    EXPECT_EQ(PageStrip::pageForLink(back, 0), 4);   // page 5
    EXPECT_EQ(PageStrip::pageForLink(back, 3), 7);
    // Another page size.
    EXPECT_EQ(PageStrip::showingText(25, 2, 10), QStringLiteral("21 - 25"));
    // 25 results at 10 to a page make three pages, which fit in one group without arrows.
    EXPECT_EQ(PageStrip::linksFor(25, 2, 10).size(), 3);
}

class StripWindow : public ::testing::Test {
protected:
    // The boxes are declared before the object that installs them, so they outlive it when the
    // test ends.
    ScriptedDialogs boxes;
    ScopedDialogs installBoxes{boxes};
};

TEST_F(StripWindow, ClickedLinksAskForTheirPageAndErrorsReachTheWindowsBox)
{
    auto* window = new forms::Form;
    window->setObjectName(QStringLiteral("frmStripSample"));
    auto* strip = new PageStrip(window, window);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(strip);
    QList<long> asked;
    // Plays a list window: it records the page asked for and redraws the strip. Page 7 throws
    // before the redraw, as a failing query would.
    strip->onPage = [&](long page) {
        asked << page;
        if (page == 7)
            throw vb::Error(5, QStringLiteral("Invalid procedure call or argument"));
        strip->showPage(130, page);
    };
    window->Show();
    showActive(window);
    strip->showPage(130, 0);
    settle();
    click(strip->link(QStringLiteral("->>")));
    settle();
    EXPECT_EQ(strip->linkTexts(), (QStringList{"<<-", "6*", "7", "8"}));
    click(strip->link(QStringLiteral("<<-")));
    settle();
    EXPECT_EQ(strip->T_Showing_Records->text(), QStringLiteral("73 - 90"));
    // Moves the strip directly, without a click, so page 6 does not appear among the pages asked
    // for.
    strip->showPage(130, 6);
    settle();
    // The error is thrown inside a click and must end in the window's message box, so its answer
    // is queued first.
    boxes.answer(vb::vbOK);
    click(strip->link(QStringLiteral("8")));
    settle();
    // Forward arrow to 5, back arrow to 4, link 8 to 7.
    EXPECT_EQ(asked, (QList<long>{5, 4, 7}));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QLatin1String("Invalid procedure call")));
    window->Unload();
}

TEST(PageStrip, WithoutAWindowTheStripTakesTheClicks)
{
    QWidget host;
    // Without a form to route the events the strip must handle the click itself. The host widget
    // owns the strip and deletes it.
    auto* strip = new PageStrip(nullptr, &host);
    long asked = -1;
    strip->onPage = [&](long page) { asked = page; };
    host.show();
    // 40 results make three pages, so link 3 exists and stands for page 2. The start value of -1
    // cannot be mistaken for a page.
    strip->showPage(40, 0);
    click(strip->link(QStringLiteral("3")));
    EXPECT_EQ(asked, 2);
}

} // namespace
