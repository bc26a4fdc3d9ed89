// Rows of both lists in one height with one baseline whatever their script:
// a Malayalam or Tamil name (drawn in a fallback font) neither makes a row
// taller nor moves its text off the line its Latin neighbours stand on.

#include "platform/forms/ListView.h"
#include "platform/forms/ModelListView.h"
#include "support/WindowTest.h"

#include <QImage>
#include <QVBoxLayout>

#include <functional>

namespace palvo::test {
namespace {

const QString kLatin = QStringLiteral("Ab 12");
const QString kMalayalam = QStringLiteral("Ab \u0D2E\u0D32\u0D2F\u0D3E\u0D33\u0D02");
const QString kTamil = QStringLiteral("Ab \u0BA4\u0BAE\u0BBF\u0BB4\u0BCD");

// One list under test: its rows filled, each row's first cell on the screen.
struct Shown {
    QAbstractItemView* view;
    std::function<QRect(int row)> cell;
};

Shown modelList(QWidget* parent, const QStringList& texts)
{
    auto* lv = new forms::ModelListView(parent);
    lv->addColumnHeader(QStringLiteral("Name"), 3000);
    lv->addColumnHeader(QStringLiteral("No."), 1000, forms::ModelListView::lvwColumnRight);
    lv->lines()->setRows(int(texts.size()), [texts](int r, int c) { return c == 0 ? texts[r] : QStringLiteral("7"); });
    return {lv, [lv](int r) { return lv->visualRect(lv->lines()->index(r, 0)); }};
}

Shown itemList(QWidget* parent, const QStringList& texts)
{
    auto* lv = new forms::ListView(parent);
    lv->addColumnHeader(QStringLiteral("Name"), 3000);
    lv->addColumnHeader(QStringLiteral("No."), 1000, forms::ListView::lvwColumnRight);
    for (const QString& t : texts)
        lv->addItem(t).setSubItems(1, QStringLiteral("7"));
    return {lv, [lv](int r) { return lv->visualItemRect(lv->topLevelItem(r)); }};
}

// The left part of a row's first cell, where "Ab" stands, as painted.
QImage latinPart(const Shown& s, int row)
{
    const QRect cell = s.cell(row);
    const int width = s.view->fontMetrics().horizontalAdvance(QStringLiteral("Ab")) + 2;
    return s.view->viewport()->grab(QRect(cell.left(), cell.top(), width, cell.height())).toImage();
}

TEST(ListRows, EveryRowHasOneHeightAndOneBaselineWhateverItsScript)
{
    const QStringList orders[] = {{kLatin, kMalayalam, kTamil, kLatin}, {kMalayalam, kLatin, kTamil, kLatin}};
    for (const auto& make : {&modelList, &itemList}) {
        QWidget window;
        window.resize(400, 500);
        auto* layout = new QVBoxLayout(&window);
        const Shown latinFirst = make(&window, orders[0]);
        const Shown indicFirst = make(&window, orders[1]);
        for (const Shown* s : {&latinFirst, &indicFirst}) {
            s->view->setFocusPolicy(Qt::NoFocus);   // no focus frame on a row
            layout->addWidget(s->view);
        }
        showActive(&window);
        settle();

        const QImage line = latinPart(latinFirst, 0);
        const int height = latinFirst.cell(0).height();
        for (const Shown* s : {&latinFirst, &indicFirst})
            for (int r = 0; r < 4; ++r) {
                SCOPED_TRACE(testing::Message() << (s == &latinFirst ? "Latin first" : "Malayalam first") << ", row " << r
                                                << ", " << s->view->metaObject()->className());
                EXPECT_EQ(s->cell(r).height(), height);
                EXPECT_TRUE(latinPart(*s, r) == line);
            }
    }
}

} // namespace
} // namespace palvo::test
