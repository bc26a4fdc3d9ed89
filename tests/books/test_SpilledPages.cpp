// Every shipped design laid out over a few hundred rows, most of them kept in
// the rows' temporary file: the same pages, totals and CSV lines as over the
// same rows all in memory.

#include "ShippedDesigns.h"

#include "books/frmOutstanding.h"
#include "platform/report/BookCsv.h"
#include "platform/report/DataSet.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "reports/ReportSections.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

namespace palvo::test::books {
namespace {

// Groups change every few rows, dates every few more; a quarter of the
// amounts are nothing; the letterhead is the same on every row.
QVariant stagedValue(const QString& column, int row)
{
    const QString key = column.toLower();
    if (key.size() > 1 && key[0] == u'c' && key[1].isDigit())
        return QStringLiteral("Letterhead line %1").arg(column);
    if (key.size() > 1 && key[0] == u'n' && key[1].isDigit())
        return row % 4 == 0 ? 0.0 : (row * 37 % 1000) + 0.25 * (row % 3);
    if (key.contains(QLatin1String("date")))
        return vb::MakeDate(2024, 4, 1).addDays(row / 6);
    return QStringLiteral("%1 of group %2").arg(column).arg(row / 9);
}

report::DataSet stagedRows(const QStringList& columns, int n, report::RowsInMemory inMemory)
{
    report::DataSet rows(columns, inMemory);
    for (int r = 0; r < n; ++r) {
        QVariantList values;
        for (const QString& c : columns)
            values << stagedValue(c, r);
        rows.addRow(values);
    }
    return rows;
}

QStringList pageTexts(const report::Document& doc)
{
    QStringList all;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const report::Element& e : doc.page(p).elements)
            all << QStringLiteral("%1 %2,%3 %4x%5 f%6 %7")
                       .arg(p)
                       .arg(e.rect.left())
                       .arg(e.rect.top())
                       .arg(e.rect.width())
                       .arg(e.rect.height())
                       .arg(e.font)
                       .arg(doc.textOf(e, p));
    }
    return all;
}

QByteArray bookCsv(const report::Design& design, const report::DataSet& rows)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    report::writeBookCsv(design, rows, buffer);
    return buffer.data();
}

TEST(SpilledPages, EveryShippedDesignLaysOutAsOverTheRowsInMemory)
{
    registerReportHandlers();
    registerOutstandingForms();
    int compared = 0;
    for (const auto& [path, design] : shippedDesigns()) {
        const std::string name = QDir(path).dirName().toStdString();
        SCOPED_TRACE(name);
        const QStringList columns = stagingColumns(design);
        const report::DataSet whole = stagedRows(columns, 300, {1 << 30, 1, 1});
        const auto spilled = std::make_shared<const report::DataSet>(stagedRows(columns, 300, {7, 5, 2}));
        ASSERT_FALSE(spilled->spillFile().isEmpty());
        report::Document expected;
        try {
            expected = report::layout(design, whole);
        } catch (const vb::Error& e) {
            // A design these rows do not suit fails the same way over either.
            try {
                (void)report::layout(design, *spilled);
                ADD_FAILURE() << "laid out over the spilled rows only";
            } catch (const vb::Error& f) {
                EXPECT_EQ(f.Description().toStdString(), e.Description().toStdString());
            }
            continue;
        }
        ++compared;
        const QStringList texts = pageTexts(expected);
        EXPECT_EQ(pageTexts(report::layout(design, *spilled)), texts);
        EXPECT_EQ(pageTexts(report::layoutPaged(design, spilled)), texts);
        EXPECT_EQ(bookCsv(design, *spilled), bookCsv(design, whole));
    }
    EXPECT_GE(compared, 30);
}

} // namespace
} // namespace palvo::test::books
