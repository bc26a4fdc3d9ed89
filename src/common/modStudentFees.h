#pragma once

// A student's outstanding fees, read from the organisation database as the
// calling window left it: the fees receipts and the session roll-over
// both count on it.

#include <QVariant>

namespace palvo {

namespace dao {
class Database;
}

// The same read on `db`, a failure raised: for a save, inside its
// transaction.
double StudentFeesBalance(dao::Database& db, double AccountID);

// ON1 of the student's account (Null skipped), plus BalAmt less OldBalance
// of every voucher whose party the student is, save those whose OT1 is
// exactly "Misc"; an empty (Null) BalAmt or OldBalance counts 0. A failure
// shows "Error No. : " with the number and description and gives Empty,
// which callers take as 0. The identifier is taken whole, whatever its size.
QVariant GetStudentFeesBalance(double AccountID);

} // namespace palvo
