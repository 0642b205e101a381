#pragma once

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace stelvane::test {

// Runs work in a child process as the unprivileged user "nobody", who is
// first given the folder and everything in it, as an ordinary user owns his
// own files; returns what work returned. Nothing when this process cannot
// become another user (it is not the superuser, there is no such user, or
// the system refuses); a test then skips. The superuser's own rules are
// tested in the test process itself.
inline std::optional<QByteArray> asAnotherUser(const QString& ownedFolder,
                                               const std::function<QByteArray()>& work)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        return std::nullopt;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const auto give = [uid, gid](const QString& path) {
        return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
    };
    if (!give(ownedFolder))
        return std::nullopt;
    QDirIterator inside(ownedFolder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
    while (inside.hasNext())
        if (!give(inside.next()))
            return std::nullopt;

    int pipe[2];
    if (::pipe(pipe) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return std::nullopt;
    }
    constexpr int kCannotBecomeTheUser = 125;
    if (child == 0) {
        ::close(pipe[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
            ::geteuid() != uid)
            ::_exit(kCannotBecomeTheUser);
        const QByteArray answer = work();
        for (qsizetype done = 0; done < answer.size();) {
            const ssize_t written = ::write(pipe[1], answer.constData() + done,
                                            static_cast<size_t>(answer.size() - done));
            if (written <= 0)
                ::_exit(1);
            done += written;
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, got);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotBecomeTheUser)
        return std::nullopt;
    // Any other end of the child fails the test's comparison, never skips it.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QByteArray("<the child process ended with status ") + QByteArray::number(status) +
               '>';
    return answer;
}

// Runs work where the system's permissions hold: in this process when it is
// not the superuser's, else as another user as above (nothing when it
// cannot become one; a test then skips).
inline std::optional<QByteArray> asAnOrdinaryUser(const QString& ownedFolder,
                                                  const std::function<QByteArray()>& work)
{
    if (::geteuid() != 0)
        return work();
    return asAnotherUser(ownedFolder, work);
}

} // namespace stelvane::test
