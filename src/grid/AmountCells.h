#pragma once

// The amount cells of an editable grid take what the amount boxes take: the
// keys of an amount, one point, the clipboard keys, and a paste read as an
// amount box reads it.

#include <initializer_list>

namespace palvo::controls {

class ZeroDave;

// `columns` of `grid` (as its events number them) are amount cells: a key
// typed into one passes KeyPressDecimal with the cell's editor (a key dropped
// is told there), and a paste into one meets that filter whole, its grouping
// commas dropped where CommasGroup takes them, so that "-100", "1e5" and
// "12,50" are refused as the amount boxes refuse them.
void SetAmountCells(ZeroDave* grid, std::initializer_list<int> columns);

} // namespace palvo::controls
