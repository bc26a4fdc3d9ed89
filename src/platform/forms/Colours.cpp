/*
 * Converts between VB's packed colour numbers and QColor, and paints widgets by editing their
 * palettes. A number with &H80 in its top byte is looked up in the application palette; other
 * numbers are split into bytes. Both setters resolve the number when called and store a plain
 * colour, so a system colour set on a control does not follow a later palette change.
 */
#include "platform/forms/Colours.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace palvo::forms {

namespace {

// Index 25 has no case and, like those above 30, gives an invalid colour. A role named without a
// group is read from the palette's current group.
QColor systemColour(quint32 index)
{
    const QPalette p = QApplication::palette();
    switch (index) {
    case 0: return p.color(QPalette::Mid);                          // scroll bars
    case 1: return p.color(QPalette::Dark);                         // desktop
    case 2: return p.color(QPalette::Active, QPalette::Highlight);  // active title bar
    case 3: return p.color(QPalette::Inactive, QPalette::Highlight);
    case 4: return p.color(QPalette::Window);                       // menu
    case 5: return p.color(QPalette::Base);                         // window background
    case 6: return p.color(QPalette::Shadow);                       // window frame
    case 7: return p.color(QPalette::WindowText);                   // menu text
    case 8: return p.color(QPalette::Text);                         // window text
    case 9: return p.color(QPalette::Active, QPalette::HighlightedText);
    case 10: return p.color(QPalette::Window);                      // active border
    case 11: return p.color(QPalette::Window);                      // inactive border
    case 12: return p.color(QPalette::Dark);                        // MDI work area
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);                      // button face
    case 16: return p.color(QPalette::Dark);                        // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);    // grey text
    case 18: return p.color(QPalette::ButtonText);
    case 19: return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: return p.color(QPalette::Light);                       // 3D highlight
    case 21: return p.color(QPalette::Shadow);                      // 3D dark shadow
    case 22: return p.color(QPalette::Midlight);                    // 3D light
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    case 26: return p.color(QPalette::Link);                        // hot light
    case 27: return p.color(QPalette::Active, QPalette::Highlight); // gradient captions
    case 28: return p.color(QPalette::Inactive, QPalette::Highlight);
    case 29: return p.color(QPalette::Highlight);                   // menu highlight
    case 30: return p.color(QPalette::Window);                      // menu bar
    default: return {};
    }
}

// True for widgets whose field is filled with the Base role. A combo box counts only while
// editable, since a choose-only one is drawn like a button.
bool paintsBase(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w)
        || (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable());
}

} // namespace

QColor toQColor(long vbColour)
{
    // Keeping the low 32 bits makes both spellings of a system colour equal: -2147483633 and
    // &H8000000F each become index 15.
    const quint32 v = static_cast<quint32>(vbColour);
    if ((v & 0xFF000000u) == 0x80000000u)
        return systemColour(v & 0x00FFFFFFu);
    // &H000080FF gives red 255, green 128, blue 0.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

long toVbColour(const QColor& colour)
{
    // Alpha is dropped. Red 255, green 128, blue 0 packs to 255 + 128 * 256 = 33023.
    const QColor c = colour.toRgb();
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

namespace {

// The role set to this colour in every group already: setting it again would
// only send the palette down the widget's children once more.
bool holds(const QPalette& p, QPalette::ColorRole role, const QColor& c)
{
    // A role not explicitly set in a group counts as not held, even when its effective colour
    // happens to match.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (!p.isBrushSet(g, role) || p.color(g, role) != c)
            return false;
    return true;
}

} // namespace

void setBackColor(QWidget* control, long vbColour)
{
    QPalette p = control->palette();
    const QColor c = toQColor(vbColour);
    // The && chain is wholly the second branch of the ?:, so background filling is tested only for
    // widgets that do not paint Base.
    if (paintsBase(control) ? holds(p, QPalette::Base, c)
                            : control->autoFillBackground() && holds(p, QPalette::Window, c) && holds(p, QPalette::Button, c))
        return;
    if (paintsBase(control)) {
        p.setColor(QPalette::Base, c);
    } else {
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Button, c);
        // A child widget does not normally fill its own background, so the Window colour would
        // stay unseen without this.
        control->setAutoFillBackground(true);
    }
    control->setPalette(p);
}

// Text serves edit fields, WindowText labels and ButtonText captions, so no test of the widget's
// type is needed. Each setColor covers all three groups, the disabled one included.
void setForeColor(QWidget* control, long vbColour)
{
    QPalette p = control->palette();
    const QColor c = toQColor(vbColour);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    control->setPalette(p);
}

} // namespace palvo::forms
