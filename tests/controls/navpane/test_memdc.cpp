// The off-screen surface: life cycle, fills, outlines, lines, edges,
// gradients, pixels and clipping.

#include "controls/navpane/DEZI_MemDC.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace palvo::controls::navpane;

namespace {

constexpr long kBlack = 0x000000;
constexpr long kWhite = 0xFFFFFF;
constexpr long kRed = 0x0000FF;
constexpr long kBlue = 0xFF0000;

class MemDC : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QApplication::palette();
        QPalette p;
        p.setColor(QPalette::Button, QColor(0xD4, 0xD0, 0xC8));   // face
        p.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));     // shadow
        p.setColor(QPalette::Light, QColor(0xFF, 0xFF, 0xFF));    // highlight
        p.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));   // dark shadow
        p.setColor(QPalette::Midlight, QColor(0xE0, 0xE0, 0xE0)); // light
        QApplication::setPalette(p);
        dc.Init(8, 6);
    }
    void TearDown() override { QApplication::setPalette(saved_); }

    // The surface as rows of colours, for readable failures.
    std::vector<std::vector<long>> rows() const
    {
        std::vector<std::vector<long>> out;
        for (int y = 0; y < dc.Height(); ++y) {
            out.emplace_back();
            for (int x = 0; x < dc.Width(); ++x)
                out.back().push_back(dc.GetPixel(x, y));
        }
        return out;
    }
    int count(long colour) const
    {
        int n = 0;
        for (const auto& row : rows())
            n += int(std::count(row.begin(), row.end(), colour));
        return n;
    }

    QPalette saved_;
    DEZI_MemDC dc;
};

} // namespace

TEST_F(MemDC, LifeCycle)
{
    EXPECT_TRUE(dc.IsCreated());
    EXPECT_EQ(count(kBlack), 48); // a new bitmap is black
    EXPECT_EQ(dc.BackColor(), kWhite);
    EXPECT_EQ(dc.ForeColor(), kBlack);
    EXPECT_EQ(dc.BackStyle(), 2);

    dc.setPen(DEZI_MemDC::CreatePen(kRed));
    dc.setBrush(DEZI_MemDC::CreateBrush(kBlue));
    dc.Init(3, 2); // a second Init starts afresh
    EXPECT_FALSE(dc.Pen());
    EXPECT_FALSE(dc.Brush());
    EXPECT_EQ(dc.image().size(), QSize(3, 2));

    dc.Destroy();
    EXPECT_FALSE(dc.IsCreated());
    EXPECT_EQ(dc.Width(), 3); // sizes are kept
    EXPECT_EQ(dc.GetPixel(0, 0), -1);
    dc.FillRect(0, 0, -1, -1, kRed); // nothing to draw on: no crash
    dc.setBackColor(kRed);
    EXPECT_EQ(dc.BackColor(), 0);

    DEZI_MemDC empty;
    empty.Init(0, 0);
    EXPECT_TRUE(empty.IsCreated());
    EXPECT_EQ(empty.image().size(), QSize(1, 1));
}

TEST_F(MemDC, FillsAndFrames)
{
    dc.Cls(); // no colour and no brush: nothing
    EXPECT_EQ(count(kBlack), 48);
    dc.Cls(kWhite);
    EXPECT_EQ(count(kWhite), 48);

    dc.FillRect(2, 1, 4, 3, kRed); // right and bottom left out
    EXPECT_EQ(count(kRed), 4);
    EXPECT_EQ(dc.GetPixel(2, 1), kRed);
    EXPECT_EQ(dc.GetPixel(3, 2), kRed);
    EXPECT_EQ(dc.GetPixel(4, 2), kWhite);

    dc.FillRect(6, 4, 0, 0, kBlue); // right below left: to the edges
    EXPECT_EQ(count(kBlue), 4);
    EXPECT_EQ(dc.GetPixel(7, 5), kBlue);

    dc.Cls(kWhite);
    dc.FrameRect(1, 1, 5, 4, -1, DEZI_MemDC::CreateBrush(kRed));
    EXPECT_EQ(count(kRed), 10);
    EXPECT_EQ(dc.GetPixel(2, 2), kWhite);
    EXPECT_EQ(dc.GetPixel(4, 3), kRed);
    dc.FrameRect(6, 0, 0, 0, kBlue); // taken as given: empty
    EXPECT_EQ(count(kBlue), 0);
}

TEST_F(MemDC, DotBrushTakesTheTextAndBackColours)
{
    dc.setBackColor(kWhite);
    dc.setForeColor(0x808080);
    dc.FillRect(0, 0, -1, -1, -1, DEZI_MemDC::DotBrush());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(dc.GetPixel(x, y), (x + y) % 2 == 0 ? kWhite : 0x808080) << x << "," << y;
}

TEST_F(MemDC, RectangleKeepsItsPenAndBrush)
{
    dc.Cls(kWhite);
    dc.Rectangle(1, 1, 5, 4, kBlue, std::nullopt, kRed);
    EXPECT_EQ(count(kRed), 10);
    EXPECT_EQ(count(kBlue), 2);
    EXPECT_EQ(dc.Brush(), DEZI_MemDC::CreateBrush(kBlue));
    EXPECT_EQ(dc.Pen(), DEZI_MemDC::CreatePen(kRed));

    dc.Cls(kWhite);
    dc.Rectangle(); // the whole surface with what was selected
    EXPECT_EQ(count(kRed), 24);
    EXPECT_EQ(count(kBlue), 24);

    dc.Cls(kWhite);
    dc.Rectangle(0, 0, 3, 3, -1, std::nullopt, -1, MemPen{0, 5, 1}); // no outline
    EXPECT_EQ(count(kBlue), 9);
}

TEST_F(MemDC, Lines)
{
    dc.Cls(kWhite);
    dc.DrawLine(0, 0, 4, 0, kRed); // end point left out
    EXPECT_EQ(count(kRed), 4);
    EXPECT_EQ(dc.GetPixel(4, 0), kWhite);
    dc.DrawLine(-1, 0, 4, 3, kBlue); // on from where the last ended
    EXPECT_EQ(dc.GetPixel(4, 0), kBlue);
    EXPECT_EQ(dc.GetPixel(4, 2), kBlue);
    EXPECT_EQ(dc.GetPixel(4, 3), kWhite);
    dc.DrawLine(0, 5, 3, 5); // no colour, no pen: the surface's own black
    EXPECT_FALSE(dc.Pen());
    EXPECT_EQ(dc.GetPixel(2, 5), kBlack);
}

TEST_F(MemDC, Edges)
{
    struct Case {
        const char* what;
        int edge, flags;
        long topLeft, bottomRight, corner, inner; // (0,0), (7,5), (7,0), (1,1)
    };
    const Case cases[] = {
        {"sunken outer", 2, 15, 0x808080, 0xFFFFFF, 0xFFFFFF, kBlack},
        {"raised", 1 | 4, 15, 0xE0E0E0, 0x404040, 0x404040, 0xFFFFFF},
        {"sunken with middle", 2 | 8, 15 | 0x800, 0x808080, 0xFFFFFF, 0xFFFFFF, 0x404040},
        {"top and left only", 2, 1 | 2, 0x808080, kBlack, 0x808080, kBlack},
    };
    for (const Case& c : cases) {
        dc.Cls(kBlack);
        dc.DrawEdge(0, 0, -1, -1, c.edge, c.flags);
        EXPECT_EQ(dc.GetPixel(0, 0), c.topLeft) << c.what;
        EXPECT_EQ(dc.GetPixel(7, 5), c.bottomRight) << c.what;
        EXPECT_EQ(dc.GetPixel(7, 0), c.corner) << c.what;
        EXPECT_EQ(dc.GetPixel(1, 1), c.inner) << c.what;
    }
    dc.Cls(kBlack);
    dc.DrawEdge(0, 0, -1, -1, 2, 15 | 0x800);
    EXPECT_EQ(dc.GetPixel(3, 3), 0xC8D0D4); // the middle in the face colour
}

TEST_F(MemDC, Gradients)
{
    dc.Cls(kWhite);
    dc.FillGradient(0, 0, 8, 6, kBlack, kRed);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(dc.GetPixel(5, y), dc.GetPixel(5, 0)); // columns are even
    EXPECT_EQ(dc.GetPixel(0, 0), kBlack);
    for (int x = 1; x < 8; ++x) {
        EXPECT_GT(dc.GetPixel(x, 0), dc.GetPixel(x - 1, 0)) << x;
        EXPECT_EQ(dc.GetPixel(x, 0) & ~0xFF, 0) << x; // only red rises
    }
    EXPECT_LT(dc.GetPixel(7, 0), kRed);

    dc.FillGradient(0, 0, 8, 6, kBlue, kBlack, true);
    EXPECT_EQ(dc.GetPixel(3, 0), kBlue);
    EXPECT_EQ(dc.GetPixel(0, 3), dc.GetPixel(7, 3)); // rows are even
    EXPECT_LT(dc.GetPixel(0, 5), dc.GetPixel(0, 4));

    dc.FillGradient(0, 0, 1, 1, -1, -1); // no colour: red 255, green 0, blue 0
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
}

TEST_F(MemDC, PixelsAndClipping)
{
    dc.Cls(kWhite);
    dc.SetPixel(2, 3, kRed);
    EXPECT_EQ(dc.GetPixel(2, 3), kRed);
    dc.SetPixel(3, 3); // white by default
    EXPECT_EQ(dc.GetPixel(3, 3), kWhite);
    EXPECT_EQ(dc.GetPixel(8, 0), -1);
    EXPECT_EQ(dc.GetPixel(-1, 0), -1);

    dc.SetClipRect(5); // the empty box from (0, 0) to (5, 0)
    dc.Cls(kBlue);
    dc.SetPixel(0, 0, kBlue);
    dc.SetClipRect(-1);
    EXPECT_EQ(count(kBlue), 0);

    dc.SetClipRect(6, 4, 2, 1); // normalised
    dc.Cls(kBlue);
    EXPECT_EQ(count(kBlue), 12);
    EXPECT_EQ(dc.GetPixel(0, 0), -1); // outside the clip
    EXPECT_EQ(dc.GetPixel(2, 1), kBlue);
    dc.SetClipRect(-1);
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);

    int l = 5, t = 4, r = 1, b = 2;
    DEZI_MemDC::NormalizeRect(l, t, r, b);
    EXPECT_EQ(QRect(QPoint(l, t), QPoint(r, b)), QRect(QPoint(1, 2), QPoint(5, 4)));
}

TEST_F(MemDC, Copies)
{
    // A 4 x 3 source: a key-coloured (magenta) frame around a red and a blue pixel.
    DEZI_MemDC src;
    src.Init(4, 3);
    src.Cls(0xFF00FF);
    src.SetPixel(1, 1, kRed);
    src.SetPixel(2, 1, kBlue);

    dc.Cls(kWhite);
    src.TransBlt(&dc, 2, 1);
    EXPECT_EQ(count(kRed) + count(kBlue), 2);
    EXPECT_EQ(dc.GetPixel(3, 2), kRed);
    EXPECT_EQ(dc.GetPixel(4, 2), kBlue);
    EXPECT_EQ(count(kWhite), 46); // the key colour shows the destination

    dc.Cls(kWhite);
    src.BitBlt(&dc, 2, 1, 2, 0, 1, 0); // width 2, full height, from x 1
    EXPECT_EQ(dc.GetPixel(2, 2), kRed);
    EXPECT_EQ(dc.GetPixel(3, 2), kBlue);
    EXPECT_EQ(count(0xFF00FF), 4);

    src.BitBlt(nullptr); // no destination: nothing, no crash
    src.TransBlt(nullptr);
}

TEST_F(MemDC, DisabledCopyEmbossesTheShape)
{
    // White background, a magenta pixel (the mask) and a 2 x 1 black shape.
    DEZI_MemDC src;
    src.Init(4, 3);
    src.Cls(kWhite);
    src.SetPixel(0, 0, 0xFF00FF);
    src.SetPixel(1, 1, kBlack);
    src.SetPixel(2, 1, kBlack);

    dc.Cls(kBlue);
    src.DisabledBlt(&dc, 0, 0, 0, 0, 0, 0, 0xFF00FF); // default highlight and shadow
    const long light = 0xFFFFFF, dark = 0x808080; // 3-D highlight, button shadow
    const std::vector<std::vector<long>> expected = {
        {kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue},
        {kBlue, dark, dark, kBlue, kBlue, kBlue, kBlue, kBlue},
        {kBlue, kBlue, light, light, kBlue, kBlue, kBlue, kBlue},
    };
    const auto got = rows();
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(got[size_t(y)], expected[size_t(y)]) << "row " << y;
    EXPECT_EQ(count(kBlue), 48 - 4);

    // The highlight copy is cut at the rectangle's edge.
    src.Cls(kWhite);
    src.SetPixel(3, 2, kBlack);
    dc.Cls(kBlue);
    src.DisabledBlt(&dc);
    EXPECT_EQ(dc.GetPixel(3, 2), dark);
    EXPECT_EQ(dc.GetPixel(4, 3), kBlue);
}

TEST(MemDCGrey, GreyOfColours)
{
    struct Case {
        long in, out;
    };
    const Case cases[] = {
        {0x000000, 0x000000}, {0x808080, 0x808080}, {0xA0A0A0, 0xA0A0A0}, {0xFFFFFF, 0xFFFFFF},
        {0x909090, 0x949494},  // not one of the plain greys: 144 x 1.03 = 148.32
        {0xF8F8F8, 0xFFFFFF},  // 255.44 limited to 255
        {0x0000FF, 0x545454},  // red 255 x 0.33 = 84.15
        {0x00FF00, 0x969696},  // green 150.45
        {0xFF0000, 0x1C1C1C},  // blue 28.05
        {0x123456, 0x3D3D3D},  // 86 x .33 + 52 x .59 + 18 x .11 = 61.04
        {-1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DEZI_MemDC::greyOf(c.in), c.out) << std::hex << c.in;
}

TEST(MemDCGrey, GreyIconKeepsItsMask)
{
    DEZI_MemDC dest;
    dest.Init(4, 4);
    dest.Cls(0x0000FF);
    QImage icon(2, 2, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixel(0, 0, qRgb(0x90, 0x90, 0x90));
    icon.setPixel(1, 1, qRgb(0, 0, 0xFF));
    EXPECT_TRUE(DEZI_MemDC::PaintIconGrayscale(&dest, icon, 1, 1));
    EXPECT_EQ(dest.GetPixel(1, 1), 0x949494);
    EXPECT_EQ(dest.GetPixel(2, 2), 0x1C1C1C);
    EXPECT_EQ(dest.GetPixel(2, 1), 0x0000FF); // transparent: left alone
    EXPECT_FALSE(DEZI_MemDC::PaintIconGrayscale(nullptr, icon));
    EXPECT_FALSE(DEZI_MemDC::PaintIconGrayscale(&dest, QImage()));

    // A monochrome icon answers False and draws nothing.
    for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_MonoLSB}) {
        QImage mono(2, 2, format);
        mono.fill(1);
        EXPECT_FALSE(DEZI_MemDC::PaintIconGrayscale(&dest, mono, 0, 0));
        EXPECT_EQ(dest.GetPixel(0, 0), 0x0000FF);
    }
}
