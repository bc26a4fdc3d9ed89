/*
 * Shows a borderless splash window, chooses its picture and passes control on to the main window
 * once. The constructor builds the picture label and both timers but starts nothing; Form_Load
 * starts them, so the four seconds count from loading. The long timer and a mouse click both end
 * in handOver, whose handedOver_ flag lets only the first of them through.
 */
#include "shell/frmSplash.h"

#include "shell/BrandingPictures.h"
#include "shell/MdiMain.h"

#include "common/LoadLogoPicture.h"
#include "platform/dao/dao.h"
#include "platform/forms/Guard.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace palvo {

frmSplash::frmSplash()
{
    setObjectName(QStringLiteral("frmSplash"));
    setMdiChild(false);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(452, 182);   // 450 x 180 inside a one-pixel border
    setStyleSheet(QStringLiteral("frmSplash { background: black; }"));

    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setGeometry(1, 1, 450, 180);
    imgSplash->setScaledContents(true);
    imgSplash->setPixmap(builtInSplashPicture());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(4000);
    connect(Timer1, &QTimer::timeout, this, [this] { guard(this, [this] { Timer1_Timer(); }); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
    connect(Timer2, &QTimer::timeout, this, [this] { guard(this, [this] { Timer2_Timer(); }); });

    // Middle set on middle: for a free area of 1920 x 1040 at the origin, (959, 519) less (225,
    // 90) puts the corner at (734, 429).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::Form_Load()
{
    Timer1->start();
    Timer2->start();
    LoadSplashPicture();
    // Present but invisible until the fade.
    setWindowOpacity(0);
}

void frmSplash::LoadSplashPicture()
{
    const QString folder = sys::ProgramFolder();
    const QString branding = folder + QStringLiteral("/Package.mdb");
    if (sys::FileExists(branding)) {
        auto db = dao::OpenDatabase(branding);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Develop"));
        if (!rs->Eof()) {
            // A null picture keeps the built-in one set by the constructor. The row alone ends the
            // search: 2.jpg is tried only when Package.mdb is absent or its table has no row.
            if (!vb::IsNull(rs->Fields("SplashPicture").Value()))
                LoadPictureFromField(imgSplash, *rs, QStringLiteral("SplashPicture"));
            return;
        }
    }
    const QString picture = folder + QStringLiteral("/2.jpg");
    if (sys::FileExists(picture))
        imgSplash->setPixmap(loadPictureFile(picture));
}

void frmSplash::Timer2_Timer()
{
    // Fully visible within the one tick: 1 to 10, then in steps of 5 to 255.
    fadeSteps_.clear();
    QList<int> alphas;
    for (int a = 1; a <= 10; ++a)
        alphas << a;
    for (int a = 15; a <= 255; a += 5)
        alphas << a;
    for (int a : alphas) {
        setWindowOpacity(a / 255.0);
        fadeSteps_ << a / 255.0;
    }
    // The timer repeats, so without this the pass of 59 steps (10 and then 49) would run again at
    // the next tick.
    Timer2->stop();
}

void frmSplash::Timer1_Timer()
{
    Timer1->stop();
    handOver();
}

void frmSplash::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    guard(this, [this] {
        Timer1->stop();
        Timer2->stop();
        handOver();
    });
}

void frmSplash::handOver()
{
    if (handedOver_)
        return;
    // Set before the main window opens, so that a click or tick handled meanwhile returns at once.
    handedOver_ = true;
    MdiMain* main = MdiMain::showMainWindow();
    main->showOrganisationList();
    Timer1->stop();
    Timer2->stop();
    Unload();
}

} // namespace palvo
