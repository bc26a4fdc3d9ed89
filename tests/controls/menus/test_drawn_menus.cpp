// Preparing, measuring and drawing owner-drawn popups, and their side bars.

#include "controls/button/ButtonColours.h"
#include "controls/menus/DrawnMenus.h"
#include "controls/menus/MenuDrawing.h"
#include "controls/menus/SideBar.h"

#include "support/WindowTest.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>

using namespace palvo::controls;

namespace palvo::test {
namespace {

// Runs owner-drawn popups through preparing, measuring and painting, and checks the side bar and
// drawing helpers on small images. The fixture builds a window with one popup under a fixed
// palette, so that pixels can be compared with known colours. A test adds its items, installs the
// custom menus, calls PreparePopupMenu and then reads the measurements back from the window's menu
// record. Those reads move the record's current selection. The panel values are a vector of 11
// numbers that the measuring, side bar and column code share by index.
QPalette classicMenuPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    p.setColor(QPalette::Button, QColor(0xD4, 0xD0, 0xC8));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(0xD4, 0xD0, 0xC8));
    p.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    return p;
}

class Menus : public ::testing::Test {
protected:
    // The palette is set before the window exists, so that the widgets start out with the colours
    // the tests compare.
    void SetUp() override
    {
        saved_ = QApplication::palette();
        QApplication::setPalette(classicMenuPalette());
        window = std::make_unique<QMainWindow>();
        popup = new DrawnPopupMenu(window.get());
        window->menuBar()->addMenu(popup);
        setMenuItemCaption(popup->menuAction(), QStringLiteral("&Help"), &smallImages());
    }
    // The window goes first, while the test palette is still in force, and takes the popup with
    // it; the popup pointer must not be used after this.
    void TearDown() override
    {
        window.reset();
        QApplication::setPalette(saved_);
    }
    // The shortcut is set on the action instead of being written into the caption after a tab;
    // preparing the popup joins the two in the record.
    QAction* add(const QString& caption, const QString& shortcut = QString())
    {
        auto* a = new QAction(popup);
        popup->addAction(a);
        if (!shortcut.isEmpty())
            a->setShortcut(QKeySequence(shortcut));
        setMenuItemCaption(a, caption, &smallImages());
        return a;
    }
    // The pointer is dereferenced unchecked, so the tests call install() before they read the
    // record.
    DrawnMenuRecord& record() { return *menuRecordOf(window.get()); }
    // Any action of the popup will do, since the panel belongs to the popup. The addresses of the
    // action and the popup serve as the record's ids.
    QVector<long> panel(QAction* any)
    {
        record().SetMenuID(quintptr(any), quintptr(popup), false, false);
        QString text;
        return record().GetPanelInformation(&text);
    }
    // Returns a copy, so selecting another item later does not change a value already fetched.
    MenuItemRecord item(QAction* a)
    {
        EXPECT_TRUE(record().SetMenuID(quintptr(a), quintptr(popup), false, false));
        return record().item();
    }
    void install() { SetCustomMenus(window.get(), &smallImages()); }

    std::unique_ptr<QMainWindow> window;
    DrawnPopupMenu* popup = nullptr;

private:
    QPalette saved_;
};

TEST_F(Menus, PanelOfPictureShortcutSeparatorAndText)
{
    QAction* backup = add(QStringLiteral("{IMG:7}&Backup"), QStringLiteral("Ctrl+B"));
    QAction* line = add(QStringLiteral("-"));
    QAction* plain = add(QStringLiteral("E&xit"));
    install();
    popup->PreparePopupMenu();
    // A bare separator has a fixed height of 5, while items with text get at least 16.
    EXPECT_EQ(item(line).ItemHeight, 5);
    EXPECT_GE(item(backup).ItemHeight, 16);
    EXPECT_GE(item(plain).ItemHeight, 16);
    const QVector<long> P = panel(backup);
    // One item with a picture is enough to give the whole popup a 23 pixel picture column.
    EXPECT_EQ(P[3], 23);
    // ItemWidth packs two numbers: the text width in the low word and the shortcut width in the
    // high word.
    const int widest = std::max(LoWord(long(item(backup).ItemWidth)), LoWord(long(item(plain).ItemWidth)));
    const int shortcut = HiWord(long(item(backup).ItemWidth));
    EXPECT_GT(shortcut, 0);
    EXPECT_EQ(P[2], widest + 12);                              // HotKeyEdge
    // With a widest text of 60 and a shortcut of 40, the shortcut edge is 72, the panel width 60 +
    // 12 + 40 + 23 = 135 and the stored P[0] 151. The size hint below then adds 4 and gives 155.
    EXPECT_EQ(P[0] - 16, widest + 12 + shortcut + 23);         // PanelWidth
    EXPECT_EQ(item(backup).HotKeyPos, 8);   // "&Backup" and the blank before the shortcut
    // The shortcut is stored in its native spelling, which differs between platforms, so the
    // expected text is built the same way.
    EXPECT_EQ(item(backup).Caption, QStringLiteral("&Backup ") + QKeySequence(QStringLiteral("Ctrl+B")).toString(QKeySequence::NativeText));
    EXPECT_EQ(popup->sizeHint().width(), P[0] + 4);
}

TEST_F(Menus, NoPicturesGiveAFivePixelColumn)
{
    QAction* a = add(QStringLiteral("&Open"));
    install();
    popup->PreparePopupMenu();
    EXPECT_EQ(panel(a)[3], 5);
}

TEST_F(Menus, Columns)
{
    struct Case {
        long icon;
        long bar;
        int textLeft;
    };
    // Without a bar the text starts 5 pixels after the picture column: 23 + 5 = 28. A bar adds its
    // width and 3 more: 32 + 3 + 23 + 5 = 63.
    for (const Case& c : {Case{5, 0, 10}, Case{23, 0, 28}, Case{5, 32, 45}, Case{23, 32, 63}}) {
        QVector<long> P(11, 0);
        P[3] = c.icon;
        P[4] = c.bar;
        EXPECT_EQ(menuColumns(P).textLeft, c.textLeft) << c.icon << " " << c.bar;
    }
}

TEST_F(Menus, ReopeningMeasuresOnlyWhatChanged)
{
    QAction* a = add(QStringLiteral("&Open"), QStringLiteral("Ctrl+O"));
    QAction* b = add(QStringLiteral("&Close"));
    install();
    popup->PreparePopupMenu();
    const QVector<long> first = panel(a);
    popup->PreparePopupMenu();
    // Preparing an unchanged popup again must give the same numbers; the extra 16 in the width
    // must not add up from one opening to the next.
    EXPECT_EQ(panel(a), first);
    setMenuItemCaption(b, QStringLiteral("&Close this organisation now"), &smallImages());
    popup->PreparePopupMenu();
    EXPECT_GT(panel(a)[0], first[0]);
    // A caption that loses its shortcut loses its split as well.
    a->setShortcut(QKeySequence());
    popup->PreparePopupMenu();
    EXPECT_EQ(item(a).HotKeyPos, 0);
}

TEST_F(Menus, TitledSeparatorHasNoMinimumHeight)
{
    QAction* t = add(QStringLiteral("-Final Accounts"));
    install();
    popup->PreparePopupMenu();
    EXPECT_EQ(item(t).Caption, QStringLiteral("Final Accounts"));
    EXPECT_EQ(item(t).Status & 2, 2);
    // The height is that of the text in the title font plus 6, without the 16 pixel minimum of
    // ordinary items.
    EXPECT_EQ(item(t).ItemHeight, measureMenuText(QStringLiteral("Final Accounts"), titleFont()).height() + 6);
    EXPECT_EQ(t->text(), QStringLiteral("Final Accounts"));
}

TEST_F(Menus, HelpSideBar)
{
    QAction* bar = add(QStringLiteral("{SIDEBAR:TEXT|CAPTION:Help|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}"));
    // The item that carries the side bar markup is hidden and takes no height, yet its caption is
    // still read.
    bar->setVisible(false);
    QAction* calc = add(QStringLiteral("{IMG:8}&Calculator"), QStringLiteral("F11"));
    add(QStringLiteral("Reset Financial Year"));
    install();
    popup->PreparePopupMenu();
    const QVector<long> P = panel(calc);
    EXPECT_EQ(P[4], 32);
    // Colours keep red in the lowest byte, so 255 is pure red.
    EXPECT_EQ(P[6], 255);
    EXPECT_EQ(P[7], 0xFFFFFF);
    EXPECT_EQ(P[9], 4 + 32);
    EXPECT_NE(P[10], 0);
    // The items begin 3 pixels after the 32 pixel bar.
    EXPECT_EQ(menuColumns(P).barEdge, 35);
    EXPECT_EQ(item(bar).ItemHeight, 0);
    // The width counts the bar once.
    const int widest = std::max(LoWord(long(item(calc).ItemWidth)), 0);
    Q_UNUSED(widest);
    const long withBar = P[0];
    popup->PreparePopupMenu();
    EXPECT_EQ(panel(calc)[0], withBar);

    popup->resize(popup->sizeHint());
    // The panel starts 2 pixels inside the face on both axes, hence the 2 + in the coordinates
    // below.
    const QImage face = popup->drawnFace();
    // The bar: red at the top, darker toward the bottom, items from 35.
    EXPECT_EQ(qRed(face.pixel(2 + 1, 2 + 1)), 255);
    EXPECT_LT(qRed(face.pixel(2 + 1, 2 + int(P[1]) - 3)), 255);
    // Column 33 lies between the bar's end at 32 and the items' edge at 35, so it shows the plain
    // menu colour.
    EXPECT_EQ(face.pixel(2 + 33, 2 + 1), QColor(0xD4, 0xD0, 0xC8).rgb());

    // Hiding an item changes the height and builds the bar again.
    calc->setVisible(false);
    popup->PreparePopupMenu();
    EXPECT_LT(panel(bar)[1], P[1]);
    EXPECT_EQ(panel(bar)[4], 32);
}

TEST(SideBar, Options)
{
    struct Case {
        const char* caption;
        long width;
        long back;
        long fore;
    };
    // The back colour used when BCOLOR is missing, NONE or BACK.
    const long menu = TranslateColour(kColourMenu);
    // Option names may be in lower case, as fsize shows, but the word TEXT may not. A negative
    // FCOLOR falls back to black.
    const Case cases[] = {
        {"{SIDEBAR:TEXT|CAPTION:A|BCOLOR:NONE}", 32, menu, 0},
        {"{SIDEBAR:TEXT|CAPTION:A|BCOLOR:BACK}", 32, menu, 0},
        {"{SIDEBAR:TEXT|CAPTION:A}", 32, menu, 0},
        {"{SIDEBAR:TEXT|CAPTION:A|FCOLOR:-5|BCOLOR:255}", 32, 255, 0},
        {"{SIDEBAR:TEXT|CAPTION:A|WIDTH:40|fsize:30}", 40, menu, 0},
        {"{SIDEBAR:text|CAPTION:A}", 0, 0, 0},            // a control name: none such
        {"{SIDEBAR:TEXT|CAPTION:A|WIDTH:0}", 0, 0, 0},    // no room: no side bar
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, because BuildMenuSideBar replaces the markup with the bare
        // caption.
        QString caption = QString::fromLatin1(c.caption);
        QVector<long> P(11, 0);
        // Starting from 100 shows that the bar's width is added to the panel's: 132 for the
        // default bar, 140 for WIDTH:40, and still 100 when no bar is made.
        P[0] = 100;
        P[1] = 300;
        BuildMenuSideBar(caption, P);
        EXPECT_EQ(P[4], c.width) << c.caption;
        EXPECT_EQ(P[0], 100 + c.width) << c.caption;
        if (c.width) {
            EXPECT_EQ(P[6], c.back) << c.caption;
            EXPECT_EQ(P[7], c.fore) << c.caption;
            EXPECT_EQ(caption, QStringLiteral("A")) << c.caption;
        }
    }
    // Too long for the popup at any size from 4 points: no side bar.
    QString longCaption = QStringLiteral("{SIDEBAR:TEXT|CAPTION:") + QString(200, QLatin1Char('W')) + QLatin1Char('}');
    QVector<long> P(11, 0);
    // The caption has to fit into the popup's height, here 50 pixels for 200 wide letters.
    P[1] = 50;
    BuildMenuSideBar(longCaption, P);
    EXPECT_EQ(P[4], 0);
}

TEST(SideBar, GradientRows)
{
    QImage img(32, 100, QImage::Format_RGB32);
    Surface s(img);
    DrawSideBarGradient(s, 255, {0, 0, 32, 100});
    auto red = [&](int y) { return qRed(img.pixel(5, y)); };
    // The sampled rows fit three bands: level to row 24, then one step darker per row, from 254 at
    // row 25 to 206 at row 73, then two steps per row, from 204 at row 74 to 156 at row 98.
    EXPECT_EQ(red(0), 255);
    EXPECT_EQ(red(24), 255);
    EXPECT_EQ(red(25), 254);
    EXPECT_EQ(red(73), 206);
    EXPECT_EQ(red(74), 204);
    EXPECT_EQ(red(98), 156);
    // The last row does not continue the gradient but takes the button face colour.
    EXPECT_EQ(img.pixel(5, 99), rgbOf(kColourBtnFace));
}

TEST(MenuDrawing, CheckMarkAndEdges)
{
    QApplication::setPalette(classicMenuPalette());
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(0xFFFFFFFF);
    Surface s(img);
    DrawCheckMark(s, 0, 0, 0);
    // The tick's pixels relative to the origin passed in, here 0, 0.
    const QList<QPoint> tick = {{7, 10}, {8, 10}, {8, 11}, {9, 11}, {9, 12}, {10, 12}, {10, 11}, {10, 10},
                                {11, 10}, {11, 9}, {11, 8}, {12, 8}, {12, 7}, {13, 7}};
    // Counting every black pixel catches strays that a check of the expected points alone would
    // miss.
    int black = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (img.pixel(x, y) == 0xFF000000)
                ++black;
    for (const QPoint& p : tick)
        EXPECT_EQ(img.pixel(p), 0xFF000000u) << p.x() << "," << p.y();
    EXPECT_EQ(black, int(tick.size()));
    EXPECT_NE(img.pixel(13, 6), 0xFF000000u);   // the end point is not painted

    // Green occurs in none of the expected edge colours, so a pixel left unpainted fails the
    // checks.
    img.fill(0xFF00FF00);
    // A raised box: light on the left and top, shadow on the right and bottom. The vertical edges
    // lie 2 pixels inside the given box, at 2 and 8, the horizontal ones on it, at 0 and 10.
    DrawEdgeBox(s, 0, 0, 10, 10, true, false);
    EXPECT_EQ(img.pixel(2, 5), rgbOf(kColourBtnHighlight));
    EXPECT_EQ(img.pixel(5, 0), rgbOf(kColourBtnHighlight));
    EXPECT_EQ(img.pixel(8, 5), rgbOf(kColourBtnShadow));
    EXPECT_EQ(img.pixel(5, 10), rgbOf(kColourBtnShadow));
    // The last flag turns the box into a sunken one, with the shadow on the left.
    DrawEdgeBox(s, 0, 0, 10, 10, true, true);
    EXPECT_EQ(img.pixel(2, 5), rgbOf(kColourBtnShadow));
    // With both flags false the edges are painted in the menu colour, which wipes out an earlier
    // box.
    DrawEdgeBox(s, 0, 0, 10, 10, false, false);
    EXPECT_EQ(img.pixel(2, 5), rgbOf(kColourMenu));
    EXPECT_EQ(img.pixel(8, 5), rgbOf(kColourMenu));
}

TEST(MenuDrawing, CentredTextAndTitleFont)
{
    QImage img(220, 20, QImage::Format_RGB32);
    Surface s(img);
    const QFont f = menuFont();
    const QString text = QStringLiteral("Centred");
    const int w = measureMenuText(text, f).width();
    Box r{0, 0, 200, 20};
    DrawMenuText(s, 0, 3, r, text, QString(), 0, 0, true, 35, f);
    // The box passed in is narrowed to the text. The text is centred in the space right of 35, not
    // in the whole box: for a width of 45 it starts at 35 + (200 - 35 - 45) / 2 = 95 and ends at
    // 140.
    EXPECT_EQ(r.left, 35 + (200 - 35 - w) / 2);
    EXPECT_EQ(r.right, r.left + w);
    EXPECT_EQ(titleFont().pixelSize(), 10);   // 7.5 points at 96 pixels per inch
}

TEST(MenuDrawing, DisabledPictureIsEmbossed)
{
    QApplication::setPalette(classicMenuPalette());
    QImage pic(16, 16, QImage::Format_RGB32);
    // Magenta is the background that should drop out, and the single black pixel is the whole
    // picture.
    pic.fill(qRgb(255, 0, 255));
    pic.setPixel(5, 5, qRgb(0, 0, 0));
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(0xFF00FF00);
    Surface s(img);
    DrawMenuIcon(s, QPixmap::fromImage(pic), false, 0, 0, 16, 16, true, 0);
    EXPECT_EQ(img.pixel(6, 6), rgbOf(kColourBtnHighlight));   // light one pixel down and right
    EXPECT_EQ(img.pixel(5, 5), rgbOf(kColourBtnShadow));      // shadow at its place
    EXPECT_EQ(img.pixel(1, 1), 0xFF00FF00u);                   // the transparent part shows through
    img.fill(0xFF00FF00);
    // Enabled and with option 2, the value "|N" parses to, the background is copied along with the
    // picture.
    DrawMenuIcon(s, QPixmap::fromImage(pic), false, 0, 0, 16, 16, false, 2);   // as it is
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 0, 255));
}

TEST_F(Menus, OpenMenuScreenshot)
{
    add(QStringLiteral("{SIDEBAR:TEXT|CAPTION:Company|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}"))->setVisible(false);
    add(QStringLiteral("&New"), QStringLiteral("Ctrl+N"));
    add(QStringLiteral("{IMG:7}&Backup"));
    add(QStringLiteral("{IMG:25}&Restore"));
    add(QStringLiteral("-Final Accounts"));
    QAction* off = add(QStringLiteral("{IMG:17}Map Database Path"));
    off->setEnabled(false);
    QAction* on = add(QStringLiteral("Lock Display"));
    on->setCheckable(true);
    on->setChecked(true);
    add(QStringLiteral("-"));
    add(QStringLiteral("{IMG:44}E&xit"));
    install();
    window->show();
    popup->popup(QPoint(10, 10));
    settle();
    // Index 2 is Backup, because the hidden side bar item still counts as index 0.
    popup->setActiveAction(popup->actions()[2]);
    settle();
    // Only the making of the picture is checked here; its content is not compared with anything.
    EXPECT_FALSE(grabToPng(popup, QStringLiteral("menu-company")).isEmpty());
    popup->hide();
}

} // namespace
} // namespace palvo::test
