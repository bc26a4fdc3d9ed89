/*
 * Paints the built-in pictures in code and loads picture files from disk. The three built-in
 * functions each paint a background into a new pixmap and have drawMark put the same emblem over
 * it, scaled to the box they pass. Nothing is kept between calls, and QPixmap needs the
 * QGuiApplication to exist before they are called.
 */
#include "shell/BrandingPictures.h"

#include "platform/vb/Error.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace palvo {

namespace {

constexpr long InvalidPicture = 481;

void drawMark(QPainter& p, const QRectF& box, const QColor& colour)
{
    // A simple cross over an open book.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Coordinates are fractions of the box, so one shape serves each size: in the splash picture's
    // box of 90 x 100 at (30, 40) the upright is 10.8 wide, centred on x = 75, and runs from y =
    // 40 to 102.
    const double w = box.width(), h = box.height();
    p.drawRect(QRectF(box.left() + w * 0.44, box.top(), w * 0.12, h * 0.62));
    p.drawRect(QRectF(box.left() + w * 0.28, box.top() + h * 0.16, w * 0.44, h * 0.11));
    QPainterPath book;
    // The outline runs along the top edge to the right, down, and back along the bottom, so it
    // fills as one shape.
    book.moveTo(box.left(), box.top() + h * 0.72);
    book.quadTo(box.left() + w * 0.25, box.top() + h * 0.62, box.left() + w * 0.5, box.top() + h * 0.76);
    book.quadTo(box.left() + w * 0.75, box.top() + h * 0.62, box.right(), box.top() + h * 0.72);
    book.lineTo(box.right(), box.bottom());
    book.quadTo(box.left() + w * 0.75, box.top() + h * 0.88, box.left() + w * 0.5, box.bottom());
    book.quadTo(box.left() + w * 0.25, box.top() + h * 0.88, box.left(), box.bottom());
    book.closeSubpath();
    p.drawPath(book);
    p.restore();
}

} // namespace

QPixmap builtInSplashPicture()
{
    QPixmap pm(450, 180);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 450, 180);
    g.setColorAt(0, QColor(0x1d, 0x3c, 0x6e));
    g.setColorAt(1, QColor(0x3f, 0x7c, 0xb8));
    p.fillRect(pm.rect(), g);
    drawMark(p, QRectF(30, 40, 90, 100), QColor(255, 255, 255, 220));
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Sans Serif"), 34, QFont::Bold);
    p.setFont(title);
    p.drawText(QRectF(145, 38, 290, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Palvo"));
    QFont sub(QStringLiteral("Sans Serif"), 11);
    p.setFont(sub);
    p.drawText(QRectF(148, 98, 290, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Church records and accounts"));
    p.setPen(QColor(255, 255, 255, 170));
    QFont small(QStringLiteral("Sans Serif"), 8);
    p.setFont(small);
    p.drawText(QRectF(148, 140, 290, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Loading ..."));
    return pm;
}

QPixmap builtInMainPicture()
{
    QPixmap pm(1380, 700);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 700);
    g.setColorAt(0, QColor(0xe8, 0xee, 0xf5));
    g.setColorAt(1, QColor(0xc4, 0xd2, 0xe3));
    p.fillRect(pm.rect(), g);
    // Past its radius of 420 the gradient keeps its last colour, fully transparent, so filling the
    // whole picture brightens only the area around the mark.
    QRadialGradient glow(QPointF(1050, 420), 420);
    glow.setColorAt(0, QColor(255, 255, 255, 150));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(pm.rect(), glow);
    drawMark(p, QRectF(930, 250, 230, 250), QColor(0x1d, 0x3c, 0x6e, 40));
    p.setPen(QColor(0x1d, 0x3c, 0x6e, 90));
    QFont title(QStringLiteral("Sans Serif"), 54, QFont::Bold);
    p.setFont(title);
    p.drawText(QRectF(845, 510, 400, 90), Qt::AlignCenter, QStringLiteral("Palvo"));
    return pm;
}

QIcon builtInProgramIcon()
{
    QPixmap pm(32, 32);
    // The corners outside the rounded square are not painted, so they must start transparent; a
    // new pixmap's content is undefined.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1d, 0x3c, 0x6e));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 32, 32), 6, 6);
    drawMark(p, QRectF(6, 4, 20, 24), Qt::white);
    return QIcon(pm);
}

QPixmap loadPictureFile(const QString& path)
{
    QPixmap picture;
    // Raising here means that a caller does not receive a null pixmap.
    if (!picture.load(path))
        vb::Raise(InvalidPicture, QStringLiteral("Invalid picture"));
    return picture;
}

} // namespace palvo
