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
    // move only the count of changes.
    if (holds(before) && !after.inTransaction && after.connection == before.connection &&
        after.generation == before.generation && after.dataVersion == before.dataVersion)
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
