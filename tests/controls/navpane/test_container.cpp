// The pane's container: its header colours by theme, the header's pixels,
// where the controls inside go, its stored properties and what it does when
// the system colours change.

#include "controls/navpane/ZodEdadoruContainer.h"

#include "controls/button/DrawnButton.h"
#include "controls/button/Surface.h"
#include "controls/navpane/mGlobal.h"

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace palvo::controls;
using namespace palvo::controls::navpane;

namespace {

constexpr long kButtonFace = long(0x8000000F);
constexpr long kGreen = 0x00FF00;
constexpr long kRed = 0x0000FF;

class Container : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QApplication::palette();
        QPalette p = saved_;
        p.setColor(QPalette::Button, QColor(212, 208, 200));   // the button face
        QApplication::setPalette(p);
        clearThemeForTesting();
    }
    void TearDown() override
    {
        clearThemeForTesting();
        QApplication::setPalette(saved_);
    }

    static long at(const QImage& image, int x, int y) { return vbOf(image.pixel(x, y)); }

    QPalette saved_;
};

TEST_F(Container, HeaderColoursFollowTheThemeUnlessCustom)
{
    struct Case {
        bool themed;
        const char* theme;
        bool custom;
        long border, from, to;
    };
    // The button face 212, 208, 200: weight 200 to black, 120 to white.
    const long classicBorder = 0x9DA3A6;
    const long classicFrom = 0xE5E9EB;
    // The custom colour 0x4080C0 (192, 128, 64): 150 to black, 120 to white, 200 to black.
    const Case cases[] = {
        {true, "NormalColor", false, 0x00962D00, 0x00FADDC5, 0x00E1A780},
        {true, "HomeStead", false, 0x00589064, 0x00C8EBE4, 0x008EC2AF},
        {true, "Metallic", false, 0x00977677, 0x00E8DCDB, 0x00B19395},
        {true, "metallic", false, OleColorToRgb(long(0x80000003)), classicFrom, kButtonFace},
        {false, "NormalColor", false, classicBorder, classicFrom, kButtonFace},
        {true, "NormalColor", true, 0x264B71, 0xA5C3E1, 0x326497},
        {false, "", true, 0x264B71, 0xA5C3E1, 0x326497},
    };
    for (const Case& c : cases) {
        setThemeForTesting(c.themed, QString::fromLatin1(c.theme));
        ZodEdadoruContainer box;
        box.setCustomColor(0x4080C0);
        box.setUseCustomColors(c.custom);
        SCOPED_TRACE(std::string(c.theme) + (c.custom ? " custom" : ""));
        EXPECT_EQ(box.BorderColor(), c.border);
        EXPECT_EQ(box.HeaderColorFrom(), c.from);
        EXPECT_EQ(box.HeaderColorTo(), c.to);
    }
}

TEST_F(Container, PaintsItsHeaderBandAndTheAreaBelow)
{
    setThemeForTesting(true, QStringLiteral("NormalColor"));
    ZodEdadoruContainer box;
    box.resize(120, 80);
    box.setBackColor(kGreen);
    box.setForeColor(kRed);
    box.setFont(QFont(QStringLiteral("Sans"), 9));
    const int h = box.HeaderHeight();
    ASSERT_GE(h, 12);
    box.setCaption(QStringLiteral("Shortcuts"));
    const QImage face = box.face();
    ASSERT_EQ(face.size(), QSize(120, 80));

    // Border lines on the band's first and last rows, none at its sides.
    for (int x : {0, 60, 119}) {
        EXPECT_EQ(at(face, x, 0), 0x00962D00) << x;
        EXPECT_EQ(at(face, x, h - 1), 0x00962D00) << x;
        EXPECT_EQ(at(face, x, h), kGreen) << x;
        EXPECT_EQ(at(face, x, 79), kGreen) << x;
    }
    EXPECT_EQ(at(face, 0, h / 2), at(face, 119, h / 2));
    // The gradient runs from the top colour down towards the bottom one.
    EXPECT_EQ(at(face, 119, 1), 0x00FADDC5);
    const long low = at(face, 119, h - 2);
    EXPECT_LT(std::abs(int(low & 0xFF) - 0x80), 16);
    EXPECT_LT(std::abs(int(low >> 16 & 0xFF) - 0xE1), 16);

    // The caption: in the fore colour from row 3, from x 4, with no box of
    // the back colour behind it.
    int firstRow = -1, firstColumn = 1000;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 120; ++x) {
            const long px = at(face, x, y);
            EXPECT_NE(px, kGreen) << x << "," << y;
            if (px == kRed) {
                if (firstRow < 0)
                    firstRow = y;
                firstColumn = std::min(firstColumn, x);
            }
        }
    EXPECT_GE(firstRow, 3);
    EXPECT_GE(firstColumn, 4);

    // Blanks only draw no caption; the icon changes nothing.
    box.setCaption(QStringLiteral("   "));
    box.setHeaderIcon(NavPicture{QPixmap(16, 16), 3});
    const QImage blank = box.face();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_NE(at(blank, x, y), kRed) << x << "," << y;
}

TEST_F(Container, PlacesItsControlsBelowTheHeader)
{
    ZodEdadoruContainer box;
    box.resize(150, 300);
    auto* pane = new QWidget(&box);
    auto* other = new QWidget(&box);
    box.show();
    // A new container has no header band until its font is set.
    EXPECT_EQ(box.HeaderHeight(), 0);
    EXPECT_EQ(pane->geometry(), QRect(0, 0, 150, 300));

    box.setFont(QFont(QStringLiteral("Sans"), 10));
    const int h = box.HeaderHeight();
    ASSERT_GT(h, 6);
    EXPECT_EQ(pane->geometry(), QRect(0, h, 150, 300 - h));
    EXPECT_EQ(other->geometry(), QRect(0, h, 150, 300 - h));
    box.resize(200, 100);
    EXPECT_EQ(pane->geometry(), QRect(0, h, 200, 100 - h));

    // No room below the header: the controls keep their place.
    box.resize(200, h);
    EXPECT_EQ(pane->geometry(), QRect(0, h, 200, 100 - h));

    // The colour below is taken at the next paint, not when set.
    box.resize(200, 100);
    auto* free = new ZodEdadoruContainer;
    free->resize(40, 60);
    free->setFont(QFont(QStringLiteral("Sans"), 8));
    const long before = at(free->face(), 20, 50);
    free->setBackColor(kRed);
    EXPECT_EQ(at(free->face(), 20, 50), before);
    free->layOut();
    EXPECT_EQ(at(free->face(), 20, 50), kRed);
    delete free;
}

TEST_F(Container, KeepsSevenPropertiesInTheirOrder)
{
    ZodEdadoruContainer box;
    QSignalSpy changed(&box, &ZodEdadoruContainer::PropertyChanged);
    ButtonPropertyBag defaults;
    box.WriteProperties(defaults);
    EXPECT_TRUE(defaults.keys().isEmpty());

    QFont font(QStringLiteral("Serif"), 12);
    box.setBackColor(0x112233);
    box.setCaption(QStringLiteral("Navigation"));
    QPixmap picture(16, 16);
    picture.fill(Qt::blue);
    box.setHeaderIcon(NavPicture{picture, 3});
    box.setFont(font);
    box.setForeColor(0x445566);
    box.setUseCustomColors(true);
    box.setCustomColor(0x778899);
    QStringList names;
    for (const QList<QVariant>& c : changed)
        names << c[0].toString();
    const QStringList order{"BackColor", "Caption", "HeaderIcon", "Font", "ForeColor", "UseCustomColors",
                            "CustomColor"};
    EXPECT_EQ(names, order);

    ButtonPropertyBag bag;
    box.WriteProperties(bag);
    EXPECT_EQ(bag.keys(), order);

    ZodEdadoruContainer again;
    again.resize(100, 100);
    again.ReadProperties(bag);
    EXPECT_EQ(again.BackColor(), 0x112233);
    EXPECT_EQ(again.Caption(), QStringLiteral("Navigation"));
    EXPECT_EQ(again.HeaderIcon().type, 3);
    EXPECT_EQ(again.HeaderIcon().pixmap.toImage().pixel(3, 3), QColor(Qt::blue).rgb());
    EXPECT_EQ(again.Font(), font);
    EXPECT_EQ(again.ForeColor(), 0x445566);
    EXPECT_TRUE(again.UseCustomColors());
    EXPECT_EQ(again.CustomColor(), 0x778899);
    EXPECT_EQ(again.HeaderHeight(), box.HeaderHeight());
    EXPECT_EQ(again.HeaderColorTo(), BlendColor(0x778899, 0, 200));

    // An empty bag: the defaults, and a header measured from the ambient font.
    ZodEdadoruContainer plain;
    plain.ReadProperties(ButtonPropertyBag());
    EXPECT_EQ(plain.BackColor(), kButtonFace);
    EXPECT_EQ(plain.ForeColor(), long(0x80000008));
    EXPECT_EQ(plain.CustomColor(), kButtonFace);
    EXPECT_FALSE(plain.UseCustomColors());
    EXPECT_TRUE(plain.HeaderIcon().isNone());
    EXPECT_GT(plain.HeaderHeight(), 6);
}

TEST_F(Container, FollowsTheSystemColours)
{
    ZodEdadoruContainer box;
    box.resize(80, 60);
    box.setFont(QFont(QStringLiteral("Sans"), 9));
    box.show();
    QSignalSpy themes(&box, &ZodEdadoruContainer::ThemeChanged);
    EXPECT_EQ(box.windowSubclass().window(), &box);

    QPalette p = QApplication::palette();
    p.setColor(QPalette::Button, QColor(0, 0, 255));
    QApplication::setPalette(p);
    QApplication::processEvents();
    ASSERT_EQ(themes.count(), 1);
    EXPECT_EQ(themes[0][0].toString(), QStringLiteral("Classic"));
    EXPECT_EQ(box.BorderColor(), BlendColor(0xFF0000, 0, 200));
    EXPECT_EQ(at(box.face(), 40, 0), BlendColor(0xFF0000, 0, 200));

    // A palette of its own is no change of the system's colours.
    QPalette own = box.palette();
    own.setColor(QPalette::Window, Qt::red);
    box.setPalette(own);
    EXPECT_EQ(themes.count(), 1);

    // A display change sets the colours up again, without the event.
    setThemeForTesting(true, QStringLiteral("Metallic"));
    QEvent display(QEvent::ScreenChangeInternal);
    QApplication::sendEvent(&box, &display);
    EXPECT_EQ(themes.count(), 1);
    EXPECT_EQ(box.BorderColor(), 0x00977677);
    EXPECT_EQ(at(box.face(), 40, 0), 0x00977677);
}

} // namespace
