/*
 * Places controls by converting twips to pixels, builds their fonts and shrinks a font to its
 * control's width, which must therefore be set before shrinkToFit runs.
 */
#include "common/FixedLayout.h"

#include "platform/forms/Units.h"

#include <QWidget>

namespace palvo {

void placeInTwips(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(forms::twipsToPixels(left), forms::twipsToPixels(top), forms::twipsToPixels(width),
                   forms::twipsToPixels(height));
}

QFont windowFont(const QString& family, double points, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void shrinkToFit(QWidget* w)
{
    QFont f = w->font();
    // The size hint follows the font just set, so it is measured anew on each pass.
    while (w->sizeHint().width() > w->width() && f.pointSizeF() > 6) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        w->setFont(f);
    }
}

} // namespace palvo
