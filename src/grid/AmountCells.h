#pragma once

// The amount cells of an editable grid take what the amount boxes take: the
// keys of an amount, the clipboard keys, and a paste read as an amount box
// reads it. A cell's text is judged whole as the cell is left.

#include <QString>

#include <functional>
#include <initializer_list>

namespace palvo::controls {

class ZeroDave;

// How a cell is named to the user: "Rate, line 2", "Dr. Balance of Cash".
using CellCaption = std::function<QString(int Row, int Col)>;

// `columns` of `grid` (as its events number them) are amount cells: a key
// typed into one passes KeyPressDecimal with the cell's editor (a key dropped
// is told there; digits of every script are taken), and a paste into one
// meets that filter whole, its grouping commas dropped where CommasGroup
// takes them, so that "-100", "1e5" and "12,50" are refused as the amount
// boxes refuse them. A typed text is judged whole when the cell is left: one
// TypedAmount reads goes in as a paste of it would ("1,250.00" as 1250.00,
// "७५०" as 750); one it does not read ("12,50", "1.500.00") keeps the cell
// open, said by a tip at it that names the cell by `caption`.
void SetAmountCells(ZeroDave* grid, std::initializer_list<int> columns, CellCaption caption);

// Commits the open edit of `grid` for a save. When an amount cell keeps its
// text, the user is told so in a message box that names the cell, the cell
// keeps the focus and the answer is false: the caller stores nothing.
bool AmountCellsCommitted(ZeroDave* grid);

} // namespace palvo::controls
