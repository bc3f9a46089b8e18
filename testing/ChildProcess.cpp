/*
 * Runs a function in a forked copy of the process and brings its text back through a pipe as
 * UTF-8, so that changes such as a dropped user id die with the child.
 */
#include "testing/ChildProcess.h"

#include <QByteArray>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vhtest {

QString InChild(const std::function<QString()>& what)
{
    int pipe[2] = {-1, -1};
    if (::pipe(pipe) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return QStringLiteral("<no child>");
    }
    if (child == 0) {
        ::close(pipe[0]);
        const QByteArray text = what().toUtf8();
        for (qsizetype at = 0; at < text.size();) {
            const ssize_t n = ::write(pipe[1], text.constData() + at, size_t(text.size() - at));
            if (n <= 0)
                ::_exit(1);
            at += n;
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    // The pipe is drained before waitpid: a child with more text than the pipe holds would
    // otherwise block in write and never exit.
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(pipe[0]);
    int status = -1;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<the child ended badly>");
    return QString::fromUtf8(text);
}

QString AsOtherUser(const std::function<QString()>& work)
{
    return InChild([&work] {
        // The order matters: once setuid has given up root, the groups could no longer be changed.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            return QStringLiteral("<not the other user>");
        return work();
    });
}

} // namespace vhtest
