#pragma once

#include "platform/dao/Database.h"

#include <functional>

namespace palvo::dao {

// Begins a transaction and rolls it back unless committed: a failure half
// way through a record's rows leaves none of them written.
class Transaction {
public:
    explicit Transaction(Database& db);
    // A transaction of staging rows that nothing needs after a power cut:
    // its commit waits for no disk where the file keeps a write-ahead log.
    enum Kind { Scratch };
    Transaction(Database& db, Kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    void Rollback();
    // `writes`, then the commit; a failure of either is rolled back before
    // it goes on to the caller, so that no box telling of it holds the file.
    void CommitAfter(const std::function<void()>& writes);

private:
    Database& db_;
    bool open_ = true;
    bool scratch_ = false;
};

} // namespace palvo::dao
