#pragma once

// What a modify window read of its record, kept to tell at save whether
// another desk (another instance of the program on the same file) changed or
// deleted it since: the rows of a few reads, the record's own row first,
// compared value by value inside the save's transaction. The stored values are
// the record's version, so no column is added and older files read the same.

#include "platform/dao/Types.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace palvo {

namespace dao {
class Database;
}

struct RecordRead {
    QString sql;   // "Select VchNo, [Date] From Voucher Where VoucherID = ?"
    dao::Params args;
};

class StoredRecord {
public:
    StoredRecord() = default;
    // `noun` names the record in the messages ("voucher"); the first read
    // gives the record's own row, the others its further rows.
    StoredRecord(QString noun, QList<RecordRead> reads);

    bool isSet() const { return !reads_.isEmpty(); }
    const QString& noun() const { return noun_; }
    // Takes the rows as they are stored now.
    void read(dao::Database& db);
    enum class State { Unchanged, Changed, Deleted };
    State state(dao::Database& db) const;
    // For the writers, inside their transaction: raises 3167 when the record
    // is gone, 3197 when any row differs from what was read; nothing when
    // nothing was read.
    void check(dao::Database& db) const;

private:
    QList<QList<QVariantList>> rowsNow(dao::Database& db) const;

    QString noun_;
    QList<RecordRead> reads_;
    QList<QList<QVariantList>> rows_;
};

// Runs a modify window's `save`, which writes in one transaction and calls
// `record.check` inside it; true when it saved. A record changed at another
// desk asks whether to keep this window's version (the save runs again over
// what is stored now) or to reload the stored one (`reload` runs, when given,
// and nothing is saved); one deleted at another desk, and a full disk, are
// told, nothing stored. Other errors reach the caller.
bool SaveAtDesk(dao::Database& db, StoredRecord& record, const std::function<void()>& save,
                const std::function<void()>& reload);

// The same words and choice ahead of a save whose writing cannot be run
// again: true when it may go on (unchanged, or this window's version kept,
// what is stored now taken as what it replaces). The save still calls
// `record.check` inside its transaction.
bool CheckAtDesk(dao::Database& db, StoredRecord& record, const std::function<void()>& reload);

// For the entry windows' saves: a full disk is told in words, nothing stored;
// true when `save` finished. Other errors reach the caller.
bool SavedUnlessDiskFull(const std::function<void()>& save);

// The box of a save stopped by a full disk.
void TellDiskFull();

} // namespace palvo
