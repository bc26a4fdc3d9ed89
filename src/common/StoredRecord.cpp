#include "common/StoredRecord.h"

#include "common/QuerySupport.h"

#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/vb.h"

#include <QApplication>
#include <QCursor>

namespace palvo {

StoredRecord::StoredRecord(QString noun, QList<RecordRead> reads) : noun_(std::move(noun)), reads_(std::move(reads)) {}

QList<QList<QVariantList>> StoredRecord::rowsNow(dao::Database& db) const
{
    QList<QList<QVariantList>> out;
    for (const RecordRead& r : reads_)
        out << queries::allRows(db, r.sql, r.args);
    return out;
}

StoredRecord& StoredRecord::identifiedBy(RecordRead identity)
{
    identity_ = {std::move(identity)};
    identityRows_.clear();
    return *this;
}

bool StoredRecord::isOf(double id) const
{
    return isSet() && !reads_.front().args.isEmpty() && reads_.front().args.front().toDouble() == id;
}

const QList<QVariantList>& StoredRecord::rows(qsizetype index) const
{
    static const QList<QVariantList> none;
    return index >= 0 && index < rows_.size() ? rows_[index] : none;
}

void StoredRecord::read(dao::Database& db)
{
    if (!isSet())
        return;
    const dao::ChangeStamp before = db.changeStamp();
    readAt_ = before;
    rows_ = rowsNow(db);
    identityRows_.clear();
    for (const RecordRead& r : identity_)
        identityRows_ = queries::allRows(db, r.sql, r.args);
    // The rows stand for a stamp of the file only when they are committed
    // contents and nothing was committed or changed while they were read.
    const dao::ChangeStamp after = db.changeStamp();
    readStamp_ = !before.inTransaction && before.sameContents(after) ? after : dao::ChangeStamp();
}

namespace {

// Null and Empty apart, by type and value: a number stored as 4 reads back
// as 4 however often it is read.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() != b.typeId())
        return false;
    return a == b;
}

bool sameRows(const QList<QVariantList>& a, const QList<QVariantList>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (qsizetype c = 0; c < a[r].size(); ++c)
            if (!sameValue(a[r][c], b[r][c]))
                return false;
    }
    return true;
}

} // namespace

StoredRecord::State StoredRecord::state(dao::Database& db) const
{
    if (!isSet())
        return State::Unchanged;
    if (deletedHere_)
        return State::Deleted;
    // No desk, this one included, has changed anything in the file since the
    // read: the rows are as read (a save's check inside its transaction reads
    // one stamp instead of the record's rows).
    if (readStamp_.sameContents(db.changeStamp()))
        return State::Unchanged;
    const QList<QList<QVariantList>> now = rowsNow(db);
    if (now.isEmpty() || now.front().isEmpty())
        return State::Deleted;
    for (const RecordRead& r : identity_)
        if (!sameRows(queries::allRows(db, r.sql, r.args), identityRows_))
            return State::Deleted;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (i >= rows_.size() || !sameRows(now[i], rows_[i]))
            return State::Changed;
    return State::Unchanged;
}

void StoredRecord::check(dao::Database& db) const
{
    switch (state(db)) {
    case State::Deleted:
        throw vb::Error(dao::jet::RecordDeleted, goneText(db), QStringLiteral("DAO"));
    case State::Changed:
        throw vb::Error(dao::jet::DataChanged,
                        QStringLiteral("The ") + noun_ + QStringLiteral(" was changed at another desk since it was opened."),
                        QStringLiteral("DAO"));
    case State::Unchanged:
        break;
    }
}

namespace {

// The saves run under the entry windows' wait cursor; their boxes are shown
// with the normal one, and the wait cursor is put back after.
class NormalCursorForBox {
public:
    NormalCursorForBox()
    {
        while (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
            ++taken_;
        }
    }
    ~NormalCursorForBox()
    {
        for (int i = 0; i < taken_; ++i)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    NormalCursorForBox(const NormalCursorForBox&) = delete;
    NormalCursorForBox& operator=(const NormalCursorForBox&) = delete;

private:
    int taken_ = 0;
};

} // namespace

QString StoredNameRead(const Referred& r)
{
    return QStringLiteral("Select [%1] From [%2] Where [%3] = ?")
        .arg(QLatin1String(r.name), QLatin1String(r.table), QLatin1String(r.key));
}

void RefuseReferred(const QString& words)
{
    throw vb::Error(dao::jet::RelatedRecordRequired, words, QStringLiteral("DAO"));
}

QString StoredName(dao::Database& db, const Referred& r, double id, const QString& shown)
{
    auto rs = db.OpenRecordset(StoredNameRead(r), {id});
    if (rs->Eof()) {
        const QString what = shown.trimmed().isEmpty() ? QStringLiteral("The ") + QLatin1String(r.noun) : shown.trimmed();
        RefuseReferred(what + QStringLiteral(" was deleted at another desk; nothing was saved."));
    }
    const QVariant name = rs->Fields(0).Value();
    return vb::IsNullOrEmpty(name) ? QString() : vb::CStr(name);
}

namespace {

// A save stopped because a record it refers to is gone: its words, under the
// normal pointer.
void tellReferenceGone(const vb::Error& e)
{
    NormalCursorForBox cursor;
    forms::dialogs().MsgBox(e.Description(), vb::vbExclamation);
}

} // namespace

void TellDiskFull()
{
    NormalCursorForBox cursor;
    forms::dialogs().MsgBox(QStringLiteral("The disk is full: nothing was saved.\r"
                                           "Make room on the disk, then save again."),
                            vb::vbCritical);
}

bool SavedUnlessDiskFull(const std::function<void()>& save)
{
    try {
        save();
        return true;
    } catch (const vb::Error& e) {
        if (e.Number() == dao::jet::RelatedRecordRequired) {
            tellReferenceGone(e);
            return false;
        }
        if (e.Number() != dao::jet::DiskFull)
            throw;
    }
    TellDiskFull();
    return false;
}

QString StoredRecord::goneText(dao::Database& db) const
{
    if (deletedHere_)
        return QStringLiteral("This ") + noun_ + QStringLiteral(" was deleted here.");
    return DeletedText(db, noun_, readAt_);
}

QString DeletedText(dao::Database& db, const QString& noun, const dao::ChangeStamp& read)
{
    // Only another connection's commit moves the data version: with none
    // since the read, the record went through this program's own.
    bool here = false;
    if (read.connection != 0 && read.dataVersion != -1) {
        const dao::ChangeStamp now = db.changeStamp();
        here = now.connection == read.connection && now.dataVersion == read.dataVersion;
    }
    return QStringLiteral("This ") + noun +
           (here ? QStringLiteral(" was deleted in another window since it was opened.")
                 : QStringLiteral(" was deleted at another desk since it was opened."));
}

void RequireWritten(dao::Database& db, long rows, const QString& noun, const dao::ChangeStamp& read)
{
    if (rows == 0)
        throw vb::Error(dao::jet::RecordDeleted, DeletedText(db, noun, read), QStringLiteral("DAO"));
}

bool SavedUnlessGone(const std::function<void()>& save)
{
    QString words;
    try {
        save();
        return true;
    } catch (const vb::Error& e) {
        if (e.Number() != dao::jet::RecordDeleted)
            throw;
        words = e.Description();
    }
    NormalCursorForBox cursor;
    forms::dialogs().MsgBox(words + QStringLiteral("\rNothing was saved."), vb::vbExclamation);
    return false;
}

void TellDeletedSinceListed(const QString& noun)
{
    NormalCursorForBox cursor;
    forms::dialogs().MsgBox(QStringLiteral("This ") + noun +
                                QStringLiteral(" was deleted in another window or at another desk since it was listed."),
                            vb::vbExclamation);
}

bool StoredSinceListed(dao::Database& db, const QString& sql, double id, const QString& noun)
{
    if (!db.OpenRecordset(sql, {id})->Eof())
        return true;
    TellDeletedSinceListed(noun);
    return false;
}

bool CheckAtDesk(dao::Database& db, StoredRecord& record, const std::function<void()>& reload)
{
    return SaveAtDesk(db, record, [&] { record.check(db); }, reload);
}

namespace {

// The words of a write stopped by the check: a save's or a delete's.
struct DeskWords {
    QString nothingDone;   // "Nothing was saved."
    QString goOn;          // "Yes: keep yours, …"
    QString reload;        // "No: reload it …"
};

// Runs `write` until it goes through or the user stops: a change at another
// desk asks whether to go on over it, a deletion (here or there) and a full
// disk are told. True when `write` finished.
bool WriteAtDesk(dao::Database& db, StoredRecord& record, const std::function<void()>& write,
                 const std::function<void()>& reload, const DeskWords& words)
{
    for (;;) {
        long number = 0;
        try {
            write();
            return true;
        } catch (const vb::Error& e) {
            number = e.Number();
            if (number == dao::jet::RelatedRecordRequired) {
                tellReferenceGone(e);
                return false;
            }
            if (number != dao::jet::DataChanged && number != dao::jet::RecordDeleted && number != dao::jet::DiskFull)
                throw;
        }
        if (number == dao::jet::DiskFull) {
            TellDiskFull();
            return false;
        }
        if (number == dao::jet::RecordDeleted) {
            const QString gone = record.goneText(db);
            NormalCursorForBox cursor;
            forms::dialogs().MsgBox(gone + u'\r' + words.nothingDone, vb::vbExclamation);
            return false;
        }
        NormalCursorForBox cursor;
        const int answer = forms::dialogs().MsgBox(QStringLiteral("This ") + record.noun() +
                                                       QStringLiteral(" was changed at another desk since it was opened.\r\r") +
                                                       words.goOn + u'\r' + words.reload,
                                                   vb::vbYesNo | vb::vbExclamation);
        if (answer != vb::vbYes) {
            if (reload)
                reload();
            return false;
        }
        // Gone on with: what is stored now becomes what this window replaces;
        // a third desk's change in between is caught again.
        record.read(db);
    }
}

} // namespace

bool SaveAtDesk(dao::Database& db, StoredRecord& record, const std::function<void()>& save,
                const std::function<void()>& reload)
{
    static const DeskWords words{QStringLiteral("Nothing was saved."),
                                 QStringLiteral("Yes: keep yours, saved over the other desk's changes."),
                                 QStringLiteral("No: reload it as it is stored now; your changes are dropped.")};
    return WriteAtDesk(db, record, save, reload, words);
}

bool DeleteAtDesk(dao::Database& db, StoredRecord& record, double id, const std::function<void()>& del,
                  const std::function<void()>& reload, const std::function<QString()>& inUse,
                  const std::function<void(const QString&)>& refuse)
{
    // A record the window did not read (one it saved new and still shows)
    // has nothing to be checked against.
    if (!record.isOf(id))
        record = StoredRecord();
    static const DeskWords words{QStringLiteral("Nothing was deleted."),
                                 QStringLiteral("Yes: delete it all the same."),
                                 QStringLiteral("No: reload it as it is stored now; nothing is deleted.")};
    QString refusal;
    const bool deleted = WriteAtDesk(
        db, record,
        [&] {
            // The check and the delete in one transaction: no other desk's
            // write comes between them.
            refusal.clear();
            dao::Transaction tx(db);
            record.check(db);
            if (inUse) {
                refusal = inUse();
                if (!refusal.isEmpty())
                    return;   // rolled back
            }
            del();
            tx.Commit();
        },
        reload, words);
    if (deleted && !refusal.isEmpty()) {
        if (refuse)
            refuse(refusal);
        return false;
    }
    if (deleted)
        record = StoredRecord();
    return deleted;
}

} // namespace palvo
