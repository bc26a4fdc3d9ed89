/*
 * Derives twips per pixel from the primary screen's horizontal dpi, falling back to 96.
 */
#include "platform/forms/Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace palvo::forms {

double twipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

// At 96 dpi, 100 twips / 15 = 6.67 gives 7.
int twipsToPixels(double twips) { return int(std::lround(twips / twipsPerPixel())); }

double pixelsToTwips(double pixels) { return pixels * twipsPerPixel(); }

} // namespace palvo::forms
