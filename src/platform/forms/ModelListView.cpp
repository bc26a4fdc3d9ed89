/*
 * The model behind this list stores no cell text: it asks a function for each cell when needed and
 * keeps the line count and the ticks. In scrolled mode it reports to the view just the lines shown
 * so far and lets it fetch further blocks, so rowCount can be less than the lines held. Ticks made
 * through setData, by mouse or space key, are announced with itemChecked and passed on as
 * ItemCheck; setChecked and setAllChecked only report changed data. The view also remembers the
 * widths its columns were added with, to share out its own width.
 */
#include "platform/forms/ModelListView.h"

#include "platform/forms/Colours.h"
#include "platform/forms/OneLineRows.h"
#include "platform/forms/Units.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace palvo::forms {

LineListModel::LineListModel(QObject* parent) : QAbstractTableModel(parent) {}

void LineListModel::addColumn(const QString& header, Qt::Alignment alignment)
{
    beginInsertColumns({}, int(headers_.size()), int(headers_.size()));
    headers_ << header;
    alignments_ << alignment;
    endInsertColumns();
}

void LineListModel::setRows(int rows, TextFn text)
{
    beginResetModel();
    rows_ = rows;
    shown_ = std::min(rows, kShownBlock);
    text_ = std::move(text);
    // New rows start unticked. checked_ has one entry per line while check boxes are on and is
    // empty otherwise, which checked and setChecked rely on.
    checked_.assign(checkable_ ? size_t(rows) : 0, 0);
    endResetModel();
}

// newCount is the new total, not the number added: going from 100 to 120 announces rows 100 to
// 119. The text function stays, so it must already answer for the new lines. Old ticks are kept,
// and an equal or smaller count changes nothing.
void LineListModel::appendRows(int newCount)
{
    if (newCount <= rows_)
        return;
    if (shownAsScrolled_) {
        // The view meets the new lines as it scrolls on, but for the first block.
        rows_ = newCount;
        if (checkable_)
            checked_.resize(size_t(newCount), 0);
        // Tops up a first block that was not yet full; otherwise this does nothing and the rest
        // waits for fetchMore.
        showUpTo(std::min(newCount, kShownBlock) - 1);
        return;
    }
    beginInsertRows({}, rows_, newCount - 1);
    rows_ = newCount;
    if (checkable_)
        checked_.resize(size_t(newCount), 0);
    endInsertRows();
}

void LineListModel::setShownAsScrolled(bool on)
{
    if (on == shownAsScrolled_)
        return;
    beginResetModel();
    shownAsScrolled_ = on;
    // appendRows leaves shown_ behind in the other mode, so it is worked out anew.
    shown_ = std::min(rows_, kShownBlock);
    endResetModel();
}

void LineListModel::showUpTo(int row)
{
    if (!shownAsScrolled_ || row < shown_)
        return;
    // The shown lines are one unbroken run from the top, so all up to `row` are added: with 500
    // lines, 100 shown and row 250, rows 100 to 250 are inserted and shown_ becomes 251.
    const int to = std::min(rows_, row + 1);
    if (to <= shown_)
        return;
    beginInsertRows({}, shown_, to - 1);
    shown_ = to;
    endInsertRows();
}

bool LineListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && shownAsScrolled_ && shown_ < rows_;
}

void LineListModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        showUpTo(std::min(rows_, shown_ + kShownBlock) - 1);
}

void LineListModel::rowsChanged(int first, int last)
{
    // Lines not shown yet have no index in the model, so the range is cut to what the view knows;
    // a range wholly past it sends nothing.
    last = std::min(last, rowCount() - 1);
    if (first > last || headers_.isEmpty())
        return;
    emit dataChanged(index(first, 0), index(last, int(headers_.size()) - 1));
}

void LineListModel::clear() { setRows(0, {}); }

int LineListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownAsScrolled_ ? shown_ : rows_;
}

int LineListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

QString LineListModel::text(int row, int column) const
{
    // Tested against rows_, not shown_, so lines the view has not reached can be read.
    if (!text_ || row < 0 || row >= rows_ || column < 0 || column >= headers_.size())
        return {};
    return text_(row, column);
}

void LineListModel::setCheckable(bool on)
{
    if (on == checkable_)
        return;
    beginResetModel();
    checkable_ = on;
    checked_.assign(on ? size_t(rows_) : 0, 0);
    endResetModel();
}

bool LineListModel::checked(int row) const
{
    return row >= 0 && size_t(row) < checked_.size() && checked_[size_t(row)] != 0;
}

void LineListModel::setChecked(int row, bool on)
{
    if (row < 0 || size_t(row) >= checked_.size() || (checked_[size_t(row)] != 0) == on)
        return;
    checked_[size_t(row)] = on ? 1 : 0;
    // The tick is stored all the same, and the view reads it once the line is shown.
    if (row >= rowCount())
        return;   // not shown yet
    const QModelIndex i = index(row, 0);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void LineListModel::setAllChecked(bool on)
{
    if (checked_.empty())
        return;
    std::fill(checked_.begin(), checked_.end(), on ? 1 : 0);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

Qt::ItemFlags LineListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (checkable_ && index.isValid() && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool LineListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !checkable_ || !index.isValid() || index.column() != 0)
        return false;
    const bool on = value.toInt() == Qt::Checked;
    // An unchanged tick counts as done but raises no itemChecked. Otherwise the signal follows the
    // store, so a handler that calls checked gets the new state.
    if (checked(index.row()) == on)
        return true;
    setChecked(index.row(), on);
    emit itemChecked(index.row());
    return true;
}

QVariant LineListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        QString t = text(index.row(), index.column());
        // Lines of a cell are parted by a carriage return alone.
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return t;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignments_.value(index.column()) | Qt::AlignTop);
    case Qt::CheckStateRole:
        if (checkable_ && index.column() == 0)
            return checked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

QVariant LineListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
        return {};
    if (role == Qt::DisplayRole)
        return headers_.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignments_.at(section) | Qt::AlignVCenter);
    return {};
}

namespace {

// Gives the horizontal part only; the model adds top for cells and the middle for headers.
Qt::Alignment qtAlignment(ModelListView::ColumnAlignment a)
{
    switch (a) {
    case ModelListView::lvwColumnRight:
        return Qt::AlignRight;
    case ModelListView::lvwColumnCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

ModelListView::ModelListView(QWidget* parent) : QTreeView(parent), model_(new LineListModel(this))
{
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setItemDelegate(new OneLineRowDelegate(this));
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    connect(model_, &LineListModel::itemChecked, this, &ModelListView::ItemCheck);
}

void ModelListView::keyPressEvent(QKeyEvent* event)
{
    // Space ticks the current line whichever of its cells has the focus.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && model_->isCheckable()) {
        // Only column 0 can be ticked, so the key is redirected there. Going through setData, not
        // setChecked, makes it raise ItemCheck as a click does.
        const QModelIndex current = currentIndex();
        if (current.isValid()) {
            const QModelIndex first = model_->index(current.row(), 0);
            model_->setData(first, model_->checked(current.row()) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

int ModelListView::addColumnHeader(const QString& text, double widthTwips, ColumnAlignment alignment)
{
    const int column = model_->columnCount();
    model_->addColumn(text, qtAlignment(alignment));
    // One entry per column, hidden ones included, so that fitColumns can index by column.
    addedTwips_.push_back(std::max(widthTwips, 0.0));
    if (widthTwips <= 0) {
        setColumnHidden(column, true);
    } else {
        setColumnHidden(column, false);
        setColumnWidth(column, twipsToPixels(widthTwips));
    }
    return column;
}

void ModelListView::setColumnsFitWidth(bool on)
{
    setProperty(kColumnsFitWidth, on);
    fitWidth_ = on;
    fitColumns();
}

void ModelListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    fitColumns();
}

// Shares are reckoned from the widths given at the start, not the present ones, so rounding does
// not build up over resizes. For widths 1000, 2000 and 3000 in 500 pixels they are 83, 166 and
// 250; the missing pixel makes the last 251.
void ModelListView::fitColumns()
{
    const int available = viewport()->width();
    double total = 0;
    for (int c = 0; c < int(addedTwips_.size()); ++c)
        if (!isColumnHidden(c))
            total += addedTwips_[size_t(c)];
    // A total above 0 means that at least one column is shown, so `last` is set below.
    if (!fitWidth_ || total <= 0 || available <= 0)
        return;
    // Each column its share; the last shown one takes what rounding leaves.
    int used = 0, last = -1;
    for (int c = 0; c < int(addedTwips_.size()); ++c) {
        if (isColumnHidden(c))
            continue;
        const int w = int(available * addedTwips_[size_t(c)] / total);
        setColumnWidth(c, w);
        used += w;
        last = c;
    }
    setColumnWidth(last, columnWidth(last) + available - used);
}

double ModelListView::columnWidthTwips(int column) const
{
    return isColumnHidden(column) ? 0.0 : pixelsToTwips(columnWidth(column));
}

int ModelListView::selectedRow() const
{
    const QModelIndex current = currentIndex();
    // The current line can be unselected, as after clearSelection, so both are tested.
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void ModelListView::setSelectedRow(int row)
{
    // Has to come first: a line not yet shown has no index to select. After it, only a row below 0
    // or past the last line fails the test.
    model_->showUpTo(row);
    if (row < 0 || row >= model_->rowCount()) {
        clearSelection();
        return;
    }
    const QModelIndex i = model_->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ModelListView::setBandColor(long vbColour)
{
    // 0xF3F3ED is positive and passes; -1 has the top byte FF and turns banding off.
    if (vbColour < 0 && (static_cast<quint32>(vbColour) & 0xFF000000u) != 0x80000000u) {
        setAlternatingRowColors(false);
        return;
    }
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, toQColor(vbColour));
    setPalette(p);
    setAlternatingRowColors(true);
}

} // namespace palvo::forms
