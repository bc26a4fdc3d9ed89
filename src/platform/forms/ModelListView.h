#pragma once

// A list in report view whose rows live in the window, not in widget items:
// a book of a year holds millions of lines, kept by the window as compact
// records, and the view asks for a cell's text only as it paints it. Column
// headers take widths in twips and alignments (width 0 hides a column that
// the code still reads); every second row can be banded; rows are of one
// height, so that scrolling a long list stays cheap. A list may give every
// line a tick box (one flag a line, in the first column), which the user
// toggles by a click on the box or by Space.

#include <QAbstractTableModel>
#include <QTreeView>

#include <functional>
#include <vector>

namespace palvo::forms {

class LineListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The text of a cell, rows and columns from 0.
    using TextFn = std::function<QString(int row, int column)>;

    explicit LineListModel(QObject* parent = nullptr);

    void addColumn(const QString& header, Qt::Alignment alignment);
    // Replaces the rows: `rows` lines read through `text`.
    void setRows(int rows, TextFn text);
    // Lines added at the end (the text function already answers for them).
    void appendRows(int newCount);
    // Cells of rows already shown changed.
    void rowsChanged(int first, int last);
    void clear();

    // The lines go to the view only as it scrolls on to them, a block at a
    // time, so that its own record of each row is kept for those alone: a
    // book of millions of lines takes no memory for the lines not shown.
    // The lines and their texts (lineCount, text) are all of them still.
    void setShownAsScrolled(bool on);
    static constexpr int kShownBlock = 1024;
    int lineCount() const { return rows_; }
    // Hands the view the lines up to `row` (no more than there are).
    void showUpTo(int row);
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString text(int row, int column) const;

    // Tick boxes on every line; new lines come unticked.
    void setCheckable(bool on);
    bool isCheckable() const { return checkable_; }
    bool checked(int row) const;
    // The code's tick: raises no itemChecked.
    void setChecked(int row, bool on);
    void setAllChecked(bool on);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The view's tick (a click on the box): raises itemChecked.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void itemChecked(int row);

private:
    QStringList headers_;
    QList<Qt::Alignment> alignments_;
    int rows_ = 0;
    bool shownAsScrolled_ = false;
    int shown_ = 0;   // the rows the view has, when shown as scrolled
    TextFn text_;
    bool checkable_ = false;
    std::vector<char> checked_;
};

class ModelListView : public QTreeView {
    Q_OBJECT
public:
    enum ColumnAlignment { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };

    explicit ModelListView(QWidget* parent = nullptr);

    // Returns the column's 0-based index.
    int addColumnHeader(const QString& text, double widthTwips, ColumnAlignment alignment = lvwColumnLeft);
    int columnHeaderCount() const { return model_->columnCount(); }
    double columnWidthTwips(int column) const;

    LineListModel* lines() const { return model_; }
    // The number of lines, and a cell's text, as the print reads them back.
    int ListItemsCount() const { return model_->lineCount(); }
    QString text(int row, int column) const { return model_->text(row, column); }

    // The selected (current) line, -1 when none.
    int selectedRow() const;
    void setSelectedRow(int row);

    // The shown columns share the list's width in the proportions of the
    // widths they were added with, whenever the list is laid out again: the
    // values never stand beyond a sideways scroll.
    void setColumnsFitWidth(bool on);

    // Every second line (the 2nd, 4th ...) on `vbColour`; -1 turns banding off.
    void setBandColor(long vbColour);

    // Tick boxes on the lines (Checkboxes), rows from 0.
    bool Checkboxes() const { return model_->isCheckable(); }
    void setCheckboxes(bool on) { model_->setCheckable(on); }
    bool Checked(int row) const { return model_->checked(row); }
    // The code's ticks: raise no ItemCheck.
    void setChecked(int row, bool on) { model_->setChecked(row, on); }
    void setAllChecked(bool on) { model_->setAllChecked(on); }

signals:
    // The user ticked or unticked a line (never for the code's ticks).
    void ItemCheck(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    LineListModel* model_;
    std::vector<double> addedTwips_;   // by column, 0 for a hidden one
    bool fitWidth_ = false;
};

} // namespace palvo::forms
