#pragma once

#include "platform/report/DataSet.h"
#include "platform/report/Design.h"
#include "platform/report/Document.h"

#include <functional>
#include <memory>

namespace palvo::report {

// Lays the design out over the rows, in the rows' order: a group starts
// wherever its column (or key) changes from one row to the next. A column the
// design names that the rows do not have raises error 3265 before anything is
// laid out. A band taller than what a fresh page has room for is cut at the
// page's foot and goes on on the next page, its wrapped text between lines.
Document layout(const Design& design, const DataSet& data);

// The same pages, none of them held: each is laid out again as it is asked
// for (Document::page), from the nearest of a few points the first pass
// kept, so that memory does not grow with the page count. The first pass
// runs here: its errors reach the caller, and `progress` (when given) hears
// the pages laid out so far a few times a second.
Document layoutPaged(const Design& design, std::shared_ptr<const DataSet> data,
                     const std::function<void(int pages)>& progress = {});

} // namespace palvo::report
