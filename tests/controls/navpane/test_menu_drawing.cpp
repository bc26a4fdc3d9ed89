// The menu handler's item looks (classic and gradient, left to right and
// mirrored) as pixels, its item sizes, the owner's drawing events, the
// check-column colour and a shown menu laid out and painted by the handler.

#include "controls/navpane/DEZI_MenuHandler.h"

#include "controls/navpane/mGlobal.h"

#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace palvo::controls::navpane;
using palvo::controls::Box;

namespace {

// The handler's colours are chosen to differ from each other so that a pixel tells which part
// painted it. Some names share a value: kFore equals kBlack, and kHighFore equals kWhite.
constexpr long kBack = 0xEEEEEE;
constexpr long kFore = 0x000000;
constexpr long kHigh = 0x800000;
constexpr long kHighFore = 0xFFFFFF;
constexpr long kRed = 0x0000FF;
constexpr long kWhite = 0xFFFFFF;
constexpr long kBlack = 0x000000;
constexpr int W = 120;
constexpr int H = 20;
// The item starts 10 rows down, so painting above it can be noticed, and so can code that takes
// the item's origin for the surface's.
constexpr int kTop = 10; // the item's place on the face

// Builds a system colour from its index by setting the high bit, then resolves it. The expected
// pixels therefore follow the same colour table as the handler.
long sys(long index) { return DEZI_MemDC::TranslateColor(long(0x80000000) | index); }
long face3D() { return sys(15); }
long shadow() { return sys(16); }
long light3D() { return sys(20); }
// Red goes into the low byte: rgb(255, 251, 247) is 0xF7FBFF.
constexpr long rgb(int r, int g, int b) { return long(r) | long(g) << 8 | long(b) << 16; }

NavPicture redIcon()
{
    // The picture is 16 x 16, the size at which the image column shows it, so its edges can be
    // checked to the pixel.
    QPixmap px(16, 16);
    px.fill(Qt::red);
    return NavPicture{px, 1};
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        h = std::make_unique<DEZI_MenuHandler>();
        // Items are added only after this call. The colours are set once here, while direction and
        // style are set again for each paint.
        h->CreateFromNothing(&owner);
        h->setBackColor(kBack);
        h->setForeColor(kFore);
        h->setHighlightColor(kHigh);
        h->setHighlightForeColor(kHighFore);
        face.Init(200, 40);
    }
    // Paints item `pos` at (0, kTop) - (W, kTop + H) of the face.
    void paint(long pos, long state, bool rtl = false, long style = 0)
    {
        // Both settings are written on every call, so a test that paints mirrored or in the
        // gradient look leaves nothing behind for the next paint.
        h->setRightToleft(rtl);
        h->setDrawStyle(style);
        // 0x123456 is used by none of the looks, so a pixel that still has it was not painted.
        face.Cls(0x123456);
        DrawItemStruct dis;
        // The drawing structure carries the item's id, not its position; the two are different
        // numbers.
        dis.itemID = h->Itemid(qlonglong(pos));
        dis.itemState = state;
        dis.hDC = &face;
        dis.rcItem = Box{0, kTop, W, kTop + H};
        EXPECT_TRUE(h->OnDrawItem(dis));
    }
    // Rows count from the top of the item, so tests can use row 0 to H - 1 whatever kTop is.
    long px(int x, int y) const { return face.GetPixel(x, kTop + y); }
    // The columns of an item row holding the colour.
    int rowCount(int y, long colour, int x0 = 0, int x1 = W) const
    {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += px(x, y) == colour;
        return n;
    }
    // Members are destroyed in reverse order, so the handler goes before the widget it was created
    // on. Keep owner declared first.
    QWidget owner;
    std::unique_ptr<DEZI_MenuHandler> h;
    DEZI_MemDC face;
};

constexpr long SEL = DrawItemStruct::ODS_SELECTED;
constexpr long DIS = DrawItemStruct::ODS_DISABLED;
constexpr long CHK = DrawItemStruct::ODS_CHECKED;
constexpr long HOT = DrawItemStruct::ODS_HOTLIGHT;

} // namespace

TEST_F(Drawing, ClassicSeparatorAndPlainItem)
{
    // A caption of "-" makes a separator.
    const long sep = h->AddItem(0, "-");
    const long plain = h->AddItem(0, "Plain");
    for (bool rtl : {false, true}) {
        paint(sep, 0, rtl);
        // The separator is two lines over the full width, shadow on row 4 and white on row 5, with
        // plain background at both ends of the item.
        EXPECT_EQ(rowCount(4, shadow()), W);
        EXPECT_EQ(rowCount(5, kWhite), W);
        EXPECT_EQ(rowCount(0, kBack), W);
        EXPECT_EQ(rowCount(H - 1, kBack), W);
        EXPECT_EQ(face.GetPixel(0, kTop - 1), 0x123456); // nothing outside the item
        paint(plain, 0, rtl);
        EXPECT_EQ(rowCount(0, kBack), W);
        // Three middle rows are added up because, depending on the font, a single row might miss
        // the glyphs.
        EXPECT_GT(rowCount(H / 2, kFore) + rowCount(H / 2 - 1, kFore) + rowCount(H / 2 + 1, kFore), 0);
    }
}

TEST_F(Drawing, ClassicSelectionHighlightAndImageColumn)
{
    const long bare = h->AddItem(0, "Bare");
    const long pic = h->AddItem(0, "Picture", {}, {}, {}, true, false, 0, redIcon());
    // Mirrored, the picture goes from column 3 to 120 - 3 - 16 = 101, which is W - 19. The
    // highlight then covers columns 0 to 98 instead of 21 to 119.
    struct Case {
        bool rtl;
        int highFrom, highTo, imageX;
    } cases[] = {{false, 21, W, 3}, {true, 0, W - 21, W - 19}};
    for (const Case& c : cases) {
        paint(bare, SEL, c.rtl);
        EXPECT_EQ(rowCount(0, kHigh), W) << c.rtl; // the whole width without an image
        paint(pic, SEL, c.rtl);
        EXPECT_EQ(rowCount(0, kHigh), c.highTo - c.highFrom) << c.rtl;
        // The count inside the span equals the count for the whole row, so no highlight colour
        // lies under the image column.
        EXPECT_EQ(rowCount(0, kHigh, c.highFrom, c.highTo), c.highTo - c.highFrom) << c.rtl;
        // The picture at its place, 16 x 16, the column raised around it.
        EXPECT_EQ(px(c.imageX, 2), kRed) << c.rtl;
        EXPECT_EQ(px(c.imageX + 15, 17), kRed) << c.rtl;
        EXPECT_NE(px(c.imageX - 1, 2), kRed) << c.rtl;
        EXPECT_NE(px(c.imageX + 16, 2), kRed) << c.rtl;
        // The column's border runs from colL to colL + 18: columns 1 to 19, or 100 to 118 when
        // mirrored. Light at the top left and shadow at the bottom right make it look raised.
        const int colL = c.rtl ? W - 20 : 1;
        EXPECT_EQ(px(colL, 0), light3D()) << c.rtl;
        EXPECT_EQ(px(colL + 18, H - 1), shadow()) << c.rtl;
        // Not selected: no border and no highlight.
        paint(pic, 0, c.rtl);
        EXPECT_EQ(rowCount(0, kHigh), 0);
        EXPECT_EQ(px(colL, 0), kBack);
    }
}

TEST_F(Drawing, ClassicCheckedAndDisabled)
{
    // The captions are empty, so black pixels in the column can come only from the check mark. The
    // two items differ in check style: 0 draws the mark, 2 shows the picture.
    const long mark = h->AddItem(0, "", {}, {}, {}, true, true, 0, redIcon());
    const long none = h->AddItem(0, "", {}, {}, {}, true, true, 2, redIcon());
    for (bool rtl : {false, true}) {
        // The range leaves out its right end: columns 1 to 19, or 100 to 118 when mirrored.
        const int colL = rtl ? W - 20 : 1, colR = rtl ? W - 1 : 20;
        paint(mark, CHK, rtl);
        // A filled, sunken column with the mark; never the picture.
        EXPECT_EQ(px(colL, 0), shadow());
        EXPECT_EQ(px(colR - 1, H - 1), light3D());
        EXPECT_EQ(px(colL + 2, 2), face3D());
        int black = 0, red = 0;
        for (int y = 0; y < H; ++y)
            for (int x = colL; x < colR; ++x) {
                black += px(x, y) == kBlack;
                red += px(x, y) == kRed;
            }
        // The mark is tested by a minimum number of black pixels and not by its exact shape.
        EXPECT_GT(black, 10);
        EXPECT_EQ(red, 0);
        // Disabled, the mark stays black.
        paint(mark, CHK | DIS, rtl);
        EXPECT_EQ(px(colL + 2, 2), face3D());
        // Selected: the column takes the lighter back colour.
        paint(mark, CHK | SEL, rtl);
        EXPECT_EQ(px(colL + 2, 2), h->CheckColumnColor(kBack));
        // Another check style shows the picture over the column.
        paint(none, CHK, rtl);
        EXPECT_EQ(px(rtl ? W - 19 : 3, 2), kRed);
        EXPECT_EQ(px(colL, 0), shadow());
    }
}

TEST_F(Drawing, ClassicDisabledIsEmbossedAndNeverHighlighted)
{
    const long item = h->AddItem(0, "Disabled", QVariant(QStringLiteral("Ctrl+D")), {}, {}, false, false, 0, redIcon());
    // The state holds both flags to show that disabled wins over selected.
    paint(item, DIS | SEL);
    int highlight = 0, shade = 0, white = 0, red = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            highlight += px(x, y) == kHigh;
            shade += px(x, y) == shadow();
            white += px(x, y) == kWhite;
            red += px(x, y) == kRed;
        }
    EXPECT_EQ(highlight, 0);
    EXPECT_GT(shade, 0);
    // The background is 0xEEEEEE, so pure white can come only from the light half of the
    // embossing.
    EXPECT_GT(white, 0);
    EXPECT_EQ(red, 0); // the picture embossed
}

TEST_F(Drawing, ClassicBackgroundPictureRunsOnAcrossItems)
{
    // One red pixel marks the corner of each 10 x 10 tile, which makes the tile grid visible on
    // the painted item.
    QImage tile(10, 10, QImage::Format_RGB32);
    tile.fill(qRgb(0, 0xFF, 0));
    tile.setPixel(0, 0, qRgb(0xFF, 0, 0));
    h->setBackGroundPicture(DEZI_MemDC::BitmapToPicture(tile));
    EXPECT_TRUE(h->HasPicture());
    EXPECT_EQ(h->PictureWidth(), 10);
    const long item = h->AddItem(0, "");
    const long sep = h->AddItem(0, "-");
    DEZI_MemDC big;
    big.Init(60, 60);
    DrawItemStruct dis;
    dis.itemID = h->Itemid(qlonglong(item));
    dis.hDC = &big;
    // The tile grid belongs to the surface and not to the item. From (3, 27) the next grid point
    // is (10, 30), which is (7, 3) inside the item; so neighbouring items show one unbroken
    // picture.
    dis.rcItem = Box{3, 27, 43, 47};
    h->OnDrawItem(dis);
    // Tiles start at (-3, -7): their corners fall on (7, 3), (17, 13) ...
    EXPECT_EQ(big.GetPixel(3 + 7, 27 + 3), kRed);
    EXPECT_EQ(big.GetPixel(3 + 17, 27 + 13), kRed);
    EXPECT_EQ(big.GetPixel(3 + 8, 27 + 3), 0x00FF00);
    dis.itemID = h->Itemid(qlonglong(sep));
    h->OnDrawItem(dis);
    // Row 4 at column 7 is next to a tile corner, so the shadow colour here means the line was
    // drawn after the picture.
    EXPECT_EQ(big.GetPixel(3 + 7, 27 + 4), shadow()); // the lines over the picture
    h->setBackGroundPicture({});
    EXPECT_FALSE(h->HasPicture());
}

TEST_F(Drawing, ClassicTopLevelItems)
{
    // Items of a menu bar: a handler built on a form makes them.
    h->record(h->AddItem(0, "&File"))->TopMenu = true;
    // Top-level items show their state by the border: selected is dark at the top left and light
    // at the bottom right, hot is the reverse, and with no state there is no border.
    paint(1, SEL);
    EXPECT_EQ(px(0, 0), shadow()); // sunken
    EXPECT_EQ(px(W - 1, H - 1), light3D());
    EXPECT_EQ(px(2, 1), face3D());
    paint(1, HOT);
    EXPECT_EQ(px(0, 0), light3D()); // raised
    EXPECT_EQ(px(W - 1, H - 1), shadow());
    paint(1, 0);
    EXPECT_EQ(px(0, 0), face3D());
}

TEST_F(Drawing, GradientPopupItems)
{
    const long plain = h->AddItem(0, "");
    const long sep = h->AddItem(0, "-");
    // The gradient's first colour is system colour 3 mixed evenly with white. It is the same in
    // both directions because the gradient is not mirrored.
    const long first = BlendColor(long(0x80000003), kWhite, 128);
    const long active = sys(2);
    const long fill = rgb(255, 251, 247);
    for (bool rtl : {false, true}) {
        // The gradient column is 24 wide and starts at 0, or at column 96 when mirrored.
        const int col = rtl ? W - 24 : 0;
        paint(plain, 0, rtl, 1);
        EXPECT_EQ(px(col, 5), first) << rtl; // the gradient starts at the column's left in both
        EXPECT_EQ(px(rtl ? 0 : W - 1, 5), fill) << rtl;
        paint(sep, 0, rtl, 1);
        if (rtl) {
            // The mirrored line covers columns 1 to 91, the other one 29 to 119. A true mirror
            // image would be 0 to 90, so the expected columns cannot be had by subtracting from W.
            EXPECT_EQ(px(W - 29, 4), shadow());
            EXPECT_EQ(px(1, 4), shadow());
            EXPECT_EQ(px(0, 4), fill); // the end point is left out
            EXPECT_EQ(px(W - 28, 4), fill);
        } else {
            EXPECT_EQ(px(29, 4), shadow());
            EXPECT_EQ(px(W - 1, 4), shadow());
            EXPECT_EQ(px(28, 4), fill);
        }
        // Unlike the classic look, row 5 is plain fill: the gradient separator is a single line.
        EXPECT_EQ(px(rtl ? 5 : W - 5, 5), fill);
        paint(plain, SEL, rtl, 1);
        // The highlight's frame runs from column 1 to W - 2 and over the full height; its inside
        // is a lighter mix, checked at the centre.
        EXPECT_EQ(px(1, 0), active);
        EXPECT_EQ(px(W - 2, H - 1), active);
        EXPECT_EQ(px(W / 2, H / 2), BlendColor(rgb(248, 216, 126), kWhite, 128));
        paint(plain, SEL | DIS, rtl, 1);
        EXPECT_NE(px(1, 0), active); // no highlight when disabled
    }
}

TEST_F(Drawing, GradientCheckedBoxAndTopLevel)
{
    const long item = h->AddItem(0, "", {}, {}, {}, true, true, 0);
    const long outline = BlendColor(long(0x80000002), kBlack, 128);
    for (bool rtl : {false, true}) {
        // The check box starts at column 2, or at 97 when mirrored. Its outline begins on row 1,
        // so (boxL + 1, 2) is the first pixel inside.
        const int boxL = rtl ? W - 23 : 2;
        paint(item, CHK, rtl, 1);
        EXPECT_EQ(px(boxL, 1), outline) << rtl;
        EXPECT_EQ(px(boxL + 1, 2), rgb(248, 216, 126)) << rtl;
        paint(item, CHK | SEL, rtl, 1);
        EXPECT_EQ(px(boxL + 1, 2), rgb(240, 160, 38)) << rtl;
        // Disabled: no box, the mark in the shadow colour.
        paint(item, CHK | DIS, rtl, 1);
        EXPECT_NE(px(boxL, 1), outline) << rtl;
        // The caption is empty and a disabled item has no box, so pixels in the shadow colour are
        // the mark.
        int marks = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                marks += px(x, y) == shadow();
        EXPECT_GT(marks, 10) << rtl;
    }
    // The same item now counts as top-level, so the paints below take the bar's look although it
    // is checked.
    h->record(item)->TopMenu = true;
    paint(item, SEL, false, 1);
    EXPECT_EQ(px(0, 0), shadow());
    EXPECT_EQ(px(5, H - 1), rgb(222, 219, 214)); // open at the bottom
    paint(item, HOT, false, 1);
    EXPECT_EQ(px(0, 0), rgb(8, 36, 107));
    EXPECT_EQ(px(5, 5), rgb(181, 190, 214));
    paint(item, DIS, false, 1);
    EXPECT_EQ(px(5, 5), face3D());
}

TEST_F(Drawing, ItemSizesInBothLooks)
{
    const long plain = h->AddItem(0, "Caption");
    const long keyed = h->AddItem(0, "Caption", QVariant(QStringLiteral("Ctrl+L|F5")));
    const long sep = h->AddItem(0, "-");
    const long top = h->AddItem(0, "Top");
    h->record(top)->TopMenu = true;
    const DEZI_MemDC& m = h->MeasureDC();
    // Expected sizes are built from the handler's own measuring surface, so they hold for whatever
    // font it has selected.
    const long cap = m.TextWidth("Caption");
    // Only the part before "|" is shown, so only "Ctrl+L" adds to the width.
    const long key = m.TextWidth("Ctrl+L");
    // On top of the text the classic look adds 23 to the width, or 32 with a shortcut; the
    // gradient look adds 32 or 52. Heights are the font's plus 6 or 9. A separator is 0 wide and 9
    // high, and a top-level item gets no extra width.
    struct Case {
        long style, pos, width, height;
    } cases[] = {
        {0, plain, cap + 23, m.FontHeight() + 6},       {0, keyed, cap + key + 32, m.FontHeight() + 6},
        {0, sep, 0, 9},                                  {0, top, m.TextWidth("Top"), m.FontHeight() + 6},
        {1, plain, cap + 32, m.FontHeight() + 9},       {1, keyed, cap + key + 52, m.FontHeight() + 9},
        {1, sep, 0, 9},                                  {1, top, m.TextWidth("Top"), m.FontHeight() + 9},
    };
    for (const Case& c : cases) {
        h->setDrawStyle(c.style);
        // 77 and 88 are sizes that must be replaced, so a value left as it was shows up, even
        // where the expected width is 0.
        MeasureItemStruct mis{1, h->Itemid(qlonglong(c.pos)), 77, 88};
        EXPECT_TRUE(h->MeasureMenuItem(mis));
        EXPECT_EQ(mis.itemWidth, c.width) << c.style << " " << c.pos;
        EXPECT_EQ(mis.itemHeight, c.height) << c.style << " " << c.pos;
    }
    h->setDrawStyle(2); // another look keeps the given sizes, and paints nothing
    MeasureItemStruct mis{1, h->Itemid(qlonglong(plain)), 77, 88};
    EXPECT_TRUE(h->MeasureMenuItem(mis));
    EXPECT_EQ(mis.itemWidth, 77);
    face.Cls(0x123456);
    DrawItemStruct dis{1, h->Itemid(qlonglong(plain)), 0, &face, Box{0, 0, 10, 10}};
    EXPECT_TRUE(h->OnDrawItem(dis));
    EXPECT_EQ(face.GetPixel(1, 1), 0x123456);
    // Type 1 is the menu type. For any other the handler answers false; true does not mean
    // something was painted, as the look above shows.
    mis.CtlType = 2;
    EXPECT_FALSE(h->MeasureMenuItem(mis));
    dis.CtlType = 2;
    EXPECT_FALSE(h->OnDrawItem(dis));
}

TEST_F(Drawing, OwnerDrawEvents)
{
    // The last argument makes the item owner-drawn. Without it the two events below would not
    // decide its look.
    const long item = h->AddItem(0, "Owner", {}, {}, QVariant(QStringLiteral("k")), true, false, 0, {}, {}, true);
    // Both handlers read this flag by reference, so changing it later switches them without
    // connecting again.
    bool cancel = true;
    long drawnIndex = 0, x2 = 0;
    QObject::connect(h.get(), &DEZI_MenuHandler::DrawItem,
                     [&](bool& c, long index, DEZI_MemDC* dc, bool, long, long, long X2, long) {
                         drawnIndex = index;
                         x2 = X2;
                         dc->FillRect(0, kTop, W, kTop + H, kRed);
                         c = cancel;
                     });
    QObject::connect(h.get(), &DEZI_MenuHandler::MeasureItem, [&](bool& c, long, long& w, long& ht) {
        // The event starts with width 0 and the handler's normal item height, which the owner may
        // overwrite.
        EXPECT_EQ(w, 0);
        EXPECT_EQ(ht, h->ItemHeight());
        w = 50;
        ht = 12;
        c = cancel;
    });
    paint(item, 0);
    EXPECT_EQ(drawnIndex, item);
    EXPECT_EQ(x2, W);
    EXPECT_EQ(px(0, 0), kRed); // the owner's, not the handler's
    MeasureItemStruct mis{1, h->Itemid(qlonglong(item)), 0, 0};
    h->MeasureMenuItem(mis);
    EXPECT_EQ(mis.itemWidth, 50);
    EXPECT_EQ(mis.itemHeight, 12);
    cancel = false;
    paint(item, 0);
    // The owner still painted red in the event, but without cancel the handler then drew its own
    // look over it.
    EXPECT_EQ(px(0, 0), kBack);
    h->MeasureMenuItem(mis);
    // The 12 set by the owner is dropped in the same way when cancel stays false.
    EXPECT_EQ(mis.itemHeight, h->ItemHeight());
}

TEST(MenuColours, CheckColumnColour)
{
    DEZI_MenuHandler h;
    // 0x80 is 128, and 128 x 1.2 = 153.6, rounded to 154 or 0x9A.
    EXPECT_EQ(h.CheckColumnColor(0x808080), 0x9A9A9A); // lightness x 1.2
    // White cannot get lighter, so it is darkened: 255 x 0.8 = 204 or 0xCC.
    EXPECT_EQ(h.CheckColumnColor(0xFFFFFF), 0xCCCCCC); // above 0.99: x 0.8
    // Asked again, the same colour must give the same answer; the result may not build on the
    // previous one.
    EXPECT_EQ(h.CheckColumnColor(0xFFFFFF), 0xCCCCCC);
    float hue, s, l;
    DEZI_MenuHandler::RGBToHSL(255, 0, 0, hue, s, l);
    EXPECT_FLOAT_EQ(hue, 0);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(l, 0.5f);
    int r, g, b;
    // Hue is counted in sixths of the circle, from red at 0 to blue at 4. One third past blue
    // gives red a third of its range: 255 / 3 = 85.
    DEZI_MenuHandler::HSLToRGB(4.0f + 1.0f / 3.0f, 1.0f, 0.5f, r, g, b);
    EXPECT_EQ(r, 85);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(DEZI_MenuHandler::ShortcutDisplayText("Ctrl+L|F5"), QStringLiteral("Ctrl+L"));
    EXPECT_EQ(DEZI_MenuHandler::ShortcutDisplayText("F5"), QStringLiteral("F5"));
}

TEST_F(Drawing, AShownMenuIsSizedAndPaintedByTheHandler)
{
    h->AddItem(0, "First");
    h->AddItem(0, "-");
    h->AddItem(0, "Third", QVariant(QStringLiteral("Ctrl+T")));
    QMenu* menu = h->handle();
    // popup lays the menu out and returns at once, so the geometry below can be read while it is
    // open. exec would wait here.
    menu->popup(QPoint(0, 0));
    const QList<QAction*> actions = menu->actions();
    EXPECT_EQ(menu->actionGeometry(actions[0]).height(), h->ItemHeight());
    EXPECT_EQ(menu->actionGeometry(actions[1]).height(), 9);
    // The third item is the widest, and the menu gives every row that width. 32 is what the
    // classic look adds to a caption with a shortcut.
    const long widest = h->MeasureDC().TextWidth("Third") + h->MeasureDC().TextWidth("Ctrl+T") + 32;
    EXPECT_EQ(menu->actionGeometry(actions[2]).width(), widest);
    const QRect g = menu->actionGeometry(actions[1]);
    QImage img = h->menuFace(menu);
    // Row 4 of the separator is its shadow line, as in the direct painting tests. vbOf turns a Qt
    // pixel into the colour form the constants use.
    EXPECT_EQ(palvo::controls::vbOf(img.pixel(g.left() + 3, g.top() + 4)), shadow());
    const QRect first = menu->actionGeometry(actions[0]);
    EXPECT_EQ(palvo::controls::vbOf(img.pixel(first.left() + 3, first.top())), kBack);
    menu->setActiveAction(actions[0]);
    // The image is a copy of the face, so it has to be taken again after the active item changes.
    img = h->menuFace(menu);
    EXPECT_EQ(palvo::controls::vbOf(img.pixel(first.left() + 3, first.top())), kHigh);

    // A changed shortcut text is measured again.
    h->setItemKeyAccel(3, "Ctrl+Shift+Alt+F12");
    const long wider = h->MeasureDC().TextWidth("Third") + h->MeasureDC().TextWidth("Ctrl+Shift+Alt+F12") + 32;
    // The menu is still open here: the new width must arrive without closing and showing it again.
    EXPECT_EQ(menu->actionGeometry(actions[2]).width(), wider);
    menu->close();
}
