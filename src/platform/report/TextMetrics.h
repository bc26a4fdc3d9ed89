#pragma once

// Text measured once, in millimetres, at a fixed high resolution, so that a
// page breaks in the same places on the screen, on paper and in a PDF file.
// Fonts are unhinted for the same reason.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <vector>

namespace palvo::report {

class TextMetrics {
public:
    static TextMetrics& instance();
    static QFont makeFont(const QString& family, double points, bool bold = false, bool italic = false,
                          bool underline = false);

    int fontId(const QFont& font);
    double width(int font, const QString& text);
    double lineHeight(int font) const { return lineHeights_[size_t(font)]; }
    QString elide(int font, const QString& text, double maxWidth) const;
    // Word-wrapped lines (a word longer than the width is broken); the text's
    // own line breaks are kept. An empty text is one empty line.
    QStringList wrap(int font, const QString& text, double maxWidth);

    static constexpr double kDpi = 1200.0;
    static constexpr double kMmPerPx = 25.4 / kDpi;

private:
    TextMetrics();

    QImage device_;
    QHash<QString, int> ids_;
    std::vector<QFont> fonts_;
    std::vector<QFontMetricsF> metrics_;
    std::vector<double> lineHeights_;
    std::vector<QHash<QString, double>> widths_;   // repeated texts (names, amounts) are common
};

} // namespace palvo::report
