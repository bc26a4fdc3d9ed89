#pragma once

// Small services shared by the navigation pane family: the theme question,
// colour translation and blending, unit conversion and the key texts the
// menu accelerators are matched against.

#include <QString>

class QWidget;

namespace palvo::controls::navpane {

// Whether the application is drawn with visual styles. Qt draws none, so
// False unless a test has set the theme.
bool IsThemed();
// The colour-scheme name of the current visual style ("Classic" without one).
const QString& CurrentThemeName();
// Sets CurrentThemeName from the platform (or from the test setting).
void GetThemeName();
// Lets tests stand for a themed system; clearThemeForTesting undoes it.
void setThemeForTesting(bool themed, const QString& name);
void clearThemeForTesting();

// The hand cursor over the widget when true, else the arrow.
void SetHandCursor(QWidget* widget, bool hand);

// An OLE colour (&H00BBGGRR, or &H800000nn for system colour nn) as RGB;
// -1 when it cannot be translated.
long OleColorToRgb(long colour);
// As a drawing surface takes a colour: -1 stays -1, anything else is the
// low 24 bits of its translation, black when it cannot be translated.
long TranslateColor(long colour);
// Weight/255 of colour a plus (255 - weight)/255 of colour b, per channel,
// rounded halves to even; an untranslatable colour counts as white.
long BlendColor(long a, long b, long weight);

// HIMETRIC units (0.01 mm) as screen pixels at 15 twips per pixel; not rounded.
double HM2Pix(double himetric);

// The accelerator text of a virtual key with its modifiers: "Ctrl+F5",
// "Alt+Ctrl+Shift+A", "Numpad1"; empty for a key without a text.
QString BuildKeyAccelText(int keyCode, bool alt, bool ctrl, bool shift);

} // namespace palvo::controls::navpane
