/*
 * Turns a menu caption with markup into the values the menu engine stores and draws.
 * ParseMenuCaption strips the picture prefix and splits off the shortcut; composeMenuItem builds
 * on it to decide between side bar, separator, title and ordinary item. The number readers serve
 * the picture index and can read other numeric markup. The functions share no state, and malformed
 * input yields zeros or plain text instead of an error.
 */
#include "controls/menus/MenuCaption.h"

#include <cmath>

namespace palvo::controls {

int readMenuNumber(const QString& text)
{
    const double r = std::nearbyint(readMenuValue(text));
    // 40000 is out of range and gives 0, which the picture lookup treats as no picture.
    if (r > 32767 || r < -32768)
        return 0;
    return int(r);
}

double readMenuValue(const QString& text)
{
    // Blanks are dropped inside the number too, so "1 2" reads as 12.
    QString s;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    double value = 0;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) || s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        qint64 v = 0;
        for (int i = 2; i < s.size(); ++i) {
            const int d = s[i].isDigit() ? s[i].digitValue()
                : (base == 16 && s[i].toUpper() >= QLatin1Char('A') && s[i].toUpper() <= QLatin1Char('F'))
                    ? s[i].toUpper().unicode() - 'A' + 10 : -1;
            if (d < 0 || d >= base)
                break;
            v = v * base + d;
            // Stops once the value passes 32 bits, so that a long run of digits cannot overflow v.
            if (v > 0xFFFFFFFFLL)
                break;
        }
        value = double(v);
    } else {
        int i = 0;
        QString num;
        if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            num += s[i++];
        bool dot = false;
        for (; i < s.size(); ++i) {
            if (s[i].isDigit())
                num += s[i];
            else if (s[i] == QLatin1Char('.') && !dot) {
                dot = true;
                num += s[i];
            } else
                break;
        }
        // "12abc" gives 12; a lone sign or no digits at all gives 0.
        value = num.toDouble();
    }
    return value;
}

ParsedCaption ParseMenuCaption(const QString& input, int totalIcons)
{
    ParsedCaption out;
    // The limit of 254 characters counts the markup as well as the visible text.
    QString caption = input.left(254);
    if (caption.startsWith(QLatin1String("{IMG:"), Qt::CaseInsensitive)) {
        const int close = caption.indexOf(QLatin1Char('}'));
        if (close >= 0) {
            const QString head = caption.left(close + 1);
            caption = caption.mid(close + 1);
            // The length drops the five characters of "{IMG:" and the closing brace. "{IMG:7|Y}"
            // has 9 characters, so "7|Y" is read, and the number stops at the bar with 7.
            int index = readMenuNumber(head.mid(5, head.size() - 6));
            if (index < 1 || index > totalIcons) {
                // The prefix is removed even for a bad index, but neither a picture nor an option
                // is set.
                index = 0;
            } else {
                if (head.contains(QLatin1String("|Y}"), Qt::CaseInsensitive))
                    out.option = 1;
                if (head.contains(QLatin1String("|N}"), Qt::CaseInsensitive))
                    out.option = 2;
            }
            out.picture = index;
        }
    }

    auto split = [&](int at) {
        out.shortcut = caption.mid(at).trimmed();
        out.text = caption.left(at).trimmed();
    };
    // An explicit Tab takes precedence over the guesses by key name below.
    const int tab = caption.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        out.shortcut = caption.mid(tab + 1).trimmed();
        out.text = caption.left(tab).trimmed();
        return out;
    }
    // "CTRL+" is tried first, so "Save Ctrl+Shift+S" splits before Ctrl and keeps both modifiers
    // in the shortcut.
    for (const char* mod : {"CTRL+", "SHIFT+", "ALT+"}) {
        const int at = caption.indexOf(QLatin1String(mod), 0, Qt::CaseInsensitive);
        if (at >= 0) {
            split(at);
            return out;
        }
    }
    for (int n = 1; n <= 15; ++n) {
        const QString key = QStringLiteral("F%1").arg(n);
        // The key must end the caption, so "Find F12" does not match at F1 and is split at F12.
        if (caption.endsWith(key, Qt::CaseInsensitive)) {
            split(caption.lastIndexOf(key, -1, Qt::CaseInsensitive));
            return out;
        }
    }
    // The leading blank keeps words such as "Append" from being split at "END".
    for (const char* name : {" DEL", " INS", " HOME", " END", " PGUP", " PGDN"}) {
        if (caption.endsWith(QLatin1String(name), Qt::CaseInsensitive)) {
            split(caption.lastIndexOf(QLatin1String(name), -1, Qt::CaseInsensitive));
            return out;
        }
    }
    out.text = caption;
    return out;
}

MenuItemValues composeMenuItem(const QString& input, int totalIcons, bool separatorItem)
{
    MenuItemValues v;
    const QString caption = input.left(254);
    // Tested before parsing, so a Tab or key name inside the side bar's markup does not split it.
    if (caption.startsWith(QLatin1String("{SIDEBAR:"), Qt::CaseInsensitive)) {
        v.status = 16;
        v.caption = caption;
        return v;
    }
    ParsedCaption p = ParseMenuCaption(caption, totalIcons);
    // A caption such as "{IMG:3}" has no text left after its prefix and therefore also counts as a
    // separator.
    const bool separator = separatorItem || p.text.isEmpty() || p.text.startsWith(QLatin1Char('-'));
    if (separator) {
        p.picture = 0;
        v.status = 2 + 4 * p.option;
        if (!p.text.isEmpty() || !p.shortcut.isEmpty()) {
            // Titled: the title, two blanks, the shortcut text.
            QString title = p.text.startsWith(QLatin1Char('-')) ? p.text.mid(1) : p.text;
            // For "-" alone this leaves blanks that the trim removes, so the caption stays empty
            // and the separator untitled.
            title += QLatin1String("  ") + p.shortcut;
            v.caption = title.trimmed();
        }
        return v;
    }
    v.icon = p.picture;
    v.status = 4 * p.option;
    v.caption = (p.text + QLatin1Char(' ') + p.shortcut).trimmed();
    // "Open" with "Ctrl+O" is stored as "Open Ctrl+O" with position 5, the joining blank; drawItem
    // splits the caption there.
    v.hotKeyPos = p.shortcut.isEmpty() ? 0 : int(p.text.size()) + 1;
    return v;
}

} // namespace palvo::controls
