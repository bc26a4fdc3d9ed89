#pragma once

// The list view in report view, over QTreeWidget: column headers with widths
// in twips and alignments, items with 1-based sub-items, a tag per item,
// check boxes, sorting by a column as text, the selected item and banded rows.
// A column of width 0 is hidden (it holds an identifier the code reads back).

#include <QTreeWidget>
#include <QVariant>

namespace palvo::forms {

class ListView;

// One row. A light handle: copy it freely; it is null when it names no row.
class ListItem {
public:
    ListItem() = default;
    explicit ListItem(QTreeWidgetItem* item) : item_(item) {}

    bool isNull() const { return item_ == nullptr; }
    explicit operator bool() const { return item_ != nullptr; }
    QTreeWidgetItem* item() const { return item_; }
    friend bool operator==(const ListItem& a, const ListItem& b) { return a.item_ == b.item_; }

    // The first column.
    QString Text() const;
    void setText(const QString& text);
    // Column i + 1; error 380 for i < 1.
    QString SubItems(int i) const;
    void setSubItems(int i, const QString& text);
    QVariant Tag() const;
    void setTag(const QVariant& tag);
    // The code's tick: raises no ItemCheck.
    bool Checked() const;
    void setChecked(bool checked);
    bool Selected() const;
    void setSelected(bool selected);
    // 1-based position in the list.
    int Index() const;
    void EnsureVisible();
    // ForeColor and Bold of the whole row.
    void setForeColor(long vbColour);
    void setBold(bool bold);

private:
    ListView* view() const;
    QTreeWidgetItem* item_ = nullptr;
};

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    enum ColumnAlignment { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };

    explicit ListView(QWidget* parent = nullptr);

    // ColumnHeaders.Add: returns the 1-based column index.
    int addColumnHeader(const QString& text, double widthTwips = 1440, ColumnAlignment alignment = lvwColumnLeft);
    void clearColumnHeaders();
    int columnHeaderCount() const { return columnCount(); }
    // 1-based; a width of 0 hides the column.
    void setColumnWidthTwips(int column, double widthTwips);
    double columnWidthTwips(int column) const;
    ColumnAlignment columnAlignment(int column) const;

    // ListItems.Add: a row at the end (in its sorted place when Sorted).
    ListItem addItem(const QString& text);
    // Rows at the end in one insertion, each from its texts (the first
    // column's, then the sub-items'): a long list fills far faster so.
    void addRows(const QList<QStringList>& rows);
    // A row from its texts placed at `index` (1-based; one past the end
    // appends), ignoring Sorted.
    void insertRow(int index, const QStringList& texts);
    // ListItems(i), 1-based; error 35600 outside the list.
    ListItem ListItems(int index) const;
    int ListItemsCount() const { return topLevelItemCount(); }
    void removeItem(int index);
    void clearItems();

    // The selected row (the current one when several are selected), or null.
    ListItem SelectedItem() const;
    void setSelectedItem(const ListItem& item);

    bool Checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool on);

    // Sorting by a column's text, ignoring case. SortKey is 0-based: 0 the
    // text, n sub-item n.
    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted);
    int SortKey() const { return sortKey_; }
    void setSortKey(int key);
    Qt::SortOrder SortOrder() const { return sortOrder_; }
    void setSortOrder(Qt::SortOrder order);

    // Every second row in `vbColour` (&HF3F3ED in most lists); -1 turns banding off.
    void setBandColor(long vbColour);

signals:
    // The user ticked or unticked a row (never for the code's ticks).
    void ItemCheck(palvo::forms::ListItem item);

private:
    friend class ListItem;
    friend class ListViewDelegate;
    void applySort();
    void setCheckedByCode(QTreeWidgetItem* item, bool checked);
    QTreeWidgetItem* newRow(const QStringList& texts) const;

    bool checkboxes_ = false;
    bool sorted_ = false;
    int sortKey_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool userCheck_ = false;
    QList<ColumnAlignment> alignments_;
};

} // namespace palvo::forms

Q_DECLARE_METATYPE(palvo::forms::ListItem)
