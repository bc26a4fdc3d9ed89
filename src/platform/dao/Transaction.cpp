/*
 * Ties a database transaction to an object's life: construction begins it, and a Commit that
 * succeeds, a Rollback or the destructor ends it, with open_ turning later calls into no-ops.
 */
#include "platform/dao/Transaction.h"

namespace palvo::dao {

Transaction::Transaction(Database& db) : db_(db) { db_.BeginTrans(); }

Transaction::Transaction(Database& db, Kind) : db_(db), scratch_(true)
{
    db_.SetScratchCommits(true);
    try {
        db_.BeginTrans();
    } catch (...) {
        // No destructor runs for a constructor that throws, so the flag is put back here.
        db_.SetScratchCommits(false);
        throw;
    }
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    try {
        db_.Rollback();
        if (scratch_)
            db_.SetScratchCommits(false);
    } catch (...) {
        // A destructor may not throw; the connection rolls back when it closes.
    }
}

void Transaction::Commit()
{
    if (!open_)
        return;
    db_.CommitTrans();
    // Cleared only once CommitTrans has returned, so a failed commit can still be rolled back.
    open_ = false;
    if (scratch_)
        db_.SetScratchCommits(false);
}

void Transaction::CommitAfter(const std::function<void()>& writes)
{
    try {
        writes();
        Commit();
    } catch (...) {
        try {
            Rollback();
        } catch (...) {
            // The first failure is the one to tell.
        }
        throw;
    }
}

void Transaction::Rollback()
{
    if (!open_)
        return;
    open_ = false;
    db_.Rollback();
    if (scratch_)
        db_.SetScratchCommits(false);
}

} // namespace palvo::dao
