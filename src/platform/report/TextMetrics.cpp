/*
 * Measures, shortens and wraps text in millimetres against a tiny image that serves only to carry
 * the resolution. A font is first registered with fontId, and the number it returns is what the
 * measuring methods take. All callers share one instance, so fonts and measured widths are reused
 * from one design to the next.
 */
#include "platform/report/TextMetrics.h"

#include <QTextLayout>
#include <QTextOption>

namespace palvo::report {

namespace {
constexpr int kWidthCacheLimit = 50000;
}

TextMetrics& TextMetrics::instance()
{
    static TextMetrics m;
    return m;
}

TextMetrics::TextMetrics() : device_(4, 4, QImage::Format_ARGB32_Premultiplied)
{
    // 1200 dots per inch is 47244 dots per metre. Font sizes in points are turned into pixels at
    // this resolution, which kMmPerPx then turns back into millimetres.
    const int dpm = qRound(kDpi / 0.0254);
    device_.setDotsPerMeterX(dpm);
    device_.setDotsPerMeterY(dpm);
}

QFont TextMetrics::makeFont(const QString& family, double points, bool bold, bool italic, bool underline)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a PDF reader reads a ligature glyph back as one sign (the
    // "ff" of "Offertory"), and a search for the word as typed fails. Scripts
    // that need shaping (Tamil) are shaped still.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping));
    return f;
}

int TextMetrics::fontId(const QFont& font)
{
    const QString key = font.key();
    auto it = ids_.constFind(key);
    if (it != ids_.constEnd())
        return it.value();
    // The id is the index into all four vectors, so they must grow together and entries must not
    // be removed or moved.
    fonts_.push_back(font);
    metrics_.emplace_back(font, &device_);
    lineHeights_.push_back(metrics_.back().lineSpacing() * kMmPerPx);
    widths_.emplace_back();
    const int id = int(fonts_.size()) - 1;
    ids_.insert(key, id);
    return id;
}

double TextMetrics::width(int font, const QString& text)
{
    auto& cache = widths_[size_t(font)];
    auto it = cache.constFind(text);
    if (it != cache.constEnd())
        return it.value();
    const double w = metrics_[size_t(font)].horizontalAdvance(text) * kMmPerPx;
    // The cache is emptied as a whole once it has passed the limit; the width just measured is
    // then its first entry.
    if (cache.size() > kWidthCacheLimit)
        cache.clear();
    cache.insert(text, w);
    return w;
}

QString TextMetrics::elide(int font, const QString& text, double maxWidth) const
{
    return metrics_[size_t(font)].elidedText(text, Qt::ElideRight, maxWidth / kMmPerPx);
}

QStringList TextMetrics::wrap(int font, const QString& text, double maxWidth)
{
    QString t = text;
    // Pairs go first, otherwise "\r\n" would become two line breaks and add an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines;
    const double px = maxWidth / kMmPerPx;
    const QStringList paragraphs = t.split(u'\n');
    for (const QString& para : paragraphs) {
        if (para.isEmpty() || width(font, para) <= maxWidth) {
            lines << para;
            continue;
        }
        QTextLayout layout(para, fonts_[size_t(font)], &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's length is read, because it decides how much
            // text the line takes.
            line.setLineWidth(px);
            QString part = para.mid(line.textStart(), line.textLength());
            // Spaces at the break would shift right-aligned or centred lines.
            while (part.endsWith(u' '))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace palvo::report
