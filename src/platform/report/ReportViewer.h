#pragma once

// The report viewer: the pages of a laid-out report with zoom, paging,
// printing and export to PDF and CSV. A plain widget, so that the report
// window can hold it (filling its client area) and tests can drive it.

#include "platform/report/DataSet.h"
#include "platform/report/Design.h"
#include "platform/report/Document.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace palvo::report {

class PageView;

class ReportViewer : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultZoom = 115;   // per cent, as the report window opens
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Shows a laid-out report; `rows` are what the CSV export writes, under
    // the design's printed columns when it is given.
    void setDocument(std::shared_ptr<const Document> doc, std::shared_ptr<const DataSet> rows = {},
                     std::shared_ptr<const Design> design = {});
    // Lays the design out over the rows and shows it, the pages laid out as
    // they are shown (layoutPaged); a layout error (vb::Error) reaches the
    // caller and leaves the viewer as it was. A long layout, print or PDF
    // shows the busy cursor at once and the pages done on a progress bar.
    void showReport(const Design& design, std::shared_ptr<const DataSet> rows);
    // No report: an empty viewer.
    void clear();

    std::shared_ptr<const Document> document() const { return doc_; }
    std::shared_ptr<const DataSet> rows() const { return rows_; }
    int pageCount() const { return doc_ ? doc_->pageCount() : 0; }
    int currentPage() const { return page_; }   // 0-based
    void setCurrentPage(int page);
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    void fitWidth();
    void fitPage();

    void firstPage() { setCurrentPage(0); }
    void previousPage() { setCurrentPage(page_ - 1); }
    void nextPage() { setCurrentPage(page_ + 1); }
    void lastPage() { setCurrentPage(pageCount() - 1); }

    // The print dialog (through the Dialogs service), then the printer.
    // False when cancelled or when there is nothing to print.
    bool print();
    // Ask for a file through the Dialogs service and write it; a failure is
    // told in a message box. False when cancelled or failed.
    bool exportPdf();
    bool exportCsv();

    // A command of the window that holds the viewer, on the viewer's tool
    // bar after its own.
    QToolButton* addCommand(const QString& objectName, const QString& caption, const QString& toolTip = {});

signals:
    void pageChanged(int page);
    void zoomChanged(int percent);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    enum class Fit { None, Width, Page };
    void updateControls();
    void applyZoom(int percent, Fit fit);
    void zoomTextEntered();
    QString suggestedFile(const QString& suffix) const;

    std::shared_ptr<const Document> doc_;
    std::shared_ptr<const DataSet> rows_;
    std::shared_ptr<const Design> design_;
    int page_ = 0;
    int zoom_ = kDefaultZoom;
    Fit fit_ = Fit::None;

    QToolButton* first_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* last_;
    QSpinBox* pageBox_;
    QLabel* pageCount_;
    QComboBox* zoomBox_;
    QToolButton* print_;
    QToolButton* pdf_;
    QToolButton* csv_;
    QScrollArea* scroll_;
    PageView* view_;
    // A long layout, print or PDF: the pages done and to go.
    QProgressBar* progress_;
    QLabel* progressText_;
};

} // namespace palvo::report
