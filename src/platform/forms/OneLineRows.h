#pragma once

// The cells of a list drawn as one line on one baseline, whatever their
// script. A text laid out in the ordinary way takes the height and the
// ascent of the tallest font it needs: a Malayalam or Tamil name, drawn in a
// fallback font, makes its row taller or sets its baseline lower than its
// neighbours'. Here the row's height and the baseline come from the list's
// own font, and every glyph, a fallback font's too, stands on that baseline.
// A cell shows its first line.

#include <QStyledItemDelegate>

namespace palvo::forms {

// A right-aligned cell (an amount) is never cut: the delegate widens its
// column to the text, or, on a view whose property kColumnsFitWidth is set
// (its columns share out its width), fits the text's font to the cell.
inline constexpr char kColumnsFitWidth[] = "palvoColumnsFitWidth";

class OneLineRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace palvo::forms
