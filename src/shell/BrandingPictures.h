#pragma once

// The pictures the program carries for when the program folder has none of
// its own: the splash picture (450 x 180), the main window's background
// (1380 x 700) and the program's icon.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace palvo {

QPixmap builtInSplashPicture();
QPixmap builtInMainPicture();
QIcon builtInProgramIcon();

// A picture file; error 481 when it is no picture that can be read.
QPixmap loadPictureFile(const QString& path);

} // namespace palvo
