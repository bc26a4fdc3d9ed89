#pragma once

#include <QString>

namespace palvo {

// What RemoveNulls did: the Null fields it filled and those whose column
// would not take the default (they stay Null).
struct RemoveNullsResult {
    long filled = 0;
    long refused = 0;
    bool tableFound = false;
};

// Fills the Null fields of one table of OrganisationDatabase, every field but
// the first: dates with the zero date, numbers (Double, Long, Byte) with 0,
// text and every other type with "". Fields that refuse their default stay
// Null and the work goes on; nothing is shown. The table must be one of the
// database's own (else nothing happens). All of it is one transaction.
RemoveNullsResult RemoveNulls(const QString& table);

} // namespace palvo
