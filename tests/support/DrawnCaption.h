#pragma once

// What a drawn button painted as its caption, checked against the caption
// drawn alone: the text is the button's own and no word of it falls outside
// the box it was painted in.

#include "controls/button/CaptionLayout.h"
#include "controls/button/DrawnButton.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace palvo::test {

// The caption drawn alone, once held in its box and once free of it: the two
// differ when the box cuts some of it off.
inline bool drawnCaptionWhole(const controls::DrawnButton::DrawnCaption& c)
{
    if (c.text.isEmpty())
        return true;
    QFont font = c.font;
    font.setStyleStrategy(QFont::NoAntialias);
    const QRect box = c.box.toRect();
    const QRect needs = QFontMetrics(font).boundingRect(box, c.flags, c.text);
    const QRect canvas = box.united(needs).adjusted(-8, -8, 8, 8);
    const auto draw = [&](int flags) {
        QImage image(canvas.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(box.translated(-canvas.topLeft()), flags, c.text);
        return image;
    };
    return draw(c.flags) == draw(c.flags | Qt::TextDontClip);
}

// Empty when the button painted its own caption whole, else what went wrong.
inline QString drawnCaptionFault(const controls::DrawnButton& b)
{
    const controls::DrawnButton::DrawnCaption& c = b.drawnCaption();
    // Oval and picture shapes show a caption only while set.
    const QString own = b.ButtonShape() >= 5 && !b.Value() ? QString() : controls::captionLines(b.text());
    if (c.text != own)
        return QStringLiteral("paints \"%1\" for its caption \"%2\"").arg(c.text, own);
    if (!drawnCaptionWhole(c))
        return QStringLiteral("\"%1\" is cut by its %2x%3 box (font %4 px)")
            .arg(c.text).arg(c.box.width()).arg(c.box.height()).arg(QFontInfo(c.font).pixelSize());
    return {};
}

} // namespace palvo::test
