#pragma once

// Reads held open outside a transaction. On a file without a write-ahead log
// such a read keeps every other desk from committing a save to it, for as
// long as it is held: a recordset stepped part way while a box waits for the
// user, for one.

#include <QStringList>

namespace palvo::dao {

// Each open recordset part way through such a file reads the rest of its
// rows now and lets the file go; it moves on from where it stood, over the
// same rows. One in an edit, or inside a transaction, is left as it is.
void ReleaseHeldReads();

// The statements still holding a read of a file outside a transaction.
QStringList HeldReads();

// The files on which a transaction of this process keeps other desks'
// writers out: a box shown meanwhile keeps their saves waiting on it.
QStringList HeldTransactions();

} // namespace palvo::dao
