#pragma once

// The colour arithmetic of the drawn button: shading a colour lighter or
// darker, the face colours each style derives from its back colours, and the
// colour table of a gradient. Colours are &H00BBGGRR; a value with the top
// bit set is a system colour.

#include <QVector>

namespace palvo::controls {

// A system colour as its RGB value; any other colour unchanged.
long TranslateColour(long colour);

// Moves a colour lighter (amount > 0) or darker. Blue mode moves blue in
// proportion to its own size; avoid extremes retries with the amount turned
// round (64 for 0) when the result is black or white, and hands the new
// amount back; invert takes each channel from 255.
long ShadeColourInOut(long colour, int& amount, bool blueMode, bool avoidExtremes, bool invert);
long ShadeColour(long colour, int amount, bool blueMode = false, bool avoidExtremes = false, bool invert = false);

struct FaceColours {
    long face = 0;
    long pressed = 0;
    long hover = 0;
    long checked = 0;
};

// The face colours of a style from BackColor and HoverBackColor (both
// translated first).
FaceColours deriveFaceColours(int buttonStyle, long backColour, long hoverBackColour);

// `count` colours from `start` (entry 0) toward `end`, each channel stepped
// in single precision and rounded down.
QVector<long> BuildGradientTable(int count, long start, long end);

} // namespace palvo::controls
