#pragma once

// Another desk's program on this machine, at the same moment: a child
// process that gives back one text.

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace palvo::test {

// What `look` gives in a child process. A child that does not end within
// `seconds` (when given) is stopped, and gives what it wrote by then.
inline QString inAnotherProcess(const std::function<QString()>& look, unsigned seconds = 0)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (seconds > 0)
            ::alarm(seconds);
        const QByteArray said = look().toUtf8();
        [[maybe_unused]] auto n = ::write(fds[1], said.constData(), size_t(said.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return QString::fromUtf8(said);
}

} // namespace palvo::test
