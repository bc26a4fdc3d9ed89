#pragma once

// A design that shows any staging table as a table of columns, for the
// reports whose own design is not drawn yet.

#include "platform/report/DataSet.h"
#include "platform/report/Design.h"

namespace palvo::report {

struct TabularOptions {
    QString name;             // the design's name
    QString title;            // the heading when the rows carry none of their own
    QStringList columns;      // shown in this order; empty: every column that holds a value
    // Take the heading from the staging columns every report window fills:
    // the organisation's letterhead (Design.h; with fewer of its columns, c1
    // the name and c2..c4 the address), T16 the title and T17 the period; the
    // company columns (c1..c40) and T16..T18 then stay out of the table.
    bool stagingHeader = true;
    QPageSize::PageSizeId size = QPageSize::A4;
};

// Columns are as wide as their contents (a long text wraps), numbers right
// aligned with two decimals unless every value is whole, dates dd-mm-yyyy.
// A table too wide for the page turns it to landscape.
Design tabularDesign(const DataSet& data, const TabularOptions& options = {});

} // namespace palvo::report
