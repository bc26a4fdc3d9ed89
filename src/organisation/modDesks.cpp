#include "organisation/modDesks.h"

#include "common/Connections.h"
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
#include <csignal>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvo::desks {

namespace {

constexpr qint64 LargestRecord = 4096;

std::atomic<qint64> staleAfterMs{300000};

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

QByteArray contentsOf(const Desk& d)
{
    return QStringLiteral("user=%1\nmachine=%2\nprocess=%3\nsince=%4\ndoing=%5\n")
        .arg(oneLine(d.user), oneLine(d.machine), QString::number(d.process), d.since.toUTC().toString(Qt::ISODate),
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
            d.since = QDateTime::fromString(value, Qt::ISODate);
        else if (key == QLatin1String("doing"))
            d.doing = value;
    }
    return processOk && !d.machine.isEmpty();
}

bool processRuns(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool isOwn(const Desk& d) { return IsThisProcess(d.machine, d.process); }

int renewalInterval() { return int(std::max<qint64>(staleAfterMs.load() / 4, 10)); }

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
            timer_->start(renewalInterval());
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
            timer_->start(renewalInterval());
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

QString sinceText(const QDateTime& since)
{
    if (!since.isValid())
        return QString();
    const QDateTime local = since.toLocalTime();
    const QString format = local.date() == QDate::currentDate() ? QStringLiteral("hh:mm") : QStringLiteral("dd-MM-yyyy hh:mm");
    return QStringLiteral(" since ") + local.toString(format);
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
    const QDateTime stamp = QFileInfo(file).lastModified().toUTC();
    if (!stamp.isValid() || stamp.msecsTo(QDateTime::currentDateTimeUtc()) > staleAfterMs.load())
        return false;
    return machine != ThisMachine() || processRuns(process);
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
        const Desk d{user, ThisMachine(), qint64(::getpid()), QDateTime::currentDateTimeUtc(), QStringLiteral("logged in to it")};
        loginRecord().set(WriteRecord(folder, d), contentsOf(d));
    } catch (const vb::Error&) {
    }
}

void LogOut()
{
    ForgetBooksLoggedIn();
    loginRecord().clear();
}

QList<Desk> OtherDesks(const QString& folder)
{
    QList<Desk> found;
    if (folder.isEmpty())
        return found;
    const QStringList names =
        QDir(folder).entryList({RecordPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.endsWith(QLatin1String(".tmp")))
            continue;
        const QString file = FileInFolder(folder, name);
        Desk d;
        if (parse(file, d) && !isOwn(d) && StillAtWork(file, d.machine, d.process))
            found << d;
    }
    std::sort(found.begin(), found.end(), [](const Desk& a, const Desk& b) { return a.since < b.since; });
    return found;
}

void RefuseWhileOtherDesks(const QString& folder, const QString& what)
{
    const QList<Desk> others = OtherDesks(folder);
    if (others.isEmpty())
        return;
    const Desk& d = others.front();
    QString text = QStringLiteral("The organisation cannot be %1 now: the user \"%2\" on the machine \"%3\" is %4%5.")
                       .arg(what, d.user, d.machine, d.doing, sinceText(d.since));
    if (others.size() > 1)
        text += QStringLiteral(" %1 other desks work on it as well.").arg(others.size() - 1);
    text += QStringLiteral("\rAsk them to close the organisation first. Nothing has been changed.");
    throw vb::Error(vb::err::PermissionDenied, text, QStringLiteral("Desks"));
}

} // namespace palvo::desks
