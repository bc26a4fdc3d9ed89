#pragma once

// The painters of a drawn button, one redraw each: they fill the button's
// buffer and answer the paint status (0 nothing to show, 1 show, 3 and 4
// show and frame an oval or picture shape's outline).

#include "controls/button/Surface.h"

#include <QPoint>
#include <QSize>

namespace palvo::controls {

class DrawnButton;

// A gradient over the whole surface: 1 left to right, 2 right to left,
// 3 top to bottom, 4 bottom to top; bands 2 pixels thick on a button larger
// than a quarter of the screen that way.
void fillGradient(Surface& s, int mode, long start, long end, QSize screen);
// The screen's size in pixels, for the band thickness.
QSize screenPixels();
// Copies `source` (scaled to the target) leaving out its corner colour.
void drawTransparent(Surface& s, const Box& target, const QImage& source);

class ButtonPainter {
public:
    explicit ButtonPainter(DrawnButton& button);
    int paint();
    void frameOutline();

    QPoint points[16];
    long colours[13];

private:
    bool pressed() const;
    bool latchedOrChecked() const;
    void clipTo(const QRegion& region);
    bool applyCustomClickOffset();
    void selectFaceClip(int& status);
    void fillFace(long F, int& faceState, int& status, long& G, long& H);
    void drawBorderLines(int outerPenStyle);
    void setSides(long innerLT, long innerRB, long middleLT, long middleRB, long outerLT, long outerRB);
    void drawFocusIndicator(long& focus, bool v, int& captionFlag);
    void drawPicture(Box r);
    void drawFaceContent(long F, long T, bool checked, bool modeFlag);
    void closeShared(int& status, long focus);
    long sharedFace() const;
    long sharedOverride() const;
    long sharedFocus(long F, long T) const;

    int classicBevel();
    int framedBevel();
    int themedRounded();
    int softGrey();
    int thinRaised();
    int hoverFlat();
    int flatBevel();
    int roundedBlackFrame();

    DrawnButton& b;
    Surface s;
    int W;
    int H;
};

} // namespace palvo::controls
