// The organisation's letterhead on every report design that carries one:
// each field printed under its own label (the organisation window's), an
// empty field with no label.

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

} // namespace
} // namespace palvo::test::books
