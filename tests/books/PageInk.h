#pragma once

// Where the texts of a laid-out page put their ink, to find texts drawn over
// each other.

#include "platform/report/Document.h"
#include "platform/report/TextMetrics.h"

#include <QRectF>
#include <QRegularExpression>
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
        for (const report::Element& e : doc.page(p).elements)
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

// Every pair of texts of one line that stand closer than about a space (a
// text cut short with "…" aside), named by their texts. A wrapped text may
// fill its place on any line, so it counts as that wide.
inline QStringList touching(const report::Document& doc)
{
    QStringList found;
    report::TextMetrics& m = report::TextMetrics::instance();
    for (int p = 0; p < doc.pageCount(); ++p) {
        struct Ink { QString text; QRectF box; double space; bool cut; };
        std::vector<Ink> ink;
        for (const report::Element& e : doc.page(p).elements)
            if (e.kind == report::Element::Text) {
                const QString text = doc.textOf(e, p);
                const double space = m.width(m.fontId(doc.fonts[size_t(e.font)]), QStringLiteral(" "));
                for (QRectF r : inkOf(doc, p, e)) {
                    if (e.lineHeight > 0)
                        r = QRectF(e.rect.left(), r.top(), e.rect.width(), r.height());
                    ink.push_back({text, r, space, text.contains(u'…')});
                }
            }
        for (size_t i = 0; i < ink.size(); ++i)
            for (size_t k = i + 1; k < ink.size(); ++k) {
                const Ink &a = ink[i], &b = ink[k];
                const double overlap = std::min(a.box.bottom(), b.box.bottom()) - std::max(a.box.top(), b.box.top());
                if (overlap < 0.5 * std::min(a.box.height(), b.box.height()) || a.cut || b.cut)
                    continue;
                const double gap = std::max(a.box.left(), b.box.left()) - std::min(a.box.right(), b.box.right());
                if (gap < 0.8 * std::min(a.space, b.space))
                    found << QStringLiteral("page %1: \"%2\" against \"%3\" (%4 mm)").arg(p + 1).arg(a.text, b.text).arg(gap, 0, 'f', 2);
            }
    }
    return found;
}

// The amounts of each page that are cut, or in a form other than the page's
// own: two decimals, digits grouped in lakhs ("12,34,567.89") or not at all,
// one of the two on a page.
inline QStringList amountFaults(const report::Document& doc)
{
    static const QRegularExpression amount(QStringLiteral("^ ?-?[0-9][0-9,]*\\.[0-9]+( (Dr|Cr)\\.)?$"));
    static const QRegularExpression lakhs(QStringLiteral("^ ?-?([0-9]{1,2},)?([0-9]{2},)*[0-9]{3}\\.[0-9]{2}( (Dr|Cr)\\.)?$"));
    static const QRegularExpression plain(QStringLiteral("^ ?-?[0-9]+\\.[0-9]{2}( (Dr|Cr)\\.)?$"));
    static const QRegularExpression cutAmount(QStringLiteral("^ ?-?[0-9][0-9,.]*…$"));
    QStringList found;
    for (int p = 0; p < doc.pageCount(); ++p) {
        QString grouped, ungrouped;
        for (const QString& t : doc.texts(p)) {
            if (cutAmount.match(t).hasMatch()) {
                found << QStringLiteral("page %1: cut \"%2\"").arg(p + 1).arg(t);
                continue;
            }
            if (!amount.match(t).hasMatch())
                continue;
            const bool commas = t.contains(u',');
            if (!(commas ? lakhs : plain).match(t).hasMatch())
                found << QStringLiteral("page %1: \"%2\"").arg(p + 1).arg(t);
            QString digits = t;
            digits.remove(u',');
            if (digits.indexOf(u'.') - (digits.startsWith(u'-') ? 1 : 0) > 3)
                (commas ? grouped : ungrouped) = t;
        }
        if (!grouped.isEmpty() && !ungrouped.isEmpty())
            found << QStringLiteral("page %1: \"%2\" beside \"%3\"").arg(p + 1).arg(grouped, ungrouped);
    }
    return found;
}

} // namespace palvo::test::books
