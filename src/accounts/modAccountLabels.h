#pragma once

// Address labels of the accounts a list names: the account list and the
// money books share this one operation.

namespace palvo {

namespace controls {
class ZeroDave;
}

// Stages in the company list's Printing one row per account whose identifier
// stands in column 0 of a row of `list` (blank rows and identifiers of no
// account give none), in one transaction, then shows Labels.rpt over it. An
// empty list reopens the company list and does nothing else. Errors raise.
void PrintAccountLabels(const controls::ZeroDave& list);

} // namespace palvo
