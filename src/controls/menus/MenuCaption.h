#pragma once

// The markup of a menu caption: "{IMG:n}" (with "|Y}" or "|N}") names a
// picture of the image list, the text after a Tab (or a trailing key name)
// is the shortcut shown in its own column, "-" is a separator and "-Title"
// a titled one, and "{SIDEBAR:...}" describes the popup's side bar.

#include <QString>

namespace palvo::controls {

struct ParsedCaption {
    QString text;        // what remains, shortcut removed
    QString shortcut;    // the shortcut text, may be empty
    int picture = 0;     // 1-based index, 0 none
    int option = 0;      // 0 none, 1 "|Y}", 2 "|N}"
};

// Reads the picture prefix and the shortcut text; `totalIcons` bounds the
// picture index.
ParsedCaption ParseMenuCaption(const QString& caption, int totalIcons);

// The item record's values for a caption.
struct MenuItemValues {
    QString caption;     // text, a blank, shortcut text
    int hotKeyPos = 0;   // from 1, where the shortcut part starts; 0 none
    int icon = 0;
    int status = 0;      // 2 separator, 4 option 1, 8 option 2, 16 side bar
    bool sideBar() const { return status & 16; }
    bool separator() const { return status & 2; }
};

// A whole item: side bar, separator, titled separator or item.
// `separatorItem` is true when the menu itself holds a separator there.
MenuItemValues composeMenuItem(const QString& caption, int totalIcons, bool separatorItem = false);

// A number read as a numeric reading of text does: blanks skipped, &H and
// &O prefixes, stopping at the first character that cannot continue it,
// rounded halves to even; 0 when too large for 16 bits.
int readMenuNumber(const QString& text);
// The same reading without the 16-bit limit (colours, sizes).
double readMenuValue(const QString& text);

} // namespace palvo::controls
