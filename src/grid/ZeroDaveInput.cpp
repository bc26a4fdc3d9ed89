// Mouse, keyboard, wheel, focus and scroll-bar input.

#include "grid/ZeroDave.h"

#include "grid/ZeroDaveToolTip.h"
#include "common/FormatValue.h"
#include "platform/forms/Keys.h"
#include "platform/vb/Error.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>

namespace palvo::controls {

namespace {

// Rounds with the floating-point mode in force, by default to the nearest whole number and halves
// to the even one: 2.5 gives 2 and 3.5 gives 4. Mouse positions and text widths become whole
// pixels through it.
int RoundEven(double x) { return int(std::nearbyint(x)); }

} // namespace

// The number is state as well as a cursor. HandleGridMouseDown presses no header while it is 9,
// HandleGridDblClick fits a column to its text at 9, and HandleGridMouseUp raises CellHandClick at
// 99. Change the cursor only through here, so that what is shown and what a click does stay in
// step. A number outside the cases gives back the default cursor.
void ZeroDave::SetMousePointer(int pointer)
{
    if (MousePointer == pointer)
        return;
    MousePointer = pointer;
    switch (pointer) {
    case 9: viewport()->setCursor(Qt::SizeHorCursor); break;
    case 7: viewport()->setCursor(Qt::SizeVerCursor); break;
    case 99: viewport()->setCursor(Qt::PointingHandCursor); break;
    default: viewport()->unsetCursor(); break;
    }
}

// --- Mouse ---------------------------------------------------------------------

void ZeroDave::mousePressEvent(QMouseEvent* e)
{
    int b = forms::vbButtons(e->button());
    // A press where the mouse has not been seen yet comes after a move there.
    const float x = float(e->position().x()), y = float(e->position().y());
    // The move is sent with button 0 so that it takes the hover path, which sets ResizeColumn,
    // ResizeRow and the pointer. The press handled next reads all three.
    if (ColumnFromX(x) != MouseColumn || RowFromY(y) != MouseRow)
        HandleGridMouseMove(0, forms::vbShift(e->modifiers()), x, y);
    HandleGridMouseDown(b, forms::vbShift(e->modifiers()), float(e->position().x()), float(e->position().y()));
}

void ZeroDave::mouseMoveEvent(QMouseEvent* e)
{
    // The buttons held down are passed, not the one that changed: in a move event Qt reports no
    // single button, and a drag would look like plain hovering.
    HandleGridMouseMove(forms::vbButtons(e->buttons()), forms::vbShift(e->modifiers()), float(e->position().x()),
                        float(e->position().y()));
}

void ZeroDave::mouseReleaseEvent(QMouseEvent* e)
{
    const int b = forms::vbButtons(e->button());
    // MouseUp is raised before Click and CellClick. HandleGridClick still finds the DownRow of the
    // press, because HandleGridMouseUp leaves that field alone.
    HandleGridMouseUp(b, forms::vbShift(e->modifiers()), float(e->position().x()), float(e->position().y()));
    // The release of a double click raises MouseUp only.
    if (b == 1 && !InDoubleClick)
        HandleGridClick();
    InDoubleClick = false;
}

void ZeroDave::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Qt sends this event in place of the second press, so HandleGridMouseDown does not run again
    // and DownRow is still that of the first press. The flag lasts until the next release.
    InDoubleClick = true;
    HandleGridDblClick();
}

// Handles a press in grid terms: button 1 is the left one, and in shift bit 1 is Shift and bit 2
// is Ctrl. It records where the gesture began (DownRow, DownHeaderColumn, DragFromX), and
// HandleGridMouseMove and HandleGridMouseUp work from those fields. MouseDown goes out last, but
// not when the method returns early for a refused edit or a locked row.
void ZeroDave::HandleGridMouseDown(int button, int shift, float x, float y)
{
    picToolTip->hide();
    ToolTipTimer.stop();
    RowMoveRefused = false;
    ColMoveRefused = false;
    DownShift = shift;
    bool selectionChanged = false;
    if (button != 0 && LastRowIndex >= 0) {
        LastKeyCode = 0;
        AutoScrollDirection = 0;
        AutoScrollTimer.stop();
        const int c = ColumnFromX(x);
        // Over a row's lower edge the pointer may already lie on the next row. With an edge at y =
        // 100, a press at 102 falls in the row below, yet the row above is being resized, so
        // ResizeRow from the hover wins over RowFromY.
        const int r = ResizeRow != -1 ? ResizeRow : RowFromY(y);
        DragFromX = RoundEven(x);
        // A press off the rows takes the focus from an open editor: its text
        // is committed and it closes, else the keys would reach the grid
        // behind an editor still drawn open.
        if (r == -1 && EditInProgress && !UpdateCell(false)) {
            // The host refused the text in AfterEdit, so the edit stays open. The focus goes back
            // to the editor, and the press has no further effect.
            if (EditingControl)
                EditingControl->setFocus();
            return;
        }
        if (button == 1) {
            // A left press on a locked row stops here, before any selection or change of the
            // current cell. The two flags are lowered again by the next press or key.
            if (r != -1 && HasFlagBits(RowAt(r).Flags, rfLocked)) {
                RowMoveRefused = true;
                ColMoveRefused = true;
                return;
            }
            // -1 stands for a press in the headers or below the last row. The value outlives the
            // release, because HandleGridClick and HandleGridDblClick use it to tell a cell click
            // from one elsewhere.
            DownRow = r;
            MouseButtonDown = true;
            if (y < HeaderHeight) {
                // Pointer 9 means the press is on a column edge and starts a resize, so no header
                // is marked as pressed. Otherwise DownHeaderColumn is kept, and the release counts
                // as a header click only on that same column.
                if ((Prop.AllowColumnSort || Prop.AllowColumnSwap || Prop.AllowColumnDrag) && MousePointer != 9) {
                    DownHeaderColumn = c;
                    if (c != -1 && !SurfaceImage.isNull() && PaintEnabled) {
                        QPainter p(&SurfaceImage);
                        DrawHeaderCell(p, c, 3, false, false);
                        p.end();
                        viewport()->update();
                    }
                }
            } else if (DownRow >= 0 && UpdateCell(false)) {
                bool repaint = false;
                // The check box strip reaches 15 pixels past the row numbers: with a
                // RowNumberWidth of 30, x = 45 still toggles and x = 46 does not. MouseButtonDown
                // is dropped so that a move after it does not start selecting rows.
                if (Prop.RowCheckBoxes && x <= RowNumberWidth + 15) {
                    repaint = true;
                    MouseButtonDown = false;
                    qint16& flags = RowAt(DownRow).Flags;
                    SetFlagBits(flags, rfChecked, !HasFlagBits(flags, rfChecked));
                    emit RowCheckChanged(DownRow);
                } else {
                    if (c >= 0 && ColumnTable[size_t(ColumnOrder[size_t(c)])].DataType == dtCheckBox && CanEdit()) {
                        // Only a press within the box itself toggles the check, its borders
                        // included. Elsewhere in the cell the press just selects the row and makes
                        // the cell current.
                        const QRect box = GetCellPartRect(DownRow, c, RowTop(DownRow), 1);
                        if (x >= box.left() && x <= box.left() + CheckBoxSize && y >= box.top() && y <= box.top() + CheckBoxSize)
                            ToggleCellCheck(DownRow, c), repaint = true;
                    }
                    const bool s = HasFlagBits(RowAt(DownRow).Flags, rfSelected);
                    const bool ctrl = shift & 2, shiftKey = shift & 1;
                    // MultiSelect 2 toggles the pressed row with or without Ctrl. Other non-zero
                    // values toggle with Ctrl, extend with Shift and otherwise select the one row;
                    // Ctrl wins when both keys are down. With 0 at most the pressed row stays
                    // selected, and Ctrl on a selected row leaves none.
                    if (Prop.MultiSelect != 0) {
                        if (ctrl || Prop.MultiSelect == 2) {
                            SetFlagBits(RowAt(DownRow).Flags, rfSelected, !s);
                            selectionChanged = true;
                        } else if (shiftKey) {
                            const bool a = SelectRowRange(false, -1, -1);
                            // CurrentRow is still the row from before the press, because
                            // SetCurrentCell comes further down, so the range runs from the old
                            // row to the pressed one. The results are kept in two variables
                            // because a direct || of the calls would skip this one whenever the
                            // first returned true.
                            const bool b = SelectRowRange(true, CurrentRow >= 0 ? CurrentRow : 0, DownRow);
                            selectionChanged = a || b;
                        } else {
                            SelectRowRange(false, -1, -1);
                            SetFlagBits(RowAt(DownRow).Flags, rfSelected, true);
                            selectionChanged = true;
                        }
                    } else if (ctrl) {
                        SelectRowRange(false, -1, -1);
                        SetFlagBits(RowAt(DownRow).Flags, rfSelected, !s);
                        selectionChanged = true;
                    } else if (!s) {
                        SelectRowRange(false, -1, -1);
                        SetFlagBits(RowAt(DownRow).Flags, rfSelected, true);
                        selectionChanged = true;
                    }
                    if (SetCurrentCell(DownRow, c, false, true))
                        repaint = true;
                }
                if (c != -1 && (ColumnTable[size_t(ColumnOrder[size_t(c)])].DataType == dtButton || repaint || selectionChanged))
                    DrawGrid(PaintEnabled, false);
            }
        } else {
            DownRow = r;
            // A press with another button on a row that is already selected keeps a multiple
            // selection as it is, so that a menu can act on all of it. A row outside the selection
            // becomes the only one selected, and with MultiSelect 0 this is done each time.
            if (r >= 0 && (!HasFlagBits(RowAt(r).Flags, rfSelected) || Prop.MultiSelect == 0) && UpdateCell(false)) {
                SetCurrentCell(r, c, false, true);
                const bool a = SelectRowRange(false, -1, -1);
                const bool b = SelectRowRange(true, r, r);
                selectionChanged = a || b;
                DrawGrid(PaintEnabled, false);
            }
        }
    }
    if (selectionChanged)
        emit SelectionChanged();
    float fx = x, fy = y;
    emit MouseDown(button, shift, fx, fy);
}

// Takes a display position, while the signals and the record use the column index found through
// ColumnOrder. The host can refuse twice, in BeforeEdit and in AfterEdit, and nothing is written
// until both have let the change pass.
void ZeroDave::ToggleCellCheck(int row, int position)
{
    const int k = ColumnOrder[size_t(position)];
    bool cancel = false;
    emit BeforeEdit(row, k, cancel);
    if (cancel)
        return;
    const bool n = !HasFlagBits(CellAt(row, k).Flags, cfChecked);
    QString value = n ? QStringLiteral("True") : QStringLiteral("False");
    emit AfterEdit(row, k, value, cancel);
    // A handler may have removed rows, so the row is checked again. The cell record is fetched
    // only after the signals, because a reference taken earlier might no longer point at this
    // cell.
    if (cancel || row > LastRowIndex)
        return;
    CellRecord& cell = CellAt(row, k);
    // The check is held twice, as a flag and as the text True or False. Both are set here together
    // so that reading the cell's text and testing the flag give the same answer.
    SetFlagBits(cell.Flags, cfChecked, n);
    RowAt(row).SetText(cell, n ? QStringLiteral("True") : QStringLiteral("False"));
    MarkCellChanged(row, k, true);
}

// Follows the pointer, then branches on the button. With none held it looks for a column or row
// edge and stores what a press there would resize. With the left one held it continues one
// gesture, tried in this order: row resize, column resize, row selection, header move. MouseMove
// is raised at the end in each case.
void ZeroDave::HandleGridMouseMove(int button, int shift, float x, float y)
{
    ColMoveRefused = false;
    if (LastRowIndex >= 0) {
        const int c = ColumnFromX(x), r = RowFromY(y);
        // Moves within one cell leave the tip and its timer alone, so a small shake of the mouse
        // does not hide a tip on show.
        if (c != MouseColumn || r != MouseRow) {
            picToolTip->hide();
            MouseColumn = c;
            MouseRow = r;
            if (r == -1)
                ToolTipTimer.stop();
            else if (Prop.AutoToolTips && !ToolTipTimer.isActive())
                ToolTipTimer.start();
        }
        const bool headerWork = Prop.AllowColumnSort || Prop.AllowColumnSwap || Prop.AllowColumnDrag;
        if (headerWork && button == 0 && Prop.AllowColumnHover && PaintEnabled && !SurfaceImage.isNull()) {
            if (y < HeaderHeight && MouseColumn != HotHeaderColumn) {
                QPainter p(&SurfaceImage);
                // All headers are drawn first, which wipes the highlight from the former hot
                // column, and then the new one is drawn over them. HotHeaderColumn makes this
                // happen only when the column changes.
                DrawColumnHeaders(p, false);
                if (MouseColumn >= 0)
                    DrawHeaderCell(p, MouseColumn, 2, false, false);
                p.end();
                HotHeaderColumn = MouseColumn;
                viewport()->update();
            } else if (y >= HeaderHeight && HotHeaderColumn != -1) {
                RepaintHeaders();
            }
        }
        if (button == 1) {
            if (ResizeRow != -1) {
                // ResizeStart is the y of the hover less the row's height then, so the difference
                // is the old height plus the distance dragged. A row of 20 caught at y = 102 gives
                // 82, and dragging to 112 gives 30. Heights not above DefaultRowHeight are
                // ignored.
                const int h = RoundEven(y - ResizeStart);
                if (h > DefaultRowHeight) {
                    RowAt(ResizeRow).Height = h;
                    DrawGrid(PaintEnabled, false);
                }
            } else if (ResizeColumn != -1) {
                const int w = RoundEven(x - ResizeStart);
                if (w > 4) {
                    const int k = ColumnOrder[size_t(ResizeColumn)];
                    // PixelWidth and Width hold the same width in two units and must be changed
                    // together. The check above keeps at least 5 pixels, so that the column can
                    // still be caught by its edge.
                    ColumnTable[size_t(k)].PixelWidth = w;
                    ColumnTable[size_t(k)].Width = PixelsToScaleX(float(w));
                    DrawGrid(PaintEnabled, false);
                    emit ColumnSizeChanged(k, ColumnTable[size_t(k)].MoveControl);
                    if (EditInProgress)
                        PositionEditControl();
                }
            } else if (DownRow != -1) {
                // A drag past the top or bottom sets the direction, 1 for up and 2 for down, and
                // leaves the scrolling to the timer. It therefore goes on while the mouse is held
                // still outside the grid.
                if (y < 0 && MouseButtonDown) {
                    AutoScrollDirection = 1;
                    if (!AutoScrollTimer.isActive())
                        AutoScrollTimer.start();
                } else if (y > ScaleHeight() && MouseButtonDown) {
                    AutoScrollDirection = 2;
                    if (!AutoScrollTimer.isActive())
                        AutoScrollTimer.start();
                } else if (shift == 0 && MouseButtonDown && MouseRow >= 0) {
                    // The first move back over a row after auto-scrolling only stops the timer.
                    // Selecting by the pointer starts again with the move after that.
                    if (AutoScrollDirection == 0) {
                        SelectRowRange(false, -1, -1);
                        if (Prop.MultiSelect != 0)
                            SelectRowRange(true, DownRow, MouseRow);
                        else
                            SelectRowRange(true, MouseRow, MouseRow);
                        if (SetCurrentCell(MouseRow, MouseColumn, false, true)) {
                            emit SelectionChanged();
                            DrawGrid(PaintEnabled, false);
                        }
                    } else {
                        AutoScrollDirection = 0;
                        AutoScrollTimer.stop();
                    }
                }
            } else if (!EditInProgress && (Prop.AllowColumnSwap || Prop.AllowColumnDrag)) {
                // A reference to the member itself, so the column caught on the first move is
                // still known at the release. When both swapping and dragging are allowed,
                // swapping wins.
                int& moving = Prop.AllowColumnSwap ? SwapColumn : DragColumn;
                if (DownHeaderColumn >= 0 && moving == -1)
                    moving = DownHeaderColumn;
                if (moving != -1 && PaintEnabled && !SurfaceImage.isNull()) {
                    QPainter p(&SurfaceImage);
                    DrawColumnHeaders(p, true);
                    ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(moving)])];
                    col.Left = RoundEven(col.Left + x - DragFromX);
                    DrawHeaderCell(p, moving, 3, true, false);
                    p.end();
                    viewport()->update();
                }
            }
        } else if (button == 0) {
            int pointer = 0;
            if (MouseRow == -1 && Prop.AllowColumnResizing) {
                // Adds up the widths of the visible columns and looks for a right edge less than 4
                // pixels from the pointer. With row numbers 30 wide and columns of 60 and 80, the
                // edges are 90 and 170, and x = 88 catches the first.
                int edge = RowNumberWidth;
                ResizeColumn = -1;
                const int scroll = GetScrollValue(SB_HORZ);
                for (int i = 0; i < Cols(); ++i) {
                    // Columns scrolled off to the left take no room, except those up to
                    // FreezeAtCol, which stay in view and count towards the sum.
                    if (i < scroll && i > Prop.FreezeAtCol)
                        continue;
                    const ColumnRecord& col = ColumnTable[size_t(ColumnOrder[size_t(i)])];
                    if (!col.Visible)
                        continue;
                    edge += col.PixelWidth;
                    if (edge - 4 < x && x < edge + 4) {
                        pointer = 9;
                        ResizeColumn = i;
                        // Keeps the pointer's offset from the edge, so that the column does not
                        // jump when the drag starts. Caught at x = 88 with a width of 60 this is
                        // 28, and moving to x = 108 gives a width of 80.
                        ResizeStart = RoundEven(x - col.PixelWidth);
                        break;
                    }
                }
            } else if (MouseRow != -1 && Prop.AllowRowResizing) {
                int edge = HeaderHeight;
                ResizeRow = -1;
                for (int i = std::max(GetScrollValue(SB_VERT), 0); i <= LastRowIndex; ++i) {
                    if (!RowAt(i).Visible)
                        continue;
                    edge += RowAt(i).Height;
                    if (edge - 4 < y && y < edge + 4) {
                        pointer = 7;
                        // The pointer may be up to 4 pixels below the edge. Going back 8 lands in
                        // the row above it, provided that row is high enough: for an edge at 100
                        // and y = 103 the row at y = 95 is taken.
                        ResizeRow = RowFromY(y - 8);
                        ResizeStart = ResizeRow >= 0 ? RoundEven(y - RowAt(ResizeRow).Height) : 0;
                        break;
                    }
                }
            }
            SetMousePointer(pointer);
        }
        // Tested after the edge search has set the pointer, so a resize edge wins over the hand of
        // a cell format that asks for one.
        if (MouseRow != -1 && MousePointer != 9 && MousePointer != 7) {
            bool hand = false;
            if (MouseColumn >= 0)
                if (const CellFormat* f = FormatOf(CellAt(MouseRow, ColumnOrder[size_t(MouseColumn)])))
                    hand = f->HandPointer;
            SetMousePointer(hand ? 99 : 0);
        }
    }
    float fx = x, fy = y;
    emit MouseMove(button, shift, fx, fy);
}

// Ends the gesture begun by the press. The first state that applies decides what the left release
// means: swap, column move, resize, header click, then cell click. The gesture fields are cleared
// afterwards, and MouseUp is the last signal.
void ZeroDave::HandleGridMouseUp(int button, int shift, float x, float y)
{
    if (Cols() == 0)
        return;
    if (button == 1) {
        const int c = ColumnFromX(x), r = RowFromY(y);
        if (r != -1 && HasFlagBits(RowAt(r).Flags, rfLocked)) {
            RowMoveRefused = true;
            ColMoveRefused = true;
            SelectedClearAll();
            RowColSet(-1, -1);
            if (c != -1)
                emit ColumnClick(ColumnOrder[size_t(c)]);
            return;
        }
        // SwapColumn and DragColumn are set only by a move with the button held. A press and
        // release without a move between them therefore falls through to the header click below.
        if (SwapColumn != -1) {
            if (c >= 0) {
                std::swap(ColumnOrder[size_t(SwapColumn)], ColumnOrder[size_t(c)]);
                DrawGrid(PaintEnabled, false);
                emit ColumnOrderChanged(c, SwapColumn);
            }
        } else if (DragColumn != -1) {
            if (c != -1 && c != DragColumn) {
                // The column ends at position c whichever way it was dragged. From the order 0, 1,
                // 2, 3, moving position 0 to 2 leaves 1, 2, 3 after the erase and 1, 2, 0, 3 after
                // the insert. A c equal to the last position inserts at the end.
                const int moved = ColumnOrder[size_t(DragColumn)];
                ColumnOrder.erase(ColumnOrder.begin() + DragColumn);
                ColumnOrder.insert(ColumnOrder.begin() + c, moved);
                RowColSet(-1, TargetEditColumn);
                DrawGrid(PaintEnabled, false);
                emit ColumnOrderChanged(c, DragColumn);
            }
        } else if (ResizeColumn != -1 || ResizeRow != -1) {
            // The sizes were already changed during the drag; the scroll bars are updated here,
            // once the size is final.
            UpdateScrollBars();
            DrawGrid(PaintEnabled, false);
        } else if (r == -1) {
            if (c == DownHeaderColumn && c != -1) {
                if (Prop.AllowColumnSort) {
                    const int p = DownHeaderColumn;
                    const int k = ColumnOrder[size_t(p)];
                    if ((shift & 2) && SortColumn1 != -1) {
                        if (SortColumn2 != k)
                            ColumnTable[size_t(k)].SortState = 0;
                        SortColumn2 = p;
                        Sort(-1, ColumnTable[size_t(SortColumn1)].SortState, -1, -1);
                    } else {
                        if (SortColumn1 != k) {
                            ColumnTable[size_t(k)].SortState = 0;
                            SortColumn2 = -1;
                        }
                        SortColumn1 = p;
                        const int second = SortColumn2 >= 0 && SortColumn2 < Cols() ? ColumnTable[size_t(SortColumn2)].SortState : -1;
                        Sort(-1, -1, -1, second);
                    }
                    RowColSet(-1, p);
                    DrawGrid(PaintEnabled, false);
                } else {
                    RepaintHeaders();
                }
            }
            if (c != -1)
                emit ColumnClick(ColumnOrder[size_t(c)]);
        } else if (DownRow == -1) {
            // The press was on a header but the release is on a row: this is no click on either,
            // and only the pressed look of the header is removed.
            RepaintHeaders();
        } else if (MouseRow >= 0 && MouseColumn >= 0) {
            TargetEditColumn = MouseColumn;
            const int k = ColumnOrder[size_t(MouseColumn)];
            const CellRecord& cell = CellAt(MouseRow, k);
            const CellFormat* f = FormatOf(cell);
            const QRect img = GetCellPartRect(MouseRow, MouseColumn, RowTop(MouseRow), 2);
            const bool onImage = x >= img.left() && x <= img.left() + ImageWidthPx && y >= img.top() && y <= img.top() + ImageHeightPx;
            if (f && f->Image != 0) {
                if (onImage)
                    emit CellImageClick(MouseRow, k);
            } else if (HasFlagBits(cell.Flags, cfWordWrap) && Prop.AllowWordWrap && Prop.ExpandRowImage > 0 && onImage) {
                // The height of a row with one line of text. With a MinVerticalOffset of 2 and a
                // line of 15 it is 4 + 15 + 2 = 21. A row exactly that high is handed -1 instead,
                // and one of any other height is brought down to it, so clicks on the image
                // alternate.
                const int s = Prop.MinVerticalOffset * 2 + TextLineHeight + 2;
                setRowHeight(MouseRow, RowAt(MouseRow).Height == s ? -1.0f : float(s));
            }
            emit ColumnClick(k);
        }
    }
    MouseButtonDown = false;
    // The handlers called above may have removed rows, so the remembered row is compared with the
    // last one again before it is used.
    if (MouseRow != -1 && MouseColumn != -1 && MouseRow <= LastRowIndex) {
        const int k = ColumnOrder[size_t(MouseColumn)];
        if (ColumnTable[size_t(k)].DataType == dtButton) {
            DrawGrid(PaintEnabled, false);
            emit CellButtonClick(MouseRow, k);
        }
        if (MousePointer == 99 && CurrentColumn >= 0) {
            int s = DownShift;
            emit CellHandClick(MouseRow, ColumnOrder[size_t(CurrentColumn)], s);
        }
    } else if (DownRow == -1) {
        DrawGrid(PaintEnabled, false);
    }
    // Cleared after the branches that read them and before MouseUp, so that no gesture is pending
    // when the host's handler runs.
    DownHeaderColumn = -1;
    SwapColumn = -1;
    DragColumn = -1;
    ResizeColumn = -1;
    ResizeRow = -1;
    AutoScrollDirection = 0;
    AutoScrollTimer.stop();
    if (DownRow == -1)
        RepaintHeaders();
    float fx = x, fy = y;
    int b = button, s = shift;
    emit MouseUp(b, s, fx, fy);
    // Taken from s after the signal, because the CellClick that follows the release passes
    // DownShift on.
    DownShift = s;
}

// Bit 8 of EditTrigger starts an edit by a single click. The editor opens before Click and
// CellClick are raised, so their handlers already find it open. Nothing is raised when the press
// was off the rows.
void ZeroDave::HandleGridClick()
{
    if (MouseRow != -1 && MouseRow <= LastRowIndex && !HasFlagBits(RowAt(MouseRow).Flags, rfLocked) && (Prop.EditTrigger & 8))
        EditCurrentCell(false);
    if (DownRow != -1) {
        emit Click();
        int s = DownShift;
        emit CellClick(MouseRow, MouseColumn, s);
    }
}

// Also called by eventFilter for a double click in the edit box, where EditCurrentCell commits the
// open edit instead of starting one. With the press in the headers and the pointer on a column
// edge, the column is fitted to its contents.
void ZeroDave::HandleGridDblClick()
{
    if (MouseRow != -1 && MouseRow <= LastRowIndex && !HasFlagBits(RowAt(MouseRow).Flags, rfLocked) && (Prop.EditTrigger & 16)) {
        // 113 is the code of F2. While it stands, the left and right arrows stay inside the edit
        // box and do not end the edit at either end of the text.
        LastKeyCode = 113;
        EditCurrentCell(false);
    }
    if (DownRow == -1) {
        if (MousePointer == 9 && Prop.AllowColumnResizing && MouseColumn != -1)
            ColWidthAutoSize(ColumnOrder[size_t(MouseColumn)]);
    } else {
        emit DblClick();
    }
}

// One tick of the timer: it scrolls by one visible row in the stored direction and selects what
// came into view. It stops the timer by itself at either end of the scroll range or when there are
// no rows.
void ZeroDave::AutoScrollStep()
{
    if (AutoScrollDirection == 0 || LastRowIndex == -1) {
        AutoScrollTimer.stop();
        return;
    }
    const int t = GetScrollValue(SB_VERT);
    if (AutoScrollDirection == 1) {
        if (GetScrollMin(SB_VERT) >= t) {
            AutoScrollTimer.stop();
            return;
        }
        // PrevVisibleRow counts from CurrentRow, so the top row in view is made current before the
        // call. The downward branch does the same for NextVisibleRow.
        CurrentRow = t;
        SetScrollValue(SB_VERT, PrevVisibleRow(1, 0));
        const int v = GetScrollValue(SB_VERT);
        if (Prop.MultiSelect != 0) {
            SetFlagBits(RowAt(v).Flags, rfSelected, true);
        } else {
            CurrentRow = v;
            SelectRowRange(false, -1, -1);
            SetFlagBits(RowAt(CurrentRow).Flags, rfSelected, true);
        }
    } else {
        if (t >= GetScrollMax(SB_VERT)) {
            AutoScrollTimer.stop();
            return;
        }
        const int n = VisibleRowCount();
        CurrentRow = t;
        SetScrollValue(SB_VERT, NextVisibleRow(1, 0));
        const int v = GetScrollValue(SB_VERT);
        if (Prop.MultiSelect != 0) {
            SelectRowRange(true, v, std::min(v + n, LastRowIndex));
        } else {
            // The lowest row in view: with the top at 10 and 8 rows showing it is 17, or the last
            // row when there are fewer.
            CurrentRow = std::min(v + n - 1, LastRowIndex);
            SelectRowRange(false, -1, -1);
            SetFlagBits(RowAt(CurrentRow).Flags, rfSelected, true);
        }
    }
    emit RowColChanged();
    emit SelectionChanged();
    emit Scroll();
    DrawGrid(PaintEnabled, false);
}

void ZeroDave::ShowCellToolTip()
{
    if (!Prop.AutoToolTips || MouseRow < 0 || MouseColumn < 0 || EditInProgress || MouseRow > LastRowIndex)
        return;
    DisplayCellToolTip(MouseRow, MouseColumn);
}

// Shows the whole text of a cell over the cell itself, and only when the cell is too small for it.
// The text is formatted and measured with the cell's own font and the free width is reduced by the
// icon area and the image; if the text fits, nothing is shown.
void ZeroDave::DisplayCellToolTip(int row, int column)
{
    if (row == -1)
        return;
    picToolTip->hide();
    if (EditInProgress || !IsValidCell(row, column) || column >= Cols() || row > LastRowIndex)
        return;
    const int c = ColumnOrder[size_t(column)];
    const ColumnRecord& col = ColumnTable[size_t(c)];
    const CellRecord& cell = CellAt(row, c);
    if (cell.TextLength == 0 || col.DataType == dtCheckBox)
        return;
    const QFont font = CellFont(cell, false);
    const QFontMetrics fm(font);
    QString s = Detached(TextAt(row, c));
    if (!col.Format.isEmpty()) {
        try {
            // A value that the format cannot take raises an error, and the tip then shows the text
            // as it is stored.
            s = FormatValue(s, col.Format).toString();
        } catch (const vb::Error&) {
        }
    }
    // The margin at each side, taken from the font: if the eight letters measure 70 pixels it is
    // 5. In a column of 100 without icon or image, aw drops to 95 and the test below lets text of
    // up to 90 pixels count as fitting.
    int cw = RoundEven(fm.horizontalAdvance(QStringLiteral("ABCDWXYZ")) / 14.0);
    const int pad = 2 * Prop.MinVerticalOffset + 2;
    const int rh = RowAt(row).Height;
    int tw = fm.horizontalAdvance(s);
    int aw = HasRowIconArea(column) ? col.PixelWidth - RowIconAreaWidth : col.PixelWidth;
    if (tw < aw)
        tw = aw;
    aw -= cw;
    const CellFormat* f = FormatOf(cell);
    if (f && f->Image)
        aw -= ImageWidthPx;
    bool fits;
    if (HasFlagBits(cell.Flags, cfWordWrap) && Prop.AllowWordWrap) {
        if (rh > TextLineHeight + pad && Prop.ExpandRowImage > 0)
            aw -= cw + ImageWidthPx;
        aw -= 2;
        const QRect r = fm.boundingRect(QRect(0, 0, std::max(col.PixelWidth, 1), 0), Qt::TextWordWrap, s);
        // The bottom and right of a QRect are one less than its true edges, hence the + 1. Wrapped
        // text has to fit both in height, with the padding, and in width.
        fits = !(r.bottom() + 1 + pad > rh || r.right() + 1 + cw > aw);
    } else {
        fits = fm.horizontalAdvance(s) + cw <= aw;
    }
    if (fits)
        return;
    cw *= 2;
    QRect r = fm.boundingRect(QRect(0, 0, std::max(tw, 1), 0), Qt::TextWordWrap, s);
    int left = 0, right = 0;
    GetColumnRect(column, left, right);
    const int top = RowTop(row);
    const QPoint origin = viewport()->mapToGlobal(QPoint(left, top));
    bool wrapped = false;
    if (screen()) {
        // The room from the cell's left edge to the right edge of the screen. A cell at 1800 on a
        // screen 1920 wide has 120 left, so with a doubled margin of 10 a longer text is wrapped
        // again at 110.
        const int room = RoundEven(screen()->geometry().right() + 1 - origin.x());
        if (room < tw) {
            tw = room - cw;
            r = fm.boundingRect(QRect(0, 0, std::max(tw, 1), 0), Qt::TextWordWrap, s);
            wrapped = true;
        }
    }
    const int boxW = r.width() + cw + 3 + 1;
    // The tip is never lower than the row, so it covers the cell under it completely.
    const int boxH = r.height() < rh ? rh : r.height() + pad;
    picToolTip->setGeometry(origin.x(), origin.y(), boxW, boxH);
    const QRect textRect(3, 0, boxW - 6, boxH);
    int flags = Qt::TextWordWrap;
    // Text on one line keeps the cell's alignment, read from the low two bits: 1 is centred, 2 is
    // right, and the rest is left, so 5 is centred as well. Text with a line break, or narrowed
    // for the screen, is drawn wrapped.
    if (!s.contains(u'\r') && !wrapped)
        flags = Qt::AlignVCenter | ((cell.Alignment & 3) == 1 ? Qt::AlignHCenter : (cell.Alignment & 3) == 2 ? Qt::AlignRight : Qt::AlignLeft);
    picToolTip->setContent(s, flags, textRect, font);
    picToolTip->show();
    picToolTip->raise();
}

void ZeroDave::enterEvent(QEnterEvent*)
{
    MouseInside = true;
    emit MouseEnter();
}

void ZeroDave::leaveEvent(QEvent*)
{
    MouseInside = false;
    picToolTip->hide();
    ToolTipTimer.stop();
    SetMousePointer(0);
    // With no remembered cell, coming back to the same one counts as a change and starts the tip
    // timer again. It also makes a press that comes before any move send that move first.
    MouseRow = -1;
    MouseColumn = -1;
    if (HotHeaderColumn != -1)
        RepaintHeaders();
    emit MouseLeave();
}

void ZeroDave::dragEnterEvent(QDragEnterEvent* e)
{
    // Qt sends the moves and the drop only after the enter event has been accepted, so this test
    // decides whether files can be dropped at all.
    if (Prop.AllowEdit && e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void ZeroDave::dragMoveEvent(QDragMoveEvent* e)
{
    if (Prop.AllowEdit && e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void ZeroDave::dropEvent(QDropEvent* e)
{
    if (!Prop.AllowEdit || !e->mimeData()->hasUrls() || e->mimeData()->urls().isEmpty())
        return;
    const int r = RowFromY(float(e->position().y())), c = ColumnFromX(float(e->position().x()));
    if (r < 0 || c < 0)
        return;
    // Only the first of the dropped files is used, and its path becomes the cell's text.
    // BeforeEdit and AfterEdit are not raised from here.
    setCellText(r, ColumnOrder[size_t(c)], e->mimeData()->urls().first().toLocalFile());
    e->acceptProposedAction();
}

// --- Wheel, scroll bars, focus -----------------------------------------------------

void ZeroDave::wheelEvent(QWheelEvent* e)
{
    // One notch of a common wheel is 120, while finer devices send less at a time. The rest is
    // carried over: three events of 50 make one step and leave 30 for the next. Ctrl turns the
    // wheel to the horizontal bar.
    WheelRemainder += e->angleDelta().y();
    while (std::abs(WheelRemainder) >= 120) {
        const bool down = WheelRemainder < 0;
        WheelRemainder += down ? 120 : -120;
        HandleScrollCode(e->modifiers() & Qt::ControlModifier ? SB_HORZ : SB_VERT, down ? 1 : 0, 0, true);
    }
    e->accept();
}

void ZeroDave::OnScrollAction(int bar, int action)
{
    QScrollBar* sb = bar == SB_HORZ ? horizontalScrollBar() : verticalScrollBar();
    // Read before the slider is put back, as a drag needs the position the user asked for. The
    // slider returns to the stored position with its signals blocked, and HandleScrollCode alone
    // then decides where the grid goes.
    const int proposed = sb->sliderPosition();
    {
        const QSignalBlocker block(sb);
        sb->setSliderPosition(Bars[bar].nPos);
    }
    // The codes follow the Windows scroll messages: 0 and 1 step by a line, 2 and 3 by a page, 5
    // follows the slider, 6 and 7 go to the ends, and 8 closes the action.
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: HandleScrollCode(bar, 0, 0); HandleScrollCode(bar, 8, 0); break;
    case QAbstractSlider::SliderSingleStepAdd: HandleScrollCode(bar, 1, 0); HandleScrollCode(bar, 8, 0); break;
    case QAbstractSlider::SliderPageStepSub: HandleScrollCode(bar, 2, 0); HandleScrollCode(bar, 8, 0); break;
    case QAbstractSlider::SliderPageStepAdd: HandleScrollCode(bar, 3, 0); HandleScrollCode(bar, 8, 0); break;
    case QAbstractSlider::SliderMove: HandleScrollCode(bar, 5, proposed); break;
    case QAbstractSlider::SliderToMinimum: HandleScrollCode(bar, 6, 0); HandleScrollCode(bar, 8, 0); break;
    case QAbstractSlider::SliderToMaximum: HandleScrollCode(bar, 7, 0); HandleScrollCode(bar, 8, 0); break;
    default: break;
    }
}

// Every way of scrolling with the bars or the wheel ends here. The new position is set first and
// then compared with the old one; when neither bar has moved, the open edit is not committed and
// no Scroll is raised.
void ZeroDave::HandleScrollCode(int bar, int code, int trackPos, bool wheel)
{
    LastKeyCode = 0;
    const int beforeH = GetScrollValue(SB_HORZ), beforeV = GetScrollValue(SB_VERT);
    const int position = bar == SB_HORZ ? beforeH : beforeV;
    picToolTip->hide();
    bool repaint = true;
    switch (code) {
    case 0:
    case 1: {
        if (!IsScrollBarShown(bar))
            break;
        const bool down = code == 1;
        int target;
        if (bar == SB_HORZ) {
            // Searched as if the first scrolled column were the current one.
            const int saved = CurrentColumn;
            CurrentColumn = position;
            target = down ? NextEditColumn(false) : PrevEditColumn(false);
            CurrentColumn = saved;
        } else {
            const int saved = CurrentRow;
            CurrentRow = position;
            target = down ? NextVisibleRow(wheel ? 3 : 1, 512) : PrevVisibleRow(wheel ? 3 : 1, 512);
            CurrentRow = saved;
        }
        if (down) {
            // The column search starts again from the first column after the last. A target before
            // the start means there is nothing further on, so the bar goes to its end: from 7, a
            // search that comes back with 1 scrolls to the maximum. Scrolling back mirrors this
            // with 0.
            if (target < position)
                target = GetScrollMax(bar);
            SetScrollValue(bar, std::min(target, GetScrollMax(bar)));
        } else {
            if (target > position)
                target = 0;
            SetScrollValue(bar, std::max(target, GetScrollMin(bar)));
        }
        break;
    }
    case 2: SetScrollValue(bar, std::max(position - SBLargeChange(bar), GetScrollMin(bar))); break;
    case 3: SetScrollValue(bar, position + SBLargeChange(bar)); break;
    case 5:
        SetScrollValue(bar, trackPos);
        // Without ScrollTrack the slider moves the position only, and the rows are drawn when code
        // 8 arrives.
        repaint = Prop.ScrollTrack;
        break;
    case 6: SetScrollValue(bar, GetScrollMin(bar)); break;
    case 7: SetScrollValue(bar, GetScrollMax(bar)); break;
    case 8:
        if (!Prop.ScrollTrack) {
            DrawGrid(PaintEnabled, false);
            repaint = false;
        }
        break;
    default: break;
    }
    if (GetScrollValue(SB_HORZ) == beforeH && GetScrollValue(SB_VERT) == beforeV)
        return;
    // An open edit is committed once the position has changed, because its box was placed for the
    // old one.
    UpdateCell(false);
    if (repaint)
        DrawGrid(PaintEnabled, false);
    emit Scroll();
}

void ZeroDave::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    if (Prop.FocusRectHide)
        DrawGrid(PaintEnabled, false);
}

void ZeroDave::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    if (Prop.FocusRectHide)
        DrawGrid(PaintEnabled, true);
}

void ZeroDave::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::PaletteChange) {
        // The host hears of the change before the grid takes its colours, so what a handler sets
        // is there when ApplyThemeColors runs.
        emit ThemeChanged();
        ApplyThemeColors();
        DrawGrid(PaintEnabled, false);
    }
}

bool ZeroDave::viewportEvent(QEvent* e)
{
    return QAbstractScrollArea::viewportEvent(e);
}

bool ZeroDave::focusNextPrevChild(bool next)
{
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// --- Keyboard ------------------------------------------------------------------------

void ZeroDave::keyPressEvent(QKeyEvent* e)
{
    int code = forms::vbKeyCode(e->key(), e->modifiers());
    const int shift = forms::vbShift(e->modifiers());
    if (code == 9 || e->key() == Qt::Key_Backtab) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    if (code != 0)
        HandleGridKeyDown(code, shift);
    // One Qt event does the work of both KeyDown and KeyPress, in that order. The character is
    // handled even when the key code was consumed, because with EditTrigger bit 32 Enter and
    // Escape are only noted in the first step and carried out in the second.
    int ascii = forms::vbKeyAscii(*e);
    if (ascii != 0)
        HandleGridKeyPress(ascii);
    e->accept();
}

void ZeroDave::keyReleaseEvent(QKeyEvent* e)
{
    // Qt also sends releases while a key repeats. They are dropped, so that KeyUp comes once, when
    // the key is let go.
    if (e->isAutoRepeat())
        return;
    int code = forms::vbKeyCode(e->key(), e->modifiers());
    int shift = forms::vbShift(e->modifiers());
    HandleGridKeyUp(code, shift);
}

// Keys in the edit box run through the same handlers as keys on the grid, so that shortcuts work
// alike in both. The rest serves bound controls: Escape, typing on a dropped list, and the place
// of that list. Returning true keeps the event from the watched widget.
bool ZeroDave::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditBox) {
        if (event->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(event);
            int code = forms::vbKeyCode(e->key(), e->modifiers());
            const int shift = forms::vbShift(e->modifiers());
            if (code == 9)
                return false;
            bool consumed = false;
            if (code != 0)
                consumed = HandleGridKeyDown(code, shift);
            int ascii = forms::vbKeyAscii(*e);
            if (ascii == 0)
                return consumed;
            const int before = ascii;
            HandleGridKeyPress(ascii);
            // HandleGridKeyPress may have used up the key or closed the edit. The character must
            // then not reach the box, which could already be hidden.
            if (consumed || ascii == 0 || !EditInProgress || !EditBox->isVisible())
                return true;
            if (ascii == 13 || ascii == 27)
                return true;
            FilterEditKeyPress(ascii);
            if (ascii == 0)
                return true;
            // An unchanged character is left to the box, which inserts it itself. Backspace goes
            // there too, since it deletes and is no text to insert.
            if (ascii == before || ascii == 8)
                return false;
            // The character was changed on the way: with the filter > a typed a (97) comes back as
            // A (65). The new one is inserted here and the event is swallowed, otherwise both
            // would appear.
            EditBox->insert(QString(QChar(ascii)));
            return true;
        }
        if (event->type() == QEvent::KeyRelease) {
            auto* e = static_cast<QKeyEvent*>(event);
            if (!e->isAutoRepeat()) {
                int code = forms::vbKeyCode(e->key(), e->modifiers());
                int shift = forms::vbShift(e->modifiers());
                HandleGridKeyUp(code, shift);
            }
            return false;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            HandleGridDblClick();
            // Swallowed, so that the box does not also select the word under the pointer.
            return true;
        }
    }
    // Escape in a bound editor, as in the grid's own box, cancels the edit:
    // the cell keeps what it held, whatever was typed. Its open list takes
    // the first Escape itself.
    if (event->type() == QEvent::KeyPress && EditInProgress && EditingControl && EditingControl != EditBox &&
        watched == EditingControl.data()) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == 0) {
            LastKeyCode = 27;
            // This way raises no AfterEdit, so the host is not asked and the cell is not written.
            DiscardEdit();
            setFocus();
            return true;
        }
    }
    // Typing on the dropped list of a bound combo that takes typing: the
    // keys go into its box, to be completed there, not to a search of the list.
    if (event->type() == QEvent::KeyPress && EditInProgress) {
        auto* combo = qobject_cast<QComboBox*>(EditingControl.data());
        auto* e = static_cast<QKeyEvent*>(event);
        // Only printable characters and Backspace are passed on. Arrows and Enter still work the
        // open list, and so do keys held with Ctrl or Alt.
        if (combo && combo->isEditable() && watched == combo->view() && combo->view()->isVisible() &&
            (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0 &&
            (e->key() == Qt::Key_Backspace || (!e->text().isEmpty() && e->text().at(0).isPrint()))) {
            QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
            combo->hidePopup();
            combo->setFocus();
            QApplication::sendEvent(combo, &copy);
            return true;
        }
    }
    // The dropped list of a bound combo, placed by the combo: kept inside the window.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* list = static_cast<QWidget*>(watched);
        if (auto* combo = qobject_cast<QComboBox*>(list->parentWidget()); combo && list->isWindow())
            FitListInWindow(list, combo);
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Each case notes the row and column to go to and sets KeyCode to 0 when it has used the key; the
// shared part after the switch then moves, selects and draws. The result tells eventFilter whether
// the key was used. The clear flag says whether a move to another row drops the old selection.
bool ZeroDave::HandleGridKeyDown(int& KeyCode, int Shift)
{
    picToolTip->hide();
    RowMoveRefused = false;
    ColMoveRefused = false;
    DownShift = Shift;
    // Painting stays off until the matching call after the switch. A return added in between would
    // leave the grid undrawn, which is why the cases leave with break.
    SetPaintEnabled(false);
    const int incoming = KeyCode;
    int targetRow = CurrentRow;
    int targetColumn = CurrentColumn;
    bool clear = true;
    bool repaint = false;
    bool cancel = false;
    const bool ctrl = Shift & 2, shiftKey = Shift & 1;
    auto consume = [&] { KeyCode = 0; };
    auto vertical = [&](bool up) {
        LastKeyCode = up ? 38 : 40;
        if (shiftKey && (Prop.MultiSelect & 1))
            clear = false;
        // If the host refuses the edit, this leaves only the lambda. The key stays unconsumed and
        // the current row does not move.
        if (!UpdateCell(false))
            return;
        if (LastRowIndex == -1 || CurrentRow < 0) {
            // No current row: the move starts at the top.
            targetRow = LastRowIndex >= 0 ? 0 : -1;
        } else {
            targetRow = FindUnlockedRow(up);
        }
        // A target out of view is scrolled to. Without a vertical scroll bar there is no way to
        // show it, so the current row is kept.
        if (targetRow >= 0 && (targetRow < RowFirstVisibleValue || targetRow > RowLastVisibleValue)) {
            if (IsScrollBarShown(SB_VERT))
                SetScrollValue(SB_VERT, targetRow);
            else
                targetRow = CurrentRow;
        }
        consume();
    };
    switch (KeyCode) {
    case 13:
    case 27:
        // With bit 32 Enter and Escape are only noted here, and HandleGridKeyPress commits or
        // cancels from the same key event. Without it Escape cancels at once, and Enter opens the
        // editor or commits what is in it.
        if (Prop.EditTrigger & 32) {
            LastKeyCode = KeyCode;
            clear = false;
            consume();
        } else if (KeyCode == 27) {
            LastKeyCode = 27;
            clear = false;
            CancelEdit();
            setFocus();
            consume();
        } else {
            LastKeyCode = 13;
            clear = false;
            if (EditCurrentCell(false))
                consume();
        }
        break;
    case 45:
        // In an open editor Shift+Insert pastes and Ctrl+Insert copies, as
        // Ctrl+V and Ctrl+C do.
        if (EditInProgress && (shiftKey || ctrl))
            break;
        LastKeyCode = 45;
        consume();
        if (Prop.AllowInsert && !EditInProgress) {
            emit BeforeInsert(CurrentRow, cancel);
            if (!cancel) {
                if (CurrentRow == -1)
                    CurrentRow = 0;
                const int row = CurrentRow;
                AddItem(QString(), row, false, true, false, true, 0);
                // CurrentRow is put one below the new row first, so that RowColSet has a real move
                // to make onto the inserted row.
                CurrentRow = row + 1;
                RowColSet(row, -1);
                emit AfterInsert(CurrentRow);
                targetRow = CurrentRow;
                repaint = true;
            }
        }
        break;
    case 46:
        if (Prop.AllowDelete && !EditInProgress) {
            consume();
            if (LastRowIndex >= 0 && CurrentRow >= 0) {
                // Delete removes the current row, except in FocusRectMode 2, where it empties the
                // current cell.
                if (Prop.FocusRectMode != 2) {
                    emit BeforeDelete(CurrentRow, cancel);
                    if (!cancel) {
                        RemoveItem(-1);
                        emit AfterDelete();
                        repaint = true;
                        if (targetRow > LastRowIndex)
                            targetRow = -1;
                    }
                } else if (CurrentColumn >= 0) {
                    const int k = ColumnOrder[size_t(CurrentColumn)];
                    const ColumnRecord& col = ColumnTable[size_t(k)];
                    if (col.DataType != dtCheckBox && !col.Locked) {
                        emit BeforeEdit(CurrentRow, k, cancel);
                        emit BeforeDelete(CurrentRow, cancel);
                        if (!cancel && CurrentRow <= LastRowIndex) {
                            SetTextKeepingTotal(CurrentRow, k, QString());
                            QString empty;
                            emit AfterEdit(CurrentRow, k, empty, cancel);
                            emit AfterDelete();
                            repaint = true;
                        }
                    }
                }
            }
        }
        break;
    case 113:
        LastKeyCode = 113;
        clear = false;
        if ((Prop.EditTrigger & 4) && EditCurrentCell(false))
            consume();
        break;
    case 32:
        if (Prop.RowCheckBoxes) {
            SuppressKeyPress = true;
            repaint = true;
            if (CurrentRow >= 0 && CurrentRow <= LastRowIndex) {
                qint16& flags = RowAt(CurrentRow).Flags;
                SetFlagBits(flags, rfChecked, !HasFlagBits(flags, rfChecked));
                emit RowCheckChanged(CurrentRow);
            }
            consume();
        } else if (MousePointer == 99 && CurrentColumn >= 0) {
            int s = DownShift;
            emit CellHandClick(MouseRow, ColumnOrder[size_t(CurrentColumn)], s);
        } else if (CurrentColumn >= 0 && ColumnTable[size_t(ColumnOrder[size_t(CurrentColumn)])].DataType == dtButton) {
            emit CellButtonClick(MouseRow, ColumnOrder[size_t(CurrentColumn)]);
        } else if (CurrentColumn >= 0 && CurrentRow >= 0 && ColumnTable[size_t(ColumnOrder[size_t(CurrentColumn)])].DataType == dtCheckBox
                   && CanEdit()) {
            repaint = true;
            const int k = ColumnOrder[size_t(CurrentColumn)];
            emit BeforeEdit(CurrentRow, k, cancel);
            if (!cancel && CurrentRow <= LastRowIndex) {
                CellRecord& cell = CellAt(CurrentRow, k);
                const bool n = !HasFlagBits(cell.Flags, cfChecked);
                SetFlagBits(cell.Flags, cfChecked, n);
                RowAt(CurrentRow).SetText(cell, n ? QStringLiteral("True") : QStringLiteral("False"));
                MarkCellChanged(CurrentRow, k, true);
                QString value = Detached(TextAt(CurrentRow, k));
                emit AfterEdit(CurrentRow, k, value, cancel);
                DrawGrid(true && RedrawSetting, false);
                consume();
            }
        }
        break;
    case 65:
        if (ctrl && (Prop.MultiSelect & 2)) {
            // Keeps HandleGridKeyPress from starting a search with this key. The flag stands until
            // HandleGridKeyUp clears it.
            SuppressKeyPress = true;
            if (SelectRowRange(true, -1, -1))
                emit SelectionChanged();
            repaint = true;
            consume();
        }
        break;
    case 67:
    case 86:
        if (ctrl)
            SuppressKeyPress = true;
        break;
    case 38: vertical(true); break;
    case 40: vertical(false); break;
    case 37:
    case 39: {
        const bool left = KeyCode == 37;
        // Outside an edit the arrows go to the next column that is visible and not locked. In the
        // edit box they move the cursor, and only at the very start or end of the text do they
        // commit the edit. The current column stays the same then, and the next arrow moves it.
        if (!EditInProgress) {
            targetColumn = left ? PrevEditColumn(false) : NextEditColumn(false);
            LastKeyCode = 0;
            consume();
        } else if (LastKeyCode != 113 && EditingControl == EditBox
                   && (left ? EditBox->cursorPosition() == 0 : EditBox->cursorPosition() >= EditBox->text().size())) {
            LastKeyCode = KeyCode;
            if (EditCurrentCell(false))
                consume();
        }
        break;
    }
    case 33:
        LastKeyCode = 33;
        consume();
        if (!EditInProgress && CurrentRow >= 0) {
            // Page Up makes the first row in view the last one of the new page, and Page Down
            // makes the last row in view the first. One row thus stays in sight as a guide.
            const int top = std::max(TopRowForBottomRow(RowFirstVisibleValue), 0);
            repaint = true;
            SetScrollValue(SB_VERT, top);
        }
        break;
    case 34:
        LastKeyCode = 34;
        consume();
        if (!EditInProgress && CurrentRow < LastRowIndex) {
            repaint = true;
            SetScrollValue(SB_VERT, std::min(RowLastVisibleValue, LastRowIndex));
        }
        break;
    case 36:
    case 35: {
        const bool home = KeyCode == 36;
        if (shiftKey) {
            LastKeyCode = KeyCode;
            if (!UpdateCell(false))
                break;
            if (Prop.MultiSelect != 0 && LastRowIndex >= 0) {
                // The range has been set here from the old current row to the end of the grid, so
                // the shared part below must not clear it when it moves to the target row.
                clear = false;
                SelectRowRange(false, -1, -1);
                const int from = std::max(CurrentRow, 0);
                if (home)
                    SelectRowRange(true, 0, from);
                else
                    SelectRowRange(true, from, LastRowIndex);
                emit SelectionChanged();
            }
            targetRow = home ? 0 : LastRowIndex;
            // The highest useful position is the maximum less a page, plus one: with a maximum of
            // 99 and a page of 20 it is 80, which shows rows 80 to 99. The lower limit covers a
            // grid that is shorter than a page.
            SetScrollValue(SB_VERT, home ? GetScrollMin(SB_VERT) : std::max(GetScrollMin(SB_VERT), GetScrollMax(SB_VERT) - std::max(Bars[SB_VERT].nPage - 1, 0)));
            consume();
        } else if (ctrl) {
            LastKeyCode = KeyCode;
            if (!UpdateCell(false))
                break;
            targetRow = home ? 0 : LastRowIndex;
            SetScrollValue(SB_VERT, home ? GetScrollMin(SB_VERT) : std::max(GetScrollMin(SB_VERT), GetScrollMax(SB_VERT) - std::max(Bars[SB_VERT].nPage - 1, 0)));
            consume();
        } else if (!EditInProgress) {
            LastKeyCode = KeyCode;
            targetColumn = home ? NextEditColumn(true) : PrevEditColumn(true);
            SetScrollValue(SB_HORZ, home ? GetScrollMin(SB_HORZ) : std::max(GetScrollMin(SB_HORZ), GetScrollMax(SB_HORZ) - std::max(Bars[SB_HORZ].nPage - 1, 0)));
            consume();
        }
        break;
    }
    default: break;
    }
    SetPaintEnabled(true);
    const bool consumed = KeyCode == 0;
    // LastKeyCode is tested because KeyCode is already 0 for a consumed key. The page keys only
    // scroll: the current row and the selection stay where they were.
    if (consumed && LastKeyCode != 33 && LastKeyCode != 34) {
        if (targetRow >= 0 && targetRow <= LastRowIndex) {
            if (clear && targetRow != CurrentRow && SelectRowRange(false, -1, -1))
                repaint = true;
            if (!HasFlagBits(RowAt(targetRow).Flags, rfSelected)) {
                SetFlagBits(RowAt(targetRow).Flags, rfSelected, true);
                repaint = true;
                emit SelectionChanged();
            }
        }
        // SetCurrentCell stands first so that it always runs. After repaint || it would be skipped
        // whenever a repaint was already due.
        if (SetCurrentCell(targetRow, targetColumn, true, true) || repaint)
            DrawGrid(PaintEnabled, false);
    } else if (consumed && repaint) {
        DrawGrid(PaintEnabled, false);
    }
    // KeyDown reaches the host after the grid has acted. It gets the code as it came in, since
    // KeyCode may have been set to 0 by now.
    int copy = incoming, s = Shift;
    emit KeyDown(copy, s);
    return consumed;
}

// Takes a character in three steps: it ends or opens an edit when EditTrigger has bit 32, swallows
// Enter and Escape with bit 2, and otherwise uses letters and digits to search the rows. KeyPress
// is raised unless the key was handled.
void ZeroDave::HandleGridKeyPress(int& KeyAscii)
{
    if (!EnabledSetting)
        return;
    bool handled = false;
    if (Prop.EditTrigger & 32) {
        if (EditInProgress) {
            if (KeyAscii == 27) {
                CancelEdit();
                setFocus();
                KeyAscii = 0;
                handled = true;
            } else if (KeyAscii == 13) {
                // True lets the commit move on to the next column or row, as EditMove says.
                if (EditCurrentCell(true)) {
                    KeyAscii = 0;
                    handled = true;
                }
            }
        } else if (KeyAscii != 27 && KeyAscii != 13 && KeyAscii != 8 && (TakeCellForTyping(), EditCurrentCell(false))) {
            if (EditInProgress && EditingControl == EditBox) {
                // The first character passes the column's filter like any later one and may come
                // back changed or as 0. With 0 the editor is open but nothing is put into it.
                FilterEditKeyPress(KeyAscii);
                // A control key (Ctrl+V) opens the edit but is no text of it.
                if (KeyAscii >= 32 && KeyAscii != 127) {
                    // Typing on a cell replaces its text: the character takes the place of the old
                    // contents, and the cursor goes behind it for the next one.
                    EditBox->setText(QString(QChar(KeyAscii)));
                    EditBox->setCursorPosition(1);
                }
            } else if (auto* combo = qobject_cast<QComboBox*>(EditingControl.data());
                       EditInProgress && combo && combo->isEditable()) {
                // The key that opened the edit is the first one typed into it.
                combo->lineEdit()->setText(QString(QChar(KeyAscii)));
            }
        }
    }
    if ((KeyAscii == 27 || KeyAscii == 13) && (Prop.EditTrigger & 2)) {
        KeyAscii = 0;
        handled = true;
    } else if (!SuppressKeyPress && !EditInProgress && KeyAscii > 0 && KeyAscii <= 255 && QChar(KeyAscii).isLetterOrNumber()) {
        // Keys less than a second apart build up one search text: b and then e look for be. After
        // a longer pause the text starts anew. The clock is restarted with each key, so the limit
        // holds between keys and not for the whole word.
        if (!SearchClock.isValid() || SearchClock.elapsed() >= 1000)
            SearchBuffer = QString(QChar(KeyAscii));
        else
            SearchBuffer += QChar(KeyAscii);
        SearchClock.start();
        int r = -1;
        try {
            // An error raised by the search leaves r at -1, which counts as nothing found, and the
            // grid stays where it is.
            r = FindItem(SearchBuffer, Prop.SearchColumn, 4, false, 0);
        } catch (const vb::Error&) {
        }
        if (r >= 0) {
            const int highest = std::max(GetScrollMin(SB_VERT), GetScrollMax(SB_VERT) - std::max(Bars[SB_VERT].nPage - 1, 0));
            // The row found is put at the top of the view, or as near to it as the last page
            // allows.
            SetScrollValue(SB_VERT, std::min(r, highest));
            SetCurrentCell(r, CurrentColumn, true, true);
            DrawGrid(PaintEnabled, false);
        }
    }
    if (!handled)
        emit KeyPress(KeyAscii);
}

void ZeroDave::HandleGridKeyUp(int& KeyCode, int& Shift)
{
    SuppressKeyPress = false;
    emit KeyUp(KeyCode, Shift);
    DownShift = Shift;
}

} // namespace palvo::controls
