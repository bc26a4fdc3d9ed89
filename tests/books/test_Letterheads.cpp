// The organisation's letterhead on every report design that carries one:
// each field printed under its own label (the organisation window's), an
// empty field with no label, the same lines on every page whichever form
// the page stages them in, and none of them cut.

#include "BooksFixture.h"
#include "PageInk.h"
#include "ShippedDesigns.h"

#include "books/frmOutstanding.h"
#include "common/Letterhead.h"
#include "platform/report/DataSet.h"
#include "platform/report/Design.h"
#include "platform/report/DesignFile.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/vb/vb.h"
#include "reports/ReportSections.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

namespace palvo::test::books {
namespace {

// Lays out the shipped report designs over one made-up row and checks how the organisation's name,
// address and captioned details come out on the first page. hasLetterhead picks the bands that
// print the name column, and prints tells whether a band prints a given column. Each test
// registers the report handlers first, then builds a row with stagingColumns, fills it, runs
// report::layout and examines the texts. The first test checks captions against filled and empty
// values; the other two measure the ink of the texts to check order, alignment and centring. Each
// test ends by requiring a minimum number of designs, so a filter that matches nothing cannot
// pass.
bool hasLetterhead(const report::Band& band)
{
    for (const report::Item& item : band.items)
        if (item.kind == report::ItemKind::Field && item.column.compare(QLatin1String("c1"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The comparison ignores case because the columns are written both ways, such as c5 and C8. Only
// field items count, so a caption or other item in the band does not make its column count as
// printed.
bool prints(const report::Band& band, const QString& column)
{
    for (const report::Item& item : band.items)
        if (item.kind == report::ItemKind::Field && item.column.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TEST(Letterheads, EachFieldUnderItsOwnLabelAndAnEmptyOneWithNone)
{
    // The organisation window keeps the country in TINNo (C8), the account
    // number in CSTNo (C9) and the tax ID in ITPAN (C15).
    const struct { const char* column; const char* label; QVariant value; } fields[] = {
        {"c5", "Phone:", QString()},         {"c6", "Mobile:", QStringLiteral("98450 12345")},
        {"c7", "Email:", vb::Null()},        {"C8", "Country:", QStringLiteral("India")},
        {"C9", "Account #:", QString()},     {"C15", "Tax ID:", QStringLiteral("AAACS1234K")},
    };
    registerReportHandlers();
    registerOutstandingForms();   // the handlers the designs name
    int designs = 0;
    for (const auto& [path, design] : shippedDesigns()) {
        // The page header is preferred to the report header. A design with its letterhead in the
        // detail band is passed over here, because the label checks below need one header band to
        // ask about.
        const report::Band* head = hasLetterhead(design.pageHeader) ? &design.pageHeader
                                 : hasLetterhead(design.reportHeader) ? &design.reportHeader : nullptr;
        if (!head)
            continue;
        ++designs;
        QStringList columns = stagingColumns(design);
        // A tested column that the design does not stage is added to the row. Its value is then
        // present in the data, and the check that its label stays away is made against a real
        // value.
        for (const auto& f : fields)
            if (!columns.contains(QLatin1String(f.column), Qt::CaseInsensitive))
                columns << QLatin1String(f.column);
        report::DataSet rows(columns);
        QVariantList values;
        for (const QString& c : columns) {
            // Columns that are neither the name nor one of the six fields stay Null.
            QVariant v = vb::Null();
            if (c.compare(QLatin1String("c1"), Qt::CaseInsensitive) == 0)
                v = QStringLiteral("St Mark's");
            for (const auto& f : fields)
                if (c.compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0)
                    v = f.value;
            values << v;
        }
        rows.addRow(values);
        const report::Document doc = report::layout(design, rows);
        ASSERT_GT(doc.pageCount(), 0) << path.toStdString();
        const QStringList texts = doc.texts(0);
        const std::string name = QDir(path).dirName().toStdString();
        for (const auto& f : fields) {
            const QString label = QLatin1String(f.label);
            // A header that does not print the field must not print its label either, even though
            // the row may hold a value for it.
            if (!prints(*head, QLatin1String(f.column))) {
                EXPECT_FALSE(texts.contains(label)) << name << " " << f.label;
                continue;
            }
            // Null and the empty string both count as empty: c7 is Null, c5 and C9 are empty
            // strings, while c6, C8 and C15 are filled. The label must be present in exactly the
            // filled cases.
            const bool filled = !vb::IsNull(f.value) && !f.value.toString().isEmpty();
            // QStringList::contains compares whole texts, so the label has to be a text of its
            // own; a label joined to its value in one text would not match.
            EXPECT_EQ(texts.contains(label), filled) << name << ": " << f.label << "\n" << texts.join(u'|').toStdString();
            if (filled) {
                EXPECT_TRUE(texts.contains(f.value.toString())) << name << ": " << f.value.toString().toStdString();
            }
        }
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains(QLatin1String("TIN No."))) << name << ": " << t.toStdString();
    }
    EXPECT_GE(designs, 12);
}

TEST(Letterheads, EveryLetterheadShowsTheSameLinesEachCentred)
{
    // The keys are in lower case because the lookup below lowers the column name first. A column
    // that is missing here is staged as Null.
    const QHash<QString, QString> company = {
        {"c1", "St Mark's"}, {"c2", "Church Road"}, {"c3", "Near the Market"}, {"c4", "Pune 411001"},
        {"c5", "020 2345 6789"}, {"c6", "98450 12345"}, {"c7", "office@stmarks.org"}, {"c8", "India"},
        {"c9", "0123 4567"}, {"c15", "AAACS1234K"}};
    // The outer list runs from the top of the letterhead down and each inner list from left to
    // right; the position checks below rely on both orders.
    const QList<QStringList> lines = {
        {"St Mark's"},
        {"Church Road", "Near the Market"},
        {"Pune 411001"},
        {"Phone:", "020 2345 6789", "Mobile:", "98450 12345", "Email:", "office@stmarks.org"},
        {"Country:", "India", "Account #:", "0123 4567", "Tax ID:", "AAACS1234K"}};
    registerReportHandlers();
    registerOutstandingForms();
    int designs = 0;
    for (const auto& [path, design] : shippedDesigns()) {
        if (!hasLetterhead(design.pageHeader) && !hasLetterhead(design.reportHeader) && !hasLetterhead(design.detail))
            continue;
        const std::string name = QDir(path).dirName().toStdString();
        // The cheque's signatory and the label sheet's title name the
        // organisation; neither is a letterhead.
        if (name == "Cheque.json" || name == "Labels.json")
            continue;
        ++designs;
        const QStringList columns = stagingColumns(design);
        report::DataSet rows(columns);
        QVariantList values;
        for (const QString& c : columns)
            values << (company.contains(c.toLower()) ? QVariant(company.value(c.toLower())) : vb::Null());
        rows.addRow(values);
        const report::Document doc = report::layout(design, rows);
        // The ink of each text of the first page, by its text.
        QHash<QString, QRectF> ink;
        for (const report::Element& e : doc.page(0).elements) {
            const QString t = doc.textOf(e, 0);
            // The first drawn occurrence of a text is kept, so a word that appears again later
            // among the page's elements does not move the measured position. Texts that leave no
            // ink are ignored.
            if (e.kind == report::Element::Text && !ink.contains(t) && !inkOf(doc, 0, e).empty())
                ink.insert(t, inkOf(doc, 0, e).front());
        }
        ASSERT_TRUE(ink.contains(QStringLiteral("St Mark's"))) << name;
        // The organisation's name is the reference: the other lines are centred on it, not on the
        // page.
        const double centre = ink.value(QStringLiteral("St Mark's")).center().x();
        // Starts below zero so that the first line passes the order check; after that each line
        // must start lower than the one before it.
        double above = -1;
        for (const QStringList& line : lines) {
            QRectF span;
            for (const QString& part : line) {
                ASSERT_TRUE(ink.contains(part)) << name << ": " << part.toStdString();
                const QRectF r = ink.value(part);
                EXPECT_NEAR(r.top(), ink.value(line.first()).top(), 1e-6) << name << ": " << part.toStdString();
                // span covers the parts of this line met so far. It is null for the first part,
                // and each later part must begin to the right of everything already in it, which
                // rules out both a wrong order and an overlap.
                EXPECT_TRUE(span.isNull() || r.left() > span.right()) << name << ": " << part.toStdString();
                span = span.isNull() ? r : span.united(r);
            }
            EXPECT_NEAR(span.center().x(), centre, 0.3) << name << ": " << line.join(u' ').toStdString();
            EXPECT_GT(span.top(), above) << name << ": " << line.join(u' ').toStdString();
            above = span.top();
        }
    }
    EXPECT_GE(designs, 39);
}

// One organisation with every field filled and long values, staged as the
// pages stage it (the ledger's prefixed tax lines, the bare ones of the
// others): every design prints the same lines, each caption beside its own
// value, centred and whole; the A5 receipt takes its phone line on two.
class OneOrganisation : public BooksTest {};

TEST_F(OneOrganisation, EveryDesignPrintsTheSameLetterheadWholeFromEitherStagedForm)
{
    // The doubled quote inside the SQL text stands for a single one, so the stored name reads St
    // Mary's. The long name, address and e-mail are there to show any cutting or wrapping.
    db().Execute(QStringLiteral("Update Company Set CompanyName = 'St Mary''s Forane Church and Parish Hall Trust, Kuravilangad',"
                                " Address = 'Church Road, Near the Old Market', Address2 = 'Kuravilangad Post, Kottayam District',"
                                " City = 'Kuravilangad 686633', Phone = '04822 230 123', Mobile = '94471 23456',"
                                " Email = 'office@stmaryskuravilangad.example.org', TINNo = 'India', CSTNo = 'SB 0123456789',"
                                " ITPAN = 'AAATS5678K', DealsIn = 'Kerala'"));
    const QStringList lines = {"St Mary's Forane Church and Parish Hall Trust, Kuravilangad",
                               "Church Road, Near the Old Market", "Kuravilangad Post, Kottayam District",
                               "Kuravilangad 686633"};
    const QList<QPair<QString, QString>> captioned = {
        {"Phone:", "04822 230 123"}, {"Mobile:", "94471 23456"}, {"Email:", "office@stmaryskuravilangad.example.org"},
        {"Country:", "India"},       {"Account #:", "SB 0123456789"}, {"Tax ID:", "AAATS5678K"}};
    registerReportHandlers();
    registerOutstandingForms();
    int designs = 0;
    // Each design is laid out once for each staged form, which is why the count at the end is
    // twice that of the test above.
    for (const TaxLines form : {TaxLines::Prefixed, TaxLines::Bare}) {
        const StagedColumns staged = letterheadColumns(db(), form);
        for (const auto& [path, design] : shippedDesigns()) {
            // The form is added to the name for the failure messages, so the exclusions below
            // compare the start of the name and not the whole of it.
            const std::string name = QDir(path).dirName().toStdString() + (form == TaxLines::Prefixed ? " (prefixed)" : "");
            if (!hasLetterhead(design.pageHeader) && !hasLetterhead(design.reportHeader) && !hasLetterhead(design.detail))
                continue;
            if (name.starts_with("Cheque.json") || name.starts_with("Labels.json"))
                continue;
            ++designs;
            QStringList columns = stagingColumns(design);
            // Staged columns the design does not list are added as well, so the row carries
            // everything the page would stage.
            for (const auto& [column, value] : staged)
                if (!columns.contains(column, Qt::CaseInsensitive))
                    columns << column;
            report::DataSet rows(columns);
            QVariantList values;
            for (const QString& c : columns) {
                QVariant v = vb::Null();
                for (const auto& [column, value] : staged)
                    if (column.compare(c, Qt::CaseInsensitive) == 0)
                        v = value;
                values << v;
            }
            rows.addRow(values);
            const report::Document doc = report::layout(design, rows);
            QHash<QString, QRectF> ink;
            for (const report::Element& e : doc.page(0).elements) {
                QString t = doc.textOf(e, 0);
                // A staged tax line may carry its own prefix, as in TIN No. T9. The printed text
                // must have lost it, since the design prints its own caption beside the value.
                for (const char* prefix : {"TIN No.", "CST No.", "PAN No."})
                    EXPECT_FALSE(t.contains(QLatin1String(prefix))) << name << ": " << t.toStdString();
                // An ellipsis would show that a text had been shortened to fit.
                EXPECT_FALSE(t.contains(u'…')) << name << ": " << t.toStdString();
                t.replace(u'\n', u' ');   // a wrapped text is whole over its lines
                if (e.kind == report::Element::Text && !ink.contains(t) && !inkOf(doc, 0, e).empty())
                    ink.insert(t, inkOf(doc, 0, e).front());
            }
            const double left = design.page.margins.left(), right = left + design.page.bodyWidth();
            // Parts join into one line when their tops are exactly equal. A part that sits at
            // another height becomes a line of its own and must then be centred by itself.
            QMap<double, QRectF> spans;   // each letterhead line by its top
            const auto take = [&](const QString& text) {
                const QRectF r = ink.value(text);
                EXPECT_FALSE(r.isNull()) << name << ": " << text.toStdString() << " not printed whole\n"
                                         << doc.texts(0).join(u'|').toStdString();
                if (!r.isNull())
                    spans[r.top()] = spans.value(r.top()).isNull() ? r : spans[r.top()].united(r);
                // A missing text has already been reported, and the null rectangle returned lets
                // the remaining checks run.
                return r;
            };
            for (const QString& l : lines)
                take(l);
            for (const auto& [caption, value] : captioned) {
                const QRectF c = take(caption), v = take(value);
                EXPECT_NEAR(c.top(), v.top(), 1e-6) << name << ": " << caption.toStdString();
                EXPECT_GT(v.left(), c.right()) << name << ": " << caption.toStdString();
                // The value must follow its caption closely, so a value that slid towards the next
                // caption is caught even though it is still to the right of its own.
                EXPECT_LT(v.left() - c.right(), 3) << name << ": " << caption.toStdString();
            }
            const double centre = ink.value(lines.first()).center().x();
            for (const QRectF& span : spans) {
                EXPECT_NEAR(span.center().x(), centre, 0.3) << name;
                // Both edges of a line must lie within the page body, with 0.1 allowed for
                // measuring.
                EXPECT_GE(span.left(), left - 0.1) << name;
                EXPECT_LE(span.right(), right + 0.1) << name;
            }
            EXPECT_TRUE(ink.value("Country:").top() > ink.value("Phone:").top()) << name;
            // The e-mail goes to a lower line here, so spans holds two entries for the phone
            // details and each of them is centred on its own.
            if (name.starts_with("Fees.json")) {   // A5: too long for one line
                EXPECT_GT(ink.value("Email:").top(), ink.value("Phone:").top()) << name;
            }
            const QStringList over = overprints(doc);
            EXPECT_TRUE(over.isEmpty()) << name << "\n" << over.join(u'\n').toStdString();
        }
    }
    EXPECT_GE(designs, 2 * 39);
}

} // namespace
} // namespace palvo::test::books
