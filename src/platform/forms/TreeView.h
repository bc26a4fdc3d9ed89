#pragma once

// The tree view over QTreeWidget: nodes found by their key ("A12", "P7"),
// each with a picture from the tree's image list (1-based, as the code
// counts them), check boxes when asked, and the selected node.

#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeWidget>

namespace palvo::forms {

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);

    // The pictures nodes name by their 1-based index.
    void setImageList(const QList<QIcon>& images) { images_ = images; }

    // Removes every node.
    void ClearNodes();
    // Adds a node below `parentKey` (empty: a top-level node). A key already
    // in use is error 35602, as the tree refuses a second node of one key.
    QTreeWidgetItem* AddNode(const QString& parentKey, const QString& key, const QString& text, int image = 0);
    // The node with that key, nullptr when none has it.
    QTreeWidgetItem* Node(const QString& key) const;
    static QString Key(const QTreeWidgetItem* node);
    int NodeCount() const;
    // The selected node's key, "" when none is selected.
    QString SelectedKey() const;
    // Selects the node (nullptr: none) without raising anything of the form's.
    void setSelectedKey(const QString& key);
    void ExpandAll() { expandAll(); }

    bool CheckBoxes() const { return checkBoxes_; }
    void setCheckBoxes(bool on) { checkBoxes_ = on; }
    bool Checked(const QString& key) const;
    void setChecked(const QString& key, bool checked);

private:
    QList<QIcon> images_;
    QHash<QString, QTreeWidgetItem*> byKey_;
    bool checkBoxes_ = false;
};

} // namespace palvo::forms
