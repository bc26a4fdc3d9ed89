/*
 * Gives grid tests a ready grid in a host widget, a view of its inner tables and a recorder for
 * its signals. GridTest owns the host and the access object, and the host owns the grid. A test
 * normally adds columns, then rows, and checks the result through g for public behaviour or
 * through a for inner state. GridEvents is made by the test itself, usually after filling the
 * grid, so that the log starts with the step under test.
 */
#pragma once

#include "grid/ZeroDave.h"
#include "support/ScriptedDialogs.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace palvo::controls {

// What the tests read of the grid's inner tables.
class ZeroDaveTestAccess {
public:
    // Only a reference is kept, so the grid must outlive this object.
    explicit ZeroDaveTestAccess(ZeroDave& g) : g_(g) {}
    int poolSize() const { return int(g_.FormatPool.size()); }
    // The index is not checked here; a negative one would become a huge number in the cast.
    int refCount(int entry) const { return g_.FormatPool[size_t(entry)].RefCount; }
    int formatIndex(int row, int col) const { return g_.CellAt(row, col).FormatIndex; }
    int lastSlot() const { return g_.RowTableLastSlot; }
    // The order table can have more slots than there are rows, so only the first Rows() entries
    // are copied.
    std::vector<int> rowOrder() const { return std::vector<int>(g_.RowOrder.begin(), g_.RowOrder.begin() + g_.Rows()); }
    std::vector<int> columnOrder() const { return g_.ColumnOrder; }
    int pixelWidth(int col) const { return g_.ColumnTable[size_t(col)].PixelWidth; }
    int sortState(int col) const { return g_.ColumnTable[size_t(col)].SortState; }
    int sortColumn1() const { return g_.SortColumn1; }
    // Both arguments can be replaced by the row and column they stand for; the result tells
    // whether they could be resolved.
    bool fixRef(int& row, int& col) const { return g_.FixRef(row, col); }
    int currentColumn() const { return g_.CurrentColumn; }
    // The fields are set directly, without the selection that setRow makes.
    void setCurrent(int row, int column) { g_.CurrentRow = row; g_.CurrentColumn = column; }
    int scrollValue(int bar) const { return g_.GetScrollValue(bar); }
    int scrollMax(int bar) const { return g_.GetScrollMax(bar); }
    bool barShown(int bar) const { return g_.IsScrollBarShown(bar); }
    int headerHeight() const { return g_.HeaderHeight; }
    int captionHeight() const { return g_.CaptionHeight; }
    int defaultRowHeight() const { return g_.DefaultRowHeight; }
    int textLineHeight() const { return g_.TextLineHeight; }
    int rowNumberWidth() const { return g_.RowNumberWidth; }
    int columnLeft(int col) const { return g_.ColumnTable[size_t(col)].Left; }
    int rowFromY(float y) const { return g_.RowFromY(y); }
    int columnFromX(float x) const { return g_.ColumnFromX(x); }
    int rowTop(int row) const { return g_.RowTop(row); }
    void setPaintEnabled(bool on) { g_.SetPaintEnabled(on); }
    int hotHeader() const { return g_.HotHeaderColumn; }
    int mousePointer() const { return g_.MousePointer; }
    int lastKeyCode() const { return g_.LastKeyCode; }
    QString fit(const QString& text, int width, int max) const;
    // The grid's own paint switch is handed on, so setPaintEnabled also governs a draw asked for
    // here.
    void drawGrid() { g_.DrawGrid(g_.PaintEnabled, false); }
    // Shows the tool tip of a cell (what the wait ends in); the text shown, "" when hidden.
    QString toolTip(int row, int position);

private:
    ZeroDave& g_;
};

// Counts the events a grid raises, with their arguments.
struct GridEvents {
    explicit GridEvents(ZeroDave& g);
    QStringList log;
    int paints = 0;   // passes that reached the end (RequestRowData)
    int count(const QString& prefix) const;
};

class GridTest : public palvo::test::ScriptedDialogsTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A grid of `cols` text columns of 1500 twips, shown at 400 x 300.
    void columns(const QStringList& captions, int dataType = 0);
    // One string per row, with tabs between the cells.
    void rows(const QStringList& lines);
    QStringList column(int col) const;
    std::unique_ptr<QWidget> host;
    // Owned by host and valid from SetUp to TearDown.
    ZeroDave* g = nullptr;
    std::unique_ptr<ZeroDaveTestAccess> a;
};

} // namespace palvo::controls
