#include "platform/forms/ModelListView.h"

#include "platform/forms/Colours.h"
#include "platform/forms/Units.h"

#include <QHeaderView>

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
    text_ = std::move(text);
    endResetModel();
}

void LineListModel::appendRows(int newCount)
{
    if (newCount <= rows_)
        return;
    beginInsertRows({}, rows_, newCount - 1);
    rows_ = newCount;
    endInsertRows();
}

void LineListModel::rowsChanged(int first, int last)
{
    if (first > last || headers_.isEmpty())
        return;
    emit dataChanged(index(first, 0), index(last, int(headers_.size()) - 1));
}

void LineListModel::clear() { setRows(0, {}); }

int LineListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int LineListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

QString LineListModel::text(int row, int column) const
{
    if (!text_ || row < 0 || row >= rows_ || column < 0 || column >= headers_.size())
        return {};
    return text_(row, column);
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
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

int ModelListView::addColumnHeader(const QString& text, double widthTwips, ColumnAlignment alignment)
{
    const int column = model_->columnCount();
    model_->addColumn(text, qtAlignment(alignment));
    if (widthTwips <= 0) {
        setColumnHidden(column, true);
    } else {
        setColumnHidden(column, false);
        setColumnWidth(column, twipsToPixels(widthTwips));
    }
    return column;
}

double ModelListView::columnWidthTwips(int column) const
{
    return isColumnHidden(column) ? 0.0 : pixelsToTwips(columnWidth(column));
}

int ModelListView::selectedRow() const
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void ModelListView::setSelectedRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) {
        clearSelection();
        return;
    }
    const QModelIndex i = model_->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ModelListView::setBandColor(long vbColour)
{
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
