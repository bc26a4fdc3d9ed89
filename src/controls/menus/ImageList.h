#pragma once

// A 1-based list of pictures, each a bitmap (drawn with its corner colour
// transparent) or an icon.

#include <QList>
#include <QPixmap>

namespace palvo::controls {

class ImageList {
public:
    enum Type { Bitmap = 1, Icon = 3 };
    void add(const QPixmap& picture, Type type = Bitmap);
    int count() const { return int(pictures_.size()); }
    // Index from 1; a null pixmap outside the list.
    QPixmap picture(int index) const;
    Type type(int index) const;

private:
    QList<QPair<QPixmap, Type>> pictures_;
};

// The main window's 61 small pictures (16 x 16, drawn here).
const ImageList& smallImages();

} // namespace palvo::controls
