#pragma once

// Where the texts of a laid-out page put their ink, to find texts drawn over
// each other.

#include "platform/report/Document.h"
#include "platform/report/TextMetrics.h"

#include <QRectF>
#include <QStringList>

#include <vector>

namespace palvo::test::books {

// The boxes the lines of a text element's ink take on the page.
inline std::vector<QRectF> inkOf(const report::Document& doc, int page, const report::Element& e)
{
    std::vector<QRectF> boxes;
    const QString text = doc.textOf(e, page);
    if (text.trimmed().isEmpty())
        return boxes;
    report::TextMetrics& m = report::TextMetrics::instance();
    const int font = m.fontId(doc.fonts[size_t(e.font)]);
    const double lh = m.lineHeight(font);
    const QStringList lines = text.split(u'\n');
    double top = e.rect.top();
    const double spare = e.rect.height() - lh * double(lines.size());
    if (e.align & Qt::AlignBottom)
        top += spare;
    else if (e.align & Qt::AlignVCenter)
        top += spare / 2;
    for (int i = 0; i < lines.size(); ++i) {
        const double w = std::min(m.width(font, lines[i]), e.rect.width());
        if (lines[i].trimmed().isEmpty())
            continue;
        double left = e.rect.left();
        if (e.align & Qt::AlignRight)
            left = e.rect.right() - w;
        else if (e.align & Qt::AlignHCenter)
            left = e.rect.center().x() - w / 2;
        boxes.emplace_back(left, top + lh * i, w, lh);
    }
    return boxes;
}

// Every pair of texts drawn over each other, named by their texts.
inline QStringList overprints(const report::Document& doc)
{
    QStringList found;
    for (int p = 0; p < doc.pageCount(); ++p) {
        std::vector<std::pair<QString, QRectF>> ink;
        for (const report::Element& e : doc.pages[size_t(p)].elements)
            if (e.kind == report::Element::Text)
                for (const QRectF& r : inkOf(doc, p, e))
                    ink.emplace_back(doc.textOf(e, p), r);
        for (size_t i = 0; i < ink.size(); ++i)
            for (size_t k = i + 1; k < ink.size(); ++k) {
                // A tenth of a millimetre is the rounding of a design's places.
                const QRectF a = ink[i].second.adjusted(0.1, 0.1, -0.1, -0.1);
                if (a.intersects(ink[k].second.adjusted(0.1, 0.1, -0.1, -0.1)))
                    found << QStringLiteral("page %1: \"%2\" over \"%3\"").arg(p + 1).arg(ink[i].first, ink[k].first);
            }
    }
    return found;
}

} // namespace palvo::test::books
