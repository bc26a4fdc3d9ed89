/*
 * Builds a row of counts and page links and turns a click on a link into a page number for the
 * window. showPage makes the labels from the rules in showingText and linksFor. A click comes back
 * to clickLink, by the form's hook or the event filter, and pageForLink derives the page from the
 * captions alone. Pages count from 0 in the code and from 1 in the captions.
 */
#include "common/PageStrip.h"

#include "platform/forms/Form.h"
#include "platform/forms/WaitCursor.h"
#include "platform/vb/vb.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace palvo {

namespace {

QLabel* namedLabel(const QString& text, QWidget* parent, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

PageStrip::PageStrip(forms::Form* form, QWidget* parent, const QString& pageCaption)
    : QGroupBox(parent), form_(form)
{
    setObjectName(QStringLiteral("fraWindow"));
    setFlat(true);
    row_ = new QHBoxLayout(this);
    row_->addWidget(new QLabel(pageCaption, this));
    pageTemplate = namedLabel(QStringLiteral("0"), this, "T_Page");
    pageTemplate->setStyleSheet(QStringLiteral("color: blue"));
    // Though hidden, it keeps its place in the layout, which is where showPage looks up the insert
    // position.
    pageTemplate->setVisible(false);
    row_->addWidget(pageTemplate);
    row_->addStretch(1);
    row_->addWidget(new QLabel(QStringLiteral("Showing :"), this));
    T_Showing_Records = namedLabel(QString(), this, "T_Showing_Records");
    row_->addWidget(T_Showing_Records);
    row_->addWidget(new QLabel(QStringLiteral("Results :"), this));
    T_Results = namedLabel(QString(), this, "T_Results");
    row_->addWidget(T_Results);
}

QString PageStrip::showingText(long count, long page, long pageSize)
{
    if (count <= 0)
        return QStringLiteral("0");
    // Page 2 of 40 results at 18 a page shows "37 - 40": 18 * 2 + 1, then the smaller of 54 and
    // 40.
    return QString::number(pageSize * page + 1) + QStringLiteral(" - ")
           + QString::number(std::min(pageSize * page + pageSize, count));
}

QList<PageStrip::Link> PageStrip::linksFor(long count, long page, long pageSize)
{
    QList<Link> out;
    // Rounds up, so a part-filled last page counts: 40 results at 18 a page give 57 / 18 = 3
    // pages.
    const long pages = count > 0 ? (count + pageSize - 1) / pageSize : 0;
    if (pages == 0)
        return out;
    // The integer division finds the group of five: page 7 gives 1 * 5 + 1 = 6, so the links run
    // from 6 to 10.
    const long groupStart = (page / 5) * 5 + 1;
    if (groupStart > 1)
        out << Link{QStringLiteral("<<-"), false};
    for (long p = groupStart; p < groupStart + 5 && p <= pages; ++p)
        out << Link{QString::number(p), p == page + 1};
    if (groupStart + 5 <= pages)
        out << Link{QStringLiteral("->>"), false};
    return out;
}

// The arrows take their target from the number next to them. Beside 6 to 10, "->>" reads 10, which
// counted from 0 is the page captioned 11; "<<-" reads 6 and gives 4, the page captioned 5. An
// arrow without a neighbour gives 0.
long PageStrip::pageForLink(const QStringList& captions, int index)
{
    const QString& caption = captions.at(index);
    if (caption == QLatin1String("->>"))
        return index > 0 ? long(vb::Val(captions.at(index - 1))) : 0;
    if (caption == QLatin1String("<<-"))
        return index + 1 < captions.size() ? long(vb::Val(captions.at(index + 1))) - 2 : 0;
    return long(vb::Val(caption)) - 1;
}

void PageStrip::showPage(long count, long page)
{
    T_Results->setText(QString::number(std::max(count, 0L)));
    T_Showing_Records->setText(showingText(count, page, pageSize_));
    // This often runs inside the click of one of these labels, so deletion waits for the event
    // loop; hiding takes the old links off the screen at once.
    for (QLabel* l : T_Page) {
        l->hide();
        l->deleteLater();
    }
    T_Page.clear();
    int at = row_->indexOf(pageTemplate) + 1;
    for (const Link& link : linksFor(count, page, pageSize_)) {
        auto* l = namedLabel(link.caption, this, "T_Page");
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(link.current ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
        row_->insertWidget(at++, l);
        // One route or the other, never both, so that a click asks for its page once.
        if (form_)
            form_->hooks(l).Click = [this, l] { clickLink(l); };
        else
            l->installEventFilter(this);
        l->setVisible(true);
        T_Page << l;
    }
}

bool PageStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto* l = qobject_cast<QLabel*>(watched); l && T_Page.contains(l)) {
            clickLink(l);
            return true;
        }
    return QGroupBox::eventFilter(watched, event);
}

void PageStrip::clickLink(QLabel* link)
{
    const int i = int(T_Page.indexOf(link));
    // A label already replaced by showPage is no longer in the list and its click is ignored.
    if (i < 0 || !onPage)
        return;
    QStringList captions;
    for (QLabel* l : T_Page)
        captions << l->text();
    forms::WaitCursor wait;
    onPage(pageForLink(captions, i));
}

QLabel* PageStrip::link(const QString& caption) const
{
    for (QLabel* l : T_Page)
        if (l->text() == caption)
            return l;
    return nullptr;
}

QStringList PageStrip::linkTexts() const
{
    QStringList out;
    // The current page is recognised by the red that showPage puts in the style sheet; another
    // colour there would lose the "*".
    for (QLabel* l : T_Page)
        out << l->text() + (l->styleSheet().contains(QLatin1String("red")) ? QStringLiteral("*") : QString());
    return out;
}

} // namespace palvo
