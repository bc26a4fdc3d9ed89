#pragma once

// An organisation mapped to its earlier year's database (Company.ON1 = 1,
// Company.OM1 that database's folder), and the photo shown beside an account.

#include <QDateTime>
#include <QVariant>

namespace palvo::dao {
class Database;
class Recordset;
}

class QLabel;

namespace palvo {

// The previous year's folder as the Company row the recordset stands on
// stores it (OM1, when ON1 is 1), unchecked; "" when it links none.
QString LinkedPreviousYear(dao::Recordset& company);

// Reopens the organisation database and tells whether the mapping is usable:
// a Company row with ON1 = 1, OM1 a folder that exists and holds
// Dazozorovi12.mdb. Traps nothing: errors reach the caller.
bool IsMappedOrganisation();
// The account's balance brought forward to the day (postings strictly before
// it), counted in the mapped database when the mapping is usable, else in the
// organisation's own; an account the mapped database does not hold stands at
// 0 there. Empty after an error shown in the error box.
QVariant GetMappedBalanceBefore(double AccountID, const QDateTime& Date);
// Shows the photo whose path is the account's OM1 in `target`, or the
// picture of `defaultImage` when the account has no photo or its file does
// not load. Account 0, or one without a row, leaves `target` as it is.
// Never shows a box.
void LoadAccountPhoto(double AccountID, QLabel* target, const QLabel* defaultImage);
// Translates and prepares LoadAccountPhoto's read, running nothing.
void ReadyAccountPhoto(dao::Database& db);

} // namespace palvo
