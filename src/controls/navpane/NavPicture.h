#pragma once

// A picture with its kind, as the navigation pane family passes pictures
// around: 1 bitmap, 2 metafile, 3 icon, 4 enhanced metafile (0 none). Its
// size in HIMETRIC units (0.01 mm) is that of the pixmap at 15 twips per
// pixel.

#include <QPixmap>

namespace palvo::controls::navpane {

struct NavPicture {
    QPixmap pixmap;
    int type = 0;
    bool isNone() const { return type == 0 || pixmap.isNull(); }
    double himetricWidth() const { return pixmap.width() * 2540.0 / 96.0; }
    double himetricHeight() const { return pixmap.height() * 2540.0 / 96.0; }
};

} // namespace palvo::controls::navpane
