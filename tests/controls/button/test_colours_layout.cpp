// The button's colour arithmetic, gradient bands and caption layout.

#include "controls/button/ButtonColours.h"
#include "controls/button/ButtonPainter.h"
#include "controls/button/CaptionLayout.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace palvo::controls;

namespace {

TEST(ShadeColour, Table)
{
    struct Case {
        long colour;
        int amount;
        bool blue;
        long expected;
    };
    const Case cases[] = {
        {0x808080, -16, false, 0x707070},
        {0x808080, 16, true, 0x8A9090},
        {0xFFFFFF, -32, false, 0xDFDFDF},
        {0xFFFFFF, -32, true, 0xD5DFDF},
        {0xF0F0F0, 31, false, 0xFFFFFF},   // clamped
        {0x000000, -5, false, 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadeColour(c.colour, c.amount, c.blue), c.expected) << std::hex << c.colour << " " << std::dec << c.amount;
}

TEST(ShadeColour, AvoidExtremesTurnsTheAmountRound)
{
    int amount = 0;
    EXPECT_EQ(ShadeColourInOut(0x000000, amount, false, true, false), 0x404040);
    EXPECT_EQ(amount, 64);
    amount = 40;
    EXPECT_EQ(ShadeColourInOut(0xF0F0F0, amount, false, true, false), 0xC8C8C8);
    EXPECT_EQ(amount, -40);
    amount = 10;
    EXPECT_EQ(ShadeColourInOut(0x101010, amount, false, false, true), 0xE5E5E5);   // inverted
}

TEST(FaceColours, ByStyle)
{
    const FaceColours s7 = deriveFaceColours(7, 0x808080, 0x808080);
    EXPECT_EQ(s7.face, 0x9F9F9F);
    EXPECT_EQ(s7.pressed, 0x707070);
    EXPECT_EQ(s7.checked, 0x8A9090);
    const FaceColours s2 = deriveFaceColours(2, 0x808080, 0x404040);
    EXPECT_EQ(s2.face, ShadeColour(0x808080, 48, true));
    EXPECT_EQ(s2.pressed, ShadeColour(s2.face, -32, true));
    EXPECT_EQ(s2.hover, ShadeColour(0x404040, 48, true));
    EXPECT_EQ(s2.checked, 0xD5DFDF);
    const FaceColours s3 = deriveFaceColours(3, 0x123456, 0x654321);
    EXPECT_EQ(s3.face, 0x123456);
    EXPECT_EQ(s3.pressed, 0x8C8C8C);
    EXPECT_EQ(s3.hover, 0x654321);
    EXPECT_EQ(s3.checked, 0xABABAB);
    for (int style : {0, 1, 4, 5, 6}) {
        const FaceColours c = deriveFaceColours(style, 0x123456, 0x654321);
        EXPECT_EQ(c.face, 0x123456);
        EXPECT_EQ(c.pressed, 0x123456);
        EXPECT_EQ(c.checked, 0xDFDFDF);
    }
}

TEST(Gradient, TableStepsAndRoundsDown)
{
    const QVector<long> t = BuildGradientTable(3, 0x000000, 0x0000FF);
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0], 0x000000);
    EXPECT_EQ(t[1], 0x00007F);   // 127.5 rounded down
    EXPECT_EQ(t[2], 0x0000FF);
    EXPECT_EQ(BuildGradientTable(1, 0x123456, 0xFFFFFF), QVector<long>({0x123456}));
}

TEST(Gradient, BandsAndDirections)
{
    struct Case {
        int width;
        int screen;
        int bands;
    };
    // Ratio 3: two-pixel bands; ratio 5: one-pixel bands.
    for (const Case& c : {Case{300, 1024, 150}, Case{200, 1024, 200}}) {
        QImage img(c.width, 4, QImage::Format_RGB32);
        img.fill(0xFF123456);
        Surface s(img);
        fillGradient(s, 1, 0x000000, 0xFFFFFF, QSize(c.screen, 768));
        int changes = 1;
        for (int x = 1; x < c.width; ++x)
            if (img.pixel(x, 0) != img.pixel(x - 1, 0))
                ++changes;
        EXPECT_EQ(changes, c.bands) << c.width;
    }
    QImage img(10, 10, QImage::Format_RGB32);
    Surface s(img);
    fillGradient(s, 2, 0x000000, 0xFFFFFF, QSize(1024, 768));
    // The running value in single precision ends just short of 255.
    const long last = BuildGradientTable(10, 0x000000, 0xFFFFFF).last();
    EXPECT_EQ(vbOf(img.pixel(0, 5)), last);   // mode 2: the gradient colour at the left
    EXPECT_EQ(vbOf(img.pixel(9, 5)), 0x000000);
    fillGradient(s, 4, 0x000000, 0xFFFFFF, QSize(1024, 768));
    EXPECT_EQ(vbOf(img.pixel(5, 0)), last);   // mode 4: at the top
    EXPECT_EQ(vbOf(img.pixel(5, 9)), 0x000000);
    QImage empty(0, 10, QImage::Format_RGB32);
    Surface e(empty);
    fillGradient(e, 1, 0, 0xFFFFFF, QSize(1024, 768));   // a zero-size face divides by nothing
}

TEST(FitPicture, KeepsProportionsAndEnlarges)
{
    EXPECT_EQ(FitPictureSize(32, 16, 24, 24), QSize(24, 12));
    EXPECT_EQ(FitPictureSize(32, 16, 64, 64), QSize(64, 32));
    EXPECT_EQ(FitPictureSize(0, 16, 64, 64), QSize(0, 0));
}

// Measures every text as 50 x 13 per line.
QSize fixedMeasure(const QString& text, int, int) { return {50, 13 * int(text.count(QLatin1Char('\n')) + 1)}; }

TEST(CaptionLayout, Rectangles)
{
    struct Case {
        const char* name;
        CaptionLayoutInput in;
        Box caption;
        Box picture;
    };
    auto base = [] {
        CaptionLayoutInput in;
        in.width = 120;
        in.height = 30;
        in.faceRight = 120;
        in.caption = QStringLiteral("Save");
        return in;
    };
    CaptionLayoutInput plain = base();
    CaptionLayoutInput twoLines = base();
    twoLines.caption = QStringLiteral("One||Two");
    CaptionLayoutInput left = base();
    left.captionAlign = 0;
    CaptionLayoutInput right = base();
    right.captionAlign = 1;
    CaptionLayoutInput pic24 = base();
    pic24.hasPicture = true;
    pic24.pictureWidth = pic24.pictureHeight = 24;
    pic24.picturePixelSize = 24;
    CaptionLayoutInput top16 = base();
    top16.hasPicture = true;
    top16.pictureWidth = top16.pictureHeight = 16;
    top16.pictureAlign = 4;
    top16.height = 60;
    CaptionLayoutInput sunken = base();
    sunken.captionStyle = 1;
    CaptionLayoutInput stretchOval = base();
    stretchOval.hasPicture = true;
    stretchOval.pictureWidth = stretchOval.pictureHeight = 16;
    stretchOval.picturePixelSize = 40;
    stretchOval.buttonShape = 6;
    CaptionLayoutInput stretch = stretchOval;
    stretch.buttonShape = 0;
    CaptionLayoutInput tall = base();
    tall.caption = QStringLiteral("a||b||c");
    tall.height = 30;

    const Case cases[] = {
        {"centred", plain, {35, 8, 85, 21}, {0, 7, 16, 23}},
        {"two lines", twoLines, {35, 4, 85, 25}, {0, 7, 16, 23}},
        {"left", left, {4, 8, 54, 21}, {0, 7, 16, 23}},
        {"right", right, {66, 8, 116, 21}, {0, 7, 16, 23}},
        // 24 pixels at the left edge, the caption centred in the rest.
        {"picture left", pic24, {47, 8, 97, 21}, {4, 4, 28, 25}},
        // Top centre: the caption 2 pixels below the picture.
        {"picture top", top16, {35, 33, 85, 46}, {52, 15, 68, 31}},
        {"sunken", sunken, {34, 7, 86, 22}, {0, 7, 16, 23}},
        {"stretched on an oval", stretchOval, {35, 8, 85, 21}, {1, 1, 119, 29}},
        {"stretched", stretch, {35, 8, 85, 21}, {3, 3, 117, 27}},
        {"too tall ends at H - 5", tall, {35, 4, 85, 25}, {0, 7, 16, 23}},
    };
    for (const Case& c : cases) {
        const CaptionLayoutResult r = layoutCaption(c.in, fixedMeasure, false);
        EXPECT_EQ(r.captionRect, c.caption) << c.name << ": " << r.captionRect.left << "," << r.captionRect.top << ","
                                            << r.captionRect.right << "," << r.captionRect.bottom;
        if (c.in.hasPicture) {
            EXPECT_EQ(r.pictureRect, c.picture) << c.name << ": " << r.pictureRect.left << "," << r.pictureRect.top
                                                << "," << r.pictureRect.right << "," << r.pictureRect.bottom;
        }
    }
}

TEST(CaptionLayout, LineBreaks)
{
    EXPECT_EQ(captionLines(QStringLiteral("One||Two")), QStringLiteral("One\nTwo"));
    EXPECT_EQ(captionLines(QStringLiteral("||Two")), QStringLiteral("\nTwo"));
}

} // namespace
