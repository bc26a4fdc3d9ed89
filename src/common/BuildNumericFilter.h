#pragma once

// An amount filter typed by the user (">500", "100-200", "500,1000", "500")
// as one more condition of a list's where clause.

#include <QString>

namespace palvo {

// " AND <column> ..." ending in two blanks, or "" for an empty filter. Only
// the column name, the comparison operators, brackets and numbers written by
// the program reach the text, so typed text cannot change the statement. The
// column must be a plain name (error 5 otherwise); a number beyond the
// double range in the filter raises 6.
QString BuildNumericFilter(const QString& column, const QString& filter);

} // namespace palvo
