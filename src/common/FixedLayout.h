#pragma once

// For the windows whose controls stand at fixed places, in twips.

#include <QFont>
#include <QString>

class QWidget;

namespace palvo {

// Puts `w` at (left, top) with that width and height, all in twips.
void placeInTwips(QWidget* w, double left, double top, double width, double height);

// A font of that family and size in points.
QFont windowFont(const QString& family, double points, bool bold, bool italic = false);

// The fonts named for these windows may be missing here, and their stand-ins
// run wider: a control keeps its place and takes a smaller size instead, in
// half points down to 6.
void shrinkToFit(QWidget* w);

} // namespace palvo
