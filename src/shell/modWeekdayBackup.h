#pragma once

// The automatic weekday backup the login window makes as it loads: at most
// one compressed copy of the organisation database a day, in
// <program folder>/Backup/<slot>/<ddd>/Bkp_<dd-MM>.bk, so that the seven
// weekday folders hold a rolling week. The slot names the organisation and
// its folder: a year roll-over leaves two organisations of one name, and each
// keeps its own week.

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>

namespace palvo {

class clsHuffman;

// The organisation name as the backup folders take it: every "/", "\", "'",
// "," and "." removed, and every control character. Not trimmed.
QString CleanBackupName(const QString& name);

// The backup folder of an organisation: its cleaned name with its folder's
// own name beside it, "St Marks Church (Data 1)"; either alone when the
// other leaves nothing.
QString WeekdayBackupSlot(const QString& organisationName, const QString& organisationFolder);

// The day's backup file of the backup folder name `folderName`.
QString WeekdayBackupFile(const QString& folderName, const QDate& day);

// Today's backup of <OrganisationFolder>/Dazozorovi12.mdb, unless it exists.
// The file is written under a temporary name, checked by unpacking it, and
// only then renamed into place; older Bkp_*.bk files of the weekday folder
// are removed after that, so a failed backup never removes the last good
// one. A database that fails the engine's check gives no backup (a box says
// so) and the earlier ones stay.
//
// The packing and the check run on a thread of their own, so that the
// window that waits for it can be used meanwhile. From Launch to the end of
// the thread's work the database is held in a transaction that writes
// nothing: no desk's write lands in the middle of it (their saves wait, their
// reads go on), so the backup holds the books as they were when it began.
// Every box is shown on the window thread, in Prepare, Launch or Finish,
// never while the database is held.
class WeekdayBackup : public QObject {
    Q_OBJECT
public:
    explicit WeekdayBackup(clsHuffman& codec, QObject* parent = nullptr);
    // Finishes a backup still under way (waiting for it).
    ~WeekdayBackup() override;

    // On the window thread: cleans SelectedOrganisationName in place, makes
    // the folders, looks for the day's file and lets the engine settle the
    // database. False when nothing is left to do: no name, the day's backup
    // found, or a failure whose box has been shown.
    bool Prepare();
    // After a Prepare that gave true: holds the database, then the packing
    // and the check begin on their thread. False, its box shown, when the
    // database cannot be held (another desk's save under way, damage).
    bool Launch();
    // From Launch until Finish.
    bool Running() const { return launched_ && !finished_; }

    // What the thread does now, and how far (0 to 100); for a window that
    // shows it on a timer.
    QString StepText() const;
    int Percent() const;

    // Waits for the thread (the window thread's events run meanwhile, the
    // user's input waits), then ends the backup on the window thread: the
    // file takes its name and the older ones go, or a box says why not.
    // Does nothing the second time, nor without a Launch.
    void Finish();

signals:
    // On the window thread, once the thread's work is over.
    void Done();

public:
    struct Work;   // what one backup knows and what its thread found

private:
    void threadOver();

    clsHuffman& codec_;
    std::unique_ptr<Work> work_;
    bool launched_ = false;
    bool over_ = false;
    bool finished_ = false;
};

// The backup made whole at once, for callers with nothing to show meanwhile:
// Prepare, Launch and Finish. Reports its own errors and never raises.
void MakeWeekdayBackup(clsHuffman& codec);

} // namespace palvo
