/*
 * Shows a laid-out report one page at a time, with controls for paging, zoom, printing and export.
 * The viewer holds the document, page, zoom and fit mode; each change is passed to the page
 * widget, which drops its image and renders a new one at the next paint. The toolbar is then
 * brought in line with that state, with its signals blocked so that the update does not come back
 * as user input. Long steps run on the calling thread and redraw the window from their progress
 * callbacks.
 */
#include "platform/report/ReportViewer.h"

#include "platform/report/BookCsv.h"
#include "platform/sys/Folders.h"

#include "platform/forms/Dialogs.h"
#include "platform/forms/WaitCursor.h"
#include "platform/report/Layout.h"
#include "platform/report/Render.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Error.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace palvo::report {

namespace {
constexpr int kMargin = 12;   // px of grey round the page
// The zooms offered in the list; others can be typed and are held between kMinZoom and kMaxZoom.
const int kZooms[] = {50, 75, 100, 115, 125, 150, 200, 300, 400};
// Only marked for translation here. Each use goes through tr(), and zoomTextEntered() compares
// against the same translated text.
const char* const kPageWidth = QT_TRANSLATE_NOOP("ReportViewer", "Page Width");
const char* const kWholePage = QT_TRANSLATE_NOOP("ReportViewer", "Whole Page");
} // namespace

// The page at the current zoom, drawn from an image rendered once per page
// and zoom.
class PageView : public QWidget {
public:
    explicit PageView(ReportViewer* viewer) : QWidget(nullptr), viewer_(viewer)
    {
        setAutoFillBackground(false);
        // Keys stay with the viewer, which handles paging and zoom.
        setFocusPolicy(Qt::NoFocus);
    }

    // Dropping the image is what makes the next paint render again. A failed page is forgotten
    // only when the document or page changes, so zooming does not bring its message up again.
    void setPage(std::shared_ptr<const Document> doc, int page, int zoom)
    {
        if (doc != doc_ || page != page_)
            failed_ = -1;
        doc_ = std::move(doc);
        page_ = page;
        zoom_ = zoom;
        image_ = QImage();
        resize(sizeHint());
        update();
    }

    // The screen's 96 dpi at 150% zoom gives 144.
    double dpi() const { return double(logicalDpiX()) * zoom_ / 100.0; }

    // In logical pixels; the rendered image has more on a high-density screen. Empty when there is
    // no page to show.
    QSize pagePixels() const
    {
        if (!doc_ || doc_->pageCount() == 0)
            return {};
        return QSize(int(std::lround(doc_->pageSize.width() / 25.4 * dpi())),
                     int(std::lround(doc_->pageSize.height() / 25.4 * dpi())));
    }

    // A page 794 pixels wide makes the widget 818 wide, with a margin on both sides.
    QSize sizeHint() const override
    {
        const QSize p = pagePixels();
        return p.isEmpty() ? QSize(0, 0) : p + QSize(2 * kMargin, 2 * kMargin);
    }

    // Renders on first use and keeps the result until setPage(). Returns a null image when there
    // is no page or its rendering failed.
    const QImage& image()
    {
        if (image_.isNull() && doc_ && page_ >= 0 && page_ < doc_->pageCount() && failed_ != page_) {
            // With a device ratio of 2 the image is rendered at twice the resolution and marked
            // with that ratio, so it stays sharp at the same size on screen.
            const double ratio = devicePixelRatioF();
            try {
                image_ = renderPage(*doc_, page_, dpi() * ratio);
            } catch (const vb::Error& e) {
                // Said once, after the paint; the page stays blank.
                failed_ = page_;
                // Copied, because the exception is gone by the time the timer fires. A message box
                // runs its own event loop and could start another paint inside this one, so it
                // waits for the event loop; the view as context cancels it if the view is
                // destroyed first.
                const QString text = e.Description();
                QTimer::singleShot(0, this, [text] { forms::dialogs().MsgBox(text, vb::vbExclamation); });
                return image_;
            }
            image_.setDevicePixelRatio(ratio);
        }
        return image_;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const QImage& img = image();
        if (img.isNull())
            return;
        const QSize s = pagePixels();
        // Centres the page in a wider widget, but never closer to the left edge than the margin.
        const int x = std::max(kMargin, (width() - s.width()) / 2);
        const QRect r(QPoint(x, kMargin), s);
        p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 70));
        p.drawImage(r, img);
    }

    void wheelEvent(QWheelEvent* e) override
    {
        if (e->modifiers() & Qt::ControlModifier) {
            // Turning forward zooms in by 10 points. Accepting the event keeps the scroll area
            // from scrolling as well.
            viewer_->setZoom(viewer_->zoom() + (e->angleDelta().y() > 0 ? 10 : -10));
            e->accept();
            return;
        }
        QWidget::wheelEvent(e);
    }

private:
    ReportViewer* viewer_;
    std::shared_ptr<const Document> doc_;
    int page_ = 0;
    int zoom_ = ReportViewer::kDefaultZoom;
    QImage image_;
    int failed_ = -1;   // the page whose rows could not be read back
};

namespace {

// A long step of the viewer's: the busy cursor at once, the progress bar
// with the pages once it has lasted half a second, the window drawn again as
// it goes (no input is taken meanwhile).
class LongStep {
public:
    LongStep(QProgressBar* bar, QLabel* text) : bar_(bar), text_(text)
    {
        started_.start();
        drawn_.start();
        // What a closed box covered is drawn again before the work starts.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Runs on an error too, so the bar and text do not stay behind when a step throws.
    ~LongStep()
    {
        bar_->hide();
        text_->hide();
    }
    LongStep(const LongStep&) = delete;
    LongStep& operator=(const LongStep&) = delete;

    // `done` pages of `total` (0: not known yet), told in `what`.
    void pages(int done, int total, const QString& what)
    {
        // Quick steps never show the bar. After half a second it is redrawn at most every 50 ms,
        // so that reporting each page costs little.
        if (started_.elapsed() < 500 || drawn_.elapsed() < 50)
            return;
        drawn_.restart();
        // With a total of 0 the range is 0 to 0, which QProgressBar shows as a moving busy bar.
        bar_->setRange(0, total);
        bar_->setValue(total > 0 ? done : 0);
        text_->setText(what);
        bar_->show();
        text_->show();
        // Paints and timers run here, but clicks and keys wait, so the user cannot start a second
        // command in the middle of this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    // Constructed before the constructor's body runs, so the cursor is already busy when the
    // window is first redrawn.
    forms::WaitCursor busy_;
    QProgressBar* bar_;
    QLabel* text_;
    QElapsedTimer started_, drawn_;
};

QToolButton* toolButton(QWidget* parent, const char* name, const QString& tip, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}

// A command with its text, and the desktop theme's icon when it has one.
QToolButton* commandButton(QWidget* parent, const char* name, const QString& tip, const QString& text,
                           const char* themeIcon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setText(text);
    // The icon is null when the desktop theme lacks it; the button then shows its text alone.
    const QIcon icon = QIcon::fromTheme(QLatin1String(themeIcon));
    if (!icon.isNull()) {
        b->setIcon(icon);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return b;
}

} // namespace

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportViewer"));
    setFocusPolicy(Qt::StrongFocus);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(2);

    first_ = toolButton(bar, "firstPage", tr("First Page"), QStyle::SP_MediaSkipBackward);
    previous_ = toolButton(bar, "previousPage", tr("Previous Page"), QStyle::SP_ArrowLeft);
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName(QStringLiteral("pageNumber"));
    pageBox_->setToolTip(tr("Page"));
    // The value is reported only once entry is finished; otherwise typing 12 would first go to
    // page 1.
    pageBox_->setKeyboardTracking(false);
    pageCount_ = new QLabel(bar);
    pageCount_->setObjectName(QStringLiteral("pageCount"));
    next_ = toolButton(bar, "nextPage", tr("Next Page"), QStyle::SP_ArrowRight);
    last_ = toolButton(bar, "lastPage", tr("Last Page"), QStyle::SP_MediaSkipForward);
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    zoomBox_->setToolTip(tr("Zoom"));
    zoomBox_->setEditable(true);
    // A typed zoom must not be added to the list as a new entry.
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    for (int z : kZooms)
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    // Negative data marks the two fit modes, which updateControls() looks up by the same values.
    zoomBox_->addItem(tr(kPageWidth), -1);
    zoomBox_->addItem(tr(kWholePage), -2);
    print_ = commandButton(bar, "print", tr("Print"), tr("&Print..."), "document-print");
    pdf_ = commandButton(bar, "exportPdf", tr("Export to PDF"), tr("P&DF..."), "application-pdf");
    csv_ = commandButton(bar, "exportCsv", tr("Export the rows to CSV"), tr("C&SV..."), "text-csv");

    h->addWidget(first_);
    h->addWidget(previous_);
    h->addWidget(pageBox_);
    h->addWidget(pageCount_);
    h->addWidget(next_);
    h->addWidget(last_);
    h->addSpacing(12);
    h->addWidget(zoomBox_);
    h->addSpacing(12);
    h->addWidget(print_);
    h->addWidget(pdf_);
    h->addWidget(csv_);
    progressText_ = new QLabel(bar);
    progressText_->setObjectName(QStringLiteral("progressText"));
    progressText_->hide();
    progress_ = new QProgressBar(bar);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(200);
    progress_->hide();
    h->addSpacing(12);
    h->addWidget(progressText_);
    h->addWidget(progress_);
    // Must stay the last item: addCommand() inserts its buttons just before it.
    h->addStretch(1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("pages"));
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view_ = new PageView(this);
    // The scroll area takes ownership of the view. The view sets its own size from page and zoom,
    // so the area must not resize it.
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(false);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(bar);
    v->addWidget(scroll_, 1);

    connect(first_, &QToolButton::clicked, this, &ReportViewer::firstPage);
    connect(previous_, &QToolButton::clicked, this, &ReportViewer::previousPage);
    connect(next_, &QToolButton::clicked, this, &ReportViewer::nextPage);
    connect(last_, &QToolButton::clicked, this, &ReportViewer::lastPage);
    // The box counts from 1 and the viewer from 0. The box holds 0 only when there are no pages.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) {
        if (v >= 1)
            setCurrentPage(v - 1);
    });
    // activated comes from the user's choice only, not from the index changes made in
    // updateControls().
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
        const int z = zoomBox_->itemData(index).toInt();
        if (z == -1)
            fitWidth();
        else if (z == -2)
            fitPage();
        else
            setZoom(z);
    });
    // Comes on Enter and also when the field loses focus, even with the text unchanged.
    connect(zoomBox_->lineEdit(), &QLineEdit::editingFinished, this, &ReportViewer::zoomTextEntered);
    connect(print_, &QToolButton::clicked, this, [this] { print(); });
    connect(pdf_, &QToolButton::clicked, this, [this] { exportPdf(); });
    connect(csv_, &QToolButton::clicked, this, [this] { exportCsv(); });

    updateControls();
}

ReportViewer::~ReportViewer() = default;

// Adds a button for the caller to connect; the toolbar owns it.
QToolButton* ReportViewer::addCommand(const QString& objectName, const QString& caption, const QString& toolTip)
{
    auto* bar = findChild<QWidget*>(QStringLiteral("toolBar"));
    auto* h = static_cast<QHBoxLayout*>(bar->layout());
    auto* b = new QToolButton(bar);
    b->setObjectName(objectName);
    b->setText(caption);
    // Without a tool tip the caption serves, less its mnemonic mark: "&Send" gives "Send".
    b->setToolTip(toolTip.isEmpty() ? QString(caption).remove(u'&') : toolTip);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    h->insertWidget(h->count() - 1, b);   // before the stretch
    return b;
}

// Starts again at the first page but keeps the zoom or fit mode. Null pointers are accepted and
// leave an empty viewer, which is how clear() works.
void ReportViewer::setDocument(std::shared_ptr<const Document> doc, std::shared_ptr<const DataSet> rows,
                               std::shared_ptr<const Design> design)
{
    doc_ = std::move(doc);
    rows_ = std::move(rows);
    design_ = std::move(design);
    page_ = 0;
    view_->setPage(doc_, page_, zoom_);
    // The new document may have another page size, so a fit has to be worked out again.
    if (fit_ != Fit::None)
        applyZoom(zoom_, fit_);
    updateControls();
    emit pageChanged(page_);
}

// When the layout throws, setDocument() is not reached and the report shown before stays in place.
void ReportViewer::showReport(const Design& design, std::shared_ptr<const DataSet> rows)
{
    std::shared_ptr<Document> doc;
    {
        LongStep step(progress_, progressText_);
        // The page count is not known during the first pass, so a total of 0 is given. The
        // callback refers to local objects and is valid only during this call.
        doc = std::make_shared<Document>(layoutPaged(design, rows, [&](int pages) {
            step.pages(pages, 0, tr("Laying out page %1").arg(pages));
        }));
    }
    setDocument(std::move(doc), std::move(rows), std::make_shared<const Design>(design));
}

void ReportViewer::clear() { setDocument({}, {}); }

// Numbers beyond either end go to the nearest page. Choosing the current page again does nothing
// and sends no signal.
void ReportViewer::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == page_)
        return;
    page_ = page;
    view_->setPage(doc_, page_, zoom_);
    // The new page is shown from its top, wherever the last one was scrolled to.
    scroll_->verticalScrollBar()->setValue(0);
    updateControls();
    emit pageChanged(page_);
}

// Choosing a percentage ends any fit mode, so later resizing leaves the zoom alone.
void ReportViewer::setZoom(int percent) { applyZoom(percent, Fit::None); }

void ReportViewer::fitWidth() { applyZoom(zoom_, Fit::Width); }

void ReportViewer::fitPage() { applyZoom(zoom_, Fit::Page); }

// In a fit mode the given percentage is replaced by one computed from the viewport; without pages
// it is used as it is, but the mode is still remembered for the next document.
void ReportViewer::applyZoom(int percent, Fit fit)
{
    fit_ = fit;
    if (fit != Fit::None && doc_ && doc_->pageCount() > 0) {
        const double dpi = logicalDpiX();
        // A viewport 900 wide leaves 876 inside the margins. A 210 mm page at 96 dpi is 793.7
        // wide, so the ratio is 1.103 and the zoom 110%.
        const QSize room = scroll_->viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
        const double w = doc_->pageSize.width() / 25.4 * dpi, hgt = doc_->pageSize.height() / 25.4 * dpi;
        double z = room.width() / w;
        // The tighter of width and height decides, so that the whole page shows.
        if (fit == Fit::Page)
            z = std::min(z, room.height() / hgt);
        // Rounded down, since rounding up could make the page slightly larger than the room.
        percent = int(std::floor(z * 100));
    }
    // Also limits a computed fit, so in a very small window the page may still need scrolling.
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    const bool changed = percent != zoom_;
    zoom_ = percent;
    view_->setPage(doc_, page_, zoom_);
    updateControls();
    if (changed)
        emit zoomChanged(zoom_);
}

void ReportViewer::zoomTextEntered()
{
    QString t = zoomBox_->currentText().trimmed();
    // The list's own handler deals with these. Returning here also keeps the fit mode when the
    // field merely loses focus.
    if (t == tr(kPageWidth) || t == tr(kWholePage))
        return;
    // "115 %" gives 115. Text that is not a whole number, such as "abc" or "12.5", is replaced by
    // the current zoom.
    t.remove(u'%');
    bool ok = false;
    const int z = t.trimmed().toInt(&ok);
    if (ok)
        setZoom(z);
    else
        updateControls();
}

void ReportViewer::updateControls()
{
    const int n = pageCount();
    const bool any = n > 0;
    first_->setEnabled(any && page_ > 0);
    previous_->setEnabled(any && page_ > 0);
    next_->setEnabled(any && page_ < n - 1);
    last_->setEnabled(any && page_ < n - 1);
    {
        // Going from page 40 of a long report to a 10-page one, setRange() pulls the old value
        // down to 10; unblocked, that would jump the viewer to page 10 instead of the first.
        const QSignalBlocker block(pageBox_);
        pageBox_->setEnabled(any);
        pageBox_->setRange(any ? 1 : 0, any ? n : 0);
        pageBox_->setValue(any ? page_ + 1 : 0);
    }
    pageCount_->setText(tr("of %1").arg(n));
    print_->setEnabled(any);
    pdf_->setEnabled(any);
    // CSV export works from the rows, so it needs no pages.
    csv_->setEnabled(rows_ != nullptr);
    {
        const QSignalBlocker block(zoomBox_);
        if (fit_ == Fit::Width)
            zoomBox_->setCurrentIndex(zoomBox_->findData(-1));
        else if (fit_ == Fit::Page)
            zoomBox_->setCurrentIndex(zoomBox_->findData(-2));
        else {
            // A zoom outside the list, such as 110, leaves the selected entry alone and shows only
            // in the edit text.
            const int i = zoomBox_->findData(zoom_);
            if (i >= 0)
                zoomBox_->setCurrentIndex(i);
            zoomBox_->setEditText(QStringLiteral("%1%").arg(zoom_));
        }
    }
}

QString ReportViewer::suggestedFile(const QString& suffix) const
{
    QString base = doc_ && !doc_->title.isEmpty() ? doc_->title : QStringLiteral("Report");
    // Characters that file names cannot hold on Windows become spaces, and runs of spaces shrink
    // to one: "Sales: 1/2" gives "Sales 1 2".
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral(" "));
    base = base.simplified();
    return QDir(sys::DocumentsFolder()).filePath(base + suffix);
}

bool ReportViewer::print()
{
    if (!doc_ || doc_->pageCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // Done before the dialog, so that it opens with the document's paper and the user's choices
    // made there are kept.
    preparePrinter(*doc_, printer);
    if (!forms::dialogs().PrintDialog(printer))
        return false;
    bool printed = false;
    {
        LongStep step(progress_, progressText_);
        try {
            // Qualified, because the member function of the same name hides the free one.
            printed = report::print(*doc_, printer, [&](int done, int total) {
                step.pages(done, total, tr("Printing page %1 of %2").arg(done).arg(total));
            });
        } catch (const vb::Error& e) {
            forms::dialogs().MsgBox(e.Description(), vb::vbExclamation);
            return false;
        }
    }
    // Reached without an exception, so false here means that the printer did not start.
    if (!printed) {
        forms::dialogs().MsgBox(tr("The report could not be sent to the printer %1.").arg(printer.printerName()),
                                vb::vbExclamation);
        return false;
    }
    return true;
}

bool ReportViewer::exportPdf()
{
    if (!doc_ || doc_->pageCount() == 0)
        return false;
    QString path = forms::dialogs().GetSaveFileName(tr("Export to PDF"), suggestedFile(QStringLiteral(".pdf")),
                                                    tr("PDF Files (*.pdf)"));
    if (path.isEmpty())
        return false;
    // "book" becomes "book.pdf", while "book.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    QString error;
    bool written = false;
    {
        LongStep step(progress_, progressText_);
        // Layout errors come back as false with their text in `error`, so no exception handler is
        // needed for them here.
        written = writePdf(*doc_, path, &error, [&](int done, int total) {
            step.pages(done, total, tr("Writing page %1 of %2").arg(done).arg(total));
        });
    }
    if (!written) {
        forms::dialogs().MsgBox(tr("The PDF file could not be written:\r\n%1\r\n\r\n%2")
                                    .arg(QDir::toNativeSeparators(path), error),
                                vb::vbExclamation);
        return false;
    }
    return true;
}

bool ReportViewer::exportCsv()
{
    // Only the rows matter; a report without pages can still be exported.
    if (!rows_)
        return false;
    QString path = forms::dialogs().GetSaveFileName(tr("Export to CSV"), suggestedFile(QStringLiteral(".csv")),
                                                    tr("CSV Files (*.csv)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    QString error;
    // A design's rows go out as its page shows them; bare rows as they are.
    bool written = false;
    try {
        written = design_ ? writeBookCsvFile(*design_, *rows_, path, &error) : writeCsvFile(*rows_, path, &error);
    } catch (const vb::Error& e) {
        error = e.Description();   // the rows not read back: the file is left as it was
    }
    // A failed write and rows that could not be read end in the same message, both with their
    // reason in `error`.
    if (!written) {
        forms::dialogs().MsgBox(tr("The CSV file could not be written:\r\n%1\r\n\r\n%2")
                                    .arg(QDir::toNativeSeparators(path), error),
                                vb::vbExclamation);
        return false;
    }
    return true;
}

void ReportViewer::keyPressEvent(QKeyEvent* e)
{
    // Home and End turn pages only with Ctrl; without it they go on to the base class, as other
    // unused keys do.
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_PageDown: nextPage(); return;
    case Qt::Key_PageUp: previousPage(); return;
    case Qt::Key_Home:
        if (ctrl) { firstPage(); return; }
        break;
    case Qt::Key_End:
        if (ctrl) { lastPage(); return; }
        break;
    // The equals key counts as plus, since many keyboards have both on one key and plus would need
    // Shift.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (ctrl) { setZoom(zoom_ + 10); return; }
        break;
    case Qt::Key_Minus:
        if (ctrl) { setZoom(zoom_ - 10); return; }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

void ReportViewer::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A fit follows the window's size; a fixed zoom is not touched.
    if (fit_ != Fit::None)
        applyZoom(zoom_, fit_);
}

} // namespace palvo::report
