/*
 * Keeps pictures with their types and hands them out by an index from 1, so that 0 can stand for
 * no picture in a menu item. It also draws the built-in set of small pictures in code, once, on
 * first use.
 */
#include "controls/menus/ImageList.h"

#include <QPainter>
#include <QPolygon>

namespace palvo::controls {

void ImageList::add(const QPixmap& picture, Type type) { pictures_.append({picture, type}); }

QPixmap ImageList::picture(int index) const
{
    return index >= 1 && index <= count() ? pictures_[index - 1].first : QPixmap();
}

ImageList::Type ImageList::type(int index) const
{
    // Outside the list the type falls back to Bitmap, matching the null pixmap that picture
    // returns.
    return index >= 1 && index <= count() ? pictures_[index - 1].second : Bitmap;
}

namespace {

// One small picture: a figure in a colour of its own on the magenta key.
QPixmap drawSmallImage(int n)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 255));
    QPainter p(&img);
    static const QRgb colours[] = {0x1F5FAF, 0x2E8B57, 0xB22222, 0xDAA520, 0x6A5ACD, 0x008B8B, 0xD2691E, 0x4B0082};
    // The remainder by 8 picks the colour and the quotient the figure, so numbers below 64 all
    // differ. For n = 10 that is colour 2, the ellipse, and 10 % 4 + 1 = 3 white dots.
    const QColor fill = QColor::fromRgb(colours[n % 8]);
    const QColor edge = fill.darker(160);
    p.setPen(edge);
    p.setBrush(fill);
    switch ((n / 8) % 8) {
    case 0: p.drawRect(2, 2, 11, 11); break;
    case 1: p.drawEllipse(2, 2, 11, 11); break;
    case 2: p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(14, 14), QPoint(1, 14)})); break;
    case 3: p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(14, 8), QPoint(8, 14), QPoint(1, 8)})); break;
    case 4: p.drawRect(1, 4, 13, 8); p.drawLine(4, 4, 4, 11); break;
    case 5: p.drawRect(3, 1, 9, 13); p.drawLine(5, 4, 10, 4); p.drawLine(5, 7, 10, 7); break;
    case 6: p.drawEllipse(1, 5, 6, 6); p.drawEllipse(8, 5, 6, 6); break;
    default: p.drawRect(1, 1, 6, 6); p.drawRect(8, 8, 6, 6); break;
    }
    // A white mark that tells neighbours apart.
    p.setPen(Qt::white);
    for (int i = 0; i < (n % 4) + 1; ++i)
        p.drawPoint(5 + 2 * i, 8);
    // Painting has to be finished before the image is converted.
    p.end();
    return QPixmap::fromImage(img);
}

} // namespace

const ImageList& smallImages()
{
    // Built on the first call, which must come after the application object exists because pixmaps
    // need it.
    static const ImageList list = [] {
        ImageList l;
        // Counting from 1 makes picture n sit at index n.
        for (int n = 1; n <= 61; ++n)
            l.add(drawSmallImage(n));
        return l;
    }();
    return list;
}

} // namespace palvo::controls
