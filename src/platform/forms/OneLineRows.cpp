/*
 * Measures and paints list cells so that row height and baseline depend on the list's font alone.
 * The size hint and the painting both start from a copy of the option filled by initStyleOption.
 * Painting then splits the work: the style draws the cell with its text emptied, and the text goes
 * on top by hand. A right-aligned text too wide for its cell leads to a wider column or a smaller
 * font.
 */
#include "platform/forms/OneLineRows.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTreeView>

#include <algorithm>

namespace palvo::forms {

namespace {

const QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

QString firstLine(const QString& text)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end);
}

} // namespace

// Two measurements are joined: the width comes from the cell's own text, the height from a fixed
// sample, so uniform rows hold for every script.
QSize OneLineRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text = firstLine(opt.text);
    const int width = styleOf(opt)->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget).width();
    // The height of a line of the list's own font, whatever the cell holds.
    opt.text = QStringLiteral("Xg");
    const int height = styleOf(opt)->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget).height();
    return {width, height};
}

void OneLineRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStyle* style = styleOf(opt);
    const QString text = firstLine(opt.text);
    // Asked before the text is cleared, since a style may lay out the cell by its text.
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    // The style draws the background, the selection, the tick box and the focus; the text is ours.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    if (text.isEmpty())
        return;

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const QRect r = area.adjusted(margin, 0, -margin, 0);
    QFontMetrics fm(opt.font);
    QString shown = fm.elidedText(text, opt.textElideMode, r.width());
    const int full = fm.horizontalAdvance(text);
    // The check for a positive width also keeps the division by `full` below from meeting zero.
    if (full > r.width() && (opt.displayAlignment & Qt::AlignRight) && r.width() > 0) {
        // An amount is never cut: its column widens to it, or, where the
        // columns share out the list's width, its font fits the cell.
        auto* view = qobject_cast<QTreeView*>(const_cast<QWidget*>(opt.widget));
        if (view && !view->property(kColumnsFitWidth).toBool()) {
            const int column = index.column();
            // The column grows by the shortfall plus one pixel: width 80, text 95, room 72 gives
            // 104.
            const int wanted = view->columnWidth(column) + full - r.width() + 1;
            const QPointer<QTreeView> alive(view);
            // Queued, because resizing a column from within its own paint would disturb the layout
            // being drawn; the view may be gone by then, hence the QPointer.
            QMetaObject::invokeMethod(
                view,
                [alive, column, wanted] {
                    // Several rows may have queued a width for this column; checking again lets
                    // the widest win.
                    if (alive && !alive->isColumnHidden(column) && alive->columnWidth(column) < wanted)
                        alive->setColumnWidth(column, wanted);
                },
                Qt::QueuedConnection);
        } else {
            // At 10 points, a text of 80 in a room of 60 gets 7.35 points; the 0.98 leaves slack
            // for rounding in the metrics.
            opt.font.setPointSizeF(std::max(1.0, opt.font.pointSizeF() * r.width() / full * 0.98));
            fm = QFontMetrics(opt.font);
        }
        shown = text;
    }
    const int advance = fm.horizontalAdvance(shown);
    int x = r.left();
    if (opt.displayAlignment & Qt::AlignRight)
        x = r.right() + 1 - advance;
    else if (opt.displayAlignment & Qt::AlignHCenter)
        x = r.left() + (r.width() - advance) / 2;
    // Room 20 high from top 100, font height 16 and ascent 12 put the baseline at 114.
    const int baseline = r.top() + (r.height() - fm.height()) / 2 + fm.ascent();

    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setClipRect(area);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QPoint(x, baseline), shown);
    painter->restore();
}

} // namespace palvo::forms
