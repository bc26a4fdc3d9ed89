#pragma once

// What `look` gives in another process of this machine: another desk's
// program, at the same moment. The child runs `look` alone and ends; it must
// not paint nor start threads (see ForkAlone.h). A child that does not end
// within `seconds` (when given) is stopped, and gives what it wrote by then.

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace palvo::test {

inline QString InAnotherProcess(const std::function<QString()>& look, unsigned seconds = 0)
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
