#pragma once

// The windows' sizes and positions are in twips (1440 to the inch, 15 to the
// pixel at 96 dpi); we keep the numbers and convert at the widget edge.

namespace palvo::forms {

double twipsPerPixel();
int twipsToPixels(double twips);
double pixelsToTwips(double pixels);

} // namespace palvo::forms
