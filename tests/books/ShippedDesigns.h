#pragma once

// The report designs the program ships, for tests that lay out every one.

#include "platform/report/Design.h"
#include "platform/report/DesignFile.h"
#include "platform/report/Layout.h"

#include <QDirIterator>
#include <QStringList>

#include <utility>
#include <vector>

namespace palvo::test {

// Every shipped design, loaded, with its file's path.
inline std::vector<std::pair<QString, report::Design>> shippedDesigns()
{
    std::vector<std::pair<QString, report::Design>> out;
    QDirIterator it(QStringLiteral(PALVO_SOURCE_DIR "/src"), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/designs/")))
            out.emplace_back(path, report::loadDesignFile(path));
    }
    return out;
}

// The staging columns a design reads; a design with a per-row handler may
// read any, so it gets the usual staging columns and every column its items name.
inline QStringList stagingColumns(const report::Design& design)
{
    QStringList columns = report::columnsRead(design).value_or(QStringList());
    if (!columns.isEmpty())
        return columns;
    for (int i = 1; i <= 40; ++i)
        columns << QStringLiteral("T%1").arg(i) << QStringLiteral("N%1").arg(i);
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("M%1").arg(i) << QStringLiteral("c%1").arg(i);
    for (const report::Band* band : {&design.reportHeader, &design.pageHeader, &design.detail, &design.pageFooter, &design.reportFooter})
        for (const report::Item& item : band->items)
            if (!item.column.isEmpty() && !columns.contains(item.column, Qt::CaseInsensitive))
                columns << item.column;
    return columns;
}

} // namespace palvo::test
