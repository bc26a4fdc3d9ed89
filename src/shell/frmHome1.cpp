/*
 * Builds a home window from a table of ten icons and makes the one last hovered blink. A mouse
 * move over an icon records its code and starts Timer1; each tick then swaps that icon's visible
 * picture between the lit and plain copies kept on labels in the hidden Frame1. A move over bare
 * background, or a click on the logo, calls Reset, which shows the plain pictures again and stops
 * the timer. hoverCode_ ties these together: 0 for no icon, otherwise the icon's place in the
 * table plus one.
 */
#include "shell/frmHome1.h"

#include "common/LoadLogoPicture.h"
#include "common/MainWindow.h"
#include "common/ShowError.h"
#include "platform/forms/Guard.h"
#include "platform/forms/Units.h"
#include "shell/MdiMain.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace palvo {

namespace {

struct IconDesign {
    const char* name;
    const char* caption;
    const char* mark;   // the letters drawn on the picture
    // Written without alpha bits: QColor built from a QRgb ignores alpha, so the tile is still
    // opaque.
    QRgb colour;
    double widthTwips;
    double heightTwips;
};

// The order matters: a row's index gives both its hover code (index + 1) and its place in the
// grid.
const IconDesign kIcons[10] = {
    {"imgStudent", "Admission", "Ad", 0x2e7d32, 1500, 1500},
    {"imgFeesPlan", "Examination", "Ex", 0x6a1b9a, 1500, 1500},
    {"imgFeesReceipt", "Fee Receipt", "Fr", 0x1565c0, 1500, 1500},
    {"imgRoute", "Transport", "Tr", 0xef6c00, 1200, 1395},
    {"imgLibrary", "Library", "Li", 0x4e342e, 1500, 1500},
    {"imgSummary", "Summary", "Su", 0x00838f, 1500, 1500},
    {"imgDuesList", "Dues List", "Du", 0xc62828, 1500, 1500},
    {"imgFeesDayBook", "Fees Day Book", "Db", 0x283593, 1500, 1500},
    {"imgDemandRegister", "Demand Register", "Dr", 0x558b2f, 1500, 1500},
    {"imgFeesCard", "Fees Card", "Fc", 0xad1457, 1500, 1500},
};

// An icon's picture: its mark on a tile, brighter and ringed when lit.
QPixmap iconPicture(const IconDesign& d, bool lit)
{
    const QSize size(forms::twipsToPixels(d.widthTwips), forms::twipsToPixels(d.heightTwips));
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor base(d.colour);
    if (lit)
        base = base.lighter(135);
    // The 4 pixel margin keeps the lit ring inside the picture, as a pen 4 wide reaches 2 pixels
    // beyond the tile's edge.
    const QRectF tile = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(4, 4, -4, -4);
    p.setPen(lit ? QPen(QColor(0xff, 0xd5, 0x4f), 4) : QPen(base.darker(130), 1));
    p.setBrush(base);
    p.drawRoundedRect(tile, 14, 14);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(tile.height() * 0.38));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(tile, Qt::AlignCenter, QString::fromLatin1(d.mark));
    return pm;
}

QPixmap decorationPicture(int i)
{
    QPixmap pm(120, 8);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 120, 0);
    // The four bars get the hues 0, 50, 100 and 150.
    g.setColorAt(0, QColor::fromHsv((i * 50) % 360, 120, 200));
    g.setColorAt(1, Qt::white);
    p.fillRect(pm.rect(), g);
    return pm;
}

} // namespace

frmHome1::frmHome1()
{
    setCaption(QString());
    createHeader(QString());
    // Without tracking, moves over the background arrive only while a button is held, and leaving
    // an icon would not end its blinking.
    setMouseTracking(true);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(lblHeader);
    cmdClose = new QPushButton(QStringLiteral("&Close"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    frameLayout->addWidget(cmdClose);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick lights the icon and the next dims it, so a full blink takes 1000 ms.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { forms::guard(this, [this] { Timer1_Timer(); }); });

    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(forms::twipsToPixels(3000), forms::twipsToPixels(2200));

    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 10; ++i) {
        const IconDesign& d = kIcons[i];
        Icon& icon = icons_[size_t(i)];
        icon.code = i + 1;
        const QString name = QString::fromLatin1(d.name);
        icon.highlight = new QLabel(Frame1);
        icon.highlight->setObjectName(name + u'1');
        icon.highlight->setPixmap(iconPicture(d, true));
        icon.normal = new QLabel(Frame1);
        icon.normal->setObjectName(name + u'2');
        icon.normal->setPixmap(iconPicture(d, false));
        frameLayout->addWidget(icon.highlight);
        frameLayout->addWidget(icon.normal);

        icon.image = new QLabel;
        icon.image->setObjectName(name);
        icon.image->setAlignment(Qt::AlignCenter);
        icon.image->setPixmap(icon.normal->pixmap());
        icon.caption = new QLabel(QString::fromLatin1(d.caption));
        icon.caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont f = icon.caption->font();
        f.setBold(true);
        icon.caption->setFont(f);

        // Five icons above the logo and five below it, captions beneath.
        const int row = i < 5 ? 0 : 3;
        // Each icon takes two rows, picture then caption: index 7 goes to row 3, column 2, with
        // its caption in row 4.
        const int column = i % 5;
        grid->addWidget(icon.image, row, column, Qt::AlignCenter);
        grid->addWidget(icon.caption, row + 1, column);

        const int code = icon.code;
        hooks(icon.image).MouseMove = [this, code](int, int, double, double) {
            hoverCode_ = code;
            // A running timer is left alone, since restarting it on every move would put off the
            // tick for as long as the mouse keeps moving.
            if (!Timer1->isActive())
                Timer1->start();
        };
    }
    grid->addWidget(Image1, 2, 1, 1, 3, Qt::AlignCenter);
    // Two decoration bars on each side of the logo.
    QVBoxLayout* sides[2] = {new QVBoxLayout, new QVBoxLayout};
    for (int i = 0; i < 4; ++i) {
        auto* image = new QLabel;
        image->setObjectName(QStringLiteral("Image%1").arg(i + 3));
        image->setPixmap(decorationPicture(i));
        decoration[size_t(i)] = image;
        // Integer division puts bars 0 and 1 on the left and bars 2 and 3 on the right.
        sides[i / 2]->addWidget(image, 0, Qt::AlignCenter);
    }
    grid->addLayout(sides[0], 2, 0);
    grid->addLayout(sides[1], 2, 4);
    Frame1->hide();
    hooks(Image1).Click = [this] { Reset(); };
    resize(forms::twipsToPixels(12000), forms::twipsToPixels(8400));
}

void frmHome1::showError(long number, const QString& description) { ShowError(double(number), description); }

void frmHome1::Form_Load()
{
    Move(0, 12);
    LoadLogoPicture(Image1);
    Timer1->stop();
    lblHeader->setText(MdiMain::exeName());
}

void frmHome1::Form_Activate() { RegMDIChild(this); }

// Only the window's bare background resets: the images and labels on it
// take their own mouse moves.
void frmHome1::mouseMoveEvent(QMouseEvent* event)
{
    if (!childAt(event->position().toPoint()))
        forms::guard(this, [this] { Reset(); });
    forms::Form::mouseMoveEvent(event);
}

void frmHome1::Timer1_Timer()
{
    // The range check keeps code 0 from indexing before the array; code 3 gives icons_[2]. With no
    // icon hovered the phase still flips, but no picture changes.
    Icon* hovered = hoverCode_ >= 1 && hoverCode_ <= 10 ? &icons_[size_t(hoverCode_ - 1)] : nullptr;
    if (blinkPhase_ == 1) {
        if (hovered)
            hovered->image->setPixmap(hovered->normal->pixmap());
        blinkPhase_ = 0;
    } else {
        if (hovered)
            hovered->image->setPixmap(hovered->highlight->pixmap());
        blinkPhase_ = 1;
    }
}

void frmHome1::Reset()
{
    // All ten are restored, not just the hovered one, because a tick touches only the current icon
    // and one hovered earlier may still be lit.
    for (Icon& icon : icons_)
        icon.image->setPixmap(icon.normal->pixmap());
    hoverCode_ = 0;
    Timer1->stop();
}

} // namespace palvo
