#pragma once

// The image list a grid draws its row, cell and expand images from: images
// by a 1-based index or by a key, all of one size.

#include <QList>
#include <QPixmap>
#include <QString>

class QPainter;

namespace palvo::controls {

class GridImageList {
public:
    GridImageList(int imageWidth = 16, int imageHeight = 16);

    // Adds an image (scaled to the list's size); returns its index.
    int Add(const QPixmap& image, const QString& key = QString());
    int Count() const { return int(images_.size()); }
    int ImageWidth() const { return width_; }
    int ImageHeight() const { return height_; }
    // The index of the image with `key`, 0 when there is none.
    int IndexOfKey(const QString& key) const;
    // The key of image `index`, "" when there is none.
    QString KeyOf(int index) const;
    bool HasImage(int index) const { return index >= 1 && index <= Count(); }
    QPixmap Image(int index) const;
    // Style 1 normal, 2 selected (blended with the highlight).
    void Draw(QPainter& p, int index, int x, int y, int style = 1) const;

private:
    int width_;
    int height_;
    QList<QPixmap> images_;
    QList<QString> keys_;
};

} // namespace palvo::controls
