// The current cell and the row selection.

#include "grid/ZeroDave.h"

namespace palvo::controls {

// Returns false only when the row is locked or the cell is already current. A hidden or locked
// target is replaced by the current column or row and noted in ColMoveRefused or RowMoveRefused,
// and the call still returns true. Column is a display position, and -1 skips the check and can be
// committed as it is.
bool ZeroDave::SetCurrentCell(int row, int column, bool scroll, bool commit)
{
    if (RowLocked(row))
        return false;
    if (column == CurrentColumn && row == CurrentRow)
        return false;
    if (column != -1 && column >= 0 && column < Cols()) {
        const ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(column)])];
        if (!col.Visible || col.Locked) {
            column = CurrentColumn;
            ColMoveRefused = true;
        }
    }
    if (row != -1 && row >= 0 && row <= LastRowIndex) {
        const RowRecord& rec = RowAt(row);
        if (!rec.Visible || rec.Flags == rfLocked) {
            row = CurrentRow;
            RowMoveRefused = true;
        }
    }
    if (commit) {
        CurrentColumn = column;
        CurrentRow = row;
        emit RowColChanged();
    }
    if (scroll) {
        int left = 0, right = 0;
        const int width = column >= 0 && column < Cols() ? ColumnTable[size_t(ColumnOrder[size_t(column)])].PixelWidth : 0;
        auto edges = [&] {
            left = RowNumberWidth;
            right = left;
            if (column >= 0)
                GetColumnRect(column, left, right);
        };
        edges();
        // Going right, the bar moves one notch at a time and the column is measured again after
        // each, until left + width fits inside ScaleWidth(). A bar that did not move ends the
        // loop, which would otherwise spin at the end of the range. For column -1 the edges stay
        // at RowNumberWidth, so the other branch winds the bar back until it stops.
        if (column >= 0 && left >= RowNumberWidth) {
            while (GetScrollValue(SB_HORZ) <= GetScrollMax(SB_HORZ)) {
                if (ScaleWidth() > left + width)
                    break;
                const int before = GetScrollValue(SB_HORZ);
                SetScrollValue(SB_HORZ, before + 1);
                if (GetScrollValue(SB_HORZ) == before)
                    break;
                edges();
            }
        } else {
            while (GetScrollValue(SB_HORZ) >= GetScrollMin(SB_HORZ) && left <= RowNumberWidth) {
                const int before = GetScrollValue(SB_HORZ);
                SetScrollValue(SB_HORZ, before - 1);
                if (GetScrollValue(SB_HORZ) == before)
                    break;
                edges();
            }
        }
        if (GetScrollValue(SB_HORZ) == GetScrollMin(SB_HORZ))
            UpdateScrollBars();
        const int top = GetScrollValue(SB_VERT);
        // At most one row per call: with top at 10 and five visible rows, row 20 moves top to 11,
        // not to 16.
        if (row >= 0) {
            if (row < top)
                SetScrollValue(SB_VERT, top - 1);
            else if (top + VisibleRowCount() - 1 < row)
                SetScrollValue(SB_VERT, top + 1);
        }
        emit Scroll();
    }
    return true;
}

void ZeroDave::RowColSet(int vRow, int vCol)
{
    // A move along the row changes no selection but still moves the frame.
    const int columnBefore = CurrentColumn;
    int column = -1;
    if (vCol != -1) {
        if (vCol < 0 || vCol >= Cols())
            return;
        if (!ColumnTable[size_t(ColumnOrder[size_t(vCol)])].Visible)
            return;
        CurrentColumn = std::min(ColumnDisplayPosition(vCol), Cols() - 1);
        SetScrollValue(SB_HORZ, CurrentColumn);
        column = CurrentColumn;
    }
    int c = -1;
    if (!FixRef(vRow, c))
        return;
    if (!RowAt(vRow).Visible)
        return;
    bool changed = false;
    if (vRow != CurrentRow)
        changed = SelectRowRange(false, -1, -1);
    // This commit makes the cell current, so the second call below returns false at its same-cell
    // test unless a refusal left the position different. The redraw therefore also looks at
    // changed and columnBefore.
    SetCurrentCell(vRow, column, false, true);
    if (vRow <= LastRowIndex && !HasFlagBits(RowAt(vRow).Flags, rfSelected)) {
        SetFlagBits(RowAt(vRow).Flags, rfSelected, true);
        changed = true;
        emit SelectionChanged();
    }
    if (vRow > LastRowIndex)
        return;
    if (SetCurrentCell(vRow, column, true, true) || changed || CurrentColumn != columnBefore) {
        CurrentRow = vRow;
        if (vRow < RowFirstVisibleValue || vRow > RowLastVisibleValue)
            SetScrollValue(SB_VERT, vRow);
        DrawGrid(PaintEnabled, false);
    }
}

// Both ends are included and may come in either order: 7 to 3 visits 7, 6, 5, 4, 3. An end of -1
// stands for the first or the last row. The result tells whether a flag changed; emitting
// SelectionChanged and repainting are left to the caller.
bool ZeroDave::SelectRowRange(bool select, int fromRow, int toRow)
{
    // In an empty grid std::clamp would get the bounds 0 and -1, which it does not allow.
    if (LastRowIndex == -1)
        return false;
    if (fromRow == -1)
        fromRow = 0;
    if (toRow == -1)
        toRow = LastRowIndex;
    fromRow = std::clamp(fromRow, 0, LastRowIndex);
    toRow = std::clamp(toRow, 0, LastRowIndex);
    const int step = fromRow <= toRow ? 1 : -1;
    bool changed = false;
    for (int i = fromRow;; i += step) {
        qint16& flags = RowAt(i).Flags;
        if (HasFlagBits(flags, rfSelected) != select) {
            SetFlagBits(flags, rfSelected, select);
            changed = true;
        }
        if (i == toRow)
            break;
    }
    return changed;
}

// Bit 512 in flags admits locked rows. When the search runs out, the last row comes back even if
// it is hidden or locked, so FindUnlockedRow tests the result again.
int ZeroDave::NextVisibleRow(int step, int flags) const
{
    if (LastRowIndex == -1)
        return -1;
    int i = std::max(CurrentRow, 0);
    if (i < LastRowIndex)
        i += step;
    for (; i <= LastRowIndex; i += step) {
        const RowRecord& rec = RowAt(i);
        if (rec.Visible && ((flags & 512) || !HasFlagBits(rec.Flags, rfLocked)))
            return i;
        if (step <= 0)
            break;
    }
    return LastRowIndex;
}

// Past a locked row it moves by single rows and tests RowLocked alone, not Visible. Running off an
// end gives 0 or LastRowIndex without a further test.
int ZeroDave::FindUnlockedRow(bool upwards) const
{
    int row = upwards ? PrevVisibleRow(1, 0) : NextVisibleRow(1, 0);
    while (RowLocked(row)) {
        row += upwards ? -1 : 1;
        if (row < 0)
            return 0;
        if (row > LastRowIndex)
            return LastRowIndex;
    }
    return row;
}

} // namespace palvo::controls
