/*
 * A tree widget is set up as a flat list with rows and columns counted from 1, and small handles
 * read and change its rows through the underlying items. A change of an item runs the handler
 * connected in the constructor, which raises ItemCheck only when the tick differs from the one
 * recorded on the row and userCheck_ is up. The delegate puts that flag up while it handles a
 * user's event, and setCheckedByCode takes it down for the program's ticks. The sort settings are
 * held here and handed to Qt together by applySort.
 */
#include "platform/forms/ListView.h"
#include "platform/forms/Colours.h"
#include "platform/forms/OneLineRows.h"
#include "platform/forms/Units.h"
#include "platform/vb/Error.h"

#include <QHeaderView>

namespace palvo::forms {

namespace {

constexpr int TagRole = Qt::UserRole + 1;
// The tick last seen in column 0. Qt reports changes of text, tag or colour through the same
// signal as ticks, and comparing with this value tells them apart.
constexpr int LastCheckRole = Qt::UserRole + 2;

Qt::Alignment qtAlignment(ListView::ColumnAlignment a)
{
    switch (a) {
    case ListView::lvwColumnRight: return Qt::AlignRight | Qt::AlignVCenter;
    case ListView::lvwColumnCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Sorts as text, ignoring case.
class ListViewItem final : public QTreeWidgetItem {
public:
    ListViewItem() : QTreeWidgetItem(UserType) {}
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Takes the column being sorted, or the first while the item is in no tree. Numbers
        // compare as text, so "10" comes before "9".
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
    }
};

[[noreturn]] void outOfBounds() { throw vb::Error(35600, QStringLiteral("Index out of bounds")); }

} // namespace

// Aligns each column as its header says, and tells a user's tick from the code's.
class ListViewDelegate final : public OneLineRowDelegate {
public:
    explicit ListViewDelegate(ListView* view) : OneLineRowDelegate(view), view_(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        OneLineRowDelegate::initStyleOption(option, index);
        option->displayAlignment = qtAlignment(view_->columnAlignment(index.column() + 1));
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // Qt writes the new check state inside the base call, and itemChanged fires before it
        // returns, so the flag is needed only for that time. The former value is put back so that
        // a nested call leaves the outer one's state alone.
        const bool was = view_->userCheck_;
        view_->userCheck_ = true;
        const bool done = OneLineRowDelegate::editorEvent(event, model, option, index);
        view_->userCheck_ = was;
        return done;
    }

private:
    ListView* view_;
};

// ListItem

ListView* ListItem::view() const { return item_ ? qobject_cast<ListView*>(item_->treeWidget()) : nullptr; }

QString ListItem::Text() const { return item_ ? item_->text(0) : QString(); }

void ListItem::setText(const QString& text)
{
    if (item_)
        item_->setText(0, text);
}

QString ListItem::SubItems(int i) const
{
    // A view of 3 columns accepts 1 and 2. An item outside a view has no upper limit, and a null
    // handle reads as empty for i from 1 up.
    if (i < 1 || (item_ && item_->treeWidget() && i >= item_->treeWidget()->columnCount()))
        vb::Raise(vb::err::InvalidPropertyValue);
    return item_ ? item_->text(i) : QString();
}

void ListItem::setSubItems(int i, const QString& text)
{
    if (i < 1 || (item_ && item_->treeWidget() && i >= item_->treeWidget()->columnCount()))
        vb::Raise(vb::err::InvalidPropertyValue);
    if (item_)
        item_->setText(i, text);
}

QVariant ListItem::Tag() const { return item_ ? item_->data(0, TagRole) : QVariant(); }

void ListItem::setTag(const QVariant& tag)
{
    if (item_)
        item_->setData(0, TagRole, tag);
}

bool ListItem::Checked() const { return item_ && item_->checkState(0) == Qt::Checked; }

void ListItem::setChecked(bool checked)
{
    if (!item_)
        return;
    // In a view, setCheckedByCode keeps userCheck_ down while itemChanged runs; an item outside a
    // view sends no signal.
    if (ListView* v = view())
        v->setCheckedByCode(item_, checked);
    else
        item_->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool ListItem::Selected() const { return item_ && item_->isSelected(); }

void ListItem::setSelected(bool selected)
{
    if (!item_)
        return;
    // Making the row current lets SelectedItem find it first. Deselecting leaves it current, which
    // is why SelectedItem also tests isSelected.
    if (selected && item_->treeWidget())
        item_->treeWidget()->setCurrentItem(item_);
    item_->setSelected(selected);
}

int ListItem::Index() const
{
    return item_ && item_->treeWidget() ? item_->treeWidget()->indexOfTopLevelItem(item_) + 1 : 0;
}

void ListItem::EnsureVisible()
{
    if (item_ && item_->treeWidget())
        item_->treeWidget()->scrollToItem(item_);
}

void ListItem::setForeColor(long vbColour)
{
    if (!item_)
        return;
    const QBrush brush(toQColor(vbColour));
    // columnCount is the item's own and is 0 while it holds no data; qMax still colours the first
    // column then.
    for (int c = 0; c < qMax(1, item_->columnCount()); ++c)
        item_->setForeground(c, brush);
}

void ListItem::setBold(bool bold)
{
    if (!item_)
        return;
    for (int c = 0; c < qMax(1, item_->columnCount()); ++c) {
        QFont f = item_->font(c);
        f.setBold(bold);
        item_->setFont(c, f);
    }
}

// ListView

ListView::ListView(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(false);
    // QTreeWidget starts with one column; dropping it makes the first addColumnHeader return 1.
    setColumnCount(0);
    setItemDelegate(new ListViewDelegate(this));
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // setCheckboxes(false) takes the flag off before it clears the state, so that clearing
        // stops here.
        if (column != 0 || !(item->flags() & Qt::ItemIsUserCheckable))
            return;
        const QVariant state = item->data(0, Qt::CheckStateRole);
        if (item->data(0, LastCheckRole) == state)
            return;
        // Storing the state fires itemChanged once more; the nested call finds the two equal and
        // returns. The code's ticks are recorded too, so a later change of text is not taken for a
        // tick.
        item->setData(0, LastCheckRole, state);
        if (userCheck_) {
            userCheck_ = false;   // ticks the handler makes are the code's
            emit ItemCheck(ListItem(item));
        }
    });
}

int ListView::addColumnHeader(const QString& text, double widthTwips, ColumnAlignment alignment)
{
    // With 2 columns present, column is 2, Qt's index of the new one, and the caller gets 3. The
    // column must exist before its width is set, or setColumnWidthTwips raises.
    const int column = columnCount();
    setColumnCount(column + 1);
    QTreeWidgetItem* head = headerItem();
    head->setText(column, text);
    head->setTextAlignment(column, qtAlignment(alignment));
    alignments_.append(alignment);
    setColumnWidthTwips(column + 1, widthTwips);
    return column + 1;
}

void ListView::clearColumnHeaders()
{
    alignments_.clear();
    setColumnCount(0);
}

void ListView::setColumnWidthTwips(int column, double widthTwips)
{
    if (column < 1 || column > columnCount())
        outOfBounds();
    if (widthTwips <= 0) {
        setColumnHidden(column - 1, true);
        return;
    }
    setColumnHidden(column - 1, false);
    setColumnWidth(column - 1, twipsToPixels(widthTwips));
}

double ListView::columnWidthTwips(int column) const
{
    if (column < 1 || column > columnCount())
        outOfBounds();
    return isColumnHidden(column - 1) ? 0 : pixelsToTwips(columnWidth(column - 1));
}

ListView::ColumnAlignment ListView::columnAlignment(int column) const
{
    // Falls back to left instead of raising, since the delegate asks while painting.
    return column >= 1 && column <= alignments_.size() ? alignments_[column - 1] : lvwColumnLeft;
}

ListItem ListView::addItem(const QString& text)
{
    auto* item = new ListViewItem;
    item->setText(0, text);
    if (checkboxes_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Set and recorded before the row joins the tree, so no itemChanged fires for it.
        item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
        item->setData(0, LastCheckRole, item->data(0, Qt::CheckStateRole));
    }
    addTopLevelItem(item);
    return ListItem(item);
}

// The caller owns the new row until it is inserted into the tree.
QTreeWidgetItem* ListView::newRow(const QStringList& texts) const
{
    auto* item = new ListViewItem;
    for (int c = 0; c < texts.size(); ++c)
        item->setText(c, texts[c]);
    if (checkboxes_) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
        item->setData(0, LastCheckRole, item->data(0, Qt::CheckStateRole));
    }
    return item;
}

void ListView::addRows(const QList<QStringList>& rows)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QStringList& texts : rows)
        items << newRow(texts);
    addTopLevelItems(items);
}

void ListView::insertRow(int index, const QStringList& texts)
{
    // With 3 rows, 1 to 4 are accepted and 4 appends.
    if (index < 1 || index > topLevelItemCount() + 1)
        outOfBounds();
    insertTopLevelItem(index - 1, newRow(texts));
}

ListItem ListView::ListItems(int index) const
{
    if (index < 1 || index > topLevelItemCount())
        outOfBounds();
    return ListItem(topLevelItem(index - 1));
}

void ListView::removeItem(int index)
{
    if (index < 1 || index > topLevelItemCount())
        outOfBounds();
    // takeTopLevelItem gives up ownership, so the row is deleted here. A ListItem holds a bare
    // pointer: handles to this row must not be used afterwards.
    delete takeTopLevelItem(index - 1);
}

void ListView::clearItems() { QTreeWidget::clear(); }

ListItem ListView::SelectedItem() const
{
    if (QTreeWidgetItem* current = currentItem(); current && current->isSelected())
        return ListItem(current);
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? ListItem() : ListItem(selected.front());
}

void ListView::setSelectedItem(const ListItem& item)
{
    if (item.isNull()) {
        clearSelection();
        return;
    }
    setCurrentItem(item.item());
    item.item()->setSelected(true);
}

void ListView::setCheckboxes(bool on)
{
    checkboxes_ = on;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (on) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            if (!item->data(0, Qt::CheckStateRole).isValid())
                setCheckedByCode(item, false);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

void ListView::setCheckedByCode(QTreeWidgetItem* item, bool checked)
{
    // setCheckState runs the itemChanged handler at once, which then records the state but raises
    // nothing.
    const bool was = userCheck_;
    userCheck_ = false;
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    userCheck_ = was;
}

void ListView::setSorted(bool sorted)
{
    sorted_ = sorted;
    applySort();
}

void ListView::setSortKey(int key)
{
    // While there are no columns, any key from 0 up is taken, so it can be set before the headers.
    if (key < 0 || (columnCount() > 0 && key >= columnCount()))
        vb::Raise(vb::err::InvalidPropertyValue);
    sortKey_ = key;
    applySort();
}

void ListView::setSortOrder(Qt::SortOrder order)
{
    sortOrder_ = order;
    applySort();
}

void ListView::applySort()
{
    if (!sorted_) {
        setSortingEnabled(false);
        return;
    }
    // Turning sorting on sorts by what the header's indicator shows, so the indicator is set
    // first. It also makes the header clickable, so the last line has to follow it.
    header()->setSortIndicator(sortKey_, sortOrder_);
    setSortingEnabled(true);
    sortItems(sortKey_, sortOrder_);
    header()->setSectionsClickable(false);   // the user's header click sorts nothing
}

void ListView::setBandColor(long vbColour)
{
    // -1 is FFFFFFFF in 32 bits; its top byte is not 80, so banding goes off. A system colour such
    // as 80000005 is negative where long has 32 bits, and its top byte lets it through.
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
