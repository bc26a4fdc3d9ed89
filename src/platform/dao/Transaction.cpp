#include "platform/dao/Transaction.h"

namespace palvo::dao {

Transaction::Transaction(Database& db) : db_(db) { db_.BeginTrans(); }

Transaction::~Transaction()
{
    if (!open_)
        return;
    try {
        db_.Rollback();
    } catch (...) {
        // A destructor may not throw; the connection rolls back when it closes.
    }
}

void Transaction::Commit()
{
    if (!open_)
        return;
    db_.CommitTrans();
    open_ = false;
}

void Transaction::Rollback()
{
    if (!open_)
        return;
    open_ = false;
    db_.Rollback();
}

} // namespace palvo::dao
