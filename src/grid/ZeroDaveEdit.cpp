// Editing one cell in place, in the grid's own edit box or in a control of
// the host bound to the column.

#include "grid/ZeroDave.h"

#include "platform/forms/TextBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace palvo::controls {

namespace {
// Ctrl+C, Ctrl+V and Ctrl+X copy and paste in every cell, as the editor's
// context menu does.
bool IsClipboardKey(int k) { return k == 3 || k == 22 || k == 24; }

bool SpacesOnly(const QString& s)
{
    for (QChar c : s)
        if (c != u' ')
            return false;
    return true;
}
} // namespace

void ZeroDave::BindControl(int vCol, QWidget* Ctrl, int MoveControl)
{
    CheckColumn(vCol);
    ColumnTable[size_t(vCol)].BoundControl = Ctrl;
    ColumnTable[size_t(vCol)].MoveControl = qint16(MoveControl);
    // Its Escape is the grid's: the edit is cancelled.
    if (Ctrl)
        Ctrl->installEventFilter(this);
    // The list of a bound combo is a window of its own: it is kept inside
    // the program's window whenever it drops.
    if (auto* combo = qobject_cast<QComboBox*>(Ctrl)) {
        combo->view()->window()->installEventFilter(this);
        combo->view()->installEventFilter(this);
    }
}

void ZeroDave::FitListInWindow(QWidget* list, const QWidget* combo)
{
    const QWidget* window = combo->window();
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    QRect r = list->geometry();
    if (area.contains(r))
        return;
    // Below the cell when the list fits there, else above it, else on the
    // side with more room, as high as that room.
    const QRect cell(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    const int below = area.bottom() - cell.bottom();
    const int above = cell.top() - area.top();
    const bool under = r.height() <= below || (r.height() > above && below >= above);
    r.setHeight(std::min(r.height(), std::max(under ? below : above, 1)));
    if (under)
        r.moveTop(cell.bottom() + 1);
    else
        r.moveBottom(cell.top() - 1);
    r.setWidth(std::min(r.width(), area.width()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    list->setGeometry(r);
}

void ZeroDave::BeginCellEdit(int row, int position)
{
    if (EditInProgress && !UpdateCell(false))
        return;
    if (!CanEdit() || position < 0 || position >= Cols() || row < 0 || row > LastRowIndex)
        return;
    const int c = ColumnOrder[size_t(position)];
    const ColumnRecord& col = ColumnTable[size_t(c)];
    if (col.DataType == dtCheckBox)
        return;
    bool cancel = false;
    emit BeforeEdit(row, c, cancel);
    if (cancel)
        return;
    if (row > LastRowIndex)
        return;
    EditColumn = position;
    EditRow = row;
    PositionEditControl();
    const CellRecord& cell = CellAt(row, c);
    const CellFormat* format = FormatOf(cell);
    if (!col.BoundControl) {
        const int a = cell.Alignment;
        Qt::Alignment align = Qt::AlignRight;
        if (a == 1 || a == 5 || a == 9)
            align = Qt::AlignHCenter;
        else if (a == 0 || a == 4 || a == 8)
            align = Qt::AlignLeft;
        QPalette pal = EditBox->palette();
        pal.setColor(QPalette::Text, Colour(Prop.ForeColorEdit));
        pal.setColor(QPalette::Base, Colour(Prop.BackColorEdit));
        EditBox->setPalette(pal);
        EditBox->setAutoFillBackground(true);
        QFont font = EditBox->font();
        if (col.DataType != dtProgressBar) {
            font.setBold(HasFlagBits(cell.Flags, cfBold));
            font.setItalic(HasFlagBits(cell.Flags, cfItalic));
            font.setUnderline(HasFlagBits(cell.Flags, cfUnderline));
        }
        if (format)
            font.setFamily(format->FontName);
        if (Prop.Font.pointSizeF() > 0)
            font.setPointSizeF(Prop.Font.pointSizeF());
        else
            font.setPixelSize(Prop.Font.pixelSize());
        EditBox->setFont(font);
        EditBox->setAlignment(align | Qt::AlignVCenter);
        EditBox->setText(Detached(TextAt(row, c)));
        EditBox->selectAll();
        EditBox->show();
        EditBox->raise();
        EditBox->setFocus();
        EditingControl = EditBox;
    } else {
        QWidget* ctrl = col.BoundControl;
        QWidget* container = parentWidget();
        if (container && ctrl->parentWidget() != container) {
            BoundControlParent = container;
            ctrl->setParent(container);
        } else {
            BoundControlParent = nullptr;
        }
        PositionEditControl();
        QPalette pal = ctrl->palette();
        pal.setColor(QPalette::Text, Colour(Prop.ForeColorEdit));
        pal.setColor(QPalette::WindowText, Colour(Prop.ForeColorEdit));
        pal.setColor(QPalette::Base, Colour(Prop.BackColorEdit));
        ctrl->setPalette(pal);
        QFont font = ctrl->font();
        if (col.DataType != dtProgressBar) {
            font.setBold(HasFlagBits(cell.Flags, cfBold));
            font.setItalic(HasFlagBits(cell.Flags, cfItalic));
            font.setUnderline(HasFlagBits(cell.Flags, cfUnderline));
        }
        if (format)
            font.setFamily(format->FontName);
        if (Prop.Font.pointSizeF() > 0)
            font.setPointSizeF(Prop.Font.pointSizeF());
        ctrl->setFont(font);
        ctrl->setEnabled(true);
        ctrl->setVisible(true);
        ctrl->raise();
        // The focus first: the open list then keeps it.
        ctrl->setFocus();
        if (auto* combo = qobject_cast<QComboBox*>(ctrl)) {
            // A list that takes typing keeps the keys in its own box, its
            // text selected as in the edit box, and drops down on its arrow,
            // F4 or Alt+Down; an open list would take the keys from it. A
            // choose-only list opens at once.
            if (combo->isEditable())
                combo->lineEdit()->selectAll();
            else
                combo->showPopup();
        }
        EditingControl = ctrl;
    }
    EditInProgress = true;
}

void ZeroDave::PositionEditControl()
{
    if (EditColumn < 0 || EditColumn >= Cols() || EditRow < 0 || EditRow > LastRowIndex)
        return;
    int left = 0, right = 0;
    GetColumnRect(EditColumn, left, right);
    const int c = ColumnOrder[size_t(EditColumn)];
    if (!HasRowIconArea(EditColumn))
        left += Prop.GridLineWidth;
    const int top = RowTop(EditRow);
    const int height = RowAt(EditRow).Height;
    const ColumnRecord& col = ColumnTable[size_t(c)];
    if (!col.BoundControl) {
        EditBox->setGeometry(left, top + Prop.GridLineWidth, right - left, height - Prop.GridLineWidth);
        return;
    }
    QWidget* ctrl = col.BoundControl;
    QWidget* parent = ctrl->parentWidget();
    const int border = Prop.BorderStyle == 1 ? 2 : 0;
    const bool combo = qobject_cast<QComboBox*>(ctrl) != nullptr;
    // Positions in the control's own parent.
    auto mapped = [&](int x, int y) { return parent ? viewport()->mapTo(parent, QPoint(x, y)) : QPoint(x, y); };
    QRect g = ctrl->geometry();
    const int m = col.MoveControl;
    if (m & 4)
        g.moveLeft(mapped(left, 0).x() + border);
    if (m & 8)
        g.moveTop(mapped(0, top + (combo ? 0 : Prop.GridLineWidth)).y() + border);
    if (m & 2)
        g.setWidth(right - left);
    if (m & 1)
        g.setHeight(combo ? height - 2 * Prop.GridLineWidth : height - Prop.GridLineWidth);
    ctrl->setGeometry(g);
}

bool ZeroDave::EditCurrentCell(bool bAllowMove)
{
    if (!CanEdit())
        return false;
    if (EditInProgress)
        UpdateCell(bAllowMove);
    else if (CurrentRow != -1 && CurrentColumn != -1)
        BeginCellEdit(CurrentRow, CurrentColumn);
    return true;
}

// A character typed while no column is current (after a click below the
// rows, say) opens the row's first cell that takes an edit, on the first row
// when none is current, so that the keys are not lost to a search.
void ZeroDave::TakeCellForTyping()
{
    if (CurrentColumn != -1 || LastRowIndex < 0 || !CanEdit())
        return;
    const int row = CurrentRow >= 0 ? CurrentRow : 0;
    for (int p = 0; p < Cols(); ++p) {
        const ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(p)])];
        if (col.Visible && !col.Locked && col.DataType != dtCheckBox) {
            SetCurrentCell(row, p, true, true);
            return;
        }
    }
}

// True when the focus is in the control or in a popup of its own (a
// combo's open list is a window of its own).
static bool holdsFocus(const QWidget* ctrl)
{
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == ctrl)
            return true;
    return false;
}

void ZeroDave::CancelEdit()
{
    // The grid takes the focus before its editor hides, so that it does not
    // pass through the next control of the window on the way back.
    if (EditingControl && holdsFocus(EditingControl))
        setFocus();
    if (EditBox)
        EditBox->hide();
    if (EditingControl && EditingControl != EditBox) {
        if (auto* combo = qobject_cast<QComboBox*>(EditingControl.data()))
            combo->hidePopup();
        EditingControl->hide();
    }
    EditingControl = nullptr;
    EditInProgress = false;
}

void ZeroDave::DiscardEdit()
{
    if (!EditInProgress)
        return;
    CancelEdit();
    DrawGrid(PaintEnabled, false);
}

bool ZeroDave::UpdateCell(bool bAllowMove)
{
    if (!EditInProgress)
        return true;
    const int c = EditColumn >= 0 && EditColumn < Cols() ? ColumnOrder[size_t(EditColumn)] : -1;
    if (c < 0 || EditRow < 0 || EditRow > LastRowIndex) {
        CancelEdit();
        return true;
    }
    const bool bound = ColumnTable[size_t(c)].BoundControl != nullptr && EditingControl != EditBox;
    QString value;
    bool changed;
    if (!bound) {
        if (SpacesOnly(EditBox->text()))
            EditBox->setText(QString());
        value = EditBox->text();
        changed = value != TextAt(EditRow, c);
    } else {
        changed = true;
    }
    if (changed) {
        bool cancel = false;
        emit AfterEdit(EditRow, c, value, cancel);
        if (cancel)
            return false;
    }
    SetPaintEnabled(false);
    const bool hadFocus = EditingControl && holdsFocus(EditingControl);
    CancelEdit();
    if (hadFocus)
        setFocus();
    if (changed && EditRow <= LastRowIndex) {
        if (SpacesOnly(value))
            value.clear();
        SetTextKeepingTotal(EditRow, c, value);
        AutoRowHeight(EditRow);
        SetFlagBits(CellAt(EditRow, c).Flags, cfChanged, true);
        RefreshIfRedraw();
    }
    if (bAllowMove) {
        if (Prop.EditMove == 1)
            CurrentColumn = NextEditColumn(false);
        else if (Prop.EditMove == 2)
            CurrentRow = NextVisibleRow(1, 0);
        SelectRowRange(false, -1, -1);
        RowColSet(CurrentRow, CurrentColumn >= 0 ? ColumnOrder[size_t(CurrentColumn)] : -1);
    }
    SetPaintEnabled(true);
    DrawGrid(PaintEnabled, false);
    return true;
}

void ZeroDave::ForceCellEdit(int lNewRow, int lNewCol, bool bBlankCell)
{
    RowColSet(lNewRow, lNewCol);
    if (LastRowIndex == -1)
        return;
    // No current column: there is no cell to edit.
    if (CurrentColumn < 0)
        return;
    LastKeyCode = 113;
    const bool allow = Prop.AllowEdit;
    Prop.AllowEdit = true;
    BeginCellEdit(CurrentRow, CurrentColumn);
    Prop.AllowEdit = allow;
    if (bBlankCell)
        EditBox->clear();
}

int ZeroDave::NextEditColumn(bool fromFirst)
{
    const int last = Cols() - 1;
    if (last < 0)
        return 0;
    const int start = fromFirst || CurrentColumn >= last ? 0 : CurrentColumn + 1;
    auto editable = [&](int p) {
        const ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(p)])];
        return col.Visible && !col.Locked;
    };
    int result = start;
    if (!editable(start)) {
        for (int p = start == last ? 0 : start + 1; p != start; p = p == last ? 0 : p + 1) {
            if (editable(p)) {
                result = p;
                break;
            }
        }
    }
    TargetEditColumn = result;
    return result;
}

int ZeroDave::PrevEditColumn(bool fromLast)
{
    const int last = Cols() - 1;
    if (last < 0)
        return 0;
    const int start = fromLast || CurrentColumn <= 0 ? last : CurrentColumn - 1;
    auto editable = [&](int p) {
        const ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(p)])];
        return col.Visible && !col.Locked;
    };
    int result = start;
    if (!editable(start)) {
        for (int p = start == 0 ? last : start - 1; p != start; p = p == 0 ? last : p - 1) {
            if (editable(p)) {
                result = p;
                break;
            }
        }
    }
    TargetEditColumn = result;
    return result;
}

int ZeroDave::EditCol() const
{
    if (!EditInProgress || EditColumn < 0 || EditColumn >= Cols())
        return -1;
    return ColumnOrder[size_t(EditColumn)];
}

void ZeroDave::FilterEditKeyPress(int& KeyAscii)
{
    if (EditColumn < 0 || EditColumn >= Cols())
        return;
    const int c = ColumnOrder[size_t(EditColumn)];
    const QString& filter = ColumnTable[size_t(c)].InputFilter;
    if (HostFiltersKeys && HostFiltersKeys(c)) {
        // the host's EditKeyPress alone
    } else if (filter == QLatin1String("<")) {
        KeyAscii = QChar(KeyAscii).toLower().unicode();
    } else if (filter == QLatin1String(">")) {
        KeyAscii = QChar(KeyAscii).toUpper().unicode();
    } else if (!filter.isEmpty() && KeyAscii != 8 && KeyAscii != 46 && !IsClipboardKey(KeyAscii)) {
        if (KeyAscii <= 0 || !filter.contains(QChar(KeyAscii), Qt::CaseSensitive)) {
            // A character dropped is told at the cell, as an amount box tells it.
            if (KeyAscii >= 32)
                forms::tellNotTaken(EditBox, QChar(KeyAscii), false);
            KeyAscii = 0;
        }
    }
    emit EditKeyPress(c, KeyAscii);
}

} // namespace palvo::controls
