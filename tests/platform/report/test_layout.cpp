#include "ReportFixtures.h"

#include "platform/report/TextMetrics.h"
#include "platform/vb/Error.h"
#include "support/TempProgramFolder.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>

namespace palvo::report {
namespace {

using test::containsInOrder;

QString pageText(const Document& doc, int page) { return doc.texts(page).join(u'\n'); }

// Elements of a page whose text is exactly `t`.
std::vector<const Element*> find(const Document& doc, int page, const QString& t)
{
    std::vector<const Element*> out;
    for (const Element& e : doc.pages[size_t(page)].elements)
        if (e.kind == Element::Text && doc.textOf(e, page) == t)
            out.push_back(&e);
    return out;
}

TEST(ReportLayout, GroupsTotalsAndPageBreaks)
{
    const DataSet rows = test::ledgerRows();
    const Document doc = layout(test::ledgerDesign(), rows);
    ASSERT_EQ(doc.pageCount(), 3);
    const auto expected = test::ledgerPageTexts();
    const auto absent = test::ledgerPageAbsent();
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const QString t = pageText(doc, p);
        EXPECT_TRUE(containsInOrder(t, expected[size_t(p)]));
        for (const QString& a : absent[size_t(p)])
            EXPECT_FALSE(t.contains(a)) << a.toStdString();
        // Nothing but the page footer below the body: 105 - 10 margin - 6 footer.
        for (const Element& e : doc.pages[size_t(p)].elements) {
            if (e.kind == Element::Text && e.rect.top() < 89 - 1e-6) {
                EXPECT_LE(e.rect.bottom(), 89 + 1e-6) << doc.textOf(e, p).toStdString();
            }
        }
    }
    // The page footer sits at the foot of every page, the last one included.
    for (int p = 0; p < 3; ++p) {
        const auto pn = find(doc, p, QStringLiteral("Page %1 of 3").arg(p + 1));
        ASSERT_EQ(pn.size(), 1u);
        EXPECT_NEAR(pn[0]->rect.top(), 90, 1e-6);
    }
}

TEST(ReportLayout, EmptyRowsStillShowTheHeadingsAndZeroTotals)
{
    DataSet empty(test::ledgerRows().columns());
    const Document doc = layout(test::ledgerDesign(), empty);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString t = pageText(doc, 0);
    EXPECT_TRUE(containsInOrder(t, {"Date", "Narration", "Grand Total", "0.00", "0.00", "Page total", "0.00", "Page 1 of 1"}));
    EXPECT_FALSE(t.contains(QLatin1String("Account")));   // no group without rows
}

TEST(ReportLayout, CanGrowTextWrapsAndPushesTheNextRowDown)
{
    DataSet d({QStringLiteral("T1"), QStringLiteral("T2")});
    d.addRow({QStringLiteral("A long narration that cannot fit on one line of a narrow column"), QStringLiteral("first")});
    d.addRow({QStringLiteral("Short"), QStringLiteral("second")});
    Design design;
    design.detail = band(5, {field({0, 0, 30, 5}, QStringLiteral("T1")).grow(),
                             field({40, 0, 30, 5}, QStringLiteral("T2")),
                             line({35, 0}, {35, 5}).stretchWithBand()});
    const Document doc = layout(design, d);
    const Element* longText = nullptr;
    const Element* second = nullptr;
    const Element* rule = nullptr;
    for (const Element& e : doc.pages[0].elements) {
        if (e.kind == Element::Text && e.text.startsWith(QLatin1String("A long")))
            longText = &e;
        if (e.kind == Element::Text && e.text == QLatin1String("second"))
            second = &e;
        if (e.kind == Element::Line && !rule)
            rule = &e;
    }
    ASSERT_TRUE(longText && second && rule);
    const int lines = int(longText->text.count(u'\n')) + 1;
    EXPECT_GE(lines, 3);
    EXPECT_EQ(QString(longText->text).replace(u'\n', u' '), d.value(0, 0).toString());
    // The first line stands where a one-line text would; the second row starts
    // below the wrapped text; the rule ran down with the band.
    const double pad = (5 - longText->lineHeight) / 2;
    EXPECT_NEAR(longText->rect.top(), 10 + pad, 1e-6);
    EXPECT_NEAR(second->rect.top(), 10 + 5 + longText->lineHeight * (lines - 1), 1e-6);
    EXPECT_NEAR(rule->rect.bottom(), second->rect.top(), 1e-6);
}

// A closing-up field that shows nothing takes no room: what lies below it on
// its band moves up, and the band is that much shorter.
TEST(ReportLayout, AnEmptyClosingUpFieldLeavesNoGap)
{
    DataSet d({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    d.addRow({QStringLiteral("one"), vb::Null(), QStringLiteral("three")});
    d.addRow({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    d.addRow({QStringLiteral("one"), QStringLiteral("  "), QStringLiteral("three")});
    Design design;
    Item b = field({0, 5, 50, 5}, QStringLiteral("B"));
    b.closeUp = true;
    design.detail = band(15, {field({0, 0, 50, 5}, QStringLiteral("A")), b, field({0, 10, 50, 5}, QStringLiteral("C")),
                              line({0, 15}, {50, 15})});
    const Document doc = layout(design, d);
    std::vector<double> threes, rules;
    for (const Element& e : doc.pages[0].elements) {
        if (e.kind == Element::Text && e.text == QLatin1String("three"))
            threes.push_back(e.rect.top());
        if (e.kind == Element::Line)
            rules.push_back(e.rect.top());
    }
    // Rows at 10 (10 high), 20 (15 high) and 35 (10 high).
    EXPECT_EQ(threes, (std::vector<double>{15, 30, 40}));
    EXPECT_EQ(rules, (std::vector<double>{20, 35, 45}));
}

// A growing text pushes down what lies below it across its width, by its
// growth and in a chain; what lies beside it stays; a box that holds it
// stretches, and the band holds the lowest of them.
TEST(ReportLayout, AGrowingTextPushesDownWhatLiesBelowIt)
{
    DataSet d({QStringLiteral("M1"), QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")});
    d.addRow({QStringLiteral("one two three four five six seven eight nine ten"), QStringLiteral("under"),
              QStringLiteral("beside"), QStringLiteral("last")});
    d.addRow({QStringLiteral("short"), QStringLiteral("under"), QStringLiteral("beside"), QStringLiteral("last")});
    Design design;
    design.page.margins = QMarginsF(10, 10, 10, 10);
    design.detail = band(16, {box({0, 0, 30, 10}),
                              field({1, 1, 28, 4}, QStringLiteral("M1")).grow(),
                              field({1, 5, 28, 4}, QStringLiteral("T1")),
                              field({40, 5, 28, 4}, QStringLiteral("T2")),
                              field({0, 11, 68, 4}, QStringLiteral("T3"))});
    const Document doc = layout(design, d);
    const std::vector<const Element*> unders = find(doc, 0, QStringLiteral("under")),
                                      besides = find(doc, 0, QStringLiteral("beside")),
                                      lasts = find(doc, 0, QStringLiteral("last"));
    ASSERT_EQ(unders.size(), 2u);
    const Element* grown = nullptr;
    std::vector<QRectF> boxes;
    for (const Element& e : doc.pages[0].elements) {
        if (e.kind == Element::Text && e.text.startsWith(QLatin1String("one")))
            grown = &e;
        if (e.kind == Element::Box)
            boxes.push_back(e.rect);
    }
    ASSERT_TRUE(grown && boxes.size() == 2);
    const double g = grown->lineHeight * double(grown->text.count(u'\n'));
    ASSERT_GT(g, 0);
    EXPECT_NEAR(unders[0]->rect.top(), 10 + 5 + g, 1e-6);
    EXPECT_NEAR(besides[0]->rect.top(), 10 + 5, 1e-6);
    EXPECT_NEAR(lasts[0]->rect.top(), 10 + 11 + g, 1e-6);   // below the text it was pushed to
    EXPECT_NEAR(boxes[0].bottom(), 10 + 10 + g, 1e-6);
    // The next row starts below the grown band, and keeps its own places.
    EXPECT_NEAR(boxes[1].top(), 10 + 16 + g, 1e-6);
    EXPECT_NEAR(unders[1]->rect.top(), 10 + 16 + g + 5, 1e-6);
    EXPECT_NEAR(boxes[1].height(), 10, 1e-6);
}

// A closing-up field closes its strip only when nothing shown stands beside
// it; a box over the strip shrinks with it.
TEST(ReportLayout, AnEmptyClosingUpFieldBesideAShownOneKeepsItsRow)
{
    DataSet d({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    d.addRow({QStringLiteral("left"), vb::Null(), QStringLiteral("below")});
    d.addRow({vb::Null(), vb::Null(), QStringLiteral("below")});
    Item a = field({0, 0, 40, 5}, QStringLiteral("A"));
    Item b = field({50, 0, 40, 5}, QStringLiteral("B"));
    a.closeUp = b.closeUp = true;
    Design design;
    design.page.margins = QMarginsF(10, 10, 10, 10);
    design.detail = band(12, {box({0, 0, 90, 11}), a, b, field({0, 5, 40, 5}, QStringLiteral("C"))});
    const Document doc = layout(design, d);
    const std::vector<const Element*> belows = find(doc, 0, QStringLiteral("below"));
    std::vector<QRectF> boxes;
    for (const Element& e : doc.pages[0].elements)
        if (e.kind == Element::Box)
            boxes.push_back(e.rect);
    ASSERT_EQ(belows.size(), 2u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(belows[0]->rect.top(), 15, 1e-6);          // "left" holds the row open
    EXPECT_NEAR(boxes[0].height(), 11, 1e-6);
    EXPECT_NEAR(boxes[1].top(), 22, 1e-6);
    EXPECT_NEAR(belows[1]->rect.top(), 22, 1e-6);          // nothing on the row: it closes
    EXPECT_NEAR(boxes[1].height(), 6, 1e-6);
}

// In-line items stand side by side as wide as their texts, the shown ones
// only, centred on the span of their places.
TEST(ReportLayout, InLineItemsAreSetSideBySideAndCentred)
{
    DataSet d({QStringLiteral("P"), QStringLiteral("M")});
    d.addRow({QStringLiteral("080 2345"), vb::Null()});
    Item phoneCaption = text({0, 0, 20, 5}, QStringLiteral("Phone:"), HAlign::Right);
    phoneCaption.column = QStringLiteral("P");
    Item mobileCaption = text({60, 0, 20, 5}, QStringLiteral("Mobile:"), HAlign::Right);
    mobileCaption.column = QStringLiteral("M");
    Design design;
    design.page.margins = QMarginsF(10, 10, 10, 10);
    design.detail = band(5, {phoneCaption.blankIfEmpty().joined(), field({21, 0, 39, 5}, QStringLiteral("P")).joined(),
                             mobileCaption.blankIfEmpty().joined(), field({81, 0, 39, 5}, QStringLiteral("M")).joined()});
    const Document doc = layout(design, d);
    ASSERT_EQ(find(doc, 0, QStringLiteral("Phone:")).size(), 1u);
    ASSERT_EQ(find(doc, 0, QStringLiteral("080 2345")).size(), 1u);
    EXPECT_TRUE(find(doc, 0, QStringLiteral("Mobile:")).empty());
    const QRectF caption = find(doc, 0, QStringLiteral("Phone:"))[0]->rect, value = find(doc, 0, QStringLiteral("080 2345"))[0]->rect;
    // A space of the caption's font between the caption and its value.
    TextMetrics& m = TextMetrics::instance();
    const double space = m.width(m.fontId(doc.fonts[size_t(find(doc, 0, QStringLiteral("Phone:"))[0]->font)]), QStringLiteral(" "));
    EXPECT_NEAR(value.left() - caption.right(), space, 1e-6);
    EXPECT_GT(space, 0.5);
    EXPECT_NEAR((caption.left() + value.right()) / 2, 10 + 60, 1e-6);
}

// A row too long for its place goes on over more lines, each centred, a
// caption never parted from its value and no text cut; what lies below moves
// down. A value staged with a caption in front prints without it.
TEST(ReportLayout, AnInLineRowTooLongForItsPlaceGoesOnOverMoreLines)
{
    DataSet d({QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("E")});
    d.addRow({QStringLiteral("TIN No. 04822 230 123"), QStringLiteral("94471 23456"),
              QStringLiteral("office@stmaryskuravilangad.example.org")});
    const auto part = [](const char* caption, const char* column) {
        Item c = text({0, 0, 80, 5}, QLatin1String(caption), HAlign::Right);
        c.column = QLatin1String(column);
        Item f = field({0, 0, 80, 5}, QLatin1String(column), {}, HAlign::Center);
        f.dropPrefix = QStringLiteral("TIN No. ");
        return std::vector<Item>{c.blankIfEmpty().joined(), f.joined()};
    };
    Design design;
    design.page.margins = QMarginsF(10, 10, 10, 10);
    std::vector<Item> items;
    for (const auto& [caption, column] : {std::pair{"Phone:", "P"}, {"Mobile:", "M"}, {"Email:", "E"}})
        for (Item& it : part(caption, column))
            items.push_back(it);
    items.push_back(text({0, 5, 80, 5}, QStringLiteral("below"), HAlign::Center));
    design.detail = band(10, items);
    design.reportFooter = band(5, {text({0, 0, 80, 5}, QStringLiteral("footer"))});
    const Document doc = layout(design, d);
    const auto at = [&](const char* t) {
        const auto found = find(doc, 0, QLatin1String(t));
        return found.empty() ? QRectF() : found[0]->rect;
    };
    for (const char* t : {"Phone:", "04822 230 123", "Mobile:", "94471 23456", "Email:", "office@stmaryskuravilangad.example.org"})
        EXPECT_FALSE(at(t).isNull()) << t << "\n" << pageText(doc, 0).toStdString();
    // Phone and mobile on the first line, centred on the place; the e-mail
    // with its caption on the next.
    EXPECT_NEAR(at("Mobile:").top(), at("Phone:").top(), 1e-6);
    EXPECT_NEAR(at("Email:").top() - at("Phone:").top(), 5, 1e-6);
    EXPECT_NEAR(at("office@stmaryskuravilangad.example.org").top(), at("Email:").top(), 1e-6);
    EXPECT_NEAR((at("Phone:").left() + at("94471 23456").right()) / 2, 10 + 40, 1e-6);
    EXPECT_NEAR((at("Email:").left() + at("office@stmaryskuravilangad.example.org").right()) / 2, 10 + 40, 1e-6);
    EXPECT_NEAR(at("below").top(), at("Email:").top() + 5, 1e-6);
    EXPECT_NEAR(at("footer").top(), 10 + 15, 1e-6);
    for (const QString& t : doc.texts(0))
        EXPECT_FALSE(t.contains(u'…')) << t.toStdString();

    // A part longer than a whole line wraps in the room beside its caption.
    DataSet longer({QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("E")});
    longer.addRow({vb::Null(), vb::Null(), QStringLiteral("the.parish.office.of.st.marys.forane.church@kuravilangad.example.org")});
    const Document wrapped = layout(design, longer);
    std::vector<const Element*> mail;
    for (const Element& e : wrapped.pages[0].elements)
        if (e.kind == Element::Text && e.text.startsWith(QLatin1String("the.parish")))
            mail.push_back(&e);
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(QString(mail[0]->text).remove(u'\n'), QStringLiteral("the.parish.office.of.st.marys.forane.church@kuravilangad.example.org"));
    EXPECT_GE(mail[0]->text.count(u'\n'), 1);
    EXPECT_LE(mail[0]->rect.right(), 10 + 80 + 1e-6);
    EXPECT_GT(find(wrapped, 0, QStringLiteral("below"))[0]->rect.top(), 10 + 5 + 1);
}

TEST(ReportLayout, SuppressedRowsAndBlankValuesStillCountInTotals)
{
    DataSet d({QStringLiteral("T1"), QStringLiteral("N1"), QStringLiteral("T2")});
    d.addRow({QStringLiteral("shown"), 10.0, QStringLiteral("101")});
    d.addRow({vb::Null(), 0.0, vb::Null()});              // blank band: left out
    d.addRow({QStringLiteral("hidden"), 5.0, vb::Null()});  // left out by the condition
    d.addRow({QStringLiteral("zero"), 0.0, QStringLiteral(" ")});
    Design design;
    Item caption = text({60, 0, 20, 5}, QStringLiteral("Cheque No."));
    caption.column = QStringLiteral("T2");
    caption.blankIfEmpty();
    design.detail = band(5, {field({0, 0, 30, 5}, QStringLiteral("T1")),
                             field({40, 0, 20, 5}, QStringLiteral("N1"), QStringLiteral("0.00")).zeroBlank(), caption,
                             field({80, 0, 20, 5}, QStringLiteral("T2"))});
    design.detail.suppressIfEmpty = true;
    design.detail.suppress = [](const Row& r) { return r.value(QStringLiteral("T1")).toString() == QLatin1String("hidden"); };
    design.reportFooter = band(5, {total({0, 0, 30, 5}, QStringLiteral("N1"), QStringLiteral("0.00")),
                                   total({40, 0, 30, 5}, {}, QStringLiteral("0"), HAlign::Right, Aggregate::Count)});
    const Document doc = layout(design, d);
    // The caption goes with its value; the zero row's amount is blank.
    EXPECT_EQ(doc.texts(0), QStringList({"shown", "10.00", "Cheque No.", "101", "zero", " ", "15.00", "4"}));
    EXPECT_NEAR(find(doc, 0, QStringLiteral("zero"))[0]->rect.top(), 15, 1e-6);
}

TEST(ReportLayout, RunningTotalsBroughtForwardAndAPagePerGroup)
{
    DataSet d({QStringLiteral("T1"), QStringLiteral("N1")});
    for (int i = 1; i <= 6; ++i)
        d.addRow({i <= 3 ? QStringLiteral("A") : QStringLiteral("B"), double(i)});
    Design design;
    design.page.size = QPageSize::Custom;
    design.page.customSize = QSizeF(100, 60);
    design.pageHeader = band(5, {text({0, 0, 30, 5}, QStringLiteral("b/f")),
                                 total({30, 0, 20, 5}, QStringLiteral("N1"), QStringLiteral("0"), HAlign::Right,
                                       Aggregate::Sum, TotalScope::Report)});
    Group g = group(QStringLiteral("T1"), band(5, {field({0, 0, 30, 5}, QStringLiteral("T1"))}));
    g.newPageBefore = true;
    design.groups.push_back(g);
    design.detail = band(5, {field({0, 0, 20, 5}, QStringLiteral("N1"), QStringLiteral("0")),
                             total({30, 0, 20, 5}, QStringLiteral("N1"), QStringLiteral("0"), HAlign::Right,
                                   Aggregate::Sum, TotalScope::Report),
                             total({60, 0, 20, 5}, {}, QStringLiteral("0"), HAlign::Right, Aggregate::Count,
                                   TotalScope::Group)});
    const Document doc = layout(design, d);
    ASSERT_EQ(doc.pageCount(), 2);
    // Each row: the amount, the running total, the row's number in its group.
    EXPECT_EQ(doc.texts(0), QStringList({"b/f", "0", "A", "1", "1", "1", "2", "3", "2", "3", "6", "3"}));
    EXPECT_EQ(doc.texts(1), QStringList({"b/f", "6", "B", "4", "10", "1", "5", "15", "2", "6", "21", "3"}));
}

TEST(ReportLayout, HeaderIsNotLeftAloneAtThePageFoot)
{
    DataSet d({QStringLiteral("T1")});
    for (int i = 0; i < 9; ++i)
        d.addRow({i < 8 ? QStringLiteral("A") : QStringLiteral("B")});
    Design design;
    design.page.size = QPageSize::Custom;
    design.page.customSize = QSizeF(100, 70);   // 50 mm body: ten 5 mm bands
    design.groups.push_back(group(QStringLiteral("T1"), band(5, {field({0, 0, 30, 5}, QStringLiteral("T1")).bold()})));
    design.detail = band(5, {text({0, 0, 30, 5}, QStringLiteral("row"))});
    const Document doc = layout(design, d);
    // Header A and eight rows fill 45 mm; header B alone would fit, with its row it does not.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.texts(0).count(QStringLiteral("B")), 0);
    EXPECT_EQ(doc.texts(1), QStringList({"B", "row"}));
}

TEST(ReportLayout, BandTallerThanThePageDoesNotLoop)
{
    DataSet d({QStringLiteral("T1")});
    d.addRow({QStringLiteral("one")});
    d.addRow({QStringLiteral("two")});
    Design design;
    design.page.size = QPageSize::Custom;
    design.page.customSize = QSizeF(100, 50);
    design.detail = band(80, {field({0, 0, 30, 5}, QStringLiteral("T1"))});
    const Document doc = layout(design, d);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.texts(0), QStringList({"one"}));
    EXPECT_EQ(doc.texts(1), QStringList({"two"}));
}

// A wrapped text longer than a page goes on over the following pages, cut
// between lines, and never runs into the page footer or off the sheet.
TEST(ReportLayout, TextLongerThanAPageGoesOnOverTheNextPages)
{
    QStringList words;
    for (int i = 1; i <= 300; ++i)
        words << QStringLiteral("w%1").arg(i);
    DataSet d({QStringLiteral("M1"), QStringLiteral("T1")});
    d.addRow({words.join(u' '), QStringLiteral("after")});
    Design design;
    design.page.size = QPageSize::Custom;
    design.page.customSize = QSizeF(100, 60);
    design.page.margins = QMarginsF(5, 5, 5, 5);
    design.pageFooter = band(6, {pageNumber({0, 0, 40, 5})});
    design.detail = band(5, {field({0, 0, 60, 5}, QStringLiteral("M1")).grow(), field({65, 0, 20, 5}, QStringLiteral("T1"))});
    const Document doc = layout(design, d);
    ASSERT_GE(doc.pageCount(), 3);
    QStringList seen;
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        for (const Element& e : doc.pages[size_t(p)].elements) {
            if (e.kind != Element::Text || e.pageTemplate)
                continue;
            EXPECT_LE(e.rect.bottom(), 60 - 5 - 6 + 1e-6) << doc.textOf(e, p).toStdString();
            const QString t = doc.textOf(e, p);
            if (t != QLatin1String("after"))
                seen << t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        }
        EXPECT_EQ(find(doc, p, QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount())).size(), 1u);
    }
    EXPECT_EQ(seen, words);   // every word once, in order
    EXPECT_EQ(find(doc, 0, QStringLiteral("after")).size(), 1u);   // the row's other field on its first page
}

// "#,##0.00" groups amounts in lakhs and crores, as the program's windows
// show them, whether the row holds a number or the text a window staged.
TEST(ReportLayout, GroupedAmountsPrintInLakhsWithTheirSideKept)
{
    const struct { QVariant value; const char* printed; } cases[] = {
        {999.5, "999.50"},           {123456.0, "1,23,456.00"},       {-1234567.891, "-12,34,567.89"},
        {12345678.9, "1,23,45,678.90"}, {QStringLiteral("120071.53"), "1,20,071.53"},
        {QStringLiteral("125000 Dr."), "1,25,000.00 Dr."}, {QStringLiteral("1,234,567.80 Cr."), "12,34,567.80 Cr."},
        {QStringLiteral("Nil"), "Nil"},
    };
    for (const auto& c : cases) {
        DataSet d({QStringLiteral("T1")});
        d.addRow({c.value});
        Design design;
        design.detail = band(5, {field({0, 0, 60, 5}, QStringLiteral("T1"), QStringLiteral("#,##0.00"), HAlign::Right)});
        const auto texts = layout(design, d).texts(0);
        ASSERT_EQ(texts.size(), 1) << c.printed;
        EXPECT_EQ(texts[0], QString::fromUtf8(c.printed));
    }
}

// A staged amount text too wide for its place is fitted as a number is, its
// side kept, not cut.
TEST(ReportLayout, AStagedAmountTooWideShrinksWithItsSide)
{
    DataSet d({QStringLiteral("T1")});
    d.addRow({QStringLiteral("125000.00 Dr.")});
    Design design;
    design.font.size = 7.5;
    design.detail = band(5, {field({0, 0, 14, 5}, QStringLiteral("T1"), {}, HAlign::Right)});
    const Document doc = layout(design, d);
    EXPECT_EQ(doc.texts(0), QStringList{QStringLiteral("125000.00 Dr.")});
    EXPECT_LT(doc.fonts[size_t(doc.pages[0].elements[0].font)].pointSizeF(), 7.5);
}

TEST(ReportLayout, NumbersShrinkRatherThanLoseDigitsAndTextIsElided)
{
    DataSet d({QStringLiteral("N1"), QStringLiteral("T1")});
    d.addRow({12345678.9, QStringLiteral("A name far too long for its little box")});
    Design design;
    design.detail = band(5, {field({0, 0, 20, 5}, QStringLiteral("N1"), QStringLiteral("#,##0.00"), HAlign::Right),
                             field({30, 0, 20, 5}, QStringLiteral("T1"))});
    const Document doc = layout(design, d);
    const auto texts = doc.texts(0);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("1,23,45,678.90"));
    const Element& number = doc.pages[0].elements[0];
    EXPECT_LT(doc.fonts[size_t(number.font)].pointSizeF(), 9.0);
    EXPECT_GE(doc.fonts[size_t(number.font)].pointSizeF(), 9.0 * 0.6 - 1e-9);
    EXPECT_TRUE(texts[1].endsWith(QChar(0x2026))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].startsWith(QLatin1String("A name")));
}

TEST(ReportLayout, DesignFaultsAreReported)
{
    const DataSet rows = test::ledgerRows();
    struct Case {
        const char* what;
        std::function<void(Design&)> spoil;
        long number;
        const char* text;
    };
    const Case cases[] = {
        {"unknown column", [](Design& d) { d.detail.items.push_back(field({0, 0, 5, 5}, QStringLiteral("T99"))); },
         vb::err::ItemNotFound, "T99"},
        {"unknown group column", [](Design& d) { d.groups[0].column = QStringLiteral("Nope"); }, vb::err::ItemNotFound, "Nope"},
        {"no room", [](Design& d) { d.page.margins = QMarginsF(10, 50, 10, 50); }, vb::err::InvalidPropertyValue, "no room"},
        {"formula without code", [](Design& d) { d.detail.items.push_back(formula({0, 0, 5, 5}, Formula())); },
         vb::err::InvalidPropertyValue, "formula"},
        {"total of a missing group", [](Design& d) {
             d.reportFooter.items.push_back(total({0, 0, 5, 5}, QStringLiteral("N1")).inScope(TotalScope::Group, 3));
         }, vb::err::InvalidPropertyValue, "group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Design d = test::ledgerDesign();
        c.spoil(d);
        try {
            layout(d, rows);
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_TRUE(e.Description().contains(QLatin1String(c.text))) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QLatin1String("crtLedgerTest"))) << e.Description().toStdString();
        }
    }
}

// The per-row picture of an external report: every row starts from the
// default picture, a row naming its own file shows that one, and a file that
// cannot be read leaves the row without a picture and shows no message; a
// default that cannot be read leaves the design's own picture.
TEST(ReportLayout, PerRowHandlerSetsThePicture)
{
    palvo::test::TempProgramFolder folder;
    QDir(folder.path()).mkpath(QStringLiteral("Bar"));
    auto solid = [&](const char* name, QColor c) {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(folder.file(QStringLiteral("Bar/") + QLatin1String(name)), "PNG"));
    };
    solid("ck99.gif", Qt::red);   // written as PNG data; the reader goes by content
    solid("p1.png", Qt::blue);

    DataSet d({QStringLiteral("T45")});
    for (const QVariant& v : {QVariant(QStringLiteral("p1.png")), vb::Null(), QVariant(QStringLiteral("missing.png")),
                              QVariant(QString())})
        d.addRow({v});
    Design design;
    design.baseFolder = folder.path();
    solid("design.png", Qt::green);
    design.detail = band(10, {picture({0, 0, 10, 10}, QStringLiteral("Bar/design.png")).named(QStringLiteral("picVavu")),
                              field({20, 0, 30, 5}, QStringLiteral("T45")).named(QStringLiteral("T45"))});
    QString defaultPicture = QStringLiteral("Bar\\ck99.gif");
    int calls = 0;
    design.detail.onFormat = [&](BandFormat& f) {
        ++calls;
        f.loadPicture(QStringLiteral("picVavu"), defaultPicture);
        const QString name = f.row().value(QStringLiteral("T45")).toString();
        if (!name.isEmpty() && !f.loadPicture(QStringLiteral("picVavu"), QStringLiteral("Bar\\") + name))
            f.setPicture(QStringLiteral("picVavu"), QImage());
    };
    auto shown = [&] {
        std::vector<QColor> out;
        const Document doc = layout(design, d);
        for (const Element& e : doc.pages[0].elements)
            if (e.kind == Element::Image)
                out.push_back(e.image.pixelColor(0, 0));
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<QColor>{Qt::blue, Qt::red, Qt::red}));   // the missing file shows none
    EXPECT_EQ(calls, 4);   // once per row
    defaultPicture = QStringLiteral("Bar\\gone.gif");
    EXPECT_EQ(shown(), (std::vector<QColor>{Qt::blue, Qt::green, Qt::green}));
}

// The same without code: a picture item over a column of file names, with a default.
TEST(ReportLayout, PictureFromAColumnWithADefaultAndFromBytes)
{
    palvo::test::TempProgramFolder folder;
    QDir(folder.path()).mkpath(QStringLiteral("Bar"));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.file(QStringLiteral("Bar/ck99.png"))));
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        green.save(&b, "PNG");
    }
    DataSet d({QStringLiteral("Photo")});
    d.addRow({bytes});
    d.addRow({vb::Null()});
    Design design;
    design.baseFolder = folder.path();
    design.detail = band(5, {pictureField({0, 0, 5, 5}, QStringLiteral("Photo"), QStringLiteral("Bar"),
                                          QStringLiteral("Bar\\ck99.png"))});
    const Document doc = layout(design, d);
    ASSERT_EQ(doc.pages[0].elements.size(), 2u);
    EXPECT_EQ(doc.pages[0].elements[0].image.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(doc.pages[0].elements[1].image.pixelColor(1, 1), QColor(Qt::red));
}

} // namespace
} // namespace palvo::report

namespace palvo::report {
namespace {

// Every element of a page as text: what it draws and where.
QStringList drawn(const Document& doc, int page)
{
    QStringList out;
    for (const Element& e : doc.page(page).elements)
        out << QStringLiteral("%1 %2 %3,%4 %5x%6 %7")
                   .arg(int(e.kind))
                   .arg(doc.textOf(e, page))
                   .arg(e.rect.x(), 0, 'f', 3)
                   .arg(e.rect.y(), 0, 'f', 3)
                   .arg(e.rect.width(), 0, 'f', 3)
                   .arg(e.rect.height(), 0, 'f', 3)
                   .arg(e.font);
    return out;
}

// A design of hundreds of pages with what carries from page to page:
// groups on a new page now and then, group and report totals, a running
// total brought forward, wrapped texts cut at a page's foot, page numbers.
Design longDesign()
{
    Design design;
    design.page.size = QPageSize::Custom;
    design.page.customSize = QSizeF(100, 70);
    design.page.margins = QMarginsF(5, 5, 5, 5);
    design.pageHeader = band(5, {text({0, 0, 30, 5}, QStringLiteral("b/f")),
                                 total({30, 0, 20, 5}, QStringLiteral("N1"), QStringLiteral("0.00"), HAlign::Right,
                                       Aggregate::Sum, TotalScope::Report)});
    Group g = group(QStringLiteral("T1"), band(5, {field({0, 0, 30, 5}, QStringLiteral("T1")).bold()}),
                    band(5, {total({30, 0, 20, 5}, QStringLiteral("N1"), QStringLiteral("0.00"), HAlign::Right,
                                   Aggregate::Sum, TotalScope::Group)}));
    g.keepWithFirstRow = true;
    design.groups.push_back(g);
    design.detail = band(5, {field({0, 0, 40, 5}, QStringLiteral("M1")).grow(),
                             field({45, 0, 20, 5}, QStringLiteral("N1"), QStringLiteral("0.00"), HAlign::Right)});
    design.pageFooter = band(6, {pageNumber({0, 0, 40, 5})});
    design.reportFooter = band(5, {total({30, 0, 20, 5}, QStringLiteral("N1"), QStringLiteral("0.00"), HAlign::Right,
                                         Aggregate::Sum, TotalScope::Report)});
    return design;
}

std::shared_ptr<const DataSet> longRows()
{
    auto d = std::make_shared<DataSet>(QStringList{QStringLiteral("T1"), QStringLiteral("M1"), QStringLiteral("N1")});
    for (int i = 0; i < 3000; ++i)
        d->addRow({QStringLiteral("Group %1").arg(i / 37), i % 97 == 0 ? QStringLiteral("a long narration ").repeated(12)
                                                                          : QStringLiteral("row %1").arg(i),
                   double(i % 1000) + 0.25});
    return d;
}

TEST(ReportLayout, PagesLaidOutAsTheyAreAskedForAreThePagesOfTheWholeLayout)
{
    const auto rows = longRows();
    const Document whole = layout(longDesign(), *rows);
    int told = 0;
    const Document paged = layoutPaged(longDesign(), rows, [&](int) { ++told; });
    ASSERT_GT(whole.pageCount(), 300);
    ASSERT_EQ(paged.pageCount(), whole.pageCount());
    EXPECT_TRUE(paged.pages.empty());
    EXPECT_EQ(paged.fonts.size(), whole.fonts.size());
    // Forward as a print goes, back again, and jumping about as a reader does.
    std::vector<int> order;
    for (int p = 0; p < whole.pageCount(); ++p)
        order.push_back(p);
    for (int p = whole.pageCount() - 1; p >= 0; p -= 7)
        order.push_back(p);
    for (int p : {whole.pageCount() - 1, 0, whole.pageCount() / 2, 1, whole.pageCount() / 2 + 1, 3})
        order.push_back(p);
    for (int p : order)
        ASSERT_EQ(drawn(paged, p), drawn(whole, p)) << p;
}

} // namespace
} // namespace palvo::report
