#include "common/modAutoSizeComboWidth.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace palvo {

bool AutoSizeComboDropDown(QWidget* control)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo || !combo->window() || combo->count() == 0)
        return false;
    try {
        // Measured in the box's own font, one line each.
        const QFontMetrics metrics(combo->font());
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)) + 20);

        // The list drops down at least as wide as the box itself. A box
        // wider than its items leaves the list as it is: asking for the list
        // would make the box's drop-down, which every later change of the
        // box's enabled state or palette then goes through too.
        if (combo->width() > widest)
            return true;
        QAbstractItemView* list = combo->view();
        if (list->minimumWidth() > widest)
            return true;
        const QScreen* screen = combo->screen() ? combo->screen() : QGuiApplication::primaryScreen();
        const int width = std::min(widest, screen->geometry().width() - 20);
        list->setMinimumWidth(width);
        return list->minimumWidth() > 0;
    } catch (...) {
        return false;
    }
}

} // namespace palvo
