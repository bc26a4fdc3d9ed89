#pragma once

// Where a drawn button puts its caption and its picture, from its size, its
// shape's face limits, the alignments and the picture size. The caption is
// measured by the caller's function (word-wrapped inside the given box).

#include "controls/button/Surface.h"

#include <QSize>

#include <functional>

namespace palvo::controls {

struct CaptionLayoutInput {
    int width = 0;            // ScaleWidth
    int height = 0;           // ScaleHeight
    QString caption;          // "||" already or not yet turned into line breaks
    int captionAlign = 2;     // 0 left, 1 right, 2 centre
    int captionStyle = 0;     // 1 and 2 add 2 pixels each way
    bool hasPicture = false;
    int pictureWidth = 0;     // natural size
    int pictureHeight = 0;
    int pictureAlign = 0;     // 0 to 5
    int picturePixelSize = 16;
    int buttonShape = 0;
    int faceLeft = 0;
    int faceRight = 0;
    bool operator==(const CaptionLayoutInput&) const = default;
};

struct CaptionLayoutResult {
    Box captionRect;
    Box pictureRect;
    bool rebuildPicture = false;
    // The caption's box kept the measured size: holding it inside the face
    // cut nothing off.
    bool captionWhole = true;
};

// The measure function gets the text (line breaks as "\n") and the box's
// width and height and answers the wrapped text's width and height.
using MeasureText = std::function<QSize(const QString& text, int width, int height)>;

CaptionLayoutResult layoutCaption(const CaptionLayoutInput& in, const MeasureText& measure, bool rebuildPicture);

// The caption with every "||" as a line break.
QString captionLines(const QString& caption);

// The largest size of the picture's proportions inside width x height
// (it may enlarge); halves round to even.
QSize FitPictureSize(int pictureWidth, int pictureHeight, int width, int height);

} // namespace palvo::controls
