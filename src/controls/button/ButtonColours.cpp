/*
 * Works on colours as packed numbers with red in the lowest byte, then green, then blue.
 * ShadeColourInOut does the shading; ShadeColour passes it a copy of the amount, so a changed
 * amount is lost to its caller. deriveFaceColours translates both back colours before shading
 * them. Nothing is kept between calls.
 */
#include "controls/button/ButtonColours.h"

#include "controls/button/Surface.h"

#include <algorithm>

namespace palvo::controls {

long TranslateColour(long colour)
{
    // The cast makes the test the same whether long has 32 or 64 bits.
    if (static_cast<quint32>(colour) & 0x80000000u)
        return vbOf(rgbOf(colour));
    return colour;
}

long ShadeColourInOut(long colour, int& amount, bool blueMode, bool avoidExtremes, bool invert)
{
    const quint32 c = static_cast<quint32>(colour);
    const int r0 = int(c & 0xFF);
    const int g0 = int((c >> 8) & 0xFF);
    const int b0 = int((c >> 16) & 0xFF);
    for (;;) {
        const int a = qint16(amount);
        int r = std::clamp(r0 + a, 0, 255);
        int g = std::clamp(g0 + a, 0, 255);
        // With amount 48 a blue of 192 rises by 48, but a blue of 64 by 16.
        int b = std::clamp(blueMode ? b0 + (a * b0) / 192 : b0 + a, 0, 255);
        if (invert) {
            r = 255 - r;
            g = 255 - g;
            b = 255 - b;
        }
        const long result = long(r) + 256L * g + 65536L * b;
        // Black with amount 0 is tried again with 64 and gives 0x404040; the caller then finds 64
        // in amount.
        if (avoidExtremes && (result == 0 || result == 0xFFFFFF)) {
            amount = a == 0 ? 64 : -a;
            continue;
        }
        return result;
    }
}

long ShadeColour(long colour, int amount, bool blueMode, bool avoidExtremes, bool invert)
{
    return ShadeColourInOut(colour, amount, blueMode, avoidExtremes, invert);
}

FaceColours deriveFaceColours(int style, long back, long hoverBack)
{
    const long b = TranslateColour(back);
    const long h = TranslateColour(hoverBack);
    FaceColours c{b, b, h, 0};
    switch (style) {
    case 7:
        c.face = ShadeColour(b, 31);
        c.pressed = ShadeColour(0x808080, -16);
        c.hover = ShadeColour(h, 31);
        c.checked = ShadeColour(0x808080, 16, true);
        break;
    case 2:
        c.face = ShadeColour(b, 48, true);
        // Shades the face colour set just above, not the back colour, so the order matters.
        c.pressed = ShadeColour(c.face, -32, true);
        c.hover = ShadeColour(h, 48, true);
        c.checked = ShadeColour(0xFFFFFF, -32, true);
        break;
    case 3:
        c.pressed = ShadeColour(0x808080, 12);
        c.checked = ShadeColour(0x8C8C8C, 31);
        break;
    default:
        c.checked = ShadeColour(0xFFFFFF, -32);
        break;
    }
    return c;
}

QVector<long> BuildGradientTable(int count, long start, long end)
{
    QVector<long> table;
    if (count <= 0)
        return table;
    table.reserve(count);
    table << start;
    const quint32 s = static_cast<quint32>(start);
    const quint32 e = static_cast<quint32>(end);
    float value[3];
    float step[3];
    for (int ch = 0; ch < 3; ++ch) {
        const int sv = int((s >> (8 * ch)) & 0xFF);
        const int ev = int((e >> (8 * ch)) & 0xFF);
        value[ch] = float(sv);
        // A table of one entry has no steps; the test avoids dividing by zero.
        step[ch] = count > 1 ? float(ev - sv) / float(count - 1) : 0.0f;
    }
    for (int k = 1; k < count; ++k) {
        long colour = 0;
        for (int ch = 0; ch < 3; ++ch) {
            // The running value keeps its fraction and just the stored entry is cut: 0 to 255 in
            // five entries steps by 63.75 and gives 0, 63, 127, 191, 255.
            value[ch] = std::clamp(value[ch] + step[ch], 0.0f, 255.0f);
            colour |= long(int(value[ch])) << (8 * ch);
        }
        table << colour;
    }
    return table;
}

} // namespace palvo::controls
