/*
 * Paints laid-out pages, measured in millimetres, onto any paint device, and drives that painting
 * for images, PDF files and printers. Everything goes through one routine that scales each element
 * by the device's resolution. The PDF and printer loops open a new page only between pages, report
 * progress after each one, and give up the whole output when a page raises an error. A printer
 * should be prepared before its dialog and before printing, since preparing resets its layout and
 * page range.
 */
#include "platform/report/Render.h"

#include "platform/vb/Error.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace palvo::report {

namespace {

// Draws the elements in their stored order, so later ones cover earlier ones. An index outside the
// document paints nothing.
void paintAt(QPainter& p, const Document& doc, int pageIndex, double dpiX, double dpiY)
{
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        return;
    // Device units per millimetre: at 1200 dpi a 210 mm width becomes about 9921 units.
    const double sx = dpiX / 25.4, sy = dpiY / 25.4;
    auto px = [&](const QRectF& r) { return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy); };

    // Laid out (and its rows read) before the painter is touched.
    const Page& page = doc.page(pageIndex);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The font is set only when it differs from the last one used; -1 makes the first text set it.
    int currentFont = -1;
    for (const Element& e : page.elements) {
        switch (e.kind) {
        case Element::Text: {
            const QString text = doc.textOf(e, pageIndex);
            if (text.isEmpty())
                break;
            if (e.font != currentFont) {
                p.setFont(doc.fonts[size_t(e.font)]);
                currentFont = e.font;
            }
            p.setPen(e.color);
            const QRectF r = px(e.rect);
            // The layout has made the text fit; a few device pixels of
            // difference must not cut a glyph.
            const int flags = int(e.align) | Qt::TextDontClip | Qt::TextSingleLine;
            // Without a line height or a line break, one call places the text and the alignment
            // flags apply to the whole rectangle.
            if (e.lineHeight <= 0 || !text.contains(u'\n')) {
                p.drawText(r, flags, text);
                break;
            }
            const QStringList lines = text.split(u'\n');
            // TextSingleLine does not break at newlines, so each line is drawn by itself. A
            // rectangle 20 units high with three lines of 5 leaves 5 to spare: bottom alignment
            // starts 5 down, centring 2.5.
            const double lh = e.lineHeight * sy;
            double top = r.top();
            const double spare = r.height() - lh * double(lines.size());
            if (e.align & Qt::AlignBottom)
                top += spare;
            else if (e.align & Qt::AlignVCenter)
                top += spare / 2;
            // The block as a whole is already placed, so only the horizontal alignment is kept and
            // each line is centred in its own slot.
            const int lineFlags = (int(e.align) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine;
            for (int i = 0; i < lines.size(); ++i)
                p.drawText(QRectF(r.left(), top + lh * i, r.width(), lh), lineFlags, lines[i]);
            break;
        }
        case Element::Line: {
            // The width never drops below half a device unit, so a thin line does not fade out at
            // low resolution. The flat cap ends the line exactly at its end points.
            QPen pen(e.color, std::max(e.pen * sx, 0.5));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(QPointF(e.rect.left() * sx, e.rect.top() * sy), QPointF(e.rect.right() * sx, e.rect.bottom() * sy));
            break;
        }
        case Element::Box: {
            // A box without a pen width gets no outline and shows only its fill, if it has one.
            // The mitre join keeps outlined corners square.
            if (e.pen > 0) {
                QPen pen(e.color, std::max(e.pen * sx, 0.5));
                pen.setJoinStyle(Qt::MiterJoin);
                p.setPen(pen);
            } else {
                p.setPen(Qt::NoPen);
            }
            p.setBrush(e.fill.isValid() ? QBrush(e.fill) : QBrush(Qt::NoBrush));
            p.drawRect(px(e.rect));
            // Cleared so that this fill does not carry over to later elements.
            p.setBrush(Qt::NoBrush);
            break;
        }
        case Element::Image: {
            const QRectF r = px(e.rect);
            QRectF target = r;
            // An image that is not stretched keeps its proportions and is centred: 200 x 100 in a
            // 50 x 50 rectangle is drawn 50 x 25, starting 12.5 down.
            if (!e.stretch && !e.image.isNull()) {
                QSizeF s = QSizeF(e.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                                s.width(), s.height());
            }
            p.drawImage(target, e.image);
            break;
        }
        }
    }
    p.restore();
}

} // namespace

void paintPage(QPainter& painter, const Document& doc, int pageIndex)
{
    // A painter with no device is taken as 96 dpi.
    QPaintDevice* d = painter.device();
    paintAt(painter, doc, pageIndex, d ? d->logicalDpiX() : 96, d ? d->logicalDpiY() : 96);
}

QImage renderPage(const Document& doc, int pageIndex, double dpi)
{
    // A sheet of 210 x 297 mm at 96 dpi gives 794 x 1123 pixels.
    const QSize size(int(std::lround(doc.pageSize.width() / 25.4 * dpi)),
                     int(std::lround(doc.pageSize.height() / 25.4 * dpi)));
    // At least one pixel each way, because a painter cannot start on an empty image.
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    // Images store whole dots per metre: 96 dpi becomes 3780, which reads back as 96.
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    QPainter p(&img);
    // The image's own dpi is the rounded one that fonts are sized by.
    paintAt(p, doc, pageIndex, img.logicalDpiX(), img.logicalDpiY());
    return img;
}

bool writePdf(const Document& doc, const QString& path, QString* error, const PageProgress& progress)
{
    // QSaveFile writes to a temporary file; the target is replaced only by the commit at the end.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // This block ends before the commit, so the writer has finished its output by then. The
        // painter is declared after the writer and is therefore destroyed first.
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setPageLayout(doc.pageLayout);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Palvo"));
        QPainter p;
        if (!p.begin(&writer)) {
            if (error)
                *error = QStringLiteral("The PDF file could not be started.");
            file.cancelWriting();
            return false;
        }
        const int pages = doc.pageCount();
        try {
            for (int i = 0; i < pages; ++i) {
                // The writer starts with its first page open; asking for a new one there would put
                // a blank page in front.
                if (i > 0)
                    writer.newPage();
                paintPage(p, doc, i);
                if (progress)
                    progress(i + 1, pages);
            }
        } catch (const vb::Error& e) {
            // A page that could not be laid out (its rows not read back):
            // no file with pages missing takes the name.
            p.end();
            file.cancelWriting();
            if (error)
                *error = e.Description();
            return false;
        }
        p.end();
    }
    // A full disk or a failed rename shows up here, after all pages were painted.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void preparePrinter(const Document& doc, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(doc.pageLayout);
    printer.setDocName(doc.title);
    // Zero for both means no range is set, which print() takes as all pages.
    printer.setFromTo(0, 0);
}

bool print(const Document& doc, QPrinter& printer, const PageProgress& progress)
{
    // Puts the origin at the sheet's corner instead of the printable area's, as the page
    // coordinates expect.
    printer.setFullPage(true);
    int from = 1, to = doc.pageCount();
    // On a 10-page document, 3 to 20 prints 3 to 10, and 12 to 20 leaves nothing to print, which
    // counts as success. A missing end means the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(doc.pageCount(), printer.toPage() > 0 ? printer.toPage() : doc.pageCount());
    }
    if (from > to)
        return true;   // nothing in the range
    // Copies the printer does not make itself are made here.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    QPainter p;
    if (!p.begin(&printer))
        return false;
    bool first = true;
    int done = 0;
    // Progress counts copies too: three pages in two copies make 6.
    const int total = (to - from + 1) * copies;
    // Takes a page number from 1; paintPage() wants an index from 0.
    auto page = [&](int n) {
        if (!first)
            printer.newPage();
        first = false;
        paintPage(p, doc, n - 1);
        if (progress)
            progress(++done, total);
    };
    try {
        // Two copies of two pages come out as 1, 2, 1, 2 when collated and as 1, 1, 2, 2
        // otherwise.
        if (collate) {
            for (int c = 0; c < copies; ++c)
                for (int n = from; n <= to; ++n)
                    page(n);
        } else {
            for (int n = from; n <= to; ++n)
                for (int c = 0; c < copies; ++c)
                    page(n);
        }
    } catch (const vb::Error&) {
        // No job with pages missing goes to the printer.
        printer.abort();
        p.end();
        throw;
    }
    p.end();
    return true;
}

} // namespace palvo::report
