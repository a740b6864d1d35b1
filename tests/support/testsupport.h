#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

class FakeService;

namespace testsupport {

// Points every host setting at the fake service and sets recognisable test accounts
// (UserID "100000<n>", Token "tok<n>...", DeviceID "dev<n>...").
void useFakeHosts(const FakeService &service);
QString testToken(int account);

// Collects every debug, warning and critical line while alive; optionally fails on "QObject::connect" warnings.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    bool contains(const QString &text) const;
    QStringList connectWarnings() const;
};

// Runs a worker on a thread of its own, as the main window does; the thread is quit and joined on destruction.
template <typename T>
class OnThread
{
public:
    OnThread() : worker(new T)
    {
        worker->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
        thread.start();
    }
    ~OnThread()
    {
        thread.quit();
        thread.wait(20000);
    }
    T *operator->() const { return worker; }
    T *get() const { return worker; }

private:
    QThread thread;
    T *worker;
};

}
