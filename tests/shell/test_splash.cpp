// Start-up: the splash fades in and hands over to the main window and the
// organisation list; the branding pictures of the program folder.

#include "ShellFixture.h"

#include "shell/frmSplash.h"

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QTimer>

namespace palvo::test::shell {
namespace {

class Splash : public ShellTest {
protected:
    void TearDown() override
    {
        if (MdiMain* m = MdiMain::instance())
            main = m;   // made by the hand-over
        ShellTest::TearDown();
    }

    QPointer<frmSplash> showSplash()
    {
        auto* s = new frmSplash;
        s->Show();
        settle();
        return s;
    }

    void picture(const QString& file, const QColor& colour, QSize size = QSize(30, 12))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(programFolder.file(file), "JPG"));
    }

    // A branding database: no Develop table, an empty one, or one row.
    void branding(const QString& kind)
    {
        auto db = dao::CreateDatabase(programFolder.file("Package.mdb"));
        if (kind == "no table")
            return;
        db->Execute("Create Table Develop (SplashPicture LongBinary, MainPicture LongBinary, LogoPicture LongBinary)");
        if (kind == "null row")
            db->Execute("Insert Into Develop (LogoPicture) Values (Null)");
    }
};

TEST_F(Splash, FadesInAtItsFirstTickAndHandsOverAfterFourSeconds)
{
    QPointer<frmSplash> splash = showSplash();
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->Timer1->interval(), 4000);
    EXPECT_EQ(splash->Timer2->interval(), 10);
    EXPECT_TRUE(splash->Timer1->isActive());
    EXPECT_EQ(splash->imgSplash->pixmap().size(), QSize(450, 180));   // the built-in picture
    EXPECT_EQ(splash->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !splash->Timer2->isActive(); }, 2000));
    const QList<double> steps = splash->fadeSteps();
    ASSERT_EQ(steps.size(), 59);
    EXPECT_DOUBLE_EQ(steps.front(), 1 / 255.0);
    EXPECT_DOUBLE_EQ(steps[10], 15 / 255.0);
    EXPECT_DOUBLE_EQ(steps.back(), 1.0);
    EXPECT_DOUBLE_EQ(splash->windowOpacity(), 1.0);
    EXPECT_FALSE(MdiMain::instance());

    splash->Timer1->setInterval(30);   // rather than wait the four seconds out
    ASSERT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 3000));
    ASSERT_TRUE(MdiMain::instance());
    EXPECT_TRUE(MdiMain::instance()->isVisible());
    EXPECT_EQ(windows("frmCompanyMaster").size(), 1);
    EXPECT_EQ(MdiMain::instance()->activeForm(), windows("frmCompanyMaster")[0]);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Splash, AClickHandsOverAtOnceWithoutTheFade)
{
    QPointer<frmSplash> splash = showSplash();
    // The fade runs on a 10 ms tick: on a busy machine it may already be done.
    if (splash->Timer2->isActive()) {
        EXPECT_DOUBLE_EQ(splash->windowOpacity(), 0.0);
    }
    QTest::mouseClick(splash->imgSplash, Qt::LeftButton);
    settle();
    EXPECT_TRUE(splash.isNull());
    ASSERT_TRUE(MdiMain::instance());
    EXPECT_EQ(windows("frmCompanyMaster").size(), 1);
}

TEST_F(Splash, PicturesComeFromTheBrandingDatabaseOrThePictureFiles)
{
    struct Case {
        const char* what;
        QString brandingKind;   // "" no database
        bool files;
        bool splashFromFile, mainFromFile;
    };
    const QList<Case> cases = {
        {"nothing in the folder", "", false, false, false},
        {"picture files only", "", true, true, true},
        {"empty Develop table", "empty", true, true, true},
        {"Null pictures keep the built-in ones", "null row", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(programFolder.file("Package.mdb"));
        QFile::remove(programFolder.file("1.jpg"));
        QFile::remove(programFolder.file("2.jpg"));
        if (!c.brandingKind.isEmpty())
            branding(c.brandingKind);
        if (c.files) {
            picture("2.jpg", Qt::red);
            picture("1.jpg", Qt::green, QSize(40, 20));
        }
        QPointer<frmSplash> splash = showSplash();
        EXPECT_EQ(splash->imgSplash->pixmap().width() == 30, c.splashFromFile);
        splash->Timer1->stop();
        splash->Unload();
        openMain();
        EXPECT_EQ(main->backgroundPicture().width() == 40, c.mainFromFile);
        closeMain();
        settle();
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Splash, ABrokenBrandingDatabaseIsReportedAndTheWindowsStillOpen)
{
    branding("no table");
    boxes.answer(vb::vbOK);   // the splash: its load ends in the error box
    QPointer<frmSplash> splash = showSplash();
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Info No. : 3078")));
    EXPECT_DOUBLE_EQ(splash->windowOpacity(), 1.0);   // shown at once
    splash->Timer1->stop();
    splash->Unload();

    boxes.answer(vb::vbOK);   // the main window: its own "Error " box, then the load goes on
    openMain();
    EXPECT_TRUE(boxes.last().text.startsWith(QLatin1String("Error ")));
    EXPECT_EQ(main->backgroundPicture().size(), QSize(1380, 700));
    EXPECT_FALSE(main->menuEnabled("mnuAdministration"));

    // A picture file that cannot be read keeps the built-in background and
    // the menus still reach their start state.
    closeMain();
    QFile::remove(programFolder.file("Package.mdb"));
    QFile bad(programFolder.file("1.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    boxes.answer(vb::vbOK);
    openMain();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Info No. : 481"));
    EXPECT_FALSE(main->menuEnabled("mnuAdministration"));
    EXPECT_EQ(windows("frmCompanyMaster").size(), 1);
}

} // namespace
} // namespace palvo::test::shell
