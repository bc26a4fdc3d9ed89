// The caption markup and the menu record.

#include "controls/menus/DrawnMenuRecord.h"
#include "controls/menus/MenuCaption.h"

#include <gtest/gtest.h>

using namespace palvo::controls;

namespace {

// Checks how menu captions are taken apart and how the menu record keeps the result. Captions go
// in as markup and come out as picture, option, text and shortcut, or as the values stored for an
// item. The record tests then work on one object whose current item and panel are shared state:
// SetMenuID selects them, and item(), panel() and the panel calls act on that selection, so the
// order of calls matters. Plain numbers stand in for item and popup handles.
TEST(MenuCaption, Parser)
{
    struct Case {
        const char* caption;
        int picture;
        // 0 when the tag gives no option, 1 for Y and 2 for N, in either case.
        int option;
        const char* text;
        const char* shortcut;
    };
    // A number out of range yields picture 0, but the tag is still cut from the text. A tag counts
    // only when it is closed and starts the caption, and only the first is taken. Without a tab
    // the shortcut is found by its key name: "Alt+Ctrl+X" splits at Ctrl and leaves "Alt+", "Ref1"
    // loses its f1, while Del needs a blank before it.
    const Case cases[] = {
        {"{IMG:7}&Backup", 7, 0, "&Backup", ""},
        {"&Open\tCtrl+F1", 0, 0, "&Open", "Ctrl+F1"},
        {"{IMG:35}Quick Payment\tF5", 35, 0, "Quick Payment", "F5"},
        {"{img:3|y}Save", 3, 1, "Save", ""},
        {"{IMG:3|Y|N}Save", 3, 2, "Save", ""},
        {"{IMG:99}Save", 0, 0, "Save", ""},          // beyond the 61 pictures
        {"{IMG:12|N}", 12, 2, "", ""},
        {"{IMG:}Save", 0, 0, "Save", ""},
        {"{IMG: 7 }Save", 7, 0, "Save", ""},
        {"{IMG:&H0A}Save", 10, 0, "Save", ""},
        {"{IMG:2.5}Save", 2, 0, "Save", ""},          // halves to even
        {"{IMG:7 no close", 0, 0, "{IMG:7 no close", ""},
        {" {IMG:7}Save", 0, 0, " {IMG:7}Save", ""},
        {"{IMG:7}{IMG:8}Save", 7, 0, "{IMG:8}Save", ""},
        {"Alt+Ctrl+X", 0, 0, "Alt+", "Ctrl+X"},
        {"Ctrl+F8", 0, 0, "", "Ctrl+F8"},
        {"Ref1", 0, 0, "Re", "f1"},
        {"Help F11", 0, 0, "Help", "F11"},
        {"Row Del", 0, 0, "Row", "Del"},
        {"RowDel", 0, 0, "RowDel", ""},
        {"Go Home", 0, 0, "Go", "Home"},
        {"Services && Activities", 0, 0, "Services && Activities", ""},
    };
    for (const Case& c : cases) {
        const ParsedCaption p = ParseMenuCaption(QString::fromLatin1(c.caption), 61);
        EXPECT_EQ(p.picture, c.picture) << c.caption;
        EXPECT_EQ(p.option, c.option) << c.caption;
        EXPECT_EQ(p.text, QString::fromLatin1(c.text)) << c.caption;
        EXPECT_EQ(p.shortcut, QString::fromLatin1(c.shortcut)) << c.caption;
    }
    EXPECT_EQ(ParseMenuCaption(QStringLiteral("{IMG:7}Save"), 0).picture, 0);   // no image list
}

TEST(MenuCaption, ItemValues)
{
    struct Case {
        const char* caption;
        const char* stored;
        // Offset of the shortcut in the stored caption, 0 if there is no split: "&Account" has 8
        // characters and the blank makes 9.
        int hotKeyPos;
        int icon;
        // Bit values: 2 for a separator, 4 for option Y, 8 for option N, 16 for a side bar.
        int status;
    };
    // A caption without text of its own becomes a separator, even if it has a picture or a
    // shortcut. A titled separator keeps its shortcut as plain text after two blanks, with no
    // split position.
    const Case cases[] = {
        {"&Account\tCtrl+A", "&Account Ctrl+A", 9, 0, 0},
        {"{IMG:7|N}&Backup", "&Backup", 0, 7, 8},
        {"{IMG:7|Y}&Backup", "&Backup", 0, 7, 4},
        {"-Final Accounts", "Final Accounts", 0, 0, 2},
        {"-Section\tCtrl+S", "Section  Ctrl+S", 0, 0, 2},
        {"-", "", 0, 0, 2},
        {"", "", 0, 0, 2},
        {"{IMG:7}", "", 0, 0, 2},
        {"Ctrl+F8", "Ctrl+F8", 0, 0, 2},
        {"{sidebar:TEXT|CAPTION:Help}", "{sidebar:TEXT|CAPTION:Help}", 0, 0, 16},
    };
    for (const Case& c : cases) {
        const MenuItemValues v = composeMenuItem(QString::fromLatin1(c.caption), 61);
        EXPECT_EQ(v.caption, QString::fromLatin1(c.stored)) << c.caption;
        EXPECT_EQ(v.hotKeyPos, c.hotKeyPos) << c.caption;
        EXPECT_EQ(v.icon, c.icon) << c.caption;
        EXPECT_EQ(v.status, c.status) << c.caption;
    }
    // Longer captions are cut to 254 characters.
    EXPECT_EQ(composeMenuItem(QString(300, QLatin1Char('x')), 61).caption.size(), 254);
}

TEST(MenuRecord, SetMenuIDSelectsAndCreates)
{
    DrawnMenuRecord r;
    EXPECT_EQ(r.TotalIcons(), 0);
    // With the last argument true the result tells whether a record was added, not whether one was
    // found.
    EXPECT_TRUE(r.SetMenuID(5, 100, false, true));    // created now
    EXPECT_FALSE(r.SetMenuID(5, 100, false, true));   // there already
    EXPECT_EQ(r.MenuIDcount(), 1);
    EXPECT_EQ(r.PanelIDcount(), 1);
    EXPECT_TRUE(r.SetMenuID(5, 200, false, true));    // same id in another popup: another record
    EXPECT_EQ(r.MenuIDcount(), 2);
    EXPECT_EQ(r.PanelIDcount(), 2);
    r.item().Caption = QStringLiteral("second");
    EXPECT_FALSE(r.SetMenuID(9, 100, false, false));
    EXPECT_EQ(r.item().Caption, QStringLiteral("second"));   // the current item stays
    // Positions count from 1 and the popup argument plays no part: position 1 is the record made
    // first, (5, 100).
    EXPECT_TRUE(r.SetMenuID(1, 0, true, false));              // by position
    EXPECT_EQ(r.item().iID, 5u);
    EXPECT_EQ(r.item().hSubMenu, 100u);
}

TEST(MenuRecord, PanelUpdateAndRead)
{
    DrawnMenuRecord r;
    r.SetMenuID(1, 100, false, true);
    // Slot 0 is the width, 1 the height, 3 the picture column and 4 the side bar's width. Slot 8
    // is passed as 99 but reads back as 0.
    r.UpdatePanelID({100, 80, 60, 23, 32, 5, 255, 0xFFFFFF, 99, 36, 1}, QStringLiteral("Help"), false);
    QString text;
    QVector<long> d = r.GetPanelInformation(&text);
    EXPECT_EQ(d[0], 116);   // the width + 16
    EXPECT_EQ(d[1], 80);
    EXPECT_EQ(d[4], 32);
    EXPECT_EQ(d[8], 0);
    EXPECT_EQ(d[9], 36);
    EXPECT_EQ(text, QStringLiteral("Help"));
    EXPECT_TRUE(r.SideBarIsText());
    // A partial update takes the new width, 200 + 16 = 216, but keeps the side bar's width and
    // text although 0 and an empty string are passed.
    r.UpdatePanelID({200, 90, 70, 5, 0, 0, 0, 0, 0, 0, 0}, QString(), true);   // partial
    d = r.GetPanelInformation(&text);
    EXPECT_EQ(d[0], 216);
    EXPECT_EQ(d[4], 32);
    EXPECT_EQ(text, QStringLiteral("Help"));
}

TEST(MenuRecord, MdiChildMenusAndPurge)
{
    DrawnMenuRecord r;
    EXPECT_FALSE(r.GetSetMDIchildSysMenu(7, false));
    // True registers the window and false only asks; registering twice does no harm.
    r.GetSetMDIchildSysMenu(7, true);
    r.GetSetMDIchildSysMenu(7, true);
    EXPECT_TRUE(r.GetSetMDIchildSysMenu(7, false));
    EXPECT_FALSE(r.GetSetMDIchildSysMenu(8, false));

    r.SetMenuID(1, 100, false, true);
    r.panel().SideBarFont = std::make_shared<QFont>();
    // A weak pointer does not keep the font alive, so it shows whether the purge let go of the
    // panel's reference.
    const std::weak_ptr<QFont> font = r.panel().SideBarFont;
    r.SetMenuID(2, 200, false, true);
    r.panel().SideBarFont = std::make_shared<QFont>();
    const std::weak_ptr<QFont> other = r.panel().SideBarFont;
    r.PurgeObsoleteMenus(100);
    EXPECT_EQ(r.MenuIDcount(), 1);
    EXPECT_EQ(r.PanelIDcount(), 1);
    EXPECT_TRUE(font.expired());     // the purged popup's side-bar font goes
    EXPECT_FALSE(other.expired());
    EXPECT_FALSE(r.SetMenuID(1, 100, false, false));
    EXPECT_TRUE(r.SetMenuID(2, 200, false, false));
    r.PurgeObsoleteMenus(200);
    EXPECT_EQ(r.MenuIDcount(), 0);
    EXPECT_EQ(r.PanelIDcount(), 0);
}

TEST(MenuRecord, IconData)
{
    ImageList images;
    images.add(QPixmap(16, 16), ImageList::Icon);
    DrawnMenuRecord r;
    EXPECT_TRUE(r.GetIconData(1).picture.isNull());   // no image list
    r.SetImageViewer(&images);
    r.SetMenuID(1, 100, false, true);
    // Status 8 comes back as option 2, the same pair that "|N" gives in the caption tests.
    r.item().Status = 8;
    const DrawnMenuRecord::IconData d = r.GetIconData(1);
    EXPECT_FALSE(d.picture.isNull());
    EXPECT_EQ(d.type, ImageList::Icon);
    EXPECT_EQ(d.option, 2);
    EXPECT_TRUE(r.GetIconData(2).picture.isNull());
    // The built-in set has the 61 pictures that the caption tests pass as their limit.
    EXPECT_EQ(smallImages().count(), 61);
}

} // namespace
