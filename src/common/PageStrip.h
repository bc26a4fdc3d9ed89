#pragma once

// The page strip of the paged lists (account list, documents issue book,
// student search): "Results :" with the number found, "Showing :" with the
// range on the page, and page links in groups of five ("<<-", 1 .. 5, "->>"),
// the current page in red. The strip only shows counts and links; the window
// lists the page's rows itself and is told which page a link asks for.

#include <QGroupBox>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace palvo {

namespace forms {
class Form;
}

class PageStrip : public QGroupBox {
    Q_OBJECT
public:
    // One link of the strip: its caption and whether it is the current page.
    struct Link {
        QString caption;
        bool current = false;
        bool operator==(const Link&) const = default;
    };

    // `form` receives the links' clicks as control events (its error box
    // catches what the page display throws); without one the strip takes
    // the clicks itself. `pageCaption` heads the links.
    explicit PageStrip(forms::Form* form, QWidget* parent = nullptr,
                       const QString& pageCaption = QStringLiteral("Page No. :"));

    long pageSize() const { return pageSize_; }
    void setPageSize(long rows) { pageSize_ = rows > 0 ? rows : 1; }

    // Shows `count` results with page `page` (from 0): the two counts and
    // the links, replacing the links shown before.
    void showPage(long count, long page);

    // Called with the page (from 0) a clicked link asks for, under the
    // hourglass. The window lists that page and calls showPage again.
    std::function<void(long page)> onPage;

    // What a click on `link` does (tests click through this too).
    void clickLink(QLabel* link);
    // The link with that caption, or nullptr.
    QLabel* link(const QString& caption) const;
    // The captions shown, the current page marked with a trailing "*".
    QStringList linkTexts() const;

    // The first row of page `page`, counted from 0.
    long firstRow(long page) const { return pageSize_ * page; }

    // The pure rules, for any page size.
    static QString showingText(long count, long page, long pageSize);
    static QList<Link> linksFor(long count, long page, long pageSize);
    // The page (from 0) the link at `index` of `captions` asks for.
    static long pageForLink(const QStringList& captions, int index);

    QLabel* T_Results;
    QLabel* T_Showing_Records;
    // The hidden first element that anchors the links.
    QLabel* pageTemplate;
    // The links shown, in order (the hidden first element not counted).
    QList<QLabel*> T_Page;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    forms::Form* form_;
    QHBoxLayout* row_;
    long pageSize_ = 18;
};

} // namespace palvo
