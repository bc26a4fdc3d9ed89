#pragma once

// The side bar of a popup: a coloured strip down its left edge holding a
// text that reads upwards (or a picture), declared by an item whose caption
// begins "{SIDEBAR:" with options WIDTH, CAPTION, FONT, BOLD, ITALIC,
// UNDERLINE, FSIZE, BCOLOR (a number, NONE or BACK), GRADIENT and FCOLOR.

#include "controls/button/Surface.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <memory>

namespace palvo::controls {

// Pictures a picture side bar names (by a control name or a number).
void registerSideBarPicture(const QString& name, const QPixmap& picture);
QPixmap sideBarPicture(const QString& name);

struct SideBarBuild {
    std::shared_ptr<QFont> font;   // the text side bar's font, at its fitted size
    QPixmap picture;               // a picture side bar's picture
};

// Fills the side-bar entries of PanelData (4 width, 5 placement, 6 back
// colour, 7 text colour or picture size, 9 flags, 10 item) from the caption,
// with entry 1 the popup's height; adds the width to entry 0 and rewrites
// the caption to the text shown. No side bar: entry 4 (and 10) 0.
SideBarBuild BuildMenuSideBar(QString& caption, QVector<long>& P);

// Paints the side bar (0, 0)-(P[4], P[1]) from the stored panel values.
void PaintSideBar(Surface& s, const QVector<long>& P, const QString& text, const SideBarBuild& bar);

// The darkening gradient: each row darker than the one above by
// round(2 / height * i); the last row keeps the button-face colour.
void DrawSideBarGradient(Surface& s, long colour, const Box& box);

// Packs two 16-bit values (low, high) as MakeLong; LoWord, HiWord signed.
inline long MakeLong(int low, int high) { return long(quint32(quint16(low)) | (quint32(quint16(high)) << 16)); }
inline int LoWord(long v) { return qint16(quint32(v) & 0xFFFF); }
inline int HiWord(long v) { return qint16((quint32(v) >> 16) & 0xFFFF); }

} // namespace palvo::controls
