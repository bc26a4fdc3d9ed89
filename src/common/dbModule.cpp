#include "common/dbModule.h"

#include "platform/forms/TextBox.h"
#include "platform/vb/Strings.h"

namespace palvo {

namespace {

bool isDigit(int k) { return k >= 48 && k <= 57; }

void keepOnly(int& KeyAscii, bool kept)
{
    if (!kept)
        KeyAscii = 0;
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

void KeyPressDecimal(int& KeyAscii) { keepOnly(KeyAscii, isDigit(KeyAscii) || KeyAscii == 46 || KeyAscii == 8); }

void KeyPressNumberList(int& KeyAscii)
{
    keepOnly(KeyAscii, isDigit(KeyAscii) || KeyAscii == 44 || KeyAscii == 45 || KeyAscii == 46 || KeyAscii == 8);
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
    return vb::Trim(out);
}

void EntryFormLoadHook() {}
void EntryFormUnloadHook() {}

} // namespace palvo
