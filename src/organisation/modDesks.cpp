/*
 * Lets the desks that work on one organisation see each other through small record files in its
 * folder. A record names a user, a machine and a process, and its file time, renewed while that
 * process works, tells whether it still counts. A scan sorts the other desks' records into
 * counting and stale ones, and a refusal turns the oldest counting one into an error. The login
 * record is renewed by a timer, each claim by a thread of its own. A claim is written before the
 * others are looked for, so that of two desks claiming at once at least one sees the other.
 */
#include "organisation/modDesks.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "organisation/modCarriedForward.h"
#include "organisation/modOrganisation.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo::desks {

namespace {

// The text that marks a login record; refusals tell a desk merely logged in from one doing other
// work by comparing with it.
const QString& LoggedIn = LoggedInToIt;
constexpr qint64 LargestRecord = 4096;

// Five minutes, which makes a renewal due every 75 seconds. Atomic because the claims' threads
// read it while the window thread may set it.
std::atomic<qint64> staleAfterMs{300000};

// A record is renewed four times within the bound.
std::chrono::milliseconds renewEvery() { return std::chrono::milliseconds(std::max<qint64>(staleAfterMs.load() / 4, 10)); }

// A record keeps one field to a line, so a line break inside a name would otherwise start a new
// field when it is read back.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// The time is written in UTC with milliseconds because desks compare these values to settle which
// of two claims came first.
QByteArray contentsOf(const Desk& d)
{
    QString text = QStringLiteral("user=%1\nmachine=%2\nprocess=%3\nsince=%4\ndoing=%5\n")
                       .arg(oneLine(d.user), oneLine(d.machine), QString::number(d.process),
                            d.since.toUTC().toString(Qt::ISODateWithMs), oneLine(d.doing));
    if (!d.machineId.isEmpty())
        text += QStringLiteral("machineid=%1\n").arg(oneLine(d.machineId));
    if (!d.account.isEmpty())
        text += QStringLiteral("account=%1\n").arg(oneLine(d.account));
    return text.toUtf8();
}

QDateTime timeOf(const struct timespec& t)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000, Qt::UTC);
}

// A record file as it was read: its time, and whether it names a desk.
struct Record {
    Desk desk;
    QDateTime stamp;
    bool whole = false;
};

// False for what is not a small regular file: it is never read, counted or removed.
bool readRecord(const QString& file, Record& r)
{
    QByteArray bytes;
    if (!sys::ReadSmallFile(file, LargestRecord, bytes, &r.stamp))
        return false;
    // Stays false when the process line is missing or holds no number, and the record then does
    // not count as whole.
    bool processOk = false;
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        // Split at the first equals sign only, so a value may itself contain one.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("user"))
            r.desk.user = value;
        else if (key == QLatin1String("machine"))
            r.desk.machine = value;
        else if (key == QLatin1String("process"))
            r.desk.process = value.toLongLong(&processOk);
        else if (key == QLatin1String("since"))
            r.desk.since = QDateTime::fromString(value, Qt::ISODateWithMs);
        else if (key == QLatin1String("doing"))
            r.desk.doing = value;
        else if (key == QLatin1String("machineid"))
            r.desk.machineId = value;
        else if (key == QLatin1String("account"))
            r.desk.account = value;
    }
    r.whole = processOk && !r.desk.machine.isEmpty();
    return true;
}

// The folder's own clock now: the time a file written there just now gets,
// set as the renewals set theirs (on a shared folder, its server's clock).
// None when no file can be written there.
std::optional<QDateTime> folderNow(const QString& folder)
{
    // Tells apart the probes of one process, as the exclusive open below fails on a name that is
    // already there.
    static std::atomic<int> serial{0};
    // The record prefix and the ".tmp" ending let a scan treat a probe left behind as an
    // unfinished record, which is never counted.
    const QByteArray probe = QFile::encodeName(FileInFolder(
        folder, QStringLiteral("%1clock-%2-%3-%4.tmp").arg(RecordPrefix, ThisMachineIdentity()).arg(::getpid()).arg(++serial)));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::nullopt;
    struct stat st{};
    // A null time means now, as in the renewals; reading it back gives the time as the file system
    // stored it, so probe and records are compared on the same footing.
    const bool ok = ::futimens(fd, nullptr) == 0 && ::fstat(fd, &st) == 0;
    ::close(fd);
    ::unlink(probe.constData());
    if (!ok)
        return std::nullopt;
    return timeOf(st.st_mtim);
}

// A record's time judged by the folder's clock: fresh within the bound on
// either side. A clock that could not be read judges every record fresh.
struct FolderClock {
    // Without a time, behind() gives 0 and fresh() gives true, so no record is dropped or removed
    // for its age on a guess.
    std::optional<QDateTime> now;

    // How far the stamp lies behind the folder's clock (negative: ahead of it).
    qint64 behind(const QDateTime& stamp) const { return now ? stamp.msecsTo(*now) : 0; }
    // With the bound at 300000, a stamp 299 seconds behind or ahead is fresh and one 301 seconds
    // off is not; exactly the bound still is.
    bool fresh(const QDateTime& stamp) const { return !now || std::llabs(behind(stamp)) <= staleAfterMs.load(); }
};

// "40 seconds", "1 minute", "3 hours", "2 days"
QString spanText(qint64 ms)
{
    // Remainders are dropped and a larger unit starts late: 90 seconds give "1 minute", 7199
    // seconds "119 minutes", 7200 seconds "2 hours" and 48 hours "2 days". The sign is ignored, so
    // callers word the direction themselves.
    const qint64 s = std::llabs(ms) / 1000;
    const auto text = [](qint64 n, const char* one) {
        return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(one)).arg(n == 1 ? QString() : QStringLiteral("s"));
    };
    if (s < 60)
        return text(s, "second");
    if (s < 2 * 3600)
        return text(s / 60, "minute");
    if (s < 2 * 86400)
        return text(s / 3600, "hour");
    return text(s / 86400, "day");
}

QString renewedText(const FolderClock& clock, const QDateTime& stamp)
{
    if (!clock.now)
        return QStringLiteral("last renewed %1 by this machine's clock").arg(stamp.toLocalTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")));
    // A file system's times may step coarser than a clock reads.
    const qint64 behind = clock.behind(stamp);
    if (std::llabs(behind) < 1000)
        return QStringLiteral("last renewed just now");
    if (behind < 0)
        return QStringLiteral("renewed at a time %1 ahead of the folder's clock").arg(spanText(behind));
    return QStringLiteral("last renewed %1 ago by the folder's clock").arg(spanText(behind));
}

// Starts with a space so that it can follow the doing text directly, and is empty when the record
// held no readable time. The date is left out for today.
QString sinceText(const QDateTime& since)
{
    if (!since.isValid())
        return QString();
    const QDateTime local = since.toLocalTime();
    const QString format = local.date() == QDate::currentDate() ? QStringLiteral("hh:mm") : QStringLiteral("dd-MM-yyyy hh:mm");
    return QStringLiteral(" since ") + local.toString(format);
}

QString whoText(const Desk& d)
{
    if (!d.user.isEmpty())
        return QStringLiteral("the user \"%1\"").arg(d.user);
    if (!d.account.isEmpty())
        return QStringLiteral("the system user \"%1\"").arg(d.account);
    return QStringLiteral("a user");
}

// The system user this program runs as, for a claim made while nobody is
// logged in.
QString systemUser()
{
    static const QString name = [] {
        struct passwd pw{};
        struct passwd* found = nullptr;
        char buffer[4096];
        // Asks by the effective user; the environment is only a fallback, and the bare number the
        // last resort, so the name is not empty.
        if (::getpwuid_r(::geteuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_name && *found->pw_name)
            return QString::fromLocal8Bit(found->pw_name);
        for (const char* variable : {"USER", "LOGNAME"})
            if (const QString value = qEnvironmentVariable(variable); !value.isEmpty())
                return value;
        return QStringLiteral("uid %1").arg(::geteuid());
    }();
    return name;
}

bool processRuns(qint64 pid)
{
    // Zero and negative numbers address process groups in kill(), so they must not reach it as if
    // they named one process.
    if (pid <= 0)
        return false;
    // Signal 0 sends nothing and only tests; EPERM means that the process exists but belongs to
    // another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// A record of this very machine whose process is gone: its desk died.
bool diedHere(const Desk& d) { return d.machineId == ThisMachineIdentity() && !processRuns(d.process); }

bool isOwn(const Desk& d) { return IsThisProcess(d.machineId, d.process); }

struct Found {
    Desk desk;
    QString name;   // of its record file
    QDateTime stamp;
};

// The records of the other desks in `folder`: those that count, oldest
// first, and those whose time is out of the bound. Records of this
// machine's dead desks, and records being written that were left so, go.
struct Scan {
    QList<Found> counting;
    QList<Found> stale;
    FolderClock clock;
};

// Reading has a side effect: leftovers of dead desks are deleted on the way, so even a plain
// question about the other desks may remove files.
Scan scan(const QString& folder)
{
    Scan s;
    if (folder.isEmpty())
        return s;
    const QStringList names =
        QDir(folder).entryList({RecordPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    if (names.isEmpty())
        return s;
    // Taken after the names were listed, so the probe file is not among them, and only when there
    // are records to judge.
    s.clock.now = folderNow(folder);
    for (const QString& name : names) {
        const QString file = FileInFolder(folder, name);
        Record r;
        if (!readRecord(file, r))
            continue;
        // A record being written, or one whose writer died before it was put
        // in place: never counted, and removed once it is that of a dead desk.
        if (name.endsWith(QLatin1String(".tmp"))) {
            // With no folder clock each stamp counts as fresh, and then only files known to come
            // from a dead process here are removed.
            if ((r.whole && diedHere(r.desk)) || !s.clock.fresh(r.stamp))
                QFile::remove(file);
            continue;
        }
        // Records of this process are passed over, its login as well as its claims, so a desk does
        // not refuse itself.
        if (!r.whole || isOwn(r.desk))
            continue;
        // Needs no look at the time: on this machine the missing process is proof enough, even if
        // the record was renewed a second ago.
        if (diedHere(r.desk)) {
            QFile::remove(file);
            continue;
        }
        (s.clock.fresh(r.stamp) ? s.counting : s.stale) << Found{r.desk, name, r.stamp};
    }
    std::sort(s.counting.begin(), s.counting.end(), [](const Found& a, const Found& b) { return a.desk.since < b.desk.since; });
    return s;
}

QString boundText() { return spanText(staleAfterMs.load()); }

// Returns quietly when nobody is in the way, otherwise throws. The error names the first of the
// list, which scan() sorted by start, so it is the desk longest at work.
void refuse(const QList<Found>& others, const FolderClock& clock, const QString& what)
{
    if (others.isEmpty())
        return;
    const Found& f = others.front();
    const Desk& d = f.desk;
    QString text = QStringLiteral("The organisation cannot be %1 now: %2 on the machine \"%3\" is %4%5 (its record %6).")
                       .arg(what, whoText(d), d.machine, d.doing, sinceText(d.since), renewedText(clock, f.stamp));
    if (others.size() > 1)
        text += QStringLiteral(" %1 other desks work on it as well.").arg(others.size() - 1);
    // A login lasts until its user closes the organisation, while other work ends by itself, hence
    // the different advice.
    text += d.doing == LoggedIn ? QStringLiteral("\rAsk them to close the organisation first.")
                                : QStringLiteral("\rTry again once that is done.");
    text += QStringLiteral(" A desk that stopped without logging out counts until its record has not been renewed for %1.")
                .arg(boundText());
    text += QStringLiteral(" Nothing has been changed.");
    throw vb::Error(vb::err::PermissionDenied, text, QStringLiteral("Desks"));
}

// What was said of the record of this desk that could not be written.
struct Told {
    bool told = false;
};

// Shared by the first write at login and the later renewals, so the box comes once for a login;
// LogOut resets it.
Told& toldOfLoginRecord()
{
    static Told t;
    return t;
}

void tellNotWritten(const QString& file, const QString& why)
{
    // The flag is set before the box opens, because the timer runs on under the box and a second
    // failure would otherwise open another.
    if (std::exchange(toldOfLoginRecord().told, true))
        return;
    forms::dialogs().MsgBox(
        QStringLiteral("The record of this desk could not be written in the folder \"%1\": %2\r"
                       "The other desks cannot see that you work in this organisation, so a restore, a carry-forward or "
                       "a compaction there will not wait for you. Make room on its disk, or let this user write in the "
                       "folder, then close the organisation and log in again.")
            .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()), why),
        vb::vbExclamation, QStringLiteral("Desks"));
}

// The files this process keeps renewed, on one timer of the window thread.
class Renewals {
public:
    using Failed = std::function<void(const QString& file, const QString& why)>;

    // Keeping a file again replaces its entry. An empty rewrite means that a file found gone is
    // forgotten instead of written again.
    void keep(const QString& file, const QByteArray& rewrite, Failed failed = {})
    {
        files_.insert(QFile::encodeName(file), Kept{rewrite, std::move(failed)});
        if (!timer_) {
            // The application owns the timer; the QPointer turns null when it is destroyed, which
            // the tests of timer_ rely on.
            timer_ = new QTimer(QCoreApplication::instance());
            QObject::connect(timer_, &QTimer::timeout, [this] { renew(); });
        }
        // A running timer is left alone, since starting it anew for each added file would put off
        // the renewal of those already kept.
        if (!timer_->isActive())
            timer_->start(int(renewEvery().count()));
    }

    void stop(const QString& file)
    {
        files_.remove(QFile::encodeName(file));
        if (files_.isEmpty() && timer_)
            timer_->stop();
    }

    // Starting a running timer again makes it take the new interval at once instead of after the
    // old one has run out.
    void changed()
    {
        if (timer_ && timer_->isActive())
            timer_->start(int(renewEvery().count()));
    }

private:
    struct Kept {
        QByteArray rewrite;
        Failed failed;
    };

    // Each kept file gets the present time. One that is gone is written again from its kept bytes;
    // one that fails for another reason stays in the list and is tried again next round.
    void renew()
    {
        // Told once the round is over: a box lets this timer run again.
        QList<std::pair<QString, QString>> failures;
        QList<Failed> tell;
        for (auto it = files_.begin(); it != files_.end();) {
            const QString file = QFile::decodeName(it.key());
            QString why;
            if (::utimensat(AT_FDCWD, it.key().constData(), nullptr, AT_SYMLINK_NOFOLLOW) == 0) {
                ++it;
                continue;
            }
            // Only a missing file is a case for writing again; other errors, such as a refused
            // permission, are passed on as they are.
            if (errno != ENOENT) {
                why = QString::fromLocal8Bit(std::strerror(errno));
            } else if (it.value().rewrite.isEmpty()) {
                it = files_.erase(it);
                continue;
            } else {
                try {
                    sys::WriteReplacing(file + QStringLiteral(".tmp"), file, it.value().rewrite);
                } catch (const vb::Error& e) {
                    why = e.Description();
                }
            }
            if (!why.isEmpty() && it.value().failed) {
                failures << std::pair{file, why};
                tell << it.value().failed;
            }
            ++it;
        }
        if (files_.isEmpty() && timer_)
            timer_->stop();
        // Works on copies, because a handler may lead to keep() or stop(), which would upset the
        // walk over files_ above.
        for (qsizetype i = 0; i < failures.size(); ++i)
            tell[i](failures[i].first, failures[i].second);
    }

    QHash<QByteArray, Kept> files_;
    QPointer<QTimer> timer_;
};

Renewals& renewals()
{
    static Renewals r;
    return r;
}

// This desk's login record; the program's end removes it (a kill leaves it,
// to be taken for dead).
class LoginRecord {
public:
    // Unlinks directly and leaves renewals() alone, so it does not depend on which of the two
    // statics is destroyed first.
    ~LoginRecord()
    {
        if (!path_.isEmpty())
            ::unlink(path_.constData());
    }

    // Renewed, and written again when it is found gone (also when it could
    // not be written at first): a failure is told once.
    void set(const QString& file, const QByteArray& bytes)
    {
        // Takes the place of any earlier path without removing that file, so clear() has to come
        // first, as LogIn sees to through LogOut.
        path_ = QFile::encodeName(file);
        renewals().keep(file, bytes, tellNotWritten);
    }

    void clear()
    {
        if (path_.isEmpty())
            return;
        // The entry must leave the renewals as well, or the next round would find the file gone
        // and write it again.
        renewals().stop(QFile::decodeName(path_));
        ::unlink(path_.constData());
        path_.clear();
    }

private:
    QByteArray path_;
};

LoginRecord& loginRecord()
{
    static LoginRecord r;
    return r;
}

// The name is made of machine, identity, process and a running number, so one process can hold
// several records in a folder without one replacing another.
QString recordFile(const QString& folder, const Desk& desk)
{
    static std::atomic<int> serial{0};
    const QString id = desk.machineId.isEmpty() ? QStringLiteral("0") : MachineInFileName(desk.machineId);
    return FileInFolder(folder, QStringLiteral("%1%2-%3-%4-%5")
                                    .arg(RecordPrefix, MachineInFileName(desk.machine), id)
                                    .arg(desk.process)
                                    .arg(++serial));
}

// Written under a ".tmp" name first, which scans do not count, so that other desks do not take a
// half-written record for a desk.
void writeRecordFile(const QString& file, const Desk& desk)
{
    sys::WriteReplacing(file + QStringLiteral(".tmp"), file, contentsOf(desk));
}

QString firstLineOf(const char* path)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readLine(256)).trimmed();
}

} // namespace

QString ThisMachine()
{
    static const QString name = [] {
        const QString host = QSysInfo::machineHostName();
        return host.isEmpty() ? QStringLiteral("this machine") : host;
    }();
    return name;
}

QString ThisMachineIdentity()
{
    static const QString identity = [] {
        // The system's machine id; a disk copied to another machine copies it
        // too, so the running boot and the process space are part of it: a
        // process number means something only where both are the same.
        QString machine = firstLineOf("/etc/machine-id");
        if (machine.isEmpty())
            machine = firstLineOf("/var/lib/dbus/machine-id");
        // With no system id at hand, a random one is made once and kept in the settings, so later
        // runs get the same machine part.
        if (machine.isEmpty()) {
            const QString key = QStringLiteral("MachineIdentity");
            machine = sys::Setting(key).toString();
            if (machine.isEmpty()) {
                machine = QUuid::createUuid().toString(QUuid::WithoutBraces);
                sys::SetSetting(key, machine);
            }
        }
        const QString boot = firstLineOf("/proc/sys/kernel/random/boot_id");
        char space[128] = {};
        // readlink() adds no closing zero, so its result serves as the length; a failure leaves
        // this part empty.
        const ssize_t n = ::readlink("/proc/self/ns/pid", space, sizeof space - 1);
        const QByteArray parts = (machine + QLatin1Char('\n') + boot + QLatin1Char('\n')).toUtf8()
                               + QByteArray(space, n > 0 ? int(n) : 0);
        // Half of the SHA-256 digest, 32 lowercase hex digits, the form that IsMachineIdentity
        // accepts.
        return QString::fromLatin1(QCryptographicHash::hash(parts, QCryptographicHash::Sha256).toHex().left(32));
    }();
    return identity;
}

bool IsMachineIdentity(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(text).hasMatch();
}

// At most 64 characters are kept, and what is not a letter, digit, hyphen or dot becomes an
// underscore: "front/desk" gives "front_desk", so a name cannot bring a path separator into the
// file name.
QString MachineInFileName(const QString& machine)
{
    QString part = machine.left(64);
    for (QChar& c : part)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return part;
}

// True while the file exists, its time is fresh and, for this machine, its process runs. For
// another machine the time alone decides, since its process number means nothing here.
bool StillAtWork(const QString& file, const QString& machineId, qint64 process)
{
    struct stat st{};
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    const FolderClock clock{folderNow(QFileInfo(file).absolutePath())};
    return clock.fresh(timeOf(st.st_mtim)) && (machineId != ThisMachineIdentity() || processRuns(process));
}

bool IsThisProcess(const QString& machineId, qint64 process)
{
    return machineId == ThisMachineIdentity() && process == qint64(::getpid());
}

// No failure handler is given, so a renewal that fails is not told to anyone and is simply tried
// again.
void KeepRenewed(const QString& file, const QByteArray& rewrite) { renewals().keep(file, rewrite); }
void StopRenewing(const QString& file) { renewals().stop(file); }

void SetStaleAfter(std::chrono::milliseconds bound)
{
    // Stored before the timer is restarted, which works out its interval from it. A claim's thread
    // takes it up at its next wait.
    staleAfterMs = bound.count();
    renewals().changed();
}

std::chrono::milliseconds StaleAfter() { return std::chrono::milliseconds(staleAfterMs.load()); }

// Only writes: renewing and removing the file are left to the caller, who gets its path for that.
QString WriteRecord(const QString& folder, const Desk& desk)
{
    const QString file = recordFile(folder, desk);
    writeRecordFile(file, desk);
    return file;
}

void LogIn(const QString& folder, const QString& user)
{
    // Removes the record of an earlier login and resets the told flag, so a failure of this login
    // is told afresh.
    LogOut();
    NoteBooksLoggedIn();
    const Desk d{user, ThisMachine(), qint64(::getpid()), QDateTime::currentDateTimeUtc(), LoggedIn, ThisMachineIdentity(),
                 systemUser()};
    const QString file = recordFile(folder, d);
    try {
        writeRecordFile(file, d);
    } catch (const vb::Error& e) {
        // A failed write does not stop the login; the file is still handed to the renewals below,
        // which try to write it again.
        tellNotWritten(file, e.Description());
    }
    loginRecord().set(file, contentsOf(d));
    carried::NoteYearLoggedIn(folder);
}

void LogOut()
{
    ForgetBooksLoggedIn();
    carried::ForgetYearLoggedIn();
    loginRecord().clear();
    toldOfLoginRecord() = Told();
}

QList<Desk> OtherDesks(const QString& folder)
{
    QList<Desk> desks;
    for (const Found& f : scan(folder).counting)
        desks << f.desk;
    return desks;
}

void RefuseWhileOtherDesks(const QString& folder, const QString& what)
{
    const Scan s = scan(folder);
    refuse(s.counting, s.clock, what);
}

void OfferToRemoveStale(const QString& folder)
{
    // Asked once in a run for each record as it stands: one renewed since is asked about again.
    static QSet<QString> declined;
    const Scan s = scan(folder);
    for (const Found& f : s.stale) {
        const QString file = FileInFolder(folder, f.name);
        // The time is part of the key, so a "no" holds only for the record as it stood then.
        const QString key = file + QLatin1Char('@') + QString::number(f.stamp.toMSecsSinceEpoch());
        if (declined.contains(key))
            continue;
        const Desk& d = f.desk;
        const QString text =
            QStringLiteral("The folder \"%1\" holds the record of %2 on the machine \"%3\", %4%5, %6.\r"
                           "It no longer counts: a desk at work renews its record well within %7. "
                           "Remove the record?")
                .arg(QDir::toNativeSeparators(folder), whoText(d), d.machine, d.doing, sinceText(d.since),
                     renewedText(s.clock, f.stamp), boundText());
        if (forms::dialogs().MsgBox(text, vb::vbYesNo | vb::vbQuestion, QStringLiteral("Desks")) != vb::vbYes) {
            declined.insert(key);
            continue;
        }
        // Only as it was read: a record renewed meanwhile is that of a desk at work.
        Record now;
        // The clock is read afresh, since the box may have stood open for long. If it cannot be
        // read now, the record passes as fresh and stays.
        if (readRecord(file, now) && now.stamp == f.stamp && !FolderClock{folderNow(folder)}.fresh(now.stamp))
            QFile::remove(file);
    }
}

// Lives on the heap, so the pointer the thread holds stays good until the destructor has joined
// it. The mutex guards over; path is set before the thread starts and not changed afterwards.
struct Claim::Held {
    QString folder;
    QString name;
    Desk desk;
    QByteArray path;
    std::mutex mutex;
    std::condition_variable wake;
    bool over = false;
    std::thread renewer;

    void renew()
    {
        std::unique_lock lock(mutex);
        // A timeout gives false and renews the file; the end of the claim gives true and leaves
        // the loop, also when it was flagged before the wait began.
        while (!wake.wait_for(lock, renewEvery(), [this] { return over; }))
            ::utimensat(AT_FDCWD, path.constData(), nullptr, AT_SYMLINK_NOFOLLOW);
    }
};

Claim::Claim(const QString& folder, const QString& doing)
    : held_(std::make_unique<Held>())
{
    held_->folder = folder;
    held_->desk = Desk{session().CurrentUserName, ThisMachine(), qint64(::getpid()), QDateTime::currentDateTimeUtc(),
                       doing, ThisMachineIdentity(), systemUser()};
    QString file;
    try {
        file = WriteRecord(folder, held_->desk);
    } catch (const vb::Error& e) {
        // Said as what it is: no room, not the other desks.
        if (e.Number() == vb::err::DiskFull)
            throw vb::Error(vb::err::DiskFull, e.Description() + QStringLiteral(" Nothing has been changed."), QStringLiteral("Desks"));
        throw vb::Error(vb::err::PermissionDenied,
                        QStringLiteral("The other desks could not be told of this work: %1 cannot be written. Nothing has been changed.")
                            .arg(QDir::toNativeSeparators(folder)),
                        QStringLiteral("Desks"));
    }
    // Kept to settle which claim goes first when two started in the same millisecond.
    held_->name = QFileInfo(file).fileName();
    held_->path = QFile::encodeName(file);
    // Started last, when path is set and nothing above can throw any more, so a claim that fails
    // leaves no thread behind.
    held_->renewer = std::thread([h = held_.get()] { h->renew(); });
}

Claim::~Claim()
{
    {
        // Set under the lock, or the wake could fall between the thread's test of the flag and its
        // sleep, and the join would wait out a whole interval.
        std::lock_guard lock(held_->mutex);
        held_->over = true;
    }
    held_->wake.notify_all();
    held_->renewer.join();
    ::unlink(held_->path.constData());
}

// Gives null instead of an error when the record cannot be written, so a caller must be ready for
// no claim at all.
std::unique_ptr<Claim> ClaimOpening(const QString& folder)
{
    try {
        return std::make_unique<Claim>(folder, OpeningIt);
    } catch (const vb::Error&) {
        return nullptr;
    }
}

void RefuseWhileClaimed(const QString& folder, const QString& what)
{
    Scan s = scan(folder);
    // Desks logged in or just opening do not stand in the way here; other work does.
    s.counting.removeIf([](const Found& f) { return f.desk.doing == LoggedIn || f.desk.doing == OpeningIt; });
    refuse(s.counting, s.clock, what);
}

void Claim::RefuseWhileOthers(const QString& what) const
{
    const Desk& mine = held_->desk;
    Scan s = scan(held_->folder);
    // Of claims for the same work the earlier wins: one begun at 10:00:00.100 passes over one of
    // 10:00:00.200, while the later finds the earlier and is refused. At equal times the smaller
    // file name wins. Logins and claims for other work stay in the list whenever they began.
    s.counting.removeIf([&](const Found& f) {
        return f.desk.doing == mine.doing
               && (f.desk.since > mine.since || (f.desk.since == mine.since && f.name > held_->name));
    });
    refuse(s.counting, s.clock, what);
}

} // namespace palvo::desks
