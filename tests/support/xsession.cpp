/*
 * Runs a private Xvfb, and openbox on it if asked, as child processes of the test. start() tries
 * display numbers until an Xvfb reports its own number back through a pipe, then starts the
 * manager and polls the root window until one announces itself. The two process ids are the shared
 * state: zero means not running, and stop() sets them back to zero. setMode() needs the display
 * that start() has filled in.
 */
#include "xsession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QVector>

#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace testsupport {

// Returns the child's id as soon as fork() does, so a program that can't be executed shows only
// later, as a child that exited with 127. A keepFd of -1 keeps no descriptor beyond the standard
// three.
pid_t XSession::spawn(const QByteArray &program, const QList<QByteArray> &arguments, int keepFd)
{
    // Owns the bytes argv points into, so it has to live until execvp().
    QList<QByteArray> all = QList<QByteArray>() << program << arguments;
    QVector<char *> argv;
    for (QByteArray &a : all)
        argv.append(a.data());
    argv.append(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Ends with the test, also when the test does not get to end it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd)
                close(fd);
        execvp(argv[0], argv.data());
        // _exit() skips the exit handlers and stdio buffers copied from the test process.
        _exit(127);
    }
    return pid;
}

bool XSession::start(bool withManager, QSize screen)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty()) {
        error = QStringLiteral("Xvfb and openbox are needed (scripts/setup.sh installs them)");
        return false;
    }
    // The file checks only skip numbers plainly in use; Xvfb's own answer decides.
    for (int number = 160; number < 1000 && !server; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
            || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        int ready[2];
        if (pipe(ready) != 0)
            break;
        // Xvfb writes the display number to the pipe once it takes connections, or ends when the number is taken.
        const pid_t pid = spawn(xvfb.toLocal8Bit(),
                                {":" + QByteArray::number(number), "-displayfd", QByteArray::number(ready[1]),
                                 "-screen", "0", QByteArray::number(screen.width()) + "x" + QByteArray::number(screen.height()) + "x24", "-nolisten", "tcp", "-noreset"},
                                ready[1]);
        // With the parent's write end closed, read() returns 0 when Xvfb exits, instead of poll()
        // waiting out its 20 seconds.
        close(ready[1]);
        QByteArray answer;
        pollfd fd {ready[0], POLLIN, 0};
        // The number may come in pieces, so reading goes on to the newline; "160\n" is a full
        // answer for display 160.
        while (!answer.contains('\n') && poll(&fd, 1, 20000) > 0) {
            char buffer[16];
            const ssize_t n = read(ready[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            answer.append(buffer, int(n));
        }
        close(ready[0]);
        if (answer.trimmed() == QByteArray::number(number)) {
            server = pid;
            display = ":" + QByteArray::number(number);
        } else {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    if (!server) {
        error = QStringLiteral("no X server started");
        return false;
    }
    if (!withManager)
        return true;
    // Set in the test's own environment, which openbox inherits through fork().
    qputenv("DISPLAY", display);
    manager = spawn(openbox.toLocal8Bit(), {"--sm-disable"}, -1);
    if (!waitForWindowManager()) {
        error = QStringLiteral("openbox did not start on ") + QString::fromLatin1(display);
        stop();
        return false;
    }
    return true;
}

bool XSession::waitForWindowManager()
{
    Display *d = XOpenDisplay(display.constData());
    if (!d)
        return false;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    QElapsedTimer waited;
    waited.start();
    bool found = false;
    // waitpid() gives 0 only while openbox runs, so its early exit ends the wait at once.
    while (!found && waited.elapsed() < 20000 && waitpid(manager, nullptr, WNOHANG) == 0) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        // A missing property also returns Success, with a count of 0, hence the check for one
        // item.
        found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                   &after, &data) == Success
                && count == 1;
        if (data)
            XFree(data);
        if (!found)
            usleep(20000);
    }
    XCloseDisplay(d);
    return found;
}

void XSession::stop()
{
    // The manager goes first, while its server still runs; each waitpid() reaps the child.
    for (pid_t *pid : {&manager, &server})
        if (*pid > 0) {
            kill(*pid, SIGTERM);
            waitpid(*pid, nullptr, 0);
            *pid = 0;
        }
}

bool XSession::setMode(QSize size)
{
    // Xvfb's one output takes a mode once it is named and added; adding one again is refused, which is harmless.
    const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const QString w = QString::number(size.width());
    const QString h = QString::number(size.height());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
    if (program.isEmpty()) {
        error = QStringLiteral("xrandr is needed (scripts/setup.sh installs it)");
        return false;
    }
    // Sets DISPLAY for xrandr alone, so this also works after a start without a manager.
    const auto run = [&](const QStringList &arguments) {
        QProcess xrandr;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        xrandr.setProcessEnvironment(environment);
        xrandr.start(program, arguments);
        return xrandr.waitForFinished(20000) && xrandr.exitStatus() == QProcess::NormalExit && xrandr.exitCode() == 0;
    };
    // Clock 0 and no blanking: 800x600 gives 0 800 800 800 800 600 600 600 600. Only the last of
    // the three runs decides the result.
    run({QStringLiteral("--newmode"), name, QStringLiteral("0"), w, w, w, w, h, h, h, h});
    run({QStringLiteral("--addmode"), QStringLiteral("screen"), name});
    if (!run({QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"), name})) {
        error = QStringLiteral("xrandr did not set ") + name;
        return false;
    }
    return true;
}

}
