#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <sys/types.h>

namespace testsupport {

// An X server and a window manager of the test's own, on the first display number that is free.
class XSession
{
public:
    // With a window manager unless told otherwise; stops what it started when it fails. The screen's size is also
    // the largest mode it can take later (setMode).
    bool start(bool withManager = true, QSize screen = QSize(1280, 1024));
    void stop();
    // Gives the screen another size, as a resolution changed or a laptop docked does (xrandr).
    bool setMode(QSize size);
    QByteArray display;
    QString error;

private:
    static pid_t spawn(const QByteArray &program, const QList<QByteArray> &arguments, int keepFd);
    bool waitForWindowManager();
    pid_t server = 0;
    pid_t manager = 0;
};

}
