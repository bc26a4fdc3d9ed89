#pragma once

// The drawing routines of the owner-drawn menus, on a raster surface: the
// menu and title fonts, item text with its right-hand shortcut text, the
// two-pixel 3-D frame, the stair-step check mark and the 16 x 16 picture
// (as it is, with its corner colour transparent, or embossed when disabled).

#include "controls/button/Surface.h"

#include <QFont>
#include <QPixmap>

namespace palvo::controls {

// System colours of the menus, as &H80000000 + index.
constexpr long kColourMenu = 0x80000004L;
constexpr long kColourMenuText = 0x80000007L;
constexpr long kColourHighlight = 0x8000000DL;
constexpr long kColourHighlightText = 0x8000000EL;
constexpr long kColourGrayText = 0x80000011L;
constexpr long kColour3DLight = 0x80000016L;
constexpr long kColourBtnShadow = 0x80000010L;
constexpr long kColourBtnHighlight = 0x80000014L;
constexpr long kColourBtnFace = 0x8000000FL;

// The system menu font, and the title font ("Tahoma", 7.5 points).
QFont menuFont();
QFont titleFont();
// One line of text in a font, "&" taken as the access-key marker.
QSize measureMenuText(const QString& text, const QFont& font);

// Draws `text` at (x + offset, y), or centred between `offset` and the
// box's right edge; then `shortcut` `edge` pixels right of the text's left.
// The box is left as the text was drawn (its left and right edges).
void DrawMenuText(Surface& s, int x, int y, Box& box, const QString& text, const QString& shortcut, int edge,
                  long colour, bool centre, int offset, const QFont& font);
// Two-pixel frame: light top and left, shadow bottom and right (swapped
// when sunken); both in the menu colour when not shown.
void DrawEdgeBox(Surface& s, int x1, int y1, int x2, int y2, bool show, bool sunken);
// The tick 7 pixels wide and 6 high from (left + 7, top + 10).
void DrawCheckMark(Surface& s, int itemTop, long colour, int left);
// A picture stretched to w x h at (x, y): mode 2 or an icon as it is,
// otherwise with the corner colour transparent; embossed when disabled.
void DrawMenuIcon(Surface& s, const QPixmap& picture, bool isIcon, int x, int y, int w, int h, bool disabled, int mode);

} // namespace palvo::controls
