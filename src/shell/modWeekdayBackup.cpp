#include "shell/modWeekdayBackup.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "organisation/DatabaseCheck.h"
#include "organisation/clsHuffman.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/KillSteps.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sqlite3.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace palvo {

namespace {

void createMissingFolder(const QString& path)
{
    if (!sys::FolderExists(path))
        sys::CreateFolder(path);
}

QString unsettledText(const QString& folderName)
{
    return QStringLiteral("The database of %1 is in the middle of a save at another desk, so today's backup has not been "
                          "made. The earlier backups are kept; the next login makes it.")
        .arg(folderName);
}

bool isOwnBackupName(const QString& name)
{
    return name.startsWith(QLatin1String("Bkp_"))
        && (name.endsWith(QLatin1String(".bk")) || name.endsWith(QLatin1String(".bk.tmp")));
}

QString damagedText(const QString& folderName)
{
    return QStringLiteral("The database of %1 is damaged, so today's backup has not been made. The earlier backups are kept.")
        .arg(folderName);
}

void showError(const vb::Error& e)
{
    forms::dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(e.Number()) + QLatin1Char('\r') + e.Description(),
                            vb::vbOKOnly);
}

// Holds the database from now until the handle is let go: a transaction
// that has claimed the right to write (the engine's reserved lock) and
// writes nothing. Every other connection's write waits for it, while their
// reads, and the check beside the packing, go on. Nothing of the file runs;
// only the engine's catalogue is read.
int holdWrites(const QString& path, sqlite3*& db)
{
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        // As long as a save of another desk may take to be written.
        sqlite3_busy_timeout(db, 5000);
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE; SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        rc &= 0xFF;
        sqlite3_close(db);
        db = nullptr;
    }
    return rc;
}

} // namespace

QString CleanBackupName(const QString& name)
{
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u'\'' || c == u',' || c == u'.')
            continue;
        if (c.category() == QChar::Other_Control)
            continue;
        cleaned.append(c);
    }
    return cleaned;
}

QString WeekdayBackupSlot(const QString& organisationName, const QString& organisationFolder)
{
    const QString name = CleanBackupName(organisationName).trimmed();
    const QString folder = CleanBackupName(organisationFolder).trimmed();
    const int limit = sys::MaxFileNameBytes();
    if (name.isEmpty() || folder.isEmpty())   // a name made only of removed characters
        return sys::FitFileName(name.isEmpty() ? folder : name, limit).trimmed();
    // A name from before names were held to the disk's limit is cut to fit,
    // so that its backup is still made.
    const QString tail = QStringLiteral(" (") + folder + u')';
    const int room = limit - sys::FileNameBytes(tail);
    if (room <= 0)
        return sys::FitFileName(name + tail, limit).trimmed();
    return sys::FitFileName(name, room).trimmed() + tail;
}

QString WeekdayBackupFile(const QString& folderName, const QDate& day)
{
    // Weekday names in English whatever the locale, so that the folders stay
    // the same when the locale changes.
    const QLocale c = QLocale::c();
    return sys::ProgramFolder() + QStringLiteral("/Backup/") + folderName + u'/' + c.toString(day, QStringLiteral("ddd"))
        + QStringLiteral("/Bkp_") + c.toString(day, QStringLiteral("dd-MM")) + QStringLiteral(".bk");
}

namespace {

// Only the day's backup stays in its weekday's folder.
void removeOlderBackups(const QString& weekdayFolder, const QString& fileName)
{
    bool removed = false;
    for (const QString& name : sys::FilesIn(weekdayFolder))
        if (name != fileName && isOwnBackupName(name)) {
            sys::killStep("weekday backup: older one removed");
            sys::DeleteFile(weekdayFolder + u'/' + name);
            removed = true;
        }
    if (removed)
        sys::SyncFolder(weekdayFolder);
}

} // namespace

struct WeekdayBackup::Work {
    QString folderName;
    QString file;            // the day's backup
    QString weekdayFolder;
    QString source;          // the organisation database
    QString partial;         // the backup while it is written
    bool exists = false;     // the source
    // Held from Launch to the end of the thread's work: no write reaches
    // the file meanwhile.
    sqlite3* held = nullptr;
    std::thread thread;
    std::atomic<int> percent{0};
    std::atomic<bool> checking{false};
    QMetaObject::Connection progress;

    // What the thread found.
    bool written = false;     // the container unpacks to the database
    bool damaged = false;
    bool unsettled = false;   // another desk died in the middle of a save meanwhile
    std::optional<vb::Error> packFailure;   // the codec's own, for its box
    std::optional<vb::Error> fileFailure;   // a file that could not be read or written

    ~Work()
    {
        if (thread.joinable())
            thread.join();
        letGo();
    }

    void letGo()
    {
        if (!held)
            return;
        sqlite3_exec(held, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(held);
        held = nullptr;
    }

    // Runs on the thread.
    void run(clsHuffman& codec)
    {
        // The database is checked while it is packed: both read the same
        // pages, and a damaged one must not push out last week's backup. One
        // too large for a backup is not read at all: the codec says so.
        std::future<DatabaseCondition> sourceCheck;
        try {
            if (exists && QFileInfo(source).size() <= clsHuffman::MaxFileSize)
                sourceCheck = std::async(std::launch::async, [path = source] {
                    return CheckDatabaseFile(path, false, false, CheckDepth::Structure);
                });
            try {
                // The disk takes the new file while it is checked; it is waited
                // for before the file takes its name and the older ones go.
                codec.PackFile(source, partial, false);
            } catch (const vb::Error& e) {
                packFailure = e;
            }
            if (!packFailure && QFileInfo::exists(partial)) {
                checking = true;
                percent = 0;
                written = codec.MatchesFile(partial, source);
                if (written && sourceCheck.valid()) {
                    const DatabaseCondition condition = sourceCheck.get();
                    damaged = condition == DatabaseCondition::Damaged;
                    // Held by another desk past the wait: not checked.
                    unsettled = condition == DatabaseCondition::Unsettled || condition == DatabaseCondition::Busy;
                }
                if (written && !damaged && !unsettled)
                    clsHuffman::SyncToDisk(partial);
            }
        } catch (const vb::Error& e) {
            fileFailure = e;
        } catch (const std::bad_alloc&) {
            fileFailure = vb::Error(7, vb::ErrorText(7));
        } catch (const std::exception& e) {
            fileFailure = vb::Error(51, QString::fromLocal8Bit(e.what()));
        }
        if (sourceCheck.valid())
            sourceCheck.wait();
        letGo();
    }
};

namespace {

// Holds the source of `w`; false, its box shown, when it cannot be held.
bool hold(WeekdayBackup::Work& w)
{
    const int held = holdWrites(w.source, w.held);
    if (held == SQLITE_OK)
        return true;
    forms::dialogs().MsgBox(held == SQLITE_BUSY || held == SQLITE_LOCKED ? unsettledText(w.folderName) : damagedText(w.folderName),
                            vb::vbExclamation, QStringLiteral("Today's Backup"));
    return false;
}

} // namespace

WeekdayBackup::WeekdayBackup(clsHuffman& codec, QObject* parent) : QObject(parent), codec_(codec) {}

WeekdayBackup::~WeekdayBackup() { Finish(); }

bool WeekdayBackup::Prepare()
{
    Session& s = session();
    if (s.SelectedOrganisationName.isEmpty())
        return false;
    auto w = std::make_unique<Work>();
    try {
        s.SelectedOrganisationName = CleanBackupName(s.SelectedOrganisationName);
        w->folderName = WeekdayBackupSlot(s.SelectedOrganisationName, QFileInfo(connections().OrganisationFolder).fileName());
        if (w->folderName.isEmpty())
            return false;

        w->file = WeekdayBackupFile(w->folderName, vb::Today());
        const QFileInfo target(w->file);
        w->weekdayFolder = target.absolutePath();
        const QString root = sys::ProgramFolder() + QStringLiteral("/Backup");
        createMissingFolder(root);
        createMissingFolder(root + u'/' + w->folderName);
        createMissingFolder(w->weekdayFolder);
        if (sys::FileExists(w->file)) {
            // The day's backup is made; older ones a stopped login left go now.
            removeOlderBackups(w->weekdayFolder, target.fileName());
            return false;
        }

        w->source = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
        w->partial = w->file + QStringLiteral(".tmp");
        if (QFile::exists(w->partial))
            sys::DeleteFile(w->partial);
        // What a crash left half saved is rolled back first, so that the
        // backup holds what the next open of the database shows.
        w->exists = sys::FileExists(w->source);
        const Settled settled = w->exists ? SettleDatabaseFile(w->source) : Settled::Yes;
        if (settled == Settled::Busy) {
            forms::dialogs().MsgBox(unsettledText(w->folderName), vb::vbExclamation, QStringLiteral("Today's Backup"));
            return false;
        }
        if (settled == Settled::Damaged) {
            forms::dialogs().MsgBox(damagedText(w->folderName), vb::vbExclamation, QStringLiteral("Today's Backup"));
            return false;
        }
        // Said here, in the load's order, when the engine cannot hold it at
        // all; it is held from the launch on.
        if (w->exists && !hold(*w))
            return false;
        w->letGo();
    } catch (const vb::Error& e) {
        showError(e);
        return false;
    }
    work_ = std::move(w);
    return true;
}

bool WeekdayBackup::Launch()
{
    if (!work_ || launched_)
        return false;
    Work* w = work_.get();
    if (w->exists && !hold(*w))
        return false;
    launched_ = true;
    w->progress = connect(&codec_, &clsHuffman::Progress, this, [w](int p) { w->percent = p; }, Qt::DirectConnection);
    w->thread = std::thread([this, w] {
        w->run(codec_);
        QMetaObject::invokeMethod(this, [this] { threadOver(); }, Qt::QueuedConnection);
    });
    return true;
}

QString WeekdayBackup::StepText() const
{
    if (!work_)
        return QString();
    return work_->checking ? QStringLiteral("Checking today's backup ...")
                           : QStringLiteral("Making today's backup of %1 ...").arg(work_->folderName);
}

int WeekdayBackup::Percent() const { return work_ ? work_->percent.load() : 0; }

void WeekdayBackup::threadOver()
{
    over_ = true;
    emit Done();
}

void WeekdayBackup::Finish()
{
    if (!launched_ || finished_)
        return;
    if (!over_) {
        QEventLoop loop;
        connect(this, &WeekdayBackup::Done, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (finished_)
        return;   // finished by a handler of Done meanwhile
    finished_ = true;
    Work& w = *work_;
    w.thread.join();
    disconnect(w.progress);
    auto dropPartial = [&] {
        if (QFile::exists(w.partial))
            QFile::remove(w.partial);
    };
    try {
        if (w.packFailure) {
            dropPartial();
            clsHuffman::ReportPackFailure(*w.packFailure);
            return;
        }
        if (w.fileFailure) {
            dropPartial();   // a file could not be read or written; the box below says which
            throw *w.fileFailure;
        }
        if (!w.written || w.damaged || w.unsettled) {
            dropPartial();
            if (w.unsettled) {
                forms::dialogs().MsgBox(unsettledText(w.folderName), vb::vbExclamation, QStringLiteral("Today's Backup"));
                return;
            }
            if (w.damaged) {
                forms::dialogs().MsgBox(damagedText(w.folderName), vb::vbExclamation, QStringLiteral("Today's Backup"));
                return;
            }
            vb::Raise(vb::err::PathFileAccessError,
                      QStringLiteral("The backup file could not be written completely. The earlier backups are kept."));
        }
        sys::ReplaceFile(w.partial, w.file);
        removeOlderBackups(w.weekdayFolder, QFileInfo(w.file).fileName());
        sys::SyncFolder(w.weekdayFolder);
    } catch (const vb::Error& e) {
        showError(e);
    }
}

void MakeWeekdayBackup(clsHuffman& codec)
{
    WeekdayBackup backup(codec);
    if (backup.Prepare() && backup.Launch())
        backup.Finish();
}

} // namespace palvo
