/*
 * Works out where a button's caption and picture go, from plain numbers and a measuring callback,
 * without drawing anything. The face limits come first, then the room kept for a small picture,
 * since the caption is measured in what remains. The caption is placed across before the picture,
 * which may be set against its edges, and both are then clipped to the margins. Larger pictures
 * get their box last and take no room from the caption.
 */
#include "controls/button/CaptionLayout.h"

#include <algorithm>
#include <cmath>

namespace palvo::controls {

QString captionLines(const QString& caption)
{
    QString text = caption;
    text.replace(QLatin1String("||"), QLatin1String("\n"));
    return text;
}

QSize FitPictureSize(int pictureWidth, int pictureHeight, int width, int height)
{
    // An empty picture would divide by zero below, so it yields an empty size.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {0, 0};
    // The smaller ratio keeps the proportions and fits both ways, enlarging as well as shrinking:
    // 40 x 20 in 100 x 100 gives 2.5 and so 100 x 50.
    const double ratio = std::min(double(width) / pictureWidth, double(height) / pictureHeight);
    return {int(std::nearbyint(pictureWidth * ratio)), int(std::nearbyint(pictureHeight * ratio))};
}

CaptionLayoutResult layoutCaption(const CaptionLayoutInput& in, const MeasureText& measure, bool rebuild)
{
    const int W = in.width;
    const int H = in.height;
    const int P = in.picturePixelSize;

    // 1. Face limits.
    int L = 0;
    int R = W;
    int F = in.faceRight;
    const int c1 = in.faceLeft;
    const int c2 = W - in.faceRight;
    // A slanted side lends a third of its width to the content. With W 100, faceLeft 21 and
    // faceRight 79, shape 3 gives L = 21 - 7 + 3 = 17, R = 79 + 7 = 86 and F = 69.
    switch (in.buttonShape) {
    case 1: L = c1 - c1 / 3 + 3; R = W; F = W - L; break;
    case 2: L = 0; R = in.faceRight + c2 / 3; F = R; break;
    case 3: L = c1 - c1 / 3 + 3; R = in.faceRight + c2 / 3; F = R - L; break;
    case 7:
    case 8: L = 3; R = F = in.faceRight - 3; break;
    default: break;
    }

    // 2. Picture reserves.
    int lr = 0, rr = 0, tr = 0, br = 0;
    if (in.hasPicture && P <= 32) {
        switch (in.pictureAlign) {
        case 0: case 1: lr = P; break;
        case 2: case 3: rr = P; break;
        case 4: tr = P; break;
        case 5: br = P; break;
        default: break;
        }
    }
    const bool side = lr > 0 || rr > 0;

    // 3. Measuring.
    Box cap{0, 0, 0, 0};
    int tw = 0, th = 0;
    const bool hasCaption = !in.caption.isEmpty();
    if (hasCaption) {
        const QSize s = measure(captionLines(in.caption), F - (side ? P : 0) - 8, H - 8 - ((tr || br) ? P : 0));
        tw = s.width();
        th = s.height();
        if (in.captionStyle == 1 || in.captionStyle == 2) {
            tw += 2;
            th += 2;
        }
        cap = {0, 0, tw, th};

        // 4. Horizontal place.
        int dx = 0;
        switch (in.captionAlign) {
        case 0: dx = L + 4 + lr + (lr ? 4 : 0); break;
        case 1: dx = R - rr - tw - (rr ? 4 : 0) - 4; break;
        default:
            // Picture, 4 pixel gap and caption are centred as one block. With L 0, F 100, tw 40
            // and lr 16 the caption starts at 20 + 16 + 4 = 40, and step 6 puts the picture at 20.
            if (in.pictureAlign == 1 && lr)
                dx = L + (F - tw - lr - 4) / 2 + lr + 4;
            else if (in.pictureAlign == 3 && rr)
                dx = L + (F - tw - rr - 4) / 2;
            else
                dx = L + (F - rr - lr - tw) / 2 + lr;
            break;
        }
        cap = cap.moved(dx, 0);
    }

    // 5.
    R -= 4;

    // 6. Vertical places and the picture's position.
    int px = 0, py = 0;
    if (!in.hasPicture) {
        cap = cap.moved(0, (H - th) / 2);
    } else {
        int align = in.pictureAlign;
        if (align == 1 && !hasCaption)
            align = 0;
        if (align == 3 && !hasCaption)
            align = 2;
        switch (align) {
        case 1: px = cap.left - lr - 4; break;
        case 0: px = L + 4; break;
        case 3: px = cap.right + 4; break;
        case 2: px = R - rr; break;
        // With H 60, th 14 and tr 16, d is 30: the picture spans 15 to 31 and the caption starts
        // at 33, leaving 2 pixels between them.
        case 4: {
            const int d = H - (th + tr);
            py = d / 2;
            cap = cap.moved(0, d / 2 + tr + 2);
            break;
        }
        case 5: {
            const int d = H - (th + br);
            py = th + d / 2 + 4;
            cap = cap.moved(0, d / 2 + 2);
            break;
        }
        default: break;
        }
        if (in.pictureAlign == 4 || in.pictureAlign == 5) {
            px = L + (F - P) / 2;
        } else {
            cap = cap.moved(0, (H - th) / 2);
            py = (H - P) / 2;
        }
    }
    Box pic{px, py, px + P, py + P};

    // 7. The caption inside the face.
    auto holdInside = [&](Box& b) {
        b.top = std::max(b.top, 4);
        b.left = std::max(b.left, L + 4);
        b.right = std::min(b.right, R);
        b.bottom = std::min(b.bottom, H - 5);
    };
    // Clipping cuts the box instead of moving it, so a changed size means the caption doesn't fit
    // whole. Without a caption the box is meaningless and counts as whole.
    const Box measured = cap;
    holdInside(cap);
    const bool whole = !hasCaption || (cap.width() == measured.width() && cap.height() == measured.height());

    // 8. The picture by its size.
    if (P <= 32) {
        holdInside(pic);
    } else if (P == 40) {
        const int i = in.buttonShape == 6 ? 1 : 3;
        pic = {i, i, W - i, H - i};
        rebuild = true;
    } else if (in.buttonShape == 7 || in.buttonShape == 8) {
        pic = {0, 0, W, H};
    } else if (in.hasPicture) {
        // Leaves 6 pixels on each side: an 80 x 80 picture with F 100 and H 52 is scaled by 40 /
        // 80 to 40 x 40.
        const QSize fit = FitPictureSize(in.pictureWidth, in.pictureHeight, F - 12, H - 12);
        px = L + (F - fit.width()) / 2;
        py = (H - fit.height()) / 2;
        pic = {px, py, px + fit.width(), py + fit.height()};
        rebuild = true;
    }
    return {cap, pic, rebuild, whole};
}

} // namespace palvo::controls
