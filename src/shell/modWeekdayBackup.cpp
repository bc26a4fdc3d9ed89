#include "shell/modWeekdayBackup.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "organisation/DatabaseCheck.h"
#include "organisation/clsHuffman.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/WaitCursor.h"
#include "platform/sys/KillSteps.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

#include <chrono>
#include <future>
#include <memory>

namespace palvo {

namespace {

// A small window over the main window that says today's backup is being
// made and how far it is, with the hourglass. The codec's progress lets the
// program paint and answer the desktop; typing and clicks wait until the
// backup is done, so nothing else starts in the middle of it.
class BackupProgress {
public:
    BackupProgress(clsHuffman& codec, const QString& name)
    {
        window_ = std::make_unique<QWidget>(forms::MdiHost::current(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        window_->setObjectName(QStringLiteral("WeekdayBackupProgress"));
        window_->setWindowTitle(QStringLiteral("Today's Backup"));
        label_ = new QLabel(QStringLiteral("Making today's backup of %1 ...").arg(name));
        label_->setObjectName(QStringLiteral("lblBackupProgress"));
        bar_ = new QProgressBar;
        bar_->setObjectName(QStringLiteral("barBackupProgress"));
        bar_->setRange(0, 100);
        auto* layout = new QVBoxLayout(window_.get());
        layout->addWidget(label_);
        layout->addWidget(bar_);
        window_->resize(380, window_->sizeHint().height());
        QObject::connect(&codec, &clsHuffman::Progress, window_.get(), [this](int p) {
            bar_->setValue(p);
            // Only the bar moves between two steps: painting the whole
            // window a hundred times a pass costs the login a good part of
            // the backup's time.
            letEventsRun();
            bar_->repaint();
        });
        window_->show();
        // The desktop shows the window some moments after it is asked to;
        // until then nothing drawn reaches the screen.
        QElapsedTimer waited;
        waited.start();
        while (!isExposed() && waited.elapsed() < 500)
            letEventsRun();
        drawNow();
    }

    void checking()
    {
        label_->setText(QStringLiteral("Checking today's backup ..."));
        bar_->setValue(0);
        drawNow();
    }

    // While the backup waits for something other than the codec.
    void wait() { letEventsRun(); }

private:
    static void letEventsRun() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    bool isExposed() const { return window_->windowHandle() && window_->windowHandle()->isExposed(); }
    // The work runs on this thread between two steps: the window's text and
    // bar are painted and put on the screen here and now, not left to an
    // update the busy thread would reach only later.
    void drawNow()
    {
        letEventsRun();
        window_->repaint();
    }

    forms::WaitCursor hourglass_;
    std::unique_ptr<QWidget> window_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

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

void MakeWeekdayBackup(clsHuffman& codec)
{
    Session& s = session();
    if (s.SelectedOrganisationName.isEmpty())
        return;
    try {
        s.SelectedOrganisationName = CleanBackupName(s.SelectedOrganisationName);
        const QString folderName =
            WeekdayBackupSlot(s.SelectedOrganisationName, QFileInfo(connections().OrganisationFolder).fileName());
        if (folderName.isEmpty())
            return;

        const QDate today = vb::Today();
        const QString file = WeekdayBackupFile(folderName, today);
        const QFileInfo target(file);
        const QString weekdayFolder = target.absolutePath();
        const QString root = sys::ProgramFolder() + QStringLiteral("/Backup");
        createMissingFolder(root);
        createMissingFolder(root + u'/' + folderName);
        createMissingFolder(weekdayFolder);
        if (sys::FileExists(file)) {
            // The day's backup is made; older ones a stopped login left go now.
            removeOlderBackups(weekdayFolder, target.fileName());
            return;
        }

        const QString source = connections().OrganisationFolder + QStringLiteral("/Dazozorovi12.mdb");
        const QString partial = file + QStringLiteral(".tmp");
        if (QFile::exists(partial))
            sys::DeleteFile(partial);
        // What a crash left half saved is rolled back first, so that the
        // backup holds what the next open of the database shows.
        const bool exists = sys::FileExists(source);
        const Settled settled = exists ? SettleDatabaseFile(source) : Settled::Yes;
        if (settled == Settled::Busy) {
            forms::dialogs().MsgBox(unsettledText(folderName), vb::vbExclamation, QStringLiteral("Today's Backup"));
            return;
        }
        const quint64 boxesBefore = forms::boxesShown();
        bool written = false;
        bool damaged = settled == Settled::Damaged;
        bool unsettled = false;
        if (!damaged) {
            BackupProgress progress(codec, folderName);
            // The database is checked while it is packed: both read the same
            // pages, and a damaged one must not push out last week's backup.
            // One too large for a backup is not read at all: the codec says so.
            std::future<DatabaseCondition> sourceCheck;
            if (exists && QFileInfo(source).size() <= clsHuffman::MaxFileSize)
                sourceCheck = std::async(std::launch::async, [source] { return CheckDatabaseFile(source, false, false, CheckDepth::Structure); });
            struct Joined {
                std::future<DatabaseCondition>& check;
                ~Joined()
                {
                    if (check.valid())
                        check.wait();
                }
            } joined{sourceCheck};
            // The disk takes the new file while it is checked; it is waited
            // for before the file takes its name and the older ones go.
            codec.EncodeFile(source, partial, false);
            if (forms::boxesShown() == boxesBefore && sys::FileExists(partial)) {
                progress.checking();
                try {
                    written = codec.MatchesFile(partial, source);
                    if (written && sourceCheck.valid()) {
                        while (sourceCheck.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
                            progress.wait();
                        const DatabaseCondition condition = sourceCheck.get();
                        damaged = condition == DatabaseCondition::Damaged;
                        // Another desk died in the middle of a save while it was packed,
                        // or held it past the wait: not checked.
                        unsettled = condition == DatabaseCondition::Unsettled || condition == DatabaseCondition::Busy;
                    }
                    if (written && !damaged && !unsettled)
                        clsHuffman::SyncToDisk(partial);
                } catch (const vb::Error&) {
                    QFile::remove(partial);   // a file could not be read or written; the box below says which
                    throw;
                }
            }
        }
        if (!written || damaged || unsettled) {
            if (QFile::exists(partial))
                QFile::remove(partial);
            if (forms::boxesShown() != boxesBefore)
                return;   // the codec has said why
            if (unsettled) {
                forms::dialogs().MsgBox(unsettledText(folderName), vb::vbExclamation, QStringLiteral("Today's Backup"));
                return;
            }
            if (damaged) {
                forms::dialogs().MsgBox(QStringLiteral("The database of %1 is damaged, so today's backup has not been made. "
                                                       "The earlier backups are kept.")
                                            .arg(folderName),
                                        vb::vbExclamation, QStringLiteral("Today's Backup"));
                return;
            }
            vb::Raise(vb::err::PathFileAccessError,
                      QStringLiteral("The backup file could not be written completely. The earlier backups are kept."));
        }
        sys::ReplaceFile(partial, file);
        removeOlderBackups(weekdayFolder, target.fileName());
        sys::SyncFolder(weekdayFolder);
    } catch (const vb::Error& e) {
        forms::dialogs().MsgBox(QStringLiteral("Error No. : ") + QString::number(e.Number()) + QLatin1Char('\r')
                                    + e.Description(),
                                vb::vbOKOnly);
    }
}

} // namespace palvo
