#include "linuxurlopener.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {
// Started as posix_spawn starts it: the child shares this process's memory until it runs the opener, where a fork
// would first copy the page tables of the whole window (about as long as the page that opens the link takes).
pid_t spawnOpener(const QString &program, const QString &address)
{
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray path = QFile::encodeName(program);
    const QByteArray argument = address.toLocal8Bit();
    char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>(argument.constData()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}
}

bool LinuxUrlOpener::open(const QUrl &url)
{
    // A desktop without the handler: told at once, without starting a process to learn it.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return false;
    const pid_t pid = spawnOpener(program, url.toString(QUrl::FullyEncoded));
    if (pid <= 0)
        return false;
    // The opener may stay as long as the browser it starts: its end is waited for on a thread of its own, and a
    // failed end is reported on the GUI thread.
    QThread *watcher = QThread::create([pid, url] {
        int status = 0;
        pid_t ended;
        do
            ended = waitpid(pid, &status, 0);
        while (ended < 0 && errno == EINTR);
        if (ended == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [url] { reportOpenFailure(url); },
                                      Qt::QueuedConnection);
    });
    QObject::connect(watcher, &QThread::finished, watcher, &QObject::deleteLater);
    watcher->start();
    return true;
}
