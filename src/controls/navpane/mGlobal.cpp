/*
 * Answers theme and colour questions and builds accelerator texts. The theme comes from a test
 * setting in a function-local static; GetThemeName copies its name into a second static, which
 * CurrentThemeName returns, so the name is empty until GetThemeName has run. TranslateColor and
 * BlendColor both rest on OleColorToRgb and each handles its -1 in its own way.
 */
#include "controls/navpane/mGlobal.h"

#include "controls/button/Surface.h"
#include "platform/forms/Colours.h"

#include <QColor>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace palvo::controls::navpane {

namespace {

struct ThemeSetting {
    bool themed = false;
    QString name;
};

std::optional<ThemeSetting>& themeForTesting()
{
    static std::optional<ThemeSetting> setting;
    return setting;
}

QString& themeName()
{
    static QString name;
    return name;
}

constexpr double kTwipsPerPixel = 15.0;

} // namespace

bool IsThemed()
{
    return themeForTesting() ? themeForTesting()->themed : false;
}

const QString& CurrentThemeName() { return themeName(); }

void GetThemeName()
{
    // Without visual styles there is no theme data to open.
    themeName() = themeForTesting() && themeForTesting()->themed ? themeForTesting()->name
                                                                 : QStringLiteral("Classic");
}

void setThemeForTesting(bool themed, const QString& name)
{
    themeForTesting() = ThemeSetting{themed, name};
}

void clearThemeForTesting() { themeForTesting().reset(); }

void SetHandCursor(QWidget* widget, bool hand)
{
    if (widget)
        widget->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

long OleColorToRgb(long colour)
{
    const quint32 v = static_cast<quint32>(colour);
    // The top byte names the kind of colour. The cast keeps 32 bits, so -1 arrives as 0xFFFFFFFF
    // and falls to the default.
    switch (v >> 24) {
    case 0x00:
    case 0x01: // palette index
    case 0x02: // palette-relative RGB
        return long(v);
    case 0x80: {
        const QColor c = forms::toQColor(colour);
        return c.isValid() ? vbOf(c.rgb()) : -1;
    }
    default:
        return -1;
    }
}

long TranslateColor(long colour)
{
    if (colour == -1)
        return -1;
    const long rgb = OleColorToRgb(colour);
    // The mask removes the kind byte that OleColorToRgb leaves on 0x01 and 0x02 colours.
    return rgb == -1 ? 0 : (rgb & 0xFFFFFF);
}

long BlendColor(long a, long b, long weight)
{
    weight = std::clamp(weight, 0L, 255L);
    // A failed translation, -1, becomes 0xFFFFFFFF here, so its channels each read 255.
    const quint32 ca = static_cast<quint32>(OleColorToRgb(a));
    const quint32 cb = static_cast<quint32>(OleColorToRgb(b));
    long result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const long ka = long((ca >> shift) & 0xFF);
        const long kb = long((cb >> shift) & 0xFF);
        // At weight 128 a channel of 0 in a and 255 in b gives 127.
        const double mix = double((255 - weight) * kb) / 255.0 + double(weight * ka) / 255.0;
        result |= long(std::nearbyint(mix)) << shift;
    }
    return result;
}

// 2540 units are an inch, or 1440 twips: 96 pixels.
double HM2Pix(double himetric) { return himetric * 1440.0 / 2540.0 / kTwipsPerPixel; }

QString BuildKeyAccelText(int keyCode, bool alt, bool ctrl, bool shift)
{
    QString key;
    // 0x70 gives F1 and 0x7F gives F16.
    if (keyCode >= 0x70 && keyCode <= 0x7F)
        key = QStringLiteral("F") + QString::number(keyCode - 0x6F);
    else if (keyCode >= 0x41 && keyCode <= 0x5A)
        key = QChar(keyCode);
    else if (keyCode >= 0x30 && keyCode <= 0x39)
        key = QChar(keyCode);
    else if (keyCode >= 0x60 && keyCode <= 0x69)
        key = QStringLiteral("Numpad") + QString::number(keyCode - 0x60);
    else if (keyCode == 0x2E)
        key = QStringLiteral("Delete");
    else if (keyCode == 0x09)
        key = QStringLiteral("Tab");
    else if (keyCode == 0x1B)
        key = QStringLiteral("Escape");
    // Leaving before the prefix is built keeps a bare "Ctrl+" from coming back for an unknown key.
    if (key.isEmpty())
        return {};
    QString prefix;
    if (alt)
        prefix += QStringLiteral("Alt+");
    if (ctrl)
        prefix += QStringLiteral("Ctrl+");
    if (shift)
        prefix += QStringLiteral("Shift+");
    return prefix + key;
}

} // namespace palvo::controls::navpane
