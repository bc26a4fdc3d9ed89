// The surface's parent, a surface attached to another's pixels, and pixels
// handed away by DetachBitmap.

#include "controls/navpane/DEZI_MemDC.h"

#include <gtest/gtest.h>

using namespace palvo::controls::navpane;

namespace {

constexpr long kRed = 0x0000FF;
constexpr long kBlue = 0xFF0000;
constexpr long kGreen = 0x00FF00;

} // namespace

TEST(MemDCParent, AChildTakesItsParentsStateAndCopiesToItWhenNoSurfaceIsNamed)
{
    DEZI_MemDC parent;
    parent.Init(10, 10);
    parent.setBackColor(kBlue);
    parent.setForeColor(kRed);
    parent.setBackStyle(1);
    QFont f = parent.Font();
    f.setPointSize(15);
    parent.setFont(f);
    parent.Cls(kGreen);

    DEZI_MemDC child;
    child.Init(4, 4, &parent);
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_EQ(child.BackColor(), kBlue);
    EXPECT_EQ(child.ForeColor(), kRed);
    EXPECT_EQ(child.BackStyle(), 1);
    EXPECT_EQ(child.selectedFont().pixelSize(), parent.selectedFont().pixelSize());

    child.Cls(kRed);
    child.BitBlt(nullptr, 2, 2);
    EXPECT_EQ(parent.GetPixel(2, 2), kRed);
    EXPECT_EQ(parent.GetPixel(5, 5), kRed);
    EXPECT_EQ(parent.GetPixel(6, 6), kGreen);
    child.StretchBlt(nullptr, 0, 0, 1, 1);
    EXPECT_EQ(parent.GetPixel(0, 0), kRed);

    // And reads from it when no source is named.
    DEZI_MemDC reader;
    reader.Init(2, 2, &parent);
    reader.LoadBlt(nullptr, 8, 8);
    EXPECT_EQ(reader.GetPixel(1, 1), kGreen);

    // Without a parent, nothing is copied anywhere.
    DEZI_MemDC orphan;
    orphan.Init(2, 2);
    EXPECT_EQ(orphan.Parent(), nullptr);
    orphan.BitBlt(nullptr);
    EXPECT_EQ(orphan.BackColor(), 0xFFFFFF);
}

TEST(MemDCParent, AParentCountsOnlyWhileItKeepsTheSurfaceItLent)
{
    DEZI_MemDC child;
    {
        DEZI_MemDC parent;
        parent.Init(4, 4);
        child.Init(2, 2, &parent);
        parent.Init(6, 6); // a new surface: the old one is gone
        EXPECT_EQ(child.Parent(), nullptr);
        child.Init(2, 2, &parent);
        EXPECT_EQ(child.Parent(), &parent);
    }
    EXPECT_EQ(child.Parent(), nullptr);
    child.BitBlt(nullptr); // the parent is gone: nothing happens
    child.TransBlt(nullptr);
    child.DisabledBlt(nullptr);
}

TEST(MemDCParent, AnAttachedObjectDrawsOnTheOthersPixelsAndDestroyLeavesThem)
{
    DEZI_MemDC owner;
    owner.Init(5, 5);
    owner.Cls(kGreen);

    DEZI_MemDC attached;
    attached.Init(5, 5, nullptr, &owner);
    attached.SetPixel(1, 1, kRed);
    EXPECT_EQ(owner.GetPixel(1, 1), kRed);

    attached.Destroy();
    EXPECT_TRUE(attached.IsCreated());
    EXPECT_EQ(owner.GetPixel(1, 1), kRed);
    EXPECT_EQ(attached.GetPixel(2, 2), kGreen);
    EXPECT_FALSE(attached.DetachBitmap().has_value()); // it has no pixels of its own

    // A later Init starts over with pixels of its own.
    attached.Init(3, 3);
    attached.Cls(kBlue);
    EXPECT_EQ(owner.GetPixel(0, 0), kGreen);
}

TEST(MemDCParent, DetachBitmapHandsThePixelsAwayAndTakesTheOnesGiven)
{
    DEZI_MemDC dc;
    dc.Init(4, 3);
    dc.Cls(kRed);

    const std::optional<QImage> handed = dc.DetachBitmap();
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->size(), QSize(4, 3));
    EXPECT_EQ(handed->pixel(3, 2) & 0xFFFFFFu, 0xFF0000u); // red as RGB
    // A bare one-pixel bitmap is left; the size stays as Init gave it.
    EXPECT_EQ(dc.GetPixel(2, 2), -1);
    EXPECT_EQ(dc.Width(), 4);
    EXPECT_FALSE(dc.DetachBitmap().has_value());
    dc.Destroy();
    EXPECT_TRUE(dc.IsCreated()); // nothing of its own to delete

    QImage given(6, 6, QImage::Format_RGB32);
    given.fill(Qt::white);
    EXPECT_FALSE(dc.DetachBitmap(given).has_value());
    dc.SetPixel(5, 5, kBlue);
    EXPECT_EQ(dc.GetPixel(5, 5), kBlue);
    EXPECT_EQ(given.pixel(5, 5) & 0xFFFFFFu, 0xFFFFFFu); // the caller's copy is untouched
    dc.Destroy();
    EXPECT_FALSE(dc.IsCreated()); // the given bitmap was its own

    DEZI_MemDC never;
    EXPECT_FALSE(never.DetachBitmap(given).has_value());
    EXPECT_FALSE(never.IsCreated());
}
