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

        QAbstractItemView* list = combo->view();
        // The list drops down at least as wide as the box itself.
        const int current = std::max(combo->width(), list->minimumWidth());
        if (current > widest)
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
