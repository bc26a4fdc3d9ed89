// The toolbar strip: its lines after a resize, its colour and its one stored
// property.

#include "controls/navpane/b8ToolBar.h"

#include "controls/button/DrawnButton.h"
#include "controls/button/Surface.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace palvo::controls;
using namespace palvo::controls::navpane;

namespace {

// Red is in the lowest byte, the reverse of Qt's order: rgb(255, 0, 0) is 0x0000FF.
constexpr long rgb(int r, int g, int b) { return long(r) | (long(g) << 8) | (long(b) << 16); }

// The pixel is converted to the same byte order, so it can be compared with rgb() and with
// BackColor values.
long at(const QImage& image, int x, int y) { return vbOf(image.pixel(x, y)); }

TEST(ToolBarStrip, DrawsItsLinesOverItsColour)
{
    b8ToolBar bar;
    bar.resize(120, 40);
    bar.show();
    const QImage& face = bar.face();
    ASSERT_EQ(face.size(), QSize(120, 40));
    // The first, a middle and the last column show that the lines run the full width. At height 40
    // the three lower lines are on rows 37, 38 and 39.
    for (int x : {0, 60, 119}) {
        EXPECT_EQ(at(face, x, 0), rgb(236, 233, 216)) << x;
        EXPECT_EQ(at(face, x, 20), rgb(236, 233, 216)) << x;
        EXPECT_EQ(at(face, x, 36), rgb(236, 233, 216)) << x;
        EXPECT_EQ(at(face, x, 37), rgb(230, 226, 204)) << x;
        EXPECT_EQ(at(face, x, 38), rgb(222, 218, 195)) << x;
        EXPECT_EQ(at(face, x, 39), rgb(205, 202, 187)) << x;
    }

    // The top line keeps the first colour on any background.
    bar.setBackColor(0x0000FF);
    const QImage& red = bar.face();
    EXPECT_EQ(at(red, 5, 0), rgb(236, 233, 216));
    EXPECT_EQ(at(red, 5, 1), 0x0000FF);
    EXPECT_EQ(at(red, 5, 36), 0x0000FF);
    EXPECT_EQ(at(red, 5, 37), rgb(230, 226, 204));
}

TEST(ToolBarStrip, ResizeIsRaisedBeforeTheLinesMove)
{
    b8ToolBar bar;
    bar.resize(50, 40);
    bar.show();
    std::vector<int> bottomAtSignal;
    // The handler reads the last line while the signal is being raised. It still finds 39, from
    // the height of 40, and only afterwards does the line move to 9.
    QObject::connect(&bar, &b8ToolBar::Resize, [&] { bottomAtSignal.push_back(bar.lines()[3].y); });
    bar.resize(80, 10);
    EXPECT_EQ(bottomAtSignal, std::vector<int>{39});
    EXPECT_EQ(bar.lines()[3].y, 9);
    EXPECT_EQ(bar.lines()[1].x2, 80);
}

TEST(ToolBarStrip, LowerThanThreePixelsPlacesTheLinesByTheFormula)
{
    b8ToolBar bar;
    // The lower lines are at height minus 3, minus 2 and minus 1, with no lower limit, so a height
    // of 2 gives -1, 0 and 1.
    bar.resize(10, 2);
    bar.show();
    EXPECT_EQ(bar.lines()[0].y, 0);
    EXPECT_EQ(bar.lines()[1].y, -1);   // above the top edge, so not seen
    EXPECT_EQ(bar.lines()[2].y, 0);
    EXPECT_EQ(bar.lines()[3].y, 1);
    const QImage& face = bar.face();
    EXPECT_EQ(at(face, 3, 0), rgb(222, 218, 195));   // the later line over the top one
    EXPECT_EQ(at(face, 3, 1), rgb(205, 202, 187));
}

TEST(ToolBarStrip, KeepsItsColourInTheHostsBag)
{
    b8ToolBar bar;
    QSignalSpy changed(&bar, &b8ToolBar::PropertyChanged);
    bar.setBackColor(0x123456);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("BackColor"));
    ButtonPropertyBag bag;
    bar.WriteProperties(bag);
    EXPECT_EQ(bag.keys(), QStringList{QStringLiteral("BackColor")});

    b8ToolBar again;
    again.ReadProperties(bag);
    EXPECT_EQ(again.BackColor(), 0x123456);

    // Missing from the bag: the button face, which is not written back.
    b8ToolBar plain;
    // The missing colour becomes 0x8000000F, a system colour marked by its high bit.
    // WriteProperties leaves this default out, so the bag stays empty.
    plain.ReadProperties(ButtonPropertyBag());
    EXPECT_EQ(plain.BackColor(), long(0x8000000F));
    ButtonPropertyBag empty;
    plain.WriteProperties(empty);
    EXPECT_TRUE(empty.keys().isEmpty());
    plain.resize(4, 10);
    plain.show();
    // Row 4 lies between the top line and the lower ones, which start at row 7, so it shows the
    // background after the system colour has been resolved.
    EXPECT_EQ(plain.face().pixel(1, 4), rgbOf(long(0x8000000F)));
}

} // namespace
