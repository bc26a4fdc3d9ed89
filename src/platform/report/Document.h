#pragma once

// A report laid out on pages: what to draw where, in millimetres from the
// sheet's top left corner. Painting it (Render.h) is the same for the screen,
// a printer and a PDF file, so every device shows the same page breaks.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

namespace palvo::report {

struct Element {
    enum Kind : quint8 { Text, Line, Box, Image };
    Kind kind = Text;
    bool pageTemplate = false;   // text holds {page} and {pages}
    quint8 align = 0;            // Qt::Alignment bits
    int font = 0;                // into Document::fonts
    QRectF rect;                 // Line: from top left to bottom right
    QString text;                // wrapped text has its lines separated by '\n'
    double lineHeight = 0;       // mm, between wrapped lines
    QColor color;
    QColor fill;
    double pen = 0;
    QImage image;
    bool stretch = false;
};

struct Page {
    std::vector<Element> elements;
};

// Pages laid out as they are asked for, not held all at once.
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    // Page `index` (0-based, below pageCount()); valid until the next call.
    virtual const Page& page(int index) const = 0;
};

struct Document {
    QString title;
    QPageLayout pageLayout;      // size and orientation; our margins are in the elements
    QSizeF pageSize;             // mm, as the sheet lies
    std::vector<QFont> fonts;    // point sizes
    std::vector<Page> pages;     // every page, unless a source lays them out as asked
    std::shared_ptr<const PageSource> source;

    int pageCount() const { return source ? source->pageCount() : int(pages.size()); }
    const Page& page(int index) const { return source ? source->page(index) : pages[size_t(index)]; }
    // The text of an element as it shows on page `pageIndex` (0-based).
    QString textOf(const Element& e, int pageIndex) const;
    // Every text of a page, in layout order, for tests and searching.
    QStringList texts(int pageIndex) const;
};

} // namespace palvo::report
