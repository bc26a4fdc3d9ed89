// The off-screen surface's fonts, text, and picture members.

#include "controls/navpane/DEZI_MemDC.h"

#include <QFontDatabase>
#include <QPainter>

#include <gtest/gtest.h>

using namespace palvo::controls::navpane;
using palvo::controls::Rop;

namespace {

// Colours given to and read from the surface hold red in the low byte, so 0x0000FF is red and
// 0xFF0000 blue. Pixels read from a QImage have red in the high byte and are compared with qRgb
// values instead.
constexpr long kWhite = 0xFFFFFF;
constexpr long kBlack = 0x000000;
constexpr long kRed = 0x0000FF;
constexpr long kGreen = 0x00FF00;

// Pixels of the colour inside [x0, x1) x [y0, y1).
int countIn(const DEZI_MemDC& dc, long colour, int x0, int y0, int x1, int y1)
{
    // Each comparison adds 1 or 0. The right and bottom limits are left out, so ranges such as 0
    // to 8 and 8 to 120 can be added without counting a column twice.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += dc.GetPixel(x, y) == colour;
    return n;
}

QFont testFont()
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // 9 points are exactly 12 pixels at 96 dots per inch, so the cut to whole pixels changes
    // nothing here.
    f.setPointSizeF(9);
    return f;
}

class MemText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Init has to come first: setFont on a surface that is not created has no effect, as
        // MemFont shows, and the text tests would then run with another font.
        dc.Init(120, 40);
        dc.Cls(kWhite);
        dc.setFont(testFont());
        dc.setForeColor(kRed);
        // Style 1 leaves the background alone, so red pixels on the white surface can come only
        // from text.
        dc.setBackStyle(1);
    }
    DEZI_MemDC dc;
};

} // namespace

// Point sizes are turned into pixels at 96 dots per inch and cut, not rounded. The size read back
// comes from the whole pixels, so it can differ from the one that was set.
TEST(MemFont, SizeBecomesWholePixelsTruncated)
{
    DEZI_MemDC dc;
    QFont f = testFont();
    f.setPointSizeF(8);
    dc.setFont(f); // not created: nothing
    // Without a surface the measuring calls answer 0 instead of failing.
    EXPECT_EQ(dc.FontHeight(), 0);
    EXPECT_EQ(dc.TextWidth(QStringLiteral("x")), 0);
    dc.Init(10, 10);
    dc.setFont(f);
    EXPECT_EQ(dc.selectedFont().pixelSize(), 10); // 768 \ 72, not 11
    // 10 pixels x 72 / 96 = 7.5, so the 8 points that were set do not come back.
    EXPECT_DOUBLE_EQ(dc.Font().pointSizeF(), 7.5);
    f.setPointSizeF(9);
    dc.setFont(f);
    // 9 x 96 / 72 = 12 with no remainder, so this size survives in both directions.
    EXPECT_EQ(dc.selectedFont().pixelSize(), 12);
    f.setWeight(QFont::Bold);
    dc.setFont(f);
    EXPECT_TRUE(dc.Font().bold());
    EXPECT_GT(dc.FontHeight(), 0);
    EXPECT_EQ(dc.TextHeight(QStringLiteral("Ag")), dc.FontHeight());
}

TEST_F(MemText, CalcRectMeasuresAndDrawsNothing)
{
    // The rectangle goes in by reference. Right and bottom start at 7 and 8, too small for the
    // text, so the values checked below must have been written by the call.
    int l = 5, t = 6, r = 7, b = 8;
    dc.DrawText(QStringLiteral("Menu"), l, t, r, b, DEZI_MemDC::DT_CALCRECT | DEZI_MemDC::DT_SINGLELINE);
    EXPECT_EQ(l, 5);
    EXPECT_EQ(t, 6);
    EXPECT_EQ(r, 5 + dc.TextWidth(QStringLiteral("Menu")));
    EXPECT_EQ(b, 6 + dc.FontHeight());
    EXPECT_EQ(countIn(dc, kRed, 0, 0, 120, 40), 0);
}

TEST_F(MemText, AlignmentClippingAndPrefix)
{
    // Left, right and clipped.
    int l = 0, t = 0, r = 120, b = 20;
    // Two letters at 12 pixels stay well inside the left half of the 120-pixel rectangle, so the
    // empty right half tells left alignment from right.
    dc.DrawText(QStringLiteral("ab"), l, t, r, b, DEZI_MemDC::DT_SINGLELINE);
    EXPECT_GT(countIn(dc, kRed, 0, 0, 20, 20), 0);
    EXPECT_EQ(countIn(dc, kRed, 60, 0, 120, 40), 0);
    dc.Cls(kWhite);
    dc.DrawText(QStringLiteral("ab"), l, t, r, b, DEZI_MemDC::DT_SINGLELINE | DEZI_MemDC::DT_RIGHT);
    EXPECT_EQ(countIn(dc, kRed, 0, 0, 60, 40), 0);
    EXPECT_GT(countIn(dc, kRed, 100, 0, 120, 20), 0);

    dc.Cls(kWhite);
    // Four columns cannot hold "WWWW", so the text must be cut at column 4 unless DT_NOCLIP is
    // given.
    int l2 = 0, t2 = 0, r2 = 4, b2 = 20;
    dc.DrawText(QStringLiteral("WWWW"), l2, t2, r2, b2, DEZI_MemDC::DT_SINGLELINE);
    EXPECT_EQ(countIn(dc, kRed, 4, 0, 120, 40), 0);
    // No Cls is needed before this second draw: the check above found no red from column 4 on, so
    // any found now comes from this call.
    dc.DrawText(QStringLiteral("WWWW"), l2, t2, r2, b2, DEZI_MemDC::DT_SINGLELINE | DEZI_MemDC::DT_NOCLIP);
    EXPECT_GT(countIn(dc, kRed, 4, 0, 120, 40), 0);

    // "&" marks the mnemonic; with DT_NOPREFIX it is drawn.
    DEZI_MemDC a, n;
    // Both surfaces are set up alike and differ only in the flag used below. No fore colour is
    // set, so the text comes out in the default black.
    for (DEZI_MemDC* d : {&a, &n}) {
        d->Init(60, 20);
        d->Cls(kWhite);
        d->setFont(testFont());
        d->setBackStyle(1);
    }
    int x0 = 0, y0 = 0, x1 = 60, y1 = 20;
    a.DrawText(QStringLiteral("&a"), x0, y0, x1, y1, DEZI_MemDC::DT_SINGLELINE);
    n.DrawText(QStringLiteral("&a"), x0, y0, x1, y1, DEZI_MemDC::DT_SINGLELINE | DEZI_MemDC::DT_NOPREFIX);
    // The counts are compared with each other, not with fixed numbers, because glyph shapes depend
    // on the system font.
    EXPECT_GT(countIn(n, kBlack, 0, 0, 60, 20), countIn(a, kBlack, 0, 0, 60, 20));
}

TEST_F(MemText, OpaqueBackStyleFillsTheTextCell)
{
    // A back colour alone paints nothing while the style is 1. The same text is drawn under both
    // styles to show that the style decides.
    dc.setBackColor(kGreen);
    int l = 10, t = 10, r = 110, b = 30;
    dc.DrawText(QStringLiteral("x"), l, t, r, b, DEZI_MemDC::DT_SINGLELINE);
    EXPECT_EQ(countIn(dc, kGreen, 0, 0, 120, 40), 0); // transparent
    dc.setBackStyle(2);
    dc.DrawText(QStringLiteral("x"), l, t, r, b, DEZI_MemDC::DT_SINGLELINE);
    // The cell is as wide as the text and as high as the font. Glyph pixels inside it are red, so
    // the green count is above zero but need not equal the cell's area.
    const int cell = countIn(dc, kGreen, 10, 10, 10 + dc.TextWidth("x"), 10 + dc.FontHeight());
    EXPECT_GT(cell, 0);
    EXPECT_EQ(countIn(dc, kGreen, 0, 0, 120, 40), cell); // only the cell
}

TEST_F(MemText, ExtTextOutFillsAndClipsToItsRectangle)
{
    // The back style is still 1 from SetUp, so the green fill below comes from ETO_OPAQUE and not
    // from the style.
    dc.setBackColor(kGreen);
    dc.ExtTextOut(QStringLiteral("WWWWWW"), 0, 0, 8, 8, 2, 2, DEZI_MemDC::ETO_OPAQUE | DEZI_MemDC::ETO_CLIPPED);
    EXPECT_GT(countIn(dc, kGreen, 0, 0, 8, 8), 0);
    // The two ranges together are all of the surface outside the 8 x 8 rectangle: everything right
    // of column 7, then what lies below row 7 in the first eight columns.
    EXPECT_EQ(countIn(dc, kRed, 8, 0, 120, 40) + countIn(dc, kRed, 0, 8, 8, 40), 0);
    // With no flags the rectangle neither fills nor clips, so the same text runs on past column 8.
    dc.ExtTextOut(QStringLiteral("WWWWWW"), 0, 0, 8, 8, 2, 2, 0);
    EXPECT_GT(countIn(dc, kRed, 8, 0, 120, 40), 0);
}

namespace {

// The blue pixel at (1, 0) and the green one at (2, 1) are placed without symmetry, so a flipped
// or shifted copy shows up.
NavPicture bitmap4x2()
{
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(qRgb(0xFF, 0, 0xFF)); // magenta
    img.setPixel(1, 0, qRgb(0, 0, 0xFF));
    img.setPixel(2, 1, qRgb(0, 0xFF, 0));
    return DEZI_MemDC::BitmapToPicture(img);
}

} // namespace

TEST(MemPictures, PaintPictureOfABitmapWithAndWithoutMask)
{
    DEZI_MemDC dc;
    dc.Init(6, 4);
    dc.Cls(kWhite);
    // Width and height 0 stand for the picture's own size. Drawn at (1, 1), the blue pixel (1, 0)
    // lands on (2, 1) and the green pixel (2, 1) on (3, 2). The last argument is the colour left
    // out.
    dc.PaintPicture(bitmap4x2(), 1, 1, 0, 0, 0, 0, Rop::SrcCopy, 0xFF00FF);
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);   // magenta left out
    EXPECT_EQ(dc.GetPixel(2, 1), 0xFF0000); // blue (BGR)
    EXPECT_EQ(dc.GetPixel(3, 2), kGreen);
    dc.Cls(kWhite);
    dc.PaintPicture(bitmap4x2(), 1, 1); // whole, plain copy
    EXPECT_EQ(dc.GetPixel(1, 1), 0xFF00FF);
    // The picture is 4 wide and starts at column 1, so it ends at column 4 and column 5 stays
    // white.
    EXPECT_EQ(dc.GetPixel(5, 1), kWhite);
    dc.Cls(kBlack);
    dc.PaintPicture(bitmap4x2(), 0, 0, 0, 0, 0, 0, Rop::SrcAnd); // the raster operation applies
    // Magenta AND black is black; a plain copy would have left magenta here.
    EXPECT_EQ(dc.GetPixel(0, 0), kBlack);
}

TEST(MemPictures, NotCreatedSurfaceTakesThePictureSize)
{
    QPixmap px(96, 48);
    px.fill(Qt::red);
    DEZI_MemDC dc;
    // There is no Init before this call: painting creates the surface at the picture's size in
    // pixels.
    dc.PaintPicture(NavPicture{px, 1});
    EXPECT_TRUE(dc.IsCreated());
    EXPECT_EQ(dc.Width(), 96);
    EXPECT_EQ(dc.Height(), 48);
    EXPECT_EQ(dc.GetPixel(95, 47), kRed);

    DEZI_MemDC none;
    none.PaintPicture(NavPicture{});
    // An empty picture also creates the surface, but with width 0, so IsCreated alone does not
    // mean there is anything to draw on.
    EXPECT_TRUE(none.IsCreated());
    EXPECT_EQ(none.Width(), 0);

    // A metafile draws nothing.
    DEZI_MemDC meta;
    meta.Init(4, 4);
    meta.Cls(kWhite);
    // The pixmap is solid red, so a single drawn pixel would show. Only the type number keeps it
    // from being painted.
    meta.PaintPicture(NavPicture{px, 4});
    meta.PaintPicture(NavPicture{px, 2});
    EXPECT_EQ(meta.GetPixel(0, 0), kWhite);
}

TEST(MemPictures, IconKeepsTheBackgroundUnderItsTransparentPixels)
{
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // One opaque pixel in a 4 x 4 icon stretched to 8 x 8 covers columns and rows 2 and 3, which
    // are the two points checked below.
    icon.setPixel(1, 1, qRgba(0, 0, 0xFF, 0xFF));
    DEZI_MemDC dc;
    dc.Init(8, 8);
    dc.Cls(kGreen);
    // An icon is stretched to the size; the source point, operation and mask are not used.
    dc.PaintPicture(DEZI_MemDC::IconToPicture(QPixmap::fromImage(icon)), 0, 0, 8, 8, 3, 3, Rop::SrcAnd, kGreen);
    EXPECT_EQ(dc.GetPixel(0, 0), kGreen);
    EXPECT_EQ(dc.GetPixel(2, 2), 0xFF0000);
    EXPECT_EQ(dc.GetPixel(3, 3), 0xFF0000);
    EXPECT_TRUE(DEZI_MemDC::IconToPicture(QPixmap()).isNone());
}

TEST(MemPictures, DisabledPictureIsEmbossed)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(1, 1, qRgb(0, 0, 0));
    DEZI_MemDC dc;
    dc.Init(6, 6);
    dc.Cls(kGreen);
    // Of the last three colours the first is the one left out, then come highlight and shadow.
    // White pixels of the picture are skipped, which is why (0, 0) keeps the green.
    dc.PaintDisabledPicture(DEZI_MemDC::BitmapToPicture(img), 0, 0, 0, 0, 0, 0, kWhite, kWhite, kBlack);
    EXPECT_EQ(dc.GetPixel(1, 1), kBlack); // shadow at its place
    EXPECT_EQ(dc.GetPixel(2, 2), kWhite); // highlight one right and down
    EXPECT_EQ(dc.GetPixel(0, 0), kGreen);
}

TEST(MemPictures, BitmapsDibitsAndCopies)
{
    DEZI_MemDC dc;
    dc.Init(4, 4);
    dc.Cls(kWhite);
    dc.PaintBitmap(bitmap4x2().pixmap.toImage()); // sizes 0 copy nothing
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
    // A 2 x 1 piece is taken from source point (1, 0), so the blue pixel arrives at (0, 0).
    dc.PaintBitmap(bitmap4x2().pixmap.toImage(), 0, 0, 2, 1, 1, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), 0xFF0000);

    // Two rows of two pixels, bottom row first, rows filled to 8 bytes.
    QByteArray bits(16, '\0');
    // A pixel is three bytes in the order blue, green, red, so byte 0 is the blue of the first
    // pixel in the bottom row.
    bits[0] = char(0xFF);                       // bottom-left blue
    // 8 skips the bottom row, 3 skips one pixel and 2 reaches the red byte. Two pixels need 6
    // bytes, and each row is filled up to 8.
    bits[8 + 3 + 2] = char(0xFF);               // top-right red
    dc.Cls(kWhite);
    dc.SetDIBits(0, 0, 2, 2, bits);
    EXPECT_EQ(dc.GetPixel(0, 1), 0xFF0000);
    EXPECT_EQ(dc.GetPixel(1, 0), kRed);
    // Zero bytes are black pixels and are written too, over the white.
    EXPECT_EQ(dc.GetPixel(0, 0), kBlack);
    dc.Cls(kWhite);
    // Eight bytes hold one row. The missing top row is skipped and not read past the end, so (1,
    // 0) stays white.
    dc.SetDIBits(0, 0, 2, 2, bits.left(8)); // only the bottom row is held
    EXPECT_EQ(dc.GetPixel(0, 1), 0xFF0000);
    EXPECT_EQ(dc.GetPixel(1, 0), kWhite);

    DEZI_MemDC big;
    big.Init(8, 8);
    big.Cls(kWhite);
    // The 4 x 4 surface is doubled: its pixel (0, 1) covers columns 0 and 1 and rows 2 and 3 of
    // the target.
    dc.StretchBlt(&big, 0, 0, 8, 8);
    EXPECT_EQ(big.GetPixel(1, 3), 0xFF0000); // (0, 1) doubled
    EXPECT_EQ(big.GetPixel(4, 0), kWhite);
    DEZI_MemDC back;
    back.Init(4, 4);
    back.LoadBlt(&dc);
    EXPECT_EQ(back.GetPixel(0, 1), 0xFF0000);
    back.LoadBlt(nullptr, 0, 0, 0, 0); // no source: nothing
}

TEST(MemPictures, ImageAndExtractedIcon)
{
    DEZI_MemDC dc;
    EXPECT_TRUE(dc.Image().isNone());
    dc.Init(3, 2);
    dc.Cls(kWhite);
    dc.SetPixel(1, 1, kRed);
    const NavPicture shot = dc.Image();
    dc.Cls(kBlack); // the copy keeps what it had
    EXPECT_EQ(shot.type, 1);
    EXPECT_EQ(shot.pixmap.toImage().pixel(1, 1), qRgb(0xFF, 0, 0));
    EXPECT_EQ(shot.pixmap.toImage().pixel(0, 0), qRgb(0xFF, 0xFF, 0xFF));

    dc.Cls(kWhite);
    dc.SetPixel(1, 1, kRed);
    // The colour passed in becomes fully transparent; the other pixels stay opaque.
    const NavPicture icon = dc.ExtractIcon(kWhite);
    EXPECT_EQ(icon.type, 3);
    const QImage i = icon.pixmap.toImage();
    EXPECT_EQ(qAlpha(i.pixel(0, 0)), 0);
    EXPECT_EQ(i.pixel(1, 1), qRgb(0xFF, 0, 0));
}

TEST(MemShapes, EllipseOutlineAndPushButton)
{
    DEZI_MemDC dc;
    dc.Init(10, 10);
    dc.Cls(kWhite);
    // A size of -1 stands for the surface's own extent, here 10 x 10.
    dc.DrawEllipse(0, 0, -1, -1, kRed);
    EXPECT_EQ(dc.GetPixel(5, 5), kWhite); // not filled
    EXPECT_GT(countIn(dc, kRed, 0, 0, 10, 10), 10);
    EXPECT_EQ(dc.Pen()->rgb, kRed);       // the pen stays selected
    dc.Cls(kWhite);
    dc.DrawFrameControl();
    // The high bit marks a system colour and the low part is its index. TranslateColor turns that
    // into a plain colour that can be compared with a pixel.
    const long face = DEZI_MemDC::TranslateColor(long(0x8000000F));
    EXPECT_EQ(dc.GetPixel(5, 5), face);
    EXPECT_EQ(dc.GetPixel(9, 9), DEZI_MemDC::TranslateColor(long(0x80000015))); // raised: dark bottom right
    dc.DrawFrameControl(0, 0, -1, -1, 4, DEZI_MemDC::DFCS_BUTTONPUSH | DEZI_MemDC::DFCS_PUSHED);
    // A pushed button turns the edges round, so the shadow colour is now at the top left.
    EXPECT_EQ(dc.GetPixel(0, 0), DEZI_MemDC::TranslateColor(long(0x80000010)));
}
