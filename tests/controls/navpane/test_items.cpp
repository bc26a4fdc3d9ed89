// The pane's items and their collection: adding, refusals, lookups,
// removal and what the pane is told.

#include "controls/navpane/EDItems.h"

#include "platform/vb/Error.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace palvo::controls::navpane;
using palvo::vb::Error;

namespace {

class FakePane : public EDItemsOwner {
public:
    void RefreshItems() override { calls << "refresh"; }
    void RefreshItemPanels() override { calls << "panels"; }
    void LayoutItems() override { calls << "layout"; }
    QString GetPaneValue() const override { return value; }
    void SetPaneValue(const QString& key) override
    {
        value = key;
        calls << "select:" + key;
    }
    QWidget* PaneExtender() override { return &widget; }
    int VisibleItems() const override { return visible; }
    void setVisibleItems(int n) override
    {
        visible = n;
        calls << "visible";
    }
    QString value;
    int visible = 0;
    QStringList calls;
    QWidget widget;
};

// The defaults make a picture that the collection accepts: 32 pixels high and of type 3. Tests
// change one argument at a time to provoke a refusal.
NavPicture icon(int height = 32, int type = 3)
{
    QPixmap p(height, height);
    p.fill(Qt::red);
    return {p, type};
}

// The error a call raises, as number, source and text.
struct Raised {
    long number = 0;
    QString source, text;
};
// Returns number 0 and empty texts when nothing is raised, so a missing error fails the
// comparison. Exceptions of other types pass through and fail the test.
Raised raised(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return {e.Number(), e.Source(), e.Description()};
    }
    return {};
}

class Items : public ::testing::Test {
protected:
    void SetUp() override { items.SetItemsOwner(&pane); }
    FakePane pane;
    // Declared after the pane so that it is destroyed first, while the pane it points to and the
    // panels moved into that pane still exist.
    EDItems items;
};

} // namespace

TEST_F(Items, AddAndLookUp)
{
    EDItem* a = items.Add("Day Book", "mnuDayBook", icon());
    pane.calls.clear();
    EDItem* b = items.Add("Anonymous", "", icon(), nullptr, false);
    // The caption is set before the item has its pane.
    EXPECT_EQ(pane.calls, QStringList({"refresh", "layout", "refresh", "panels"}));
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(a->Caption(), "Day Book");
    EXPECT_TRUE(a->Visible());
    EXPECT_FALSE(b->Visible());
    EXPECT_TRUE(pane.value.isEmpty()); // no panel: no selection

    struct Case {
        QVariant index;
        EDItem* item;
    };
    // Numbers are positions counted from 1, and strings are keys compared without regard to case.
    // The empty string finds nothing even though b was added with an empty key, so b can be
    // reached only by position.
    const Case cases[] = {
        {1, a}, {2, b}, {0, nullptr}, {3, nullptr}, {-1, nullptr},
        {"mnuDayBook", a}, {"MNUDAYBOOK", a}, {"", nullptr}, {"mnuOther", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(items.Item(c.index), c.item) << c.index.toString().toStdString();
}

TEST_F(Items, FirstPanelSelectsAndMovesIntoThePane)
{
    QWidget host;
    auto* first = new QWidget(&host);
    auto* second = new QWidget(&host);
    items.Add("No panel", "a", icon());
    EXPECT_TRUE(pane.value.isEmpty());
    // Added as not visible, yet it becomes the selection because it is the first item with a
    // panel. The later item with a panel does not take the selection over.
    EDItem* b = items.Add("First", "b", icon(), first, false);
    items.Add("Second", "c", icon(), second);
    EXPECT_EQ(pane.value, "b");
    EXPECT_EQ(first->parentWidget(), &pane.widget);
    EXPECT_EQ(b->Panel(), first);
    // Hidden while the item is not yet visible; the pane's panel refresh shows them.
    EXPECT_FALSE(first->isVisibleTo(&pane.widget));
    // isVisibleTo asks whether the panel would show if the given ancestor did, so no window has to
    // be opened.
    EXPECT_FALSE(second->isVisibleTo(&pane.widget));
}

TEST_F(Items, RefusedAddsChangeNothing)
{
    // Has no panel, so the selection is still empty when the refused adds begin.
    items.Add("A", "a", icon());
    QWidget panel;
    pane.calls.clear();
    struct Case {
        const char* what;
        QString key;
        NavPicture picture;
        QString text;
    };
    // The duplicate row differs from the existing key only in case, and the message quotes the key
    // as passed in. In the other rows the key is new, so only the picture can cause the refusal.
    const Case cases[] = {
        {"duplicate key", "A", icon(), "Key: A Already Exists"},
        {"16-pixel icon", "b", icon(16), "Image Not Correct Size Or Is Not An Icon"},
        {"31-pixel icon", "b", icon(31), "Image Not Correct Size Or Is Not An Icon"},
        {"33-pixel icon", "b", icon(33), "Image Not Correct Size Or Is Not An Icon"},
        {"a bitmap", "b", icon(32, 1), "Image Not Correct Size Or Is Not An Icon"},
        {"no picture", "b", NavPicture{}, "Image Not Correct Size Or Is Not An Icon"},
    };
    for (const Case& c : cases) {
        // A panel is passed each time because an accepted item with a panel would be selected and
        // its panel moved into the pane. The checks after the loop rely on that.
        const Raised r = raised([&] { items.Add("B", c.key, c.picture, &panel); });
        EXPECT_EQ(r.number, -2147211503L) << c.what;
        EXPECT_EQ(r.source, "ZodEdadoru.EDItem - Add") << c.what;
        EXPECT_EQ(r.text, c.text) << c.what;
    }
    EXPECT_EQ(items.Count(), 1);
    EXPECT_TRUE(pane.value.isEmpty()); // the refused item was never selected
    EXPECT_EQ(panel.parentWidget(), nullptr);
    EXPECT_TRUE(pane.calls.isEmpty());
}

TEST_F(Items, PictureAndPanelAssignments)
{
    EDItem* a = items.Add("A", "a", icon());
    // A refused assignment keeps the earlier picture, and it reports a different number and source
    // than Add does for the same fault.
    const Raised r = raised([&] { a->setPicture(icon(16)); });
    EXPECT_EQ(r.number, -2147209493L);
    EXPECT_EQ(r.source, "Add (EDItem)");
    EXPECT_EQ(r.text, "Image Not Correct Size Or Is Not An Icon");
    EXPECT_EQ(a->Picture().pixmap.height(), 32);

    QWidget host;
    auto* p1 = new QWidget(&host);
    a->setPanel(p1);
    EXPECT_TRUE(p1->isVisibleTo(&host));
    // Unlike a refused Add, this failure leaves a change behind: the old panel is hidden and the
    // item has no panel. A new one can still be assigned afterwards.
    EXPECT_EQ(raised([&] { a->setPanel(nullptr); }).number, 91);
    EXPECT_FALSE(p1->isVisibleTo(&host)); // the old panel is hidden first
    EXPECT_EQ(a->Panel(), nullptr);

    auto* p2 = new QWidget(&host);
    a->setPanel(p2);
    pane.calls.clear();
    a->setVisible(false);
    EXPECT_EQ(pane.calls, QStringList({"layout", "refresh", "panels"}));
    // The pointer a must not be used after this; p2 can still be checked because the host owns it.
    items.Remove("a"); // a destroyed item hides its panel
    EXPECT_FALSE(p2->isVisibleTo(&host));
}

TEST_F(Items, RemoveKeepsTheSelectionValid)
{
    QWidget host;
    items.Add("A", "a", icon(), new QWidget(&host));
    items.Add("B", "b", icon());
    items.Add("C", "c", icon());
    EXPECT_EQ(pane.value, "a");

    items.Remove("b"); // another item: the selection stays
    EXPECT_EQ(pane.value, "a");
    items.Add("D", "d", icon());
    // The items are now a, c, d. Removing a selects c, although c has no panel: a panel matters
    // for the first selection on adding, not here.
    items.Remove(1); // by position, the selected one: moves as by key would
    EXPECT_EQ(pane.value, "c");
    pane.calls.clear();
    items.Remove("C");
    EXPECT_EQ(pane.value, "d");
    // The new selection is set before the layout and refresh calls, so the pane never redraws with
    // the removed key.
    EXPECT_EQ(pane.calls, QStringList({"select:d", "layout", "visible", "refresh", "panels"}));
    items.Remove(1); // the only item
    EXPECT_EQ(pane.value, "");
    EXPECT_EQ(items.Count(), 0);

    struct Case {
        QVariant index;
        const char* text;
    };
    items.Add("E", "e", icon());
    // With one item left, positions 2 and 0 are both outside the range 1 to 1. An unknown key gets
    // a different text under the same number and source.
    const Case cases[] = {{2, "Subscript out of range"}, {0, "Subscript out of range"},
                          {"zz", "Invalid procedure call or argument"}};
    for (const Case& c : cases) {
        const Raised r = raised([&] { items.Remove(c.index); });
        EXPECT_EQ(r.number, -2147211503L);
        EXPECT_EQ(r.source, "ZodEdadoru.EDItem - Remove");
        EXPECT_EQ(r.text, c.text);
    }
    EXPECT_EQ(items.Count(), 1);
}
