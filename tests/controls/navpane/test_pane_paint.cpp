// The navigation pane's colour schemes and what it paints: the bands, and
// each item cell's gradient, caption colour and picture by its state.

#include "PaneFixture.h"

namespace palvo::test::navpane {
namespace {

constexpr long kBlack = 0;
constexpr long kWhite = 0xFFFFFF;
constexpr long kNormal = 0x00FF00;
constexpr long kHover = 0x0000FF;
constexpr long kSelected = 0xFF0000;
constexpr long kGreyText = long(0x80000011);

QFont smallFont()
{
    QFont f = QApplication::font();
    f.setPixelSize(8);
    return f;
}

TEST(PaneColours, SchemesByThemeNameCustomColourAndClassic)
{
    QWidget host;
    struct Case {
        const char* theme;
        long buttonFrom, border, headerTo;
    } cases[] = {
        {"HomeStead", 0xC8EBE4, 0x589064, 0x35604E},
        {"NormalColor", 0xFADDC5, 0x962D00, 0x8A390A},
        {"Metallic", 0xE8DCDB, 0x977677, 0x725758},
    };
    for (const Case& c : cases) {
        setThemeForTesting(true, QString::fromLatin1(c.theme));
        ZodEdadoru pane(&host);
        const ZodEdadoru::ThemeColours& t = pane.themeColours();
        EXPECT_EQ(t.ButtonColorFrom, c.buttonFrom) << c.theme;
        EXPECT_EQ(t.BorderColor, c.border) << c.theme;
        EXPECT_EQ(t.HeaderColorTo, c.headerTo) << c.theme;
        // The orange selection of every themed scheme.
        EXPECT_EQ(t.SelectedColorFrom, 0x7ED8F8);
        EXPECT_EQ(t.SelectedColorTo, 0x26A0F0);
        EXPECT_EQ(t.PressedColorFrom, 0x26A0F0);
        EXPECT_EQ(t.HoverColorTo, 0x7ED8F8);
    }

    // Another name: the system colours, kept as system colours.
    setThemeForTesting(true, QStringLiteral("Royale"));
    ZodEdadoru other(&host);
    EXPECT_EQ(other.themeColours().ButtonColorTo, long(0x8000000F));
    EXPECT_EQ(other.themeColours().HeaderColorFrom, long(0x8000000F));
    EXPECT_EQ(other.themeColours().SelectedColorFrom, 0x7ED8F8);

    // The custom colour wins over the theme.
    other.setCustomColor(0x808080);
    other.setUseCustomColor(true);
    EXPECT_EQ(other.themeColours().ButtonColorFrom, 0xB4B4B4);
    EXPECT_EQ(other.themeColours().ButtonColorTo, 0x808080);
    EXPECT_EQ(other.themeColours().BorderColor, 0x4B4B4B);
    EXPECT_EQ(other.themeColours().SelectedColorFrom, 0xDCDCDC);

    // Qt draws no visual styles: the classic scheme.
    clearThemeForTesting();
    ZodEdadoru classic(&host);
    EXPECT_EQ(CurrentThemeName(), QStringLiteral("Classic"));
    EXPECT_EQ(classic.themeColours().ButtonColorTo, long(0x8000000F));
    EXPECT_EQ(classic.themeColours().HoverColorFrom, classic.themeColours().HoverColorTo);
    EXPECT_NE(classic.themeColours().SelectedColorFrom, 0x7ED8F8);
}

TEST_F(PaneTest, AThemeChangeOfTheFormRecomputesTheColoursAndIsReported)
{
    show();
    pane->Initialise();
    QSignalSpy changed(pane, &ZodEdadoru::ThemeChanged);
    setThemeForTesting(true, QStringLiteral("Metallic"));
    QEvent themeChange(QEvent::ThemeChange);
    QApplication::sendEvent(host.get(), &themeChange);
    // Qt follows a theme change with a style change: both are reported.
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last()[0].toString(), QStringLiteral("Metallic"));
    EXPECT_EQ(pane->themeColours().ButtonColorFrom, 0xE8DCDB);

    // A change of the system colours recomputes them too, unreported.
    setThemeForTesting(true, QStringLiteral("HomeStead"));
    QEvent paletteChange(QEvent::PaletteChange);
    QApplication::sendEvent(host.get(), &paletteChange);
    EXPECT_EQ(pane->themeColours().ButtonColorFrom, 0xC8EBE4);
    EXPECT_EQ(changed.last()[0].toString(), QStringLiteral("Metallic"));
}

TEST_F(PaneTest, AnEmptyPaneShowsItsBandsButNoMenuButton)
{
    show();
    pane->setHeaderFont(smallFont()); // header 24
    const ZodEdadoru::ThemeColours& c = pane->themeColours();
    const long border = rgb(c.BorderColor);
    EXPECT_EQ(pixel(0, 0), border);
    EXPECT_EQ(pixel(0, 350), border);
    EXPECT_EQ(pixel(249, 350), border);
    EXPECT_EQ(pixel(0, 699), border);
    EXPECT_EQ(pixel(100, 350), rgb(pane->BackColor()));

    // The header band, rows 1 to 24; its last column is its right line.
    EXPECT_EQ(pixel(1, 1), rgb(c.HeaderColorFrom));
    EXPECT_EQ(pixel(249, 5), border);
    EXPECT_EQ(pixel(100, 25), rgb(pane->BackColor()));

    // No big buttons: the grip ends on the line above the toolbar row.
    EXPECT_EQ(pixel(100, 661), border);
    EXPECT_EQ(pixel(100, 662), rgb(c.HeaderColorFrom));
    for (int i = 1; i <= 26; i += 5) {
        EXPECT_EQ(pixel(125 - i - 2, 664), kBlack) << i;
        EXPECT_EQ(pixel(125 - i - 1, 664), kBlack) << i;
        EXPECT_EQ(pixel(125 - i - 1, 665), kWhite) << i;
        EXPECT_EQ(pixel(125 + i + 1, 664), kBlack) << i;
        EXPECT_EQ(pixel(125 + i + 2, 664), kBlack) << i;
        EXPECT_EQ(pixel(125 + i + 2, 665), kWhite) << i;
    }
    EXPECT_NE(pixel(125, 664), kBlack);

    // The toolbar row: its gradient inside its own outline.
    EXPECT_EQ(pixel(100, 670), rgb(c.ButtonColorFrom));
    EXPECT_EQ(pixel(1, 680), border);
    EXPECT_EQ(pixel(100, 699), border);
    EXPECT_EQ(count(235, 671, 249, 699, kBlack), 0); // no glyphs

    pane->setDisplayHeader(false);
    EXPECT_EQ(pixel(100, 5), rgb(pane->BackColor()));

    // Drawing suspended: the old picture stays until drawing resumes.
    pane->setRedraw(false);
    pane->setBackColor(0x0000FF);
    EXPECT_NE(pixel(100, 350), 0x0000FF);
    pane->setRedraw(true);
    EXPECT_EQ(pixel(100, 350), 0x0000FF);
}

// Three items, two as big buttons (rows 591-630 and 631-670) and one small
// button at 207-229 in the toolbar row (rows 671-698); the header on.
class PaneCells : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        setThemeForTesting(true, QStringLiteral("NormalColor")); // distinct gradients
        pane->SetupThemeColors();
        show();
        pane->setHeaderFont(smallFont());
        a = add("a", false, true, 0xFF00C000);
        b = add("b", false, true, 0xFF0000C0);
        c = add("c", false, true, 0xFFC00000);
        pane->setVisibleItems(2);
        pane->setNormalForeColor(kNormal);
        pane->setHoverForeColor(kHover);
        pane->setSelectedForeColor(kSelected);
        pane->setHeaderForeColor(kHover);
        pane->DrawPane();
    }
    long top(int cellTop, int x = 100) const { return pixel(x, cellTop); }
    long from(long ZodEdadoru::ThemeColours::*slot) const { return rgb(pane->themeColours().*slot); }
    // Caption pixels of big button a in a colour.
    int captionA(long colour) const { return count(35, 591, 245, 631, colour); }

    EDItem* a = nullptr;
    EDItem* b = nullptr;
    EDItem* c = nullptr;
    const QPoint onA{100, 600}, onB{100, 640}, onC{212, 680}, outside{100, 300};
};

TEST_F(PaneCells, GradientsFollowHoverPressAndSelection)
{
    using T = ZodEdadoru::ThemeColours;
    ASSERT_EQ(a->ItemRectTop(), 590 * 15);
    ASSERT_TRUE(c->ItemState());
    EXPECT_EQ(top(591), from(&T::ButtonColorFrom));
    EXPECT_EQ(top(671, 208), from(&T::ButtonColorFrom));

    move(onA);
    EXPECT_EQ(top(591), from(&T::HoverColorFrom));
    press(onA);
    EXPECT_EQ(top(591), from(&T::PressedColorFrom));
    release(onA);
    // The release repaints while the item is still the pressed one; the
    // next paint shows it selected.
    EXPECT_EQ(top(591), from(&T::PressedColorFrom));
    pane->DrawPane();
    EXPECT_EQ(top(591), from(&T::SelectedColorFrom));
    press(onA);
    EXPECT_EQ(top(591), from(&T::PressedColorFrom)); // the selected item held
    release(onA);

    // Pressed on b, held over the small button c: b is no longer hot.
    move(onB);
    EXPECT_EQ(top(591), from(&T::SelectedColorFrom));
    EXPECT_EQ(top(631), from(&T::HoverColorFrom));
    press(onB);
    move(onC, Qt::LeftButton);
    EXPECT_EQ(top(631), from(&T::ButtonColorFrom));
    EXPECT_EQ(top(671, 208), from(&T::HoverColorFrom));
    release(onC);
    EXPECT_EQ(pane->SelectedKey(), QStringLiteral("a"));

    // While the grip is dragged nothing is hot.
    pane->SetPaneValue(QStringLiteral("c"));
    press(QPoint(100, 586));
    ASSERT_TRUE(pane->SplitterDragging());
    move(onA, Qt::LeftButton);
    pane->DrawPane();
    EXPECT_EQ(top(591), from(&T::ButtonColorFrom));
}

TEST_F(PaneCells, CaptionColoursByStateAndOnADisabledPane)
{
    EXPECT_GT(captionA(kNormal), 0);
    EXPECT_EQ(captionA(kHover) + captionA(kSelected), 0);
    move(onA);
    EXPECT_GT(captionA(kHover), 0);
    EXPECT_EQ(captionA(kNormal), 0);
    click(onA);
    EXPECT_GT(captionA(kSelected), 0); // hot, selected and hovered
    move(onB);
    EXPECT_GT(captionA(kSelected), 0); // selected, not hot

    // Hot while the hover key is empty (the right button hit-tests nothing).
    move(outside);
    press(onA, Qt::RightButton);
    EXPECT_GT(captionA(kNormal), 0);
    EXPECT_EQ(top(591), from(&ZodEdadoru::ThemeColours::SelectedColorFrom));
    release(onA, Qt::RightButton);

    // Disabled: grey, but for the hovered item that is not selected.
    pane->SetPaneValue(QStringLiteral("b"));
    move(onA);
    pane->setEnabled(false);
    EXPECT_GT(captionA(kHover), 0);
    EXPECT_GT(count(35, 631, 245, 671, rgb(kGreyText)), 0);
    EXPECT_EQ(count(35, 631, 245, 671, kSelected), 0);
}

TEST_F(PaneCells, PicturesSitByTheTableGreyWhenDisabledAndMirrorRightToLeft)
{
    const long green = 0x00C000;
    EXPECT_EQ(pixel(3, 599), green);
    EXPECT_EQ(pixel(26, 622), green);
    EXPECT_NE(pixel(2, 599), green);
    EXPECT_NE(pixel(27, 599), green);
    EXPECT_NE(pixel(3, 623), green);
    // The small button's 16 x 16 picture in its 22 x 28 cell.
    const long red = 0x0000C0;
    EXPECT_EQ(pixel(210, 677), red);
    EXPECT_EQ(pixel(225, 692), red);
    EXPECT_NE(pixel(209, 677), red);
    EXPECT_NE(pixel(226, 692), red);

    // The header shows the selected item's picture and caption.
    pane->SetPaneValue(QStringLiteral("a"));
    EXPECT_EQ(pixel(4, 5), green);
    EXPECT_EQ(pixel(19, 20), green);
    EXPECT_GT(count(25, 1, 222, 25, kHover), 0);

    pane->setEnabled(false);
    const long grey = DEZI_MemDC::greyOf(green);
    EXPECT_EQ(pixel(3, 599), grey);
    EXPECT_EQ(pixel(210, 677), DEZI_MemDC::greyOf(red));
    EXPECT_EQ(pixel(4, 5), grey);
    EXPECT_EQ(count(25, 1, 222, 25, kHover), 0);
    pane->setEnabled(true);

    pane->setRighToLeft(true);
    pane->DrawPane();
    EXPECT_EQ(pixel(215, 599), green);
    EXPECT_EQ(pixel(238, 622), green);
    EXPECT_NE(pixel(3, 599), green);
    EXPECT_EQ(pixel(228, 5), green); // header picture at SW - 23
    EXPECT_EQ(count(0, 591, 35, 631, kNormal), 0); // captions end 40 from the right
}

TEST_F(PaneCells, TheMenuButtonGlyphsAndStates)
{
    using T = ZodEdadoru::ThemeColours;
    // Two right-pointing triangles above a down-pointing one.
    EXPECT_EQ(pixel(238, 678), kBlack);
    EXPECT_EQ(pixel(238, 684), kBlack);
    EXPECT_EQ(pixel(242, 681), kBlack);
    EXPECT_EQ(pixel(239, 688), kBlack);
    EXPECT_EQ(pixel(245, 688), kBlack);
    EXPECT_EQ(pixel(242, 691), kBlack);
    EXPECT_NE(pixel(241, 691), kBlack);
    EXPECT_EQ(pixel(236, 671), from(&T::ButtonColorFrom));
    move(QPoint(240, 690));
    EXPECT_TRUE(pane->OverMenuButton());
    EXPECT_EQ(pixel(236, 671), from(&T::HoverColorFrom));
    pane->setEnabled(false);
    EXPECT_EQ(pixel(238, 678), rgb(kGreyText));
}

TEST_F(PaneCells, ASmallButtonReachingTheMenuButtonIsFoundButNotDrawn)
{
    pane->setVisibleItems(0);
    for (int i = 0; i < 8; ++i)
        add(QStringLiteral("x%1").arg(i));
    pane->setVisibleItems(0); // the last one added is placed by the next layout
    // Eleven small buttons: n is limited to 10, so the row starts at 0 and
    // the eleventh lies at 230-252.
    EDItem* last = pane->ZodEdadoruItems().Item(11);
    ASSERT_EQ(last->ItemRectLeft(), 230);
    ASSERT_TRUE(last->ItemState());
    pane->SetPaneValue(last->Key());
    EXPECT_NE(pixel(232, 671), rgb(pane->themeColours().SelectedColorFrom));
    EXPECT_EQ(pixel(1, 671), rgb(pane->themeColours().ButtonColorFrom)); // the first, at 0-22
    move(QPoint(232, 680));
    EXPECT_EQ(pane->HoverKey(), last->Key());
}

TEST_F(PaneTest, AnItemTheToolbarRowHasNoRoomForKeepsNoEarlierPlace)
{
    show();
    for (int i = 0; i < 40; ++i)
        add(QStringLiteral("k%1").arg(i), false, true, qRgb(i * 6, 255 - i * 6, 100));
    pane->setVisibleItems(8); // items 9 to 19 small, from x 0
    pane->setVisibleItems(3); // items 4 to 14 small, from x 0
    EXPECT_EQ(pane->ZodEdadoruItems().Item(16)->ItemRectRight(), 0);
    // Item 10 is the small button at 138; item 15 once was.
    const EDItem* tenth = pane->ZodEdadoruItems().Item(10);
    ASSERT_EQ(tenth->ItemRectLeft(), 138);
    EXPECT_EQ(pixel(138 + 3, 671 + 6), controls::vbOf(qRgb(9 * 6, 255 - 9 * 6, 100)));
}

} // namespace
} // namespace palvo::test::navpane
