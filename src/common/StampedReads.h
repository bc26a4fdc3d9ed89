#pragma once

// Reads a window makes again and again (a right, a family's address), kept
// while the file holds what it held when they were made: any row changed at
// this desk or a commit at another, a schema change or another opening reads
// them again, and nothing read inside a transaction is kept (it may be
// rolled back).

#include "platform/dao/Database.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

namespace palvo {

class StampedReads {
public:
    // The value kept under `key` while the file is unchanged, else what
    // `read` gives (kept when read outside a transaction). A read that
    // raises keeps nothing.
    QVariant value(dao::Database& db, const QString& key, const std::function<QVariant()>& read);
    // For a writer whose rows between the two stamps (taken before and after
    // it wrote, outside its transaction) touch none of the kept reads: they
    // stand for `after` when nothing else changed the file meanwhile.
    // `before` may be a known stamp (no data version): `after`'s, read as the
    // commit ended, tells whether another desk committed since the reads.
    void carry(const dao::ChangeStamp& before, const dao::ChangeStamp& after);
    void clear();

private:
    bool holds(const dao::ChangeStamp& now) const { return !now.inTransaction && stamp_.sameContents(now); }

    dao::ChangeStamp stamp_;   // connection 0: none kept
    QHash<QString, QVariant> kept_;
};

} // namespace palvo
