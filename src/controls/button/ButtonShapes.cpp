// The outline of a drawn button: the region its window is cut to (corner
// trims, slanted sides, ovals, the opaque part of a picture), the face
// limits the layout keeps inside, and the inset regions of the rings.

#include "controls/button/ButtonColours.h"
#include "controls/button/ButtonPainter.h"
#include "controls/button/CaptionLayout.h"
#include "controls/button/DrawnButton.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace palvo::controls {

namespace {

// The pixels whose centres lie inside the polygon or on its edge (winding rule).
QRegion polygonRegion(const QPolygonF& polygon)
{
    // Each pixel row is sampled once, at its middle, and filled wherever the running winding count
    // isn't zero. Fewer than three points enclose nothing and give an empty region.
    QRegion region;
    if (polygon.size() < 3)
        return region;
    const QRectF bounds = polygon.boundingRect();
    const int top = int(std::floor(bounds.top()));
    const int bottom = int(std::ceil(bounds.bottom()));
    for (int y = top; y < bottom; ++y) {
        const double cy = y + 0.5;
        QList<QPair<double, int>> crossings;
        for (int i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[(i + 1) % polygon.size()];
            // Only one end of an edge counts, so a side passing through a vertex at exactly the
            // sample height is crossed once. Horizontal edges fail both tests, which also keeps
            // the division below from dividing by zero.
            if ((a.y() <= cy && b.y() > cy) || (b.y() <= cy && a.y() > cy)) {
                const double x = a.x() + (cy - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
                crossings.append({x, a.y() < b.y() ? 1 : -1});
            }
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (int i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            if (winding == 0)
                continue;
            // Centres sit at x + 0.5 and those on an edge count: crossings at 2.5 and 5.5 give
            // from 2 and to 6, so pixels 2 to 5 are filled.
            const int from = int(std::ceil(crossings[i].first - 0.5));
            const int to = int(std::floor(crossings[i + 1].first - 0.5)) + 1;
            if (to > from)
                region += QRegion(from, y, to - from, 1);
        }
    }
    return region;
}

QRegion pixel(int x, int y) { return QRegion(x, y, 1, 1); }

// A right triangle of `legs` pixels at a corner (dx, dy the directions in).
QRegion cornerTriangle(int x, int y, int dx, int dy, int legs)
{
    // Rows shorten by one pixel going in from the corner: 3 legs take 3 + 2 + 1 = 6 pixels, 2 legs
    // take 3.
    QRegion r;
    for (int j = 0; j < legs; ++j)
        for (int i = 0; i + j < legs; ++i)
            r += pixel(x + dx * i, y + dy * j);
    return r;
}

} // namespace

// Some shapes resize the button on the way, so W, H, the face limits and the buffer must be taken
// afresh after such a step before anything more is computed from them.
void DrawnButton::BuildButtonRegion()
{
    int W = width();
    int H = height();
    faceLeft_ = 0;
    faceRight_ = W;
    insetRegion1_ = QRegion();
    insetRegion2_ = QRegion();
    hasInsets_ = false;
    PrepareBackBuffer();
    Surface s(buffer_);

    // Trims of the corners a style rounds.
    auto leftPixels = [&](QRegion& r, bool style3) {
        if (!style3)
            r -= pixel(0, 0);
        r -= pixel(0, H - 1);
    };
    auto rightPixels = [&](QRegion& r, bool style3) {
        r -= pixel(W - 1, 0);
        if (!style3)
            r -= pixel(W - 1, H - 1);
    };
    auto leftTriangles = [&](QRegion& r) {
        r -= cornerTriangle(0, 0, 1, 1, 2);
        r -= cornerTriangle(0, H - 1, 1, -1, 3);
    };
    auto rightTriangles = [&](QRegion& r) {
        r -= cornerTriangle(W - 1, 0, -1, 1, 2);
        r -= cornerTriangle(W - 1, H - 1, -1, -1, 3);
    };
    // A disabled button of style 3 keeps its square corners, so the outline depends on the enabled
    // state and is only right for the state in force when this ran.
    const bool style3 = buttonStyle_ == 3 && isEnabled();

    QRegion region;
    switch (buttonShape_) {
    case 0:
        region = QRegion(0, 0, W + 1, H + 1);
        if (buttonStyle_ == 1) {
            leftPixels(region, false);
            rightPixels(region, false);
        } else if (style3) {
            leftPixels(region, true);
            rightPixels(region, true);
        } else if (buttonStyle_ == 2 || buttonStyle_ == 7) {
            leftTriangles(region);
            rightTriangles(region);
        }
        break;
    case 1:
    case 2:
    case 3: {
        const int c = H + 1;
        // The flat part beside one slant needs at least 5 pixels, gained in steps of 5. With H 20
        // and W 10, c is 21 and the growth stops at 20, as 10 + 20 - 21 = 9.
        if (W - c < 5) {
            int grow = 5;
            while (W + grow - c < 5)
                grow += 5;
            drawingDelayed_ = true;
            resize(W + grow, H);
            // Read back rather than computed, because Qt holds a resize within the widget's
            // minimum and maximum size.
            W = width();
            faceRight_ = W;
            drawingDelayed_ = false;
            PrepareBackBuffer();
        }
        // Corners run top left, bottom left, bottom right, top right; moving one by c, which
        // equals the polygon's height, slants that side at 45 degrees. For W 100 and H 20, shape 3
        // leaves a face from 21 to 79.
        QPolygonF poly{QPointF(0, 0), QPointF(0, H + 1), QPointF(W + 1, H + 1), QPointF(W + 1, 0)};
        if (buttonShape_ == 1 || buttonShape_ == 3) {
            poly[1] = QPointF(c, H + 1);
            faceLeft_ = c;
        }
        if (buttonShape_ == 2 || buttonShape_ == 3) {
            poly[3] = QPointF(W - c + 1, 0);
            faceRight_ = W - c;
        }
        region = polygonRegion(poly);
        // Only a straight side has corners to trim: the left one in shape 2, the right one in
        // shape 1, none in shape 3.
        if (buttonStyle_ == 1 || style3) {
            if (buttonShape_ == 2)
                leftPixels(region, style3);
            else if (buttonShape_ == 1)
                rightPixels(region, style3);
        } else if (buttonStyle_ == 2 || buttonStyle_ == 7) {
            if (buttonShape_ == 2)
                leftTriangles(region);
            else if (buttonShape_ == 1)
                rightTriangles(region);
        }
        break;
    }
    case 4:
    case 5:
    case 6:
        region = QRegion(0, 0, W, H, QRegion::Ellipse);
        if (buttonStyle_ != 5) {
            if (buttonShape_ == 6)
                s.frameRegion(region, 0);
            else
                fillGradient(s, 3, 0xFFFFFF, 0x808080, screenPixels());
        }
        insetRegion1_ = QRegion(1, 1, W - 2, H - 2, QRegion::Ellipse);
        insetRegion2_ = QRegion(2, 2, W - 4, H - 4, QRegion::Ellipse);
        hasInsets_ = true;
        break;
    default: {
        // The face limits and insets are already reset at this point, while region_ and the mask
        // stay as they were.
        if (pictureWidth_ <= 0 || pictureHeight_ <= 0)
            return;   // the window keeps its outline
        drawingDelayed_ = true;
        const QSize fit = FitPictureSize(pictureWidth_, pictureHeight_, W, H);
        if (fit != size())
            resize(fit);
        W = width();
        H = height();
        faceRight_ = W;
        drawingDelayed_ = false;
        PrepareBackBuffer();
        Surface fresh(buffer_);
        region = QRegion(0, 0, W, H);
        PreparePicture(W, H, &region);
        const QRect box = region.boundingRect();
        const QRect box1 = insetRegion1_.boundingRect();
        const QRect box2 = insetRegion2_.boundingRect();
        // Each ring is moved so that its bounding box starts 1 or 2 pixels in from the outline's.
        // With the outline at 4 and the first ring at 7, it shifts by 4 + 1 - 7 = -2, to 5.
        insetRegion1_.translate(box.left() + 1 - box1.left(), box.top() + 1 - box1.top());
        insetRegion2_.translate(box.left() + 2 - box2.left(), box.top() + 2 - box2.top());
        if (buttonShape_ == 8)
            fillGradient(fresh, 3, 0xFFFFFF, 0x808080, screenPixels());
        else
            fresh.frameRegion(region, TranslateColour(backColor_));
        break;
    }
    }

    // Cuts off the extra row and column that shapes 0 to 3 were built with. An outline that fills
    // the whole rectangle needs no mask, and clearing it also drops one left from an earlier
    // shape.
    region_ = region.intersected(QRegion(0, 0, W, H));
    if (region_ == QRegion(0, 0, W, H))
        clearMask();
    else
        setMask(region_);
    if (faceRight_ == 0)
        faceRight_ = W;
}

} // namespace palvo::controls
