#include "common/StampedReads.h"

namespace palvo {

QVariant StampedReads::value(dao::Database& db, const QString& key, const std::function<QVariant()>& read)
{
    const dao::ChangeStamp now = db.changeStamp();
    if (holds(now)) {
        if (const auto found = kept_.constFind(key); found != kept_.constEnd())
            return *found;
    } else {
        clear();
    }
    // Kept under the stamp taken before the read: a commit elsewhere during
    // it moves the file past that stamp, and the next call reads again.
    QVariant v = read();
    if (!now.inTransaction) {
        stamp_ = now;
        kept_.insert(key, v);
    }
    return v;
}

void StampedReads::carry(const dao::ChangeStamp& before, const dao::ChangeStamp& after)
{
    // Another desk's commit moves the data version; this desk's own rows
    // move only the count of changes. Before the write nothing of this
    // desk's changed the file since the reads; after it, nothing of another's.
    const bool unchangedBefore = stamp_.connection != 0 && !before.inTransaction && before.connection == stamp_.connection &&
                                 before.generation == stamp_.generation && before.changes == stamp_.changes &&
                                 (before.dataVersion == -1 || before.dataVersion == stamp_.dataVersion);
    if (unchangedBefore && !after.inTransaction && after.connection == stamp_.connection &&
        after.generation == stamp_.generation && after.dataVersion != -1 && after.dataVersion == stamp_.dataVersion)
        stamp_ = after;
    else
        clear();
}

void StampedReads::clear()
{
    stamp_ = {};
    kept_.clear();
}

} // namespace palvo
