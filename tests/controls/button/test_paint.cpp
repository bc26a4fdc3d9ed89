// The faces the painters draw, text left out.

#include "ButtonFixture.h"

#include "controls/button/ButtonColours.h"
#include "controls/button/Surface.h"

#include "support/DrawnCaption.h"
#include "support/WindowTest.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyle>

#include <functional>

using palvo::controls::Box;
using palvo::controls::DrawnButton;

namespace palvo::test {
namespace {

class ButtonPaint : public ButtonTest {};

// A 16-pixel picture above the caption, as the picture close buttons have.
void makePictureButtonWithCaption(DrawnButton* b, const QString& caption)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    controls::makePictureButton(b, QIcon(QPixmap::fromImage(picture)));
    b->setCaption(caption);
}

long px(const DrawnButton* b, int x, int y) { return controls::vbOf(b->face().pixel(x, y)); }

// Every pixel of the outer ring of the face.
QList<long> ring(const DrawnButton* b, int inset)
{
    QList<long> out;
    const int W = b->width(), H = b->height();
    for (int x = inset; x < W - inset; ++x)
        out << px(b, x, inset) << px(b, x, H - 1 - inset);
    for (int y = inset; y < H - inset; ++y)
        out << px(b, inset, y) << px(b, W - 1 - inset, y);
    return out;
}

TEST_F(ButtonPaint, StyleFiveAtRestHasNoFrameHoveredRaisedPressedSunken)
{
    DrawnButton* b = make(QString());
    b->setButtonStyle(5);
    b->setBackColor(0xF3F3ED);
    showActive(host.get());
    for (long c : ring(b, 0))
        ASSERT_EQ(c, 0xF3F3ED);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(b, &enter);
    ASSERT_TRUE(b->isHovering());
    EXPECT_EQ(px(b, 0, 0), 0xFFFFFF);
    EXPECT_EQ(px(b, 60, 0), 0xFFFFFF);
    EXPECT_EQ(px(b, 0, 15), 0xFFFFFF);
    EXPECT_EQ(px(b, 60, 29), 0x808080);
    EXPECT_EQ(px(b, 119, 15), 0x808080);
    EXPECT_EQ(px(b, 60, 1), 0xF3F3ED);   // one pixel only

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    EXPECT_EQ(px(b, 60, 0), 0x808080);
    EXPECT_EQ(px(b, 0, 15), 0x808080);
    EXPECT_EQ(px(b, 60, 29), 0xFFFFFF);
    EXPECT_EQ(px(b, 119, 15), 0xFFFFFF);
}

void press(DrawnButton* b)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &e);
}

TEST_F(ButtonPaint, StyleRingsAndCorners)
{
    struct Case {
        const char* name;
        int style;
        QList<QPair<QPoint, long>> pixels;
    };
    // A 120 x 30 button with the classic face colour, at rest.
    const long face = 0xC8D0D4;
    const Case cases[] = {
        {"classic", 0, {{{0, 0}, 0xFFFFFF}, {{119, 29}, 0x000000}, {{1, 1}, 0xE9E9E9}, {{118, 28}, 0x808080}, {{2, 2}, face}}},
        {"framed", 1, {{{0, 5}, 0x000000}, {{1, 5}, 0xFFFFFF}, {{2, 5}, 0xFFFFFF}, {{117, 5}, 0x808080}, {{118, 5}, 0x808080}}},
        {"thin", 4, {{{0, 5}, 0xFFFFFF}, {{60, 29}, 0x808080}, {{1, 5}, face}}},
        {"soft grey", 3, {{{0, 5}, 0x666666}, {{1, 5}, 0xFFFFFF}, {{119, 5}, 0xFFFFFF}, {{118, 5}, 0x666666}, {{2, 5}, face}}},
        {"flat bevel", 6, {{{0, 5}, 0xE7E7E7}, {{1, 5}, 0xE7E7E7}, {{119, 5}, 0x808080}, {{2, 5}, face}}},
        {"themed", 2, {{{0, 5}, 0x733C00}, {{1, 1}, 0x733C00}, {{118, 28}, 0x733C00}, {{60, 0}, 0x733C00}}},
        {"rounded black", 7, {{{0, 5}, 0x000000}, {{1, 1}, 0x000000}, {{118, 1}, 0x000000}, {{2, 5}, 0xFFFFFF}}},
    };
    for (const Case& c : cases) {
        DrawnButton* b = make(QString());
        b->setButtonStyle(c.style);
        b->setBackColor(face);
        b->Refresh();
        for (const auto& [p, colour] : c.pixels)
            EXPECT_EQ(px(b, p.x(), p.y()), colour) << c.name << " at " << p.x() << "," << p.y() << std::hex << " got " << px(b, p.x(), p.y());
        delete b;
    }
}

TEST_F(ButtonPaint, StyleSevenPressedIsGreyAndSunken)
{
    DrawnButton* b = make(QString());
    b->setButtonStyle(7);
    b->setBackColor(0x808080);
    showActive(host.get());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(b, &enter);
    press(b);
    EXPECT_EQ(px(b, 60, 15), 0x707070);
    EXPECT_EQ(px(b, 60, 2), controls::ShadeColour(0x808080, -32));   // inner top from grey
}

TEST_F(ButtonPaint, CheckedOptionInStyleFiveIsSunkenAtRest)
{
    DrawnButton* b = make(QString());
    b->setButtonStyle(5);
    b->setMode(2);
    b->setValue(true);
    EXPECT_EQ(px(b, 60, 0), 0x808080);
    EXPECT_EQ(px(b, 60, 29), 0xFFFFFF);
    EXPECT_EQ(px(b, 60, 15), 0xDFDFDF);   // the checked face
}

TEST_F(ButtonPaint, FocusRectangleDottedOrSolid)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    b->setButtonStyle(5);
    b->setBackColor(0xFFFFFF);
    showActive(host.get());
    b->setFocus();
    settle();
    ASSERT_TRUE(b->hasDefaultLook());
    // Dotted: every other pixel of the rectangle (4, 4)-(116, 26) inverted.
    EXPECT_EQ(px(b, 4, 4), 0x000000);
    EXPECT_EQ(px(b, 5, 4), 0xFFFFFF);
    EXPECT_EQ(px(b, 6, 4), 0x000000);
    b->setMode(2);
    b->setValue(true);
    // A checked option: the same rectangle solid black.
    EXPECT_EQ(px(b, 5, 4), 0x000000);
    EXPECT_EQ(px(b, 6, 4), 0x000000);
    EXPECT_EQ(px(b, 4, 15), 0x000000);
}

TEST_F(ButtonPaint, DisabledPictureIsGreyed)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));   // the corner colour: transparent
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            picture.setPixel(x, y, x < 8 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    DrawnButton* b = make(QString());
    b->setButtonStyle(5);
    b->setBackColor(0x00FF00);
    b->setPicture(QPixmap::fromImage(picture));
    const controls::Box r = b->pictureRect();
    EXPECT_EQ(px(b, r.left + 5, r.top + 5), 0x000000);
    EXPECT_EQ(px(b, r.left + 9, r.top + 5), 0xFFFFFF);
    EXPECT_EQ(px(b, r.left + 1, r.top + 1), 0x00FF00);
    b->setEnabled(false);
    EXPECT_EQ(px(b, r.left + 5, r.top + 5), 0x808080);   // black parts grey
    EXPECT_EQ(px(b, r.left + 9, r.top + 5), 0x00FF00);   // white parts the face
    EXPECT_EQ(px(b, r.left + 1, r.top + 1), 0x00FF00);
}

TEST_F(ButtonPaint, ZeroSizeButtonPaintsNothing)
{
    DrawnButton* b = make(QStringLiteral("Go"));
    b->setButtonStyle(2);
    b->setGradientMode(3);
    b->resize(0, 0);
    b->Refresh();
    EXPECT_TRUE(b->face().isNull() || b->face().size().isEmpty());
}

TEST_F(ButtonPaint, TheCaptionPaintedIsTheTextHoweverItIsWritten)
{
    showActive(host.get());
    DrawnButton* wanted = make(QStringLiteral("&Update"), nullptr, 10, 50);
    DrawnButton* old = make(QStringLiteral("&Save"), nullptr, 10, 90);
    const QImage updateFace = wanted->grab().toImage();
    ASSERT_NE(updateFace, old->grab().toImage());
    struct Case {
        const char* name;
        std::function<void(DrawnButton*)> write;
    } cases[] = {
        {"setCaption", [](DrawnButton* b) { b->setCaption(QStringLiteral("&Update")); }},
        {"setText", [](DrawnButton* b) { b->setText(QStringLiteral("&Update")); }},
        {"the push button's setText", [](DrawnButton* b) { static_cast<QAbstractButton*>(b)->setText(QStringLiteral("&Update")); }},
    };
    for (const Case& c : cases) {
        DrawnButton* b = make(QStringLiteral("&Save"));
        settle();
        c.write(b);
        // What reaches the screen, and what the painter was given.
        EXPECT_EQ(b->grab().toImage(), updateFace) << c.name;
        EXPECT_EQ(b->drawnCaption().text, QStringLiteral("&Update")) << c.name;
        EXPECT_EQ(b->Caption(), QStringLiteral("&Update")) << c.name;
        EXPECT_EQ(b->shortcut(), QKeySequence(QStringLiteral("Alt+U"))) << c.name;
        delete b;
    }
}

TEST_F(ButtonPaint, ACaptionTheFaceCannotHoldIsDrawnSmallerOrOnTwoLinesNotCut)
{
    const struct {
        const char* caption;
        int width, height;
        int style, mode, captionStyle;
        bool topPicture;
    } cases[] = {
        {"Opening &Trial", 60, 25, 7, 2, 0, false},
        {"Opening &Trial", 70, 40, 7, 2, 2, false},
        {"Create &New Organisation", 100, 25, 5, 0, 2, false},
        {"Interestcalculation", 90, 30, 5, 0, 0, false},
        {"&Close", 75, 40, 5, 0, 0, true},
    };
    showActive(host.get());
    for (const auto& c : cases) {
        DrawnButton* b = make(QString::fromLatin1(c.caption));
        b->setButtonStyle(c.style);
        b->setMode(c.mode);
        b->setCaptionStyle(c.captionStyle);
        if (c.topPicture)
            makePictureButtonWithCaption(b, QString::fromLatin1(c.caption));
        b->resize(c.width, c.height);
        b->show();
        const QString fault = drawnCaptionFault(*b);
        EXPECT_TRUE(fault.isEmpty()) << c.caption << " on " << c.width << "x" << c.height << ": " << fault.toStdString();
        EXPECT_LT(QFontInfo(b->drawnCaption().font).pixelSize(), QFontInfo(b->font()).pixelSize()) << c.caption;
        delete b;
    }
    // A caption with room keeps the button's own font.
    DrawnButton* ok = make(QStringLiteral("&OK"));
    EXPECT_EQ(QFontInfo(ok->drawnCaption().font).pixelSize(), QFontInfo(ok->font()).pixelSize());
    EXPECT_TRUE(drawnCaptionFault(*ok).isEmpty());
}

// An access key inside a line can make the painter's line a little wider
// than the measured one: at no width may that wrap a word out of the face.
TEST_F(ButtonPaint, AtAnyWidthTheCaptionPaintedStandsWhole)
{
    showActive(host.get());
    DrawnButton* b = make(QString());
    b->show();
    QStringList faults;
    int checked = 0;
    for (const char* caption : {"Opening &Trial", "Save as &Text...", "Create &New Organisation", "Pa&yble"})
        for (int height : {25, 40}) {
            b->setCaption(QString::fromLatin1(caption));
            for (int width = 40; width <= 200; ++width) {
                b->resize(width, height);
                // Too narrow for the smallest size: nothing can hold it.
                if (QFontInfo(b->drawnCaption().font).pixelSize() <= 7)
                    continue;
                ++checked;
                if (const QString fault = drawnCaptionFault(*b); !fault.isEmpty())
                    faults << QStringLiteral("%1x%2: ").arg(width).arg(height) + fault;
            }
        }
    EXPECT_GT(checked, 1000);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " cut:\n" << faults.mid(0, 10).join(u'\n').toStdString();
}

TEST_F(ButtonPaint, APictureButtonGivenACaptionInALayoutGrowsToShowItWhole)
{
    auto* row = new QHBoxLayout(host.get());
    auto* b = new DrawnButton(host.get());
    b->setButtonStyle(5);
    controls::makePictureButton(b, host->style()->standardIcon(QStyle::SP_DialogCloseButton));
    row->addWidget(b);
    row->addStretch(1);
    showActive(host.get());
    b->setCaption(QStringLiteral("&Close"));
    settle();
    EXPECT_TRUE(drawnCaptionFault(*b).isEmpty()) << drawnCaptionFault(*b).toStdString();
    EXPECT_EQ(QFontInfo(b->drawnCaption().font).pixelSize(), QFontInfo(b->font()).pixelSize());
}

} // namespace
} // namespace palvo::test
