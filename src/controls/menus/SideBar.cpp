/*
 * Turns a side bar declaration into numbers and later paints from them. BuildMenuSideBar parses
 * the caption, fits a font or scales a registered picture, and stores the outcome in P;
 * PaintSideBar reads the same entries back, so both must agree on their packing. P[9] tells the
 * kinds apart: 2 marks a picture, 4 a text and 32 a gradient, and P[5] and P[7] mean different
 * things for the first two. A picture has to be registered before the build that names it.
 */
#include "controls/menus/SideBar.h"

#include "controls/button/ButtonColours.h"
#include "controls/menus/MenuCaption.h"
#include "controls/menus/MenuDrawing.h"

#include "platform/forms/Units.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace palvo::controls {

namespace {

QHash<QString, QPixmap>& pictures()
{
    static QHash<QString, QPixmap> all;
    return all;
}

// The value after "|NAME:" up to the next "|"; empty and false when absent.
bool option(const QString& upper, const QString& original, const char* name, QString* value, bool keepCase = false)
{
    // The leading bar ties a name to the start of an option, so "BOLD" inside a caption text is
    // not taken for the option.
    const QString key = QStringLiteral("|") + QLatin1String(name);
    const int at = upper.indexOf(key);
    if (at < 0)
        return false;
    if (value) {
        const int from = at + key.size();
        const int end = upper.indexOf(QLatin1Char('|'), from);
        *value = (keepCase ? original : upper).mid(from, end < 0 ? -1 : end - from);
    }
    return true;
}

double readNumber(const QString& text)
{
    return std::nearbyint(readMenuValue(text));
}

} // namespace

void registerSideBarPicture(const QString& name, const QPixmap& picture) { pictures().insert(name, picture); }
// An unknown name gives a null pixmap, which BuildMenuSideBar treats as no side bar.
QPixmap sideBarPicture(const QString& name) { return pictures().value(name); }

SideBarBuild BuildMenuSideBar(QString& C, QVector<long>& P)
{
    SideBarBuild out;
    if (P.size() < 11)
        P.resize(11);
    if (C.endsWith(QLatin1Char('}')))
        C.chop(1);
    // The added bar guarantees an end for the item. "{SIDEBAR:TEXT|WIDTH:20}" becomes
    // "TEXT|WIDTH:20|" after the next step, which splits into item "TEXT" and rest "|WIDTH:20|".
    C += QLatin1Char('|');
    C = C.mid(C.indexOf(QLatin1Char(':')) + 1);
    const QString item = C.left(C.indexOf(QLatin1Char('|')));
    const QString rest = C.mid(item.size());
    const QString upper = rest.toUpper();

    P[10] = 0;
    QString v;
    P[4] = option(upper, rest, "WIDTH:", &v) ? long(readNumber(v)) : 32;
    const bool text = item == QLatin1String("TEXT");
    QString shown;
    if (text) {
        P[9] = 0;
        if (option(upper, rest, "CAPTION:", &v, true))
            shown = v;
        QString face = option(upper, rest, "FONT:", &v) ? v : QStringLiteral("ARIAL");
        const bool bold = option(upper, rest, "BOLD", nullptr);
        const bool italic = option(upper, rest, "ITALIC", nullptr);
        // The face takes " Bold" and " Italic" as the font's style.
        QFont font(face);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(option(upper, rest, "UNDERLINE", nullptr));
        font.setStyleStrategy(QFont::NoAntialias);
        int size = option(upper, rest, "FSIZE:", &v) ? int(readNumber(v)) : 12;
        // A size under 4 falls back to 12 rather than to 4, while a large one is cut: 3 gives 12
        // and 40 gives 24.
        if (size < 4)
            size = 12;
        if (size > 24)
            size = 24;
        // The largest size from the starting one down to 4 points that fits
        // the popup's height and the bar's width.
        for (; size >= 4; --size) {
            font.setPixelSize(int(std::nearbyint(20.0 * size / forms::twipsPerPixel())));
            const QFontMetrics fm(font);
            const int w = fm.horizontalAdvance(shown);
            const int h = fm.height();
            // The text is painted turned by 90 degrees, so its length is held against the popup's
            // height P[1] and its line height against the bar's width P[4].
            if (w <= P[1] && h <= P[4]) {
                out.font = std::make_shared<QFont>(font);
                P[10] = 1;
                P[8] = w;
                P[5] = h;
                break;
            }
        }
    } else {
        out.picture = sideBarPicture(item);
        if (!out.picture.isNull()) {
            P[10] = 1;
            P[9] = 8;
        }
    }
    if (P[10] == 0 || P[4] <= 0 || P[1] <= 0) {
        // No side bar: nothing fits, nothing found, or nothing to hold it.
        P[4] = 0;
        P[10] = 0;
        out = {};
        return out;
    }
    // Two markers are resolved further down: -1 becomes the menu colour and -2 the picture's
    // top-left pixel. BACK on a text bar has no picture to sample, so it takes -1.
    long back = -1;
    if (option(upper, rest, "BCOLOR:", &v)) {
        if (v.left(4) == QLatin1String("NONE"))
            back = -1;
        else if (v.left(4) == QLatin1String("BACK"))
            back = text ? -1 : -2;
        else
            back = long(readNumber(v));
    }
    if (back == -2) {
        const QImage img = out.picture.toImage();
        back = img.isNull() ? -1 : vbOf(img.pixel(0, 0));
    }
    if (back == -1)
        back = TranslateColour(kColourMenu);
    P[6] = back;
    if (text) {
        if (option(upper, rest, "GRADIENT", nullptr))
            P[9] += 32;
        long fore = option(upper, rest, "FCOLOR:", &v) ? long(readNumber(v)) : 0;
        P[7] = fore < 0 ? 0 : fore;
        // P[5] held the plain line height until here; now it packs line height low and text length
        // high, the order PaintSideBar unpacks.
        P[5] = MakeLong(int(P[5]), int(P[8]));
        P[9] += 4;
    } else {
        int w = out.picture.width();
        int h = out.picture.height();
        // Pictures are shrunk but not enlarged, and the tighter side sets the factor. A 64 x 100
        // picture in a bar 32 wide and 200 high gets 0.5, so 32 x 50, placed at (0, 75).
        if (!(P[4] >= w && P[1] >= h)) {
            const float a = float(w) / float(P[4]);
            const float b = float(h) / float(P[1]);
            const float f = b >= a ? float(P[1]) / float(h) : float(P[4]) / float(w);
            w = int(std::nearbyint(w * f));
            h = int(std::nearbyint(h * f));
        }
        P[7] = MakeLong(w, h);
        P[5] = MakeLong(int((P[4] - w) / 2), int((P[1] - h) / 2));
        P[9] += 2;
    }
    P[0] += P[4];
    C = shown;
    return out;
}

void DrawSideBarGradient(Surface& s, long colour, const Box& box)
{
    QImage work(box.right, box.bottom, QImage::Format_RGB32);
    work.fill(rgbOf(kColourBtnFace));
    Surface w(work);
    long c = colour;
    for (int i = 1; i <= box.bottom - 1; ++i) {
        // The step is taken off the running colour c, so the darkening adds up down the bar. At
        // height 100 it is 0 near the top, 1 at row 50 and 2 at row 90; the clamps stop a channel
        // at 0.
        const int f = int(std::nearbyint(2.0 / box.bottom * i));
        const int r = std::clamp(int(c & 255) - f, 0, 255);
        const int g = std::clamp(int((c >> 8) & 255) - f, 0, 255);
        const int b = std::clamp(int((c >> 16) & 255) - f, 0, 255);
        c = long(r) | (long(g) << 8) | (long(b) << 16);
        w.line(0, i - 1, box.right, i - 1, c);
    }
    s.blt(0, 0, work, Rop::SrcCopy);
}

void PaintSideBar(Surface& s, const QVector<long>& P, const QString& text, const SideBarBuild& bar)
{
    if (P.size() < 11 || P[4] <= 0 || P[1] <= 0 || P[10] == 0)
        return;
    const Box box{0, 0, int(P[4]), int(P[1])};
    s.fill(box, P[6]);
    const int flags = int(P[9]);
    if (flags & 2) {
        const int w = LoWord(P[7]);
        const int h = HiWord(P[7]);
        QPainter p(&s.image());
        p.drawPixmap(QRect(LoWord(P[5]), HiWord(P[5]), w, h), bar.picture);
        return;
    }
    if (flags & 32)
        DrawSideBarGradient(s, P[6], box);
    if (!bar.font)
        return;
    const int textHeight = LoWord(P[5]);
    const int textLength = HiWord(P[5]);
    const int x = (int(P[4]) - textHeight) / 2;
    // Turned text starts at its lower end. With a popup 200 high and a text 80 long, y is 140 and
    // the text reads up to 60.
    const int y = textLength + (int(P[1]) - textLength) / 2;
    QPainter p(&s.image());
    p.setFont(*bar.font);
    p.setPen(QColor::fromRgb(rgbOf(P[7])));
    p.translate(x, y);
    p.rotate(-90);
    // Rotated text: its top edge lies along x, reading upwards from y.
    p.drawText(QRect(0, 0, textLength + 2, textHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

} // namespace palvo::controls
