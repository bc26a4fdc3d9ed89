#pragma once

// What a modify window read of its record, kept to tell at save whether
// another desk (another instance of the program on the same file) changed or
// deleted it since: the rows of a few reads, the record's own row first,
// compared value by value inside the save's transaction. The stored values are
// the record's version, so no column is added and older files read the same.
// An identifier is never given twice (common/RecordIdentifiers.h): no row
// under the one read means the record was deleted, and nothing is written
// over another record or deleted in its place.

#include "platform/dao/Database.h"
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

    // The record's kind and number beside its identifier ("Select
    // TransactionType, VchNo From Voucher Where VoucherID = ?"): a row under
    // the identifier whose identity is not the one read is another record (a
    // restored older backup gives identifiers again), so the record read is
    // gone, never "changed".
    StoredRecord& identifiedBy(RecordRead identity);

    bool isSet() const { return !reads_.isEmpty(); }
    // Whether it is what was read of the record under `id` (the first
    // read's identifier).
    bool isOf(double id) const;
    const QString& noun() const { return noun_; }
    // The rows of the read at `index` as last taken: once `check` has passed
    // inside a transaction, the rows as stored then. None for a read not made.
    const QList<QVariantList>& rows(qsizetype index) const;
    // Takes the rows as they are stored now.
    void read(dao::Database& db);
    enum class State { Unchanged, Changed, Deleted };
    State state(dao::Database& db) const;
    // For the writers, inside their transaction: raises 3167 when the record
    // is gone (goneText its words), 3197 when any row differs from what was
    // read; nothing when nothing was read.
    void check(dao::Database& db) const;
    // The window deleted the record itself while it still shows it: a later
    // save is told so, not that another desk deleted it.
    void markDeletedHere() { deletedHere_ = true; }
    // The words of the record found gone: deleted by this window, in another
    // window of this program, or at another desk (DeletedText's rule, from
    // the file as it stood at the read).
    QString goneText(dao::Database& db) const;

private:
    QList<QList<QVariantList>> rowsNow(dao::Database& db) const;

    QString noun_;
    QList<RecordRead> reads_;
    QList<QList<QVariantList>> rows_;
    QList<RecordRead> identity_;          // none, or the identity read
    QList<QVariantList> identityRows_;
    // The file's contents when the rows were read, where that is known: while
    // the file still has them, the rows are as read without reading them again.
    dao::ChangeStamp readStamp_;
    // The file as the read began, committed or not: whether another desk
    // committed since.
    dao::ChangeStamp readAt_;
    bool deletedHere_ = false;
};

// A record a save refers to (a line's account, a giving's person): its
// table, key column and the column of the name a save copies from it.
struct Referred {
    const char* noun;    // "account": the message's word where no name was shown
    const char* table;   // "Account"
    const char* key;     // "AccountID"
    const char* name;    // "AccountName"
};
inline constexpr Referred kReferredAccount{"account", "Account", "AccountID", "AccountName"};
inline constexpr Referred kReferredGroup{"group", "AccountsGroup", "AccountsGroupID", "AccountsGroupName"};
inline constexpr Referred kReferredPerson{"person", "Person", "PersonID", "PersonName"};
inline constexpr Referred kReferredFamily{"family", "Family", "FamilyID", "FamilyName"};

// For a save, inside its transaction: the name stored now under `id`, which
// the save copies in place of the one its window showed (another desk may
// have renamed it). One deleted since the window chose it raises 3201,
// "<shown> was deleted at another desk; nothing was saved.": the save's
// transaction rolls back and the saves' callers below tell it.
QString StoredName(dao::Database& db, const Referred& r, double id, const QString& shown);
// The statement StoredName runs, for the saves that ready theirs on load.
QString StoredNameRead(const Referred& r);
// For a save, inside its transaction: what it depends on is no longer as its
// window read it (a book issued at another desk meanwhile). Raises 3201 with
// `words`, which the saves' callers below show as StoredName's, nothing stored.
[[noreturn]] void RefuseReferred(const QString& words);

// Runs a modify window's `save`, which writes in one transaction and calls
// `record.check` inside it; true when it saved. A record changed at another
// desk asks whether to keep this window's version (the save runs again over
// what is stored now) or to reload the stored one (`reload` runs, when given,
// and nothing is saved); one deleted at another desk or in another window
// (goneText), and a full disk, are told, nothing stored, as is a record it
// refers to deleted there (StoredName). Other errors reach the caller.
bool SaveAtDesk(dao::Database& db, StoredRecord& record, const std::function<void()>& save,
                const std::function<void()>& reload);

// A modify window's Delete of the record under `id`: `del` runs inside a
// transaction after `record.check`, when `record` is what was read of it. A
// record changed at another desk asks whether to delete it all the same
// (`del` runs over what is stored now) or to reload it (`reload` runs, when
// given, and nothing is deleted); one deleted at another desk or in another
// window is told so and nothing is deleted. True when it deleted; `record`
// is then emptied. Other errors reach the caller.
//
// `inUse`, when given, is the window's own refusal check ("has been used in
// ..."), asked before its question and asked again here inside the
// transaction: another desk may have used the record while the question was
// up. A text from it deletes nothing; `refuse` shows it once the transaction
// is let go, and the result is false.
bool DeleteAtDesk(dao::Database& db, StoredRecord& record, double id, const std::function<void()>& del,
                  const std::function<void()>& reload, const std::function<QString()>& inUse = {},
                  const std::function<void(const QString&)>& refuse = {});

// The same words and choice ahead of a save whose writing cannot be run
// again: true when it may go on (unchanged, or this window's version kept,
// what is stored now taken as what it replaces). The save still calls
// `record.check` inside its transaction.
bool CheckAtDesk(dao::Database& db, StoredRecord& record, const std::function<void()>& reload);

// The words of a record found gone since the window read it, when the file
// stood at `read`: "This design was deleted in another window since it was
// opened." where no other desk has committed to the file since (so another
// window of this program deleted it), else "... at another desk ...".
QString DeletedText(dao::Database& db, const QString& noun, const dao::ChangeStamp& read = {});

// For a write of one record by its key that no check of the record stands
// before: a write that met no row found the record gone, and raises 3167
// (DeletedText its words) as `check` does, so that its transaction is let go
// and nothing is told saved.
void RequireWritten(dao::Database& db, long rows, const QString& noun, const dao::ChangeStamp& read = {});

// A save that may find its record gone (3167): its words and "Nothing was
// saved." in a box, false; true when `save` finished. Other errors reach the
// caller.
bool SavedUnlessGone(const std::function<void()>& save);

// A record opened from a list that is no longer stored: told, as the list
// showed it, that it was deleted since.
void TellDeletedSinceListed(const QString& noun);
// Whether the record a list row names is still stored: `sql` reads its row
// by `id`. When it is not, that is told as above.
bool StoredSinceListed(dao::Database& db, const QString& sql, double id, const QString& noun);

// For the entry windows' saves: a full disk, and a record the save refers to
// deleted or changed at another desk (StoredName, RefuseReferred), are told
// in words, nothing stored;
// true when `save` finished. Other errors reach the caller.
bool SavedUnlessDiskFull(const std::function<void()>& save);

// The box of a save stopped by a full disk.
void TellDiskFull();

} // namespace palvo
