// Subclassing: the before and after lists as kept, the order of the owner's
// calls around the window's own handling, stopping and changing a message,
// and the ends of subclassing.

#include "controls/navpane/DEZI_Subclass.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace palvo::controls::navpane;

namespace {

// Window and Owner both append here, so one list shows the order of calls across the two objects.
// It outlives each test and has to be cleared between them.
QStringList trail;

// A window that answers palette changes as handled and nothing else.
class Window : public QObject {
public:
    // The answer is true for a palette change alone. It is what the owner later sees as lReturn, 1
    // or 0, and the base class is not called, so nothing else happens to the event.
    bool event(QEvent* e) override
    {
        trail << QStringLiteral("window %1").arg(DEZI_Subclass::messageOf(e->type()));
        return e->type() == QEvent::PaletteChange;
    }
};

class Owner : public QObject, public iSubclass {
public:
    // The line is logged before lReturn is overwritten, so the trail shows the window's own answer
    // and not the 7.
    void iSubclass_After(long& lReturn, QObject*, long uMsg, QEvent*) override
    {
        trail << QStringLiteral("after %1 %2").arg(uMsg).arg(lReturn);
        lReturn = 7;
    }
    // The number is logged before it is changed, so the trail holds the one that came in. The
    // caller reads bHandled, lReturn and uMsg back through the references.
    void iSubclass_Before(bool& bHandled, long& lReturn, QObject*&, long& uMsg, QEvent*&) override
    {
        trail << QStringLiteral("before %1").arg(uMsg);
        bHandled = handle;
        lReturn = 5;
        if (renumber)
            uMsg = renumber;
    }
    bool handle = false;
    // Zero means that the message keeps its number.
    long renumber = 0;
};

// sendEvent delivers before it returns, so the trail is complete when the caller looks at it.
bool send(QObject* to, QEvent::Type type)
{
    QEvent e(type);
    return QCoreApplication::sendEvent(to, &e);
}

// These are the numbers messageOf gives for PaletteChange and StyleChange; the lists hold such
// numbers and not Qt event types.
constexpr long kPalette = 21;
constexpr long kTheme = 794;

// Members are destroyed in reverse order, so sc goes first, while the window and the owner it
// refers to still exist.
class Subclassing : public ::testing::Test {
protected:
    void SetUp() override { trail.clear(); }
    Window window;
    Owner owner;
    DEZI_Subclass sc;
};

} // namespace

TEST(SubclassLists, AddAndDeleteKeepTheEntriesAsListed)
{
    struct Step {
        long msg;
        long when;
        bool add;
    };
    // The count and the list are compared separately because they can differ: a count of -1 stands
    // for every message, and a count of 0 can leave old entries in the list.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        long beforeCount;
        std::vector<long> before;
        long afterCount;
        std::vector<long> after;
    };
    // Adding takes the first slot that is free or already holds the message. With 512 and 675
    // listed and 512 deleted, adding 21 gives {21, 675}, while adding 675 meets the free slot
    // before its own entry and gives {675, 675}. Adding to a list whose count is 0 or -1 cuts it
    // down to the new message.
    const std::vector<Case> cases = {
        {"every message, then one cuts the list", {{-1, 0, true}, {512, 0, true}}, 0, {}, 1, {512}},
        {"every message keeps the entries", {{512, 0, true}, {-1, 0, true}}, 0, {}, -1, {512}},
        {"a listed message is not added twice", {{512, 1, true}, {512, 1, true}}, 1, {512}, 0, {}},
        {"any When but 1 is the after list", {{512, 2, true}, {675, 0, true}}, 0, {}, 2, {512, 675}},
        {"a freed entry is reused", {{512, 1, true}, {675, 1, true}, {512, 1, false}, {21, 1, true}}, 2, {21, 675}, 0, {}},
        {"a free entry met first wins, so a message stands twice",
         {{512, 1, true}, {675, 1, true}, {512, 1, false}, {675, 1, true}}, 2, {675, 675}, 0, {}},
        {"deleting all keeps the entries; the next add cuts them",
         {{512, 1, true}, {675, 1, true}, {-1, 1, false}}, 0, {512, 675}, 0, {}},
        {"after deleting all", {{512, 1, true}, {675, 1, true}, {-1, 1, false}, {21, 1, true}}, 1, {21}, 0, {}},
        {"deleting an unlisted message changes nothing", {{512, 0, true}, {21, 0, false}}, 0, {}, 1, {512}},
    };
    for (const Case& c : cases) {
        DEZI_Subclass sc;
        for (const Step& s : c.steps)
            s.add ? sc.AddMsg(s.msg, s.when) : sc.DelMsg(s.msg, s.when);
        EXPECT_EQ(sc.beforeCount(), c.beforeCount) << c.name;
        EXPECT_EQ(sc.beforeList(), c.before) << c.name;
        EXPECT_EQ(sc.afterCount(), c.afterCount) << c.name;
        EXPECT_EQ(sc.afterList(), c.after) << c.name;
    }
}

TEST(SubclassLists, EventsAreReportedUnderTheirMessageNumbers)
{
    EXPECT_EQ(DEZI_Subclass::messageOf(QEvent::MouseMove), 512);
    EXPECT_EQ(DEZI_Subclass::messageOf(QEvent::Leave), 675);
    EXPECT_EQ(DEZI_Subclass::messageOf(QEvent::PaletteChange), 21);
    EXPECT_EQ(DEZI_Subclass::messageOf(QEvent::ApplicationPaletteChange), 21);
    EXPECT_EQ(DEZI_Subclass::messageOf(QEvent::StyleChange), 794);
    EXPECT_EQ(DEZI_Subclass::messageOf(QEvent::ThemeChange), 794);
    EXPECT_EQ(DEZI_Subclass::messageOf(QEvent::ScreenChangeInternal), 126);
    // A type without a number of its own gets the base plus its Qt value, so it can still be
    // listed and told apart.
    EXPECT_EQ(DEZI_Subclass::messageOf(QEvent::Resize), DEZI_Subclass::kUnmappedBase + long(QEvent::Resize));
}

TEST_F(Subclassing, BeforeThenTheWindowThenAfterWithItsAnswer)
{
    sc.AddMsg(kPalette, 1);
    sc.AddMsg(kPalette, 0);
    sc.Subclass(&window, &owner);
    EXPECT_TRUE(send(&window, QEvent::PaletteChange));
    // The closing 1 is the window's true, passed to the owner as lReturn.
    EXPECT_EQ(trail, QStringList({"before 21", "window 21", "after 21 1"}));

    trail.clear();
    send(&window, QEvent::StyleChange); // in neither list
    EXPECT_EQ(trail, QStringList({"window 794"}));
}

TEST_F(Subclassing, EveryMessageReachesAfterUntilOneIsListed)
{
    sc.Subclass(&window, &owner);
    // The lists can be changed after Subclass; the next event already follows them.
    sc.AddMsg(-1, 0);
    send(&window, QEvent::StyleChange);
    send(&window, QEvent::User);
    EXPECT_EQ(trail, QStringList({"window 794", QStringLiteral("after 794 0"), QStringLiteral("window %1").arg(DEZI_Subclass::kUnmappedBase + QEvent::User),
                                  QStringLiteral("after %1 0").arg(DEZI_Subclass::kUnmappedBase + QEvent::User)}));
    trail.clear();
    // Listing one message ends the state in which every message is passed on, so the style change
    // below reaches the window and no longer the owner.
    sc.AddMsg(kPalette, 0);
    send(&window, QEvent::StyleChange);
    send(&window, QEvent::PaletteChange);
    EXPECT_EQ(trail, QStringList({"window 794", "window 21", "after 21 1"}));
}

TEST_F(Subclassing, HandledInBeforeStopsTheEvent)
{
    owner.handle = true;
    sc.AddMsg(kPalette, 1);
    sc.AddMsg(kPalette, 0);
    sc.Subclass(&window, &owner);
    EXPECT_TRUE(send(&window, QEvent::PaletteChange));
    // Message 21 is in the after list too, but a handled event reaches neither the window nor
    // iSubclass_After.
    EXPECT_EQ(trail, QStringList({"before 21"}));
}

TEST_F(Subclassing, ARenumberedMessageIsMatchedAndReportedAfter)
{
    owner.renumber = kTheme;
    sc.AddMsg(kPalette, 1);
    sc.AddMsg(kTheme, 0);
    sc.Subclass(&window, &owner);
    send(&window, QEvent::PaletteChange);
    // The new number decides the match in the after list and is what the owner is told. The window
    // still gets the original event and logs 21.
    EXPECT_EQ(trail, QStringList({"before 21", "window 21", "after 794 1"}));
}

TEST_F(Subclassing, EndingTheSubclass)
{
    QEvent palette(QEvent::PaletteChange);
    EXPECT_EQ(sc.CallOrigWndProc(&palette), 0); // nothing subclassed yet
    sc.AddMsg(kPalette, 0);
    sc.Subclass(&window, &owner);
    // The event goes straight to the window's own handling, and the 1 is its answer to a palette
    // change.
    EXPECT_EQ(sc.CallOrigWndProc(&palette), 1);
    sc.UnSubclass();
    sc.UnSubclass(); // the second does nothing
    // Ending sets the count to 0 but leaves the entry in the list, so messages have to be added
    // again before the object is used for another window.
    EXPECT_EQ(sc.afterCount(), 0);
    EXPECT_EQ(sc.afterList(), std::vector<long>({kPalette}));
    trail.clear();
    send(&window, QEvent::PaletteChange);
    EXPECT_EQ(trail, QStringList({"window 21"}));

    // Destroying the object while it subclasses gives the window back.
    auto second = std::make_unique<DEZI_Subclass>();
    second->AddMsg(kPalette, 0);
    second->Subclass(&window, &owner);
    second.reset();
    trail.clear();
    send(&window, QEvent::PaletteChange);
    EXPECT_EQ(trail, QStringList({"window 21"}));
}

TEST_F(Subclassing, AGoneOwnerIsNeverCalled)
{
    // The owner is on the heap so that it can be destroyed while sc still refers to it.
    auto gone = std::make_unique<Owner>();
    sc.AddMsg(kPalette, 1);
    sc.Subclass(&window, gone.get());
    gone.reset();
    // The first listed event is answered and the window put back.
    EXPECT_TRUE(send(&window, QEvent::PaletteChange));
    // The first event after the owner is gone is used up: it is answered with true, yet the window
    // does not log it. It also ends the subclassing, so the next one arrives normally.
    EXPECT_TRUE(trail.isEmpty());
    EXPECT_EQ(sc.window(), nullptr);
    send(&window, QEvent::PaletteChange);
    EXPECT_EQ(trail, QStringList({"window 21"}));
}

TEST_F(Subclassing, ASecondSubclassEndsTheFirst)
{
    Window other;
    sc.AddMsg(kPalette, 0);
    sc.Subclass(&window, &owner);
    sc.AddMsg(kPalette, 0);
    sc.Subclass(&other, &owner);
    send(&window, QEvent::PaletteChange);
    // There is no "after" line, so the first window is no longer watched once the same object has
    // taken another.
    EXPECT_EQ(trail, QStringList({"window 21"}));
}
