/*
 * Keeps equally sized images and their keys in two parallel lists, with 1-based indexes outside,
 * 0-based ones inside, and 0 for no image.
 */
#include "grid/GridImageList.h"

#include <QPainter>
#include <QPalette>
#include <QGuiApplication>

namespace palvo::controls {

GridImageList::GridImageList(int imageWidth, int imageHeight)
    : width_(imageWidth), height_(imageHeight)
{
}

int GridImageList::Add(const QPixmap& image, const QString& key)
{
    images_.append(image.size() == QSize(width_, height_) ? image
                   : image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    keys_.append(key);
    // Both lists have just grown by one, so the new count is also the new image's index.
    return Count();
}

int GridImageList::IndexOfKey(const QString& key) const
{
    // Images added without a key hold an empty one, which would otherwise match.
    if (key.isEmpty())
        return 0;
    const qsizetype i = keys_.indexOf(key);
    return i < 0 ? 0 : int(i) + 1;
}

QString GridImageList::KeyOf(int index) const
{
    return HasImage(index) ? keys_[index - 1] : QString();
}

QPixmap GridImageList::Image(int index) const
{
    return HasImage(index) ? images_[index - 1] : QPixmap();
}

void GridImageList::Draw(QPainter& p, int index, int x, int y, int style) const
{
    if (!HasImage(index))
        return;
    if (style != 2) {
        p.drawPixmap(x, y, images_[index - 1]);
        return;
    }
    // A copy, so the tint never reaches the stored image. SourceAtop keeps transparent pixels
    // clear, and the inner block ends the painter before blended is drawn.
    QPixmap blended = images_[index - 1];
    {
        QPainter bp(&blended);
        bp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        QColor h = QGuiApplication::palette().color(QPalette::Highlight);
        h.setAlpha(128);
        bp.fillRect(blended.rect(), h);
    }
    p.drawPixmap(x, y, blended);
}

} // namespace palvo::controls
