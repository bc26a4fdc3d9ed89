#include "grid/AmountCells.h"

#include "common/dbModule.h"
#include "common/modAmountText.h"
#include "grid/ZeroDave.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/Constants.h"

#include <QLineEdit>
#include <QList>
#include <QObject>

namespace palvo::controls {

namespace {

// The amount columns of one grid and the last refusal of a cell's text.
class AmountCellRules final : public QObject {
public:
    AmountCellRules(ZeroDave* grid, QList<int> columns, CellCaption caption)
        : QObject(grid), columns(std::move(columns)), caption(std::move(caption))
    {
        setObjectName(Name);
    }
    static constexpr const char* Name = "AmountCellRules";
    const QList<int> columns;
    const CellCaption caption;
    QString refusal;
};

AmountCellRules* rulesOf(ZeroDave* grid)
{
    return static_cast<AmountCellRules*>(
        grid->findChild<QObject*>(QLatin1String(AmountCellRules::Name), Qt::FindDirectChildrenOnly));
}

} // namespace

void SetAmountCells(ZeroDave* grid, std::initializer_list<int> columns, CellCaption caption)
{
    auto* rules = new AmountCellRules(grid, QList<int>(columns), std::move(caption));
    QLineEdit* editor = grid->txtEdit();
    const auto inAmount = [grid, rules] { return rules->columns.contains(grid->EditCol()); };
    // The column's own filter would drop the digits of other scripts.
    grid->setHostFiltersKeys([rules](int Col) { return rules->columns.contains(Col); });
    QObject::connect(grid, &ZeroDave::EditKeyPress, rules, [editor, rules](int Col, int& KeyAscii) {
        if (rules->columns.contains(Col))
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
    // The text goes into the cell as a paste of it would, or not at all: a
    // "0.00" cell would show "12,50" as 1250.00.
    QObject::connect(grid, &ZeroDave::AfterEdit, rules, [editor, rules](int Row, int Col, QString& value, bool& Cancel) {
        if (Cancel || !rules->columns.contains(Col))
            return;
        if (TypedAmount(value)) {
            value = PlainAmountText(value);
            return;
        }
        Cancel = true;
        rules->refusal = NotAnAmount(value, rules->caption(Row, Col));
        forms::tellAtBox(editor, rules->refusal);
    });
}

bool AmountCellsCommitted(ZeroDave* grid)
{
    AmountCellRules* rules = rulesOf(grid);
    if (rules)
        rules->refusal.clear();
    if (grid->UpdateCell(false))
        return true;
    if (rules && !rules->refusal.isEmpty()) {
        forms::dialogs().MsgBox(rules->refusal, vb::vbInformation);
        grid->txtEdit()->setFocus();
    }
    return false;
}

} // namespace palvo::controls
