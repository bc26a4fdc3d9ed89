#include "common/dbModule.h"

#include "common/modAmountText.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/Strings.h"

#include <QLineEdit>

namespace palvo {

namespace {

bool isDigit(int k) { return k >= 48 && k <= 57; }

// A digit of any script: the amounts are read with them as the date boxes
// read them.
bool isAnyDigit(int k) { return k > 0 && k <= 0xFFFF && QChar(char16_t(k)).isDigit(); }

// Ctrl+C, Ctrl+V and Ctrl+X: they copy and paste as the context menu does,
// and a paste meets the filter character by character.
bool isClipboardKey(int k) { return k == 3 || k == 22 || k == 24; }

void keepOnly(int& KeyAscii, bool kept)
{
    if (!kept)
        KeyAscii = 0;
}

// Blanks of every kind, zero-width characters, joiners, direction marks and
// the other characters that take no room on the screen.
bool showsAsNothing(char32_t c)
{
    if (QChar::isSpace(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Other_Control:
        return true;
    default:
        break;
    }
    // The combining grapheme joiner and the Hangul and Braille blanks.
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x2800;
}

// The code point starting at `i` (a surrogate pair read whole) and its width.
char32_t codePointAt(const QString& s, qsizetype i, qsizetype& width)
{
    if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        width = 2;
        return QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
    }
    width = 1;
    return s.at(i).unicode();
}

// The code point ending just before `end`.
char32_t codePointBefore(const QString& s, qsizetype end, qsizetype& width)
{
    if (end >= 2 && s.at(end - 1).isLowSurrogate() && s.at(end - 2).isHighSurrogate()) {
        width = 2;
        return QChar::surrogateToUcs4(s.at(end - 2), s.at(end - 1));
    }
    width = 1;
    return s.at(end - 1).unicode();
}

} // namespace

void LimitToTextColumn(QLineEdit* box, int size) { forms::setMaxLength(box, size); }

void KeyPressYesNo(int& KeyAscii)
{
    keepOnly(KeyAscii, KeyAscii == 89 || KeyAscii == 121 || KeyAscii == 78 || KeyAscii == 110 || KeyAscii == 8);
}

void KeyPressDrCr(int& KeyAscii)
{
    keepOnly(KeyAscii, KeyAscii == 68 || KeyAscii == 67 || KeyAscii == 100 || KeyAscii == 99 || KeyAscii == 8);
}

void KeyPressNameText(int& KeyAscii) { keepOnly(KeyAscii, KeyAscii != 35 && KeyAscii != 91 && KeyAscii != 93); }

void KeyPressDecimal(int& KeyAscii)
{
    // The comma and every point are kept: a text such as "12,50" or
    // "1.500.00" is judged whole when it is read, never made another amount
    // by a key dropped between its digits.
    keepOnly(KeyAscii, isAnyDigit(KeyAscii) || KeyAscii == 46 || KeyAscii == 44 || KeyAscii == 8
                           || isClipboardKey(KeyAscii));
}

void KeyPressDecimal(int& KeyAscii, const QLineEdit* box)
{
    const int typed = KeyAscii;
    // A paste's grouping commas are dropped before it meets the filter: a
    // comma that reaches it groups nothing, and the paste is refused whole.
    if (typed == 44 && forms::FilteringPaste(box)) {
        KeyAscii = 0;
        return;
    }
    KeyPressDecimal(KeyAscii);
    if (KeyAscii == 0 && typed >= 32 && box && !forms::FilteringPaste(box))
        forms::tellNotTaken(box, QChar(typed), false);   // a paste says its own
}

void SetAmountKeys(forms::Form& form, QLineEdit* box)
{
    form.hooks(box).KeyPress = [box](int& KeyAscii) { KeyPressDecimal(KeyAscii, box); };
    forms::setGroupingCommas(box, CommasGroup);
}

void KeyPressNumberList(int& KeyAscii)
{
    keepOnly(KeyAscii, isDigit(KeyAscii) || KeyAscii == 44 || KeyAscii == 45 || KeyAscii == 46 || KeyAscii == 8
                           || isClipboardKey(KeyAscii));
}

QString ProperCase(const QString& text)
{
    const QString lower = vb::LCase(text);
    QString out;
    out.reserve(lower.size());
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const bool wordStart = i == 0 || lower[i - 1] == QLatin1Char(' ');
        out += wordStart ? lower.mid(i, 1).toUpper() : lower.mid(i, 1);
    }
    return NameText(out);
}

QString NameText(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    qsizetype width = 0;
    while (start < end && showsAsNothing(codePointAt(text, start, width)))
        start += width;
    while (end > start) {
        const char32_t c = codePointBefore(text, end, width);
        if (!showsAsNothing(c))
            break;
        // A joiner after a sign (virama) shapes the letter before it: the
        // Malayalam chillu of an old-style spelling ends in one.
        qsizetype before = 0;
        if ((c == 0x200C || c == 0x200D) && end - width > start
            && QChar::isMark(codePointBefore(text, end - width, before)))
            break;
        end -= width;
    }
    return text.mid(start, end - start);
}

void EntryFormLoadHook() {}
void EntryFormUnloadHook() {}

} // namespace palvo
