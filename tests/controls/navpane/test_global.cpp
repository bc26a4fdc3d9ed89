// Key texts, colour translation and blending, and unit conversion.

#include "controls/navpane/mGlobal.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace palvo::controls::navpane;

// Checks the free helper functions of the navigation pane against tables of inputs and expected
// results. Each table test walks its cases in a loop and prints the failing input, so one bad row
// does not hide the rest. The colour tests share a fixture that installs a known application
// palette, because system colours are looked up there. The theme test depends on call order, since
// the current name changes only when it is asked for again.
TEST(NavGlobal, KeyAccelTexts)
{
    struct Case {
        int key;
        bool alt, ctrl, shift;
        const char* text;
    };
    const Case cases[] = {
        {0x70, false, false, false, "F1"},
        {0x74, false, true, false, "Ctrl+F5"},
        {0x7F, false, false, false, "F16"},
        {0x6F, false, false, false, ""},        // numpad divide: no text
        {0x80, false, true, false, ""},         // past F16
        {0x41, true, true, true, "Alt+Ctrl+Shift+A"},
        {0x5A, true, false, true, "Alt+Shift+Z"},
        {0x37, false, false, true, "Shift+7"},
        {0x30, false, false, false, "0"},
        {0x60, false, false, false, "Numpad0"},
        {0x61, false, false, false, "Numpad1"},
        {0x69, false, true, false, "Ctrl+Numpad9"},
        {0x2E, false, false, true, "Shift+Delete"},
        {0x09, false, false, false, "Tab"},
        {0x1B, true, false, false, "Alt+Escape"},
        {0x20, false, true, false, ""},         // space: no text, so no prefix
        {0x0D, true, true, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildKeyAccelText(c.key, c.alt, c.ctrl, c.shift), QString::fromLatin1(c.text))
            << "key " << c.key;
}

// The application palette is shared by the whole process, so it is saved before each test and put
// back afterwards; otherwise the colours set here would leak into other tests.
class NavColours : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QApplication::palette();
        QPalette p;
        // Red sits in the lowest byte of an OLE colour, so D4, D0, C8 here is expected back as
        // 0x00C8D0D4.
        p.setColor(QPalette::Button, QColor(0xD4, 0xD0, 0xC8)); // &H8000000F
        p.setColor(QPalette::Text, QColor(0x10, 0x20, 0x30));   // &H80000008
        QApplication::setPalette(p);
    }
    void TearDown() override { QApplication::setPalette(saved_); }
    QPalette saved_;
};

TEST_F(NavColours, OleColourTranslation)
{
    // The two functions differ only on failure: an unknown system index gives -1 from
    // OleColorToRgb but 0 from TranslateColor. The input -1 stays -1 in both.
    struct Case {
        long colour;
        long rgb;        // OleColorToRgb
        long translated; // TranslateColor
    };
    const Case cases[] = {
        {0x00123456, 0x00123456, 0x00123456},
        {0x00000000, 0x00000000, 0x00000000},
        {long(0x8000000F), 0x00C8D0D4, 0x00C8D0D4},
        {long(0x80000008), 0x00302010, 0x00302010},
        {long(0x80000019), -1, 0},      // index the system does not know
        {long(0x800000FF), -1, 0},
        {long(0x40123456), -1, 0},      // no colour type
        {-1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OleColorToRgb(c.colour), c.rgb) << std::hex << c.colour;
        EXPECT_EQ(TranslateColor(c.colour), c.translated) << std::hex << c.colour;
    }
}

TEST_F(NavColours, Blend)
{
    struct Case {
        long a, b, weight, result;
    };
    // Weight runs from 0 to 255 and the second colour gets the remainder. With weight 51, blue is
    // 255 x 51 / 255 = 0x33 and red is 255 x 204 / 255 = 0xCC.
    const Case cases[] = {
        {0x00FFFFFF, 0x00000000, 255, 0x00FFFFFF},
        {0x00FFFFFF, 0x00000000, 0, 0x00000000},
        {0x000000FF, 0x00000000, 128, 0x00000080},
        // Weight applies to the first colour, per channel.
        {0x00FF0000, 0x000000FF, 51, 0x003300CC},
        // Each channel to the nearest whole number.
        {0x00000001, 0x00000000, 128, 0x00000001}, // 0.502
        {0x00000003, 0x00000000, 85, 0x00000001},  // 1.0 exactly
        {0x00000002, 0x00000000, 191, 0x00000001}, // 1.498
        {0x00000002, 0x00000000, 192, 0x00000002}, // 1.506
        // A face colour lightened towards white.
        {long(0x8000000F), 0x00FFFFFF, 120, 0x00E5E9EB},
        // An untranslatable colour counts as white.
        {-1, 0x00000000, 255, 0x00FFFFFF},
        {0x00000000, long(0x800000FF), 0, 0x00FFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendColor(c.a, c.b, c.weight), c.result)
            << std::hex << c.a << " " << c.b << std::dec << " w" << c.weight;
}

TEST(NavGlobal, HimetricToPixels)
{
    // The scale is 96 pixels to 2540 units, so 100 units give 100 x 96 / 2540 = 3.7795.
    EXPECT_DOUBLE_EQ(HM2Pix(2540), 96.0);
    EXPECT_DOUBLE_EQ(HM2Pix(0), 0.0);
    EXPECT_NEAR(HM2Pix(100), 3.7795, 1e-4); // not rounded
    EXPECT_NEAR(HM2Pix(-26.458), -1.0, 1e-4);
}

TEST(NavGlobal, ThemeNameFollowsTheSetting)
{
    // Clearing at the start and the end keeps the theme state independent of test order.
    clearThemeForTesting();
    EXPECT_FALSE(IsThemed());
    GetThemeName();
    EXPECT_EQ(CurrentThemeName(), "Classic");

    setThemeForTesting(true, QStringLiteral("Metallic"));
    EXPECT_TRUE(IsThemed());
    GetThemeName();
    EXPECT_EQ(CurrentThemeName(), "Metallic");

    clearThemeForTesting();
    // Clearing the setting leaves the stored name alone; only GetThemeName brings it up to date.
    EXPECT_EQ(CurrentThemeName(), "Metallic"); // kept until asked again
    GetThemeName();
    EXPECT_EQ(CurrentThemeName(), "Classic");
}
