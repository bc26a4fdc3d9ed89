#pragma once

#include "platform/report/DataSet.h"
#include "platform/report/Design.h"
#include "platform/report/Document.h"

namespace palvo::report {

// Lays the design out over the rows, in the rows' order: a group starts
// wherever its column (or key) changes from one row to the next. A column the
// design names that the rows do not have raises error 3265 before anything is
// laid out. A band taller than what a fresh page has room for is cut at the
// page's foot and goes on on the next page, its wrapped text between lines.
Document layout(const Design& design, const DataSet& data);

} // namespace palvo::report
