// The organisation's letterhead on every report design that carries one:
// each field printed under its own label (the organisation window's), an
// empty field with no label.

#include "PageInk.h"
#include "ShippedDesigns.h"

#include "books/frmOutstanding.h"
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

bool hasLetterhead(const report::Band& band)
{
    for (const report::Item& item : band.items)
        if (item.kind == report::ItemKind::Field && item.column.compare(QLatin1String("c1"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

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
    // number in CSTNo (C9) and the tax ID in ITPAN (C10).
    const struct { const char* column; const char* label; QVariant value; } fields[] = {
        {"c5", "Phone:", QString()},         {"c6", "Mobile:", QStringLiteral("98450 12345")},
        {"c7", "Email:", vb::Null()},        {"C8", "Country:", QStringLiteral("India")},
        {"C9", "Account #:", QString()},     {"C10", "Tax ID:", QStringLiteral("AAACS1234K")},
    };
    registerReportHandlers();
    registerOutstandingForms();   // the handlers the designs name
    int designs = 0;
    for (const auto& [path, design] : shippedDesigns()) {
        const report::Band* head = hasLetterhead(design.pageHeader) ? &design.pageHeader
                                 : hasLetterhead(design.reportHeader) ? &design.reportHeader : nullptr;
        if (!head)
            continue;
        ++designs;
        QStringList columns = stagingColumns(design);
        for (const auto& f : fields)
            if (!columns.contains(QLatin1String(f.column), Qt::CaseInsensitive))
                columns << QLatin1String(f.column);
        report::DataSet rows(columns);
        QVariantList values;
        for (const QString& c : columns) {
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
            if (!prints(*head, QLatin1String(f.column))) {
                EXPECT_FALSE(texts.contains(label)) << name << " " << f.label;
                continue;
            }
            const bool filled = !vb::IsNull(f.value) && !f.value.toString().isEmpty();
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
    const QHash<QString, QString> company = {
        {"c1", "St Mark's"}, {"c2", "Church Road"}, {"c3", "Near the Market"}, {"c4", "Pune 411001"},
        {"c5", "020 2345 6789"}, {"c6", "98450 12345"}, {"c7", "office@stmarks.org"}, {"c8", "India"},
        {"c9", "0123 4567"}, {"c10", "AAACS1234K"}};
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
        for (const report::Element& e : doc.pages[0].elements) {
            const QString t = doc.textOf(e, 0);
            if (e.kind == report::Element::Text && !ink.contains(t) && !inkOf(doc, 0, e).empty())
                ink.insert(t, inkOf(doc, 0, e).front());
        }
        ASSERT_TRUE(ink.contains(QStringLiteral("St Mark's"))) << name;
        const double centre = ink.value(QStringLiteral("St Mark's")).center().x();
        double above = -1;
        for (const QStringList& line : lines) {
            QRectF span;
            for (const QString& part : line) {
                ASSERT_TRUE(ink.contains(part)) << name << ": " << part.toStdString();
                const QRectF r = ink.value(part);
                EXPECT_NEAR(r.top(), ink.value(line.first()).top(), 1e-6) << name << ": " << part.toStdString();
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

} // namespace
} // namespace palvo::test::books
