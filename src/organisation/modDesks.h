#pragma once

// Which desks work on an organisation. Each desk logged in to it keeps a small record file of its own in the organisation's folder: who,
// on which machine, in which process, since when. The desk's program renews
// the file's time on a timer while it runs and removes the file at logout. A file is
// kept beside the databases, not in them, because a restore, a compaction and
// a backup copy or replace the databases whole: a record inside them would be
// wiped, or brought back stale from a backup. A record left by a desk that
// died does not count: on this machine its process is gone, on another its
// time is no longer renewed.
//
// A machine is told by its identity (see ThisMachineIdentity), never by its
// host name, which two machines may share: only a record of this very
// machine is ever taken for a dead desk because its process is gone. A
// record's age is judged by the folder's own clock, the time a file written
// there just now gets, so that a machine whose clock is wrong neither takes
// a live desk for a dead one nor holds a dead one for live.

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <utility>

namespace palvo::desks {

// The record files begin so: ".desk-<machine>-<identity>-<process>-<n>",
// and ".tmp" after it while one is written.
inline const QString RecordPrefix = QStringLiteral(".desk-");

// What a desk does while its login opens an organisation, before anyone has
// logged in there: the other desks' whole-file work waits for it, their
// logins do not.
inline const QString OpeningIt = QStringLiteral("opening it");
// What a desk does once a user has logged in there.
inline const QString LoggedInToIt = QStringLiteral("logged in to it");

struct Desk {
    // Brace-made as {user, machine, process, since, doing}, the rest after.
    Desk(QString user_ = {}, QString machine_ = {}, qint64 process_ = 0, QDateTime since_ = {}, QString doing_ = {},
         QString machineId_ = {}, QString account_ = {})
        : user(std::move(user_)), machine(std::move(machine_)), process(process_), since(std::move(since_)),
          doing(std::move(doing_)), machineId(std::move(machineId_)), account(std::move(account_))
    {
    }

    QString user;      // who is logged in; empty while nobody is
    QString machine;   // the host name, for the words
    qint64 process = 0;
    QDateTime since;
    QString doing;     // "logged in to it", "restoring it", ...
    // ThisMachineIdentity() of the machine it runs on. A record of an older
    // version has none: it is taken for another machine's, which counts for
    // as long as its time is renewed and is never removed as dead.
    QString machineId;
    QString account;   // the system user the program runs as
};

// This desk logs in to the organisation in `folder` as `user`: its record
// there replaces any earlier one of this desk, the books it logged in to are
// noted (see NoteBooksLoggedIn), and so are the years this one was carried
// forward to (see carried::NoteYearLoggedIn). A record that cannot be
// written, now or when it is renewed later, is told once in a box: the desk
// works on, unseen by the others.
void LogIn(const QString& folder, const QString& user);
// Its record goes; nothing is noted any more.
void LogOut();

// The desks other than this one that count in `folder`, oldest first. A
// record this machine's desks left behind when their process died is removed
// on the way. Anything in the folder named like a record that is not a small
// regular file (a link, a pipe, a large file) is left alone and not counted.
QList<Desk> OtherDesks(const QString& folder);

// The one check of every whole-file operation, before it starts and again at
// its point of no return: raises 70 naming the first other desk at work on
// `folder`. `what` is what would be done ("restored", "carried forward").
void RefuseWhileOtherDesks(const QString& folder, const QString& what);

// Work on `folder` that two desks must not do at once (carrying a year
// forward): this desk claims it with a record of its own there, which every
// other desk's check counts, kept fresh by a thread of its own for as long as
// the claim is held (the work holds the window thread), and removed when the
// claim goes. A kill leaves a record of a dead desk, which does not count.
// Of two desks that claim one folder at the same moment, each sees the other's
// record: the later claim (by its time, then its file's name) yields.
// The record names the user logged in here or, while nobody is, the system
// user the program runs as.
class Claim {
public:
    // Writes the record; raises 70 when it cannot.
    Claim(const QString& folder, const QString& doing);
    ~Claim();
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

    // RefuseWhileOtherDesks, but a later claim of the same work does not
    // count: its desk yields to this one.
    void RefuseWhileOthers(const QString& what) const;

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

// The claim of a login opening `folder` (OpeningIt), or none when it cannot
// be written: the desk then opens it unseen, and its login (see LogIn)
// tells that its record cannot be written.
std::unique_ptr<Claim> ClaimOpening(const QString& folder);

// The login's check, before it touches the books of `folder` and again once
// its record is written: raises 70 naming the first other desk whose
// whole-file work (a restore, a roll-over, a compaction, a repair) claims
// `folder`. Desks logged in to it or opening it do not count.
void RefuseWhileClaimed(const QString& folder, const QString& what);

// Records of other desks in `folder` that no longer count because their
// time, by the folder's clock, is further than StaleAfter from now (behind
// or ahead): each is offered for removal, asking first, once in this run.
// A whole-file window calls it before it claims the folder.
void OfferToRemoveStale(const QString& folder);

// How long a record not renewed still counts (five minutes, so that a long
// task that holds the window thread does not let it lapse; tests shorten
// it). The record is renewed four times within it.
void SetStaleAfter(std::chrono::milliseconds bound);
std::chrono::milliseconds StaleAfter();

// Writes the record of `desk` into `folder` (tests stand for another desk so).
// Returns its file.
QString WriteRecord(const QString& folder, const Desk& desk);

// This machine's name as records give it, for the words.
QString ThisMachine();
// What tells this machine from every other: 32 hexadecimal digits drawn from
// the system's machine id (or, where it has none, one made at the first
// start and kept in the program's settings), the running system's boot and
// the program's process space. A process named by a record of this identity
// is one this machine can look for.
QString ThisMachineIdentity();
// A machine's name as a part of a file name: letters, digits, "-" and "."
// kept, anything else "_", at most 64 characters.
QString MachineInFileName(const QString& machine);
// True for an identity as ThisMachineIdentity gives one.
bool IsMachineIdentity(const QString& text);

// The one rule by which a file that a process of the program writes for the
// time of its work (a login record, a note of a change being made) tells
// whether that process may still be at work: the file's time lies within
// StaleAfter of the folder's clock, on either side, and, when the process
// runs on this machine (`machineId` is this machine's identity), it still
// runs. A time that cannot be judged (the folder cannot be written to read
// its clock) counts as at work.
bool StillAtWork(const QString& file, const QString& machineId, qint64 process);
// True for this very process.
bool IsThisProcess(const QString& machineId, qint64 process);

// Renews the time of `file` on a timer of the window thread while this
// program runs, four times within StaleAfter, until StopRenewing. A file
// found gone is written again with `rewrite` when it is given (a record
// another desk took for dead), else no longer renewed.
void KeepRenewed(const QString& file, const QByteArray& rewrite = QByteArray());
void StopRenewing(const QString& file);

} // namespace palvo::desks
