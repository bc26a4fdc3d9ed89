/*
 * Keeps a key index beside the widget's own item tree, so that lookups, parenting, selection and
 * check marks by key need no tree walk. AddNode fills both and ClearNodes empties both; the index
 * holds plain pointers to items the tree owns. Nodes with an empty key stay out of the index.
 */
#include "platform/forms/TreeView.h"

#include "platform/vb/Error.h"

namespace palvo::forms {

namespace {
constexpr int KeyRole = Qt::UserRole + 1;
}

TreeView::TreeView(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
}

void TreeView::ClearNodes()
{
    byKey_.clear();
    clear();
}

QTreeWidgetItem* TreeView::AddNode(const QString& parentKey, const QString& key, const QString& text, int image)
{
    // Both checks come before the item is built, so a refused key or parent adds nothing.
    if (!key.isEmpty() && byKey_.contains(key))
        vb::Raise(35602, QStringLiteral("Key is not unique in collection"));
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = byKey_.value(parentKey);
        if (!parent)
            vb::Raise(35601, QStringLiteral("Element not found"));
    }
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    // Image 1 takes images_.at(0); 0 or a number past the list leaves the node without a picture.
    if (image >= 1 && image <= images_.size())
        node->setIcon(0, images_.at(image - 1));
    // Qt draws a check box only once an item has a check state, so nodes added before
    // setCheckBoxes(true) show none.
    if (checkBoxes_)
        node->setCheckState(0, Qt::Unchecked);
    if (!key.isEmpty())
        byKey_.insert(key, node);
    return node;
}

QTreeWidgetItem* TreeView::Node(const QString& key) const { return byKey_.value(key); }

QString TreeView::Key(const QTreeWidgetItem* node) { return node ? node->data(0, KeyRole).toString() : QString(); }

int TreeView::NodeCount() const
{
    int n = 0;
    // Walks the tree because byKey_ would miss the nodes without a key.
    for (QTreeWidgetItemIterator it(const_cast<TreeView*>(this)); *it; ++it)
        ++n;
    return n;
}

QString TreeView::SelectedKey() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (!selected.isEmpty())
        return Key(selected.first());
    return QString();
}

void TreeView::setSelectedKey(const QString& key)
{
    QTreeWidgetItem* node = byKey_.value(key);
    clearSelection();
    if (node) {
        setCurrentItem(node);
        node->setSelected(true);
    }
}

bool TreeView::Checked(const QString& key) const
{
    const QTreeWidgetItem* node = byKey_.value(key);
    return node && node->checkState(0) == Qt::Checked;
}

void TreeView::setChecked(const QString& key, bool checked)
{
    if (QTreeWidgetItem* node = byKey_.value(key))
        node->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace palvo::forms
