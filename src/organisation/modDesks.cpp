#include "organisation/modDesks.h"

#include "common/Connections.h"
#include "common/Session.h"
#include "organisation/modCarriedForward.h"
#include "organisation/modOrganisation.h"
#include "platform/sys/sys.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo::desks {

namespace {

const QString LoggedIn = QStringLiteral("logged in to it");
constexpr qint64 LargestRecord = 4096;

std::atomic<qint64> staleAfterMs{300000};

// A record is renewed four times within the bound.
std::chrono::milliseconds renewEvery() { return std::chrono::milliseconds(std::max<qint64>(staleAfterMs.load() / 4, 10)); }

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

QByteArray contentsOf(const Desk& d)
{
    return QStringLiteral("user=%1\nmachine=%2\nprocess=%3\nsince=%4\ndoing=%5\n")
        .arg(oneLine(d.user), oneLine(d.machine), QString::number(d.process), d.since.toUTC().toString(Qt::ISODateWithMs),
             oneLine(d.doing))
        .toUtf8();
}

bool parse(const QString& file, Desk& d)
{
    QFile f(file);
    if (f.size() > LargestRecord || !f.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    bool processOk = false;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("user"))
            d.user = value;
        else if (key == QLatin1String("machine"))
            d.machine = value;
        else if (key == QLatin1String("process"))
            d.process = value.toLongLong(&processOk);
        else if (key == QLatin1String("since"))
            d.since = QDateTime::fromString(value, Qt::ISODateWithMs);
        else if (key == QLatin1String("doing"))
            d.doing = value;
    }
    return processOk && !d.machine.isEmpty();
}

QString sinceText(const QDateTime& since)
{
    if (!since.isValid())
        return QString();
    const QDateTime local = since.toLocalTime();
    const QString format = local.date() == QDate::currentDate() ? QStringLiteral("hh:mm") : QStringLiteral("dd-MM-yyyy hh:mm");
    return QStringLiteral(" since ") + local.toString(format);
}

bool processRuns(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// A record of this machine whose process is gone: its desk died.
bool diedHere(const Desk& d) { return d.machine == ThisMachine() && !processRuns(d.process); }

// Renewed within the bound. A time ahead of this clock (another machine's) is fresh.
bool renewed(const QString& file)
{
    const QDateTime stamp = QFileInfo(file).lastModified().toUTC();
    return stamp.isValid() && stamp.msecsTo(QDateTime::currentDateTimeUtc()) <= staleAfterMs.load();
}

// The record counts while its time is renewed and, on this machine, while its
// process runs.
bool counts(const QString& file, const Desk& d) { return StillAtWork(file, d.machine, d.process); }

bool isOwn(const Desk& d) { return IsThisProcess(d.machine, d.process); }

struct Found {
    Desk desk;
    QString name;   // of its record file
};

// The records of the other desks that count in `folder`, oldest first.
QList<Found> othersIn(const QString& folder)
{
    QList<Found> found;
    if (folder.isEmpty())
        return found;
    const QStringList names =
        QDir(folder).entryList({RecordPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString file = FileInFolder(folder, name);
        // A record being written, or one whose writer died before it was put
        // in place: never counted, and removed once it is that of a dead desk.
        if (name.endsWith(QLatin1String(".tmp"))) {
            Desk d;
            if ((parse(file, d) && diedHere(d)) || !renewed(file))
                QFile::remove(file);
            continue;
        }
        Found f{{}, name};
        if (!parse(file, f.desk) || isOwn(f.desk))
            continue;
        if (counts(file, f.desk))
            found << f;
        else if (diedHere(f.desk))
            QFile::remove(file);
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.desk.since < b.desk.since; });
    return found;
}

void refuse(const QList<Found>& others, const QString& what)
{
    if (others.isEmpty())
        return;
    const Desk& d = others.front().desk;
    QString text = QStringLiteral("The organisation cannot be %1 now: the user \"%2\" on the machine \"%3\" is %4%5.")
                       .arg(what, d.user, d.machine, d.doing, sinceText(d.since));
    if (others.size() > 1)
        text += QStringLiteral(" %1 other desks work on it as well.").arg(others.size() - 1);
    text += d.doing == LoggedIn ? QStringLiteral("\rAsk them to close the organisation first.")
                                : QStringLiteral("\rTry again once that is done.");
    text += QStringLiteral(" Nothing has been changed.");
    throw vb::Error(vb::err::PermissionDenied, text, QStringLiteral("Desks"));
}

// The files this process keeps renewed, on one timer of the window thread.
class Renewals {
public:
    void keep(const QString& file, const QByteArray& rewrite)
    {
        files_.insert(QFile::encodeName(file), rewrite);
        if (!timer_) {
            timer_ = new QTimer(QCoreApplication::instance());
            QObject::connect(timer_, &QTimer::timeout, [this] { renew(); });
        }
        if (!timer_->isActive())
            timer_->start(int(renewEvery().count()));
    }

    void stop(const QString& file)
    {
        files_.remove(QFile::encodeName(file));
        if (files_.isEmpty() && timer_)
            timer_->stop();
    }

    void changed()
    {
        if (timer_ && timer_->isActive())
            timer_->start(int(renewEvery().count()));
    }

private:
    void renew()
    {
        for (auto it = files_.begin(); it != files_.end();) {
            if (::utimensat(AT_FDCWD, it.key().constData(), nullptr, 0) == 0 || errno != ENOENT) {
                ++it;
            } else if (it.value().isEmpty()) {
                it = files_.erase(it);
            } else {
                try {
                    const QString file = QFile::decodeName(it.key());
                    sys::WriteReplacing(file + QStringLiteral(".tmp"), file, it.value());
                } catch (const vb::Error&) {
                }
                ++it;
            }
        }
        if (files_.isEmpty() && timer_)
            timer_->stop();
    }

    QHash<QByteArray, QByteArray> files_;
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
    ~LoginRecord()
    {
        if (!path_.isEmpty())
            ::unlink(path_.constData());
    }

    void set(const QString& file, const QByteArray& bytes)
    {
        path_ = QFile::encodeName(file);
        renewals().keep(file, bytes);
    }

    void clear()
    {
        if (path_.isEmpty())
            return;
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

} // namespace

QString ThisMachine()
{
    static const QString name = [] {
        const QString host = QSysInfo::machineHostName();
        return host.isEmpty() ? QStringLiteral("this machine") : host;
    }();
    return name;
}

QString MachineInFileName(const QString& machine)
{
    QString part = machine.left(64);
    for (QChar& c : part)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return part;
}

bool StillAtWork(const QString& file, const QString& machine, qint64 process)
{
    return renewed(file) && (machine != ThisMachine() || processRuns(process));
}

bool IsThisProcess(const QString& machine, qint64 process) { return machine == ThisMachine() && process == qint64(::getpid()); }

void KeepRenewed(const QString& file, const QByteArray& rewrite) { renewals().keep(file, rewrite); }
void StopRenewing(const QString& file) { renewals().stop(file); }

void SetStaleAfter(std::chrono::milliseconds bound)
{
    staleAfterMs = bound.count();
    renewals().changed();
}

std::chrono::milliseconds StaleAfter() { return std::chrono::milliseconds(staleAfterMs.load()); }

QString WriteRecord(const QString& folder, const Desk& desk)
{
    static int serial = 0;
    const QString name =
        QStringLiteral("%1%2-%3-%4").arg(RecordPrefix, MachineInFileName(desk.machine)).arg(desk.process).arg(++serial);
    const QString file = FileInFolder(folder, name);
    sys::WriteReplacing(FileInFolder(folder, name + QStringLiteral(".tmp")), file, contentsOf(desk));
    return file;
}

void LogIn(const QString& folder, const QString& user)
{
    LogOut();
    NoteBooksLoggedIn();
    try {
        const Desk d{user, ThisMachine(), qint64(::getpid()), QDateTime::currentDateTimeUtc(), LoggedIn};
        loginRecord().set(WriteRecord(folder, d), contentsOf(d));
    } catch (const vb::Error&) {
    }
    carried::NoteYearLoggedIn(folder);
}

void LogOut()
{
    ForgetBooksLoggedIn();
    carried::ForgetYearLoggedIn();
    loginRecord().clear();
}

QList<Desk> OtherDesks(const QString& folder)
{
    QList<Desk> desks;
    for (const Found& f : othersIn(folder))
        desks << f.desk;
    return desks;
}

void RefuseWhileOtherDesks(const QString& folder, const QString& what) { refuse(othersIn(folder), what); }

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
        while (!wake.wait_for(lock, renewEvery(), [this] { return over; }))
            ::utimensat(AT_FDCWD, path.constData(), nullptr, 0);
    }
};

Claim::Claim(const QString& folder, const QString& doing)
    : held_(std::make_unique<Held>())
{
    QString user = session().CurrentUserName;
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    held_->folder = folder;
    held_->desk = Desk{user, ThisMachine(), qint64(::getpid()), QDateTime::currentDateTimeUtc(), doing};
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
    held_->name = QFileInfo(file).fileName();
    held_->path = QFile::encodeName(file);
    held_->renewer = std::thread([h = held_.get()] { h->renew(); });
}

Claim::~Claim()
{
    {
        std::lock_guard lock(held_->mutex);
        held_->over = true;
    }
    held_->wake.notify_all();
    held_->renewer.join();
    ::unlink(held_->path.constData());
}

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
    QList<Found> others = othersIn(folder);
    others.removeIf([](const Found& f) { return f.desk.doing == LoggedIn || f.desk.doing == OpeningIt; });
    refuse(others, what);
}

void Claim::RefuseWhileOthers(const QString& what) const
{
    const Desk& mine = held_->desk;
    QList<Found> others = othersIn(held_->folder);
    others.removeIf([&](const Found& f) {
        return f.desk.doing == mine.doing
               && (f.desk.since > mine.since || (f.desk.since == mine.since && f.name > held_->name));
    });
    refuse(others, what);
}

} // namespace palvo::desks
