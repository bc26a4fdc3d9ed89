#include "grid/AmountCells.h"

#include "common/dbModule.h"
#include "common/modAmountText.h"
#include "grid/ZeroDave.h"
#include "platform/forms/TextBox.h"

#include <QLineEdit>
#include <QList>

namespace palvo::controls {

void SetAmountCells(ZeroDave* grid, std::initializer_list<int> columns)
{
    const QList<int> amounts(columns);
    QLineEdit* editor = grid->txtEdit();
    const auto inAmount = [grid, amounts] { return amounts.contains(grid->EditCol()); };
    QObject::connect(grid, &ZeroDave::EditKeyPress, grid, [editor, amounts](int Col, int& KeyAscii) {
        if (amounts.contains(Col))
            KeyPressDecimal(KeyAscii, editor);
    });
    // The editor serves every column: the amount rules hold while an amount
    // cell is open.
    forms::setKeyFilter(editor, [editor, inAmount](int KeyAscii) {
        if (inAmount())
            KeyPressDecimal(KeyAscii, editor);
        return KeyAscii;
    });
    forms::setGroupingCommas(editor, [inAmount](const QString& text) { return inAmount() && CommasGroup(text); });
}

} // namespace palvo::controls
